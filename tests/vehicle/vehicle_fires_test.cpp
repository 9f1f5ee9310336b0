// A burning vehicle in the step: its fires follow it (or not), come back
// onto their parts, and its ammunition may cook off, wounding the crew and
// blowing the vehicle up; a burning vehicle saved and read burns again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "combat/Explosion.h"
#include "combat/VehicleFire.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/BoxVehicleModel.h"
#include "support/MadeDataTest.h"
#include "support/RecordBytes.h"
#include "support/SeedForDraw.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// A vehicle that only counts the blasts handed to it.
struct BlastCounter : Vehicle {
    void TakeBlast(const Explosion& e, std::int32_t /*spared*/, bool /*breach*/) override {
        charges.push_back(e.charge);
    }
    std::vector<float> charges;
};

// Rows of the ammunition table: 52 carries 0.195 kg of filler a round, 1 is
// solid.
constexpr std::int32_t kShellRow = 52;
constexpr std::int32_t kSolidRow = 1;
constexpr float kShellFiller = 0.195f;

// A 6 x 3 m hull, 2 m aim height (36 m^3), of 20 t, with two riders, a
// fire, fifteen shells ready and forty-five stowed (11.7 kg of filler) and
// solid rounds as cargo, in a running world.
class VehicleFiresTest : public BlastWorld {
protected:
    void SetUp() override {
        BlastWorld::SetUp();
        hullType.aimHeight = 2.0f;
        hullType.mounts[0].part = {1, 0};
        world.battle.SetWorldMode(2);
        vehicle = AddBattleVehicle(world.battle, 0, centre);
        vehicle->type = &hullType;
        vehicle->weight = 20.0f;
        vehicle->hullHalfSize = {3.0f, 1.5f, 1.2f};
        for (int i = 0; i < 2; ++i) {
            Soldier* rider = AddActiveSoldier(0, centre);
            rider->vehicle = vehicle;
            VehiclePosition& p = vehicle->positions.emplace_back();
            p.occupant = rider;
            riders.push_back(rider);
        }
        Restock();
        vehicle->cargoAmmo.Add(kSolidRow, 100);
        vehicle->AddFire(0, Vector3(1.0f, 0.0f, 1.2f), 0.0f);
        watcher = new BlastCounter;
        watcher->identity.side = 1;
        watcher->position = centre + Vector3{30.0f, 0.0f, 0.0f};
        world.battle.AddVehicle(watcher);
    }
    void Restock() {
        vehicle->readyAmmo.Clear();
        vehicle->stowedAmmo.Clear();
        vehicle->readyAmmo.Add(kShellRow, 15);
        vehicle->stowedAmmo.Add(kShellRow, 45);
    }
    std::int32_t Shells() const {
        return vehicle->readyAmmo.RoundsOf(kShellRow) + vehicle->stowedAmmo.RoundsOf(kShellRow);
    }

    VehicleType hullType{};
    const Vector3 centre{20.0f, 20.0f, 0.0f};
    Vehicle* vehicle = nullptr;
    BlastCounter* watcher = nullptr;
    std::vector<Soldier*> riders;
};

TEST_F(VehicleFiresTest, TheHullVolumeIsLengthByWidthByAimHeight) {
    EXPECT_FLOAT_EQ(vehicle->HullVolume(), 6.0f * 3.0f * 2.0f);
    hullType.aimHeight = 0.0f;
    EXPECT_FLOAT_EQ(vehicle->HullVolume(), 6.0f * 3.0f * 2.4f) << "without an aim height, the hull's height";
}

