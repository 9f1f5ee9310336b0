// The vehicle's step: its own machinery (replication, recoil, mount turns,
// hatches, the carried charge and the load state), and the calls into the
// crew, driving, threat and fire code, in the step's fixed order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "battle/GameTimer.h"
#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr float kDegrees = kPi / 180.0f;
// The world runs.
constexpr std::int32_t kRunningWorld = 2;
// KnockOut: one uniform per hatch slot, whatever the hatches.
constexpr std::int32_t kHatchSlots = 20;
// The carried charge: the radius law, its bounds and the blast tests.
constexpr float kChargeRadiusExponent = 0.33340001106262207f;
constexpr float kLeastChargeRadius = 4.0f;
constexpr float kMostChargeRadius = 12.0f;
constexpr float kChargeMinimumRange = 3.1f;
constexpr float kOverpressureScale = 10.0f;
constexpr float kVehicleWeightScale = 77.0f;
constexpr float kMountOverpressure = 770.0f;
constexpr float kDetonationSeverity = 999.0f;
constexpr std::int32_t kOutOfAction = 2;
constexpr float kChargeTotalWeightFactor = 1.333f;
// Every position (RollCrewCasualties).
constexpr std::int32_t kAllPositions = -1;

// The test is for exact zero on each axis, so a vehicle with even a tiny leftover velocity counts
// as moving.
bool Stands(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// An empty seat passes null and counts as not fit, so callers can hand over an occupant without
// testing it first.
bool Fit(const Soldier* soldier) { return soldier != nullptr && !soldier->casualty; }

}  // namespace

// ---- the parts other code of the vehicle owns, until it joins ----

// Until the crew check joins: in action, with a commanding unit that does
// not hold its route, the fit occupant of its first driver's position
// drives; a knocked-out vehicle loses its route points.
Soldier* Vehicle::UpdateCrewStatus() {
    // This repeats on each step of a knocked-out vehicle, so points added after the knock-out do
    // not survive the next step.
    if (status == 3) routePoints.clear();
    if (status != 0 || commandingUnit == nullptr || commandingUnit->RouteOnHold()) return nullptr;
    // Positions are tried in index order and an empty or unfit driver's seat is passed over, so a
    // fit occupant of a later driver's position can take the wheel.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Soldier* occupant = positions[i].occupant;
        if (!Fit(occupant)) continue;
        const VehiclePositionDef* def = PositionDefinition(static_cast<std::int32_t>(i));
        if (def != nullptr && GetSoldierRole(def->ref.role).driver) return occupant;
    }
    return nullptr;
}

// ---- the step ----

void Vehicle::Update(std::uint32_t ms) {
    // The per-frame marks are reset even when ms is 0, as ClearPosedFlags is at the end; a step of
    // no length does nothing else.
    drawn = false;
    if (ms != 0) {
        UpdateThreatLevel();
        // Kept before DriveStep, so that the pair of positions spans this step's movement.
        previousPosition = position;
        // The result may be null, when nobody can drive or the route is on hold, and DriveStep
        // still runs with it.
        Soldier* driver = UpdateCrewStatus();
        DriveStep(driver, ms);
        bodySway.Step(ms);
        if (PostingVehicleEvents()) ReplicateState();
        ReactToThreats();
        // Kicks go in before TurnMounts steps the springs, so a recoil that falls due starts to
        // move its mount within the same step.
        ApplyDueRecoils();
        TurnMounts(ms);
        AnimateHatches();
        UpdateFires(IsActive(), ms);
        // UpdateBorneCharge reads type, commandingUnit and gBattle without testing them, so these
        // conditions are its preconditions. Status 0 also keeps a charge on a damaged vehicle from
        // being considered.
        if (commandingUnit != nullptr && type != nullptr && type->borneCharge > 0.0f && status == 0 &&
            gBattle != nullptr && gBattle->WorldMode() == kRunningWorld) {
            UpdateBorneCharge();
        }
        UpdateLoadState();
    }
    ClearPosedFlags();
}

// The kick only waits here. ApplyDueRecoils checks the mount index when the time has come, so an
// entry for a mount that does not exist is dropped then.
void Vehicle::QueueRecoil(std::uint32_t time, std::int32_t mount, float kick) {
    recoilQueue.push_back(RecoilEntry{time, mount, kick});
}

