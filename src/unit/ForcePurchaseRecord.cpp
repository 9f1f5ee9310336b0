/*
 * Empties each nation and branch slot, leaving the record's entries and pool candidates untouched.
 */
#include "unit/ForcePurchaseRecord.h"

void ClearForceLists(ForcePurchaseRecord& record) {
    for (auto& nation : record.slots) {
        for (ForcePurchaseRecord::Slot& slot : nation) {
            slot.counter = 0;
            slot.formationTypes.clear();
            slot.trees.clear();
        }
    }
}
