// How an occupant gets about inside a vehicle: taken in standing in a
// hatch, moving between positions, changing his exposure, climbing out and
// stepping down outside a hatch, and where he is in the world meanwhile.
// Each step answers the occupant's next action.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// Actions of a man in a position.
constexpr std::int32_t kReadyAction = 51;
constexpr std::int32_t kExposeAction = 74;
constexpr std::int32_t kLowerAction = 75;
// An exchange of places happens only when the mover and the man in his target position are both in
// this action; otherwise the mover waits.
constexpr std::int32_t kSwapAction = 78;
constexpr std::int32_t kMoveAction = 79;
constexpr std::int32_t kWaitThenMoveAction = 80;
constexpr std::int32_t kOutsideAction = 81;
constexpr std::int32_t kWaitThenLeaveAction = 86;
// He moves between positions and climbs at 2 m/s (per ms).
constexpr float kMetresPerMs = 0.002f;
// How long he waits for his exit hatch to open.
constexpr std::int32_t kHatchOpeningWaitMs = 700;
// Via positions are followed at most this far (a cycle of them ends).
constexpr std::int32_t kMaxViaSteps = 9;
// A trapped occupant of a burning vehicle is wounded this badly.
constexpr std::int32_t kTrappedWound = 3;
// The highest exposure, and so the last index into a position's seats; exposures are clamped to 0
// to 2 before they index anything.
constexpr std::int32_t kMostExposed = 2;

bool RidesWithTeam(const Soldier* soldier) { return soldier != nullptr && soldier->IsRidingWithTeam(); }

}  // namespace

// A position index is not a definition index: the vehicle's own slot names its definition, and
// only that number indexes the type's table. The answer is null for a vehicle without type, an
// unknown position or a definition out of range, so a non-null answer also proves that type is
// set.
const VehiclePositionDef* Vehicle::PositionDefinition(std::int32_t position) const {
    if (type == nullptr || !HasPosition(position)) return nullptr;
    const std::int32_t definition = positions[static_cast<std::size_t>(position)].definition;
    if (definition < 0 || definition >= kMaxVehiclePositions) return nullptr;
    return &type->positions[definition];
}

