// A unit's share of the per-step update: the pause, the periodic checks on
// their timers and the posting of its changed state.
#include <algorithm>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "turns/EventPosting.h"
#include "unit/MoraleStates.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;
constexpr std::int32_t kSnapshotPeriodMs = 60000;
// The fast move toward a map location.
constexpr std::int32_t kFastOrderKind = 1;

using PartPoster = void (*)(std::int32_t, std::uint32_t, const std::vector<std::uint8_t>&);
// The posting function of each replicated part, from kind 2 on.
constexpr PartPoster kPartPosters[Unit::kReplicatedParts] = {&PostUnitMoraleEvent, &PostUnitFireOrderEvent,
                                                             &PostUnitCommandLinkEvent, &PostUnitFormationEvent,
                                                             &PostUnitPauseEvent};

// Without a battle the world does not run, so the null test must come first.
bool WorldRuns() { return gBattle != nullptr && gBattle->WorldMode() == kRunningWorld; }

// A timer nobody started still has the values it was made with.
bool NeverStarted(const GameTimer& timer) { return timer.start == 0 && timer.due == 1 && timer.period == 1; }

// The timer restarts whether or not the work did anything, so a check that returns early still
// waits until its timer is due again.
template <class Work>
void RunWhenDue(GameTimer& timer, std::uint32_t now, Work work) {
    if (!timer.IsDue(now)) return;
    work();
    timer.Restart(true);
}

}  // namespace

// The periods are in milliseconds. Random phases keep units started together from running the same
// check in the same step.
void Unit::StartTimers() {
    commandLinkTimer.StartRandomPhase(4000);
    boardingTimer.StartRandomPhase(500);
    leaderLocationTimer.StartRandomPhase(5000);
    movementTimer.StartRandomPhase(500);
    evadeTimer.StartRandomPhase(6000);
    hatchTimer.StartRandomPhase(1000);
    fireOrderTimer.StartRandomPhase(4000);
    facingTimer.StartRandomPhase(3000);
}

void Unit::StartSnapshotTimer() { snapshotTimer.StartRandomPhase(kSnapshotPeriodMs); }

void Unit::PostPart(std::int32_t kind, std::uint32_t now) {
    // The table starts at the first replicated part, so kind 4 picks entry 2, the command link
    // poster. A kind outside 2 to 6 would index past the table.
    kPartPosters[kind - kFirstReplicatedPart](Id(), now, ReplicatedPart(kind));
    NotePostedPart(kind, now);
}

// The pause runs down first, then the timed checks run, and only then are changes posted, so what
// a check alters can go out in the same step.
void Unit::Tick(std::uint32_t ms) {
    // The sum is done in 64 bits because ms is unsigned: a pause of 30 less a step of 50 must give
    // -20, which is cut to 0, not wrap to a huge pause.
    if (pause > 0 && WorldRuns()) pause = std::max<std::int64_t>(0, static_cast<std::int64_t>(pause) - ms);

    const std::uint32_t now = GameTimeNow();
    // Both jobs share this timer, so a change to its 500 ms period also changes how often the
    // command link is refreshed.
    RunWhenDue(boardingTimer, now, [this] {
        CheckBoarding();
        UpdateCommandLink();
    });
    RunWhenDue(evadeTimer, now, [this] { CheckEvade(); });
    RunWhenDue(hatchTimer, now, [this] { CloseHatchesUnderFire(); });
    RunWhenDue(fireOrderTimer, now, [this] { KeepFireOrder(); });
    RunWhenDue(leaderLocationTimer, now, [this] { CheckLeaderLocation(); });
    RunWhenDue(movementTimer, now, [this] { FallBackMovementMode(); });
    RunWhenDue(facingTimer, now, [this] { CheckFacing(); });

    if (!Battle::RecordsEvents()) return;
    BattleHost* host = GetBattleHost();
    // True for a unit of this machine's own side in network play. It selects other intervals for
    // morale and links, and keeps fire orders and pauses from being sent.
    const bool local =
        host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork && identity.side == host->LocalSide();
    // The age means something only after a first posting, so the conditions below test ever before
    // since.
    const auto since = [this, now](std::int32_t kind) { return now - postedTimes_[kind - kFirstReplicatedPart]; };
    const auto ever = [this](std::int32_t kind) { return postedEver_[kind - kFirstReplicatedPart]; };

    constexpr std::int32_t kMorale = 2, kFire = 3, kLinks = 4, kNode = 5, kPause = 6;
    if (PartChangedSincePosted(kMorale) &&
        (!ever(kMorale) || since(kMorale) >= (local ? kLocalMoraleInterval : kMoraleInterval))) {
        PostPart(kMorale, now);
    }
    if ((!ever(kFire) || since(kFire) >= kFireOrderInterval) && PartChangedSincePosted(kFire)) {
        if (local) {
            // Only noted, as PostPart would after sending, but with no message.
            NotePostedPart(kFire, now);
        } else {
            PostPart(kFire, now);
        }
    }
    if ((!ever(kLinks) || since(kLinks) >= (local ? kLocalCommandLinkInterval : kCommandLinkInterval)) &&
        PartChangedSincePosted(kLinks)) {
        PostPart(kLinks, now);
    }
    // The first posting goes out even if nothing changed, and later changes wait for no interval,
    // unlike the other parts.
    if (!ever(kNode) || PartChangedSincePosted(kNode)) PostPart(kNode, now);
    if (PartChangedSincePosted(kPause) && (!ever(kPause) || since(kPause) >= kPauseInterval)) {
        if (local) {
            NotePostedPart(kPause, now);
        } else {
            PostPart(kPause, now);
        }
    }
}