// Due entries are first moved out of the queue and then applied, so the queue is whole again
// before any event is posted.
void Vehicle::ApplyDueRecoils() {
    if (recoilQueue.empty()) return;
    const std::uint32_t now = GameTimeNow();
    std::vector<RecoilEntry> due;
    // The signed difference orders times across the timer's wrap: an entry at 0xFFFFFFF0 with now
    // at 0x10 gives -32 and is due. An entry stamped exactly now gives 0 and waits for a later
    // step.
    std::erase_if(recoilQueue, [&](const RecoilEntry& e) {
        // Wrap-safe: before now.
        if (static_cast<std::int32_t>(e.time - now) >= 0) return false;
        due.push_back(e);
        return true;
    });
    for (const RecoilEntry& e : due) {
        // The entry has already left the queue, so skipping it here, or below for a mount without
        // recoil, discards it for good.
        if (e.mount < 0 || static_cast<std::size_t>(e.mount) >= mountStates.size()) continue;
        VehicleMountState& mount = mountStates[static_cast<std::size_t>(e.mount)];
        if (!mount.recoilFlag) continue;
        // A kick is an impulse on the spring, as the recoil event applies it.
        mount.recoil.velocity += e.kick;
        PostVehicleMountRecoilEvent(*this, e.mount, e.kick);
    }
}

void Vehicle::TurnMounts(std::uint32_t ms) {
    // Entry 0 is passed over, so neither its spring nor its angles are stepped here.
    for (std::size_t i = 1; i < mountStates.size(); ++i) {
        VehicleMountState& m = mountStates[i];
        // The spring steps before the definition is checked, so a mount without a valid definition
        // still settles after a kick.
        if (m.recoilFlag) m.recoil.Step(ms);
        if (type == nullptr || m.definition < 0 || m.definition >= kMaxVehicleMounts) continue;
        const VehicleMountDef& def = type->mounts[m.definition];
        const auto index = static_cast<std::int32_t>(i);

        // One axis: its remaining turn at its rate (a knocked-out vehicle
        // drops it), then its arc. The clamp first wraps the angle, which
        // may move it by a rounding step without counting as a clamp: that
        // is a change to post as well.
        const auto turnAxis = [&](float& remaining, float& angle, float rateDegrees, bool wrap, float centre,
                                  float halfWidth, bool (*clamp)(float, float, float&)) {
            // The result tells the caller whether to post, so a mount at rest inside its arc sends
            // nothing.
            bool changed = false;
            if (remaining != 0.0f) {
                if (status == 3) {
                    remaining = 0.0f;
                } else {
                    const float before = angle;
                    // Takes this step's share off the remaining turn and adds it to the angle,
                    // both by reference. Rates are defined in degrees per time and the angles kept
                    // in radians, hence the conversion.
                    StepAngleToward(ms, rateDegrees * kDegrees, remaining, angle, wrap, nullptr);
                    changed = angle != before;
                }
            }
            const float unclamped = angle;
            // The arc holds for a knocked-out vehicle too. Dropping the rest of the turn at the
            // arc's end keeps the mount from pushing against the limit, and posting an event, on
            // each later step.
            if (clamp(centre, halfWidth, angle)) {
                remaining = 0.0f;
                changed = true;
            }
            return changed || angle != unclamped;
        };
        // Yaw goes round the full circle and so wraps, while pitch does not. Each axis posts its
        // own event, so a mount that only traverses sends no pitch.
        if (turnAxis(m.remainingYaw, m.azimuth, def.yawRate, true, def.yawCentre, def.yawHalfWidth, &ClampYawToArc)) {
            PostVehicleMountYawEvent(*this, index);
        }
        if (turnAxis(m.remainingPitch, m.elevation, def.pitchRate, false, def.pitchCentre, def.pitchHalfWidth,
                     &ClampPitchToArc)) {
            PostVehicleMountPitchEvent(*this, index);
        }
    }
}

// Any one reason is enough: movement, route points left, waypoints of a unit that is not holding,
// or a bearing for the main gun. Update passes the answer to UpdateFires.
bool Vehicle::IsActive() const {
    if (!Stands(velocity) || !routePoints.empty()) return true;
    if (commandingUnit != nullptr && !commandingUnit->waypoints.empty() && !commandingUnit->RouteOnHold()) {
        return true;
    }
    float bearing = 0.0f;
    // The bearing itself is thrown away; only whether there is one matters.
    return MainGunBearing(bearing);
}