// Role 0 marks an empty reference and matches nothing. The first position whose definition carries
// the same reference wins; -1 means the vehicle has none.
std::int32_t Vehicle::PositionIndexOf(const VehiclePositionRef& ref) const {
    if (type == nullptr || ref.role == 0) return -1;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const VehiclePositionDef* def = PositionDefinition(static_cast<std::int32_t>(i));
        if (def != nullptr && def->ref == ref) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Turns a missing definition, a negative number and a hatch beyond the vehicle's list all into
// kNoHatch, so callers need just one comparison before they rely on the index.
std::int32_t Vehicle::OwnHatchOf(std::int32_t position) const {
    const VehiclePositionDef* def = PositionDefinition(position);
    if (def == nullptr || def->ownHatch == kNoHatch || def->ownHatch < 0 ||
        static_cast<std::size_t>(def->ownHatch) >= hatches.size()) {
        return kNoHatch;
    }
    return def->ownHatch;
}

// An index outside the vehicle's positions counts as not free, so a caller may pass the -1 of a
// failed lookup.
bool Vehicle::IsPositionFree(std::int32_t position) const {
    return position >= 0 && static_cast<std::size_t>(position) < positions.size() &&
           positions[static_cast<std::size_t>(position)].occupant == nullptr;
}

// Point and heading go in relative to the mount and come back in the world, overwritten in place.
// Callers must fill both first.
void Vehicle::MountPointToWorld(std::int32_t mount, Vector3& point, float& heading) {
    if (!lodModels.empty() && lodModels[0].root != nullptr) {
        ModelPointPosition(true, mount, point, heading);
        return;
    }
    // Without a model: the vehicle's own place and turn.
    Vector3 direction(std::cos(heading), std::sin(heading), 0.0f);
    // The turn comes before the shift: rotating after adding the position would swing the point
    // about the world's origin instead of the vehicle's.
    point.Rotate(orientation);
    direction.Rotate(orientation);
    point = point + position;
    // After the rotation the direction may point straight up or down; it then has no heading, and
    // 0 is used.
    heading = direction.x == 0.0f && direction.y == 0.0f ? 0.0f : std::atan2(direction.y, direction.x);
}

// Looks for a usable way out from this position, then from the one its via reference names, and so
// on. At each stop the definition's exit hatch is tried before the hatch that serves the position.
// With nothing usable the answer is 0, the same number as the first hatch, so the result can't
// tell a caller that the search failed.
std::int32_t Vehicle::ResolveExitHatch(std::int32_t position) {
    std::int32_t at = position;
    for (std::int32_t step = 0; step < kMaxViaSteps; ++step) {
        const VehiclePositionDef* def = PositionDefinition(at);
        if (def == nullptr) return 0;
        const std::int32_t exit = def->exitHatch;
        if (CanUseHatchForExit(exit)) return exit;
        const std::int32_t own = FindHatchOfPosition(def->ref);
        if (own != kNoHatch && own != exit && CanUseHatchForExit(own)) return own;
        at = PositionIndexOf(def->via);
        if (at < 0) return 0;
    }
    return 0;
}

std::int32_t Vehicle::PutSoldierInHatch(Soldier& soldier, std::int32_t position) {
    if (!HasPosition(position)) return StowingModeOf(position);
    VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    p.Seat(&soldier, *this, kMostExposed);
    // Written after Seat so that the in-hatch state is the one that stands, whatever seating put
    // there.
    p.state = PositionState::InHatch(ResolveExitHatch(position)).Encode();
    p.lastPose = 0;
    return StowingModeOf(position);
}

// Starts one leg of a way through the vehicle. With a target he heads for that position and
// hatchValue is ignored; without one, hatchValue must already be an encoded state, such as
// climbing out to a hatch. Progress restarts at 0, since MoveOccupantStep adds to it.
std::int32_t Vehicle::StartOccupantMove(std::int32_t position, const VehiclePositionRef* target,
                                        std::int32_t hatchValue, std::int32_t timeMs) {
    VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    p.moveProgress = 0.0f;
    if (target != nullptr) {
        // A reference to no position of it leaves him where he is (the
        // move's first step seats him again).
        const std::int32_t to = PositionIndexOf(*target);
        // The state holds the target's definition number, not its slot. If the target is slot 4
        // with definition 2, MovingTo(2) is stored, and PositionOfDefinition later turns the 2
        // back into slot 4.
        if (to >= 0) p.state = PositionState::MovingTo(positions[static_cast<std::size_t>(to)].definition).Encode();
    } else {
        p.state = hatchValue;
    }
    // A leg with a time first waits on the position's timer; a time of 0 skips the wait and he
    // moves at once.
    if (timeMs != 0) {
        p.timer->Start(timeMs);
        return kWaitThenMoveAction;
    }
    return kMoveAction;
}

// The way back from a definition number in a moving state to the slot that uses it; the first
// match counts, and -1 means no slot has it.
std::int32_t Vehicle::PositionOfDefinition(std::int32_t definition) const {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].definition == definition) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Gives both ends of the present leg in world coordinates, worked out from the seats, hatches and
// mounts at each call, so they follow the vehicle as it drives and turns.
void Vehicle::OccupantMovePoints(std::int32_t position, Vector3& startPoint, float& startHeading, Vector3& endPoint,
                                 float& endHeading) {
    const VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    const auto seatOf = [](const VehiclePosition& at) {
        return at.seats[static_cast<std::size_t>(std::clamp(at.exposure, 0, kMostExposed))];
    };
    startPoint = seatOf(p).point;
    startHeading = p.figureHeading;
    const std::int32_t secondMount = p.secondMount;
    MountPointToWorld(secondMount, startPoint, startHeading);
    // The end begins as a copy of the start. A state that is no movement, or one whose hatch or
    // target can't be found, thus yields a distance of 0, which MoveOccupantStep treats as
    // arrival.
    endPoint = startPoint;
    endHeading = startHeading;
    const PositionState state = PositionState::Decode(positions[static_cast<std::size_t>(position)].state);
    if (state.Climbing()) {
        if (state.index >= 0 && static_cast<std::size_t>(state.index) < hatches.size()) {
            const VehicleHatch& hatch = hatches[static_cast<std::size_t>(state.index)];
            endPoint = hatch.hatchPoint.point;
            endHeading = hatch.hatchPoint.heading;
            MountPointToWorld(hatch.mount, endPoint, endHeading);
        }
        // Both climbs are computed as seat to hatch; climbing in is the same leg run backwards.
        if (state.kind == PositionState::Kind::kClimbingIn) {
            std::swap(startPoint, endPoint);
            std::swap(startHeading, endHeading);
        }
    } else if (state.kind == PositionState::Kind::kMoving) {
        const std::int32_t to = PositionOfDefinition(state.index);
        if (to >= 0) {
            const VehiclePosition& target = positions[static_cast<std::size_t>(to)];
            endPoint = seatOf(target).point;
            endHeading = seatOf(target).heading;
            MountPointToWorld(target.secondMount, endPoint, endHeading);
        }
    }
}

