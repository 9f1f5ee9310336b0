// The soldier's action state machine: setting an action (through the
// posture transition when the posture changes), the entry behaviour of each
// action, the orders that become actions, the follow-ups, going idle and the
// queries on the current action.
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "battle/TargetRef.h"
#include "app/SkillLevel.h"
#include "model/SoldierAnimationSet.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierFollowUps.h"
#include "unit/Team.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kProne = 2;

// Entry classes.
enum Entry : std::int32_t {
    // OnStateChanged switches on this value from the row's entryClass in kSoldierActions, so the
    // numbers must match that table; a class without a case there has no entry behaviour beyond
    // the copied flags.
    kEntryNone = 0,
    kEntryPostureDue = 1,
    kEntryIdle = 2,
    kEntryPlanning = 3,
    kEntryTurnToPath = 4,
    kEntryTurnToFacePoint = 5,
    kEntryStep = 6,
    kEntryJump = 7,
    kEntryReload = 8,
    kEntryTend = 9,
    kEntryTransition = 10,
    kEntryCower = 11,
    kEntryBoltCycle = 12,
};

// Clips of his animation set.
constexpr std::int32_t kReloadAClip = 2;
constexpr std::int32_t kBoltActionClip = 16;
constexpr std::int32_t kLoadMortarClip = 9;
constexpr std::int32_t kIdleClip = 0;
constexpr std::int32_t kTendClip = 6;
constexpr std::int32_t kCowerClip = 14;

// The tending time of a dead patient, seconds.
constexpr float kDeadPatientSeconds = 20.0f;
constexpr float kTendSpread = 0.4f;

// Without a battle host the seconds come from row 0 of the skill levels, so the result does not
// depend on a running battle.
std::int32_t TendingSeconds() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->SkillSettings().seconds : SkillLevelRow(0).seconds;
}

}  // namespace

bool Soldier::AcceptsState(std::int32_t id) const { return IsSoldierAction(id); }

// Does nothing at all for a casualty, not even storing the follow-up. Otherwise a posture outside
// 0 to 2 or an unknown follow-up is ignored and the current one stays. For example, asking for
// posture 2 while in posture 0 stores previousPosture 0 and posture 2, parks the wanted action in
// actionAfterPostureChange and enters the transition action first; with no change of posture the
// action starts directly.
void Soldier::SetAction(std::int32_t action, std::int32_t newPosture, std::int32_t newFollowUp) {
    if (state == kCasualtyAction) return;
    if (newFollowUp != kKeepFollowUp && IsSoldierFollowUp(newFollowUp)) followUp = newFollowUp;
    // Both postures have to be stored before the transition state is set, because
    // PlayPostureTransition picks its clip from this pair.
    previousPosture = posture;
    if (newPosture != kKeepPosture && newPosture >= 0 && newPosture <= kProne) posture = newPosture;
    if (posture == previousPosture) {
        SetState(action);
        return;
    }
    actionAfterPostureChange = action;
    SetState(kPostureTransitionAction);
    // The time left of the current clip sets how long the body blend takes. Negative values become
    // 0, since the cast to unsigned would turn them into a huge duration.
    std::int32_t remaining = 0;
    ClipDone(nullptr, &remaining);
    const auto ms = static_cast<std::uint32_t>(remaining > 0 ? remaining : 0);
    // Only going into or out of posture 2 blends the body to or from the ground; a change between
    // 0 and 1 skips both branches.
    if (posture == kProne) {
        BlendBodyToGround(true, ms);
    } else if (previousPosture == kProne) {
        BlendBodyToGround(false, ms);
    }
}

