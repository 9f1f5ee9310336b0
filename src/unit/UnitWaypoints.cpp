// A unit's route: the waypoint list operations the player gives and the
// unit's own order execution uses.
#include <algorithm>
#include <functional>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "battle/OrderMessage.h"
#include "platform/MemoryStream.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/Vector3.h"
#include "soldier/SoldierSounds.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventPosting.h"
#include "unit/MovementModes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;
constexpr std::uint32_t kSquadStateBytes = 512;
constexpr std::uint32_t kTeamStateBytes = 1024;
constexpr std::int32_t kContactMode = 3;
constexpr std::int32_t kBackwardsMode = 8;
constexpr std::int32_t kFireOrdersCancelledCue = 171;

// With no host, no unit counts as selected, so the selection updates below are skipped.
bool IsSelectedUnit(const Unit* unit) {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->SelectedUnit() == unit;
}

void SetSelectedWaypoint(std::int32_t index) {
    if (BattleHost* host = GetBattleHost()) host->SetSelectedWaypointIndex(index);
}

// False without a battle too, in which case DeleteLastWaypoint removes a lone waypoint like any
// other.
bool WorldRuns() { return gBattle != nullptr && gBattle->WorldMode() == kRunningWorld; }

// Kinds outside the table answer mode 0, so callers can pass a waypoint's kind unchecked.
std::int32_t MovementModeOf(std::int32_t kind) {
    return IsOrderKind(kind) ? GetOrderKindRow(kind).movementMode : 0;
}

}  // namespace

// The index must lie within the route, as the subscript does no range check. isSelected may be
// null when the caller does not need it.
Waypoint& Unit::GetWaypoint(std::int32_t index, bool* isSelected) {
    if (isSelected != nullptr) *isSelected = index == SelectedWaypointIndex();
    return waypoints[static_cast<std::size_t>(index)];
}

void Unit::AppendWaypoint(const Waypoint& waypoint) {
    // The order is sent and also applied locally. The payload carries the waypoint as given,
    // before AddWaypoint overwrites its hide and deploy values.
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(64);
        WriteOrderId(payload, Id());
        waypoint.Write(payload);
        ForwardOrder(kAppendWaypointMessage, payload);
    }
    AddWaypoint(waypoint);
}

void Unit::AddWaypoint(const Waypoint& waypoint) {
    // The facing is dropped even when the waypoint turns out to be a repeat and the route stays as
    // it was.
    DropFacingOrder();
    Waypoint copy = waypoint;
    if (!waypoints.empty()) {
        const Waypoint& last = waypoints.back();
        // The hide and deploy toggles carry forward along the route.
        copy.hide = last.hide;
        copy.deploy = last.deploy;
        // A repeat of the last destination does not lengthen the route. It is ignored when it is
        // the only waypoint or has the same kind; otherwise it replaces the last one, so the newer
        // kind wins.
        if (last.SameDestination(copy)) {
            if (waypoints.size() == 1 || last.kind == copy.kind) return;
            waypoints.back() = copy;
            return;
        }
    }
    waypoints.push_back(copy);
}

// Unlike AddWaypoint, this neither merges equal destinations nor carries the hide and deploy
// toggles over, and it leaves the fire order alone.
void Unit::PrependWaypoint(const Waypoint& waypoint) { waypoints.insert(waypoints.begin(), waypoint); }

bool Unit::DeleteLastWaypoint(bool force) {
    if (waypoints.empty()) return false;
    // Waypoints without userSet are removed only with force.
    if (!waypoints.back().userSet && !force) return false;
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(8);
        WriteOrderId(payload, Id());
        ForwardOrder(kDeleteLastWaypointMessage, payload);
    }
    if (waypoints.size() > 1 || !WorldRuns()) {
        DeleteWaypoint(WaypointCount() - 1);
        return true;
    }
    // The only waypoint of a running world goes through SetRestTime(0), which clears the route and
    // the pause together. The answer is false here even though the route is now empty.
    SetRestTime(0);
    return false;
}

void Unit::DeleteWaypoint(std::int32_t index) {
    if (index < 0 || index >= WaypointCount()) return;
    // The selection is an index, so it must follow the erase. With waypoint 3 selected, deleting 1
    // moves the selection to 2, and deleting 3 sets it to -1 (none).
    if (IsSelectedUnit(this)) {
        const std::int32_t selected = SelectedWaypointIndex();
        if (selected == index) {
            SetSelectedWaypoint(-1);
        } else if (selected > index) {
            SetSelectedWaypoint(selected - 1);
        }
    }
    waypoints.erase(waypoints.begin() + index);
    RecordStateChange();
}

// No state change is recorded here, unlike in DeleteWaypoint.
void Unit::ClearWaypoints() {
    waypoints.clear();
    if (IsSelectedUnit(this)) SetSelectedWaypoint(-1);
}

