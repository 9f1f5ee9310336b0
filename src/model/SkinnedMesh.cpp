/*
 * Loads skinned meshes and poses them on the CPU into global buffers that all skinned meshes
 * share. Read checks the whole record, sorts the bones by name id and grows the buffers; later
 * code indexes without checks on the strength of that. Deform or BindPose then writes positions
 * and normals, and Draw and IntersectSegment use whatever the buffers hold. So a mesh must be
 * posed after any other mesh was posed and before it is drawn or tested.
 */
#include "model/SkinnedMesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "gfx/GlCapabilities.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/MeshDrawing.h"
#include "gfx/ShadowRenderer.h"
#include "gfx/TextureRef.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Stream.h"

// Flat x, y, z triples of the mesh posed last: the rest vertices first, then the duplicates. The
// buffer grows to fit the largest mesh and is emptied only by ResetSkinningState.
std::vector<float> gSkinPositions;
std::vector<float> gSkinNormals;
// One entry per bone, in the sorted order of the current mesh's bones, valid only for the Deform
// call that filled it.
std::vector<BoneSkinning> gBoneSkinning;
// Non-zero once the bone's transform and pivot are worked out in this Deform.
std::vector<std::uint8_t> gBoneSkinReady;
// Kept apart from the transform flag because only vertices of kind 3 need the rotation.
std::vector<std::uint8_t> gBoneRotationReady;
std::vector<Vector3> gFaceNormals;

namespace {

// Bytes the smallest record of each list takes, for the count checks.
constexpr std::uint32_t kSmallestBone = 2 + 2 + 12 + 48 + 4 + BoundingVolumeSet::kRecordBytes;
// Kind byte, one bone index and one float weight.
constexpr std::uint32_t kSmallestWeight = 1 + 1 + 4;
// Three u32 fields, the material and the length of an empty texture name.
constexpr std::uint32_t kSmallestDrawGroup = 12 + Material::kStreamBytes + 2;
// Weights name their bones in one byte.
constexpr std::size_t kMostBones = 256;

// Dividing avoids the overflow a multiplication could have. With 100 bytes left and 12 an entry, a
// count of 8 passes and 9 fails.
bool ReadCount(Stream& stream, std::uint32_t& count, std::uint32_t bytesEach) {
    return stream.ReadU32(count) && count <= stream.Remaining() / bytesEach;
}

// (1, 0, 0) for a zero vector, else the unit vector with each component
// held to -1 .. 1.
Vector3 UnitNormal(Vector3 n) {
    const float length = n.Length();
    // The negated test also catches a NaN length, which would otherwise spread through the
    // division.
    if (!(length > 0.0f)) return Vector3(1, 0, 0);
    n = n * (1.0f / length);
    // Rounding in the scaling can push a component just past 1.
    ClampFloat(n.x, -1.0f, 1.0f);
    ClampFloat(n.y, -1.0f, 1.0f);
    ClampFloat(n.z, -1.0f, 1.0f);
    return n;
}

// Vertex 5 fills floats 15 to 17. The buffer must already be large enough, which
// ReserveSharedBuffers sees to.
void StorePosition(std::size_t vertex, const Vector3& p) {
    gSkinPositions[3 * vertex] = p.x;
    gSkinPositions[3 * vertex + 1] = p.y;
    gSkinPositions[3 * vertex + 2] = p.z;
}

}  // namespace

// The two vertex buffers also ask to give their memory back; the smaller lists keep their
// capacity. A mesh has to be posed again after this before it is drawn, since the buffers regrow
// filled with zeros.
void ResetSkinningState() {
    gSkinPositions.clear();
    gSkinPositions.shrink_to_fit();
    gSkinNormals.clear();
    gSkinNormals.shrink_to_fit();
    gBoneSkinning.clear();
    gBoneSkinReady.clear();
    gBoneRotationReady.clear();
    gFaceNormals.clear();
}

bool ReadVector3List(Stream& stream, std::vector<Vector3>& list) {
    list.clear();
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, 12)) return false;
    list.resize(count);
    for (Vector3& v : list) {
        if (!stream.ReadFloat(v.x) || !stream.ReadFloat(v.y) || !stream.ReadFloat(v.z)) {
            // Cleared on failure, so a caller never sees a list that is half read and half zeros.
            list.clear();
            return false;
        }
    }
    return true;
}

