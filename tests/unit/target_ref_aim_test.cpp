// Aiming at what a target reference names: the point on a soldier (far, near,
// riding, by his unit), a vehicle, a crew-served weapon and a map location
// (ground, wall, storey), the aim spot drawn in a location, the target's
// velocity, and the answers for a reference whose object or location is
// not there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/TargetRef.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "map/WallSegment.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "combat/ArtilleryBattery.h"
#include "support/PlainSupportAsset.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FakeBattleHost.h"
#include "support/HouseOnSmallMap.h"
#include "support/WalledMap.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// A wall piece number, passed to Build for a tile of row 0.
constexpr std::int32_t kStoneWall = 4;

// A reference to the map location at the point.
TargetRef LocationRef(const Vector3& at, std::int32_t kind = TargetRef::kLocation) {
    // The offsets dx and dy keep their defaults. The point must lie on the current map, because
    // the location found there is used without a null check.
    TargetRef ref;
    ref.kind = kind;
    ref.locationIndex = static_cast<std::int32_t>(gBattleMap->LocationAt(at)->index);
    return ref;
}

// Keeps a battle and its map together in one world object that a test can replace through Build.
// Soldiers and vehicles are created in the current world, so a test has to make its objects and
// references anew after calling Build.
class TargetRefAimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        environment.SetGameTime(5000);
        Build({});
    }
    // The world goes first, while the registries still know its objects; the registries are
    // cleared after that for the next test.
    void TearDown() override {
        world.reset();
        ClearIdRegistries();
        ResetRandom();
    }
    // The 64 m map, with the given wall pieces on the tiles of row 0.
    void Build(const std::vector<std::int32_t>& row0) {
        // Without this line make_unique would construct the new world before the assignment
        // destroyed the old one. The old world's cleanup would then run last and could undo
        // globals the new one had set.
        world.reset();
        world = std::make_unique<WalledMap>(row0);
    }
    Soldier* Standing(const Vector3& at, Team* team = nullptr) { return AddActiveSoldier(1, at, team); }

    OsFakeBackend fake;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<WalledMap> world;
};

// ---- soldiers ----

TEST_F(TargetRefAimTest, AFarSoldierIsAimedAtHisAimHeightAndANearOneOnHisBody) {
    Soldier* s = Standing({20.0f, 20.0f, 0.0f});
    TargetRef ref;
    s->MakeTargetRef(ref);
    const Vector3 far{20.0f, 120.5f, 0.0f};  // 100.5 m north
    Vector3 out;
    // After the output point come three flags: aim at the centre of his unit, raise the point to
    // aim height, and add the reference's spot offset. The viewpoint follows and may be null. The
    // return value is the target's height or exposure class.
    EXPECT_EQ(ref.GetAimPoint(out, false, true, false, &far, 2), s->HeightClass());
    EXPECT_FLOAT_EQ(out.x, 20.0f);
    EXPECT_FLOAT_EQ(out.y, 20.0f);
    EXPECT_FLOAT_EQ(out.z, s->AimHeight());

    // 99.5 m away, just inside the 100 m at which aiming changes from the general aim height to
    // the body.
    const Vector3 near{20.0f, 119.5f, 0.0f};
    Vector3 head;
    Vector3 pelvis;
    s->BodyPoints(head, pelvis);
    // If head and pelvis were level, the check below would pass for any fraction, not just one
    // half.
    ASSERT_GT(head.z, pelvis.z);
    EXPECT_EQ(ref.GetAimPoint(out, false, true, false, &near, 2), s->HeightClass());
    EXPECT_FLOAT_EQ(out.z, pelvis.z + 0.5f * (head.z - pelvis.z)) << "half way from pelvis to head";

    // Without the raise, or without a viewpoint, he is aimed at where he
    // stands.
    EXPECT_EQ(ref.GetAimPoint(out, false, false, false, &near, 2), s->HeightClass());
    EXPECT_FLOAT_EQ(out.z, 0.0f);
    // A null viewpoint counts as far, so the body points are not used although no distance is
    // known.
    ref.GetAimPoint(out, false, true, false, nullptr, 2);
    EXPECT_FLOAT_EQ(out.z, s->AimHeight());
}

