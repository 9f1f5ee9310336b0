// Bearings along a vehicle's chain of mounts (hull, turret, mounts on the
// turret, weapons on mounts), how a crew position turns a mount or the hull
// toward a bearing and how long that takes, how the elevating mount is laid,
// and how the crew decides that the weapon is on target. The vehicle update
// turns the mounts by their remaining turn; the hull turns in place toward
// MainGunBearing in the driving step.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/TargetRef.h"
#include "model/ModelNode.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// Mount definitions give yaw, pitch and yaw rate in degrees, while mount states and bearings are
// in radians, so each definition value is multiplied by this where it is used.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// A hull turn this small is not started, and one within it is done.
constexpr float kHullTurnDone = 0.001745329f;
// On target: fire; near it: turn again; beyond: choose again.
constexpr float kOnTarget = 0.02617994f;
// The two limits are 1.5 and 15 degrees: CheckAlignment fires at an offset of 1 degree, corrects
// one of 10 and goes back to choosing at 20.
constexpr float kNearTarget = 0.2617994f;

// The action ids of the crew positions' aiming steps.
constexpr std::int32_t kDecide = 51;
constexpr std::int32_t kWait = 52;
constexpr std::int32_t kHullTurn = 54;
constexpr std::int32_t kHullTurnThenAim = 55;
constexpr std::int32_t kHullTurnThenLay = 56;
// TurnMount sets this plain form; its callers replace it when a further step should follow.
// WaitMountTurn ends the plain form by choosing again.
constexpr std::int32_t kMountTurn = 57;
constexpr std::int32_t kMountTurnThenAim = 58;
constexpr std::int32_t kMountTurnThenLay = 59;
constexpr std::int32_t kAiming = 60;
constexpr std::int32_t kLaying = 61;

// A turn that would take longer than its cap is shortened to the part that fits, and the crew
// decides again from there.
constexpr std::int32_t kMaxMountTurnMs = 1000;
constexpr std::int32_t kMaxHullTurnMs = 2000;
constexpr std::int32_t kMaxRealignMountMs = 500;

// A figure looking this far past its sight turns to it: 0.5 degree when a
// task is chosen, 0.01 degree while it follows a turning mount.
constexpr float kLargeSightOffset = 0.5f * kDegrees;
constexpr float kSmallSightOffset = 0.01f * kDegrees;

// The hull-turn delay behind a slow first turret.
constexpr std::int32_t kHullTurnDelayMs = 1250;
constexpr std::int32_t kMostHullTurnDelayMs = 2500;
// In degrees per second, like the yaw rate it is compared with.
constexpr float kSlowTurretRate = 15.0f;


}  // namespace

// ---- the chain ----

namespace {

bool HasMount(const Vehicle& v, std::int32_t mount) {
    // Covers the type, the state list and the definition array at once, so code that has passed
    // this check may index both mountStates and type->mounts.
    return v.type != nullptr && mount >= 0 && static_cast<std::size_t>(mount) < v.mountStates.size() &&
           mount < kMaxVehicleMounts;
}

// The parent of a mount that has one, else -1 (the hull, or a chain that
// would lead back to the mount itself).
std::int32_t ParentOf(const Vehicle& v, std::int32_t mount) {
    // Mount 0 is the hull and ends every chain.
    if (!HasMount(v, mount) || mount == 0) return -1;
    const VehicleMountDef& def = v.type->mounts[mount];
    if (def.parent.kind == MountPartKind::kNone) return -1;
    const std::int32_t parent = v.type->FindMountDef(def.parent);
    // A mount that names itself as parent gets the hull instead, so the walk upward ends there.
    // Longer loops are not caught here, which is why the walks below limit their depth.
    return parent == mount ? 0 : parent;
}

// The mount of the component's weapon that the vehicle has a state for (0,
// the hull, when none is named or kept).
std::int32_t AimedMount(const Vehicle& v, std::int32_t component) {
    const std::int32_t mount = v.ComponentMount(component);
    return HasMount(v, mount) ? mount : 0;
}

}  // namespace

