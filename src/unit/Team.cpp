/*
 * Keeps a team's member list and its ties to squad, formation node and battle in step as soldiers
 * and teams come and go. A man's move normally starts in Soldier::JoinTeam or LeaveTeam, which set
 * his own team pointer and then change the list through AddSoldier or RemoveSoldier. Those switch
 * an inactive team on when it gains a man and an active one off when its last man goes. Leaving a
 * squad can put the team into that squad's node, so a caller that wants it in no node calls
 * LeaveFormationNode after LeaveSquad. The quiet join edits the lists directly and leaves activity
 * alone.
 */
#include "unit/Team.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/JobScheduler.h"
#include "battle/Order.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierTeamEvent.h"
#include "turns/EventLog.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/UnitEvents.h"
#include "unit/UnitNames.h"

Team::~Team() {
    if (gJobScheduler != nullptr) gJobScheduler->Remove(&routeJob);
}

void Team::SetActive(bool isActive) {
    Unit::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetTeamActive(isActive, this);
    PostUnitActiveEvent(*this);
}

// The squad is left without the quiet flag, so the team may be handed to the squad's formation
// node; unlike DeactivateIfEmpty, nothing here takes it out of that node again.
void Team::Deactivate() {
    LeaveSquad();
    SetActive(false);
}

bool Team::DissolveIfEmpty() { return DeactivateIfEmpty(); }

bool Team::DeactivateIfEmpty() {
    if (!active || !members.empty()) return false;
    LeaveSquad();
    // Must follow LeaveSquad, which may just have put the team into the squad's node; the other
    // way round an empty team could stay listed there.
    LeaveFormationNode();
    active = false;
    SetActive(false);
    return true;
}

void Team::LeaveFormationNode() {
    if (formationNode == nullptr) return;
    formationNode->RemoveUnit(this);
    formationNode = nullptr;
}

void Team::LeaveSquad(std::int32_t reason, bool quiet) {
    if (squad == nullptr) return;
    Squad* left = squad;
    // A reason of 0 keeps the one stored before, so a plain leave doesn't wipe out why the team
    // was last split off.
    if (reason != 0) leaveReason = reason;
    // Out of the squad the team looks for it again a period from now.
    rejoinTimer.Restart(false);
    // Cleared before the calls below, so that a LeaveSquad reached again from one of them returns
    // at its first test; left keeps the squad at hand for the rest of the method.
    squad = nullptr;
    if (!quiet && left->formationNode != nullptr) SetFormationNode(left->formationNode, false, left);
    fireOrder = left->fireOrder;
    hideToggle = left->hideToggle;
    deployToggle = left->deployToggle;
    pause = left->pause;
    left->RemoveTeam(this);
    PostTeamSquadEvent(*this);
}


// The memory is reset first and filled only on the way to a false answer, so false can still come
// with a remembered position and time, while true leaves the memory at its defaults. A null object
// gives false and an empty memory.
bool Team::GetContact(const Combatant* object, ContactMemory* memory) {
    if (memory != nullptr) *memory = ContactMemory{};
    if (object == nullptr) return false;
    // A team whose men all fell knows nothing, though it still tells what
    // it remembers.
    if (CountSoldiers(true) > 0) {
        if (sighted.contains(object)) return true;
        if (object->Side() == identity.side) {
            BattleHost* host = GetBattleHost();
            const SkillLevel& skill = host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
            if (skill.g != 0) return true;
        }
    }
    if (memory != nullptr) {
        if (const ContactMemory* known = knownContacts.find(object)) *memory = *known;
    }
    return false;
}

void Team::AddRememberedContact(const Combatant* object) {
    if (object == nullptr) return;
    knownContacts.insert(object, ContactMemory{object->Position(), kIntelContactTime});
}

void Team::OnSoldierRemoved(Soldier* soldier) {
    sighted.erase(soldier);
    knownContacts.erase(soldier);
}

void Team::JoinSquad(Squad* joined, bool quiet) {
    if (joined == squad) return;
    if (joined != nullptr && joined->identity.side != identity.side) return;
    LeaveFormationNode();
    ClearWaypoints();
    LeaveSquad(0, quiet);
    squad = joined;
    // (A quiet join also enters the squad's list: the structure refresh and
    // a battle's set-up put lists together through it.)
    if (joined != nullptr) joined->AddTeam(this);
    // The second call is needed because LeaveSquad, when not quiet, may have put the team into the
    // old squad's node. Joining null therefore ends with neither squad nor node.
    LeaveFormationNode();
    if (originSquad == nullptr) originSquad = joined;
    if (!quiet) PostTeamSquadEvent(*this);
}

