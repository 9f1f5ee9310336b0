// A squad's membership after a load and after a team rejoined: teams taken
// in from the read list, and soldiers sent back to their first teams.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// A team takes back a soldier of its own only while it has room for him.
constexpr std::int32_t kMostLivingToTakeBack = 6;

std::size_t SizeOf(const Team* team) { return team != nullptr ? team->members.size() : 0; }

}  // namespace

void Squad::AdoptTeams() {
    for (std::size_t i = 0; i < teams.size();) {
        Team* team = teams[i];
        if (team == nullptr) {
            ++i;
        } else if (team->squad == nullptr) {
            // Joining lists it (already listed: nothing changes).
            team->JoinSquad(this, true);
            ++i;
        } else if (team->squad != this) {
            teams.erase(teams.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void Squad::RestoreMembers() {
    const auto inSquad = [this](const Team* team) {
        return team != nullptr && std::find(teams.begin(), teams.end(), team) != teams.end();
    };
    std::vector<Soldier*> attached;
    for (Team* team : teams) {
        if (team == nullptr) continue;
        std::vector<Soldier*> some;
        team->CollectAttached(some);
        attached.insert(attached.end(), some.begin(), some.end());
    }
    // Soldiers of the squad's own teams go home, unless that would leave
    // their present team empty: they wait until someone joins them.
    std::vector<Soldier*> deferred;
    std::vector<Soldier*> strangers;
    for (Soldier* soldier : attached) {
        if (!inSquad(soldier->firstTeam)) {
            strangers.push_back(soldier);
            continue;
        }
        if (SizeOf(soldier->team) > 1) {
            if (soldier->team != soldier->firstTeam) soldier->JoinTeam(soldier->firstTeam, false);
        } else {
            deferred.push_back(soldier);
        }
    }
    // Soldiers from outside the squad even out its teams.
    for (Soldier* soldier : strangers) {
        Team* smallest = nullptr;
        for (Team* team : teams) {
            if (team != nullptr && (smallest == nullptr || team->members.size() < smallest->members.size())) {
                smallest = team;
            }
        }
        if (smallest != nullptr && soldier->team != smallest && SizeOf(soldier->team) >= smallest->members.size() + 2) {
            soldier->JoinTeam(smallest, false);
        }
    }
    for (bool moved = true; moved && !deferred.empty();) {
        moved = false;
        for (auto it = deferred.begin(); it != deferred.end();) {
            Soldier* soldier = *it;
            Team* home = soldier->firstTeam;
            if (SizeOf(soldier->team) >= 2 && home != nullptr && home->CountSoldiers(true) <= kMostLivingToTakeBack) {
                soldier->JoinTeam(home, false);
                it = deferred.erase(it);
                moved = true;
            } else {
                ++it;
            }
        }
    }
}

void Team::RestoreSquadMembers() {
    if (squad != nullptr) squad->RestoreMembers();
}
