// Skinned meshes without GL: the ".mds" record written and read back, bone
// sorting with the weight remap, deformation by a hand-made bone cache for
// every weight kind, the rest pose, parent fallback, normals, the shared
// buffers, named points on bones, and every malformed record refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gfx/GlHelpers.h"
#include "model/ModelCache.h"
#include "model/ModelHit.h"
#include "model/SkinnedMesh.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/DataFolderTest.h"

namespace {

constexpr float kPi = 3.14159265f;

std::string Bytes(const MemoryStream& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.StoredBytes());
}

MeshBone Bone(const std::string& name, const std::string& parent, const Vector3& joint) {
    MeshBone bone;
    bone.name = name;
    bone.parentName = parent;
    bone.jointCentre = joint;
    bone.inverseBindPose.SetTranslation(-joint.x, -joint.y, -joint.z);
    return bone;
}

MeshWeight Weight(int kind, std::array<std::uint8_t, 4> bones, std::array<float, 3> weights) {
    MeshWeight w;
    w.kind = kind;
    w.boneIndices = bones;
    w.weights = weights;
    return w;
}

// The one-triangle mesh "body" with the one bone "bip01".
void MakeBody(SkinnedMesh& mesh) {
    mesh.name = "body";
    mesh.bones = {Bone("bip01", "", Vector3(0, 0, 0))};
    mesh.bindPositions = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)};
    mesh.vertexWeights.assign(3, Weight(0, {0, 0, 0, 0}, {1, 0, 0}));
    mesh.indices = {0, 1, 2};
    mesh.texCoords = {0, 0, 1, 0, 0, 1};
    mesh.maxVertexIndex = 2;
    mesh.smoothingData = {1, 1, 0, 3, 0, 1, 2};
    SkinDrawGroup group;
    group.triangleCount = 1;
    group.lastVertex = 2;
    group.textureName = "body";
    mesh.drawGroups = {group};
}

// An arm of two bones: "root" at the origin and "tip" at (0, 0, 1); three
// vertices up the arm and a seam copy of the last.
void MakeArm(SkinnedMesh& mesh) {
    mesh.name = "arm";
    mesh.bones = {Bone("root", "", Vector3(0, 0, 0)), Bone("tip", "root", Vector3(0, 0, 1))};
    mesh.bindPositions = {Vector3(0, 0, 0), Vector3(0.5f, 0, 1), Vector3(0, 0, 2)};
    mesh.vertexWeights = {Weight(0, {0, 0, 0, 0}, {1, 0, 0}), Weight(1, {0, 1, 0, 0}, {0.5f, 0.5f, 0}),
                          Weight(0, {1, 0, 0, 0}, {1, 0, 0})};
    mesh.duplicateSources = {2};
    mesh.indices = {0, 1, 2, 0, 1, 3};
    mesh.texCoords.assign(8, 0.0f);
    mesh.maxVertexIndex = 3;
    SkinDrawGroup group;
    group.triangleCount = 2;
    group.lastVertex = 3;
    mesh.drawGroups = {group};
}

class SkinnedMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNameIdCounter();
        ResetSkinningState();
        ResetGlHelperState();
        environment = std::make_unique<Environment>(nullptr);
    }
    void TearDown() override {
        environment.reset();
        ResetSkinningState();
        ResetNameIdCounter();
    }
    std::uint32_t Id(const std::string& name) { return environment->Resources().NameId(name, true); }

    // Written and read back through a stream, as from a file.
    bool RoundTrip(const SkinnedMesh& mesh, SkinnedMesh& back) { return ReadBytes(Written(mesh), back); }
    static std::string Written(const SkinnedMesh& mesh) {
        MemoryStream s;
        mesh.Write(s);
        return Bytes(s);
    }
    static bool ReadBytes(const std::string& bytes, SkinnedMesh& back) {
        MemoryStream s;
        s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        s.Seek(0, 0);
        return back.Read(s) && s.Remaining() == 0;
    }
    static Vector3 Skinned(std::size_t vertex) {
        return Vector3(gSkinPositions[3 * vertex], gSkinPositions[3 * vertex + 1], gSkinPositions[3 * vertex + 2]);
    }
    static Vector3 Normal(std::size_t vertex) {
        return Vector3(gSkinNormals[3 * vertex], gSkinNormals[3 * vertex + 1], gSkinNormals[3 * vertex + 2]);
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }

    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
};

