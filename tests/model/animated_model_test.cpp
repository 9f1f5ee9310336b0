// Animated models without a GL context: the pose blended from both play
// lists into the bone cache, the pose period, bones derived from cached
// ancestors, the current animation's progress, and the purge of owned clips.
#include "model/AnimatedModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Segment.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "model/SkinnedMesh.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/FakeClock.h"
#include "support/TempBaseFolder.h"
#include "support/VectorExpect.h"

namespace {

// A small skinned mesh of one bone: a 6 m wall of two triangles.
void MakeWall(SkinnedMesh& mesh, const std::string& name, float width) {
    mesh.name = name;
    MeshBone bone;
    bone.name = "spine";
    bone.inverseBindPose.SetIdentity();
    mesh.bones = {bone};
    // Each pass adds the bottom and then the top vertex of one edge, so 0 and 1 lie at -width and
    // 2 and 3 at +width. The index list relies on this order: its two triangles share the diagonal
    // from 0 to 3.
    for (float x : {-width, width}) {
        mesh.bindPositions.push_back({x, -3, 0});
        mesh.bindPositions.push_back({x, -3, 6});
    }
    MeshWeight weight;
    weight.weights = {1, 0, 0};
    mesh.vertexWeights.assign(4, weight);
    mesh.indices = {0, 2, 3, 0, 3, 1};
    // Two texture coordinates for each of the four vertices.
    mesh.texCoords.assign(8, 0.0f);
    // The highest index in use, not the vertex count; lastVertex of the draw group below is
    // inclusive in the same way.
    mesh.maxVertexIndex = 3;
    mesh.smoothingData = mesh.SmoothingPerVertex();
    SkinDrawGroup group;
    group.triangleCount = 2;
    group.lastVertex = 3;
    mesh.drawGroups = {group};
}

Quaternion TurnZ(float a) { return AxisAngleQuaternion({0, 0, 1}, a); }

// The local transform of a sample.
AffineMatrix Local(const Quaternion& q, const Vector3& p) {
    AffineMatrix m;
    m.SetRotationTranslation(q, p);
    return m;
}

// Compares two transforms by what they do to three points that are not on one line, which is
// enough to pin down a rigid transform. The origin alone would show only a wrong translation.
void ExpectSameTransform(const AffineMatrix& actual, const AffineMatrix& expected,
                         const std::string& what) {
    SCOPED_TRACE(what);
    for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0.5f}}) {
        ExpectNear(actual.TransformPoint(p), expected.TransformPoint(p), 2e-4f);
    }
}

// One animation of the three-bone skeleton pelvis > spine > hand: the pelvis
// stands 1 m up, the spine 0.5 m above it turned by spineAngle about z and
// moved spineX along x, the hand 0.3 m along the spine's x.
struct Pose {
    // The tests fill this struct by position, as in {0.5f, 0.0f} for angle and x, so the order of
    // the fields matters.
    float spineAngle = 0.0f;
    float spineX = 0.0f;
    float pelvisAngle = 0.0f;
    // When false, the clip has no spine track and the hand hangs directly from the pelvis.
    bool withSpine = true;
    std::uint32_t lengthMs = 2000;
};

class AnimatedModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        environment->SetClockRunning(true);
        // Entries added without moving the clock start at 1000, and the times expected in the
        // tests count from there.
        environment->SetGameTime(1000);
        pelvis = Id("pelvis");
        spine = Id("spine");
        hand = Id("hand");
    }
    void TearDown() override {
        // The model's play lists point at clips and the clips at animations, both through raw
        // pointers, so the holders go before what they point at.
        model.reset();
        clips.clear();
        animations.clear();
        environment.reset();
    }

    // The tracks that Clip reads back carry ids of this same table, which lets tests compare a
    // track's nameId with pelvis, spine or hand.
    std::uint32_t Id(const std::string& name) { return environment->Resources().NameId(name, true); }

    // Builds a clip by writing an animation file to memory and reading it back, so the tracks are
    // those the real reader yields. The fixture owns both objects; the returned pointer is only
    // borrowed.
    AnimationClip* Clip(const Pose& pose) {
        AnimationFile file;
        file.lengthMs = pose.lengthMs;
        // Every track has its single key at time 0, so the sampled pose does not change as a test
        // moves the clock.
        file.tracks.push_back({"pelvis", "", 0, {{0, {0, 0, 1}}}, {{0, TurnZ(pose.pelvisAngle)}}});
        if (pose.withSpine) {
            file.tracks.push_back(
                {"spine", "pelvis", 0, {{0, {pose.spineX, 0, 0.5f}}}, {{0, TurnZ(pose.spineAngle)}}});
        }
        // No rotation key: the hand only follows the turn of its parent.
        file.tracks.push_back({"hand", pose.withSpine ? "spine" : "pelvis", 0, {{0, {0.3f, 0, 0}}}, {}});
        MemoryStream s;
        Animation::Write(s, file);
        // Reading starts at the stream's current position, which the write has left at the end.
        s.Seek(0, 0);
        auto animation = std::make_unique<Animation>();
        EXPECT_TRUE(animation->Read(s));
        auto clip = std::make_unique<AnimationClip>();
        // Stays valid after the move below, since moving the unique_ptr does not move the
        // animation itself.
        clip->animation = animation.get();
        animations.push_back(std::move(animation));
        clips.push_back(std::move(clip));
        return clips.back().get();
    }
    // An entry playing at a fixed weight from now.
    void Add(AnimationPlayList& list, AnimationClip* clip, float weight) {
        PlayingAnimation entry;
        entry.clip = clip;
        entry.startTime = entry.fadeStart = entry.rampStart = environment->GameTime();
        // Current and target weight are equal, so no ramp is left to change the weight while the
        // clock advances.
        entry.weight = entry.targetWeight = weight;
        entry.state = PlayingAnimation::kPlaying;
        list.Items().push_back(entry);
    }
    AffineMatrix Bone(std::uint32_t id, bool* found = nullptr, bool allowAncestor = false) {
        AffineMatrix m;
        const bool ok = model->BoneTransform(static_cast<std::int32_t>(id), allowAncestor, nullptr, &m);
        // A caller that passes no flag does not learn of a miss here; it sees only the matrix that
        // came back.
        if (found != nullptr) *found = ok;
        return m;
    }
    // The spine's expected model-space transform for a spine sample.
    static AffineMatrix SpineOf(const Quaternion& q, const Vector3& p) {
        AffineMatrix result;
        // The child's local transform is the left factor and the parent's the right. The pelvis is
        // taken as unturned and 1 m up, so a spine sample at (1, 0, 0.5) ends at (1, 0, 1.5).
        result.SetProduct(Local(q, p), Local(Quaternion::Identity(), {0, 0, 1}));
        return result;
    }

    // Members are destroyed in reverse order, so the backend and the clock outlive whatever is
    // declared after them.
    OsFakeBackend fake;
    FakeClock clock;
    std::unique_ptr<Environment> environment;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::unique_ptr<AnimatedModel> model = std::make_unique<AnimatedModel>();
    std::uint32_t pelvis = 0, spine = 0, hand = 0;
};

}  // namespace

