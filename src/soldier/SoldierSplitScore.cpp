// How a soldier is chosen for a team split off his squad.
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"

std::int32_t Soldier::SplitScore(bool pair, const Team* newTeam) const {
    const SoldierRole& row = GetSoldierRole(Role());
    std::int32_t score = 0;
    // The worth of his weapons and gear and his grenades join with the kit
    // tables; until then his role, ratings, team and wounds decide.
    if (pair) {
        if (row.antitank) score += 3000;
        score += 200 * leadership;
    }
    if (row.marksman) score -= 2000;
    // A man of the team being formed stays in it rather than a comrade
    // moving over.
    if (newTeam != nullptr && team == newTeam) score += 300;
    score += 140 * experience + 130 * motivation + 250 * fitness;
    if (woundLevel == 0) score += 800;
    return score;
}
