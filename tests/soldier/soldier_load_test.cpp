// What a soldier carries and what it gives him: the weight of his gear and
// loose rounds, the room left for more, the animation set his kit, his gear
// and the daylight give him (a rider's from his vehicle position), and how
// long his last shot keeps him easy to see.
#include <gtest/gtest.h>

#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/TestWeapon.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// The signature defaults to 0, so tests that only care about weight need not name it.
struct WeighedWeapon : TestWeapon {
    explicit WeighedWeapon(float weight, float signature = 0.0f) : signature_(signature) { kg = weight; }
    float FiringSignature() const override { return signature_; }

private:
    float signature_;
};

struct ClassedWeapon : Weapon {
    explicit ClassedWeapon(std::int32_t fireClass) : fireClass_(fireClass) {}
    std::int32_t PriorityClass() const override { return fireClass_; }

private:
    std::int32_t fireClass_;
};

struct SoldierLoadTest : BattleTest {
    // With no body kit and no items his load and his gear class both start from 0, so whatever a
    // test adds accounts for the whole result.
    Soldier* Bare() {
        auto* s = new Soldier;
        s->SetActive(true);
        s->bodyKit = 0;
        return s;
    }
};

TEST_F(SoldierLoadTest, GearRecordsWeighTheirPiecesAndGenericGrenades) {
    SoldierGear gear;
    gear.flags = {true, false, false, false, true};
    gear.genericGrenades = 3;
    gear.value = 7;  // the value weighs nothing
    // The first and fifth flags give the first two terms. Three generic grenades at 0.90718478 kg
    // give the third, for about 20.05 kg in all.
    EXPECT_FLOAT_EQ(gear.Weight(), 1.4514956f + 15.875733f + 2.7215543f);

    SoldierGearFlags flags;
    EXPECT_FLOAT_EQ(flags.Weight(), 0.0f);
    flags.flags = {false, true, true, false};
    EXPECT_FLOAT_EQ(flags.Weight(), 0.29937097f + 4.535924f);
}

TEST_F(SoldierLoadTest, LoadCountsGearAndLooseRoundsBesideItems) {
    Soldier* s = Bare();
    s->gear.genericGrenades = 2;
    s->gearFlags.flags[0] = true;
    s->AddAmmo(3, 100);
    // The mass comes from the ammunition table, so the expected load follows any change to that
    // row.
    const float rounds = 100.0f * AmmoTypeAt(3).projectileMass;
    // With a mass of 0 the sum below would hold even if loose rounds were never counted.
    ASSERT_GT(rounds, 0.0f);
    // Two grenades and the first kit flag come to about 7.71 kg, and the 100 rounds are added to
    // that.
    EXPECT_FLOAT_EQ(s->CarriedLoad(false), 2.0f * 0.90718478f + 5.8967009f + rounds);
}

struct CapacityCase {
    float carriedKg;
    bool casualty;
    float spare;
};

// The room is 52 kg less the load, held at 0 from below: 20 kg leaves 32, and 60 kg gives 0 rather
// than -8. Being a casualty overrides the sum, so the same 20 kg then leaves nothing.
TEST_F(SoldierLoadTest, SpareCapacityIsWhatFiftyTwoKilogramsLeave) {
    const CapacityCase cases[] = {
        {20.0f, false, 32.0f},
        {52.0f, false, 0.0f},
        {60.0f, false, 0.0f},  // over his limit: none, never negative
        {20.0f, true, 0.0f},   // a casualty takes nothing on
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.carriedKg);
        Soldier* s = Bare();
        s->SetWeapons(new WeighedWeapon(c.carriedKg), nullptr);
        s->casualty = c.casualty;
        EXPECT_FLOAT_EQ(s->SpareCarryCapacity(), c.spare);
    }
}

struct GearClassCase {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing and work only on the
    // man passed in.
    void (*dress)(Soldier&);
    std::int32_t gearClass;
};

// Each piece has its own class and the highest one counts; classes are not added up. The fifth
// gear flag together with generic grenades, worth 4 alone, gives 6. The last row puts its weapon
// in the second slot with the first empty, so that slot must be looked at too.
TEST_F(SoldierLoadTest, GearClassIsTheBestOfWhatHeCarries) {
    const GearClassCase cases[] = {
        {"nothing", [](Soldier&) {}, 0},
        {"ordinary grenade", [](Soldier& s) { s.AddGrenade(new ExplosiveItem(3)); }, 1},
        {"gear's third flag", [](Soldier& s) { s.gear.flags[2] = true; }, 1},
        {"gear value", [](Soldier& s) { s.gear.value = 2; }, 2},
        {"gear's first flag", [](Soldier& s) { s.gear.flags[0] = true; }, 3},
        {"fourth kit flag", [](Soldier& s) { s.gearFlags.flags[3] = true; }, 3},
        {"equipment", [](Soldier& s) { s.AddEquipment(new EquipmentItem(6)); }, 3},
        {"generic grenades", [](Soldier& s) { s.gear.genericGrenades = 1; }, 4},
        {"second kit flag", [](Soldier& s) { s.gearFlags.flags[1] = true; }, 4},
        {"gear's fifth flag beats generic grenades",
         [](Soldier& s) {
             s.gear.flags[4] = true;
             s.gear.genericGrenades = 2;
         },
         6},
        {"a weapon's fire class", [](Soldier& s) { s.SetWeapons(nullptr, new ClassedWeapon(5)); }, 5},
    };
    for (const GearClassCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new man for each row, since a piece left from an earlier one could raise the class.
        Soldier* s = Bare();
        c.dress(*s);
        EXPECT_EQ(s->GearClass(), c.gearClass);
    }
}

