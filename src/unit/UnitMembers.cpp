// The work a unit hands to its members: contacts shared between units,
// loads, stress, halting, rallying, digging in, ammunition and grenades
// passed on, fire received, hiding and the orders copied from another unit.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/TargetRef.h"
#include "battle/OrderMessage.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierRoles.h"
#include "turns/EventPosting.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/TeamTypes.h"
#include "unit/Unit.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The squad's statuses a halt gives: halted, and the halt of a squad about
// to be disbanded.
constexpr std::int32_t kSquadHalted = 5;
constexpr std::int32_t kSquadToBeDisbanded = 8;
constexpr std::int32_t kSquadToBeDisbandedHalted = 11;
constexpr std::int32_t kReadyStatus = 1;

// The living soldiers of a team, for weighting its answers in its squad.
std::int32_t LivingCount(Team& team) { return team.CountSoldiers(true); }

// The team of the squad with the lowest mean load (the first among equals).
Team* LeastLoadedTeam(Unit& squad) {
    Team* best = nullptr;
    float bestLoad = 0.0f;
    // Teams are numbered without gaps as far as this loop cares: it stops at the first null. The
    // strict comparison keeps the earlier team on a tie, and a squad without teams gives null.
    for (std::int32_t i = 0; Team* team = squad.GetTeam(i); ++i) {
        const float load = team->GetAverageLoad();
        if (best == nullptr || load < bestLoad) {
            best = team;
            bestLoad = load;
        }
    }
    return best;
}

}  // namespace

// Adds to the caller's map without clearing it, so a squad can pass one map through its teams and
// collect them all. A unit that is no squad must be a team, as AsTeam() is used unchecked.
void Unit::MergeContacts(KnownContactsMap& contacts) {
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) team->MergeContacts(contacts);
        return;
    }
    Team* team = AsTeam();
    for (const KnownContact& known : team->knownContacts) {
        ContactMemory* entry = contacts.find(known.object);
        if (entry == nullptr) {
            contacts.insert(known.object, known.memory);
        } else if (entry->time < known.memory.time) {
            entry->time = known.memory.time;
        }
    }
    // Objects in sight now go in after the remembered ones, with their present position and the
    // present time, so an older memory of the same object is replaced as a whole.
    const std::uint32_t now = GameTimeNow();
    for (const Combatant* seen : team->sighted) {
        const ContactMemory current{seen->Position(), now};
        ContactMemory* entry = contacts.find(seen);
        if (entry == nullptr) {
            contacts.insert(seen, current);
        } else if (entry->time < now) {
            *entry = current;
        }
    }
}

// The sender is compared with the squad's teams, so a team does not get back what it has just
// passed on. Called directly on a team, the check does not apply.
void Unit::ShareContacts(const Unit* sender, const KnownContactsMap& contacts) {
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            if (team != sender) team->ShareContacts(sender, contacts);
        }
        return;
    }
    Team* team = AsTeam();
    bool changed = false;
    for (const KnownContact& shared : contacts) {
        // What the team sees for itself is fresher than a shared memory, so it is left out.
        if (team->sighted.contains(shared.object)) continue;
        ContactMemory* entry = team->knownContacts.find(shared.object);
        if (entry == nullptr) {
            // The insert stands left of the || on purpose: the other way round, once changed was
            // true, short-circuiting would skip the insert and lose the remaining new contacts.
            changed = team->knownContacts.insert(shared.object, shared.memory) || changed;
        } else if (entry->time < shared.memory.time) {
            entry->time = shared.memory.time;
            changed = true;
        }
    }
    // One event covers the whole batch, and none is posted when the team learned nothing new.
    if (changed && Battle::RecordsEvents()) PostTeamContactsEvent(Id(), GameTimeNow());
}

// Each flag is 1 if some member has it, except that the second gives way to the first: out[0] and
// out[1] are not both 1 on return, for a team or a squad.
void Unit::GetMemberFlags(std::array<std::uint8_t, 4>& out) {
    out = {};
    if (IsSquad()) {
        std::array<std::uint8_t, 4> any{};
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            std::array<std::uint8_t, 4> flags{};
            team->GetMemberFlags(flags);
            for (std::size_t f = 0; f < flags.size(); ++f) any[f] = any[f] != 0 || flags[f] != 0 ? 1 : 0;
        }
        out = any;
        // The rule has to be applied again over the teams: one with {1, 0} and another with {0, 1}
        // combine to {1, 1}, which becomes {1, 0}.
        if (out[0] != 0) out[1] = 0;
        return;
    }
    for (const Soldier* member : AsTeam()->members) {
        const std::array<bool, 4>& g = member->gearFlags.flags;
        out[0] = out[0] != 0 || g[0] ? 1 : 0;
        // This needs out[0] already updated for the same member. If the first member has only g[1]
        // and the second has g[0], out[1] goes to 1 and then back to 0.
        out[1] = (out[1] != 0 || g[1]) && out[0] == 0 ? 1 : 0;
        out[2] = out[2] != 0 || g[2] ? 1 : 0;
        out[3] = out[3] != 0 || g[3] ? 1 : 0;
    }
}

