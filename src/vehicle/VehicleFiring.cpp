// A vehicle's weapons in use: whether a component is ready and crewed, the
// crew's fire (line of fire, bursts through the occupant's own fire routine,
// the pause after a burst, waiting for the loader), reload times, and each
// shot's recoil on its mount and rock of the hull. Also the sight class and
// fire-control level that aim times read, the unit's share of equipment
// flags, and the replay's per-frame motion.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Unit.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// Action numbers the firing steps hand back through their action argument. Most steps set kDecide
// first, so an early return leaves the occupant to choose again.
constexpr std::int32_t kDecide = 51;
constexpr std::int32_t kBurst = 62;
constexpr std::int32_t kGuiding = 63;
constexpr std::int32_t kPause = 64;
constexpr std::int32_t kWaitLoader = 65;
constexpr std::int32_t kReloading = 66;
constexpr std::int32_t kAimingOwnWeapon = 68;
constexpr std::int32_t kTurningToFire = 77;
constexpr std::int32_t kWaitToReload = 88;

// A burst goes on while the weapon stays within this of the aim point.
constexpr float kBurstAlignment = 0.10471976f;
// Target kinds from this on name nothing to fire at; 3 and 4 are locations.
constexpr std::int32_t kFirstNoTarget = 6;

// The readiness kinds of the component classes.
constexpr std::int32_t kReadyUnlessFlag = 0;
constexpr std::int32_t kReadyWithOperator = 1;
constexpr std::int32_t kReadyWithCharges = 2;
constexpr std::int32_t kReadyWeapon = 4;
constexpr std::int32_t kReadyChargesOnly = 6;
// The autoloader's class.
constexpr std::int32_t kAutoloaderClass = 14;

// Accepts null, so callers can pass the result of CrewSlotPosition straight in. A living occupant
// whose state decodes to anything but seated does not count.
bool SeatedAlive(const VehiclePosition* p) {
    return p != nullptr && p->occupant != nullptr && p->occupant->IsAlive() &&
           PositionState::Decode(p->state).kind == PositionState::Kind::kSeated;
}

// A view device sees at night when its sight keeps at least half its
// power in the dark.
bool NightCapable(std::int32_t viewDevice) {
    return SightTypeAt(ViewDeviceAt(viewDevice).sightType).nightFactor >= 0.5f;
}

}  // namespace

// ---- readiness ----

const VehiclePosition* Vehicle::CrewSlotPosition(std::int32_t component, std::int32_t slot) const {
    // Null covers a bad index, an unfilled slot (role 0) and a position the vehicle does not have;
    // callers treat them alike, as nobody there.
    if (type == nullptr || component < 0 || component >= kMaxVehicleComponents || slot < 0 || slot > 2) return nullptr;
    const VehicleCrewSlot& crew = type->components[component].crew[slot];
    if (crew.position.role == 0) return nullptr;
    const std::int32_t p = PositionIndexOf(crew.position);
    return p >= 0 && static_cast<std::size_t>(p) < positions.size() ? &positions[static_cast<std::size_t>(p)] : nullptr;
}

