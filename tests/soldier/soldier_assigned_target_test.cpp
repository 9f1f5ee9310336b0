// A target handed to a soldier: the world check, the grenade by throw range,
// posture and the 10 m building rule, the better of his two weapons, the
// weapon ratings' deployed and one-shot factors, his primary's ammunition
// for a target, and his seven rating values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "map/Building.h"
#include "platform/Random.h"
#include "soldier/FireChoice.h"
#include "soldier/SoldierActions.h"
#include "soldier/Soldier.h"
#include "support/TeamWeaponBearer.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"
#include "unit/Team.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Gun.h"
#include "vehicle/WeaponMount.h"

namespace {

// The gun rows go to the Gun constructor and the grenade row to ExplosiveItem. The tests lean on
// the reaches noted here: 75 m for the pistol and 40 m for the grenade.
constexpr std::int32_t kRifle = 3;
constexpr std::int32_t kPistol = 56;  // 75 m
constexpr std::int32_t kCrewMachineGun = 15;
constexpr std::int32_t kFortyMillimetreGun = 8;  // above its class's calibre limit
constexpr std::int32_t kFortyMetreGrenade = 1;

// Differs from a plain Gun of the same row only in answering that it is disposable, so a
// difference between their ratings comes from that answer alone.
struct OneShotGun : Gun {
    explicit OneShotGun(std::int32_t row) : Gun(row, nullptr, 0) {}
    bool IsDisposable() const override { return true; }
};

// The shooter is on side 0 and has a team; the target is on side 1. Both start at the same point
// with no weapons, so each test must arm the shooter and place the target itself.
struct AssignedTarget : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
        house = made.house;
        ASSERT_NE(house, nullptr);
        // TakeAssignedTarget is refused in world mode 1, so the tests that expect a target to be
        // taken depend on mode 2 being set here.
        battle->SetWorldMode(2);
        team = AddActiveTeam(0);
        shooter = AddActiveSoldier(0, {5.0f, 5.0f, 0.0f}, team);
        target = AddActiveSoldier(1, {5.0f, 5.0f, 0.0f});
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // Loaded, in the slot; the battle's item list owns it.
    Gun* Arm(std::int32_t slot, std::int32_t row) {
        auto* gun = new Gun(row, nullptr, 0);
        gun->ammoRow = gun->DefaultAmmo();
        gun->rounds = 10;
        shooter->weapons[slot] = gun;
        // Kept in the order of arming, not by slot: after a slot is armed again, guns[0] is still
        // the first gun made, no longer the one he carries.
        guns.push_back(gun);
        return gun;
    }
    // Moves the one shared target and then refers to it, so a later call also shifts what an
    // earlier reference points at. The offset is along x only, which makes the distance exactly d.
    TargetRef TargetEast(float d) {
        target->position = shooter->position + Vector3(d, 0.0f, 0.0f);
        return TargetRef::ForCombatant(target, TargetRef::kSoldier);
    }
    Building* house = nullptr;
    Team* team = nullptr;
    Soldier* shooter = nullptr;
    Soldier* target = nullptr;
    std::vector<Gun*> guns;
};

TEST_F(AssignedTarget, OutsideTheRunningWorldNothingChanges) {
    Arm(0, kRifle);
    // Neither value is a default being confirmed: 3.0 and 1 are markers, so a refusal that still
    // wrote to the score or the choice would show.
    shooter->fireTarget.score = 3.0f;
    shooter->weaponChoice = 1;
    battle->SetWorldMode(1);
    EXPECT_FALSE(shooter->TakeAssignedTarget(TargetEast(30.0f), false, false));
    EXPECT_EQ(shooter->fireTarget.target.kind, TargetRef::kNone);
    EXPECT_FLOAT_EQ(shooter->fireTarget.score, 3.0f);
    EXPECT_EQ(shooter->weaponChoice, 1);
}

// He carries no gun here, so a refusal can only mean that the grenade does not reach. Posture
// scales the 40 m throw: 40 x 0.6 = 24 m at posture 2, 40 x 0.8 = 32 m at posture 1 and the full
// 40 m at posture 0.
TEST_F(AssignedTarget, TheThrowReachesByPosture) {
    shooter->AddGrenade(new ExplosiveItem(kFortyMetreGrenade));
    struct Case {
        std::int32_t posture;
        float d;
        bool grenade;
    };
    const Case cases[] = {
        {2, 24.0f, true}, {2, 24.5f, false}, {1, 32.0f, true}, {1, 32.5f, false}, {0, 40.0f, true}, {0, 40.5f, false},
    };
    for (const Case& c : cases) {
        shooter->posture = c.posture;
        // Cleared for each case, so the ammunition, score and target checked below cannot be left
        // over from an earlier success.
        shooter->fireTarget = FireTarget{};
        EXPECT_EQ(shooter->TakeAssignedTarget(TargetEast(c.d), false, false), c.grenade)
            << "posture " << c.posture << " at " << c.d << " m";
        if (c.grenade) {
            EXPECT_EQ(shooter->weaponChoice, FireChoice::kGrenade);
            EXPECT_EQ(shooter->fireTarget.ammoType, 0);
            EXPECT_FLOAT_EQ(shooter->fireTarget.score, 0.7428571f);
            EXPECT_EQ(shooter->fireTarget.target.object, static_cast<const Combatant*>(target));
        }
    }
    // Posture 0 at 20 m is well within the throw, which leaves the area fire argument as the only
    // cause of the refusal.
    shooter->posture = 0;
    EXPECT_FALSE(shooter->TakeAssignedTarget(TargetEast(20.0f), false, true)) << "area fire throws no grenade";
}