// ---- the carried charge ----

float Vehicle::BorneChargeRadius(float weight) {
    // A weight of 100 gives a power of about 4.64, then (13.93 - 1.3) * 0.45, a radius of about
    // 5.7. The bounds take over below a weight of roughly 39 and above roughly 809.
    const float r = (std::pow(weight, kChargeRadiusExponent) * 3.0f - 1.3f) * 0.45f;
    return std::clamp(r, kLeastChargeRadius, kMostChargeRadius);
}

// The fire order picks the test: an ordered place needs only to be within the radius, an ordered
// vehicle must also be breakable by the blast, and without either the charge looks for a
// worthwhile target around it.
void Vehicle::UpdateBorneCharge() {
    const float w = type->borneCharge;
    const float r = BorneChargeRadius(w);
    const FireOrder& order = commandingUnit->fireOrder;
    const auto overpressureAt = [&](float distance) {
        return BlastOverpressure(w, distance, kChargeMinimumRange) * kOverpressureScale;
    };
    // Needs both reach and force. A target of weight 10 has to receive a scaled overpressure above
    // 770, so a heavy vehicle may have to be much closer than the radius.
    const auto breaksVehicle = [&](const Vehicle& target) {
        const float d = (target.position - position).Length();
        return d <= r && overpressureAt(d) > target.weight * kVehicleWeightScale;
    };
    bool detonate = false;
    if (order.type == FireOrder::kTargetLocation) {
        // A missing map or an unknown location leaves detonate false, and the vehicle carries its
        // charge on.
        MapLocation* location = gBattleMap != nullptr ? gBattleMap->locationGrid.AtIndex(order.location) : nullptr;
        if (location != nullptr) {
            Vector3 target;
            location->GroundPoint(target, nullptr);
            detonate = (target - position).Length() <= r;
        }
    } else if (order.type == FireOrder::kTargetVehicle) {
        // Other targets nearby do not set the charge off under this order, and an order that names
        // the vehicle itself is ignored.
        detonate = order.vehicle != nullptr && order.vehicle != this && breaksVehicle(*order.vehicle);
    } else {
        std::vector<Combatant*> near;
        gBattle->CollectTargetsInRadius(position, r, Side(), 0.0f, 0.0f, near);
        // Each candidate overwrites the verdict and the first true one ends the loop, so one
        // worthwhile target is enough.
        for (Combatant* c : near) {
            if (c == nullptr || c == this) continue;
            const float d = (c->Position() - position).Length();
            if (c->CombatantKind() == Combatant::kVehicleKind) {
                detonate = breaksVehicle(*static_cast<Vehicle*>(c));
            } else if (c->CombatantKind() == Combatant::kWeaponKind) {
                detonate = overpressureAt(d) > kMountOverpressure;
            } else {
                // Soldiers riding in a vehicle do not count; their vehicle is judged as its own
                // candidate. Whatever is neither vehicle nor weapon is cast to Soldier here, so a
                // further kind of combatant would need its own branch above.
                detonate = static_cast<Soldier*>(c)->vehicle == nullptr;
            }
            if (detonate) break;
        }
    }
    if (!detonate) return;
    RollCrewCasualties(kAllPositions, kDetonationSeverity, false);
    // Update considers the charge only at status 0, so leaving that status is what keeps it from
    // going off again on the next step.
    SetDamageStatus(kOutOfAction);
    // Making the explosion hands its blast to the battle's objects.
    const Explosion blast(position, w * kChargeTotalWeightFactor, w, true, false, 0, 2, 0, 0);
    velocity = Vector3(0.0f, 0.0f, 0.0f);
    SetOnFire();
}

// ---- load state and command ----

const VehicleMode& Vehicle::LoadStateRow() const {
    // An unknown state reads as row 0, so callers always get a valid row. UpdateLoadState instead
    // leaves an unknown state untouched.
    const bool known = loadState >= 0 && loadState < kVehicleModeCount;
    return kVehicleModes[static_cast<std::size_t>(known ? loadState : 0)];
}