// ---- bones ----

bool MeshBone::Read(Stream& stream) {
    // Reads the two names itself instead of calling the base Read, because that keeps only the ids
    // and Write needs the text.
    if (!stream.ReadString(name) || !stream.ReadString(parentName)) return false;
    nameId = ScenePartNameId(name);
    parentId = parentName.empty() ? 0 : ScenePartNameId(parentName);
    if (!stream.ReadFloat(jointCentre.x) || !stream.ReadFloat(jointCentre.y) || !stream.ReadFloat(jointCentre.z) ||
        !inverseBindPose.Read(stream)) {
        return false;
    }
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, 2 + 48)) return false;
    hotSpots.resize(count);
    for (HotSpot& spot : hotSpots) {
        if (!stream.ReadString(spot.name) || !spot.transform.Read(stream)) return false;
    }
    return bounds.Read(stream);
}

// The base Write emits the two names, which matches the order in which Read takes them.
void MeshBone::Write(Stream& stream) const {
    LinkedScenePart::Write(stream, name, parentName);
    jointCentre.Write(stream);
    inverseBindPose.Write(stream);
    stream.WriteU32(static_cast<std::uint32_t>(hotSpots.size()));
    for (const HotSpot& spot : hotSpots) {
        stream.WriteString(spot.name);
        spot.transform.Write(stream);
    }
    bounds.Write(stream);
}

// ---- the record ----

bool SkinnedMesh::Read(Stream& stream) {
    if (!MeshResource::Read(stream)) return false;
    std::uint32_t count = 0;
    // At most 256 bones, so that the byte indices 0 to 255 reach every one and SortBones can keep
    // its new positions in bytes.
    if (!ReadCount(stream, count, kSmallestBone) || count > kMostBones) return false;
    bones.resize(count);
    for (MeshBone& bone : bones) {
        if (!bone.Read(stream)) return false;
    }
    if (!ReadVector3List(stream, bindPositions)) return false;
    if (!ReadCount(stream, count, kSmallestWeight)) return false;
    vertexWeights.resize(count);
    for (MeshWeight& weight : vertexWeights) {
        std::uint8_t kind = 0;
        // Checked before the kind is used to index kInfluenceCounts.
        if (!stream.ReadU8(kind) || kind > 4) return false;
        weight.kind = kind;
        // All bone indices come before all weights, not in pairs: three influences take 1 + 3 + 12
        // = 16 bytes.
        const int n = kInfluenceCounts[kind];
        for (int i = 0; i < n; ++i) {
            if (!stream.ReadU8(weight.boneIndices[i])) return false;
        }
        for (int i = 0; i < n; ++i) {
            if (!stream.ReadFloat(weight.weights[i])) return false;
        }
    }
    if (!ReadCount(stream, count, 4)) return false;
    duplicateSources.resize(count);
    for (std::uint32_t& source : duplicateSources) {
        if (!stream.ReadU32(source)) return false;
    }
    if (!ReadCount(stream, count, 4)) return false;
    smoothingData.resize(count);
    for (std::uint32_t& word : smoothingData) {
        if (!stream.ReadU32(word)) return false;
    }
    if (!ReadCount(stream, count, kSmallestDrawGroup)) return false;
    drawGroups.resize(count);
    for (SkinDrawGroup& group : drawGroups) {
        if (!stream.ReadU32(group.triangleCount) || !stream.ReadU32(group.firstVertex) ||
            !stream.ReadU32(group.lastVertex) || !group.material.Read(stream) ||
            !stream.ReadString(group.textureName)) {
            return false;
        }
    }
    // The order matters. The check proves the bone indices against the file's bone order, then
    // sorting rewrites them together with the bones, and the buffers are sized last from accepted
    // counts.
    if (!CheckRecord()) return false;
    SortBones();
    ReserveSharedBuffers();
    return true;
}