TEST_F(AssignedTarget, IntoABuildingStoreyOnlyWithin10Metres) {
    shooter->AddGrenade(new ExplosiveItem(kFortyMetreGrenade));
    const float z = house->Base() + 0.5f;
    target->position = {43.5f, 43.5f, z};
    ASSERT_TRUE(target->IsInBuilding(false));
    const TargetRef ref = TargetRef::ForCombatant(target, TargetRef::kSoldier);
    // Only x differs between the two men: 43.5 - 33.5 = 10.0 m is allowed and 43.5 - 33.0 = 10.5 m
    // is not. Both are far below the 40 m throw, so the building rule decides.
    shooter->position = {33.5f, 43.5f, z};
    EXPECT_TRUE(shooter->TakeAssignedTarget(ref, false, false)) << "10.0 m";
    EXPECT_EQ(shooter->weaponChoice, FireChoice::kGrenade);
    shooter->position = {33.0f, 43.5f, z};
    shooter->weaponChoice = 0;
    EXPECT_FALSE(shooter->TakeAssignedTarget(ref, false, false)) << "10.5 m: the weapons (none) are rated instead";
    // Same place and same target as the refusal above: the 10 m rule bars the grenade only, and a
    // rifle still takes the target.
    Arm(0, kRifle);
    EXPECT_TRUE(shooter->TakeAssignedTarget(ref, false, false));
    EXPECT_EQ(shooter->weaponChoice, FireChoice::kPrimary);
}

TEST_F(AssignedTarget, TheBetterWeaponIsTakenThePrimaryOnEqualValues) {
    Arm(0, kRifle);
    Arm(1, kRifle);
    ASSERT_TRUE(shooter->TakeAssignedTarget(TargetEast(60.0f), false, false));
    EXPECT_EQ(shooter->weaponChoice, FireChoice::kPrimary) << "equal values";
    EXPECT_EQ(shooter->fireTarget.ammoType, guns[0]->DefaultAmmo());

    // Both slots are replaced. At 100 m the 75 m pistol drops out, so the secondary wins although
    // the primary is preferred on equal values.
    Arm(0, kPistol);
    Arm(1, kRifle);
    ASSERT_TRUE(shooter->TakeAssignedTarget(TargetEast(100.0f), false, false));
    EXPECT_EQ(shooter->weaponChoice, FireChoice::kSecondary) << "the pistol does not reach 100 m";

    EXPECT_FALSE(shooter->TakeAssignedTarget(TargetEast(5000.0f), false, false)) << "nothing reaches";
}

