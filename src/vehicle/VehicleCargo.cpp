// A vehicle's cargo of rounds and weapons handed out to soldiers. In network
// play a change reaches the peer (and the log) in the vehicle's state record.
#include <algorithm>

#include "battle/BattleHost.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/Weapon.h"

namespace {

void LogCargoChange(Vehicle& vehicle) {
    if (InNetworkPlay()) PostVehicleStateRecordEvent(vehicle);
}

}  // namespace

std::int32_t Vehicle::RemoveCargoAmmo(std::int32_t row, std::int32_t rounds) {
    const std::int32_t taken = cargoAmmo.Take(row, rounds);
    if (taken > 0) LogCargoChange(*this);
    return taken;
}

bool Vehicle::RemoveCargoItem(Weapon* weapon) {
    const auto found = std::find(cargoItems.begin(), cargoItems.end(), weapon);
    if (found == cargoItems.end()) return false;
    cargoItems.erase(found);
    LogCargoChange(*this);
    return true;
}

bool Vehicle::CarriesCargoItem(const Weapon* weapon) const {
    return weapon != nullptr && std::find(cargoItems.begin(), cargoItems.end(), weapon) != cargoItems.end();
}