TEST_F(TargetRefAimTest, TheUnitCentreFlagAimsAtHisTeamsCentre) {
    Team* team = AddActiveTeam(1);
    Soldier* s = Standing({20.0f, 20.0f, 0.0f}, team);
    Standing({30.0f, 24.0f, 0.0f}, team);
    TargetRef ref;
    s->MakeTargetRef(ref);
    // Within a few metres of both the man and the centre, so distance alone would choose his body.
    // The centre of (20, 20) and (30, 24) is (25, 22).
    const Vector3 near{22.0f, 22.0f, 0.0f};
    Vector3 out;
    ref.GetAimPoint(out, true, true, false, &near, 2);
    EXPECT_FLOAT_EQ(out.x, 25.0f);
    EXPECT_FLOAT_EQ(out.y, 22.0f);
    EXPECT_FLOAT_EQ(out.z, s->AimHeight()) << "the centre is not his body, however near";
}

TEST_F(TargetRefAimTest, ARiderIsAimedAtHisExposureWithOneDraw) {
    struct Case {
        const char* what;
        std::int32_t exposure;
        bool emplacement;
        bool armoured;
        // Base height above the rider's own position, before the random part of up to 0.2 m either
        // way.
        float h0;
    };
    const Case cases[] = {
        {"inside a mobile vehicle", 0, false, true, 0.65f},
        {"inside an emplacement", 0, true, true, 1.0f},
        {"partly exposed", 1, false, true, 0.75f},
        {"exposed", 2, false, true, 1.0f},
        {"an unknown exposure", 7, false, true, 0.75f},
        {"exposed on an unarmoured vehicle: halved", 2, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle* car = AddBattleVehicle(world->battle, 1, {30.0f, 30.0f, 0.0f});
        car->emplacement = c.emplacement;
        car->armoured = c.armoured;
        Soldier* s = Standing({30.0f, 30.0f, 1.0f});
        // He is seated by hand, so both sides of the link are set: his vehicle pointer and the
        // occupant of the vehicle's position, which is where his exposure is kept.
        s->vehicle = car;
        car->positions.resize(1);
        car->positions[0].occupant = s;
        car->positions[0].exposure = c.exposure;
        TargetRef ref;
        s->MakeTargetRef(ref);
        for (const std::uint32_t seed : {3u, 77u, 901u}) {
            // The first pass learns the number and the generator state after one draw. The same
            // seed is then set again, so the call under test draws the same number.
            SeedRandom(seed);
            const float u = RandomUniform();
            const std::uint32_t afterOneDraw = RandomState();
            SeedRandom(seed);
            Vector3 out;
            ref.GetAimPoint(out, false, true, false, nullptr, 2);
            const float scale = c.armoured ? 1.0f : 0.5f;
            // The rider is at height 1. A draw of 0.5 leaves the base as it is: 1 + 0.65 = 1.65
            // inside a mobile vehicle. On the unarmoured one the whole offset is halved, giving 1
            // + 1.0 * 0.5 = 1.5.
            EXPECT_NEAR(out.z, 1.0f + (c.h0 + 0.4f * u - 0.2f) * scale, 1e-5f);
            EXPECT_EQ(RandomState(), afterOneDraw) << "exactly one draw";
        }
        // Within 100 m of the viewpoint he is aimed at high on his body.
        const Vector3 near{35.0f, 30.0f, 0.0f};
        Vector3 head;
        Vector3 pelvis;
        s->BodyPoints(head, pelvis);
        Vector3 out;
        // The fraction is 0.85 where a man on foot near the viewpoint has 0.5, and it is the same
        // for every exposure in the table.
        ref.GetAimPoint(out, false, true, false, &near, 2);
        EXPECT_NEAR(out.z, pelvis.z + 0.85f * (head.z - pelvis.z), 1e-5f);
    }
}

TEST_F(TargetRefAimTest, AGoneSoldierHasNoAimPointVelocityOrCombatant) {
    TargetRef ref;
    ref.kind = TargetRef::kSoldier;
    ref.storedId = 4321;  // no soldier has it
    // Looking the id up finds nobody, which leaves the object null. This is the state of a
    // reference whose target has gone.
    ref.ResolveIds();
    EXPECT_EQ(ref.object, nullptr);
    EXPECT_EQ(ref.GetCombatant(), nullptr);
    EXPECT_FALSE(ref.HasTarget());
    const Vector3 near{1.0f, 1.0f, 0.0f};
    // Filled with values no calculation here would give, so any write to the point would show.
    Vector3 out{7.0f, 8.0f, 9.0f};
    const std::uint32_t before = RandomState();
    EXPECT_EQ(ref.GetAimPoint(out, false, true, true, &near, 2), 0);
    EXPECT_FLOAT_EQ(out.x, 7.0f);
    EXPECT_FLOAT_EQ(out.y, 8.0f);
    EXPECT_FLOAT_EQ(out.z, 9.0f) << "the point is left as it was";
    Vector3 v{1.0f, 1.0f, 1.0f};
    // Unlike the aim point, the velocity is written even without a target: it is set to zero, so a
    // caller does not go on with an old one.
    ref.GetVelocity(v, false);
    EXPECT_FLOAT_EQ(v.Length(), 0.0f);
    ref.PickAimSpot(&near, nullptr);
    // An unchanged state shows that no number was drawn. A wasted draw would shift every later
    // random result.
    EXPECT_EQ(RandomState(), before);

    // The same for every kind that names an object, and for the fire modes.
    for (const std::int32_t kind : {0, 2, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(kind);
        TargetRef other;
        other.kind = kind;
        EXPECT_EQ(other.GetCombatant(), nullptr);
        EXPECT_FALSE(other.HasTarget());
        // All three flags are set and a viewpoint is given, so none of these paths may touch the
        // missing object.
        EXPECT_EQ(other.GetAimPoint(out, true, true, true, &near, 2), 0);
        EXPECT_FLOAT_EQ(out.x, 7.0f);
    }
}

TEST_F(TargetRefAimTest, ASoldiersVelocityIsTakenFromHisStepAndOnlyWhileHisUnitMoves) {
    // The frame lasts 50 ms. His step of 0.1 m in that time gives 0.1 / 0.05 = 2 m/s.
    environment.RestartFrameClock(50);
    Team* team = AddActiveTeam(1);
    Soldier* s = Standing({20.0f, 20.0f, 0.0f}, team);
    s->previousPosition = {19.9f, 20.0f, 0.0f};
    TargetRef ref;
    s->MakeTargetRef(ref);
    ASSERT_EQ(ref.GetCombatant(), s);
    Vector3 v;
    // With the flag set, a target whose unit has no waypoints counts as standing still, even if
    // his position changed in the last frame.
    ref.GetVelocity(v, true);
    EXPECT_FLOAT_EQ(v.Length(), 0.0f) << "his team has no waypoints";
    ref.GetVelocity(v, false);
    EXPECT_NEAR(v.x, 2.0f, 1e-4f);
    EXPECT_NEAR(s->velocity.x, 2.0f, 1e-4f) << "kept on him";
    // One waypoint, even a default one, is enough for the team to count as moving.
    team->waypoints.resize(1);
    ref.GetVelocity(v, true);
    EXPECT_NEAR(v.x, 2.0f, 1e-4f);

    Vehicle* car = AddBattleVehicle(world->battle, 1, {30.0f, 30.0f, 0.0f});
    // A vehicle reports the velocity stored on it; nothing is worked out from its last position.
    car->velocity = {0.0f, 5.0f, 0.0f};
    car->MakeTargetRef(ref);
    ref.GetVelocity(v, true);
    EXPECT_FLOAT_EQ(v.Length(), 0.0f) << "no commanding unit";
    // The team got its waypoint above, so the vehicle now has a commanding unit that is on the
    // move.
    car->commandingUnit = team;
    ref.GetVelocity(v, true);
    EXPECT_FLOAT_EQ(v.y, 5.0f);
}

// ---- vehicles and crew-served weapons ----

TEST_F(TargetRefAimTest, AVehicleIsAimedAtByItsTypesAimHeight) {
    // A copy, so that changing the aim height leaves the shared table alone. It is static because
    // the vehicle points to it and lives until the fixture is torn down, after the body has ended.
    static VehicleType row = kVehicleTypes[1];
    row.aimHeight = 2.4f;
    Vehicle* car = AddBattleVehicle(world->battle, 1, {30.0f, 30.0f, 0.0f});
    car->type = &row;
    car->sightLevel = 4;
    TargetRef ref;
    car->MakeTargetRef(ref);
    Vector3 out;
    EXPECT_EQ(ref.GetAimPoint(out, false, true, false, nullptr, 2), 4);
    // Without a viewpoint the point lies at 0.65 of the type's height: 0.65 * 2.4 = 1.56.
    EXPECT_NEAR(out.z, 0.65f * 2.4f, 1e-5f) << "without a viewpoint";
    const Vector3 open{10.0f, 30.0f, 0.0f};
    ref.GetAimPoint(out, false, true, false, &open, 2);
    // For an open view the lowest 0.1 m is left out and the rest halved: 0.5 * 2.3 = 1.15.
    EXPECT_NEAR(out.z, 0.5f * (2.4f - 0.1f), 1e-5f) << "all of it seen: the middle";
    // Without the raise the point stays on the ground, but the sight level is still returned.
    EXPECT_EQ(ref.GetAimPoint(out, false, false, false, &open, 2), 4);
    EXPECT_FLOAT_EQ(out.z, 0.0f);

    // A waypoint to the vehicle is raised by the same height.
    Waypoint waypoint;
    waypoint.SetVehicleDestination(car, car->Id());
    Vector3 point;
    ASSERT_TRUE(waypoint.GetPoint(false, point, true));
    EXPECT_FLOAT_EQ(point.z, car->AimHeightFrom(nullptr, 0));

    // A vehicle of no type aims from its hull's height.
    car->type = nullptr;
    car->hullHalfSize.z = 1.0f;
    // The height is twice the hull's half size, here 2.0, and the same 0.65 applies, giving 1.3.
    EXPECT_NEAR(car->AimHeightFrom(nullptr, 0), 0.65f * 2.0f, 1e-5f);
}

TEST_F(TargetRefAimTest, ACrewServedWeaponIsAimedAtByWhoeverHasIt) {
    // The battle's item list owns it.
    auto* weapon = new Weapon(true);
    WeaponMount* mount = weapon->GetMount();
    ASSERT_NE(mount, nullptr);
    mount->position = {40.0f, 40.0f, 0.0f};
    TargetRef ref;
    mount->MakeTargetRef(ref);
    ASSERT_EQ(ref.kind, TargetRef::kCrewWeapon);

    Vector3 out;
    // With nobody holding it the weapon is aimed at where its mount lies, and the lowest height
    // class is used.
    EXPECT_EQ(ref.GetAimPoint(out, false, true, false, nullptr, 2), 0) << "unheld and packed";
    EXPECT_FLOAT_EQ(out.x, 40.0f);
    EXPECT_FLOAT_EQ(out.z, 0.4f * kEyeHeights[0]);

    Soldier* holder = Standing({42.0f, 40.0f, 0.0f});
    // A packed weapon is carried, so the aim point moves to the holder at x = 42 and takes his
    // height class.
    weapon->SetHolder(holder);
    EXPECT_EQ(ref.GetAimPoint(out, false, true, false, nullptr, 2), holder->HeightClass());
    EXPECT_FLOAT_EQ(out.x, 42.0f);
    EXPECT_FLOAT_EQ(out.z, 0.4f * kEyeHeights[holder->HeightClass()]);

    // Once deployed, the weapon counts as standing at its mount again, although the holder is
    // still set, and the mount's own exposure class is used.
    mount->deployed = true;
    EXPECT_EQ(ref.GetAimPoint(out, false, true, false, nullptr, 2), mount->GetExposureClass());
    EXPECT_FLOAT_EQ(out.x, 40.0f);
    EXPECT_FLOAT_EQ(out.z, 0.4f * kEyeHeights[mount->GetExposureClass()]);
    EXPECT_EQ(ref.GetAimPoint(out, false, false, false, nullptr, 2), mount->GetExposureClass());
    EXPECT_FLOAT_EQ(out.z, 0.0f);
    // Undoes the link between weapon and holder before the fixture destroys both.
    weapon->ClearHolder();
}

TEST_F(TargetRefAimTest, ACombatantIsNamedByAReferenceToItselfOnly) {
    Soldier a;
    Soldier b;
    TargetRef ref;
    a.MakeTargetRef(ref);
    EXPECT_TRUE(a.IsTargetRef(ref));
    EXPECT_FALSE(b.IsTargetRef(ref));
    // The stored id now names b while the object pointer still names a, so the two disagree on
    // purpose.
    ref.storedId = b.CombatantId();
    EXPECT_FALSE(b.IsTargetRef(ref)) << "by the object, not a stored id";
    // The object pointer still leads to a, but the kind no longer fits him. Both have to match.
    ref.kind = TargetRef::kVehicle;
    EXPECT_FALSE(a.IsTargetRef(ref)) << "a soldier is no vehicle";
    Vehicle car;
    car.MakeTargetRef(ref);
    EXPECT_TRUE(car.IsTargetRef(ref));
    EXPECT_FALSE(a.IsTargetRef(ref));
}

// ---- map locations ----

TEST_F(TargetRefAimTest, ALocationIsAimedAtItsGroundPointAndSpot) {
    TargetRef ref = LocationRef({20.0f, 20.0f, 0.0f});
    // The spot is kept as whole metres from the location's ground point.
    ref.dx = 3;
    ref.dy = -2;
    const MapLocation* location = ref.GetLocationRecord();
    ASSERT_NE(location, nullptr);
    Vector3 ground;
    location->GroundPoint(ground, nullptr);
    Vector3 out;
    // The spot flag is off, so dx and dy are ignored and the bare ground point comes back.
    EXPECT_EQ(ref.GetAimPoint(out, false, false, false, nullptr, 2), 0);
    EXPECT_FLOAT_EQ(out.x, ground.x);
    EXPECT_FLOAT_EQ(out.z, ground.z);
    ref.GetAimPoint(out, false, false, true, nullptr, 2);
    EXPECT_FLOAT_EQ(out.x, ground.x + 3.0f);
    EXPECT_FLOAT_EQ(out.y, ground.y - 2.0f);
    // The height is read again from the terrain at the shifted point; on uneven ground it can
    // differ from that of the ground point.
    EXPECT_FLOAT_EQ(out.z, gBattleMap->HeightAt(out.x, out.y));
    ref.GetAimPoint(out, false, true, true, nullptr, 2);
    EXPECT_FLOAT_EQ(out.z, gBattleMap->HeightAt(out.x, out.y) + 0.24f) << "raised";

    // A location with a wall is raised whatever the flag.
    Build({kStoneWall});
    ASSERT_FALSE(world->map.walls.empty());
    TargetRef walled;
    walled.kind = TargetRef::kLocationInSight;
    walled.locationIndex = world->map.walls[0]->location;
    ASSERT_NE(world->battle.WallAtLocation(*walled.GetLocationRecord()), nullptr);
    walled.GetLocationRecord()->GroundPoint(ground, nullptr);
    EXPECT_EQ(walled.GetAimPoint(out, false, false, false, nullptr, 2), 0);
    // The raise flag is false, yet the same 0.24 m is added because of the wall.
    EXPECT_FLOAT_EQ(out.z, ground.z + 0.24f);
}

TEST_F(TargetRefAimTest, ALocationIndexThatNamesNoLocationIsNoTarget) {
    const auto count = static_cast<std::int32_t>(gBattleMap->locationGrid.locations.size());
    // One index below the range, the first one past the end, and one far beyond it. The last would
    // show a bounds check that relied on small numbers.
    for (const std::int32_t index : {-1, count, 1 << 30}) {
        SCOPED_TRACE(index);
        TargetRef ref;
        ref.kind = TargetRef::kLocation;
        ref.locationIndex = index;
        ref.dx = 1;
        ref.dy = 2;
        EXPECT_EQ(ref.GetLocationRecord(), nullptr);
        EXPECT_FALSE(ref.HasTarget());
        Vector3 out{5.0f, 6.0f, 7.0f};
        EXPECT_EQ(ref.GetAimPoint(out, false, true, true, nullptr, 2), 0);
        EXPECT_FLOAT_EQ(out.x, 5.0f);
        EXPECT_FLOAT_EQ(out.z, 7.0f);
        const std::uint32_t before = RandomState();
        const Vector3 from{1.0f, 1.0f, 0.0f};
        const std::int32_t level = 2;
        ref.PickAimSpot(&from, &level);
        // The index is rejected before anything is drawn, so the generator state and the old
        // offsets remain.
        EXPECT_EQ(RandomState(), before);
        EXPECT_EQ(ref.dx, 1);
        EXPECT_EQ(ref.dy, 2);
    }
}

TEST_F(TargetRefAimTest, AimSpotsBesideAWallStayOnTheMap) {
    Build({kStoneWall});
    ASSERT_TRUE(AdmitsAimSpot(kNewCellTerrainType));
    TargetRef ref;
    ref.kind = TargetRef::kLocation;
    ref.locationIndex = world->map.walls[0]->location;
    Vector3 ground;
    ref.GetLocationRecord()->GroundPoint(ground, nullptr);
    // Sixty fixed seeds instead of a single draw, so a rare spot off the map has a chance to
    // appear and a failure can be repeated.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SeedRandom(seed);
        ref.PickAimSpot(nullptr, nullptr);
        // Beside a wall the spot stays within 3 m, where an open, unsplit tile allows 4 m.
        EXPECT_GE(ref.dx, -3);
        EXPECT_LE(ref.dx, 3);
        EXPECT_GE(ref.dy, -3);
        EXPECT_LE(ref.dy, 3);
        // Half a metre is added to test the middle of the one-metre square. The wall is in row 0
        // at the edge of the map, where an offset toward the edge could lead outside.
        const float x = ground.x + static_cast<float>(ref.dx) + 0.5f;
        const float y = ground.y + static_cast<float>(ref.dy) + 0.5f;
        EXPECT_TRUE(x >= 0.0f && y >= 0.0f && gBattleMap->Inside(x, y)) << "seed " << seed;
    }
}

TEST_F(TargetRefAimTest, AnAimSpotNeverSeenIsDrawnTwelveTimesAndTheLastKept) {
    Build({kStoneWall});
    // A prone viewer west of the stone wall sees nothing of the open
    // location east of it.
    const Vector3 viewer{1.0f, 4.0f, 0.0f};
    const std::int32_t level = 0;
    TargetRef ref = LocationRef({12.0f, 4.0f, 0.0f});
    const MapLocation* location = ref.GetLocationRecord();
    ASSERT_EQ(world->battle.WallAtLocation(*location), nullptr);
    ASSERT_LT(location->partner, 0) << "an unsplit tile: spots within 4 m";
    SeedRandom(55);
    ref.PickAimSpot(&viewer, &level);
    const std::uint32_t after = RandomState();
    SeedRandom(55);
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        // A draw in [0, 1) times 9 is cut to 0 through 8 and shifted to -4 through 4: 0.5 gives
        // 4.5, then 4, then 0. dx is drawn before dy, and swapping them would swap the two
        // results.
        dx = static_cast<std::int32_t>(9.0f * RandomUniform()) - 4;
        dy = static_cast<std::int32_t>(9.0f * RandomUniform()) - 4;
    }
    // Twelve rounds of two draws make 24. Every round overwrites the last, so the final spot is
    // kept although it was not seen either.
    EXPECT_EQ(RandomState(), after) << "twelve spots of two draws";
    EXPECT_EQ(ref.dx, dx);
    EXPECT_EQ(ref.dy, dy);

    // A standing viewer in the open keeps the first spot.
    const Vector3 open{30.0f, 30.0f, 0.0f};
    const std::int32_t standing = 2;
    TargetRef seen = LocationRef({40.0f, 30.0f, 0.0f});
    SeedRandom(55);
    // Skips the two numbers of one spot to learn the generator state to expect when the first spot
    // is accepted.
    RandomUniform();
    RandomUniform();
    const std::uint32_t afterOneSpot = RandomState();
    SeedRandom(55);
    seen.PickAimSpot(&open, &standing);
    EXPECT_EQ(RandomState(), afterOneSpot);
}

