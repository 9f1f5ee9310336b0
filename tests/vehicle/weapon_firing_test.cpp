// A weapon's shot: the dust it raises by its round, the ground and the
// muzzle's height; how far it is noticed by day and night; the launch into
// the battle with its noise, its rounds and its event, a rocket's model
// handed to the projectile; the puff at a gun's muzzle; where the crew and
// the weapon stand by the gunner's spot.
#include "vehicle/Weapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/ExplosionPresentation.h"
#include "combat/Projectile.h"
#include "combat/ProjectileLaunch.h"
#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FlatMap.h"
#include "support/PhaseRows.h"
#include "support/TestWeapon.h"
#include "turns/EventLog.h"
#include "turns/EventKinds.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponEvents.h"

namespace {

constexpr std::int32_t kRifleRound = 1;  // 5.45 mm, 3.25 g
constexpr std::int32_t kRocket57 = 52;   // 57 mm, 1.22 kg
// A row of the weapon table, for CreateLauncher; the other three constants are rows of the
// ammunition table, for AmmoTypeAt and LoadAmmo. The two kinds of row are both plain integers, so
// the compiler will not notice a mix-up.
constexpr std::int32_t kRpg = 16;
constexpr std::int32_t kRpgRocket = 212;  // shown on the launcher

// A battle on a flat 64 m map whose ground the test paints.
struct WeaponFiringTest : BattleTest {
    BattleMap map{4, 4, nullptr};
    Soldier* gunner = nullptr;

