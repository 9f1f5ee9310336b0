// A soldier's side of vehicle seats: walking to the hatch he boards by,
// climbing in, the seated update with the poses his position asks for,
// and getting out again onto free ground.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/JobScheduler.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/CellMoveCost.h"
#include "map/MapCell.h"
#include "map/TerrainTypes.h"
#include "model/SoldierAnimationSet.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierFollowUps.h"
#include "soldier/SoldierSounds.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/SeatPoseRecord.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kWaitAction = 15;
constexpr std::int32_t kTurnAction = 11;
constexpr std::int32_t kReadyInSeat = 51;
constexpr std::int32_t kEnteringHatch = 82;
constexpr std::int32_t kClimbingIn = 83;
constexpr std::int32_t kBoardFollowUp = 5;
constexpr std::int32_t kWalkToSeatFollowUp = 4;
constexpr std::int32_t kStanding = 0;
constexpr std::int32_t kKneeling = 1;
// Within this squared distance (0.1 m) of the boarding point he enters.
constexpr float kAtSeatSquared = 0.0100000007f;
// The retry wait's factor per unit of a 15-bit draw: 1.0 to 1.5.
constexpr float kRetrySpread = 1.5259255e-05f;
constexpr float kRetryMs = 1000.0f;
// The dismount: the chance the senior man calls out, the spots tried,
// how far aside of his heading (160 degrees) and how far from him.
constexpr std::int32_t kDismountCue = 151;
constexpr float kDismountCallChance = 0.75f;
constexpr std::int32_t kDismountTries = 20;
constexpr float kDismountArc = 2.7925268f;
constexpr float kNearestSpot = 0.5f;
constexpr float kEmplacementReach = 8.0f;
constexpr float kVehicleReach = 5.0f;
constexpr std::int32_t kEmplacementStatus = 3;
constexpr std::int32_t kNoStandingCost = 9999;
// A seated position's state rises by this when his climb into the hatch
// ends (from standing in hatch h to climbing in from it).
constexpr std::int32_t kEntryStateStep = 20;
// Crew clips of the seat poses.
constexpr std::int32_t kExitWalkClip = 0;
constexpr std::int32_t kExitJumpClip = 1;
constexpr std::int32_t kSeatedClip = 13;
constexpr float kClipBlendMs = 250.0f;

// The one hold kind of an animation set: 1 the grenade launcher's (its
// reload kind), 2 unarmed and the hand mortar (its hold kind), else 0.
std::int32_t SetHoldKind(const SoldierAnimationSet* set) {
    if (set == nullptr) return 0;
    if (AnimationSetReloadKind(*set) == 1) return 1;
    return AnimationSetHoldKind(*set) == 2 ? 2 : 0;
}

float WrappedDifference(float to, float from) {
    float d = to - from;
    WrapAnglePi(d);
    return d;
}

}  // namespace

// ---- queries ----

bool Soldier::IsPassenger() const { return vehicle != nullptr && !vehicle->IsPassenger(*this); }

bool Soldier::InSeatPoseA() const { return IsSoldierAction(state) && kSoldierActions[state].seatPoseA != 0; }

bool Soldier::InSeatPoseB() const { return IsSoldierAction(state) && kSoldierActions[state].seatPoseB != 0; }

// ---- boarding ----

void Soldier::BoardAssignedVehicle() {
    Vehicle* ride = nullptr;
    if (team == nullptr || !team->GetAssignedVehicle(true, &ride) || ride == nullptr ||
        ride->IsKnownOutOfAction(side)) {
        GoIdle();
        return;
    }
    if (!ride->CanBoardNow()) {
        // He waits a moment and tries again.
        const float r = 1.0f + static_cast<float>(RandomDraw()) * kRetrySpread;
        const bool shorter = RandomDraw() % 2 == 0;
        const auto period = static_cast<std::int32_t>(shorter ? kRetryMs / r : kRetryMs * r);
        actionTimer.Start(period);
        SetAction(kWaitAction, kKeepPosture, kBoardFollowUp);
        return;
    }
    if (ride->CanEnterSeat(seatIndex)) {
        const std::int32_t stowing = ride->SeatSoldier(*this);
        seatIndex = -1;
        EnterVehicle(ride, stowing);
        chosenCasualty = nullptr;
        SetAction(kEnteringHatch, kStanding, kKeepFollowUp);
        return;
    }
    std::set<std::int32_t> taken;
    if (team->squad != nullptr) {
        team->squad->CollectTeamSeats(taken, nullptr);
    } else {
        team->CollectSeats(taken);
    }
    const std::int32_t seat = ride->FindFreeSeat(*this, taken);
    if (seat >= 0) {
        GoToSeat(ride, seat);
    } else {
        GoIdle();
    }
}