TEST_F(AssignedTarget, RatingsCountADeployedWeaponTwentyFoldAndAOneShotByUToThe22nd) {
    const Vector3 aim = shooter->position + Vector3(60.0f, 0.0f, 0.0f);
    // The battle's item list owns the guns.
    Gun& plain = *new Gun(kRifle, nullptr, 0);
    plain.ammoRow = plain.DefaultAmmo();
    plain.rounds = 10;
    // Negative markers that a rating must overwrite; the small arms check below uses them again to
    // show that the outputs stayed untouched.
    std::int32_t a = -5;
    float base = -5.0f;
    Soldier::RateWeapon(plain, 60.0f, team, false, false, aim, a, base);
    // With a base of zero the one-shot comparison below would hold whatever the factor was.
    ASSERT_GT(base, 0.0f);

    OneShotGun& oneShot = *new OneShotGun(kRifle);
    oneShot.ammoRow = oneShot.DefaultAmmo();
    oneShot.rounds = 10;
    // The first draw after the seed is read here, then the same seed is set again so that
    // RateWeapon draws the same u. This holds only while the one-shot factor is the first number
    // RateWeapon draws.
    SeedRandom(41);
    const float u = RandomUniform();
    float expected = base;
    // The power makes a one-shot weapon rate far lower on most draws: u = 0.9 leaves about 0.098
    // of the base, u = 0.5 about 0.0000002.
    for (int i = 0; i < 22; ++i) expected *= u;
    SeedRandom(41);
    float s = 0.0f;
    Soldier::RateWeapon(oneShot, 60.0f, team, false, false, aim, a, s);
    EXPECT_FLOAT_EQ(s, expected);

    // Small arms only: a gun above its class's calibre limit is left out,
    // outputs untouched; with every weapon counted it is rated.
    Gun& large = *new Gun(kFortyMillimetreGun, nullptr, 0);
    large.ammoRow = large.DefaultAmmo();
    large.rounds = 10;
    ASSERT_FALSE(large.IsSmallCalibre());
    a = -5;
    s = -5.0f;
    Soldier::RateWeapon(large, 60.0f, team, true, false, aim, a, s);
    EXPECT_EQ(a, -5);
    EXPECT_FLOAT_EQ(s, -5.0f);
    Soldier::RateWeapon(large, 60.0f, team, false, false, aim, a, s);
    EXPECT_NE(a, -5);

    // A crew-served machine gun rates twenty-fold once deployed.
    Gun& mg = *new Gun(kCrewMachineGun, nullptr, 0, true);
    mg.ammoRow = mg.DefaultAmmo();
    mg.rounds = 50;
    float packed = 0.0f;
    Soldier::RateWeapon(mg, 60.0f, team, false, false, aim, a, packed);
    ASSERT_NE(mg.GetMount(), nullptr);
    // The same gun, rounds and range are rated before and after this switch, so the ratio of the
    // two scores is the deployed factor alone.
    mg.GetMount()->deployed = true;
    ASSERT_TRUE(mg.IsDeployed());
    float deployed = 0.0f;
    Soldier::RateWeapon(mg, 60.0f, team, false, false, aim, a, deployed);
    EXPECT_FLOAT_EQ(deployed, packed * 20.0f);
}

TEST_F(AssignedTarget, PrimaryAmmunitionAnswersForAReachableTarget) {
    std::int32_t a = -1;
    EXPECT_FALSE(shooter->PrimaryAmmunitionFor(TargetEast(60.0f), a)) << "no primary";
    Arm(0, kRifle);
    EXPECT_TRUE(shooter->PrimaryAmmunitionFor(TargetEast(60.0f), a));
    EXPECT_EQ(a, guns[0]->DefaultAmmo());
    EXPECT_FALSE(shooter->PrimaryAmmunitionFor(TargetEast(5000.0f), a));
}

TEST_F(AssignedTarget, RatingValuesTakeTheBestWeaponAndDuckingLowersThem) {
    std::int32_t v[7] = {};
    shooter->WeaponClassValues(1, v, false);
    // Without weapons value 0 is still 2 and the rest are 0. That 2 is a floor, which is why the
    // later checks take the greater of it and the gun's rating.
    EXPECT_EQ(std::vector<std::int32_t>(v, v + 7), (std::vector<std::int32_t>{2, 0, 0, 0, 0, 0, 0}));

    Gun* mg = Arm(1, kCrewMachineGun);
    std::int32_t r[7] = {};
    mg->GetRatings(1, r);
    shooter->WeaponClassValues(1, v, false);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i], std::max(r[i], i == 0 ? 2 : 0)) << i;

    std::int32_t ducking = -1;
    // Finds an action marked as ducking in the table instead of fixing its number; if there is
    // none, ducking stays -1 and the assertion stops the test.
    for (std::int32_t a = 1; a < kSoldierActionCount && ducking < 0; ++a) {
        if (kSoldierActions[a].ducking != 0) ducking = a;
    }
    ASSERT_GT(ducking, 0);
    shooter->SetActionQuietly(ducking);
    shooter->WeaponClassValues(1, v, true);
    EXPECT_EQ(v[0], std::max(r[0], 2)) << "value 0 is never lowered";
    // Ducking takes 2 off values 1 to 6 and stops at 0: a rating of 5 becomes 3, and a rating of 1
    // becomes 0.
    for (int i = 1; i < 7; ++i) EXPECT_EQ(v[i], std::max(r[i] - 2, 0)) << i;
    // Back to action 1, so that ducking plays no part in the team weapon checks.
    shooter->SetActionQuietly(1);

    // The team's ready weapon counts for a man at one of its posts, not for
    // its holder.
    shooter->weapons[1] = nullptr;
    TeamWeaponBearer bearer;
    bearer.Give(*team, mg);
    // Post 0 is the holder's, where the team's weapon adds nothing and the unarmed values return;
    // at post 1 the same weapon counts in full.
    shooter->crewPosition = 0;
    shooter->WeaponClassValues(1, v, false);
    EXPECT_EQ(std::vector<std::int32_t>(v, v + 7), (std::vector<std::int32_t>{2, 0, 0, 0, 0, 0, 0}));
    shooter->crewPosition = 1;
    shooter->WeaponClassValues(1, v, false);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i], std::max(r[i], i == 0 ? 2 : 0)) << i;
    bearer.Take();
}

}  // namespace
