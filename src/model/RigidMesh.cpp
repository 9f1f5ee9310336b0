/*
 * Loads, saves, draws and samples the parts of a rigid model. Read fills a part from a stream and
 * refuses a record whose vertices do not cover its indices; Write emits the same fields in the
 * same order, so the two must change together. Drawing, decal cutting, segment tests and random
 * sampling all work on the flat position array, three floats a vertex. Draw also ends the life of
 * temporary vertex edits by copying the rest positions back.
 */
#include "model/RigidMesh.h"

#include <GL/gl.h>

#include <algorithm>

#include "gfx/GlCapabilities.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/MeshDrawing.h"
#include "gfx/OrientedBox.h"
#include "gfx/PolygonClip.h"
#include "gfx/ShadowRenderer.h"
#include "gfx/TextureRef.h"
#include "model/OverlayMesh.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/Stream.h"

namespace {

// Dividing a stored normal by this gives the float component: 32767 becomes 1.0 and 16384 about
// 0.5.
constexpr float kShortNormalUnit = 32767.0f;
// The f32 just above 2^30: a uniform draw divided by it stays below 1.
constexpr float kUniformDivisor = 1073741952.0f;

// Any non-zero flag byte counts as true, and WriteJointLimit writes it back as 1. The flags are
// set only after all four reads succeed.
bool ReadJointLimit(Stream& stream, JointLimit& limit) {
    std::uint8_t locked = 0, limited = 0;
    if (!stream.ReadU8(locked) || !stream.ReadU8(limited) || !stream.ReadFloat(limit.minimum) ||
        !stream.ReadFloat(limit.maximum)) {
        return false;
    }
    limit.locked = locked != 0;
    limit.limited = limited != 0;
    return true;
}

void WriteJointLimit(Stream& stream, const JointLimit& limit) {
    stream.WriteU8(limit.locked ? 1 : 0);
    stream.WriteU8(limit.limited ? 1 : 0);
    stream.WriteFloat(limit.minimum);
    stream.WriteFloat(limit.maximum);
}

// A u32 count, checked against the bytes left (each entry takes at least
// bytesEach), then the entries.
template <typename T, typename ReadOne>
bool ReadCounted(Stream& stream, std::vector<T>& values, std::uint32_t bytesEach, ReadOne readOne) {
    // The check divides the bytes left instead of multiplying the count, so a huge count cannot
    // wrap around and pass. With 10 bytes left and 4 bytes an entry, 2 entries pass and 3 fail
    // before anything is allocated.
    std::uint32_t count = 0;
    if (!stream.ReadU32(count) || count > stream.Remaining() / bytesEach) return false;
    values.resize(count);
    for (T& value : values) {
        if (!readOne(value)) return false;
    }
    return true;
}

}  // namespace

RigidMesh::RigidMesh() {
    jointFrame.SetIdentity();
    inverseJointFrame.SetIdentity();
}

RigidMesh::~RigidMesh() = default;

void RigidMesh::AddHotSpot(const std::string& spotName, const AffineMatrix& transform) {
    hotSpots.push_back(HotSpot{spotName, transform});
}

// The cast is unchecked: the mesh must be a RigidMesh or null, and null makes this part a root.
void RigidMesh::SetParent(MeshResource* mesh) { parent = static_cast<RigidMesh*>(mesh); }

// Pointers are stored without taking ownership here, and CollectMeshTree follows them unchecked,
// so a null must not be added.
void RigidMesh::AddSubMesh(MeshResource* mesh) { subMeshes.push_back(static_cast<RigidMesh*>(mesh)); }

bool RigidMesh::IntersectSegment(const Segment& segment, bool firstHitOnly, ModelHit* hit) {
    return IntersectTriangles(positions.data(), segment, firstHitOnly, hit);
}

// ---- the record ----