void Soldier::GoToSeat(Vehicle* seatVehicle, std::int32_t seat) {
    seatIndex = seat;
    if (seatVehicle == nullptr) {
        GoIdle();
        return;
    }
    Vector3 point;
    float heading = 0.0f;
    seatVehicle->SeatPoint(false, seat, false, point, heading);
    if ((point - position).LengthSquared() <= kAtSeatSquared) {
        EnterSeat();
    } else {
        WalkToPoint(point, kWalkToSeatFollowUp);
    }
}

void Soldier::EnterSeat() {
    Vehicle* ride = nullptr;
    if (team == nullptr || !team->GetAssignedVehicle(true, &ride) || ride == nullptr ||
        ride->IsKnownOutOfAction(side)) {
        GoIdle();
        return;
    }
    Vector3 point;
    float heading = 0.0f;
    ride->SeatPoint(false, seatIndex, false, point, heading);
    CommandTurn(WrappedDifference(heading, Heading(true)));
    SetAction(kTurnAction, kKeepPosture, kBoardFollowUp);
    ride->BeginSeatEntry(seatIndex, false);
}

// ---- seated ----

void Soldier::UpdateSeat(std::uint32_t ms) {
    if (ms != 0 && StartPendingOrder()) return;
    if (vehicle == nullptr) {
        GoIdle();
        return;
    }
    SeatPoseRecord pose;
    const std::int32_t action = vehicle->SeatAction(*this, pose);
    if (action != state && IsSoldierAction(action)) SetAction(action);
    PlaySeatPose(pose, ms);
}

void Soldier::PlaySeatPose(const SeatPoseRecord& pose, std::uint32_t ms) {
    const std::int32_t s = pose.postureSelector;
    const std::int32_t p = s == 2 ? kStanding : kKneeling;
    const std::int32_t q = s == 0 ? kKneeling : kStanding;
    const bool start = pose.started;
    switch (pose.poseType) {
        case 1:
            if (start) PlayCrewClip(0);
            break;
        case 2:
            if (start) CommandUpperTurn(0, pose.heading, q);
            break;
        case 3:
            if (start) CommandFirePose(0, 0, 320);
            break;
        case 4:
            if (start) {
                posture = p;
                CommandFirePose(!burstQueue.empty() && burstQueue.front() != 0 ? 2 : 1, 1, 0);
            }
            break;
        case 5:
            if (start) {
                CommandActionClip(2, p, kClipBlendMs);
            } else if (ClipDone()) {
                SetAction(SetHoldKind(animationSet) == 1 ? kReadyInSeat : 71);
            }
            break;
        case 6:
            if (start) {
                CommandActionClip(3, p, kClipBlendMs);
            } else if (ClipDone()) {
                const std::int32_t hold = SetHoldKind(animationSet);
                SetAction(hold == 1 || hold == 2 ? kReadyInSeat : 72);
            }
            break;
        case 7:
            if (start) {
                CommandActionClip(4, p, kClipBlendMs);
            } else if (ClipDone()) {
                SetAction(kReadyInSeat);
            }
            break;
        case 8:
            PlaySeatEntry(pose, -1.0f, ms);
            break;
        case 9:
            PlaySeatEntry(pose, 1.0f, ms);
            break;
        case 10:
            NormaliseWeapons();
            PlaySeatExit(kExitWalkClip, pose, 0.7f, ms);
            break;
        case 11:
            PlaySeatExit(kExitJumpClip, pose, 0.1f, ms);
            break;
        case 12:
            if (start) CommandActionClip(0, kStanding, kClipBlendMs);
            break;
        case 13:
        case 15:
            if (start) CommandActionClip(0, kKneeling, kClipBlendMs);
            break;
        case 14:
        case 18:
        case 19:
            if (start) PlayCrewClip(kSeatedClip);
            break;
        case 16:
            if (start) PlayCrewClip(7);
            break;
        case 17:
            if (start) PlayCrewClip(9);
            break;
        case 20:
        case 21:
        case 22:
            if (start) PlayCrewClip(15);
            break;
        case 23:
            if (start) PlayCrewClip(16);
            break;
        case 24:
            if (start) PlayCrewClip(17);
            break;
        case 25:
            if (start) PlayCrewClip(18);
            break;
        default:
            if (start) PlaySeatedClip();
            break;
    }
}

void Soldier::PlaySeatEntry(const SeatPoseRecord& pose, float turnFactor, std::uint32_t ms) {
    if (pose.started) {
        float angle = 0.0f;
        float factor = turnFactor;
        if (factor < 0.0f) {
            factor = 0.5f;
        } else {
            angle = WrappedDifference(pose.heading, Heading(true));
        }
        CommandTransition(0, pose.point, angle, factor);
        return;
    }
    // Only a move under way reports its end.
    std::uint32_t left = ms;
    if (motion.mode != FigureMotion::kTransition || !AdvanceTransition(left)) return;
    SetAction(kClimbingIn);
    if (vehicle != nullptr) {
        if (VehiclePosition* held = vehicle->FindPositionOf(this)) held->state += kEntryStateStep;
    }
}

