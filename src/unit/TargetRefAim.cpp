// Where a target reference is aimed at: the object it names, the target's
// velocity, the point to aim at and, for a map location, the spot within it.
//
// Draws of the program's generator, one per statement and in this order: a
// riding soldier's exposure term (one), and the aim spot's offsets (two per
// spot, east first; a building storey's face point draws inside the
// building).
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/LineOfSight.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// Nearer than this (squared metres: 100 m) a soldier is aimed at on his body
// between pelvis and head, at this share of the way up (riding or not).
constexpr float kBodyAimRangeSquared = 10000.0f;
constexpr float kRiderBodyShare = 0.85f;
constexpr float kBodyShare = 0.5f;
// A rider's height over his position by his position's exposure (inside,
// partly exposed, exposed; inside an emplacement as exposed), before the
// random term of +-0.2 m; halved on an unarmoured vehicle.
constexpr float kRiderInside = 0.65f;
constexpr float kRiderPartlyExposed = 0.75f;
constexpr float kRiderExposed = 1.0f;
constexpr float kRiderSpread = 0.4f;
// A crew-served weapon is aimed at this share of its class's eye height.
constexpr float kWeaponSightShare = 0.4f;
// Over a storey floor below the roof, and over the ground of a location
// that is raised or walled.
constexpr float kStoreyAimHeight = 0.75f;
constexpr float kGroundAimHeight = 0.24f;
// An emplacement's mobility status.
constexpr std::int32_t kEmplacementStatus = 3;
// Aim spot attempts, and the draws beside a wall until a cell takes one.
constexpr std::int32_t kAimSpotAttempts = 12;
constexpr std::int32_t kWallSpotDraws = 20;
// Sight through smoke of both kinds.
constexpr std::int32_t kPlainSight = 3;

// trunc(n u) - half, u a fresh uniform draw: -half to half metres.
std::int8_t DrawOffset(std::int32_t n) {
    const float u = RandomUniform();
    return static_cast<std::int8_t>(static_cast<std::int32_t>(static_cast<float>(n) * u) - n / 2);
}

// A metre offset rounded as the aim spot keeps it, within its byte.
std::int8_t RoundedOffset(float d) {
    const float r = std::trunc(d + 0.5f);
    if (!(r >= -128.0f)) return -128;
    return static_cast<std::int8_t>(std::min(r, 127.0f));
}

bool IsExistingStorey(const MapLocation& location) { return location.IsStorey() && location.building != nullptr; }

// The height over a rider's position to aim at, with its one draw.
float RiderAimHeight(Vehicle& vehicle, const VehiclePosition& seat) {
    float h0 = kRiderPartlyExposed;
    switch (seat.exposure) {
        case 0:
            h0 = vehicle.MobilityStatus() == kEmplacementStatus ? kRiderExposed : kRiderInside;
            break;
        case 2:
            h0 = kRiderExposed;
            break;
        default:
            break;
    }
    const float u = RandomUniform();
    float h = h0 + kRiderSpread * u - kRiderSpread * 0.5f;
    if (!vehicle.IsArmoured()) h *= 0.5f;
    return h;
}

std::int32_t SoldierAimPoint(Soldier& soldier, Vector3& out, bool unitCentre, bool raise, const Vector3* viewpoint) {
    if (!unitCentre && raise && viewpoint != nullptr &&
        (*viewpoint - soldier.position).LengthSquared() <= kBodyAimRangeSquared) {
        Vector3 head;
        Vector3 pelvis;
        soldier.BodyPoints(head, pelvis);
        const float f = soldier.vehicle != nullptr ? kRiderBodyShare : kBodyShare;
        out = pelvis + (head - pelvis) * f;
        return soldier.HeightClass();
    }
    Vector3 point = soldier.position;
    if (unitCentre) {
        Unit* unit = soldier.CommandingUnit();
        if (unit != nullptr) unit->GetCentre(point);
    }
    if (soldier.vehicle != nullptr) {
        const VehiclePosition* seat = soldier.vehicle->FindPositionOf(&soldier);
        if (seat != nullptr) point.z += RiderAimHeight(*soldier.vehicle, *seat);
    } else if (raise) {
        point.z += soldier.AimHeight();
    }
    out = point;
    return soldier.HeightClass();
}

