#pragma once
// What the battle map's ground changes hand to the turn machinery: whether
// changes are recorded now, the game events that record them, and the
// mission's ground, which sets how deep craters dig. The turns subsystem
// implements it and installs it (SetMapEventSink); without one nothing is
// recorded and the ground is the default mission's.
//
// Events are recorded while the current phase records them, or while the
// world runs in a connected network game. The state of a cell before its
// first change in a turn is recorded too (stamped with the turn's start, so
// that replaying the turn from its start puts the ground back first), but
// never in network play: the peer only ever plays forward.
#include <cstdint>

#include "platform/Vector3.h"

// A cell as it was before a change: its height sample, the depth dug there
// (0 for none) and its terrain type.
struct MapCellBefore {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float height = 0.0f;
    float craterDepth = 0.0f;
    std::int32_t terrain = 0;
};

class MapEventSink {
public:
    // Changes post their events now.
    virtual bool RecordsEvents() = 0;
    // Changes post the state from before them now.
    virtual bool RecordsBeforeStates() = 0;
    // A crater of diameter size dug at centre.
    virtual void PostCrater(const Vector3& centre, float size) = 0;
    // A cell's state before its first change this turn, stamped with the
    // turn's start.
    virtual void PostCellBefore(const MapCellBefore& before) = 0;
    // Cell (x, y) took terrain type t.
    virtual void PostGroundType(std::int32_t x, std::int32_t y, std::int32_t t) = 0;
    // Wall piece `index` of the map's list came down: the fall now and,
    // where a replay starts the turn again from its start, the piece
    // standing at the turn's start.
    virtual void PostWallFall(std::int32_t index) { (void)index; }
    // A tree at (x, y) fell to progress: now, or as it stood at the turn's
    // start (stamped with the turn's start).
    virtual void PostTreeFall(float x, float y, float progress, bool atTurnStart) {
        (void)x;
        (void)y;
        (void)progress;
        (void)atTurnStart;
    }
    // The battle is played over the network (no before-states at all).
    virtual bool NetworkPlay() { return false; }
    // The mission's ground factor (0 to 1, no cap).
    virtual float GroundFactor() = 0;

protected:
    ~MapEventSink() = default;
};

// The ground factor without a sink: the default mission's (dry ground at a
// mild temperature).
constexpr float kDefaultGroundFactor = 0.5f;

// The installed sink, or null.
MapEventSink* GetMapEventSink();
void SetMapEventSink(MapEventSink* sink);
