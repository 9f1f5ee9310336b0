// What a vehicle answers the soldiers who board it, sit in it and leave it:
// free seats, taking a man into a position, the action and pose of his
// position each step, and whether his figure shows.
#include <cstddef>
#include <cstdint>
#include <set>

#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kExposed = 2;
// Actions of a man in a position.
constexpr std::int32_t kOnFoot = 1;
constexpr std::int32_t kReady = 51;
constexpr std::int32_t kSeatedWaiting = 52;
constexpr std::int32_t kOutsideAtHatch = 81;
// The pose of a man the vehicle has no position for.
constexpr std::int32_t kNoPositionPose = 12;
// The poses that climb a man into a hatch (turning by the way, or not).
constexpr std::int32_t kEntryLeft = 8;
constexpr std::int32_t kEntryRight = 9;

bool IsFit(const Soldier* soldier) { return soldier != nullptr && !soldier->casualty; }

}  // namespace

std::int32_t Vehicle::BoardingHatch(std::int32_t position) const {
    if (hatches.empty() || !HasPosition(position)) return -1;
    if (const VehiclePositionDef* def = PositionDefinition(position)) {
        const std::int32_t exit = def->exitHatch;
        if (exit >= 0 && static_cast<std::size_t>(exit) < hatches.size()) return exit;
    }
    return 0;
}

namespace {

// Whether a man of the soldier's unit may take the position: any position
// of a vehicle without a crew of its own, or of its own unit; else only
// positions open to anyone or without a crew role.
bool OpenTo(const Vehicle& vehicle, const VehiclePosition& seat, const Soldier& soldier) {
    if (!vehicle.HasDedicatedCrew() || vehicle.type == nullptr) return true;
    if (vehicle.BelongsToUnit(soldier.CommandingUnit(), false)) return true;
    if (seat.definition < 0 || seat.definition >= kMaxVehiclePositions) return true;
    const VehiclePositionDef& def = vehicle.type->positions[seat.definition];
    if (def.open) return true;
    const std::int32_t role = def.ref.role;
    return role < 0 || role >= kSoldierRoleCount || kSoldierRoles[static_cast<std::size_t>(role)].crewClass == 0;
}

}  // namespace

std::int32_t Vehicle::FindFreeSeat(const Soldier& soldier, const std::set<std::int32_t>& taken) const {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].occupant != nullptr || !OpenTo(*this, positions[i], soldier)) continue;
        const std::int32_t hatch = BoardingHatch(static_cast<std::int32_t>(i));
        if (hatch >= 0 && taken.count(hatch) == 0) return hatch;
    }
    return -1;
}

bool Vehicle::CanEnterSeat(std::int32_t seat) const {
    if (seat < 0 || static_cast<std::size_t>(seat) >= hatches.size()) return false;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].occupant == nullptr && BoardingHatch(static_cast<std::int32_t>(i)) == seat) return true;
    }
    return false;
}

std::int32_t Vehicle::SeatSoldier(Soldier& soldier) {
    std::size_t chosen = positions.size();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].occupant != nullptr || !OpenTo(*this, positions[i], soldier)) continue;
        if (BoardingHatch(static_cast<std::int32_t>(i)) == soldier.seatIndex) {
            chosen = i;
            break;
        }
        if (chosen == positions.size()) chosen = i;
    }
    if (chosen == positions.size()) return 0;
    return PutSoldierInHatch(soldier, static_cast<std::int32_t>(chosen));
}

void Vehicle::BeginSeatEntry(std::int32_t seat, bool /*flag*/) { MoveHatch(seat, true); }

void Vehicle::UnbindSoldierWeapons(const Soldier& soldier) {
    for (const Weapon* weapon : soldier.weapons) {
        if (weapon == nullptr || weapon->vehicle != nullptr || !weapon->MountIsIntact()) continue;
        for (VehicleComponent& component : components) {
            if (component.boundWeaponId != 0 && component.boundWeaponId == weapon->Id()) component.boundWeaponId = 0;
        }
    }
}

