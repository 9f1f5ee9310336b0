// Keyframe tracks and animations as ".ani" resources hold them: time tables
// and sampling (also before the first key and between close keys), drift
// removal, linking into the bone hierarchy, bone look-up, root motion on the
// flagged axes, the cache taking it from the first root track, the writer's
// round trip, and damaged files refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/Animation.h"
#include "model/AnimationCache.h"
#include "model/KeyframeTrack.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/FakeClock.h"
#include "support/TempBaseFolder.h"

namespace {

// Tracks intern their bone names while they are read: an Environment owns
// the names. The counter starts afresh, and names "bone3", "bone5" and
// "bone7" get the ids their numbers say.
class AnimationTest : public ::testing::Test {
protected:
    // The counter is reset before the names are made, so the seven names get the ids 1 to 7 in the
    // order of the loop. The tests rely on these numbers for bone order and look-up; a name put in
    // between would shift them.
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        ResetNameIdCounter();
        environment = std::make_unique<Environment>(nullptr);
        environment->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
        for (const char* name : {"one", "two", "bone3", "four", "bone5", "six", "bone7"}) Resources().NameId(name, true);
    }
    void TearDown() override {
        // The environment goes before the file services are reset, and the counter is reset last
        // so that the next test does not start from these ids.
        environment.reset();
        ResetFileServices();
        ResetNameIdCounter();
    }
    ResourceManager& Resources() { return environment->Resources(); }

    OsFakeBackend fake;
    FakeClock clock;
    TempBaseFolder folder;
    std::unique_ptr<Environment> environment;
};

std::vector<PositionKey> XKeys(const std::vector<std::pair<std::uint32_t, float>>& keys) {
    std::vector<PositionKey> out;
    for (const auto& [time, x] : keys) out.push_back({time, {x, 0.0f, 0.0f}});
    return out;
}

// By default a single key at time 0 and no rotation keys, enough for tests that look just at names
// and links.
AnimationFileTrack Track(const std::string& name, const std::string& parent,
                         const std::vector<std::pair<std::uint32_t, float>>& xKeys = {{0, 0.0f}}) {
    AnimationFileTrack track;
    track.name = name;
    track.parentName = parent;
    track.positionKeys = XKeys(xKeys);
    return track;
}

// Goes through the writer under test, so its layout and the reader's are checked against each
// other.
std::string FileBytes(const AnimationFile& file) {
    MemoryStream stream;
    Animation::Write(stream, file);
    return std::string(reinterpret_cast<const char*>(stream.Data()), stream.Size());
}

// Reads bytes as the cache does; the stream holds exactly the file, and
// what the reader left unread goes to left.
bool ReadBytes(Animation& animation, const std::string& bytes, std::uint32_t* left = nullptr) {
    // The buffer is one byte larger than the file, yet Remaining goes by the bytes written: a file
    // read to its end leaves 0.
    MemoryStream stream(bytes.size() + 1);
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing left the position at the end, so the reader needs it set back to the start.
    stream.Seek(0, 0);
    const bool read = animation.Read(stream);
    // Set whether or not the read succeeded.
    if (left != nullptr) *left = stream.Remaining();
    return read;
}

// One track read back from its record.
KeyframeTrack ReadTrack(const std::vector<PositionKey>& positions, const std::vector<RotationKey>& rotations = {}) {
    // The keys take the way through a written record because Read builds the time tables next to
    // the keys, and the tests want both.
    MemoryStream stream;
    KeyframeTrack::Write(stream, "bone3", "", 0, positions, rotations);
    stream.Seek(0, 0);
    KeyframeTrack track;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(track.Read(stream));
    return track;
}

Quaternion Turn(float angle) {
    Quaternion q;
    q.FromAxisAngle({0.0f, 0.0f, 1.0f}, angle);
    return q;
}

// ---- keyframe tracks ----

