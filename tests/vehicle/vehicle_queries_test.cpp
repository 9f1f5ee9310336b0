// The queries the rest of the battle asks a vehicle: its size class, how
// far it is seen, how a moving hull spoils its aim, whom it is hostile to
// and how its weapons rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "gfx/Quaternion.h"
#include "model/WorldObjectQuery.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/SeedForDraw.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "battle/TargetRef.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// A weapon of a rating class that fires the row given, loaded; the
// battle's weapon list takes it.
struct RatedWeapon : TestWeapon {
    // The given row goes into entry 0 alone, the other entries keep their defaults. Ten rounds
    // make the weapon count as loaded; a test empties it by setting rounds to 0.
    RatedWeapon(std::int32_t ratingClass, std::int32_t row) : ratingClass_(ratingClass) {
        ammo_[0].row = row;
        rounds = 10;
    }
    std::int32_t RatingClass() const override { return ratingClass_; }
    const WeaponAmmoEntry* AmmoList() const override { return ammo_; }

private:
    std::int32_t ratingClass_;
    WeaponAmmoEntry ammo_[kWeaponAmmoEntries]{};
};

// A loaded weapon of small calibre (a machine gun) or not (a main gun).
struct SizedWeapon : RatedWeapon {
    // Both sizes share one rating class and row 0, so a test that compares them sees nothing but
    // the calibre differ.
    explicit SizedWeapon(bool small) : RatedWeapon(kMachineGunClass, 0), small_(small) {}
    bool IsSmallCalibre() const override { return small_; }

private:
    // The same value as kMachineGun, which is declared further down and so cannot be used here.
    static constexpr std::int32_t kMachineGunClass = 6;
    bool small_;
};

// Rating classes of the table: machine guns and grenade launchers; their
// values against class 0 nearest first.
constexpr std::int32_t kMachineGun = 6;
constexpr std::int32_t kGrenadeLauncher = 7;
// One value per range band. With nobody aboard each drops by one and stops at 0, which makes this
// row 2, 2, 2, 1, 0, 0, 0.
constexpr std::int32_t kMachineGunVsMen[7] = {3, 3, 3, 2, 1, 1, 0};
// No band here beats the machine gun's, so a query over both kinds has to give the machine-gun
// row, while a query that picks out this weapon gives lower values such as 2 in band 0.
constexpr std::int32_t kGrenadeLauncherVsMen[7] = {2, 3, 3, 1, 0, 0, 0};
// The tests need no more of these two rows than that they differ: one picks a weapon out, the
// other passes it over.
constexpr std::int32_t kSomeRow = 5;
constexpr std::int32_t kOtherRow = 6;

// A vehicle of no type at side 0.
struct VehicleQueriesTest : BattleTest {
    // Has no type, so a test that needs mounts must set one itself.
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        vehicle = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 0.0f));
    }
    // A fit rider of another team in a new position.
    Soldier* Board() {
        // Each call makes a team of its own, so two riders never share one. Seats are appended in
        // boarding order: the first rider sits at positions[0], the second at positions[1], and
        // tests index them that way.
        Soldier* rider = AddActiveSoldier(0, vehicle->position, AddActiveTeam(0));
        rider->vehicle = vehicle;
        // This reference holds only until the next seat is added, since growing the list may move
        // its elements.
        VehiclePosition& p = vehicle->positions.emplace_back();
        p.occupant = rider;
        p.state = PositionState::kSeatedByte;
        return rider;
    }
    void Arm(std::initializer_list<Weapon*> weapons) {
        // Components are appended, so a second call goes on where the first stopped. The index a
        // weapon gets here matters to the tests that ask for the first or the lowest one.
        for (Weapon* w : weapons) vehicle->components.emplace_back().item = w;
    }
    void Ratings(std::int32_t targetClass, std::int32_t (&out)[7], std::int32_t row = Vehicle::kAnyAmmo) {
        vehicle->GetWeaponRatings(targetClass, out, false, false, row);
    }
};

