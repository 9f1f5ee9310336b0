// Whether a team can call fire support for one of its soldiers, and whether
// it directs a support asset now.
#include "battle/Battle.h"
#include "battle/SupportAsset.h"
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

bool Team::IsDirectingSupport() {
    if (gBattle == nullptr || CountSoldiers(true) == 0) return false;
    const auto directs = [this](const SupportAsset* asset) {
        if (asset == nullptr || asset->Spotter() != this) return false;
        const bool busy = asset->phase != SupportAsset::kIdle || asset->HasPendingRequest(nullptr, nullptr);
        return busy && asset->HasAmmo();
    };
    for (const SupportAsset* battery : gBattle->lists.batteries) {
        if (directs(battery)) return true;
    }
    for (const SupportAsset* plane : gBattle->lists.aircraft) {
        if (directs(plane)) return true;
    }
    return false;
}
