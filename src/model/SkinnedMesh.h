#pragma once
// The deformable body of an animated figure, one mesh of an ".mds" file:
// its vertices follow a skeleton of bones through per-vertex bone weights.
// It is deformed on the processor into the program-wide buffers
// gSkinPositions and gSkinNormals (from a bone cache, or in the rest pose)
// and drawn from them, so a mesh is deformed and then drawn or tested before
// the next one is deformed. An empty one (empty name) is what the resource
// manager caches for a missing ".mds" file.
//
// Skinned record after the common part (little-endian): u32 bone count b,
// b bone records (name, parent name, joint centre 3 x f32, inverse bind pose
// 12 x f32, u32 hot spot count h, h x (name, 12 x f32), the 177-byte
// bounds); u32 rest vertex count v, v x 3 f32; u32 weight count w, w x (u8
// kind, n x u8 bone index, n x f32 weight) with n = kInfluenceCounts[kind];
// u32 duplicate count d, d x u32 source vertex; u32 smoothing word count s,
// s x u32; u32 draw group count g, g x (u32 triangles, u32 first vertex, u32
// last vertex, the 48-byte material, texture name). Drawn vertices are the
// v rest vertices, then the d seam duplicates.
//
// One reader serves every model, and the deformation writes program-wide
// buffers, so a record is refused whole unless: there are at most 256 bones
// (weights name them in a byte); the weight count equals v; every kind is
// 0 to 4 and every bone index it uses names a bone; every duplicate source
// is below v; maxVertexIndex + 1 equals v + d (a record without indices may
// have no vertex at all); the smoothing data's groups name existing
// triangles and vertices; the draw groups' triangles add up to the index
// list and their vertex ranges lie within the vertices.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/BoundingVolumeSet.h"
#include "gfx/Material.h"
#include "gfx/Quaternion.h"
#include "platform/Vector3.h"
#include "model/BoneCache.h"
#include "model/MeshResource.h"
#include "model/RigidMesh.h"
#include "model/ScenePart.h"

struct TextureRef;

// Bones each weight kind uses: 0 one bone, 1 two linear, 2 three linear,
// 3 two blended by rotation about the first bone's joint, 4 three (deformed
// by its first bone alone).
inline constexpr int kInfluenceCounts[5] = {1, 2, 3, 2, 3};

// One bone of a mesh's skeleton.
class MeshBone : public LinkedScenePart {
public:
    // The bone record; the names are kept as read for the writer.
    bool Read(Stream& stream) override;
    void Write(Stream& stream) const;

    std::string name;
    std::string parentName;
    // The joint in the rest pose (mesh space): the pivot of rotation blends.
    Vector3 jointCentre{};
    // Carries a rest-pose mesh point into the bone's frame.
    AffineMatrix inverseBindPose;
    // Named points on the bone, in rest-pose mesh space.
    std::vector<HotSpot> hotSpots;
    BoundingVolumeSet bounds{};
};

struct MeshWeight {
    std::int32_t kind = 0;
    std::array<std::uint8_t, 4> boneIndices{};
    std::array<float, 3> weights{};
};

struct SkinDrawGroup {
    std::uint32_t triangleCount = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t lastVertex = 0;
    std::string textureName;
    Material material;
};

// The deformation buffers of every skinned mesh: x, y, z per drawn vertex,
// grown (never shrunk) to the largest mesh read or drawn.
extern std::vector<float> gSkinPositions;
extern std::vector<float> gSkinNormals;

// The work state of one deformation, reused by every call.
struct BoneSkinning {
    AffineMatrix transform;
    Vector3 pivot{};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
extern std::vector<BoneSkinning> gBoneSkinning;
extern std::vector<std::uint8_t> gBoneSkinReady;
extern std::vector<std::uint8_t> gBoneRotationReady;
extern std::vector<Vector3> gFaceNormals;

// Empties the work state and the shared buffers (tests; the buffers grow
// again on the next use).
void ResetSkinningState();

// A u32 count, then that many x, y, z triples; false (list empty) when the
// stream cannot hold them.
bool ReadVector3List(Stream& stream, std::vector<Vector3>& list);

class SkinnedMesh : public MeshResource {
public:
    SkinnedMesh() = default;
    ~SkinnedMesh() override = default;

    // ---- MeshResource operations ----
    // The triangles over the pose last written to gSkinPositions.
    bool IntersectSegment(const Segment& segment, bool firstHitOnly, ModelHit* hit) override;
    int BoneCount() const override { return static_cast<int>(bones.size()); }
    // The common part, the skinned part, then SortBones and
    // ReserveSharedBuffers.
    bool Read(Stream& stream) override;

    // The whole record as Read reads it; without smoothing data the record
    // carries one smoothing group per vertex (the faces around it), since
    // a mesh without any never gets normals.
    void Write(Stream& stream) const;

    // Bones by name id ascending, every weight's bone indices following
    // their bones.
    void SortBones();
    // Both buffers hold at least the drawn vertices.
    void ReserveSharedBuffers() const;
    // The bone with the name id (bisection over the sorted bones), or null.
    const MeshBone* FindBone(std::uint32_t nameId) const;

    // The posed transform of the hot spot of that name on the first bone
    // (in sorted order) that carries one: the bone's cached transform after
    // its inverse bind pose, falling back to the nearest posed ancestor and
    // to the rest pose, then the hot spot's transform. False when no bone
    // carries the name.
    bool FindNamedTransform(const std::string& spotName, AffineMatrix& out, const BoneCache& cache) const;

    // ---- deformation and drawing ----
    // The posed positions from the bone cache (and, outside the shadow depth
    // pass, the normals) of every drawn vertex. Nothing without bones.
    void Deform(const BoneCache& cache);
    // The rest-pose positions (and normals outside the depth pass).
    void BindPose();
    // Normals from the positions and the smoothing groups; nothing without
    // smoothing data.
    void ComputeNormals();
    // The buffers drawn: one piece in the depth pass, else the draw groups
    // (texture slot i for group i) with the shadowed second draw in the
    // shadowed pass within the shadow range.
    void Draw(const Vector3& position, const std::vector<TextureRef>& textureSlots, float opacity,
              bool splitByOpacity);

    // Smoothing data of one group per vertex holding the faces around it.
    std::vector<std::uint32_t> SmoothingPerVertex() const;

    // Vertices the deformation writes: rest vertices and seam duplicates.
    std::size_t DrawnVertexCount() const { return bindPositions.size() + duplicateSources.size(); }

    std::vector<MeshBone> bones;
    std::vector<MeshWeight> vertexWeights;
    std::vector<Vector3> bindPositions;
    std::vector<std::uint32_t> duplicateSources;
    std::vector<std::uint32_t> smoothingData;
    std::vector<SkinDrawGroup> drawGroups;

private:
    bool CheckRecord() const;
    bool SmoothingDataFits() const;
    const BoneSkinning& Skinning(int bone, const BoneCache& cache);
    const Quaternion& SkinningRotation(int bone, const BoneCache& cache);
    void CopyDuplicates();
};

// An ".mds" file: the u32 mesh count, then each mesh's record.
void WriteSkinnedMeshFile(Stream& stream, const std::vector<const SkinnedMesh*>& meshes);
