// The team's status machine: its step, the handlers of its statuses, what
// entering a status does, and the start of an order and of a waypoint.
#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/JobScheduler.h"
#include "battle/OrderKinds.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "unit/MovementModes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/TeamStatus.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// StartRouteStep compares the battle's world mode with this value and starts no route step in any
// other mode.
constexpr std::int32_t kRunningWorld = 2;
// A status handler that keeps changing the status stops after this many
// passes in one step (the table's transitions settle in far fewer).
constexpr std::int32_t kMostHandlerPasses = 2 * kTeamStatusCount;
constexpr std::int32_t kPlaceChargeKind = 12;
constexpr std::int32_t kBreachKind = 13;
constexpr std::int32_t kBoardKind = 14;
constexpr std::int32_t kMeasureKind = 15;
constexpr std::int32_t kOverwatchBoundKind = 10;
// The fire order types whose heading the end of a route faces.
constexpr std::int32_t kFaceType = 2;
constexpr std::int32_t kCountedFireType = 7;
// The boarding check's answers.
constexpr std::int32_t kWalkToVehicle = 2;
constexpr std::int32_t kBoardAtOnce = 3;
constexpr std::int32_t kCannotBoard = 0;

// A kind outside the order table gives mode 0, the same answer as an order without movement, so
// callers need no check of their own.
std::int32_t MovementModeOfKind(std::int32_t kind) {
    return IsOrderKind(kind) ? GetOrderKindRow(kind).movementMode : 0;
}

bool FacingType(const FireOrder& order) { return order.type == kFaceType || order.type == kCountedFireType; }

}  // namespace

// Ids 0 to 16 pass, while -1 and 17 are refused.
bool Team::AcceptsState(std::int32_t id) const { return IsTeamStatus(id); }

// False both without a mount and with a destroyed one, so callers that mean "destroyed" test
// crewedMount for null first.
bool Team::MountAlive() const { return crewedMount != nullptr && crewedMount->IsAlive(); }

// Runs handlers until one leaves the status unchanged, so several transitions can settle in one
// step. For example, a squadless moving team that has arrived and has another location waypoint
// goes to ready in pass one and to planning route in pass two, then waits for the search in pass
// three.
void Team::Tick(std::uint32_t ms) {
    if (ms == 0) return;
    const Soldier* leader = GetSoldierLeader();
    const bool leaderless = members.empty() || leader == nullptr || leader->casualty;
    // Without a living leader, the pending order and the route are dropped and the team is forced
    // to ready before any handler runs. The ready handler then returns at once, so nothing
    // restarts in this step.
    if (leaderless) {
        pendingOrder.kind = 0;
        ClearWaypoints();
        routeLength = 0.0f;
        if (state != kReadyStatus) SetState(kReadyStatus);
    }
    ServeTimers();
    // A team in a squad skips the base step here.
    if (squad == nullptr) Unit::Tick(ms);
    for (std::int32_t pass = 0; pass < kMostHandlerPasses; ++pass) {
        const std::int32_t before = state;
        RunStatusHandler(TeamStatusRowOf(before).handler, leaderless);
        if (state == before) break;
        // Checked after each change a handler makes, so passing briefly through a status that ends
        // hiding is enough to end it.
        if (TeamStatusRowOf(state).clearsHide) SetHide(false);
    }
}

void Team::OnStateChanged(std::int32_t /*oldState*/, std::int32_t newState) {
    // A ready team carries out no order: one it was given (a squad's move,
    // measure or bound) is over, and no longer counts it as moving.
    if (newState == kReadyStatus) currentOrder.kind = 0;
    // Looks up the work tied to entering the new status. The handlers rely on it having been done,
    // above all on the search job being marked as waiting.
    switch (TeamStatusRowOf(newState).entryClass) {
        case 1:
            // The heading is taken from the first waypoint before the search starts; -1 means that
            // no facing is asked for.
            endFacing = !waypoints.empty() && FacingType(waypoints.front().fireOrder)
                            ? waypoints.front().fireOrder.heading
                            : -1.0f;
            routeLength = -1.0f;
            route.clear();
            [[fallthrough]];
        // Extending a bound enters here directly, so the route found so far is kept and the search
        // can go on from its end.
        case 2:
            // Status 1 means the search is outstanding and 2 that it is done. With no scheduler
            // the job is not added here, and the route handlers give up unless it already counts
            // as queued.
            routeJob.status = 1;
            if (gJobScheduler != nullptr) gJobScheduler->Add(&routeJob);
            break;
        case 3:
            BeginSetUp();
            break;
        case 4:
            BeginPackUp();
            break;
        default:
            break;
    }
}