TEST_F(AnimationTest, TimeTablesHoldTheLastKeyOfEachThirtiethOfASecond) {
    // A key's slot is its time times 30 / 1000, rounded to the nearest. Entry i of the table holds
    // the index of the last key at or before slot i, or -1 when there is none. The keys 40 and 45
    // both round to slot 1 (1.2 and 1.35), so key 2 wins there and carries on into the empty slot
    // 2. The key at 50 gives 1.5 and rounds up to slot 2, leaving slots 0 and 1 at -1.
    struct Case {
        std::vector<std::uint32_t> times;
        std::vector<std::int16_t> table;
    };
    const Case cases[] = {
        {{0, 33, 67, 100}, {0, 1, 2, 3}},
        {{0, 40, 45, 100}, {0, 2, 2, 3}},        // two keys in one slot: the later
        {{0, 200}, {0, 0, 0, 0, 0, 0, 1}},       // empty slots carry the key before
        {{50, 100}, {-1, -1, 0, 1}},             // nothing before the first key
    };
    for (const Case& c : cases) {
        std::vector<PositionKey> keys;
        for (std::uint32_t t : c.times) keys.push_back({t, {0.0f, 0.0f, 0.0f}});
        const KeyframeTrack track = ReadTrack(keys);
        EXPECT_EQ(track.positionTable, c.table);
        // Without rotation keys there is no rotation table, not a table of -1 entries.
        EXPECT_TRUE(track.rotationTable.empty());
    }
    // The rounding border: 16 ms is 0.48 of a step and 17 ms is 0.51.
    EXPECT_EQ(TimeTableSlot(16), 0u);
    EXPECT_EQ(TimeTableSlot(17), 1u);
}

TEST_F(AnimationTest, SamplingInterpolatesBetweenTheKeysAroundTheTime) {
    const KeyframeTrack track = ReadTrack(XKeys({{0, 0.0f}, {33, 1.0f}, {67, 2.0f}, {100, 3.0f}}),
                                          {{0, Quaternion::Identity()}, {100, Turn(1.0f)}});
    struct Case {
        std::uint32_t t;
        float x;
    };
    // At 50 ms: slot 1, key 1, the pair (1, 2) with f = 17 / 34.
    for (const Case& c : {Case{50, 1.5f}, Case{0, 0.0f}, Case{33, 1.0f}, Case{40, 1.0f + 7.0f / 34.0f},
                          Case{99, 2.0f + 32.0f / 33.0f}, Case{100, 3.0f}, Case{5000, 3.0f}}) {
        Vector3 v;
        // 40 ms lies 7 ms into the 34 ms from key 33 to key 67, giving 1 + 7 / 34. Past the last
        // key, as at 5000, the last value holds and nothing is extrapolated.
        track.SamplePosition(c.t, v);
        EXPECT_FLOAT_EQ(v.x, c.x) << c.t;
    }
    Quaternion q;
    track.SampleRotation(100, q);
    EXPECT_EQ(q, Turn(1.0f));  // at the last key: exact
    track.SampleRotation(50, q);
    Vector3 axis;
    float angle = 0.0f;
    q.ToAxisAngle(axis, angle);
    // Half of the time from 0 to 100 gives half of the turn of one radian.
    EXPECT_NEAR(angle, 0.5f, 1e-5f);
}

