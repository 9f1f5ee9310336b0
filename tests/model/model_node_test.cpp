// Model node trees without a GL context: loading with level-of-detail files,
// look-ups, joints, texture scrolls, transforms composed down the tree and
// segment hits on turned parts; and the instance base they build on.
#include "model/ModelNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Segment.h"
#include "model/AnimatedModel.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "model/ModelCache.h"
#include "model/WorldObject.h"
#include "model/RigidMesh.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/NumericHelpers.h"
#include "platform/ResourceManager.h"
#include "support/TempBaseFolder.h"
#include "support/VectorExpect.h"

namespace {

std::string Bytes(const MemoryStream& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.StoredBytes());
}

// A 2 m square part in the x, z plane facing -y, centred on x.
void MakeQuad(RigidMesh& mesh, const std::string& name, const std::string& parent = "",
              float x = 0.0f) {
    mesh.name = name;
    mesh.parentName = parent;
    mesh.textureName = name;
    mesh.positions = {x - 1, 0, 0, x + 1, 0, 0, x + 1, 0, 2, x - 1, 0, 2};
    mesh.normals = {0, -32767, 0, 0, -32767, 0, 0, -32767, 0, 0, -32767, 0};
    mesh.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.maxVertexIndex = 3;
    mesh.FitBoundsToPositions();
}

AffineMatrix Identity() {
    AffineMatrix m;
    m.SetIdentity();
    return m;
}

AffineMatrix Translation(float x, float y, float z) {
    AffineMatrix m;
    m.SetTranslation(x, y, z);
    return m;
}

AffineMatrix RotationZ(float a) {
    AffineMatrix m;
    m.SetRotationZ(a);
    return m;
}

// An instance whose segment test hands out prepared hits.
class CannedHits : public ModelInstance {
public:
    void Draw(const Vector3*, float) override {}
    const BoundingVolumeSet* ModelBounds() override { return nullptr; }
    void PushTransform() override {}
    bool FindNamedTransform(const std::string&, AffineMatrix*) override { return false; }
    void IntersectSegment(const Segment&, std::vector<ModelHit>& hits, bool, bool,
                          const AffineMatrix&) override {
        for (float t : ts) {
            ModelHit hit;
            hit.t = t;
            hits.push_back(hit);
        }
    }
    std::vector<float> ts;
};

// ---- a data folder with model files, and the environment reading it ----

class ModelFiles : public ::testing::Test {
protected:
    ModelFiles() {
        fake.desktop = {1024, 768, 32, 60};
    }
    ~ModelFiles() override {
        environment.reset();
        ResetFileServices();
    }
    void WriteModel(const std::string& name, const std::vector<const RigidMesh*>& parts) {
        MemoryStream s;
        WriteRigidMeshFile(s, parts);
        folder.WriteFile("data/" + name + ".mdr", Bytes(s));
    }
    // The environment over the folder as written so far.
    void Start() {
        environment = std::make_unique<Environment>(nullptr);
        gFileServices.SetBaseFolder(FilePath(folder.ProgramPath(), true));
        environment->Resources().BuildIndex();
    }

    OsFakeBackend fake;
    TempBaseFolder folder;
    std::unique_ptr<Environment> environment;
};

}  // namespace

// ---- the instance base ----

TEST(ModelInstanceTest, FreshInstanceHasOneEmptySlotAndTheSplitOn) {
    CannedHits instance;
    ASSERT_EQ(instance.textureSlots.size(), 1u);
    EXPECT_EQ(instance.textureSlots[0].texture, 0u);
    EXPECT_FALSE(instance.HasTexture());
    EXPECT_TRUE(instance.splitBlendPass);
    EXPECT_FALSE(instance.hasLocalTransform);
    EXPECT_TRUE(instance.variants.empty());
    EXPECT_EQ(instance.currentModel, nullptr);
    instance.DisableBlendPassSplit();
    EXPECT_FALSE(instance.splitBlendPass);
}

