// A soldier walking his path: starting a leg, turning toward it, jumping
// what must be jumped, the walking step with its arrival, halting, the check
// for someone in his way, the movement mode he walks by and the pace it
// gives, riding with his vehicle, and his footsteps.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/Building.h"
#include "map/CellMoveCost.h"
#include "map/DirectionOctants.h"
#include "map/MapLocation.h"
#include "map/MapPosition.h"
#include "map/StandingPosition.h"
#include "map/TerrainTypes.h"
#include "model/Animation.h"
#include "model/SoldierAnimationSet.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierSounds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/EventPosting.h"
#include "turns/GameEvent.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr std::int32_t kProne = 2;
constexpr std::int32_t kKneeling = 1;
// A first path point this far off his heading is turned to first.
constexpr float kStraightOnAngle = 1.2217305f;  // 70 degrees
// The slack of that test, so that exactly 70 degrees counts as straight on
// whatever the rounding of the bearing.
constexpr float kAngleSlack = 1.0e-5f;
// The bound on the corner angle in StepAlongPath. That angle is half the turn, so the bound is
// reached at a turn of 140 degrees.
constexpr float kMostCornerTurn = 1.2217305f;
constexpr std::uint32_t kJumpPauseMs = 5000;
// Ground to be jumped is jumped from where he stands when it is this near; farther off, he first
// walks to its edge.
constexpr float kJumpReach = 1.9f;
// Added to the distance the jump clip carries him when CheckJump decides which path points the
// jump passes.
constexpr float kJumpClearance = 1.0f;
constexpr std::int32_t kJumpClip = 2;
// The gaits of his animation set and the arrival transitions (crew clips).
constexpr std::int32_t kRunGait = 0;
constexpr std::int32_t kCrawlGait = 1;
constexpr std::int32_t kHuntGait = 2;
constexpr std::int32_t kWalkGait = 3;
constexpr std::int32_t kRunToIdleClip = 3;
constexpr std::int32_t kWalkToIdleClip = 4;
constexpr std::int32_t kHuntToIdleClip = 5;
constexpr std::int32_t kNoTransition = -1;
// Blocked by someone: the waits after the last planning.
constexpr std::uint32_t kBlockedWaitMs = 1500;
constexpr std::uint32_t kSeatedBlockedWaitMs = 750;
constexpr std::uint32_t kTakenSpotWaitMs = 2000;
constexpr std::uint32_t kWaitInPlaceMs = 1500;
// How far ahead a blocked soldier keeps his path.
constexpr float kTrimReach = 10.0f;
constexpr float kTrimReachInside = 3.0f;
constexpr float kSameLevel = 0.01f;
// Movement modes.
constexpr std::int32_t kCrawlMode = 2;
constexpr std::int32_t kVehicleMode = 4;
constexpr std::int32_t kFallbackMode = 5;
constexpr std::int32_t kFreeMode = 6;
constexpr float kCrawlNearEnd = 6.0f;
// The cue ids of the footsteps by ground class: body on ground, step.
constexpr std::int32_t kBodyOnGroundCues[3] = {138, 139, 140};
constexpr std::int32_t kStepCues[3] = {135, 136, 137};
constexpr std::int32_t kHauledMountState = 5;

// The negated comparisons are also true for a NaN coordinate, which therefore yields no cell
// instead of reaching CellOf. Callers must expect null, for lack of a map as well.
const MapCell* CellUnder(float x, float y) {
    if (gBattleMap == nullptr || !(x >= 0.0f) || !(y >= 0.0f)) return nullptr;
    return gBattleMap->CellAt(CellOf(x), CellOf(y));
}

float Ground(float x, float y) { return gBattleMap != nullptr ? gBattleMap->HeightAt(x, y) : 0.0f; }

float Horizontal(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// False while an event is being applied, so that replaying one does not post another.
bool Posting() { return !ApplyingEvent() && Battle::RecordsEvents(); }

}  // namespace

// ---- the ground under his feet ----

bool TerrainNeedsJump(std::int32_t type) {
    // A narrow cut into the ground a man on foot can still cross: a ditch.
    if (!IsTerrainType(type)) return false;
    const TerrainTypeRow& row = kTerrainTypes[type];
    // An offset of -0.5 counts and -0.4 does not; a foot cost of 9999 or more rules the ground out
    // as not crossable.
    return row.heightOffset <= -0.5f && row.moveCosts[0] < 9999;
}