// Keys later than 0, or closer together than the table's 1/30 s step: the
// pair always brackets the time, never key -1 or a fraction out of 0..1.
TEST_F(AnimationTest, SamplingBeforeTheFirstKeyOrBetweenCloseKeysStaysBetweenTheKeys) {
    // The first key falls into slot 3, so the slots before it hold -1. Times before 100 must take
    // the first value, 4; 150 lies halfway and gives 5.
    const KeyframeTrack late = ReadTrack(XKeys({{100, 4.0f}, {200, 6.0f}}));
    Vector3 v;
    late.SamplePosition(0, v);
    EXPECT_EQ(v.x, 4.0f);
    late.SamplePosition(60, v);
    EXPECT_EQ(v.x, 4.0f);
    late.SamplePosition(150, v);
    EXPECT_FLOAT_EQ(v.x, 5.0f);

    // The keys 0, 5, 10 and 15 all round to slot 0, whose entry names just the last of them. The
    // sampler must therefore step back from it: at 7 ms the right pair is (5, 10), giving 1 + 2 /
    // 5 = 1.4, which the formula below reaches as 7 / 5.
    const KeyframeTrack close = ReadTrack(XKeys({{0, 0.0f}, {5, 1.0f}, {10, 2.0f}, {15, 3.0f}, {100, 4.0f}}));
    for (std::uint32_t t = 0; t <= 100; ++t) {
        close.SamplePosition(t, v);
        const float expected = t <= 15 ? static_cast<float>(t) / 5.0f : 3.0f + (t - 15.0f) / 85.0f;
        EXPECT_NEAR(v.x, expected, 1e-5f) << t;
    }
    // Keys at one time: the value jumps there.
    const KeyframeTrack step = ReadTrack(XKeys({{0, 0.0f}, {40, 1.0f}, {40, 5.0f}, {80, 5.0f}}));
    // At the shared time the later key counts, and the pair of length 0 must not be divided by.
    // One millisecond earlier the value is still on the way from 0 to 1.
    step.SamplePosition(40, v);
    EXPECT_EQ(v.x, 5.0f);
    step.SamplePosition(39, v);
    EXPECT_FLOAT_EQ(v.x, 39.0f / 40.0f);

    KeyframeTrack empty;
    // The vector still holds 39 / 40 from the sample before, so the 0 shows that a track without
    // keys writes its result and does not leave the old one.
    empty.SamplePosition(10, v);
    EXPECT_EQ(v.x, 0.0f);
    Quaternion q;
    empty.SampleRotation(10, q);
    EXPECT_EQ(q, Quaternion::Identity());
}

TEST_F(AnimationTest, DriftRemovalDetrendsOrFlattensTheAxesAskedFor) {
    std::vector<PositionKey> keys = {{0, {0.0f, 1.0f, 5.0f}}, {500, {1.2f, 2.0f, 5.0f}}, {1000, {2.0f, 3.0f, 7.0f}}};
    // With true, each asked axis loses the straight line from its first to its last key. For x the
    // drift is 2 over 1000 ms, so the key at 500 loses 1 and 1.2 becomes 0.2, while the last goes
    // back to 0. For z the line is 5 to 7, and 5 - 1 = 4. A null pointer means the axis is left as
    // it was.
    KeyframeTrack detrended = ReadTrack(keys);
    float dx = -1.0f, dz = -1.0f;
    Vector3 axis;
    detrended.RemoveDrift(true, &dx, nullptr, &dz, nullptr, axis);
    EXPECT_FLOAT_EQ(dx, 2.0f);
    EXPECT_FLOAT_EQ(dz, 2.0f);
    EXPECT_NEAR(detrended.positionKeys[1].value.x, 0.2f, 1e-6f);
    EXPECT_NEAR(detrended.positionKeys[2].value.x, 0.0f, 1e-6f);
    EXPECT_NEAR(detrended.positionKeys[1].value.z, 4.0f, 1e-6f);
    EXPECT_EQ(detrended.positionKeys[2].value.y, 3.0f);  // not asked: as read

    KeyframeTrack flattened = ReadTrack(keys);
    float dy = 0.0f;
    // With false, each key gets the value of the first, here 1, and the movement in between is
    // lost. The drift reported is still last minus first, 3 - 1 = 2.
    flattened.RemoveDrift(false, nullptr, &dy, nullptr, nullptr, axis);
    EXPECT_FLOAT_EQ(dy, 2.0f);
    for (const PositionKey& key : flattened.positionKeys) EXPECT_EQ(key.value.y, 1.0f);
    EXPECT_EQ(flattened.positionKeys[2].value.x, 2.0f);

    // One key: nothing moved.
    KeyframeTrack single = ReadTrack({{0, {3.0f, 0.0f, 0.0f}}}, {{0, Turn(0.3f)}});
    dx = 9.0f;
    float angle = 9.0f;
    // The outputs start at 9 so that the zeros prove they were written: a single key has no drift,
    // but the caller still gets 0, 0 and the z axis as a usable default.
    single.RemoveDrift(true, &dx, nullptr, nullptr, &angle, axis);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis.x, 0.0f);
    EXPECT_EQ(axis.y, 0.0f);
    EXPECT_EQ(axis.z, 1.0f);
    EXPECT_EQ(single.positionKeys[0].value.x, 3.0f);
}

