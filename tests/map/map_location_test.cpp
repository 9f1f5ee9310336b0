// Locations: the saved record and its refusals, packed map positions, and
// the queries on one location (concealment with trees, walls toward a
// heading, crew-weapon access, ground points, ground cover, link edits).
#include "map/MapLocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/Battle.h"
#include "gfx/Capsule.h"
#include "gfx/Sphere.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/CrewWeapon.h"
#include "map/LocationGrid.h"
#include "map/MapPosition.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/Tree.h"

namespace {

// The records these tests write themselves are in the current layout, so they are read back with
// this version. The old-format test passes 9 and 10 instead.
constexpr std::int32_t kVersion = 52;

// The point is kept in whole metres over the map, eight to a tile: block 5 with dx 7 gives 5 * 8 +
// 7 = 47. Keep dx and dy within 0 to 7, since a record holds only the offset in the tile and
// refuses 8. Partner, links, trees and building stay at their defaults.
MapLocation Ground(std::uint32_t index, std::uint16_t bx, std::uint16_t by, std::int32_t dx, std::int32_t dy) {
    MapLocation l;
    l.index = index;
    l.blockX = bx;
    l.blockY = by;
    l.pointX = bx * 8 + dx;
    l.pointY = by * 8 + dy;
    l.type = 6;
    return l;
}

// Adds one direction only; a two-way link takes a second call on the other location. The count is
// not checked against the array, so callers keep to 17 links, the longest list built here.
void AddLink(MapLocation& l, std::uint32_t target, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    LocationLink& link = l.links[l.linkCount++];
    link.target = target;
    link.cost[0] = a;
    link.cost[1] = b;
    link.cost[2] = c;
}

// Compares what a record must bring back unchanged. Points, buildings and trees are left to the
// caller, because a storey's building returns as a number and trees do not return at all. The loop
// stops at the shorter list, so a wrong count is reported without reading links that one side
// lacks.
void ExpectSame(const MapLocation& a, const MapLocation& b) {
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.blockX, b.blockX);
    EXPECT_EQ(a.blockY, b.blockY);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.partner, b.partner);
    EXPECT_EQ(a.linkCount, b.linkCount);
    for (int i = 0; i < a.linkCount && i < b.linkCount; ++i) {
        EXPECT_EQ(a.links[i].target, b.links[i].target) << i;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(a.links[i].cost[c], b.links[i].cost[c]) << i;
    }
}

// The stream has to be cut and rewound after writing, so that reading starts at the first byte and
// Remaining counts only what was written.
void Fill(MemoryStream& s, const std::function<void(MemoryStream&)>& write) {
    write(s);
    s.CutAndRewind();
}

TEST(MapLocationRecord, RoundTripsOpenGroundAlternatePairsAndStoreys) {
    Building house(41);
    // Block 4095 is the largest that the record's 12 bits hold. The other two share tile 5, 6, as
    // an alternate pair does, and name each other as partners below.
    std::vector<MapLocation> list = {Ground(0, 4095, 12, 3, 7), Ground(1, 5, 6, 0, 0), Ground(2, 5, 6, 7, 2)};
    list[1].partner = 2;
    list[2].partner = 1;
    AddLink(list[0], 2, 1, 2, 255);
    // 17 links need the five-bit count, as four bits end at 15. Targets i % 3 repeat and include
    // the location's own index 1, so the reader must accept both.
    for (std::uint32_t i = 0; i < 17; ++i) AddLink(list[1], i % 3, static_cast<std::uint8_t>(i), 9, 200);
    MapLocation storey = Ground(3, 5, 6, 0, 0);
    storey.type = kStoreyTerrainType;
    storey.building = &house;
    AddLink(storey, 1, 11, 255, 255);
    list.push_back(storey);
    list[0].trees[0] = nullptr;
    // A tree count with a null first tree shows that writing neither follows the tree pointers nor
    // stores the count.
    list[0].treeCount = 2;

    MemoryStream s;
    Fill(s, [&](MemoryStream& m) { WriteLocations(m, list); });
    std::vector<MapLocation> read;
    ASSERT_TRUE(ReadLocations(s, kVersion, read));
    // Nothing left over means the reader took exactly the bytes the writer put out, which equal
    // fields alone would not prove.
    EXPECT_EQ(s.Remaining(), 0u);
    ASSERT_EQ(read.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) ExpectSame(read[i], list[i]);
    EXPECT_EQ(read[0].pointX, 4095 * 8 + 3);
    EXPECT_EQ(read[0].pointY, 12 * 8 + 7);
    EXPECT_EQ(read[0].treeCount, 0);  // trees are attached again later
    EXPECT_EQ(read[2].pointX, 47);
    // Building 41 is stored as 41 + 1 = 42, which leaves 0 to mean no building. The pointer stays
    // null on reading until ResolveBuilding looks the number up.
    EXPECT_EQ(read[3].storedBuilding, 42);
    EXPECT_EQ(read[3].building, nullptr);
    EXPECT_EQ(read[3].partner, -1);
}

