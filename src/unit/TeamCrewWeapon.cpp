// A team's crew-served weapon: who holds it and who works it, the crew's
// posts and orders, setting it up and packing it, the posture its crew
// takes, and the equipment its members lend it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/Weapon.h"

namespace {

// The crew positions of a weapon's holder: its holder's, or none yet.
constexpr std::int32_t kHolderPosition = 0;
// Stands for a man without a post. FindWeaponHolder accepts it beside the holder's own post, which
// lets AssignCrew clear the posts before it searches.
constexpr std::int32_t kNoCrewPosition = 99;
// Slot kinds: the end of the list, the holder's post, the senior soldier's.
constexpr std::int32_t kSlotListEnd = 0;
constexpr std::int32_t kHolderSlot = 2;
constexpr std::int32_t kSeniorSlot = 3;
// A location the weapon can occupy only partly adds to its set-up time.
constexpr std::int32_t kPartialAccess = 2;
constexpr std::int32_t kNoAccess = 0;
// Two minutes, added on top of the weapon's own set-up time.
constexpr std::int32_t kPartialAccessMs = 120000;
// Set-up and packing are at once outside the battle phase.
constexpr std::int32_t kInstantMs = 1;
// The route lengths a set-up weapon of move class 1 or 2 may go.
constexpr float kShortMoveMetres = 35.0f;
constexpr float kStepsMetres = 8.0f;

// Without a battle this is true, so the timers then run their full length.
bool InBattlePhase() { return gBattle == nullptr || gBattle->PhaseStage() == 0; }

}  // namespace

// Takes the first ready weapon in member order, without asking whether it is crew-served or its
// bearer a casualty. FindWeaponHolder checks both.
Weapon* Team::GetFirstReadyWeapon() const {
    for (const Soldier* member : members) {
        if (member == nullptr) continue;
        if (Weapon* weapon = member->ReadyWeapon()) return weapon;
    }
    return nullptr;
}

Soldier* Team::FindWeaponHolder(Weapon** weapon) const {
    if (weapon != nullptr) *weapon = nullptr;
    for (Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        // A man who already has another post in the crew is passed over, even if he carries a
        // crew-served weapon.
        if (member->crewPosition != kHolderPosition && member->crewPosition != kNoCrewPosition) continue;
        Weapon* held = member->ReadyWeapon();
        if (held == nullptr || !held->IsCrewServed()) continue;
        if (weapon != nullptr) *weapon = held;
        return member;
    }
    return nullptr;
}

Soldier* Team::FindGunner() const {
    const Weapon* heavy = GetFirstReadyWeapon();
    if (heavy == nullptr) return nullptr;
    for (Soldier* member : members) {
        if (member != nullptr && member->IsCrewingWeapon(heavy)) return member;
    }
    return nullptr;
}

// The holder's choice stands for the crew; without a holder the answer is prone.
std::int32_t Team::CrewPosture() const {
    constexpr std::int32_t kProne = 2;
    Soldier* holder = FindWeaponHolder();
    return holder != nullptr ? holder->ChoosePosture() : kProne;
}

// Takes one piece for each kind, from the first member who can give it. A kind nobody carries is
// passed over without a sign to the caller.
void Team::AttachRequiredEquipment(const std::set<std::int32_t>& kinds, Weapon& weapon) {
    for (const std::int32_t kind : kinds) {
        for (Soldier* member : members) {
            if (member == nullptr) continue;
            if (EquipmentItem* piece = member->TakeEquipment(kind)) {
                weapon.Attach(piece);
                break;
            }
        }
    }
}