// The result indexes the three-entry cue tables in FootstepSound, so it must stay within 0 to 2.
// An unknown type counts as solid ground.
std::int32_t TerrainFootstepClass(std::int32_t type) {
    // 0 soft (growth or loose, dusty earth), 1 solid ground, 2 a paved
    // surface (as cheap for wheels as the best going).
    if (!IsTerrainType(type)) return 1;
    const TerrainTypeRow& row = kTerrainTypes[type];
    // Tested before the paved case, so overgrown ground with a wheel cost of 10 still sounds soft.
    if (row.vegetationHeight > 0.0f || row.surfaceClasses[0] >= 3) return 0;
    if (row.moveCosts[1] <= 10) return 2;
    return 1;
}

bool TerrainRaisesFiringPosition(std::int32_t type) {
    // A wall's ground or a firing step: a gun set up there fires over it.
    if (!IsTerrainType(type)) return false;
    return kTerrainTypes[type].wallGround != 0 || kTerrainTypes[type].laterBytes[1] != 0;
}

std::uint32_t Soldier::FrameStepMs() { return gEnvironment != nullptr ? gEnvironment->FrameStep() : 0; }

// ---- starting a leg ----

void Soldier::StartPath() {
    // A first point at his own x and y gives no usable bearing. Outside a building, or on his
    // level, it is already reached and is dropped. Inside, at another height, it is still to be
    // climbed to, so it is kept and moved 0.001 along his heading, which makes the bearing agree
    // with the way he faces.
    if (!pathPoints.empty()) {
        MapPoint& first = pathPoints.front();
        if (first.point.x == position.x && first.point.y == position.y) {
            if (first.building == nullptr || std::fabs(first.point.z - position.z) <= kSameLevel) {
                pathPoints.erase(pathPoints.begin());
            } else {
                const float h = Heading(true);
                first.point.x += std::cos(h) * 0.001f;
                first.point.y += std::sin(h) * 0.001f;
            }
        }
    }
    if (pathPoints.empty()) {
        GoIdle();
        return;
    }
    const std::int32_t walkPosture = MoveMode(true) == kCrawlMode ? kProne : 0;
    // The difference is wrapped before it is compared: a bearing of 10 degrees against a heading
    // of 350 gives -340, which wraps to 20 and counts as straight on (action 12). Beyond the limit
    // action 9 comes first.
    float off = GroundBearing(position, pathPoints.front().point) - Heading(true);
    WrapAnglePi(off);
    SetAction(std::fabs(off) <= kStraightOnAngle + kAngleSlack ? 12 : 9, walkPosture);
}

// The angle is relative to his present heading, in radians, and travels as raw float bits in the
// integer field second; it must be read back as bits, not converted.
void Soldier::CommandTurn(float angle) {
    SoldierMotionCommand turn;
    turn.type = 1;
    turn.first = 0;
    turn.posture = posture;
    turn.second = SoldierMotionCommand::FloatBits(angle);
    motionCommand = turn;
    ExecuteMotionCommand(false, false, false);
}

void Soldier::TurnTowardPath() {
    if (pathPoints.empty()) return;
    float by = GroundBearing(position, pathPoints.front().point) - Heading(true);
    WrapAnglePi(by);
    CommandTurn(by);
}

// The horizontal distance the jump clip's root travels, or 0 without a set or clip, in which case
// CheckJump works with its clearance alone.
float Soldier::JumpReach() const {
    if (animationSet == nullptr) return 0.0f;
    const Animation* jump = animationSet->CrewClip(kJumpClip).animation;
    if (jump == nullptr) return 0.0f;
    return std::sqrt(jump->RootDx() * jump->RootDx() + jump->RootDy() * jump->RootDy());
}