bool RigidMesh::Read(Stream& stream) {
    // A failure at any step returns at once and leaves the fields read so far in place, so a part
    // whose Read returned false is only partly filled.
    if (!MeshResource::Read(stream)) return false;
    if (!stream.ReadString(parentName) || !jointFrame.Read(stream) || !inverseJointFrame.Read(stream)) return false;
    // The smallest hot spot is an empty name (2 length bytes) and a transform of 12 floats (48
    // bytes).
    if (!ReadCounted(stream, hotSpots, 2 + 48, [&](HotSpot& spot) {
            return stream.ReadString(spot.name) && spot.transform.Read(stream);
        })) {
        return false;
    }
    for (JointLimit& limit : auxJointLimits) {
        if (!ReadJointLimit(stream, limit)) return false;
    }
    for (JointLimit& limit : jointAxes) {
        if (!ReadJointLimit(stream, limit)) return false;
    }
    if (!material.Read(stream)) return false;
    if (!stream.ReadString(textureName) || !nodeBounds.Read(stream)) return false;
    if (!ReadCounted(stream, positions, 4, [&](float& v) { return stream.ReadFloat(v); })) return false;
    if (!ReadCounted(stream, normals, 2, [&](std::int16_t& v) { return stream.ReadI16(v); })) return false;
    // The smallest group takes 16 bytes: three values and a member count of zero.
    if (!ReadCounted(stream, vertexGroups, 16, [&](VertexGroup& group) {
            for (std::uint32_t& value : group.values) {
                if (!stream.ReadU32(value)) return false;
            }
            return ReadCounted(stream, group.members, 4, [&](std::uint32_t& v) { return stream.ReadU32(v); });
        })) {
        return false;
    }
    // Drawing, decals and the segment test read 3 positions and 3 normals of
    // every vertex the indices may name; the groups name vertices too.
    const std::uint64_t vertices = VertexCountNeeded();
    // Both counts are of single numbers, so 4 vertices need at least 12 positions and 12 normals.
    // The 64-bit count keeps the product from wrapping.
    if (positions.size() < 3 * vertices || normals.size() < 3 * vertices) return false;
    // Members are held to the vertices actually stored, which may be more than the indices need.
    const std::size_t stored = positions.size() / 3;
    for (const VertexGroup& group : vertexGroups) {
        for (std::uint32_t member : group.members) {
            if (member >= stored) return false;
        }
    }
    // Taken after the last check, so the copy is always of an accepted record.
    if (!vertexGroups.empty()) restPositions = positions;
    return true;
}

// Array counts are written in single numbers, not vertices, and the positions go out as they stand
// at the time, edits included.
void RigidMesh::Write(Stream& stream) const {
    MeshResource::Write(stream);
    stream.WriteString(parentName);
    jointFrame.Write(stream);
    inverseJointFrame.Write(stream);
    stream.WriteU32(static_cast<std::uint32_t>(hotSpots.size()));
    for (const HotSpot& spot : hotSpots) {
        stream.WriteString(spot.name);
        spot.transform.Write(stream);
    }
    for (const JointLimit& limit : auxJointLimits) WriteJointLimit(stream, limit);
    for (const JointLimit& limit : jointAxes) WriteJointLimit(stream, limit);
    material.Write(stream);
    stream.WriteString(textureName);
    nodeBounds.Write(stream);
    stream.WriteU32(static_cast<std::uint32_t>(positions.size()));
    for (float v : positions) stream.WriteFloat(v);
    stream.WriteU32(static_cast<std::uint32_t>(normals.size()));
    for (std::int16_t v : normals) stream.WriteI16(v);
    stream.WriteU32(static_cast<std::uint32_t>(vertexGroups.size()));
    for (const VertexGroup& group : vertexGroups) {
        for (std::uint32_t value : group.values) stream.WriteU32(value);
        stream.WriteU32(static_cast<std::uint32_t>(group.members.size()));
        for (std::uint32_t member : group.members) stream.WriteU32(member);
    }
}