    // The base makes the battle, so it runs first. The map is prepared and hung on the battle
    // before the gunner is added, so he joins a battle that already has its ground.
    void SetUp() override {
        BattleTest::SetUp();
        PrepareFlatMap(map);
        battle->map = &map;
        gunner = AddActiveSoldier(0, Vector3{20.5f, 20.5f, 0.0f});
    }
    // The map is a member of this fixture and not the battle's to own, so both pointers to it are
    // dropped before the base takes the battle down.
    void TearDown() override {
        battle->map = nullptr;
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // Paints the whole grid, so a test may ask about the ground at any position without working
    // out its cell.
    void Paint(std::int32_t terrain) {
        for (std::int32_t y = 0; y < map.cellGrid.height; ++y) {
            for (std::int32_t x = 0; x < map.cellGrid.width; ++x) {
                map.CellAt(x, y)->terrain = static_cast<std::uint8_t>(terrain);
            }
        }
    }
    // The first terrain type whose fire surface class (as the battle
    // lowers it) is the kind asked for, or -1.
    std::int32_t TerrainOfKind(bool dusty) {
        for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
            // The two storey types are left out of the search, so neither can be returned as the
            // dusty or the bare ground.
            if (t == kStoreyTerrainType || t == kStoreyCellTerrainType) continue;
            Paint(t);
            const std::int32_t kind = battle->GroundTypeAt(gunner->position, 1);
            // Ground counts as dusty when its kind has a firing dust above zero. The kind comes
            // from the battle at the gunner's feet, not from the terrain number itself. The map
            // stays painted with the last type tried, so callers paint again before they fire.
            if ((GroundDustOfKind(kind).firingDust > 0.0f) == dusty) return t;
        }
        return -1;
    }
    // A snapshot of the battle's puffs in list order, to be taken again after each shot. The cast
    // is unchecked and relies on the list holding nothing but SmokeEffect objects in these tests.
    std::vector<SmokeEffect*> Clouds() {
        std::vector<SmokeEffect*> out;
        for (PuffSprite* puff : battle->lists.smokeEffects) out.push_back(static_cast<SmokeEffect*>(puff));
        return out;
    }
};

TEST_F(WeaponFiringTest, AShotRaisesDustByItsRoundItsGroundAndTheMuzzlesHeight) {
    const std::int32_t dusty = TerrainOfKind(true);
    const std::int32_t bare = TerrainOfKind(false);
    ASSERT_GE(dusty, 0);
    ASSERT_GE(bare, 0);
    // Made with new and not deleted here: the battle's weapon list owns weapons, as it does for
    // the others in these tests.
    auto* weapon = new TestWeapon;
    gunner->IssueItemWeapon(weapon);
    Launcher* launcher = CreateLauncher(kRpg, MountIdentity{}, nullptr);
    gunner->IssueItemWeapon(launcher);
    struct Case {
        const char* what;
        Weapon* weapon;
        std::int32_t terrain;
        std::int32_t row;
        float height;
        bool dust;
    };
    const Case cases[] = {
        {"a rifle round is too light", weapon, dusty, kRifleRound, 0.3f, false},
        {"a 57 mm round on dusty ground", weapon, dusty, kRocket57, 0.3f, true},
        {"the same 2 m above it", weapon, dusty, kRocket57, 2.0f, true},
        {"the same on bare ground", weapon, bare, kRocket57, 0.3f, false},
        {"a launcher's back blast is not its shot's dust", launcher, dusty, kRocket57, 0.3f, false},
    };
    // Growth of the cloud from the 0.3 m case, which the 2 m case is compared with. The low case
    // must therefore stay ahead of the high one in the table.
    float nearGrowth = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(c.terrain);
        // The clouds of earlier cases stay in the battle, so each case counts from what was there
        // before its shot.
        const std::size_t before = Clouds().size();
        Vector3 muzzle = gunner->position;
        muzzle.z = c.height;
        // A value no case expects, so the check below passes only if this very call wrote the
        // ground kind. It is written even when no dust rises.
        c.weapon->groundKind = 99;
        c.weapon->RaiseFiringDust(muzzle, AmmoTypeAt(c.row).projectileMass, 600.0f);
        EXPECT_EQ(c.weapon->groundKind, battle->GroundTypeAt(muzzle, 1)) << "the ground of its last shot";
        const std::vector<SmokeEffect*> clouds = Clouds();
        ASSERT_EQ(clouds.size(), before + (c.dust ? 1u : 0u));
        if (!c.dust) continue;
        // The newest cloud is the last in the list.
        const SmokeEffect& cloud = *clouds.back();
        EXPECT_EQ(cloud.textureKind, 9);
        EXPECT_TRUE(cloud.obscuresSight);
        // Mass times speed squared times the ground's dust: 1.22 x 600 x 600 = 439200 before the
        // ground's factor.
        const float d = 1.22f * 600.0f * 600.0f * GroundDustOfKind(c.weapon->groundKind).firingDust;
        // The size is the cube root of that. Above half a metre the dust falls with height to the
        // power 2.5: at 2 m it is (0.5 / 2)^2.5 = 1/32, so the cloud is about 0.31 times the size
        // of the one near the ground.
        const float s = std::pow(c.height > 0.5f ? d * std::pow(0.5f / c.height, 2.5f) : d, 0.33333f);
        EXPECT_NEAR(cloud.growth, s, 1e-3f);
        // 7 s per metre of size, spread by at most 1.2 either way.
        const float life = static_cast<float>(cloud.lifeEnd - cloud.lifeStart);
        // The life is spread at random, so a range is tested, with 1 ms to spare at each end. For
        // a size of 1 it runs from about 5833 to 8400 ms.
        EXPECT_GE(life, s * 7000.0f / 1.2f - 1.0f);
        EXPECT_LE(life, s * 7000.0f * 1.2f + 1.0f);
        if (c.height < 0.5f) {
            nearGrowth = cloud.growth;
        } else {
            EXPECT_LT(cloud.growth, nearGrowth) << "less dust from higher up";
        }
    }
}

