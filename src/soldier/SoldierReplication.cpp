// The soldier's replication step: what changed of his visible state since
// he last recorded it goes to the event log (the replay's, and in network
// play the peer's), within the intervals of the table below; and the replay
// step that carries his figure on between his records.
#include "soldier/SoldierReplication.h"

#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/EventPosting.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// Rows by ReplicatedQuantity, columns by ReplicationAudience; 0 none.
constexpr std::uint32_t kIntervals[4][4] = {
    {100, 400, 800, 3000},  // position, on foot or as a passenger
    {0, 0, 0, 500},         // position, as a vehicle's crew
    {40, 100, 300, 3000},   // heading
    {0, 0, 3000, 3000},     // posture (network play only)
};

// The snapshot timer's period.
constexpr std::int32_t kSnapshotPeriodMs = 60000;

// At least the interval has passed since the record at time (the clock may
// wrap).
// Kinds without a posting function are logged here while their class is
// registered with the event readers, as the posting functions log theirs.
template <class Kind>
bool Logs() {
    return IsEventKindRegistered<Kind>();
}

bool IntervalPassed(std::uint32_t now, std::uint32_t time, std::uint32_t interval) {
    return interval == 0 || now - time >= interval;
}

}  // namespace

std::uint32_t ReplicationInterval(ReplicatedQuantity quantity, ReplicationAudience audience) {
    return kIntervals[static_cast<int>(quantity)][static_cast<int>(audience)];
}

ReplicationAudience Soldier::Audience() {
    if (!InNetworkPlay()) return ReplicationAudience::kOffline;
    if (!IsLocalSide()) return ReplicationAudience::kRemote;
    return OpponentKnowsOfHim() ? ReplicationAudience::kLocalSeen : ReplicationAudience::kLocalUnseen;
}

void Soldier::RecordMove() {
    SoldierSentState& s = sent;
    const bool moved = !s.positionSent || position != s.position;
    if (!moved && s.restPosition == s.position) return;
    const bool crew = vehicle != nullptr && !IsPassenger();
    const std::uint32_t interval =
        ReplicationInterval(crew ? ReplicatedQuantity::kCrewPosition : ReplicatedQuantity::kPosition, Audience());
    const std::uint32_t now = GameTimeNow();
    if (s.positionSent && !IntervalPassed(now, s.positionTime, interval)) return;
    s.positionSent = true;
    s.position = position;
    s.positionTime = now;
    if (Battle::RecordsEvents()) PostSoldierMoveEvent(Id(), now);
    // Standing still, he is confirmed where he rests once.
    if (!moved) s.restPosition = position;
}

void Soldier::RecordState() {
    SoldierSentState& s = sent;
    const bool records = Battle::RecordsEvents();
    const bool network = InNetworkPlay();
    const bool local = network && IsLocalSide();
    const std::uint32_t now = GameTimeNow();
    const std::int32_t id = Id();

    if (vehicle == nullptr) RecordMove();

    if (orientation != s.orientation || !s.orientationSent) {
        const std::uint32_t interval = ReplicationInterval(ReplicatedQuantity::kHeading, Audience());
        if (!s.orientationSent || IntervalPassed(now, s.orientationTime, interval)) {
            const float heading = Heading(true);
            // He keeps the facing the record gives, so that a replay turns
            // him exactly as he stands here.
            orientation = SoldierHeadingFacing(heading);
            s.orientationSent = true;
            s.orientation = orientation;
            s.orientationTime = now;
            if (records && Logs<SoldierHeadingEvent>()) PostEvent(NewPooledEvent<SoldierHeadingEvent>(now, id, heading));
        }
    }

    if (weapons[0] != s.primary || !s.primarySent) {
        s.primarySent = true;
        s.primary = weapons[0];
        std::int32_t ids[3];
        for (int i = 0; i < 3; ++i) ids[i] = weapons[i] != nullptr ? weapons[i]->Id() : 0;
        if (records) PostSoldierWeaponsEvent(id, now, ids);
    }

    if (heldItem != s.held || !s.heldSent) {
        s.heldSent = true;
        s.held = heldItem;
        if (records) PostSoldierHeldItemEvent(id, now);
    }

    if (state != s.action || !s.actionSent) {
        s.actionSent = true;
        s.action = state;
        // The peer runs his own side's actions itself.
        if (records && !local) PostSoldierActionEvent(id, now, state);
    }

    if (woundLevel != s.woundLevel || casualtyTime != s.casualtyTime || !s.woundSent) {
        s.woundSent = true;
        s.woundLevel = woundLevel;
        s.casualtyTime = casualtyTime;
        if (records && Logs<SoldierWoundEvent>()) PostEvent(new SoldierWoundEvent(now, id, woundLevel, casualtyTime));
    }

    if (vehicle != s.carrier || !s.carrierSent) {
        s.carrierSent = true;
        s.carrier = vehicle;
        if (records && Logs<SoldierCarrierEvent>()) PostEvent(new SoldierCarrierEvent(now, id, vehicle));
    }

    if (!network) return;

    const std::uint32_t postureInterval = ReplicationInterval(ReplicatedQuantity::kPosture, Audience());
    if (!s.postureSent || (posture != s.posture && IntervalPassed(now, s.postureTime, postureInterval))) {
        s.postureSent = true;
        s.posture = posture;
        s.postureTime = now;
        if (records && Logs<SoldierPostureEvent>()) PostEvent(NewPooledEvent<SoldierPostureEvent>(now, id, posture));
    }

    // A soldier read from a saved battle (whose record keeps no snapshot
    // timer) or made without his creation's timers starts his minute now.
    if (minuteTimer.period != kSnapshotPeriodMs) minuteTimer.Start(kSnapshotPeriodMs);
    if (minuteTimer.IsDue(now)) {
        if (records) {
            auto snapshot = std::make_unique<MemoryStream>(kSoldierSnapshotStreamBytes);
            WriteSnapshot(*snapshot);
            snapshot->CutAndRewind();
            PostSoldierSnapshotEvent(id, now, std::move(snapshot));
        }
        minuteTimer.Restart(true);
    }
}

void Soldier::ReplayUpdate() { StepReplica(FrameStepMs()); }
