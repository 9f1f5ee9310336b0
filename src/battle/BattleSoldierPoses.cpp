// The full-detail pose mark the stopped clock leaves on the soldiers.
#include "battle/Battle.h"
#include "soldier/Soldier.h"

void Battle::MarkPosesForFullDetail() {
    for (Soldier* soldier : lists.soldiers) soldier->modelReady = true;
}
