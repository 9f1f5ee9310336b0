// The building record and the start-of-turn snapshot: byte-exact round
// trips, the sizes of side and exit records, hostile records refused whole,
// and snapshots applied to the battle's buildings only when all are good.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/EditorStructure.h"
#include "platform/MemoryStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies everything written, wherever the stream's position is, so that whole records can be
// compared byte by byte.
Bytes Content(MemoryStream& s) { return Bytes(s.Data(), s.Data() + s.Size()); }

Bytes RecordOf(const Building& b) {
    MemoryStream s;
    b.Write(s);
    return Content(s);
}

// Reads from an exact-size copy, so a read past the end shows.
std::unique_ptr<Building> Read(const Bytes& bytes, BuildingRecordResult* why = nullptr, std::uint32_t* left = nullptr) {
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    // The cut-record test also passes zero bytes, for which data() may be null, so an empty record
    // writes nothing.
    if (!bytes.empty()) s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.Seek(0, 0);
    std::unique_ptr<Building> b = Building::ReadFromStream(s, why);
    // Set for refused records too. After a good read, 0 means that the reader took the whole
    // record and nothing is left over.
    if (left != nullptr) *left = s.Remaining();
    return b;
}

// A two-storey 8 m house with a roof level (grid 12 x 12): a door with its
// exit on the ground storey's side 0, one firing and one opening cell there,
// and wall damage on storey 1's side 2.
class BuildingRecord : public ::testing::Test {
protected:
    // 12 x 12 cells, one byte each in the record. The offsets below count on this size.
    static constexpr std::uint32_t kGridCells = 144;

    // The checks are EXPECT and not ASSERT because ASSERT returns from the function, which a
    // constructor does not allow.
    BuildingRecord() {
        EXPECT_TRUE(house.LayOutFootprint(1, 10, 12));
        EXPECT_TRUE(house.MakeLevels(2, 0, false));
        house.index = 17;
        house.firstLocation = 300;
        house.constructionClass = 2;
        house.variant = 4;
        // Strength and bounds are worked out from the fields set above, so these two calls come
        // after them.
        house.ComputeStrength();
        house.RefreshBounds();
        BuildingSide& door = house.storeys[0].sides[0];
        door.layout = 2;
        door.open = true;
        // The order is kind, cell x, cell y, location: a door exit at cell (6, 2) that leads to
        // location 5. The hostile cases below change these values one by one in the written
        // record.
        door.exits.push_back(BuildingExit{BuildingExit::kDoorSetting1, 6, 2, 5});
        door.firingCells.push_back({6, 3});
        door.openingCells.push_back({6, 2});
        // Wall damage above 0 makes a side's record 4 bytes longer. It sits on storey 1, behind
        // the whole ground storey in the record, so it does not move the offsets counted by F.
        house.storeys[1].sides[2].sideExtra = 12.5f;
        house.storeys[1].sides[1].balcony = 3;
        house.storeys[1].rubbleIds = {7, 9};
        // The size of the state part is measured and not written down as a number, so the offsets
        // below still fit when that part changes its length.
        MemoryStream state;
        house.WriteState(state);
        stateBytes = state.Size();
    }

    // Offsets in the record: S the scalar fields after the state, F the
    // ground storey's side 0.
    std::size_t S(std::size_t at) const { return stateBytes + at; }
    // 143 is the 139 bytes of fixed fields plus the u32 count of storey records; the ground
    // storey's 144 cells follow before its first side. F(1), the layout byte, is thus stateBytes +
    // 288.
    std::size_t F(std::size_t at) const { return stateBytes + 143 + kGridCells + at; }

    Building house{0};
    std::uint32_t stateBytes = 0;
};

// Comparing the second record with the first covers every written field at once. The single checks
// after it tell which part is wrong and look at what the record leaves out or the reader derives.
TEST_F(BuildingRecord, WriteReadWriteGivesTheSameBytes) {
    const Bytes first = RecordOf(house);
    // Both start with values that a good read must replace, so a reader that sets neither cannot
    // pass.
    std::uint32_t left = 1;
    BuildingRecordResult why = BuildingRecordResult::kShort;
    std::unique_ptr<Building> back = Read(first, &why, &left);
    ASSERT_NE(back, nullptr) << static_cast<int>(why);
    EXPECT_EQ(why, BuildingRecordResult::kRead);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(RecordOf(*back), first);

    EXPECT_EQ(back->index, 17);
    EXPECT_EQ(back->structureId, 0) << "not in the record";
    // Two storeys and the roof level.
    EXPECT_EQ(back->storeys.size(), 3u);
    EXPECT_EQ(back->storeys[0].sides[0].exits.at(0).location, 5);
    EXPECT_FLOAT_EQ(back->storeys[1].sides[2].sideExtra, 12.5f);
    EXPECT_EQ(back->storeys[1].sides[1].balcony, 3);
    EXPECT_EQ(back->storeys[1].rubbleIds, (std::vector<std::uint16_t>{7, 9}));
    EXPECT_EQ(back->storeys[0].cells->Values(), house.storeys[0].cells->Values());
    // The inverse is computed, the bounds and planes derived again.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(back->localToWorld.m[i], house.localToWorld.m[i], 1e-4f) << i;
    // The position is expected back exactly, unlike the inverse above, where rounding is allowed
    // for.
    EXPECT_EQ(back->position, house.position);
    EXPECT_NEAR(back->sidePlanes[1].normal.x, 1.0f, 1e-6f);
}