TEST_F(VehicleFiresTest, NothingCooksOffWhereTheWorldStandsInAStillStepWithoutFillerOrWithoutAHull) {
    struct Case {
        const char* name;
        std::int32_t worldMode;
        std::uint32_t ms;
        bool shells;
        Vector3 hull;
        bool draws;  // the one-in-a-hundred check is made
    };
    const Case cases[] = {
        {"orders", 1, 1000000, true, {3.0f, 1.5f, 1.2f}, false},
        {"replay", 0, 1000000, true, {3.0f, 1.5f, 1.2f}, false},
        {"a 0 ms step", 2, 0, true, {3.0f, 1.5f, 1.2f}, false},
        {"solid rounds only", 2, 1000000, false, {3.0f, 1.5f, 1.2f}, true},
        {"a flat hull", 2, 1000000, true, {3.0f, 0.0f, 1.2f}, true},
    };
    for (const Case& c : cases) {
        world.battle.SetWorldMode(c.worldMode);
        vehicle->hullHalfSize = c.hull;
        if (!c.shells) {
            vehicle->readyAmmo.Clear();
            vehicle->stowedAmmo.Clear();
        }
        const std::int32_t shells = Shells();
        // The check passes on the first draw pair.
        const std::uint32_t seed = SeedWithUniforms({{0.0f, 0.009f}});
        vehicle->UpdateFires(false, c.ms);
        EXPECT_EQ(DrawsSince(seed), c.draws ? 2 : 0) << c.name;
        EXPECT_EQ(Shells(), shells) << c.name;
        EXPECT_EQ(vehicle->cargoAmmo.RoundsOf(kSolidRow), 100) << c.name;
        EXPECT_TRUE(watcher->charges.empty()) << c.name;
        for (const Soldier* rider : riders) EXPECT_EQ(rider->woundLevel, 0) << c.name;
    }
}

TEST_F(VehicleFiresTest, NinetyNineStepsInAHundredDoNotLook) {
    const std::uint32_t seed = SeedWithUniforms({{0.011f, 1.0f}, {0.0f, 0.001f}});
    vehicle->UpdateFires(false, 1000000);
    EXPECT_EQ(DrawsSince(seed), 2);
    EXPECT_EQ(Shells(), 60);
}

TEST_F(VehicleFiresTest, TheChanceGrowsWithTheStepAndTheFillerAndShrinksWithTheHull) {
    // 60 shells: 11.7 kg; p = ms x 11.7 x 0.0018 / 36 = ms x 0.000585.
    struct Case {
        std::uint32_t ms;
        float u2;
        bool cooks;
    };
    for (const Case c : {Case{1000, 0.58f, true}, Case{1000, 0.59f, false}, Case{100, 0.058f, true},
                         Case{100, 0.06f, false}}) {
        Restock();
        SeedWithUniforms({{0.0f, 0.009f}, {c.u2, c.u2 + 0.001f}});
        const float mass = vehicle->CookOff(c.ms);
        EXPECT_EQ(mass > 0.0f, c.cooks) << c.ms << " " << c.u2;
    }
}