TEST_F(WeaponFiringTest, AShotIsNoticedByItsFlashByNightAndItsGroundByDay) {
    auto* weapon = new TestWeapon;
    gunner->IssueItemWeapon(weapon);
    // Metres of range per unit of the speed value, before the flash or ground factor. For the
    // 0.00325 kg bullet it is 1.7 x 0.179, about 0.305.
    const float r = 1.7f * std::pow(AmmoTypeAt(kRifleRound).projectileMass, 0.3f);
    // The flash term read back from the range at a speed value of 1000
    // without the ground.
    auto flash = [&](float daylight, std::int32_t kind) {
        battle->daylightLevel = daylight;
        // The range is 200 m plus speed value x r x factor, so this solves for the factor. A full
        // flash at night gives about 200 + 305 = 505 m, and at noon, with 0.18 of that, about 255
        // m. The third argument, true, leaves the ground out.
        return (weapon->SignatureRange(1000.0f, kind, true, kRifleRound) - 200.0f) / (1000.0f * r);
    };
    EXPECT_NEAR(flash(1.0f, 2), 0.18f, 1e-5f) << "a full flash at noon";
    EXPECT_NEAR(flash(0.0f, 2), 1.0f, 1e-5f) << "and at night";
    // The faint flash is 0.15 of the full one, and daylight cuts it by the same 0.18. Kind 0 below
    // has no flash at all, even at night.
    EXPECT_NEAR(flash(1.0f, 1), 0.15f * 0.18f, 1e-5f) << "a faint one";
    EXPECT_NEAR(flash(0.0f, 0), 0.0f, 1e-5f);

    // The ground term, by the kind under the last shot and the daylight; a
    // kind beyond the table counts as 0.
    struct Case {
        std::int32_t kind;
        float daylight;
        std::int32_t row;
        float ground;
    };
    // Daylight scales the ground term, so half the light halves it. The last row is fired in
    // darkness on kind 0, where the ground alone would give 0, which shows that the blast's 2 does
    // not depend on daylight.
    const Case cases[] = {
        {0, 1.0f, kRifleRound, 0.0f},
        {3, 1.0f, kRifleRound, GroundDustOfKind(3).signatureFactor},
        {3, 0.5f, kRifleRound, GroundDustOfKind(3).signatureFactor * 0.5f},
        {100, 1.0f, kRifleRound, 0.0f},
        {0, 0.0f, kRocket57, 2.0f},  // a launch blast raises it to 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Stands in for a shot: RaiseFiringDust leaves this value on the weapon and SignatureRange
        // reads it.
        weapon->groundKind = c.kind;
        battle->daylightLevel = c.daylight;
        const float m = 1.7f * std::pow(AmmoTypeAt(c.row).projectileMass, 0.3f);
        // Flash kind 0 takes the flash out of the sum, so what is left above the 200 m is the
        // ground term.
        EXPECT_NEAR((weapon->SignatureRange(100.0f, 0, false, c.row) - 200.0f) / (100.0f * m), c.ground, 1e-4f);
        // With the ground left out too, the bare 200 m remains, even for the rocket whose blast
        // counted 2 a line above.
        EXPECT_FLOAT_EQ(weapon->SignatureRange(100.0f, 0, true, c.row), 200.0f) << "without the ground";
    }
}