bool Vehicle::IsReady() { return LoadStateRow().flags[VehicleModeFlag::kTakesOrders] != 0 && status == 0; }

bool Vehicle::OccupantsClimbOut() const { return LoadStateRow().flags[VehicleModeFlag::kOccupantsClimbOut] != 0; }

// Tests the condition of the current state only and moves on at most one state per call, so a
// chain of states takes several steps even when all its conditions already hold.
void Vehicle::UpdateLoadState() {
    if (loadState < 0 || loadState >= kVehicleModeCount) return;
    const VehicleMode& row = kVehicleModes[static_cast<std::size_t>(loadState)];
    std::int32_t fitAboard = 0;
    std::int32_t fitRiding = 0;
    // Stays true when no fit occupant rides with his team, so a vehicle with only its crew aboard
    // does not wait for anyone.
    bool allMayLeave = true;
    for (const VehiclePosition& p : positions) {
        if (!Fit(p.occupant)) continue;
        ++fitAboard;
        const bool rides = p.occupant->IsRidingWithTeam();
        if (rides) ++fitRiding;
        // In seat pose B he is ready to climb out.
        if (rides && !p.occupant->InSeatPoseB()) allMayLeave = false;
    }
    bool done = false;
    if (row.flags[VehicleModeFlag::kAwaitsLoading] != 0) {
        // Without a battle nothing can still be assigned to load, so the wait ends at once.
        done = gBattle == nullptr || !gBattle->IsVehicleAssigned(this);
        if (done) {
            SetHatches(false);
            if (commandingUnit == nullptr) {
                // Each call replaces the commanding unit, so with several matching occupants the
                // last one's unit stands. Without a crew team every occupant matches.
                for (VehiclePosition& p : positions) {
                    if (p.occupant == nullptr) continue;
                    if (crewTeam != nullptr && p.occupant->team != crewTeam) continue;
                    SetCommandingUnit(*p.occupant);
                }
            }
            // Still nobody in command: a vehicle that needs no crew of its own accepts any
            // occupant's unit.
            if (commandingUnit == nullptr && !HasDedicatedCrew()) {
                for (VehiclePosition& p : positions) {
                    if (p.occupant != nullptr) SetCommandingUnit(*p.occupant);
                }
            }
        }
    } else if (row.flags[VehicleModeFlag::kAwaitsUnloading] != 0) {
        // Nobody climbs out of a moving vehicle; the state waits until the velocity is exactly
        // zero.
        if (Stands(velocity)) {
            done = fitAboard == 0 || allMayLeave;
            if (done && fitAboard > 0) SetHatches(true);
        }
    } else if (row.flags[VehicleModeFlag::kAwaitsUnloaded] != 0) {
        // Only riders have to be gone. Fit crew who do not ride with the team may stay aboard.
        done = fitRiding == 0;
        if (done && commandingUnit != nullptr && fitAboard > 0) SetHatches(false);
    }
    if (done) loadState = row.nextState;
}

// The unit may be null, which leaves the vehicle without command but still clears its route and
// posts the event.
void Vehicle::SetCommandingUnit(Soldier& soldier) {
    Unit* unit = soldier.CommandingUnit();
    commandingUnit = unit;
    if (unit != nullptr) {
        // The call is a toggle, so it must be skipped for a unit whose hatches are already open,
        // or it would shut them.
        if (type != nullptr && type->hatchesOpenDefault != 0 && !unit->GetHatchesOpen()) unit->ToggleHatchesOpen();
        unit->ClearWaypoints();
    }
    // Unit waypoints and vehicle route points go together, so that the vehicle does not drive on
    // along a route from before the change of command.
    routePoints.clear();
    PostVehicleCommandEvent(*this);
}

// ---- knocked out ----

void Vehicle::KnockOut(float hatchChance) {
    // Status 3 is what the step reads afterwards: UpdateCrewStatus drops the route and names no
    // driver, and TurnMounts cancels pending turns.
    knockedOut = true;
    status = 3;
    for (std::int32_t slot = 0; slot < kHatchSlots; ++slot) {
        // The number is drawn before anything is tested, so a knock-out uses the same count of
        // draws for every vehicle and later random results do not shift.
        const float u = RandomUniform();
        if (u < hatchChance) MoveHatch(slot, true);
    }
}