// Establishes what posing and drawing rely on: one weight per rest position, bone indices and
// duplicate sources in range, and triangles that the draw groups account for exactly.
bool SkinnedMesh::CheckRecord() const {
    const std::size_t rest = bindPositions.size();
    if (vertexWeights.size() != rest) return false;
    for (const MeshWeight& weight : vertexWeights) {
        for (int i = 0; i < kInfluenceCounts[weight.kind]; ++i) {
            if (weight.boneIndices[i] >= bones.size()) return false;
        }
    }
    // Sources must be rest vertices, so a duplicate is never copied from another duplicate.
    for (std::uint32_t source : duplicateSources) {
        if (source >= rest) return false;
    }
    const std::size_t drawn = DrawnVertexCount();
    const bool noVertices = indices.empty() && drawn == 0;
    // Indices must reach exactly the last drawn vertex: 12 drawn vertices need a highest index of
    // 11. A mesh with neither indices nor vertices is exempt, as its highest index plus one could
    // not be 0.
    if (!noVertices && static_cast<std::uint64_t>(maxVertexIndex) + 1 != drawn) return false;
    if (!SmoothingDataFits()) return false;
    std::uint64_t triangles = 0;
    for (const SkinDrawGroup& group : drawGroups) {
        triangles += group.triangleCount;
        // A group without triangles may carry any vertex range.
        if (group.triangleCount > 0 && (group.firstVertex > group.lastVertex || group.lastVertex >= drawn)) {
            return false;
        }
    }
    // Groups of 2 and 3 triangles need exactly 15 indices. The sum is 64-bit, so large counts
    // cannot wrap to a match.
    return 3 * triangles == indices.size();
}

// Walks the packed list that ComputeNormals reads: a group count, then for each group a face
// count, its faces, a vertex count and its vertices. The words 1, 2, 0, 1, 3, 4, 5, 6 are one
// group in which faces 0 and 1 give their normal to vertices 4, 5 and 6. Words after the last
// group are accepted.
bool SkinnedMesh::SmoothingDataFits() const {
    const std::size_t words = smoothingData.size();
    // No data is valid; ComputeNormals then leaves the normals alone.
    if (words == 0) return true;
    const std::size_t triangles = indices.size() / 3;
    const std::size_t drawn = DrawnVertexCount();
    std::size_t at = 0;
    const std::uint32_t groups = smoothingData[at++];
    for (std::uint32_t g = 0; g < groups; ++g) {
        if (at >= words) return false;
        const std::uint32_t faces = smoothingData[at++];
        // Compared with the words left, which cannot go below zero because at never passes words
        // here.
        if (faces > words - at) return false;
        for (std::uint32_t f = 0; f < faces; ++f) {
            if (smoothingData[at++] >= triangles) return false;
        }
        if (at >= words) return false;
        const std::uint32_t vertices = smoothingData[at++];
        if (vertices > words - at) return false;
        for (std::uint32_t v = 0; v < vertices; ++v) {
            if (smoothingData[at++] >= drawn) return false;
        }
    }
    return true;
}

// Bones go out in their present order, sorted if the mesh was read, and the weights already refer
// to that order.
void SkinnedMesh::Write(Stream& stream) const {
    MeshResource::Write(stream);
    stream.WriteU32(static_cast<std::uint32_t>(bones.size()));
    for (const MeshBone& bone : bones) bone.Write(stream);
    stream.WriteU32(static_cast<std::uint32_t>(bindPositions.size()));
    for (const Vector3& p : bindPositions) p.Write(stream);
    stream.WriteU32(static_cast<std::uint32_t>(vertexWeights.size()));
    for (const MeshWeight& weight : vertexWeights) {
        // A mesh built in memory may hold a kind outside 0 to 4, which would index past
        // kInfluenceCounts.
        const int kind = std::clamp(weight.kind, 0, 4);
        stream.WriteU8(static_cast<std::uint8_t>(kind));
        for (int i = 0; i < kInfluenceCounts[kind]; ++i) stream.WriteU8(weight.boneIndices[i]);
        for (int i = 0; i < kInfluenceCounts[kind]; ++i) stream.WriteFloat(weight.weights[i]);
    }
    stream.WriteU32(static_cast<std::uint32_t>(duplicateSources.size()));
    for (std::uint32_t source : duplicateSources) stream.WriteU32(source);
    // A mesh without smoothing data gets one group per vertex in the file; the mesh itself is not
    // changed.
    const std::vector<std::uint32_t> smoothing = smoothingData.empty() ? SmoothingPerVertex() : smoothingData;
    stream.WriteU32(static_cast<std::uint32_t>(smoothing.size()));
    for (std::uint32_t word : smoothing) stream.WriteU32(word);
    stream.WriteU32(static_cast<std::uint32_t>(drawGroups.size()));
    for (const SkinDrawGroup& group : drawGroups) {
        stream.WriteU32(group.triangleCount);
        stream.WriteU32(group.firstVertex);
        stream.WriteU32(group.lastVertex);
        group.material.Write(stream);
        stream.WriteString(group.textureName);
    }
}

