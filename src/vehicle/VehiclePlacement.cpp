// Putting a vehicle on the map: at a point, near one on ground it can stand
// on, where an emplacement stands in its location, and whether it may be
// deployed at a location.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/CellMoveCost.h"
#include "map/GridCostTables.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleRouteJob.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Puts a vehicle at a position, heading and ground pose, and decides where it may stand.
// PlaceNear, MoveTo and FaceTowards hand over to PlaceAt: the first after a random search for a
// cell, the second after an optional deployment check, the third with a new heading at the present
// position. PlaceAt splits by mobility: an emplacement goes to the spot EmplacementSpot works out,
// while another vehicle goes to the point itself and takes pitch and roll from the ground.
// StandableCell is the cell test that the search, the deployment check and the emplacement spot
// share.
constexpr std::int32_t kEmplaced = 3;
// Tries of PlaceNear, and the square around the point they fall in.
constexpr std::int32_t kPlaceNearTries = 300;
// The full side of the square, so a try lies at most 6 from the point along each axis.
constexpr float kPlaceNearSpread = 12.0f;
// How far toward the faced edge of its 8 m block an emplacement stands:
// 3.5 cells along the diagonal.
constexpr float kSpotReach = 4.9497476f;
constexpr std::int32_t kBlockCells = 8;
// The spot lies this far below the lowest ground of its cells.
constexpr float kSpotSink = 0.3f;

// The location a vehicle stands in at the point: a building storey gives
// the ground location under the point's cell.
MapLocation* GroundLocationAt(BattleMap& map, const Vector3& point) {
    // Null when the point has no location. Without this step to the ground, two points under
    // different storeys of one building would not compare as the same place in PlaceNear.
    MapLocation* location = map.LocationAt(point);
    if (location != nullptr && location->IsStorey() && location->building != nullptr) {
        location = map.locationGrid.At(CellOf(point.x), CellOf(point.y));
    }
    return location;
}

}  // namespace

// Obstacle distances 1 and 2 are refused, while 0 and anything from 3 up pass on to the cost test.
// PlaceNear relies on this: the classes it has to rank are then 0 or at least 3.
bool StandableCell(const MapCell* cell, std::int32_t movementClass) {
    if (cell == nullptr) return false;
    const std::int32_t e = cell->ObstacleDistance();
    if (e == 1 || e == 2) return false;
    return TileMoveCost(*cell, movementClass) < kProhibitiveCost;
}