TEST_F(SkinnedMeshTest, TheBodyMeshWritesAndReadsBack) {
    SkinnedMesh body;
    MakeBody(body);
    MemoryStream common;
    body.MeshResource::Write(common);
    EXPECT_EQ(common.StoredBytes(), 228u);
    EXPECT_EQ(Written(body).size(), 228u + 422u);
    MemoryStream file;
    WriteSkinnedMeshFile(file, {&body});
    EXPECT_EQ(file.StoredBytes(), 654u);

    SkinnedMesh back;
    ASSERT_TRUE(RoundTrip(body, back));
    EXPECT_EQ(back.name, "body");
    ASSERT_EQ(back.bones.size(), 1u);
    EXPECT_EQ(back.bones[0].nameId, Id("bip01"));
    EXPECT_EQ(back.bones[0].parentId, 0u);
    EXPECT_EQ(back.BoneCount(), 1);
    EXPECT_EQ(back.bindPositions.size(), 3u);
    EXPECT_EQ(back.smoothingData, body.smoothingData);
    ASSERT_EQ(back.drawGroups.size(), 1u);
    EXPECT_EQ(back.drawGroups[0].textureName, "body");
    EXPECT_EQ(Written(back), Written(body));
    EXPECT_GE(gSkinPositions.size(), 9u);

    // Without smoothing data the writer gives every vertex its own group.
    SkinnedMesh bare;
    MakeBody(bare);
    bare.smoothingData.clear();
    ASSERT_TRUE(RoundTrip(bare, back));
    EXPECT_EQ(back.smoothingData, (std::vector<std::uint32_t>{3, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 2}));
}

// "first" and "second" are interned the other way round, so the stored
// order is not the id order: the bones come back sorted and each weight
// still names the bone it named in the file.
TEST_F(SkinnedMeshTest, BonesAreSortedByIdAndWeightsFollowThem) {
    const std::uint32_t second = Id("second");
    const std::uint32_t first = Id("first");
    SkinnedMesh arm;
    MakeArm(arm);
    arm.bones[0].name = "first";
    arm.bones[1].name = "second";
    arm.bones[1].parentName = "first";
    SkinnedMesh back;
    ASSERT_TRUE(RoundTrip(arm, back));
    ASSERT_EQ(back.bones.size(), 2u);
    EXPECT_EQ(back.bones[0].nameId, second);
    EXPECT_EQ(back.bones[1].nameId, first);
    EXPECT_EQ(back.bones[0].parentId, first);
    const std::vector<std::string> stored = {"first", "second"};
    for (std::size_t k = 0; k < arm.vertexWeights.size(); ++k) {
        for (int i = 0; i < kInfluenceCounts[arm.vertexWeights[k].kind]; ++i) {
            EXPECT_EQ(back.bones[back.vertexWeights[k].boneIndices[i]].name,
                      stored[arm.vertexWeights[k].boneIndices[i]])
                << "vertex " << k << " bone " << i;
        }
    }
    EXPECT_EQ(back.FindBone(first), &back.bones[1]);
    EXPECT_EQ(back.FindBone(12345), nullptr);
}

// The tip turned a quarter turn about x at its joint: the vertex (0, 0, 2)
// goes to (0, -1, 1) with the tip and stays with the root. Each kind blends
// as stored, unnormalised; kind 4 follows its first bone alone.
TEST_F(SkinnedMeshTest, EveryWeightKindDeformsAsComputedByHand) {
    SkinnedMesh arm;
    MakeArm(arm);
    SkinnedMesh mesh;
    ASSERT_TRUE(RoundTrip(arm, mesh));
    const std::uint8_t root = mesh.FindBone(Id("root")) == &mesh.bones[0] ? 0 : 1;
    const std::uint8_t tip = 1 - root;
    AffineMatrix turn;
    turn.SetRotationX(kPi / 2);
    turn.m[11] = 1.0f;  // about the joint (0, 0, 1)
    AffineMatrix still;
    still.SetIdentity();
    BoneCache cache = {{static_cast<std::int32_t>(Id("root")), still}, {static_cast<std::int32_t>(Id("tip")), turn}};
    std::sort(cache.begin(), cache.end(), [](const auto& a, const auto& b) { return a.boneId < b.boneId; });

    const float s = std::sin(0.75f * kPi / 2);
    const float c = std::cos(0.75f * kPi / 2);
    struct KindCase {
        int kind;
        std::array<std::uint8_t, 4> bones;
        std::array<float, 3> weights;
        Vector3 expected;
    } const cases[] = {
        {0, {root, tip, 0, 0}, {0.25f, 0.75f, 0}, Vector3(0, 0, 2)},
        {1, {root, tip, 0, 0}, {0.25f, 0.75f, 0}, Vector3(0, -0.75f, 1.25f)},
        {2, {root, tip, root, 0}, {0.25f, 0.5f, 0.25f}, Vector3(0, -0.5f, 1.5f)},
        {1, {root, tip, 0, 0}, {0.5f, 1.0f, 0}, Vector3(0, -1.0f, 2.0f)},  // weights as stored
        // About the root's joint by three eighths of a turn, plus the
        // weighted images of that joint: (0, 0, 0) and (0, 1, 1).
        {3, {root, tip, 0, 0}, {0.25f, 0.75f, 0}, Vector3(0, -2 * s + 0.75f, 2 * c + 0.75f)},
        {4, {tip, root, root, 0}, {0.1f, 0.2f, 0.7f}, Vector3(0, -1, 1)},
    };
    for (const KindCase& k : cases) {
        mesh.vertexWeights[2] = Weight(k.kind, k.bones, k.weights);
        mesh.Deform(cache);
        SCOPED_TRACE(testing::Message() << "kind " << k.kind);
        ExpectNear(Skinned(2), k.expected, "vertex 2");
        ExpectNear(Skinned(3), Skinned(2), "its seam copy");
        ExpectNear(Skinned(0), Vector3(0, 0, 0), "the root vertex");
    }
}