float Unit::GetAverageLoad(std::int32_t* count) {
    // A squad's teams weighted by their counts are the mean over all its
    // living soldiers.
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    // The count is written before the early return, so a caller gets 0 for an empty unit along
    // with the load of 0.
    if (count != nullptr) *count = static_cast<std::int32_t>(living.size());
    if (living.empty()) return 0.0f;
    float sum = 0.0f;
    for (const Soldier* soldier : living) sum += soldier->CarriedLoad(false);
    return sum / static_cast<float>(living.size());
}

bool Unit::IsDirectingSupport() {
    if (!IsSquad()) return false;
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
        if (team->IsDirectingSupport()) return true;
    }
    return false;
}

// A team's answer comes from the soldier kinds listed for its team type, not from its present
// members, so casualties do not change it. A squad can breach as soon as one team can.
bool Unit::CanBreach() {
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            if (team->CanBreach()) return true;
        }
        return false;
    }
    const std::int32_t row = AsTeam()->teamType;
    if (row < 0 || row >= kTeamTypeCount) return false;
    for (const std::int32_t kind : kTeamTypes[static_cast<std::size_t>(row)].soldierKinds) {
        // Kind 0 ends the list, while a kind outside the table is merely passed over and the
        // search goes on.
        if (kind == 0) break;
        if (kind < 0 || kind >= kSoldierKindCount) continue;
        if (GetSoldierRole(kSoldierKinds[static_cast<std::size_t>(kind)].role).breaching) return true;
    }
    return false;
}

namespace {

// A storey of a building still standing: both sides may breach into it.
bool BreachableLocation(const MapLocation* location) {
    return location != nullptr && location->building != nullptr && !location->building->IsRubble();
}

}  // namespace

// Tests one given location, or with a null location looks for a neighbour to breach into.
// canBreach receives the unit's ability alone, whatever the result for the place, and found is
// written only when the search for a neighbour succeeds.
bool Unit::CanBreachInto(const MapLocation* location, bool* canBreach, std::int32_t* found) {
    const bool able = CanBreach();
    if (canBreach != nullptr) *canBreach = able;
    BattleMap* map = CurrentBattleMap();
    if (!able || map == nullptr) return false;
    // The reference location.
    const MapLocation* reference = nullptr;
    // A valid selection gives that waypoint and a negative one the last waypoint. With an index
    // past the end, or no waypoints, the unit's centre serves as the reference instead.
    const std::int32_t selected = SelectedWaypointIndex();
    const Waypoint* waypoint = nullptr;
    if (selected >= 0 && static_cast<std::size_t>(selected) < waypoints.size()) {
        waypoint = &waypoints[static_cast<std::size_t>(selected)];
    } else if (selected < 0 && !waypoints.empty()) {
        waypoint = &waypoints.back();
    }
    if (waypoint != nullptr) {
        // A waypoint whose destination is not a location leaves the reference null and so ends in
        // false; the unit's centre is not tried in its place.
        if (waypoint->destinationIsLocation) reference = map->locationGrid.AtIndex(waypoint->destination);
    } else {
        Vector3 centre;
        if (GetCentre(centre)) reference = map->LocationAt(centre);
    }
    if (reference == nullptr) return false;
    std::vector<std::int32_t> neighbours;
    reference->Neighbours(neighbours);
    // A given location must be the reference itself or one of its direct neighbours, besides being
    // a standing building.
    if (location != nullptr) {
        if (!BreachableLocation(location)) return false;
        if (location == reference) return true;
        for (const std::int32_t n : neighbours) {
            if (map->locationGrid.AtIndex(n) == location) return true;
        }
        return false;
    }
    // The first suitable neighbour in the order of the list wins. The reference location is not
    // offered here, though it is accepted when asked for by name above.
    for (const std::int32_t n : neighbours) {
        if (BreachableLocation(map->locationGrid.AtIndex(n))) {
            if (found != nullptr) *found = n;
            return true;
        }
    }
    return false;
}