// Standing means no route points of its own, and a unit that is missing, has no waypoints or has
// its route on hold. MountBearing counts a planned hull turn only in this state.
bool Vehicle::StandsForOrders() const {
    if (!routePoints.empty()) return false;
    return commandingUnit == nullptr || commandingUnit->waypoints.empty() || commandingUnit->RouteOnHold();
}

// Adds up the azimuths from the mount to the hull, then the hull's heading unless relative is set.
// With the hull at 90 degrees and a turret at 30 with 10 still to turn, the result is 120, or 130
// when pending counts the heading; relative gives 30 or 40.
float Vehicle::MountBearing(std::int32_t mount, bool pending, bool relative) const {
    // Each step goes up one parent; a chain longer than the mounts is cut.
    float sum = 0.0f;
    std::int32_t m = mount;
    for (std::int32_t depth = 0; depth <= kMaxVehicleMounts; ++depth) {
        const std::int32_t parent = ParentOf(*this, m);
        // The hull's own state is never added: its direction comes from Heading or MainGunBearing
        // below.
        if (parent < 0) break;
        const VehicleMountState& state = mountStates[static_cast<std::size_t>(m)];
        sum += state.azimuth + (pending ? state.remainingYaw : 0.0f);
        m = parent;
    }
    float hull = 0.0f;
    float gun = 0.0f;
    if (relative) {
        // A pending bearing takes the hull as already turned to the main gun's bearing, but only
        // while the vehicle stands; otherwise the present heading counts.
        hull = 0.0f;
    } else if (pending && StandsForOrders() && MainGunBearing(gun)) {
        hull = gun;
    } else {
        hull = Heading(false);
    }
    return WrappedTwoPi(hull + sum);
}

// Built on the parent's bearing and not on the mount's own azimuth, so turning a mount does not
// move its own arc. The hull has no arc and yields 0.
float Vehicle::MountArcCentre(std::int32_t mount, bool pending) const {
    const std::int32_t parent = ParentOf(*this, mount);
    if (parent < 0) return 0.0f;
    return WrappedTwoPi(MountBearing(parent, pending, false) + type->mounts[mount].yawCentre * kDegrees);
}

// Converts a yaw counted from the parent into a ground bearing. For the hull there is no parent,
// and the yaw comes back as given, not wrapped.
float Vehicle::ParentBearingPlus(std::int32_t mount, bool pending, float yaw) const {
    const std::int32_t parent = ParentOf(*this, mount);
    if (parent < 0) return yaw;
    return WrappedTwoPi(MountBearing(parent, pending, false) + yaw);
}

float Vehicle::ComponentBearing(std::int32_t component, bool pending) const {
    return MountBearing(AimedMount(*this, component), pending, false);
}

// Adds the elevations up the chain to the tilt the hull has in the given direction. The bearing
// must count from the hull, because the level vector is built first and then turned by the hull's
// orientation.
float Vehicle::MountPitch(std::int32_t mount, float bearing) const {
    float sum = 0.0f;
    std::int32_t m = mount;
    for (std::int32_t depth = 0; depth <= kMaxVehicleMounts; ++depth) {
        const std::int32_t parent = ParentOf(*this, m);
        if (parent < 0) break;
        sum += mountStates[static_cast<std::size_t>(m)].elevation;
        m = parent;
    }
    const Vector3 level(std::cos(bearing), std::sin(bearing), 0.0f);
    Vector3 turned = level;
    turned.Rotate(orientation);
    return WrappedPi(level.ElevationDifference(turned) + sum);
}

