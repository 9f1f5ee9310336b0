#pragma once
// What the scenario editor's catalogue and the quick-battle set-up offer to
// build forces from: per pool choice row the candidates the set-up offers
// (in the row's order), and per nation and service branch slot the
// formation types it fields with a ready-built tree of each. Its owner
// fills it; ClearForceLists (unit/ForceNode.h) empties it.
#include <array>
#include <cstdint>
#include <vector>

#include "unit/ForceNode.h"
#include "unit/FormationTypes.h"
#include "unit/PoolChoices.h"

// A formation type as the record offers it at its date: whether it is
// available, and its composition with each formation group resolved to the
// group's type at the date (an entry of kind 2; count 0 when the group has
// no type then, which ends the composition there).
struct FormationEntry {
    std::int32_t type = 0;
    bool available = false;
    FormationElement elements[kFormationElements] = {};
};

struct ForcePurchaseRecord {
    static constexpr int kNationSlots = 5;
    static constexpr int kBranchSlots = 16;

    // Index: the kFormationTypes row.
    std::array<FormationEntry, kFormationTypeCount> entries;

    // Index: the kPoolChoices row.
    std::array<std::vector<PoolCandidate>, kPoolChoiceCount> poolCandidates;

    struct Slot {
        std::int32_t counter = 0;
        std::vector<std::int32_t> formationTypes;
        // One tree per listed type, in the same order (owned).
        ForceNodeList trees;
    };
    Slot slots[kNationSlots][kBranchSlots];
};