// A cache that poses every bone where it was bound leaves the mesh as it is,
// and so does the rest pose.
TEST_F(SkinnedMeshTest, TheRestPoseLeavesTheMeshUnchanged) {
    SkinnedMesh arm;
    MakeArm(arm);
    SkinnedMesh mesh;
    ASSERT_TRUE(RoundTrip(arm, mesh));
    BoneCache cache;
    for (const MeshBone& bone : mesh.bones) {
        AffineMatrix bind;
        bind.SetRigidInverse(bone.inverseBindPose);
        cache.push_back({static_cast<std::int32_t>(bone.nameId), bind});
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            mesh.Deform(cache);
        } else {
            gSkinPositions.assign(gSkinPositions.size(), 9.0f);
            mesh.BindPose();
        }
        for (std::size_t k = 0; k < mesh.bindPositions.size(); ++k) ExpectNear(Skinned(k), mesh.bindPositions[k], "rest");
        ExpectNear(Skinned(3), mesh.bindPositions[2], "seam copy");
    }
    // No bones: Deform leaves the buffers alone.
    SkinnedMesh boneless;
    gSkinPositions[0] = 5.0f;
    boneless.Deform(cache);
    EXPECT_FLOAT_EQ(gSkinPositions[0], 5.0f);
}

// The tip is not in the cache: its vertices move rigidly with the root; with
// no posed ancestor at all they keep the rest pose.
TEST_F(SkinnedMeshTest, ABoneMissingFromTheCacheFollowsItsParent) {
    SkinnedMesh arm;
    MakeArm(arm);
    SkinnedMesh mesh;
    ASSERT_TRUE(RoundTrip(arm, mesh));
    AffineMatrix swing;
    swing.SetRotationZ(kPi / 2);
    swing.m[9] = 3.0f;
    const BoneCache cache = {{static_cast<std::int32_t>(Id("root")), swing}};
    mesh.Deform(cache);
    ExpectNear(Skinned(2), swing.TransformPoint(Vector3(0, 0, 2)), "tip vertex");
    ExpectNear(Skinned(1), swing.TransformPoint(Vector3(0.5f, 0, 1)), "blended vertex");
    mesh.Deform(BoneCache{});
    ExpectNear(Skinned(2), Vector3(0, 0, 2), "no posed bone");

    // Bones whose parents name each other end the search instead of looping.
    SkinnedMesh loop;
    MakeArm(loop);
    loop.bones[0].parentName = "tip";
    SkinnedMesh looped;
    ASSERT_TRUE(RoundTrip(loop, looped));
    looped.Deform(BoneCache{});
    ExpectNear(Skinned(2), Vector3(0, 0, 2), "looping parents");
}