// Needs an arc of some width and at least one exposure that may fire, not necessarily the one he
// has now.
bool Vehicle::PositionLetsFire(std::int32_t position) const {
    const VehiclePositionDef* def = PositionDefinition(position);
    if (def == nullptr || def->fireArcHalfWidth <= 0.0f) return false;
    return std::any_of(std::begin(def->exposures), std::end(def->exposures),
                       [](const VehicleExposureDef& e) { return e.mayFire; });
}

// Advances the leg by the elapsed time and answers his next action. While he is under way that is
// the action he already has, so the caller keeps stepping him; on arrival the state decides
// whether he is seated, goes out or starts another leg.
std::int32_t Vehicle::MoveOccupantStep(std::int32_t position, std::uint32_t ms) {
    VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    Soldier* mover = p.occupant;
    if (mover == nullptr) return kReadyAction;
    const PositionState state = PositionState::Decode(p.state);
    // Reached when StartOccupantMove found no such target and left the state seated: he simply
    // settles in his old place at exposure 0.
    if (state.kind == PositionState::Kind::kSeated) {
        p.Seat(mover, *this, 0);
        return kReadyAction;
    }
    Vector3 start;
    Vector3 end;
    float startHeading = 0.0f;
    float endHeading = 0.0f;
    OccupantMovePoints(position, start, startHeading, end, endHeading);
    // Progress is a fraction of this distance, not metres. For a leg of 3 m a step of 150 ms
    // covers 0.3 m and adds 0.1, so the whole leg takes 1500 ms.
    const float distance = (end - start).Length();
    // Where start and end are one point he is there at once.
    p.moveProgress = distance > 0.0f ? p.moveProgress + static_cast<float>(ms) * kMetresPerMs / distance : 1.0f;
    if (p.moveProgress < 1.0f) return mover->state;
    p.moveProgress = 1.0f;

    if (state.kind == PositionState::Kind::kClimbingIn) {
        p.Seat(mover, *this, kMostExposed);
        return kReadyAction;
    }
    if (state.kind == PositionState::Kind::kClimbingOut) {
        if (state.index >= 0 && static_cast<std::size_t>(state.index) < hatches.size()) {
            // He takes the heading of the hatch, because OccupantMovePoints uses the figure's
            // heading for the seat end of a leg.
            p.figureHeading = hatches[static_cast<std::size_t>(state.index)].hatchPoint.heading;
        }
        return LeaveThroughHatch(position);
    }
    if (state.kind != PositionState::Kind::kMoving) return mover->state;
    const std::int32_t to = PositionOfDefinition(state.index);
    // The target's definition is no longer in use here, or it is his own position: he sits down
    // where he was.
    if (to < 0 || to == position) {
        p.Seat(mover, *this, 0);
        return kReadyAction;
    }
    VehiclePosition& target = positions[static_cast<std::size_t>(to)];
    Soldier* other = target.occupant;
    if (other != nullptr) {
        // A man riding with his team doesn't wait for a place held by someone who isn't; he goes
        // out from the position he started in.
        if (!RidesWithTeam(other) && RidesWithTeam(mover)) return PlaceAtExitHatch(position);
        // The first of the two to arrive makes the exchange for both. The mover gets his new
        // action as the return value, but the other man isn't being stepped here, so his action
        // has to be set directly.
        if (other->state == kSwapAction && mover->state == kSwapAction) {
            target.Seat(mover, *this, 0);
            p.Seat(other, *this, 0);
            mover->StowWeapons(false);
            other->StowWeapons(false);
            other->SetAction(kReadyAction);
            MoveHatchOfPosition(to, false);
            return kReadyAction;
        }
        // Someone else sits there: he waits on (his action ends the wait).
        return mover->state;
    }
    // From here p is the emptied position and the man is found at index to; later calls must use
    // that index.
    target.Seat(mover, *this, 0);
    p.Seat(nullptr, *this, 0);
    // A team rider doesn't settle: his arrival at once begins the next leg from the new position,
    // which is how a way out over several positions is walked one leg at a time.
    if (RidesWithTeam(mover)) return ClimbOutStep(to);
    MoveHatchOfPosition(to, false);
    if (PositionLetsFire(to)) {
        mover->UnslingWeapon();
    } else {
        mover->StowWeapons(false);
    }
    return kReadyAction;
}

