// Whether a soldier is bound to a guided missile he fired: while it flies
// and its round needs him to steer it, whatever carries him keeps still.
#include "battle/Battle.h"
#include "combat/Projectile.h"
#include "soldier/Soldier.h"
#include "vehicle/RoundClasses.h"

namespace {

// Rounds whose effect class sets this flag byte fly on without him.
constexpr int kFliesOnAlone = 7;

}  // namespace

bool Soldier::HoldsGuidedMissile() const {
    if (!IsAlive() || gBattle == nullptr) return false;
    const Projectile* missile = gBattle->HasGuidedMissileInFlight(this);
    return missile != nullptr && !EffectOfAmmo(missile->ammunition).Flag(kFliesOnAlone);
}
