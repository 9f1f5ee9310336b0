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

constexpr float kGripTurn = -1.5707964f;

void AddSpot(RigidMesh* mesh, const char* name, const Vector3& at) {
    HotSpot spot;
    spot.name = name;
    spot.transform.SetTranslation(at.x, at.y, at.z);
    mesh->hotSpots.push_back(spot);
}


// The grip ("link") at the weapon's origin, turned so that a hand holds it
// with the barrel along its fingers and the top toward the back of the hand.
void AddGrip(RigidMesh* mesh) {
    HotSpot spot;
    spot.name = "link";
    spot.transform.SetRotationY(kGripTurn);
    mesh->hotSpots.push_back(spot);
}

// The bipod under a barrel's front end at x: unfolded, its legs reaching
// down and out for a prone firer ("bipod"); folded, along the barrel
// ("bipod up"). Both hang under the weapon; a held weapon shows one.
void AddBipod(std::vector<RigidMesh*>& parts, const std::string& texture, float x, float z, int cell) {
    BoxMesh down;
    down.Box({x - 0.01f, 0.01f, z - 0.3f}, {x + 0.01f, 0.04f, z}, cell);
    down.Box({x - 0.01f, -0.04f, z - 0.3f}, {x + 0.01f, -0.01f, z}, cell);
    Part(parts, "bipod", "weapon", texture, down);
    BoxMesh up;
    up.Box({x - 0.28f, 0.012f, z - 0.025f}, {x, 0.03f, z - 0.005f}, cell);
    up.Box({x - 0.28f, -0.03f, z - 0.025f}, {x, -0.012f, z - 0.005f}, cell);
    Part(parts, "bipod up", "weapon", texture, up);
}

// The rifle, held at the grip ("link", the origin), pointing along +x: the
// "weapon" with its magazine ("clip") and bipod.
bool MakeRifle(const std::filesystem::path& folder) {
    std::vector<RigidMesh*> parts;
    BoxMesh weapon;
    weapon.Box({-0.35f, -0.02f, -0.02f}, {-0.08f, 0.02f, 0.06f}, 0);  // stock
    weapon.Box({-0.08f, -0.025f, 0.0f}, {0.2f, 0.025f, 0.08f}, 1);    // receiver
    weapon.Box({-0.03f, -0.015f, -0.1f}, {0.01f, 0.015f, 0.0f}, 0);   // grip
    weapon.Box({0.2f, -0.012f, 0.03f}, {0.6f, 0.012f, 0.055f}, 2);    // barrel
    RigidMesh* root = Part(parts, "weapon", "", "m4", weapon);
    AddGrip(root);
    AddSpot(root, "eject", {0.08f, -0.03f, 0.05f});
    AddSpot(root, "muzzle", {0.6f, 0.0f, 0.042f});
    Part(parts, "clip", "weapon", "m4", OneBox({0.04f, -0.015f, -0.14f}, {0.1f, 0.015f, 0.0f}, 3));
    AddBipod(parts, "m4", 0.5f, 0.03f, 2);
    return WriteModel(folder / "m4.mdr", parts) &&
           WriteAtlas(folder / "m4.bmp", {0x2a2a2a, 0x3a3a38, 0x1c1c1c, 0x4a4436});
}

// The squad machine gun, held like the rifle: a heavier "weapon" with its
// belt box ("clip"), the feed cover ("hatch", hinged at its rear edge) and
// the bipod.
bool MakeMachineGun(const std::filesystem::path& folder) {
    std::vector<RigidMesh*> parts;
    BoxMesh weapon;
    weapon.Box({-0.4f, -0.025f, -0.03f}, {-0.1f, 0.025f, 0.06f}, 0);  // stock
    weapon.Box({-0.1f, -0.035f, 0.0f}, {0.25f, 0.035f, 0.09f}, 1);    // receiver
    weapon.Box({-0.03f, -0.015f, -0.1f}, {0.01f, 0.015f, 0.0f}, 0);   // grip
    weapon.Box({0.25f, -0.015f, 0.03f}, {0.75f, 0.015f, 0.06f}, 2);   // barrel
    weapon.Box({0.05f, -0.02f, 0.09f}, {0.2f, 0.02f, 0.12f}, 0);      // carrying handle
    RigidMesh* root = Part(parts, "weapon", "", "m249", weapon);
    AddGrip(root);
    AddSpot(root, "eject", {0.1f, -0.04f, 0.05f});
    AddSpot(root, "muzzle", {0.75f, 0.0f, 0.045f});
    Part(parts, "clip", "weapon", "m249", OneBox({0.03f, 0.035f, -0.12f}, {0.15f, 0.11f, 0.02f}, 3));
    RigidMesh* cover = Part(parts, "hatch", "weapon", "m249", OneBox({-0.05f, -0.03f, 0.09f}, {0.12f, 0.03f, 0.1f}, 1));
    // Hinged at its rear edge, opening up to 70 degrees about y.
    cover->jointFrame.SetTranslation(-0.05f, 0.0f, 0.095f);
    cover->inverseJointFrame.SetTranslation(0.05f, 0.0f, -0.095f);
    cover->jointAxes[0].locked = true;
    cover->jointAxes[1] = JointLimit{false, true, 0.0f, -1.2217305f};
    cover->jointAxes[2].locked = true;
    AddBipod(parts, "m249", 0.62f, 0.03f, 2);
    return WriteModel(folder / "m249.mdr", parts) &&
           WriteAtlas(folder / "m249.bmp", {0x2c2c28, 0x3c3c36, 0x1e1e1c, 0x4a4a3a});
}

