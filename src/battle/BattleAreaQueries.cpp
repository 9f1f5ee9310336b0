// What other subsystems ask the battle about the objects on the map: who
// stands in a radius or on a location, which vehicles stand in a route's
// way, who uses a vehicle, which split team a squad can take back, which
// minefield lies on a location, what the side's teams see of the enemy, the
// ground under a point and the elements labelled this frame.
//
// Only the cached map locations of soldiers and vehicles change here.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "gfx/BoundingShape.h"
#include "map/BattleMap.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "turns/MissionParameters.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

// A vehicle is under way: it has a route, its unit's route goes on, or its
// main gun aims.
bool UnderWay(const Vehicle& vehicle) {
    if (vehicle.HasRoute()) return true;
    const Unit* unit = vehicle.commandingUnit;
    if (unit != nullptr && !unit->waypoints.empty() && !unit->RouteOnHold()) return true;
    // Only the return value counts here; the bearing is a required output that is thrown away.
    float bearing = 0.0f;
    return vehicle.MainGunBearing(bearing);
}

// Rounds to the nearest whole number, so cell n covers n - 0.5 up to but not including n + 0.5:
// 3.4 gives 3, 3.5 gives 4. The floor matters below zero, where a bare cast would cut towards
// zero: -0.7 becomes floor(-0.2) = -1, not 0.
std::int32_t CellCoordinate(float v) { return static_cast<std::int32_t>(std::floor(v + 0.5f)); }

// The element's kind and its id in its kind's registry.
std::tuple<std::int32_t, std::int32_t> ElementKey(ForceElement* element) {
    // An element of none of the four kinds keeps -1, so two of them with the same ElementKind
    // compare as equal and an ordered set would hold just one.
    std::int32_t id = -1;
    if (Unit* unit = element->AsUnit()) {
        id = unit->Id();
    } else if (Vehicle* vehicle = element->AsVehicle()) {
        id = vehicle->Id();
    } else if (Minefield* minefield = element->AsMinefield()) {
        id = minefield->Id();
    } else if (Ied* ied = element->AsIed()) {
        id = ied->Id();
    }
    return {element->ElementKind(), id};
}

}  // namespace

// Compares kind first, then id, so ids need to be unique only within a kind. The order does not
// depend on addresses. Both pointers are dereferenced and must not be null, and an element's id
// must not change while it sits in a set ordered this way.
bool Battle::ByElementId::operator()(ForceElement* a, ForceElement* b) const { return ElementKey(a) < ElementKey(b); }

// Appends to out without clearing it, so a caller can gather several areas in one list. Distances
// are compared squared, which avoids a root per object, and an object exactly on the radius still
// counts.
void Battle::CollectTargetsInRadius(const Vector3& point, float radius, std::int32_t side, float ownChance,
                                    float disabledChance, std::vector<Combatant*>& out) {
    const float reach = radius * radius;
    for (Soldier* soldier : lists.soldiers) {
        if ((soldier->position - point).LengthSquared() > reach) continue;
        if (soldier->side == side) {
            // A number is drawn only for an own-side soldier within reach. Reordering these tests
            // would change how many numbers are drawn and so shift every later random result. With
            // ownChance 0.25, a draw of 0.1 keeps the soldier and 0.25 drops him.
            const float u = RandomUniform();
            if (!(u < ownChance)) continue;
        }
        out.push_back(soldier);
    }
    for (Vehicle* vehicle : lists.vehicles) {
        if ((vehicle->position - point).LengthSquared() > reach || vehicle->IsBurning()) continue;
        if (vehicle->identity.side == side) {
            const float u = RandomUniform();
            if (!(u < ownChance)) continue;
        }
        // This draw comes on top of the own-side one, so an own vehicle with status 2 or more must
        // pass both: with chances 0.5 and 0.4, draws of 0.3 and 0.6 drop it here.
        if (vehicle->status >= 2) {
            const float u = RandomUniform();
            if (!(u < disabledChance)) continue;
        }
        out.push_back(vehicle);
    }
    // Mounts of the given side are left out whatever ownChance says.
    for (WeaponMount* mount : lists.activeMounts) {
        if (mount->side == side || (mount->position - point).LengthSquared() > reach) continue;
        out.push_back(mount);
    }
}