TEST_F(TargetRefAimTest, ASupportMissionAimsAtItsTargetsGroundPoint) {
    PlainSupportAsset asset;
    Vector3 out;
    EXPECT_FALSE(asset.AimPoint(out)) << "no mission, no request";
    Vehicle* tank = AddBattleVehicle(world->battle, 0, {12.0f, 14.0f, 0.0f});
    // The phase tells the asset to take its aim from missionTarget; without a mission it answered
    // false above.
    asset.phase = SupportAsset::kFireForEffect;
    asset.missionTarget.ref = TargetRef::ForCombatant(tank, TargetRef::kVehicle);
    ASSERT_TRUE(asset.AimPoint(out));
    EXPECT_FLOAT_EQ(out.x, 12.0f);
    EXPECT_FLOAT_EQ(out.z, 0.0f) << "not raised";
    asset.missionTarget.ref = TargetRef{};
    // The kind says vehicle but there is no object behind it, so the mission has a target that
    // cannot be aimed at.
    asset.missionTarget.ref.kind = TargetRef::kVehicle;  // gone
    EXPECT_FALSE(asset.AimPoint(out));

    // A battery firing answers its own aim point, otherwise its target's.
    auto* battery = new ArtilleryBattery(4);
    battery->missionTarget.ref = TargetRef::ForCombatant(tank, TargetRef::kVehicle);
    battery->aimPoint = {30.0f, 31.0f, 0.5f};
    // While adjusting, the battery answers with its own aim point at x = 30. In the phase set
    // further down it answers with the tank at x = 12, so the x value tells which one was used.
    battery->phase = SupportAsset::kAdjusting;
    ASSERT_TRUE(battery->AimPoint(out));
    EXPECT_FLOAT_EQ(out.x, 30.0f);
    battery->phase = 2;
    ASSERT_TRUE(battery->AimPoint(out));
    EXPECT_FLOAT_EQ(out.x, 12.0f);
}