// Samples the line to the next path point for the first ground to be jumped that comes after open
// ground. Near enough, he jumps (action 14) and the method ends. Otherwise the last open sample
// becomes a new first path point and he walks on (action 13), to be checked again from there.
void Soldier::CheckJump() {
    if (pathPoints.empty()) {
        SetAction(kIdleAction);
        return;
    }
    const MapPoint& first = pathPoints.front();
    const std::uint32_t now = GameTimeNow();
    // A lastJumpTime of 0 stands for no jump yet and skips the pause. Points inside buildings are
    // not checked for jumps.
    if (first.building == nullptr && (lastJumpTime == 0 || TimeElapsed(now, lastJumpTime) > kJumpPauseMs)) {
        const Vector3 to = first.point;
        const float distance = Horizontal(position, to);
        // Samples lie less than half a unit apart: a distance of 3 gives n = 7 and steps of about
        // 0.43. The added 1 keeps n at 1 or more, so the division below is sound even at distance
        // 0.
        const auto n = static_cast<std::int32_t>(std::trunc(2.0f * distance + 1.0f));
        bool open = false;
        Vector3 lastOpen = position;
        for (std::int32_t i = 0; i <= n; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(n);
            const Vector3 sample{position.x + (to.x - position.x) * f, position.y + (to.y - position.y) * f, 0.0f};
            const MapCell* cell = CellUnder(sample.x, sample.y);
            if (cell == nullptr) continue;
            if (!TerrainNeedsJump(cell->terrain)) {
                open = true;
                lastOpen = sample;
                continue;
            }
            // Without an open sample before it, this is the ground he already stands in, and he
            // walks out of it instead of jumping.
            if (!open) continue;
            if (Horizontal(sample, position) <= kJumpReach) {
                const float reach = JumpReach() + kJumpClearance;
                // Drops the points the jump carries him past, always leaving one. With a clip of
                // length 2 the reach is 3, so a second point 2.5 away makes the first one go.
                while (pathPoints.size() >= 2 && Horizontal(pathPoints[1].point, position) < reach) {
                    pathPoints.erase(pathPoints.begin());
                }
                SetAction(14, 0);
                return;
            }
            // He walks up to the edge first, and jumps from there.
            MapPoint edge;
            edge.point = {lastOpen.x, lastOpen.y, Ground(lastOpen.x, lastOpen.y)};
            pathPoints.insert(pathPoints.begin(), edge);
            break;
        }
    }
    SetAction(13);
}

void Soldier::StartJump() {
    SoldierMotionCommand jump;
    jump.type = 2;
    jump.first = kJumpClip;
    jump.posture = posture;
    motionCommand = jump;
    ExecuteMotionCommand(false, false, false);
    // The landing is heard when the clip ends; without a clip the delay stays 0 and the step
    // sounds at once.
    std::uint32_t length = 0;
    if (animationSet != nullptr && animationSet->CrewClip(kJumpClip).animation != nullptr) {
        length = animationSet->CrewClip(kJumpClip).animation->LengthMs();
    }
    StepSound(length);
}

void Soldier::StepAlongPath() {
    if (pathPoints.empty()) {
        SetAction(kIdleAction);
        return;
    }
    // A copy, because the front element is erased just below. Outside buildings the stored height
    // is replaced by the ground's, so a point that lost its building would send him to ground
    // level.
    MapPoint end = pathPoints.front();
    if (end.building == nullptr) end.point.z = Ground(end.point.x, end.point.y);
    pathPoints.erase(pathPoints.begin());
    float corner = 0.0f;
    if (!pathPoints.empty()) {
        const MapPoint& next = pathPoints.front();
        // A following point at the same x and y gives no bearing for the corner; it is dropped and
        // this leg ends with a corner of 0.
        if (next.point.x == end.point.x && next.point.y == end.point.y) {
            pathPoints.erase(pathPoints.begin());
        } else {
            float d = GroundBearing(end.point, next.point) - GroundBearing(position, end.point);
            WrapAnglePi(d);
            // Half the change of direction between this leg and the next: a 90 degree bend passes
            // on 45.
            corner = std::clamp(d * 0.5f, -kMostCornerTurn, kMostCornerTurn);
        }
    }
    std::int32_t gait = kRunGait;
    std::int32_t transition = kRunToIdleClip;
    // A prone man crawls whatever his movement mode says.
    if (posture == kProne) {
        gait = kCrawlGait;
        transition = kNoTransition;
    } else {
        switch (MoveMode(true)) {
            case kCrawlMode:
                gait = kCrawlGait;
                transition = kNoTransition;
                break;
            case 3:
                gait = kHuntGait;
                transition = kHuntToIdleClip;
                break;
            case 4:
                gait = kWalkGait;
                transition = kWalkToIdleClip;
                break;
            default:
                break;
        }
    }
    // Only the last leg ends in a transition clip, and crawling has none. This is settled before
    // the gait may change below, so a crawler switched to the hunt gait still gets no transition.
    const bool arrival = pathPoints.empty() && transition != kNoTransition;
    bool buildingMove = false;
    if (end.building != nullptr) {
        // Standing more than 0.5 above the ground also counts, which covers a man IsInBuilding
        // does not report.
        buildingMove = IsInBuilding(true) || position.z > Ground(position.x, position.y) + 0.5f;
    }
    // Crawling is not used between levels: a height difference above 0.1 within a building turns
    // it into the hunt gait.
    if (gait == kCrawlGait && buildingMove && std::fabs(end.point.z - position.z) > 0.1f) gait = kHuntGait;

    SoldierMotionCommand step;
    step.type = 0;
    step.point = end.point;
    step.first = SoldierMotionCommand::FloatBits(corner);
    step.flagA = buildingMove;
    step.flagB = arrival;
    step.second = gait;
    step.third = arrival ? transition : 0;
    step.posture = posture;
    motionCommand = step;
    ExecuteMotionCommand(false, false, false);
    // PlayFootsteps reads motion.halfStepDuration, so it comes after the command has been carried
    // out.
    PlayFootsteps();
}