TEST_F(AnimationTest, RotationDriftRemovalEndsTheLastKeyOnTheFirst) {
    // The turn of 1 radian is taken out in proportion to time: 0.7 - 0.5 and 1.2 - 1.0 both give
    // the first key's 0.2, so in this case the whole track ends up constant.
    KeyframeTrack track = ReadTrack({}, {{0, Turn(0.2f)}, {500, Turn(0.7f)}, {1000, Turn(1.2f)}});
    float angle = 0.0f;
    Vector3 axis;
    track.RemoveDrift(true, nullptr, nullptr, nullptr, &angle, axis);
    // The net turn of one radian about z (either way round).
    EXPECT_NEAR(std::fabs(std::sin(angle / 2.0f)), std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(std::fabs(axis.z), 1.0f, 1e-4f);
    for (const RotationKey& key : track.rotationKeys) {
        const Quaternion& q = key.value;
        const Quaternion first = Turn(0.2f);
        // The dot product of two unit quaternions is 1 or -1 when they are the same rotation,
        // since q and -q turn alike; hence the absolute value below.
        const float dot = q.w * first.w + q.x * first.x + q.y * first.y + q.z * first.z;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << key.time;
    }
}

TEST_F(AnimationTest, AZeroOrNaNLastRotationKeyLeavesEverythingFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Quaternion last : {Quaternion(0, 0, 0, 0), Quaternion(nan, 0, 0, 0)}) {
        KeyframeTrack track =
            ReadTrack({}, {{0, Quaternion::Identity()}, {50, Quaternion::Identity()}, {100, last}});
        float angle = 0.0f;
        Vector3 axis;
        // A zero quaternion has no direction to normalise, and a NaN would spread through the net
        // turn. The key at 50 would take its share of that turn and be spoiled along with the last
        // one.
        track.RemoveDrift(true, nullptr, nullptr, nullptr, &angle, axis);
        SCOPED_TRACE(last.w);
        EXPECT_TRUE(std::isfinite(angle));
        EXPECT_TRUE(std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z));
        // The keys before the damaged one keep their rotation.
        const Quaternion& middle = track.rotationKeys[1].value;
        EXPECT_TRUE(std::isfinite(middle.w) && std::isfinite(middle.x) && std::isfinite(middle.y) &&
                    std::isfinite(middle.z));
    }
}

// ---- animations ----

