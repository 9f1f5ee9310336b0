// Free positions for soldiers who board, and the hatches they board by.
#include <cstdint>
#include <vector>

#include "vehicle/Vehicle.h"

namespace {

// Status 2 and beyond: out of action.
constexpr std::int32_t kFirstOutOfAction = 2;

}  // namespace

bool Vehicle::CanBoardNow() const {
    if (knockedOut || status >= kFirstOutOfAction) return false;
    for (const VehiclePosition& seat : positions) {
        if (seat.occupant == nullptr) return true;
    }
    return false;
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

void Vehicle::SetHatches(bool open) {
    for (std::size_t i = 0; i < hatches.size(); ++i) MoveHatch(static_cast<std::int32_t>(i), open);
}
