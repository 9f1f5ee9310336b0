// The game view's frame hooks into the scene drawing: the overlay pools,
// the overlay objects, the unit icons, the ground decals and the pick
// candidates. Each is empty until its part of the scene is built, but for
// the burning vehicles' fires.
#include <vector>

#include "battle/Battle.h"
#include "hud/UnitIconEntry.h"
#include "vehicle/Vehicle.h"

void Battle::ResetOverlayPools() {}

void Battle::QueueOverlayObjects(Widget* /*view*/) {}

void Battle::DrawUnitOverlays(Widget* /*view*/) {
    QueueVehicleFires();
}

void Battle::QueueVehicleFires() {
    for (Vehicle* vehicle : burningVehicles) vehicle->QueueFires();
}

void Battle::DrawUnitIcons(const std::vector<UnitIconEntry>& /*entries*/) {}

void Battle::DrawGroundDecals(Widget* /*view*/) {}

void Battle::CollectPickCandidates(bool /*withBuildings*/, std::vector<WorldObject*>& /*out*/) {}