// Climbs from the weapon's mount to the nearest one with a pitch range. The answer can be 0 when
// the hull itself has a range, and is -1 when nothing in the chain has one.
std::int32_t Vehicle::ElevatingMount(std::int32_t component) const {
    std::int32_t m = AimedMount(*this, component);
    for (std::int32_t depth = 0; depth <= kMaxVehicleMounts && m >= 0; ++depth) {
        if (HasMount(*this, m) && type->mounts[m].pitchHalfWidth > 0.0f) return m;
        m = ParentOf(*this, m);
    }
    return -1;
}

// Finds the mount nearest the weapon whose arc holds the bearing, so the hull is turned only when
// no mount on the way up can do it. The search gives up after stopMount; -1 matches no mount and
// lets it run up to the hull.
std::int32_t Vehicle::MountCovering(std::int32_t mount, float bearing, std::int32_t stopMount) const {
    std::int32_t m = HasMount(*this, mount) ? mount : 0;
    for (std::int32_t depth = 0; depth <= kMaxVehicleMounts; ++depth) {
        const std::int32_t parent = ParentOf(*this, m);
        if (parent < 0) {
            // The hull turns to any bearing, while it can move.
            return MobilityStatus() == 0 ? m : -1;
        }
        // Pending bearings are used, so an arc is judged where its parents will point once their
        // turns are finished.
        const float c = MountArcCentre(m, true);
        // Wrapping keeps arcs across north whole: with a centre of 350 degrees, a half width of 20
        // and a bearing of 5, the difference is 15 and the mount covers it.
        if (std::fabs(WrappedPi(bearing - c)) <= type->mounts[m].yawHalfWidth * kDegrees) return m;
        if (m == stopMount) return -1;
        m = parent;
    }
    return -1;
}

std::int32_t Vehicle::MountCoveringPoint(std::int32_t component, const Vector3& point) const {
    return MountCovering(AimedMount(*this, component), GroundBearing(position, point), -1);
}

// ---- turning ----

std::int32_t Vehicle::MountTurnTime(VehicleMountState& mount, float rate, std::int32_t maxMs, bool& completes) {
    // The caller sets remainingYaw first and must read it again afterwards, since it may be
    // shortened here. The rate is in radians per second and the result in milliseconds.
    completes = true;
    if (!(rate > 0.0f)) {
        // A mount that cannot turn never gets there.
        if (mount.remainingYaw == 0.0f) return 0;
        // Dropping the turn keeps it from staying open for good; completes turns false, so callers
        // do not go on to aim.
        mount.remainingYaw = 0.0f;
        completes = false;
        return maxMs;
    }
    const double exact = std::fabs(static_cast<double>(mount.remainingYaw)) * 1000.0 / static_cast<double>(rate);
    // A very low rate can give a time too large for 32 bits, so the comparison with the cap is
    // made in 64 bits before narrowing.
    const auto t = static_cast<std::int64_t>(std::llround(exact));
    if (t > maxMs) {
        // Cuts the turn in proportion to the time: 0.5 radian at 0.25 per second needs 2000 ms, so
        // a cap of 1000 leaves 0.25 radian to turn.
        mount.remainingYaw *= static_cast<float>(static_cast<double>(maxMs) / static_cast<double>(t));
        completes = false;
        return maxMs;
    }
    return static_cast<std::int32_t>(t);
}

// The yaw counts from the mount's parent, like azimuth. An unknown mount returns 0 and leaves
// action as it was.
std::int32_t Vehicle::TurnMount(std::int32_t pos, std::int32_t mount, float yaw, std::int32_t maxMs,
                                std::int32_t& action, bool& completes) {
    completes = true;
    if (!HasMount(*this, mount)) return 0;
    VehicleMountState& m = mountStates[static_cast<std::size_t>(mount)];
    // Takes the short way round: from 350 degrees to 10 is a turn of plus 20.
    m.remainingYaw = WrappedPi(yaw - m.azimuth);
    // WaitMountTurn goes on waiting only while this still names its own position.
    m.controllingPosition = pos;
    action = kMountTurn;
    return MountTurnTime(m, type->mounts[mount].yawRate * kDegrees, maxMs, completes);
}

