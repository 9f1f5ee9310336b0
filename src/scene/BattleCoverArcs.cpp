// Cover arcs laid on the ground of the 3D view: the selected unit's own
// cover arc order and those of its waypoints, each a pulsing sector (or a
// full ring for an arc all round).
#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/FireOrder.h"
#include "battle/Waypoint.h"
#include "model/TransparentQueue.h"
#include "platform/NumericHelpers.h"
#include "platform/Waves.h"
#include "scene/ArcOverlay.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr ArcOverlay::Colour kEditedColour{1.0f, 1.0f, 0.0f};
constexpr ArcOverlay::Colour kShownColour{1.0f, 0.8f, 0.0f};
constexpr std::uint32_t kEditedPulseMs = 1500;
constexpr std::uint32_t kShownPulseMs = 2500;

}  // namespace

void Battle::DrawCoverArc(const Vector3& centre, const CoverArc& arc, bool edited) {
    const ArcOverlay::Colour& colour = edited ? kEditedColour : kShownColour;
    std::unique_ptr<ArcOverlay> overlay;
    if (!(arc.halfWidth < kPi)) {
        overlay = std::make_unique<ArcOverlay>(centre.x, centre.y, 0.0f, arc.nearRange, kTwoPi, arc.nearRange, colour);
    } else {
        overlay = std::make_unique<ArcOverlay>(centre.x, centre.y, arc.centre - arc.halfWidth, arc.farRange,
                                               arc.centre + arc.halfWidth, arc.nearRange, colour);
    }
    const float pulse = PulseWave(edited ? kEditedPulseMs : kShownPulseMs, 1.0f);
    QueueTransparentObject(*overlay, 0.2f + 0.1f * pulse);
    frameOverlays.push_back(std::move(overlay));
}

void Battle::DrawSelectedCoverArc() {
    BattleHost* host = GetBattleHost();
    Unit* unit = host != nullptr ? host->SelectedUnit() : nullptr;
    if (unit == nullptr || unit->identity.side != host->LocalSide() || unit->CountSoldiers(false) == 0) return;
    Vector3 origin(0.0f, 0.0f, 0.0f);
    if (const Vehicle* ride = unit->GetVehicleOf(nullptr)) {
        origin = ride->position;
    } else {
        unit->GetCentre(origin);
    }
    if (unit->fireOrder.type == FireOrder::kCoverArc) DrawCoverArc(origin, unit->fireOrder.arc, false);
    // The arcs its waypoints will keep, the last first; a replay shows the
    // turn's orders only as the unit carries them out.
    if (IsReplayPhase()) return;
    for (std::int32_t i = unit->WaypointCount() - 1; i >= 0; --i) {
        const Waypoint& waypoint = unit->GetWaypoint(i);
        if (waypoint.fireOrder.type != FireOrder::kCoverArc) continue;
        Vector3 point;
        if (waypoint.GetPoint(true, point, false)) DrawCoverArc(point, waypoint.fireOrder.arc, false);
    }
}
