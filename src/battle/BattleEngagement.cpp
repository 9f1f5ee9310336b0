// Whether a unit already fires at a combatant.
#include <vector>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"

// The first member whose current fire target matches the combatant settles the answer; a unit that
// yields no soldiers counts as not engaging.
bool Battle::IsUnitEngaging(Unit& unit, const Combatant& combatant) {
    std::vector<Soldier*> members;
    unit.GetSoldiers(members, false);
    for (const Soldier* soldier : members) {
        if (soldier != nullptr && combatant.IsTargetRef(soldier->fireTarget.target)) return true;
    }
    return false;
}