TEST_F(BuildingRecord, SideAndExitRecordsTakeTheirFixedSizes) {
    // A building with no exits, cells to fire from, damage or rubble gives the shortest side
    // records. Each addition below is then measured against that one size.
    Building bare;
    ASSERT_TRUE(bare.LayOutFootprint(1, 0, 0));
    ASSERT_TRUE(bare.MakeLevels(1, 7, false));  // one level, no roof level
    bare.RefreshBounds();
    MemoryStream state;
    bare.WriteState(state);
    // Fixed fields 139 bytes, u32 count, one storey of cells, four 8-byte
    // sides and the rubble count.
    const std::size_t plain = state.Size() + 139 + 4 + kGridCells + 4 * 8 + 4;
    EXPECT_EQ(RecordOf(bare).size(), plain);

    bare.storeys[0].sides[1].sideExtra = 3.0f;
    EXPECT_EQ(RecordOf(bare).size(), plain + 4) << "12 bytes with wall damage";
    // Damage of 0 or less is not kept as such: it takes no bytes and comes back as 0, so -3 does
    // not survive the round trip.
    bare.storeys[0].sides[1].sideExtra = -3.0f;
    EXPECT_EQ(RecordOf(bare).size(), plain) << "no value for damage of 0 or less";
    std::unique_ptr<Building> back = Read(RecordOf(bare));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->storeys[0].sides[1].sideExtra, 0.0f);

    bare.storeys[0].sides[3].exits.push_back(BuildingExit{BuildingExit::kHole, 2, 6, 44});
    const Bytes withExit = RecordOf(bare);
    // 19 bytes: one for the kind, two for the cell, four for the location and twelve of padding.
    // The damage on side 1 is still below 0 here and adds nothing.
    ASSERT_EQ(withExit.size(), plain + 19);
    // The exit: kind, cell x, y, i32 location, then 12 zero bytes.
    const std::size_t exitAt = state.Size() + 143 + kGridCells + 3 * 8 + 6;
    EXPECT_EQ(withExit[exitAt], 3);
    EXPECT_EQ(withExit[exitAt + 1], 2);
    EXPECT_EQ(withExit[exitAt + 2], 6);
    // The location is stored low byte first, so 44 is all in this byte.
    EXPECT_EQ(withExit[exitAt + 3], 44);
    EXPECT_TRUE(std::all_of(withExit.begin() + static_cast<long>(exitAt) + 7, withExit.begin() + static_cast<long>(exitAt) + 19,
                            [](std::uint8_t v) { return v == 0; }));
    Bytes padded = withExit;
    padded[exitAt + 10] = 0x5a;  // the padding is skipped, not read
    EXPECT_NE(Read(padded), nullptr);
}

TEST_F(BuildingRecord, ARecordWithNoStoreyRecordsReadsNoGrids) {
    // The level count and the number of storey records have to agree, so both become 0. The record
    // is cut after the fixed fields and a u32 count of 0 is put behind them. The two storeys named
    // in the fixed fields may stay.
    Bytes bytes = RecordOf(house);
    bytes[S(9)] = 0;  // levels
    bytes.resize(S(139));
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    std::unique_ptr<Building> b = Read(bytes);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->storeys.empty());
    EXPECT_EQ(b->StoreyLocation(0), nullptr);
}

