// The vehicle's motion as game events: each step the values that changed
// are posted once their interval since the last post has passed, shorter
// in local play than in network play, longest while the opponent does not
// know of the vehicle.
#include <cstdint>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "platform/TimeCompare.h"
#include "turns/EventPosting.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"

namespace {

// The replay's recorded figure state: shown, hidden.
constexpr std::int32_t kRecordedShown = 2;
constexpr std::int32_t kRecordedHidden = 1;

bool KnownToOpponent(const Vehicle& vehicle) { return gBattle != nullptr && gBattle->IsKnownToOpponent(&vehicle); }

Vehicle::OpponentKnowledgeQuery gOpponentKnows = &KnownToOpponent;

bool NetworkPlay() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork;
}

// A last post at time `last` (0 never) is at least `interval` ago.
bool Due(std::uint32_t now, std::uint32_t last, std::uint32_t interval) {
    return last == 0 || TimeElapsed(now, last) >= interval;
}

}  // namespace

VehicleSendIntervals VehicleSendIntervalsFor(bool network, bool localSide, bool hidden) {
    VehicleSendIntervals i{17, 33, 75, 50, 33, 50, 0};
    if (network) {
        i.position = 33;
        i.sway = 500;
        if (localSide) i.steering = 125;
    }
    if (hidden) {
        i.position = 333;
        i.velocity = 200;
        i.driveLevel = 500;
        i.sway = 1000;
        i.orientation = 250;
    }
    return i;
}

void Vehicle::SetOpponentKnowledgeQuery(OpponentKnowledgeQuery query) {
    gOpponentKnows = query != nullptr ? query : &KnownToOpponent;
}

bool Vehicle::IsHiddenFromOpponent() const {
    if (!NetworkPlay() || !IsLocalSide()) return false;
    return !gOpponentKnows(*this);
}

bool VehiclePosition::FigureShown() const {
    // A phase that replays a log or follows the host's events shows what
    // was recorded.
    if (gBattle != nullptr && BattlePhaseRow(gBattle->Phase()).replayKind != 0 && replayedExposed != 0) {
        return replayedExposed == kRecordedShown;
    }
    if (lastPose != 0) return true;
    return ExposureChanging();
}

void Vehicle::ResendFigureStates() {
    for (VehiclePosition& p : positions) p.sentShownTime = 0;
}

void Vehicle::ResendReplicatedState() {
    sent = VehicleSentState{};
    for (VehiclePosition& p : positions) {
        p.sentOccupant = nullptr;
        p.sentOccupantTime = 0;
    }
    ResendFigureStates();
}

// The positions are one per definition in definition order: a definition
// index is the index of its position.
void Vehicle::ApplyOccupantEvent(std::int32_t definition, Soldier* soldier) {
    if (definition < 0 || static_cast<std::size_t>(definition) >= positions.size()) return;
    positions[static_cast<std::size_t>(definition)].occupant = soldier;
}

void Vehicle::ApplyFigureShownEvent(std::int32_t definition, bool shown) {
    if (definition < 0 || static_cast<std::size_t>(definition) >= positions.size()) return;
    positions[static_cast<std::size_t>(definition)].replayedExposed = shown ? kRecordedShown : kRecordedHidden;
}

void Vehicle::ReplicateState() {
    const std::uint32_t now = GameTimeNow();
    const bool network = NetworkPlay();
    const VehicleSendIntervals interval = VehicleSendIntervalsFor(network, IsLocalSide(), IsHiddenFromOpponent());

    // a. Velocity: sent with the position and the drive level.
    bool velocityChanged = false;
    if (Due(now, sent.velocityTime, interval.velocity) && (sent.velocityTime == 0 || velocity != sent.velocity)) {
        sent.velocity = velocity;
        sent.velocityTime = now;
        velocityChanged = true;
    }
    // b. Position. One that only left the newest replicated sample (set by
    // loading) brings the sample to it without an event, so that a loaded
    // battle logs what the one it was saved from logs.
    const bool offSent = position != sent.position;
    if ((offSent || position != laterSample.position) && Due(now, sent.positionTime, interval.position)) {
        if (offSent) {
            sent.position = position;
            sent.positionTime = now;
            PostVehicleMoveEvent(*this);
        } else {
            laterSample.position = position;
        }
    }
    // c. Steering: the value event 31 carries.
    if (Due(now, sent.steeringTime, interval.steering) && steering != sent.steering) {
        sent.steering = steering;
        sent.steeringTime = now;
        PostVehicleThrottleEvent(*this);
    }
    // d. Throttle, with the velocity.
    bool driveSent = false;
    if (Due(now, sent.driveLevelTime, interval.driveLevel) && throttle != sent.driveLevel) {
        sent.driveLevel = throttle;
        sent.driveLevelTime = now;
        driveSent = true;
    }
    if (driveSent || velocityChanged) PostVehicleDriveEvent(Id(), now);
    // e. Pitch and roll, outside network play.
    if (!network) {
        bool tilted = false;
        if (Due(now, sent.pitchTime, interval.pitchRoll) && pitch != sent.pitch) {
            sent.pitch = pitch;
            sent.pitchTime = now;
            tilted = true;
        }
        if (Due(now, sent.rollTime, interval.pitchRoll) && roll != sent.roll) {
            sent.roll = roll;
            sent.rollTime = now;
            tilted = true;
        }
        if (tilted && pitch != kUnposedAngle && roll != kUnposedAngle) PostVehiclePitchRollEvent(*this);
    }
    // f. Sway: its offset decides.
    if (Due(now, sent.swayTime, interval.sway) && !(bodySway.offset == sent.sway)) {
        sent.sway = bodySway.offset;
        sent.swayTime = now;
        PostVehicleSwayEvent(*this);
    }
    // g. Orientation.
    if (Due(now, sent.orientationTime, interval.orientation) && !(orientation == sent.orientation)) {
        sent.orientation = orientation;
        sent.orientationTime = now;
        PostVehicleOrientationEvent(*this);
    }
    // h. The positions' occupants and whether their figures show.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        VehiclePosition& p = positions[i];
        if (p.sentOccupantTime == 0 || p.occupant != p.sentOccupant) {
            p.sentOccupant = p.occupant;
            p.sentOccupantTime = now;
            PostVehicleOccupantEvent(*this, static_cast<std::int32_t>(i));
        }
        if (p.occupant == nullptr) continue;
        const bool shown = p.FigureShown();
        if (p.sentShownTime == 0 || shown != p.sentShown) {
            p.sentShown = shown;
            p.sentShownTime = now;
            PostVehicleExposureEvent(*this, static_cast<std::int32_t>(i), shown);
        }
    }
}