// The crew slot changes the question for a weapon: slot 0 asks whether it can fire, the other
// slots whether it needs loading. Other component classes answer from the flag, the charges or the
// seated operator. A component that does not work is never ready, whatever its class.
bool Vehicle::IsComponentReady(std::int32_t component, std::int32_t crewSlot, bool flag, bool needOperator,
                               std::int32_t weaponQuery) {
    if (!IsComponentWorking(component)) return false;
    // An index outside the tables that still passed the working test counts as ready, since there
    // is no state that could hold it back.
    if (type == nullptr || component < 0 || static_cast<std::size_t>(component) >= components.size() ||
        component >= kMaxVehicleComponents) {
        return true;
    }
    const VehicleComponent& state = components[static_cast<std::size_t>(component)];
    const VehicleComponentKind& kind = ComponentKindRow(type->components[component].ref.code);
    // A class outside the table becomes -1, which reaches the default case and is answered as not
    // ready.
    const std::int32_t readiness =
        kind.componentClass >= 0 && kind.componentClass < kVehicleComponentClassCount
            ? kVehicleComponentClasses[static_cast<std::size_t>(kind.componentClass)].readinessKind
            : -1;
    bool ready = false;
    bool operatorCheck = true;
    switch (readiness) {
        case kReadyUnlessFlag:
            return !flag;
        case kReadyWithOperator: {
            const VehiclePosition* p = CrewSlotPosition(component, 0);
            const std::int32_t exposure = type->components[component].crew[0].exposure;
            // Exposure 3 needs nobody at the slot. With any other value the operator must sit
            // there alive at exactly that exposure; SeatedAlive comes first because p may be null.
            return exposure == 3 || (SeatedAlive(p) && p->exposure == exposure);
        }
        case kReadyWithCharges:
            ready = state.charges >= 1;
            break;
        case kReadyChargesOnly:
            return state.charges >= 1;
        case kReadyWeapon:
            if (state.item == nullptr) return false;
            if (crewSlot == 0) {
                ready = state.item->CanFire(weaponQuery == 1);
            } else {
                // Loading is wanted only for an empty weapon with a usable round in the ready or
                // cargo stock. Slot 2 stands back while a living man sits in slot 1, so the two
                // never both take the same job.
                const bool needsLoading = state.item->rounds <= 0 &&
                                          (readyAmmo.HasUsableType(*state.item) || cargoAmmo.HasUsableType(*state.item));
                if (crewSlot == 2 && SeatedAlive(CrewSlotPosition(component, 1))) return false;
                return needsLoading;
            }
            break;
        default:
            // Kinds 3 and 5 belong to classes no component has.
            return false;
    }
    // Only weapons asked about slot 0 and components ready by charges get this far. With
    // needOperator false the answer describes the component alone, which lets ListSpecialEquipment
    // apply its own, looser crew test.
    if (ready && operatorCheck && needOperator && crewSlot == 0) return SeatedAlive(CrewSlotPosition(component, 0));
    return ready;
}

// A component whose first slot is empty needs no crew and counts as crewed. Slots fill from the
// front, so the first empty one ends the search, and one living seated man in any slot is enough.
bool Vehicle::IsComponentCrewed(std::int32_t component) const {
    if (type == nullptr || component < 0 || component >= kMaxVehicleComponents) return true;
    if (type->components[component].crew[0].position.role == 0) return true;
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        if (type->components[component].crew[slot].position.role == 0) break;
        if (SeatedAlive(CrewSlotPosition(component, slot))) return true;
    }
    return false;
}

// With a weapon, the answer is the first working sight linked to the component that holds it;
// without one, the first working sight on the vehicle. A weapon with no working linked sight gets
// class 0 and does not borrow another weapon's sight.
std::int32_t Vehicle::SightClass(const Weapon* weapon) {
    if (type == nullptr) return 0;
    // Answers -1 for "no working sight here", because 0 is itself a possible class index and could
    // not mark a miss.
    const auto sightOf = [&](std::int32_t c) -> std::int32_t {
        if (c < 0 || static_cast<std::size_t>(c) >= components.size()) return -1;
        const VehicleComponentKind& kind = ComponentKindRow(type->components[c].ref.code);
        if (kind.componentClass != VehicleComponentClass::kSight || !IsComponentWorking(c)) return -1;
        return kind.index;
    };
    const std::int32_t count = static_cast<std::int32_t>(std::min<std::size_t>(components.size(), kMaxVehicleComponents));
    if (weapon != nullptr) {
        for (std::int32_t c = 0; c < count; ++c) {
            if (components[static_cast<std::size_t>(c)].item != weapon) continue;
            for (const VehicleComponentRef& link : type->components[c].linked) {
                if (link.code == 0) break;
                const std::int32_t s = sightOf(type->FindComponentDef(link.code, link.number, false));
                if (s >= 0) return s;
            }
            return 0;
        }
        return 0;
    }
    for (std::int32_t c = 0; c < count; ++c) {
        const std::int32_t s = sightOf(c);
        if (s >= 0) return s;
    }
    return 0;
}