TEST_F(WeaponFiringTest, TheLastLauncherRoundHandsItsModelToTheProjectileAnEarlierOneMakesTheNext) {
    Launcher* launcher = CreateLauncher(kRpg, MountIdentity{}, nullptr);
    gunner->IssueItemWeapon(launcher);
    // Two rounds are the fewest that show both ways: a shot that leaves a round behind and one
    // that empties the launcher.
    ASSERT_TRUE(launcher->LoadAmmo(kRpgRocket, 2));
    launcher->CreateProjectileModel();
    ASSERT_NE(launcher->projectileModel, nullptr) << "its rocket has a model";
    const Vector3 muzzle = gunner->position + Vector3{0.0f, 0.0f, 1.5f};
    auto fire = [&]() {
        ProjectileLaunch shot;
        shot.owner = gunner;
        shot.origin = muzzle;
        shot.aimPoint = muzzle + Vector3{40.0f, 0.0f, 0.0f};
        shot.targetPoint = shot.aimPoint;
        launcher->LaunchRound(shot);
    };
    // Kept only to compare addresses. After the shot the model belongs to the projectile, so the
    // launcher's own pointer can no longer supply it.
    const ModelNode* first = launcher->projectileModel.get();
    fire();
    ASSERT_EQ(battle->projectiles.Size(), 1u);
    Projectile* rocket = *battle->projectiles.begin();
    EXPECT_EQ(rocket->model, first) << "the round takes the model";
    EXPECT_EQ(rocket->ammunition, kRpgRocket);
    EXPECT_EQ(launcher->rounds, 1);
    ASSERT_NE(launcher->projectileModel, nullptr) << "the next round's";
    EXPECT_NE(launcher->projectileModel.get(), first);

    const ModelNode* second = launcher->projectileModel.get();
    fire();
    ASSERT_EQ(battle->projectiles.Size(), 2u);
    // Projectiles stand in the order they were fired, so the second entry is the second rocket.
    EXPECT_EQ((*std::next(battle->projectiles.begin()))->model, second);
    EXPECT_EQ(launcher->projectileModel, nullptr) << "the last round leaves none";
    EXPECT_EQ(launcher->rounds, 0);

    // With no rounds left the launch does nothing: no projectile here, and no third noise in the
    // count that follows.
    fire();
    EXPECT_EQ(battle->projectiles.Size(), 2u) << "nothing is loaded";
    // Each shot's noise: the rocket's mass and speed, the muzzle, the side.
    ASSERT_EQ(battle->shotNoises.size(), 2u);
    EXPECT_FLOAT_EQ(battle->shotNoises[0].mass, AmmoTypeAt(kRpgRocket).projectileMass);
    // The noise carries the launcher's own speed for this round, so the test asks the launcher and
    // does not write the number down.
    EXPECT_FLOAT_EQ(battle->shotNoises[0].speed, launcher->MuzzleSpeed(kRpgRocket, muzzle));
    EXPECT_EQ(battle->shotNoises[0].point, muzzle);
    EXPECT_EQ(battle->shotNoises[0].shooter.side, 0);

    // Without a holder nothing is fired.
    ASSERT_TRUE(launcher->LoadAmmo(kRpgRocket, 1));
    // The shot still names the gunner as its owner; what is missing is the launcher's own holder.
    // The launch then leaves the loaded round where it is, so the count stays at 1.
    launcher->ClearHolder();
    fire();
    EXPECT_EQ(launcher->rounds, 1);
    EXPECT_EQ(battle->projectiles.Size(), 2u);
}

TEST_F(WeaponFiringTest, AShotIsPostedForWeaponsOffVehiclesButNotTheLocalSidesOwnInNetworkPlay) {
    battle->SetPhaseRow(FindActionRow());
    // The kinds are registered before the first shot posts an event; ForgetEventReaders at the end
    // undoes it for the tests that follow.
    RegisterWeaponEventKinds();
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{30.0f, 30.0f, 0.0f});
    struct Case {
        const char* what;
        bool network;
        std::int32_t localSide;
        bool onVehicle;
        bool posted;
    };
    const Case cases[] = {
        {"off vehicles", false, 0, false, true},
        {"on a vehicle", false, 0, true, false},
        {"network play, the local side's", true, 0, false, false},
        {"network play, the other side's", true, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.playMode = c.network ? PhasePlayMode::kNetwork : PhasePlayMode::kRealTime;
        // The gunner is on side 0, so 0 makes the shot the local side's own and 1 makes it the
        // other side's. Outside network play the side does not matter.
        host.localSide = c.localSide;
        auto* weapon = new TestWeapon;
        weapon->speed = 800.0f;
        // Frees the slot of the previous case's weapon, so the new one is issued to a man with
        // empty hands.
        gunner->weapons[0] = nullptr;
        gunner->IssueItemWeapon(weapon);
        // Set after the issue, so the gunner stays the holder in the vehicle case as well and the
        // vehicle alone decides whether the event is posted.
        weapon->vehicle = c.onVehicle ? carrier : nullptr;
        weapon->ammoRow = kRifleRound;
        weapon->rounds = 5;
        // Cleared last before the shot, so nothing logged while the case was set up is counted.
        ClearEventLog();
        ProjectileLaunch shot;
        shot.owner = gunner;
        shot.origin = gunner->position + Vector3{0.0f, 0.0f, 1.5f};
        shot.aimPoint = shot.origin + Vector3{100.0f, 0.0f, 0.0f};
        shot.targetPoint = shot.aimPoint;
        weapon->LaunchRound(shot);
        // The round is spent in all four cases, whether or not the shot is posted.
        EXPECT_EQ(weapon->rounds, 4);
        std::vector<const WeaponAmmoEvent*> posted;
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
            // Other kinds of event may stand in the log; the cast gives null for them and they are
            // passed over.
            if (const auto* e = dynamic_cast<const WeaponAmmoEvent*>(gEventLog[i])) posted.push_back(e);
        }
        ASSERT_EQ(posted.size(), c.posted ? 1u : 0u);
        if (!c.posted) continue;
        EXPECT_EQ(posted[0]->weaponId, weapon->Id());
        EXPECT_EQ(posted[0]->row, kRifleRound);
        EXPECT_EQ(posted[0]->rounds, 4) << "the rounds left";
    }
    // The event log is global and outlives this test, so it is emptied before the next one.
    host.playMode = PhasePlayMode::kRealTime;
    ClearEventLog();
    ForgetEventReaders();
}

