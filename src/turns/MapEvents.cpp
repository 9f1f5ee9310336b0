/*
 * Records changes to walls, craters, ground cells and trees as events, and makes the same changes
 * again when the events are applied. Each reading constructor takes the fields in the order its
 * Write puts them, with the type byte already consumed, so the two must change together. The
 * recorder stamps a change with the current game time, and a state to return to with the start of
 * the turn.
 */
#include "turns/MapEvents.h"

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "map/BattleMap.h"
#include "map/TerrainTypes.h"
#include "map/WallSegment.h"
#include "platform/Environment.h"
#include "platform/Stream.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/MissionParameters.h"

namespace {

std::uint32_t Now() { return gEnvironment != nullptr ? gEnvironment->GameTime() : 0; }

// A record's cell lies on the battle's map; without a map there is nothing
// to reach outside of (applying it then does nothing).
bool CellOnBattleMap(std::int32_t x, std::int32_t y) {
    return gBattleMap == nullptr || gBattleMap->CellAt(x, y) != nullptr;
}

}  // namespace

// ---- 87 ----

WallStateEvent::WallStateEvent(EventSource& source) : GameEvent(source) {
    // The base constructor may already have failed on the time header; no bits are taken from the
    // stream then.
    if (!source.ok) return;
    // The flag and the index together fill 16 bits, which are loaded before either is read.
    if (!source.stream.LoadBits(2)) {
        source.ok = false;
        return;
    }
    destroyed = source.stream.ReadBits(1) != 0;
    wall = static_cast<std::int32_t>(source.stream.ReadBits(15));
}

void WallStateEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteBits(destroyed ? 1u : 0u, 1);
    // Fifteen bits hold indices 0 to 32767; the mask keeps higher bits out of the field.
    stream.WriteBits(static_cast<std::uint32_t>(wall) & 0x7fffu, 15);
    stream.FlushBits();
}

void WallStateEvent::Apply() {
    if (gBattleMap == nullptr) return;
    // An index that yields no wall leaves the map as it is.
    if (WallSegment* piece = gBattleMap->WallByIndex(wall)) piece->ApplyWallState(destroyed);
}

// ---- 91 ----

CraterEvent::CraterEvent(EventSource& source) : GameEvent(source) {
    ReadEventField(source, size);
    ReadEventField(source, centre.x);
    ReadEventField(source, centre.y);
    ReadEventField(source, centre.z);
}

void CraterEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteFloat(size);
    stream.WriteFloat(centre.x);
    stream.WriteFloat(centre.y);
    stream.WriteFloat(centre.z);
}

void CraterEvent::Apply() {
    if (gBattleMap != nullptr) gBattleMap->AddCrater(centre, size);
}

// ---- 92 ----

MapCellRestoreEvent::MapCellRestoreEvent(std::uint32_t time, const MapCellBefore& before)
    : GameEvent(time),
      groundType(static_cast<std::int16_t>(before.terrain)),
      height(before.height),
      craterDepth(before.craterDepth),
      x(before.x),
      y(before.y) {}

MapCellRestoreEvent::MapCellRestoreEvent(EventSource& source) : GameEvent(source) {
    ReadEventField(source, groundType);
    ReadEventField(source, height);
    ReadEventField(source, craterDepth);
    ReadEventField(source, x);
    ReadEventField(source, y);
    // The coordinates mean something only if every read succeeded, so ok is tested first. A cell
    // off the map makes the reader refuse the record.
    if (source.ok && !CellOnBattleMap(x, y)) source.ok = false;
}

void MapCellRestoreEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteI16(groundType);
    stream.WriteFloat(height);
    stream.WriteFloat(craterDepth);
    stream.WriteI32(x);
    stream.WriteI32(y);
}

void MapCellRestoreEvent::Apply() {
    if (gBattleMap == nullptr) return;
    MapCellBefore before;
    before.x = x;
    before.y = y;
    before.height = height;
    before.craterDepth = craterDepth;
    // Only the low byte is kept as the terrain: 0x0103 gives 3, and -1 gives 255.
    before.terrain = static_cast<std::uint16_t>(groundType) & 0xff;
    gBattleMap->RestoreGroundCell(before);
}

// ---- 94 ----

TreeFallEvent::TreeFallEvent(EventSource& source) : GameEvent(source) {
    ReadEventField(source, x);
    ReadEventField(source, y);
    ReadEventField(source, amount);
}

void TreeFallEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteFloat(x);
    stream.WriteFloat(y);
    stream.WriteFloat(amount);
}

void TreeFallEvent::Apply() {
    if (gBattleMap != nullptr) gBattleMap->FellTreeNear(x, y, amount);
}

// ---- 95 ----

GroundTypeEvent::GroundTypeEvent(EventSource& source) : GameEvent(source) {
    ReadEventField(source, x);
    ReadEventField(source, y);
    ReadEventField(source, groundType);
    if (source.ok && !CellOnBattleMap(x, y)) source.ok = false;
}

void GroundTypeEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteI16(x);
    stream.WriteI16(y);
    stream.WriteI16(groundType);
}

void GroundTypeEvent::Apply() {
    // Reading checks the cell but not the ground type, so the type is tested here before it
    // reaches the map. The cell is tested again because a posted event has not passed the reading
    // check, and neither has one read while there was no map.
    if (gBattleMap == nullptr || gBattleMap->CellAt(x, y) == nullptr || !IsTerrainType(groundType)) return;
    gBattleMap->SetGroundType(x, y, groundType);
    // The ground shows as it did where the change was made.
    gBattleMap->RepaintGround(x, y, x, y);
}

// ---- the recorder ----

bool MapEventRecorder::RecordsEvents() { return Battle::RecordsEvents(); }

// Stricter than RecordsEvents: in network play changes are recorded, but not the states before
// them.
bool MapEventRecorder::RecordsBeforeStates() { return Battle::RecordsEvents() && !NetworkPlay(); }

bool MapEventRecorder::NetworkPlay() {
    BattleHost* host = GetBattleHost();
    // Without a host the play does not count as network play.
    return host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork;
}

namespace {

std::uint32_t TurnStart() { return gBattle != nullptr ? gBattle->turnStart : 0; }

}  // namespace

void MapEventRecorder::PostCrater(const Vector3& centre, float size) { PostEvent(new CraterEvent(Now(), centre, size)); }

void MapEventRecorder::PostCellBefore(const MapCellBefore& before) {
    // Stamped with the turn's start although the change comes later, because the record describes
    // the cell as it was before.
    PostTurnStartRecord(new MapCellRestoreEvent(TurnStart(), before));
}

void MapEventRecorder::PostGroundType(std::int32_t x, std::int32_t y, std::int32_t t) {
    // The event holds 16-bit values, so coordinates and type must fit in -32768 to 32767.
    PostEvent(new GroundTypeEvent(Now(), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                  static_cast<std::int16_t>(t)));
}

// One fall can leave two records: the wall destroyed now, and the same wall standing at the start
// of the turn. Applying the second puts it back up before the turn is played again.
void MapEventRecorder::PostWallFall(std::int32_t index) {
    PostEvent(new WallStateEvent(Now(), index, true));
    BattleHost* host = GetBattleHost();
    // A missing host is treated as real time, so only the fall itself is posted.
    const std::int32_t mode = host != nullptr ? host->PlayMode() : PhasePlayMode::kRealTime;
    if (mode == PhasePlayMode::kRealTime || mode == PhasePlayMode::kNetwork) return;
    PostTurnStartRecord(new WallStateEvent(TurnStart(), index, false));
}

// The flag chooses both the list and the time stamp, which must go together: a record for the
// turn's start carries that time, any other the current one.
void MapEventRecorder::PostTreeFall(float x, float y, float progress, bool atTurnStart) {
    if (atTurnStart) {
        PostTurnStartRecord(new TreeFallEvent(TurnStart(), x, y, progress));
    } else {
        PostEvent(new TreeFallEvent(Now(), x, y, progress));
    }
}

float MapEventRecorder::GroundFactor() { return gMissionParameters.GroundFactor(false, false); }

bool RegisterMapEventKinds() {
    // Each result is stored before they are combined. Chaining the calls with && would stop at the
    // first failure and leave the later kinds unregistered.
    const bool wall = RegisterEventKind<WallStateEvent>();
    const bool crater = RegisterEventKind<CraterEvent>();
    const bool restore = RegisterEventKind<MapCellRestoreEvent>();
    const bool tree = RegisterEventKind<TreeFallEvent>();
    const bool ground = RegisterEventKind<GroundTypeEvent>();
    return wall && crater && restore && tree && ground;
}

MapEventRecorder& TheMapEventRecorder() {
    // Built on the first call and shared by all callers from then on.
    static MapEventRecorder recorder;
    return recorder;
}
