// What the rest of the battle asks a vehicle about the soldiers in its
// positions: who they are and how they fare, where they sit, whether they
// can fire or see out, and how they react when their unit's fire order
// changes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierRoles.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kBattleStage = 0;
constexpr std::int32_t kPreviewStage = 2;
constexpr std::int32_t kEmplacement = 3;
// The world mode of deployment, in which the crews do not react.
constexpr std::int32_t kHeldWorldMode = 1;
// A loader's timer after the fire order changed.
constexpr std::int32_t kLoaderReactionMs = 250;
// The view devices: a soldier without position, and the least device.
constexpr std::int32_t kNoPositionDevice = 47;
// Also stands in wherever a view would give device 0.
constexpr std::int32_t kLeastDevice = 1;
// Weapon task kinds, and the component class of a weapon's vision
// companion.
constexpr std::int32_t kFirstWeaponTask = 3;
constexpr std::int32_t kLastWeaponTask = 5;
constexpr std::int32_t kVisionCompanionClass = 14;
constexpr std::int32_t kMostExposed = 2;

// Accepts null, so an empty position counts as not fit and callers need no check of their own.
bool IsFit(const Soldier* soldier) { return soldier != nullptr && !soldier->casualty; }

bool RidesWithTeam(const Soldier& soldier) { return soldier.IsRidingWithTeam(); }

// Without a battle the stage counts as battle, so the preview rule in HasOccupantsBesidesCrew
// doesn't apply.
std::int32_t Stage() { return gBattle != nullptr ? gBattle->PhaseStage() : kBattleStage; }

bool IsMember(const Unit* unit, const Soldier* soldier) { return unit != nullptr && unit->HasSoldier(soldier); }

// The index into the counts of a wound level: 0, 1, 2 or more.
std::size_t WoundColumn(std::int32_t woundLevel) {
    // Deeper wounds share the last column: level 3 gives 2.
    return static_cast<std::size_t>(std::clamp(woundLevel, 0, 2));
}

}  // namespace

bool Vehicle::IsOccupantInside(const Soldier& soldier, bool strict) const {
    for (const VehiclePosition& p : positions) {
        if (p.occupant == &soldier) return p.IsInside(strict);
    }
    return false;
}

// The answer 0 covers both a soldier who isn't aboard and a position without definition.
std::int32_t Vehicle::RoleOfOccupant(const Soldier& soldier) const {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].occupant != &soldier) continue;
        const VehiclePositionDef* def = PositionDefinition(static_cast<std::int32_t>(i));
        return def != nullptr ? def->ref.role : 0;
    }
    return 0;
}

// Appends to the list without clearing it, in the order of the positions.
void Vehicle::ListOccupants(std::vector<Soldier*>& out, bool withCasualties) const {
    for (const VehiclePosition& p : positions) {
        if (p.occupant == nullptr || (!withCasualties && !IsFit(p.occupant))) continue;
        out.push_back(p.occupant);
    }
}

// Casualties are included, because the list is asked for with them.
void Vehicle::OccupantCombatants(std::vector<Combatant*>& out, bool passengersOnly) const {
    std::vector<Soldier*> occupants;
    ListOccupants(occupants, true);
    for (Soldier* soldier : occupants) {
        if (passengersOnly && !IsPassenger(*soldier)) continue;
        out.push_back(soldier);
    }
}

// The eight counts form two groups of four. Members of the commanding unit are at 0 to 2 by wound
// and empty crew positions at 3; other occupants are at 4 to 6 and empty passenger positions at 7.
// An outsider with wound level 1 therefore adds to 4 + 1 = 5.
Vehicle::OccupantCounts Vehicle::CountOccupants() const {
    OccupantCounts counts{};
    constexpr std::size_t kOthers = 4;
    constexpr std::size_t kEmptyCrew = 3;
    constexpr std::size_t kEmptyPassenger = 7;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Soldier* occupant = positions[i].occupant;
        if (occupant != nullptr) {
            const std::size_t base = IsMember(commandingUnit, occupant) ? 0 : kOthers;
            ++counts[base + WoundColumn(occupant->woundLevel)];
            continue;
        }
        const VehiclePositionDef* def = PositionDefinition(static_cast<std::int32_t>(i));
        // The role's crew class decides; a position without definition counts as a passenger's.
        const bool crew = def != nullptr && GetSoldierRole(def->ref.role).crewClass > 0;
        ++counts[crew ? kEmptyCrew : kEmptyPassenger];
    }
    return counts;
}

bool Vehicle::AnyOccupantUnitSelected() const {
    BattleHost* host = GetBattleHost();
    const std::vector<ForceElement*>* further = host != nullptr ? host->FurtherSelected() : nullptr;
    if (further == nullptr || further->empty()) return false;
    for (const VehiclePosition& p : positions) {
        if (p.occupant == nullptr) continue;
        const Unit* team = p.occupant->team;
        const Unit* commanding = p.occupant->CommandingUnit();
        for (const ForceElement* element : *further) {
            // Empty entries must be passed over first: a soldier without team would otherwise
            // match a null element and count as selected.
            if (element != nullptr && (element == team || element == commanding)) return true;
        }
    }
    return false;
}

bool Vehicle::CommandingMemberCanFire() const {
    if (commandingUnit == nullptr) return false;
    // Membership is tested first, so the question about his weapon is put only for men of the
    // commanding unit.
    return std::any_of(positions.begin(), positions.end(), [this](const VehiclePosition& p) {
        return IsMember(commandingUnit, p.occupant) && p.CanFirePersonalWeapon(*this, false);
    });
}