void Soldier::OnStateChanged(std::int32_t /*oldAction*/, std::int32_t newAction) {
    if (!IsSoldierAction(newAction)) return;
    const SoldierActionRow& row = kSoldierActions[newAction];
    // These copies are refreshed on each valid state change. IsMoving reads the moving copy, while
    // ActionBlocksPassage looks at the table row itself.
    actionBlocks = row.blocksPassage != 0;
    moving = row.moving != 0;
    planningRoute = row.planning != 0;
    // A turn on the spot to face a point, from his heading now.
    const auto turnToward = [this](const Vector3& point) {
        SoldierMotionCommand turn;
        turn.type = 1;
        turn.posture = posture;
        // The difference of two angles can exceed half a turn, so it is wrapped to take the short
        // way round. With a bearing of -3.0 and a heading of 3.0 the raw -6.0 becomes about 0.28
        // radians.
        float by = GroundBearing(position, point) - Heading(true);
        WrapAnglePi(by);
        turn.second = SoldierMotionCommand::FloatBits(by);
        motionCommand = turn;
        ExecuteMotionCommand(false, false, false);
    };
    switch (row.entryClass) {
        // The idle class starts the think timer and then falls through to share the posture check
        // and the idle pose.
        case kEntryIdle:
            StartThinkTimer();
            [[fallthrough]];
        case kEntryPostureDue:
            // Setting the due time to now makes the posture check due at once instead of after a
            // full interval.
            postureCheckTimer.due = static_cast<std::int32_t>(GameTimeNow());
            PlayIdlePose();
            break;
        case kEntryPlanning:
            PlayIdlePose();
            StartPlanning();
            break;
        case kEntryTurnToPath:
            TurnTowardPath();
            break;
        case kEntryTurnToFacePoint:
            turnToward(facePoint);
            break;
        case kEntryStep:
            StepAlongPath();
            break;
        case kEntryJump:
            StartJump();
            break;
        case kEntryReload:
            PlayActionClip(kReloadAClip);
            break;
        case kEntryTend: {
            // The patient may be gone by now: then the tending time counts.
            const float seconds = chosenCasualty != nullptr && chosenCasualty->woundLevel == kWorstWound
                                      ? kDeadPatientSeconds
                                      : static_cast<float>(TendingSeconds());
            const float f = RandomFactor(kTendSpread);
            // actionTimer takes milliseconds: a random factor of 1.0 with a patient at kWorstWound
            // gives 20000.
            actionTimer.Start(static_cast<std::int32_t>(std::trunc(f * 1000.0f * seconds)));
            PlayCrewClip(kTendClip);
            break;
        }
        case kEntryTransition:
            PlayPostureTransition();
            break;
        case kEntryCower:
            PlayCrewClip(kCowerClip);
            BodyOnGroundSound(0);
            break;
        case kEntryBoltCycle:
            PlayActionClip(kBoltActionClip);
            break;
        default:
            break;
    }
}

// Plays the clip for the change from previousPosture to posture and times its sounds to it.
// SetAction must have stored both values beforehand.
void Soldier::PlayPostureTransition() {
    struct Transition {
        std::int32_t clip;
        bool firstAtOnce;
        bool stepAfter;
    };
    // By new posture, then the previous one.
    static const Transition kTransitions[3][3] = {
        {{0, true, false}, {9, true, true}, {11, true, true}},
        {{7, false, false}, {0, true, false}, {12, true, false}},
        {{8, false, false}, {10, false, false}, {0, true, false}},
    };
    // Protects the table lookup from indexes outside 0 to 2, and leaves quietly when there is no
    // change to play.
    if (posture < 0 || posture > kProne || previousPosture < 0 || previousPosture > kProne ||
        posture == previousPosture) {
        return;
    }
    // Going from posture 0 to 2 reads row 2, column 0: clip 8, the ground sound delayed by the
    // clip's length and no step sound.
    const Transition& t = kTransitions[posture][previousPosture];
    PlayCrewClip(t.clip);
    // The length can only be read after PlayCrewClip, as ClipDone reports on the clip the model is
    // playing at that moment.
    std::int32_t remaining = 0;
    ClipDone(nullptr, &remaining);
    const auto length = static_cast<std::uint32_t>(remaining > 0 ? remaining : 0);
    BodyOnGroundSound(t.firstAtOnce ? 0 : length);
    if (t.stepAfter) StepSound(length);
}

// The blend time is a float carried as raw bits in the command's second field, which also carries
// the angle of a turn; the command type decides how it is read.
void Soldier::PlayClipInPosture(std::int32_t type, std::int32_t clip, std::int32_t clipPosture, float blendMs) {
    SoldierMotionCommand c;
    c.type = type;
    c.first = clip;
    c.posture = clipPosture;
    c.second = SoldierMotionCommand::FloatBits(blendMs);
    motionCommand = c;
    ExecuteMotionCommand(false, false, false);
}

