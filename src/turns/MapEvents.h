#pragma once
// The game events of the battle map's ground: a crater dug (91), a cell's
// state before its first change in a turn (92, stamped with the turn's
// start), a wall piece fallen or standing (87), a tree pushed over (94) and
// a cell's new ground type (95); and the
// recorder through which the map posts them (MapEventSink), installed by the
// application.
//
// Records come from saved battles, turn files and the network peer. A cell
// of 92 or 95 off the battle's map refuses the record (and the list) when it
// is read: the map is read before the event list of a saved battle, and a
// batch arrives in a running battle. Applying one checks the rest against
// the map (a ground type outside the terrain table, a crater of no finite
// size, a wall index outside the wall list do nothing), so no record can
// reach outside the map's grids.
//
// Layouts after the type byte and the time header:
//   87: a 2-byte bit group {destroyed 1, wall index 15} (2 bytes)
//   91: f32 size, f32 x, y, z of the centre (16 bytes)
//   92: i16 ground type (its low byte applies), f32 height sample,
//       f32 crater depth, i32 cell x, i32 cell y (18 bytes)
//   94: f32 x, f32 y, f32 fall amount (12 bytes)
//   95: i16 cell x, i16 cell y, i16 ground type (6 bytes)
#include <cstdint>

#include "platform/Vector3.h"
#include "map/MapEventSink.h"
#include "turns/GameEvent.h"

class WallStateEvent final : public GameEvent {
public:
    static constexpr int kType = 87;
    WallStateEvent(std::uint32_t time, std::int32_t wall, bool destroyed)
        : GameEvent(time), wall(wall), destroyed(destroyed) {}
    explicit WallStateEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The piece of the battle map's list takes the state (its sight and the
    // wall batches follow; no rubble, dust or links).
    void Apply() override;

    std::int32_t wall = 0;  // 0 .. 32767
    bool destroyed = false;
};

class CraterEvent final : public GameEvent {
public:
    static constexpr int kType = 91;
    CraterEvent(std::uint32_t time, const Vector3& centre, float size) : GameEvent(time), centre(centre), size(size) {}
    explicit CraterEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Digs the crater on the battle's map.
    void Apply() override;

    Vector3 centre{0.0f, 0.0f, 0.0f};
    float size = 0.0f;
};

class MapCellRestoreEvent final : public GameEvent {
public:
    static constexpr int kType = 92;
    MapCellRestoreEvent(std::uint32_t time, const MapCellBefore& before);
    explicit MapCellRestoreEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Puts the cell back on the battle's map.
    void Apply() override;

    std::int16_t groundType = 0;
    float height = 0.0f;
    float craterDepth = 0.0f;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class TreeFallEvent final : public GameEvent {
public:
    static constexpr int kType = 94;
    TreeFallEvent(std::uint32_t time, float x, float y, float amount) : GameEvent(time), x(x), y(y), amount(amount) {}
    explicit TreeFallEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The tree there falls again by the amount.
    void Apply() override;

    float x = 0.0f;
    float y = 0.0f;
    float amount = 0.0f;
};

class GroundTypeEvent final : public GameEvent {
public:
    static constexpr int kType = 95;
    GroundTypeEvent(std::uint32_t time, std::int16_t x, std::int16_t y, std::int16_t groundType)
        : GameEvent(time), x(x), y(y), groundType(groundType) {}
    explicit GroundTypeEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The cell takes the ground type on the battle's map.
    void Apply() override;

    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t groundType = 0;
};

// The map's events into the event log: recorded while Battle::RecordsEvents
// holds, before-states only outside network play and stamped with the
// battle's turn start; the ground factor is the mission's, without caps.
class MapEventRecorder final : public MapEventSink {
public:
    bool RecordsEvents() override;
    bool RecordsBeforeStates() override;
    void PostCrater(const Vector3& centre, float size) override;
    void PostCellBefore(const MapCellBefore& before) override;
    void PostGroundType(std::int32_t x, std::int32_t y, std::int32_t t) override;
    // The fall now; the standing state at the turn's start too, except in
    // real-time and network play.
    void PostWallFall(std::int32_t index) override;
    void PostTreeFall(float x, float y, float progress, bool atTurnStart) override;
    bool NetworkPlay() override;
    float GroundFactor() override;
};

// Registers the five kinds with the event factory.
bool RegisterMapEventKinds();
// The program's recorder (installed with SetMapEventSink).
MapEventRecorder& TheMapEventRecorder();
