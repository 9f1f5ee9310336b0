// The world object base: its defaults, headings, rate-limited turning and the
// state record byte for byte.
#include "model/WorldObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gfx/Camera.h"
#include "model/WorldObjectQuery.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/NumericHelpers.h"
#include "support/VectorExpect.h"

namespace {

// Overrides nothing, so the tests reach the base class's own form of every virtual call.
class PlainObject : public WorldObject {};

// Counts the other object's contact calls, to see the notify rule.
class ContactCounter : public WorldObject {
public:
    // Counts the call and then hands it on to the base form with the same notify flag, so the base
    // rule still decides whether a further call goes out.
    bool OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) override {
        ++contacts;
        lastNotify = notify;
        return WorldObject::OnContact(other, ms, notify, result);
    }
    int contacts = 0;
    // Starts true so that a later false can only come from a call that was made without notify.
    bool lastNotify = true;
};

// Gives exactly the bytes WriteState produced. The stream is cut to the written length first,
// because the tests take the vector's size as the record's size.
std::vector<std::uint8_t> StateBytes(const WorldObject& object) {
    MemoryStream stream;
    object.WriteState(stream);
    stream.CutAndRewind();
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

// Reads one state record from exactly these bytes; answers the reader's
// result and leaves in left what it did not read.
bool ReadFrom(const std::vector<std::uint8_t>& bytes, WorldObject& object, std::uint32_t* left = nullptr) {
    MemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the stream position behind the last byte, so it goes back to the start before
    // ReadState runs.
    stream.Seek(0, 0);
    const bool ok = object.ReadState(stream);
    // Taken after the read whether it succeeded or not; 0 means the record was used up to its last
    // byte.
    if (left != nullptr) *left = stream.Remaining();
    return ok;
}

// Orientation for a turn by h radians that carries forward (+x) counter-clockwise about +z. The z
// part is negative because Vector3::Rotate turns that way for it: h = pi/2 takes (1, 0, 0) to (0,
// 1, 0), which BothHeadingFormsAgree checks.
Quaternion HeadingQuaternion(float h) { return {std::cos(h / 2), 0.0f, 0.0f, -std::sin(h / 2)}; }

}  // namespace

TEST(WorldObjectTest, FreshObjectIsUnsizedAndAnswersTheBaseForms) {
    PlainObject object;
    EXPECT_EQ(object.bounds.radius, 1.0e24f);
    EXPECT_EQ(object.spin, Quaternion::Identity());
    EXPECT_EQ(object.orientation, Quaternion::Identity());
    EXPECT_EQ(object.previousPosition, object.position);
    EXPECT_EQ(object.carrier, nullptr);
    EXPECT_FALSE(object.finished);
    EXPECT_EQ(object.Kind(), -1);
    EXPECT_FALSE(object.StepMotion(50));
    // A marker value: a query that answers false must leave the output alone, so 77 has to survive
    // all the keys. The loop steps through the keys by adding one and covers both end keys.
    std::int32_t out = 77;
    for (int key = kQueryPickable; key <= kQueryEmptyMapObject; ++key) {
        EXPECT_FALSE(object.Query(key, &out)) << key;
    }
    EXPECT_EQ(out, 77);

    // An unsized object meets every sphere far away.
    PlainObject far;
    far.position = {5000.0f, 0.0f, 0.0f};
    far.bounds.radius = 0.5f;
    // The sphere's centre does not follow a directly assigned position; UpdateBounds has to carry
    // it over before the spheres are compared.
    far.UpdateBounds();
    EXPECT_TRUE(object.bounds.IntersectsSphere(far.bounds));
    EXPECT_TRUE(object.CollidesWith(far));

    object.SetTimestamp(4321);
    EXPECT_EQ(object.createdTime, 4321);
}

TEST(WorldObjectTest, ActiveCameraIsTheEnvironmentsOutsideTheDepthPass) {
    EXPECT_EQ(WorldObject::ActiveCamera(), nullptr);  // no environment
    OsFakeBackend fake;
    fake.desktop = {1024, 768, 32, 60};
    Environment environment(nullptr);
    EXPECT_EQ(WorldObject::ActiveCamera(), nullptr);
    PerspectiveCamera camera;
    environment.SetCurrentCamera(&camera);
    EXPECT_EQ(WorldObject::ActiveCamera(), &camera);
    // Set before the object is built, since the constructor takes its creation time from the
    // environment's game time.
    environment.SetGameTime(2500);
    PlainObject object;
    EXPECT_EQ(object.createdTime, 2500);
    // The camera is declared after the environment and so is destroyed first; clearing the pointer
    // keeps the environment from holding a dead camera while it is torn down.
    environment.SetCurrentCamera(nullptr);
}

