// The squad's status machine: its step, the handlers of its statuses, the
// start of a waypoint by orders to its teams, bounding team by team, and the
// pause order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "unit/Squad.h"
#include "unit/SquadStatus.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;
constexpr std::uint32_t kSnapshotBytes = 512;
// A handler that keeps changing the status stops after this many passes in
// one step (the table's transitions settle in far fewer).
constexpr std::int32_t kMostHandlerPasses = 2 * kSquadStatusCount;
// Order kinds the squad gives or reads.
constexpr std::int32_t kMoveKind = 3;
constexpr std::int32_t kOverwatchBoundKind = 10;
constexpr std::int32_t kPlaceChargeKind = 12;
constexpr std::int32_t kBreachKind = 13;
constexpr std::int32_t kBoardKind = 14;
constexpr std::int32_t kMeasureKind = 15;
constexpr std::int32_t kStopOrder = 22;
// Movement mode of the waypoint kinds a squad moves by as a plain move.
constexpr std::int32_t kSameBackwardsMode = 8;
// Fire order types whose heading the end of a route faces.
constexpr std::int32_t kFaceType = 2;
constexpr std::int32_t kCountedFireType = 7;
// The boarding check's answers.
constexpr std::int32_t kCannotBoard = 0;
constexpr std::int32_t kWalkToVehicle = 2;
constexpr std::int32_t kBoardAtOnce = 3;

bool WorldRuns() { return gBattle != nullptr && gBattle->WorldMode() == kRunningWorld; }

// Without a host the battle counts as real time, so SetRestTime then stops the teams by order.
std::int32_t PlayModeNow() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->PlayMode() : PhasePlayMode::kRealTime;
}

// The facing is -1 unless the waypoint's fire order has one of these two types; only then does its
// heading go into the orders.
float FacingOf(const Waypoint& w) {
    return w.fireOrder.type == kFaceType || w.fireOrder.type == kCountedFireType ? w.fireOrder.heading : -1.0f;
}

std::int32_t MovementModeOf(std::int32_t kind) { return IsOrderKind(kind) ? GetOrderKindRow(kind).movementMode : 0; }

bool HasLiving(Team& team) { return team.CountSoldiers(true) > 0; }

// A timer nobody started (a squad read from a saved battle) still has the
// values it was made with: it is not running.
bool NeverStarted(const GameTimer& timer) { return timer.start == 0 && timer.due == 1 && timer.period == 1; }

}  // namespace

bool Squad::AcceptsState(std::int32_t id) const { return IsSquadStatus(id); }

