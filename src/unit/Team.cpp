#include "unit/Team.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierTeamEvent.h"
#include "turns/EventLog.h"
#include "unit/Squad.h"
#include "unit/UnitEvents.h"
#include "unit/UnitNames.h"

Team::~Team() = default;

void Team::SetActive(bool isActive) {
    Unit::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetTeamActive(isActive, this);
    PostUnitActiveEvent(*this);
}

void Team::Deactivate() {
    LeaveSquad();
    SetActive(false);
}

bool Team::DissolveIfEmpty() {
    if (!active || !members.empty()) return false;
    LeaveSquad();
    active = false;
    SetActive(false);
    return true;
}

void Team::LeaveSquad(std::int32_t reason, bool quiet) {
    if (squad == nullptr) return;
    Squad* left = squad;
    if (reason != 0) leaveReason = reason;
    // The rejoin timer joins with the team update.
    squad = nullptr;
    if (!quiet && left->formationNode != nullptr) SetFormationNode(left->formationNode);
    fireOrder = left->fireOrder;
    hideToggle = left->hideToggle;
    deployToggle = left->deployToggle;
    pause = left->pause;
    left->RemoveTeam(this);
    PostTeamSquadEvent(*this);
}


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
    squad = joined;
    if (joined != nullptr) joined->AddTeam(this);
    if (!quiet) PostTeamSquadEvent(*this);
}

void Team::AddSoldier(Soldier* soldier) {
    if (soldier == nullptr) return;
    const bool added = !HasSoldier(soldier);
    if (added) members.push_back(soldier);
    soldier->team = this;
    if (added) PostTeamMembersEvent(*this);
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
    std::vector<Soldier*>& old = team->members;
    old.erase(std::remove(old.begin(), old.end(), this), old.end());
    team = nullptr;
    if (Battle::RecordsEvents()) PostEvent(new SoldierTeamEvent(GameTimeNow(), Id(), nullptr));
}

void Soldier::JoinTeam(Team* joined, bool quiet) {
    // A man never changes sides, and joining his own team changes nothing.
    if (joined != nullptr && (joined == team || joined->identity.side != side)) return;
    if (quiet) {
        // (Putting lists back together after a read: nothing is logged.)
        if (team != nullptr && team != joined) {
            std::vector<Soldier*>& old = team->members;
            old.erase(std::remove(old.begin(), old.end(), this), old.end());
        }
    } else {
        LeaveTeam();
    }
    team = joined;
    if (joined == nullptr) return;
    if (firstTeam == nullptr) firstTeam = joined;
    if (!joined->HasSoldier(this)) joined->members.push_back(this);
    if (!quiet && Battle::RecordsEvents()) PostEvent(new SoldierTeamEvent(GameTimeNow(), Id(), joined));
}

void Team::AddSuppression(float value, bool perMember) {
    if (!(value > 0.0f)) return;
    std::int32_t n = 1;
    if (perMember) {
        n = static_cast<std::int32_t>(
            std::count_if(members.begin(), members.end(), [](const Soldier* s) { return !s->casualty; }));
    }
    if (n < 1) return;
    suppressionWindow.Add(value / static_cast<float>(n), static_cast<std::int32_t>(GameTimeNow()));
}

void Team::TakeProjectileSuppression(const Projectile* /*projectile*/, float /*level*/,
                                     const MapLocation* /*location*/) {}
