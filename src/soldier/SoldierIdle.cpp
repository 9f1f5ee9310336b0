// The idle soldier's update and the decisions of his thought that are not
// about targets: his chatter and posture check, cowering, the turn to his
// unit's order facing, the weapon check, and the position check that keeps
// him with his team, on a spot of his own and on the floor of his storey.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierSounds.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kBattleStage = 0;
constexpr std::int32_t kNoCrewPosition = 99;
constexpr std::int32_t kHolderPosition = 0;
constexpr std::int32_t kSeatAction = 51;
constexpr std::int32_t kTurnAction = 11;
constexpr std::int32_t kProne = 2;
constexpr std::int32_t kMortarCategory = 2;
// The chatter: a chance of 1.2e-6 a millisecond of the step, never while
// his team's suppression is 2 or more.
constexpr std::int32_t kChatterCue = 141;
constexpr float kChatterChancePerMs = 1.2e-6f;
constexpr float kChatterSuppressionLimit = 2.0f;
// The cower period and its shares.
constexpr std::int32_t kCowerPeriodColumn = 1;
constexpr float kCowerSpread = 0.5f;
constexpr float kCowerShare = 0.4f;
// The order facing: 20 degrees of tolerance, a spot beyond 0.6 m walked to,
// a turn spread over 16 degrees (one 15-bit draw) about the facing.
constexpr float kFacingTolerance = 0.34906584f;
constexpr float kSpotReachSquared = 0.36f;
constexpr float kTurnSpreadPerDraw = 8.52237463e-06f;
constexpr float kTurnSpreadHalf = 0.139626339f;
// The storey floor: his level is found 0.02 m up (and 0.01 of a storey);
// he stands off the floor beyond 0.02 m.
constexpr float kFloorLookUp = 0.02f;
constexpr float kLevelLookUp = 0.01f;
constexpr float kFloorTolerance = 0.02f;

// Without a battle this counts as the battle stage.
bool InBattleStage() { return gBattle == nullptr || gBattle->PhaseStage() == kBattleStage; }

}  // namespace

// Runs one idle step. A seated man is dealt with first, then boarding, then a queued follow-up or
// a thought; chatter and the posture check come last and only if he is still idle.
void Soldier::UpdateIdle() {
    // Slot 1 is the one ChooseWeapon compares with the primary, so a weapon in slot 2 moves up
    // when slot 1 is empty.
    if (weapons[1] == nullptr && weapons[2] != nullptr) {
        weapons[1] = weapons[2];
        weapons[2] = nullptr;
    }
    pathPoints.clear();
    if (vehicle != nullptr) {
        // A man who has a vehicle but no position in it leaves it; otherwise he takes the seat
        // action. Neither case goes on to think here.
        if (vehicle->FindPositionOf(this) == nullptr) {
            LeaveVehicleInPlace();
        } else {
            SetAction(kSeatAction);
        }
        return;
    }
    DropVehicleWeapons();
    Unit* commander = CommandingUnit();
    // He boards only when nothing else is pending: no follow-up of his own and no waypoints of the
    // commanding unit, whose vehicle must also be reported as split.
    if (team != nullptr && team->GetAssignedVehicle(true, nullptr) && followUp == 0 && commander != nullptr &&
        commander->WaypointCount() == 0) {
        bool split = false;
        commander->GetVehicleOf(&split);
        if (split) {
            BoardAssignedVehicle();
            return;
        }
    }
    if (!RunFollowUp()) IdleThink();
    // The follow-up or the thought may have started another action, which chatter or a new posture
    // must not disturb.
    if (state != kIdleAction) return;

    // The draw is taken every step, whatever the suppression.
    const float chatter = RandomUniform();
    // The chance grows with the step, so the rate in time does not depend on the frame rate: a 50
    // ms step gives 0.00006.
    if (chatter < kChatterChancePerMs * static_cast<float>(FrameStepMs()) && team != nullptr &&
        team->GetSuppression() < kChatterSuppressionLimit) {
        PlaySoldierSpeech(kChatterCue, *this, 0, false, false);
    }
    // The initiative is tried only when the timer is due. If it acts, the timer is not restarted
    // here, so the posture check is put off, not skipped.
    if (!postureCheckTimer.IsDue() || IdleInitiative()) return;
    postureCheckTimer.Restart(false);
    const std::int32_t chosen = team != nullptr && team->IsHiding(true) ? kProne : ChoosePosture();
    if (chosen == posture) {
        if (InNetworkPlay()) PlayIdlePose();
        return;
    }
    SetAction(kIdleAction, chosen);
}

