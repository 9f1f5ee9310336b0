// Where soldiers may stand and whether they and vehicles may move on: the
// spots taken by soldiers, weapon mounts and vehicles, the blocking test of
// a soldier's next step, the vehicle a moving vehicle would hit, the
// suppression a passing projectile spreads, and whether a support mission
// concerns a target.
//
// A soldier riding in a vehicle stands nowhere of his own: he neither takes
// a spot nor blocks anyone.
#include <cmath>
#include <set>

#include "battle/Battle.h"
#include "battle/SupportAsset.h"
#include "battle/TargetRef.h"
#include "gfx/Capsule.h"
#include "gfx/OrientedBox.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "map/MapPosition.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

bool OnFoot(const Soldier& soldier) { return soldier.vehicle == nullptr && soldier.carrier == nullptr; }

// Whether the other soldier lies within pi / 2 either side of the mover's
// heading, as seen from the mover.
bool InForwardSector(const Soldier& mover, const Vector3& other) {
    float bearing = std::atan2(other.y - mover.position.y, other.x - mover.position.x);
    if (bearing < 0.0f) bearing += kTwoPi;
    float difference = bearing - mover.Heading(false);
    WrapAnglePi(difference);
    return std::fabs(difference) <= kPi * 0.5f;
}

}  // namespace

bool Battle::IsSpotOccupied(std::uint32_t spotKey, const Soldier* soldier) {
    Vector3 point(0.0f, 0.0f, 0.0f);
    if (!UnpackMapPosition(spotKey, point)) point.z = GroundHeightUnder(point.x, point.y);
    for (const Soldier* other : lists.soldiers) {
        if (other == soldier || other->IsMoving() || !OnFoot(*other)) continue;
        if ((other->position - point).LengthSquared() > kSpotRadiusSquared) continue;
        if (PackedPositionAt(other->position) == spotKey) return true;
    }
    for (const WeaponMount* mount : lists.activeMounts) {
        if ((mount->position - point).LengthSquared() > kSpotRadiusSquared) continue;
        if (PackedPositionAt(mount->position) == spotKey) return true;
    }
    return false;
}

void Battle::CollectOccupiedSpotsNear(const Soldier* soldier, const Vector3& point, SpotSet& set) {
    set.clear();
    const Vector3 centre = soldier != nullptr ? soldier->position : point;
    for (const Soldier* other : lists.soldiers) {
        if (other == soldier || !OnFoot(*other) || other->IsOccupied()) continue;
        if ((other->position - centre).LengthSquared() > kCrowdRadiusSquared) continue;
        if ((other->position - point).LengthSquared() <= kOwnSpotClearanceSquared) continue;
        set.insert(PackedPositionAt(other->position));
    }
    for (const WeaponMount* mount : lists.activeMounts) {
        if ((mount->position - centre).LengthSquared() > kCrowdRadiusSquared) continue;
        if ((mount->position - point).LengthSquared() <= kOwnSpotClearanceSquared) continue;
        set.insert(PackedPositionAt(mount->position));
    }
    CollectVehicleCells(point, kVehicleCellsNearPoint, 0, nullptr, set);
}

void Battle::CollectOccupiedSpots(const Soldier* soldier, const MapLocation* location, const Unit* unit,
                                  SpotSet& set) {
    set.clear();
    for (Soldier* other : lists.soldiers) {
        if (other == soldier || !OnFoot(*other) || other->IsOccupied()) continue;
        if (location == nullptr || other->CachedLocation() != location) continue;
        if (unit != nullptr && !other->casualty && unit->HasSoldier(other)) continue;
        set.insert(PackedPositionAt(other->position));
    }
    for (const WeaponMount* mount : lists.activeMounts) set.insert(PackedPositionAt(mount->position));
    if (location == nullptr) return;
    Vector3 ground;
    location->GroundPoint(ground, nullptr);
    CollectVehicleCells(ground, kVehicleCellsInLocation, 0, nullptr, set);
}

void Battle::CollectVehicleCells(const Vector3& point, float radius, std::int32_t margin, const Vehicle* excluded,
                                 SpotSet& set) {
    std::set<std::int32_t> cells;
    for (const Vehicle* vehicle : lists.vehicles) {
        if (vehicle == excluded) continue;
        if (HorizontalDistanceSquared(vehicle->position, point) > radius * radius) continue;
        vehicle->CollectFootprintCells(cells, margin);
        for (const std::int32_t key : cells) set.insert(static_cast<std::uint32_t>(key));
    }
}

