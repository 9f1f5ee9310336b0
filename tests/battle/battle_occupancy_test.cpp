// Where soldiers may stand and whether a move is blocked: spots taken by
// soldiers, mounts and vehicles, the blocking test of a walker's next step,
// the vehicle a moving vehicle hits, suppression handed to every team and the
// support missions aimed at a target. The map is 64 m square and flat.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "gfx/Capsule.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/FakeClock.h"
#include "support/PlainSupportAsset.h"
#include "support/WalledMap.h"
#include "unit/Squad.h"
#include "unit/TargetRef.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// The map object holds the battle too, so replacing it replaces every list the tests look at.
// Soldiers, teams and vehicles made by the helpers belong to the current one; pointers to them
// must not be used after Fresh.
struct OccupancyTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    std::unique_ptr<WalledMap> m;

    void SetUp() override { Fresh(); }
    void TearDown() override { m.reset(); }
    void Fresh() {
        // The old map and battle are destroyed before the new ones are built. The assignment alone
        // would build the new pair while the old one still existed.
        m.reset();
        m = std::make_unique<WalledMap>(std::vector<std::int32_t>{});
    }
    Battle& battle() { return m->battle; }

    Soldier* AddSoldier(const Vector3& at, Team* team = nullptr) {
        auto* soldier = new Soldier;
        // The position is set before activation, so the soldier is already in his place when he
        // enters the battle's lists.
        soldier->position = at;
        soldier->SetActive(true);
        if (team != nullptr) team->AddSoldier(soldier);
        return soldier;
    }
    Team* AddTeam() {
        auto* team = new Team;
        team->SetActive(true);
        return team;
    }
    Vehicle* AddVehicle(const Vector3& at, float boundsRadius = 4.0f) {
        auto* vehicle = new Vehicle;
        vehicle->position = at;
        // Half sizes: the hull is 6 m long and 3 m wide. Several cases below place vehicles by
        // these numbers.
        vehicle->hullHalfSize = Vector3(3.0f, 1.5f, 1.2f);
        vehicle->bounds.radius = boundsRadius;
        // Called after the position and the radius are set, so that the bounds are worked out from
        // both.
        vehicle->UpdateBounds();
        battle().AddVehicle(vehicle);
        return vehicle;
    }
    WeaponMount* AddMount(const Vector3& at) {
        // The mount belongs to its weapon, so one is created to get the other; only the mount's
        // position and bounds matter to these tests.
        auto* weapon = new Weapon(true);
        WeaponMount* mount = weapon->GetMount();
        mount->position = at;
        mount->bounds.radius = 0.6f;
        mount->UpdateBounds();
        mount->SetActive(true);
        return mount;
    }
    // Expected spots are packed by the battle itself, so the tests say which places are taken
    // without fixing how a place is encoded.
    std::uint32_t Key(const Vector3& at) { return battle().PackedPositionAt(at); }
};

