// The firing spot of a soldier inside a building: the men it leaves alone
// (another crew post, outside, a target in his own building), the 5000 ms
// hold on unforced calls in one storey location, the weapon holder whose
// nearest wall must face 80 degrees or more from the threat before his team
// follows him, and the rifleman who walks to the best cell of his storey
// unless that cell is his own.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/LineOfSight.h"
#include "map/MapPosition.h"
#include "map/MapLocation.h"
#include "map/StandingPosition.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "vehicle/Gun.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kWallTolerance = 1.3962634f;  // 80 degrees
constexpr std::int32_t kEast = 0;

// A team that records the requests to follow a man.
struct FollowingTeam : Team {
    std::int32_t follows = 0;
    float face = 0.0f;
    std::int32_t location = -1;
    void FollowToLocation(float f, std::int32_t l) override {
        ++follows;
        face = f;
        location = l;
    }
};

struct BuildingSpot : BattleTest {
    BattleMap* map = nullptr;
    Building* house = nullptr;
    FollowingTeam* team = nullptr;
    Soldier* man = nullptr;
    float floor = 0.0f;

    void SetUp() override {
        BattleTest::SetUp();
        // The battle seeds the generator from the clock's counter; the
        // cells' scores draw from it.
        SeedRandom(12345);
        environment.SetGameTime(20000);
        const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
        map = made.map;
        house = made.house;
        ASSERT_NE(house, nullptr);
        for (std::int32_t side = 0; side < 4; ++side) {
            house->CollectOpeningCells(*house->storeys[0].cells, 0, side, false);
        }
        battle->ResetLosCache();
        floor = house->Base();
        team = new FollowingTeam;
        team->identity.side = 0;
        team->SetActive(true);
        man = AddMan({43.5f, 43.5f, floor}, 0);
        man->spotCheckLocation = -1;
        man->spotCheckTime = 1;
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    Soldier* AddMan(const Vector3& at, std::int32_t side) {
        auto* s = new Soldier;
        s->side = side;
        s->position = at;
        s->SetHeading(0.0f);
        s->SetActive(true);
        s->SetActionQuietly(kIdleAction);
        if (side == 0) s->JoinTeam(team, true);
        return s;
    }
    // The world point of storey 0's cell (x, y).
    Vector3 CellPoint(std::int32_t x, std::int32_t y) const {
        float wx = 0.0f, wy = 0.0f;
        house->CellToWorld(x, y, wx, wy);
        return {wx, wy, floor};
    }
    const MapLocation* Storey(std::int32_t level) const { return house->StoreyLocation(level); }
    void Settle() {
        man->SetActionQuietly(kIdleAction);
        man->pathPoints.clear();
        man->followUp = 0;
    }
};

TEST_F(BuildingSpot, AManAtAnotherCrewPostOrOutsideIsLeftAloneAndNothingIsStamped) {
    struct Case {
        const char* name;
        std::int32_t crewPosition;
        Vector3 at;
    };
    const Case cases[] = {
        {"crew post 1", 1, {43.5f, 43.5f, floor}},
        {"crew post 3", 3, {43.5f, 43.5f, floor}},
        {"outside every building", 99, {20.0f, 20.0f, 0.0f}},
    };
    const float facing = 0.0f;
    for (const Case& c : cases) {
        man->crewPosition = c.crewPosition;
        man->position = c.at;
        EXPECT_FALSE(man->ChooseBuildingSpot(true, &facing)) << c.name;
        EXPECT_EQ(man->spotCheckLocation, -1) << c.name;
        EXPECT_EQ(man->spotCheckTime, 1u) << c.name;
        EXPECT_TRUE(man->pathPoints.empty()) << c.name;
        EXPECT_EQ(man->state, kIdleAction) << c.name;
    }
}

TEST_F(BuildingSpot, UnforcedCallsInOneStoreyLocationWait5000Ms) {
    const float facing = 0.0f;
    man->ChooseBuildingSpot(false, &facing);
    EXPECT_EQ(man->spotCheckLocation, static_cast<std::int32_t>(Storey(0)->index));
    EXPECT_EQ(man->spotCheckTime, 20000u);
    Settle();
    environment.SetGameTime(24999);
    EXPECT_FALSE(man->ChooseBuildingSpot(false, &facing));
    EXPECT_EQ(man->spotCheckTime, 20000u) << "held off at once";
    EXPECT_TRUE(man->pathPoints.empty());
    environment.SetGameTime(25000);
    man->ChooseBuildingSpot(false, &facing);
    EXPECT_EQ(man->spotCheckTime, 25000u) << "runs again";
    // Forced, or in another storey location, it runs at once.
    Settle();
    environment.SetGameTime(25001);
    man->ChooseBuildingSpot(true, &facing);
    EXPECT_EQ(man->spotCheckTime, 25001u);
    Settle();
    man->spotCheckLocation = static_cast<std::int32_t>(Storey(1)->index);
    environment.SetGameTime(25002);
    man->ChooseBuildingSpot(false, &facing);
    EXPECT_EQ(man->spotCheckTime, 25002u);
}

// The weapon holder by the east wall, heading east: the wall nearest ahead
// of him faces east (0), and a threat within 80 degrees of it keeps him
// where he is.
TEST_F(BuildingSpot, TheHoldersTeamFollowsHimOnlyWhenHisWallFaces80DegreesOrMoreFromTheThreat) {
    man->crewPosition = 0;
    man->position = {46.5f, 43.5f, floor};
    std::int32_t storey = 0, wall = 0;
    ASSERT_EQ(house->NearestSide(man->position + Vector3(0.5f, 0.0f, 0.0f), storey, wall), 0.0f);
    const std::int32_t mine = static_cast<std::int32_t>(man->CachedLocation()->index);
    struct Case {
        float facing;
        bool follows;
    };
    const Case cases[] = {
        {79.9f * kDegree, false},
        {kWallTolerance, true},
        {-kWallTolerance, true},
        {-79.9f * kDegree, false},
        {180.0f * kDegree, true},
    };
    for (const Case& c : cases) {
        team->follows = 0;
        man->fireTarget.target.kind = TargetRef::kFireAtWill;
        EXPECT_EQ(man->ChooseBuildingSpot(true, &c.facing), c.follows) << c.facing;
        EXPECT_EQ(team->follows, c.follows ? 1 : 0) << c.facing;
        EXPECT_TRUE(man->pathPoints.empty()) << "the holder himself stays";
        if (c.follows) {
            EXPECT_EQ(team->face, c.facing);
            EXPECT_EQ(team->location, mine);
            EXPECT_EQ(man->fireTarget.target.kind, TargetRef::kNone);
        } else {
            EXPECT_EQ(man->fireTarget.target.kind, TargetRef::kFireAtWill);
        }
    }
    // A man holding a crew-served weapon counts as its holder without a post.
    man->crewPosition = 99;
    auto* mounted = new TestWeapon(true);
    mounted->crewServed = true;
    man->SetWeapons(mounted, nullptr);
    const float facing = kWallTolerance;
    team->follows = 0;
    EXPECT_TRUE(man->ChooseBuildingSpot(true, &facing));
    EXPECT_EQ(team->follows, 1);
}

// Without a facing the threat is his target: one in his own storey
// location or another storey of his building is refused; one outside sets
// the holder's team following (his wall faces east, the man is due west).
TEST_F(BuildingSpot, ATargetInsideHisOwnBuildingIsRefused) {
    man->crewPosition = 0;
    man->position = {46.5f, 43.5f, floor};
    Soldier* upstairs = AddMan({43.5f, 43.5f, floor + house->storeyHeight + 0.1f}, 1);
    Soldier* outside = AddMan({20.0f, 43.5f, 0.0f}, 1);
    ASSERT_TRUE(upstairs->CachedLocation()->IsStorey());
    ASSERT_NE(upstairs->CachedLocation(), man->CachedLocation());
    struct Case {
        const char* name;
        TargetRef target;
        bool follows;
    };
    TargetRef ownStorey;
    ownStorey.kind = TargetRef::kLocation;
    ownStorey.locationIndex = static_cast<std::int32_t>(Storey(0)->index);
    TargetRef otherStorey = ownStorey;
    otherStorey.kind = TargetRef::kLocationInSight;
    otherStorey.locationIndex = static_cast<std::int32_t>(Storey(1)->index);
    TargetRef unit;
    unit.kind = TargetRef::kUnit;
    unit.unit = team;
    const Case cases[] = {
        {"his own storey location", ownStorey, false},
        {"another storey of his building", otherStorey, false},
        {"a soldier upstairs", TargetRef::ForCombatant(upstairs, TargetRef::kSoldier), false},
        {"a unit", unit, false},
        {"a soldier outside", TargetRef::ForCombatant(outside, TargetRef::kSoldier), true},
    };
    for (const Case& c : cases) {
        team->follows = 0;
        man->fireTarget.target = c.target;
        EXPECT_EQ(man->ChooseBuildingSpot(true, nullptr), c.follows) << c.name;
        EXPECT_EQ(team->follows, c.follows ? 1 : 0) << c.name;
    }
    EXPECT_NEAR(team->face, 180.0f * kDegree, 1e-4f) << "the bearing to the man outside";
}

// Within 0.05 m of the floor his own cell anchors the scoring and comes
// first: he stays. Higher up (a ledge) nothing anchors it, and from the
// west side of the house he walks east to the first cell, inside it.
TEST_F(BuildingSpot, ARiflemanWalksToTheBestCellOfHisStoreyUnlessItIsHisOwn) {
    std::vector<StandingCandidate> cells;
    house->StandingPositions(0, kEast, 0, cells);
    ASSERT_FALSE(cells.empty());
    const StandingCandidate* west = &cells.front();
    for (const StandingCandidate& c : cells) {
        if (c.x < west->x) west = &c;
    }
    const float facing = 0.0f;
    struct Case {
        float above;
        bool walks;
    };
    for (const Case c : {Case{0.04f, false}, Case{0.06f, true}}) {
        Settle();
        man->position = CellPoint(west->x, west->y) + Vector3(0.0f, 0.0f, c.above);
        man->fireTarget.target.kind = TargetRef::kFireAtWill;
        EXPECT_EQ(man->ChooseBuildingSpot(true, &facing), c.walks) << c.above;
        if (!c.walks) {
            EXPECT_TRUE(man->pathPoints.empty());
            EXPECT_EQ(man->state, kIdleAction);
            EXPECT_EQ(man->fireTarget.target.kind, TargetRef::kFireAtWill);
            continue;
        }
        ASSERT_EQ(man->pathPoints.size(), 1u);
        const Vector3 to = man->pathPoints[0].point;
        EXPECT_EQ(battle->BuildingAt(to, true), house);
        EXPECT_GT(to.x, man->position.x);
        EXPECT_EQ(man->fireTarget.target.kind, TargetRef::kNone);
    }
}

// Without a facing a cell must see his target: behind solid walls none
// does and he stays; with windows all round he walks to one that sees him.
TEST_F(BuildingSpot, WithoutAFacingHeWalksOnlyToACellThatSeesHisTarget) {
    struct Case {
        const char* name;
        std::int32_t layout;
        Vector3 at;
        bool seen;
    };
    const Case cases[] = {
        {"solid walls", 1, {60.0f, 43.5f, 0.0f}, false},
        {"windows, target east", 18, {60.0f, 43.5f, 0.0f}, true},
        {"windows, target north-west", 18, {20.0f, 60.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        for (BuildingSide& side : house->storeys[0].sides) side.layout = c.layout;
        for (std::int32_t side = 0; side < 4; ++side) {
            house->CollectOpeningCells(*house->storeys[0].cells, 0, side, false);
        }
        battle->ResetLosCache();
        std::vector<StandingCandidate> cells;
        house->StandingPositions(0, kEast, 0, cells);
        ASSERT_FALSE(cells.empty());
        Settle();
        man->position = CellPoint(cells.back().x, cells.back().y) + Vector3(0.0f, 0.0f, 0.1f);
        Soldier* enemy = AddMan(c.at, 1);
        TargetRef target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
        // The cells that see him, as the choice tests them.
        std::set<std::pair<std::int32_t, std::int32_t>> seeing;
        for (const StandingCandidate& cell : cells) {
            Vector3 p;
            ASSERT_TRUE(DecodeInteriorPosition(PackInteriorPosition(house->index, cell.x, cell.y, 0), p));
            Vector3 aim;
            const std::int32_t level = target.GetAimPoint(aim, false, false, false, nullptr, 2);
            if (battle->Sight()->TestPoints(p, 1, nullptr, aim, level, nullptr, false, 3, nullptr)) {
                seeing.insert({cell.x, cell.y});
            }
        }
        ASSERT_EQ(!seeing.empty(), c.seen) << c.name;
        man->fireTarget.target = target;
        std::int32_t ownX = 0, ownY = 0;
        house->WorldToCell(man->position, ownX, ownY);
        const bool ownSees = seeing.count({ownX, ownY}) == 1;
        const bool walks = man->ChooseBuildingSpot(true, nullptr);
        // The cells' scores carry a random part: when his own cell sees the
        // target it may rank first, and he stays.
        if (!c.seen || !ownSees) {
            EXPECT_EQ(walks, c.seen) << c.name;
        }
        if (walks) {
            std::int32_t x = 0, y = 0;
            house->WorldToCell(man->pathPoints.front().point, x, y);
            EXPECT_EQ(seeing.count({x, y}), 1u) << c.name;
        }
        enemy->Deactivate();
    }
}

// His thought takes up his team's map location target and, inside the
// house, first looks for the spot to fire from: with windows he walks to
// one (the thought answers true, no fire starts); behind solid walls his
// fire starts where he stands.
TEST_F(BuildingSpot, TheIdleThoughtLooksForTheSpotBeforeTheFireStarts) {
    constexpr std::int32_t kRifle = 3;
    battle->SetWorldMode(2);
    struct Case {
        const char* name;
        std::int32_t layout;
        bool walks;
    };
    const Case cases[] = {{"windows", 18, true}, {"solid walls", 1, false}};
    for (const Case& c : cases) {
        for (BuildingSide& side : house->storeys[0].sides) side.layout = c.layout;
        for (std::int32_t side = 0; side < 4; ++side) {
            house->CollectOpeningCells(*house->storeys[0].cells, 0, side, false);
        }
        battle->ResetLosCache();
        Settle();
        man->position = {41.0f, 43.5f, floor + 0.1f};
        man->fireTarget.target.kind = TargetRef::kNone;
        auto* rifle = new Gun(kRifle, nullptr, 0);
        rifle->ammoRow = rifle->DefaultAmmo();
        rifle->rounds = 30;
        man->SetWeapons(rifle, nullptr);
        team->target.kind = TargetRef::kLocation;
        team->target.locationIndex = static_cast<std::int32_t>(map->LocationAt({60.0f, 43.5f, 0.0f})->index);
        EXPECT_EQ(man->AcquireTarget(false, false), c.walks) << c.name;
        if (c.walks) {
            EXPECT_EQ(man->state, 6) << c.name;
            EXPECT_EQ(man->fireTarget.target.kind, TargetRef::kNone) << c.name;
        } else {
            EXPECT_NE(man->state, kIdleAction) << c.name << ": his fire starts";
            EXPECT_NE(man->state, 6) << c.name;
            EXPECT_TRUE(man->pathPoints.empty()) << c.name;
        }
    }
}

}  // namespace