TEST(ModelInstanceTest, ClampedSelectionStaysInsideTheVariants) {
    RigidMesh a, b, c;
    CannedHits instance;
    instance.SelectVariantClamped(3);  // no variants: nothing happens
    EXPECT_EQ(instance.currentModel, nullptr);
    instance.variants = {&a, &b, &c};
    instance.SelectVariantClamped(-1);
    EXPECT_EQ(instance.currentModel, &a);
    instance.SelectVariantClamped(1000);
    EXPECT_EQ(instance.currentModel, &c);
    instance.SelectVariant(1);
    EXPECT_EQ(instance.currentModel, &b);
}

TEST(ModelInstanceTest, ApplyTransformTurnsByTheFirstThenTheSecond) {
    CannedHits instance;
    instance.ApplyTransform(Translation(1, 0, 0));  // a
    instance.ApplyTransform(RotationZ(kHalfPi));     // b
    ASSERT_TRUE(instance.hasLocalTransform);
    // b x a: the point is moved by a first, then turned by b.
    ExpectNear(instance.localTransform.TransformPoint({0, 0, 0}), {0, 1, 0});
}

TEST(ModelInstanceTest, LodSuffixOnlyAboveLevelZero) {
    std::string name = "tank";
    AppendLodSuffix(name, 0);
    EXPECT_EQ(name, "tank");
    AppendLodSuffix(name, 2);
    EXPECT_EQ(name, "tank-lod-2");
}

TEST(ModelInstanceTest, MissingPointGivesTheIdentityOnlyWhenAsked) {
    CannedHits instance;
    AffineMatrix m = Translation(5, 5, 5);
    EXPECT_TRUE(instance.FindPointTransform("nowhere", &m, true));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m.m[i], Identity().m[i]) << i;
    EXPECT_FALSE(instance.FindPointTransform("nowhere", &m, false));
    Vector3 p{9, 9, 9}, d{9, 9, 9};
    EXPECT_TRUE(instance.PointPositionAndDirection("nowhere", &p, &d, true));
    EXPECT_EQ(p, (Vector3{0, 0, 0}));
    EXPECT_EQ(d, (Vector3{1, 0, 0}));
}

TEST(ModelInstanceTest, SegmentHitsAreFilteredAndSorted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CannedHits instance;
    instance.ts = {0.8f, 1.5f, nan, 0.2f, 1.0f};
    std::vector<ModelHit> hits(3);  // cleared first
    const Segment s({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(instance.FindSegmentHits(s, hits, false, true, true));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].t, 0.2f);
    EXPECT_EQ(hits[1].t, 0.8f);
    EXPECT_EQ(hits[2].t, 1.0f);

    // Without the filter everything stays, sorted (a NaN last); with
    // firstHitOnly the order is the test's own.
    ASSERT_TRUE(instance.FindSegmentHits(s, hits, false, false, false));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[3].t, 1.5f);
    EXPECT_TRUE(std::isnan(hits[4].t));
    ASSERT_TRUE(instance.FindSegmentHits(s, hits, false, true, false));
    EXPECT_EQ(hits[0].t, 0.8f);

    instance.ts = {1.5f};
    EXPECT_FALSE(instance.FindSegmentHits(s, hits, false, false, true));
}

// ---- trees built by hand ----

// A vehicle-like tree: hull at the origin, a turret whose joint frame stands
// 2 m up (turning about z there), and a gun 3 m forward of the turret centre
// with a muzzle hot spot 1 m further on.
class VehicleTree : public ::testing::Test {
protected:
    void SetUp() override {
        MakeQuad(hull, "hull");
        MakeQuad(turret, "turret", "hull");
        turret.jointFrame = Translation(0, 0, 2);
        turret.inverseJointFrame = Translation(0, 0, -2);
        turret.jointAxes[0] = {true, false, 0, 0};
        turret.jointAxes[1] = {true, false, 0, 0};
        turret.jointAxes[2] = {false, true, -kPi, kPi};
        MakeQuad(gun, "gun", "turret", 3.0f);
        gun.hotSpots.push_back({"muzzle", Translation(4, 0, 2)});
        hull.subMeshes = {&turret};
        turret.subMeshes = {&gun};
        root.firstModel = root.currentModel = &hull;
        root.variants = {&hull};
        hull.BuildNodeTree(&root);
        turretNode = root.FindNode("turret");
        gunNode = root.FindNode("gun");
    }

    RigidMesh hull, turret, gun;
    ModelNode root;
    ModelNode* turretNode = nullptr;
    ModelNode* gunNode = nullptr;
};

