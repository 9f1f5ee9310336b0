// The stress a squad's fallen man spreads, and what its teams' stress and
// fire say of the squad's fighting worth and its need of rest.
#include <algorithm>
#include <cstdint>

#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// The mean of the teams' answers, 0 without teams.
template <class Answer>
float MeanOverTeams(const std::vector<Team*>& teams, Answer answer) {
    float sum = 0.0f;
    std::int32_t count = 0;
    for (Team* team : teams) {
        if (team == nullptr) continue;
        sum += answer(*team);
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

}  // namespace

void Squad::SpreadCasualtyStress(Team* fallenTeam) {
    if (formationNode != nullptr) formationNode->SpreadStress(this, nullptr);
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
        if (team != fallenTeam) team->AddStress(kTeamCasualtyStress);
    }
}

float Squad::GetCombatValue() {
    return MeanOverTeams(teams, [](Team& team) { return team.GetCombatValue(); });
}

float Squad::GetEngagedFraction() {
    return MeanOverTeams(teams, [](Team& team) { return team.GetEngagedFraction(); });
}

float Squad::GetRestScore(bool* flag) {
    bool any = false;
    const float score = MeanOverTeams(teams, [&any](Team& team) {
        bool set = false;
        const float s = team.GetRestScore(&set);
        any = any || set;
        return s;
    });
    if (flag != nullptr) *flag = any;
    return score;
}

bool Squad::IsRested() {
    return std::all_of(teams.begin(), teams.end(), [](Team* team) { return team == nullptr || team->IsRested(); });
}