TEST(MapLocationRecord, IndicesWidenTo24BitsFrom65536Locations) {
    // The width follows the number of locations, not the value written: with 65536 locations the
    // highest index, 65535, would still fit 16 bits but is written in 24.
    for (const std::uint32_t count : {65535u, 65536u, 70000u}) {
        MapLocation l = Ground(count - 1, 3, 3, 1, 1);
        l.partner = static_cast<std::int32_t>(count - 2);
        AddLink(l, count - 3, 1, 1, 1);
        MemoryStream s;
    Fill(s, [&](MemoryStream& m) { l.Write(m, count); });
        const std::uint32_t indexBytes = count < MapLocation::kWideIndexCount ? 2 : 3;
        // In order: flags, blocks and link count (4 bytes), own index, type, partner, point, then
        // one link's target and three costs. That is 15 bytes with narrow indices and 18 with wide
        // ones.
        EXPECT_EQ(s.Size(), 4 + indexBytes + 1 + indexBytes + 1 + indexBytes + 3) << count;
        MapLocation r;
        ASSERT_TRUE(r.Read(s, kVersion, count)) << count;
        ExpectSame(r, l);
    }
}

TEST(MapLocationRecord, OldFormatsHoldTheLinkCountInFourBits) {
    // 1 + 1 + 1 + 12 + 12 + 4 = 31 bits in 4 bytes; then the index, type,
    // point and one link.
    MemoryStream s;
    s.WriteBits(0, 3);
    s.WriteBits(9, 12);
    s.WriteBits(10, 12);
    // Four bits for the link count, where the current layout has five. The flush then pads the 31
    // bits to whole bytes, so the index starts on a byte.
    s.WriteBits(1, 4);
    s.FlushBits();
    s.WriteU16(0);
    s.WriteU8(6);
    // The point's offsets in its tile, x 2 and y 5, share one byte. With block 10 the y comes back
    // as 10 * 8 + 5 = 85.
    s.WriteBits(2, 4);
    s.WriteBits(5, 4);
    s.FlushBits();
    s.WriteU16(1);
    s.WriteU8(3);
    s.WriteU8(4);
    s.WriteU8(5);
    s.CutAndRewind();
    MapLocation l;
    ASSERT_TRUE(l.Read(s, 9, 2));
    EXPECT_EQ(l.blockX, 9);
    EXPECT_EQ(l.blockY, 10);
    EXPECT_EQ(l.linkCount, 1);
    EXPECT_EQ(l.links[0].target, 1u);
    EXPECT_EQ(l.links[0].cost[2], 5);
    EXPECT_EQ(l.pointY, 85);
    // The same bytes in a current file put the link count's last bit off.
    s.Seek(0, 0);
    // Misreading may show either as a refusal or as bytes left over, so both are accepted. Read
    // stands first because Remaining means something only after it.
    EXPECT_FALSE(MapLocation().Read(s, 10, 2) && s.Remaining() == 0);
}