TEST_F(VehicleTree, TreeFollowsTheParts) {
    ASSERT_NE(turretNode, nullptr);
    ASSERT_NE(gunNode, nullptr);
    EXPECT_EQ(root.FindNode("hull"), &root);
    EXPECT_EQ(root.FindNode("wheel"), nullptr);
    EXPECT_EQ(root.FindNodeWithHotSpot("muzzle"), gunNode);
    std::vector<ModelNode*> nodes;
    root.CollectNodes(nodes, nullptr);
    EXPECT_EQ(nodes, (std::vector<ModelNode*>{&root, turretNode, gunNode}));
    const std::string name = "turret";
    root.CollectNodes(nodes, &name);
    EXPECT_EQ(nodes, (std::vector<ModelNode*>{turretNode}));
    std::vector<RigidMesh*> meshes;
    root.CollectMeshes(meshes);
    EXPECT_EQ(meshes, (std::vector<RigidMesh*>{&hull, &turret, &gun}));
}

TEST_F(VehicleTree, JointFractionTurnsTheFreeLimitedAxis) {
    struct Case {
        const char* what;
        std::array<JointLimit, 3> axes;
        float fraction;
        bool turns;
        float angle;  // about z
    };
    const JointLimit locked{true, false, 0, 0};
    const JointLimit zLimited{false, true, -1, 1};
    const JointLimit zFree{false, false, 0, 0};
    const Case cases[] = {
        {"half of -1 .. 1", {locked, locked, zLimited}, 0.5f, true, 0.0f},
        {"all of -1 .. 1", {locked, locked, zLimited}, 1.0f, true, 1.0f},
        {"none of -1 .. 1", {locked, locked, zLimited}, 0.0f, true, -1.0f},
        {"unlimited z", {locked, locked, zFree}, 1.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        turret.jointAxes = c.axes;
        turretNode->hasLocalTransform = false;
        turretNode->SetJointFraction(c.fraction, true);
        EXPECT_EQ(turretNode->hasLocalTransform, c.turns) << c.what;
        if (!c.turns) continue;
        Vector3 x = turretNode->localTransform.TransformDirection({1, 0, 0});
        ExpectNear(x, {std::cos(c.angle), std::sin(c.angle), 0});
    }
    // The first axis that is not locked decides, here x (limited).
    turret.jointAxes = {JointLimit{false, true, 0, 2}, zLimited, zLimited};
    turretNode->SetJointFraction(0.5f, true);
    ExpectNear(turretNode->localTransform.TransformDirection({0, 1, 0}),
               {0, std::cos(1.0f), std::sin(1.0f)});
    // Without resetFirst the turn is applied after the one in force.
    turret.jointAxes = {locked, locked, zLimited};
    turretNode->SetJointFraction(1.0f, true);
    turretNode->SetJointFraction(1.0f, false);
    ExpectNear(turretNode->localTransform.TransformDirection({1, 0, 0}),
               {std::cos(2.0f), std::sin(2.0f), 0});
}

TEST_F(VehicleTree, TextureScrollKeepsTheFraction) {
    struct Case {
        float du;
        float expected;
    };
    for (const Case& c : {Case{0.7f, 0.4f}, Case{-0.7f, -0.4f}, Case{0.25f, 0.5f}}) {
        ModelNode node;
        node.ScrollTextureU(c.du);
        node.ScrollTextureU(c.du);
        EXPECT_NEAR(node.textureScrollU, c.expected, 1e-6f) << c.du;
    }
    ModelNode node;
    node.ScrollTextureU(1.0f);
    EXPECT_EQ(node.textureScrollU, 0.0f);
}

TEST_F(VehicleTree, NodeTransformComposesDownFromTheRoot) {
    AffineMatrix m;
    ASSERT_TRUE(root.NodeTransform(gunNode, &m));
    ExpectNear(m.TransformPoint({1, 2, 3}), {1, 2, 3});  // nothing turned: identity

    root.ApplyTransform(Translation(10, 0, 0));
    turretNode->ApplyTransform(RotationZ(kHalfPi));
    ASSERT_TRUE(root.NodeTransform(gunNode, &m));
    // The gun's frame point (3, 0, 2) turns a quarter about the turret's
    // joint (on the z axis) to (0, 3, 2), then the hull moves it 10 m.
    ExpectNear(m.TransformPoint({3, 0, 2}), {10, 3, 2});
    ASSERT_TRUE(root.NamedNodeTransform("turret", &m));
    ExpectNear(m.TransformPoint({3, 0, 2}), {10, 3, 2});
    ModelNode stranger;
    EXPECT_FALSE(root.NodeTransform(&stranger, &m));

    Vector3 origin;
    ASSERT_TRUE(root.NodeOrigin(gunNode, &origin));
    // The gun quad's sphere centre (3, 0, 1) carried the same way.
    ExpectNear(origin, {10, 3, 1}, 1e-2f);
}

TEST_F(VehicleTree, NamedPointsAreCarriedThroughTurnedJoints) {
    turretNode->ApplyTransform(RotationZ(kHalfPi));
    AffineMatrix m;
    ASSERT_TRUE(root.FindPointTransform("muzzle", &m, false));
    // The muzzle (4, 0, 2) about the turret joint at (0, 0, 2): (0, 4, 2),
    // pointing along +y.
    ExpectNear(m.TransformPoint({0, 0, 0}), {0, 4, 2});
    ExpectNear(m.TransformDirection({1, 0, 0}), {0, 1, 0});
    EXPECT_FALSE(root.FindPointTransform("antenna", &m, false));
    // The missing-point fallback of a node is its own transform.
    ASSERT_TRUE(turretNode->FindPointTransform("antenna", &m, true));
    ExpectNear(m.TransformPoint({1, 0, 2}), {0, 1, 2});
}

TEST_F(VehicleTree, HotSpotTransformReadsTheRecordedWorldTransform) {
    gunNode->worldTransform = Translation(100, 0, 0);
    Vector3 p, d;
    ASSERT_TRUE(root.HotSpotPositionAndDirection("muzzle", &p, &d, false));
    ExpectNear(p, {104, 0, 2});
    ExpectNear(d, {1, 0, 0});
    p = {7, 7, 7};
    EXPECT_FALSE(root.HotSpotPosition("antenna", &p, false));
    EXPECT_EQ(p, (Vector3{7, 7, 7}));
    EXPECT_FALSE(root.HotSpotPosition("antenna", &p, true));
    EXPECT_EQ(p, (Vector3{0, 0, 0}));
}

TEST_F(VehicleTree, SegmentHitsFollowTheTurnedParts) {
    turretNode->ApplyTransform(RotationZ(kHalfPi));
    // The gun quad (x 2 .. 4, z 0 .. 2, facing -y) now lies along y 2 .. 4,
    // facing +x; a segment along -x at y = 3, z = 1 hits it at x = 0.
    std::vector<ModelHit> hits;
    const Segment s({5, 3, 1}, {-10, 0, 0});
    ASSERT_TRUE(root.FindSegmentHits(s, hits, true, false, true));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].instance, gunNode);
    ExpectNear(hits[0].point, {0, 3, 1});
    EXPECT_NEAR(hits[0].t, 0.5f, 1e-5f);
    EXPECT_EQ(hits[0].direction, s.delta);
    // Without recursion only the hull is tested, which this segment misses.
    EXPECT_FALSE(root.FindSegmentHits(s, hits, false, false, true));
}