void Soldier::PlaySeatExit(std::int32_t clip, const SeatPoseRecord& pose, float turnFactor, std::uint32_t ms) {
    if (pose.started) {
        CommandTransition(clip, pose.point, WrappedDifference(pose.heading, Heading(true)), turnFactor);
        if (!model.primaryAnimations.Empty()) model.primaryAnimations.Items().front().startTime = GameTimeNow();
        return;
    }
    // Only a move under way reports its end.
    std::uint32_t left = ms;
    if (motion.mode != FigureMotion::kTransition || !AdvanceTransition(left)) return;
    PlaySoundAtSoldier(FootstepSound(false), *this, true, 0, false);
    NormaliseWeapons();
    DismountToGround();
}

void Soldier::PlaySeatedClip() { PlayCrewClip(kSeatedClip); }

void Soldier::EnterVehicle(Vehicle* ride, std::int32_t stowingMode) {
    if (ride == nullptr) return;
    if (stowingMode != 0) StowWeapons(stowingMode == 2);
    vehicle = ride;
    carrier = ride;
    ride->UnbindSoldierWeapons(*this);
    SetAction(kReadyInSeat);
}

// ---- leaving ----

void Soldier::FreeVehiclePosition() {
    vehicle->RemoveOccupant(this);
    vehicle = nullptr;
    crewsVehicle = false;
    carrier = nullptr;
    NormaliseWeapons();
    motionCommandRebuild = true;
    RefreshAnimationSet();
}

void Soldier::LeaveVehicle() {
    if (vehicle == nullptr) return;
    FreeVehiclePosition();
    GoIdle();
}

void Soldier::LeaveVehicleInPlace() {
    if (vehicle == nullptr) return;
    FreeVehiclePosition();
    if (gBattleMap != nullptr) position.z = gBattleMap->HeightAt(position.x, position.y);
    UpdateBounds();
}

void Soldier::DismountToGround() {
    Unit* unit = CommandingUnit();
    if (unit != nullptr && unit->GetSeniorSoldier(false, false) == this) {
        const float call = RandomUniform();
        if (call < kDismountCallChance) PlaySoldierSpeech(kDismountCue, *this, 0, false, false);
    }
    fireTarget.target.kind = TargetRef::kNone;
    Vehicle* ride = vehicle;
    if (ride != nullptr) ride->RemoveOccupant(this);
    vehicle = nullptr;
    crewsVehicle = false;
    carrier = nullptr;
    const float reach = ride != nullptr && ride->MobilityStatus() == kEmplacementStatus ? kEmplacementReach
                                                                                          : kVehicleReach;
    const std::int32_t movementClass = team != nullptr ? team->GetMovementClass(false) : 0;
    const float heading = Heading(true);
    for (std::int32_t attempt = 0; attempt < kDismountTries; ++attempt) {
        const float firstAngle = RandomUniform() * kDismountArc;
        const float secondAngle = RandomUniform() * kDismountArc;
        float bearing = heading + std::min(firstAngle, secondAngle);
        WrapAngleTwoPi(bearing);
        const float firstDistance = kNearestSpot + RandomUniform() * (reach - kNearestSpot);
        const float secondDistance = kNearestSpot + RandomUniform() * (reach - kNearestSpot);
        const float distance = std::min(firstDistance, secondDistance);
        Vector3 spot(position.x + distance * std::cos(bearing), position.y + distance * std::sin(bearing),
                     position.z);
        if (gBattleMap == nullptr) continue;
        const MapCell* cell = gBattleMap->CellAt(CellOf(spot.x), CellOf(spot.y));
        if (cell == nullptr || cell->terrain >= kTerrainTypeCount) continue;
        if (kTerrainTypes[cell->terrain].featureProtect != 0) continue;
        if (TileMoveCost(*cell, movementClass) >= kNoStandingCost) continue;
        spot.z = gBattleMap->HeightAt(spot.x, spot.y);
        WalkToPoint(spot, kNoFollowUp);
        return;
    }
    SetAction(kIdleAction);
}

void Soldier::Stop() {
    if (gJobScheduler != nullptr) gJobScheduler->Remove(this);
    pathPoints.clear();
    SetAction(kIdleAction);
}

void Soldier::RestoreFigure() {
    if (motionCommandRebuild) RefreshAnimationSet();
    motion.poseSaved = false;
    UpdatePose();
}

// ---- motion commands of the seats ----

void Soldier::CommandActionClip(std::int32_t clip, std::int32_t clipPosture, float blendMs) {
    PlayClipInPosture(kActionClipCommand, clip, clipPosture, blendMs);
}

void Soldier::CommandTransition(std::int32_t clip, const Vector3& point, float angle, float factor) {
    SoldierMotionCommand c;
    c.type = 3;
    c.first = clip;
    c.point = point;
    c.posture = posture;
    c.second = SoldierMotionCommand::FloatBits(angle);
    c.third = SoldierMotionCommand::FloatBits(factor);
    motionCommand = c;
    ExecuteMotionCommand(false, false, false);
}