std::int32_t WeaponAimPoint(WeaponMount& mount, Vector3& out, bool raise) {
    Vector3 point = mount.position;
    std::int32_t heightClass = 0;
    Soldier* holder = mount.GetWeapon().holder;
    if (mount.deployed) {
        heightClass = mount.GetExposureClass();
    } else if (holder != nullptr) {
        point = holder->position;
        heightClass = holder->HeightClass();
    }
    if (raise) point.z += kWeaponSightShare * kEyeHeights[std::clamp(heightClass, 0, kEyeLevels - 1)];
    out = point;
    return heightClass;
}

std::int32_t LocationAimPoint(const TargetRef& ref, const MapLocation& location, Vector3& out, bool raise,
                              bool offset, const Vector3* viewpoint) {
    Vector3 point;
    location.GroundPoint(point, viewpoint);
    if (IsExistingStorey(location)) {
        if (offset) {
            point.x += static_cast<float>(ref.dx);
            point.y += static_cast<float>(ref.dy);
        }
        std::int32_t heightClass = 0;
        if (location.StoreyIndex() < location.building->storeyCount) {
            point.z += kStoreyAimHeight;
            heightClass = 1;
        }
        out = point;
        return heightClass;
    }
    if (offset) {
        point.x += static_cast<float>(ref.dx);
        point.y += static_cast<float>(ref.dy);
        if (gBattleMap != nullptr) gBattleMap->PlaceOnGround(point);
    }
    if (raise || (gBattle != nullptr && gBattle->WallAtLocation(location) != nullptr)) point.z += kGroundAimHeight;
    out = point;
    return 0;
}

// Whether the map cell under a point beside a wall takes an aim spot.
bool CellTakesAimSpot(float x, float y) {
    if (gBattleMap == nullptr) return false;
    const auto cx = static_cast<std::int32_t>(x + 0.5f);
    const auto cy = static_cast<std::int32_t>(y + 0.5f);
    if (x + 0.5f < 0.0f || y + 0.5f < 0.0f) return false;
    if (!gBattleMap->Inside(static_cast<float>(cx), static_cast<float>(cy))) return false;
    const MapCell* cell = gBattleMap->CellAt(cx, cy);
    return cell != nullptr && AdmitsAimSpot(cell->terrain);
}

}  // namespace

Combatant* TargetRef::GetCombatant() const {
    if (kind != kSoldier && kind != kVehicle && kind != kCrewWeapon) return nullptr;
    // A reference names its object without owning it; what is asked of the
    // object through it (its pose, its velocity) is the object's own.
    return const_cast<Combatant*>(object);
}

MapLocation* TargetRef::GetLocationRecord() const {
    if (kind != kLocation && kind != kLocationInSight) return nullptr;
    if (gBattleMap == nullptr || locationIndex < 0) return nullptr;
    auto& locations = gBattleMap->locationGrid.locations;
    // The index may come from a saved battle or a peer's message.
    if (static_cast<std::size_t>(locationIndex) >= locations.size()) return nullptr;
    return &locations[static_cast<std::size_t>(locationIndex)];
}

MapLocation* TargetRef::GetLocation() const {
    MapLocation* found = nullptr;
    if (kind == kUnit && unit != nullptr) {
        found = unit->GetMajorityLocation();
    } else if (Combatant* combatant = GetCombatant(); combatant != nullptr) {
        found = combatant->GetLocation();
    } else {
        found = GetLocationRecord();
    }
    if (found != nullptr || gBattleMap == nullptr || gBattleMap->locationGrid.locations.empty()) return found;
    return &gBattleMap->locationGrid.locations[0];
}

bool TargetRef::HasTarget() const {
    switch (kind) {
        case kUnit: return unit != nullptr;
        case kSoldier:
        case kVehicle:
        case kCrewWeapon: return object != nullptr;
        case kLocation:
        case kLocationInSight: return GetLocationRecord() != nullptr;
        default: return false;
    }
}

