// The figure motion record: its sizes and bytes per section, a round trip
// of every field, the pose-saved bit cleared on reading, and hostile
// records refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/FigureMotion.h"
#include "platform/MemoryStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const FigureMotion& motion) {
    MemoryStream out;
    motion.Write(out);
    return Bytes(out.Data(), out.Data() + out.Size());
}

// Reads from an exact-size copy, so a read past the end shows.
bool ReadInto(FigureMotion& motion, const Bytes& bytes, std::uint32_t* used = nullptr) {
    // data() of an empty vector may be null, so nothing is written for a record of no bytes.
    MemoryStream in(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) in.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    in.Seek(0, 0);
    const bool ok = motion.Read(in);
    if (used != nullptr) *used = static_cast<std::uint32_t>(bytes.size()) - in.Remaining();
    return ok;
}

// A figure in the middle of a gait step, tilted.
FigureMotion Walking() {
    // With a tilt and the move-to mode set, every section is written, which makes this the longest
    // record.
    FigureMotion m;
    m.mode = FigureMotion::kMoveTo;
    m.tiltTo = 0.05f;
    m.tiltFrom = 0.01f;
    m.liftFrom = -0.02f;
    m.liftTo = 0.17f;
    m.bodyLength = 0.8f;
    m.tiltStartTime = 12000;
    m.tiltEndTime = 12300;
    m.offGround = false;
    m.arriving = false;
    m.turningInStep = true;
    m.startHeading = 1.25f;
    m.turnAngle = -0.5f;
    m.turnRate = 0.3f;
    m.progressRate = 0.001f;
    m.segmentStart = {10.0f, 20.0f, 1.5f};
    m.segmentEnd = {10.7f, 20.1f, 1.55f};
    m.finalStride = true;
    m.halfStepsPerStep = 2;
    m.halfStepsLeft = 1;
    m.halfStepDuration = 501;
    m.halfStepRemaining = 250;
    m.requestedSpeed = 0.9f;
    m.strideSpeed = 0.75f;
    m.slope = -0.25f;
    m.targetHeading = 0.75f;
    m.moveTarget = {30.0f, 40.0f, 2.0f};
    m.finalTarget = {31.0f, 41.0f, 2.0f};
    return m;
}

// Equal bytes alone would miss a field that Write leaves out, so some fields are compared directly
// too.
void ExpectSame(const FigureMotion& a, const FigureMotion& b) {
    EXPECT_EQ(Written(a), Written(b));
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.halfStepsLeft, b.halfStepsLeft);
    EXPECT_EQ(a.halfStepDuration, b.halfStepDuration);
    EXPECT_EQ(a.moveTarget, b.moveTarget);
    EXPECT_EQ(a.finalTarget, b.finalTarget);
    EXPECT_EQ(a.segmentEnd, b.segmentEnd);
    EXPECT_EQ(a.tiltStartTime, b.tiltStartTime);
    EXPECT_EQ(a.bodyLength, b.bodyLength);
    EXPECT_EQ(a.liftFrom, b.liftFrom);
}

// The first byte holds the mode in its top three bits and the flags below them; sections follow
// only when needed. A tilt adds 28 bytes, a turn 40, and a move the same 40 plus 51 more, so the
// full record is 1 + 28 + 40 + 51 = 120 bytes.
TEST(FigureMotionRecord, SizesFollowTheSectionsPresent) {
    FigureMotion idle;
    EXPECT_EQ(Written(idle), Bytes{0x00});

    FigureMotion tilted;
    // Even a tiny negative tilt has to bring in the section; a test for greater than zero would
    // lose it.
    tilted.tiltTo = -1e-5f;
    EXPECT_EQ(Written(tilted).size(), 1u + 28u);
    EXPECT_EQ(Written(tilted)[0], 0x10);

    FigureMotion turning;
    turning.mode = FigureMotion::kTurn;
    EXPECT_EQ(Written(turning).size(), 1u + 40u);
    EXPECT_EQ(Written(turning)[0], 2 << 5);

    const Bytes walking = Written(Walking());
    EXPECT_EQ(walking.size(), 1u + 28u + 40u + 51u);
    EXPECT_EQ(walking.size(), FigureMotion::kMaxRecordBytes);
    EXPECT_EQ(walking[0], (1 << 5) | 0x10 | 0x01);  // mode 1, tilt, turning in step
    // After the tilt and mode sections: final stride, then the signed step
    // counts and the durations.
    EXPECT_EQ(walking[69], 1);
    // The tilt section fills bytes 1 to 28 and the mode section 29 to 68, so the move section
    // starts at 69: one flag byte, two one-byte counts, then four-byte values from 72.
    EXPECT_EQ(walking[70], 2);
    EXPECT_EQ(walking[71], 1);
    std::uint32_t duration = 0;
    std::memcpy(&duration, &walking[72], 4);
    EXPECT_EQ(duration, 501u);

    FigureMotion flags;
    flags.mode = FigureMotion::kTransition;
    flags.poseSaved = flags.offGround = flags.arriving = true;
    EXPECT_EQ(Written(flags)[0], (4 << 5) | 0x08 | 0x04 | 0x02);
}

