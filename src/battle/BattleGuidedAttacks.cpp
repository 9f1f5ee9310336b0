// Whether a guided round already flies at an object: a second guided round
// is not fired at a vehicle that one is attacking.
#include "battle/Battle.h"
#include "combat/Projectile.h"

bool Battle::IsGuidedAttackUnderWay(const Combatant* object) {
    if (object == nullptr) return false;
    for (Projectile* round : projectiles) {
        if (round == nullptr || round->finished || !round->guided) continue;
        if (round->target.object == object) return true;
    }
    return false;
}