// Records the change as the position's task, without weapon or mount, and moves one level at a
// time. From exposure 1, up asks for 2; from 0, down is clamped and asks for 0 again, though the
// lowering action is still answered.
std::int32_t Vehicle::StartExposureChange(std::int32_t position, bool up) {
    VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    p.task.weaponComponent = -1;
    p.task.mount = -1;
    p.task.score = 1.0f;
    p.task.requestedExposure = std::clamp(p.exposure + (up ? 1 : -1), 0, kMostExposed);
    p.task.kind = VehiclePosition::kExposureChangeTask;
    p.hasTask = true;
    BeginExposureChange(position);
    return up ? kExposeAction : kLowerAction;
}

// The last part of the way out, with the occupant already at the position he leaves from. A
// position with a hatch of its own goes straight to PlaceAtExitHatch; a man still seated may first
// have to rise or wait for the hatch; any other state, such as climbing out, skips those
// preparations.
std::int32_t Vehicle::LeaveThroughHatch(std::int32_t position) {
    if (OwnHatchOf(position) != kNoHatch) return PlaceAtExitHatch(position);
    VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    const VehiclePositionDef* def = PositionDefinition(position);
    if (p.state == PositionState::kSeatedByte && def != nullptr) {
        // An unknown kind falls back to row 0 instead of reading outside the table.
        const std::int32_t kind = def->kind >= 0 && def->kind < kVehiclePositionKindCount ? def->kind : 0;
        // The first triple holds exposures 2, 1 and 0 in that order.
        const float* exposed = kVehiclePositionKinds[static_cast<std::size_t>(kind)].exposed;
        if ((p.exposure == 0 && exposed[1] > 0.0f) || (p.exposure == 1 && exposed[2] > 0.0f)) {
            return StartExposureChange(position, true);
        }
        // The wait is taken only if MoveHatch answers true; otherwise he goes out in this same
        // step.
        if (def->exitHatch != kNoHatch && MoveHatch(def->exitHatch, true)) {
            p.timer->Start(kHatchOpeningWaitMs);
            return kWaitThenLeaveAction;
        }
        return PlaceAtExitHatch(position);
    }
    OpenHatchOfPosition(position);
    return PlaceAtExitHatch(position);
}

// Chooses the next leg of the way out and is asked again after each arrival. In order it tries the
// definition's exit hatch, the hatch serving the position, and the via position; only when all
// three fail does it come to the wound or the fallback.
std::int32_t Vehicle::ClimbOutStep(std::int32_t position) {
    if (OwnHatchOf(position) != kNoHatch) return PlaceAtExitHatch(position);
    VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    const VehiclePositionDef* def = PositionDefinition(position);
    if (def == nullptr) return PlaceAtExitHatch(position);
    const std::int32_t own = FindHatchOfPosition(def->ref);
    const std::int32_t exit = def->exitHatch;
    const bool ownUsable = own != kNoHatch && own != exit && CanUseHatchForExit(own);
    if (CanUseHatchForExit(exit)) {
        const VehicleHatchDef& hatch = type->hatches[exit];
        const VehiclePositionRef served{hatch.role, hatch.positionNumber};
        // The exit hatch serves this very position, so there is nowhere to move to first.
        if (served == def->ref) return LeaveThroughHatch(position);
        // Raised in a hatch other than his exit, he must come down one level before he can move
        // inside; from exposure 2 this takes two rounds.
        if (p.state == PositionState::kSeatedByte && p.exposure > 0 && ownUsable) {
            return StartExposureChange(position, false);
        }
        // A hatch with role 0 belongs to no position, so he climbs to it directly. Otherwise he
        // first moves to the position it serves and leaves from there. The local reference may be
        // passed by address because StartOccupantMove doesn't keep it.
        if (hatch.role == 0) {
            return StartOccupantMove(position, nullptr, PositionState::ClimbingOut(exit).Encode(), def->exitTimeMs);
        }
        return StartOccupantMove(position, &served, 0, def->exitTimeMs);
    }
    if (ownUsable && exit != kNoHatch) {
        // Naming the hatch in the state does two things: LeaveThroughHatch no longer sees him as
        // seated, and PlaceAtExitHatch takes this hatch instead of the definition's exit, which
        // can't be used.
        p.state = PositionState::ClimbingOut(own).Encode();
        return LeaveThroughHatch(position);
    }
    if (def->via.role != 0 && PositionIndexOf(def->via) >= 0) {
        return StartOccupantMove(position, &def->via, 0, def->viaTimeMs);
    }
    if (IsBurning() && p.occupant != nullptr) {
        // No way out of the burning vehicle: wounded where he sits, his
        // action left as it was.
        const std::int32_t present = p.occupant->state;
        p.occupant->TakeWound(kTrappedWound);
        return present;
    }
    return PlaceAtExitHatch(position);
}