// ---- the walking step ----

void Soldier::WalkStep() {
    // One frame of his walk. He leaves any vehicle, gives way if blocked and moves on by the
    // frame's time. Only when a step or the whole leg was completed does the rest run: the sounds,
    // the unit's pause, a pending order and the next leg.
    if (vehicle != nullptr) LeaveVehicle();
    // True means the check has already picked another action or keeps him waiting, so the walk
    // must not go on in this frame.
    if (CheckWayBlocked()) return;
    // Now and then the leader calls out how the team moves.
    if (RandomUniform() < 0.01f) {
        // Scaling by the frame's length keeps the call about equally frequent at different frame
        // rates. A 50 ms frame gives 0.12, and with the draw above about 0.0012 per frame.
        const float chance = static_cast<float>(FrameStepMs()) * 0.0024f;
        if (RandomUniform() < chance) {
            Unit* unit = CommandingUnit();
            const std::int32_t mode = MoveMode(false);
            if (unit != nullptr && unit->GetSeniorSoldier(false, false) == this && mode >= 0 &&
                mode < kMovementModeCount && kMovementModes[mode].voiceCue != 0) {
                PlaySoldierSpeech(kMovementModes[mode].voiceCue, *this, 0, false, false);
            }
        }
    }
    std::uint32_t ms = FrameStepMs();
    bool stepped = false;
    bool arrivalStarted = false;
    // An idle figure counts as arrived, so one stopped by Halt takes up his path again. Modes
    // other than these two give neither arrival nor step, and he waits for them to end.
    const bool arrived = motion.mode == FigureMotion::kMoveTo ? AdvanceMoveTo(ms, &stepped, &arrivalStarted)
                                                              : motion.mode == FigureMotion::kIdle;
    if (!arrived && !stepped) {
        // The arrival clip starts inside the running move, without a command of its own, so it is
        // posted here as a clip command of the kind StartJump uses.
        if (arrivalStarted && Posting() && motionCommand.type == 0 && motionCommand.flagB) {
            SoldierMotionCommand shown;
            shown.type = 2;
            shown.first = motionCommand.third;
            shown.posture = posture;
            PostEvent(NewPooledEvent<SoldierMotionEvent>(GameTimeNow(), Id(), posture, shown));
        }
        return;
    }
    if (arrived) {
        if (posture == kProne) {
            BodyOnGroundSound(0);
        } else {
            StepSound(0);
        }
        if (pathPoints.empty()) {
            GoIdle();
            return;
        }
    }
    Unit* unit = CommandingUnit();
    if (unit != nullptr && unit->GetPause() != 0) {
        // Halt puts the unfinished point back on the path, so the leg can be resumed after the
        // pause.
        Halt();
        if (posture == kProne) {
            SetAction(17, kProne);
        } else {
            const std::int32_t chosen = ChoosePosture();
            // A man who was walking upright goes no lower than kneeling for a pause.
            SetAction(17, chosen == kProne ? kKneeling : chosen);
        }
        return;
    }
    // Firing on the move joins with the fire decision; until then he keeps
    // walking.
    fireOnTheMove = false;
    // A pending order is taken up only on arrival at a path point, not between steps; without one
    // the next leg starts.
    if (arrived && !StartPendingOrder()) {
        StartPath();
    } else if (stepped) {
        PlayFootsteps();
    }
}