// Each case breaks one rule and keeps the rest of its record valid, so a refusal can be put down
// to that rule. All are read as part of a list of 4 locations, which makes 0 to 3 the valid
// indices.
TEST(MapLocationRecord, DamagedRecordsAreRefusedWhole) {
    struct Case {
        const char* what;
        std::function<void(MemoryStream&)> write;
    };
    // 3 flag bits, two 12-bit blocks and a 5-bit link count fill 32 bits exactly. The blocks are
    // 2, 2, unlike the 9, 9 of the location being read into, so a partly applied header would
    // show.
    auto header = [](MemoryStream& m, bool partner, bool storey, std::uint32_t links) {
        m.WriteBits(partner ? 1 : 0, 1);
        m.WriteBits(storey ? 1 : 0, 1);
        m.WriteBits(0, 1);
        m.WriteBits(2, 12);
        m.WriteBits(2, 12);
        m.WriteBits(links, 5);
        m.FlushBits();
    };
    // Four bits can hold 0 to 15, but a tile is only 8 cells wide, which is why an offset of 8 can
    // be written at all.
    auto point = [](MemoryStream& m, std::uint32_t x, std::uint32_t y) {
        m.WriteBits(x, 4);
        m.WriteBits(y, 4);
        m.FlushBits();
    };
    const Case cases[] = {
        {"18 links", [&](MemoryStream& m) {
             // One more than the 17 links that the round trip accepts. All 18 follow in full, so
             // the count is at fault and not a short stream.
             header(m, false, false, 18);
             m.WriteU16(0);
             m.WriteU8(6);
             point(m, 1, 1);
             for (int i = 0; i < 18; ++i) {
                 m.WriteU16(1);
                 m.WriteU8(1); m.WriteU8(1); m.WriteU8(1);
             }
         }},
        {"own index", [&](MemoryStream& m) {
             header(m, false, false, 0);
             // Index 4 is the first one past a list of 4.
             m.WriteU16(4);
             m.WriteU8(6);
             point(m, 1, 1);
         }},
        {"partner index", [&](MemoryStream& m) {
             header(m, true, false, 0);
             m.WriteU16(0);
             m.WriteU8(6);
             // The partner's index comes between the type and the point, and only when the partner
             // flag is set.
             m.WriteU16(4);
             point(m, 1, 1);
         }},
        {"link target", [&](MemoryStream& m) {
             header(m, false, false, 1);
             m.WriteU16(0);
             m.WriteU8(6);
             point(m, 1, 1);
             m.WriteU16(7);
             m.WriteU8(1); m.WriteU8(1); m.WriteU8(1);
         }},
        {"storey of ground type", [&](MemoryStream& m) {
             header(m, false, true, 0);
             m.WriteU16(0);
             m.WriteU8(6);
             // A storey carries its building's number where open ground has its point. The number
             // 3 is a possible one, so only the ground type 6 contradicts the storey flag.
             m.WriteU16(3);
         }},
        {"storey without building", [&](MemoryStream& m) {
             header(m, false, true, 0);
             m.WriteU16(0);
             m.WriteU8(kStoreyTerrainType);
             m.WriteU16(0);
         }},
        {"point outside its tile", [&](MemoryStream& m) {
             header(m, false, false, 0);
             m.WriteU16(0);
             m.WriteU8(6);
             point(m, 8, 1);
         }},
        {"cut in a link", [&](MemoryStream& m) {
             header(m, false, false, 1);
             m.WriteU16(0);
             m.WriteU8(6);
             point(m, 1, 1);
             m.WriteU16(1);
             // Only the first of the link's three costs is there.
             m.WriteU8(1);
         }},
    };
    for (const Case& c : cases) {
        MemoryStream s;
    Fill(s, c.write);
        // Starts with recognisable contents, block 9 and one link, so that a refused read can be
        // seen to leave them alone.
        MapLocation l = Ground(1, 9, 9, 1, 1);
        AddLink(l, 0, 3, 3, 3);
        EXPECT_FALSE(l.Read(s, kVersion, 4)) << c.what;
        EXPECT_EQ(l.blockX, 9) << c.what;  // unchanged
        EXPECT_EQ(l.linkCount, 1) << c.what;
    }
}

TEST(MapLocationRecord, ListsAreRefusedWhole) {
    std::vector<MapLocation> good = {Ground(0, 1, 1, 1, 1), Ground(1, 2, 1, 1, 1)};
    AddLink(good[0], 1, 1, 1, 1);
    // Stands in the output before the refused reads and must survive all three of them.
    std::vector<MapLocation> out = {Ground(0, 7, 7, 0, 0)};
    // A count far beyond the bytes.
    MemoryStream big;
    // Only the count is written, with no record behind it.
    Fill(big, [](MemoryStream& m) { m.WriteU32(0x7fffffff); });
    EXPECT_FALSE(ReadLocations(big, kVersion, out));
    // Records out of order: an own index that is not its position.
    std::vector<MapLocation> swapped = {good[1], good[0]};
    MemoryStream s;
    Fill(s, [&](MemoryStream& m) { WriteLocations(m, swapped); });
    // Both records are sound in themselves; the list is refused because the first one says index 1
    // at position 0.
    EXPECT_FALSE(ReadLocations(s, kVersion, out));
    // Cut short in the last record.
    MemoryStream full;
    Fill(full, [&](MemoryStream& m) { WriteLocations(m, good); });
    MemoryStream cut;
    // The byte dropped is the last record's point, since that location has no links after it.
    cut.Write(full.Data(), full.Size() - 1);
    cut.CutAndRewind();
    EXPECT_FALSE(ReadLocations(cut, kVersion, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].blockX, 7);
    // The same bytes uncut are accepted, which ties the last refusal to the missing byte. The size
    // of 2 rather than 3 then shows that the old contents are replaced, not added to.
    full.Seek(0, 0);
    EXPECT_TRUE(ReadLocations(full, kVersion, out));
    EXPECT_EQ(out.size(), 2u);
}

