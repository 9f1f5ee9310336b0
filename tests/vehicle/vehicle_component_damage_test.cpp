// A vehicle's components and crew struck by rounds and blasts, and the
// catastrophes that blow it up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/Explosion.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Projectile.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BlastWorld.h"
#include "support/BoxVehicleModel.h"
#include "support/PhaseRows.h"
#include "support/SeedForDraw.h"
#include "turns/EventLog.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleComponentDamage.h"
#include "vehicle/VehicleHitLocation.h"
#include "vehicle/VehicleHitRecord.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

// A vehicle that only notes the blasts it is handed.
struct BlastWatcher : Vehicle {
    struct Seen {
        Vector3 point;
        float charge = 0.0f;
        float fragments = 0.0f;
        std::int32_t kind = 0;
        std::int32_t spared = 0;
        bool breach = false;
        std::uint32_t source = 0;
    };
    void TakeBlast(const Explosion& e, std::int32_t spared, bool breach) override {
        seen.push_back({e.point, e.charge, e.fragmentCount, e.kind, spared, breach, e.source});
    }
    std::vector<Seen> seen;
};

class VehicleExplodeTest : public BlastWorld {
protected:
    // A hull whose box model is its crew compartment, so that fires hold.
    Vehicle* HullVehicle(float weight) {
        static VehicleType hullType{};
        hullType.mounts[0].part = {1, 0};
        hullType.aimHeight = 0.0f;
        Vehicle* v = AddBattleVehicle(world.battle, 0, centre);
        v->type = &hullType;
        v->weight = weight;
        v->hullHalfSize = {3.0f, 1.5f, 1.2f};
        v->mountStates.resize(1);
        GiveBoxModel(*v);
        return v;
    }
    BlastWatcher* Watcher() {
        auto* w = new BlastWatcher;
        w->identity.side = 1;
        w->position = centre + Vector3{30.0f, 0.0f, 0.0f};
        world.battle.AddVehicle(w);
        return w;
    }
    const Vector3 centre{20.0f, 20.0f, 0.0f};
};

TEST_F(VehicleExplodeTest, TheChargeFollowsTheWeightCurveAndTheBlastSparesNobodyThenItBurns) {
    struct Case {
        float weight;
        float amount;
        bool large;
        bool atPoint;
        float charge;  // amount over the weight curve, the weight held to 1..200 t
        float casing;  // total weight over the charge
    };
    const Case cases[] = {
        {30.0f, 10.0f, false, false, 10.0f / 2.931528f, 1.25f},
        {30.0f, 10.0f, true, true, 10.0f / 2.931528f, 2.5f},
        {0.5f, 1.0f, false, true, 1.0f / 1.0359469f, 1.25f},
        {500.0f, 20.0f, true, false, 20.0f / 8.61719f, 2.5f},
    };
    BlastWatcher* watcher = Watcher();
    for (const Case& c : cases) {
        const std::size_t before = watcher->seen.size();
        Vehicle* v = HullVehicle(c.weight);
        const Vector3 hit = centre + Vector3{2.0f, 1.0f, 1.5f};
        v->Explode(c.amount, c.large, c.atPoint ? &hit : nullptr);
        ASSERT_EQ(watcher->seen.size(), before + 1) << c.weight;
        const BlastWatcher::Seen& s = watcher->seen.back();
        EXPECT_NEAR(s.charge, c.charge, 1e-4f * c.charge) << c.weight;
        // Half the hull's height over its position without a point.
        const Vector3 expected = c.atPoint ? hit : centre + Vector3{0.0f, 0.0f, 1.2f};
        EXPECT_NEAR((s.point - expected).Length(), 0.0f, 1e-5f) << c.weight;
        const Explosion reference(expected, c.casing * s.charge, s.charge, false, false, Explosion::kCraterOnly, 2, 0,
                                  0);
        EXPECT_NEAR(s.fragments, reference.fragmentCount, 1e-5f * reference.fragmentCount)
            << "the munition weight " << c.weight;
        EXPECT_EQ(s.kind, 5);
        EXPECT_EQ(s.spared, 2);
        EXPECT_FALSE(s.breach);
        EXPECT_EQ(s.source, 0u);
        EXPECT_TRUE(v->IsBurning()) << c.weight;
    }
}