void WriteSkinnedMeshFile(Stream& stream, const std::vector<const SkinnedMesh*>& meshes) {
    stream.WriteU32(static_cast<std::uint32_t>(meshes.size()));
    for (const SkinnedMesh* mesh : meshes) mesh->Write(stream);
}

// Builds the smoothing list with one group for each vertex, holding the triangles that use it. A
// single triangle 0, 1, 2 gives 3, then 1, 0, 1, 0, then 1, 0, 1, 1, then 1, 0, 1, 2.
std::vector<std::uint32_t> SkinnedMesh::SmoothingPerVertex() const {
    const std::size_t drawn = DrawnVertexCount();
    std::vector<std::vector<std::uint32_t>> faces(drawn);
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint16_t v = indices[k + c];
            // A triangle that names a vertex twice is listed once for it. Looking at the last
            // entry is enough, because triangles are visited in rising order.
            if (v < drawn && (faces[v].empty() || faces[v].back() != k / 3)) {
                faces[v].push_back(static_cast<std::uint32_t>(k / 3));
            }
        }
    }
    std::vector<std::uint32_t> data;
    data.push_back(0);
    for (std::size_t v = 0; v < drawn; ++v) {
        // A vertex in no triangle gets no group, since its normal would be a sum of nothing.
        if (faces[v].empty()) continue;
        ++data[0];
        data.push_back(static_cast<std::uint32_t>(faces[v].size()));
        data.insert(data.end(), faces[v].begin(), faces[v].end());
        data.push_back(1);
        data.push_back(static_cast<std::uint32_t>(v));
    }
    return data;
}

// ---- preparation ----

void SkinnedMesh::SortBones() {
    // Sorts positions rather than bones, so that the old place of each bone is still known when
    // the weights are rewritten. Bones with equal ids keep their order.
    std::vector<std::size_t> order(bones.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return bones[a].nameId < bones[b].nameId; });
    std::vector<std::uint8_t> remap(bones.size());
    std::vector<MeshBone> sorted;
    sorted.reserve(bones.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        // Maps old place to new. Ids 30, 10, 20 sort into places 1, 2, 0, so remap is 2, 0, 1 and
        // a weight on bone 0 now names bone 2.
        remap[order[p]] = static_cast<std::uint8_t>(p);
        // The source bones are hollow after the move, so nothing may read them until the sorted
        // list replaces them.
        sorted.push_back(std::move(bones[order[p]]));
    }
    bones = std::move(sorted);
    for (MeshWeight& weight : vertexWeights) {
        const int n = kInfluenceCounts[std::clamp(weight.kind, 0, 4)];
        for (int i = 0; i < n; ++i) {
            if (weight.boneIndices[i] < remap.size()) weight.boneIndices[i] = remap[weight.boneIndices[i]];
        }
    }
}

void SkinnedMesh::ReserveSharedBuffers() const {
    // Three floats a vertex, for the larger of the drawn count and what the indices need.
    const std::size_t n = std::max<std::size_t>(DrawnVertexCount(), VertexCountNeeded()) * 3;
    // Only ever grows, and both buffers together. Growing may move the storage, so pointers into
    // it must be taken after this call, as Draw does.
    if (gSkinPositions.size() < n) {
        gSkinPositions.resize(n);
        gSkinNormals.resize(n);
    }
}

const MeshBone* SkinnedMesh::FindBone(std::uint32_t nameId) const {
    // The binary search holds only while the bones are sorted by id, as SortBones leaves them. Of
    // several bones with one id, the first is returned.
    const auto at = std::lower_bound(bones.begin(), bones.end(), nameId,
                                     [](const MeshBone& b, std::uint32_t id) { return b.nameId < id; });
    return at != bones.end() && at->nameId == nameId ? &*at : nullptr;
}