void Soldier::PlayActionClip(std::int32_t clip, float blendMs) {
    PlayClipInPosture(kActionClipCommand, clip, posture, blendMs);
}

void Soldier::PlayHeavyClip(std::int32_t clip, float blendMs) {
    PlayClipInPosture(kHeavyClipCommand, clip, posture, blendMs);
}

void Soldier::PlayCrewClip(std::int32_t clip) {
    SoldierMotionCommand c;
    c.type = 5;
    c.first = clip;
    c.posture = posture;
    motionCommand = c;
    ExecuteMotionCommand(false, false, false);
}

// Reports true for each order kind, also for kinds without a case and when StartCrewAction
// declines, so the result does not tell whether an action began.
bool Soldier::OnOrderStarted() {
    switch (currentOrder.kind) {
        case 16:
            GoToCrewPosition(true);
            break;
        case 17:
            SetAction(44);
            break;
        case 18:
            GoToCrewPosition(false);
            break;
        case 19:
            PlayIdlePose();
            SetAction(30);
            break;
        case 20:
            StartCrewAction();
            break;
        case 21:
            SetAction(5);
            StartTeamMove();
            break;
        case 22:
            // Inside a building, when the next path point lies at another height, he keeps that
            // single point and finishes the change of level. Otherwise the old path is dropped
            // before the move to the team's location is set up.
            if (IsInBuilding(true) && !pathPoints.empty() && pathPoints.front().point.z != position.z) {
                pathPoints.resize(1);
            } else {
                SetAction(kIdleAction);
                pathPoints.clear();
                MoveToTeamLocation();
            }
            break;
        case 23:
            PlayActionClip(kLoadMortarClip);
            SetAction(2);
            break;
        default:
            break;
    }
    return true;
}

// Gives a crew member his task at a ready weapon. The loader gets action 46 whatever he is doing;
// another member needs an animation set of the heavy hold kind and must be idle, or false is
// returned and nothing changes.
bool Soldier::StartCrewAction() {
    constexpr std::int32_t kCoverEarsMs = 800;
    constexpr std::int32_t kHoldsHeavy = 2;
    if (crewPosition == 99 || team == nullptr || team->GetFirstReadyWeapon() == nullptr) return false;
    bool loader = false;
    float sideOffset = 0.0f;
    if (!CrewPositionRecord(&loader, &sideOffset)) return false;
    if (loader) {
        PlayActionClip(kLoadMortarClip);
        SetAction(46);
        return true;
    }
    if (animationSet == nullptr || AnimationSetHoldKind(*animationSet) != kHoldsHeavy || state != kIdleAction) {
        return false;
    }
    actionTimer.Start(kCoverEarsMs);
    PlayActionClip(kIdleClip);
    // An offset of exactly 0 counts as the positive side and takes action 48.
    SetAction(sideOffset >= 0.0f ? 48 : 49);
    return true;
}

// Runs the stored follow-up once. A missing or unknown one is reset and gives false.
bool Soldier::RunFollowUp() {
    if (followUp == kNoFollowUp || !IsSoldierFollowUp(followUp)) {
        followUp = kNoFollowUp;
        return false;
    }
    const std::int32_t job = followUp;
    // Cleared before the job runs, so that a new follow-up set by the called method is not wiped
    // afterwards.
    followUp = kNoFollowUp;
    switch (job) {
        case 1:
            TakeCrewPost(true);
            break;
        case 2:
            AdoptCrewPosture();
            break;
        case 3:
            TakeCrewPost(false);
            break;
        case 4:
            EnterSeat();
            break;
        case 5:
            BoardAssignedVehicle();
            break;
        case 6:
            TurnToPatient();
            break;
        case 7:
            StartTending();
            break;
        default:
            break;
    }
    return true;
}

void Soldier::ClearFireTarget() {
    burstQueue.clear();
    fireTarget.target.kind = TargetRef::kNone;
}