void Team::OnTeamRemoved(Team* removed) {
    // Only a target of kind kUnit is dropped; one that names a soldier, vehicle, weapon or
    // location stays, whichever unit it belongs to.
    if (target.kind == TargetRef::kUnit && target.unit == removed) {
        target = TargetRef();
    }
    Unit::OnTeamRemoved(removed);
}

void Team::OnSquadRemoved(Squad* removed) {
    if (target.kind == TargetRef::kUnit && target.unit == removed) {
        target = TargetRef();
    }
    Unit::OnSquadRemoved(removed);
}

// When neither man's first team is this one, the numbers decide even if their first teams differ.
// For team T, number 5 of T comes before number 2 of U, but number 2 of U comes before number 4 of
// V.
bool Team::CompareMembers(const Team* team, const Soldier* a, const Soldier* b) {
    if (a->firstTeam != b->firstTeam) {
        const bool aOwn = a->firstTeam == team;
        const bool bOwn = b->firstTeam == team;
        if (aOwn != bOwn) return aOwn;
    }
    return a->number < b->number;
}

namespace {

// Whether the team knows its own side's men by rule (so they need not be
// in its sighted set): the skill level says so, or its side is the
// computer's in a game against it.
bool KnowsOwnSideByRule(const Team& team) {
    BattleHost* host = GetBattleHost();
    const SkillLevel& skill = host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
    if (skill.g != 0) return true;
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    // Without a host the mode counts as hot seat, so the side test below fails and the skill row
    // alone decides. With local side 0, a team of side 1 knows its own men by rule in kTurns but
    // not in hot seat, unless skill.g is set.
    const std::int32_t playMode = host != nullptr ? host->PlayMode() : PhasePlayMode::kHotSeat;
    return team.identity.side != localSide &&
           (playMode == PhasePlayMode::kRealTime || playMode == PhasePlayMode::kTurns);
}

}  // namespace

void Team::AddSoldier(Soldier* soldier) {
    if (soldier == nullptr) return;
    // Set before the list test, so a man who is already listed still gets his team pointer put
    // right, though nothing else changes for him.
    soldier->team = this;
    if (HasSoldier(soldier)) return;
    members.push_back(soldier);
    std::stable_sort(members.begin(), members.end(),
                     [this](const Soldier* a, const Soldier* b) { return CompareMembers(this, a, b); });
    if (!KnowsOwnSideByRule(*this)) {
        sighted.insert(soldier);
        // Keeps him out of the remembered contacts once he is in the sighted set, since an object
        // may be in only one of the two.
        knownContacts.erase(soldier);
    }
    if (!active) {
        active = true;
        SetActive(true);
        if (squad == nullptr && formationNode == nullptr && firstFormationNode != nullptr) {
            SetFormationNode(firstFormationNode);
        }
    }
    PostTeamMembersEvent(*this);
}

// Doesn't touch the soldier's own team pointer; Soldier::LeaveTeam clears that before calling. A
// list that was empty beforehand skips the deactivation, but the event is still posted.
void Team::RemoveSoldier(Soldier* soldier) {
    if (!members.empty()) {
        members.erase(std::remove(members.begin(), members.end(), soldier), members.end());
        DeactivateIfEmpty();
    }
    PostTeamMembersEvent(*this);
}

void Team::FixMemberTeams() {
    for (std::size_t i = 0; i < members.size();) {
        Soldier* member = members[i];
        if (member != nullptr && member->team == nullptr) {
            // The man is already in this list, so the quiet join only sets his pointers and adds
            // nothing, which keeps the index valid during the walk.
            member->JoinTeam(this, true);
        } else if (member != nullptr && member->team != this) {
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
            // The next member has slid into slot i, so the index must stay. With {A, B, C} and B
            // erased at 1, C is now at 1 and would be skipped by an increment.
            continue;
        }
        ++i;
    }
}

void Team::CollectAttached(std::vector<Soldier*>& out) const {
    out.clear();
    for (Soldier* member : members) {
        if (member->firstTeam != this && member->team == this) out.push_back(member);
    }
}

std::int32_t Team::CountFitMembers() const {
    return static_cast<std::int32_t>(
        std::count_if(members.begin(), members.end(), [](const Soldier* s) { return s->woundLevel == 0; }));
}

std::int32_t Team::IndexOfMember(const Soldier* soldier) const {
    const auto at = std::find(members.begin(), members.end(), soldier);
    return at == members.end() ? -1 : static_cast<std::int32_t>(at - members.begin());
}

Soldier* Team::GetMember(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(members.size())) return nullptr;
    return members[static_cast<std::size_t>(index)];
}