std::int32_t Vehicle::SeatAction(Soldier& soldier, SeatPoseRecord& pose) {
    VehiclePosition* seat = FindPositionOf(&soldier);
    if (seat == nullptr) {
        pose.poseType = kNoPositionPose;
        pose.started = false;
        return kOnFoot;
    }
    const auto index = static_cast<std::int32_t>(seat - positions.data());
    const VehiclePositionDef* def = PositionDefinition(index);
    const auto hatchDef = [this](std::int32_t h) -> const VehicleHatchDef* {
        if (type == nullptr || h < 0 || h >= kMaxVehicleHatches) return nullptr;
        return &type->hatches[h];
    };
    std::int32_t action = soldier.state;
    std::int32_t poseId = 0;
    bool placed = false;
    using Kind = PositionState::Kind;
    const PositionState state = PositionState::Decode(seat->state);
    if (state.kind == Kind::kInHatch) {
        // Standing in the hatch: he climbs into it; the hatch opens.
        const std::int32_t h = state.index;
        const VehicleHatchDef* hd = hatchDef(h);
        poseId = hd != nullptr ? hd->poseInHatch : 0;
        if (poseId != kEntryLeft && poseId != kEntryRight) {
            // A hatch without an entry move: he is in at once.
            seat->state = PositionState::Seated().Encode();
            action = kReady;
            poseId = def != nullptr ? def->exposures[kExposed].pose : 0;
        } else if (poseId != seat->lastPose && static_cast<std::size_t>(h) < hatches.size()) {
            const VehicleHatch& hatch = hatches[static_cast<std::size_t>(h)];
            pose.point = hatch.hatchPoint.point;
            pose.heading = hatch.hatchPoint.heading;
            ModelPointPosition(true, hatch.mount, pose.point, pose.heading);
            placed = true;
        }
        MoveHatch(h, true);
    } else if (state.Climbing() || state.kind == Kind::kMoving) {
        // Climbing in, climbing out or moving between positions: seated at
        // once until the crew's moves join.
        seat->state = PositionState::Seated().Encode();
        if (state.kind == Kind::kClimbingIn) seat->exposure = kExposed;
        action = kReady;
        poseId = def != nullptr ? def->exposures[seat->exposure < 0 || seat->exposure > 2 ? 0 : seat->exposure].pose : 0;
    } else if (state.kind == Kind::kSeated) {
        const bool climbOut = OccupantsClimbOut();
        const std::int32_t h = BoardingHatch(index);
        if (climbOut && soldier.IsRidingWithTeam() && h >= 0) {
            // He leaves by his hatch: outside at it, his exit pose next.
            MoveHatch(h, true);
            seat->state = PositionState::Outside(h).Encode();
            seat->lastPose = -1;
            action = kOutsideAtHatch;
        } else {
            action = kSeatedWaiting;
            const std::int32_t e = seat->exposure < 0 || seat->exposure > 2 ? 0 : seat->exposure;
            poseId = def != nullptr ? def->exposures[e].pose : 0;
        }
    }
    if (const PositionState now = PositionState::Decode(seat->state); now.kind == Kind::kOutside) {
        const std::int32_t h = now.index;
        const VehicleHatchDef* hd = hatchDef(h);
        poseId = hd != nullptr ? hd->poseOutside : 0;
        if (poseId != seat->lastPose) {
            // Where he steps down, facing away from the vehicle.
            SeatPoint(false, h, true, pose.point, pose.heading);
            placed = true;
        }
        action = kOutsideAtHatch;
    }
    if (!placed) {
        pose.point = soldier.position;
        pose.heading = soldier.Heading(true);
    }
    pose.poseType = poseId;
    pose.started = poseId != seat->lastPose;
    pose.postureSelector = seat->exposure;
    seat->lastPose = poseId;
    return action;
}

bool Vehicle::IsPassenger(const Soldier& soldier) const {
    if (!IsFit(&soldier)) return false;
    for (const VehiclePosition& seat : positions) {
        if (seat.occupant == &soldier) return seat.FigureShown();
    }
    return true;
}