void Team::RunStatusHandler(std::int32_t handler, bool leaderless) {
    switch (handler) {
        case 0: {
            // The order of the tests matters: a pending order is started before suppression is
            // looked at, so suppression holds back only what follows.
            if (leaderless || StartPendingOrder() || SuppressionExceedsCover()) return;
            // A squad's team that becomes ready with a route still stored sets off along it. This
            // is how a team leaves its wait for the squad, and why a finished route must be
            // cleared before the team turns ready.
            if (squad != nullptr && !route.empty()) {
                AssignSpots(true, false, nullptr, false);
                SendMembersToSpots();
                SetState(kMoving);
                return;
            }
            // Weapon work is considered only when there is nowhere left to go: setting up first,
            // then packing, then the set-up asked for on arrival.
            if (waypoints.empty()) {
                const std::int32_t need = WeaponSetUpNeed();
                if (need == 1 || need == 2) {
                    SetState(kSettingUpWeapon);
                } else if (!IsDeploySet() && WeaponMoveReadiness() == 2) {
                    SetState(kPackingWeapon);
                } else if (setUpWeaponWhenIdle) {
                    OrderWeaponSetUp(false);
                }
                return;
            }
            // A squad's team does not start its own waypoints from here; its route step is started
            // by OnOrderStarted.
            if (squad != nullptr) return;
            // A weapon nobody holds stands emplaced while its mount lives.
            if (crewedMount != nullptr && crewedMount->GetWeapon().holder == nullptr && MountAlive()) return;
            StartRouteStep();
            return;
        }
        case 1:
            FinishRouteHandler(false);
            return;
        case 4:
            FinishRouteHandler(true);
            return;
        case 2:
            if (routeJob.status != 2) {
                FailRouteHandler();
                return;
            }
            MeasureRoute();
            return;
        case 3:
            // The first half of a bound is found; the new status queues a second search, and
            // handler 1 then sends the team along the joined route.
            if (routeJob.status == 2) {
                SetState(kExtendingBound);
            } else {
                FailRouteHandler();
            }
            return;
        case 5:
            if (!StartPendingOrder()) AdvanceWaypoint();
            return;
        case 6:
            // A destroyed mount ends the set-up before anything else. Orders and waypoints come
            // ahead of the timer, so they can interrupt a set-up that is still running.
            if (crewedMount != nullptr && !MountAlive()) {
                SetState(kReadyStatus);
            } else if (StartPendingOrder()) {
                PackUpHeavyWeapon(false, false);
            } else if (!waypoints.empty() && squad == nullptr) {
                PackUpHeavyWeapon(true, false);
            } else if (setUpWeaponWhenIdle) {
                OrderWeaponSetUp(true);
            } else if (weaponTimer.IsDue()) {
                SetState(kReadyStatus);
            }
            return;
        case 7:
            // Unlike the set-up, packing does not look at pending orders: it runs until its timer
            // is due or the mount is lost.
            if (crewedMount != nullptr && !MountAlive()) {
                SetState(kReadyStatus);
            } else if (weaponTimer.IsDue()) {
                FinishPackUp(true);
            }
            return;
        case 8:
            // Halting discards the old route, so a squad's team that later turns ready does not
            // resume it.
            route.clear();
            StartPendingOrder();
            return;
        case 9:
            TickBoarding();
            return;
        case 10:
            if (GetVehicleOf(nullptr) == nullptr) {
                SetState(kReadyStatus);
            } else if (squad == nullptr || !squad->GetAssignedVehicle(true, nullptr)) {
                Halt();
            }
            return;
        case 11:
            // Waits until no living member is still linked to a vehicle. Casualties are skipped,
            // or one left aboard would hold the team here.
            for (const Soldier* member : members) {
                if (member != nullptr && !member->casualty && member->vehicle != nullptr) return;
            }
            SetState(squad != nullptr ? kAwaitingSquad : kReadyStatus);
            return;
        case 12:
            // Once the hold is lifted, ready status picks up the stored route, if there is one.
            if (squad != nullptr && squad->RouteOnHold()) return;
            SetState(kReadyStatus);
            return;
        case 13:
            // The wait is tested first, so a pending order is looked at only while the wait is
            // unfinished.
            if (BreachWaitDone([this](bool useCharge) { return ChargeTime(useCharge); })) {
                SetState(kReadyStatus);
                return;
            }
            StartPendingOrder();
            return;
        case 14:
            if (!ClearMinefieldStep(kReadyStatus)) StartPendingOrder();
            return;
        default:
            return;
    }
}

