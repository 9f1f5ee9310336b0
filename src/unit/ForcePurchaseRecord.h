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
#include "unit/PoolChoices.h"

struct ForcePurchaseRecord {
    static constexpr int kNationSlots = 5;
    static constexpr int kBranchSlots = 16;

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