TEST(FigureMotionRecord, EveryFieldComesBack) {
    const FigureMotion walking = Walking();
    FigureMotion read;
    std::uint32_t used = 0;
    ASSERT_TRUE(ReadInto(read, Written(walking), &used));
    // The reader must use the record up to its last byte, or data after it in a stream would be
    // read from the wrong place.
    EXPECT_EQ(used, FigureMotion::kMaxRecordBytes);
    ExpectSame(read, walking);
    EXPECT_TRUE(read.turningInStep);
    EXPECT_TRUE(read.finalStride);
    EXPECT_EQ(read.slope, -0.25f);
    EXPECT_EQ(read.targetHeading, 0.75f);
}

TEST(FigureMotionRecord, WithoutTiltTheTargetsAndEndTimeAreZeroedAndTheRestKept) {
    // Reading into a figure already in motion is what shows the kept fields; a fresh one could not
    // tell kept from reset.
    FigureMotion read = Walking();
    ASSERT_TRUE(ReadInto(read, Bytes{0x00}));
    EXPECT_EQ(read.mode, FigureMotion::kIdle);
    EXPECT_EQ(read.tiltTo, 0.0f);
    EXPECT_EQ(read.liftTo, 0.0f);
    EXPECT_EQ(read.tiltEndTime, 0);
    EXPECT_EQ(read.tiltFrom, 0.01f);
    EXPECT_EQ(read.liftFrom, -0.02f);
    EXPECT_EQ(read.tiltStartTime, 12000);
    EXPECT_EQ(read.bodyLength, 0.8f);
}

TEST(FigureMotionRecord, ThePoseSavedBitIsClearedOnReading) {
    FigureMotion saved = Walking();
    // Write does store this bit, as the flags case above shows, so it is Read that drops it.
    saved.poseSaved = true;
    FigureMotion read;
    ASSERT_TRUE(ReadInto(read, Written(saved)));
    EXPECT_FALSE(read.poseSaved);
    EXPECT_EQ(read.offGround, saved.offGround);
}

TEST(FigureMotionRecord, HostileRecordsAreRefusedAndChangeNothing) {
    const Bytes good = Written(Walking());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::size_t offset;  // byte patched
        std::vector<std::uint8_t> patch;
    };
    auto floatBytes = [](float f) {
        std::vector<std::uint8_t> b(4);
        std::memcpy(b.data(), &f, 4);
        return b;
    };
    // Each patch keeps the record's length, so only the value can cause the refusal. The mode
    // patches keep 0x11, the tilt and turning bits. Bytes 70 and 71 are signed counts, where 0xFE
    // is -2 and 0xFF is -1. Byte 65 is the z of segmentEnd (57 + 8) and 116 the z of finalTarget
    // (108 + 8).
    const Case cases[] = {
        {"mode 5", 0, {(5 << 5) | 0x11}},
        {"mode 7", 0, {(7 << 5) | 0x11}},
        {"three half steps per step", 70, {3}},
        {"no half steps per step", 70, {0}},
        {"minus two half steps per step", 70, {0xFE}},
        {"half steps left -1 (sign-extended)", 71, {0xFF}},
        {"three half steps left", 71, {3}},
        {"NaN body length", 1, floatBytes(nan)},
        {"infinite lift", 17, floatBytes(inf)},
        {"NaN start heading", 29, floatBytes(nan)},
        {"infinite segment end z", 65, floatBytes(-inf)},
        {"NaN requested speed", 80, floatBytes(nan)},
        {"NaN slope", 88, floatBytes(nan)},
        {"infinite final target", 116, floatBytes(inf)},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        std::copy(c.patch.begin(), c.patch.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.offset));
        // This figure differs from the record in its mode and has poseSaved set, so a read that
        // stored the mode or cleared the bit before refusing would show.
        FigureMotion read = Walking();
        read.mode = FigureMotion::kTurn;
        read.poseSaved = true;
        const Bytes before = Written(read);
        EXPECT_FALSE(ReadInto(read, bad)) << c.what;
        EXPECT_EQ(Written(read), before) << c.what;
        EXPECT_TRUE(read.poseSaved) << c.what;
    }
    // Cut short anywhere.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // The cut runs from 0 to 119 bytes, so it falls in every section and includes empty input.
        // The figure must still be idle, which writes as the single byte 0x00.
        FigureMotion read;
        EXPECT_FALSE(ReadInto(read, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)))) << n;
        EXPECT_EQ(Written(read), Bytes{0x00}) << n;
    }
}

}  // namespace
