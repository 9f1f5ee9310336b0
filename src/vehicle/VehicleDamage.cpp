// What hits and blasts leave a vehicle: its damage status, its riders'
// wounds and its speed factor.
#include <algorithm>

#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/VehicleStateEvents.h"

void Vehicle::SetDamageStatus(std::int32_t severity) {
    if (status == 3) return;
    if (severity == 2) knockedOut = true;
    if (severity != 0) {
        status = 2;
    } else if (status == 0) {
        status = 1;
    }
    PostVehicleStatusEvent(*this);
}

void Vehicle::RollCrewCasualties(std::int32_t /*filter*/, float severity, bool scaled) {
    if (!(severity > 0.0f)) return;
    if (scaled) severity *= crewCasualtyFactor;
    severity = std::min(severity, 1.0f);
    const float light = std::min(1.5f * severity, (severity + 1.0f) / 2.0f);
    for (const VehiclePosition& position : positions) {
        Soldier* soldier = position.occupant;
        if (soldier == nullptr) continue;
        const float u = RandomUniform();
        if (u < severity) {
            const float second = RandomUniform();
            soldier->TakeWound(second < std::max(severity, 0.5f) ? 3 : 2);
        } else if (u < light) {
            soldier->TakeWound(1);
        }
    }
}

void Vehicle::ReduceSpeedFactor(float amount) {
    if (!(amount >= 0.001f)) return;
    speedFactor = std::max(speedFactor - amount, 0.0f);
    PostVehicleSpeedFactorEvent(*this);
}
