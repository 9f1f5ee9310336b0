// The positions a vehicle offers those who board it: all of them, or those a
// passenger may take, empty ones only or occupied ones too.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Roles of the soldier table: two crew roles and a rifleman.
constexpr std::int32_t kRifleman = 1;
constexpr std::int32_t kGunner = 20;
constexpr std::int32_t kDriver = 24;

struct BoardingSeatsTest : BattleTest {};

TEST_F(BoardingSeatsTest, APassengerCountsOnlyThePlacesOpenToHim) {
    auto type = std::make_unique<VehicleType>();
    auto* vehicle = new Vehicle;
    battle->AddVehicle(vehicle);
    vehicle->type = type.get();
    // A driver's place, a gunner's place open to anyone, two riflemen's
    // places of which one is taken.
    const std::int32_t roles[] = {kDriver, kGunner, kRifleman, kRifleman};
    for (std::int32_t i = 0; i < 4; ++i) {
        type->positions[i].ref = {roles[i], i};
        vehicle->positions.emplace_back();
        vehicle->positions.back().definition = i;
    }
    type->positions[1].open = true;
    Soldier rider;
    vehicle->positions[3].occupant = &rider;
    struct Case {
        const char* what;
        bool dedicatedCrew;
        bool any;
        bool occupied;
        std::int32_t count;
    };
    const Case cases[] = {
        {"every place", true, true, true, 4},
        {"every empty place", true, true, false, 3},
        {"a passenger's, a crew of its own", true, false, true, 3},
        {"a passenger's empty ones", true, false, false, 2},
        {"without a crew of its own anyone's", false, false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vehicle->dedicatedCrew = c.dedicatedCrew;
        EXPECT_EQ(vehicle->CountPositions(c.any, c.occupied), c.count);
    }
    vehicle->positions[3].occupant = nullptr;
    vehicle->type = nullptr;
}

}  // namespace