TEST(WorldObjectTest, NeverCollidesWithItself) {
    PlainObject object;
    // With a real radius the object's sphere still overlaps itself, so the false answer has to
    // come from the identity check and not from the distance.
    object.bounds.radius = 1.0f;
    EXPECT_FALSE(object.CollidesWith(object));
}

TEST(WorldObjectTest, BaseContactTellsTheOtherOnceWithoutNotify) {
    PlainObject object;
    ContactCounter other;
    std::int32_t result = 0;
    // With notify set, the base form passes the contact on to the other object with notify
    // cleared. That cleared flag ends the exchange; otherwise two base objects would call each
    // other without end.
    EXPECT_FALSE(object.OnContact(other, 50, true, &result));
    EXPECT_EQ(other.contacts, 1);
    EXPECT_FALSE(other.lastNotify);
    EXPECT_FALSE(object.OnContact(other, 50, false, &result));
    EXPECT_EQ(other.contacts, 1);
}

TEST(WorldObjectTest, BoundsCentreTurnsTheOffsetWithTheOrientation) {
    PlainObject object;
    object.position = {10.0f, 20.0f, 0.0f};
    object.boundsOffset = {1.0f, 0.0f, 0.0f};
    object.orientation = HeadingQuaternion(kHalfPi);  // forward to +y
    object.UpdateBounds();
    // The offset (1, 0, 0) turns to (0, 1, 0) and is then added to the position: (10, 20 + 1, 0).
    ExpectNear(object.bounds.centre, {10.0f, 21.0f, 0.0f});
}

TEST(WorldObjectTest, BothHeadingFormsAgree) {
    PlainObject object;
    EXPECT_EQ(object.Heading(false), 0.0f);
    EXPECT_EQ(object.Heading(true), 0.0f);
    // Headings above pi are included because the result runs from 0 up to 2 pi: 6.0 must come back
    // as 6.0, not as about -0.28. The form asked for with true is allowed ten times the error.
    for (float h : {0.3f, 1.0f, kHalfPi, 2.5f, 3.0f, 3.5f, 4.712389f, 6.0f}) {
        object.orientation = HeadingQuaternion(h);
        EXPECT_NEAR(object.Heading(false), h, 2e-4f) << h;
        EXPECT_NEAR(object.Heading(true), h, 2e-3f) << h;
    }
    // A quarter turn about +z counter-clockwise points forward to +y.
    object.orientation = HeadingQuaternion(kHalfPi);
    Vector3 forward{1.0f, 0.0f, 0.0f};
    forward.Rotate(object.orientation);
    ExpectNear(forward, {0.0f, 1.0f, 0.0f});
}

TEST(WorldObjectTest, VerticalHeadingStaysRealForAwJustAboveOne) {
    PlainObject object;
    // Rounding can leave w one float step above 1, where an inverse cosine gives NaN; the heading
    // must still be exactly 0.
    object.orientation = {std::nextafter(1.0f, 2.0f), 0.0f, 0.0f, 0.0f};
    const float heading = object.Heading(true);
    EXPECT_FALSE(std::isnan(heading));
    EXPECT_EQ(heading, 0.0f);
}

TEST(WorldObjectTest, StepAngleTowardTakesTheRateUntilTheTurnFits) {
    float remaining = -0.5f;
    float angle = 0.0f;
    float step = 0.0f;
    // 250 ms at 1 radian per second allows 0.25. Of the -0.5 remaining, this call takes -0.25 and
    // answers false; the next finds -0.25 left, which just fits, takes it and answers true. The
    // step carries the sign of the remaining turn.
    EXPECT_FALSE(StepAngleToward(250, 1.0f, remaining, angle, false, &step));
    EXPECT_FLOAT_EQ(step, -0.25f);
    EXPECT_TRUE(StepAngleToward(250, 1.0f, remaining, angle, false, &step));
    EXPECT_FLOAT_EQ(step, -0.25f);
    EXPECT_FLOAT_EQ(remaining, 0.0f);
    EXPECT_FLOAT_EQ(angle, -0.5f);

    // Wrapped into 0 .. 2 pi with the flag, -pi .. pi without it.
    remaining = 0.5f;
    angle = kTwoPi - 0.2f;
    // The sum is 2 pi + 0.3, which wraps to 0.3. A null step pointer is accepted when the caller
    // does not need the amount.
    EXPECT_TRUE(StepAngleToward(1000, 1.0f, remaining, angle, true, nullptr));
    EXPECT_NEAR(angle, 0.3f, 1e-5f);
    remaining = 0.4f;
    angle = kPi - 0.1f;
    // Without the flag the sum pi + 0.3 passes the upper end and comes back in at -pi + 0.3.
    EXPECT_TRUE(StepAngleToward(1000, 1.0f, remaining, angle, false, nullptr));
    EXPECT_NEAR(angle, -kPi + 0.3f, 1e-5f);
}