float Vehicle::HullTurnRateAtRest() const {
    // Without a turning radius there is no rate; 0 makes MountTurnTime report a turn that cannot
    // be finished and also avoids the division.
    if (type == nullptr || !(type->turningRadius > 0.0f)) return 0.0f;
    return type->fullTurnSpeed / type->turningRadius * TurnRateFactor(0.0f);
}

// The bearing is both input and result: it comes back as the one this turn will reach. A
// difference within the done limit starts nothing and leaves both bearing and action unchanged.
std::int32_t Vehicle::TurnHull(std::int32_t pos, float& bearing, std::int32_t maxMs, std::int32_t& action,
                               bool& completes) {
    completes = true;
    const float hull = Heading(false);
    const float d = WrappedPi(bearing - hull);
    if (std::fabs(d) <= kHullTurnDone || mountStates.empty()) return 0;
    VehicleMountState& m = mountStates[0];
    m.remainingYaw = d;
    m.controllingPosition = pos;
    action = kHullTurn;
    const std::int32_t t = MountTurnTime(m, HullTurnRateAtRest(), maxMs, completes);
    // From heading 0 toward 90 degrees with time for only 40, the bearing returned is 40. Callers
    // store it in the task, so the wait ends at what this step can reach.
    bearing = WrappedTwoPi(hull + m.remainingYaw);
    return t;
}

// A turret slower than 15 degrees per second lengthens the delay in proportion: 10 gives 1875 ms,
// and anything below 7.5 stops at the 2500 cap. A rate of 0 keeps the plain delay.
std::int32_t Vehicle::HullTurnDelay() const {
    if (type == nullptr) return kHullTurnDelayMs;
    const std::int32_t turret = type->FindMountDef(VehiclePartCode{MountPartKind::kTurret, 0});
    if (turret <= 0) return kHullTurnDelayMs;
    const float rate = type->mounts[turret].yawRate;
    if (rate > 0.0f && rate < kSlowTurretRate) {
        const auto t = static_cast<std::int32_t>(std::lround(kHullTurnDelayMs * kSlowTurretRate / rate));
        return std::min(t, kMostHullTurnDelayMs);
    }
    return kHullTurnDelayMs;
}

// Yields a bearing only while the position controlling the hull is manned and has a task of kind 0
// on mount 0. When it returns false, out is not written.
bool Vehicle::MainGunBearing(float& out) const {
    if (commandingUnit == nullptr || status != 0 || mountStates.empty()) return false;
    const std::int32_t p = mountStates[0].controllingPosition;
    if (!HasPosition(p)) return false;
    const VehiclePosition& pos = positions[static_cast<std::size_t>(p)];
    if (!pos.hasTask || pos.occupant == nullptr || pos.task.kind != 0 || pos.task.mount != 0) return false;
    out = pos.task.bearing;
    return true;
}

// ---- aiming ----

namespace {

bool Seated(const VehiclePosition& p) { return PositionState::Decode(p.state).kind == PositionState::Kind::kSeated; }

}  // namespace

// The vehicle's eye level, one lower for a man whose weapon (or seat) is not
// on the turret of a turreted vehicle.
std::int32_t Vehicle::OccupantEyeLevelOf(const VehiclePosition& p) const {
    if (type == nullptr) return sightLevel;
    const std::int32_t turret = type->FindMountDef(VehiclePartCode{MountPartKind::kTurret, 0});
    if (turret <= 0) return sightLevel;
    // The mount of the task's weapon counts before that of the seat, so a man's level can change
    // with the weapon he is given.
    std::int32_t m = p.task.weaponComponent >= 0 ? AimedMount(*this, p.task.weaponComponent) : p.mount;
    for (std::int32_t depth = 0; depth <= kMaxVehicleMounts && m > 0; ++depth) {
        if (m == turret) return sightLevel;
        m = ParentOf(*this, m);
    }
    // Reached when the chain ends without meeting the turret: a sight level of 3 becomes 2, and 0
    // stays 0.
    return std::max(sightLevel - 1, 0);
}