TEST_F(VehicleFiresTest, ACookOffTakesItsShareOfEveryStockWoundsTheCrewAndBlowsTheVehicleUpOnce) {
    struct Case {
        float u3lo;
        float u3hi;
        std::int32_t readyLeft;
        std::int32_t stowedLeft;
    };
    // Share (0.95 u3)^2 + 0.1, rounded up to whole rounds: the least 0.1
    // (2 of 15, 5 of 45), 0.43 (7 and 20), and all of them at the top
    // (1.0025 held to 1).
    const Case cases[] = {
        {0.0f, 0.001f, 13, 40},
        {0.6045f, 0.6049f, 8, 25},
        {0.999f, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        Restock();
        for (Soldier* rider : riders) rider->woundLevel = 0;
        watcher->charges.clear();
        SeedWithUniforms({{0.0f, 0.009f}, {0.0f, 0.001f}, {c.u3lo, c.u3hi}});
        const float mass = vehicle->CookOff(1000);
        EXPECT_EQ(vehicle->readyAmmo.RoundsOf(kShellRow), c.readyLeft) << c.u3lo;
        EXPECT_EQ(vehicle->stowedAmmo.RoundsOf(kShellRow), c.stowedLeft) << c.u3lo;
        // The solid rounds go too, but carry no filler.
        const auto taken = static_cast<float>(60 - c.readyLeft - c.stowedLeft);
        EXPECT_NEAR(mass, taken * kShellFiller, 1e-4f) << c.u3lo;
        EXPECT_LT(vehicle->cargoAmmo.RoundsOf(kSolidRow), 100) << c.u3lo;
        // Severity of a kilogram or more: every rider killed.
        for (const Soldier* rider : riders) EXPECT_EQ(rider->woundLevel, 3) << c.u3lo;
        // One explosion of that filler mass over the weight curve (20 t).
        ASSERT_EQ(watcher->charges.size(), 1u) << c.u3lo;
        const float curve = 0.0703373f * 20.0f + 0.96577f - 0.000160401f * 400.0f;
        EXPECT_NEAR(watcher->charges[0], mass / curve, 1e-4f) << c.u3lo;
        EXPECT_TRUE(vehicle->IsBurning());
    }
}

TEST_F(VehicleFiresTest, TheCrewFactorScalesTheChance) {
    // p = 1000 x 0.000585 x factor: 0.585 at 1, 0.2925 at 0.5.
    vehicle->crewCasualtyFactor = 0.5f;
    SeedWithUniforms({{0.0f, 0.009f}, {0.3f, 0.301f}});
    EXPECT_EQ(vehicle->CookOff(1000), 0.0f);
    SeedWithUniforms({{0.0f, 0.009f}, {0.29f, 0.291f}});
    EXPECT_GT(vehicle->CookOff(1000), 0.0f);
}

TEST_F(VehicleFiresTest, FiresStayPutWithoutFollowAndRepositionBringsThemBack) {
    vehicle->UpdateFires(true, 16);
    const VehicleFire& fire = *vehicle->fires[0];
    const Vector3 lit = fire.position;
    EXPECT_NEAR(lit.x, centre.x + 1.0f, 1e-4f);
    vehicle->position = centre + Vector3{10.0f, 5.0f, 0.0f};
    world.battle.SetWorldMode(1);
    vehicle->UpdateFires(false, 16);
    EXPECT_EQ(fire.position.x, lit.x);
    EXPECT_EQ(fire.position.y, lit.y);
    vehicle->RepositionFires();
    EXPECT_NEAR(fire.position.x, centre.x + 11.0f, 1e-4f);
    EXPECT_NEAR(fire.position.y, centre.y + 5.0f, 1e-4f);
    EXPECT_NEAR(fire.position.z, 1.2f + fire.halfHeight, 1e-4f);
    vehicle->position = centre;
    vehicle->UpdateFires(true, 16);
    EXPECT_NEAR(fire.position.x, centre.x + 1.0f, 1e-4f);
}

TEST_F(VehicleFiresTest, FollowingFiresStandOnTheModelWhereTheStepLeftIt) {
    vehicle->mountStates.resize(1);
    GiveBoxModel(*vehicle);
    vehicle->RepositionFires();
    const VehicleFire& fire = *vehicle->fires[0];
    EXPECT_NEAR(fire.position.x, centre.x + 1.0f, 1e-4f);
    const float z = fire.position.z;
    // Posed here (as by a draw), then driven on in the step.
    vehicle->position = centre + Vector3{4.0f, 0.0f, 0.0f};
    vehicle->UpdateBounds();
    vehicle->UpdateFires(true, 16);
    EXPECT_NEAR(fire.position.x, centre.x + 5.0f, 1e-4f);
    EXPECT_NEAR(fire.position.z, z, 1e-4f);
}

TEST_F(VehicleFiresTest, AVehicleWithoutFiresDrawsNothingInItsStep) {
    vehicle->PutOutFires();
    const std::uint32_t before = RandomState();
    vehicle->UpdateFires(true, 1000000);
    EXPECT_EQ(RandomState(), before);
    EXPECT_EQ(Shells(), 60);
}

// A burning vehicle of the data maker's types, saved and read again, burns
// again from a new seed.
using MadeVehicleFiresTest = MadeDataTest;

TEST_F(MadeVehicleFiresTest, ABurningVehicleSavedAndReadBurnsAgainFromANewSeed) {
    ClearIdRegistries();
    ResetRandom();
    auto battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    UnitSpawnParams spawn;
    auto* v = new Vehicle(1, 0, 0, 0, false, spawn, nullptr, false);
    battle->AddVehicle(v);
    v->PutOutFires();
    v->SetOnFire(1234);
    ASSERT_TRUE(v->IsBurning());
    const RecordBytes bytes = WrittenBytes(*v);
    battle->lists.vehicles.Remove(v);
    delete v;
    auto stream = ExactStream(bytes);
    Vehicle* read = Vehicle::ReadSaved(*stream, 52);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsBurning());
    EXPECT_NE(read->fireSeed, 1234);
    for (const auto& fire : read->fires) EXPECT_EQ(fire->vehicle, read);
    battle.reset();
    gBattle = nullptr;
    ClearIdRegistries();
}

}  // namespace