// A building storey is aimed at over its floor; the roof is not.
struct StoreyAimTest : BattleTest {
    // The house and map are made inside the test body and held by a local there, so the global map
    // pointer is cleared before the base class takes the battle down.
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
};

TEST_F(StoreyAimTest, AStoreyIsAimedAtOverItsFloorAndItsSpotsStayOnTheHouse) {
    const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
    ASSERT_NE(made.house, nullptr);
    const Building& house = *made.house;
    // Runs one past the last storey: the location after the storeys is the roof, which also
    // answers yes to IsStorey.
    for (std::int32_t level = 0; level <= house.storeyCount; ++level) {
        SCOPED_TRACE(level);
        TargetRef ref;
        ref.kind = TargetRef::kLocation;
        // The locations of a house have consecutive indices from the ground floor up.
        ref.locationIndex = house.firstLocation + level;
        const MapLocation* location = ref.GetLocationRecord();
        ASSERT_NE(location, nullptr);
        ASSERT_TRUE(location->IsStorey());
        ref.dx = 2;
        ref.dy = 1;
        const Vector3 viewer{10.0f, 43.5f, 0.0f};
        Vector3 floor;
        // The expected point is taken for the same viewer as the aim point below, because
        // GroundPoint receives the viewer as well.
        location->GroundPoint(floor, &viewer);
        Vector3 out;
        const bool below = level < house.storeyCount;
        EXPECT_EQ(ref.GetAimPoint(out, false, false, true, &viewer, 2), below ? 1 : 0);
        EXPECT_FLOAT_EQ(out.x, floor.x + 2.0f);
        EXPECT_FLOAT_EQ(out.y, floor.y + 1.0f);
        // A storey adds 0.75 m to its floor even though the raise flag is false, and the roof adds
        // nothing.
        EXPECT_FLOAT_EQ(out.z, floor.z + (below ? 0.75f : 0.0f));

        // Seen from a viewer, the spot runs along the storey's side facing
        // him, within the house.
        const std::int32_t standing = 2;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SeedRandom(seed);
            ref.PickAimSpot(&viewer, &standing);
            // With a viewer the spot may lie up to 8 m away along the side facing him, twice the
            // reach allowed without one.
            EXPECT_LE(std::abs(ref.dx), 8);
            EXPECT_LE(std::abs(ref.dy), 8);
        }
        // Without a viewpoint the spot lies within 4 m of the storey's point.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SeedRandom(seed);
            ref.PickAimSpot(nullptr, nullptr);
            EXPECT_GE(ref.dx, -4);
            EXPECT_LE(ref.dx, 4);
            EXPECT_GE(ref.dy, -4);
            EXPECT_LE(ref.dy, 4);
        }
    }
}

}  // namespace