// Gives out the posts in two rounds: first those whose slot names the holder or the senior
// soldier, then the open ones by crew priority. Men left over keep the no-post value. The crew
// list comes back indexed by post, and is empty when the result is null.
Weapon* Team::AssignCrew(std::vector<Soldier*>& crew, bool deployedOnly) {
    crew.clear();
    std::vector<Soldier*> free;
    for (Soldier* member : members) {
        if (member == nullptr) continue;
        // Has to come before the holder is looked up: a holder still marked with some other post
        // from an earlier assignment would not be found.
        member->SetCrewPosition(kNoCrewPosition);
        free.push_back(member);
    }
    Weapon* weapon = nullptr;
    Soldier* holder = FindWeaponHolder(&weapon);
    if (holder == nullptr) return nullptr;
    // A weapon that isn't set up gets no crew here, but its holder keeps his post so that he can
    // still be told from the others.
    if (deployedOnly && !weapon->IsDeployed()) {
        holder->SetCrewPosition(kHolderPosition);
        return nullptr;
    }
    // No more posts than men: a weapon for five with three members fills three. A negative crew
    // size counts as none.
    const std::size_t posts = std::min(free.size(), static_cast<std::size_t>(std::max(weapon->CrewSize(), 0)));
    crew.assign(posts, nullptr);
    auto take = [&](Soldier* soldier, std::size_t post) {
        auto it = std::find(free.begin(), free.end(), soldier);
        // A man who is no longer free is refused, so nobody gets two posts. If the senior soldier
        // is also the holder and was posted first, the senior's post stays open for the second
        // round.
        if (soldier == nullptr || it == free.end()) return;
        soldier->SetCrewPosition(static_cast<std::int32_t>(post));
        crew[post] = soldier;
        free.erase(it);
    };
    for (std::size_t i = 0; i < posts; ++i) {
        const std::int32_t kind = weapon->CrewSlot(static_cast<std::int32_t>(i)).kind;
        if (kind == kSlotListEnd) break;
        if (kind == kHolderSlot) take(holder, i);
        if (kind == kSeniorSlot) take(GetSeniorSoldier(false, false), i);
    }
    if (!free.empty()) {
        // One fixed selection sort, lowest priority first: the replay's
        // order of equal priorities depends on nothing else.
        std::vector<std::int32_t> priority;
        priority.reserve(free.size());
        for (const Soldier* soldier : free) priority.push_back(soldier->CrewPriority());
        for (std::size_t i = 0; i + 1 < free.size(); ++i) {
            std::size_t least = i;
            for (std::size_t j = i + 1; j < free.size(); ++j) {
                if (priority[j] < priority[least]) least = j;
            }
            std::swap(free[i], free[least]);
            std::swap(priority[i], priority[least]);
        }
        // The list is sorted upwards and taken from the back, so the highest priority gets the
        // lowest open post. Priorities 5, 1, 3 sort to 1, 3, 5, and the man with 5 is posted
        // first.
        for (std::size_t i = 0; i < posts && !free.empty(); ++i) {
            if (crew[i] != nullptr) continue;
            Soldier* soldier = free.back();
            free.pop_back();
            soldier->SetCrewPosition(static_cast<std::int32_t>(i));
            crew[i] = soldier;
        }
    }
    return weapon;
}

Weapon* Team::OrderCrew(std::int32_t kind, bool deployedOnly) {
    std::vector<Soldier*> crew;
    Weapon* weapon = AssignCrew(crew, deployedOnly);
    // Nobody is given an order in this case, though the posts have been reset.
    if (weapon == nullptr) return nullptr;
    Order order;
    order.kind = kind;
    order.issuer = Id();
    for (Soldier* soldier : crew) {
        if (soldier != nullptr) soldier->SetPendingOrder(order);
    }
    return weapon;
}

void Team::OrderWeaponSetUp(bool setUp) {
    setUpWeaponWhenIdle = false;
    // Setting up accepts a weapon that is not deployed yet; manning asks for one that is.
    OrderCrew(setUp ? kTakeUpWeaponOrder : kManWeaponOrder, !setUp);
}

// Orders the crew, puts the weapon together, then runs the timer for the set-up. A team without a
// holder for a crew-served weapon goes straight to ready.
void Team::BeginSetUp() {
    Weapon* weapon = OrderCrew(kTakeUpWeaponOrder, false);
    if (weapon == nullptr) {
        SetState(kReadyStatus);
        return;
    }
    // Must precede the time below, which is halved only for a weapon that is already assembled.
    AssembleWeapon();
    if (!InBattlePhase()) {
        weaponTimer.Start(kInstantMs);
        return;
    }
    std::int32_t seconds = weapon->SetupTime();
    // Whole seconds: 45 become 22, so 22000 ms, or 142000 ms at a location with partial access.
    if (weapon->NeedsEquipment() && weapon->IsAssembled()) seconds /= 2;
    std::int32_t ms = seconds * 1000;
    const MapLocation* at = GetMajorityLocation();
    if (at != nullptr && at->CrewWeaponAccess(*weapon) == kPartialAccess) ms += kPartialAccessMs;
    weaponTimer.Start(ms);
}

// Only a deployed weapon can be packed; with any other the team is ready at once and no timer
// starts.
void Team::BeginPackUp() {
    Weapon* weapon = OrderCrew(kPackUpWeaponOrder, true);
    if (weapon == nullptr) {
        SetState(kReadyStatus);
        return;
    }
    weaponTimer.Start(InBattlePhase() ? weapon->PackTime() * 1000 : kInstantMs);
}

void Team::FinishPackUp(bool rest) {
    if (Weapon* weapon = GetFirstReadyWeapon()) {
        weapon->MountPackUp();
        ReturnWeaponEquipment(*weapon);
    }
    for (Soldier* member : members) {
        if (member != nullptr) member->SetCrewPosition(kNoCrewPosition);
    }
    // With rest false the team's state is left for the caller to set.
    if (rest) SetState(kReadyStatus);
}

