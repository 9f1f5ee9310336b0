// A unit's work through a minefield on its route: the breaching status of
// teams and squads clears (or marks) the field at its first waypoint, then
// goes on carefully.
#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/Waypoint.h"
#include "combat/Minefield.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/Environment.h"
#include "soldier/ExperienceLevels.h"
#include "unit/Unit.h"

namespace {

// The experience column that scales the time engineering work takes (the
// charge time factor: 1.7 at level 0 down to 0.6 at level 5).
constexpr std::int32_t kClearingFactorColumn = 10;
// Careful movement (movement mode 2) past the field.
constexpr std::int32_t kCarefulMoveKind = 7;

}  // namespace

bool Unit::ClearMinefieldStep(std::int32_t status) {
    Minefield* field = nullptr;
    // The waypoint's location index comes from saved battles and the peer's
    // orders: AtIndex answers null for one the map does not have.
    if (!waypoints.empty() && waypoints.front().destinationIsLocation && gBattle != nullptr &&
        gBattle->map != nullptr) {
        field = gBattle->FindMinefieldAt(gBattle->map->locationGrid.AtIndex(waypoints.front().destination));
    }
    if (field == nullptr) {
        // The breach waypoint goes on as a careful move: left as it is, the
        // status taken would send the unit straight back to breaching.
        if (!waypoints.empty()) waypoints.front().kind = kCarefulMoveKind;
        SetState(status);
        return true;
    }
    if (!CanMove(true)) return false;
    const float step = gEnvironment != nullptr ? static_cast<float>(gEnvironment->FrameStep()) : 0.0f;
    const float factor = ExperienceValue(GetAverageExperience(), kClearingFactorColumn);
    const float men = static_cast<float>(CountSoldiers(true));
    const float work = step * (1.0f - GetSuppression() / 100.0f) * (men / factor);
    // Suppression past 100 does no negative work; a factor that is no
    // number does none.
    const std::int32_t ms = work > 0.0f && std::isfinite(work) ? static_cast<std::int32_t>(work) : 0;
    if (!field->AddClearingEffort(ms)) return false;
    waypoints.front().kind = kCarefulMoveKind;
    SetState(status);
    return true;
}
