// The formation tree's work on a node: its membership, its headquarters and
// commander, the command delays up the tree, its strength summary and the
// stress a fallen man spreads through it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/SupportAsset.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/CommandLinkState.h"
#include "unit/FormationNode.h"
#include "unit/FormationTypes.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

// Compares pointers, not what they point at.
template <class T>
bool Lists(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Takes out each entry equal to the pointer and keeps the order of the rest; a pointer that isn't
// listed changes nothing.
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The node and its ancestors, nearest first. The tree has no cycles (a file
// with one is refused), but the walk stops after as many steps as there are
// nodes all the same.
std::vector<const FormationNode*> Chain(const FormationNode* node) {
    std::vector<const FormationNode*> chain;
    // No path without a cycle can be longer than the registry's node count, so this limit never
    // cuts a valid chain.
    const std::size_t most = gFormationNodeRegistry.Size() + 1;
    for (; node != nullptr && chain.size() < most; node = node->parent) chain.push_back(node);
    return chain;
}

// A missing headquarters costs this much; a remote one less.
constexpr std::int32_t kNoLinkDelay = 50;
// Charged when there is no unit to ask and the caller passes remote, which CommandDelay takes from
// the node's noHeadquarters flag.
constexpr std::int32_t kRemoteDelay = 20;
// Added once to the sum when the two chains in CommandDelay never meet.
constexpr std::int32_t kNoCommonNodeDelay = 50;

// The link delays by voice or radio (none, some) and sight (not 2, 2), for
// third channel levels 2, 1 and 0.
constexpr std::int32_t kLinkDelays[2][2][3] = {
    {{15, 50, 50}, {14, 30, 40}},
    {{12, 17, 20}, {10, 13, 15}},
};

}  // namespace

// Makes the timer due at the present game time instead of at a later one.
void FormationNode::MarkChanged() { replicationTimer.due = static_cast<std::int32_t>(GameTimeNow()); }

// ---- membership ----

void FormationNode::AddMember(Unit* unit) {
    if (unit != nullptr && !Lists(members, unit)) members.push_back(unit);
}

// Places the unit right behind `after`, or at the end when `after` is null or no member: with
// members A, B and after = A the list becomes A, unit, B.
void FormationNode::AddUnit(Unit* unit, bool count, Unit* after) {
    if (unit == nullptr || Lists(members, unit)) return;
    // Must run before the insertion, since it is the still empty list that makes the first unit
    // the headquarters.
    if (!noHeadquarters && headquarters == nullptr && members.empty()) headquarters = unit;
    const auto at = after != nullptr ? std::find(members.begin(), members.end(), after) : members.end();
    members.insert(at != members.end() ? at + 1 : members.end(), unit);
    // Raises this node's headcount only; the ancestors' counts stay as they are.
    if (count) headcount += unit->CountSoldiers(false);
    MarkChanged();
}

// Clears the headquarters along with the membership, so that it can't name a unit that has left.
// No successor is chosen here; ReviewHeadquarters does that.
void FormationNode::RemoveUnit(Unit* unit) {
    if (unit == nullptr) return;
    if (headquarters == unit) headquarters = nullptr;
    Erase(members, unit);
    MarkChanged();
}

bool FormationNode::HasUnit(const Unit* unit) const { return unit != nullptr && Lists(members, unit); }

// A null node just detaches. Every refusal comes before Detach, so a refused move leaves both the
// old and the new parent untouched.
void FormationNode::SetParent(FormationNode* node, bool count) {
    if (node == parent || node == this) return;
    if (node != nullptr && node->identity.side != identity.side) return;
    // A node under one of its own descendants would make a cycle.
    for (const FormationNode* above : Chain(node)) {
        if (above == this) return;
    }
    // Needs the old parent pointer to find the list to leave, so it has to come before the
    // assignment.
    Detach();
    parent = node;
    if (node != nullptr) {
        node->children.push_back(this);
        if (count) node->headcount += headcount;
        node->MarkChanged();
    }
    MarkChanged();
}

// Marks only the former parent as changed; SetParent marks this node itself.
void FormationNode::Detach() {
    if (parent == nullptr) return;
    Erase(parent->children, this);
    parent->MarkChanged();
    parent = nullptr;
}

void FormationNode::AddSupportAsset(SupportAsset* asset) {
    if (asset == nullptr || Lists(supportAssets, asset)) return;
    supportAssets.push_back(asset);
    MarkChanged();
}

// Appends without clearing the list: a node's own members first, then each child's subtree in
// order.
void FormationNode::CollectUnits(std::vector<Unit*>& list) const {
    list.insert(list.end(), members.begin(), members.end());
    for (const FormationNode* child : children) child->CollectUnits(list);
}

// The member's own link decides: a member linked to another node is dropped from this list, and
// one with no link is given this node.
void FormationNode::FixMemberLinks() {
    bool changed = false;
    // The index moves on only when the entry stays, because an erase shifts the next member into
    // the same place.
    for (std::size_t i = 0; i < members.size();) {
        Unit* member = members[i];
        if (member == nullptr) {
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else if (member->formationNode == nullptr) {
            // A team of a squad belongs to the node through its squad.
            const Team* team = member->AsTeam();
            if (team == nullptr || team->squad == nullptr) member->SetFormationNode(this);
            ++i;
        } else if (member->formationNode != this) {
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    if (changed) MarkChanged();
}

// ---- queries ----

Unit* FormationNode::GetParentHeadquarters() const { return parent != nullptr ? parent->headquarters : nullptr; }

bool FormationNode::HeadquartersInContact() const {
    // A node that has no headquarters by design counts as in contact.
    if (noHeadquarters) return true;
    if (headquarters == nullptr) return false;
    // Stands before the active test, so a headquarters with a reinforcement group counts as in
    // contact even while inactive.
    if (headquarters->identity.reinforcementGroup != 0) return true;
    if (!headquarters->active) return false;
    CommandLinkState link;
    headquarters->GetCommandLink(link, false);
    return link.sight > 0 || link.voice > 0 || link.third > 0;
}

Soldier* FormationNode::GetCommander(bool* lowCommand) const {
    // Reset first, so the caller reads false whenever no commander is returned.
    if (lowCommand != nullptr) *lowCommand = false;
    if (headquarters == nullptr || !headquarters->active) return nullptr;
    Soldier* commander = headquarters->GetSeniorSoldier(false, true);
    if (commander != nullptr && lowCommand != nullptr) {
        *lowCommand = GetSoldierRole(commander->Role()).commandLevel < 4;
    }
    return commander;
}

// ---- command delays ----

std::int32_t CommandLinkDelay(Unit* unit, bool remote) {
    if (unit == nullptr) return remote ? kRemoteDelay : kNoLinkDelay;
    // An inactive unit costs the full 50, whatever `remote` says.
    if (!unit->active) return kNoLinkDelay;
    // The top node's headquarters has nobody above it to wait for.
    if (unit->IsFormationHeadquarters() && unit->formationNode->parent == nullptr) return 0;
    CommandLinkState link;
    unit->GetCommandLink(link, false);
    // Turns the level into a column, as the table runs from level 2 down to 0.
    const int third = link.third == 2 ? 0 : link.third == 1 ? 1 : 2;
    // With no voice, sight 2 and third 1 this reads [0][1][1], a delay of 30.
    return kLinkDelays[link.voice != 0 ? 1 : 0][link.sight == 2 ? 1 : 0][third];
}

// Sums the links from the unit up to the first node both chains share, then those from this node
// up to it. For a plain member of P, asked by P's sibling Q, that is the member's link, P's
// headquarters' and Q's headquarters': three links of 10 give 30.
std::int32_t FormationNode::CommandDelay(Unit* unit, bool commanding) const {
    if (unit == nullptr) return kNoLinkDelay + kNoCommonNodeDelay;
    Unit* c = commanding ? unit->GetCommandingUnit() : unit;
    if (HasUnit(c)) return c->IsFormationHeadquarters() ? 0 : CommandLinkDelay(c, noHeadquarters);

    std::vector<const FormationNode*> a = Chain(c->formationNode);
    // A headquarters links straight to the node above, so its own node is skipped, unless that is
    // the top one and the chain would become empty.
    if (c->IsFormationHeadquarters() && a.size() > 1) a.erase(a.begin());
    const std::vector<const FormationNode*> b = Chain(this);

    std::int32_t sum = 0;
    const FormationNode* common = nullptr;
    Unit* link = c;
    for (const FormationNode* p : a) {
        // Added before the test for a shared node, since the link into that node counts too.
        sum += CommandLinkDelay(link, p->noHeadquarters);
        if (std::find(b.begin(), b.end(), p) != b.end()) {
            common = p;
            break;
        }
        link = p->headquarters;
    }
    for (const FormationNode* q : b) {
        if (q == common) break;
        sum += CommandLinkDelay(q->headquarters, q->noHeadquarters);
    }
    return common != nullptr ? sum : sum + kNoCommonNodeDelay;
}

// ---- strength and stress ----

std::int32_t FormationNode::GetStrengthSummary(std::int32_t& experience, std::int32_t& fatigue,
                                               std::int32_t& morale, float& suppression) const {
    std::int32_t total = 0;
    float experienceSum = 0.0f, fatigueSum = 0.0f, moraleSum = 0.0f, suppressionSum = 0.0f;
    // Weights each value by its number of soldiers, so a large unit counts for more than a small
    // one.
    const auto add = [&](std::int32_t n, float e, float f, float m, float s) {
        total += n;
        experienceSum += static_cast<float>(n) * e;
        fatigueSum += static_cast<float>(n) * f;
        moraleSum += static_cast<float>(n) * m;
        suppressionSum += static_cast<float>(n) * s;
    };
    for (Unit* unit : members) {
        const std::int32_t n = unit->CountSoldiers(true);
        const std::int32_t state = unit->GetMoraleState();
        // State 6 lies outside the rising scale of 0 to 5, so it is averaged as 3.
        add(n, static_cast<float>(unit->GetAverageExperience()), static_cast<float>(unit->GetFatigueLevel()),
            static_cast<float>(state == 6 ? 3 : state), unit->GetSuppression());
    }
    for (const FormationNode* child : children) {
        std::int32_t e = 0, f = 0, m = 0;
        float s = 0.0f;
        // The child's levels come back already rounded and are weighted again by its total.
        const std::int32_t n = child->GetStrengthSummary(e, f, m, s);
        add(n, static_cast<float>(e), static_cast<float>(f), static_cast<float>(m), s);
    }
    // With nobody counted the divisor is 1 and each result is 0.
    const float d = static_cast<float>(std::max(total, 1));
    // Rounds halves up: 20 men at 1 and 20 at 2 give 60 / 40 = 1.5, so level 2.
    const auto level = [d](float sum) { return std::clamp(static_cast<std::int32_t>(sum / d + 0.5f), 0, 5); };
    experience = level(experienceSum);
    fatigue = level(fatigueSum);
    morale = level(moraleSum);
    suppression = std::clamp(suppressionSum / d, 0.0f, 100.0f);
    return total;
}

std::int32_t FormationNode::StressForEchelon(std::int32_t echelonClass) {
    switch (echelonClass) {
        case 3:
        case 4: return 40;
        case 5: return 5;
        case 6: return 1;
        default: return 0;
    }
}

// Each level stresses only what the level below hasn't covered. For a loss in a class 4 node under
// a class 5 and a class 6 one, the node's other units get 40, the rest of the class 5 node 5 and
// the rest of the class 6 node 1.
void FormationNode::SpreadStress(Unit* unit, FormationNode* fromChild) {
    const std::int32_t amount = StressForEchelon(EchelonClass());
    if (amount == 0) return;
    // The walk up ends at the top or at a node that is no formation.
    if (parent != nullptr) parent->SpreadStress(nullptr, this);
    AddStressToUnits(amount, unit, fromChild);
}

// The exceptions hold for this node alone; further down the whole subtree takes the stress.
void FormationNode::AddStressToUnits(std::int32_t amount, const Unit* exceptUnit, const FormationNode* exceptChild) {
    for (Unit* member : members) {
        if (member != exceptUnit) member->AddStress(amount);
    }
    for (FormationNode* child : children) {
        if (child != exceptChild) child->AddStressToUnits(amount, nullptr, nullptr);
    }
}

// ---- headquarters ----

void FormationNode::ReviewHeadquarters() {
    // An existing headquarters stays as long as GetCommander finds someone in it.
    if (noHeadquarters || members.empty() || GetCommander() != nullptr) return;
    // List order decides: the first member with a senior soldier takes over, and if there is none
    // the headquarters is left as it was.
    for (Unit* member : members) {
        if (member->GetSeniorSoldier(false, true) != nullptr) {
            headquarters = member;
            MarkChanged();
            return;
        }
    }
}
