// The soldier's step: the update behaviour of his current action, run up to
// four times while the action keeps changing, and the checks that follow.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/TargetRef.h"
#include "model/SoldierAnimationSet.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Item.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kVehicleSeatUpdate = 44;
// Classes above this or below 0 are treated as class 0, which has no case of its own and runs the
// default branch of RunActionUpdate.
constexpr std::int32_t kLastUpdateClass = 45;
constexpr std::uint32_t kWaitBeforeWalkMs = 400;
constexpr float kMostTendingSuppression = 10.0f;
constexpr std::int32_t kTeamWaitStatus8 = 8;
constexpr std::int32_t kTeamWaitStatus9 = 9;

bool ActionTimerDue(const GameTimer& timer) { return timer.IsDue(); }

// Elapsed over the clip's whole length (0 when it has no length).
float ClipFraction(std::int32_t elapsed, std::int32_t remaining) {
    const std::int32_t whole = elapsed + remaining;
    // A clip without length counts as fully played, which also avoids dividing by zero. Otherwise
    // 300 ms elapsed with 700 ms remaining gives 0.3.
    return whole > 0 ? static_cast<float>(elapsed) / static_cast<float>(whole) : 1.0f;
}

}  // namespace

// Advances the figure first, then the action, then the values and checks that depend on the
// result, so that tests such as TurnDone and ClipDone see the figure as it stands after this step.
void Soldier::Tick(std::uint32_t ms) {
    finished = false;
    const auto updateClassOf = [](std::int32_t action) {
        if (!IsSoldierAction(action)) return 0;
        const std::int32_t c = kSoldierActions[action].updateClass;
        return c < 0 || c > kLastUpdateClass ? 0 : c;
    };
    if (ms == 0) {
        // A step of zero length still updates a soldier in a vehicle seat; all other update
        // classes and the later checks are skipped.
        if (updateClassOf(state) == kVehicleSeatUpdate) RunActionUpdate(ms);
        return;
    }
    const Vector3 before = position;
    // Where he stood at the start of the step: the fire of others leads
    // him by his move from there (TargetRef::GetVelocity).
    previousPosition = position;
    // A man on foot with crew position 0 or 99 whose first slot is empty brings the weapon from
    // the second slot forward, before the action update looks at weapons[0].
    if ((crewPosition == 99 || crewPosition == 0) && vehicle == nullptr && weapons[0] == nullptr &&
        weapons[1] != nullptr) {
        SwapWeapons(false);
    }
    AdvanceFigure(ms);
    // When an update changes the action, the new one is updated in the same step, so a finished
    // turn can lead straight on without losing a frame. The pass limit stops actions that keep
    // switching from looping forever.
    for (std::int32_t pass = 0; pass < kMostUpdatePasses; ++pass) {
        const std::int32_t action = state;
        RunActionUpdate(ms);
        if (state == action) break;
    }
    heightClass = HeightClass();
    const std::uint32_t frameStep = FrameStepMs();
    // Units per second over the frame step: 0.1 units in 50 ms gives 2.0. With a frame step of 0
    // the old velocity stays, which avoids a division by zero.
    if (frameStep > 0) velocity = (position - before) * (1000.0f / static_cast<float>(frameStep));
    UpdateFatigue();
    UpdateThreatLevel();
    if (aimTimer.IsDue()) {
        if (IsSoldierAction(state) && kSoldierActions[state].aiming != 0) NotifyTargetVehicle();
        // The timer restarts whether or not he is aiming, so the target vehicle is notified at
        // most once per interval.
        aimTimer.Restart(false);
    }
    CheckWeaponHolder(0);
    CheckWeaponHolder(1);
}

// Brings slot and weapon into agreement. A weapon without a holder is claimed, one held by another
// man is dropped from the slot, and one belonging to a vehicle is left alone.
void Soldier::CheckWeaponHolder(std::int32_t slot) {
    Weapon* weapon = weapons[slot];
    if (weapon == nullptr || weapon->holder == this || weapon->vehicle != nullptr) return;
    if (weapon->holder == nullptr) {
        weapon->SetHolder(this);
        return;
    }
    weapons[slot] = nullptr;
    // The slot's weapon has gone, so the motion command has to be built again.
    motionCommandRebuild = true;
}