Soldier* Team::FindSoldierLinkedTo(const Soldier* soldier) const {
    for (Soldier* member : members) {
        if (!member->casualty && member->followedSoldier == soldier) return member;
    }
    return nullptr;
}

void Team::AssignFollower(Soldier* soldier) {
    if (soldier == nullptr) return;
    if (Soldier* follower = FindSoldierLinkedTo(soldier)) {
        const Vector3 d = follower->position - soldier->position;
        // Compares squares to spare the root: a follower 3 m east and 2 m north gives 13, below
        // 16, and stays; at exactly 4 m he is released.
        if (!follower->casualty && d.x * d.x + d.y * d.y + d.z * d.z < 4.0f * 4.0f) return;
        // Once released he follows nobody, so he is a candidate in the search below and is picked
        // again if he is still the nearest.
        follower->followedSoldier = nullptr;
    }
    // The cost of the task: the distance to him, until the soldiers' own
    // task rating joins.
    Soldier* chosen = nullptr;
    float best = 0.0f;
    for (Soldier* member : members) {
        if (member == soldier || member->casualty || member->followedSoldier != nullptr) continue;
        const Vector3 d = member->position - soldier->position;
        const float cost = d.x * d.x + d.y * d.y + d.z * d.z;
        // The null test lets the first candidate set best, whose starting 0 would otherwise beat
        // every distance. The strict comparison leaves equal distances to the earlier member.
        if (chosen == nullptr || cost < best) {
            chosen = member;
            best = cost;
        }
    }
    if (chosen != nullptr) chosen->followedSoldier = soldier;
}

void Team::OrderOthers(const Soldier* soldier) {
    for (Soldier* member : members) {
        if (member == soldier) continue;
        Order order;
        order.kind = kCrewShotOrder;
        member->SetPendingOrder(order);
    }
}

bool Team::IsSelectedUnitOrSquad() const {
    BattleHost* host = GetBattleHost();
    // In a squad only the squad's selection counts: the answer is false when the selected unit is
    // the team itself.
    const Unit* asked = squad != nullptr ? static_cast<const Unit*>(squad) : this;
    return host != nullptr && host->SelectedUnit() == asked;
}



void Team::GetName(std::string& text, std::int32_t style) {
    if (style >= 2 && style <= 4 && squad == nullptr && originSquad != nullptr) {
        originSquad->GetName(text, style);
        text += " / ";
        BuildTeamName(teamType, text, style, number, std::string(), true, identity.nation, identity.serviceBranch);
        return;
    }
    BuildTeamName(teamType, text, style, number, customName, false, identity.nation, identity.serviceBranch);
}

bool Team::HasSoldier(const Soldier* soldier) const {
    return std::find(members.begin(), members.end(), soldier) != members.end();
}

void Soldier::LeaveTeam() {
    if (team == nullptr) return;
    Team* left = team;
    // Cleared before RemoveSoldier, which may deactivate the team, so that he no longer points to
    // it by then.
    team = nullptr;
    left->RemoveSoldier(this);
    if (Battle::RecordsEvents()) PostEvent(new SoldierTeamEvent(GameTimeNow(), Id(), nullptr));
}

void Soldier::JoinTeam(Team* joined, bool quiet) {
    // A man never changes sides, and joining his own team changes nothing.
    if (joined != nullptr && (joined == team || joined->identity.side != side)) return;
    if (quiet) {
        // (Putting lists back together after a read: nothing is logged.)
        if (team != nullptr && team != joined) {
            // Erased directly, not through RemoveSoldier, so that an old team left empty for the
            // moment is not deactivated and pulled out of its squad while lists are rebuilt.
            std::vector<Soldier*>& old = team->members;
            old.erase(std::remove(old.begin(), old.end(), this), old.end());
        }
    } else {
        LeaveTeam();
    }
    team = joined;
    if (joined == nullptr) return;
    // Must come before he is listed, because CompareMembers sorts by first team: set later, a man
    // on his first team would be sorted behind its own men as if attached from elsewhere.
    if (firstTeam == nullptr) firstTeam = joined;
    if (quiet) {
        // Lists put back together: no events, no change of activity.
        if (!joined->HasSoldier(this)) {
            joined->members.push_back(this);
            std::stable_sort(
                joined->members.begin(), joined->members.end(),
                [joined](const Soldier* a, const Soldier* b) { return Team::CompareMembers(joined, a, b); });
        }
        return;
    }
    joined->AddSoldier(this);
    if (!quiet && Battle::RecordsEvents()) PostEvent(new SoldierTeamEvent(GameTimeNow(), Id(), joined));
}