float Vehicle::SightAimFactor(std::int32_t sightClass) {
    return SightClassAt(sightClass).aimTimeFactor;
}

// The first fire-control component that passes the readiness test gives the level. One that fails
// is skipped, so a later one can still count; 0 means none passed.
std::int32_t Vehicle::FireControlLevel() {
    if (type == nullptr) return 0;
    const std::int32_t count = static_cast<std::int32_t>(std::min<std::size_t>(components.size(), kMaxVehicleComponents));
    for (std::int32_t c = 0; c < count; ++c) {
        const VehicleComponentKind& kind = ComponentKindRow(type->components[c].ref.code);
        if (kind.componentClass != VehicleComponentClass::kFireControl) continue;
        if (IsComponentReady(c, 0, false, true, 1)) return kind.index;
    }
    return 0;
}

// Clears all four flags before anything else, so the caller's old values never survive, even
// without a type. A component counts when it is ready and any of its crew sits alive; the operator
// himself is not required.
void Vehicle::ListSpecialEquipment(std::array<bool, 4>& flags) {
    flags = {false, false, false, false};
    if (type == nullptr) return;
    const std::int32_t count = static_cast<std::int32_t>(std::min<std::size_t>(components.size(), kMaxVehicleComponents));
    for (std::int32_t c = 0; c < count; ++c) {
        if (!IsComponentReady(c, 0, false, false, 1) || !IsComponentCrewed(c)) continue;
        switch (type->components[c].ref.code) {
            case 74: flags[0] = true; break;
            case 53:
            case 54: flags[2] = true; break;
            case 55: flags[3] = true; break;
            default: break;
        }
    }
}

// ---- fire ----

void Vehicle::FireAtTarget(std::int32_t pos, std::int32_t& action) {
    // Every refusal below returns with this value. Only a blocked line of fire or a burst actually
    // started changes it.
    action = kDecide;
    if (type == nullptr || !HasPosition(pos)) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const std::int32_t component = p.task.weaponComponent;
    if (p.task.target.kind >= kFirstNoTarget || p.task.target.kind < 0 || p.occupant == nullptr) return;
    if (component < 0 || static_cast<std::size_t>(component) >= components.size()) return;
    if (!IsComponentReady(component, 0, true, true, 1)) return;
    Weapon* weapon = components[static_cast<std::size_t>(component)].item;
    if (weapon == nullptr) return;
    const std::int32_t eye = OccupantEyeLevelOf(p);
    Vector3 aimPoint = position;
    const std::int32_t targetEye = p.task.target.GetAimPoint(aimPoint, false, true, true, &position, eye);
    const bool location = p.task.target.kind == TargetRef::kLocation || p.task.target.kind == 4;
    const std::int32_t light = NightCapable(PositionVisionKind(*p.occupant)) ? 2 : 3;
    LineOfSight* sight = gBattle != nullptr ? gBattle->Sight() : nullptr;
    // From where his seat puts him now (his own position follows in his step).
    Vector3 from = p.occupant->position;
    float heading = 0.0f;
    OccupantWorldPoint(*p.occupant, from, heading);
    // A blocked line is tried again after a wait of 2000 to 2400 (the draw modulo 401 adds 0 to
    // 400), so waiting gunners do not all test at the same step. Without a line-of-sight object
    // the test is skipped and the shot goes ahead.
    if (sight != nullptr && !sight->TestPoints(from, eye, nullptr, aimPoint, targetEye, nullptr, location, light, nullptr)) {
        p.timer->Start(2000 + static_cast<std::int32_t>(RandomDraw() % 401u));
        action = kPause;
        return;
    }
    // A combatant may be fired at only while the occupant's own unit holds a contact on him; a
    // clear line is not enough. Targets that are no combatant skip this test.
    if (const Combatant* target = p.task.target.GetCombatant()) {
        Unit* unit = p.occupant->CommandingUnit();
        if (unit == nullptr || !unit->GetContact(target, nullptr)) return;
    }
    // The occupant must hold the task's target before his fire routine runs. The routine reports
    // the rounds and ammunition used, and the vehicle then adds only the recoil and rock.
    p.occupant->fireTarget.target = p.task.target;
    std::int32_t rounds = 0;
    std::int32_t ammo = 0;
    const bool finished = p.occupant->FireBurstAtTarget(rounds, ammo);
    FireRounds(pos, aimPoint, ammo, rounds);
    action = AfterBurst(finished, pos);
}