TEST_F(AnimationTest, TracksLinkUnderTheirParentsInBoneOrder) {
    AnimationFile file;
    file.lengthMs = 900;
    // The child bone7 stands before its parent, so links cannot be made while reading from front
    // to back. After the read the tracks are sorted by id: 3, 5, 7.
    file.tracks = {Track("bone7", "bone3"), Track("bone3", ""), Track("bone5", "bone3")};
    Animation animation;
    ASSERT_TRUE(ReadBytes(animation, FileBytes(file)));
    EXPECT_EQ(animation.LengthMs(), 900u);
    ASSERT_EQ(animation.Tracks().size(), 3u);
    EXPECT_EQ(animation.Tracks()[0].nameId, 3u);
    EXPECT_EQ(animation.Tracks()[1].nameId, 5u);
    EXPECT_EQ(animation.Tracks()[2].nameId, 7u);
    ASSERT_EQ(animation.RootTracks().size(), 1u);
    const KeyframeTrack* root = animation.RootTracks()[0];
    EXPECT_EQ(root->nameId, 3u);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0]->nameId, 5u);
    EXPECT_EQ(root->children[1]->nameId, 7u);
    EXPECT_EQ(animation.LowestBoneId(), 3);
    // The table runs from the lowest to the highest bone id: 7 - 3 + 1 = 5 entries.
    EXPECT_EQ(animation.BoneTableSize(), 5u);
    // Tries the ids below the table (0 to 2), the gaps inside it (4 and 6) and those past its end
    // (8 and 9); each must give null and not reach outside.
    for (std::uint32_t id = 0; id <= 9; ++id) {
        const KeyframeTrack* track = animation.TrackForBone(id);
        if (id == 3 || id == 5 || id == 7) {
            ASSERT_NE(track, nullptr) << id;
            EXPECT_EQ(track->nameId, id);
        } else {
            EXPECT_EQ(track, nullptr) << id;
        }
    }
}

TEST_F(AnimationTest, ATrackWithoutItsParentIsDroppedAndTheNextStillLinks) {
    AnimationFile file;
    // "ghost" is no track of the file; "bone5" names itself as its parent.
    file.tracks = {Track("bone7", "bone3"), Track("six", "ghost"), Track("bone3", ""), Track("bone5", "bone5")};
    Animation animation;
    ASSERT_TRUE(ReadBytes(animation, FileBytes(file)));
    ASSERT_EQ(animation.Tracks().size(), 2u);
    EXPECT_EQ(animation.Tracks()[0].nameId, 3u);
    EXPECT_EQ(animation.Tracks()[1].nameId, 7u);
    ASSERT_EQ(animation.RootTracks().size(), 1u);
    ASSERT_EQ(animation.RootTracks()[0]->children.size(), 1u);
    // Compares addresses: the child pointer must lead into the animation's own track storage as it
    // stands after the dropped tracks are gone. Removing or moving tracks after linking would
    // leave it on the wrong one.
    EXPECT_EQ(animation.RootTracks()[0]->children[0], &animation.Tracks()[1]);
    // Dropped tracks are out of the look-up as well as out of the list.
    EXPECT_EQ(animation.TrackForBone(6), nullptr);
    EXPECT_EQ(animation.TrackForBone(5), nullptr);
    EXPECT_NE(animation.TrackForBone(7), nullptr);
}