TEST(VehicleExposureClassTest, HullHeightsBandIntoFourClasses) {
    // Each pair straddles a limit: 1.4 still belongs to class 1 and 1.41 to class 2, 2.17 to 2 and
    // 2.18 to 3, 2.6 to 3 and 2.635 to 4. Moving a limit past either neighbour fails here.
    const std::pair<float, std::int32_t> cases[] = {
        {0.9f, 1}, {1.4f, 1}, {1.41f, 2}, {2.17f, 2}, {2.18f, 3}, {2.6f, 3}, {2.635f, 4}, {3.5f, 4},
    };
    for (const auto& [height, expected] : cases) EXPECT_EQ(Vehicle::ExposureClassOfHeight(height), expected) << height;
}

TEST_F(VehicleQueriesTest, ABurningVehicleIsSeenFromAnywhere) {
    const float cold = vehicle->SpottingSignature();
    EXPECT_GT(cold, 0.0f);
    EXPECT_LT(cold, 99999.0f);
    vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(vehicle->SpottingSignature(), 99999.0f);
    // A scaled value would be about 5000, so a fire has to bypass the share altogether.
    EXPECT_EQ(vehicle->SpottingSignatureScaled(0.05f), 99999.0f) << "whatever share of it shows";
}

TEST_F(VehicleQueriesTest, AMovingVehicleIsSeenFartherAndItsRidersAddTheirSignature) {
    const float atRest = vehicle->SpottingSignatureScaled(1.0f);
    // One route point is enough to count as moving; no time has to pass and the position stays as
    // it is.
    vehicle->routePoints.push_back(Vector3(80.0f, 50.0f, 0.0f));
    const float moving = vehicle->SpottingSignatureScaled(1.0f);
    // The ratio is about 1.518 and serves as a lower bound, since dust may raise the signature
    // further.
    EXPECT_GE(moving / atRest, 4250.0f / 2800.0f - 1e-4f) << "and more with the dust it raises";
    Soldier* rider = Board();
    EXPECT_NEAR(vehicle->SpottingSignatureScaled(1.0f), moving + rider->SpottingSignature(), 1e-2f);
}

TEST_F(VehicleQueriesTest, ASwayingHullAimsTrueAtRestAndSpoilsTheAimUnderWay) {
    vehicle->bodySway.offset = AxisAngleQuaternion(Vector3(1.0f, 0.0f, 0.0f), 0.2f);
    EXPECT_EQ(vehicle->AimPenalty(nullptr), 0.0f) << "no route, no waypoints, no gunner turning it";
    // The sway stays as it was and only the route is new, so the penalty of 1.2 * 0.2 = 0.24 comes
    // from moving.
    vehicle->routePoints.push_back(Vector3(80.0f, 50.0f, 0.0f));
    // No sight: class 0, whose moving-aim factor is 1.2.
    EXPECT_NEAR(vehicle->AimPenalty(nullptr), 1.2f * 0.2f, 1e-3f);
    // A scalar part a rounding step above 1 is no angle at all, not NaN.
    vehicle->bodySway.offset = Quaternion{1.0000001f, 0.0f, 0.0f, 0.0f};
    // The arc cosine of a number above 1 is NaN, and NaN equals nothing, so this comparison would
    // fail if the scalar part went through unclamped.
    EXPECT_EQ(vehicle->AimPenalty(nullptr), 0.0f);
}