void Soldier::StartCowerTimer(bool randomise) {
    // The period comes from his experience. Without randomise the share is fixed: a period of 5000
    // gives 2000.
    const float period = ExperienceValue(experience, kCowerPeriodColumn);
    const float share = randomise ? RandomFactor(kCowerSpread) : kCowerShare;
    actionTimer.Start(static_cast<std::int32_t>(period * share));
}

bool Soldier::RollCower() {
    // Suppression 50 gives s = 0.49, so he cowers with a chance of 0.39 unwounded or 0.54 wounded.
    // At suppression 1 or less s is not above zero and he never does, though the draw is still
    // taken.
    const float s = (team != nullptr ? team->GetSuppression() : 0.0f) / 100.0f - 0.01f;
    const float u = RandomUniform();
    return u < s * (woundLevel != 0 ? 1.1f : 0.8f);
}

// Returns true when he started to walk or turn, or had the weapon turned. The early returns leave
// readyFlag as it was.
bool Soldier::FaceOrderDirection() {
    float facing = 0.0f;
    if (team == nullptr || !team->GetOrderFacing(facing, true, InBattleStage())) return false;
    if (ChooseBuildingSpot(false, &facing)) return false;
    bool acted = false;
    Weapon* primary = weapons[0];
    const bool setUp = primary != nullptr && primary->IsDeployed();
    // A man outside a crew, or the holder of a weapon not set up, turns his own body; a weapon
    // that is set up has to be turned on its mount instead.
    if (crewPosition == kNoCrewPosition || (crewPosition == kHolderPosition && !setUp)) {
        float off = facing - Heading(true);
        // Wrapped to take the short way round: facing 10 degrees with heading 350 gives 20, not
        // -340.
        WrapAnglePi(off);
        if (std::fabs(off) > kFacingTolerance) {
            const MapLocation* here = CachedLocation();
            Vector3 spot = position;
            if (here != nullptr) team->ComputeSpotPosition(this, static_cast<std::int32_t>(here->index), true, spot);
            // Walking to his spot takes the place of the turn; the facing is left for a later
            // call.
            if ((spot - position).LengthSquared() > kSpotReachSquared) {
                WalkToPoint(spot, 0);
            } else {
                const auto spread = static_cast<float>(RandomDraw());
                // The draw of 0 to 32767 adds 0 to 16 degrees and the half takes 8 away, so men of
                // a team do not all face exactly alike.
                float turn = off + spread * kTurnSpreadPerDraw - kTurnSpreadHalf;
                WrapAnglePi(turn);
                CommandTurn(turn);
                SetAction(kTurnAction);
            }
            acted = true;
        }
    } else if (setUp) {
        if (crewPosition != kHolderPosition) {
            team->setUpWeaponWhenIdle = true;
        } else {
            Vector3 muzzle = position;
            float slotFacing = 0.0f;
            primary->CrewPosition(crewPosition, muzzle, slotFacing, CachedLocation(), true);
            // His heading includes the angle of his slot, so that is taken off first: heading 100
            // degrees with a slot at 10 means the weapon points at 90.
            float weaponHeading = Heading(true) - slotFacing;
            WrapAngleTwoPi(weaponHeading);
            float off = facing - weaponHeading;
            WrapAnglePi(off);
            // The tolerance shrinks with a narrow traverse: with a half arc of 5 degrees the
            // weapon is turned once it is more than 5 off, not 20.
            if (std::fabs(off) > std::min(primary->TraverseHalfArc(), kFacingTolerance)) {
                primary->MountTurnTo(facing);
                team->OrderCrewWeapon();
                acted = true;
            }
        }
    }
    readyFlag = !acted;
    return acted;
}

