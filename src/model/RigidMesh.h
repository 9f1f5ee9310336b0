#pragma once
// One part of a rigid model (".mdr" file): the parts of a file form a tree
// whose root is the file's first mesh, each later part hanging under the
// part its parent name names (the root when the name is empty).
//
// Rigid record after the common part (little-endian): parent name (u16
// length + bytes); joint frame and inverse joint frame (12 x f32 each); u32
// hot spot count h, h x (name, 12 x f32); 3 auxiliary joint limits and 3
// joint axes, each (u8, u8, f32, f32); the material (12 x f32); texture name;
// the 177-byte node bounds; u32 position count p, p x f32; u32 normal count
// q, q x i16; u32 vertex group count g, g x (u32, u32, u32, u32 member count
// c, c x u32).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "model/MeshResource.h"

struct HotSpot {
    std::string name;
    AffineMatrix transform;
};

struct JointLimit {
    bool locked = false;
    bool limited = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

struct VertexGroup {
    std::uint32_t values[3] = {};
    std::vector<std::uint32_t> members;
};

class RigidMesh : public MeshResource {
public:
    // Empty, with scale 1 on every axis (identity joint frames).
    RigidMesh();
    ~RigidMesh() override = default;

    void SetParent(MeshResource* mesh) override;
    void AddSubMesh(MeshResource* mesh) override;
    bool IsRoot() const override { return parent == nullptr; }
    bool HasParentName() const override { return !parentName.empty(); }
    bool IsParentNamed(const std::string& text) const override { return parentName == text; }
    void ClearParentName() override { parentName.clear(); }
    bool Read(Stream& stream) override;

    // Turns an unread mesh into one small triangle (0, 0, 0), (0.2, 0, 0),
    // (0.1, 0, 0.2) facing +y: the stand-in for a missing ".mdr" file.
    void MakePlaceholder();

    std::string parentName;
    RigidMesh* parent = nullptr;
    std::vector<RigidMesh*> subMeshes;
    AffineMatrix jointFrame;
    AffineMatrix inverseJointFrame;
    BoundingVolumeSet nodeBounds{};
    std::string textureName;
    std::array<float, 12> material = {1, 1, 1, 1, 1, 1, 0, 0, 0, 30, 1, 0};
    std::vector<HotSpot> hotSpots;
    std::array<JointLimit, 3> auxJointLimits{};
    std::array<JointLimit, 3> jointAxes{};
    std::vector<VertexGroup> vertexGroups;
    std::vector<float> restPositions;
    std::vector<float> positions;
    std::vector<std::int16_t> normals;
};