// A negative heading keeps the present one. The force flag matters only to an emplacement, which
// it puts on its spot even when EmplacementSpot refuses it.
void Vehicle::PlaceAt(const Vector3& point, float newHeading, bool force) {
    BattleMap* map = CurrentBattleMap();
    Vector3 at = point;
    if (map != nullptr) {
        map->ClampToInterior(at.x, at.y);
        map->PlaceOnGround(at);
    }
    if (newHeading >= 0.0f) {
        // A turn about the vertical axis, built from half the heading: a heading of pi/2 gives
        // about (0.707, 0, 0, -0.707).
        orientation = Quaternion(std::cos(newHeading * 0.5f), 0.0f, 0.0f, -std::sin(newHeading * 0.5f));
    }
    float newPitch = 0.0f;
    float clearance = 0.0f;
    bool withRoll = false;
    if (MobilityStatus() != kEmplaced) {
        // GroundPitch is given no point, so the new position and bounds have to be in place before
        // it is asked.
        position = at;
        UpdateBounds();
        newPitch = GroundPitch(&clearance);
        withRoll = true;
    } else {
        // When the spot is refused and not forced, the emplacement keeps its position, yet the new
        // heading set above stays. Its pitch and clearance remain 0 and it gets no roll.
        EmplacementSpotRecord spot;
        const bool allowed = EmplacementSpot(newHeading >= 0.0f ? &newHeading : nullptr, &at, spot);
        if (allowed || force) {
            position = Vector3(spot.x, spot.y, spot.z);
            UpdateBounds();
        }
    }
    SetGroundPose(newPitch, clearance, false, withRoll);
    MapLocation* location = CachedLocation();
    // The men on foot who stand where it stands move to the point again:
    // their unit's move places them on the location's free spots around it.
    if (gBattle != nullptr && location != nullptr) {
        std::vector<Vehicle*> vehicles;
        std::vector<Soldier*> soldiers;
        gBattle->CollectUnitsAtLocation(false, location, vehicles, &soldiers);
        // Each unit is gathered once, however many of its men stand here, and the list is complete
        // before the first move is ordered. Men riding in a vehicle do not bring their unit in.
        std::vector<Unit*> units;
        for (const Soldier* soldier : soldiers) {
            if (soldier->vehicle != nullptr) continue;
            Unit* unit = soldier->CommandingUnit();
            if (unit != nullptr && std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
        }
        for (Unit* unit : units) unit->ExecuteMove(at, -1.0f, true);
    }
    std::fill(posedFlags.begin(), posedFlags.end(), std::uint8_t{0});
    // A burning vehicle's fires are laid again on its new pose.
    RekindleFires();
}

// The point itself is the first try, then come random ones. A standable cell of obstacle distance
// 0 ends the search at once; otherwise the greatest distance wins, the earlier try on a tie. Tries
// of 3, 5 and 5 keep the first 5. If no try passes, the vehicle is placed at the point as given.
void Vehicle::PlaceNear(const Vector3& point, float newHeading) {
    BattleMap* map = CurrentBattleMap();
    if (map == nullptr) {
        PlaceAt(point, newHeading, false);
        return;
    }
    const std::int32_t movementClass = MovementClass();
    const MapLocation* reference = GroundLocationAt(*map, point);
    Vector3 best = point;
    std::int32_t bestClass = 1;
    for (std::int32_t i = 0; i < kPlaceNearTries; ++i) {
        Vector3 candidate = point;
        if (i > 0) {
            const float u = RandomUniform();
            const float v = RandomUniform();
            candidate.x += kPlaceNearSpread * u - kPlaceNearSpread * 0.5f;
            candidate.y += kPlaceNearSpread * v - kPlaceNearSpread * 0.5f;
        }
        if (!map->Inside(candidate.x, candidate.y)) continue;
        // Keeps the vehicle in the location that was asked for, even where a neighbouring one has
        // better ground.
        if (GroundLocationAt(*map, candidate) != reference) continue;
        const MapCell* cell = map->CellAt(CellOf(candidate.x), CellOf(candidate.y));
        if (!StandableCell(cell, movementClass)) continue;
        const std::int32_t e = cell->ObstacleDistance();
        if (e == 0) {
            best = candidate;
            break;
        }
        if (e > bestClass) {
            best = candidate;
            bestClass = e;
        }
    }
    PlaceAt(best, newHeading, false);
}

// Tests the cell the location reports, then the location's terrain type, then parked vehicles, and
// for an emplacement also its spot at the present heading. The parked test is skipped in phase
// stage 0 unless anyPhase is set.
bool Vehicle::CanDeployAt(const MapLocation& location, bool anyPhase) {
    const std::int32_t movementClass = MovementClass();
    const MapCell* cell = nullptr;
    location.GroundTypeRecord(&cell);
    if (!StandableCell(cell, movementClass)) return false;
    // This has to come before the table lookup, which uses the type as its index.
    if (!IsTerrainType(location.type)) return false;
    const TerrainTypeRow& ground = kTerrainTypes[location.type];
    // The deploy flag (the row's byte after its open-ground flag) admits
    // ground a vehicle cannot drive on.
    if (ground.moveCosts[movementClass] >= kProhibitiveCost && ground.wallRubble == 0) return false;
    if (gBattle != nullptr && (anyPhase || gBattle->PhaseStage() != 0)) {
        std::set<std::int32_t> parked;
        gBattle->CollectParkedVehicleCells(parked, false, identity.side);
        if (parked.count(static_cast<std::int32_t>(location.index)) != 0) return false;
    }
    if (MobilityStatus() != kEmplaced) return true;
    Vector3 groundPoint(0.0f, 0.0f, 0.0f);
    location.GroundPoint(groundPoint, nullptr);
    EmplacementSpotRecord spot;
    return EmplacementSpot(nullptr, &groundPoint, spot);
}

// Fills in the spot even when the answer is no, because PlaceAt may force the vehicle onto it;
// refusals therefore clear a flag instead of returning. The exception is a point with no location,
// where the spot stays at the point itself. A null heading or point stands for the vehicle's own.
bool Vehicle::EmplacementSpot(const float* faced, const Vector3* point, EmplacementSpotRecord& spot) {
    bool allowed = MobilityStatus() == kEmplaced;
    const Vector3 at = point != nullptr ? *point : position;
    const float h = faced != nullptr ? *faced : Heading(false);
    spot = EmplacementSpotRecord();
    spot.x = at.x;
    spot.y = at.y;
    spot.z = at.z;
    BattleMap* map = CurrentBattleMap();
    MapLocation* location = map != nullptr ? map->LocationAt(at) : nullptr;
    if (location == nullptr) return false;
    if (location->building != nullptr && !location->IsStorey()) allowed = false;
    if (gBattle != nullptr) {
        std::vector<Vehicle*> vehicles;
        std::vector<Soldier*> soldiers;
        gBattle->CollectUnitsAtLocation(false, location, vehicles, &soldiers);
        // The vehicle itself may already be here, so that it can be turned or checked in place;
        // another vehicle or a listed soldier rules the spot out.
        if (!soldiers.empty() || vehicles.size() >= 2 || (vehicles.size() == 1 && vehicles.front() != this)) {
            allowed = false;
        }
    }
    // Maps a cosine or sine to a cell 0 to 7 of the block. For heading 0 the cosine gives
    // floor(8.95) = 8, held to 7, and the sine gives 4, so the spot is at the middle of the faced
    // edge. At 45 degrees both give 7, the corner.
    const auto cellToward = [](float c) {
        return std::clamp(static_cast<std::int32_t>(std::floor(c * kSpotReach + 4.0f)), 0, kBlockCells - 1);
    };
    const std::int32_t bx = cellToward(std::cos(h));
    const std::int32_t by = cellToward(std::sin(h));
    // A cover radius of 1.2 gives ceil(1.7) = 2 cells each way. Around cell 7 that is 5 to 9,
    // which reaches into the next block.
    const auto r = static_cast<std::int32_t>(std::ceil(CoverRadius() + 0.5f));
    const std::int32_t ox = kBlockCells * location->blockX;
    const std::int32_t oy = kBlockCells * location->blockY;
    spot.firstX = bx - r + ox;
    spot.lastX = static_cast<std::int32_t>(std::floor(static_cast<float>(bx + r) + 0.99f)) + ox;
    spot.firstY = by - r + oy;
    spot.lastY = static_cast<std::int32_t>(std::floor(static_cast<float>(by + r) + 0.99f)) + oy;
    // The centre is taken before the cells are held to the map, so an emplacement at the map's
    // edge is not pushed inward.
    spot.x = static_cast<float>(spot.firstX + spot.lastX) * 0.5f;
    spot.y = static_cast<float>(spot.firstY + spot.lastY) * 0.5f;
    const std::int32_t mostX = map->cellGrid.width - 1;
    const std::int32_t mostY = map->cellGrid.height - 1;
    spot.firstX = std::clamp(spot.firstX, 0, mostX);
    spot.lastX = std::clamp(spot.lastX, 0, mostX);
    spot.firstY = std::clamp(spot.firstY, 0, mostY);
    spot.lastY = std::clamp(spot.lastY, 0, mostY);
    float lowest = map->grid.At(spot.firstX, spot.firstY);
    for (std::int32_t y = spot.firstY; y <= spot.lastY; ++y) {
        for (std::int32_t x = spot.firstX; x <= spot.lastX; ++x) lowest = std::min(lowest, map->grid.At(x, y));
    }
    spot.z = lowest - kSpotSink;
    // Only the centre cell must be standable; the other cells count just for the lowest ground.
    if (allowed) allowed = StandableCell(map->CellAt(CellOf(spot.x), CellOf(spot.y)), MovementClass());
    return allowed;
}

// Gives a thin box along one flank, chosen by side. With a hull 3 wide, d is 1.4, so the box's
// centre line runs 0.1 inside the flank at 1.5.
void Vehicle::HullBox(OrientedBox& box, bool side) const {
    const float h = Heading(false);
    const float width = 2.0f * hullHalfSize.y;
    const float length = 2.0f * hullHalfSize.x;
    const float d = (width - 0.2f) * 0.5f;
    const Vector3 across(-std::sin(h), std::cos(h), 0.0f);
    const Vector3 centre = side ? position + across * d : position - across * d;
    box.Set(centre, Vector3(std::cos(h), std::sin(h), 0.0f), across, Vector3(0.0f, 0.0f, 1.0f), length - 0.2f, 0.2f,
            1.0f);
}

// Works in phase stages 1 and 2 only. It goes through PlaceAt because an emplacement's spot
// depends on its heading, so turning can also shift it.
void Vehicle::FaceTowards(const Vector3& point) {
    if (gBattle == nullptr) return;
    const std::int32_t stage = gBattle->PhaseStage();
    if (stage != 1 && stage != 2) return;
    PlaceAt(position, GroundBearing(position, point), false);
}

void Vehicle::MoveTo(const Vector3& point, bool check) {
    if (check) {
        BattleMap* map = CurrentBattleMap();
        if (map == nullptr || !map->Inside(point.x, point.y)) return;
        const MapLocation* location = map->LocationAt(point);
        if (location == nullptr || !CanDeployAt(*location, false)) return;
    }
    PlaceAt(point, -1.0f, false);
}

// Poses the vehicle afresh without choosing a new point or heading. Unlike PlaceAt, it hands on
// the measured pitch and clearance for an emplacement too, and withholds only the roll.
void Vehicle::SettleOnMap() {
    float clearance = 0.0f;
    const float newPitch = GroundPitch(&clearance);
    SetGroundPose(newPitch, clearance, false, MobilityStatus() != kEmplaced);
    CachedLocation();
}

// A vehicle without a type is treated as mobility class 0.
std::int32_t Vehicle::MovementClass() const {
    return MobilityClassRow(type != nullptr ? type->mobilityClass : 0).movementClass;
}
