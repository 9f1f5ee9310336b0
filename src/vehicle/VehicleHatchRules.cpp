// Which hatches a vehicle's soldiers may use, the hatch of a position, and
// the rules that open or close its hatches together.
#include <cstddef>
#include <cstdint>

#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHatchKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The position's timer after an exposure change: a hatch moved, none did.
constexpr std::int32_t kHatchExposureMs = 900;
constexpr std::int32_t kPlainExposureMs = 350;

// The hatch definition of the vehicle's hatch record, or null (no type, or
// an index outside either list).
const VehicleHatchDef* HatchDefOf(const Vehicle& vehicle, std::int32_t hatch) {
    if (vehicle.type == nullptr || hatch < 0 || static_cast<std::size_t>(hatch) >= vehicle.hatches.size()) {
        return nullptr;
    }
    // The record's own definition number picks the row in the type. It is checked separately
    // because it indexes an array of kMaxVehicleHatches entries.
    const std::int32_t d = vehicle.hatches[static_cast<std::size_t>(hatch)].definition;
    return d >= 0 && d < kMaxVehicleHatches ? &vehicle.type->hatches[d] : nullptr;
}

// The hatch list of a type: up to the first definition of kind 0.
std::int32_t HatchDefCount(const VehicleType& type) {
    // The count stops at kMaxVehicleHatches when no kind 0 ends the list, so a full list is not
    // read past its end.
    std::int32_t n = 0;
    while (n < kMaxVehicleHatches && type.hatches[n].kind != 0) ++n;
    return n;
}

}  // namespace

// Kind 0 is not usable, while a hatch without a definition or a component code is usable with no
// further check. Otherwise the readiness of the named component decides.
bool Vehicle::IsHatchUsable(std::int32_t hatch) {
    if (hatch == kNoHatch || hatch < 0 || static_cast<std::size_t>(hatch) >= hatches.size()) return false;
    if (hatches[static_cast<std::size_t>(hatch)].kind == 0) return false;
    const VehicleHatchDef* def = HatchDefOf(*this, hatch);
    if (def == nullptr || def->componentCode == 0) return true;
    // A definition was found, so type cannot be null here.
    const std::int32_t component = type->FindComponentDef(def->componentCode, def->componentNumber, false);
    return IsComponentReady(component, 0, false, true, 0);
}

// A hatch already open or opening serves for an exit even when its component would fail
// IsHatchUsable; a closed or closing one has to pass that test.
bool Vehicle::CanUseHatchForExit(std::int32_t hatch) {
    if (hatch >= 0 && static_cast<std::size_t>(hatch) < hatches.size()) {
        const std::int32_t state = hatches[static_cast<std::size_t>(hatch)].state;
        if (state == VehicleHatch::kOpen || state == VehicleHatch::kOpening) return true;
    }
    return IsHatchUsable(hatch);
}

std::int32_t Vehicle::FindHatchOfPosition(const VehiclePositionRef& position) const {
    if (type == nullptr) return kNoHatch;
    const std::int32_t n = HatchDefCount(*type);
    for (std::int32_t i = 0; i < n; ++i) {
        const VehicleHatchDef& def = type->hatches[i];
        if (def.role == position.role && def.positionNumber == position.number) return i;
    }
    return kNoHatch;
}

// Takes the exit hatch from the position's definition, not the hatch matched by role and number as
// MoveHatchOfPosition does.
void Vehicle::OpenHatchOfPosition(std::int32_t position) {
    const VehiclePositionDef* def = PositionDefinition(position);
    if (def == nullptr || def->exitHatch == kNoHatch) return;
    MoveHatch(def->exitHatch, true);
}

bool Vehicle::MoveHatchOfPosition(std::int32_t position, bool open) {
    const VehiclePositionDef* def = PositionDefinition(position);
    if (def == nullptr) return false;
    for (std::int32_t i = 0; i < kMaxVehicleHatches; ++i) {
        const VehicleHatchDef& hatch = type->hatches[i];
        // The first match decides, and false can also mean that its hatch already stands as asked
        // or has no leaves.
        if (hatch.role == def->ref.role && hatch.positionNumber == def->ref.number) return MoveHatch(i, open);
    }
    return false;
}

void Vehicle::BeginExposureChange(std::int32_t position) {
    if (!HasPosition(position)) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    // A requested exposure of 0 closes the hatch and any other value opens it. If it was already
    // that way no movement starts, and the timer gets 350 ms instead of 900.
    const bool moved = MoveHatchOfPosition(position, p.task.requestedExposure != 0);
    p.timer->Start(moved ? kHatchExposureMs : kPlainExposureMs);
}

// Independent kinds follow both opening and closing. The others take part in closing alone, and
// stay as they are while a seated occupant who is no casualty holds their position.
void Vehicle::SetHatches(bool open) {
    const std::size_t count = hatches.size() < kMaxVehicleHatches ? hatches.size() : kMaxVehicleHatches;
    for (std::size_t i = 0; i < count; ++i) {
        const VehicleHatch& hatch = hatches[i];
        if (hatch.kind == 0) break;
        bool takesPart = HatchKindRow(hatch.kind).independent;
        if (!takesPart && !open) {
            const VehicleHatchDef* def = HatchDefOf(*this, static_cast<std::int32_t>(i));
            takesPart = true;
            if (def != nullptr && def->role != 0) {
                for (std::size_t p = 0; p < positions.size(); ++p) {
                    const VehiclePositionDef* pd = PositionDefinition(static_cast<std::int32_t>(p));
                    if (pd == nullptr || pd->ref.role != def->role || pd->ref.number != def->positionNumber) continue;
                    const Soldier* occupant = positions[p].occupant;
                    if (occupant != nullptr && !occupant->casualty && occupant->IsSeated(false)) takesPart = false;
                    break;
                }
            }
        }
        // The usable test applies to closing too, so a hatch whose component is not ready keeps
        // its state.
        if (takesPart && IsHatchUsable(static_cast<std::int32_t>(i))) MoveHatch(static_cast<std::int32_t>(i), open);
    }
}