// A squad without a fit leader first loses its order and route, then the common unit step runs,
// then the status handlers. Handlers repeat as long as they change the status, so a chain settles
// within one call: a squad to be disbanded becomes ready and gets the ready handler in the same
// step.
void Squad::Tick(std::uint32_t ms) {
    if (ms == 0) return;
    const Soldier* leader = GetSoldierLeader();
    const bool leaderless = leader == nullptr || leader->casualty;
    if (leaderless) {
        pendingOrder.kind = 0;
        ClearWaypoints();
        if (state != kReady) SetState(kReady);
    }
    Unit::Tick(ms);
    if (PlayModeNow() == PhasePlayMode::kNetwork && !NeverStarted(snapshotTimer) && snapshotTimer.IsDue()) {
        if (Battle::RecordsEvents()) {
            auto snapshot = std::make_unique<MemoryStream>(kSnapshotBytes);
            WriteState(*snapshot);
            snapshot->CutAndRewind();
            PostSquadStateEvent(Id(), GameTimeNow(), std::move(snapshot));
        }
        // The timer restarts even when events are not recorded, so a due snapshot is skipped then,
        // not kept for later.
        snapshotTimer.Restart(true);
    }
    for (std::int32_t pass = 0; pass < kMostHandlerPasses; ++pass) {
        const std::int32_t before = state;
        const SquadStatusRow& row = SquadStatusRowOf(before);
        // Statuses on handler 0 (none and ready) keep the hide toggle; the others clear it on each
        // pass. Placing a charge and breaching still read as hiding, because IsHiding falls back
        // on their table row.
        if (row.handler != 0) SetHide(false);
        switch (row.handler) {
            case 0:
                // The order of the tests matters: a leaderless squad starts nothing, a pending
                // order goes before the route, and while suppression exceeds cover the waypoints
                // stay but are not started.
                if (leaderless || StartPendingOrder() || waypoints.empty() || SuppressionExceedsCover()) break;
                StartRouteStep();
                break;
            case 1:
                if (!StartPendingOrder()) AdvanceWaypoint();
                break;
            case 2: {
                // Every team with living soldiers has measured its way.
                bool waiting = false;
                // A negative length alone does not hold the squad back: the team must also be
                // measuring or have the measuring order pending. One that is neither counts as
                // done, and its negative length sorts it behind the measured ones.
                for (Team* team : teams) {
                    if (team != nullptr && HasLiving(*team) && team->routeLength < 0.0f &&
                        (team->state == Team::kMeasuringRoute || team->pendingOrder.kind == kMeasureKind)) {
                        waiting = true;
                    }
                }
                if (waiting) break;
                boundList.clear();
                for (Team* team : teams) {
                    if (team != nullptr && HasLiving(*team)) boundList.push_back(team);
                }
                // The longest way goes first and equal lengths keep the squad's order: 40, 70, 40
                // gives 70, then the first 40, then the second.
                std::stable_sort(boundList.begin(), boundList.end(),
                                 [](const Team* a, const Team* b) { return a->routeLength > b->routeLength; });
                OrderNextBound();
                break;
            }
            case 3:
                if (!StartPendingOrder() && AllTeamsStopped()) OrderNextBound();
                break;
            case 4:
                StartPendingOrder();
                break;
            case 5:
                Disband(false);
                SetState(kReady);
                break;
            case 6: {
                Vehicle* ride = vehicle;
                if (ride == nullptr || (ride->status != 0 && ride->status != 1)) {
                    SetState(kReady);
                    break;
                }
                bool boarding = false;
                for (Team* team : teams) {
                    if (team != nullptr && team->GetAssignedVehicle(true, nullptr)) boarding = true;
                }
                if (boarding) break;
                // No team is still boarding here. Unless the squad now has this very vehicle, the
                // boarding came to nothing and the squad is ready again.
                if (GetVehicleOf(nullptr) != ride) {
                    SetState(kReady);
                    break;
                }
                Halt();
                const Unit* own = ride->commandingUnit;
                if (!crewsExposed && ride->type != nullptr && ride->type->hatchCount > 0 && own != nullptr &&
                    own->crewsExposed) {
                    ToggleHatchesOpen();
                }
                break;
            }
            case 7: {
                bool held = false;
                for (Team* team : teams) {
                    if (team != nullptr && team->RouteOnHold()) held = true;
                }
                if (!held) SetState(kReady);
                break;
            }
            case 8:
                if (BreachWaitDone([this](bool useCharge) { return BreachChargeTime(useCharge); })) {
                    SetState(kReady);
                    break;
                }
                StartPendingOrder();
                break;
            case 9:
                if (!ClearMinefieldStep(kReady)) StartPendingOrder();
                break;
            case 10:
                Disband(false);
                SetState(kHalted);
                break;
            default:
                break;
        }
        if (state == before) break;
    }
}