void Unit::SetWaypointKind(std::int32_t kind) {
    const std::int32_t index = SelectedWaypointIndex();
    if (index < 0 || index >= WaypointCount() || !IsOrderKind(kind)) return;
    Waypoint& waypoint = waypoints[static_cast<std::size_t>(index)];
    const OrderKindRow& row = GetOrderKindRow(kind);
    // The two flags are equal exactly when kind and destination disagree: a vehicle kind on a
    // location, or a location kind on something else. The paired kind is then used instead.
    if (row.toVehicle == waypoint.destinationIsLocation) kind = row.pairedKind;
    // A kind without a form for this destination (or one that moves
    // nothing) would leave a waypoint the unit cannot walk.
    if (kind == 0 || !GetOrderKindRow(kind).hasWaypoint) return;
    if (kind == waypoint.kind) return;
    // Later waypoints can change kind in place. The first is already being carried out, so it
    // restarts the route if either its old or its new movement mode asks for that.
    if (index > 0 || (!RestartsRoute(MovementModeOf(waypoint.kind)) && !RestartsRoute(MovementModeOf(kind)))) {
        waypoint.kind = kind;
    } else {
        // The copy is needed because SetRestTime(0) empties waypoints, which also leaves the
        // reference above dangling. From here on only route may be read.
        std::vector<Waypoint> route = waypoints;
        SetRestTime(0);
        route.front().kind = kind;
        // The route is set again by the unit's own core: only message 15
        // below reaches the host, which restarts the route the same way.
        for (const Waypoint& step : route) AddWaypoint(step);
    }
    // Sent last, so the host gets the kind after any swap to its pair, and nothing is sent for a
    // change refused above.
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(8);
        WriteOrderId(payload, Id());
        payload.WriteI16(static_cast<std::int16_t>(index));
        payload.WriteU8(static_cast<std::uint8_t>(kind));
        ForwardOrder(kSetWaypointKindMessage, payload);
    }
}

// An empty route counts as ending at a location.
bool Unit::RouteEndsAtLocation() const { return waypoints.empty() || waypoints.back().destinationIsLocation; }

// A positive time only sets the pause. Zero or less is a stop: it resets the pause and drops the
// whole route, so code that wants a zero pause with the route kept must write pause directly.
void Unit::SetRestTime(std::int32_t ms) {
    if (ms > 0) {
        pause = ms;
        return;
    }
    pause = 0;
    ClearWaypoints();
}

// A pure facing order is cancelled, while counted fire goes on and only has its direction reset to
// -1.
void Unit::DropFacingOrder() {
    if (fireOrder.type == FireOrder::kFace) {
        fireOrder.type = FireOrder::kNone;
    } else if (fireOrder.type == FireOrder::kCountedFire) {
        fireOrder.direction = -1.0f;
    }
}

// Posts a snapshot only in network play while events are recorded, and only for squads and teams.
// The stream's ownership passes to the posted event.
void Unit::RecordStateChange() {
    BattleHost* host = GetBattleHost();
    if (host == nullptr || host->PlayMode() != PhasePlayMode::kNetwork || !Battle::RecordsEvents()) return;
    const BattleRecords& hooks = CurrentBattleRecords();
    if (Squad* squad = AsSquad()) {
        if (hooks.squads.writeState == nullptr) return;
        auto state = std::make_unique<MemoryStream>(kSquadStateBytes);
        hooks.squads.writeState(*state, *squad);
        PostSquadStateEvent(Id(), GameTimeNow(), std::move(state));
    } else if (Team* team = AsTeam()) {
        if (hooks.teams.writeState == nullptr) return;
        auto state = std::make_unique<MemoryStream>(kTeamStateBytes);
        hooks.teams.writeState(*state, *team);
        PostUnitStateEvent(Id(), GameTimeNow(), std::move(state));
    }
}

void Unit::MaybePlayVoiceCue(std::int32_t cue, bool senior, float probability) {
    const float u = RandomUniform();
    // A probability of 0.75 lets the cue through for draws below 0.75.
    if (u >= probability) return;
    Soldier* speaker = senior ? GetSeniorSoldier(false, false) : nullptr;
    // Reached when no senior was asked for or none was found; a random soldier speaks instead.
    if (speaker == nullptr) {
        std::vector<Soldier*> living;
        GetSoldiers(living, false);
        if (living.empty()) return;
        const float pick = RandomUniform();
        // The cap keeps the index valid should the product reach the list's size. With 4 soldiers,
        // a pick of 0.6 gives 2.4 and so index 2.
        const auto index = std::min(living.size() - 1, static_cast<std::size_t>(static_cast<float>(living.size()) * pick));
        speaker = living[index];
    }
    const float play = RandomUniform();
    if (play < 1.0f) PlaySoldierSpeech(cue, *speaker, 0, false, false);
}