TEST_F(VehicleQueriesTest, HostilityFollowsSideKnowledgeAndTheObserversRecognition) {
    struct Case {
        const char* what;
        std::int32_t side;
        std::int32_t status;
        bool burning;
        std::int32_t recognise;
        std::int32_t experience;
        // Bounds for the uniform number the seed must yield. At experience 0 a draw from 0.3 to
        // 0.4 recognises the state and one from 0.4 to 0.5 does not; at experience 5 the change
        // lies at 0.95.
        float lo, hi;  // the recognition draw
        bool hostile;
    };
    const Case cases[] = {
        {"its own side", 0, 0, false, 0, 2, 0.0f, 1.0f, false},
        {"the enemy, in action", 1, 0, false, 1, 5, 0.0f, 1.0f, true},
        {"both sides see an enemy in everyone", 2, 0, false, 0, 2, 0.0f, 1.0f, true},
        {"a burning wreck is known to be out", 1, 0, true, 0, 2, 0.0f, 1.0f, false},
        {"a knocked-out one is known to be out", 1, 3, false, 0, 2, 0.0f, 1.0f, false},
        {"out of action, unseen, not asked", 1, 2, false, 0, 2, 0.0f, 1.0f, true},
        {"a green observer misses it", 1, 2, false, 1, 0, 0.4f, 0.5f, true},
        {"a green observer sees it", 1, 2, false, 1, 0, 0.3f, 0.4f, false},
        {"a veteran sees it", 1, 2, false, 1, 5, 0.9f, 0.95f, false},
        {"even a veteran may miss it", 1, 2, false, 1, 5, 0.95f, 1.0f, true},
    };
    for (const Case& c : cases) {
        vehicle->status = c.status;
        // One vehicle serves all rows. A fire left from the burning row would make the later rows
        // that expect hostility fail.
        vehicle->PutOutFires();
        if (c.burning) vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 1.0f);
        SeedWithUniforms({{c.lo, c.hi}});
        const std::uint32_t before = RandomState();
        EXPECT_EQ(vehicle->IsHostileTo(c.side, c.recognise, c.experience), c.hostile) << c.what;
        // The generator's state moves on with a draw, so comparing it shows whether one was made.
        // Just status 2 together with a nonzero recognise may use one up; the other rows must
        // leave the random sequence alone.
        EXPECT_EQ(RandomState() != before, c.recognise != 0 && c.status == 2) << c.what << ": only recognition draws";
    }
}

TEST_F(VehicleQueriesTest, TheWorldObjectKeysItAnswers) {
    vehicle->identity.side = 1;
    vehicle->sightLevel = 4;
    struct Case {
        std::int32_t key;
        bool answers;
        std::int32_t value;  // -1: none written
    };
    const Case cases[] = {
        {kQueryPickable, true, -1}, {kQueryOwnerSide, true, 1}, {kQueryHeightClass, true, 4},
        {kQueryBuilding, false, -1}, {kQueryWall, false, -1},   {kQueryVehicle, true, -1},
        {kQueryVehicleOrMarker, true, -1}, {kQueryElementMarker, false, -1}, {kQueryPathSegment, false, -1},
    };
    for (const Case& c : cases) {
        // Reset for each key, so a key that answers without a value, or does not answer, leaves -1
        // behind.
        std::int32_t out = -1;
        EXPECT_EQ(vehicle->Query(c.key, &out), c.answers) << c.key;
        EXPECT_EQ(out, c.value) << c.key;
    }
}

TEST_F(VehicleQueriesTest, AnUnseenEnemyThatASpotterReportedLeavesAContactMarker) {
    battle->SetWorldMode(2);
    vehicle->identity.side = 1;
    Team* watchers = AddActiveTeam(0);
    AddActiveSoldier(0, Vector3(10.0f, 10.0f, 0.0f), watchers);
    EXPECT_FALSE(vehicle->IsSeenByPlayer(true));
    EXPECT_TRUE(battle->contactMarkers.empty()) << "nobody reported it";
    // From here each step changes one condition: reported but no marker asked for, asked for but
    // hidden, then neither obstacle left. Only the last of these leaves a marker.
    watchers->knownContacts.insert(vehicle, ContactMemory{vehicle->position, 100});
    EXPECT_FALSE(vehicle->IsSeenByPlayer(false));
    EXPECT_TRUE(battle->contactMarkers.empty()) << "not asked for a marker";
    vehicle->hideMark = 1;
    EXPECT_FALSE(vehicle->IsSeenByPlayer(true));
    EXPECT_TRUE(battle->contactMarkers.empty()) << "it lies hidden";
    vehicle->hideMark = 0;
    EXPECT_FALSE(vehicle->IsSeenByPlayer(true));
    EXPECT_EQ(battle->contactMarkers.size(), 1u);
    // A sighting, unlike a report, makes the vehicle seen.
    watchers->sighted.insert(vehicle);
    EXPECT_TRUE(vehicle->IsSeenByPlayer(true));
}