// Each case overwrites a few bytes of one good record and expects no building and one certain
// reason. The untouched record is read first, so a refusal can only come from the changed bytes.
TEST_F(BuildingRecord, HostileRecordsAreRefusedWhole) {
    const Bytes good = RecordOf(house);
    ASSERT_NE(Read(good), nullptr);
    using R = BuildingRecordResult;
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
        R why;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Floats are put in as their raw bytes, since the cases patch the record bytewise.
    std::uint8_t nanBytes[4];
    std::memcpy(nanBytes, &nan, 4);
    const float far = 2.0e5f, tall = 200.0f;
    std::uint8_t farBytes[4], tallBytes[4];
    std::memcpy(farBytes, &far, 4);
    std::memcpy(tallBytes, &tall, 4);
    // Multi-byte values are low byte first and signed bytes wrap: {0x00, 0x10} is 4096 and 0xf4 is
    // 244 - 256 = -12. Some limits follow from the house: cells run from 0 to 11, so 12 is off the
    // grid; a margin of 6 leaves 12 - 2 * 6 = 0 cells; 4 levels exceed two storeys and a roof. The
    // balcony sits above the two lowest bits of its byte, hence the shift. F(55) is the rubble
    // count: 31 bytes for side 0, which has one exit and two cells, and 3 * 8 for the others.
    const Case cases[] = {
        {"index 4096", S(0), {0x00, 0x10}, R::kBadIndex},
        {"index -1", S(0), {0xff, 0xff}, R::kBadIndex},
        {"type 0", S(2), {0}, R::kBadRow},
        {"type 14", S(2), {14}, R::kBadRow},
        {"damage state 5", S(6), {5}, R::kBadRow},
        {"roof type 8", S(7), {8}, R::kBadRow},
        {"roof type -1", S(7), {0xff}, R::kBadRow},
        {"construction class 4", S(14), {4}, R::kBadRow},
        {"no storeys", S(8), {0}, R::kBadStoreys},
        {"16 storeys", S(8), {16}, R::kBadStoreys},
        {"levels past storeys and roof", S(9), {4}, R::kBadStoreys},
        {"negative levels", S(9), {0xff}, R::kBadStoreys},
        {"grid width 0", S(10), {0}, R::kBadGrid},
        {"grid depth 64", S(11), {64}, R::kBadGrid},
        {"grid width -12", S(10), {0xf4}, R::kBadGrid},
        {"margin that leaves no footprint", S(12), {6}, R::kBadGrid},
        {"negative margin", S(12), {0xfe}, R::kBadGrid},
        {"strength not a number", S(19), {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]}, R::kNotFinite},
        {"storey height 0", S(35), {0, 0, 0, 0}, R::kNotFinite},
        {"storey height 200 m", S(35), {tallBytes[0], tallBytes[1], tallBytes[2], tallBytes[3]}, R::kNotFinite},
        {"corner 200 km away", S(55), {farBytes[0], farBytes[1], farBytes[2], farBytes[3]}, R::kOutsideWorld},
        {"stair cell off the grid", S(41), {12}, R::kBadCell},
        {"matrix not a number", S(103), {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]}, R::kNotFinite},
        {"more storey records than levels can be", S(139), {4, 0, 0, 0}, R::kBadStoreys},
        {"fewer storey records than levels", S(139), {2, 0, 0, 0}, R::kBadStoreys},
        {"layout 32", F(1), {32}, R::kBadSide},
        {"layout 255 (not -1)", F(1), {0xff}, R::kBadSide},
        {"balcony 11", F(0), {11 << 2}, R::kBadSide},
        {"exit count past the bytes", F(2), {0xff, 0xff, 0, 0}, R::kBadCount},
        {"exit kind 5", F(6), {5}, R::kBadExit},
        {"exit kind -1", F(6), {0xff}, R::kBadExit},
        {"exit cell x off the grid", F(7), {12}, R::kBadCell},
        {"exit cell y off the grid", F(8), {200}, R::kBadCell},
        {"exit location -2", F(9), {0xfe, 0xff, 0xff, 0xff}, R::kBadExit},
        {"exit location past 24 bits", F(9), {0, 0, 0, 1}, R::kBadExit},
        {"firing count past the bytes", F(25), {255}, R::kBadCount},
        {"firing cell off the grid", F(27), {12}, R::kBadCell},
        {"opening cell off the grid", F(29), {40}, R::kBadCell},
        {"rubble count past the bytes", F(55), {0, 0, 1, 0}, R::kBadCount},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        // The patch must lie inside the record, or the copy below would write past its end.
        ASSERT_LE(c.at + c.bytes.size(), bad.size()) << c.what;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
        // Starts as success, so the refusal has to set the reason itself.
        BuildingRecordResult why = R::kRead;
        EXPECT_EQ(Read(bad, &why), nullptr) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
    // The sign-extended fields that are only looks stay as read.
    Bytes odd = good;
    // 0xfb is 251 - 256 = -5. No style limit is applied to it in this test.
    odd[S(4)] = 0xfb;  // facade style -5
    std::unique_ptr<Building> kept = Read(odd);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->facadeStyle, -5);
    // This change is added to the one above, so the record read here holds both.
    odd[S(13)] = 7;  // any non-zero byte is true
    EXPECT_TRUE(Read(odd)->stairsAlongY);
}

