// The concealment check of a combatant and the target reference that names
// one.
#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapCell.h"
#include "map/TerrainTypes.h"
#include "turns/MissionParameters.h"
#include "unit/Unit.h"

namespace {

// The world runs (battle time passes) in phases of this world mode.
constexpr std::int32_t kWorldRunning = 2;
// Scores that cannot keep the concealment.
constexpr std::int32_t kExposedScore = -9999;

// The terrain type of the cell under the point (the ground of a new cell
// off the map or without one).
std::int32_t GroundTypeAt(const Vector3& point) {
    if (gBattle == nullptr || gBattle->map == nullptr) return kNewCellTerrainType;
    const MapCell* cell = gBattle->map->CellAt(static_cast<std::int32_t>(point.x + 0.5f),
                                               static_cast<std::int32_t>(point.y + 0.5f));
    return cell != nullptr ? cell->terrain : kNewCellTerrainType;
}

// The distance to the nearest standing building, very far without one.
float NearestBuildingDistance(const Vector3& point) {
    float best = 1.0e24f;
    if (gBattle == nullptr) return best;
    for (const Building* building : gBattle->lists.standingBuildings) {
        const float d = (building->position - point).Length();
        if (d < best) best = d;
    }
    return best;
}

// What the distance of the nearest enemy adds; the exposed score nearer than
// 10 m.
std::int32_t DistanceTerm(float d) {
    if (d >= 500.0f) return 5;
    if (d >= 250.0f) return 4;
    if (d >= 100.0f) return 3;
    if (d >= 75.0f) return 2;
    if (d >= 50.0f) return 1;
    if (d >= 30.0f) return 0;
    if (d >= 20.0f) return -1;
    if (d >= 10.0f) return -2;
    return kExposedScore;
}

}  // namespace

void Combatant::MakeTargetRef(TargetRef& out) const {
    out = TargetRef{};
    switch (combatantKind_) {
        case kSoldierKind:
            out.kind = TargetRef::kSoldier;
            break;
        case kVehicleKind:
            out.kind = TargetRef::kVehicle;
            break;
        case kWeaponKind:
            out.kind = TargetRef::kCrewWeapon;
            break;
        default:
            return;
    }
    out.object = this;
}

bool Combatant::IsTargetRef(const TargetRef& ref) const {
    if (ref.object != this) return false;
    switch (combatantKind_) {
        case kSoldierKind: return ref.kind == TargetRef::kSoldier;
        case kVehicleKind: return ref.kind == TargetRef::kVehicle;
        case kWeaponKind: return ref.kind == TargetRef::kCrewWeapon;
        default: return false;
    }
}

void Combatant::UpdateThreatLevel() {
    if (hideMark == 0 || nearestThreat == kNoThreat || !concealmentTimer.IsDue()) return;
    if (gBattle == nullptr || gBattle->WorldMode() != kWorldRunning) return;
    std::int32_t score = kExposedScore;
    Unit* unit = GetUnit();
    Vehicle* vehicle = nullptr;
    if (unit != nullptr) {
        score = unit->GetAverageExperience() + gMissionParameters.civilianDensity + MoveSpeedClass();
        if (hideMark == 2) score += 2;
        vehicle = AsVehicle() != nullptr ? AsVehicle() : unit->GetVehicleOf();
        if (vehicle == nullptr) score += 2;
        const std::int32_t distance = DistanceTerm(nearestThreat);
        score = distance == kExposedScore ? kExposedScore : score + distance;
    }
    if (score != kExposedScore) {
        const Vector3 at = Position();
        if (vehicle != nullptr) {
            score += VehicleConcealment(GroundTypeAt(at));
        } else if (IsInBuilding()) {
            score += InfantryConcealment(kStoreyTerrainType);
        } else {
            // A building nearby lends its cover, a point less per 50 m (compared
            // as a float: far from every building the value is hugely negative).
            const float near = static_cast<float>(InfantryConcealment(kStoreyTerrainType)) -
                               (NearestBuildingDistance(at) / 50.0f + 0.99f);
            const std::int32_t ground = InfantryConcealment(GroundTypeAt(at));
            score += near > static_cast<float>(ground) ? static_cast<std::int32_t>(near) : ground;
        }
    }
    if (score >= kStayConcealedScore) {
        nearestThreat = kNoThreat;
        concealmentTimer.Restart(true);
    } else {
        ClearMark(true);
    }
}
