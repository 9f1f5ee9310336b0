// Free positions for soldiers who board, and the hatches they board by.
#include <cstdint>
#include <vector>

#include "vehicle/Vehicle.h"

bool Vehicle::CanBoardNow() const {
    if (LoadStateRow().flags[VehicleModeFlag::kMayBoard] == 0) return false;
    if (velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f) return false;
    return status == 0;
}

std::vector<Vehicle::SeatAssignment> Vehicle::AssignSeats(const std::vector<Soldier*>& soldiers) const {
    std::vector<SeatAssignment> out;
    std::size_t next = 0;
    for (Soldier* soldier : soldiers) {
        if (soldier == nullptr) continue;
        while (next < positions.size() && positions[next].occupant != nullptr) ++next;
        if (next >= positions.size()) break;
        out.push_back(SeatAssignment{soldier, static_cast<std::int32_t>(next)});
        ++next;
    }
    return out;
}
