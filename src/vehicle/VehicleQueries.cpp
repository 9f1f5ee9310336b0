// How the rest of the battle sees a vehicle through its bases: picking and
// the world object's keys, its size class, how far it can be seen, how well
// it aims while moving, whom it is hostile to, where its crew's eyes are,
// its main turret and gunner, and its name.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/OrderKinds.h"
#include "app/SkillLevel.h"
#include "battle/TargetRef.h"
#include "combat/ExplosionPresentation.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "model/WorldObjectQuery.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// A burning vehicle is seen from anywhere.
constexpr float kBurningSignature = 99999.0f;
// The signature's terms: size factors and ranges at rest and moving.
constexpr float kFullSizeFactor = 0.089f;
constexpr float kFullAtRest = 2500.0f;
constexpr float kFullMoving = 3500.0f;
constexpr float kScaledSizeFactor = 0.043f;
constexpr float kScaledAtRest = 2800.0f;
constexpr float kScaledMoving = 4250.0f;
// The ground's share of the signature: 0.6 f + 0.4.
constexpr float kGroundShare = 0.6f;
constexpr float kGroundFloor = 0.4f;
// Battle::GroundTypeAt's mode that answers the dust class of the ground.
constexpr std::int32_t kDustSurface = 1;
// The experience column of the chance to see that a vehicle is out of
// action (0.4 at level 0 to 0.95 at level 5).
constexpr std::int32_t kRecogniseOutOfActionColumn = 23;
// The skill level's flag that shows the enemy's vehicle status.
constexpr std::int32_t kShowEnemyStatusFlag = 6;
// Both sides (a query side that is never a vehicle's own).
constexpr std::int32_t kBothSides = 2;
// Its statuses out of action and knocked out.
constexpr std::int32_t kOutOfActionStatus = 2;
constexpr std::int32_t kKnockedOutStatus = 3;
// Gunners' task kinds (weapon tasks).
constexpr std::int32_t kFirstWeaponTask = 3;
constexpr std::int32_t kLastWeaponTask = 5;

bool Fit(const Soldier* soldier) { return soldier != nullptr && !soldier->casualty; }

// The mount's definition, or null.
const VehicleMountDef* MountDefOf(const VehicleType* type, std::int32_t mount) {
    if (type == nullptr || mount < 0 || mount >= kMaxVehicleMounts) return nullptr;
    return &type->mounts[mount];
}

}  // namespace

std::int32_t Vehicle::ExposureClassOfHeight(float hullHeight) {
    if (hullHeight < 2.18f) return hullHeight <= 1.4f ? 1 : 2;
    return hullHeight < 2.635f ? 3 : 4;
}

// ---- picking and the base interfaces ----

void Vehicle::OnClick() {
    if (commandingUnit != nullptr) {
        commandingUnit->OnPickedWithVehicle(this);
        return;
    }
    if (BattleHost* host = GetBattleHost()) host->ClickVehicle(this);
}

bool Vehicle::Query(std::int32_t key, std::int32_t* out) {
    switch (key) {
        case kQueryPickable:
        case kQueryVehicle:
        case kQueryVehicleOrMarker:
            return true;
        case kQueryOwnerSide:
            if (out != nullptr) *out = identity.side;
            return true;
        case kQueryHeightClass:
            if (out != nullptr) *out = ExposureClass();
            return true;
        default:
            return false;
    }
}

std::int32_t Vehicle::IconSymbol() { return type != nullptr ? type->iconSymbol : 0; }

bool Vehicle::IsSelected() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->SelectedElement() == static_cast<ForceElement*>(this);
}

std::int32_t Vehicle::TargetClass() const { return type != nullptr ? type->targetClass : targetClass; }

bool Vehicle::IsMovingOrEngaged(bool engaged) const {
    if (!StandsForOrders()) return true;
    float bearing = 0.0f;
    return engaged && MainGunBearing(bearing);
}

bool Vehicle::IsSeenByPlayer(bool notify) {
    if (gBattle == nullptr) return true;
    ContactMemory report;
    if (gBattle->IsVisibleToPlayer(this, &report)) return true;
    if (notify && report.time != 0 && hideMark == 0) gBattle->AddContactMarker(identity.side, position, kVehicleKind);
    return false;
}

void Vehicle::ClearMark(bool notify) {
    if (hideMark == 0) return;
    hideMark = 0;
    if (!notify) return;
    for (const VehiclePosition& p : positions) {
        if (p.occupant != nullptr) p.occupant->ClearMark(true);
    }
}

