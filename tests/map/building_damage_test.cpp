// A building's damage: blasts below notice, the damage states a blast
// reaches by storey count and where it strikes, the steps taken on the way
// (dust, dropped levels, the camera shake), broken walls and breaching
// charges, the rubble piles, and the exits a breached side opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingDamageHooks.h"
#include "map/BuildingTables.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "platform/Random.h"
#include "support/BuildingGround.h"

namespace {

constexpr std::int32_t kBlank = 1;  // "space space space"
// Roof 0 adds a level above the storeys, so a two-storey house has three levels; roof 7 adds none.
// The wall threshold divides by the number of levels and so depends on this choice.
constexpr std::int32_t kFlatRoofWithLevel = 0;
constexpr std::int32_t kNoRoofLevel = 7;

// Records what the damage code asks of the subsystems above the map; the
// overpressure is a fixed value.
class RecordingHooks final : public BuildingDamageHooks {
public:
    // The damage code finds its hooks through one global pointer, so constructing this object
    // installs it and destroying it removes it. The houses are locals of the test bodies and go
    // before the fixture's members, so the hooks are still in place while they are destroyed.
    RecordingHooks() { SetBuildingDamageHooks(this); }
    ~RecordingHooks() { SetBuildingDamageHooks(nullptr); }

    // The question is recorded but the answer is the same at any range, so a test sets the damage
    // directly and not through charge and distance.
    float BlastOverpressure(float charge, float range, float minimumRange) override {
        pressureAsked.push_back({charge, range, minimumRange});
        return pressure;
    }
    void SpawnSmoke(const SmokePuff& puff) override { smoke.push_back(puff); }
    void OnBuildingCollapse(Building& b, std::int32_t levels) override { collapses.push_back({b.index, levels}); }
    void RemoveStoreyLocation(MapLocation& location, bool clear) override {
        removedLocations.push_back({static_cast<std::int32_t>(location.index), clear});
    }
    // Hands out the queued ids in order and -1 once the queue is empty. A test that queues nothing
    // can still count piles, because a pile answered with -1 keeps its entry in the storey's list.
    std::int32_t AddRubble(const Vector3& p) override {
        rubbleAt.push_back(p);
        const std::int32_t id = nextRubble.empty() ? -1 : nextRubble.front();
        if (!nextRubble.empty()) nextRubble.erase(nextRubble.begin());
        return id;
    }
    void RemoveRubble(std::int32_t id) override { removedRubble.push_back(id); }
    void ShakeCameraForBlast(float amount, const Vector3& p) override { shakes.push_back({amount, p}); }
    void ReleaseBuildingTarget(Building& b) override { released.push_back(b.index); }
    void PostDamageState(const Building& b, std::int32_t state, std::int32_t standing) override {
        states.push_back({b.index, state, standing});
    }
    void PostSideBroken(const Building& b, std::int32_t storey, std::int32_t side) override {
        broken.push_back({b.index, storey, side});
    }

    struct Asked { float charge, range, minimum; };
    struct Collapsed { std::int32_t index, levels; };
    struct Shake { float amount; Vector3 point; };
    struct State { std::int32_t index, state, standing; };
    struct Broken { std::int32_t index, storey, side; };
    float pressure = 0.0f;
    std::vector<Asked> pressureAsked;
    std::vector<SmokePuff> smoke;
    std::vector<Collapsed> collapses;
    std::vector<std::pair<std::int32_t, bool>> removedLocations;
    std::vector<std::int32_t> nextRubble;
    std::vector<Vector3> rubbleAt;
    std::vector<std::int32_t> removedRubble;
    std::vector<Shake> shakes;
    std::vector<std::int32_t> released;
    std::vector<State> states;
    std::vector<Broken> broken;
};

// The battle's part the damage code reads: the sight cache and the lists.
class SightAndLists final : public BattleQueries {
public:
    // The sight cache covers the same 64 x 64 m as the fixture's map.
    SightAndLists() : sight(64.0f, 64.0f) { gBattleQueries = this; }
    ~SightAndLists() { gBattleQueries = nullptr; }
    // The lookups find nothing, so the damage code has to work from the Building it is called on.
    Building* BuildingAtGroundPoint(float, float, bool) override { return nullptr; }
    Building* BuildingByIndex(std::int32_t) override { return nullptr; }
    Building* BuildingAt(const Vector3&, bool) override { return nullptr; }
    // Only notes the call and answers true; no list is changed.
    bool SetBuildingCollapsed(Building* b, bool collapsed) override {
        moved.push_back({b->index, collapsed});
        return true;
    }
    int PhaseStage() const override { return 0; }
    float ZoomFactor() const override { return 1.0f; }
    LineOfSight* Sight() override { return &sight; }