std::int32_t Battle::CountSoldiersInShape(std::int32_t side, const BoundingShape& shape) {
    std::int32_t count = 0;
    for (const Soldier* soldier : lists.soldiers) {
        if (soldier->side != side || soldier->casualty) continue;
        // The height is set to zero, so the shape is tested on the ground plane and a soldier's
        // elevation has no effect.
        if (shape.IntersectsPoint(Vector3(soldier->position.x, soldier->position.y, 0.0f))) ++count;
    }
    return count;
}

// Replaces the contents of both sets. Enemies sighted by several teams appear once, and a sighted
// soldier is reported as his whole team.
void Battle::CollectSightedEnemies(std::int32_t side, TeamSet& teams, VehicleSet& vehicles) {
    teams.clear();
    vehicles.clear();
    for (const Team* team : lists.teams) {
        if (team->identity.side != side) continue;
        for (const Combatant* object : team->sighted) {
            if (object == nullptr || object->Side() == side) continue;
            // The stores hold the objects themselves; the set hands them on.
            auto* other = const_cast<Combatant*>(object);
            if (Vehicle* vehicle = other->AsVehicle()) {
                if (!vehicle->IsKnownOutOfAction(side)) vehicles.insert(vehicle);
            } else if (const Soldier* soldier = other->AsSoldier()) {
                // A soldier in a vehicle does not give away his team; the vehicle is reported only
                // if it was sighted itself.
                if (!soldier->casualty && soldier->vehicle == nullptr && soldier->team != nullptr) {
                    teams.insert(soldier->team);
                }
            }
        }
    }
}

// Appends to the lists. Passing null for soldiers skips them and collects vehicles alone.
void Battle::CollectUnitsAtLocation(bool movingOnly, const MapLocation* location, std::vector<Vehicle*>& vehicles,
                                    std::vector<Soldier*>* soldiers) {
    if (location == nullptr) return;
    Vector3 centre;
    location->GroundPoint(centre, nullptr);
    if (soldiers != nullptr) {
        for (Soldier* soldier : lists.soldiers) {
            if (movingOnly && !soldier->IsMoving()) continue;
            // The radius test is a cheap filter before the location lookup, so an object farther
            // from the centre than the radius is not found even if its cached location matches.
            if (HorizontalDistanceSquared(soldier->position, centre) > kLocationRadiusSquared) continue;
            if (soldier->CachedLocation() == location) soldiers->push_back(soldier);
        }
    }
    for (Vehicle* vehicle : lists.vehicles) {
        if (HorizontalDistanceSquared(vehicle->position, centre) > kLocationRadiusSquared) continue;
        if (vehicle->CachedLocation() != location) continue;
        if (movingOnly && !UnderWay(*vehicle)) continue;
        vehicles.push_back(vehicle);
    }
}

Minefield* Battle::FindMinefieldAt(const MapLocation* location) {
    if (location == nullptr) return nullptr;
    for (Minefield* minefield : lists.minefields) {
        if (minefield->location == location) return minefield;
    }
    return nullptr;
}

// Returns a surface class after the mission's shift, not a terrain type. A building outranks the
// map cell; mode 0 prefers the type of the location over the cell's terrain, and mode 2 reads the
// second surface class instead of the first.
std::int32_t Battle::GroundTypeAt(const Vector3& point, std::int32_t mode) {
    std::int32_t ground = kOffMapGround;
    if (BuildingAtGroundPoint(point.x, point.y, true) != nullptr) {
        ground = kBuildingGround;
    } else if (map != nullptr) {
        const std::int32_t x = CellCoordinate(point.x), y = CellCoordinate(point.y);
        if (const MapCell* cell = map->CellAt(x, y)) {
            if (mode == 0) {
                const MapLocation* location = map->locationGrid.At(x, y);
                ground = location != nullptr ? location->type : cell->terrain;
            } else {
                ground = cell->terrain;
            }
        }
    }
    // The value is about to index the terrain table, so anything that is no terrain type falls
    // back to the off-map entry.
    if (!IsTerrainType(ground)) ground = kOffMapGround;
    const std::int32_t surface = kTerrainTypes[ground].surfaceClasses[mode == 2 ? 1 : 0];
    return gMissionParameters.ShiftGroundType(surface);
}