TEST_F(VehicleExplodeTest, TheAimHeightOfItsTypeRaisesTheBlastWithoutAPoint) {
    BlastWatcher* watcher = Watcher();
    static VehicleType tall{};
    tall.aimHeight = 3.0f;
    Vehicle* v = AddBattleVehicle(world.battle, 0, centre);
    v->type = &tall;
    v->weight = 30.0f;
    v->Explode(5.0f, false, nullptr);
    ASSERT_EQ(watcher->seen.size(), 1u);
    EXPECT_NEAR(watcher->seen[0].point.z, 1.5f, 1e-5f);
}

}  // namespace

namespace {

// The first ammunition row with a projectile mass whose warhead class
// passes the test, and with filler or without as asked.
template <class Test>
std::int32_t AmmoRowWhere(Test test, bool withFiller) {
    for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
        const AmmoType& a = AmmoTypeAt(row);
        if (a.warhead < 0 || a.warhead >= kWarheadTypeCount || !(a.projectileMass > 0.0f)) continue;
        if ((a.fillerMass > 0.0f) != withFiller) continue;
        if (test(kWarheadTypes[static_cast<std::size_t>(a.warhead)].WarheadClass())) return row;
    }
    return -1;
}

std::int32_t KineticRow() {
    return AmmoRowWhere([](std::int32_t c) { return c != 3 && c != 4 && c != 8 && c != 9 && c != 10; }, false);
}
std::int32_t ShapedChargeRow() {
    return AmmoRowWhere([](std::int32_t c) { return c == 3; }, true);
}

TEST(VehicleHitEnergy, EnergyBecomesDamageByTheFitAndTheVehiclesWeight) {
    struct Case {
        float energy;
        float weight;
        bool classTen;
        bool cap;
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {0.0f, 30.0f, false, false, 0.0014f, 0.0002f},
        {1000.0f, 30.0f, false, false, 0.46f, 0.01f},
        {4612.0f, 30.0f, false, false, 0.97f, 0.01f},
        // 120 t halves the energy's effect, 1 t counts as 4 t and 1000 t as 300 t.
        {2000.0f, 120.0f, false, false, EnergyToDamage(1000.0f, false, 30.0f, false), 1e-5f},
        {1000.0f, 1.0f, false, false, EnergyToDamage(1000.0f, false, 4.0f, false), 1e-6f},
        {1000.0f, 1000.0f, false, false, EnergyToDamage(1000.0f, false, 300.0f, false), 1e-6f},
        {1000.0f, 30.0f, true, false, 1.1f * EnergyToDamage(1000.0f, false, 30.0f, false), 1e-6f},
        {20000.0f, 30.0f, false, true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EnergyToDamage(c.energy, c.classTen, c.weight, c.cap), c.expected, c.tolerance)
            << c.energy << " kJ at " << c.weight << " t";
    }
    EXPECT_GT(EnergyToDamage(20000.0f, false, 30.0f, false), 1.0f) << "uncapped";
    EXPECT_FLOAT_EQ(VehicleWeightScale(30.0f), 1.0f);
    EXPECT_FLOAT_EQ(VehicleWeightScale(120.0f), 2.0f);
}

TEST(VehicleHitEnergy, ARoundsEnergyIsItsFillerAndItsMotionAndWhatTheArmourLeavesOfIt) {
    const std::int32_t row = AmmoRowWhere([](std::int32_t c) { return c != 3 && c != 4; }, true);
    ASSERT_GT(row, 0);
    const AmmoType& a = AmmoTypeAt(row);
    const float motion = 0.0005f * a.projectileMass * 400.0f * 400.0f;
    EXPECT_NEAR(ResidualEnergy(a, 400.0f, 1.0f, false, false), a.fillerMass * 4612.0f + motion, 1e-3f);
    EXPECT_NEAR(ResidualEnergy(a, 400.0f, 0.5f, true, false), motion, 1e-3f) << "the filler skipped";
    // Halved: 1000 kJ off, but never below half.
    const float e = ResidualEnergy(a, 400.0f, 1.0f, false, false);
    EXPECT_NEAR(ResidualEnergy(a, 400.0f, 1.0f, false, true), std::max(e - 1000.0f, 0.5f * e), 1e-3f);

    // A shaped charge's filler counts even when skipped, by the share of its
    // energy left, through the jet's fit.
    const std::int32_t shaped = ShapedChargeRow();
    ASSERT_GT(shaped, 0);
    const AmmoType& s = AmmoTypeAt(shaped);
    const float f = s.fillerMass * 4612.0f * 0.5f;
    const float jet = (std::exp(-0.0005913634f * f) * 3.863426f + 1.0f) * 0.3008309f * f - 37.61162f;
    EXPECT_NEAR(ResidualEnergy(s, 900.0f, 0.5f, true, false), jet, 1e-2f);
}