// The aim point is filled in for any valid position, even if the result is false because the
// occupant or weapon is missing.
bool Vehicle::AimSoldierWeapon(std::int32_t pos, Weapon* weapon, bool aim, Vector3& aimPoint) {
    if (!HasPosition(pos)) return false;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const std::int32_t eye = OccupantEyeLevelOf(p);
    aimPoint = this->position;
    p.task.target.GetAimPoint(aimPoint, false, true, true, &this->position, eye);
    Soldier* occupant = p.occupant;
    if (occupant == nullptr || weapon == nullptr) return false;
    occupant->fireTarget.target = p.task.target;
    // Only the weapon in the occupant's first slot is aimed; another one still gets its aim point
    // and the shared target.
    if (aim && occupant->weapons[0] == weapon) occupant->AimWeapon(true, false, &aimPoint);
    return true;
}

void Vehicle::AimAtTarget(std::int32_t pos, std::int32_t& action) {
    // Every early return leaves this in place, so a task that cannot be carried out sends the crew
    // back to choosing.
    action = kDecide;
    if (type == nullptr || !HasPosition(pos)) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const std::int32_t m = p.task.mount;
    const std::int32_t component = p.task.weaponComponent;
    if (!HasMount(*this, m) || component < 0 || static_cast<std::size_t>(component) >= components.size()) return;
    Weapon* w = components[static_cast<std::size_t>(component)].item;
    const bool operates = type->mounts[m].operatorPosition == type->positions[p.definition].ref;
    const std::int32_t eye = OccupantEyeLevelOf(p);
    // Has to come before AimSoldierWeapon, which aims only if this weapon is in the occupant's
    // first slot.
    if (p.occupant != nullptr) p.occupant->SetPrimaryWeapon(w, &p.task.target);
    p.task.target.PickAimSpot(&this->position, &eye);
    // The chosen round goes in from the ready rack, else from the cargo.
    if (w != nullptr && p.task.ammoRow > 0 && w->LoadedRow() != p.task.ammoRow) {
        AmmoStock& stock = readyAmmo.RoundsOf(p.task.ammoRow) > 0 ? readyAmmo : cargoAmmo;
        if (stock.RoundsOf(p.task.ammoRow) > 0) stock.SwitchType(*w, p.task.ammoRow);
    }
    Vector3 aimPoint = this->position;
    if (operates) {
        AimSoldierWeapon(pos, w, true, aimPoint);
    } else {
        p.task.target.GetAimPoint(aimPoint, false, true, true, &this->position, eye);
    }
    const float bearing = GroundBearing(this->position, aimPoint);
    VehicleMountState& ms = mountStates[static_cast<std::size_t>(m)];
    // Old turns are cleared before the pending arc centre is read; a leftover on a turret would
    // otherwise shift the arcs of the mounts it carries.
    ms.remainingYaw = 0.0f;
    ms.remainingPitch = 0.0f;

    const std::int32_t c = AimedMount(*this, component);
    const float a = MountArcCentre(c, true);
    const bool hull = ParentOf(*this, m) < 0;
    float yaw = bearing - a;
    if (hull) {
        yaw += Heading(false);
    } else if (m != c) {
        // The mount carries the weapon's mount, so it turns by what the arc centre lacks. With a
        // turret at 30 degrees, an arc centre of 30 and a target at 50, the new yaw is 20 + 30 =
        // 50.
        yaw += ms.azimuth;
    } else {
        // The weapon's own mount: its yaw counts from its parent, whose
        // bearing the arc centre holds with the arc's base yaw.
        yaw += type->mounts[m].yawCentre * kDegrees;
    }
    yaw = WrappedTwoPi(yaw);
    bool completes = true;
    if (!hull) {
        TurnMount(pos, m, yaw, kMaxMountTurnMs, action, completes);
        // A shortened turn, or one by a position that does not operate the mount, keeps the plain
        // action and so leads back to choosing.
        if (completes && operates) action = kMountTurnThenAim;
        return;
    }
    float b = yaw;
    TurnHull(pos, b, kMaxHullTurnMs, action, completes);
    if (completes && operates) action = kHullTurnThenAim;
    p.task.weaponComponent = m;
    p.task.kind = 0;
    p.task.bearing = b;
}