void Unit::AdvanceWaypoint() {
    if (waypoints.empty() || !waypoints.front().destinationIsLocation) return;
    const Waypoint reached = waypoints.front();
    // Assigned directly, since SetRestTime would clear the remaining route when the pause is 0.
    pause = reached.pause;
    // A type of 0 leaves the unit's present fire order in force.
    if (reached.fireOrder.type != 0) {
        fireOrder = reached.fireOrder;
        if (fireOrder.type == FireOrder::kNone) MaybePlayVoiceCue(kFireOrdersCancelledCue, true, 0.75f);
    }
    // Hide, deploy and final facing apply only at the end of the route; intermediate waypoints
    // skip them.
    if (waypoints.size() == 1) {
        SetHide(reached.hide);
        deployToggle = reached.deploy;
        if (fireOrder.type == FireOrder::kFace) ResetMembersFacing();
        // A negative facing means none was set, and a standing fire order takes precedence over
        // it.
        if (reached.facing >= 0.0f && fireOrder.type == FireOrder::kNone) {
            fireOrder.type = FireOrder::kFace;
            float heading = reached.facing;
            // A unit arriving backwards faces the opposite way, so half a turn is added: 0.5 rad
            // becomes about 3.64.
            if (MovementModeOf(reached.kind) == kBackwardsMode) {
                heading += kPi;
                WrapAngleTwoPi(heading);
            }
            fireOrder.heading = heading;
        }
    }
    // Erased last, so the state recorded by DeleteWaypoint is written after the changes above.
    DeleteWaypoint(0);
}

bool Unit::MovesInContactMode() {
    // A team within a squad answers for the squad's route, not its own.
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) return team->squad->MovesInContactMode();
    return !waypoints.empty() && MovementModeOf(waypoints.front().kind) == kContactMode;
}

float Unit::RouteLength() {
    Vector3 from(0.0f, 0.0f, 0.0f);
    GetCentre(from);
    float length = 0.0f;
    for (const Waypoint& waypoint : waypoints) {
        Vector3 to = from;
        // A waypoint without a point is skipped, and the next leg starts from the last point
        // found. From (0,0,0) through (30,0,0) to (30,40,0) the length is 30 + 40 = 70.
        if (!waypoint.GetPoint(false, to, false)) continue;
        length += (to - from).Length();
        from = to;
    }
    return length;
}

void Unit::OnLocationsRemoved(const Vector3& /*point*/, std::int32_t first, std::int32_t last, bool single,
                              bool flag) {
    // Both ends of the range are included.
    const auto gone = [first, last](std::int32_t location) { return location >= first && location <= last; };
    // In the single case only a fire order on exactly this location is dropped; the route is kept.
    if (single) {
        if (fireOrder.type == FireOrder::kTargetLocation && fireOrder.location == first) fireOrder.type = FireOrder::kNone;
        return;
    }
    if (flag && fireOrder.type == FireOrder::kTargetLocation && gone(fireOrder.location)) {
        fireOrder.type = FireOrder::kNone;
    }
    if (!waypoints.empty()) {
        // Losing the destination being walked to ends the whole route, whereas a later one is
        // erased by itself.
        if (waypoints.front().destinationIsLocation && gone(waypoints.front().destination)) {
            SetRestTime(0);
        } else {
            const auto later = std::find_if(waypoints.begin() + 1, waypoints.end(), [&gone](const Waypoint& w) {
                return w.destinationIsLocation && gone(w.destination);
            });
            if (later != waypoints.end()) waypoints.erase(later);
        }
    }
    // The erase above does not go through DeleteWaypoint, so an index now past the end is cleared
    // here.
    if (IsSelectedUnit(this) && SelectedWaypointIndex() >= WaypointCount()) SetSelectedWaypoint(-1);
}

bool Unit::BreachWaitDone(const std::function<std::int32_t(bool useCharge)>& chargeTime) {
    if (waypoints.empty()) return true;
    if (!waitTimer.IsDue()) return false;
    const std::int32_t t = chargeTime(false);
    // chargeTime(false) only asks; the charge is used up by the second call, made once the
    // detonation has succeeded.
    if (t != 0 && gBattle != nullptr && gBattle->DetonateBreachCharge(this, waypoints.front())) chargeTime(true);
    constexpr std::int32_t kPlainMoveKind = 1;
    // With or without a blast, the waypoint becomes a plain move so that the breach is not waited
    // for again.
    waypoints.front().kind = kPlainMoveKind;
    return true;
}

// The route must not be empty. Without a charge (time 0) the breach turns into a plain move and
// the state stays; otherwise a time of 5 starts the timer at 5000, which BreachWaitDone then
// checks.
void Unit::StartPlacingCharge(const std::function<std::int32_t(bool useCharge)>& chargeTime,
                              std::int32_t placingState) {
    const std::int32_t t = chargeTime(false);
    if (t == 0) {
        constexpr std::int32_t kPlainMoveKind = 1;
        waypoints.front().kind = kPlainMoveKind;
        return;
    }
    waitTimer.Start(t * 1000);
    SetState(placingState);
}