// Hot spots follow their bone, else its posed ancestor, else the rest pose;
// the first bone in sorted order carrying the name wins.
TEST_F(SkinnedMeshTest, NamedPointsFollowTheirBones) {
    SkinnedMesh arm;
    MakeArm(arm);
    AffineMatrix hand;
    hand.SetTranslation(0, 0, 2);
    arm.bones[1].hotSpots.push_back(HotSpot{"hand", hand});
    AffineMatrix other;
    other.SetTranslation(7, 7, 7);
    arm.bones[0].hotSpots.push_back(HotSpot{"mark", other});
    arm.bones[1].hotSpots.push_back(HotSpot{"mark", hand});
    SkinnedMesh mesh;
    ASSERT_TRUE(RoundTrip(arm, mesh));

    AffineMatrix turn;
    turn.SetRotationX(kPi / 2);
    turn.m[11] = 1.0f;
    AffineMatrix out;
    EXPECT_FALSE(mesh.FindNamedTransform("foot", out, BoneCache{}));
    ASSERT_TRUE(mesh.FindNamedTransform("hand", out, {{static_cast<std::int32_t>(Id("tip")), turn}}));
    ExpectNear(out.TransformPoint(Vector3(0, 0, 0)), Vector3(0, -1, 1), "posed on its bone");
    AffineMatrix swing;
    swing.SetTranslation(0, 5, 0);
    ASSERT_TRUE(mesh.FindNamedTransform("hand", out, {{static_cast<std::int32_t>(Id("root")), swing}}));
    ExpectNear(out.TransformPoint(Vector3(0, 0, 0)), Vector3(0, 5, 2), "with the parent");
    ASSERT_TRUE(mesh.FindNamedTransform("hand", out, BoneCache{}));
    ExpectNear(out.TransformPoint(Vector3(0, 0, 0)), Vector3(0, 0, 2), "rest pose");
    ASSERT_TRUE(mesh.FindNamedTransform("mark", out, BoneCache{}));
    const bool rootFirst = mesh.bones[0].nameId == Id("root");
    ExpectNear(out.TransformPoint(Vector3(0, 0, 0)), rootFirst ? Vector3(7, 7, 7) : Vector3(0, 0, 2),
               "first in sorted order");
}

// Face normals summed per smoothing group; a degenerate triangle gives
// (1, 0, 0); the depth pass computes none.
TEST_F(SkinnedMeshTest, NormalsComeFromSmoothingGroups) {
    SkinnedMesh body;
    MakeBody(body);
    SkinnedMesh mesh;
    ASSERT_TRUE(RoundTrip(body, mesh));
    mesh.BindPose();
    for (std::size_t v = 0; v < 3; ++v) ExpectNear(Normal(v), Vector3(0, -1, 0), "facing -y");

    gSkinNormals.assign(gSkinNormals.size(), 0.5f);
    gShadowPassMode = 1;
    mesh.BindPose();
    EXPECT_FLOAT_EQ(gSkinNormals[0], 0.5f) << "no normals in the depth pass";
    gShadowPassMode = 0;

    SkinnedMesh flat;
    MakeBody(flat);
    flat.bindPositions = {Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)};
    ASSERT_TRUE(RoundTrip(flat, mesh));
    mesh.BindPose();
    ExpectNear(Normal(1), Vector3(1, 0, 0), "degenerate triangle");

    // Two faces meeting at an edge share the normal of their sum.
    SkinnedMesh fold;
    MakeBody(fold);
    fold.bindPositions.push_back(Vector3(0, 1, 0));
    fold.vertexWeights.push_back(fold.vertexWeights[0]);
    fold.indices = {0, 1, 2, 0, 2, 3};
    fold.texCoords.assign(8, 0.0f);
    fold.maxVertexIndex = 3;
    fold.drawGroups[0].triangleCount = 2;
    fold.drawGroups[0].lastVertex = 3;
    fold.smoothingData = {1, 2, 0, 1, 2, 0, 2};
    ASSERT_TRUE(RoundTrip(fold, mesh));
    gSkinNormals.assign(gSkinNormals.size(), 0.0f);
    mesh.BindPose();
    const float h = std::sqrt(0.5f);
    ExpectNear(Normal(0), Vector3(-h, -h, 0), "shared");
    ExpectNear(Normal(1), Vector3(0, 0, 0), "in no group: as before");
}

// The buffers grow to the largest mesh and never shrink; a hit test sees
// the pose last written.
TEST_F(SkinnedMeshTest, TheSharedBuffersOnlyGrow) {
    SkinnedMesh large;
    MakeBody(large);
    for (int i = 0; i < 27; ++i) {
        large.bindPositions.push_back(Vector3(static_cast<float>(i), 1, 0));
        large.vertexWeights.push_back(large.vertexWeights[0]);
    }
    large.maxVertexIndex = 29;
    large.texCoords.assign(60, 0.0f);
    SkinnedMesh back;
    ASSERT_TRUE(RoundTrip(large, back));
    EXPECT_EQ(gSkinPositions.size(), 90u);
    EXPECT_EQ(gSkinNormals.size(), 90u);
    SkinnedMesh small;
    MakeBody(small);
    SkinnedMesh smallBack;
    ASSERT_TRUE(RoundTrip(small, smallBack));
    EXPECT_EQ(gSkinPositions.size(), 90u);

    smallBack.BindPose();
    ModelHit hit;
    smallBack.bounds.kind = 0;
    smallBack.bounds.sphere = Sphere(Vector3(0, 0, 0), 5);
    ASSERT_TRUE(smallBack.IntersectSegment(Segment(Vector3(0.2f, -2, 0.2f), Vector3(0, 4, 0)), false, &hit));
    EXPECT_FLOAT_EQ(hit.t, 0.5f);
}