Unit* Battle::FindRecombinePartner(Team* team, Squad* squad, const MapLocation* location) {
    if (team == nullptr || squad == nullptr) return nullptr;
    // The squad pointer is dereferenced only once it is found in the list. Further down, for a
    // squad no longer listed, it is merely compared with originSquad.
    if (lists.squads.Contains(squad)) {
        if (squad->teams.empty()) return nullptr;
        const Team* first = squad->teams.front();
        // For example, a team in state 10 can join a squad in state 1 if the squad's first team is
        // also in state 10, but a team in state 1 cannot join a squad in state 5.
        const bool ready = (squad->state == 1 && team->state == 1) ||
                           (team->state == 10 && (squad->state == 5 || first->state == 10));
        if (!ready || squad->IsMoving() || squad->GetMajorityLocation() != location) return nullptr;
        return squad;
    }
    // With the squad gone, the partner is another squadless team split from it, in the same state,
    // halted, at the location and without a ready weapon. The first match in list order wins.
    for (Team* other : lists.teams) {
        if (other == team || other->squad != nullptr || other->originSquad != squad) continue;
        if (other->state != team->state || other->IsMoving() || other->GetFirstReadyWeapon() != nullptr) continue;
        if (other->GetMajorityLocation() == location) return other;
    }
    return nullptr;
}

bool Battle::UnitHasVehicle(Unit* unit) {
    if (unit == nullptr) return false;
    // A team inside a squad is answered for by its squad, so a vehicle belonging to the squad
    // counts for each of its teams.
    if (Team* team = unit->AsTeam(); team != nullptr && team->squad != nullptr) unit = team->squad;
    for (const Vehicle* vehicle : lists.vehicles) {
        if (vehicle->BelongsToUnit(unit, true)) return true;
    }
    return false;
}

namespace {

bool ReportsVehicle(Unit& unit, bool flag, const Vehicle* vehicle) {
    Vehicle* assigned = nullptr;
    return unit.GetAssignedVehicle(flag, &assigned) && assigned == vehicle;
}

}  // namespace

bool Battle::IsVehicleAssigned(const Vehicle* vehicle) {
    if (vehicle == nullptr) return false;
    for (Squad* squad : lists.squads) {
        if (ReportsVehicle(*squad, true, vehicle)) return true;
    }
    for (Team* team : lists.teams) {
        // Teams within a squad are skipped because the squad loop has already asked on their
        // behalf.
        if (team->squad == nullptr && ReportsVehicle(*team, true, vehicle)) return true;
    }
    return false;
}

std::int32_t Battle::CountSoldiersAssignedTo(const Vehicle* vehicle) {
    if (vehicle == nullptr) return 0;
    std::int32_t count = 0;
    const auto add = [&](Unit& unit) {
        // Units the vehicle belongs to are left out, so only others assigned to it add up: an
        // assigned squad of 8 and a lone team of 3 give 11.
        if (ReportsVehicle(unit, false, vehicle) && !vehicle->BelongsToUnit(&unit, true)) {
            count += unit.CountSoldiers(false);
        }
    };
    for (Squad* squad : lists.squads) add(*squad);
    // A team of a squad counts with its squad.
    for (Team* team : lists.teams) {
        if (team->squad == nullptr) add(*team);
    }
    return count;
}

void Battle::CollectLabelledElements(ForceElementSet& out) { CollectForceElements(out, true); }

void Battle::CollectIconElements(ForceElementSet& out) { CollectForceElements(out, false); }

// drawnOnly filters soldiers and vehicles only; minefields and armed devices are added either way.
// The set keeps a unit once, however many of its soldiers or vehicles lead to it.
void Battle::CollectForceElements(ForceElementSet& out, bool drawnOnly) {
    out.clear();
    for (const Soldier* soldier : lists.soldiers) {
        if (soldier->casualty || (drawnOnly && !soldier->drawn)) continue;
        if (Unit* unit = soldier->CommandingUnit()) out.insert(unit);
    }
    const std::int32_t localSide = LocalPlayerSide();
    for (Vehicle* vehicle : lists.vehicles) {
        if (drawnOnly && !vehicle->drawn) continue;
        Unit* unit = vehicle->commandingUnit;
        // A vehicle is shown through its commanding unit while that unit still counts soldiers;
        // otherwise it stands for itself, unless the local side knows it is out of action.
        if (unit != nullptr && unit->CountSoldiers(true) > 0) {
            out.insert(unit);
        } else if (!vehicle->IsKnownOutOfAction(localSide)) {
            out.insert(vehicle);
        }
    }
    if (PhaseStage() != 0) {
        for (Minefield* minefield : lists.minefields) out.insert(minefield);
    }
    for (Ied* ied : lists.armedIeds) out.insert(ied);
}