// StepAlongPath took the current point off the path when the leg began. Unless it is still in
// front, it is put back here, or stopping would lose it.
void Soldier::Halt() {
    const Vector3 target = motion.finalTarget;
    if (pathPoints.empty() || pathPoints.front().point != target) {
        MapPoint p;
        p.point = target;
        // The motion's target holds coordinates only, so its building is looked up again. Without
        // it StepAlongPath would replace the height by the ground's and a man upstairs would be
        // sent to ground level.
        if (gBattle != nullptr && IsInBuilding(true)) {
            Building* building = gBattle->BuildingAt(target, true);
            if (building != nullptr) {
                p.SetBuilding(building, building->index);
                p.exactHeight = true;
            }
        }
        pathPoints.insert(pathPoints.begin(), p);
    }
    motion.mode = FigureMotion::kIdle;
}

bool Soldier::CheckWayBlocked() {
    // goalPoint_ holds the end of the last segment found free, so a segment is checked until it
    // passes once and then left alone until the end changes.
    if (vehicle != nullptr || motion.segmentEnd == goalPoint_) return false;
    const std::uint32_t now = GameTimeNow();
    const bool seated = IsSeated(true) || boardingPending;
    if (IsNearPathEnd() && crewPosition != 0 && !seated && gBattle != nullptr) {
        Vector3 goal = CurrentGoal();
        // Outside, the height is taken from the ground, as StepAlongPath does, before the goal is
        // packed and compared with occupied spots.
        if (pathPoints.empty() || pathPoints.back().building == nullptr) goal.z = Ground(goal.x, goal.y);
        if (gBattle->IsSpotOccupied(gBattle->PackedPositionAt(goal), this)) {
            // Looking for another spot waits until 2000 ms after the last planning; before that he
            // just goes idle.
            if (TimeElapsed(now, lastPlanningTime) > kTakenSpotWaitMs) {
                ChooseFreeSpot();
                SetAction(6);
            } else {
                GoIdle();
            }
            return true;
        }
    }
    const std::uint32_t wait = seated ? kSeatedBlockedWaitMs : kBlockedWaitMs;
    bool hard = false;
    // Not tested while he changes level inside a building, where his height differs from that of
    // his target.
    if (gBattle != nullptr && TimeElapsed(now, lastPlanningTime) > wait &&
        !(IsInBuilding(true) && position.z != motion.finalTarget.z) &&
        gBattle->CheckSoldierBlocked(this, false, hard)) {
        if (hard) {
            // Inside or at an obstacle the current point goes back on the path first, so that
            // trimming can keep it.
            if (IsInBuilding(true) || gBattle->ObstacleAt(position) != nullptr) Halt();
            TrimPathAhead();
            SetAction(7);
            return true;
        }
        if (IsMoving()) Halt();
        // A soft block goes through stages: action 16 first, then 17, and after more than 1500 ms
        // in 17 back to action 13 for another try.
        const bool waiting = IsSoldierAction(state) && kSoldierActions[state].waitToMove != 0;
        if (!waiting) {
            SetAction(16);
        } else if (state != 17 || TimeElapsed(now, stateTime) <= kWaitInPlaceMs) {
            if (state != 17) SetAction(17);
        } else {
            // Restarting the planning time holds off the block test for the wait above, which
            // gives him a chance to get moving.
            lastPlanningTime = now;
            SetAction(13);
        }
        return true;
    }
    goalPoint_ = motion.segmentEnd;
    return false;
}

// An empty path counts as its end. Otherwise one point may be left, at most 1.8 away horizontally
// (3.24 is 1.8 squared) and 2.0 in height; outside buildings the heights must agree within 0.1.
bool Soldier::IsNearPathEnd() const {
    if (pathPoints.size() > 1) return false;
    if (pathPoints.empty()) return true;
    const MapPoint& last = pathPoints.back();
    const float dx = last.point.x - position.x;
    const float dy = last.point.y - position.y;
    if (dx * dx + dy * dy > 3.24f) return false;
    const float dz = std::fabs(last.point.z - position.z);
    if (dz > 2.0f) return false;
    return last.building != nullptr || dz < 0.1f;
}

Vector3 Soldier::CurrentGoal() const {
    // The path's end comes first, then the target of a move under way, since its point has already
    // left the path, and last the place where he stands.
    if (!pathPoints.empty()) return pathPoints.back().point;
    return IsMoving() ? motion.finalTarget : position;
}

