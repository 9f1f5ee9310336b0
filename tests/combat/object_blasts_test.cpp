// The blast of an explosion on vehicles, weapon mounts, minefields, IEDs
// and props: the spared side, the overpressure each one judges by, and what
// it does to them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "map/BattleMap.h"
#include "map/FlavorPlacement.h"
#include "map/MapCell.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/BoxVehicleModel.h"
#include "support/TestWeapon.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// These tests call the blast and damage methods of vehicles, mounts, minefields, IEDs and props
// directly, with no battle step in between, and read the result from the object's public state.
// Explosion records come from Blast, or from BlastWithCrater where the size of the crater decides
// the outcome. Distances are set by placing either the object or the explosion off centre. Where a
// path must not use chance, the random generator's state is compared before and after the call.
// Where chance does decide, a test either picks inputs that hold for any roll or counts many
// trials against a tolerance.
class ObjectBlastTest : public BlastWorld {
protected:
    // The same record with the crater given.
    static Explosion BlastWithCrater(const Vector3& at, float crater) {
        // The tiny charge stands in for a real one, so the crater given by the caller is what the
        // test varies, independent of any crater that follows from the charge.
        Explosion e = Blast(at, 0.001f);
        e.crater = crater;
        return e;
    }

    const Vector3 centre{20.0f, 20.0f, 0.4f};
};

TEST_F(ObjectBlastTest, AVehicleIsWreckedByABlastPastItsWeightAndItsRunningGearTakesEveryBlast) {
    Vehicle* v = AddBattleVehicle(world.battle, 0, centre + Vector3{3.0f, 0.0f, 0.0f});
    v->weight = 10.0f;
    Soldier* rider = AddActiveSoldier(0, v->position);
    rider->vehicle = v;
    v->positions.emplace_back().occupant = rider;

    // The spared side: nothing at all, and nothing drawn.
    const Explosion heavy = Blast(centre, 50.0f);
    // An unchanged generator state shows that the spared side is turned away before any roll. A
    // draw here would shift all later random results of the battle, even though the vehicle came
    // to no harm.
    const std::uint32_t before = RandomState();
    v->TakeBlast(heavy, 0, false);
    EXPECT_EQ(RandomState(), before);
    EXPECT_EQ(v->status, 0);
    EXPECT_EQ(v->speedFactor, 1.0f);

    // A small charge harms the running gear only.
    v->TakeBlast(Blast(centre, 0.5f), 2, false);
    EXPECT_EQ(v->status, 0);
    EXPECT_LT(v->speedFactor, 1.0f);
    EXPECT_GT(v->speedFactor, 0.5f);
    EXPECT_EQ(rider->woundLevel, 0);

    // 50 kg at 5.2 m makes far more than 15 psi: out of action, every rider
    // killed.
    ASSERT_GT(BlastOverpressure(50.0f, 5.2f, 5.2f) * 0.8f, 1.5f * v->weight);
    // This is the same explosion the vehicle ignored above; only the spared side has changed, from
    // its own side 0 to 2. The limit is 1.5 x 10 = 15 psi, and the assertion takes 0.8 of the
    // computed pressure, so a low roll cannot keep the vehicle in action.
    v->TakeBlast(heavy, 2, false);
    EXPECT_EQ(v->status, 2);
    EXPECT_TRUE(v->knockedOut) << "the out-of-action flag";
    EXPECT_EQ(rider->woundLevel, 3);
}

TEST_F(ObjectBlastTest, ABlastPastTenTimesAVehiclesWeightSetsItOnFire) {
    // A hull whose box model is its crew compartment, so that fires hold.
    static VehicleType hullType{};
    // The vehicles below keep the address of this type, so it has to live at least as long as they
    // do. Its one mount is matched by the single mount state that each vehicle is given.
    hullType.mounts[0].part = {1, 0};
    const float p = BlastOverpressure(50.0f, 5.2f, 5.2f);
    struct Case {
        // The weights are chosen so that no roll can change the answer. With p = 100, the first
        // weight is 7.92, and ten times that, 79.2, lies under the lowest pressure of 83.3. The
        // second is 12.6, and 126 lies over the highest pressure of 120.
        float weight;
        bool burns;
    };
    // RandomFactor(0.2) keeps the pressure within 1/1.2 and 1.2 of p.
    for (const Case c : {Case{p / 1.2f / 10.0f * 0.95f, true}, Case{p * 1.2f / 10.0f * 1.05f, false}}) {
        Vehicle* v = AddBattleVehicle(world.battle, 0, centre + Vector3{3.0f, 0.0f, 0.0f});
        v->type = &hullType;
        v->weight = c.weight;
        v->mountStates.resize(1);
        GiveBoxModel(*v);
        // Both weights must still be wrecked at the lowest pressure, so that the two cases differ
        // in the fire alone.
        ASSERT_GT(p / 1.2f, 1.5f * c.weight);
        v->TakeBlast(Blast(centre, 50.0f), 2, false);
        EXPECT_EQ(v->status, 2) << c.weight;
        EXPECT_EQ(v->IsBurning(), c.burns) << c.weight;
    }
}