TEST_F(AnimationTest, RootMotionChangesOnlyTheFlaggedAxes) {
    AnimationFile file;
    file.lengthMs = 1000;
    // Values that differ from what the keys would give, so a field that is overwritten without its
    // flag shows up at once.
    file.rootDx = 10.0f;
    file.rootDy = 11.0f;
    file.rootDz = 12.0f;
    file.rootAngle = 0.5f;
    file.rootAxis = {1.0f, 0.0f, 0.0f};
    AnimationFileTrack root;
    root.name = "bone3";
    root.positionKeys = {{0, {0.0f, 0.0f, 0.0f}}, {500, {1.2f, 0.5f, 0.1f}}, {1000, {2.0f, 1.0f, 0.2f}}};
    root.rotationKeys = {{0, Quaternion::Identity()}, {1000, Turn(1.0f)}};
    file.tracks = {root, Track("bone5", "bone3")};
    Animation animation;
    ASSERT_TRUE(ReadBytes(animation, FileBytes(file)));
    // After the bone name come the choice between removing the line (true) and flattening (false),
    // then the flags for x, y, z and rotation. The result replaces the header's value just for the
    // flagged ones: x becomes 2, while 11, 12 and the angle 0.5 stay.
    animation.ExtractRootMotion(nullptr, true, true, false, false, false);
    EXPECT_FLOAT_EQ(animation.RootDx(), 2.0f);
    EXPECT_EQ(animation.RootDy(), 11.0f);
    EXPECT_EQ(animation.RootDz(), 12.0f);
    EXPECT_EQ(animation.RootAngle(), 0.5f);
    EXPECT_EQ(animation.RootAxis().x, 1.0f);
    const KeyframeTrack& track = animation.Tracks()[0];
    EXPECT_NEAR(track.positionKeys[1].value.x, 0.2f, 1e-6f);
    EXPECT_EQ(track.positionKeys[1].value.y, 0.5f);
    EXPECT_EQ(track.rotationKeys[1].value, Turn(1.0f));

    // By bone name: only an existing root track takes part.
    const std::string missing = "no such bone";
    const std::string child = "bone5";
    const std::string named = "bone3";
    // Both calls ask for y, so a name that is unknown or belongs to a child would change RootDy
    // from 11 if it were accepted.
    animation.ExtractRootMotion(&missing, true, false, true, false, false);
    animation.ExtractRootMotion(&child, true, false, true, false, false);
    EXPECT_EQ(animation.RootDy(), 11.0f);
    // Flattens y and the rotation of the named root: y drifts from 0 to 1, and the turn of 1
    // radian replaces the header's 0.5.
    animation.ExtractRootMotion(&named, false, false, true, false, true);
    EXPECT_FLOAT_EQ(animation.RootDy(), 1.0f);
    EXPECT_NEAR(animation.RootAngle(), 1.0f, 1e-4f);
    // Id 0 means not found. Had the call above made the name, this would give its new id.
    EXPECT_EQ(Resources().NameId(missing, false), 0u);  // looked up, not made
}

TEST_F(AnimationTest, TheCacheTakesRootMotionFromTheFirstRootTrackWhateverTheFileOrder) {
    AnimationFile file;
    file.lengthMs = 1000;
    // The child comes first in the file and moves 9 along x, the root just 2. Taking the first
    // track in file order would give a RootDx of 9 and strip the child's own movement.
    file.tracks = {Track("bone7", "bone3", {{0, 0.0f}, {1000, 9.0f}}), Track("bone3", "", {{0, 0.0f}, {1000, 2.0f}})};
    folder.WriteFile("data/anims/walk.ani", FileBytes(file));
    // The level is set before the animation is loaded; it then shows on bone7's track, while
    // bone3, which was given none, has 0.
    Resources().SetBoneLevel("bone7", 2, false);
    Resources().BuildIndex();
    Animation* walk = environment->Animations().Animation("walk", true, false, false, false, false);
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->RootDx(), 2.0f);
    ASSERT_NE(walk->TrackForBone(7), nullptr);
    EXPECT_EQ(walk->TrackForBone(7)->positionKeys[1].value.x, 9.0f);
    EXPECT_EQ(walk->TrackForBone(7)->boneLevel, 2u);
    EXPECT_EQ(walk->TrackForBone(3)->boneLevel, 0u);
    // The cache counts references, so this one is given back while the environment still exists.
    environment->Animations().ReleaseAnimation(walk);
}

