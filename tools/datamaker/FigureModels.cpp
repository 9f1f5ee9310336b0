#include "FigureModels.h"

#include <cstdint>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "ModelTools.h"
#include "SoldierSkeleton.h"
#include "VehicleModels.h"
#include "gfx/BmpWriter.h"
#include "model/RigidMesh.h"
#include "model/SkinnedMesh.h"
#include "platform/MemoryStream.h"

namespace datamaker {

namespace {

// A box around the segment between two points, half as thick as given.
void Limb(BoxMesh& mesh, const Vector3& a, const Vector3& b, float half, int cell, int bone) {
    const Vector3 lo(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::min(a.z, b.z));
    const Vector3 hi(std::max(a.x, b.x) + half, std::max(a.y, b.y) + half, std::max(a.z, b.z));
    mesh.Box(lo, hi, cell, bone);
}

// ---- the soldier ----

enum SoldierCell { kUniform = 0, kUniformDark = 1, kSkin = 2, kBoots = 3, kHelmet = 4, kVest = 5 };

bool MakeSoldierBody(const std::filesystem::path& folder) {
    BoxMesh boxes;
    const auto bone = [](const char* name) { return SkeletonBoneIndex(name); };
    const auto at = [](const char* name) { return RestPosition(SkeletonBoneIndex(name)); };
    boxes.Box({-0.11f, -0.17f, 0.88f}, {0.11f, 0.17f, 1.1f}, kUniformDark, bone("bip01 pelvis"));
    boxes.Box({-0.1f, -0.16f, 1.1f}, {0.1f, 0.16f, 1.36f}, kUniform, bone("bip01 spine1"));
    boxes.Box({-0.13f, -0.2f, 1.36f}, {0.14f, 0.2f, 1.58f}, kVest, bone("bip01 spine3"));
    boxes.Box({-0.05f, -0.05f, 1.58f}, {0.05f, 0.05f, 1.68f}, kSkin, bone("bip01 neck"));
    boxes.Box({-0.1f, -0.09f, 1.66f}, {0.12f, 0.09f, 1.86f}, kSkin, bone("bip01 head"));
    boxes.Box({-0.12f, -0.11f, 1.8f}, {0.14f, 0.11f, 1.92f}, kHelmet, bone("bip01 head"));
    for (const char* side : {"bip01 l ", "bip01 r "}) {
        const std::string s = side;
        const auto part = [&](const char* p) { return (s + p); };
        Limb(boxes, at(part("forearm").c_str()), at(part("upperarm").c_str()) + Vector3(0, 0, 0.02f), 0.055f,
             kUniform, bone(part("upperarm").c_str()));
        Limb(boxes, at(part("hand").c_str()), at(part("forearm").c_str()), 0.045f, kUniform,
             bone(part("forearm").c_str()));
        Limb(boxes, at(part("finger2").c_str()) + Vector3(0, 0, -0.03f), at(part("hand").c_str()), 0.04f, kSkin,
             bone(part("hand").c_str()));
        Limb(boxes, at(part("calf").c_str()), at(part("thigh").c_str()), 0.075f, kUniformDark,
             bone(part("thigh").c_str()));
        Limb(boxes, at(part("foot").c_str()), at(part("calf").c_str()), 0.06f, kUniformDark,
             bone(part("calf").c_str()));
        const Vector3 foot = at(part("foot").c_str());
        boxes.Box({foot.x - 0.06f, foot.y - 0.05f, 0.0f}, {foot.x + 0.2f, foot.y + 0.05f, foot.z + 0.04f}, kBoots,
                  bone(part("foot").c_str()));
    }

    SkinnedMesh body;
    body.name = "ussoldierm4";
    for (int i = 0; i < kSkeletonBoneCount; ++i) {
        const SkeletonBone& b = SoldierSkeleton()[i];
        MeshBone meshBone;
        meshBone.name = b.name;
        meshBone.parentName = b.parent >= 0 ? SoldierSkeleton()[b.parent].name : "";
        meshBone.jointCentre = RestPosition(i);
        // The rest pose turns no bone, so the bind pose is the joint's place.
        meshBone.inverseBindPose.SetTranslation(-meshBone.jointCentre.x, -meshBone.jointCentre.y,
                                                -meshBone.jointCentre.z);
        body.bones.push_back(meshBone);
    }
    body.bindPositions = boxes.positions;
    for (int b : boxes.bones) {
        MeshWeight w;
        w.kind = 0;
        w.boneIndices = {static_cast<std::uint8_t>(b), 0, 0, 0};
        w.weights = {1.0f, 0.0f, 0.0f};
        body.vertexWeights.push_back(w);
    }
    body.indices = boxes.indices;
    body.texCoords = boxes.uv;
    body.maxVertexIndex = static_cast<std::uint32_t>(boxes.positions.size() - 1);
    body.smoothingData = body.SmoothingPerVertex();
    SkinDrawGroup group;
    group.triangleCount = static_cast<std::uint32_t>(boxes.indices.size() / 3);
    group.firstVertex = 0;
    group.lastVertex = body.maxVertexIndex;
    group.textureName = "ussoldierm4";
    body.drawGroups = {group};
    // A sphere that holds the figure in every pose of its clips: standing,
    // lying at full length with the arms ahead, and in the air of a jump.
    body.bounds.FitPoints(boxes.positions.data(), static_cast<int>(boxes.positions.size()));
    body.bounds.kind = 0;
    body.bounds.sphere.centre = {0.0f, 0.0f, 1.0f};
    body.bounds.sphere.radius = 2.3f;

    MemoryStream out;
    WriteSkinnedMeshFile(out, {&body});
    return WriteBytes(folder / "ussoldierm4.mds", out) &&
           WriteAtlas(folder / "ussoldierm4.bmp", {0x6b7048, 0x4d5236, 0xc89a78, 0x2e2a24, 0x55603a, 0x7a7452});
}

// ---- rigid models ----

void AddSpot(RigidMesh* mesh, const char* name, const Vector3& at) {
    HotSpot spot;
    spot.name = name;
    spot.transform.SetTranslation(at.x, at.y, at.z);
    mesh->hotSpots.push_back(spot);
}


// The rifle, held at the grip ("link", the origin), pointing along +x.
bool MakeRifle(const std::filesystem::path& folder) {
    std::vector<RigidMesh*> parts;
    BoxMesh base;
    base.Box({-0.35f, -0.02f, -0.02f}, {-0.08f, 0.02f, 0.06f}, 0);  // stock
    base.Box({-0.08f, -0.025f, 0.0f}, {0.2f, 0.025f, 0.08f}, 1);    // receiver
    base.Box({-0.03f, -0.015f, -0.1f}, {0.01f, 0.015f, 0.0f}, 0);   // grip
    RigidMesh* root = Part(parts, "base", "", "m4", base);
    AddSpot(root, "link", {0.0f, 0.0f, 0.0f});
    AddSpot(root, "eject", {0.08f, -0.03f, 0.05f});
    RigidMesh* barrel = Part(parts, "weapon", "base", "m4", OneBox({0.2f, -0.012f, 0.03f}, {0.6f, 0.012f, 0.055f}, 2));
    AddSpot(barrel, "muzzle", {0.6f, 0.0f, 0.042f});
    Part(parts, "clip", "base", "m4", OneBox({0.04f, -0.015f, -0.14f}, {0.1f, 0.015f, 0.0f}, 3));
    return WriteModel(folder / "m4.mdr", parts) &&
           WriteAtlas(folder / "m4.bmp", {0x2a2a2a, 0x3a3a38, 0x1c1c1c, 0x4a4436});
}

bool MakeProps(const std::filesystem::path& folder) {
    std::vector<RigidMesh*> parts;
    BoxMesh crate;
    crate.Box({-0.5f, -0.4f, 0.0f}, {0.5f, 0.4f, 0.7f}, 0);
    crate.Box({-0.52f, -0.42f, 0.3f}, {0.52f, 0.42f, 0.4f}, 1);  // band
    Part(parts, "crate", "", "crate", crate);
    if (!WriteModel(folder / "crate.mdr", parts)) return false;
    BoxMesh barrel;
    barrel.Box({-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 0.9f}, 0);
    barrel.Box({-0.32f, -0.32f, 0.85f}, {0.32f, 0.32f, 0.9f}, 1);  // rim
    Part(parts, "barrel", "", "barrel", barrel);
    return WriteModel(folder / "barrel.mdr", parts) && WriteAtlas(folder / "crate.bmp", {0x8a6a3c, 0x5a4628}) &&
           WriteAtlas(folder / "barrel.bmp", {0x3c5a3c, 0x2a3a2a});
}

}  // namespace

bool MakeFigureModels(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "models";
    return MakeSoldierBody(folder) && MakeRifle(folder) && MakeVehicleModels(folder) && MakeProps(folder);
}

}  // namespace datamaker