TEST_F(AnimatedModelTest, EntriesBlendByTheirWeights) {
    struct Sample {
        Quaternion q;
        Vector3 p;
    };
    const Sample a{TurnZ(0.0f), {0, 0, 0.5f}};
    const Sample b{TurnZ(0.8f), {1, 0, 0.5f}};
    const Sample c{TurnZ(1.6f), {2, 0, 0.5f}};
    auto slerp = [](const Sample& x, const Sample& y, float f) {
        Sample s;
        s.q.Slerp(x.q, y.q, f);
        // Positions are blended linearly, while rotations take the spherical path.
        s.p = x.p + (y.p - x.p) * f;
        return s;
    };
    struct Case {
        const char* what;
        std::vector<float> weights;  // entries of a, b, c in order
        std::function<Sample()> expected;
    };
    // The first entry is the base. Later ones are averaged among themselves by weight, then laid
    // over it by the sum of their weights, capped at 1. For weights 0.2 and 0.6 the average lies
    // 0.6 / 0.8 = 0.75 of the way from b to c, at x 1.75, and covering the base by 0.8 gives x
    // 1.4. Weights 0.7 and 0.9 sum to 1.6, so nothing of the base remains.
    const Case cases[] = {
        {"one entry passes its sample through", {1.0f}, [&] { return a; }},
        {"a new entry over an old one fading", {1.0f, 0.25f}, [&] { return slerp(a, b, 0.25f); }},
        {"later entries averaged 1 : 3 and laid over by 0.8",
         {1.0f, 0.2f, 0.6f},
         [&] { return slerp(a, slerp(b, c, 0.75f), 0.8f); }},
        {"later weights above 1 cover fully",
         {1.0f, 0.7f, 0.9f},
         [&] { return slerp(b, c, 0.9f / 1.6f); }},
        {"an entry without weight is passed over", {1.0f, 0.0f, 0.5f}, [&] { return slerp(a, c, 0.5f); }},
    };
    // Angle and x of the samples a, b and c, in that order. Weights are matched to poses by index,
    // which is why the last case keeps a zero entry for b.
    const Pose poses[] = {{0.0f, 0.0f}, {0.8f, 1.0f}, {1.6f, 2.0f}};
    for (const Case& k : cases) {
        // The clock stands still through the loop, so a reused model would answer with the pose
        // cached for the previous case.
        model = std::make_unique<AnimatedModel>();
        for (std::size_t i = 0; i < k.weights.size(); ++i) {
            Add(model->primaryAnimations, Clip(poses[i]), k.weights[i]);
        }
        const Sample e = k.expected();
        ExpectSameTransform(Bone(spine), SpineOf(e.q, e.p), k.what);
    }
}

TEST_F(AnimatedModelTest, BoneThatLaterAnimationsLackTakesTheFirstAlone) {
    Add(model->primaryAnimations, Clip({0.5f, 0.0f}), 1.0f);
    Pose noSpine;
    noSpine.withSpine = false;
    // The weight of 0.6 must not pull the spine toward a default pose: with no sample to blend,
    // the first entry counts in full.
    Add(model->primaryAnimations, Clip(noSpine), 0.6f);
    ExpectSameTransform(Bone(spine), SpineOf(TurnZ(0.5f), {0, 0, 0.5f}), "spine");
}

TEST_F(AnimatedModelTest, SecondaryListNeverMovesRootsAndDecidesAtFullWeight) {
    Add(model->primaryAnimations, Clip({0.2f, 0.0f}), 1.0f);
    Pose layered{1.2f, 0.4f};
    // A turn that must not show up: the pelvis is a root, and SpineOf also assumes it is unturned.
    layered.pelvisAngle = 1.0f;
    Add(model->secondaryAnimations, Clip(layered), 1.0f);
    // The pelvis keeps the primary sample; the spine takes the layer's.
    ExpectSameTransform(Bone(pelvis), Local(Quaternion::Identity(), {0, 0, 1}), "pelvis");
    ExpectSameTransform(Bone(spine), SpineOf(TurnZ(1.2f), {0.4f, 0, 0.5f}), "spine");

    // Below full weight the layer is blended over the primary sample.
    model->secondaryAnimations.Items().front().weight = 0.5f;
    model->secondaryAnimations.Items().front().targetWeight = 0.5f;
    // Without a new time the pose cached at full weight would be returned again.
    environment->SetGameTime(1100);
    Quaternion q;
    // Halfway between the angles 0.2 and 1.2 is 0.7, and halfway between x 0 and 0.4 is the 0.2
    // expected below.
    q.Slerp(TurnZ(0.2f), TurnZ(1.2f), 0.5f);
    ExpectSameTransform(Bone(spine), SpineOf(q, {0.2f, 0, 0.5f}), "half layer");
}

