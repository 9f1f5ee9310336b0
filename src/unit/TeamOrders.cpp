// What a team tells its men and its vehicle: boarding, stopping, the move
// to their spots, and where in its squad's line it goes.
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/JobScheduler.h"
#include "battle/Order.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kSameBackwardsMode = 7;

// On failure out keeps its old value, and ChooseDestinationInSquad relies on that by filling it
// beforehand.
bool GroundPointOfIndex(std::int32_t index, Vector3& out) {
    const MapLocation* location = gBattleMap != nullptr ? gBattleMap->locationGrid.AtIndex(index) : nullptr;
    if (location == nullptr) return false;
    location->GroundPoint(out, nullptr);
    return true;
}

}  // namespace

void Team::BoardNow(Vehicle* ride) {
    // Waypoints go before the check, so a refused boarding also ends the old movement and leaves
    // the team ready.
    ClearWaypoints();
    if (ride == nullptr || !ride->CanBoardNow()) {
        SetState(kReadyStatus);
        return;
    }
    MaybePlayVoiceCue(kBoardingCue, true, 1.0f);
    // A team in a squad has the squad's fire order cleared and keeps its own; a team without one
    // clears its own.
    if (squad != nullptr) {
        squad->fireOrder.type = FireOrder::kNone;
    } else {
        fireOrder.type = FireOrder::kNone;
    }
    std::vector<Soldier*> riders;
    for (Soldier* member : members) {
        // Men who already sit in a vehicle get no new seat, and casualties are left behind.
        if (member != nullptr && !member->casualty && member->vehicle == nullptr) riders.push_back(member);
    }
    const std::vector<Vehicle::SeatAssignment> seats = ride->AssignSeats(riders);
    ride->BeginLoading();
    vehicle = ride;
    ride->SetHatches(true);
    SetState(kBoarding);
    // Each man heads for the hatch his position is boarded by (once the
    // team boards, so that a man already there finds its vehicle assigned).
    for (const Vehicle::SeatAssignment& seat : seats) seat.soldier->GoToSeat(ride, ride->BoardingHatch(seat.position));
}

void Team::CollectSeats(std::set<std::int32_t>& seats) const {
    // The set is replaced, not added to. A negative seat index means no seat and is left out.
    seats.clear();
    for (const Soldier* member : members) {
        if (member != nullptr && member->IsSeated(false) && member->seatIndex >= 0) seats.insert(member->seatIndex);
    }
}

// A positive time is stored as the pause and keeps the waypoints; zero or less ends the pause and
// drops them. Both ways the planned route goes. A team without members, or with neither waypoints
// nor a squad, is left as it was.
void Team::SetRestTime(std::int32_t ms) {
    if (members.empty() || (waypoints.empty() && squad == nullptr)) return;
    if (ms > 0) {
        pause = ms;
    } else {
        pause = 0;
        ClearWaypoints();
    }
    // The job leaves the scheduler before the route is cleared, because a search that finished
    // later would append its result to the emptied route.
    if (gJobScheduler != nullptr) gJobScheduler->Remove(&routeJob);
    route.clear();
    // With a vehicle, cancelling its route is enough: the team's state and the men's orders stay
    // as they are.
    if (Vehicle* ride = GetVehicleOf(nullptr)) {
        ride->CancelRoute();
        return;
    }
    SetState(kReadyStatus);
    Order stop;
    stop.kind = kStopOrder;
    stop.issuer = Id();
    for (Soldier* member : members) {
        if (member != nullptr && !member->casualty) member->SetPendingOrder(stop);
    }
}

void Team::SendMembersToSpots() {
    Order move;
    move.kind = kTeamMoveOrder;
    move.issuer = Id();
    for (Soldier* member : members) {
        if (member != nullptr && !member->casualty) member->SetPendingOrder(move);
    }
}

// Returns false with destination unchanged if the location flag is off, the mode is 7, or there is
// no squad or member. Otherwise the answer is that of ChooseSquadLocation, which gets the facing
// worked out here.
bool Team::ChooseDestinationInSquad(std::int32_t& destination, bool useSquadWaypoint, bool locationFlag,
                                    std::int32_t mode, float facing) {
    if (!locationFlag || mode == kSameBackwardsMode || squad == nullptr || members.empty()) return false;
    // Exactly -1 means that no facing was given. Angles here run from 0 up to two pi, so the
    // marker cannot clash with a real one.
    if (facing == -1.0f) {
        Vector3 start(0.0f, 0.0f, 0.0f);
        bool haveStart = false;
        if (useSquadWaypoint && !squad->waypoints.empty()) {
            haveStart = squad->waypoints.back().GetPoint(false, start, false);
        }
        if (!haveStart) {
            if (Team* first = squad->GetFirstTeam()) first->GetCentre(start);
        }
        // End starts out equal to start, so an unknown destination index gives a zero delta and
        // facing 0.
        Vector3 end = start;
        GroundPointOfIndex(destination, end);
        const float dx = end.x - start.x;
        const float dy = end.y - start.y;
        facing = dx == 0.0f && dy == 0.0f ? 0.0f : std::atan2(dy, dx);
        // The arctangent is negative for the lower half circle: a delta of (0, -10) gives about
        // -1.57, which becomes about 4.71.
        if (facing < 0.0f) facing += kTwoPi;
        // Written as a negated range so that NaN, for which both comparisons fail, also ends as 0,
        // as does a sum that rounds up to two pi.
        if (!(facing >= 0.0f && facing < kTwoPi)) facing = 0.0f;
    }
    // The facing is passed on if the squad's waypoint is used or the squad has at most one. With
    // three waypoints and useSquadWaypoint false, -1 goes on instead.
    const float passed = useSquadWaypoint || squad->WaypointCount() <= 1 ? facing : -1.0f;
    return ChooseSquadLocation(destination, passed, useSquadWaypoint, true);
}