// Shared by the plain search and the approach to a vehicle; only the latter drops the last entry.
// A route of five entries becomes four, while one of two stays whole, so the team always keeps
// something to follow.
void Team::FinishRouteHandler(bool dropLastOfThree) {
    if (routeJob.status != 2) {
        FailRouteHandler();
        return;
    }
    if (route.empty()) {
        SetState(kReadyStatus);
        return;
    }
    if (dropLastOfThree && route.size() >= 3) route.pop_back();
    AssignSpots(true, false, nullptr, false);
    SendMembersToSpots();
    SetState(kMoving);
}

void Team::FailRouteHandler() {
    // A job that is still queued is only unfinished, so the team waits and asks again next step.
    // Otherwise the search has failed, and the waypoints go too, since a squadless team would
    // search for them again at once.
    if (routeJob.status != 0 && routeJob.IsQueued()) return;
    ClearWaypoints();
    SetState(kReadyStatus);
}

// Polled each step while boarding. It gives up if the vehicle leaves statuses 0 and 1 or the squad
// is no longer planning its way to the vehicle.
void Team::TickBoarding() {
    Vehicle* ride = vehicle;
    const bool inAction = ride != nullptr && (ride->status == 0 || ride->status == 1);
    if (!inAction || (squad != nullptr && squad->state != kPlanningToVehicle)) {
        SetState(kReadyStatus);
        return;
    }
    for (const Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        // Seated by the wider test but not by the stricter one means a man is still getting in.
        // One such man, or one with no vehicle yet, keeps the whole team waiting.
        const bool stillBoarding = member->IsSeated(true) && !member->IsSeated(false);
        if (stillBoarding || member->vehicle == nullptr) return;
    }
    if (GetVehicleOf(nullptr) == nullptr) {
        SetState(kReadyStatus);
        return;
    }
    if (squad != nullptr) {
        SetState(kMounted);
        return;
    }
    Halt();
    const Unit* own = ride->commandingUnit;
    // The hatches are toggled only when the vehicle's own unit has its crew exposed and this team
    // does not, so the toggle can only bring the two into line.
    if (!crewsExposed && ride->type != nullptr && ride->type->hatchCount > 0 && own != nullptr &&
        own->crewsExposed) {
        ToggleHatchesOpen();
    }
}

bool Team::OnOrderStarted() {
    const std::int32_t mode = MovementModeOfKind(currentOrder.kind);
    if (mode != 0 && mode != 1) {
        // Works on a copy, so a destination chosen below leaves the order's own parameters as they
        // were given.
        Waypoint waypoint = currentOrder.parameters;
        // The team picks its own place when the squad has a single waypoint or the mode's flag
        // asks for it. With three waypoints and the flag clear, it keeps the destination it was
        // given.
        if (squad != nullptr && mode < kMovementModeCount &&
            (squad->WaypointCount() == 1 || kMovementModes[mode].flags[1])) {
            const float facing = FacingType(waypoint.fireOrder) ? waypoint.fireOrder.heading : -1.0f;
            std::int32_t destination = waypoint.destination;
            if (ChooseDestinationInSquad(destination, false, waypoint.destinationIsLocation, mode, facing)) {
                waypoint.SetLocationDestination(destination);
            }
        }
        ClearWaypoints();
        AddWaypoint(waypoint);
        StartRouteStep();
        return true;
    }
    switch (currentOrder.kind) {
        case kBoardKind:
            BoardNow(currentOrder.parameters.vehicle);
            break;
        case kMeasureKind:
            ClearWaypoints();
            AddWaypoint(currentOrder.parameters);
            SetState(kMeasuringRoute);
            break;
        case kStopOrder:
            SetRestTime(0);
            break;
        default:
            break;
    }
    return true;
}

