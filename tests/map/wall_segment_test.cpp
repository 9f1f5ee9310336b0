// Wall pieces apart from drawing: where their points and ends lie under
// rotation and mirror, which neighbours they take, their hits, and their
// record, with the hostile records a saved battle may bring.
#include "map/WallSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/WallDrawing.h"
#include "map/WallTypes.h"
#include "model/ModelHit.h"
#include "model/WorldObjectQuery.h"
#include "platform/MemoryStream.h"

namespace {

// Builds single wall pieces and lists of them, then checks their geometry, links, hits and stored
// form. The geometry tests read a piece straight after construction, since the constructor already
// works out points and bounds, while links exist once LinkNeighbours has run over a list. The
// record tests pass pieces through a MemoryStream: write, seek back to the start, then read, with
// a result code naming the reason for a refusal. The hostile-record test damages one good record
// in place, so its byte offsets and bit shifts depend on the order in which Write lays out the
// fields.
constexpr std::int32_t kStone = 1, kTallBrick = 4, kBocage = 6;
constexpr std::int32_t kStraight = 1, kCorner = 3, kBend = 5;

// The null map puts the ground at height 0, and sub-column and sub-row stay 0, so the expected
// numbers depend on type, shape, mirror, rotation and place alone.
WallSegment Piece(std::int32_t type, std::int32_t shape, bool mirrored, std::int32_t rotation, float x, float y) {
    return WallSegment(0, 0, type, shape, mirrored, rotation, Vector3(x, y, 0.0f), nullptr);
}

TEST(WallSegmentTest, AStraightPieceTurnedOnceRunsNorthToSouth) {
    WallSegment wall = Piece(kStone, kStraight, false, 1, 100.0f, 200.0f);
    EXPECT_NEAR(wall.points[0].x, 100.0f, 1e-4f);
    // A straight piece is 8/3 m long, so with its middle at y = 200 the ends lie 1.3333 m either
    // way, at 201.3333 and 198.6667.
    EXPECT_NEAR(wall.points[0].y, 201.3333f, 1e-3f);
    EXPECT_NEAR(wall.points[1].x, 100.0f, 1e-4f);
    EXPECT_NEAR(wall.points[1].y, 198.6667f, 1e-3f);
    // Sunk 0.25 m below the ground (0 without a map), half the thickness
    // each side of the line.
    EXPECT_FLOAT_EQ(wall.points[0].z, -0.25f);
    EXPECT_NEAR(wall.points[2].x, 100.0f - 0.3f, 1e-4f);
    // Octants are eighths of a turn counted anticlockwise from +x, so 2 is north and 6 is south.
    EXPECT_EQ(wall.EndOctant(0), 2);
    EXPECT_EQ(wall.EndOctant(1), 6);
    // End 0 looks for its neighbour one sub-cell north.
    WallSegment north = Piece(kStone, kStraight, false, 1, 100.0f, 202.6667f);
    WallSegment south = Piece(kStone, kStraight, false, 1, 100.0f, 197.3333f);
    // The list names south before north and also holds the piece itself, so each link must come
    // from the place an end looks at, not from list order.
    wall.LinkNeighbours({&south, &wall, &north});
    EXPECT_EQ(wall.neighbours[0], &north);
    EXPECT_EQ(wall.neighbours[1], &south);
    // Bounds: b = height + 3 = 4, centred b / 2 up.
    EXPECT_FLOAT_EQ(wall.bounds.centre.z, 2.0f);
    // The 4 under the root is the centre height of 2 squared, and 4 + 3.56 gives a radius of about
    // 2.7495 m.
    EXPECT_NEAR(wall.bounds.radius, std::sqrt(4.0f + 3.56f), 1e-5f);
}

TEST(WallSegmentTest, EndOctantsFollowMirrorAndRotation) {
    struct Case {
        std::int32_t shape;
        bool mirrored;
        std::int32_t rotation;
        std::int32_t end0, end1;
    };
    // The mirror comes first and turns octant o into 4 - o, then each rotation step adds 2, all
    // modulo 8. Shape 2 has ends 1 and 5; mirrored they are 3 and 7, and two turns add 4, giving 7
    // and 3. Swapping the two steps would give other octants for odd rotations.
    const Case cases[] = {
        {kCorner, false, 0, 2, 4}, {kCorner, true, 0, 2, 0}, {kCorner, true, 1, 4, 2},
        {kBend, false, 0, 2, 5},   {kBend, true, 0, 2, 7},   {kBend, false, 3, 0, 3},
        {2, false, 0, 1, 5},       {2, true, 2, 7, 3},       {4, false, 1, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << (c.mirrored ? " mirrored" : "") << " turn "
                                        << c.rotation);
        const WallSegment wall = Piece(kStone, c.shape, c.mirrored, c.rotation, 0.0f, 0.0f);
        EXPECT_EQ(wall.EndOctant(0), c.end0);
        EXPECT_EQ(wall.EndOctant(1), c.end1);
    }
    // A mirrored corner's points lie mirrored: its end at octant 0 is at +x.
    const WallSegment corner = Piece(kStone, kCorner, true, 0, 0.0f, 0.0f);
    // A corner keeps its second end in points[2], where a straight piece has it in points[1].
    EXPECT_NEAR(corner.points[2].x, 1.3333f, 1e-3f);
    EXPECT_NEAR(corner.points[0].y, 1.3333f, 1e-3f);
}

TEST(WallSegmentTest, APieceLinksOnlyToOneAtLeastAsHighAndThick) {
    // The three stand 2.6667 m apart along x. Unrotated, end 0 looks towards +x and end 1 towards
    // -x, so the tall wall is at the stone wall's end 0 and the hedge at its end 1.
    WallSegment low = Piece(kStone, kStraight, false, 0, 10.0f, 10.0f);        // 1 m, 0.6 m
    WallSegment tall = Piece(kTallBrick, kStraight, false, 0, 12.6667f, 10.0f);  // 2.2 m, 0.5 m
    WallSegment hedge = Piece(kBocage, kStraight, false, 0, 7.3333f, 10.0f);    // 2.2 m, 1.0 m
    const std::vector<WallSegment*> all{&low, &tall, &hedge};
    for (WallSegment* w : all) w->LinkNeighbours(all);
    // The tall brick wall is thinner than the stone wall: no link either way.
    EXPECT_EQ(low.neighbours[0], nullptr);
    EXPECT_EQ(tall.neighbours[1], nullptr);
    // The hedge is higher and thicker than the stone wall: one way only.
    EXPECT_EQ(low.neighbours[1], &hedge);
    EXPECT_EQ(hedge.neighbours[0], nullptr);
    // The link is held by the stone wall and the hedge has none back, so the piece that holds the
    // link is the one that must be told to forget.
    low.ForgetNeighbour(&hedge);
    EXPECT_EQ(low.neighbours[1], nullptr);
}

TEST(WallSegmentTest, SegmentsHitTheWallBodyOnly) {
    WallSegment wall = Piece(kStone, kStraight, false, 0, 50.0f, 50.0f);
    std::vector<ModelHit> hits;
    // The second vector is the extent from the start, not the end point. The near face is at y =
    // 50 - 0.3 = 49.7, which is 4.7 m along a 10 m segment, hence t = 0.47. The far face adds no
    // second hit.
    const Segment through(Vector3(50.0f, 45.0f, 0.5f), Vector3(0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(wall.HitsSegment(through));
    ASSERT_TRUE(wall.IntersectSegment(through, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.y, 49.7f, 1e-3f);
    EXPECT_NEAR(hits[0].t, 0.47f, 1e-3f);
    // At z = 1.5 the segment still passes through the bounding sphere, which is centred at z = 2
    // with a radius of about 2.75, so the miss has to come from the test against the body.
    const Segment over(Vector3(50.0f, 45.0f, 1.5f), Vector3(0.0f, 10.0f, 0.0f));
    EXPECT_FALSE(wall.HitsSegment(over));
    EXPECT_FALSE(wall.IntersectSegment(over, hits));
    // A miss leaves the caller's list as it was, so hits of several pieces can be gathered in one
    // list.
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_TRUE(wall.Query(kQueryWall, nullptr));
    EXPECT_FALSE(wall.Query(kQueryPickable, nullptr));
    EXPECT_EQ(wall.Kind(), -1);
    // Sight: stone stops it, the hedge lets some through.
    EXPECT_TRUE(wall.blocksSight);
    EXPECT_EQ(wall.SightTransmission(), 0.0f);
    EXPECT_EQ(Piece(kBocage, kStraight, false, 0, 0, 0).SightTransmission(), 0.45f);
    wall.damage = 250.0f;
    // 250 being half means stone falls at 500; 900 would be 1.8 and is held to 1.
    EXPECT_FLOAT_EQ(wall.DamageFraction(), 0.5f);
    wall.damage = 900.0f;
    EXPECT_FLOAT_EQ(wall.DamageFraction(), 1.0f);
}

// ---- the record ----

std::vector<std::uint8_t> Bytes(MemoryStream& s) { return {s.Data(), s.Data() + s.Size()}; }

TEST(WallSegmentTest, RecordsComeBackAsTheyWere) {
    // Each field gets a value other than its default or zero, so one that is lost on the way shows
    // up.
    WallSegment bend(2, 1, kBocage, kBend, true, 3, Vector3(20.0f, 30.0f, 1.0f), nullptr);
    bend.destroyed = true;
    bend.damage = 123.5f;
    bend.location = 0x123456;
    MemoryStream written(256);
    bend.Write(written);
    written.Seek(0, 0);
    // Starts at a failure value, so kRead below proves that the reader set it.
    WallRecordResult why = WallRecordResult::kShort;
    const std::unique_ptr<WallSegment> read = WallSegment::ReadFromStream(written, nullptr, &why);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(why, WallRecordResult::kRead);
    // A record must be read to its last byte and no further, because in a list the next record
    // follows directly.
    EXPECT_EQ(written.Remaining(), 0u);
    EXPECT_EQ(read->wallType, kBocage);
    EXPECT_EQ(read->shape, kBend);
    EXPECT_TRUE(read->mirroredShape);
    EXPECT_EQ(read->rotation, 3);
    EXPECT_TRUE(read->destroyed);
    // With no map there is no location graph to hold the index to, so this large value is
    // accepted.
    EXPECT_EQ(read->location, 0x123456);
    EXPECT_EQ(read->subColumn, 2);
    EXPECT_EQ(read->subRow, 1);
    EXPECT_EQ(read->damage, 123.5f);
    // The points are rebuilt from the fields.
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(read->points[i].x, bend.points[i].x, 1e-5f) << i;
        EXPECT_NEAR(read->points[i].y, bend.points[i].y, 1e-5f) << i;
    }
    MemoryStream again(256);
    read->Write(again);
    // Equal bytes also cover stored fields that the checks above do not name.
    EXPECT_EQ(Bytes(again), Bytes(written));
}

TEST(WallSegmentTest, HostileRecordsAreRefusedWhole) {
    BattleMap map(1, 1, nullptr);
    map.BuildTileLocations({});  // 4 locations
    WallSegment good(0, 0, kStone, kStraight, false, 0, Vector3(4.0f, 4.0f, 0.0f), &map);
    MemoryStream base(256);
    good.Write(base);
    const std::vector<std::uint8_t> record = Bytes(base);
    // The bit group is followed by 8 bytes, the last four of them the damage, so its offset is
    // counted back from the end of the record.
    const std::size_t bits = record.size() - 8 - WallSegment::kBitBytes;
    // The bit group: 1 destroyed, 1 sight, 1 mirror, 2 rotation, 6 type,
    // 5 shape, 24 location.
    const auto withBits = [&](std::uint32_t type, std::uint32_t shape, std::uint32_t location) {
        std::vector<std::uint8_t> r = record;
        // Location takes bits 0 to 23, shape 24 to 28 and type 29 to 34; the flags and rotation
        // above them stay 0. The group is 40 bits wide, hence the 64-bit value.
        const std::uint64_t group = (std::uint64_t(type) << 29) | (std::uint64_t(shape) << 24) | location;
        // The highest byte goes first: type 7 with shape 1 and location 0 gives 00 E1 00 00 00.
        for (std::uint32_t i = 0; i < 5; ++i) r[bits + i] = static_cast<std::uint8_t>(group >> (32 - 8 * i));
        return r;
    };
    std::vector<std::uint8_t> nanDamage = record;
    // The damage float is stored low byte first, so the last two bytes make its top half 0x7FC0,
    // which is not a number whatever the lower half holds.
    nanDamage[nanDamage.size() - 1] = 0x7F;
    nanDamage[nanDamage.size() - 2] = 0xC0;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        WallRecordResult why;
    };
    const std::vector<Case> cases = {
        {"type 0", withBits(0, kStraight, 0), WallRecordResult::kBadType},
        {"type 7", withBits(7, kStraight, 0), WallRecordResult::kBadType},
        {"shape 0", withBits(kStone, 0, 0), WallRecordResult::kBadType},
        {"shape 6", withBits(kStone, 6, 0), WallRecordResult::kBadType},
        {"location past the graph", withBits(kStone, kStraight, 4), WallRecordResult::kBadLocation},
        {"damage not a number", nanDamage, WallRecordResult::kBadDamage},
        {"cut short", std::vector<std::uint8_t>(record.begin(), record.end() - 1), WallRecordResult::kShort},
    };
    // The unchanged record is taken, so each case fails for its own fault.
    {
        MemoryStream s(256);
        s.Write(record.data(), static_cast<std::uint32_t>(record.size()));
        s.Seek(0, 0);
        ASSERT_NE(WallSegment::ReadFromStream(s, &map), nullptr);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream s(256);
        s.Write(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        s.Seek(0, 0);
        // Starts at the success value, so a refusal that leaves the reason unset fails the check
        // below.
        WallRecordResult why = WallRecordResult::kRead;
        EXPECT_EQ(WallSegment::ReadFromStream(s, &map, &why), nullptr);
        EXPECT_EQ(why, c.why);
        // In a list, one bad piece refuses the list.
        MemoryStream list(512);
        // The good record comes first, so the empty result below shows that pieces already read
        // are dropped when a later one is refused.
        list.WriteU32(2);
        list.Write(record.data(), static_cast<std::uint32_t>(record.size()));
        list.Write(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        list.Seek(0, 0);
        std::vector<std::unique_ptr<WallSegment>> read;
        EXPECT_EQ(ReadWalls(list, &map, read), c.why);
        EXPECT_TRUE(read.empty());
    }
}

TEST(WallSegmentTest, WallListsAreHeldToTheEventIndexAndTheBytesLeft) {
    struct Case {
        std::uint32_t count;
        std::uint32_t bytes;
    };
    // More pieces than a wall event can name, and more than the bytes hold.
    const Case cases[] = {{32768, 32768 * WallSegment::kRecordBytesMin}, {0xFFFFFFFFu, 64}, {3, 2 * 50}};
    for (const Case& c : cases) {
        MemoryStream s(c.bytes + 8);
        s.WriteU32(c.count);
        // A zeroed record has type 0 and would be refused as kBadType, so kTooManyWalls shows that
        // the count is judged before any record is read.
        const std::vector<std::uint8_t> zeros(c.bytes, 0);
        s.Write(zeros.data(), c.bytes);
        s.Seek(0, 0);
        std::vector<std::unique_ptr<WallSegment>> read;
        EXPECT_EQ(ReadWalls(s, nullptr, read), WallRecordResult::kTooManyWalls) << c.count;
    }
    // A list written and read back.
    WallSegment a = Piece(kStone, kStraight, false, 0, 1, 1);
    WallSegment b = Piece(kBocage, kCorner, true, 2, 3, 1);
    MemoryStream s(512);
    // The null entry is neither counted nor written: two pieces come back, and the hedge moves up
    // to index 1.
    WriteWalls(s, {&a, nullptr, &b});
    s.Seek(0, 0);
    std::vector<std::unique_ptr<WallSegment>> read;
    ASSERT_EQ(ReadWalls(s, nullptr, read), WallRecordResult::kRead);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->wallType, kBocage);
    ResetWallBatches();
}

}  // namespace
