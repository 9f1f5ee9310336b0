// What the start of a battle puts to rest: the soldiers' figure motion and
// the smoke and dust left from the set-up.
#include "battle/Battle.h"
#include "model/FigureMotion.h"
#include "soldier/Soldier.h"

void Battle::BringObjectsToRest() {
    for (Soldier* soldier : lists.soldiers) {
        if (soldier->active) soldier->motion.mode = FigureMotion::kIdle;
    }
    lists.smokeEffects.DeleteAll();
}