TEST_F(VehicleTree, RemovedChildLeavesTheTree) {
    ModelNode* gun = gunNode;
    ASSERT_TRUE(root.RemoveChild(gun, false));
    EXPECT_EQ(root.FindNode("gun"), nullptr);
    EXPECT_FALSE(root.RemoveChild(gun, false));
    delete gun;  // the caller owns a node removed without deleting
    ASSERT_TRUE(root.RemoveChild(turretNode, true));
    EXPECT_TRUE(root.children.empty());
}

TEST_F(VehicleTree, DrawOnlyChildOnceSetsTheSkipFlags) {
    MakeQuad(gun, "gun");
    ModelNode* second = root.AddChildForMesh(&gun);
    root.DrawOnlyChildOnce(turretNode);
    EXPECT_TRUE(root.skipOwnModelOnce);
    EXPECT_FALSE(root.skipChildrenOnce);
    EXPECT_FALSE(turretNode->skipOwnModelOnce || turretNode->skipChildrenOnce);
    EXPECT_TRUE(second->skipOwnModelOnce && second->skipChildrenOnce);
    // Both flags make the next draw skip the node and clear them (no GL is
    // touched on that path).
    second->Draw(nullptr, 1.0f);
    EXPECT_FALSE(second->skipOwnModelOnce || second->skipChildrenOnce);
}