void WriteRigidMeshFile(Stream& stream, const std::vector<const RigidMesh*>& parts) {
    stream.WriteU32(static_cast<std::uint32_t>(parts.size()));
    for (const RigidMesh* part : parts) part->Write(stream);
}

void RigidMesh::FitBoundsToPositions() {
    std::vector<Vector3> points;
    points.reserve(positions.size() / 3);
    // The i + 2 bound drops an incomplete last vertex.
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        points.emplace_back(positions[i], positions[i + 1], positions[i + 2]);
    }
    bounds.FitPoints(points.data(), static_cast<int>(points.size()));
    nodeBounds.FitPoints(points.data(), static_cast<int>(points.size()));
}

// ---- drawing ----

void RigidMesh::Draw(const Vector3& position, const TextureRef& texture, float opacity, bool splitByOpacity,
                     bool noAlphaTest) {
    // Leaves before the edit handling at the end, so a part without indices keeps its edit flags
    // as they were.
    if (indices.empty()) return;
    const ShadowRenderer::ReceiverDraws draws = gEnvironment != nullptr
                                                    ? gEnvironment->Shadows().PlanReceiverDrawsAt(position)
                                                    : ShadowRenderer::ReceiverDraws{};

    MeshPiece piece;
    piece.indices = indices.data();
    piece.positions = positions.data();
    piece.textureCoordinates = texCoords.data();
    piece.alphaFactor = opacity;
    piece.filterByOpacity = splitByOpacity;
    piece.indexCount = static_cast<std::int32_t>(indices.size());
    // The field has 16 bits; clamping keeps a larger maximum at 65535, where a plain cast would
    // wrap 65536 to 0.
    piece.highestIndex = static_cast<std::uint16_t>(std::min<std::uint32_t>(maxVertexIndex, 65535));
    piece.texture = &texture;
    piece.material = &material;
    // Passed by address so that the id of a newly compiled list can be stored in the mesh. Edited
    // vertices go without it, since a compiled list would still show the old ones.
    piece.displayList = verticesEdited ? nullptr : &displayList;
    piece.shortNormals = true;
    piece.noAlphaTest = noAlphaTest;
    piece.normals = normals.data();

    if (draws.base) {
        // When a shadowed draw follows, the base draw leaves its GL state set and the second draw
        // reuses it; the two mode choices must stay paired.
        piece.stateMode = draws.shadowed ? MeshPiece::kSetAndLeave : MeshPiece::kSetAndReset;
        DrawMeshPiece(piece);
    }
    if (draws.shadowed) {
        ShadowRenderer& shadows = gEnvironment->Shadows();
        shadows.BeginReceiverShadowedDraw();
        // Without a base draw there is no state to reuse, so this draw sets and resets its own.
        piece.stateMode = draws.base ? MeshPiece::kAlreadySet : MeshPiece::kSetAndReset;
        DrawMeshPiece(piece);
        shadows.EndReceiverShadowedDraw();
    }

    // With both flags set, the first draw only clears keepEditsOnce. The edits therefore show in
    // one more draw, after which the rest positions return.
    if (keepEditsOnce) {
        keepEditsOnce = false;
    } else if (verticesEdited) {
        verticesEdited = false;
        if (!restPositions.empty()) positions = restPositions;
    }
}