// Applies the effects of rounds that have already been fired, one call per round. Neither index is
// checked here: callers must have verified the position and its weapon component first.
void Vehicle::FireRounds(std::int32_t pos, const Vector3& aimPoint, std::int32_t ammo, std::int32_t rounds) {
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    Weapon* weapon = components[static_cast<std::size_t>(p.task.weaponComponent)].item;
    if (weapon == nullptr) return;
    std::int32_t barrel = 0;
    // The lower bound of 1 keeps the modulo from dividing by zero. With n 4, barrel 1 and 3 rounds
    // gone, (1 - 3) % 4 is -2, and adding 4 gives 2: the effects run over barrels 2, 3 and 0,
    // ending just before barrel 1.
    const std::int32_t n = std::max(weapon->BurstLength(barrel), 1);
    // The rounds already gone left the barrels before.
    barrel = ((barrel - rounds) % n + n) % n;
    for (std::int32_t r = 0; r < rounds; ++r) {
        FireRound(pos, aimPoint, ammo, barrel);
        barrel = (barrel + 1) % n;
    }
}

void Vehicle::FireBurst(std::int32_t pos, std::int32_t& action) {
    action = kDecide;
    if (!HasPosition(pos)) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    // Starts as true so that a lost occupant, task or weapon, or an aim that has drifted too far,
    // ends the burst. Starting as false would return kBurst again with nothing fired.
    bool finished = true;
    if (p.occupant != nullptr && p.hasTask && p.task.weaponComponent >= 0 &&
        static_cast<std::size_t>(p.task.weaponComponent) < components.size() &&
        std::fabs(AimOffset(pos, false)) <= kBurstAlignment) {
        std::uint8_t done = 0;
        std::int32_t rounds = 0;
        std::int32_t ammo = 0;
        finished = p.occupant->FireWeapon(&done, &rounds, &ammo);
        Vector3 aimPoint = position;
        p.task.target.GetAimPoint(aimPoint, false, true, true, &position, OccupantEyeLevelOf(p));
        FireRounds(pos, aimPoint, ammo, rounds);
    }
    action = AfterBurst(finished, pos);
}

// Picks what follows a burst. The order matters: an unfinished burst goes on, a missile in flight
// must be guided before anything else, then an empty weapon waits for its loader, and the plain
// pause comes last.
std::int32_t Vehicle::AfterBurst(bool finished, std::int32_t pos) {
    if (!finished) return kBurst;
    if (!HasPosition(pos)) return kDecide;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const bool network = InNetworkPlay();
    const BattleHost* host = network ? GetBattleHost() : nullptr;
    // The ammunition event goes out once per finished burst, not per round. In network play it is
    // held back when the vehicle belongs to the host object's local side.
    if (PostingVehicleEvents() && !(host != nullptr && identity.side == const_cast<BattleHost*>(host)->LocalSide())) {
        PostVehicleReadyAmmoEvent(*this, !network);
    }
    if (gBattle != nullptr && p.occupant != nullptr && gBattle->HasGuidedMissileInFlight(p.occupant) != nullptr) {
        return kGuiding;
    }
    const std::int32_t component = p.task.weaponComponent;
    Weapon* weapon = component >= 0 && static_cast<std::size_t>(component) < components.size()
                         ? components[static_cast<std::size_t>(component)].item
                         : nullptr;
    // The wait applies only when this man holds slot 0 and nothing else on the weapon, and a
    // separate loader slot exists. A gunner who also loads takes the short pause instead. The
    // extra 4000 gives the loader time beyond the reload itself.
    if (weapon != nullptr && weapon->rounds <= 0 && type != nullptr && component < kMaxVehicleComponents) {
        std::array<std::int32_t, 3> slots{};
        const std::int32_t n = CrewSlotsOfPosition(component, p.definition, slots);
        const VehicleCrewSlot& loader = type->components[component].crew[1];
        if (n == 1 && slots[0] == 0 && loader.position.role != 0) {
            const std::int32_t l = PositionIndexOf(loader.position);
            p.timer->Start(ReloadTime(*weapon, l) + 4000);
            return kWaitLoader;
        }
    }
    // Between 800 and 1200.
    p.timer->Start(800 + static_cast<std::int32_t>(RandomDraw() % 401u));
    return kPause;
}