TEST_F(AnimatedModelTest, CacheHoldsEvaluatedBonesInAscendingIdWithinTheLevelLimit) {
    AnimationClip* clip = Clip({0.3f, 0.0f});
    for (KeyframeTrack& track : clip->animation->Tracks()) {
        // Levels follow the depth in the skeleton, so a limit of 0 leaves the pelvis alone.
        track.boneLevel = track.nameId == pelvis ? 0 : track.nameId == spine ? 1 : 2;
    }
    Add(model->primaryAnimations, clip, 1.0f);
    model->UpdatePose();
    ASSERT_EQ(model->boneCache.size(), 3u);
    for (std::size_t i = 1; i < model->boneCache.size(); ++i) {
        // Strictly less, so a bone cached twice fails as well.
        EXPECT_LT(model->boneCache[i - 1].boneId, model->boneCache[i].boneId);
    }
    // The hand lies 0.3 m along the turned spine.
    bool found = false;
    const AffineMatrix handPose = Bone(hand, &found);
    EXPECT_TRUE(found);
    ExpectNear(handPose.TransformPoint({0, 0, 0}),
               SpineOf(TurnZ(0.3f), {0, 0, 0.5f}).TransformPoint({0.3f, 0, 0}));

    model->boneLevelLimit = 0;  // the spine and, below it, the hand drop out
    // One millisecond is enough to have the pose computed anew; at an unchanged time the three
    // cached bones would stay.
    environment->SetGameTime(1001);
    model->UpdatePose();
    ASSERT_EQ(model->boneCache.size(), 1u);
    EXPECT_EQ(static_cast<std::uint32_t>(model->boneCache[0].boneId), pelvis);
}

TEST_F(AnimatedModelTest, LevelLimitedHandIsDerivedFromItsNearestCachedAncestor) {
    AnimationClip* clip = Clip({0.3f, 0.0f});
    for (KeyframeTrack& track : clip->animation->Tracks()) {
        // Only the hand lies above the limit of 1 set below, so the spine stays cached as its
        // nearest ancestor.
        track.boneLevel = track.nameId == hand ? 2 : 0;
    }
    Add(model->primaryAnimations, clip, 1.0f);
    model->boneLevelLimit = 1;
    // The skeleton of the skin: rest frames of the spine at 1 m up and of the
    // hand 0.3 m along x and 0.5 m above that.
    SkinnedMesh skin;
    MeshBone bones[3];
    const std::uint32_t ids[3] = {pelvis, spine, hand};
    const std::uint32_t parents[3] = {0, pelvis, spine};
    // The hand rests 0.5 m above the spine here, while its track puts it level with the spine. The
    // result therefore shows whether it came from the rest frames or from the animation.
    const Vector3 rest[3] = {{0, 0, 0}, {0, 0, 1}, {0.3f, 0, 1.5f}};
    for (int i = 0; i < 3; ++i) {
        bones[i].nameId = ids[i];
        bones[i].parentId = parents[i];
        // The rest frames are unturned, so the inverse is just the negated position.
        bones[i].inverseBindPose.SetTranslation(-rest[i].x, -rest[i].y, -rest[i].z);
        skin.bones.push_back(bones[i]);
    }
    skin.SortBones();
    model->firstModel = model->currentModel = &skin;

    bool found = false;
    const AffineMatrix derived = Bone(hand, &found, true);
    EXPECT_TRUE(found);
    // cache(spine) x inverseBindPose(spine) x the hand's rest frame.
    const AffineMatrix spinePose = Bone(spine);
    // The hand's rest position relative to the spine is (0.3, 0, 1.5) - (0, 0, 1) = (0.3, 0, 0.5),
    // carried along by the animated spine.
    ExpectNear(derived.TransformPoint({0, 0, 0}), spinePose.TransformPoint({0.3f, 0, 0.5f}));

    const AffineMatrix absent = Bone(hand, &found, false);
    EXPECT_FALSE(found);
    ExpectSameTransform(absent, Local(Quaternion::Identity(), {0, 0, 0}), "identity");
    // A bone the skin does not know is not derived either.
    EXPECT_FALSE(model->BoneTransform(static_cast<std::int32_t>(Id("tail")), true, nullptr, nullptr));
    // The skin is local to this test and the model outlives it, so the pointers are cleared first.
    model->firstModel = model->currentModel = nullptr;
}

