#include "soldier/SoldierEvents.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/EventEncodings.h"
#include "soldier/Soldier.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/EventPosting.h"

SoldierEvent::SoldierEvent(EventSource& source) : GameEvent(source) {
    std::uint16_t id = 0;
    ReadEventField(source, id);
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

void SoldierMoveEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    s->earlierSample = s->laterSample;
    s->laterSample = {time, position};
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
    s->orientation = Quaternion(std::cos(heading * 0.5f), 0.0f, 0.0f, -std::sin(heading * 0.5f));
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
    if (Soldier* s = Target()) s->posture = posture;
}

// ---- 24 wound ----

SoldierWoundEvent::SoldierWoundEvent(EventSource& source) : SoldierEvent(source) {
    std::uint8_t stored = 0;
    ReadEventField(source, stored);
    woundLevel = static_cast<std::int8_t>(stored);
    if (woundLevel < 0 || woundLevel > Soldier::kWorstWound) source.ok = false;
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
    if (s == nullptr) return;
    s->woundLevel = woundLevel;
    if (hasCasualtyTime) s->casualtyTime = casualtyTime;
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
    if (Soldier* s = Target()) s->exertion = exertion;
}

bool RegisterSoldierEventKinds() {
    bool all = RegisterPooledEventKind<SoldierMoveEvent>();
    all = RegisterPooledEventKind<SoldierHeadingEvent>() && all;
    all = RegisterEventKind<SoldierDeactivateEvent>() && all;
    all = RegisterPooledEventKind<SoldierPostureEvent>() && all;
    all = RegisterEventKind<SoldierWoundEvent>() && all;
    all = RegisterEventKind<SoldierExertionEvent>() && all;
    return all;
}

// ---- posting ----

void PostSoldierMoveEvent(std::int32_t soldierId, std::uint32_t time) {
    if (Soldier* s = FindSoldierById(soldierId)) PostEvent(NewPooledEvent<SoldierMoveEvent>(time, soldierId, s->position));
}

void PostSoldierExertionEvent(std::int32_t soldierId, std::uint32_t time) {
    if (Soldier* s = FindSoldierById(soldierId)) PostEvent(new SoldierExertionEvent(time, soldierId, s->exertion));
}