TEST_F(WeaponFiringTest, AGunWithoutAMuzzleBlastShowsAPuffAlongTheShot) {
    Gun* rifle = CreateGun(3, MountIdentity{}, 2, nullptr);
    gunner->IssueItemWeapon(rifle);
    const Vector3 muzzle = gunner->position + Vector3{0.0f, 0.0f, 1.5f};
    const Vector3 aim = muzzle + Vector3{0.0f, 50.0f, 0.0f};
    rifle->ShowMuzzleEffect(muzzle, aim);
    EXPECT_EQ(Clouds().size(), 0u) << "nothing without rounds";
    ASSERT_TRUE(rifle->LoadAmmo(3, 30));
    // The case rests on this row of the gun table having no muzzle blast, so a change to the table
    // fails here and not in the puff checks below.
    ASSERT_EQ(kGunTypes[3].muzzleBlast, 0);
    rifle->ShowMuzzleEffect(muzzle, aim);
    const std::vector<SmokeEffect*> clouds = Clouds();
    ASSERT_EQ(clouds.size(), 1u);
    // Another texture than the dust's 9, and unlike the dust it does not block sight.
    EXPECT_EQ(clouds[0]->textureKind, 7);
    EXPECT_FALSE(clouds[0]->obscuresSight);
    // The puff drifts along the line of fire at 0.012 of the muzzle speed: a round of 910 m/s
    // gives about 10.9 m/s. The aim is straight along +y, so x stays at zero.
    const float drift = 0.012f * rifle->MuzzleSpeed(3, aim);
    EXPECT_NEAR(clouds[0]->velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(clouds[0]->velocity.y, drift, 1e-4f);
}

// A weapon whose crew spot the test sets.
struct SpotWeapon : TestWeapon {
    ::CrewSpot spot;
    // One spot, so index 0 is the one to ask for. The type is written ::CrewSpot because the
    // method of the same name hides it inside the class.
    std::int32_t CrewSpotCount() const override { return 1; }
    ::CrewSpot CrewSpot(std::int32_t /*index*/) const override { return spot; }
};

TEST_F(WeaponFiringTest, ACrewSpotWalksIntoItsLocationInQuarterMetreStepsAtMostTwelveTimes) {
    auto* weapon = new SpotWeapon;
    gunner->IssueItemWeapon(weapon);
    weapon->spot = {2, 0.0f, 0.0f, 0.0f, 90.0f};
    MapLocation* home = map.LocationAt(gunner->position);
    ASSERT_NE(home, nullptr);
    Vector3 goal;
    home->GroundPoint(goal, nullptr);
    struct Case {
        float forward;
        bool reaches;
    };
    // Twelve steps of 0.25 m cover 3 m. From 5 m ahead that is enough to come back into the
    // gunner's location; from 12 m it is not.
    for (const Case c : {Case{5.0f, true}, Case{12.0f, false}}) {
        SCOPED_TRACE(c.forward);
        weapon->spot.forward = c.forward;
        Vector3 point;
        float facing = 0.0f;
        // Without a location there is no walk, so this gives the unmoved spot to measure from.
        weapon->CrewPosition(0, point, facing, nullptr, false);
        EXPECT_NEAR(point.x, gunner->position.x + c.forward, 1e-4f) << "his frame turned into the world";
        EXPECT_NEAR(facing, 1.5707964f, 1e-5f);
        const Vector3 start = point;
        // The spot must begin outside the location, or the walk would end at once and the checks
        // below would prove nothing.
        ASSERT_NE(map.LocationAt(start), home);
        weapon->CrewPosition(0, point, facing, home, false);
        const float dx = point.x - start.x, dy = point.y - start.y;
        const float moved = std::sqrt(dx * dx + dy * dy);
        const float steps = moved / 0.25f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "whole quarter metres";
        EXPECT_LE(steps, 12.0f + 1e-3f);
        EXPECT_EQ(map.LocationAt(point) == home, c.reaches);
        // Out of reach, the walk uses all twelve steps and stops at 12 x 0.25 = 3 m, short of the
        // location.
        if (!c.reaches) EXPECT_NEAR(moved, 3.0f, 1e-3f);
        // Toward the location's ground point.
        EXPECT_LT(std::abs(goal.x - point.x), std::abs(goal.x - start.x));
        // The local flag keeps the spot's own values.
        weapon->CrewPosition(0, point, facing, home, true);
        // Neither the holder's position nor the walk is applied, although a location is passed.
        // The facing is still turned from 90 degrees into radians.
        EXPECT_EQ(point, (Vector3{c.forward, 0.0f, 0.0f}));
        EXPECT_NEAR(facing, 1.5707964f, 1e-5f);
    }
}

TEST_F(WeaponFiringTest, AWeaponStandsBeforeItsGunnerOnTheGroundInsideTheMap) {
    auto* weapon = new SpotWeapon;
    gunner->IssueItemWeapon(weapon);
    // The gunner 1 m behind it, facing the other way.
    weapon->spot = {2, 0.0f, 0.0f, 1.0f, 180.0f};
    // Lifted 3 m off the ground, so the height check below can tell the map's height from the
    // gunner's.
    gunner->position = Vector3{20.0f, 20.0f, 3.0f};
    gunner->SetHeading(1.5707964f);
    ASSERT_NEAR(gunner->Heading(false), 1.5707964f, 1e-4f);
    Vector3 point;
    float heading = 0.0f;
    weapon->PlaceFromHolder(point, heading);
    // A quarter turn less a half turn is -1.5708; a full turn is added to bring it into range,
    // giving 4.7124.
    EXPECT_NEAR(heading, 4.712389f, 1e-4f) << "his heading less the spot's facing, in 0 .. 2 pi";
    EXPECT_NEAR(point.x, 20.0f, 1e-4f);
    EXPECT_NEAR(point.y, 21.0f, 1e-4f) << "ahead of him";
    EXPECT_NEAR(point.z, map.HeightAt(20.0f, 21.0f), 1e-4f) << "on the ground";
    // From here the weapon would stand at about (1, 2), too near the edge on both axes, so both
    // coordinates have to be pushed in.
    gunner->position = Vector3{1.0f, 1.0f, 0.0f};
    weapon->PlaceFromHolder(point, heading);
    EXPECT_GE(point.x, 4.0f - 1e-4f) << "held 4 m inside the map";
    EXPECT_GE(point.y, 4.0f - 1e-4f);
}

}  // namespace
