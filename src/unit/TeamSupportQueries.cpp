// Whether a team can call fire support for one of its soldiers.
#include "soldier/Soldier.h"
#include "unit/Team.h"

bool Team::CanCallSupportFor(const Soldier& soldier) const {
    if (soldier.CanCallSupport()) return true;
    // In a squad the squad's men answer for it.
    if (squad != nullptr) return false;
    for (const Soldier* member : members) {
        if (member != nullptr && member != &soldier && member->IsSupportCapable()) return true;
    }
    return false;
}