// ---- state record ----

TEST(WorldObjectStateTest, FlagsAtRestGiveTheirPresenceBits) {
    struct Case {
        bool refresh;
        bool finished;
        std::uint8_t presence;
    };
    for (const Case& c : {Case{false, false, 0x00}, Case{true, false, 0x08},
                          Case{false, true, 0x04}, Case{true, true, 0x0C}}) {
        PlainObject object;
        object.position = {1.0f, 2.0f, 3.0f};
        // A previous position that differs from the position would add its own 12-byte block. With
        // the two equal the record stays at 37 bytes, and both flags live in the presence byte
        // alone.
        object.previousPosition = object.position;
        object.refreshBoundsEveryStep = c.refresh;
        object.finished = c.finished;
        const std::vector<std::uint8_t> bytes = StateBytes(object);
        ASSERT_EQ(bytes.size(), 37u);
        EXPECT_EQ(bytes[36], c.presence) << c.refresh << c.finished;
    }
}

TEST(WorldObjectStateTest, RestRecordLaysItsFieldsOutInOrder) {
    PlainObject object;
    object.createdTime = 0x01020304;
    object.bounds.radius = 2.0f;
    object.position = {1.0f, 2.0f, 3.0f};
    object.previousPosition = object.position;
    object.orientation = {0.5f, 0.5f, 0.5f, 0.5f};
    const std::vector<std::uint8_t> bytes = StateBytes(object);
    ASSERT_EQ(bytes.size(), 37u);
    // The time is stored with its low byte first, so 0x01020304 begins with 0x04.
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    float f[8];
    // Eight floats fill offsets 4 to 35: radius, position, orientation. The presence byte follows
    // at 36.
    std::memcpy(f, bytes.data() + 4, sizeof f);
    const float expected[8] = {2.0f, 1.0f, 2.0f, 3.0f, 0.5f, 0.5f, 0.5f, 0.5f};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f[i], expected[i]) << i;
}

TEST(WorldObjectStateTest, MovingSpinningObjectWritesSixtyFiveBytes) {
    PlainObject object;
    object.velocity = {3.0f, 0.0f, 0.0f};
    object.spin.FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.2f);
    const std::vector<std::uint8_t> bytes = StateBytes(object);
    // 37 fixed bytes, 16 for the spin and 12 for the velocity. The previous position still equals
    // the position, so it takes no space.
    ASSERT_EQ(bytes.size(), 65u);
    EXPECT_EQ(bytes[36], 0xA0);  // spin (bit 7) and velocity (bit 5)
}