// The first bone in sorted order that carries the name wins, and within it the first such hot
// spot. When no bone has it, out is left untouched.
bool SkinnedMesh::FindNamedTransform(const std::string& spotName, AffineMatrix& out, const BoneCache& cache) const {
    const MeshBone* carrier = nullptr;
    const HotSpot* spot = nullptr;
    for (const MeshBone& bone : bones) {
        for (const HotSpot& candidate : bone.hotSpots) {
            if (candidate.name == spotName) {
                spot = &candidate;
                break;
            }
        }
        if (spot != nullptr) {
            carrier = &bone;
            break;
        }
    }
    if (spot == nullptr) return false;
    AffineMatrix skin;
    skin.SetIdentity();
    // Up the parents to the nearest posed bone; a parent chain that loops
    // ends after as many steps as there are bones.
    const MeshBone* bone = carrier;
    for (std::size_t steps = 0; bone != nullptr && steps <= bones.size(); ++steps) {
        if (const BoneCacheEntry* posed = FindBoneCacheEntry(cache, bone->nameId)) {
            // Pairs the posed bone's own inverse bind pose with its pose, so an unposed carrier
            // moves rigidly with its nearest posed ancestor. If none is posed, the identity stays
            // and the spot keeps its stored place.
            skin.SetProduct(bone->inverseBindPose, posed->transform);
            break;
        }
        bone = bone->parentId != 0 ? FindBone(bone->parentId) : nullptr;
    }
    out.SetProduct(spot->transform, skin);
    return true;
}

// ---- deformation ----

const BoneSkinning& SkinnedMesh::Skinning(int bone, const BoneCache& cache) {
    // Worked out on first use and then reused, so a bone shared by a thousand vertices is looked
    // up once. Deform must have sized and cleared the lists first.
    BoneSkinning& entry = gBoneSkinning[bone];
    if (gBoneSkinReady[bone] != 0) return entry;
    gBoneSkinReady[bone] = 1;
    // These defaults stand when neither the bone nor an ancestor is posed: its vertices keep their
    // bind positions.
    entry.transform.SetIdentity();
    entry.pivot = bones[bone].jointCentre;
    const MeshBone* b = &bones[bone];
    for (std::size_t steps = 0; b != nullptr && steps <= bones.size(); ++steps) {
        if (const BoneCacheEntry* posed = FindBoneCacheEntry(cache, b->nameId)) {
            entry.transform.SetProduct(b->inverseBindPose, posed->transform);
            // The pivot follows the bone whose pose was used, so that rotation centre and
            // transform belong together.
            entry.pivot = b->jointCentre;
            break;
        }
        b = b->parentId != 0 ? FindBone(b->parentId) : nullptr;
    }
    return entry;
}

const Quaternion& SkinnedMesh::SkinningRotation(int bone, const BoneCache& cache) {
    // Must come first, since the rotation is taken from the transform this call fills in.
    const BoneSkinning& skinning = Skinning(bone, cache);
    if (gBoneRotationReady[bone] == 0) {
        gBoneRotationReady[bone] = 1;
        gBoneSkinning[bone].rotation.FromMatrix(skinning.transform);
    }
    return gBoneSkinning[bone].rotation;
}

// Fills the slots after the rest vertices. With 10 rest vertices and a first source of 4, floats
// 12 to 14 are copied to 30 to 32. It has to run after all rest vertices are stored, or it would
// copy an older pose.
void SkinnedMesh::CopyDuplicates() {
    const std::size_t rest = bindPositions.size();
    for (std::size_t j = 0; j < duplicateSources.size(); ++j) {
        const std::size_t from = 3 * static_cast<std::size_t>(duplicateSources[j]);
        const std::size_t to = 3 * (rest + j);
        gSkinPositions[to] = gSkinPositions[from];
        gSkinPositions[to + 1] = gSkinPositions[from + 1];
        gSkinPositions[to + 2] = gSkinPositions[from + 2];
    }
}