bool Vehicle::HasOccupantsBesidesCrew(bool any) const {
    // In the preview a vehicle that moves keeps the crew team that commands
    // it as its crew, like a vehicle with a crew of its own.
    const bool crewCommandsInPreview =
        Stage() == kPreviewStage && MobilityStatus() != kEmplacement && static_cast<const Unit*>(crewTeam) == commandingUnit;
    for (const VehiclePosition& p : positions) {
        const Soldier* occupant = p.occupant;
        if (!IsFit(occupant) || RidesWithTeam(*occupant)) continue;
        if (any) return true;
        // With no crew to set apart, whoever sits here counts as an occupant besides it.
        if (!HasDedicatedCrew() && !crewCommandsInPreview) return true;
        if (commandingUnit == nullptr || !commandingUnit->HasSoldier(occupant)) return true;
    }
    return false;
}

// True as soon as one fit, seated man who isn't riding with his team has a position kind whose
// exposed and buttoned-up values differ in at least one place.
bool Vehicle::HasVaryingExposure() const {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const VehiclePosition& p = positions[i];
        if (!IsFit(p.occupant) || p.state != PositionState::kSeatedByte || RidesWithTeam(*p.occupant)) continue;
        const VehiclePositionDef* def = PositionDefinition(static_cast<std::int32_t>(i));
        if (def == nullptr || def->kind < 0 || def->kind >= kVehiclePositionKindCount) continue;
        const VehiclePositionKind& kind = kVehiclePositionKinds[static_cast<std::size_t>(def->kind)];
        if (!std::equal(std::begin(kind.exposed), std::end(kind.exposed), std::begin(kind.buttonedUp))) return true;
    }
    return false;
}

// Finds the device a soldier sees through. A man serving a weapon in a slot above 0 needs a
// working vision companion to get past the least device; after that the exposure chooses the view,
// and a ready night device may replace it. Passing kPresentExposure means the exposure he has now.
std::int32_t Vehicle::PositionVisionKind(const Soldier& soldier, std::int32_t exposure) {
    VehiclePosition* seat = FindPositionOf(&soldier);
    if (seat == nullptr) return kNoPositionDevice;
    const auto index = static_cast<std::int32_t>(seat - positions.data());
    const VehiclePositionDef* def = PositionDefinition(index);
    if (def == nullptr) return kLeastDevice;
    const PositionTask& task = seat->task;
    const std::int32_t component = task.weaponComponent;
    // Only the low byte of the crew slot counts: 0x0102 gives 2 and passes, 0x0100 gives 0 and
    // doesn't. The index checks come before the component table is read and must stay ahead of
    // that read.
    if (seat->state == PositionState::kSeatedByte && seat->hasTask && task.kind >= kFirstWeaponTask &&
        task.kind <= kLastWeaponTask && (task.crewSlot & 0xff) > 0 && component >= 0 &&
        component < kMaxVehicleComponents && static_cast<std::size_t>(component) < components.size() &&
        !ComponentKindRow(type->components[component].ref.code).nonWeapon) {
        // A loader or further man of a weapon sees out through its vision
        // companion, or hardly at all.
        std::int32_t companion = -1;
        for (const VehicleComponentRef& link : type->components[component].linked) {
            // The first link of the vision class settles the matter; later ones aren't tried, even
            // if this one isn't working.
            if (link.code == 0 || ComponentKindRow(link.code).componentClass != kVisionCompanionClass) continue;
            companion = type->FindComponentDef(link.code, link.number, false);
            break;
        }
        if (companion < 0 || !IsComponentWorking(companion)) return kLeastDevice;
    }
    const std::int32_t e = std::clamp(exposure == kPresentExposure ? seat->exposure : exposure, 0, kMostExposed);
    const VehicleExposureDef& view = def->exposures[e];
    std::int32_t device = view.viewDevice;
    if (view.nightViewDevice != 0) {
        const std::int32_t n = type->ComponentDefCount();
        for (std::int32_t c = 0; c < n; ++c) {
            if (ComponentKindRow(type->components[c].ref.code).componentClass != VehicleComponentClass::kNightVision) {
                continue;
            }
            // The break below stands outside this test, so only the first night vision component
            // is asked. If it isn't ready, the day device stays.
            if (IsComponentReady(c, 0, false, false, 0)) device = view.nightViewDevice;
            break;
        }
    }
    return device != 0 ? device : kLeastDevice;
}

// Shortens or restarts the timers of men at rest so that they respond to the new order; men in any
// other action, and roles that are neither gunner nor loader, keep their timers.
void Vehicle::OnFireOrderChanged() {
    if (gBattle != nullptr && gBattle->WorldMode() == kHeldWorldMode) return;
    const std::uint32_t now = GameTimeNow();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        VehiclePosition& p = positions[i];
        const Soldier* occupant = p.occupant;
        // The action is checked before it indexes the table, so the order of these conditions
        // matters.
        if (occupant == nullptr || !IsSoldierAction(occupant->state) ||
            kSoldierActions[occupant->state].atRest == 0) {
            continue;
        }
        const VehiclePositionDef* def = PositionDefinition(static_cast<std::int32_t>(i));
        if (def == nullptr) continue;
        const SoldierRole& role = GetSoldierRole(def->ref.role);
        // Gunner is tested first: a role with both marks is due at once and doesn't get the
        // loader's 250 ms.
        if (role.gunner) {
            p.timer->due = static_cast<std::int32_t>(now);
        } else if (role.loader) {
            p.timer->Start(kLoaderReactionMs);
        }
    }
}