// Tries every length from 0 to one byte less than the whole, so a cut inside any field or between
// two of them is covered. The stream has exactly that many bytes, so a missing length check shows.
TEST_F(BuildingRecord, EveryCutRecordIsRefused) {
    const Bytes good = RecordOf(house);
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(Read(Bytes(good.begin(), good.begin() + static_cast<long>(n))), nullptr) << n;
    }
}

TEST(BuildingSideSpecRecord, TwoSignExtendedBytes) {
    MemoryStream s;
    BuildingSideSpec{30, 4}.Write(s);
    BuildingSideSpec{-3, 10}.Write(s);
    ASSERT_EQ(s.Size(), 4u);
    s.Seek(0, 0);
    BuildingSideSpec a, b, c;
    ASSERT_TRUE(a.Read(s));
    ASSERT_TRUE(b.Read(s));
    EXPECT_EQ(a.layout, 30);
    EXPECT_EQ(a.balcony, 4);
    EXPECT_EQ(std::int32_t{b.layout}, -3);
    // The stream is at its end by now. The third read must fail and leave the spec as it was,
    // without storing half a value.
    c.layout = 9;
    EXPECT_FALSE(c.Read(s));
    EXPECT_EQ(c.layout, 9);
}

// ---- snapshots ----

// The battle's side of a snapshot: buildings by index and the two lists.
class FakeBuildingLists final : public BattleQueries {
public:
    // Puts itself in as the global battle while it lives. The destructor sets null and does not
    // bring back an earlier one, so only one may exist at a time.
    FakeBuildingLists() { gBattleQueries = this; }
    ~FakeBuildingLists() { gBattleQueries = nullptr; }
    Building* BuildingAtGroundPoint(float, float, bool) override { return nullptr; }
    // An index outside the list gives null. The tests of unknown buildings rest on this answer.
    Building* BuildingByIndex(std::int32_t index) override {
        return index >= 0 && static_cast<std::size_t>(index) < all.size() ? all[static_cast<std::size_t>(index)] : nullptr;
    }
    Building* BuildingAt(const Vector3&, bool) override { return nullptr; }
    // Moves the building from one list to the end of the other. If it is not in the list it should
    // leave, nothing changes and the answer is false. A building brought back goes to the end, so
    // the order can differ from before.
    bool SetBuildingCollapsed(Building* b, bool collapsed) override {
        std::vector<Building*>& from = collapsed ? standing : fallen;
        std::vector<Building*>& to = collapsed ? fallen : standing;
        auto at = std::find(from.begin(), from.end(), b);
        if (at == from.end()) return false;
        from.erase(at);
        to.push_back(b);
        return true;
    }
    int PhaseStage() const override { return 0; }
    float ZoomFactor() const override { return 1.0f; }

    // The pointers are not owned; the buildings belong to the fixture.
    std::vector<Building*> all, standing, fallen;
};

class BuildingSnapshot : public ::testing::Test {
protected:
    BuildingSnapshot() {
        for (std::int32_t i = 0; i < 2; ++i) {
            // The houses stand 4 units, 16 m, apart, so the two 8 m footprints do not overlap.
            EXPECT_TRUE(houses[i].LayOutFootprint(1, 4 * i, 0));
            EXPECT_TRUE(houses[i].MakeLevels(2, 0, false));
            houses[i].index = i;
            lists.all.push_back(&houses[i]);
            lists.standing.push_back(&houses[i]);
        }
    }
    // Writes the standing list alone; a building already on the fallen list would have no record
    // here.
    Bytes Snapshots() {
        MemoryStream s;
        WriteBuildingSnapshots(s, lists.standing);
        return Content(s);
    }
    static BuildingRecordResult ReadAll(const Bytes& bytes) {
        MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
        s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        s.Seek(0, 0);
        return ReadBuildingSnapshots(s);
    }

    // Members are destroyed in reverse order, so the houses go first and the global battle is
    // still there while they do.
    FakeBuildingLists lists;
    Building houses[2];
};

