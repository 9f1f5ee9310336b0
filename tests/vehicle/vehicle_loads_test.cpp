// What a vehicle starts with: its stocks by supply level or a force node's
// state, its component weapons and discharger charges, its cargo weapons,
// and what soldiers are offered out of its cargo.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/BattleTest.h"
#include "unit/UnitSpawnParams.h"
#include "unit/VehicleNodeState.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// The blue tank: a ready rack of 18 + 18 main gun rounds, 1000 and 11400
// machine gun rounds, 3 + 3 stowed, 12 charges for its two banks of 6.
constexpr std::int32_t kTankRow = 1;
constexpr std::int32_t kMainRound = 156;
constexpr std::int32_t kSecondRound = 158;
constexpr std::int32_t kChargeRow = 9;
// A discharger code whose bank throws 4 charges of explosive row 10.
constexpr std::int32_t kFourChargeBank = 63;
constexpr std::int32_t kFourChargeType = 10;

struct VehicleLoadsTest : BattleTest {
    UnitSpawnParams spawn;

    Vehicle* Build(std::int32_t supply, std::int32_t condition = 3, VehicleNodeState* state = nullptr,
                   std::int32_t crewTeamType = 0) {
        spawn.soldiers.supply = supply;
        return new Vehicle(kTankRow, crewTeamType, 1, condition, false, spawn, state, false);
    }
};

TEST_F(VehicleLoadsTest, TheSupplyLevelScalesTheStocksAndTheReadyRackOneLevelHigher) {
    struct Case {
        std::int32_t supply;
        std::int32_t readyMain;
        std::int32_t stowedMain;
    };
    for (const Case c : {Case{2, 14, 2}, Case{4, 18, 3}, Case{0, 7, 1}, Case{9, 18, 3}}) {
        Vehicle* v = Build(c.supply);
        // The main gun took its first load out of the ready rack.
        AmmoStock loaded;
        v->CollectLoadedAmmo(loaded, false);
        EXPECT_EQ(v->readyAmmo.RoundsOf(kMainRound) + loaded.RoundsOf(kMainRound), c.readyMain) << c.supply;
        EXPECT_EQ(v->stowedAmmo.RoundsOf(kMainRound), c.stowedMain) << c.supply;
        EXPECT_EQ(v->stowedAmmo.RoundsOf(kSecondRound), c.stowedMain) << c.supply;
        EXPECT_EQ(v->GetAmmoTotal(), v->readyAmmo.TotalRounds() + v->stowedAmmo.TotalRounds() +
                                         v->cargoAmmo.TotalRounds());
        EXPECT_EQ(v->value, v->GetAmmoTotal());
    }
}

TEST_F(VehicleLoadsTest, AForceNodesRoundsFillTheReadyRackFirstAndStowTheRest) {
    VehicleNodeState state;
    state.holdsState = true;
    state.ammunition = {{kMainRound, 30}, {kSecondRound, 5}, {100, 7}, {-4, 50}, {9999, 50}};
    state.carriedCharges = {{kChargeRow, 3}, {500, 9}};
    state.cargo.Add(19, 40);
    state.componentDamage = {-3.0f, 7.0f};
    // The vehicle crew team type (commander, gunner, driver).
    Vehicle* v = Build(4, 3, &state, 26);
    AmmoStock loaded;
    v->CollectLoadedAmmo(loaded, false);
    const auto ready = [&](std::int32_t row) { return v->readyAmmo.RoundsOf(row) + loaded.RoundsOf(row); };
    EXPECT_EQ(ready(kMainRound) + ready(kSecondRound), 18 + 5);
    EXPECT_EQ(v->stowedAmmo.RoundsOf(kMainRound), 12);
    EXPECT_EQ(v->stowedAmmo.RoundsOf(kSecondRound), 0);
    // A row the rack does not list is stowed whole; rows of no table are left out.
    EXPECT_EQ(v->stowedAmmo.RoundsOf(100), 7);
    EXPECT_EQ(v->readyAmmo.RoundsOf(100), 0);
    EXPECT_EQ(v->GetAmmoTotal() + loaded.TotalRounds(), 30 + 5 + 7 + 40);
    // The machine gun, with nothing of its own in the ready rack, loads from the cargo.
    EXPECT_EQ(v->cargoAmmo.RoundsOf(19) + loaded.RoundsOf(19), 40);
    EXPECT_EQ(v->carriedCharges.count(500), 0u);
    EXPECT_FLOAT_EQ(v->components[0].damage, 0.0f);
    EXPECT_FLOAT_EQ(v->components[1].damage, 1.0f);
}

TEST_F(VehicleLoadsTest, ABurningWreckStartsEmptyButStillCarriesItsCargoWeapons) {
    VehicleType& row = VehicleTypesForPreparation()[kTankRow];
    const VehicleType saved = row;
    row.cargoWeapons[0] = {1, 1, 2};
    Vehicle* v = Build(4, 0);
    row = saved;
    EXPECT_EQ(v->GetAmmoTotal(), 0);
    EXPECT_TRUE(v->carriedCharges.empty());
    for (const VehicleComponent& c : v->components) EXPECT_EQ(c.charges, 0);
    ASSERT_EQ(v->cargoItems.size(), 2u);
    for (const Weapon* w : v->cargoItems) {
        EXPECT_EQ(w->LoadedRow(), w->DefaultAmmo()) << "a launcher without cargo rounds gets one of its own";
        EXPECT_EQ(w->rounds, 1);
        EXPECT_EQ(w->homeVehicleId, v->Id());
        EXPECT_EQ(w->vehicle, nullptr);
    }
    EXPECT_TRUE(v->HasCargo());
}