// A squad's cover is the mean of its teams weighted by living soldiers: three at 0.6 and one at
// 0.2 give (1.8 + 0.2) / 4 = 0.5. A team takes the concealment of its majority location, or 0
// without one.
float Unit::GetLocationCover() {
    if (IsSquad()) {
        float sum = 0.0f;
        std::int32_t total = 0;
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            const std::int32_t living = LivingCount(*team);
            sum += static_cast<float>(living) * team->GetLocationCover();
            total += living;
        }
        // With nobody living the sum is 0 as well, so dividing by 1 gives 0 instead of dividing by
        // zero.
        return sum / static_cast<float>(total < 1 ? 1 : total);
    }
    const MapLocation* location = GetMajorityLocation();
    return location != nullptr ? location->Concealment() : 0.0f;
}

// The two levels measure differently: each team offers its member with the lowest carried load,
// and the squad then picks among those by the greatest spare capacity. In both, the first one wins
// a tie.
Soldier* Unit::GetLeastLoadedSoldier() {
    if (IsSquad()) {
        Soldier* best = nullptr;
        float bestSpare = 0.0f;
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            Soldier* answer = team->GetLeastLoadedSoldier();
            if (answer == nullptr) continue;
            const float spare = answer->SpareCarryCapacity();
            if (best == nullptr || spare > bestSpare) {
                best = answer;
                bestSpare = spare;
            }
        }
        return best;
    }
    Soldier* best = nullptr;
    float bestLoad = 0.0f;
    const std::vector<Soldier*>& members = AsTeam()->members;
    for (Soldier* member : members) {
        if (member->casualty) continue;
        const float load = member->CarriedLoad(false);
        if (best == nullptr || load < bestLoad) {
            best = member;
            bestLoad = load;
        }
    }
    // With only casualties left the first member is returned, so a team's answer is null only when
    // it has no members at all. Callers cannot take the result to be a living soldier.
    if (best == nullptr && !members.empty()) best = members.front();
    return best;
}

// The outputs are reset first, so they hold this unit's totals and nothing the caller had in them
// before.
void Unit::GetAmmunition(AmmoStock& stock, std::int32_t& ordinary, std::int32_t& special) {
    stock.Clear();
    ordinary = 0;
    special = 0;
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            // Each team needs a stock of its own, because the nested call clears whatever it is
            // given and would wipe the sum so far.
            AmmoStock teams;
            std::int32_t a = 0;
            std::int32_t b = 0;
            team->GetAmmunition(teams, a, b);
            stock.TakeAll(teams);
            ordinary += a;
            special += b;
        }
        return;
    }
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    for (const Soldier* soldier : living) {
        AmmoStock his;
        soldier->CollectAmmo(his);
        stock.TakeAll(his);
        ordinary += static_cast<std::int32_t>(soldier->grenades.size());
        special += static_cast<std::int32_t>(soldier->specialGrenades.size());
    }
}

bool Unit::HasWeaponClass() {
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            if (team->HasWeaponClass()) return true;
        }
        return false;
    }
    for (const Soldier* member : AsTeam()->members) {
        // The test is for a thermal value other than 0 in the night device of the member's weapon
        // animation set. Casualties are asked too.
        if (NightDeviceOfSet(member->WeaponAnimationSet(true)).thermal != 0) return true;
    }
    return false;
}

bool Unit::CanFireAt(float range) {
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            if (team->CanFireAt(range)) return true;
        }
        return false;
    }
    // Its own vehicle's weapons answer for it whatever the range: a working,
    // crewed weapon with rounds loaded or to load.
    if (const Vehicle* ride = GetVehicleOf(nullptr); ride != nullptr && ride->BelongsToUnit(this, true)) {
        // This is the final answer for a unit with its own vehicle: its soldiers' weapons are not
        // asked, even if the vehicle has none that is usable.
        return ride->HasUsableWeapon();
    }
    for (const Soldier* member : AsTeam()->members) {
        if (!member->casualty && member->CanFireAt(range)) return true;
    }
    return false;
}

bool Unit::CanCarryMore() {
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            if (team->CanCarryMore()) return true;
        }
        return false;
    }
    for (const Soldier* member : AsTeam()->members) {
        if (member->SpareCarryCapacity() > 0.0f) return true;
    }
    return false;
}