TEST_F(AnimationTest, WrittenFilesReadBackAndALengthOfZeroReadsAsOne) {
    AnimationFile file;
    file.lengthMs = 0;
    file.rootDz = 0.25f;
    AnimationFileTrack track = Track("bone3", "", {{0, 1.0f}, {34, 2.0f}, {68, 3.0f}});
    track.flags = 0x55;
    // The two kinds of keys have separate counts and times: three positions, two rotations.
    track.rotationKeys = {{0, Turn(0.1f)}, {68, Turn(0.4f)}};
    file.tracks = {track, Track("bone5", "bone3")};
    Animation animation;
    // Starts at 1, so the 0 below proves both that it was set and that the reader used up the
    // whole file, with no bytes of the format left over.
    std::uint32_t left = 1;
    ASSERT_TRUE(ReadBytes(animation, FileBytes(file), &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(animation.LengthMs(), 1u);
    EXPECT_EQ(animation.RootDz(), 0.25f);
    ASSERT_EQ(animation.Tracks().size(), 2u);
    const KeyframeTrack& read = animation.Tracks()[0];
    EXPECT_EQ(read.flags, 0x55u);
    ASSERT_EQ(read.positionKeys.size(), 3u);
    EXPECT_EQ(read.positionKeys[2].time, 68u);
    EXPECT_EQ(read.positionKeys[2].value.x, 3.0f);
    ASSERT_EQ(read.rotationKeys.size(), 2u);
    // Exact equality: the components come back as written, with no normalising or rounding on the
    // way.
    EXPECT_EQ(read.rotationKeys[1].value, Turn(0.4f));
    // The parent is written as a name and read back as an id, 3 for bone3.
    EXPECT_EQ(animation.Tracks()[1].parentId, 3u);
}

TEST_F(AnimationTest, DamagedFilesAreRefusedWholeWithoutHugeAllocations) {
    AnimationFile good;
    good.lengthMs = 500;
    good.tracks = {Track("bone3", "", {{0, 0.0f}, {100, 1.0f}}), Track("bone5", "bone3")};
    const std::string base = FileBytes(good);
    // Copies the valid file and overwrites four bytes with value, lowest byte first as the stream
    // stores it, so that each case differs from a readable file in one field.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = base;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    // Offsets: the header is 36 bytes; the first track's names take 2 + 5 and
    // 2, its flags 4, then its position key count and keys.
    const std::size_t firstCount = 36 + 7 + 2 + 4;
    // 49 + 4 = 53. Writing 200 there puts the first key behind the second, which stays at 100.
    const std::size_t firstKeyTime = firstCount + 4;
    AnimationFile late;
    late.tracks = {Track("bone3", "", {{KeyframeTrack::kMaxKeyTimeMs + 1, 0.0f}})};

    AnimationFile many;
    // Each track is within the limit for key times, but a single late key makes its table reach
    // all the way to that slot. It is the sum over 40 tracks that must be refused, from a file
    // that is itself tiny.
    for (int i = 0; i < 40; ++i) many.tracks.push_back(Track("bone3", "", {{KeyframeTrack::kMaxKeyTimeMs, 0.0f}}));

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The counts must be checked against the bytes left before memory is set aside for them. The
    // cut of 3 bytes leaves one byte of the last track's rotation key count, so the failure comes
    // after the first track was read in full.
    const Case cases[] = {
        {"track count past the file", patched(32, 0xFFFFFFFFu)},
        {"key count past the file", patched(firstCount, 0x7FFFFFFFu)},
        {"more keys than a table indexes", patched(firstCount, KeyframeTrack::kMaxKeys + 1)},
        {"key times running backwards", patched(firstKeyTime, 200)},
        {"cut in the last track", base.substr(0, base.size() - 3)},
        {"cut in the header", base.substr(0, 20)},
        {"a key past the latest time", FileBytes(late)},
        {"time tables past the budget", FileBytes(many)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animation animation;
        EXPECT_FALSE(ReadBytes(animation, c.bytes));
        // A refused file leaves the same state as an empty animation: no tracks, not even those
        // read before the damage, and a length of 1 although the header may already have given
        // 500.
        EXPECT_TRUE(animation.Tracks().empty());
        EXPECT_TRUE(animation.RootTracks().empty());
        EXPECT_EQ(animation.LengthMs(), 1u);
        // The bone look-up must be empty too, or it would lead to a track that was thrown away.
        EXPECT_EQ(animation.TrackForBone(3), nullptr);
    }
}

}  // namespace