TEST(VehicleHitEnergy, WhatGoesOnBehindTheArmourNeedsAnOvermatchAndAShapedChargeThatGotThrough) {
    Projectile kinetic;
    kinetic.ammunition = KineticRow();
    Projectile shaped;
    shaped.ammunition = ShapedChargeRow();
    ASSERT_GT(kinetic.ammunition, 0);
    ASSERT_GT(shaped.ammunition, 0);
    VehicleArmourDef plate;
    plate.thickness = 100.0f;
    plate.armourKind = 0;
    plate.quality = 0;
    plate.hardness = 0;
    struct Case {
        const Projectile* round;
        float penetration;
        float thickness;
        bool some;
    };
    const Case cases[] = {
        {&kinetic, 95.0f, 100.0f, true},   // above 0.93 T
        {&shaped, 95.0f, 100.0f, false},   // a shaped charge that failed
        {&shaped, 120.0f, 100.0f, true},   // one that got through
        {&kinetic, 93.0f, 100.0f, false},  // at 0.93 T
        {&kinetic, 0.0f, 100.0f, false},  {&kinetic, 50.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        plate.thickness = c.thickness;
        const float d = BehindArmourDamage(*c.round, c.penetration, plate, 30.0f);
        EXPECT_EQ(d > 0.0f, c.some) << c.penetration << " against " << c.thickness;
    }
    // Full overmatch without the diameter's part: (r - k) / (1 - k) held to
    // 1, so 0.02 for 30 t and half that for 120 t.
    plate.thickness = 100.0f;
    const float at = BehindArmourDamage(kinetic, 99.9f, plate, 30.0f);
    EXPECT_NEAR(at, 0.02f * std::min((0.999f - 0.93f) / 0.07f, 1.0f), 1e-4f);
    EXPECT_NEAR(BehindArmourDamage(kinetic, 99.9f, plate, 120.0f), 0.5f * at, 1e-5f);
    // A poorer plate (quality 5: behind-armour factor 0.55) lets more through.
    plate.quality = 5;
    EXPECT_GT(BehindArmourDamage(kinetic, 80.0f, plate, 30.0f), 0.0f);
}

TEST(VehicleHitEnergy, FacingsReachEachOtherByTheLowerTriangle) {
    EXPECT_FLOAT_EQ(FacingExposure(1, 4), 0.8f);
    EXPECT_FLOAT_EQ(FacingExposure(4, 1), 0.8f);
    EXPECT_FLOAT_EQ(FacingExposure(6, 1), 0.0f);
    EXPECT_FLOAT_EQ(FacingExposure(8, 7), 0.0f);
    EXPECT_FLOAT_EQ(FacingExposure(3, 3), 1.0f);
    EXPECT_FLOAT_EQ(FacingExposure(9, 1), 0.0f) << "outside the table";
    EXPECT_EQ(kFacingBySector[3][1], 6);
    EXPECT_EQ(kFacingBySector[5][2], 6);
}

// A tank in a battle that records its events: hull (mount 0, a crew
// compartment), turret 0 on it (1), a weapon mount on the turret (2, part
// kind 3, no crew compartment) and its weapon (3); components on each.
struct VehicleComponentTest : BattleTest {
    VehicleType tank{};
    Vehicle* v = nullptr;
    static constexpr std::int32_t kEngine = 0;
    static constexpr std::int32_t kTurretSight = 1;
    // Fire-control parts, hit factor 0.75.
    static constexpr std::int32_t kMountPart = 2;
    static constexpr std::int32_t kGun = 3;

    void SetUp() override {
        BattleTest::SetUp();
        ClearEventLog();
        battle->SetPhaseRow(FindActionRow());
        tank.mounts[0].part = {1, 0};
        tank.mounts[1].part = {2, 0};
        tank.mounts[1].parent = {1, 0};
        tank.mounts[2].part = {3, 0};
        tank.mounts[2].parent = {2, 0};
        tank.mounts[3].part = {4, 0};
        tank.mounts[3].parent = {3, 0};
        tank.components[kEngine].ref = {75, 0};
        tank.components[kEngine].part = {1, 0};
        tank.components[kTurretSight].ref = {36, 0};
        tank.components[kTurretSight].part = {2, 0};
        tank.components[kMountPart].ref = {43, 0};
        tank.components[kMountPart].part = {3, 0};
        tank.components[kGun].ref = {44, 0};
        tank.components[kGun].part = {4, 0};
        for (std::int32_t i = 0; i < 4; ++i) tank.components[i].hitValue = 0.2f;
        tank.engineDestroyedCue = 0;
        v = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 1.0f));
        v->type = &tank;
        v->weight = 30.0f;
        v->hullHalfSize = Vector3(3.0f, 1.5f, 1.0f);
        v->components.resize(4);
        v->mountStates.resize(4);
        GiveBoxModel(*v);
    }
    void TearDown() override {
        ClearEventLog();
        BattleTest::TearDown();
    }
    Soldier* Seat(std::int32_t mount) {
        Soldier* soldier = AddActiveSoldier(0, v->position);
        soldier->vehicle = v;
        VehiclePosition& p = v->positions.emplace_back();
        p.occupant = soldier;
        p.mount = mount;
        return soldier;
    }
    static std::vector<const VehicleComponentEvent*> ComponentEvents() {
        std::vector<const VehicleComponentEvent*> out;
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
            if (auto* e = dynamic_cast<const VehicleComponentEvent*>(gEventLog[i])) out.push_back(e);
        }
        return out;
    }
};