TEST(MapPositions, OpenGroundAndInteriorPositions) {
    Battle battle(0);
    auto* house = new Building;
    ASSERT_TRUE(house->LayOutFootprint(1, 10, 10));
    ASSERT_TRUE(house->MakeLevels(2, 0, false));
    house->RefreshBounds();
    house->SetBaseHeight(3.0f);
    ASSERT_TRUE(battle.AddBuilding(house));

    const struct {
        std::uint32_t packed;
        bool interior;
        float x, y;
    } ground[] = {
        {(1234u << 15) | 4321u, false, 1234.0f, 4321.0f},
        {0xC0000000u | (5u << 15) | 6u, false, float(0x18005u), 6.0f},  // both top bits: open ground
        {0x7fffffffu, false, 65535.0f, 32767.0f},
    };
    // Open ground has y in the low 15 bits and x in all the bits above: 0xC0000000 >> 15 is
    // 0x18000, and with the 5 that gives 0x18005. These positions carry no height, so z must keep
    // the 9 it had.
    for (const auto& c : ground) {
        Vector3 p{0.0f, 0.0f, 9.0f};
        EXPECT_EQ(UnpackMapPosition(c.packed, p), c.interior);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.z, 9.0f);
    }
    // A cell packed on storey 1 comes back at its centre on the storey floor.
    float x = 0, y = 0;
    // The world point of cell 4, 6 is packed and must come back as the same point, so this relies
    // on CellToWorld giving the cell's centre.
    house->CellToWorld(4, 6, x, y);
    const std::uint32_t packed = house->PackedInteriorPosition(x, y, 1);
    Vector3 p;
    EXPECT_TRUE(UnpackMapPosition(packed, p));
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    // Base height 3 plus one storey of 2.5.
    EXPECT_NEAR(p.z, 3.0f + 2.5f, 1e-4f);
    // An index the battle does not have leaves the point.
    p = Vector3{1.0f, 2.0f, 3.0f};
    // The result tells the kind of position, not whether the building was found: it is still true
    // here, and only the untouched point shows that nothing was looked up.
    EXPECT_TRUE(UnpackMapPosition(packed | (7u << 18), p));
    EXPECT_EQ(p, (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST(MapLocationQueries, StoreysResolveAndKnowTheirRoof) {
    Battle battle(0);
    auto* house = new Building;
    ASSERT_TRUE(house->LayOutFootprint(1, 10, 10));
    ASSERT_TRUE(house->MakeLevels(2, 0, false));  // storeys 0, 1 and the roof level
    house->RefreshBounds();
    // A storey's number is its location index less this one: 22 - 20 = 2, the roof, and 21 - 20 =
    // 1, the storey beneath it.
    house->firstLocation = 20;
    ASSERT_TRUE(battle.AddBuilding(house));
    MapLocation roof = Ground(22, 5, 5, 0, 0);
    roof.type = kStoreyTerrainType;
    // Stored numbers count from 1, so this is the battle's first building, index 0.
    roof.storedBuilding = 1;
    EXPECT_TRUE(roof.ResolveBuilding());
    EXPECT_EQ(roof.building, house);
    EXPECT_EQ(roof.StoreyIndex(), 2);
    EXPECT_TRUE(roof.IsOnRoof());
    MapLocation first = roof;
    first.index = 21;
    EXPECT_FALSE(first.IsOnRoof());
    MapLocation lost = roof;
    // The copy was made after roof had been resolved, so its pointer is cleared for the failed
    // lookup to be seen.
    lost.building = nullptr;
    lost.storedBuilding = 5;
    EXPECT_FALSE(lost.ResolveBuilding());
    EXPECT_EQ(Ground(3, 1, 1, 0, 0).StoreyIndex(), 0);

    // A storey's ground point is its storey point toward the given point.
    Vector3 p;
    // The point lies far outside the house, so the answer must be drawn toward its east side
    // without leaving the building for the point itself.
    const Vector3 east{100.0f, 43.5f, 0.0f};
    first.GroundPoint(p, &east);
    EXPECT_GT(p.x, 45.0f);
    // This house was given no base height, so storey 1 lies at one storey height.
    EXPECT_FLOAT_EQ(p.z, 2.5f);
    EXPECT_EQ(&first.GroundTypeRecord(nullptr), &kTerrainTypes[18]);
    EXPECT_FLOAT_EQ(first.Concealment(), house->Concealment());
}

// Only the cover value matters to these tests; the other answers are neutral ones that the
// interface demands.
struct FakeTree final : LocationTree {
    explicit FakeTree(float v) : value(v) {}
    float CoverValue() const override { return value; }
    const Sphere& SightBounds() const override { return sphere; }
    const Capsule& TrunkCapsule() const override { return trunk; }
    float SightFactor() const override { return 1.0f; }
    float FallProgress() const override { return 0.0f; }
    float BaseX() const override { return 0.0f; }
    float BaseY() const override { return 0.0f; }
    void StartFall(float) override {}
    bool AdvanceFall(float, bool& crossedHalf) override {
        crossedHalf = false;
        return false;
    }
    float ClampToTrunkHeight(float z) const override { return z; }
    float value;
    Sphere sphere{Vector3{0.0f, 0.0f, 0.0f}, 0.0f};
    Capsule trunk;
};

TEST(MapLocationQueries, TreesRaiseTheGroundsConcealment) {
    MapLocation l = Ground(0, 1, 1, 0, 0);  // type 6: ground value 0.4
    EXPECT_FLOAT_EQ(l.Concealment(), 0.4f);
    FakeTree half(0.5f), most(0.9f), full(1.0f);
    l.trees[0] = &half;
    l.treeCount = 1;
    // Each tree leaves 1 - cover of what could still be seen: 1 - 0.6 * 0.5 = 0.7. With the second
    // tree it is 1 - 0.6 * 0.5 * 0.1 = 0.97, and a tree of cover 1 leaves nothing to see, whatever
    // the others do.
    EXPECT_FLOAT_EQ(l.Concealment(), 0.7f);
    l.trees[1] = &most;
    l.treeCount = 2;
    EXPECT_NEAR(l.Concealment(), 1.0f - 0.6f * 0.5f * 0.1f, 1e-6f);
    l.trees[2] = &full;
    l.treeCount = 3;
    EXPECT_FLOAT_EQ(l.Concealment(), 1.0f);
    // A fallen tree gives nothing.
    Tree tree(8.0f, 8.0f, 0, nullptr, kTreeSpecies[3]);
    l.trees[0] = &tree;
    // Back to one tree, so the fakes still in slots 1 and 2 no longer count.
    l.treeCount = 1;
    EXPECT_FLOAT_EQ(l.Concealment(), 0.4f + 0.25f * 0.6f);
    tree.fallProgress = 1.0f;
    EXPECT_FLOAT_EQ(l.Concealment(), 0.4f);
}

TEST(MapLocationQueries, WalledTowardCountsThreeBlockingCells) {
    BattleMap map(2, 2, nullptr);
    // IsWalledToward is given no map and finds the cells through this global. It is cleared at the
    // end because the map is local to the test.
    gBattleMap = &map;
    MapLocation l = Ground(0, 1, 1, 0, 0);  // cells 8 .. 15
    // Heading east (0): the walls that count face west (octant 4).
    map.SetEdgeCode(9, 9, 4, 10);
    map.SetEdgeCode(12, 10, 4, 11);
    map.SetEdgeCode(13, 13, 0, 10);  // the other way
    map.SetEdgeCode(14, 13, 4, 9);   // not blocking
    map.SetEdgeCode(16, 9, 4, 10);   // the next tile
    EXPECT_FALSE(l.IsWalledToward(0.0f));
    map.SetEdgeCode(15, 15, 4, 10);
    EXPECT_TRUE(l.IsWalledToward(0.0f));
    EXPECT_FALSE(l.IsWalledToward(kPi));  // only one wall faces east
    // Split tile: the alternate location owns the flagged cells.
    MapLocation alternate = Ground(9, 1, 1, 0, 0);
    l.partner = 9;
    alternate.partner = 0;
    // Cell 15, 15 goes over to the alternate location, which leaves l with two walls and the
    // alternate with one. Flagging the other two cells as well gives the alternate all three.
    map.CellAt(15, 15)->SetAlternate(true);
    EXPECT_FALSE(l.IsWalledToward(0.0f));
    EXPECT_FALSE(alternate.IsWalledToward(0.0f));
    map.CellAt(9, 9)->SetAlternate(true);
    map.CellAt(12, 10)->SetAlternate(true);
    EXPECT_TRUE(alternate.IsWalledToward(0.0f));
    gBattleMap = nullptr;
}

struct FakeWeapon final : CrewWeapon {
    bool crew = true;
    std::int32_t family = kGun;
    bool roof = false;
    float calibre = 12.7f;
    bool IsCrewServed() const override { return crew; }
    std::int32_t Family() const override { return family; }
    bool AllowedOnRoof() const override { return roof; }
    float DefaultCalibreMm() const override { return calibre; }
};

TEST(MapLocationQueries, CrewWeaponAccessByStoreyAndWeapon) {
    Building house;
    ASSERT_TRUE(house.LayOutFootprint(1, 1, 1));
    ASSERT_TRUE(house.MakeLevels(2, 0, false));
    house.firstLocation = 10;
    MapLocation ground = Ground(0, 0, 0, 0, 0);
    MapLocation storey = ground;
    storey.type = kStoreyTerrainType;
    storey.building = &house;
    // Index 10 is storey 0 and index 12 the roof level, since two storeys take up 10 and 11.
    storey.index = 10;
    MapLocation roof = storey;
    roof.index = 12;
    const struct {
        bool crew;
        std::int32_t family;
        bool onRoof;
        float calibre;
        // The expected codes for open ground, a storey and the roof. A crew weapon gets 1 in the
        // open; inside, the 12.7 mm gun gets 2, while 20 mm, the mortar and the launcher get 0. A
        // roof gives 1 to a weapon allowed on it and otherwise the same answer as a storey.
        std::int32_t open, ground, roof;
    } cases[] = {
        {false, CrewWeapon::kGun, true, 7.62f, 0, 0, 0},
        {true, CrewWeapon::kGun, false, 12.7f, 1, 2, 2},
        {true, CrewWeapon::kGun, true, 12.7f, 1, 2, 1},
        {true, CrewWeapon::kGun, false, 20.0f, 1, 0, 0},
        {true, CrewWeapon::kMortar, true, 81.0f, 1, 0, 1},
        {true, CrewWeapon::kLauncher, false, 9.0f, 1, 0, 0},
    };
    for (const auto& c : cases) {
        FakeWeapon w;
        w.crew = c.crew;
        w.family = c.family;
        w.roof = c.onRoof;
        w.calibre = c.calibre;
        EXPECT_EQ(ground.CrewWeaponAccess(w), c.open);
        EXPECT_EQ(storey.CrewWeaponAccess(w), c.ground);
        EXPECT_EQ(roof.CrewWeaponAccess(w), c.roof);
    }
}

TEST(MapLocationQueries, GroundPointAndGroundCover) {
    BattleMap map(2, 2, nullptr);
    gBattleMap = &map;
    MapLocation l = Ground(0, 1, 1, 3, 5);
    Vector3 p;
    l.GroundPoint(p, nullptr);
    EXPECT_EQ(p, (Vector3{11.0f, 13.0f, 0.0f}));  // the whole-metre point
    const MapCell* cell = nullptr;
    // The record is taken from the cell under the point, not from the location's own type, and the
    // cell is handed back when asked for.
    EXPECT_EQ(&l.GroundTypeRecord(&cell), &kTerrainTypes[map.CellAt(11, 13)->terrain]);
    EXPECT_EQ(cell, map.CellAt(11, 13));

    // Ground cover: the rubble's vegetation (1 m, passed 91.7 % of the time).
    const std::int32_t type = kRubbleTerrainType;
    ASSERT_GT(kTerrainTypes[type].vegetationHeight, 0.5f);
    l.type = static_cast<std::uint8_t>(type);
    map.locationGrid.Reset(map, 2, 2);
    // Ground cover is measured from the tile's height, so tile 1, 1 is raised to 2 m and the
    // cover's top lies at 2 m plus the vegetation.
    map.locationGrid.tileHeights[1 * map.locationGrid.tilesPerRow + 1] = 2.0f;
    const float top = 2.0f + kTerrainTypes[type].vegetationHeight;
    // The stops are drawn at random; a reset generator makes the counts below the same on each
    // run.
    ResetRandom();
    std::int32_t code = -1;
    EXPECT_FALSE(l.GroundCoverStops(top + 0.01f, false, &code));
    for (const bool easy : {false, true}) {
        int stops = 0;
        for (int i = 0; i < 4000; ++i) {
            code = -1;
            if (l.GroundCoverStops(top - 0.1f, easy, &code)) {
                ++stops;
                EXPECT_NE(code, -1);
            }
        }
        float pass = kTerrainTypes[type].passChance;
        // The easy case lets a quarter of the stopped ones through: 0.917 + 0.083 * 0.25 is about
        // 0.938. Over 4000 draws the share of stops strays by roughly 0.004, so a tolerance of
        // 0.02 is wide enough for chance but would still show a badly wrong pass chance.
        if (easy) pass += (1.0f - pass) * 0.25f;
        EXPECT_NEAR(stops / 4000.0f, 1.0f - pass, 0.02f) << easy;
    }
    l.type = 0;  // no vegetation
    EXPECT_FALSE(l.GroundCoverStops(-100.0f, false, &code));
    gBattleMap = nullptr;
}

TEST(MapLocationQueries, UnlinkKeepsTheOtherListsConsistent) {
    LocationGrid grid;
    for (std::uint32_t i = 0; i < 4; ++i) grid.locations.push_back(Ground(i, static_cast<std::uint16_t>(i), 0, 0, 0));
    // Links are entered on both sides, as the unlinking has to find and remove the entry in the
    // other location's list too.
    auto link = [&](std::uint32_t a, std::uint32_t b, std::uint8_t cost) {
        AddLink(grid.locations[a], b, cost, cost, cost);
        AddLink(grid.locations[b], a, cost, cost, cost);
    };
    link(1, 0, 10);
    link(1, 2, 20);
    link(0, 2, 30);
    link(3, 2, 40);
    std::vector<std::int32_t> n;
    grid.locations[2].Neighbours(n);
    // Neighbours come from the last link to the first: location 2 was linked to 1, 0 and 3 in that
    // order.
    EXPECT_EQ(n, (std::vector<std::int32_t>{3, 0, 1}));

    grid.locations[1].Unlink(grid);
    EXPECT_EQ(grid.locations[1].linkCount, 0);
    grid.locations[2].Neighbours(n);
    EXPECT_EQ(n, (std::vector<std::int32_t>{0, 3}));  // the last link took the removed one's place
    grid.locations[0].Neighbours(n);
    EXPECT_EQ(n, (std::vector<std::int32_t>{2}));
    // The whole link moves into the freed slot, costs included: 30 belongs to the link between 0
    // and 2, not to the removed one.
    EXPECT_EQ(grid.locations[0].links[0].cost[0], 30);

    // An upper storey keeps only its way down.
    link(3, 0, 50);
    // Location 3 is linked to 2 and 0 and keeps the link to 2, the index just below its own. What
    // remains is one-way, because 2 drops its entry for 3.
    grid.locations[3].KeepOnlyLinkBelow(grid);
    ASSERT_EQ(grid.locations[3].linkCount, 1);
    EXPECT_EQ(grid.locations[3].links[0].target, 2u);
    EXPECT_EQ(grid.locations[3].links[0].cost[1], 40);
    grid.locations[2].Neighbours(n);
    EXPECT_EQ(n, (std::vector<std::int32_t>{0}));  // the storey below lost its way up
    grid.locations[0].Neighbours(n);
    EXPECT_EQ(n, (std::vector<std::int32_t>{2}));

    // With a partner both lose their links.
    link(0, 1, 5);
    grid.locations[0].partner = 1;
    grid.locations[1].partner = 0;
    grid.locations[0].UnlinkWithPartner(grid);
    EXPECT_EQ(grid.locations[0].linkCount, 0);
    EXPECT_EQ(grid.locations[1].linkCount, 0);
    // Location 2 had only its link to 0 left, so removing that empties its list.
    EXPECT_EQ(grid.locations[2].linkCount, 0);
}

}  // namespace