void SkinnedMesh::Deform(const BoneCache& cache) {
    // Without bones the shared buffers keep what they held; BindPose is the call that works
    // without them.
    if (bones.empty()) return;
    ReserveSharedBuffers();
    // Everything cached belongs to an earlier pose or another mesh, so all three lists start
    // afresh on each call.
    gBoneSkinning.assign(bones.size(), BoneSkinning{});
    gBoneSkinReady.assign(bones.size(), 0);
    gBoneRotationReady.assign(bones.size(), 0);
    for (std::size_t k = 0; k < bindPositions.size(); ++k) {
        const Vector3& v = bindPositions[k];
        const MeshWeight& w = vertexWeights[k];
        const int a = w.boneIndices[0];
        const int b = w.boneIndices[1];
        const int c = w.boneIndices[2];
        Vector3 p;
        switch (w.kind) {
            // Two-bone linear blend. The weights are used as stored, without scaling, so a sum
            // other than 1 would shift the vertex.
            case 1:
                p = Skinning(a, cache).transform.TransformPoint(v) * w.weights[0] +
                    Skinning(b, cache).transform.TransformPoint(v) * w.weights[1];
                break;
            case 2:
                p = Skinning(a, cache).transform.TransformPoint(v) * w.weights[0] +
                    Skinning(b, cache).transform.TransformPoint(v) * w.weights[1] +
                    Skinning(c, cache).transform.TransformPoint(v) * w.weights[2];
                break;
            // Turns the vertex about the first bone's pivot by a blended rotation, then adds the
            // pivot as moved by both bones. Rotating keeps the vertex at its distance from the
            // pivot, which a linear blend of two positions does not.
            case 3: {
                const Vector3 pivot = Skinning(a, cache).pivot;
                Quaternion blend;
                // The second weight is the step from the first rotation to the second: weights
                // 0.75 and 0.25 turn a quarter of the way.
                blend.Slerp(SkinningRotation(a, cache), SkinningRotation(b, cache), w.weights[1]);
                Vector3 turned = v - pivot;
                turned.Rotate(blend);
                p = turned + Skinning(a, cache).transform.TransformPoint(pivot) * w.weights[0] +
                    Skinning(b, cache).transform.TransformPoint(pivot) * w.weights[1];
                break;
            }
            // Kinds 0 and 4 both follow the first bone alone, and its weight is not applied.
            default:
                p = Skinning(a, cache).transform.TransformPoint(v);
                break;
        }
        StorePosition(k, p);
    }
    // Comes before the normals, because triangles name duplicate vertices too.
    CopyDuplicates();
    // In shadow pass mode 1 the normals keep their earlier values, so a draw in another mode needs
    // the mesh posed again under that mode.
    if (gShadowPassMode != 1) ComputeNormals();
}

// Shows the mesh undeformed by storing the bind positions directly, without touching the bone
// cache.
void SkinnedMesh::BindPose() {
    if (bindPositions.empty()) return;
    ReserveSharedBuffers();
    for (std::size_t k = 0; k < bindPositions.size(); ++k) StorePosition(k, bindPositions[k]);
    CopyDuplicates();
    if (gShadowPassMode != 1) ComputeNormals();
}

void SkinnedMesh::ComputeNormals() {
    // Leaves the normals of whichever mesh wrote them last.
    if (smoothingData.empty()) return;
    ReserveSharedBuffers();
    const std::size_t triangles = indices.size() / 3;
    gFaceNormals.resize(triangles);
    auto position = [](std::size_t vertex) {
        return Vector3(gSkinPositions[3 * vertex], gSkinPositions[3 * vertex + 1], gSkinPositions[3 * vertex + 2]);
    };
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3 p0 = position(indices[3 * t]);
        const Vector3 p1 = position(indices[3 * t + 1]);
        const Vector3 p2 = position(indices[3 * t + 2]);
        // The same corner order as the rigid decal test, (a - b) x (b - c). A triangle without
        // area gets (1, 0, 0) from UnitNormal.
        gFaceNormals[t] = UnitNormal((p0 - p1).Cross(p1 - p2));
    }
    // The layout was checked when the mesh was read.
    std::size_t at = 0;
    const std::uint32_t groups = smoothingData[at++];
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::uint32_t faces = smoothingData[at++];
        Vector3 sum(0, 0, 0);
        // The summed normals have unit length, so a large face counts no more than a small one.
        // Faces (0,0,1) and (0,1,0) average to about (0, 0.71, 0.71).
        for (std::uint32_t f = 0; f < faces; ++f) sum += gFaceNormals[smoothingData[at++]];
        const Vector3 n = UnitNormal(sum);
        const std::uint32_t vertices = smoothingData[at++];
        for (std::uint32_t v = 0; v < vertices; ++v) {
            const std::size_t vertex = smoothingData[at++];
            // A vertex listed in several groups ends with the normal of the last one.
            gSkinNormals[3 * vertex] = n.x;
            gSkinNormals[3 * vertex + 1] = n.y;
            gSkinNormals[3 * vertex + 2] = n.z;
        }
    }
}

