// Free positions for soldiers who board, and the hatches they board by.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "soldier/SoldierRoles.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

// The velocity test is exact, so even the slightest remaining drift refuses boarding.
bool Vehicle::CanBoardNow() const {
    if (LoadStateRow().flags[VehicleModeFlag::kMayBoard] == 0) return false;
    if (velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f) return false;
    return status == 0;
}

// Without occupied, only free seats count. Unless any is set, a vehicle with a dedicated crew
// counts just the seats that are open, have a role of crewClass 0, or have no valid definition
// row.
std::int32_t Vehicle::CountPositions(bool any, bool occupied) const {
    std::int32_t count = 0;
    const std::size_t n = std::min(positions.size(), static_cast<std::size_t>(kMaxVehiclePositions));
    for (std::size_t i = 0; i < n; ++i) {
        const VehiclePosition& seat = positions[i];
        if (!occupied && seat.occupant != nullptr) continue;
        bool open = any || type == nullptr || !HasDedicatedCrew();
        if (!open) {
            const std::int32_t def = seat.definition;
            const VehiclePositionDef* row =
                def >= 0 && def < kMaxVehiclePositions ? &type->positions[static_cast<std::size_t>(def)] : nullptr;
            open = row == nullptr || row->open || GetSoldierRole(row->ref.role).crewClass == 0;
        }
        if (open) ++count;
    }
    return count;
}

// Fills free seats in index order and skips null soldiers. With seats 0 and 2 free, three soldiers
// get 0, 2 and nothing: whoever finds no seat is absent from the result. Occupants are not changed
// here, so a second call before they are seated returns the same seats.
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
