#pragma once
// What map code asks of the battle about the objects it keeps (buildings,
// walls, smoke). The battle implements it and installs itself while it
// exists; without a battle every question has the empty answer.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "map/GridSearchParams.h"

class BattleMap;
class Building;
class Camera;
class LineOfSight;
struct MapUpdate;
class OrientedBox;
class Segment;
class WorldObject;
struct MapLocation;
struct MapStructure;
struct Vector3;
class WindSampler;

class BattleQueries {
public:
    // The standing building whose footprint holds the ground point, or null.
    // With quickReject, a point off the map has none at once.
    virtual Building* BuildingAtGroundPoint(float x, float y, bool quickReject) = 0;
    // The building at a position of the list by index, or null.
    virtual Building* BuildingByIndex(std::int32_t index) = 0;
    // The building that holds a 3D point (with ground, a point below its
    // base counts at the base), or null.
    virtual Building* BuildingAt(const Vector3& point, bool ground) = 0;
    // Moves a building between the standing and the collapsed list; true
    // when it moved.
    virtual bool SetBuildingCollapsed(Building* building, bool collapsed) = 0;
    // The current phase's stage: 0 battle, 1 set-up, 2 the map preview.
    virtual int PhaseStage() const = 0;
    // The zoom of the view as the battle's level-of-detail tests count it:
    // its level-of-detail distance scale over its detail factor (1 while
    // they are equal).
    virtual float ZoomFactor() const = 0;

    // The current phase replays the turn (its changes are not made anew:
    // they come from the log).
    virtual bool IsReplayPhase() const { return false; }
    // Queues a change of the location graph with the battle's job
    // scheduler; without a battle it is applied to gBattleMap at once.
    virtual void QueueMapUpdate(std::unique_ptr<MapUpdate> update);

    // ---- the map ----
    // The map becomes the battle's (a map it held before is deleted) and the
    // sight cache is made again for its size.
    virtual void AttachMap(BattleMap*) {}
    // A map is being deleted: the battle lets go of it when it is its own.
    virtual void ForgetMap(const BattleMap*) {}
    // One building per map structure, in map order, kept by the battle;
    // answers the list by index (empty without a battle).
    virtual const std::vector<Building*>& MakeBuildings(const std::vector<MapStructure>&) {
        static const std::vector<Building*> kNone;
        return kNone;
    }

    // ---- sight ----
    // Without these objects (a double that keeps buildings only) nothing
    // stands in a sight line.
    //
    // The segment meets the cull box of a standing building other than the
    // buildings of the two ends' storey locations (either may be null or
    // open ground); with testFirst (testSecond), also when the walls of the
    // first (second) end's storey block the level line from the other end.
    virtual bool SegmentHitsBuilding(const Segment&, const MapLocation*, bool, const MapLocation*, bool) {
        return false;
    }
    // The share of sight that passes the walls and hedges whose boxes the
    // segment enters: 1 without any, 0 once it reaches the opaque limit.
    virtual float WallSightFactor(const Segment&) { return 1.0f; }
    // The share of sight that passes the smoke the segment crosses (kind 1,
    // 2, or 3 for both) into fraction; true (obscured) as soon as it drops
    // below threshold.
    virtual bool SmokeAlongSegment(const Segment&, float& fraction, float, int) {
        fraction = 1.0f;
        return false;
    }

    // A wall came down: its rubble ground of terrain type t (none when t is
    // no terrain type) laid under the box, and the location given up when no
    // standing wall remains on it or its partner.
    virtual void CrushWalls(std::int32_t t, const OrientedBox& box, std::int32_t location) {
        (void)t;
        (void)box;
        (void)location;
    }

    // The battle's sight cache, or null.
    virtual LineOfSight* Sight() { return nullptr; }

    // ---- route searches ----
    // A route search of this kind is now the current one, the one an
    // interrupted job restarts: 1 the location graph, 2 the grid (which also
    // clears the battle's two route flags), 3 a building interior (which
    // sets the first).
    virtual void BeginRouteSearch(std::int32_t) {}
    // The battle has run long enough for grid searches to adapt to the
    // frame rate.
    virtual bool AdaptsRoutesToFrameRate() const { return false; }
    // Empties the set and adds the footprint cells (keys (x << 15) | y) of
    // the vehicles other than the mover that stand still or close to it,
    // inside the window (inclusive).
    virtual void CollectVehicleObstacles(CellKeySet& cells, const WorldObject*, std::int32_t, std::int32_t,
                                         std::int32_t, std::int32_t) {
        cells.clear();
    }
    // Empties the set and adds the locations held by motionless vehicles
    // known to the side.
    virtual void CollectParkedVehicleCells(std::set<std::int32_t>& locations, bool, std::int32_t) {
        locations.clear();
    }

    // ---- view ----
    // The battle's camera, from whose eye map drawing measures its
    // distances (null: the Environment's current camera).
    virtual const Camera* ViewCamera() const { return nullptr; }
    // The battle draws sun shadows.
    virtual bool DrawsShadows() const { return true; }
    // How far the view reaches as the speed-against-quality choice sets it:
    // draw distances of the ground cover are divided by it (1 is the
    // default reach).
    virtual float ViewDistanceFactor() const { return 1.0f; }
    // The battle's wind, or null for still air.
    virtual WindSampler* Wind() { return nullptr; }

protected:
    ~BattleQueries() = default;
};

// The battle while one exists, else null.
extern BattleQueries* gBattleQueries;

// A camera distance scaled by the battle's zoom, as every draw-distance
// test of the map counts it (unscaled without a battle).
float ZoomScaledDistance(float distance);
// The camera map drawing measures from: the battle's, else the
// Environment's current camera; null without either.
const Camera* DrawingViewCamera();
// How much farther the view reaches than at its widest: 38 over the
// camera's vertical field of view in degrees (1 without a camera).
float CameraSpeedFactor();