TEST_F(ObjectBlastTest, ABreachingChargeBesideAnEmplacementPutsItOutOfAction) {
    // Each pass takes a fresh bunker with the same charge at the same distance, so the breaching
    // flag alone accounts for the different status.
    for (const bool breach : {false, true}) {
        Vehicle* bunker = AddBattleVehicle(world.battle, 0, centre + Vector3{4.0f, 0.0f, 0.0f});
        bunker->emplacement = true;
        bunker->weight = 200.0f;
        bunker->TakeBlast(Blast(centre, 4.0f), 1, breach);
        EXPECT_EQ(bunker->status, breach ? 2 : 0) << breach;
    }
}

TEST_F(ObjectBlastTest, AMountIsKnockedOutByDamageAgainstItsWeightAndLiesAsAWreck) {
    // 24 damage at a 38 kg mount: knocked out with chance 24 / 98 - 0.01.
    constexpr int kTrials = 3000;
    int knocked = 0;
    // The battle's weapon list owns the weapons.
    for (int i = 0; i < kTrials; ++i) {
        auto* weapon = new TestWeapon;
        weapon->kg = 38.0f;
        WeaponMount mount(*weapon);
        mount.DamageRoll(24.0f);
        if (mount.state == WeaponMount::kKnockedOut) ++knocked;
    }
    // 24 / 98 - 0.01 gives 0.2349. Over 3000 trials the standard deviation is about 0.0077, so the
    // tolerance of 0.03 is nearly four of them.
    EXPECT_NEAR(static_cast<float>(knocked) / kTrials, 0.2349f, 0.03f);

    WeaponMount mount(*new Weapon);
    mount.side = 1;
    mount.position = centre + Vector3{1.0f, 0.0f, 0.0f};
    const float z = mount.position.z;
    mount.TakeBlast(Blast(centre, 20.0f), 1);
    EXPECT_NE(mount.state, WeaponMount::kKnockedOut) << "spared";
    // 20 psi or less does nothing and draws nothing.
    const float calm = BlastRange(0.5f, 19.0f);
    mount.position = centre + Vector3{calm, 0.0f, 0.0f};
    const Explosion small = Blast(centre, 0.5f);
    const std::uint32_t before = RandomState();
    mount.TakeBlast(small, 2);
    EXPECT_EQ(RandomState(), before);
    mount.position = centre + Vector3{1.0f, 0.0f, 0.0f};

    mount.KnockOut();
    EXPECT_EQ(mount.state, WeaponMount::kKnockedOut);
    // The w of a unit quaternion is the cosine of half the turn, so w = 0.9914 means 15 degrees.
    // The absolute value is taken because a quaternion and its negative are the same rotation, and
    // the cap at 1 keeps a rounding excess from making acos return NaN.
    const float tilt = 2.0f * std::acos(std::min(std::fabs(mount.orientation.w), 1.0f)) * 57.29578f;
    EXPECT_GE(tilt, 9.99f);
    EXPECT_LE(tilt, 15.01f);
    EXPECT_GE(z - mount.position.z, 0.0999f);
    EXPECT_LE(z - mount.position.z, 0.2001f);
    const Quaternion wreck = mount.orientation;
    mount.KnockOut();
    mount.DamageRoll(1000.0f);
    EXPECT_EQ(mount.orientation.w, wreck.w) << "a wreck is posed once";
}

