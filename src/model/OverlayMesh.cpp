/*
 * Builds decal triangles, keeps them as textured meshes and draws them just in front of the
 * surface they lie on. MakeDecalBox sets up the box around a hit, AppendClippedPolygon gathers
 * clipped polygons into an OverlayMeshData, and the mesh constructor copies the finished arrays.
 * Both Draw methods go through DrawPiece and differ in the state they set around it: the plain
 * overlay shifts the shared gPolygonOffset relatively and undoes it, while the terrain decal sets
 * an absolute offset and leaves it.
 */
#include "model/OverlayMesh.h"

#include <GL/gl.h>

#include <algorithm>

#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/MeshDrawing.h"
#include "gfx/OrientedBox.h"
#include "gfx/PolygonClip.h"
#include "gfx/ShadowRenderer.h"
#include "platform/Environment.h"
#include "platform/TimeCompare.h"

// ---- overlay ----

OverlayMesh::OverlayMesh(const OverlayMeshData& data)
    : indexCount(data.indexCount),
      indices(data.indices.begin(), data.indices.begin() + data.indexCount),
      vertexCount(data.coordinateCount / 3),
      positions(data.positions.begin(), data.positions.begin() + data.coordinateCount),
      normals(data.normals.begin(), data.normals.begin() + data.coordinateCount),
      textureCoordinates(data.textureCoordinates.begin(),
                         data.textureCoordinates.begin() + 2 * static_cast<std::ptrdiff_t>(vertexCount)) {}

OverlayMesh::~OverlayMesh() {
    if (gEnvironment != nullptr) texture.Release(gEnvironment->Textures());
}

void OverlayMesh::SetTexture(const std::string& name, int /*kind*/) {
    // The old texture has to be given back before Load puts a new one into the same TextureRef.
    // Without an Environment there is no texture store to return it to, so the release is skipped.
    if (gEnvironment != nullptr) texture.Release(gEnvironment->Textures());
    texture.Load(name, true);
}

// Rewrites the coordinates in place, so a second call maps the already mapped values again. With u
// running from 0.25 to 0.5, a stored u of 0.5 becomes 0.25 + 0.25 x 0.5 = 0.375.
void OverlayMesh::MapTextureRange(float uLow, float vLow, float uHigh, float vHigh) {
    if (uLow == 0.0f && vLow == 0.0f && uHigh == 1.0f && vHigh == 1.0f) return;
    for (std::size_t i = 0; i + 1 < textureCoordinates.size(); i += 2) {
        textureCoordinates[i] = uLow + (uHigh - uLow) * textureCoordinates[i];
        textureCoordinates[i + 1] = vLow + (vHigh - vLow) * textureCoordinates[i + 1];
    }
}

void OverlayMesh::DrawPiece(bool splitBlendPass, int stateMode) const {
    if (indexCount <= 0 || vertexCount <= 0) return;
    MeshPiece piece;
    // The piece only borrows pointers into this mesh's vectors, so they must not be resized while
    // DrawMeshPiece runs.
    piece.indices = indices.data();
    piece.positions = positions.data();
    piece.textureCoordinates = textureCoordinates.data();
    piece.filterByOpacity = splitBlendPass;
    piece.stateMode = stateMode;
    piece.indexCount = indexCount;
    // Indices are 16-bit, so the highest one is capped at 65535; the early return above keeps
    // vertexCount - 1 from going below 0.
    piece.highestIndex = static_cast<std::uint16_t>(std::min(vertexCount - 1, 65535));
    piece.texture = &texture;
    piece.normals = normals.data();
    DrawMeshPiece(piece);
}

void OverlayMesh::Draw(bool splitBlendPass) {
    if (gShadowPassMode == 1) return;
    // The shift is relative to the caller's current offset, so the + 1 at the end must stay paired
    // with it; an early return added in between would leave later draws one step too near.
    SetPolygonOffset(gPolygonOffset - 1);
    GLboolean depthWrites = GL_FALSE;
    // The caller's depth-write state is read first so that writes are switched back on at the end
    // only if they were on before.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (depthWrites) glDepthMask(GL_FALSE);
    const bool shadowed = gShadowPassMode == 2 && gEnvironment != nullptr;
    if (shadowed) {
        gEnvironment->Lights().BeginShadowBasePass();
        // The base draw leaves its state set and the shadowed draw relies on finding it, so these
        // two calls must stay in this order with the same split flag.
        DrawPiece(splitBlendPass, MeshPiece::kSetAndLeave);
        gEnvironment->Shadows().BeginReceiverShadowedDraw();
        DrawPiece(splitBlendPass, MeshPiece::kAlreadySet);
        gEnvironment->Shadows().EndReceiverShadowedDraw();
    } else {
        DrawPiece(splitBlendPass, MeshPiece::kSetAndReset);
    }
    if (depthWrites) glDepthMask(GL_TRUE);
    SetPolygonOffset(gPolygonOffset + 1);
}