TEST_F(OccupancyTest, ASpotIsTakenOnlyByAStillSoldierOnFootOrAMountOnIt) {
    const Vector3 spot{10.0f, 10.0f, 0.0f};
    enum Occupant { kStill, kMoving, kBoarding, kRiding, kAsker, kNearbyOtherSpot, kMount };
    struct Case {
        const char* what;
        Occupant occupant;
        bool taken;
    };
    const Case cases[] = {
        {"a soldier standing on it", kStill, true},
        {"a soldier walking over it", kMoving, false},
        {"a soldier about to board", kBoarding, false},
        {"a soldier riding a vehicle there", kRiding, false},
        {"the asking soldier himself", kAsker, false},
        {"a soldier 1 m off on his own spot", kNearbyOtherSpot, false},
        {"a weapon mount on it", kMount, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row on an empty map; otherwise an occupant of an earlier row would still
        // hold the spot.
        Fresh();
        Soldier* asker = AddSoldier({30.0f, 30.0f, 0.0f});
        if (c.occupant == kMount) {
            AddMount(spot);
        } else {
            Soldier* other = AddSoldier(c.occupant == kNearbyOtherSpot ? Vector3{11.0f, 10.0f, 0.0f} : spot);
            if (c.occupant == kMoving) other->moving = true;
            if (c.occupant == kBoarding) other->boardingPending = true;
            // The vehicle is parked far away and the soldier's own position stays on the spot, so
            // riding alone is what frees it.
            if (c.occupant == kRiding) other->vehicle = AddVehicle({40.0f, 40.0f, 1.0f});
            // The soldier on the spot now asks about his own place, and he must not block himself.
            if (c.occupant == kAsker) asker = other;
        }
        EXPECT_EQ(battle().IsSpotOccupied(Key(spot), asker), c.taken);
    }
}

TEST_F(OccupancyTest, TheSpotsNearAPointLeaveOutBusyRidersThePointAndTheFar) {
    Soldier* seeker = AddSoldier({20.0f, 20.0f, 0.0f});
    const Vector3 point{22.0f, 20.0f, 0.0f};
    const Vector3 standing{25.0f, 20.0f, 0.0f};
    AddSoldier(standing);
    AddSoldier({22.5f, 20.0f, 0.0f});                             // on the point itself
    AddSoldier({40.0f, 20.0f, 0.0f});                             // 20 m from the seeker
    // Path points still to walk make him busy even though his moving flag is not set.
    AddSoldier({20.0f, 24.0f, 0.0f})->pathPoints.push_back(MapPoint{{20.0f, 30.0f, 0.0f}});  // busy
    AddSoldier({20.0f, 26.0f, 0.0f})->vehicle = AddVehicle({60.0f, 60.0f, 1.0f});  // rides far away
    const WeaponMount* mount = AddMount({18.0f, 20.0f, 0.0f});
    // The set starts with a stray entry, and the exact comparison below proves that the call
    // empties it first.
    Battle::SpotSet spots{12345u};
    battle().CollectOccupiedSpotsNear(seeker, point, spots);
    EXPECT_EQ(spots, (Battle::SpotSet{Key(standing), Key(mount->position)}));

    // A vehicle parked within 25 m of the point adds the cells under it.
    Vehicle* parked = AddVehicle({30.0f, 30.0f, 1.0f});
    std::set<std::int32_t> cells;
    parked->CollectFootprintCells(cells, 0);
    // Without this an empty footprint would let the loop below pass without checking anything.
    ASSERT_FALSE(cells.empty());
    battle().CollectOccupiedSpotsNear(seeker, point, spots);
    // Footprint cells use the same packed numbers as spots, so they can be looked up after a plain
    // cast.
    for (const std::int32_t cell : cells) EXPECT_EQ(spots.count(static_cast<std::uint32_t>(cell)), 1u) << cell;
}

TEST_F(OccupancyTest, AUnitsOwnFitSoldiersDoNotTakeItsSpotsButItsCasualtiesDo) {
    // Tile (2, 2) spans 16 .. 24 m.
    Team* own = AddTeam();
    Team* other = AddTeam();
    const Vector3 fit{17.0f, 17.0f, 0.0f}, fallen{18.0f, 18.0f, 0.0f}, stranger{19.0f, 19.0f, 0.0f};
    AddSoldier(fit, own);
    // A casualty stays an obstacle even to his own unit, while the fit man beside him is expected
    // to make way.
    AddSoldier(fallen, own)->casualty = true;
    AddSoldier(stranger, other);
    AddSoldier({21.0f, 21.0f, 0.0f}, other)->moving = true;  // busy: never a spot
    AddSoldier({30.0f, 30.0f, 0.0f}, other);                      // another location
    // The location limits soldiers only: the mount at (50, 50) lies far outside the tile and still
    // appears in both results.
    const WeaponMount* mount = AddMount({50.0f, 50.0f, 0.0f});    // anywhere on the map
    const MapLocation* location = m->map.LocationAt(fit);
    ASSERT_NE(location, nullptr);

    Battle::SpotSet spots;
    battle().CollectOccupiedSpots(nullptr, location, own, spots);
    EXPECT_EQ(spots, (Battle::SpotSet{Key(fallen), Key(stranger), Key(mount->position)}));
    // With no unit given, nobody counts as the asker's own, so the fit soldier's place is taken as
    // well.
    battle().CollectOccupiedSpots(nullptr, location, nullptr, spots);
    EXPECT_EQ(spots, (Battle::SpotSet{Key(fit), Key(fallen), Key(stranger), Key(mount->position)}));
}

TEST_F(OccupancyTest, ASoldierMovedIntoTheLocationIsFoundThereAgain) {
    Soldier* walker = AddSoldier({30.0f, 30.0f, 0.0f});
    const MapLocation* location = m->map.LocationAt({17.0f, 17.0f, 0.0f});
    Battle::SpotSet spots;
    battle().CollectOccupiedSpots(nullptr, location, nullptr, spots);
    EXPECT_TRUE(spots.empty());
    // Only the field is written; nothing tells the battle of the move, so the query has to go by
    // where the soldier is now.
    walker->position = {17.0f, 17.0f, 0.0f};
    battle().CollectOccupiedSpots(nullptr, location, nullptr, spots);
    EXPECT_EQ(spots, (Battle::SpotSet{Key(walker->position)}));
}

// A walker at (20, 20) facing east, his next path point 1 m ahead.
struct BlockingTest : OccupancyTest {
    Soldier* walker = nullptr;
    void SetUp() override {
        // The base builds the map first, since the walker has to be created inside the new battle.
        OccupancyTest::SetUp();
        walker = AddSoldier({20.0f, 20.0f, 0.0f});
        walker->moving = true;
        walker->pathPoints.push_back(MapPoint{{21.0f, 20.0f, 0.0f}});
    }
};

TEST_F(BlockingTest, ASoldierAheadBlocksAndOneBehindDoesNot) {
    struct Case {
        const char* what;
        Vector3 at;
        bool solid;
        bool riding;
        bool blocked;
        bool hard;
    };
    // He faces along +x, so a smaller y is on his right. The same sideways offset of 0.4 m blocks
    // when it is ahead and not when it is behind. At 22.0 the other man is 2 m off, past the path
    // point at 21.
    const Case cases[] = {
        {"ahead, solid", {20.6f, 20.0f, 0.0f}, true, false, true, true},
        {"ahead, soft", {20.6f, 20.0f, 0.0f}, false, false, true, false},
        {"ahead to the right", {20.6f, 19.6f, 0.0f}, true, false, true, true},
        {"directly behind", {19.6f, 20.0f, 0.0f}, true, false, false, false},
        {"behind to the left", {19.8f, 20.4f, 0.0f}, true, false, false, false},
        {"behind to the right", {19.8f, 19.6f, 0.0f}, true, false, false, false},
        {"on his very place", {20.0f, 20.0f, 0.0f}, false, false, true, false},
        {"ahead but riding", {20.6f, 20.0f, 0.0f}, true, true, false, false},
        {"ahead past his step", {22.0f, 20.0f, 0.0f}, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run again for each row: it gives a new map and a new walker, so the member pointer is
        // always current.
        SetUp();
        Soldier* other = AddSoldier(c.at);
        other->actionBlocks = c.solid;
        if (c.riding) other->vehicle = AddVehicle({60.0f, 60.0f, 1.0f});
        // Starts as the opposite of the expected answer, so the call has to write the flag in
        // every case, including when nothing blocks.
        bool hard = !c.hard;
        EXPECT_EQ(battle().CheckSoldierBlocked(walker, false, hard), c.blocked);
        EXPECT_EQ(hard, c.hard);
    }
}

TEST_F(BlockingTest, AWalkerComingTowardBlocksByHisOwnStep) {
    // He is 1.7 m ahead, clear of a standing man's room, and walks toward
    // the walker: their steps meet.
    // His body leans into the step his figure takes.
    Soldier* other = AddSoldier({21.7f, 20.0f, 0.0f});
    other->moving = true;
    // The other man's next step takes him 0.8 m west, toward the walker.
    other->motion.moveTarget = {20.9f, 20.0f, 0.0f};
    bool hard = true;
    EXPECT_TRUE(battle().CheckSoldierBlocked(walker, false, hard));
    // His actionBlocks was never set, so he blocks softly, just as the soft soldier does when
    // standing ahead.
    EXPECT_FALSE(hard);
    other->motion.moveTarget = {22.7f, 20.0f, 0.0f};  // walking away instead
    EXPECT_FALSE(battle().CheckSoldierBlocked(walker, false, hard));
}

TEST_F(BlockingTest, VehiclesAndMountsInTheWayBlockHard) {
    struct Case {
        const char* what;
        bool vehicle;
        bool mount;
        bool ignoreVehicles;
        bool blocked;
    };
    const Case cases[] = {
        {"a vehicle across the step", true, false, false, true},
        {"a vehicle when vehicles are ignored", true, false, true, false},
        {"a mount on the step", false, true, false, true},
        {"a mount when vehicles are ignored", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The hull's half length is 3 m, so its rear is at 24.2 - 3.0 = 21.2, only 0.2 m past the
        // path point at 21.
        if (c.vehicle) AddVehicle({24.2f, 20.0f, 1.0f});  // its rear at 21.2 m
        // With a bounds radius of 0.6 the mount reaches back to 20.7, over the end of the step.
        if (c.mount) AddMount({21.3f, 20.0f, 0.0f});
        bool hard = false;
        EXPECT_EQ(battle().CheckSoldierBlocked(walker, c.ignoreVehicles, hard), c.blocked);
        // For vehicles and mounts the two answers agree: whatever blocks here blocks hard.
        EXPECT_EQ(hard, c.blocked);
    }
    SetUp();
    // Its rear is at 24.0, 3 m past the path point. The flag starts true below to show that it is
    // reset when the way is clear.
    AddVehicle({27.0f, 20.0f, 1.0f});  // within 10 m but clear of the step
    bool hard = true;
    EXPECT_FALSE(battle().CheckSoldierBlocked(walker, false, hard));
    EXPECT_FALSE(hard);
}

TEST_F(OccupancyTest, AMovingVehicleHitsTheNearerOfTwoVehiclesItTouches) {
    Vehicle* mover = AddVehicle({10.0f, 30.0f, 1.0f});
    // Its sweep east over 30 m touches both; the farther is listed first.
    AddVehicle({30.0f, 30.0f, 1.0f});
    // Its side reaches from 29.5 to 32.5 in y and the sweep covers 28.5 to 31.5, so they overlap.
    // It is added last, so returning the first match in list order would give the wrong vehicle.
    Vehicle* near = AddVehicle({20.0f, 31.0f, 1.0f});
    AddVehicle({20.0f, 50.0f, 1.0f});  // beside the sweep
    // The segment is given by its start and its extent, not by two end points: it runs from x = 10
    // to x = 40.
    const Capsule sweep(Segment({10.0f, 30.0f, 1.0f}, {30.0f, 0.0f, 0.0f}), 1.5f);
    EXPECT_EQ(battle().FindVehicleHitBy(mover, sweep), near);
    // A vehicle whose bounds the sweep meets but whose footprint it misses.
    Fresh();
    // Made anew because Fresh destroyed the first one; the sweep is a plain value and can be used
    // again.
    mover = AddVehicle({10.0f, 30.0f, 1.0f});
    // The bounds radius of 10 reaches down to y = 26, inside the sweep, but the hull's side is at
    // 34.5 and the sweep ends at 31.5.
    AddVehicle({20.0f, 36.0f, 1.0f}, 10.0f);
    EXPECT_EQ(battle().FindVehicleHitBy(mover, sweep), nullptr);
    EXPECT_EQ(battle().FindVehicleHitBy(mover, Capsule(Segment({10.0f, 30.0f, 1.0f}, {0.0f, 0.0f, 0.0f}), 1.0f)),
              nullptr)
        << "the mover never hits itself";
}

// Records the level in place of Team's own reaction, so no suppression is worked out and the
// projectile and location may be null.
struct SuppressedTeam : Team {
    std::vector<float> levels;
    void SuppressFromProjectile(const Projectile*, float level, const MapLocation*) override {
        levels.push_back(level);
    }
};

TEST_F(OccupancyTest, EveryTeamTakesAPassingProjectilesSuppression) {
    std::vector<SuppressedTeam*> teams;
    for (int i = 0; i < 3; ++i) {
        teams.push_back(new SuppressedTeam);
        teams.back()->SetActive(true);
    }
    battle().SpreadProjectileSuppression(nullptr, 0.75f, nullptr);
    // Comparing the whole vector asks for exactly one call per team, with the level passed on
    // unchanged.
    for (const SuppressedTeam* team : teams) EXPECT_EQ(team->levels, std::vector<float>{0.75f});
}

// A battery whose running mission is given by the test.
struct TestBattery : PlainSupportAsset {
    Unit* spotter = nullptr;
    TargetRef target;
    bool hasTarget = false;
    bool hasAim = false;
    Vector3 aim{0.0f, 0.0f, 0.0f};
    Unit* Spotter() const override { return spotter; }
    // No target is reported as null, not as an empty reference.
    const TargetRef* MissionTarget() const override { return hasTarget ? &target : nullptr; }
    // The caller's point is written only when there is an aim, so it is left as it was on a false
    // return.
    bool AimPoint(Vector3& out) const override {
        if (hasAim) out = aim;
        return hasAim;
    }
};

TEST_F(OccupancyTest, ASupportMissionConcernsATargetOnlyThroughItsOwnSpotter) {
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* member = AddTeam();
    // The member's link to the squad is what lets a mission it spots count as the squad's own in
    // the second row.
    member->JoinSquad(squad, true);
    Team* stranger = AddTeam();
    Soldier* enemy = AddSoldier({17.0f, 17.0f, 0.0f});  // tile (2, 2)
    enemy->side = 1;
    const MapLocation* enemyTile = m->map.LocationAt(enemy->position);
    ASSERT_NE(enemyTile, nullptr);

    enum Target { kNoTarget, kThatSoldier, kAnotherSoldier, kHisTile, kAimInHisTile, kAimElsewhere };
    struct Case {
        const char* what;
        Unit* spotter;
        Target target;
        bool concerns;
    };
    Soldier* bystander = AddSoldier({40.0f, 40.0f, 0.0f});
    // The question is always asked for the squad; the rows change who spots the mission and what
    // it is aimed at.
    const Case cases[] = {
        {"the squad aims at him", squad, kThatSoldier, true},
        {"a team of the squad aims at him", member, kThatSoldier, true},
        {"another unit aims at him", stranger, kThatSoldier, false},
        {"no spotter", nullptr, kThatSoldier, false},
        {"the squad aims at someone else", squad, kAnotherSoldier, false},
        {"the squad aims at his tile", squad, kHisTile, true},
        {"the squad's rounds fall in his tile", squad, kAimInHisTile, true},
        {"the squad's rounds fall elsewhere", squad, kAimElsewhere, false},
        {"no target at all", squad, kNoTarget, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* battery = new TestBattery;
        battle().AddArtilleryBattery(battery);
        battery->spotter = c.spotter;
        // A soldier or a tile is given as a target, a fall of shot as an aim point; no row sets
        // both.
        battery->hasTarget = c.target == kThatSoldier || c.target == kAnotherSoldier || c.target == kHisTile;
        if (c.target == kThatSoldier) battery->target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
        if (c.target == kAnotherSoldier) battery->target = TargetRef::ForCombatant(bystander, TargetRef::kSoldier);
        if (c.target == kHisTile) {
            battery->target.kind = TargetRef::kLocation;
            battery->target.locationIndex = static_cast<std::int32_t>(enemyTile->index);
        }
        battery->hasAim = c.target == kAimInHisTile || c.target == kAimElsewhere;
        // The point (22, 22) lies in the enemy's tile but about 7 m from where he stands, so it is
        // the tile that counts and not the distance. The point is also filled in when hasAim is
        // false, where AimPoint ignores it.
        battery->aim = c.target == kAimInHisTile ? Vector3{22.0f, 22.0f, 0.0f} : Vector3{50.0f, 50.0f, 0.0f};
        EXPECT_EQ(battle().IsTargetOfSupportMission(squad, enemy), c.concerns);
        // Taken out of the list before it is deleted, so the battle keeps no pointer to it and the
        // next row's battery is the only one asked.
        battle().lists.batteries.Remove(battery);
        delete battery;
    }
    EXPECT_FALSE(battle().IsTargetOfSupportMission(squad, enemy)) << "no asset";
}

}  // namespace