TEST_F(ObjectBlastTest, AMinefieldsMinesGoOffInSympathyByTheCraterAndTheDistanceToItsSign) {
    struct Case {
        const char* what;
        float crater;
        float distance;
        bool some;  // some went off for certain (else none)
        bool all;
    };
    const Case cases[] = {
        {"no crater", 0.0f, 0.0f, false, false},
        {"half the crater or nearer: all", 10.0f, 3.0f, true, true},
        {"2.5 x half the crater: none", 4.0f, 5.0f, false, false},
    };
    for (const Case& c : cases) {
        auto* field = new Minefield;
        field->position = centre;
        field->mines[0] = 12;
        field->mines[1] = 3;
        field->OnBlast(BlastWithCrater(centre + Vector3{c.distance, 0.0f, 0.0f}, c.crater));
        const std::int32_t left = field->MinesLeft();
        if (c.all) {
            EXPECT_EQ(left, 0) << c.what;
            EXPECT_EQ(field->state, Minefield::kCleared) << c.what << ": nothing left, spent";
        } else {
            EXPECT_EQ(left, 15) << c.what;
        }
    }

    // Within 3.5 m of the sign with a 4 m crater each mine goes off with
    // chance 0.25.
    int gone = 0;
    constexpr int kFields = 40;
    for (int i = 0; i < kFields; ++i) {
        auto* field = new Minefield;
        field->position = centre;
        field->mines[0] = 12;
        field->OnBlast(BlastWithCrater(centre, 4.0f));
        gone += 12 - field->mines[0];
    }
    // Ten of the 40 x 12 = 480 mines in every forty are expected to go, 120 in all. The standard
    // deviation of the share is about 0.02, so 0.06 allows three of them.
    EXPECT_NEAR(static_cast<float>(gone) / (12 * kFields), 0.25f, 0.06f);
}

TEST_F(ObjectBlastTest, AMineSetOffUnderTheOtherSideMakesTheFieldKnown) {
    auto* field = new Minefield;
    field->identity.side = 0;
    field->position = centre;
    // One field takes all three calls, and nothing here resets its known flag. The call that sets
    // the flag therefore has to come last, or the two checks for false would fail.
    field->Detonate(0, centre, 0, false, 0);
    EXPECT_FALSE(field->known) << "its own side";
    field->Detonate(0, centre, 2, false, 0);
    EXPECT_FALSE(field->known) << "nobody's";
    field->Detonate(1, centre, 1, false, 0);
    EXPECT_TRUE(field->known);
}

TEST_F(ObjectBlastTest, ABlastSetsAnIedOffAtItsNextUpdateDudsToo) {
    struct Case {
        std::int32_t state;
        // The distances lie 0.1 m to either side of the 4.4 m limit. The exploded device is placed
        // well inside it, so its state alone keeps it from going off again.
        float distance;  // from a 4 m crater: 4.4 m sets it off
        bool goesOff;
    };
    const Case cases[] = {
        {Ied::kArmed, 4.3f, true}, {Ied::kDud, 4.3f, true}, {Ied::kArmed, 4.5f, false}, {Ied::kExploded, 1.0f, false}};
    for (const Case& c : cases) {
        auto* ied = new Ied(true);
        ied->position = centre;
        ied->state = c.state;
        ied->OnBlast(BlastWithCrater(centre + Vector3{c.distance, 0.0f, 0.0f}, 4.0f));
        EXPECT_EQ(ied->Update(), c.goesOff) << c.state << " at " << c.distance;
        EXPECT_EQ(ied->state, c.goesOff ? Ied::kExploded : c.state);
        EXPECT_FALSE(ied->Update()) << "once";
    }
}

TEST_F(ObjectBlastTest, APropGoesAtTheBlastThresholdOfItsCoverClassAndFreesItsCells) {
    struct Case {
        std::int32_t type;  // barrel: class 2 (25 psi); fountain: class 3 (70 psi)
        float psi;
        bool destroyed;
    };
    const Case cases[] = {{2, 30.0f, true}, {2, 20.0f, false}, {7, 60.0f, false}, {7, 75.0f, true}};
    for (const Case& c : cases) {
        FlavorPlacement placement{};
        placement.kind = c.type;
        FlavorObject prop(placement, 30.0f, 30.0f, nullptr);
        std::vector<MapCellKey> cells;
        prop.CoveredCells(cells);
        // The test marks the prop's cells itself, so that there is cover to be freed. Without this
        // step the check on a destroyed prop would pass on a cell that never had any.
        world.map.MarkFlavorCells(cells, prop.CoverClass(), 0);
        const float charge = 50.0f;
        // The charge stays fixed and the distance is worked back from the wanted pressure, which
        // puts the cases on either side of the 25 and 70 psi thresholds.
        const float d = BlastRange(charge, c.psi);
        prop.TakeBlast(Blast(prop.position + Vector3{d, 0.0f, 0.0f}, charge));
        EXPECT_EQ(prop.destroyed != 0, c.destroyed) << c.type << " at " << c.psi << " psi";
        const MapCell* cell = world.map.CellAt(cells[0].first, cells[0].second);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->CoverClass() != 0, !c.destroyed);
    }
}

}  // namespace