// Replaces the whole path by one free position in the goal's location. If there is no battle, map,
// location or free position, the path stays as it was.
void Soldier::ChooseFreeSpot() {
    if (gBattle == nullptr || gBattleMap == nullptr) return;
    const Vector3 goal = CurrentGoal();
    MapLocation* location = gBattleMap->LocationAt(goal);
    if (location == nullptr) return;
    Battle::SpotSet taken;
    gBattle->CollectOccupiedSpots(this, location, CommandingUnit(), taken);
    float facing = 0.0f;
    std::int32_t octant = 0;
    Unit* unit = CommandingUnit();
    const TargetRef& target = fireTarget.target;
    // The direction to face comes from the unit's order if it gives one, then from his own target,
    // and last from the team's threat.
    if (unit != nullptr && unit->GetOrderFacing(facing)) {
        octant = OctantOfAngle(facing);
    } else if (target.kind < TargetRef::kFireAtWill && target.HasTarget()) {
        Vector3 aim = position;
        target.GetAimPoint(aim, false, false, false, nullptr, 0);
        octant = OctantOfAngle(GroundBearing(position, aim));
    } else {
        octant = TeamThreatOctant();
    }
    std::vector<StandingPosition> positions;
    gBattleMap->PositionsInLocation(nullptr, *location, &taken, octant, true, routeMovementClass_, nullptr, positions);
    if (positions.empty()) return;
    // The first position is taken, so the choice rests on the order PositionsInLocation returns.
    const StandingPosition& best = positions.front();
    MapPoint spot;
    if (location->type == 17 && location->building != nullptr) {
        const std::int32_t index = location->building->index;
        Vector3 point = goal;
        if (DecodeInteriorPosition(PackInteriorPosition(index, best.x, best.y, location->StoreyIndex()), point)) {
            spot.SetBuilding(location->building, index);
            spot.exactHeight = true;
        }
        spot.point = point;
    } else {
        const auto x = static_cast<float>(best.x);
        const auto y = static_cast<float>(best.y);
        spot.point = {x, y, Ground(x, y)};
    }
    pathPoints.assign(1, spot);
}

void Soldier::TrimPathAhead() {
    // At most the first six points are considered, from the farthest back: ten points give k = 5.
    const std::int32_t k = std::min(static_cast<std::int32_t>(pathPoints.size()) - 1, 5);
    if (k < 0) {
        // With no path left, Halt puts the motion's target back as its only point.
        Halt();
        return;
    }
    const bool inside = IsInBuilding(true) || (gBattle != nullptr && gBattle->ObstacleAt(position) != nullptr);
    const float reach = inside ? kTrimReachInside : kTrimReach;
    const float level = IsInBuilding(true) ? position.z : 0.0f;
    // Outdoor points all count as level 0, so sloping ground does not keep a point from matching;
    // inside, the real height decides.
    const auto levelOf = [](const MapPoint& p) { return p.building != nullptr ? p.point.z : 0.0f; };
    std::int32_t found = -1;
    for (std::int32_t i = k; i >= 0; --i) {
        const MapPoint& p = pathPoints[static_cast<std::size_t>(i)];
        if (Horizontal(p.point, position) <= reach && std::fabs(levelOf(p) - level) <= kSameLevel) {
            found = i;
            break;
        }
    }
    if (found < 0) return;
    const auto next = static_cast<std::size_t>(found) + 1;
    // If the next point lies on another level, one more earlier point is kept, so that he still
    // approaches the change of level along his path.
    if (found > 0 && next < pathPoints.size() &&
        std::fabs(levelOf(pathPoints[next]) - levelOf(pathPoints[static_cast<std::size_t>(found)])) > kSameLevel) {
        --found;
    }
    // The point found stays as the new front; only those before it go.
    pathPoints.erase(pathPoints.begin(), pathPoints.begin() + found);
}

// ---- mode and pace ----