bool Battle::CheckSoldierBlocked(Soldier* soldier, bool ignoreVehicles, bool& hard) {
    hard = false;
    if (soldier == nullptr) return false;
    Capsule capsule;
    bool built = false;
    const auto need = [&]() -> const Capsule& {
        if (!built) soldier->MovementCapsule(capsule);
        built = true;
        return capsule;
    };
    if (!ignoreVehicles) {
        for (const Vehicle* vehicle : lists.vehicles) {
            if ((vehicle->position - soldier->position).LengthSquared() > kBlockingVehicleSquared) continue;
            OrientedBox box;
            vehicle->FootprintBox(box, false, 0, Vehicle::kFootprintHeight);
            if (box.IntersectsCapsule(need())) {
                hard = true;
                return true;
            }
        }
    }
    for (const WeaponMount* mount : lists.activeMounts) {
        if ((mount->position - soldier->position).LengthSquared() > kBlockingMountSquared) continue;
        // The mount's bounds (its weapon model's sphere, widened) are its
        // shape.
        if (mount->bounds.IntersectsCapsule(need())) {
            hard = true;
            return true;
        }
    }
    bool soft = false;
    for (const Soldier* other : lists.soldiers) {
        if (other == soldier || !OnFoot(*other)) continue;
        if (std::fabs(other->position.x - soldier->position.x) > kBlockingSoldierReach ||
            std::fabs(other->position.y - soldier->position.y) > kBlockingSoldierReach) {
            continue;
        }
        Capsule shape;
        if (other->IsMoving()) {
            other->BodyCapsule(shape);
        } else {
            other->StandingShape(shape);
        }
        if (!need().IntersectsCapsule(shape)) continue;
        const bool samePlace = other->position.x == soldier->position.x && other->position.y == soldier->position.y;
        if (!samePlace && !InForwardSector(*soldier, other->position)) continue;
        if (other->actionBlocks) {
            hard = true;
            return true;
        }
        soft = true;
    }
    return soft;
}

Vehicle* Battle::FindVehicleHitBy(const Vehicle* vehicle, const Capsule& capsule) {
    float best = 1.0e24f;
    Vehicle* result = nullptr;
    for (Vehicle* other : lists.vehicles) {
        if (other == vehicle || !other->bounds.IntersectsCapsule(capsule)) continue;
        const float d = vehicle != nullptr ? (vehicle->position - other->bounds.centre).Length() : 0.0f;
        if (!(d < best)) continue;
        OrientedBox box;
        other->FootprintBox(box, false, 0, Vehicle::kFootprintHeight);
        if (!box.IntersectsCapsule(capsule)) continue;
        best = d;
        result = other;
    }
    return result;
}

void Battle::SpreadProjectileSuppression(const Projectile* projectile, float level, const MapLocation* location) {
    for (Team* team : lists.teams) team->SuppressFromProjectile(projectile, level, location);
}

bool Battle::IsTargetOfSupportMission(const Unit* unit, const Combatant* combatant) {
    if (unit == nullptr || combatant == nullptr) return false;
    TargetRef reference;
    combatant->MakeTargetRef(reference);
    const MapLocation* location = TargetRef::LocationOf(combatant);
    const auto concerns = [&](const SupportAsset& asset) {
        const Unit* spotter = asset.Spotter();
        if (spotter == nullptr || !unit->IsOrContains(spotter)) return false;
        const TargetRef* target = asset.MissionTarget();
        if (target != nullptr && target->Matches(reference)) return true;
        Vector3 aim;
        return location != nullptr && map != nullptr && asset.AimPoint(aim) && map->LocationAt(aim) == location;
    };
    for (const SupportAsset* battery : lists.batteries) {
        if (concerns(*battery)) return true;
    }
    for (const SupportAsset* plane : lists.aircraft) {
        if (concerns(*plane)) return true;
    }
    return false;
}

bool Battle::AnyBurningVehicleNear(const Vector3& point, float radius) {
    for (const Vehicle* vehicle : lists.vehicles) {
        if (vehicle->IsBurning() && (vehicle->position - point).LengthSquared() <= radius * radius) return true;
    }
    return false;
}