std::int32_t Vehicle::MoveSpeedClass() {
    std::int32_t mode = 0;
    if (commandingUnit != nullptr && !commandingUnit->waypoints.empty()) {
        const std::int32_t kind = commandingUnit->waypoints.front().kind;
        if (IsOrderKind(kind)) mode = GetOrderKindRow(kind).movementMode;
    }
    if (mode < 0 || mode >= kMovementModeCount) mode = 0;
    return kMovementModes[mode].vehicleSpeedClass;
}

bool Vehicle::HasWeaponClass(bool /*flag*/) {
    return status < kOutOfActionStatus && commandingUnit != nullptr && commandingUnit->HasWeaponClass();
}

// ---- how far it is seen ----

float Vehicle::SpottingSignature() {
    float length = 2.0f * hullHalfSize.x, width = 2.0f * hullHalfSize.y, height = 2.0f * hullHalfSize.z;
    if (type != nullptr) {
        length = type->lengthMetres;
        width = type->width;
        height = type->height;
    }
    const float range = IsMovingOrEngaged(true) ? kFullMoving : kFullAtRest;
    return SignatureModifier(std::sqrt(std::max(0.0f, (length * width + height) * kFullSizeFactor)) * range);
}

float Vehicle::SpottingSignatureScaled(float fraction) {
    float length = 2.0f * hullHalfSize.x, width = 2.0f * hullHalfSize.y, height = 2.0f * hullHalfSize.z;
    if (type != nullptr) {
        length = type->lengthMetres;
        width = type->width;
        height = type->height;
    }
    const float range = IsMovingOrEngaged(true) ? kScaledMoving : kScaledAtRest;
    return SignatureModifier(std::sqrt(std::max(0.0f, (length + width) * height * kScaledSizeFactor)) * range *
                             fraction);
}

float Vehicle::SignatureModifier(float value) {
    if (IsBurning()) return kBurningSignature;
    const MapLocation* location = CachedLocation();
    const float ground = location != nullptr ? SignatureFactor(location->type) : 1.0f;
    value *= ground * kGroundShare + kGroundFloor;
    if (IsMovingOrEngaged(false) && gBattle != nullptr) {
        const float daylight = gBattle->DaylightLevelAt(position);
        const float dust = GroundDustOfKind(gBattle->GroundTypeAt(position, kDustSurface) & 0x7F).movingSignature;
        value *= daylight * dust + 1.0f;
    }
    float most = 0.0f;
    for (const VehiclePosition& p : positions) {
        if (p.occupant != nullptr) most = std::max(most, p.occupant->SpottingSignature());
    }
    return value + most;
}

// ---- aiming from it ----

float Vehicle::AimPenalty(const Weapon* weapon) {
    if (!IsMovingOrEngaged(true)) return 0.0f;
    // The sway's turn angle; w is held to acos's domain.
    const float w = std::clamp(bodySway.offset.w, -1.0f, 1.0f);
    const float sway = std::max(0.0f, 2.0f * std::acos(w));
    return SightClassAt(SightClass(weapon)).movingAimFactor * sway;
}

// ---- hostility and knowledge of its state ----

namespace {

// Whether the side may know the state of a knocked-out vehicle of the
// owner side: its own, once the battle is over, both sides, or when the
// skill level shows the enemy's status.
bool SideMayKnowState(std::int32_t side, std::int32_t owner) {
    if (side == owner || side == kBothSides) return true;
    if (gBattle != nullptr && gBattle->IsBattleOver()) return true;
    BattleHost* host = GetBattleHost();
    const SkillLevel& skill = host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
    return skill.flags[kShowEnemyStatusFlag] != 0;
}

}  // namespace

bool Vehicle::IsVisiblyKnockedOut(std::int32_t side) const {
    if (IsBurning()) return true;
    return knockedOut && SideMayKnowState(side, identity.side);
}

bool Vehicle::IsKnownOutOfAction(std::int32_t knowingSide) const {
    if (knowingSide >= 0 && knowingSide <= 1 && knownOutOfAction[knowingSide]) return true;
    if (IsBurning()) return true;
    if (status < kOutOfActionStatus) return false;
    if (status == kKnockedOutStatus) return true;
    return SideMayKnowState(knowingSide, identity.side);
}

