// Where a soldier inside a building fires from: the holder of a crew-served
// weapon asks his team to follow him when the wall before him faces away
// from the threat; a rifleman walks to a free cell of his storey that looks
// toward it and sees his target.
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/DirectionOctants.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "map/MapPosition.h"
#include "map/StandingPosition.h"
#include "platform/NumericHelpers.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kNoCrewPosition = 99;
constexpr std::int32_t kHolderPosition = 0;
// The wall nearest ahead of the holder must face at least this far from the
// threat before his team moves (radians: 80 degrees).
constexpr float kWallTolerance = 1.3962634f;
// Within this of his storey's floor his own cell anchors the scoring.
constexpr float kFloorTolerance = 0.05f;
// The wall is looked for this far ahead of him.
constexpr float kWallProbeAhead = 0.5f;
// The sight test from a candidate cell: a kneeling eye, the test mode that
// counts smoke and dust.
constexpr std::int32_t kCandidateEyeLevel = 1;
constexpr std::int32_t kCandidateSightMode = 3;
constexpr std::int32_t kViewerHeightClass = 2;

// Both are storeys of one building (a location is never null here).
bool SameBuilding(const MapLocation& a, const MapLocation& b) {
    return a.IsStorey() && b.IsStorey() && a.building != nullptr && a.building == b.building;
}

}  // namespace

bool Soldier::ChooseBuildingSpot(bool force, const float* facing) {
    if (crewPosition != kNoCrewPosition && crewPosition != kHolderPosition) return false;
    if (gBattle == nullptr || gBattleMap == nullptr) return false;
    Building* building = gBattle->BuildingAt(position, true);
    if (building == nullptr) return false;
    const MapLocation* storey = building->LocationAtHeight(position.z);
    if (storey == nullptr) return false;

    const std::uint32_t now = GameTimeNow();
    const auto storeyIndex = static_cast<std::int32_t>(storey->index);
    if (!force && storeyIndex == spotCheckLocation && TimeIsBefore(now, spotCheckTime + kSpotCheckIntervalMs)) {
        return false;
    }
    spotCheckLocation = storeyIndex;
    spotCheckTime = now;

    // The threat's bearing.
    TargetRef& target = fireTarget.target;
    float threat = 0.0f;
    if (facing != nullptr) {
        threat = *facing;
    } else {
        const MapLocation* theirs = nullptr;
        Vector3 toward = position;
        switch (target.kind) {
            case TargetRef::kLocation:
            case TargetRef::kLocationInSight:
                theirs = target.GetLocationRecord();
                if (theirs != nullptr) theirs->GroundPoint(toward, nullptr);
                break;
            case TargetRef::kSoldier:
            case TargetRef::kVehicle:
            case TargetRef::kCrewWeapon:
                theirs = target.GetLocation();
                if (theirs != nullptr) target.GetAimPoint(toward, false, false, false, nullptr, kViewerHeightClass);
                break;
            default:
                return false;
        }
        const MapLocation* mine = CachedLocation();
        if (theirs == nullptr || mine == nullptr || theirs == mine || SameBuilding(*theirs, *mine)) return false;
        threat = GroundBearing(position, toward);
    }

    // The holder of a crew-served weapon cannot carry it from cell to cell:
    // his team comes to his location facing the threat when the wall before
    // him does not.
    const Weapon* primary = weapons[0];
    if (crewPosition == kHolderPosition || (primary != nullptr && primary->IsCrewServed())) {
        const float h = Heading(true);
        const Vector3 ahead = position + Vector3(kWallProbeAhead * std::cos(h), kWallProbeAhead * std::sin(h), 0.0f);
        std::int32_t wallStorey = 0, wall = 0;
        float off = threat - building->NearestSide(ahead, wallStorey, wall);
        WrapAnglePi(off);
        if (std::fabs(off) < kWallTolerance) return false;
        const MapLocation* mine = CachedLocation();
        if (team != nullptr && mine != nullptr) team->FollowToLocation(threat, static_cast<std::int32_t>(mine->index));
        target.kind = TargetRef::kNone;
        return true;
    }

    // A rifleman: the best free cell of his storey toward the threat.
    const std::uint32_t packed = PackedPosition();
    if (!IsInteriorPosition(packed)) return false;
    const std::int32_t octant = OctantOfAngle(threat);
    const std::int32_t level = building->StoreyAtHeight(position.z, true);
    const float floor = building->storeyHeight * static_cast<float>(level) + building->Base();
    const std::uint32_t anchor = std::fabs(position.z - floor) <= kFloorTolerance ? packed : 0;
    Battle::SpotSet taken;
    gBattle->CollectOccupiedSpots(this, storey, nullptr, taken);
    if (team != nullptr) team->CollectSquadDestinations(taken, this);
    std::vector<StandingPosition> cells;
    const std::int32_t movementClass = team != nullptr ? team->GetMovementClass(false) : 0;
    gBattleMap->PositionsInLocation(nullptr, *storey, &taken, octant, true, movementClass, nullptr, cells, anchor);

    const StandingPosition* chosen = nullptr;
    Vector3 spot;
    LineOfSight* sight = gBattle->Sight();
    for (const StandingPosition& cell : cells) {
        if (!DecodeInteriorPosition(PackInteriorPosition(building->index, cell.x, cell.y, level), spot)) continue;
        if (facing != nullptr) {
            chosen = &cell;
            break;
        }
        Vector3 aim = position;
        const std::int32_t aimLevel = target.GetAimPoint(aim, false, false, false, nullptr, kViewerHeightClass);
        const bool area = target.kind == TargetRef::kLocation || target.kind == TargetRef::kLocationInSight;
        if (sight != nullptr && sight->TestPoints(spot, kCandidateEyeLevel, nullptr, aim, aimLevel, nullptr, area,
                                                  kCandidateSightMode, nullptr)) {
            chosen = &cell;
            break;
        }
    }
    // (Every candidate of his storey is of his own building.)
    if (chosen == nullptr) return false;
    // The best cell is where he stands: he stays.
    if (chosen->x == InteriorColumn(packed) && chosen->y == InteriorRow(packed)) return false;
    if (gBattle->BuildingAt(spot, true) != building) return false;
    WalkToPoint(spot, 0);
    target.kind = TargetRef::kNone;
    return true;
}