std::int32_t Soldier::MoveMode(bool active) {
    // A vehicle decides first, then the unit's first waypoint, then his own state. With active set
    // the answer is the mode he would walk by, even while he stands still.
    if (vehicle != nullptr) return IsMoving() || active ? kVehicleMode : 0;
    Unit* unit = CommandingUnit();
    if (unit != nullptr && !unit->waypoints.empty()) {
        const std::int32_t kind = unit->GetWaypoint(0).kind;
        std::int32_t mode = IsOrderKind(kind) ? GetOrderKindRow(kind).movementMode : 0;
        // Modes 0, 1 and 8 fall back to 5 here, as does 7 for a unit that is not a squad.
        if (mode == 0 || mode == 1 || mode == 8 || (mode == 7 && !unit->IsSquad())) mode = kFallbackMode;
        return mode;
    }
    if (!active) return 0;
    bool crawl = false;
    if (unit != nullptr && (unit->IsHiding(false) || unit->GetSuppression() > 0.0f)) crawl = true;
    // A man already kneeling or prone does not get up for the last 6 units of his path.
    if (!crawl && posture != 0 && !pathPoints.empty() &&
        Horizontal(pathPoints.back().point, position) <= kCrawlNearEnd) {
        crawl = true;
    }
    // Inside a building or seated he does not crawl, even when suppressed, and gets the free mode.
    if (crawl && !IsInBuilding(false) && !IsSeated(false)) return kCrawlMode;
    return kFreeMode;
}

float Soldier::GroundPaceFactor(const Vector3& target) {
    if (IsInBuilding(true) || (gBattle != nullptr && gBattle->ObstacleAt(position) != nullptr)) return 1.0f;
    const float dx = target.x - position.x;
    const float dy = target.y - position.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    Vector3 ahead = position;
    if (d > 0.0f) {
        // Looks one unit ahead but not past the target; the test on d also prevents a division by
        // 0.
        const float reach = std::min(1.0f, d);
        ahead.x += dx / d * reach;
        ahead.y += dy / d * reach;
    }
    const MapCell* here = CellUnder(position.x, position.y);
    const MapCell* there = CellUnder(ahead.x, ahead.y);
    if (here == nullptr && there == nullptr) return 0.1f;
    const std::int32_t movementClass = team != nullptr ? team->GetMovementClass(false) : 0;
    std::int32_t c = 0;
    if (here != nullptr) c = TileMoveCost(*here, movementClass);
    // The costlier of the two cells counts, so he slows before he enters bad ground.
    if (there != nullptr) c = std::max(c, TileMoveCost(*there, movementClass));
    // The cap keeps the factor at 0.1 or above: a cost of 10 gives 1.0, 25 gives 0.4, and 100 or
    // more gives 0.1.
    c = std::min(c, 100);
    return c <= 10 ? 1.0f : 10.0f / static_cast<float>(c);
}

float Soldier::MoveSpeedFactor(const Vector3& target) {
    const float g = GroundPaceFactor(target);
    float f = 0.0f;
    float w = 0.0f;
    switch (MoveMode(true)) {
        case kCrawlMode: {
            // Ground matters little to a crawler: even a ground factor of 0.1 leaves 0.7.
            f = (g + 2.0f) / 3.0f;
            w = 0.3f;
            const float slope = gBattleMap != nullptr
                                    ? gBattleMap->SlopeAngleAlong(position.x, position.y, Heading(true), 0.5f)
                                    : 0.0f;
            // Each degree of positive slope takes one percent, down to 0.7: 20 degrees give 0.8,
            // and from 30 on it stays at 0.7.
            if (slope > 0.0f) f *= std::max(0.7f, 1.0f - slope * (180.0f / kPi) / 100.0f);
            break;
        }
        case 3:
            f = std::min(1.0f, g / 0.7f);
            break;
        case 5:
        case 7:
            f = std::min(0.6f, g * 0.85f);
            w = 0.4f;
            break;
        case kFreeMode:
            f = g;
            w = 0.5f;
            break;
        default:
            f = std::min(1.0f, g / 0.4f);
            break;
    }
    // The wound limit comes before the load, so a load can slow a wounded man further.
    if (woundLevel != 0) f = std::min(f, 0.5f);
    const float load = CarriedLoad(true);
    if (w > 0.0f && load > 0.0f) {
        // A load of 15 gives c = 0.5. In the free mode, with f = 1 and w = 0.5, that brings f to
        // 0.75. Modes that leave w at 0 ignore the load.
        const float c = 75.0f / (5.0f * load + 75.0f);
        if (f > c) f += (c - f) * w;
    }
    const Weapon* hauled = team != nullptr ? team->GetFirstReadyWeapon() : nullptr;
    if (hauled != nullptr && hauled->IsCrewServed() && hauled->GetMount() != nullptr &&
        hauled->GetMount()->state == kHauledMountState) {
        const float weight = hauled->Weight(true);
        const auto members = static_cast<float>(team->CountSoldiers(true));
        // More men pull a gun faster: 4 men on a weight of 100 allow 4 * sqrt(0.04) = 0.8. This
        // only lowers the factor.
        if (weight > 0.0f) f = std::min(f, 4.0f * std::sqrt(members / weight));
    }
    return f;
}