TEST_F(VehicleComponentTest, ADestroyedComponentIsNotRolledAgainButABlastStillReachesItAndIsPosted) {
    v->AddComponentDamage(kTurretSight, -1.0f);
    ASSERT_EQ(ComponentEvents().size(), 1u);
    EXPECT_EQ(v->components[kTurretSight].damage, 1.0f);

    const std::uint32_t before = RandomState();
    v->RollComponentDamage(kTurretSight, 100.0f);
    EXPECT_EQ(RandomState(), before) << "no draw for a destroyed component";
    EXPECT_EQ(ComponentEvents().size(), 1u);

    v->ComponentBlastDamage(5000.0f, kTurretSight, false);
    EXPECT_EQ(v->components[kTurretSight].damage, 1.0f);
    const auto events = ComponentEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]->component, kTurretSight);
    EXPECT_EQ(events[1]->damage, 1.0f);

    // A component a passenger's weapon is bound to is left alone too.
    v->components[kGun].boundWeaponId = 7;
    v->RollComponentDamage(kGun, 100.0f);
    EXPECT_EQ(v->components[kGun].damage, 0.0f);
}

TEST_F(VehicleComponentTest, DamageAddsUpToOneAndAnAmountBeyondOrNegativeDestroys) {
    struct Case {
        float start;
        float amount;
        float after;
    };
    for (const Case c :
         {Case{0.0f, 0.3f, 0.3f}, Case{0.5f, 0.5f, 1.0f}, Case{0.6f, 0.5f, 1.0f}, Case{0.1f, -1.0f, 1.0f}}) {
        v->components[kEngine].damage = c.start;
        v->AddComponentDamage(kEngine, c.amount);
        EXPECT_FLOAT_EQ(v->components[kEngine].damage, c.after) << c.start << " + " << c.amount;
    }
}

TEST_F(VehicleComponentTest, AHitOnAWeaponMountDamagesItAndItsChildMountsButNeverItsCrew) {
    Soldier* rider = Seat(2);
    Projectile round;
    round.ammunition = KineticRow();
    ASSERT_GT(round.ammunition, 0);
    const float mass = AmmoTypeAt(round.ammunition).projectileMass;
    // About 400 MJ: damage 0.5 K beyond the hit factors (0.75).
    round.velocity = Vector3(std::sqrt(400000.0f / (0.0005f * mass)), 0.0f, 0.0f);
    VehicleHitRecord record;
    record.projectile = &round;
    record.penetration = 500.0f;
    VehicleHitLocation location;
    location.mount = 2;
    location.facing = 1;  // no component faces that way: all inside
    const std::uint32_t seed = RandomState();
    v->ApplyPenetratingHit(location, record, true);
    EXPECT_EQ(v->components[kMountPart].damage, 1.0f);
    EXPECT_EQ(v->components[kGun].damage, 1.0f) << "on the child mount";
    EXPECT_EQ(v->components[kTurretSight].damage, 0.0f);
    EXPECT_EQ(v->components[kEngine].damage, 0.0f);
    EXPECT_EQ(rider->woundLevel, 0);
    EXPECT_EQ(v->status, 0) << "no catastrophe";
    EXPECT_EQ(DrawsSince(seed), 2 * 2) << "one uniform per component roll, nothing else";
}

