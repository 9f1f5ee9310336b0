// The type rows that force nodes of the vehicle, battery and aircraft kinds
// name.
#include <cstddef>

#include "combat/AircraftTypes.h"
#include "combat/BatteryTypes.h"
#include "unit/ForceNode.h"
#include "vehicle/VehicleTypes.h"

namespace {

// A negative row or one past the end gives null, so a bad type never indexes outside the table.
// The sign is tested before the cast, which would turn -1 into a huge index.
template <class Table>
const typename Table::value_type* RowOf(const Table& table, std::int32_t type) {
    if (type < 0 || static_cast<std::size_t>(type) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(type)];
}

}  // namespace

// The kind is checked before type is used, because the same number would pick an unrelated row in
// another kind's table.
const VehicleType* ForceNode::VehiclePayload() const {
    return kind == ForceNodeKind::kVehicle ? RowOf(kVehicleTypes, type) : nullptr;
}

const BatteryTypeInfo* ForceNode::SupportPayload9() const {
    return kind == ForceNodeKind::kBattery ? RowOf(kBatteryTypes, type) : nullptr;
}

const AircraftTypeInfo* ForceNode::SupportPayload10() const {
    return kind == ForceNodeKind::kAircraft ? RowOf(kAircraftTypes, type) : nullptr;
}