// Picks the hatch he stands at in this order: the position's own, the one he was climbing to, the
// first exit hatch named along the via positions, and finally 0. Unlike ResolveExitHatch it
// doesn't ask whether the hatch can be used.
std::int32_t Vehicle::PlaceAtExitHatch(std::int32_t position) {
    VehiclePosition& p = positions[static_cast<std::size_t>(position)];
    std::int32_t hatch = OwnHatchOf(position);
    const bool ownHatch = hatch != kNoHatch;
    const PositionState state = PositionState::Decode(p.state);
    if (!ownHatch && state.kind == PositionState::Kind::kClimbingOut) hatch = state.index;
    if (hatch == kNoHatch) {
        std::int32_t at = position;
        for (std::int32_t step = 0; step < kMaxViaSteps && at >= 0; ++step) {
            const VehiclePositionDef* def = PositionDefinition(at);
            if (def == nullptr) break;
            if (def->exitHatch != kNoHatch) {
                hatch = def->exitHatch;
                break;
            }
            at = PositionIndexOf(def->via);
        }
    }
    // The outside state can encode only hatches from 0 up to kHatchSpan; anything else becomes 0.
    if (hatch == kNoHatch || hatch < 0 || hatch >= PositionState::kHatchSpan) hatch = 0;
    Vector3 point;
    float heading = 0.0f;
    // Must run before the state changes below: OccupantWorldPoint answers false for a man already
    // outside, and his orientation would then not be set.
    if (p.occupant != nullptr && OccupantWorldPoint(*p.occupant, point, heading)) {
        // A turn about the vertical axis by half angles, with the last part negated: a heading of
        // pi gives (0, 0, 0, -1).
        p.occupant->orientation = Quaternion(std::cos(heading * 0.5f), 0.0f, 0.0f, -std::sin(heading * 0.5f));
    }
    if (!ownHatch) OpenHatchOfPosition(position);
    p.state = PositionState::Outside(hatch).Encode();
    // His pose outside is placed afresh at its first step.
    p.lastPose = -1;
    return kOutsideAction;
}

// Answers only for a man inside, seated or on a leg. For one outside, standing in a hatch or not
// aboard it returns false and leaves point and heading untouched.
bool Vehicle::OccupantWorldPoint(const Soldier& soldier, Vector3& point, float& heading) {
    const VehiclePosition* seat = FindPositionOf(&soldier);
    if (seat == nullptr) return false;
    const PositionState state = PositionState::Decode(seat->state);
    if (state.kind == PositionState::Kind::kOutside || state.kind == PositionState::Kind::kInHatch) return false;
    if (state.kind == PositionState::Kind::kSeated) {
        float seatHeading = 0.0f;
        seat->SeatPoint(point, seatHeading);
        // The seat's own heading is dropped; the direction the figure faces at present counts.
        heading = seat->figureHeading;
        MountPointToWorld(seat->secondMount, point, heading);
        return true;
    }
    const auto index = static_cast<std::int32_t>(seat - positions.data());
    Vector3 start;
    Vector3 end;
    float startHeading = 0.0f;
    float endHeading = 0.0f;
    OccupantMovePoints(index, start, startHeading, end, endHeading);
    const float f = std::clamp(seat->moveProgress, 0.0f, 1.0f);
    point = start + (end - start) * f;
    // The difference is wrapped first so that he turns the short way. From 350 to 10 degrees it is
    // -340, wrapped to 20; halfway along he faces 360, which is 0.
    heading = WrappedTwoPi(startHeading + f * WrappedPi(endHeading - startHeading));
    return true;
}

// Lends the soldier's own weapons to shared mounts of the vehicle. Each intact weapon that belongs
// to no vehicle takes the first unbound shared component of the same type and family.
void Vehicle::BindSoldierWeapons(const Soldier& soldier) {
    if (type == nullptr) return;
    // The index is used in both the vehicle's components and the type's fixed table, so it must
    // stay within the shorter one.
    const std::size_t count = std::min(components.size(), static_cast<std::size_t>(kMaxVehicleComponents));
    for (const Weapon* weapon : soldier.weapons) {
        if (weapon == nullptr || weapon->vehicle != nullptr || !weapon->MountIsIntact()) continue;
        for (std::size_t c = 0; c < count; ++c) {
            VehicleComponent& component = components[c];
            if (component.item == nullptr || component.boundWeaponId != 0 || !type->components[c].sharedWeapon) {
                continue;
            }
            if (component.item->TypeIndex() != weapon->TypeIndex() || component.item->Family() != weapon->Family()) {
                continue;
            }
            // A nonzero id marks the component as taken, and the break keeps one weapon from
            // claiming two components.
            component.boundWeaponId = weapon->Id();
            break;
        }
    }
}
