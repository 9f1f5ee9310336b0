#pragma once
// What map code asks of the battle about the objects it keeps (buildings,
// walls, smoke). The battle implements it and installs itself while it
// exists; without a battle every question has the empty answer.
#include <cstdint>

class Building;
class Segment;
struct MapLocation;
struct Vector3;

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

protected:
    ~BattleQueries() = default;
};

// The battle while one exists, else null.
extern BattleQueries* gBattleQueries;

// A camera distance scaled by the battle's zoom, as every draw-distance
// test of the map counts it (unscaled without a battle).
float ZoomScaledDistance(float distance);