    LineOfSight sight;
    std::vector<std::pair<std::int32_t, bool>> moved;
};

// A 64 x 64 m map of dirt with its tile locations, and 8 m houses (type 1,
// grid 12 x 12, margin 2) with blank walls.
class BuildingDamage : public ::testing::Test {
protected:
    BuildingDamage() : map(4, 4, nullptr) {
        BuildTerrainMoveCosts();
        map.BuildTileLocations({});
        gBattleMap = &map;
        ResetRandom();
        // -1 cannot be mistaken for the time 0 that the tests expect after a wall breaks or a
        // storey is lost, so a 0 found later shows that the change was noted.
        queries.sight.buildingsChangedAt = -1;
    }
    ~BuildingDamage() override {
        gBattleMap = nullptr;
        ResetRandom();
    }

    // The strength is computed here because damages, pressures and thresholds are all shares of
    // it. A failed ASSERT leaves only this helper, not the test that called it.
    void MakeHouse(Building& b, std::int32_t x, std::int32_t y, std::int32_t storeys, std::int32_t roof) {
        ASSERT_TRUE(MakeTestHouse(map, b, x, y, storeys, roof, kBlank));
        b.ComputeStrength();
    }
    // A house with its storey locations linked (doors nowhere: the blank
    // walls give none).
    void MakeLinkedHouse(Building& b, std::int32_t storeys, std::int32_t roof) {
        // Once the locations are built, level n of the house is location firstLocation + n, which
        // is how the tests find its links.
        MakeHouse(b, 6, 6, storeys, roof);
        map.BuildStoreyLocations({&b}, false);
    }
    // The overpressure that gives a damage of share x strength (before the
    // random factor of 1 / 1.2 to 1.2).
    void Pressure(const Building& b, float share) { hooks.pressure = share * b.strength / 3.5f; }
    // Points 3 m south of side 0 at a height above the base, and on top.
    Vector3 Beside(const Building& b, float z) const {
        // Side 0 lies between corners 0 and 1, and from here it is the nearest wall.
        const Vector3 mid = (b.corners[0] + b.corners[1]) * 0.5f;
        return Vector3{mid.x, mid.y - 3.0f, b.Base() + z};
    }
    Vector3 OnTop(const Building& b) const {
        // Inside the footprint and half a metre under the top of the storeys, so the range to the
        // building is 0. With two storeys that is 5 - 0.5 = 4.5 m up.
        return Vector3{b.position.x, b.position.y, b.Base() + b.storeyHeight * float(b.storeyCount) - 0.5f};
    }
    MapLocation& L(std::int32_t i) { return map.locationGrid.locations[std::size_t(i)]; }

