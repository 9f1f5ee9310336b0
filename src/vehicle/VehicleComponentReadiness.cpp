// Whether a vehicle's components can do their work: a component works while
// neither it nor a component it requires is destroyed or lent out (a
// soldier took its shared weapon along), and which crew slots of a
// component a position fills.
#include <cstddef>
#include <cstdint>

#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The component of the vehicle's list at the index, or null.
const VehicleComponent* ComponentAt(const Vehicle& vehicle, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= vehicle.components.size()) return nullptr;
    return &vehicle.components[static_cast<std::size_t>(index)];
}

bool Intact(const VehicleComponent& component) { return component.damage < 1.0f && component.boundWeaponId == 0; }

}  // namespace

bool Vehicle::IsComponentWorking(std::int32_t component) const {
    const VehicleComponent* state = ComponentAt(*this, component);
    if (state == nullptr) return true;
    if (!Intact(*state)) return false;
    if (type == nullptr || component >= kMaxVehicleComponents) return true;
    for (const VehicleComponentRef& link : type->components[component].dependsOn) {
        if (link.code == 0) break;
        const VehicleComponent* required = ComponentAt(*this, type->FindComponentDef(link.code, link.number, false));
        if (required != nullptr && !Intact(*required)) return false;
    }
    return true;
}

std::int32_t Vehicle::CrewSlotsOfPosition(std::int32_t component, std::int32_t definition,
                                          std::array<std::int32_t, 3>& slots) const {
    if (type == nullptr || component < 0 || component >= kMaxVehicleComponents || definition < 0 ||
        definition >= kMaxVehiclePositions) {
        return 0;
    }
    const VehiclePositionRef& ref = type->positions[definition].ref;
    std::int32_t count = 0;
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        if (type->components[component].crew[slot].position == ref) slots[static_cast<std::size_t>(count++)] = slot;
    }
    return count;
}
