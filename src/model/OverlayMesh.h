#pragma once
// Small textured triangle meshes laid exactly over a surface that is already
// drawn: decals cut from a model's triangles, and (TerrainDecal) the
// terrain's ground marks. An overlay is drawn after its surface one
// polygon-offset step nearer and without depth writes, so it wins the depth
// test against the surface it was cut from without hiding anything else; it
// is skipped in the shadow depth pass.
//
// The builders are here too: the decal box around a hit (MakeDecalBox) and
// the growing vertex and index data that clipped polygons are appended to
// (OverlayMeshData, AppendClippedPolygon).
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Sphere.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"

class OrientedBox;
struct PolygonClipBuffer;

// The input of an overlay: triangles over vertices with position, normal
// and texture coordinates (coordinateCount = 3 per vertex).
struct OverlayMeshData {
    std::int32_t indexCount = 0;
    std::int32_t coordinateCount = 0;
    std::vector<std::uint16_t> indices;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> textureCoordinates;
};

class OverlayMesh {
public:
    // Copies the data's triangles and vertices; no texture.
    explicit OverlayMesh(const OverlayMeshData& data);
    // Releases the texture.
    virtual ~OverlayMesh();
    OverlayMesh(const OverlayMesh&) = delete;
    OverlayMesh& operator=(const OverlayMesh&) = delete;

    // Nothing in the depth pass. Otherwise one polygon-offset step nearer
    // than gPolygonOffset (restored afterwards), without depth writes, as
    // one indexed piece; in the shadowed pass a base draw and the additive
    // shadowed draw. splitBlendPass filters by opacity as mesh drawing does.
    virtual void Draw(bool splitBlendPass);

    // Releases the held texture and loads the named one (clamped to the
    // edge) through the Environment's resources.
    void SetTexture(const std::string& name, int kind);
    // Every (u, v) becomes (uLow + (uHigh - uLow) u, vLow + (vHigh - vLow) v),
    // unless the range is exactly (0, 0) to (1, 1).
    void MapTextureRange(float uLow, float vLow, float uHigh, float vHigh);

    TextureRef texture;
    std::int32_t indexCount = 0;
    std::vector<std::uint16_t> indices;
    std::int32_t vertexCount = 0;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> textureCoordinates;

protected:
    // The indexed piece over all vertices, filtered by opacity as asked.
    void DrawPiece(bool splitBlendPass, int stateMode) const;
};

// A ground mark of the terrain, cut per patch, shown only inside its game
// time window.
class TerrainDecal : public OverlayMesh {
public:
    // The overlay and the sphere around its vertices; the polygon offset is
    // -(priority + 1). hiddenFrom 0 never hides it.
    TerrainDecal(const OverlayMeshData& data, std::int32_t recordIndex, std::int32_t priority,
                 std::int32_t shownFrom, std::int32_t hiddenFrom);

    // Nothing outside its window (game clock); otherwise gPolygonOffset is
    // set to the decal's own offset (and left so) and the mesh drawn once.
    void Draw(bool splitBlendPass) override;
    // Whether the decal shows at game time ms: from shownFrom on, and before
    // hiddenFrom unless that is 0 (unsigned comparison).
    bool ShownAt(std::uint32_t ms) const;

    Sphere bounds;
    std::int32_t polygonOffset = -1;
    std::int32_t recordIndex = 0;
    std::int32_t shownFrom = 0;
    std::int32_t hiddenFrom = 0;
};

// The box of a decal at point facing back along direction: its depth axis
// -direction, up made perpendicular to it (a random perpendicular when no up
// is given, so that repeated marks turn at random) and the side axis; sides
// width, height and depthFactor x max(width, height).
void MakeDecalBox(OrientedBox* box, const Vector3& point, const Vector3& direction, float width, float height,
                  float depthFactor, const Vector3* up);

// Appends a clipped polygon (its vertices, normals in the attributes and
// texture coordinates) as a fan of triangles; a vertex whose position and
// normal equal one the data already held is shared.
void AppendClippedPolygon(const PolygonClipBuffer& polygon, OverlayMeshData& data);
