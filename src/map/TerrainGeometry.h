#pragma once
// The triangles a terrain patch is drawn with at each level, as plain data:
// vertices as offsets in samples from the block's south-west sample, grouped
// into triangle strips and fans. The drawing code turns them into vertex
// arrays; the tests check them without GL.
//
// Level L has a vertex every 2^(4 - L) samples. Levels 2 to 4 are regular
// strips, one per row band, each cell split along the diagonal from its
// south-west to its north-east corner (as the height rule splits cells). A
// side whose neighbour is drawn at a lower level is joined by fans that use
// only the neighbour's vertices along the shared edge, so that the two meet
// without cracks; the other sides then keep a ring strip one step wide.
// Level 1 is one fan of eight triangles around the centre, which leaves out
// the middle of an edge whose neighbour is at level 0; level 0 the corners.
//
// Sides are numbered 0 west (x = 0), 1 north (y = 16), 2 east, 3 south.
#include <cstddef>
#include <cstdint>
#include <vector>

struct PatchVertex {
    std::int8_t x;
    std::int8_t y;
};

struct PatchPrimitive {
    enum Kind : std::uint8_t { kStrip, kFan };
    Kind kind;
    std::uint16_t first;  // index of its first vertex
    std::uint16_t count;
};

struct PatchGeometry {
    std::vector<PatchVertex> vertices;
    std::vector<PatchPrimitive> primitives;

    void Clear() {
        vertices.clear();
        primitives.clear();
    }
};

// No neighbour across a side (the map's edge): it never faces a coarser one.
constexpr std::int32_t kNoNeighbourLevel = -1;

// The geometry of a patch at level (0 .. 4) with the given neighbour levels
// (kNoNeighbourLevel outside the map), replacing what out held (its storage
// is kept, so a reused one does not allocate).
void BuildPatchGeometry(std::int32_t level, const std::int32_t neighbourLevels[4], PatchGeometry& out);

// The primitives as one list of triangles, three vertex indices each, in the
// order and winding the strips and fans give them (a triangle with two
// vertices at one point is left out), so that a pass draws a patch with one call; a
// primitive reaching past usableVertices ends the list. Replaces what out
// held.
void PatchTriangleIndices(const PatchGeometry& geometry, std::size_t usableVertices,
                          std::vector<std::uint16_t>& out);

// Whether some side faces a neighbour inside the map at a lower level.
bool FacesCoarserNeighbour(std::int32_t level, const std::int32_t neighbourLevels[4]);

// The vertex (x, y) of the west side turned onto side (x, y in samples):
// north (y, 16 - x), east (16 - x, 16 - y), south (16 - y, x).
PatchVertex TurnOntoSide(std::int32_t side, std::int32_t x, std::int32_t y);
