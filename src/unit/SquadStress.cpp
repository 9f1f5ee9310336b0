// The stress a squad's fallen man spreads.
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"

void Squad::SpreadCasualtyStress(Team* fallenTeam) {
    if (formationNode != nullptr) formationNode->SpreadStress(this, nullptr);
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
        if (team != fallenTeam) team->AddStress(kTeamCasualtyStress);
    }
}