    BattleMap map;
    RecordingHooks hooks;
    SightAndLists queries;
};

TEST_F(BuildingDamage, ABlastBelowATenthOfAPercentOfTheStrengthChangesNothing) {
    Building b;
    MakeHouse(b, 6, 6, 2, kFlatRoofWithLevel);
    Pressure(b, 0.0008f);  // at most 0.00096 with the random factor
    b.ApplyBlast(OnTop(b), 5.0f, false);
    ASSERT_EQ(hooks.pressureAsked.size(), 1u);
    EXPECT_FLOAT_EQ(hooks.pressureAsked[0].charge, 5.0f);
    // The point lies within the building, hence range 0; the minimum of 3 m is passed on to the
    // hook as a separate value.
    EXPECT_FLOAT_EQ(hooks.pressureAsked[0].range, 0.0f);
    EXPECT_FLOAT_EQ(hooks.pressureAsked[0].minimum, 3.0f);
    EXPECT_EQ(b.damage, 0.0f);
    EXPECT_EQ(b.upperDamage, 0.0f);
    EXPECT_EQ(b.topDamage, 0.0f);
    for (const BuildingStorey& s : b.storeys) {
        for (const BuildingSide& side : s.sides) EXPECT_EQ(side.sideExtra, 0.0f);
    }
    EXPECT_TRUE(hooks.states.empty());

    // Just above the limit the sums take it, and the nearest wall too.
    Pressure(b, 0.0013f);
    // Even the smallest random factor keeps this above the limit of 0.001: 0.0013 / 1.2 = 0.00108.
    b.ApplyBlast(Beside(b, 1.0f), 5.0f, false);
    EXPECT_GT(b.damage, 0.0f);
    // The building's sum and the wall's take the same amount, so after a single blast they are
    // exactly equal.
    EXPECT_EQ(b.damage, b.storeys[0].sides[0].sideExtra);
    EXPECT_EQ(b.upperDamage, 0.0f) << "low beside a two-storey house";
}

TEST_F(BuildingDamage, TheStateABlastReachesDependsOnTheStoreysAndWhereItStrikes) {
    // A low strike adds to the building's whole sum but to neither sum above it, a high one beside
    // the house adds to the upper sum as well, and the top sum grows only from a strike on top.
    enum Where { kTop, kHigh, kLow };
    struct Case {
        const char* name;
        std::int32_t storeys;
        float damage, upper, top;  // shares of the strength before the blast
        Where where;
        std::int32_t expected;
    };
    // Each blast adds 0.1 x strength give or take a fifth.
    const Case cases[] = {
        {"two storeys: the top alone damages the roof", 2, 0.5f, 0.0f, 0.35f, kTop, 1},
        {"two storeys: high beside it is not the top", 2, 0.5f, 0.9f, 0.35f, kHigh, 0},
        {"two storeys: otherwise straight to rubble", 2, 0.95f, 0.0f, 0.0f, kLow, 4},
        {"one storey: only rubble", 1, 0.5f, 0.9f, 0.9f, kTop, 0},
        {"one storey: rubble", 1, 0.95f, 0.0f, 0.0f, kLow, 4},
        {"three storeys: the top's third", 3, 0.2f, 0.2f, 0.3f, kTop, 1},
        {"three storeys: the top storey", 3, 0.2f, 0.4f, 0.0f, kHigh, 2},
        {"three storeys: two storeys", 3, 0.2f, 0.55f, 0.0f, kHigh, 3},
        {"three storeys: low blasts add nothing above", 3, 0.2f, 0.4f, 0.0f, kLow, 0},
        {"four storeys: a quarter at the top", 4, 0.2f, 0.0f, 0.2f, kTop, 1},
        {"six storeys: 0.15 at the top", 6, 0.2f, 0.0f, 0.1f, kTop, 1},
        {"six storeys: 0.15 not reached", 6, 0.2f, 0.0f, 0.0f, kTop, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building b;
        MakeHouse(b, 6, 6, c.storeys, kNoRoofLevel);
        // The sums are preset as if earlier blasts had landed. Setting them changes no state by
        // itself; ApplyBlast compares them with the limits after adding its own share.
        b.damage = c.damage * b.strength;
        b.upperDamage = c.upper * b.strength;
        b.topDamage = c.top * b.strength;
        // This adds between 0.083 and 0.12, and the rows hold over that whole spread. 0.95 becomes
        // at least 1.033, past the full strength; 0.3 at the top of three storeys becomes at least
        // 0.383, past a third; with six storeys 0.1 becomes at least 0.183, past 0.15, while 0
        // reaches at most 0.12.
        Pressure(b, 0.1f);
        const Vector3 at = c.where == kTop ? OnTop(b)
                           : c.where == kHigh ? Beside(b, b.storeyHeight * float(c.storeys) - 1.5f)
                                              : Beside(b, 0.5f);
        b.ApplyBlast(at, 1.0f, false);
        // With three storeys an upper sum of 0.4 ends between 0.483 and 0.52 and costs one storey,
        // and 0.55 ends between 0.633 and 0.67 and costs two. A two-storey house has no such
        // states: an upper sum of 0.9 leaves it at 0.
        EXPECT_EQ(b.damageState, c.expected);
        EXPECT_EQ(hooks.states.size(), c.expected > 0 ? 1u : 0u);
        EXPECT_EQ(hooks.collapses.size(), c.expected == 4 ? 1u : 0u);
        // The hooks outlive the houses made in the loop, so their records are emptied before the
        // next row counts them.
        hooks.states.clear();
        hooks.collapses.clear();
    }
}

TEST_F(BuildingDamage, AllThreeStepsRunWhenOneBlastTakesABuildingFromIntactToTwoStoreysLost) {
    Building b;
    MakeLinkedHouse(b, 3, kFlatRoofWithLevel);
    ASSERT_EQ(b.levelCount, 4);
    // 0.55 and at least 0.083 more passes the limit for two lost storeys in one go. The state
    // jumps from 0 to 3, and the work of states 1 and 2 has to be done on the way, or the roof
    // level and the top storey would keep their locations.
    b.upperDamage = 0.55f * b.strength;
    Pressure(b, 0.1f);
    const Vector3 at = Beside(b, 6.0f);
    b.ApplyBlast(at, 1.0f, false);

    ASSERT_EQ(b.damageState, 3);
    // One report is posted for the state reached and none for the steps between. Its standing
    // value is 3 although levelCount ends at 1, so it does not tell how many levels are left.
    ASSERT_EQ(hooks.states.size(), 1u);
    EXPECT_EQ(hooks.states[0].state, 3);
    EXPECT_EQ(hooks.states[0].standing, 3);
    const float h = b.storeyHeight;
    const float t = b.Base() + 3.0f * h;
    ASSERT_EQ(hooks.smoke.size(), 3u);
    // One dust cloud for each step, in the order of the steps: with h = 2.5 they lie 7.5, 6.25 and
    // 5 m above the base.
    const float heights[3] = {t, t - 0.5f * h, t - h};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(hooks.smoke[i].position.z, heights[i]) << i;
        EXPECT_EQ(hooks.smoke[i].textureSlot, kSmokeDustSlot);
        EXPECT_GE(hooks.smoke[i].lifeMs, 20000u);
        EXPECT_LT(hooks.smoke[i].lifeMs, 30000u);
    }
    // Sizes: 1.7, 2.2 and 1.7 times the mean side (8 m), each by up to half.
    EXPECT_NEAR(hooks.smoke[1].size, 2.2f * 8.0f, 2.2f * 8.0f * 0.5f);
    ASSERT_EQ(hooks.shakes.size(), 1u);
    EXPECT_FLOAT_EQ(hooks.shakes[0].amount, 0.6f * 0.05f * b.strength);
    EXPECT_EQ(hooks.shakes[0].point, at);

    // The roof level and the top storey went in the first step, the next
    // storey in the second: levels 3, 2, 2 again (its rubble cleared) and 1.
    EXPECT_EQ(b.levelCount, 1);
    const std::int32_t f = b.firstLocation;
    // The flag tells whether a level is cleared or only lost. f + 2 appears twice because it is
    // first lost, keeping its rubble, and then cleared when the storey below it goes.
    const std::vector<std::pair<std::int32_t, bool>> removed = {{f + 3, true}, {f + 2, false}, {f + 2, true},
                                                                {f + 1, false}};
    EXPECT_EQ(hooks.removedLocations, removed);
    // A lost storey can be left downward only.
    EXPECT_EQ(L(f + 2).linkCount, 1);
    EXPECT_NE(L(f + 2).LinkTo(std::uint32_t(f + 1)), nullptr);
    EXPECT_EQ(L(f + 1).LinkTo(std::uint32_t(f + 2)), nullptr);
    EXPECT_TRUE(b.storeys[2].rubbleIds.empty());
    EXPECT_EQ(b.storeys[1].rubbleIds.size(), 3u) << "12 piles a quarter above the ground";
    EXPECT_EQ(queries.sight.buildingsChangedAt, 0);
    // One whole storey and half a storey of broken walls above it remain, so the centre lies 1.5 x
    // 2.5 x 0.5 = 1.875 m above the base.
    EXPECT_FLOAT_EQ(b.position.z, b.Base() + 1.5f * h * 0.5f);
}

TEST_F(BuildingDamage, ADirectHitAndABreachingChargeBreakTheNearestWallAtOnce) {
    Building b;
    MakeLinkedHouse(b, 2, kFlatRoofWithLevel);
    // Any use of this pressure would bring the house down, so the unchanged damage further on
    // shows that a direct hit does not go through it.
    hooks.pressure = 1e9f;
    // Within a metre of the north wall on the ground storey: only the wall.
    const Vector3 mid = (b.corners[2] + b.corners[3]) * 0.5f;
    // The last argument marks a direct hit. Half a metre outside corners 2 and 3 the nearest wall
    // is side 2, and 1 m up is storey 0.
    b.ApplyBlast(Vector3{mid.x, mid.y + 0.5f, b.Base() + 1.0f}, 50.0f, true);
    EXPECT_TRUE(hooks.pressureAsked.empty());
    EXPECT_EQ(b.damage, 0.0f);
    EXPECT_EQ(b.storeys[0].sides[2].layout, kRubbleHoleLayout);
    EXPECT_TRUE(b.storeys[0].sides[2].open);
    ASSERT_EQ(hooks.broken.size(), 1u);
    EXPECT_EQ(hooks.broken[0].storey, 0);
    EXPECT_EQ(hooks.broken[0].side, 2);
    EXPECT_EQ(queries.sight.buildingsChangedAt, 0);

    // A breaching charge on storey 1's west wall, nothing accumulated.
    const Vector3 west = (b.corners[3] + b.corners[0]) * 0.5f;
    EXPECT_TRUE(b.CanBreachAt(west.x - 0.2f, west.y));
    // A negative amount breaks the wall at once, whatever it has taken so far. The height picks
    // the storey: 3.0 / 2.5 falls in storey 1.
    b.DamageWall(-1.0f, Vector3{west.x - 0.2f, west.y, b.Base() + 3.0f});
    EXPECT_EQ(b.storeys[1].sides[3].layout, kRubbleHoleLayout);
    EXPECT_EQ(hooks.broken.size(), 2u);
    EXPECT_TRUE(b.CanBreachAt(west.x - 0.2f, west.y)) << "the ground storey's wall stands";
    // The north wall of storey 1 is still whole, yet the answer is false: the question takes no
    // height and is settled by the ground storey's wall.
    EXPECT_FALSE(b.CanBreachAt(mid.x, mid.y + 0.2f));

    // Off the building's height nothing is hit.
    b.DamageWall(-1.0f, Vector3{west.x, west.y, b.Base() + 40.0f});
    EXPECT_EQ(hooks.broken.size(), 2u);
}

TEST_F(BuildingDamage, AWallBreaksAtItsThresholdAndOnceBrokenOnlyCountsDamage) {
    Building b;
    MakeHouse(b, 6, 6, 2, kFlatRoofWithLevel);
    const float threshold = b.SideBreakThreshold();
    // The 3 is two storeys and the roof level. With more levels, a wall breaks at a smaller share
    // of the strength.
    EXPECT_FLOAT_EQ(threshold, b.strength * 0.5f / 3.0f);
    const Vector3 south = Beside(b, 1.0f);
    b.DamageWall(threshold * 0.6f, south);
    EXPECT_EQ(b.storeys[0].sides[0].layout, kBlank);
    // The sum decides, not the single hit: 0.6 + 0.6 = 1.2 times the threshold.
    b.DamageWall(threshold * 0.6f, south);
    EXPECT_EQ(b.storeys[0].sides[0].layout, kRubbleHoleLayout);
    EXPECT_EQ(hooks.broken.size(), 1u);
    b.DamageWall(threshold * 5.0f, south);
    b.DamageWall(-1.0f, south);
    // 0.6 + 0.6 + 5 = 6.2: hits on a broken wall go on adding up, while the -1 is a signal and is
    // not added to the sum.
    EXPECT_FLOAT_EQ(b.storeys[0].sides[0].sideExtra, threshold * 6.2f);
    EXPECT_EQ(hooks.broken.size(), 1u) << "a broken wall does not break again";
}

TEST_F(BuildingDamage, RubbleIdsOfMinusOneAreKeptAsZeroAndSkippedWhenCleared) {
    Building b;
    MakeHouse(b, 6, 6, 2, kFlatRoofWithLevel);
    hooks.nextRubble = {-1, 5, 6, -1, 7, 8};
    b.ScatterRubble(0);  // 3 x 2 x 2 piles, halved on the ground
    // The list holds unsigned ids, so an answer of -1 is stored as 0. The entry keeps its place,
    // and 0 must not be passed to RemoveRubble as if it were a pile.
    EXPECT_EQ(b.storeys[0].rubbleIds, (std::vector<std::uint16_t>{0, 5, 6, 0, 7, 8}));
    for (const Vector3& p : hooks.rubbleAt) {
        // Only x and y are being checked; the height comes from the building's centre, so that a
        // pile on the ground is not judged by the box's lower face.
        EXPECT_TRUE(b.footprintBox.IntersectsPoint(Vector3{p.x, p.y, b.position.z}));
        EXPECT_FLOAT_EQ(p.z, map.HeightAt(p.x, p.y));
    }
    hooks.rubbleAt.clear();
    b.ScatterRubble(1);
    // A storey above the ground gets a quarter of the 12 piles, the ground storey half. The queue
    // of ids is empty by now, so these three are stored as 0.
    ASSERT_EQ(hooks.rubbleAt.size(), 3u);
    // Upper piles follow the terrain beneath them, raised by one storey.
    EXPECT_FLOAT_EQ(hooks.rubbleAt[0].z, map.HeightAt(hooks.rubbleAt[0].x, hooks.rubbleAt[0].y) + b.storeyHeight);

    b.ClearStoreyRubble(0);
    EXPECT_EQ(hooks.removedRubble, (std::vector<std::int32_t>{5, 6, 7, 8}));
    EXPECT_TRUE(b.storeys[0].rubbleIds.empty());
}

TEST_F(BuildingDamage, ACollapseClearsTheLevelsTellsTheBattleAndStrewsRubbleOnTheGround) {
    Building b(3);
    MakeLinkedHouse(b, 2, kFlatRoofWithLevel);
    // The 0 between two real ids shows that a collapse skips it too: only 4 and 9 are removed.
    b.storeys[1].rubbleIds = {4, 0, 9};
    // With at least 0.083 more this passes the full strength, which takes the house straight to
    // rubble.
    b.damage = 0.95f * b.strength;
    Pressure(b, 0.1f);
    b.ApplyBlast(Beside(b, 1.0f), 1.0f, false);

    EXPECT_TRUE(b.IsRubble());
    EXPECT_GT(b.damage, b.strength);
    EXPECT_EQ(hooks.removedRubble, (std::vector<std::int32_t>{4, 9}));
    ASSERT_EQ(hooks.collapses.size(), 1u);
    EXPECT_EQ(hooks.collapses[0].index, 3);
    // These are levels, not storeys: the two storeys and the roof level as they stood before the
    // collapse.
    EXPECT_EQ(hooks.collapses[0].levels, 3);
    EXPECT_EQ(hooks.released, (std::vector<std::int32_t>{3}));
    ASSERT_NE(b.collapsePieces, nullptr);
    // Two storeys stood: the facades of both fall, each with a dust cloud.
    EXPECT_EQ(hooks.smoke.size(), 8u);
    for (const SmokePuff& puff : hooks.smoke) {
        EXPECT_EQ(puff.drift, 3);
        EXPECT_LT(puff.velocity.z, -0.5f + 1e-6f);
        EXPECT_GE(puff.lifeMs, 8000u);
        EXPECT_LT(puff.lifeMs, 14000u);
    }
    // Half of the 12 piles, strewn after the old rubble was cleared. The entries count even though
    // the hook answered -1 for each.
    EXPECT_EQ(b.storeys[0].rubbleIds.size(), 6u);
    EXPECT_TRUE(hooks.shakes.empty());

    // A collapsed building ignores further blasts.
    hooks.pressureAsked.clear();
    // The blast is dropped before a pressure is even asked for, so the rubble gathers no more
    // damage.
    b.ApplyBlast(OnTop(b), 1.0f, false);
    EXPECT_TRUE(hooks.pressureAsked.empty());

    // Placed as rubble by the editor: quiet.
    Building quiet;
    MakeHouse(quiet, 1, 1, 1, kFlatRoofWithLevel);
    // The first collapse filled these lists; they are emptied so that anything found afterwards
    // comes from the quiet one.
    hooks.collapses.clear();
    hooks.smoke.clear();
    quiet.Collapse(true, 1);
    EXPECT_TRUE(quiet.IsRubble());
    EXPECT_TRUE(hooks.collapses.empty());
    EXPECT_TRUE(hooks.smoke.empty());
    // A quiet collapse leaves out the report and the dust but still strews its 12 / 2 = 6 piles.
    EXPECT_EQ(quiet.storeys[0].rubbleIds.size(), 6u);
}

TEST_F(BuildingDamage, ABreachedGroundStoreyGetsItsHolesAsExitsLinkedOutward) {
    Building b;
    MakeLinkedHouse(b, 2, kFlatRoofWithLevel);
    // A firing cell is planted so that its removal by the breach can be seen.
    b.storeys[0].sides[0].firingCells.push_back({3, 3});
    const std::int32_t f = b.firstLocation;
    ASSERT_EQ(L(f).linkCount, 1) << "only the stairs";
    // DamageWall opens the exits along with breaking the wall; the next test takes the two steps
    // one by one.
    b.DamageWall(-1.0f, Beside(b, 1.0f));

    const BuildingSide& side = b.storeys[0].sides[0];
    EXPECT_TRUE(side.firingCells.empty());
    ASSERT_EQ(side.exits.size(), 3u);
    for (const BuildingExit& exit : side.exits) {
        EXPECT_EQ(exit.kind, BuildingExit::kHole);
        ASSERT_GE(exit.location, 0);
        const LocationLink* link = L(f).LinkTo(std::uint32_t(exit.location));
        ASSERT_NE(link, nullptr);
        // Adding 53 rounds the whole-number division up: 5000 / 54 is 92.6, and 5053 / 54 gives
        // 93.
        EXPECT_EQ(link->cost[0], (5000 + 53) / 54);
        std::int32_t mx = 0, my = 0;
        b.CellToMapCell(exit.cellX, exit.cellY, mx, my);
        // A hole changes two grids, the map's cell outside and the storey's own cell, and the exit
        // needs both to agree.
        EXPECT_EQ(map.CellAt(mx, my)->terrain, kStoreyCellTerrainType);
        EXPECT_TRUE(b.storeys[0].cells->IsWalkable(exit.cellX, exit.cellY));
    }
}

TEST_F(BuildingDamage, ABreachedUpperStoreyOnlyReopensClosedPassages) {
    // Two two-storey houses wall to wall, without doors: every shared side
    // has a closed exit.
    Building west(0), east(1);
    // Tile 12 is 8 m east of tile 10, exactly the width of the west house, so its side 1 meets
    // side 3 of the east one.
    MakeHouse(west, 10, 10, 2, kNoRoofLevel);
    MakeHouse(east, 12, 10, 2, kNoRoofLevel);
    map.BuildStoreyLocations({&west, &east}, true);
    // The storeys get their locations first, because the passages made here are between those
    // locations.
    west.LinkAdjoining(east);
    ASSERT_EQ(west.storeys[1].sides[1].exits.size(), 1u);
    ASSERT_EQ(west.storeys[1].sides[1].exits[0].kind, BuildingExit::kBlockedExit);
    const std::uint32_t w1 = std::uint32_t(west.firstLocation + 1);
    const std::uint32_t e1 = std::uint32_t(east.firstLocation + 1);

    // The two calls take their numbers in opposite order, BreakSide the side first and
    // OpenSideExits the storey first. Both are 1 here, but for the east house they read (3, 1) and
    // (1, 3).
    west.BreakSide(1, 1);
    west.OpenSideExits(1, 1);
    EXPECT_EQ(west.storeys[1].sides[1].exits.size(), 1u) << "no new exits above the ground";
    EXPECT_EQ(west.storeys[1].sides[1].exits[0].kind, BuildingExit::kHole);
    EXPECT_EQ(L(std::int32_t(w1)).LinkTo(e1), nullptr) << "the other side is still closed";

    east.BreakSide(3, 1);
    east.OpenSideExits(1, 3);
    // The link appears once both walls are open, whichever broke first in the pair. Its cost is
    // rounded up like that of the holes: 1100 / 54 is 20.4 and becomes 21.
    const LocationLink* link = L(std::int32_t(w1)).LinkTo(e1);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->cost[0], (1100 + 53) / 54);
    EXPECT_EQ(L(west.firstLocation).LinkTo(std::uint32_t(east.firstLocation)), nullptr)
        << "the ground storeys stay apart";
}