// Turns the front waypoint into orders for the teams and sets the status that follows their
// progress. During a pause, outside a running world or without waypoints it changes nothing, so
// the ready handler tries again on a later step. A plain move leaves the waypoint in the list;
// AdvanceWaypoint deals with it once the teams have stopped.
void Squad::StartRouteStep() {
    if (GetPause() != 0 || !WorldRuns() || waypoints.empty()) return;
    Waypoint& w = waypoints.front();
    const float facing = FacingOf(w);
    auto orderEveryTeam = [this](const Order& order) {
        for (Team* team : teams) {
            if (team != nullptr) team->SetPendingOrder(order);
        }
    };
    if (w.destinationIsLocation) {
        if (w.kind == kPlaceChargeKind) {
            StartPlacingCharge([this](bool useCharge) { return BreachChargeTime(useCharge); }, kPlacingCharge);
            return;
        }
        if (w.kind == kBreachKind) {
            SetState(kBreaching);
            return;
        }
        // With fewer than two teams nobody can cover the bound, so the waypoint falls through to
        // the plain move below, where the order gets kMoveKind in place of the bounding kind.
        if (w.kind == kOverwatchBoundKind && teams.size() >= 2) {
            // A team's last length is no answer for this route: each one
            // measures anew before the bounds are ordered.
            for (Team* team : teams) {
                if (team != nullptr) team->routeLength = -1.0f;
            }
            orderEveryTeam(Order(kMeasureKind, w.destination, facing));
            SetState(kMeasuringRoutes);
            return;
        }
        const std::int32_t mode = MovementModeOf(w.kind);
        if (mode < 2 || mode == kSameBackwardsMode) w.kind = kMoveKind;
        orderEveryTeam(Order(w.kind == kOverwatchBoundKind ? kMoveKind : w.kind, w.destination, facing));
        SetState(kMoving);
        return;
    }
    Vehicle* ride = w.vehicle;
    Team* first = GetFirstTeam();
    std::int32_t location = -1;
    // The first team's answer decides for the whole squad, and the call fills in the location for
    // the walk. Without a first team the squad cannot board and its route is dropped.
    const std::int32_t check = first != nullptr ? first->CheckBoardingDestination(ride, location) : kCannotBoard;
    switch (check) {
        case kWalkToVehicle: {
            if (location < 0 || !IsOrderKind(w.kind)) return;
            // Each team plans its way to the vehicle's boarding point.
            Order order(GetOrderKindRow(w.kind).pairedKind, location, facing);
            order.kind = w.kind;
            orderEveryTeam(order);
            // Waypoints after the vehicle are dropped; the front one stays for the moving status.
            waypoints.resize(1);
            SetState(kMoving);
            return;
        }
        case kBoardAtOnce: {
            Order order;
            order.kind = kBoardKind;
            order.issuer = Id();
            order.parameters.kind = kBoardKind;
            order.parameters.SetVehicleDestination(ride, w.destination);
            orderEveryTeam(order);
            // w refers to the front waypoint, so its destination has to be read before the list is
            // cleared. The vehicle pointer was copied out earlier and stays usable.
            ClearWaypoints();
            ride->BeginLoading();
            vehicle = ride;
            SetState(kBoarding);
            return;
        }
        case kCannotBoard:
            ClearWaypoints();
            return;
        default:
            return;
    }
}

// Sends the front team of boundList off and puts it at the back, so the teams take turns. With A,
// B, C the first call sends A toward C and leaves B, C, A; the next sends B toward A, the team
// that moved last.
void Squad::OrderNextBound() {
    std::erase_if(boundList, [this](Team* team) {
        return team == nullptr || team->squad != this || !HasLiving(*team);
    });
    if (waypoints.empty() || boundList.empty()) {
        boundList.clear();
        ClearWaypoints();
        SetState(kReady);
        return;
    }
    const Waypoint& w = waypoints.front();
    const float facing = FacingOf(w);
    if (boundList.size() == 1) {
        boundList.front()->SetPendingOrder(Order(kMoveKind, w.destination, facing));
        boundList.clear();
        SetState(kMoving);
        return;
    }
    Team* mover = boundList.front();
    Order bound(kOverwatchBoundKind, w.destination, facing);
    // The team it bounds toward: the list's last, where most of it stands.
    const MapLocation* cover = boundList.back()->GetMajorityLocation();
    bound.argument = cover != nullptr ? static_cast<std::int32_t>(cover->index) : w.destination;
    mover->SetPendingOrder(bound);
    boundList.erase(boundList.begin());
    boundList.push_back(mover);
    if (state != kBounding) SetState(kBounding);
}

