// The battle's replay step and the removal of spent presentation effects.
#include "battle/Battle.h"
#include "battle/DebrisBurst.h"
#include "model/PuffSprite.h"

void Battle::ReplayStep() {
    // Applying the logged events up to the clock joins with the replay
    // machinery; the step is counted so that its callers can be checked.
    ++replaySteps;
}

namespace {

bool IsSpent(const PuffSprite* effect) { return effect->finished; }
bool IsSpent(const DebrisBurst* burst) { return burst->IsFinished(); }

template <class T>
void DeleteFinished(BattleList<T>& list) {
    for (std::size_t i = 0; i < list.Size();) {
        T* effect = list[i];
        if (!IsSpent(effect)) {
            ++i;
            continue;
        }
        const auto deleter = list.GetDeleter();
        list.Remove(effect);
        if (deleter != nullptr) deleter(effect);
    }
}

}  // namespace

void Battle::RemoveExpiredEffects() {
    DeleteFinished(lists.particleEffects);
    DeleteFinished(lists.smokeEffects);
    DeleteFinished(lists.explosionEffects);
}