TEST_F(BuildingSnapshot, EveryFiveBitLayoutAndTheOpenFlagComeBack) {
    Building& b = houses[0];
    for (std::int32_t layout = 0; layout < 32; ++layout) {
        b.storeys[1].sides[3].layout = layout;
        b.storeys[1].sides[3].open = (layout & 1) != 0;
        MemoryStream s;
        b.WriteSnapshot(s);
        // One byte for the damage state, then one for each of the four sides on three levels, 13
        // in all. Layout and open flag share a side's byte, which leaves five bits, 0 to 31, for
        // the layout.
        ASSERT_EQ(s.Size(), 1u + 3u * 4u);
        // Both values are spoilt before the read. The flag is turned round for every layout, so
        // even layout 5, which looks unchanged here, shows whether the snapshot was applied.
        b.storeys[1].sides[3].layout = 5;
        b.storeys[1].sides[3].open = (layout & 1) == 0;
        s.Seek(0, 0);
        ASSERT_EQ(b.ReadSnapshot(s), BuildingRecordResult::kRead);
        EXPECT_EQ(b.storeys[1].sides[3].layout, layout);
        EXPECT_EQ(b.storeys[1].sides[3].open, (layout & 1) != 0);
    }
}

TEST_F(BuildingSnapshot, TheListRestoresStateAndBringsBuildingsBackToTheStandingList) {
    houses[1].storeys[0].sides[2].layout = kRubbleHoleLayout;
    houses[1].damageState = 2;
    const Bytes saved = Snapshots();
    // An i16 count, then for each house an i16 index, the state byte and twelve side bytes: 2 + 2
    // * 15 = 32.
    ASSERT_EQ(saved.size(), 2u + 2u * (2u + 1u + 12u));

    // Later in the turn it collapsed, and its pieces are still falling.
    houses[1].storeys[0].sides[2].layout = 1;
    houses[1].damageState = 4;
    houses[1].collapsePieces = std::make_unique<BuildingCollapse>();
    ASSERT_TRUE(lists.SetBuildingCollapsed(&houses[1], true));
    ASSERT_EQ(ReadAll(saved), BuildingRecordResult::kRead);
    EXPECT_EQ(houses[1].damageState, 2);
    EXPECT_EQ(houses[1].storeys[0].sides[2].layout, kRubbleHoleLayout);
    // House 1 was taken out and put back at the end, which is also where it started, so the order
    // is the same.
    EXPECT_EQ(lists.standing, (std::vector<Building*>{&houses[0], &houses[1]}));
    EXPECT_TRUE(lists.fallen.empty());
    EXPECT_EQ(houses[1].collapsePieces, nullptr) << "a standing building has no collapse under way";
}

TEST_F(BuildingSnapshot, AnUnknownOrDamagedRecordChangesNoBuilding) {
    houses[0].storeys[0].sides[0].layout = 9;
    houses[1].storeys[0].sides[0].layout = 9;
    const Bytes saved = Snapshots();
    houses[0].storeys[0].sides[0].layout = 1;
    houses[1].storeys[0].sides[0].layout = 1;

    Bytes unknown = saved;
    // Records take 15 bytes and follow the two count bytes, so 2 + 15 is the low byte of the
    // second record's index.
    unknown[2 + 15] = 7;  // the second record names building 7
    EXPECT_EQ(ReadAll(unknown), BuildingRecordResult::kNoBuilding);
    Bytes badState = saved;
    // Two bytes further, behind the index, is the damage state.
    badState[2 + 15 + 2] = 9;
    EXPECT_EQ(ReadAll(badState), BuildingRecordResult::kBadRow);
    EXPECT_EQ(ReadAll(Bytes(saved.begin(), saved.end() - 1)), BuildingRecordResult::kShort);
    Bytes tooMany = saved;
    // The count now says 64 while only two records follow.
    tooMany[0] = 0x40;
    EXPECT_EQ(ReadAll(tooMany), BuildingRecordResult::kBadCount);
    Bytes negative = saved;
    // This is the count's high byte; 0x80 sets the sign, so the count is negative.
    negative[1] = 0x80;
    EXPECT_EQ(ReadAll(negative), BuildingRecordResult::kBadCount);
    // In the cases with an unknown building and a bad state the first record is good. That it
    // still was not applied shows that the whole list is checked before any building changes.
    EXPECT_EQ(houses[0].storeys[0].sides[0].layout, 1) << "the first record was not applied";
    EXPECT_EQ(houses[1].storeys[0].sides[0].layout, 1);

    // A single record has no count in front: the index 5 comes first, and only buildings 0 and 1
    // exist.
    MemoryStream one;
    one.WriteI16(5);
    houses[0].WriteSnapshot(one);
    one.Seek(0, 0);
    EXPECT_EQ(ReadBuildingSnapshot(one), BuildingRecordResult::kNoBuilding);
}

}  // namespace
