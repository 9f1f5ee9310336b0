/*
 * Carries changes to a soldier as timed events that can be written to a stream, read back and
 * applied to the soldier found by id. Writing puts down the type byte, the shared fields with the
 * id, then the event's own values; the reading constructors take the same order after the type
 * byte and clear source.ok for a value they refuse. Applying looks the soldier up at that moment
 * and does nothing when he is not found, except that a state record goes whole to the registered
 * reader. The logging functions build events from the soldier as he stands and post them. Pooled
 * kinds need pooled creation, release and registration together.
 */
#include "soldier/SoldierEvents.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/EventEncodings.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierStatusIconEvent.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

namespace {
// What a read state record's stream is made with (it grows for more).
constexpr std::uint32_t kBlockCapacity = 1024;

bool IsEventPosture(std::int32_t posture) { return posture >= 0 && posture <= SoldierPostureEvent::kMostPosture; }

// A soldier who was not found belongs to no side, so the side check below answers false for him.
bool OfSide(const Soldier* soldier, std::int32_t side) { return soldier != nullptr && soldier->side == side; }
}  // namespace

// Half the heading goes into the first and last components, the last negated, so the result turns
// about the vertical axis alone and holds no tilt. Heading 0 gives (1, 0, 0, 0); subtracting from
// 0.0f keeps that last zero positive, where a plain minus would give -0.0f.
Quaternion SoldierHeadingFacing(float heading) {
    return Quaternion(std::cos(heading * 0.5f), 0.0f, 0.0f, 0.0f - std::sin(heading * 0.5f));
}

SoldierEvent::SoldierEvent(EventSource& source) : GameEvent(source) {
    std::uint16_t id = 0;
    ReadEventField(source, id);
    // The id travels as 16 raw bits and is signed again here: a stored 65535 comes back as -1, the
    // same bits that Write puts down.
    soldier = static_cast<std::int16_t>(id);
}

void SoldierEvent::Write(Stream& stream) {
    GameEvent::Write(stream);
    stream.WriteU16(static_cast<std::uint16_t>(soldier));
}

Soldier* SoldierEvent::Target() const { return FindSoldierById(soldier); }

// ---- 14 move ----

SoldierMoveEvent::SoldierMoveEvent(EventSource& source) : SoldierEvent(source) {
    position = ReadMapPositionGroup(source);
}

void SoldierMoveEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    WriteMapPositionGroup(stream, position);
}

bool SoldierMoveEvent::Release() { return ReleasePooledEvent(this); }

// The latest sample has to move to the previous one before it is overwritten, or both would hold
// the new point. With a latest sample at time 1000 and an event at 1500, the pair becomes 1000 and
// 1500. The position itself jumps at once, and the bounds are updated from it afterwards.
void SoldierMoveEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    s->previousSampleTime = s->latestSampleTime;
    s->previousSample = s->latestSample;
    s->latestSampleTime = static_cast<std::int32_t>(time);
    s->latestSample = position;
    s->position = position;
    s->UpdateBounds();
}

// ---- 15 heading ----

SoldierHeadingEvent::SoldierHeadingEvent(EventSource& source) : SoldierEvent(source) {
    heading = ReadAngleByte(source);
}

void SoldierHeadingEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    WriteAngleByte(stream, heading);
}

bool SoldierHeadingEvent::Release() { return ReleasePooledEvent(this); }

void SoldierHeadingEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    s->orientation = SoldierHeadingFacing(heading);
}

// ---- 16 motion command ----

SoldierMotionEvent::SoldierMotionEvent(EventSource& source) : SoldierEvent(source) {
    std::uint8_t stored = 0;
    ReadEventField(source, stored);
    // The byte is read unsigned and taken as signed, so 200 becomes -56 and fails the range check
    // below.
    posture = static_cast<std::int8_t>(stored);
    if (posture < 0 || posture > SoldierPostureEvent::kMostPosture) source.ok = false;
    // The command is read only while the source is still good; after a refused posture its bytes
    // stay unread in the stream.
    if (source.ok && !command.Read(source.stream)) source.ok = false;
}

void SoldierMotionEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteI8(static_cast<std::int8_t>(posture));
    command.Write(stream);
}

bool SoldierMotionEvent::Release() { return ReleasePooledEvent(this); }

void SoldierMotionEvent::Apply() {
    Soldier* s = Target();
    // The posture is tested again because an event built directly, not from a stream, has not
    // passed the reading constructor's check.
    if (s == nullptr || !IsEventPosture(posture)) return;
    // This object lives to the end of the function, so the replayed command runs wholly inside its
    // scope.
    const ApplyingEventScope applying;
    s->ReplayMotionCommand(posture, command);
}

// ---- 17 figure ----

SoldierFigureEvent::SoldierFigureEvent(EventSource& source) : SoldierEvent(source) {
    ReadEventField(source, heading);
    ReadEventField(source, position.x);
    ReadEventField(source, position.y);
    ReadEventField(source, position.z);
    if (!source.ok) return;
    // The tests run left to right: a NaN or infinite heading or coordinate refuses the event
    // before any of the motion is read.
    if (!std::isfinite(heading) || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(position.z) || !motion.Read(source.stream)) {
        source.ok = false;
    }
}

void SoldierFigureEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteFloat(heading);
    stream.WriteFloat(position.x);
    stream.WriteFloat(position.y);
    stream.WriteFloat(position.z);
    motion.Write(stream);
}

void SoldierFigureEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    s->position = position;
    s->UpdateBounds();
    s->orientation = SoldierHeadingFacing(heading);
    // The saved base pose is the figure's own, never the record's.
    const bool poseSaved = s->motion.poseSaved;
    // These copies must be taken before the assignment below, which replaces the whole motion, the
    // three saved fields included.
    const Quaternion savedOrientation = s->motion.savedOrientation;
    const Vector3 savedPosition = s->motion.savedPosition;
    s->motion = motion;
    s->motion.poseSaved = poseSaved;
    s->motion.savedOrientation = savedOrientation;
    s->motion.savedPosition = savedPosition;
}

// ---- 18 slope ----

SoldierSlopeEvent::SoldierSlopeEvent(EventSource& source) : SoldierEvent(source) {
    std::uint8_t flag = 0;
    ReadEventField(source, flag);
    ReadEventField(source, blendMs);
    // Any value but 0 counts as lying, while Write puts down only 1 or 0.
    lying = flag != 0;
}

void SoldierSlopeEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteU8(lying ? 1 : 0);
    stream.WriteI32(blendMs);
}

void SoldierSlopeEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    // The scope covers the blend below. The clamp there has to come before the cast: -1 cast
    // straight to unsigned would ask for a blend of 4294967295 ms, over 49 days, instead of 0.
    const ApplyingEventScope applying;
    // A negative time from another machine blends at once.
    s->BlendBodyToGround(lying, static_cast<std::uint32_t>(std::max(blendMs, 0)));
}

// ---- 19 taken out of play ----

void SoldierDeactivateEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
}

void SoldierDeactivateEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    s->active = false;
    s->SetActive(false);
}

// ---- 22 action ----

SoldierActionEvent::SoldierActionEvent(EventSource& source) : SoldierEvent(source) {
    std::int16_t stored = 0;
    ReadEventField(source, stored);
    action = stored;
    // An action number outside the known set refuses the event at reading; Apply repeats the test
    // for events made without a stream.
    if (source.ok && !IsSoldierAction(action)) source.ok = false;
}

void SoldierActionEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteI16(static_cast<std::int16_t>(action));
}

bool SoldierActionEvent::Release() { return ReleasePooledEvent(this); }

void SoldierActionEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr || !IsSoldierAction(action)) return;
    s->SetActionQuietly(action);
}

// ---- 23 posture ----

SoldierPostureEvent::SoldierPostureEvent(EventSource& source) : SoldierEvent(source) {
    std::uint8_t stored = 0;
    ReadEventField(source, stored);
    posture = static_cast<std::int8_t>(stored);
    if (posture < 0 || posture > kMostPosture) source.ok = false;
}

void SoldierPostureEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteI8(static_cast<std::int8_t>(posture));
}

bool SoldierPostureEvent::Release() { return ReleasePooledEvent(this); }

void SoldierPostureEvent::Apply() {
    Soldier* s = Target();
    // Only the posture field is set here; no action is started and no motion command is replayed.
    if (s != nullptr && IsEventPosture(posture)) s->posture = posture;
}

// ---- 24 wound ----

SoldierWoundEvent::SoldierWoundEvent(EventSource& source) : SoldierEvent(source) {
    std::uint8_t stored = 0;
    ReadEventField(source, stored);
    woundLevel = static_cast<std::int8_t>(stored);
    if (woundLevel < 0 || woundLevel > Soldier::kWorstWound) source.ok = false;
    // Streams older than the first timed version hold no casualty time. Reading one there would
    // take four bytes of whatever follows, so the flag records the absence and Apply then leaves
    // the soldier's own time alone.
    hasCasualtyTime = source.version >= kFirstTimedVersion;
    if (hasCasualtyTime) ReadEventField(source, casualtyTime);
}

void SoldierWoundEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteI8(static_cast<std::int8_t>(woundLevel));
    stream.WriteU32(casualtyTime);
}

void SoldierWoundEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr || woundLevel < 0 || woundLevel > Soldier::kWorstWound) return;
    s->woundLevel = woundLevel;
    if (hasCasualtyTime) s->casualtyTime = casualtyTime;
}

// ---- 28 state record ----

SoldierSnapshotEvent::SoldierSnapshotEvent(std::uint32_t time, std::int32_t soldierId,
                                           std::unique_ptr<MemoryStream> record)
    : SoldierEvent(time, soldierId), state(record != nullptr ? std::move(record) : std::make_unique<MemoryStream>()) {
    // The caller may hand the record over with its cursor at the end of what was written, so it is
    // set to the start. A null record has become an empty stream above, which lets the other
    // methods use state without a null test.
    state->Seek(0, 0);
}