// ---- terrain decal ----

TerrainDecal::TerrainDecal(const OverlayMeshData& data, std::int32_t record, std::int32_t priority,
                           std::int32_t shown, std::int32_t hidden)
    : OverlayMesh(data), polygonOffset(-(priority + 1)), recordIndex(record), shownFrom(shown), hiddenFrom(hidden) {
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(vertexCount));
    for (std::int32_t i = 0; i < vertexCount; ++i) {
        points.emplace_back(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    }
    if (!points.empty()) {
        // The sphere is computed once from the copied positions; later changes to positions do not
        // reach it.
        bounds.EnclosePoints(points.data(), static_cast<int>(points.size()), true);
    } else {
        bounds.centre = Vector3(0, 0, 0);
        bounds.radius = 0.0f;
    }
}

// With shownFrom 1000 and hiddenFrom 3000 the decal shows at 1000 and 2999 but not at 999 or 3000.
bool TerrainDecal::ShownAt(std::uint32_t ms) const {
    if (ms < static_cast<std::uint32_t>(shownFrom)) return false;
    return hiddenFrom == 0 || ms < static_cast<std::uint32_t>(hiddenFrom);
}

void TerrainDecal::Draw(bool splitBlendPass) {
    // Without an Environment the clock reads 0, so only a decal whose window includes time 0 is
    // drawn.
    const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->GameTime() : 0;
    if (!ShownAt(now)) return;
    SetPolygonOffset(polygonOffset);
    DrawPiece(splitBlendPass, MeshPiece::kSetAndReset);
}

// ---- builders ----

void MakeDecalBox(OrientedBox* box, const Vector3& point, const Vector3& direction, float width, float height,
                  float depthFactor, const Vector3* up) {
    Vector3 depth = -direction;
    Vector3 upAxis;
    Vector3 side;
    if (up != nullptr) {
        // The caller's up vector is copied, so making it perpendicular to the depth axis does not
        // change the caller's value.
        upAxis = *up;
        depth.OrthogonalizeUp(upAxis, &side);
    } else {
        depth.Normalize();
        upAxis.RandomPerpendicular(depth);
        side = depth.Cross(upAxis);
    }
    box->Set(point, side, upAxis, depth, width, height, depthFactor * std::max(width, height));
}

void AppendClippedPolygon(const PolygonClipBuffer& polygon, OverlayMeshData& data) {
    const std::int32_t n = polygon.count;
    // The upper limit matches the nine slots of mapped below. Both early returns come before
    // anything is appended, so a rejected polygon leaves the data as it was.
    if (n < 3 || n > 9) return;
    const std::int32_t before = data.coordinateCount / 3;
    // Indices are 16-bit: a polygon that could not be indexed is left out.
    if (before + n > 65536) return;
    std::uint16_t mapped[9] = {};
    for (std::int32_t v = 0; v < n; ++v) {
        const float* p = polygon.vertices[v];
        const float* q = polygon.attributes[v];
        std::int32_t found = -1;
        // Only vertices present before this polygon are searched, so its own corners are not
        // merged with each other. Texture coordinates are not compared: a shared vertex keeps
        // those it was first stored with.
        for (std::int32_t i = 0; i < before && found < 0; ++i) {
            const float* op = &data.positions[3 * static_cast<std::size_t>(i)];
            const float* oq = &data.normals[3 * static_cast<std::size_t>(i)];
            if (op[0] == p[0] && op[1] == p[1] && op[2] == p[2] && oq[0] == q[0] && oq[1] == q[1] &&
                oq[2] == q[2]) {
                found = i;
            }
        }
        if (found < 0) {
            found = data.coordinateCount / 3;
            data.positions.insert(data.positions.end(), {p[0], p[1], p[2]});
            data.normals.insert(data.normals.end(), {q[0], q[1], q[2]});
            data.textureCoordinates.insert(data.textureCoordinates.end(),
                                           {polygon.textureCoordinates[v][0], polygon.textureCoordinates[v][1]});
            data.coordinateCount += 3;
        }
        mapped[v] = static_cast<std::uint16_t>(found);
    }
    // The fan turns around the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4), nine
    // indices, which is the 3 x 5 - 6 added to indexCount.
    for (std::int32_t k = 1; k + 1 < n; ++k) {
        data.indices.insert(data.indices.end(), {mapped[0], mapped[k], mapped[k + 1]});
    }
    data.indexCount += 3 * n - 6;
}