void TargetRef::GetVelocity(Vector3& out, bool onlyIfMoving) const {
    out = Vector3{0.0f, 0.0f, 0.0f};
    Combatant* combatant = GetCombatant();
    if (combatant == nullptr) return;
    if (kind == kSoldier) {
        Soldier* soldier = combatant->AsSoldier();
        if (soldier == nullptr) return;
        if (onlyIfMoving) {
            const Unit* unit = soldier->CommandingUnit();
            if (unit == nullptr || unit->WaypointCount() == 0) return;
        }
        const std::uint32_t step = Soldier::FrameStepMs();
        if (step > 0) {
            soldier->velocity = (soldier->position - soldier->previousPosition) * (1000.0f / static_cast<float>(step));
        }
        out = soldier->velocity;
    } else if (kind == kVehicle) {
        const Vehicle* vehicle = combatant->AsVehicle();
        if (vehicle == nullptr) return;
        if (onlyIfMoving && (vehicle->commandingUnit == nullptr || vehicle->commandingUnit->WaypointCount() == 0)) {
            return;
        }
        out = vehicle->velocity;
    }
}

std::int32_t TargetRef::GetAimPoint(Vector3& out, bool unitCentre, bool raise, bool offset, const Vector3* viewpoint,
                                    std::int32_t viewerHeightClass) const {
    switch (kind) {
        case kUnit:
            if (unit == nullptr) return 0;
            unit->GetCentre(out);
            return unit->ExposureClass();
        case kSoldier: {
            Combatant* combatant = GetCombatant();
            Soldier* soldier = combatant != nullptr ? combatant->AsSoldier() : nullptr;
            return soldier != nullptr ? SoldierAimPoint(*soldier, out, unitCentre, raise, viewpoint) : 0;
        }
        case kVehicle: {
            Combatant* combatant = GetCombatant();
            Vehicle* vehicle = combatant != nullptr ? combatant->AsVehicle() : nullptr;
            if (vehicle == nullptr) return 0;
            out = vehicle->position;
            if (raise) out.z += vehicle->AimHeightFrom(viewpoint, viewerHeightClass);
            return vehicle->GetExposureClass();
        }
        case kCrewWeapon: {
            Combatant* combatant = GetCombatant();
            WeaponMount* mount = combatant != nullptr ? combatant->AsWeapon() : nullptr;
            return mount != nullptr ? WeaponAimPoint(*mount, out, raise) : 0;
        }
        case kLocation:
        case kLocationInSight: {
            const MapLocation* location = GetLocationRecord();
            return location != nullptr ? LocationAimPoint(*this, *location, out, raise, offset, viewpoint) : 0;
        }
        default:
            return 0;
    }
}

void TargetRef::PickAimSpot(const Vector3* viewpoint, const std::int32_t* viewerHeightClass) {
    MapLocation* location = GetLocationRecord();
    if (location == nullptr) return;
    for (std::int32_t attempt = 0; attempt < kAimSpotAttempts; ++attempt) {
        if (IsExistingStorey(*location)) {
            if (viewpoint != nullptr) {
                const Building& building = *location->building;
                Vector3 spread;
                building.StoreyPoint(location->StoreyIndex(), spread, viewpoint, true);
                Vector3 face;
                building.StoreyPoint(location->StoreyIndex(), face, viewpoint, false);
                dx = RoundedOffset(spread.x - face.x);
                dy = RoundedOffset(spread.y - face.y);
            } else {
                dx = DrawOffset(9);
                dy = DrawOffset(9);
            }
        } else if (gBattle != nullptr && gBattle->WallAtLocation(*location) != nullptr) {
            Vector3 ground;
            location->GroundPoint(ground, nullptr);
            for (std::int32_t draw = 0; draw < kWallSpotDraws; ++draw) {
                dx = DrawOffset(7);
                dy = DrawOffset(7);
                if (CellTakesAimSpot(ground.x + static_cast<float>(dx), ground.y + static_cast<float>(dy))) break;
            }
        } else if (!location->IsStorey() && location->partner >= 0) {
            dx = DrawOffset(7);
            dy = DrawOffset(7);
        } else {
            dx = DrawOffset(9);
            dy = DrawOffset(9);
        }
        if (viewpoint == nullptr || viewerHeightClass == nullptr) return;
        LineOfSight* sight = gBattle != nullptr ? gBattle->Sight() : nullptr;
        if (sight == nullptr) return;
        Vector3 aim;
        const std::int32_t heightClass = GetAimPoint(aim, false, false, true, viewpoint, *viewerHeightClass);
        if (sight->TestPoints(*viewpoint, *viewerHeightClass, nullptr, aim, heightClass, location, false, kPlainSight,
                              nullptr)) {
            return;
        }
    }
}