// The signed angle from where the weapon points now to the aim point; adding it to the mount's
// azimuth closes the gap. An unknown position gives 0, which would read as on target, so callers
// check the position first.
float Vehicle::AimOffset(std::int32_t pos, bool aimFirst) {
    if (!HasPosition(pos)) return 0.0f;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    Vector3 aimPoint = this->position;
    Weapon* primary = p.occupant != nullptr ? p.occupant->weapons[0] : nullptr;
    AimSoldierWeapon(pos, primary, aimFirst && primary != nullptr, aimPoint);
    const float toPoint = GroundBearing(this->position, aimPoint);
    return WrappedPi(toPoint - MountBearing(AimedMount(*this, p.task.weaponComponent), false, false));
}

void Vehicle::CheckAlignment(std::int32_t pos, std::int32_t& action) {
    action = kDecide;
    if (type == nullptr || !HasPosition(pos)) return;
    const float a = AimOffset(pos, true);
    if (std::fabs(a) <= kOnTarget) {
        FireAtTarget(pos, action);
        return;
    }
    if (std::fabs(a) > kNearTarget) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const std::int32_t m = p.task.mount;
    if (!HasMount(*this, m)) return;
    bool completes = true;
    if (ParentOf(*this, m) >= 0) {
        const VehicleMountDef& def = type->mounts[m];
        const float yaw = mountStates[static_cast<std::size_t>(m)].azimuth;
        // The corrected yaw must stay inside the arc: with a centre of 0, a half width of 30, an
        // azimuth of 28 and an offset of 5, 33 is outside and the crew chooses again.
        if (std::fabs(WrappedPi(yaw - def.yawCentre * kDegrees) + a) <= def.yawHalfWidth * kDegrees) {
            TurnMount(pos, m, WrappedTwoPi(yaw + a), kMaxRealignMountMs, action, completes);
            // Set even if the turn was cut short, because WaitMountTurn measures the offset again
            // before it goes on.
            action = kMountTurnThenLay;
        }
        return;
    }
    if (MobilityStatus() != 0) return;
    float b = WrappedTwoPi(Heading(false) + a);
    TurnHull(pos, b, kMaxHullTurnMs, action, completes);
    // MainGunBearing hands this value to WaitHullTurn, so it has to be the bearing the turn
    // reaches, not the one wished for.
    p.task.bearing = b;
    action = kHullTurnThenLay;
}

void Vehicle::WaitHullTurn(std::int32_t pos, std::int32_t& action) {
    // On entry action holds the step in progress; it is saved before the default replaces it, and
    // put back while the wait lasts.
    const std::int32_t current = action;
    action = kDecide;
    if (!HasPosition(pos) || mountStates.empty()) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const VehicleMode& mode = LoadStateRow();
    float bearing = 0.0f;
    if (commandingUnit == nullptr || mode.flags[VehicleModeFlag::kHullStays] != 0 || !p.hasTask ||
        p.occupant == nullptr || mountStates[0].controllingPosition != pos || !MainGunBearing(bearing)) {
        return;
    }
    if (mode.flags[VehicleModeFlag::kTasksSuspended] != 0) {
        commandingUnit->DropFacingOrder();
        mountStates[0].remainingYaw = 0.0f;
        return;
    }
    // Compares the real heading, not the remaining yaw, with the same limit TurnHull uses, so a
    // turn too small to start also counts as done.
    if (std::fabs(WrappedPi(Heading(false) - bearing)) > kHullTurnDone) {
        action = current;
        return;
    }
    if ((current == kHullTurnThenAim || current == kHullTurnThenLay) && p.task.kind != 0) {
        if (current == kHullTurnThenLay) {
            LayElevation(pos, action);
        } else {
            StartAimTimer(pos, action);
        }
        return;
    }
    action = kWait;
}