TEST_F(AnimatedModelTest, PoseIsComputedAtMostOncePerPeriod) {
    Add(model->primaryAnimations, Clip({0.0f, 0.0f}), 1.0f);
    Add(model->primaryAnimations, Clip({1.0f, 0.0f}), 0.5f);
    auto secondWeight = [&](float w) {
        PlayingAnimation& e = model->primaryAnimations.Items().back();
        e.weight = e.targetWeight = w;
    };
    const AffineMatrix blended = Bone(spine);
    // The changed weight acts as a marker: a recomputed pose would show the spine at angle 0
    // instead of halfway to 1.
    secondWeight(0.0f);
    // Twice in one frame: the pose of the first call.
    ExpectSameTransform(Bone(spine), blended, "same frame");

    model->posePeriod = 100;
    // Restored before the next computation, so that the pose cached at 1100 is again the blended
    // one.
    secondWeight(0.5f);
    environment->SetGameTime(1100);
    const AffineMatrix at1100 = Bone(spine);
    secondWeight(0.0f);
    environment->SetGameTime(1150);
    ExpectSameTransform(Bone(spine), at1100, "within the period");
    // A full 100 ms after the computation at 1100, so the zero weight finally takes effect.
    environment->SetGameTime(1200);
    ExpectSameTransform(Bone(spine), SpineOf(TurnZ(0.0f), {0, 0, 0.5f}), "recomputed");

    // An empty cache is always recomputed.
    model->boneCache.clear();
    // The time is still 1200, so only the emptied cache can cause the new computation.
    secondWeight(0.5f);
    ExpectSameTransform(Bone(spine), blended, "empty cache");
}

TEST_F(AnimatedModelTest, CurrentAnimationProgress) {
    std::int32_t elapsed = -1, remaining = -1, since = -1;
    EXPECT_TRUE(model->CurrentAnimationDone(&elapsed, &remaining, &since));
    EXPECT_EQ(elapsed, -1);  // nothing playing: nothing written

    Add(model->primaryAnimations, Clip({0.0f, 0.0f}), 1.0f);  // 2000 ms, from 1000
    struct Case {
        std::uint32_t now;
        bool done;
        std::int32_t elapsed, remaining, since;
    };
    // With a 2000 ms clip started at 1000, time 3500 is 2500 ms after the start: elapsed wraps to
    // 500, while since keeps the full 2500. At 3000 exactly one length has passed, which already
    // counts as done.
    for (const Case& c : {Case{2500, false, 1500, 500, 1500}, Case{3500, true, 500, 0, 2500},
                          Case{3000, true, 0, 0, 2000}}) {
        environment->SetGameTime(c.now);
        EXPECT_EQ(model->CurrentAnimationDone(&elapsed, &remaining, &since), c.done) << c.now;
        EXPECT_EQ(elapsed, c.elapsed) << c.now;
        EXPECT_EQ(remaining, c.remaining) << c.now;
        EXPECT_EQ(since, c.since) << c.now;
    }
    EXPECT_TRUE(model->CurrentAnimationDone(nullptr, nullptr, nullptr));
}

TEST_F(AnimatedModelTest, NoAnimationMeansNoBonesOrPoints) {
    bool found = true;
    // Starts nonzero to prove that a failed lookup still writes a zero point.
    Vector3 p{5, 5, 5};
    EXPECT_FALSE(model->BoneTransform(static_cast<std::int32_t>(spine), true, &p, nullptr));
    EXPECT_EQ(p, (Vector3{0, 0, 0}));
    AffineMatrix m;
    EXPECT_FALSE(model->FindNamedTransform("grip", &m));
    // With the last argument true the call reports success even though nothing is playing.
    EXPECT_TRUE(model->FindPointTransform("grip", &m, true));
    (void)found;
}