void Unit::CheckBoarding() {
    // Boarding is for a unit that has somewhere to go but stands still with neither a hold nor a
    // pause to explain it.
    if (waypoints.empty() || !InHaltStatus() || RouteOnHold() || GetPause() != 0) return;
    Vehicle* ride = GetVehicleOf(nullptr);
    if (ride == nullptr) return;
    const Unit* own = ride->commandingUnit;
    // A vehicle whose commanding unit has a route free to run is left alone. If that unit is this
    // one, the tests above already make this true.
    if (own != nullptr && !own->waypoints.empty() && !own->RouteOnHold()) return;
    float bearing = 0.0f;
    // Only the answer counts; the bearing is not used.
    if (ride->MainGunBearing(bearing)) return;
    if (!ride->BelongsToUnit(this, false)) BoardVehicle(ride, false);
}

void Unit::CheckLeaderLocation() {
    // The waypoint added below also ends these checks until the route is empty again.
    if (!waypoints.empty()) return;
    Soldier* leader = GetSoldierLeader();
    if (leader == nullptr || leader->casualty) return;
    const MapLocation* location = leader->CachedLocation();
    if (location == nullptr || location->type != kStoreyTerrainType || location->building == nullptr) return;
    const std::int32_t level = location->StoreyIndex();
    // With a storeyCount of 2, levels 0 and 1 stay and level 2 is sent down. Index 0 is excluded
    // because the destination is the index less one.
    if (level < 1 || level < location->building->storeyCount || location->index == 0) return;
    Waypoint down;
    down.kind = kFastOrderKind;
    down.userSet = false;
    down.facing = -1.0f;
    down.pause = 0;
    down.SetLocationDestination(static_cast<std::int32_t>(location->index) - 1);
    AddWaypoint(down);
}

void Unit::CheckEvade() {
    const MoraleStateRow& row = MoraleStateAt(GetMoraleState());
    const bool canMove = row.canMove != 0;
    const bool evadeFaster = row.evadeClass != 0;
    // A unit that can move evades only from suppression 100 up; one whose morale forbids moving
    // goes on at any suppression.
    if (canMove && GetSuppression() < 100.0f) return;
    // A route the unit was not given by the user is left to finish, while a user's route does not
    // prevent evading.
    if (!waypoints.empty() && !waypoints.front().userSet) return;
    if (RouteOnHold() || GetAssignedVehicle(false, nullptr) || IsHaulingHeavyWeapon()) return;
    const Soldier* leader = GetSoldierLeader();
    if (leader == nullptr || leader->casualty) return;
    bool split = false;
    // The split flag counts even when no vehicle is returned.
    if (GetVehicleOf(&split) != nullptr || split) return;
    const bool moving = IsMoving();
    // A halted unit with evadeClass 0 passes 1 and true; a moving one passes 2 and false.
    Evade(nullptr, false, false, moving || evadeFaster ? 2 : 1, !moving, canMove);
}

void Unit::FallBackMovementMode() {
    if (waypoints.empty()) return;
    if (!waitTimer.IsDue(GameTimeNow()) && !(waitTimer.enabled && NeverStarted(waitTimer))) return;
    Waypoint& waypoint = waypoints.front();
    if (!IsOrderKind(waypoint.kind)) return;
    const std::int32_t mode = GetOrderKindRow(waypoint.kind).movementMode;
    // The mode indexes kMovementModes next, so it must be in range.
    if (mode < 0 || mode >= kMovementModeCount) return;
    const MovementModeRow& row = kMovementModes[mode];
    // Keeps the order's toVehicle setting while changing its mode. If no order kind fits, the
    // waypoint stays as it is.
    const auto fallTo = [&waypoint](std::int32_t to) {
        const std::int32_t kind = FindOrderKind(to, GetOrderKindRow(waypoint.kind).toVehicle);
        if (kind != 0) waypoint.kind = kind;
    };
    const std::int32_t fatigue = GetFatigueLevel();
    if (fatigue > row.maxFatigue) {
        if (row.tiredFallback == kRestInstead) {
            SetRestTime(kTiredRestMs);
        } else if (!IsHaulingHeavyWeapon()) {
            fallTo(row.tiredFallback);
        }
    }
    // This still uses the row of the mode held on entry, so a suppressed unit can replace the
    // fallback that tiredness just chose.
    if (GetSuppression() > row.suppressionLimit && !IsHaulingHeavyWeapon()) {
        // The fallback must itself bear the present fatigue: at fatigue 3, a mode with maxFatigue
        // 2 is passed over, and mode 2 is tried only if the row has slowDown set.
        if (kMovementModes[row.suppressedFallback].maxFatigue >= fatigue) {
            fallTo(row.suppressedFallback);
        } else if (row.slowDown) {
            fallTo(2);
        }
    }
}