struct SetCase {
    std::int32_t gearValue;  // his night device
    bool firstGearFlag;
    std::int32_t action;
    float daylight;
    bool sight;
    std::int32_t set;
};

// Without the first gear flag, or while moving, the gear value picks the set: 53 for 3, 47 for
// none. At rest with that flag he gets 48 by day whatever his device, unless the caller asks for
// his sight and the device sees heat. In the dark the device decides again, and 48 is left for a
// man without one.
TEST_F(SoldierLoadTest, AnimationSetByKitGearRestAndDaylight) {
    constexpr std::int32_t kMoving = 12;
    // The table rests on one action being at rest and the other not. If the action table changes,
    // the test stops here instead of failing row by row.
    ASSERT_NE(kSoldierActions[kIdleAction].atRest, 0);
    ASSERT_EQ(kSoldierActions[kMoving].atRest, 0);
    const SetCase cases[] = {
        {3, false, kIdleAction, 0.5f, false, 53},  // a rifle with night device 3
        {0, false, kIdleAction, 0.5f, false, 47},
        {3, true, kIdleAction, 0.5f, false, 48},   // at rest with his gear by day
        {3, true, kIdleAction, 0.2f, false, 53},   // at night his device is present
        {0, true, kIdleAction, 0.2f, false, 48},   // at night without one
        {1, true, kIdleAction, 0.2f, false, 51},
        {3, true, kMoving, 0.5f, false, 53},       // not at rest
        {3, true, kIdleAction, 0.5f, true, 53},    // his sight sees heat
        {1, true, kIdleAction, 0.5f, true, 48},    // an image intensifier does not
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gearValue << " flag " << c.firstGearFlag << " action "
                                        << c.action << " daylight " << c.daylight << " sight " << c.sight);
        // The daylight belongs to the battle and not to the man, so it carries over between rows
        // and has to be set in each.
        battle->daylightLevel = c.daylight;
        Soldier* s = Bare();
        s->gear.value = c.gearValue;
        s->gear.flags[0] = c.firstGearFlag;
        s->SetActionQuietly(c.action);
        EXPECT_EQ(s->WeaponAnimationSet(c.sight), c.set);
    }
}

TEST_F(SoldierLoadTest, RiderTakesTheSetOfHisVehiclePosition) {
    // A type with a position whose exposed view device is set.
    const VehicleType* type = nullptr;
    std::int32_t seat = -1;
    for (const VehicleType& row : kVehicleTypes) {
        // The test on seat ends the inner loop at the first match, so a later position cannot
        // replace it.
        for (std::int32_t i = 0; i < row.PositionDefCount() && seat < 0; ++i) {
            // The first and third exposures must differ, or a result that ignored the exposure
            // would pass. The first must also be non-zero, so that an unset device is not mistaken
            // for an answer.
            if (row.positions[i].exposures[2].viewDevice != row.positions[i].exposures[0].viewDevice &&
                row.positions[i].exposures[0].viewDevice != 0) {
                seat = i;
            }
        }
        if (seat >= 0) {
            type = &row;
            break;
        }
    }
    ASSERT_NE(type, nullptr);
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0, 0, 0});
    carrier->type = type;
    // One more than the index, so that positions[seat] exists.
    carrier->positions.resize(static_cast<std::size_t>(seat) + 1);
    Soldier* s = Bare();
    s->gear.value = 3;
    s->vehicle = carrier;
    // On foot the same value 3 with the sight asked for gives 53. Aboard, his own gear no longer
    // counts, and with no position found for him the plain set 47 is used.
    EXPECT_EQ(s->WeaponAnimationSet(true), 47) << "riding without a position";

    VehiclePosition& held = carrier->positions[static_cast<std::size_t>(seat)];
    // He is found through the position's occupant, so this link alone changes the answer from 47
    // to the position's device.
    held.occupant = s;
    for (std::int32_t exposure = 0; exposure < 3; ++exposure) {
        SCOPED_TRACE(exposure);
        held.exposure = exposure;
        EXPECT_EQ(s->WeaponAnimationSet(false), type->positions[seat].exposures[exposure].viewDevice);
    }
}

TEST_F(SoldierLoadTest, LastShotShowsHimForTwelveSeconds) {
    Soldier* s = Bare();
    EXPECT_FLOAT_EQ(s->FiringSignature(), 0.0f) << "he never fired";
    auto* rifle = new WeighedWeapon(4.0f, 640.0f);
    s->SetWeapons(rifle, nullptr);
    // Weapon and time are set by hand, which leaves the clock as the only thing that varies below.
    s->lastFiredWeapon = rifle;
    s->lastShotTime = 5000;
    // The shot at 5000 ms shows for 12000 ms with the end left out: at 16999 he still gives the
    // weapon's full 640, at 17000 nothing. There is no fading in between.
    for (const auto& [now, shown] : {std::pair{5000u, 640.0f}, {16999u, 640.0f}, {17000u, 0.0f}, {40000u, 0.0f}}) {
        SCOPED_TRACE(now);
        environment.SetGameTime(now);
        EXPECT_FLOAT_EQ(s->FiringSignature(), shown);
    }
}

}  // namespace