TEST_F(SkinnedMeshTest, MalformedRecordsAreRefused) {
    struct Damage {
        const char* name;
        std::function<void(SkinnedMesh&)> apply;
    } const damages[] = {
        {"weight count differs", [](SkinnedMesh& m) { m.vertexWeights.pop_back(); }},
        {"bone index beyond the bones", [](SkinnedMesh& m) { m.vertexWeights[1].boneIndices[1] = 2; }},
        {"duplicate source beyond the rest vertices", [](SkinnedMesh& m) { m.duplicateSources[0] = 3; }},
        {"highest index not rest plus duplicates", [](SkinnedMesh& m) {
             m.maxVertexIndex = 4;
             m.texCoords.assign(10, 0.0f);
         }},
        {"index beyond the vertices", [](SkinnedMesh& m) { m.indices[5] = 4; }},
        {"too few texture coordinates", [](SkinnedMesh& m) { m.texCoords.resize(6); }},
        {"draw groups short of the indices", [](SkinnedMesh& m) { m.drawGroups[0].triangleCount = 1; }},
        {"draw group past the vertices", [](SkinnedMesh& m) { m.drawGroups[0].lastVertex = 4; }},
        {"smoothing vertex out of range", [](SkinnedMesh& m) { m.smoothingData = {1, 1, 0, 1, 4}; }},
        {"smoothing triangle out of range", [](SkinnedMesh& m) { m.smoothingData = {1, 1, 2, 1, 0}; }},
        {"smoothing groups past the data", [](SkinnedMesh& m) { m.smoothingData = {2, 1, 0, 1, 0}; }},
        {"too many bones", [](SkinnedMesh& m) {
             while (m.bones.size() < 257) m.bones.push_back(Bone("extra", "", Vector3(0, 0, 0)));
         }},
    };
    for (const Damage& d : damages) {
        SkinnedMesh arm;
        MakeArm(arm);
        arm.smoothingData = {1, 2, 0, 1, 4, 0, 1, 2, 3};
        d.apply(arm);
        SkinnedMesh back;
        EXPECT_FALSE(RoundTrip(arm, back)) << d.name;
    }

    // A weight kind outside 0 to 4, written by hand over a good record.
    SkinnedMesh arm;
    MakeArm(arm);
    std::string bytes = Written(arm);
    MemoryStream head;
    arm.MeshResource::Write(head);
    std::size_t at = head.StoredBytes() + 4;
    for (const MeshBone& bone : arm.bones) {
        MemoryStream b;
        bone.Write(b);
        at += b.StoredBytes();
    }
    at += 4 + 12 * arm.bindPositions.size() + 4;
    ASSERT_EQ(bytes[at], 0) << "the first weight's kind";
    SkinnedMesh good;
    ASSERT_TRUE(ReadBytes(bytes, good));
    bytes[at] = 5;
    SkinnedMesh bad;
    EXPECT_FALSE(ReadBytes(bytes, bad));

    // Every cut of a good record is refused.
    const std::string whole = Written(arm);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        SkinnedMesh cut;
        EXPECT_FALSE(ReadBytes(whole.substr(0, n), cut)) << "cut at " << n;
    }
}

// The loader picks the mesh by name, the first otherwise, and caches an
// empty mesh for a missing file.
class SkinnedMeshFiles : public DataFolderTest {};

TEST_F(SkinnedMeshFiles, FilesAnswerTheNamedMeshOrTheFirst) {
    SkinnedMesh body;
    MakeBody(body);
    SkinnedMesh arm;
    MakeArm(arm);
    MemoryStream file;
    WriteSkinnedMeshFile(file, {&body, &arm});
    Write("soldier.mds", Bytes(file));
    ModelCache resources(Resources());
    SkinnedMesh* found = resources.LoadSkinnedMeshFile("soldier", "arm", false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "arm");
    EXPECT_EQ(found->bones.size(), 2u);
    EXPECT_EQ(resources.LoadSkinnedMeshFile("soldier", "", false)->name, "body");
    SkinnedMesh* missing = resources.LoadSkinnedMeshFile("ghost", "", false);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->indices.empty());
    EXPECT_EQ(resources.LoadSkinnedMeshFile("nobody", "", true), nullptr);
    ResetSkinningState();
}

}  // namespace