TEST_F(VehicleQueriesTest, AKnockedOutEnemyShowsItOnlyWhenItBurnsOrToItsOwnSide) {
    vehicle->knockedOut = true;
    vehicle->status = 3;
    EXPECT_TRUE(vehicle->IsVisiblyKnockedOut(0)) << "its own side";
    EXPECT_TRUE(vehicle->IsVisiblyKnockedOut(2)) << "both sides";
    EXPECT_FALSE(vehicle->IsVisiblyKnockedOut(1)) << "the enemy while the battle runs";
    vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(vehicle->IsVisiblyKnockedOut(1)) << "a fire is seen by all";
    // Out of action without fire: known to its own side only.
    vehicle->PutOutFires();
    // The fire had to go first, as it shows to both sides and would blur the difference tested
    // here.
    vehicle->knockedOut = false;
    vehicle->status = 2;
    EXPECT_TRUE(vehicle->IsKnownOutOfAction(0));
    EXPECT_FALSE(vehicle->IsKnownOutOfAction(1));
    vehicle->status = 1;
    EXPECT_FALSE(vehicle->IsKnownOutOfAction(0)) << "damaged is not out of action";
}

TEST_F(VehicleQueriesTest, ACrewmanSeesFromTheHullsClassOnTheTurretAndOneLowerInTheHull) {
    VehicleType row{};
    row.mounts[0].part = {MountPartKind::kHull, 0};
    vehicle->type = &row;
    vehicle->sightLevel = 3;
    Soldier* driver = Board();
    Soldier* commander = Board();
    vehicle->positions[1].mount = 1;
    // mounts[1] is no turret yet, so even the seat's mount number plays no part and sightLevel
    // comes back unchanged.
    EXPECT_EQ(vehicle->EyeLevelOf(*driver), 3) << "a type without a turret: the hull's class";
    // The vehicle points at this row, so the change takes effect at once: the driver drops from 3
    // to 2, the man on mount 1 keeps 3.
    row.mounts[1].part = {MountPartKind::kTurret, 0};
    row.mounts[1].parent = {MountPartKind::kHull, 0};
    EXPECT_EQ(vehicle->EyeLevelOf(*driver), 2) << "in the hull";
    EXPECT_EQ(vehicle->EyeLevelOf(*commander), 3) << "on the turret";
    EXPECT_EQ(vehicle->MainTurretIndex(), 1);
    // The row lives on this test's stack while the vehicle lasts into TearDown, so the pointer
    // must be cleared before the row goes.
    vehicle->type = nullptr;
}