void Vehicle::WaitMountTurn(std::int32_t pos, std::int32_t& action) {
    const std::int32_t current = action;
    action = kDecide;
    if (type == nullptr || !HasPosition(pos)) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    if (!p.hasTask || p.occupant == nullptr || !Seated(p)) return;
    const std::int32_t m = p.task.mount;
    if (!HasMount(*this, m)) return;
    VehicleMountState& ms = mountStates[static_cast<std::size_t>(m)];
    // Runs on every pass, so the figure keeps facing its sight while the mount turns under it.
    SightHeading(m, pos, false, p.figureHeading);
    if (ms.controllingPosition == pos && ms.remainingYaw != 0.0f) {
        const VehicleMode& mode = LoadStateRow();
        const std::int32_t kind = type->mounts[m].part.kind;
        const bool body = kind >= 0 && kind < kMountPartKindCount && kMountPartKinds[static_cast<std::size_t>(kind)].body;
        if (mode.flags[VehicleModeFlag::kTasksSuspended] != 0 ||
            (mode.flags[VehicleModeFlag::kHullStays] != 0 && body)) {
            ms.remainingYaw = 0.0f;
            return;
        }
        action = current;
        return;
    }
    // The turn is over or another position has taken the mount. The offset is measured afresh,
    // because the target or the vehicle may have moved meanwhile.
    if ((current == kMountTurnThenAim || current == kMountTurnThenLay) && std::fabs(AimOffset(pos, false)) <= kOnTarget) {
        if (current == kMountTurnThenLay) {
            LayElevation(pos, action);
        } else {
            StartAimTimer(pos, action);
        }
    }
}

void Vehicle::StartAimTimer(std::int32_t pos, std::int32_t& action) {
    action = kAiming;
    if (!HasPosition(pos)) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    if (p.occupant == nullptr) {
        p.timer->Start(1);
        return;
    }
    static constexpr float kFireControlFactors[3] = {1.0f, 0.85f, 0.55f};
    // Keeps the level inside the three-entry table. An aim time of 2000 becomes 1100 at level 2,
    // before the sight's factor.
    const std::int32_t level = std::clamp(FireControlLevel(), 0, 2);
    auto t = static_cast<std::int32_t>(std::lround(static_cast<float>(p.occupant->AimTime()) *
                                                    kFireControlFactors[level]));
    if (const Weapon* held = p.occupant->weapons[0]) {
        t = static_cast<std::int32_t>(std::lround(static_cast<float>(t) * SightAimFactor(SightClass(held))));
    }
    // Rounding can bring a short time down to 0; the timer gets at least 1.
    p.timer->Start(t > 0 ? t : 1);
}