// ---- riding, height and footsteps ----

void Soldier::FollowCarrier() {
    // The vehicle gives where he rides; none while he is in or outside one
    // of its hatches, where his own moves place him.
    if (vehicle == nullptr) return;
    Vector3 seat;
    float heading = 0.0f;
    // Without a seat from the vehicle, position and orientation stay as they are and no move is
    // recorded.
    if (!vehicle->OccupantWorldPoint(*this, seat, heading)) return;
    position = seat;
    UpdateBounds();
    // The scalar comes first: a turn of minus the heading about the z axis, built from half the
    // angle. Heading 0 gives no rotation.
    orientation = Quaternion(std::cos(heading * 0.5f), 0.0f, 0.0f, -std::sin(heading * 0.5f));
    // A rider's moves are the vehicle's: recorded here, not by his own
    // replication step.
    RecordMove();
}

std::int32_t Soldier::HeightClass() {
    // A rider looks out from the height of a man standing until the
    // vehicles give their positions' height classes.
    if (vehicle != nullptr) return 2;
    if (posture == 0) return 2;
    if (posture == kKneeling) return 1;
    // A prone man whose first weapon is set up on raised ground counts as kneeling, since he looks
    // and fires over it.
    const Weapon* primary = weapons[0];
    if (primary != nullptr && primary->IsSetUp()) {
        const MapCell* cell = CellUnder(position.x, position.y);
        if (cell != nullptr && TerrainRaisesFiringPosition(cell->terrain)) return 1;
    }
    return 0;
}

std::int32_t Soldier::FootstepSound(bool bodyOnGround) const {
    const MapCell* cell = CellUnder(position.x, position.y);
    const std::int32_t c = cell != nullptr ? TerrainFootstepClass(cell->terrain) : 1;
    return bodyOnGround ? kBodyOnGroundCues[c] : kStepCues[c];
}

void Soldier::PlayFootsteps() {
    const std::int32_t cue = FootstepSound(posture == kProne);
    // Capped at 16000 because twice the value must also fit a signed 16-bit delay, whose limit is
    // 32767.
    const auto half = static_cast<std::int16_t>(std::min<std::uint32_t>(motion.halfStepDuration, 16000));
    PlaySoundAtSoldier(cue, *this, true, half, false);
    PlaySoundAtSoldier(cue, *this, true, static_cast<std::int16_t>(2 * half), false);
}

void Soldier::BodyOnGroundSound(std::uint32_t delayMs) {
    PlaySoundAtSoldier(FootstepSound(true), *this, true, static_cast<std::int16_t>(std::min(delayMs, 32767u)), false);
}

void Soldier::StepSound(std::uint32_t delayMs) {
    PlaySoundAtSoldier(FootstepSound(false), *this, true, static_cast<std::int16_t>(std::min(delayMs, 32767u)),
                       false);
}

// ---- walking to a point ----

void Soldier::WalkToPoint(const Vector3& point, std::int32_t nextFollowUp) {
    MapPoint p;
    p.point = point;
    if (gBattle != nullptr) {
        Building* building = gBattle->BuildingAt(point, false);
        if (building != nullptr) {
            // Recording the building keeps the point's own height; otherwise StepAlongPath would
            // set it to the ground's.
            p.SetBuilding(building, building->index);
            p.exactHeight = true;
        }
    }
    pathPoints.assign(1, p);
    // The distance includes height. Just under 40 gives action 6, exactly 40 gives 7.
    SetAction((point - position).Length() < 40.0f ? 6 : 7, kKeepPosture, nextFollowUp);
}

void Soldier::AdvanceFigure(std::uint32_t ms) {
    // The walk runs on in the walking step; a replay moves the figure by
    // its samples.
    if (vehicle != nullptr || (gBattle != nullptr && gBattle->IsReplayPhase())) return;
    std::uint32_t left = ms;
    switch (motion.mode) {
        case FigureMotion::kTurn:
            AdvanceTurn(left);
            break;
        case FigureMotion::kRootMotionClip:
            AdvanceRootMotionClip(left);
            break;
        case FigureMotion::kTransition:
            AdvanceTransition(left);
            break;
        // A move to a point ends up here on purpose: WalkStep advances it, and doing so here too
        // would move him twice in a frame.
        default:
            break;
    }
}