// The reusable rocket launcher: a tube on the shoulder, held at its grip,
// its mouth the "muzzle" where a loaded rocket shows.
bool MakeRocketLauncher(const std::filesystem::path& folder) {
    std::vector<RigidMesh*> parts;
    BoxMesh weapon;
    weapon.Box({-0.55f, -0.025f, 0.02f}, {0.45f, 0.025f, 0.07f}, 0);  // tube
    weapon.Box({-0.15f, -0.035f, 0.01f}, {0.1f, 0.035f, 0.08f}, 1);   // heat guard
    weapon.Box({-0.03f, -0.015f, -0.1f}, {0.01f, 0.015f, 0.02f}, 2);  // grip
    weapon.Box({0.1f, 0.03f, 0.06f}, {0.16f, 0.05f, 0.11f}, 2);       // sight
    RigidMesh* root = Part(parts, "weapon", "", "rpg-7", weapon);
    AddGrip(root);
    AddSpot(root, "muzzle", {0.45f, 0.0f, 0.045f});
    return WriteModel(folder / "rpg-7.mdr", parts) &&
           WriteAtlas(folder / "rpg-7.bmp", {0x4a5a3a, 0x6a5030, 0x2a2a26, 0x3a3a36});
}

// A rocket of the launcher, its origin at the tube's mouth: the warhead
// ahead (+x), the motor behind inside the tube and its tail "fin" parts.
bool MakeRocket(const std::filesystem::path& folder, const std::string& name, float headRadius,
                float headLength) {
    std::vector<RigidMesh*> parts;
    BoxMesh body;
    body.Box({0.0f, -headRadius, 0.045f - headRadius}, {headLength, headRadius, 0.045f + headRadius}, 0);
    body.Box({headLength, -0.012f, 0.033f}, {headLength + 0.06f, 0.012f, 0.057f}, 1);  // fuse
    body.Box({-0.5f, -0.02f, 0.025f}, {0.0f, 0.02f, 0.065f}, 1);                      // motor
    Part(parts, "rocket", "", name, body);
    BoxMesh fins;
    fins.Box({-0.5f, -0.06f, 0.043f}, {-0.42f, 0.06f, 0.047f}, 2);
    fins.Box({-0.5f, -0.002f, -0.015f}, {-0.42f, 0.002f, 0.105f}, 2);
    Part(parts, "fin", "rocket", name, fins);
    return WriteModel(folder / (name + ".mdr"), parts) &&
           WriteAtlas(folder / (name + ".bmp"), {0x5a6a4a, 0x3a3a34, 0x6a6a5a});
}

bool MakeRockets(const std::filesystem::path& folder) {
    // The fragmentation and thermobaric heads are slim and long; the shaped
    // charges wide.
    return MakeRocket(folder, "rpg-7-rocket-og7v", 0.025f, 0.3f) &&
           MakeRocket(folder, "rpg-7-rocket-tbg7v", 0.055f, 0.3f) &&
           MakeRocket(folder, "rpg-7-rocket-pg7v", 0.045f, 0.25f) &&
           MakeRocket(folder, "rpg-7-rocket-pg7vl", 0.05f, 0.3f) &&
           MakeRocket(folder, "rpg-7-rocket-pg7vr", 0.055f, 0.35f);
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
    return MakeSoldierBody(folder) && MakeRifle(folder) && MakeMachineGun(folder) && MakeRocketLauncher(folder) &&
           MakeRockets(folder) && MakeVehicleModels(folder) && MakeProps(folder);
}

}  // namespace datamaker