SoldierSnapshotEvent::SoldierSnapshotEvent(EventSource& source)
    : SoldierEvent(source), state(std::make_unique<MemoryStream>(kBlockCapacity)) {
    // The block read here is what Write lays down: a 32-bit size, then that many bytes.
    if (source.ok && !state->ReadBlock(source.stream, false)) source.ok = false;
    state->CutAndRewind();
}

void SoldierSnapshotEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    // Copying starts at the cursor, so it is set to the start first, and again afterwards so that
    // the event can be written or applied again.
    state->Seek(0, 0);
    stream.WriteU32(state->Size());
    state->CopyTo(stream, state->Size());
    state->Seek(0, 0);
}

// The id in the event is not looked up here: the record names its own soldier, and the reader
// works from that. Without a registered reader nothing changes.
void SoldierSnapshotEvent::Apply() {
    state->Seek(0, 0);
    if (CurrentBattleRecords().soldiers.readState != nullptr) CurrentBattleRecords().soldiers.readState(*state, true);
    state->Seek(0, 0);
}

// ---- 90 exertion ----

SoldierExertionEvent::SoldierExertionEvent(EventSource& source) : SoldierEvent(source) {
    ReadEventField(source, exertion);
}

void SoldierExertionEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteI32(exertion);
}

void SoldierExertionEvent::Apply() {
    // Exertion is never below 0.
    Soldier* s = Target();
    // A negative value passes the reading constructor and is dropped here, leaving the soldier's
    // exertion as it was.
    if (s != nullptr && exertion >= 0) s->exertion = exertion;
}


// ---- posting ----

void LogSoldierMoveEvent(std::int32_t soldierId, std::uint32_t time) {
    if (Soldier* s = FindSoldierById(soldierId)) {
        // The event takes the position he has now, whatever time it is stamped with.
        PostEvent(NewPooledEvent<SoldierMoveEvent>(time, soldierId, s->position));
    }
}

void LogSoldierFigureEvent(std::int32_t soldierId, std::uint32_t time) {
    Soldier* s = FindSoldierById(soldierId);
    if (s == nullptr) return;
    const float heading = s->Heading(true);
    // The event carries only the heading, so the soldier's own orientation is cut down to it too.
    // He then faces exactly as Apply will set him from the event, without any tilt he had before.
    s->orientation = SoldierHeadingFacing(heading);
    PostEvent(new SoldierFigureEvent(time, soldierId, heading, s->position, s->motion));
}

void LogSoldierSnapshotEvent(std::int32_t soldierId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    // The record's ownership moves into the event; the caller keeps no hold on it.
    PostEvent(new SoldierSnapshotEvent(time, soldierId, std::move(state)));
}

void LogSoldierActionEvent(std::int32_t soldierId, std::int32_t action, std::uint32_t time) {
    if (IsSoldierAction(action)) PostEvent(NewPooledEvent<SoldierActionEvent>(time, soldierId, action));
}

void LogSoldierExertionEvent(std::int32_t soldierId, std::uint32_t time) {
    if (Soldier* s = FindSoldierById(soldierId)) PostEvent(new SoldierExertionEvent(time, soldierId, s->exertion));
}

// True means the event may stand for the given side. Events that concern no soldier pass, and
// those whose soldier is not found fail. A state record must pass twice: with id 12 of this side
// outside but 40 of the other side inside, the answer is false.
bool SoldierEventKeepsToSide(const GameEvent& event, std::int32_t side) {
    if (const auto* icon = dynamic_cast<const SoldierStatusIconEvent*>(&event)) return OfSide(icon->soldier, side);
    const auto* own = dynamic_cast<const SoldierEvent*>(&event);
    if (own == nullptr) return true;
    if (!OfSide(own->Target(), side)) return false;
    const auto* record = dynamic_cast<const SoldierSnapshotEvent*>(&event);
    if (record == nullptr) return true;
    // The record names its soldier again inside, and that one is applied.
    MemoryStream& state = *record->state;
    // The event is const but its stream is not, so reading the inner id moves the shared cursor;
    // it is put back to the start below.
    state.Seek(0, 0);
    std::int16_t inner = 0;
    const bool named = state.ReadI16(inner);
    state.Seek(0, 0);
    return named && OfSide(FindSoldierById(inner), side);
}

bool RegisterSoldierEventKinds() {
    bool stream = RegisterEventKind<SoldierSnapshotEvent>();
    bool all = RegisterPooledEventKind<SoldierMoveEvent>();
    // The registration stands left of && so that it runs even after an earlier one has failed; the
    // other way round, one failure would skip all the kinds after it.
    all = RegisterPooledEventKind<SoldierHeadingEvent>() && all;
    all = RegisterPooledEventKind<SoldierMotionEvent>() && all;
    all = RegisterEventKind<SoldierFigureEvent>() && all;
    all = RegisterEventKind<SoldierSlopeEvent>() && all;
    all = RegisterEventKind<SoldierDeactivateEvent>() && all;
    all = RegisterPooledEventKind<SoldierActionEvent>() && all;
    all = RegisterPooledEventKind<SoldierPostureEvent>() && all;
    all = RegisterEventKind<SoldierWoundEvent>() && all;
    all = RegisterEventKind<SoldierExertionEvent>() && all;
    return all && stream;
}