// ---- loading from files ----

TEST_F(ModelFiles, LodFilesAddVariantsPartByPart) {
    RigidMesh hull, turret, lodHull;
    MakeQuad(hull, "hull");
    MakeQuad(turret, "turret", "hull");
    MakeQuad(lodHull, "hull");
    lodHull.positions[0] = -2;  // a different mesh of the same name
    WriteModel("tank", {&hull, &turret});
    WriteModel("tank-lod-1", {&lodHull});
    Start();

    ModelNode root;
    root.Load("tank", true);
    ASSERT_EQ(root.variants.size(), 2u);
    ASSERT_EQ(root.children.size(), 1u);
    ModelNode& turretNode = *root.children[0];
    EXPECT_EQ(turretNode.variants.size(), 1u);
    EXPECT_EQ(turretNode.currentModel->name, "turret");
    root.SelectVariant(1);
    EXPECT_EQ(root.currentModel, root.variants[1]);
    EXPECT_NE(root.currentModel, root.firstModel);
    EXPECT_EQ(turretNode.currentModel, turretNode.variants[0]);

    ModelNode plain;
    plain.Load("tank", false);
    EXPECT_EQ(plain.variants.size(), 1u);
}

TEST_F(ModelFiles, MissingModelGivesTheStandInAndNoLods) {
    Start();
    ModelNode root;
    root.Load("nothing", true);
    ASSERT_EQ(root.variants.size(), 1u);
    ASSERT_NE(root.currentModel, nullptr);  // the placeholder triangle
    EXPECT_TRUE(root.children.empty());
}

// ---- trees hung on a skeleton ----

namespace {

// A figure's skeleton: the pelvis 1 m up, the hand 0.5 m forward and 0.3 m
// up from it, turned about z by the clip's angle.
class HungTree : public ModelFiles {
protected:
    void SetUp() override {
        Start();
        environment->SetClockRunning(true);
        environment->SetGameTime(1000);
        pelvis = environment->Resources().NameId("pelvis", true);
        hand = environment->Resources().NameId("hand", true);
        Play(0.0f);
        MakeQuad(rifle, "rifle");
        rifle.hotSpots = {{"link", Translation(0.1f, 0, 0)}, {"muzzle", Translation(1, 0, 0)}};
        tree.firstModel = tree.currentModel = &rifle;
        tree.variants = {&rifle};
        tree.textureSlots[0].texture = 1;  // never drawn here: only set
    }
    void TearDown() override { tree.textureSlots[0].texture = 0; }

    // Plays a clip with the hand turned by angle from now on.
    void Play(float angle) {
        AnimationFile file;
        file.lengthMs = 1000;
        file.tracks.push_back({"pelvis", "", 0, {{0, {0, 0, 1}}}, {}});
        file.tracks.push_back({"hand", "pelvis", 0, {{0, {0.5f, 0, 0.3f}}},
                               {{0, AxisAngleQuaternion({0, 0, 1}, angle)}}});
        MemoryStream s;
        Animation::Write(s, file);
        s.Seek(0, 0);
        animations.push_back(std::make_unique<Animation>());
        ASSERT_TRUE(animations.back()->Read(s));
        clips.push_back(std::make_unique<AnimationClip>());
        clips.back()->animation = animations.back().get();
        figure.primaryAnimations.Play(*clips.back(), 0);
        environment->SetGameTime(environment->GameTime() + 10);
    }
    AffineMatrix Bone(std::uint32_t id) {
        AffineMatrix m;
        EXPECT_TRUE(figure.BoneTransform(static_cast<std::int32_t>(id), false, nullptr, &m));
        return m;
    }

    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    AnimatedModel figure;
    RigidMesh rifle;
    ModelNode tree;
    std::uint32_t pelvis = 0, hand = 0;
};

// A figure-like object carrying the rifle.
class Carrier : public WorldObject {
public:
    void UpdatePose() override { ++poses; }
    int poses = 0;
};

}  // namespace