// Acts on the first waypoint only. Where it returns without changing the status, the waypoint
// stays, and a squadless ready team tries again next step.
void Team::StartRouteStep() {
    if (GetPause() != 0 || gBattle == nullptr || gBattle->WorldMode() != kRunningWorld) return;
    const std::int32_t readiness = WeaponMoveReadiness();
    if (readiness == 2) {
        SetState(kPackingWeapon);
        // The status is read back because the change may not have held; in that case the step goes
        // on with the waypoint.
        if (state == kPackingWeapon) return;
    }
    if (waypoints.empty()) return;
    Waypoint& first = waypoints.front();
    if (first.kind == kPlaceChargeKind) {
        StartPlacingCharge([this](bool useCharge) { return ChargeTime(useCharge); }, kPlacingCharge);
        return;
    }
    if (first.kind == kBreachKind) {
        SetState(kBreaching);
        return;
    }
    if (first.destinationIsLocation) {
        // Readiness 1 needs no packing status: the weapon is packed on the spot and planning
        // starts in the same call.
        if (readiness == 1) PackWeaponNow();
        if (squad == nullptr) {
            SetState(kPlanningRoute);
        } else if (IsOrderKind(currentOrder.kind) && GetOrderKindRow(currentOrder.kind).toVehicle) {
            SetState(kPlanningToVehicle);
        } else {
            SetState(currentOrder.kind == kOverwatchBoundKind ? kPlanningBound : kPlanningRoute);
        }
        return;
    }
    if (!IsOrderKind(first.kind) || !GetOrderKindRow(first.kind).toVehicle) {
        // A waypoint with neither a location nor a vehicle kind cannot be followed. The status
        // does not change, so the next one waits for a later step.
        DeleteWaypoint(0);
        return;
    }
    Vehicle* ride = first.vehicle;
    std::int32_t location = -1;
    switch (CheckBoardingDestination(ride, location)) {
        case kWalkToVehicle: {
            if (location < 0) return;
            // Read before the list changes, as inserting in front may move the element that first
            // refers to.
            const std::int32_t kind = GetOrderKindRow(first.kind).pairedKind;
            // Everything after the boarding waypoint is dropped, then the approach goes in front.
            // The list becomes approach, then board, so boarding is checked again once the walk is
            // done.
            waypoints.resize(1);
            Waypoint approach;
            approach.kind = kind;
            approach.userSet = true;
            approach.pause = 0;
            approach.facing = -1.0f;
            approach.SetLocationDestination(location);
            approach.fireOrder.type = 0;
            PrependWaypoint(approach);
            SetState(kPlanningToVehicle);
            return;
        }
        case kBoardAtOnce:
            BoardNow(ride);
            return;
        case kCannotBoard:
            ClearWaypoints();
            return;
        default:
            return;
    }
}

// Called each step while moving; nothing happens until no member is occupied.
void Team::AdvanceWaypoint() {
    for (const Soldier* member : members) {
        if (member != nullptr && member->IsOccupied()) return;
    }
    const Weapon* heavy = GetFirstReadyWeapon();
    if (squad == nullptr) {
        Unit::AdvanceWaypoint();
        // At the route's end the deploy toggle stays only for a heavy weapon
        // that may stand where the team stands.
        if (waypoints.empty() && deployToggle) {
            const MapLocation* here = GetMajorityLocation();
            if (heavy == nullptr || (here != nullptr && here->CrewWeaponAccess(*heavy) == 0)) deployToggle = false;
        }
    }
    MakeTimersDue();
    std::int32_t living = 0;
    for (const Soldier* member : members) {
        if (member != nullptr && !member->casualty) ++living;
    }
    // One man left is not enough to ask for a set-up; the ready handler acts on this flag when no
    // waypoints remain.
    if (living >= 2 && heavy != nullptr) setUpWeaponWhenIdle = true;
    route.clear();
    SetState(kReadyStatus);
}

void Team::MakeTimersDue() {
    const auto now = static_cast<std::int32_t>(GameTimeNow());
    contactTimer.due = now;
    contactShareTimer.due = now;
}

// Waypoints or a movement order count even while the team stands, so a team packing its weapon
// before a route is already moving.
bool Team::IsMoving() {
    return TeamStatusRowOf(state).moving || !waypoints.empty() || MovementModeOfKind(currentOrder.kind) != 0;
}

bool Team::CanMove(bool squadFlag) {
    if (squadFlag && squad != nullptr) return false;
    return Unit::CanMove(true) && TeamStatusRowOf(state).canMove;
}

bool Team::InHaltStatus() { return TeamStatusRowOf(state).haltStatus; }

bool Team::RouteOnHold() const { return TeamStatusRowOf(state).routeOnHold; }

bool Team::GetAssignedVehicle(bool orderFlag, Vehicle** out) {
    const TeamStatusRow& row = TeamStatusRowOf(state);
    // Boarding answers yes by its status alone. With orderFlag, a vehicle order counts as well,
    // but not in the halt statuses 10 to 13.
    if (row.vehicleAssigned || (orderFlag && !row.haltStatus && HasVehicleOrder())) {
        if (out != nullptr) *out = vehicle;
        return true;
    }
    return false;
}

// The squad's answer replaces the team's own. Otherwise the base answer comes first and the status
// last: placing a charge and breaching count as hiding although entering them switches the toggle
// off.
bool Team::IsHiding(bool withLastWaypoint, bool* hiding) {
    if (squad != nullptr) return squad->IsHiding(withLastWaypoint, hiding);
    if (Unit::IsHiding(withLastWaypoint, hiding)) return true;
    if (hiding != nullptr) *hiding = false;
    return TeamStatusRowOf(state).hiding;
}