// Gives one round's kick to its mount and to the hull; it neither spends ammunition nor creates a
// projectile. Launchers cause neither effect and leave early.
void Vehicle::FireRound(std::int32_t pos, const Vector3& aimPoint, std::int32_t ammo, std::int32_t barrel) {
    if (type == nullptr || !HasPosition(pos)) return;
    const VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const std::int32_t component = p.task.weaponComponent;
    if (component < 0 || static_cast<std::size_t>(component) >= components.size() ||
        component >= kMaxVehicleComponents) {
        return;
    }
    const Weapon* weapon = components[static_cast<std::size_t>(component)].item;
    if (weapon == nullptr) return;
    const std::int32_t family = weapon->Family();
    if (family == Weapon::kLauncher) return;
    if (ammo < 1 || ammo > 263) ammo = Weapon::kDefaultAmmo;
    const float m = AmmoTypeAt(weapon->AmmoRowOf(ammo)).projectileMass;
    const float v = weapon->MuzzleSpeed(ammo, aimPoint);
    const VehiclePartCode& part = type->components[component].part;
    // Barrels are mounts with consecutive numbers: barrel 0 is the component's own part, barrel 1
    // the next number.
    const std::int32_t mount = type->FindMountDef(VehiclePartCode{part.kind, part.number + barrel});
    // Mass 2 at speed 700 gives 980,000, hence a recoil of -2.45. Energies up to 40,000 stay at or
    // above -0.1 and queue none; from 4,000,000 on the recoil is held at -10.
    const float energy = m * v * v;
    if (family == Weapon::kGun) {
        const float k = -2.5e-6f * energy;
        if (k < -0.1f) QueueRecoil(GameTimeNow(), mount, std::max(k, -10.0f));
    }
    const std::int32_t equipment = type->equipmentClass;
    const bool stabilised = equipment == 7 || equipment == 8;
    // The added 8 keeps very light vehicles from being thrown about. For energy 980,000 and weight
    // 32 this is 6.86 / 40, about 0.17. The mortar's halving comes after the cap, so a mortar
    // never exceeds 0.25.
    float h = std::min(7.0e-6f * energy / (weight + 8.0f), stabilised ? 0.3f : 0.5f);
    if (family == Weapon::kMortar) h *= 0.5f;
    // The hull is pushed opposite to the way the mount points, hence the half turn.
    RockHull(MountBearing(mount, false, true) + kPi, h);
}

// ---- reloading ----

void Vehicle::WaitForReload(std::int32_t pos, std::int32_t& action) {
    action = kDecide;
    if (!HasPosition(pos)) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    // The wait ends with kDecide when the timer comes due, the vehicle no longer stands for
    // orders, MainGunBearing answers true, or the weapon has rounds again. Otherwise kWaitLoader
    // is renewed and the timer keeps running from its first start.
    if (p.timer->IsDue()) return;
    float bearing = 0.0f;
    if (!StandsForOrders() || MainGunBearing(bearing)) return;
    const std::int32_t component = p.task.weaponComponent;
    const Weapon* weapon = component >= 0 && static_cast<std::size_t>(component) < components.size()
                               ? components[static_cast<std::size_t>(component)].item
                               : nullptr;
    if (weapon == nullptr || weapon->rounds <= 0) action = kWaitLoader;
}