bool SkinnedMesh::IntersectSegment(const Segment& segment, bool firstHitOnly, ModelHit* hit) {
    // Ensures only that the buffer is long enough; the test runs against the pose last written
    // there.
    ReserveSharedBuffers();
    return IntersectTriangles(gSkinPositions.data(), segment, firstHitOnly, hit);
}

// ---- drawing ----

void SkinnedMesh::Draw(const Vector3& position, const std::vector<TextureRef>& textureSlots, float opacity,
                       bool splitByOpacity) {
    if (indices.empty()) return;
    ReserveSharedBuffers();
    // Clamped because the field has 16 bits and a cast alone would wrap.
    const auto highest = static_cast<std::uint16_t>(std::min<std::uint32_t>(maxVertexIndex, 65535));
    // In this mode the mesh goes out as one piece with the first texture slot only, ignoring the
    // draw groups, their materials and the opacity.
    if (gShadowPassMode == 1) {
        MeshPiece piece;
        piece.indices = indices.data();
        piece.positions = gSkinPositions.data();
        piece.textureCoordinates = texCoords.data();
        piece.filterByOpacity = splitByOpacity;
        piece.indexCount = static_cast<std::int32_t>(indices.size());
        piece.highestIndex = highest;
        piece.texture = textureSlots.empty() ? nullptr : &textureSlots[0];
        piece.normals = gSkinNormals.data();
        DrawMeshPiece(piece);
        return;
    }

    const ShadowRenderer::ReceiverDraws draws = gEnvironment != nullptr
                                                    ? gEnvironment->Shadows().PlanReceiverDrawsAt(position)
                                                    : ShadowRenderer::ReceiverDraws{};

    // The groups as mesh drawing takes them; reused from draw to draw.
    static std::vector<MeshDrawGroup> groups;
    // Shared by all calls, so Draw must not run on two threads at once. The pointers refer to the
    // caller's slots and are rewritten on each draw before use.
    static std::vector<const TextureRef*> textures;
    groups.resize(drawGroups.size());
    textures.resize(drawGroups.size());
    for (std::size_t i = 0; i < drawGroups.size(); ++i) {
        groups[i].triangleCount = static_cast<std::int32_t>(drawGroups[i].triangleCount);
        groups[i].lowestIndex = static_cast<std::uint16_t>(std::min<std::uint32_t>(drawGroups[i].firstVertex, 65535));
        groups[i].highestIndex = static_cast<std::uint16_t>(std::min<std::uint32_t>(drawGroups[i].lastVertex, 65535));
        groups[i].material = drawGroups[i].material;
        // Slot i belongs to draw group i; a group beyond the given slots gets a null texture.
        textures[i] = i < textureSlots.size() ? &textureSlots[i] : nullptr;
    }
    IndexedMesh mesh;
    // The mesh only borrows these arrays, so none of them may be resized until both draws are
    // done.
    mesh.indices = indices.data();
    mesh.positions = gSkinPositions.data();
    mesh.textureCoordinates = texCoords.data();
    mesh.alphaFactor = opacity;
    mesh.filterByOpacity = splitByOpacity;
    mesh.groupCount = static_cast<std::int32_t>(groups.size());
    mesh.groups = groups.data();
    mesh.textures = textures.data();
    mesh.normals = gSkinNormals.data();

    if (draws.base) DrawIndexedMesh(mesh);
    // The shadowed draw repeats the same geometry between the begin and end calls, after the base
    // draw if there is one.
    if (draws.shadowed) {
        gEnvironment->Shadows().BeginReceiverShadowedDraw();
        DrawIndexedMesh(mesh);
        gEnvironment->Shadows().EndReceiverShadowedDraw();
    }
}