TEST_F(AnimatedModelTest, PurgeKeepsOwnedClipsEitherListStillPlays) {
    std::vector<AnimationClip*> owned;
    for (float angle : {0.1f, 0.2f, 0.3f, 0.4f}) {
        AnimationClip* clip = Clip({angle, 0.0f});
        owned.push_back(clip);
        // Handed to the model: it deletes them, the fixture only keeps their
        // animations.
        for (auto& held : clips) {
            // release() leaves an empty pointer in the fixture's list, so the clip has one owner
            // and is not deleted twice.
            if (held.get() == clip) model->ownedClips.push_back(std::unique_ptr<AnimationClip>(held.release()));
        }
    }
    Add(model->primaryAnimations, owned[0], 1.0f);
    // At full weight the secondary list decides the spine, so the final check expects this clip's
    // angle of 0.2 and not the primary's 0.1.
    Add(model->secondaryAnimations, owned[1], 1.0f);
    environment->SetGameTime(4321);
    model->PurgeFinishedAnimations();
    EXPECT_EQ(model->lastPurgeTime, 4321);
    // The two clips in neither list are deleted by now; their pointers in owned must not be
    // followed.
    ASSERT_EQ(model->ownedClips.size(), 2u);
    EXPECT_EQ(model->ownedClips[0].get(), owned[0]);
    EXPECT_EQ(model->ownedClips[1].get(), owned[1]);
    // The primary entry's clip is still whole.
    ExpectSameTransform(Bone(spine), SpineOf(TurnZ(0.2f), {0, 0, 0.5f}), "after the purge");
}

TEST_F(AnimatedModelTest, NewEntriesAreBackdated) {
    Add(model->primaryAnimations, Clip({0.0f, 0.0f}), 1.0f);
    environment->SetGameTime(1500);
    Add(model->secondaryAnimations, Clip({0.0f, 0.0f}), 1.0f);
    // Only the entry that starts at the current time moves, from 1500 to 1460; the one begun at
    // 1000 keeps its start.
    model->BackdateNewAnimations(40);
    EXPECT_EQ(model->primaryAnimations.Items().front().startTime, 1000u);
    EXPECT_EQ(model->secondaryAnimations.Items().front().startTime, 1460u);
}

TEST_F(AnimatedModelTest, LoadTakesTheSameMeshFromEachLodFile) {
    TempBaseFolder folder;
    auto write = [&](const std::string& file, const std::vector<const SkinnedMesh*>& meshes) {
        MemoryStream s;
        WriteSkinnedMeshFile(s, meshes);
        folder.WriteFile("data/" + file + ".mds",
                         std::string(reinterpret_cast<const char*>(s.Data()), s.StoredBytes()));
    };
    SkinnedMesh body, helmet, lodBody, lodHelmet;
    MakeWall(body, "body", 3);
    MakeWall(helmet, "helmet", 1);
    MakeWall(lodHelmet, "helmet", 0.5f);
    MakeWall(lodBody, "body", 2);
    write("soldier", {&body, &helmet});
    // The order is swapped against the base file, so picking by position instead of by name would
    // yield the body.
    write("soldier-lod-1", {&lodHelmet, &lodBody});
    // This file holds no helmet, yet it still counts as a level: three variants are expected.
    write("soldier-lod-2", {&lodBody});
    // No "-lod-3": the list ends there even though "-lod-4" exists.
    write("soldier-lod-4", {&lodBody});
    gFileServices.SetBaseFolder(FilePath(folder.ProgramPath(), true));
    // Must follow the writes and the change of base folder, since Load finds the files through
    // this index.
    environment->Resources().BuildIndex();

    model->Load("soldier", "helmet");
    ASSERT_EQ(model->variants.size(), 3u);
    ASSERT_NE(model->currentModel, nullptr);
    EXPECT_EQ(model->currentModel->name, "helmet");
    EXPECT_EQ(model->variants[1]->name, "helmet");
    EXPECT_EQ(model->posePeriod, 1);
    // The purge interval is counted from the time of loading.
    EXPECT_EQ(model->lastPurgeTime, 1000);
    // An index past the end selects the last of the three variants.
    model->SelectVariantClamped(9);
    EXPECT_EQ(model->currentModel, model->variants[2]);

    AnimatedModel missing;
    missing.Load("nobody", "");
    // A model that cannot be found still leaves one slot, without a mesh, and the queries below
    // must cope with that.
    ASSERT_EQ(missing.variants.size(), 1u);
    EXPECT_EQ(missing.currentModel, nullptr);
    EXPECT_EQ(missing.ModelBounds(), nullptr);
    std::vector<ModelHit> hits;
    EXPECT_FALSE(missing.FindSegmentHits(Segment({0, -10, 3}, {0, 20, 0}), hits, false, false, true));
    // The file services are global, so later tests would otherwise keep using this temporary
    // folder.
    ResetFileServices();
}
