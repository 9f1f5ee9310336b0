// What the start of a battle puts to rest: the soldiers' figure motion, the
// vehicles' moving hatches and the smoke and dust left from the set-up; and
// burning vehicles' fires are laid anew.
#include "battle/Battle.h"
#include "model/FigureMotion.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"

void Battle::BringObjectsToRest() {
    for (Soldier* soldier : lists.soldiers) {
        if (soldier->active) soldier->motion.mode = FigureMotion::kIdle;
    }
    // Those still waiting to arrive too: they enter with their hatches at rest.
    for (Vehicle* vehicle : lists.vehicles) vehicle->FinishHatchMotions();
    for (Vehicle* vehicle : lists.waitingVehicles) vehicle->FinishHatchMotions();
    // Burning vehicles light their fires anew on the poses they start from.
    for (Vehicle* vehicle : lists.vehicles) vehicle->RekindleFires();
    lists.smokeEffects.DeleteAll();
}