void Vehicle::StartReload(Weapon& weapon, std::int32_t pos, std::int32_t& action) {
    if (!HasPosition(pos)) {
        action = kDecide;
        return;
    }
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    const std::int32_t t = ReloadTime(weapon, pos);
    const bool loader = p.occupant != nullptr && GetSoldierRole(p.occupant->Role()).loader;
    // A man whose role is loader starts at once, however long the job. Anyone else facing more
    // than 22800 first waits 12000 in kWaitToReload; at 25000, for example, a gunner waits and a
    // loader begins.
    if (t <= 22800 || loader) {
        action = kReloading;
        p.timer->Start(t);
        return;
    }
    action = kWaitToReload;
    p.timer->Start(12000);
    threatTimer.Start(0);
}

// Builds the time from the calibre, then the magazine, the loader's experience and the component's
// factor, in that order. Mortars, flagged launchers and working autoloaders return early, and so
// skip the lower limit of 2000 at the end.
std::int32_t Vehicle::ReloadTime(const Weapon& weapon, std::int32_t loaderPosition) const {
    if (weapon.Family() == Weapon::kMortar) return 1000;
    const std::int32_t row = weapon.AmmoRowOf(Weapon::kDefaultAmmo);
    if (weapon.Family() == Weapon::kLauncher && EffectOfAmmo(row).Flag(4)) return 32000;
    double c = AmmoTypeAt(row).calibre;
    const std::int32_t n = weapon.MagazineSize();
    // A magazine is treated as a larger calibre: five rounds multiply it by 2^(0.4 * 5) = 4.
    if (n > 1) c *= std::pow(2.0, 0.4 * n);
    // The two curves meet near 44,000 at 203.2, so the time does not jump there. Calibre 75 gives
    // about 4292.
    double t = c > 203.2 ? c * 429.86429 - 43348.422
                         : ((((8.802026e-7 * c - 0.00040963280) * c + 0.071406849) * c - 4.5809269) * c + 129.91701) * c +
                               1063.9110;
    t = std::round(t);
    if (n > 1) t = std::round(1.4 * t);
    // The component holding the weapon: its reload factor and autoloader.
    float f = 1.0f;
    if (type != nullptr) {
        for (std::size_t i = 0; i < components.size() && i < kMaxVehicleComponents; ++i) {
            if (components[i].item != &weapon) continue;
            const VehicleComponentDef& def = type->components[i];
            // A factor of 0 means the component sets none, and f stays 1.
            if (def.reloadFactor != 0.0f) f = def.reloadFactor;
            for (const VehicleComponentRef& link : def.linked) {
                if (link.code == 0) break;
                if (ComponentKindRow(link.code).componentClass != kAutoloaderClass) continue;
                const std::int32_t a = type->FindComponentDef(link.code, link.number, false);
                // A working autoloader's kind index is itself the reload time, whoever sits at the
                // weapon. A broken one triples the time, but only if the component has not set a
                // factor of its own.
                if (IsComponentWorking(a)) return ComponentKindRow(link.code).index;
                if (f == 1.0f) f = 3.0f;
                break;
            }
            break;
        }
    }
    // The level used when no loader sits at the position or the index is out of range; callers may
    // therefore pass a negative position.
    std::int32_t experience = 2;
    if (loaderPosition >= 0 && static_cast<std::size_t>(loaderPosition) < positions.size() &&
        positions[static_cast<std::size_t>(loaderPosition)].occupant != nullptr) {
        experience = std::clamp(positions[static_cast<std::size_t>(loaderPosition)].occupant->experience, 0,
                                kExperienceLevelCount - 1);
    }
    const double factor = kExperienceLevels[static_cast<std::size_t>(experience)].values[kReloadFactorColumn];
    // A higher factor shortens the time, and one of 0 is skipped to avoid the division. With
    // factor 1.25 and f 3, 4292 becomes 3434 and then 10302.
    if (factor > 0.0) t = std::round(t / factor);
    t = std::round(t * f);
    return std::max(static_cast<std::int32_t>(t), 2000);
}

