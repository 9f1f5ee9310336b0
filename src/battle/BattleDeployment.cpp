// The automatic deployment of both sides in their set-up zones (a battle the
// network host prepared, the first e-mail turn of a new battle).
#include <algorithm>
#include <vector>

#include "battle/Battle.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/DeploymentLocations.h"
#include "vehicle/Vehicle.h"

namespace {

// The node that commands the unit (its own node's parent when it heads its
// node) and that node's headquarters.
void CommandOf(Unit& unit, FormationNode*& node, Unit*& headquarters) {
    node = unit.formationNode;
    if (node != nullptr && unit.IsFormationHeadquarters()) node = node->parent;
    headquarters = node != nullptr ? node->GetHeadquarters() : nullptr;
}

void DeploySide(Battle& battle, BattleMap& map, std::int32_t side) {
    const MapZone* zone = map.FindZone(3 * side + 1);
    // Every map is meant to carry both set-up zones; a side without one
    // keeps the scenario's places.
    if (zone == nullptr) return;
    IntPairSet freeCells(zone->tiles.begin(), zone->tiles.end());
    const Vector3 centre{map.width * 0.5f, map.height * 0.5f, 0.0f};

    std::vector<Unit*> candidates;
    for (Squad* squad : battle.lists.squads) {
        if (squad->identity.side == side) candidates.push_back(squad);
    }
    for (Team* team : battle.lists.teams) {
        if (team->identity.side == side && team->squad == nullptr) candidates.push_back(team);
    }

    bool placedAny = true;
    while (!candidates.empty() && placedAny) {
        placedAny = false;
        for (Unit* unit : std::vector<Unit*>(candidates)) {
            FormationNode* node = nullptr;
            Unit* headquarters = nullptr;
            CommandOf(*unit, node, headquarters);
            // A headquarters goes first; its units wait for a later pass.
            if (headquarters != nullptr && headquarters != unit &&
                std::find(candidates.begin(), candidates.end(), headquarters) != candidates.end()) {
                continue;
            }
            Vector3 point;
            std::pair<std::int32_t, std::int32_t> cell{0, 0};
            MapLocation* location = PickLocationNearHeadquarters(freeCells, unit, headquarters, node, point, &cell);
            if (location == nullptr) location = PickZoneLocation(*zone, unit, nullptr, point, &cell);
            if (location == nullptr) continue;
            if (Vehicle* vehicle = unit->GetVehicleOf()) {
                vehicle->PlaceNear(point, -1.0f);
            } else {
                unit->ExecuteMove(point, -1.0f, false);
            }
            unit->FaceTowards(centre);
            // The cell taken is given to nobody else by the headquarters
            // rule (the random fall-back may land on one taken already).
            freeCells.erase(cell);
            candidates.erase(std::find(candidates.begin(), candidates.end(), unit));
            placedAny = true;
        }
    }

    for (Vehicle* vehicle : battle.lists.vehicles) {
        if (vehicle->identity.side != side || vehicle->commandingUnit != nullptr) continue;
        Vector3 point;
        if (PickZoneLocation(*zone, nullptr, vehicle, point) == nullptr) continue;
        vehicle->PlaceNear(point, -1.0f);
        vehicle->FaceTowards(centre);
    }
    for (Minefield* minefield : battle.lists.minefields) {
        if (minefield->identity.side != side) continue;
        Vector3 point;
        if (PickZoneLocation(*zone, nullptr, nullptr, point) != nullptr) minefield->MoveTo(point, false);
    }
    for (Ied* ied : battle.lists.armedIeds) {
        if (ied->identity.side != side) continue;
        Vector3 point;
        if (PickZoneLocation(*zone, nullptr, nullptr, point) != nullptr) ied->MoveTo(point, false);
    }
}

}  // namespace

void Battle::AutoDeploy() {
    if (map == nullptr) return;
    for (std::int32_t side = 0; side < 2; ++side) DeploySide(*this, *map, side);
}
