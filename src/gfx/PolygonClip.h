#pragma once
// Clipping a triangle against an axis-aligned box with planar texture
// coordinates (how decals are cut out of meshes), one Sutherland-Hodgman pass
// per box face.
#include <cstdint>

struct PolygonClipBuffer {
    float triangle[3][3];            // the input triangle's positions
    float triangleAttributes[3][3];  // the caller's per-vertex triples
    std::int32_t count;              // vertices of the working polygon
    float vertices[9][3];
    float attributes[9][3];
    float textureCoordinates[9][2];  // (u, v) of each result vertex
};

// Clips the buffer's triangle to the box; true when at least three vertices
// remain, with vertices, attributes, count and texture coordinates filled
// (u across x, v across y; 0 across a box of no extent).
bool ClipPolygonToSlabs(PolygonClipBuffer& buffer, float xmin, float xmax, float ymin, float ymax,
                        float zmin, float zmax);
// One pass: keeps the part of the polygon at or above (keepAbove) or at or
// below the value on the axis (0 x, 1 y, 2 z). count is the input count on
// entry and the output count on return (at most 9). True when more than two
// vertices remain.
bool ClipPolygonToPlane(std::int32_t& count, const float inVertices[][3],
                        const float inAttributes[][3], float value, int axis, bool keepAbove,
                        float outVertices[][3], float outAttributes[][3]);