void Vehicle::FinishReload(std::int32_t pos, std::int32_t& action) {
    action = kDecide;
    if (!HasPosition(pos)) return;
    const VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    // The task may have changed while the timer ran, so the weapon is filled only if the position
    // still has a task of kind 4. The action is kDecide either way.
    if (p.task.kind != 4) return;
    const std::int32_t component = p.task.weaponComponent;
    if (component < 0 || static_cast<std::size_t>(component) >= components.size()) return;
    if (Weapon* weapon = components[static_cast<std::size_t>(component)].item) ReloadWeaponFromStocks(*weapon);
}

// ---- the occupant's own weapon ----

void Vehicle::StartPersonalFire(const TargetRef* target, std::int32_t ammunition, float score, std::int32_t pos,
                                std::int32_t& action) {
    action = kDecide;
    if (!HasPosition(pos)) return;
    VehiclePosition& p = positions[static_cast<std::size_t>(pos)];
    if (p.occupant == nullptr) return;
    float turn = 0.0f;
    std::int32_t aimTime = 0;
    bool unusable = false;
    // There are three outcomes: true means he aims and the timer covers the aiming; false with
    // unusable set leaves kDecide; false without it means he must first turn by the angle in turn,
    // which is relative to the figure's present heading.
    if (p.occupant->StartPositionFire(true, turn, aimTime, unusable, target, ammunition, score)) {
        action = kAimingOwnWeapon;
        // A timer of no length never comes due.
        p.timer->Start(aimTime > 0 ? aimTime : 1);
        return;
    }
    if (unusable) return;
    // He turns to the aim point first, then prepares the shot again.
    float heading = p.figureHeading + turn;
    WrapAngleTwoPi(heading);
    p.figureHeadingTarget = heading;
    action = kTurningToFire;
}

// ---- replay ----

bool Vehicle::ReplayDeadReckoning(std::uint32_t now, Vector3& out) const {
    const PositionSample& s0 = earlierSample;
    const PositionSample& s1 = laterSample;
    // The order of times is tested before any subtraction, because the times are unsigned and a
    // reversed pair would wrap to a huge gap; it also keeps the divisor below from being zero. An
    // earlier sample at time 0 does not count, and gaps of 300 or more are too old to extend.
    if (!(s1.time < now && s0.time < s1.time && s0.time != 0) || s1.position == s0.position ||
        MobilityStatus() == 3 || s1.time - s0.time >= 300 || now - s1.time >= 300) {
        return false;
    }
    // With samples at 1000 and 1100 and now at 1150, k is 0.5: a vehicle that moved 2 m between
    // the samples is drawn 1 m past the later one.
    const float k = static_cast<float>(now - s1.time) / static_cast<float>(s1.time - s0.time);
    const Vector3 p = s1.position + (s1.position - s0.position) * k;
    const BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    // Written as a negated "inside" test so that a coordinate that is not a number is refused too.
    if (map != nullptr && !(p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(map->cellGrid.width) &&
                            p.y < static_cast<float>(map->cellGrid.height))) {
        return false;
    }
    out = p;
    return true;
}

void Vehicle::UpdateReplayVisuals() {
    ClearPosedFlags();
    // The hull's and the mounts' springs stay as the events leave them, and
    // the position too: a replay shows the computed turn's state exactly at
    // every step. Only the draw carries the hull on between samples.
    const std::uint32_t now = GameTimeNow();
    Vector3 ahead = position;
    // The offset falls back to zero whenever no extension is possible, so an old one never lingers
    // on a vehicle that has stopped.
    replayDrawOffset = ReplayDeadReckoning(now, ahead) ? ahead - position : Vector3(0.0f, 0.0f, 0.0f);
    replayDrawTime = now;
    // Passing false leaves the posed flags to the clearing at the top of this method. Without an
    // environment the step is 0, and UpdateFires then returns before it rolls for a cook-off.
    UpdateFires(false, gEnvironment != nullptr ? gEnvironment->FrameStep() : 0);
}
