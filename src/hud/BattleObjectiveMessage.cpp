// The player's message that a terrain objective was reached, shown in the
// game view when the objective check or a replayed event 27 finds the
// local side there.
#include "battle/Battle.h"
#include "hud/GameView.h"
#include "soldier/Soldier.h"
#include "turns/MissionParameters.h"

void Battle::ShowObjectiveMessage(Soldier* soldier, std::int32_t objective) {
    if (soldier == nullptr || gameView == nullptr) return;
    if (objective < 0 || objective >= MissionParameters::kTerrainObjectives) return;
    if (soldier->side < 0 || soldier->side > 1) return;
    gameView->ShowObjectiveMessage(soldier, gMissionParameters.terrainObjectives[soldier->side][objective].name);
}