TEST_F(VehicleQueriesTest, TheGunnerTargetIsThatOfTheLowestWeaponComponentsGunner) {
    Arm({new RatedWeapon(kMachineGun, kSomeRow), new RatedWeapon(kMachineGun, kSomeRow)});
    Soldier* first = Board();
    Soldier* second = Board();
    Soldier* aimedAt = AddActiveSoldier(1, Vector3(90.0f, 50.0f, 0.0f));
    Vehicle* other = AddBattleVehicle(*battle, 1, Vector3(150.0f, 50.0f, 0.0f));
    first->fireTarget.target = TargetRef::ForCombatant(aimedAt, TargetRef::kSoldier);
    second->fireTarget.target = TargetRef::ForCombatant(other, TargetRef::kVehicle);
    TargetRef out;
    vehicle->GunnerTarget(out);
    EXPECT_EQ(out.kind, TargetRef::kNone) << "nobody has a weapon task";
    for (std::int32_t p = 0; p < 2; ++p) {
        VehiclePosition& seat = vehicle->positions[static_cast<std::size_t>(p)];
        seat.hasTask = true;
        seat.task.kind = 3;
        // Crossed on purpose: position 0 works component 1 and position 1 works component 0. A
        // search in seat order would return the soldier instead of the vehicle.
        seat.task.weaponComponent = 1 - p;
    }
    vehicle->GunnerTarget(out);
    EXPECT_EQ(out.kind, TargetRef::kVehicle) << "the second man works component 0";
    EXPECT_EQ(out.object, other);
}

TEST_F(VehicleQueriesTest, WeaponsReadinessTellsWhetherBothKindsOfWeaponCanFire) {
    auto* gun = new SizedWeapon(false);
    auto* coax = new SizedWeapon(true);
    Arm({coax});
    EXPECT_EQ(vehicle->WeaponsReadiness(), 0) << "one kind only";
    EXPECT_TRUE(vehicle->HasUsableWeapon());
    Arm({gun});
    EXPECT_EQ(vehicle->WeaponsReadiness(), 2);
    gun->rounds = 0;
    // 0 means a kind is missing, 1 that both are there but not both can fire, 2 that both can.
    EXPECT_EQ(vehicle->WeaponsReadiness(), 1) << "the gun has nothing to fire";
    vehicle->components[0].damage = 1.0f;
    EXPECT_FALSE(vehicle->HasUsableWeapon()) << "a destroyed coax and an empty gun";
    // Goes by component order and not by condition: the destroyed coax at index 0 still comes
    // first.
    EXPECT_EQ(vehicle->FirstWeapon(), coax);
}

TEST_F(VehicleQueriesTest, AnUnmannedEmplacementRatesNothingAgainstAnyClass) {
    Arm({new RatedWeapon(kMachineGun, kSomeRow)});
    vehicle->emplacement = true;
    // Left unset, so the call itself must write all seven bands, zeros included.
    std::int32_t out[7];
    for (std::int32_t target = 0; target < 10; ++target) {
        Ratings(target, out);
        for (const std::int32_t v : out) EXPECT_EQ(v, 0) << "target class " << target;
    }
    Board();
    Ratings(0, out);
    EXPECT_EQ(out[0], 3) << "manned, its gun counts";
}

TEST_F(VehicleQueriesTest, AnAmmunitionRowAsksOnlyTheFirstWeaponThatFiresIt) {
    Arm({new RatedWeapon(kMachineGun, kOtherRow), new RatedWeapon(kGrenadeLauncher, kSomeRow),
         new RatedWeapon(kMachineGun, kSomeRow)});
    Board();
    std::int32_t out[7];
    Ratings(0, out, kSomeRow);
    // The search stops at component 1. Going on to the machine gun with the same row at component
    // 2 would raise band 0 from 2 to 3.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], kGrenadeLauncherVsMen[i]) << "band " << i;
    Ratings(0, out);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], kMachineGunVsMen[i]) << "every weapon, band " << i;
}

TEST_F(VehicleQueriesTest, WithoutAnyoneAboardEveryRatingIsOneLower) {
    auto* gun = new RatedWeapon(kMachineGun, kSomeRow);
    Arm({gun});
    std::int32_t out[7];
    Ratings(0, out);
    // Band 0 goes from 3 to 2, and the last band, already 0, is held at 0 instead of becoming -1.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], std::max(kMachineGunVsMen[i] - 1, 0)) << "band " << i;
    gun->rounds = 0;
    Ratings(0, out);
    for (const std::int32_t v : out) EXPECT_EQ(v, 0) << "an empty gun with nothing to load counts not";
}

}  // namespace
