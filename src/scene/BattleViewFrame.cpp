// The game view's frame hooks into the scene drawing: the overlay pools,
// the overlay objects, the unit icons, the ground decals and the pick
// candidates. Each is empty until its part of the scene is built, but for
// the frame's overlays, the burning vehicles' fires and the selected unit's
// cover arc.
#include <vector>

#include "battle/Battle.h"
#include "hud/UnitIconEntry.h"
#include "vehicle/Vehicle.h"

void Battle::ResetOverlayPools() {
    while (!frameOverlays.empty()) frameOverlays.pop_back();
}

void Battle::QueueOverlayObjects(Widget* /*view*/) {}

void Battle::DrawUnitOverlays(Widget* /*view*/) {
    QueueVehicleFires();
    DrawSelectedCoverArc();
}

void Battle::QueueVehicleFires() {
    for (Vehicle* vehicle : burningVehicles) vehicle->QueueFires();
}

void Battle::DrawUnitIcons(const std::vector<UnitIconEntry>& /*entries*/) {}

void Battle::DrawGroundDecals(Widget* /*view*/) {}

void Battle::CollectPickCandidates(bool /*withBuildings*/, std::vector<WorldObject*>& /*out*/) {}