TEST_F(VehicleComponentTest, AFailedShapedChargeHurtsNobodyBehindTheArmour) {
    Soldier* rider = Seat(0);
    VehicleHitLocation location;
    location.mount = 0;
    location.plate.thickness = 100.0f;
    location.plate.armourKind = 0;
    location.plate.quality = 0;
    location.plate.hardness = 0;
    Projectile shaped;
    shaped.ammunition = ShapedChargeRow();
    VehicleHitRecord record;
    record.projectile = &shaped;
    record.penetration = 95.0f;
    const std::uint32_t before = RandomState();
    v->ApplyNonPenetratingHit(location, record);
    EXPECT_EQ(RandomState(), before);
    EXPECT_EQ(rider->woundLevel, 0);

    // A kinetic round stopped as close rolls for him.
    Projectile kinetic;
    kinetic.ammunition = KineticRow();
    record.projectile = &kinetic;
    const std::uint32_t seed = RandomState();
    v->ApplyNonPenetratingHit(location, record);
    EXPECT_GT(DrawsSince(seed), 0);
}

// A penetration of the hull's empty face: no component candidates, a round
// of more than 1 damage so that the catastrophe is always rolled; the
// rider sits in the turret (out of the first casualty roll).
struct CatastropheTest : VehicleComponentTest {
    Projectile round;
    VehicleHitRecord record;
    VehicleHitLocation location;
    Soldier* rider = nullptr;

    void SetUp() override {
        VehicleComponentTest::SetUp();
        for (auto& c : tank.components) c = VehicleComponentDef{};
        v->components.clear();
        tank.engineKind = 1;
        tank.ammoStowageClass = 1;
        rider = Seat(1);
        round.ammunition = KineticRow();
        const float mass = AmmoTypeAt(round.ammunition).projectileMass;
        round.velocity = Vector3(std::sqrt(20000.0f / (0.0005f * mass)), 0.0f, 0.0f);
        record.projectile = &round;
        record.penetration = 300.0f;
        location.mount = 0;
        location.facing = 1;
        v->lastHitPoint = v->position + Vector3(3.0f, 0.0f, 0.0f);
        v->readyAmmo.Add(KineticRow(), 10);
        ASSERT_GT(v->HitEnergyDamage(record, true, false), 1.0f);
    }
};

TEST_F(CatastropheTest, EachOutcomeFollowsItsDrawsAndEndsOutOfAction) {
    struct Case {
        const char* name;
        float outcome;  // the draw against the explosion chance
        float burn;     // the draw against the fire chance
        bool burns;
        bool explodes;
    };
    const Case cases[] = {
        {"explosion", 0.001f, 0.5f, true, true},
        {"fire", 0.999f, 0.001f, true, false},
        {"neither", 0.999f, 0.999f, false, false},
    };
    for (const Case& c : cases) {
        v->PutOutFires();
        v->status = 0;
        v->knockedOut = false;
        rider->woundLevel = 0;
        v->readyAmmo.Clear();
        v->readyAmmo.Add(KineticRow(), 10);
        // The catastrophe draw (always below K), the outcome, the fire's.
        const std::uint32_t seed =
            SeedWithUniforms({{0.0f, 1.0f}, {c.outcome, c.outcome + 0.0005f}, {c.burn, c.burn + 0.0005f}});
        v->ApplyPenetratingHit(location, record, true);
        EXPECT_EQ(v->IsBurning(), c.burns) << c.name;
        EXPECT_EQ(v->status, 2) << c.name;
        EXPECT_TRUE(v->knockedOut) << c.name << ": the out-of-action flag";
        EXPECT_EQ(v->readyAmmo.RoundsOf(KineticRow()), c.explodes ? 0 : 10) << c.name;
        if (c.explodes) EXPECT_EQ(rider->woundLevel, 3) << c.name;
        if (!c.burns) {
            // Catastrophe, outcome and fire draws, then the status delay's
            // three uniforms.
            EXPECT_EQ(DrawsSince(seed), 2 * 3 + 2 * 3) << c.name;
            EXPECT_EQ(rider->woundLevel, 0) << c.name;
        }
    }
}

}  // namespace