// Counting pending moves matters within one Tick: the first bound sets kBounding, the next pass
// runs the bounding handler at once, and without that test a second team would be sent off before
// the first had moved.
bool Squad::AllTeamsStopped() {
    // A team given a move that it has not started yet counts as under way:
    // it starts on its own step, after the squad's.
    for (Team* team : teams) {
        if (team != nullptr && (team->IsMoving() || team->PendingOrderMoves())) return false;
    }
    return true;
}

void Squad::AdvanceWaypoint() {
    if (!AllTeamsStopped()) return;
    // The status change makes Tick run another pass, so the ready handler can start a remaining
    // waypoint in the same step.
    Unit::AdvanceWaypoint();
    SetState(kReady);
}

// A positive time pauses the squad and keeps its route; zero or less ends the pause and drops the
// route. With 5000 while bounding on foot, pause becomes 5000, the status ready, the teams stop,
// and StartRouteStep starts nothing until GetPause gives 0. Without teams or waypoints the call
// does nothing, so an earlier pause stays as it was.
void Squad::SetRestTime(std::int32_t ms) {
    if (teams.empty() || waypoints.empty()) return;
    if (ms >= 1) {
        pause = ms;
    } else {
        pause = 0;
        ClearWaypoints();
    }
    if (Vehicle* ride = GetVehicleOf(nullptr)) {
        ride->CancelRoute();
        return;
    }
    switch (SquadStatusRowOf(state).pauseClass) {
        case 1:
            SetState(kReady);
            break;
        case 2: {
            SetState(kReady);
            const std::int32_t mode = PlayModeNow();
            // In these modes, or when events are recorded, the teams stop by an order that they
            // take up on their own step; otherwise they are stopped directly.
            const bool byOrder =
                mode == PhasePlayMode::kRealTime || mode == PhasePlayMode::kNetwork || Battle::RecordsEvents();
            Order stop;
            stop.kind = kStopOrder;
            stop.issuer = Id();
            for (Team* team : teams) {
                if (team == nullptr) continue;
                if (byOrder) {
                    team->SetPendingOrder(stop);
                } else {
                    team->SetRestTime(0);
                }
            }
            break;
        }
        default:
            break;
    }
}

// Gives the shortest nonzero charge time among the teams, or 0 when no team has one. Times 0, 8000
// and 5000 give 5000; on a tie the earlier team wins, and 99999 or more is not picked. The teams
// are asked with false first, so that only the chosen one gets the call with true.
std::int32_t Squad::BreachChargeTime(bool useCharge) {
    std::int32_t best = 99999;
    Team* chosen = nullptr;
    for (Team* team : teams) {
        if (team == nullptr) continue;
        const std::int32_t t = team->ChargeTime(false);
        if (t != 0 && t < best) {
            best = t;
            chosen = team;
        }
    }
    if (chosen == nullptr) return 0;
    if (useCharge) chosen->ChargeTime(true);
    return best;
}

bool Squad::CanMove(bool allowPassengers) {
    return Unit::CanMove(allowPassengers) && SquadStatusRowOf(state).canMove;
}

bool Squad::InHaltStatus() { return SquadStatusRowOf(state).haltStatus; }

bool Squad::RouteOnHold() const { return SquadStatusRowOf(state).routeOnHold; }

// out is written only when the answer is true, so a caller must not rely on it after false.
bool Squad::GetAssignedVehicle(bool /*orderFlag*/, Vehicle** out) {
    if (!SquadStatusRowOf(state).vehicleAssigned) return false;
    if (out != nullptr) *out = vehicle;
    return true;
}

bool Squad::IsHiding(bool withLastWaypoint, bool* hiding) {
    if (Unit::IsHiding(withLastWaypoint, hiding)) return true;
    return SquadStatusRowOf(state).hiding;
}

