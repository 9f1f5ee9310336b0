// The choice of a weapon's round: a weapon none of whose rows can engage
// answers the loaded ammunition and no value, changed by its use against
// the open; a round's value in cover grows with its penetration in bands and
// is judged at its arrival speed.
#include "vehicle/WeaponAmmoChoice.h"

#include <gtest/gtest.h>

#include "support/BattleTest.h"
#include "support/TestWeapon.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Launcher.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WarheadTypes.h"
#include "support/BattleObjects.h"

namespace {

using WeaponAmmoChoiceTest = BattleTest;

// A weapon of two rows that reach only 50 to 60 m, with the use against the
// open the test sets.
struct ShortWeapon : TestWeapon {
    std::int32_t use = 0;
    WeaponAmmoEntry list[3] = {{212, 120.0f}, {210, 120.0f}, {0, 0.0f}};
    const WeaponAmmoEntry* AmmoList() const override { return list; }
    std::int32_t OpenGroundUse() const override { return use; }
    float MinimumRange(std::int32_t /*ammunition*/) const override { return 50.0f; }
    float MaximumRange(std::int32_t /*ammunition*/) const override { return 60.0f; }
};

TEST_F(WeaponAmmoChoiceTest, NoRowThatCanEngageGivesTheLoadedAmmunitionAndNoValueForEachUse) {
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    struct Case {
        std::int32_t use;
        const Vehicle* carrier;
        float value;
    };
    // In the open: use 1 halves the -1, 2 gives 0 (0.01 only for a
    // vehicle's weapon), 3 gives 0.
    const Case cases[] = {
        {0, nullptr, -1.0f}, {1, nullptr, -0.5f}, {2, nullptr, 0.0f}, {2, carrier, 0.01f}, {3, nullptr, 0.0f},
    };
    const Vector3 open{300.0f, 300.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        auto* made = new ShortWeapon;  // the battle's item list owns it
        ShortWeapon& weapon = *made;
        weapon.use = c.use;
        ASSERT_TRUE(weapon.LoadAmmo(212, 1));
        EXPECT_FALSE(weapon.CanEngage(100.0f, nullptr, c.carrier, false)) << "beyond both rows' reach";
        float value = 7.0f;
        EXPECT_EQ(weapon.ChooseAmmo(100.0f, open, nullptr, c.carrier, false, value), Weapon::kLoadedAmmo);
        EXPECT_FLOAT_EQ(value, c.value);
        // Within the reach the loaded row scores.
        EXPECT_TRUE(weapon.CanEngage(55.0f, nullptr, c.carrier, false));
        EXPECT_EQ(weapon.ChooseAmmo(55.0f, open, nullptr, c.carrier, false, value), 212);
    }
}

// The penetration law's stand-in: the figure the test sets, and the speed
// and armour it was asked about.
float gStubPenetration = 0.0f;
float gAskedSpeed = 0.0f;
float gAskedThickness = 0.0f;
float gAskedRange = 0.0f;
std::int32_t gAskedKind = -1;
bool gAskedRandom = true;
float StubPenetration(bool random, float /*obliquity*/, float thickness, std::int32_t armourKind,
                      std::int32_t /*hardness*/, const AmmoType& /*ammo*/, float speed, float range, bool /*inert*/) {
    gAskedRandom = random;
    gAskedSpeed = speed;
    gAskedThickness = thickness;
    gAskedRange = range;
    gAskedKind = armourKind;
    return gStubPenetration;
}

TEST(RoundValueTest, InCoverThePenetrationRaisesTheValueByItsBand) {
    constexpr std::int32_t kRocket = 212;  // 0.73 kg of filler
    const AmmoType& round = AmmoTypeAt(kRocket);
    const WarheadType& warhead = WarheadTypeAt(round.warhead);
    const float base = (round.fillerMass + 0.2f) * warhead.coverEffect;
    ASSERT_GT(base, 0.0f);
    ASSERT_FALSE(EffectOfAmmo(kRocket).Special());
    struct Case {
        float penetration;
        float factor;
    };
    // Up to 50 mm nothing; then (p - 50) / 250 + 1; from 300 mm double.
    const Case cases[] = {{40.0f, 1.0f}, {50.0f, 1.0f}, {175.0f, 1.5f}, {300.0f, 2.0f}, {320.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.penetration);
        gStubPenetration = c.penetration;
        EXPECT_NEAR(RoundValue(kRocket, true, 123.0f, &StubPenetration), base * c.factor, 1e-5f);
        EXPECT_FLOAT_EQ(gAskedSpeed, 123.0f) << "judged at its arrival speed";
        EXPECT_FLOAT_EQ(gAskedThickness, 200.0f);
        EXPECT_FLOAT_EQ(gAskedRange, 150.0f);
        EXPECT_EQ(gAskedKind, 0);
        EXPECT_FALSE(gAskedRandom);
    }
    // In the open the penetration is not asked.
    gAskedSpeed = -1.0f;
    gStubPenetration = 320.0f;
    RoundValue(kRocket, false, 123.0f, &StubPenetration);
    EXPECT_FLOAT_EQ(gAskedSpeed, -1.0f);
    EXPECT_FLOAT_EQ(RoundValue(0, true, 100.0f, &StubPenetration), 0.0f) << "no round";
}

}  // namespace
