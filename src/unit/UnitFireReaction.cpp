// What a unit does when heavy fire meets it while it moves in contact mode,
// and whether the fire is too much for its cover.
#include <cmath>
#include <cstdint>

#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"

#include "unit/MoraleStates.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

// Evade's threat classes: the careful pace and the faster one.
constexpr std::int32_t kCarefulEvasion = 1;
constexpr std::int32_t kFasterEvasion = 2;

}  // namespace

void Unit::ReactToFire() {
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) {
        team->squad->ReactToFire();
        return;
    }
    const Vehicle* ride = GetVehicleOf(nullptr);
    if (ride != nullptr && ride->BelongsToUnit(this, true)) return;
    const bool wasHiding = !waypoints.empty() && waypoints.back().hide;
    SetRestTime(0);
    if (!wasHiding) return;
    // Off to cover as the evasion check would send it, but carefully.
    const bool moving = IsMoving();
    const bool faster = moving || MoraleStateAt(GetMoraleState()).evadeClass != 0;
    Evade(nullptr, false, false, faster ? kFasterEvasion : kCarefulEvasion, !moving, true);
    if (!waypoints.empty()) {
        waypoints.back().hide = true;
    } else {
        SetHide(true);
    }
}

bool Unit::SuppressionExceedsCover() {
    constexpr float kCoverFade = 40.0f;
    float cover = GetLocationCover();
    if (!waypoints.empty() && waypoints.front().destinationIsLocation && !RouteOnHold() && gBattleMap != nullptr) {
        const Soldier* leader = GetSoldierLeader();
        const MapLocation* goal = gBattleMap->locationGrid.AtIndex(waypoints.front().destination);
        if (leader != nullptr && goal != nullptr) {
            Vector3 point(0.0f, 0.0f, 0.0f);
            goal->GroundPoint(point, nullptr);
            const float lower = goal->Concealment() - (point - leader->position).Length() / kCoverFade;
            if (lower > 0.0f) cover -= lower;
        }
    }
    return GetSuppression() > (0.9f - 0.4f * cover) * 100.0f;
}