// Hands out one attachment per living man, from the last member to the first. With three
// attachments and two living men, one stays on the weapon.
void Team::ReturnWeaponEquipment(Weapon& weapon) {
    std::vector<Soldier*> living;
    for (Soldier* member : members) {
        if (member != nullptr && !member->casualty) living.push_back(member);
    }
    while (!living.empty()) {
        EquipmentItem* item = weapon.PopAttachment();
        if (item == nullptr) break;
        living.back()->AddEquipment(item);
        living.pop_back();
    }
}

void Team::PackUpHeavyWeapon(bool rest, bool portableOnly) {
    const Weapon* weapon = GetFirstReadyWeapon();
    if (weapon == nullptr || !weapon->IsDeployed()) return;
    if (portableOnly && !weapon->MountIsPortable()) return;
    FinishPackUp(rest);
}

// Packs the mount alone: attachments, crew posts and the team's state stay as they are, unlike in
// FinishPackUp. The waypoints are all marked to deploy.
void Team::PackWeaponNow() {
    if (Weapon* weapon = GetFirstReadyWeapon()) weapon->MountPackUp();
    for (Waypoint& waypoint : waypoints) waypoint.deploy = true;
}

void Team::AssembleWeapon() {
    if (Soldier* holder = FindWeaponHolder()) holder->AssembleCrewWeapon(*this, false);
}

// Creates a piece only for a kind that no member has, so a second call makes no duplicates once
// the soldier, as a member, carries them.
void Team::IssueMissingEquipment(const std::set<std::int32_t>& kinds, Soldier& soldier) {
    for (const std::int32_t kind : kinds) {
        bool carried = false;
        for (const Soldier* member : members) carried = carried || (member != nullptr && member->HasEquipmentKind(kind));
        if (!carried) soldier.AddEquipment(new EquipmentItem(kind));
    }
}

// Answers 0 when there is nothing to settle before a move, 1 when the set-up weapon may go as it
// stands, and 2 when it may not.
std::int32_t Team::WeaponMoveReadiness() {
    const Weapon* weapon = GetFirstReadyWeapon();
    if (weapon == nullptr || !weapon->IsReadyToFire() || weapon->MountIsMoving()) return 0;
    if (!weapon->MountIsPortable()) return 2;
    if (!weapon->NeedsEquipment() || !weapon->IsAssembled()) return weapon->IsDeployed() ? 1 : 0;
    Unit* commander = GetCommandingUnit();
    if (commander->waypoints.empty()) return 2;
    const std::int32_t moveClass = weapon->MoveClass();
    // These cases are settled before the route length counts: move class 3, or a first waypoint
    // that does not lead to a location.
    if (moveClass == 3 || !commander->waypoints.front().destinationIsLocation) return 2;
    const float d = commander->RouteLength();
    // A length that is not a number compares unordered: the weapon may go.
    if (moveClass == 1) return std::isless(d, kShortMoveMetres) || std::isnan(d) ? 1 : 2;
    // The limits are exclusive. A route of 20 metres gives 1 for class 1 and 2 for class 2; one of
    // exactly 35 metres gives 2 for both.
    if (moveClass == 2) return std::isless(d, kStepsMetres) || std::isnan(d) ? 1 : 2;
    return 0;
}

std::int32_t Team::WeaponSetUpNeed() {
    if (GetAssignedVehicle(true, nullptr)) return 0;
    const Weapon* weapon = GetFirstReadyWeapon();
    // A heavy weapon its crew moves cannot fire, but it is the one to set
    // up again where the team stops.
    if (weapon == nullptr || (!weapon->IsReadyToFire() && !weapon->MountIsMoving())) return 0;
    const MapLocation* at = GetMajorityLocation();
    if (at == nullptr || at->CrewWeaponAccess(*weapon) == kNoAccess) return 0;
    // The team must have its deploy setting on and its commanding unit no waypoints left, so a
    // weapon isn't set up halfway along a route.
    const bool deployHere = IsDeploySet() && GetCommandingUnit()->waypoints.empty();
    if (!weapon->MountIsPortable()) return weapon->MountIsMoving() && deployHere ? 2 : 0;
    // This answer does not depend on the deploy setting: a weapon of this sort gives 1 wherever it
    // is not deployed.
    if (weapon->NeedsEquipment()) return weapon->IsDeployed() ? 0 : 1;
    if (!deployHere) return 0;
    // The kinds are pooled over the members, so two men who each carry one of the needed kinds
    // satisfy the weapon together.
    std::set<std::int32_t> carried;
    for (const Soldier* member : members) {
        if (member != nullptr) member->CollectEquipmentKinds(carried);
    }
    return weapon->HasRequiredKinds(carried) ? 2 : 0;
}