OverlayMesh* RigidMesh::CutDecal(const OrientedBox& box, const Vector3& direction) const {
    OverlayMeshData data;
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        // Cleared for each triangle, so nothing from the previous clip carries over.
        PolygonClipBuffer buffer{};
        Vector3 corners[3];
        for (int c = 0; c < 3; ++c) {
            const std::size_t v = indices[k + c];
            for (int i = 0; i < 3; ++i) {
                buffer.triangle[c][i] = positions[3 * v + i];
                // The overlay draws float normals: unit length, not the
                // fixed-point values.
                buffer.triangleAttributes[c][i] = static_cast<float>(normals[3 * v + i]) / kShortNormalUnit;
            }
            corners[c] = Vector3(buffer.triangle[c][0], buffer.triangle[c][1], buffer.triangle[c][2]);
        }
        // The facing comes from the corner order, not the stored normals. Corners (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1), which is kept for direction (0,0,1) and dropped for
        // (0,0,-1).
        const Vector3 n = (corners[0] - corners[1]).Cross(corners[1] - corners[2]);
        // Written as a negated test so that a NaN product is dropped too, along with edge-on and
        // zero-area triangles.
        if (!(n.Dot(direction) > 0.0f)) continue;
        if (!box.ClipPolygon(buffer)) continue;
        AppendClippedPolygon(buffer, data);
    }
    if (data.coordinateCount == 0) return nullptr;
    return new OverlayMesh(data);
}

// Appends without clearing the list. The recursion has no cycle check, so no part may be its own
// descendant.
void RigidMesh::CollectMeshTree(std::vector<RigidMesh*>& list) {
    list.push_back(this);
    for (RigidMesh* sub : subMeshes) sub->CollectMeshTree(list);
}

void RigidMesh::RandomVertex(Vector3& out) const {
    const std::size_t vertices = positions.size() / 3;
    if (vertices == 0) {
        out = Vector3(0, 0, 0);
        return;
    }
    // Two separate statements fix which draw is the high part. They combine as digits of base
    // 32768: high 1 and low 5 make 32773.
    const int high = RandomDraw();
    const int low = RandomDraw();
    const float u = static_cast<float>(high * 32768 + low) / kUniformDivisor;
    std::size_t index = static_cast<std::size_t>(u * static_cast<float>(vertices));
    // Guards the last vertex against float rounding in the product.
    index = std::min(index, vertices - 1);
    out = Vector3(positions[3 * index], positions[3 * index + 1], positions[3 * index + 2]);
}

Vector3 RigidMesh::RandomTrianglePoint() const {
    const std::size_t triangles = indices.size() / 3;
    if (triangles == 0) return Vector3(0, 0, 0);
    const float pick = RandomUniform();
    std::size_t t = static_cast<std::size_t>(pick * static_cast<float>(triangles));
    t = std::min(t, triangles - 1);
    // Both weights are drawn before the corners are checked, so the generator advances equally
    // even when the origin is returned below.
    float a = RandomUniform();
    float b = RandomUniform();
    // Folded back into the triangle, so the square of the two weights covers
    // it evenly.
    if (a + b > 1.0f) {
        // Weights 0.7 and 0.6 become 0.3 and 0.4, leaving 0.3 for the first corner.
        a = 1.0f - a;
        b = 1.0f - b;
    }
    Vector3 corner[3];
    for (int k = 0; k < 3; ++k) {
        const std::size_t v = indices[3 * t + static_cast<std::size_t>(k)];
        // The reader refuses indices past the positions; a part made in
        // memory may still name one.
        if (3 * v + 2 >= positions.size()) return Vector3(0, 0, 0);
        corner[k] = Vector3(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]);
    }
    return corner[0] + (corner[1] - corner[0]) * a + (corner[2] - corner[0]) * b;
}

// Replaces the geometry but leaves the bounds alone; FitBoundsToPositions can fill them from the
// new vertices.
void RigidMesh::MakePlaceholder() {
    jointFrame.SetIdentity();
    inverseJointFrame.SetIdentity();
    positions = {0.0f, 0.0f, 0.0f, 0.2f, 0.0f, 0.0f, 0.1f, 0.0f, 0.2f};
    normals = {0, 32767, 0, 0, 32767, 0, 0, 32767, 0};
    indices = {0, 1, 2};
    texCoords = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f};
    // Must match the highest entry of the index list above.
    maxVertexIndex = 2;
    name.clear();
}