// The sum says nothing of how the room is spread: two members with 3 each give 6, yet neither
// could take a single load of 6.
float Unit::GetSpareCapacity() {
    float sum = 0.0f;
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) sum += team->GetSpareCapacity();
        return sum;
    }
    for (const Soldier* member : AsTeam()->members) sum += member->SpareCarryCapacity();
    return sum;
}

void Unit::AddStress(std::int32_t amount) {
    // A team answers itself (Team::AddStress); a squad's teams each.
    if (!IsSquad()) return;
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) team->AddStress(amount);
}

void Unit::GetMoraleStress(std::int32_t& a, std::int32_t& b) {
    if (!IsSquad()) {
        a = AsTeam()->moraleStressA;
        b = AsTeam()->moraleStressB;
        return;
    }
    // The products and sums are kept in 64 bits so that weighting by the head count does not
    // overflow.
    std::int64_t sumA = 0;
    std::int64_t sumB = 0;
    std::int64_t total = 0;
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
        const std::int32_t living = LivingCount(*team);
        std::int32_t teamA = 0;
        std::int32_t teamB = 0;
        team->GetMoraleStress(teamA, teamB);
        sumA += static_cast<std::int64_t>(living) * teamA;
        sumB += static_cast<std::int64_t>(living) * teamB;
        total += living;
    }
    // The division drops the fraction: one living soldier at 5 and two at 10 give 25 / 3 = 8. A
    // squad with nobody living reports 0.
    a = total > 0 ? static_cast<std::int32_t>(sumA / total) : 0;
    b = total > 0 ? static_cast<std::int32_t>(sumB / total) : 0;
}

// A click on a team in a squad counts for the squad. The hand-over ends there, as a squad is no
// team and goes on to the host.
void Unit::OnPicked() {
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) {
        team->squad->OnPicked();
        return;
    }
    if (BattleHost* host = GetBattleHost()) host->ClickUnit(this);
}

void Unit::OnPickedWithVehicle(Vehicle* vehicle) {
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) {
        team->squad->OnPickedWithVehicle(vehicle);
        return;
    }
    // The host is told of the vehicle alone, so the unit that was picked has no effect on this
    // call.
    if (BattleHost* host = GetBattleHost()) host->ClickVehicle(vehicle);
}

void Unit::Halt() {
    // A team halts by its own rules (Team::Halt).
    deployToggle = false;
    // Status 8 becomes 11, so that a squad due to be disbanded can still be told from one simply
    // halted; the other statuses become 5.
    state = state == kSquadToBeDisbanded ? kSquadToBeDisbandedHalted : kSquadHalted;
    pendingOrder.kind = 0;
    fireOrder.type = FireOrder::kNone;
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) team->Halt();
}

Unit* Unit::GetCommandUnit() {
    // A squad with a single team is commanded through that team; otherwise the unit stands for
    // itself.
    if (IsSquad() && GetTeamCount() == 1) return GetTeam(0);
    return this;
}

// Passing a soldier as skip asks whether somebody else in the unit is already aiming at the
// target. Casualties do not count, even if their old target still matches.
bool Unit::IsTargetOf(const TargetRef& target, const Soldier* skip) {
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            if (team->IsTargetOf(target, skip)) return true;
        }
        return false;
    }
    for (const Soldier* member : AsTeam()->members) {
        if (member != skip && !member->casualty && member->fireTarget.target.Matches(target)) return true;
    }
    return false;
}

void Unit::DigIn() {
    std::vector<Soldier*> soldiers;
    GetSoldiers(soldiers, true);
    for (Soldier* soldier : soldiers) soldier->DigIn();
}

void Unit::Rally() {
    // A team rallies by its own rules (Team::Rally).
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) team->Rally();
    SetState(kReadyStatus);
}

// The whole lot goes to one soldier and is not shared out: the squad chooses the team with the
// lowest mean load, and that team its least loaded soldier.
void Unit::GiveAmmunition(std::int32_t row, std::int32_t rounds) {
    if (IsSquad()) {
        if (Team* team = LeastLoadedTeam(*this)) team->GiveAmmunition(row, rounds);
        return;
    }
    if (Soldier* soldier = GetLeastLoadedSoldier()) soldier->AddAmmo(row, rounds);
}