TEST(WorldObjectStateTest, EveryFieldRoundTripsBitForBit) {
    PlainObject object;
    object.createdTime = -17;
    object.bounds.radius = 3.25f;
    object.position = {100.5f, -7.25f, 2.0f};
    object.previousPosition = {100.0f, -7.0f, 2.0f};
    object.orientation = HeadingQuaternion(1.1f);
    object.spin.FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.05f);
    object.boundsOffset = {0.0f, 0.25f, 1.0f};
    object.velocity = {-1.5f, 0.0f, 9.75f};
    object.refreshBoundsEveryStep = true;
    object.finished = true;
    const std::vector<std::uint8_t> bytes = StateBytes(object);
    // All four optional blocks are present: 37 + 16 for the spin + 3 * 12 for the offset, velocity
    // and previous position.
    ASSERT_EQ(bytes.size(), 89u);
    EXPECT_EQ(bytes[36], 0xFC);

    PlainObject copy;
    std::uint32_t left = 1;
    ASSERT_TRUE(ReadFrom(bytes, copy, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(copy.createdTime, object.createdTime);
    EXPECT_EQ(copy.bounds.radius, object.bounds.radius);
    EXPECT_EQ(copy.position, object.position);
    EXPECT_EQ(copy.previousPosition, object.previousPosition);
    EXPECT_EQ(copy.orientation, object.orientation);
    EXPECT_EQ(copy.spin, object.spin);
    EXPECT_EQ(copy.boundsOffset, object.boundsOffset);
    EXPECT_EQ(copy.velocity, object.velocity);
    EXPECT_TRUE(copy.refreshBoundsEveryStep);
    EXPECT_TRUE(copy.finished);
    // The offset is placed unturned until the next bounds update.
    EXPECT_EQ(copy.bounds.centre, object.position + object.boundsOffset);
    // Writing the copy again must give the same bytes, so reading may not adjust a value, for
    // instance by normalizing a quaternion.
    EXPECT_EQ(StateBytes(copy), bytes);
}

TEST(WorldObjectStateTest, AbsentBlocksTakeTheirDefaults) {
    PlainObject source;
    source.position = {4.0f, 5.0f, 6.0f};
    source.previousPosition = source.position;
    const std::vector<std::uint8_t> bytes = StateBytes(source);

    PlainObject target;
    // Each of these fields starts away from its default, so a reader that merely skipped an absent
    // block would leave the old value and fail.
    target.previousPosition = {-1.0f, -1.0f, -1.0f};
    target.velocity = {1.0f, 1.0f, 1.0f};
    target.spin = {0.0f, 1.0f, 0.0f, 0.0f};
    target.boundsOffset = {2.0f, 2.0f, 2.0f};
    target.finished = true;
    ASSERT_TRUE(ReadFrom(bytes, target));
    // The default here is the position just read, (4, 5, 6), not zero.
    EXPECT_EQ(target.previousPosition, target.position);
    EXPECT_EQ(target.velocity, (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(target.spin, Quaternion::Identity());
    EXPECT_EQ(target.boundsOffset, (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(target.finished);
}

TEST(WorldObjectStateTest, DamagedRecordsAreRefusedAndChangeNothing) {
    PlainObject source;
    source.createdTime = 500;
    source.position = {1.0f, 2.0f, 3.0f};
    // Differs from the position in x alone, which is enough for the whole 12-byte block: 37 + 16 +
    // 12 + 12 = 77.
    source.previousPosition = {0.0f, 2.0f, 3.0f};
    source.velocity = {1.0f, 0.0f, 0.0f};
    source.spin.FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.3f);
    const std::vector<std::uint8_t> whole = StateBytes(source);
    ASSERT_EQ(whole.size(), 77u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::size_t cut;     // bytes kept (whole.size() for none cut)
        // Offset 0 can mean none because the record begins with the integer time, not a float.
        std::size_t poison;  // offset of a float made not finite, or 0
        float value;
    };
    // The late cases matter most: a cut at 76 or a bad float at 73 shows up only after all the
    // earlier fields have read well, so nothing may be stored in the object until the whole record
    // has passed.
    const Case cases[] = {
        {"empty", 0, 0, 0.0f},
        {"cut in the orientation", 30, 0, 0.0f},
        {"cut before the presence byte", 36, 0, 0.0f},
        {"cut in the spin block", 45, 0, 0.0f},
        {"cut in the last block", 76, 0, 0.0f},
        {"radius not a number", 77, 4, nan},
        {"position infinite", 77, 12, inf},
        {"orientation not a number", 77, 20, nan},
        {"spin infinite", 77, 37, -inf},
        {"previous position not a number", 77, 73, nan},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(c.cut));
        // Poison is used only with uncut records, so the four bytes written stay inside the
        // vector.
        if (c.poison != 0) std::memcpy(bytes.data() + c.poison, &c.value, 4);
        PlainObject target;
        // Values unlike those in the record, so that a partial read shows up as a change.
        target.createdTime = 9;
        target.position = {7.0f, 7.0f, 7.0f};
        target.previousPosition = {6.0f, 6.0f, 6.0f};
        target.bounds.radius = 1.5f;
        EXPECT_FALSE(ReadFrom(bytes, target)) << c.what;
        EXPECT_EQ(target.createdTime, 9) << c.what;
        EXPECT_EQ(target.position, (Vector3{7.0f, 7.0f, 7.0f})) << c.what;
        EXPECT_EQ(target.previousPosition, (Vector3{6.0f, 6.0f, 6.0f})) << c.what;
        EXPECT_EQ(target.bounds.radius, 1.5f) << c.what;
        EXPECT_EQ(target.spin, Quaternion::Identity()) << c.what;
        EXPECT_EQ(target.velocity, (Vector3{0.0f, 0.0f, 0.0f})) << c.what;
    }
}
