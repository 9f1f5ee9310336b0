#pragma once
// One part of a rigid model (".mdr" file): the parts of a file form a tree
// whose root is the file's first mesh, each later part hanging under the
// part its parent name names (the root when the name is empty). Model node
// trees draw each part with its material and texture, pose it about its
// joint frame, find its hot spots, test segments against its triangles and
// cut decals from them.
//
// Rigid record after the common part (little-endian): parent name (u16
// length + bytes); joint frame and inverse joint frame (12 x f32 each); u32
// hot spot count h, h x (name, 12 x f32); 3 auxiliary joint limits and 3
// joint axes, each (u8, u8, f32, f32); the material (12 x f32, clamped as
// Material::Read clamps); texture name; the 177-byte node bounds; u32
// position count p, p x f32; u32 normal count q, q x i16; u32 vertex group
// count g, g x (u32, u32, u32, u32 member count c, c x u32). An ".mdr" file
// is a u32 mesh count followed by the records.
//
// Besides the checks of the common part, a record is refused whole when its
// positions or normals do not cover every vertex its indices may name, or a
// vertex-group member names no vertex.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/Material.h"
#include "model/MeshResource.h"

class ModelNode;
class OrientedBox;
class OverlayMesh;
struct TextureRef;

struct HotSpot {
    std::string name;
    AffineMatrix transform;
};

struct JointLimit {
    bool locked = false;
    bool limited = false;
    float minimum = 0.0f;  // radians
    float maximum = 0.0f;
};

// Kept with the mesh and not interpreted; their presence makes the mesh
// keep a copy of its positions to restore edits from.
struct VertexGroup {
    std::uint32_t values[3] = {};
    std::vector<std::uint32_t> members;
};

class RigidMesh : public MeshResource {
public:
    // Empty, identity joint frames, the default material (white, shininess
    // 30, opaque).
    RigidMesh();
    ~RigidMesh() override;

    // ---- MeshResource operations ----
    void AddHotSpot(const std::string& spotName, const AffineMatrix& transform) override;
    void SetParent(MeshResource* mesh) override;
    void AddSubMesh(MeshResource* mesh) override;
    bool IsRoot() const override { return parent == nullptr; }
    bool HasParentName() const override { return !parentName.empty(); }
    bool IsParentNamed(const std::string& text) const override { return parentName == text; }
    void ClearParentName() override { parentName.clear(); }
    // IntersectTriangles over the part's own positions.
    bool IntersectSegment(const Segment& segment, bool firstHitOnly, ModelHit* hit) override;
    bool Read(Stream& stream) override;

    // The whole record as Read reads it.
    void Write(Stream& stream) const;

    // ---- drawing ----
    // Draws the part in the shadow renderer's current pass: once plainly, or
    // in the shadowed pass a base draw and the additive shadowed draw when
    // the part stands (position, world) within the shadow range, or the
    // shadowed draw alone with the shadow-ambient extension. The display
    // list is used unless the vertices were edited. Afterwards an edit is
    // kept once more when keepEditsOnce was set, else undone from
    // restPositions (meshes without vertex groups keep no copy).
    void Draw(const Vector3& position, const TextureRef& texture, float opacity, bool splitByOpacity,
              bool noAlphaTest);

    // The triangles that face along direction ((a - b) x (b - c) . direction
    // > 0), clipped to the box, as a new overlay owned by the caller; null
    // when nothing remains.
    OverlayMesh* CutDecal(const OrientedBox& box, const Vector3& direction) const;

    // This part, then each sub-mesh's tree in order.
    void CollectMeshTree(std::vector<RigidMesh*>& list);

    // Model node trees (defined with ModelNode): one child per sub-mesh,
    // recursively; and a level-of-detail model's parts added as variants to
    // the nodes of the same mesh names.
    void BuildNodeTree(ModelNode* node);
    void AddLodToNodeTree(ModelNode* node);

    // A vertex position chosen uniformly with the program's generator (two
    // draws); the origin for a mesh without positions.
    void RandomVertex(Vector3& out) const;
    // A point spread evenly over one triangle of the index list, the
    // triangle chosen uniformly, in the part's space: six draws (two for
    // the triangle, two for each of the two barycentric weights). The
    // origin, drawing nothing, for a part without a whole triangle.
    Vector3 RandomTrianglePoint() const;

    // Turns an unread mesh into one small triangle (0, 0, 0), (0.2, 0, 0),
    // (0.1, 0, 0.2) facing +y: the stand-in for a missing ".mdr" file.
    void MakePlaceholder();

    // Fills the four bounding volumes and the node bounds from the
    // positions (the writers' helper).
    void FitBoundsToPositions();

    std::string parentName;
    RigidMesh* parent = nullptr;
    std::vector<RigidMesh*> subMeshes;
    AffineMatrix jointFrame;
    AffineMatrix inverseJointFrame;
    BoundingVolumeSet nodeBounds{};
    std::string textureName;
    // Its extra value is the texture group that model nodes pick sets by.
    Material material;
    std::vector<HotSpot> hotSpots;
    std::array<JointLimit, 3> auxJointLimits{};
    std::array<JointLimit, 3> jointAxes{};
    // The interned id of the name; -1 until a model node first asks.
    std::int32_t boneNameId = -1;
    std::vector<VertexGroup> vertexGroups;
    bool verticesEdited = false;
    bool keepEditsOnce = false;
    std::vector<float> restPositions;
    std::vector<float> positions;
    // 32767 stands for 1.0.
    std::vector<std::int16_t> normals;
    // Compiled on the first draw outside the shadow depth pass; 0 none yet.
    std::uint32_t displayList = 0;
};

// An ".mdr" file: the u32 part count, then each part's record in order (the
// first part is the model's root).
void WriteRigidMeshFile(Stream& stream, const std::vector<const RigidMesh*>& parts);