namespace {

// A team's members hand over the last grenades of one of their lists; a
// squad asks its teams in order for what is still missing.
void TakeMembersGrenades(Unit& unit, std::int32_t n, std::vector<ExplosiveItem*>& out, bool special) {
    std::int32_t taken = 0;
    if (unit.IsSquad()) {
        // Each team is asked only for the remainder: of 5 wanted, if the first hands over 2, the
        // second is asked for 3. Running out of teams leaves the caller with fewer than n.
        for (std::int32_t i = 0; taken < n; ++i) {
            Team* team = unit.GetTeam(i);
            if (team == nullptr) return;
            // The caller's list may already hold grenades, so what a team gave is measured by how
            // much the list grew.
            const std::size_t before = out.size();
            if (special) {
                team->TakeSecondGrenades(n - taken, out);
            } else {
                team->TakeGrenades(n - taken, out);
            }
            taken += static_cast<std::int32_t>(out.size() - before);
        }
        return;
    }
    for (Soldier* member : unit.AsTeam()->members) {
        std::vector<ExplosiveItem*>& list = special ? member->specialGrenades : member->grenades;
        // One member's list is emptied before the next member is touched. A grenade leaves its
        // list and loses its holder before it goes into out, so it is not listed in two places.
        while (taken < n && !list.empty()) {
            ExplosiveItem* grenade = list.back();
            list.pop_back();
            grenade->ClearHolder();
            out.push_back(grenade);
            ++taken;
        }
        if (taken >= n) return;
    }
}

}  // namespace

void Unit::TakeGrenades(std::int32_t n, std::vector<ExplosiveItem*>& out) { TakeMembersGrenades(*this, n, out, false); }

void Unit::TakeSecondGrenades(std::int32_t n, std::vector<ExplosiveItem*>& out) {
    TakeMembersGrenades(*this, n, out, true);
}

// Empties the caller's list from the back. A squad chooses its team once and that team gets
// everything, whereas a team chooses a soldier anew for each grenade.
void Unit::ReturnGrenades(std::vector<ExplosiveItem*>& grenades) {
    if (IsSquad()) {
        if (Team* team = LeastLoadedTeam(*this)) team->ReturnGrenades(grenades);
        return;
    }
    while (!grenades.empty()) {
        // Asked again on each pass, since the grenade just added may make another soldier the
        // least loaded.
        Soldier* soldier = GetLeastLoadedSoldier();
        // With no soldier to take them, the rest stay in the caller's list and remain the caller's
        // to deal with.
        if (soldier == nullptr) return;
        soldier->AddGrenade(grenades.back());
        grenades.pop_back();
    }
}

void Unit::AddSuppressionPulse() {
    if (IsSquad()) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) team->AddSuppressionPulse();
        return;
    }
    // Drawn per team, so the teams of one squad get different amounts from the same pulse.
    const float factor = RandomFactor(0.2f);
    AsTeam()->AddSuppression(33.0f * factor, false);
}

// A team in a squad leaves the whole answer to its squad, and its own toggle is not read. The
// hiding output leaves out the last waypoint, which can only affect the return value.
bool Unit::IsHiding(bool withLastWaypoint, bool* hiding) {
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) {
        return team->squad->IsHiding(withLastWaypoint, hiding);
    }
    bool hides = hideToggle;
    if (!hides) {
        BattleHost* host = GetBattleHost();
        const bool againstComputer = host != nullptr && (host->PlayMode() == PhasePlayMode::kRealTime ||
                                                         host->PlayMode() == PhasePlayMode::kTurns);
        // In these two play modes a unit not on the local side also hides while it directs
        // support. Only the local result changes; hideToggle stays as it was set.
        hides = againstComputer && identity.side != host->LocalSide() && IsDirectingSupport();
    }
    if (hiding != nullptr) *hiding = hides;
    return hides || (withLastWaypoint && !waypoints.empty() && waypoints.back().hide);
}

// With vehicle set and a ride found, the vehicle's type decides, and a missing type gives 0.
// Otherwise the class is 1 for a unit hauling a heavy weapon and 0 for the rest, also when a
// vehicle was asked for but there is none.
std::int32_t Unit::GetMovementClass(bool vehicle) {
    if (vehicle) {
        if (const Vehicle* ride = GetVehicleOf(nullptr)) {
            return ride->type != nullptr ? MobilityClassRow(ride->type->mobilityClass).movementClass : 0;
        }
    }
    return IsHaulingHeavyWeapon() ? 1 : 0;
}

void Unit::CopyFireOrderFrom(const Unit& other) {
    // The order's value comes along, and for a unit target KeepFireOrder keeps the time of loss
    // there, so the copy continues the same countdown. Waypoints are not copied.
    fireOrder = other.fireOrder;
    hideToggle = other.hideToggle;
    deployToggle = other.deployToggle;
    pause = other.pause;
}
