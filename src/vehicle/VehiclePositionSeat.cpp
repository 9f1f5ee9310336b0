// Seating a soldier in a vehicle position and what his seat tells: where he
// sits, whether he is inside, and whether he may fire his own weapon.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// Puts a soldier into a vehicle position, or empties it, and answers questions about the seat from
// its exposure, task and timer. Seat resets the position and then has BindWeapons make the
// occupant holder of the weapons the position operates. An exposure change is a task: until it
// ends, exposure still names the old seat and the task names the new one, and SeatPoint blends the
// two.
constexpr std::int32_t kBattleWorldMode = 2;
constexpr std::int32_t kMostExposed = 2;

// Keeps the value usable as an index into the three seats.
std::int32_t HeldExposure(std::int32_t exposure) { return std::clamp(exposure, 0, kMostExposed); }

// Null when the vehicle has no type or the index is out of range; callers then bind no weapon and
// allow no fire.
const VehiclePositionDef* DefinitionOf(const Vehicle& vehicle, const VehiclePosition& position) {
    if (vehicle.type == nullptr || position.definition < 0 || position.definition >= kMaxVehiclePositions) {
        return nullptr;
    }
    return &vehicle.type->positions[position.definition];
}

// The figure-shown setting of a position made on a network client.
constexpr std::int32_t kShownOnClient = 2;

bool OnNetworkClient() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork && host->IsNetworkJoiner();
}

}  // namespace

VehiclePosition::VehiclePosition() : replayedExposed(OnNetworkClient() ? kShownOnClient : 0) {}

// The exposure is set before the heading is read from its seat, and the occupant before
// BindWeapons, which hands the weapons to whoever is in that field. Clearing the task flag also
// ends an exposure change under way.
void VehiclePosition::Seat(Soldier* soldier, Vehicle& vehicle, std::int32_t newExposure) {
    if (soldier != nullptr && soldier->weapons[0] != nullptr && soldier->weapons[0]->vehicle != nullptr) {
        soldier->SetPrimaryWeapon(nullptr, nullptr);
    }
    occupant = soldier;
    state = PositionState::kSeatedByte;
    moveProgress = 0.0f;
    exposure = HeldExposure(newExposure);
    hasTask = false;
    figureHeading = seats[static_cast<std::size_t>(exposure)].heading;
    figureHeadingTarget = figureHeading;
    BindWeapons(vehicle);
}

// Changes the number only: figure heading and task stay as they are, unlike in Seat.
void VehiclePosition::SetExposure(std::int32_t newExposure) { exposure = HeldExposure(newExposure); }

bool VehiclePosition::ExposureChanging() const {
    return hasTask && occupant != nullptr && task.kind == kExposureChangeTask;
}

void VehiclePosition::SeatPoint(Vector3& point, float& heading) const {
    const MountPoint& from = seats[static_cast<std::size_t>(HeldExposure(exposure))];
    if (!ExposureChanging()) {
        point = from.point;
        heading = from.heading;
        return;
    }
    const MountPoint& to = seats[static_cast<std::size_t>(HeldExposure(task.requestedExposure))];
    // A timer with no period counts as finished, which also avoids dividing by zero.
    float f = 1.0f;
    if (timer->period != 0) {
        // The difference is taken unsigned and then read as signed, so a start still ahead gives a
        // negative value, held to 0. With start 1000, period 400 and time 1100, f is 0.25.
        const auto gone = static_cast<std::int32_t>(GameTimeNow() - static_cast<std::uint32_t>(timer->start));
        f = std::clamp(static_cast<float>(gone) / static_cast<float>(timer->period), 0.0f, 1.0f);
    }
    point = from.point + (to.point - from.point) * f;
    heading = from.heading + (to.heading - from.heading) * f;
}

// During a change from exposure 0 to 2 the strict answer is already no, while the loose one stays
// yes because exposure keeps its old value.
bool VehiclePosition::IsInside(bool strict) const {
    if (occupant == nullptr) return false;
    if (strict) return exposure == 0 && !ExposureChanging();
    return exposure != kMostExposed;
}

bool VehiclePosition::CanFirePersonalWeapon(const Vehicle& vehicle, bool any) const {
    if (occupant == nullptr || state != PositionState::kSeatedByte || occupant->casualtyTime != 0) return false;
    const Weapon* held = occupant->weapons[0];
    if (held == nullptr || !held->CanFire(true) || !held->IsPersonalWeapon() || held->vehicle != nullptr) {
        return false;
    }
    if (gBattle == nullptr || gBattle->WorldMode() != kBattleWorldMode) return false;
    const VehiclePositionDef* def = DefinitionOf(vehicle, *this);
    if (def == nullptr || def->fireArcHalfWidth <= 0.0f) return false;
    // Any exposure of the definition will do here, whichever the occupant has now.
    if (any) {
        return std::any_of(std::begin(def->exposures), std::end(def->exposures),
                           [](const VehicleExposureDef& e) { return e.mayFire; });
    }
    return def->exposures[HeldExposure(exposure)].mayFire;
}

// Also run with no occupant, when it clears the holders. Without a definition the weapons keep the
// holders they have.
void VehiclePosition::BindWeapons(Vehicle& vehicle) {
    const VehiclePositionDef* def = DefinitionOf(vehicle, *this);
    if (def == nullptr) return;
    const std::size_t count = std::min(vehicle.components.size(), static_cast<std::size_t>(kMaxVehicleComponents));
    for (std::size_t c = 0; c < count; ++c) {
        Weapon* item = vehicle.components[c].item;
        if (item == nullptr) continue;
        // The weapon is held by its operator (crew slot 0), not by the men
        // who load it.
        std::array<std::int32_t, 3> slots{};
        // The count has to be tested first: the slots start at 0, so a position that does not
        // serve the weapon would otherwise pass for its operator.
        if (vehicle.CrewSlotsOfPosition(static_cast<std::int32_t>(c), definition, slots) == 0 || slots[0] != 0) {
            continue;
        }
        if (occupant != nullptr) {
            item->SetHolder(occupant);
        } else {
            item->ClearHolder();
        }
    }
}