// Chooses a new posture unless the waiting follow-up demands the present one. The follow-up itself
// survives, and a changed posture means the transition plays before idle is reached.
void Soldier::GoIdle() {
    fireTarget.target.kind = TargetRef::kNone;
    const bool keeps = IsSoldierFollowUp(followUp) && kSoldierFollowUps[followUp].keepsPosture != 0;
    const std::int32_t next = keeps ? kKeepPosture : ChoosePosture();
    SetAction(kIdleAction, next, kKeepFollowUp);
}

// Also true before he takes a step, when boarding is pending or the waiting follow-up is one that
// moves.
bool Soldier::IsMoving() const {
    if (moving || boardingPending) return true;
    return IsSoldierFollowUp(followUp) && kSoldierFollowUps[followUp].moving != 0;
}

// Writes the phase only when the state is a known action, so callers should initialise their
// variable. A pending in-place order counts as reloading.
bool Soldier::IsReloading(std::int32_t* phase) const {
    if (!IsSoldierAction(state)) return false;
    const SoldierActionRow& row = kSoldierActions[state];
    if (phase != nullptr) *phase = row.reloadPhase;
    if (row.reloading == 1 || PendingInPlaceOrder()) return true;
    // A posture transition already counts as reloading when the action parked behind it is a
    // reload.
    return row.turnsIntoReload != 0 && IsSoldierAction(actionAfterPostureChange) &&
           kSoldierActions[actionAfterPostureChange].reloading == 1;
}

bool Soldier::IsReadyToBeFed() const { return IsSoldierAction(state) && kSoldierActions[state].readyToBeFed != 0; }

bool Soldier::ActionBlocksPassage() const {
    return IsSoldierAction(state) && kSoldierActions[state].blocksPassage != 0;
}

bool Soldier::IsSeated(bool pending) const {
    if (IsSoldierAction(state) && kSoldierActions[state].seated != 0) return true;
    return pending && IsSoldierFollowUp(followUp) && kSoldierFollowUps[followUp].seated != 0;
}

// Collects what to show of a reload; each output pointer may be null.
void Soldier::ReloadDisplayState(Vector3* point, std::int32_t* phase, float* progress, AnimatedModel** player,
                                 bool* activeOut) {
    std::int32_t p = IsSoldierAction(state) ? kSoldierActions[state].reloadPhase : 0;
    const Weapon* primary = weapons[0];
    if (primary != nullptr) {
        // A crew-served weapon that is not assembled forces phase 2 over the one from the action
        // table, while phase 1 is dropped for a weapon that does not show its reload.
        if (!primary->IsAssembled() && primary->IsCrewServed()) p = 2;
        if (p == 1 && !primary->ShowsReload()) p = 0;
    }
    AnimatedModel* shown = &model;
    bool showsActive = IsReloading();
    // In phase 3 the partner's figure, phase and activity are shown instead of his own. Without a
    // partner he keeps his own figure and phase 3, and is reported active.
    if (p == 3) {
        Soldier* partner = FindReloadPartner();
        if (partner != nullptr) {
            shown = &partner->model;
            p = IsSoldierAction(partner->state) ? kSoldierActions[partner->state].reloadPhase : 0;
            showsActive = partner->IsReloading();
        } else {
            showsActive = true;
        }
    }
    if (point != nullptr) *point = position;
    if (phase != nullptr) *phase = p;
    // The progress is this soldier's own value even when the figure and phase come from the
    // partner.
    if (progress != nullptr) *progress = reloadProgress;
    if (player != nullptr) *player = shown;
    if (activeOut != nullptr) *activeOut = showsActive;
}

// Either pointer may be null; the model fills local values first and only the wanted ones are
// copied out.
bool Soldier::ClipDone(std::int32_t* elapsed, std::int32_t* remaining) {
    std::int32_t e = 0;
    std::int32_t r = 0;
    std::int32_t since = 0;
    const bool done = model.CurrentAnimationDone(&e, &r, &since);
    if (elapsed != nullptr) *elapsed = e;
    if (remaining != nullptr) *remaining = r;
    return done;
}

bool Soldier::TurnDone() { return motion.mode != FigureMotion::kTurn; }
bool Soldier::JumpDone() {
    // A jump can pass through both modes, so it is over only when the figure is in neither.
    return motion.mode != FigureMotion::kTransition && motion.mode != FigureMotion::kRootMotionClip;
}
