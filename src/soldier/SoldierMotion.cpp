// A soldier's motion commands carried out on his figure, logged as motion
// events while the battle records (throttled in network play to what the
// peer needs), and his body's tilt onto the ground's slope.
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "model/ClipGroup.h"
#include "model/SoldierAnimationSet.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierEvents.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/GameEvent.h"

namespace {

constexpr std::uint32_t kWholeMinuteMs = 60000;
// The fewest ms between two motion events of one soldier in network play:
// one of the other side, one of the local side the opponent knows of, and
// one it does not.
constexpr std::uint32_t kOtherSideMotionMs = 200;
constexpr std::uint32_t kKnownMotionMs = 750;
constexpr std::uint32_t kUnknownMotionMs = 7000;
// A command's posture of 4 is his own.
constexpr std::int32_t kKeepPosture = 4;

bool KnownToOpponent(const Soldier& soldier) { return gBattle != nullptr && gBattle->IsKnownToOpponent(&soldier); }

Soldier::OpponentKnowledgeQuery gOpponentKnows = &KnownToOpponent;

bool Posting() { return !ApplyingEvent() && Battle::RecordsEvents(); }

// A 4-byte parameter as an angle or factor: one that is not a number is 0.
float FloatParameter(std::int32_t bits) {
    const float value = SoldierMotionCommand::AsFloat(bits);
    return std::isfinite(value) ? value : 0.0f;
}

bool InRange(std::int32_t index, std::int32_t count) { return index >= 0 && index < count; }

}  // namespace

void Soldier::SetOpponentKnowledgeQuery(OpponentKnowledgeQuery query) { gOpponentKnows = query; }

bool Soldier::OpponentKnowsOfHim() const { return gOpponentKnows == nullptr || gOpponentKnows(*this); }

void Soldier::ExecuteMotionCommand(bool instant, bool force, bool bump) {
    if (Posting()) {
        const std::uint32_t now = GameTimeNow();
        bool due = true;
        BattleHost* host = GetBattleHost();
        if (host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork && !force) {
            std::uint32_t least = kOtherSideMotionMs;
            if (side == host->LocalSide()) {
                least = gOpponentKnows == nullptr || gOpponentKnows(*this) ? kKnownMotionMs : kUnknownMotionMs;
            }
            due = lastMotionEventTime == 0 || TimeElapsed(now, lastMotionEventTime) >= least;
        }
        if (due) {
            lastMotionEventTime = now;
            const std::uint32_t stamp = bump && now % kWholeMinuteMs != 0 ? now + 1 : now;
            PostEvent(NewPooledEvent<SoldierMotionEvent>(stamp, Id(), posture, motionCommand));
        }
    }
    // A replay starts every command from rest.
    if (gBattle != nullptr && gBattle->IsReplayPhase()) motion.mode = FigureMotion::kIdle;

    const SoldierAnimationSet* set = animationSet;
    if (set == nullptr) return;
    const SoldierMotionCommand& c = motionCommand;
    // Commands come from other machines too: every clip index is checked.
    std::int32_t clipPosture = c.posture == kKeepPosture ? posture : c.posture;
    if (!InRange(clipPosture, kAnimationPostureCount)) clipPosture = 0;
    switch (c.type) {
        case 0: {
            if (!InRange(c.second, kGaitClipKindCount)) return;
            const AnimationClip* arrival =
                c.flagB && InRange(c.third, kCrewClipKindCount) ? &set->CrewClip(c.third) : nullptr;
            gaitGroup = &set->GaitGroup(c.second);
            StartMoveTo(c.point, c.flagA, set->GaitGroup(c.second), FloatParameter(c.first), arrival, instant);
            break;
        }
        case 1:
            StartTurn(FloatParameter(c.second), set->TurnGroup(clipPosture), instant);
            break;
        case 2:
            if (InRange(c.first, kCrewClipKindCount)) StartRootMotionClip(set->CrewClip(c.first), false, instant);
            break;
        case 3:
            if (InRange(c.first, kCrewClipKindCount)) {
                StartTransition(set->CrewClip(c.first), c.point, FloatParameter(c.second), FloatParameter(c.third),
                                instant);
            }
            break;
        case 4:
            // The fire pose holds the figure where it stands; its aim is the
            // weapon drills'.
            motion.mode = FigureMotion::kIdle;
            break;
        case 5:
            if (InRange(c.first, kCrewClipKindCount)) PlayClipAlone(set->CrewClip(c.first), instant);
            break;
        case 7:
            if (InRange(c.first, kPostureClipKindCount)) PlayClipAlone(set->PostureClip(c.first, clipPosture), instant);
            break;
        case 8:
            if (InRange(c.first, kHeavyIdleClipKindCount)) {
                PlayClipAlone(set->HeavyIdleClip(c.first, clipPosture), instant);
            }
            break;
        case 6:
            // The upper body's turn: the posture's turn clips by the angle,
            // played on his body where he stands (the figure keeps its
            // motion and heading).
            set->TurnGroup(clipPosture).Play(model, FloatParameter(c.second), instant);
            break;
        default:
            break;
    }
}

void Soldier::ReplayMotionCommand(std::int32_t nextPosture, const SoldierMotionCommand& command) {
    motionCommand = command;
    posture = nextPosture;
    ExecuteMotionCommand(false, false, false);
}

void Soldier::BlendBodyToGround(bool lying, std::uint32_t ms) {
    if (lying) {
        BlendToGroundSlope(ms, kProneBodyLength);
    } else {
        BlendToUpright(ms);
    }
    if (Posting()) PostEvent(new SoldierSlopeEvent(GameTimeNow(), Id(), lying, static_cast<std::int32_t>(ms)));
}