namespace {

std::int32_t ExplosiveRowOfCategory(bool fragmentation) {
    for (std::int32_t row = 1; row < kExplosiveTypeCount; ++row) {
        if ((kExplosiveTypes[row].category == 0) == fragmentation && kExplosiveTypes[row].fillerKg > 0.0f) return row;
    }
    return -1;
}

TEST(ChargeDamageScale, FollowsTheFitUpToTheHeaviestChargeAndIsHeldThereBeyond) {
    struct Case {
        float kg;
        float scale;
        float tolerance;
    };
    const Case cases[] = {{0.02f, 1.1f, 0.01f}, {0.2f, 1.84f, 0.01f}, {1.0f, 3.5f, 0.01f}, {4.0f, 15.0f, 0.01f},
                          {5.0f, 15.0f, 0.0f},  {6.1f, 15.0f, 0.0f},  {7.0f, 15.0f, 0.0f}, {100.0f, 15.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(ChargeDamageScale(c.kg), c.scale, c.tolerance) << c.kg << " kg";
}

// Charges touching the tank's hull (its box model), whose rider sits on the
// hull; the crew casualty factor is 0.5.
struct ChargeContactTest : VehicleComponentTest {
    Soldier* rider = nullptr;
    ExplosiveCharge charge;

    void SetUp() override {
        VehicleComponentTest::SetUp();
        v->crewCasualtyFactor = 0.5f;
        rider = Seat(0);
        VehiclePartHit part;
        part.node = v->lodModels[static_cast<std::size_t>(v->HitLevelOfDetail())].root.get();
        part.point = v->position + Vector3(3.0f, 0.0f, 0.0f);
        part.localPoint = Vector3(3.0f, 0.0f, 0.0f);
        part.direction = Vector3(-1.0f, 0.0f, 0.0f);
        part.localDirection = part.direction;
        v->partHits.push_back(part);
        charge.type = ExplosiveRowOfCategory(true);
        charge.velocity = Vector3(0.0f, -4.0f, -1.0f);
        ASSERT_GT(charge.type, 0);
    }
    void Armour(float mm) {
        tank.plates[0].part = {1, 0};
        tank.plates[0].armourKind = 1;
        tank.plates[0].thickness = mm;
        v->armoured = mm > 0.0f;
    }
};

TEST_F(ChargeContactTest, ASmokeOrSpecialChargeDoesNothing) {
    charge.type = ExplosiveRowOfCategory(false);
    ASSERT_GT(charge.type, 0);
    const std::uint32_t before = RandomState();
    v->ChargeContact(charge);
    EXPECT_EQ(RandomState(), before);
    EXPECT_TRUE(v->threatMemory.empty());
    EXPECT_EQ(v->speedFactor, 1.0f);
}

TEST_F(ChargeContactTest, OnlyTheMenOfAnOpenCompartmentRollAtHalfTheCrewFactor) {
    // Severity 0.5 x 0.5 = 0.25: a first draw below it wounds badly, below
    // the light limit of 0.375 lightly.
    struct Case {
        float armour;
        float first;
        std::int32_t wound;
    };
    const Case cases[] = {
        {0.0f, 0.3f, 1},   // open: a light wound
        {0.0f, 0.4f, 0},   // past it
        {50.0f, 0.1f, 0},  // armoured: no roll at all
    };
    for (const Case& c : cases) {
        Armour(c.armour);
        rider->woundLevel = 0;
        SeedWithUniforms({{c.first, c.first + 0.001f}, {0.9f, 1.0f}});
        v->ChargeContact(charge);
        EXPECT_EQ(rider->woundLevel, c.wound) << c.armour << " mm, draw " << c.first;
    }
}

TEST_F(ChargeContactTest, AThrownChargeIsNotedAsAThreatFromItsThrowerUnlessTheVehicleFollowsARoute) {
    Soldier* thrower = AddActiveSoldier(1, v->position + Vector3(0.0f, 20.0f, 0.0f));
    charge.owner = thrower;
    v->ChargeContact(charge);
    ASSERT_EQ(v->threatMemory.size(), 1u);
    const ThreatEntry& t = v->threatMemory[0];
    // Flying toward -y: it came from +y, bearing pi / 2.
    EXPECT_NEAR(t.bearing, 1.5707963f, 1e-5f);
    EXPECT_EQ(t.level, 3);
    EXPECT_EQ(t.effectiveness, 0);
    EXPECT_FALSE(t.known);
    EXPECT_EQ(t.combatant, thrower);
    EXPECT_NEAR((t.position - thrower->position).Length(), 0.0f, 1e-6f);
    EXPECT_EQ(t.time, static_cast<std::int32_t>(GameTimeNow()));

    // Without a thrower the vehicle's own place.
    charge.owner = nullptr;
    v->ChargeContact(charge);
    ASSERT_EQ(v->threatMemory.size(), 2u);
    EXPECT_EQ(v->threatMemory[1].combatant, nullptr);
    EXPECT_NEAR((v->threatMemory[1].position - v->position).Length(), 0.0f, 1e-6f);

    v->routePoints.push_back(v->position + Vector3(10.0f, 0.0f, 0.0f));
    v->ChargeContact(charge);
    EXPECT_EQ(v->threatMemory.size(), 2u) << "it keeps to its route";
}

TEST_F(ChargeContactTest, AMovingVehicleLosesSpeedByTheScaleAndTheSmallerOfTwoDraws) {
    // An engine and a top speed, so that it can move.
    tank.topSpeed = 10.0f;
    tank.components[4].ref = {75, 0};
    tank.components[4].part = {1, 0};
    v->components.resize(5);
    v->partHits.clear();
    ASSERT_EQ(v->MobilityStatus(), 0);
    SeedWithUniforms({{0.5f, 0.501f}, {0.1f, 0.101f}});
    v->ChargeContact(charge);
    const float scale = ChargeDamageScale(kExplosiveTypes[charge.type].fillerKg);
    EXPECT_NEAR(1.0f - v->speedFactor, std::min(1.0f, scale * 0.1f), 0.002f * scale + 1e-4f);
    EXPECT_EQ(v->status, 0) << "a vehicle in motion state 0 rolls no standing";
}

}  // namespace

namespace {

// A high-explosive round meeting the front of the hull (facing 1): the
// turret's outside components see it turned by the turret's bearing.
TEST_F(VehicleComponentTest, AFillersBlastReachesTheTurretsOutsideComponentsByItsBearing) {
    for (auto& c : tank.components) c = VehicleComponentDef{};
    // 0 and 1 outside on the turret, on its right (-y, facing 5) and left
    // (+y, facing 3) sides;
    // 2 outside on the hull's front, the struck mount, with an armour factor.
    tank.components[0] = VehicleComponentDef{};
    tank.components[0].ref = {45, 0};
    tank.components[0].part = {2, 0};
    tank.components[0].hitValues[0] = 1;
    tank.components[0].hitValues[1] = 5;
    tank.components[1] = tank.components[0];
    tank.components[1].ref = {45, 1};
    tank.components[1].hitValues[1] = 3;
    tank.components[2].ref = {77, 0};
    tank.components[2].part = {1, 0};
    tank.components[2].hitValues[0] = 1;
    tank.components[2].hitValues[1] = 1;
    tank.components[2].hitValue = 1.0f;
    tank.components[2].armourFactor = 0.6f;
    Projectile round;
    round.ammunition = AmmoRowWhere([](std::int32_t c) { return c != 3 && c != 4; }, true);
    ASSERT_GT(round.ammunition, 0);
    round.velocity = Vector3(300.0f, 0.0f, 0.0f);
    VehicleHitRecord record;
    record.projectile = &round;
    struct Case {
        float turretBearing;
        bool right;
        bool left;
    };
    // Ahead: the front hit reaches both sides by half; turned left (toward
    // +y) the hit meets the turret's right side, turned right its left.
    const Case cases[] = {{0.0f, true, true}, {1.5707963f, true, false}, {-1.5707963f, false, true}};
    for (const Case& c : cases) {
        v->components.assign(3, VehicleComponent{});
        v->mountStates[1].azimuth = c.turretBearing;
        VehicleHitLocation location;
        location.mount = 0;
        location.facing = 1;
        v->ApplyExternalHit(location, record);
        EXPECT_EQ(v->components[0].damage > 0.0f, c.right) << c.turretBearing;
        EXPECT_EQ(v->components[1].damage > 0.0f, c.left) << c.turretBearing;
        EXPECT_GT(v->components[2].damage, 0.0f) << "the struck face's component";
        EXPECT_FLOAT_EQ(location.thicknessFactor, 0.6f) << "its weight of 1 always takes the round";
    }
}

}  // namespace