TEST_F(BuildingDamage, RecordedStatesAndBrokenSidesApplyOnlyToWhatTheBuildingHas) {
    Building b(2);
    MakeHouse(b, 6, 6, 2, kFlatRoofWithLevel);
    // 5 and -1 lie outside the states 0 to 4. State 4 itself is valid but comes with 3 standing on
    // a house of two storeys; with 2 the same state is accepted further down.
    b.ApplyDamageStateEvent(5, 0);
    b.ApplyDamageStateEvent(4, 3);
    b.ApplyDamageStateEvent(-1, 0);
    // This house has levels 0 to 2 and sides 0 to 3, so each call has one number out of range and
    // must be dropped before it is used as an index.
    b.ApplySideBrokenEvent(3, 0);
    b.ApplySideBrokenEvent(0, 4);
    b.ApplySideBrokenEvent(-1, 1);
    EXPECT_EQ(b.damageState, 0);
    EXPECT_TRUE(queries.moved.empty());
    for (const BuildingStorey& s : b.storeys) {
        for (const BuildingSide& side : s.sides) EXPECT_NE(side.layout, kRubbleHoleLayout);
    }

    b.ApplySideBrokenEvent(1, 2);
    EXPECT_EQ(b.storeys[1].sides[2].layout, kRubbleHoleLayout);
    // The recorded state is taken over directly, although no damage sum was set on this house.
    b.ApplyDamageStateEvent(2, 2);
    EXPECT_EQ(b.damageState, 2);
    b.ApplyDamageStateEvent(4, 2);
    EXPECT_TRUE(b.IsRubble());
    ASSERT_NE(b.collapsePieces, nullptr);
    EXPECT_TRUE(hooks.smoke.empty()) << "replayed collapses raise no dust";
    EXPECT_EQ(queries.moved, (std::vector<std::pair<std::int32_t, bool>>{{2, true}}));
    // If applying an event posted it again, a replay would produce new events from the ones it
    // reads.
    EXPECT_TRUE(hooks.states.empty() && hooks.broken.empty()) << "applying posts nothing";
}

}  // namespace