TEST_F(HungTree, RifleHungThroughItsLinkFollowsTheHand) {
    for (float angle : {0.0f, 0.7f}) {
        if (angle != 0.0f) Play(angle);
        tree.PoseOnSkeleton(nullptr, 1.0f, &figure, true, static_cast<int>(hand));
        Vector3 muzzle;
        ASSERT_TRUE(tree.HotSpotPosition("muzzle", &muzzle, false));
        // The link sits on the bone, so the muzzle is 0.9 m along the hand.
        ExpectNear(muzzle, Bone(hand).TransformPoint({0.9f, 0, 0}));
    }
}

TEST_F(HungTree, ChildNamedLikeABoneHangsOnThatBone) {
    RigidMesh onPelvis, sling;
    MakeQuad(onPelvis, "pelvis");
    MakeQuad(sling, "sling");
    ModelNode* pouch = tree.AddChildForMesh(&onPelvis);
    ModelNode* strap = tree.AddChildForMesh(&sling);
    tree.PoseOnSkeleton(nullptr, 1.0f, &figure, true, static_cast<int>(hand));
    ExpectNear(pouch->worldTransform.TransformPoint({0, 0, 0}), Bone(pelvis).TransformPoint({0, 0, 0}));
    // A child named like no bone follows its parent.
    ExpectNear(strap->worldTransform.TransformPoint({0.3f, 0, 0}),
               tree.worldTransform.TransformPoint({0.3f, 0, 0}));
}

TEST_F(HungTree, MissingBoneRecordsWorldTransformsOnlyWhenAsked) {
    rifle.hotSpots.clear();  // no link: the joint frame attaches
    rifle.jointFrame = Translation(0, 0, 2);
    rifle.inverseJointFrame = Translation(0, 0, -2);
    const std::int32_t tail = static_cast<std::int32_t>(environment->Resources().NameId("tail", true));
    tree.worldTransform = Translation(7, 7, 7);
    tree.PoseOnSkeleton(nullptr, 1.0f, &figure, false, tail);
    ExpectNear(tree.worldTransform.TransformPoint({0, 0, 0}), {7, 7, 7});
    tree.PoseOnSkeleton(nullptr, 1.0f, &figure, true, tail);
    ExpectNear(tree.worldTransform.TransformPoint({0, 0, 0}), {0, 0, -2});
    // Bone 0 does nothing at all; the root's local transform is dropped.
    tree.worldTransform = Translation(7, 7, 7);
    tree.ApplyTransform(Translation(1, 0, 0));
    tree.PoseOnSkeleton(nullptr, 1.0f, &figure, true, 0);
    ExpectNear(tree.worldTransform.TransformPoint({0, 0, 0}), {7, 7, 7});
    EXPECT_FALSE(tree.hasLocalTransform);
}

TEST_F(HungTree, WorldObjectsLocateTheirModelPoints) {
    Carrier carrier;
    Vector3 p{9, 9, 9}, d{9, 9, 9};
    // The rifle hangs on the bone named like it: hang it on the hand.
    rifle.name = "hand";
    ASSERT_TRUE(carrier.LocateModelPointWithDirection("muzzle", &figure, &tree, p, d, false));
    EXPECT_EQ(carrier.poses, 1);
    ExpectNear(p, Bone(hand).TransformPoint({0.9f, 0, 0}));
    ExpectNear(d, Bone(hand).TransformDirection({1, 0, 0}));
    Vector3 q;
    ASSERT_TRUE(carrier.LocateModelPoint("muzzle", &figure, &tree, q, false));
    ExpectNear(q, p);

    p = {9, 9, 9};
    EXPECT_FALSE(carrier.LocateModelPointWithDirection("antenna", &figure, &tree, p, d, false));
    EXPECT_EQ(p, (Vector3{9, 9, 9}));
    EXPECT_FALSE(carrier.LocateModelPointWithDirection("antenna", &figure, &tree, p, d, true));
    EXPECT_EQ(p, (Vector3{0, 0, 0}));
    EXPECT_EQ(d, (Vector3{1, 0, 0}));
    EXPECT_FALSE(carrier.LocateModelPoint("muzzle", &figure, nullptr, q, true));
}