// Picks between the primary and secondary weapon by rounds first and sort value second. Mortars as
// primary and targets of a kind below kFireAtWill are left alone.
void Soldier::ChooseWeapon() {
    Weapon* primary = weapons[0];
    if (primary == nullptr || primary->Category() == kMortarCategory || fireTarget.target.kind < TargetRef::kFireAtWill) {
        return;
    }
    constexpr std::int32_t kKeep = 0;
    constexpr std::int32_t kSwap = 1;
    constexpr std::int32_t kSwapAndReload = 2;
    std::int32_t choice = kKeep;
    Weapon* secondary = weapons[1];
    if (primary->rounds <= 0) {
        // Reloading the weapon in hand comes before any swap; once it starts, timer, target and
        // burst queue stay untouched.
        if (StartReload()) return;
        if (secondary != nullptr) choice = secondary->rounds > 0 ? kSwap : kSwapAndReload;
    } else if (secondary != nullptr) {
        if (secondary->rounds <= 0 && secondary->Category() != kMortarCategory) {
            choice = kSwapAndReload;
        } else if (primary->SortValue() < secondary->SortValue()) {
            choice = kSwap;
        }
    }
    bool done = false;
    if (choice == kSwap) {
        SwapWeapons(true);
        done = true;
    } else if (choice == kSwapAndReload) {
        // Kept because an undone swap must also put this flag back as it was found.
        const bool refresh = motionCommandRebuild;
        SwapWeapons(true);
        if (StartReload()) {
            done = true;
        } else {
            // Nothing to load: the swap is undone and nothing else changes.
            SwapWeapons(false);
            motionCommandRebuild = refresh;
        }
    }
    if (!done) return;
    // The weapon in hand has changed, so the queued bursts and the target chosen with the old one
    // are dropped and he thinks anew.
    StartThinkTimer(true);
    burstQueue.clear();
    fireTarget.target.kind = TargetRef::kNone;
    RefreshAnimationSet();
    // A reload that started plays its own clip.
    if (state == kIdleAction) PlayIdlePose();
}

// Sends him to the location where most of his team is, or to location 0 when the team has none.
// Returns true only if a walk was ordered.
bool Soldier::MoveToTeamLocation() {
    const MapLocation* here = CachedLocation();
    if (team == nullptr || here == nullptr) return false;
    const MapLocation* majority = team->GetMajorityLocation();
    const std::int32_t target = majority != nullptr ? static_cast<std::int32_t>(majority->index) : 0;
    if (static_cast<std::int32_t>(here->index) == target) return false;
    // Done before the walk order, so that a heavy weapon is packed up before he sets off.
    if (ReadyWeapon() != nullptr) team->PackUpHeavyWeapon(false, false);
    Vector3 spot = position;
    team->ComputeSpotPosition(this, target, true, spot);
    WalkToPoint(spot, 0);
    return true;
}

// Three checks in order of weight: with his team, on a free spot, on his storey's floor. The first
// that orders a walk ends the call.
void Soldier::CheckIdlePosition() {
    if (team == nullptr || gBattle == nullptr) return;
    // Walking to his team counts as walking: the storey check waits.
    if (MoveToTeamLocation()) return;
    const auto walkToOwnSpot = [this](bool onlyWhenElsewhere) {
        const MapLocation* here = CachedLocation();
        if (here == nullptr) return false;
        Vector3 spot = position;
        team->ComputeSpotPosition(this, static_cast<std::int32_t>(here->index), true, spot);
        // A spot that packs to the position he already holds would gain him nothing, so no walk is
        // ordered and the floor check still runs.
        if (onlyWhenElsewhere && gBattle->PackedPositionAt(spot) == PackedPosition()) return false;
        WalkToPoint(spot, 0);
        return true;
    };
    if (crewPosition == kNoCrewPosition && gBattle->IsSpotOccupied(PackedPosition(), this) && walkToOwnSpot(true)) {
        return;
    }
    const Building* building = gBattle->BuildingAt(position, false);
    // A storey height of zero or less would spoil the division below.
    if (building == nullptr || building->storeyHeight <= 0.0f) return;
    const float base = building->Base();
    const float height = building->storeyHeight;
    // The cast cuts down to a whole storey, and the small lifts keep a man just under a floor from
    // counting as one lower. With base 10 and height 3, z = 12.96 gives 1.003, so level 1 with its
    // floor at 13; he is 0.04 off and walks to his spot.
    const auto level = static_cast<float>(
        static_cast<std::int32_t>((position.z + kFloorLookUp - base) / height + kLevelLookUp));
    if (std::fabs(level * height + base - position.z) > kFloorTolerance) walkToOwnSpot(false);
}