void Vehicle::LayElevation(std::int32_t pos, std::int32_t& action) {
    if (!HasPosition(pos)) {
        action = kDecide;
        return;
    }
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const std::int32_t e = ElevatingMount(p.task.weaponComponent);
    // With no elevating mount, or only the hull, there is nothing to lay and the alignment is
    // checked at once.
    if (e <= 0) {
        CheckAlignment(pos, action);
        return;
    }
    const float b = MountPitch(e, MountBearing(e, true, true));
    Vector3 muzzle = this->position;
    // A negative component turns into a huge unsigned index, fails this test and gives no weapon;
    // the vehicle's position then stands in for the muzzle.
    Weapon* w = static_cast<std::size_t>(p.task.weaponComponent) < components.size()
                    ? components[static_cast<std::size_t>(p.task.weaponComponent)].item
                    : nullptr;
    if (w != nullptr) {
        Vector3 direction;
        ComponentPoint("muzzle", w, true, muzzle, direction);
    }
    Vector3 aimPoint = this->position;
    AimSoldierWeapon(pos, p.occupant != nullptr ? p.occupant->weapons[0] : nullptr, false, aimPoint);
    const float dx = aimPoint.x - muzzle.x;
    const float dy = aimPoint.y - muzzle.y;
    const float line = std::atan2(aimPoint.z - muzzle.z, std::sqrt(dx * dx + dy * dy));
    VehicleMountState& ms = mountStates[static_cast<std::size_t>(e)];
    const VehicleMountDef& def = type->mounts[e];
    // The present pitch b already contains this mount's elevation, so that is added back. With a
    // line of 5 degrees, an elevation of 2 and a hull tilt of 1, b is 3 and 4 is wanted, leaving 2
    // to turn. Beyond the mount's range the limit is taken.
    const float wanted = std::clamp(line - b + ms.elevation, (def.pitchCentre - def.pitchHalfWidth) * kDegrees,
                                    (def.pitchCentre + def.pitchHalfWidth) * kDegrees);
    ms.remainingPitch = wanted - ms.elevation;
    action = kLaying;
}

void Vehicle::WaitElevation(std::int32_t pos, std::int32_t& action) {
    const std::int32_t current = action;
    action = kDecide;
    if (!HasPosition(pos)) return;
    const std::int32_t e = ElevatingMount(positions[static_cast<std::size_t>(pos)].task.weaponComponent);
    if (e < 0) return;
    VehicleMountState& ms = mountStates[static_cast<std::size_t>(e)];
    // Tests for exactly 0, so whatever moves the mount must end the remainder at 0 and not merely
    // close to it. A finished lay goes on to the check even while tasks are suspended.
    if (ms.remainingPitch == 0.0f) {
        CheckAlignment(pos, action);
        return;
    }
    if (LoadStateRow().flags[VehicleModeFlag::kTasksSuspended] != 0) {
        ms.remainingPitch = 0.0f;
        return;
    }
    action = current;
}

void Vehicle::SightHeading(std::int32_t mount, std::int32_t pos, bool largeThreshold, float& heading) {
    if (!HasMount(*this, mount) || !HasPosition(pos)) return;
    const auto level = static_cast<std::size_t>(levelOfDetail);
    ModelNode* present = level < lodModels.size() ? lodModels[level].root.get() : nullptr;
    const std::string sightName = PartNameOfCode(type->mounts[mount].sightMount);
    // If the model at the present level of detail lacks the sight, the figure looks straight
    // ahead.
    if (present == nullptr || sightName.empty() || present->FindNode(sightName) == nullptr) {
        heading = 0.0f;
        return;
    }
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    Vector3 eye;
    float eyeHeading = 0.0f;
    if (p.occupant == nullptr || !OccupantWorldPoint(*p.occupant, eye, eyeHeading)) return;
    // The eye's place comes from the full model; the sight is found there.
    ModelNode* root = lodModels.empty() ? nullptr : lodModels[0].root.get();
    ModelNode* sight = root != nullptr ? root->FindNode(sightName) : nullptr;
    Vector3 sightPoint;
    if (sight == nullptr || !root->NodeOrigin(sight, &sightPoint)) return;
    const float off = WrappedPi(GroundBearing(eye, sightPoint) - eyeHeading);
    if (std::fabs(off) > (largeThreshold ? kLargeSightOffset : kSmallSightOffset)) {
        // Starts from the position's stored figure heading, not from the value passed in: a figure
        // at 10 degrees whose sight lies 3 further round gets 13. Offsets within the limit leave
        // heading untouched.
        heading = WrappedTwoPi(off + p.figureHeading);
    }
}