// The case numbers are update classes from the action table, whereas the numbers given to
// SetAction are action ids; the two must not be mixed up. Several actions may share a class.
void Soldier::RunActionUpdate(std::uint32_t ms) {
    const std::int32_t c = IsSoldierAction(state) ? kSoldierActions[state].updateClass : 0;
    std::int32_t elapsed = 0;
    std::int32_t remaining = 0;
    switch (c < 0 || c > kLastUpdateClass ? 0 : c) {
        case 1:
            if (ActionTimerDue(actionTimer)) SetAction(kIdleAction);
            break;
        case 2:
            if (ActionTimerDue(actionTimer)) {
                if (RollCower()) {
                    StartCowerTimer(true);
                } else {
                    SetAction(kIdleAction);
                }
            }
            break;
        case 3: {
            // An order waiting to start comes before the walk and ends this update.
            if (StartPendingOrder()) break;
            Unit* unit = CommandingUnit();
            const std::int32_t pause = unit != nullptr ? unit->GetPause() : 0;
            // He walks on only after 400 ms in this state, with no pause from the commanding unit.
            // The way is checked last, so CheckWayBlocked runs only once the other conditions
            // hold.
            if (TimeElapsed(GameTimeNow(), stateTime) >= kWaitBeforeWalkMs && pause == 0 && !CheckWayBlocked()) {
                SetAction(13);
            }
            break;
        }
        case 4:
        case 5:
        case 6:
            // State 2 starts the route, and state 1 waits only as long as the request is still
            // queued. Any other case counts as failed: class 5 goes on to action 7, classes 4 and
            // 6 go idle.
            if (routeSearchState == 2) {
                if (c == 6) {
                    FollowLocationRoute();
                } else {
                    StartPath();
                }
            } else if (routeSearchState == 1 && IsQueued()) {
                // Still searching.
            } else if (c == 5) {
                SetAction(7);
            } else {
                GoIdle();
            }
            break;
        case 7:
            if (TurnDone()) SetAction(12);
            break;
        case 8:
            if (StartPendingOrder()) {
                // A new order replaces the engagement, so target and queued burst are dropped
                // together.
                ClearFireTarget();
            } else if (TurnDone() && !StartFireAction(false)) {
                GoIdle();
            }
            break;
        case 9:
            if (TurnDone()) GoIdle();
            break;
        case 10:
            if (!pathPoints.empty()) {
                CheckJump();
            } else {
                GoIdle();
            }
            break;
        case 11:
            WalkStep();
            break;
        case 12:
            if (JumpDone()) {
                // The time is recorded on landing, before the remaining path is resumed.
                lastJumpTime = GameTimeNow();
                if (!pathPoints.empty()) {
                    StartPath();
                } else {
                    GoIdle();
                }
            }
            break;
        case 13:
            if (StartPendingOrder()) {
                ClearFireTarget();
            } else if (!UpdateAiming()) {
                ClearFireTarget();
                const int r = RandomDraw();
                // For draws from 0 to 32767 the factor runs from 1.0 to 1.5, and an even second
                // draw inverts it. The wait of 2000 ms therefore varies from about 1333 to 3000
                // ms.
                float f = 1.0f + static_cast<float>(r) * 0.5f / 32767.0f;
                const int parity = RandomDraw();
                if (parity % 2 == 0) f = 1.0f / f;
                actionTimer.Start(static_cast<std::int32_t>(std::trunc(2000.0f * f)));
                SetAction(15);
            }
            break;
        case 14: {
            if (StartPendingOrder()) {
                ClearFireTarget();
                break;
            }
            const std::int32_t teamKind =
                team != nullptr ? team->target.kind : static_cast<std::int32_t>(TargetRef::kNone);
            // A man without a team counts as having no team target. A team target kind of
            // kFireAtWill or above ends the mortar fire, as does a lost weapon or target.
            if (weapons[0] == nullptr || teamKind >= TargetRef::kFireAtWill ||
                fireTarget.target.kind == TargetRef::kNone) {
                ClearFireTarget();
                SetAction(kIdleAction);
            } else if (ActionTimerDue(actionTimer)) {
                FireMortarRound();
            }
            break;
        }
        case 15:
            if (StartPendingOrder()) {
                ClearFireTarget();
            } else if (weapons[0] == nullptr) {
                ClearFireTarget();
                SetAction(kIdleAction);
            } else {
                FireWeapon();
            }
            break;
        case 16:
            // Nothing happens while he guides a missile; only afterwards is a reload tried, with
            // idle as the fallback.
            if (!IsGuidingMissile() && !StartReload()) SetAction(kIdleAction);
            break;
        case 17:
        case 18:
            if (ClipDone()) {
                // With reload kind 1 the first clip is the whole reload. Other kinds go on to clip
                // 3 and action 23, and class 18 always goes on to clip 4 and action 24.
                if (c == 17 && animationSet != nullptr && AnimationSetReloadKind(*animationSet) == 1) {
                    SetAction(kIdleAction);
                } else {
                    PlayActionClip(c == 17 ? 3 : 4);
                    SetAction(c == 17 ? 23 : 24);
                }
            }
            break;
        case 19:
            if (ClipDone()) {
                PlayHeavyClip(2);
                SetAction(26);
            }
            break;
        case 20:
            if (ClipDone(&elapsed, &remaining)) {
                PlayIdlePose();
                SetAction(27);
            } else {
                // The factor fills the progress early: it reaches 1.0 at about 36 percent of the
                // clip and is held there.
                reloadProgress = std::min(1.0f, 2.8f * ClipFraction(elapsed, remaining));
            }
            break;
        case 21: {
            // He waits with full progress until the partner has finished reloading, and gives up
            // if there is no partner.
            Soldier* partner = FindReloadPartner();
            if (partner == nullptr) {
                GoIdle();
            } else if (partner->IsReloading()) {
                reloadProgress = 1.0f;
            } else {
                PlayHeavyClip(3);
                SetAction(28);
            }
            break;
        }
        case 22:
            if (ClipDone(&elapsed, &remaining)) {
                reloadProgress = 0.0f;
                PlayHeavyClip(4);
                SetAction(29);
            } else {
                // The reverse course: progress stays at 1.0 until about 66 percent of the clip,
                // then falls to 0.
                reloadProgress = std::min(1.0f, 2.9f * (1.0f - ClipFraction(elapsed, remaining)));
            }
            break;
        case 23: {
            Soldier* gunner = nullptr;
            if (team != nullptr) {
                for (Soldier* member : team->members) {
                    if (member == nullptr || member == this || member->casualty) continue;
                    // The first fit team mate with crew position 0 or 99 and a ready weapon is
                    // taken as gunner. The search is repeated each update, so losing him sends
                    // this man idle.
                    if ((member->crewPosition == 0 || member->crewPosition == 99) && member->ReadyWeapon() != nullptr) {
                        gunner = member;
                        break;
                    }
                }
            }
            if (gunner == nullptr) {
                GoIdle();
            } else if (gunner->IsReadyToBeFed()) {
                PlayActionClip(12);
                SetAction(31);
            }
            break;
        }
        case 24:
        case 25:
        case 26:
            if (ClipDone()) {
                // Three consecutive classes share one step by their offset: class 25 plays clip 14
                // and enters action 33.
                PlayActionClip(13 + (c - 24));
                SetAction(32 + (c - 24));
            }
            break;
        case 27:
            if (ActionTimerDue(actionTimer)) SetAction(22);
            break;
        case 28:
        case 29:
            if (StartPendingOrder()) {
                ClearFireTarget();
            } else if (ClipDone()) {
                PlayActionClip(6);
                SetAction(37);
                // Class 29 passes true here and class 28 false; the rest of the throw is the same
                // for both.
                TakeGrenadeInHand(c == 29);
            }
            break;
        case 30:
            if (ClipDone()) {
                ThrowGrenade();
                PlayActionClip(7);
                SetAction(38);
            }
            break;
        case 31:
            // The transition clip has ended, so the action parked by SetAction now begins.
            if (ClipDone()) SetAction(actionAfterPostureChange);
            break;
        case 32:
            SettleCasualty();
            break;
        case 33:
            // A grenade still in his hand leaves it before he is settled or marked as a casualty.
            if (heldItem != nullptr) ThrowGrenade();
            if (vehicle != nullptr) SettleCasualty();
            // A casualtyTime of 0 means not yet marked, so the marking happens once. The wound
            // level is raised to at least 2 and never lowered.
            if (casualtyTime == 0) {
                casualtyTime = 1;
                casualty = true;
                woundLevel = std::max(woundLevel, 2);
            }
            break;
        case 34: {
            if (StartPendingOrder()) {
                chosenCasualty = nullptr;
                break;
            }
            Unit* unit = team;
            const float suppression = unit != nullptr ? unit->GetSuppression() : 0.0f;
            // Suppression is tested at each update, so tending can break off before its time is
            // up. Exactly 10 is still tolerated, and without a team it counts as 0.
            if (suppression > kMostTendingSuppression || chosenCasualty == nullptr || !chosenCasualty->active) {
                chosenCasualty = nullptr;
                SetAction(kIdleAction);
            } else if (ActionTimerDue(actionTimer)) {
                // The patient is treated only when the full time has run, and the reference is
                // cleared on each way out of tending so that it does not outlive the action.
                Soldier* patient = chosenCasualty;
                TreatPatient(*patient);
                patient->LeaveVehicleAsCasualty();
                chosenCasualty = nullptr;
                SetAction(kIdleAction);
            }
            break;
        }
        case 35:
            // Unlike the next class, this one does not look for a pending order; he stays until
            // the team leaves this status.
            if (team == nullptr || team->state != kTeamWaitStatus8) GoIdle();
            break;
        case 36:
            if (StartPendingOrder()) break;
            if (team == nullptr || team->state != kTeamWaitStatus9) GoIdle();
            break;
        case 37: {
            // While the mount is busy he simply waits. Once it is free he either starts a fire
            // action or drops the target and goes idle.
            if (!IsMountBusy() && !StartFireAction(false)) {
                fireTarget.target.kind = TargetRef::kNone;
                SetAction(kIdleAction);
            }
            break;
        }
        case 38:
            MortarLoadStep();
            break;
        case 39:
            MortarFireStep();
            break;
        case 40:
        case 41:
            if (ActionTimerDue(actionTimer)) {
                constexpr std::int32_t kCoveringEarsMs = 1403;
                PlayActionClip(c == 40 ? 10 : 11);
                SetAction(50);
                // The same timer that delayed the gesture now measures how long it is held.
                actionTimer.Start(kCoveringEarsMs);
            }
            break;
        case 42:
            if (StartPendingOrder()) break;
            if (ActionTimerDue(actionTimer)) SetAction(kIdleAction);
            break;
        case 43:
            if (ClipDone()) SetAction(kIdleAction);
            break;
        case 44:
            UpdateSeat(ms);
            break;
        case 45:
            if (ClipDone()) {
                // The next shot needs both a queued entry and a target; if either is missing the
                // burst ends.
                if (!burstQueue.empty() && fireTarget.target.kind != TargetRef::kNone) {
                    ContinueFiring();
                } else {
                    EndBurst();
                }
            }
            break;
        default:
            if (fireOnTheMove && !pathPoints.empty()) {
                SetAction(13);
            } else {
                UpdateIdle();
            }
            // The request holds for one update only, whether or not there was a path to use it on.
            fireOnTheMove = false;
            break;
    }
}