TEST_F(VehicleLoadsTest, TheTanksGunsAreCreatedLoadedAndTheirMountsRecoil) {
    Vehicle* v = Build(4);
    const Weapon* main = v->components[0].item;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->vehicle, v);
    EXPECT_GT(main->rounds, 0);
    // Its rounds came out of the ready rack (18 + 18 at full supply).
    EXPECT_TRUE(main->LoadedRow() == kMainRound || main->LoadedRow() == kSecondRound);
    EXPECT_EQ(v->readyAmmo.RoundsOf(kMainRound) + v->readyAmmo.RoundsOf(kSecondRound) + main->rounds, 36);
    // The main gun sits on the weapon part 0 mount (definition 6), which recoils.
    EXPECT_TRUE(v->mountStates[6].recoilFlag);
    EXPECT_FALSE(v->mountStates[0].recoilFlag);
    // The two banks of 6 share the 12 charges carried.
    EXPECT_EQ(v->components[4].charges, 6);
    EXPECT_EQ(v->components[5].charges, 6);
    EXPECT_TRUE(v->carriedCharges.empty());
    // Unloading empties the weapons into the stock.
    AmmoStock unloaded;
    v->CollectLoadedAmmo(unloaded, true);
    EXPECT_GT(unloaded.TotalRounds(), 0);
    EXPECT_EQ(main->rounds, 0);
}

TEST_F(VehicleLoadsTest, DischargersShareTheCarriedChargesInDefinitionOrder) {
    VehicleType row{};
    row.mounts[0].part = {MountPartKind::kHull, 0};
    row.components[0].ref = {kFourChargeBank, 0};
    row.components[1].ref = {kFourChargeBank, 1};
    row.components[2].ref = {kFourChargeBank, 2};
    Vehicle v;
    v.type = &row;
    v.carriedCharges = {{kFourChargeType, 6}, {kChargeRow, 5}};
    v.BuildComponents(true, 2);
    ASSERT_EQ(v.components.size(), 3u);
    EXPECT_EQ(v.components[0].charges, 4);
    EXPECT_EQ(v.components[1].charges, 2);
    EXPECT_EQ(v.components[2].charges, 0);
    EXPECT_EQ(v.carriedCharges.count(kFourChargeType), 0u);
    EXPECT_EQ(v.carriedCharges.at(kChargeRow), 5) << "a row no bank throws stays carried";
    // Without create the records are only sized.
    v.carriedCharges = {{kFourChargeType, 6}};
    v.BuildComponents(false, 2);
    EXPECT_EQ(v.components[0].charges, 0);
    EXPECT_EQ(v.carriedCharges.at(kFourChargeType), 6);
}

TEST_F(VehicleLoadsTest, TheCargoOffersTheMostThatFitsAndThenSmallerCounts) {
    constexpr std::int32_t kRow = 19;
    const float w = AmmoTypeAt(kRow).projectileMass;
    ASSERT_GT(w, 0.0f);
    struct Case {
        std::int32_t rounds;
        float total;
        float item;
        std::vector<std::int32_t> offers;
    };
    const Case cases[] = {
        {37, 1000.0f * w, 10.0f * w, {37, 30, 20, 10}},
        {6, 1000.0f * w, 10.0f * w, {6, 4, 2}},
        {6, 5.5f * w, 10.0f * w, {5, 4, 3, 2, 1}},
        {1, 1000.0f * w, 10.0f * w, {1}},
        {6, 1000.0f * w, 0.5f * w, {}},
        {6, 0.5f * w, 10.0f * w, {}},
    };
    for (const Case& c : cases) {
        Vehicle v;
        v.cargoAmmo.Add(kRow, c.rounds);
        std::vector<Vehicle::CargoSupplyEntry> out;
        EXPECT_EQ(v.CargoSupply(out, c.total, c.item), !c.offers.empty());
        std::vector<std::int32_t> offers;
        for (const auto& e : out) {
            EXPECT_EQ(e.kind, 0);
            EXPECT_EQ(e.row, kRow);
            offers.push_back(e.rounds);
        }
        EXPECT_EQ(offers, c.offers) << c.rounds << " rounds, total " << c.total / w;
    }
}

TEST_F(VehicleLoadsTest, CargoWeaponsAreOfferedUnderTheItemLimitAndCountInTheCargoQueries) {
    VehicleType& row = VehicleTypesForPreparation()[kTankRow];
    const VehicleType saved = row;
    row.cargoWeapons[0] = {1, 1, 1};
    row.cargoLoad[0] = {19, 50};
    Vehicle* v = Build(4);
    row = saved;
    ASSERT_EQ(v->cargoItems.size(), 1u);
    Weapon* launcher = v->cargoItems[0];
    std::vector<Vehicle::CargoSupplyEntry> out;
    ASSERT_TRUE(v->CargoSupply(out, 1.0e6f, launcher->Weight(true)));
    EXPECT_EQ(out[0].kind, 1);
    EXPECT_EQ(out[0].weapon, launcher);
    v->CargoSupply(out, 1.0e6f, launcher->Weight(true) * 0.5f);
    for (const auto& e : out) EXPECT_EQ(e.kind, 0);
    AmmoStock cargo;
    v->CollectCargoAmmo(cargo);
    EXPECT_EQ(cargo.RoundsOf(19), 50);
    EXPECT_EQ(cargo.RoundsOf(launcher->LoadedRow()), v->cargoAmmo.RoundsOf(launcher->LoadedRow()) + launcher->rounds);
    EXPECT_TRUE(v->CarriesAmmoRow(19));
}

}  // namespace