bool Vehicle::IsHostileTo(std::int32_t side, std::int32_t recognise, std::int32_t experience) const {
    if (side == identity.side && side != kBothSides) return false;
    if (IsKnownOutOfAction(side)) return false;
    if (recognise != 0 && (status == kOutOfActionStatus || status == kKnockedOutStatus)) {
        const float u = RandomUniform();
        if (u < ExperienceValue(experience, kRecogniseOutOfActionColumn)) return false;
    }
    return true;
}

// ---- its crew's eyes, its turret and its gunner ----

std::int32_t Vehicle::MainTurretIndex() const {
    if (type == nullptr) return -1;
    for (std::int32_t m = 0; m < kMaxVehicleMounts; ++m) {
        const VehiclePartCode& part = type->mounts[m].part;
        if (part.kind == MountPartKind::kNone) break;
        if (part.kind == MountPartKind::kTurret && part.number == 0) return m;
    }
    return -1;
}

float Vehicle::MainMountBearing() const {
    const std::int32_t turret = MainTurretIndex();
    if (turret < 0 || static_cast<std::size_t>(turret) >= mountStates.size()) {
        return const_cast<Vehicle*>(this)->Heading(false);
    }
    return MountBearing(turret, false, false);
}

std::int32_t Vehicle::EyeLevelOf(const Soldier& soldier) const {
    const std::int32_t r = sightLevel;
    if (type == nullptr) return r;
    bool hasTurret = false;
    for (std::int32_t m = 0; m < kMaxVehicleMounts; ++m) {
        const std::int32_t kind = type->mounts[m].part.kind;
        if (kind == MountPartKind::kNone) break;
        if (kind == MountPartKind::kTurret) {
            hasTurret = true;
            break;
        }
    }
    if (!hasTurret) return r;
    // A weapon of the vehicle in his hands: the chain of its mount up to a
    // turret decides.
    const Weapon* held = soldier.weapons[0];
    if (held != nullptr) {
        for (std::size_t c = 0; c < components.size() && c < kMaxVehicleComponents; ++c) {
            if (components[c].item != held) continue;
            std::int32_t m = ComponentMount(static_cast<std::int32_t>(c));
            for (std::int32_t depth = 0; depth <= kMaxVehicleMounts; ++depth) {
                const VehicleMountDef* def = MountDefOf(type, m);
                if (def == nullptr || def->part.kind == MountPartKind::kTurret) break;
                const std::int32_t parent = type->FindMountDef(def->parent);
                if (def->parent.kind == MountPartKind::kNone || parent < 0) break;
                m = parent;
            }
            const VehicleMountDef* end = MountDefOf(type, m);
            return end != nullptr && end->part.kind == MountPartKind::kTurret ? r : r - 1;
        }
    }
    for (const VehiclePosition& p : positions) {
        if (p.occupant != &soldier) continue;
        const VehicleMountDef* def = MountDefOf(type, p.mount);
        return def != nullptr && def->part.kind == MountPartKind::kTurret ? r : r - 1;
    }
    return r - 1;
}

void Vehicle::GunnerTarget(TargetRef& out) const {
    out = TargetRef{};
    std::int32_t lowest = -1;
    for (const VehiclePosition& p : positions) {
        if (!p.hasTask || !Fit(p.occupant) || p.task.kind < kFirstWeaponTask || p.task.kind > kLastWeaponTask) continue;
        const std::int32_t c = p.task.weaponComponent;
        if (c < 0 || static_cast<std::size_t>(c) >= components.size() || components[c].item == nullptr) continue;
        if (lowest >= 0 && c >= lowest) continue;
        lowest = c;
        out = p.occupant->fireTarget.target;
    }
}

// ---- its name ----

void Vehicle::FormatName(std::string& out, std::int32_t style, bool shortForm) {
    Unit* unit = commandingUnit != nullptr ? commandingUnit : crewTeam;
    VehicleNameParts parts;
    parts.style = style;
    parts.customName = customName;
    parts.shortName = shortForm;
    if (unit == nullptr) {
        if (style >= 2 && style <= 4) return;
        parts.style = 1;
    } else {
        parts.unitNumber = unit->number;
        parts.headquarters = !emplacement && unit->IsFormationHeadquarters();
        parts.nation = unit->identity.nation;
        parts.serviceBranch = unit->identity.serviceBranch;
    }
    FormatVehicleName(TypeRow(), out, parts);
}
