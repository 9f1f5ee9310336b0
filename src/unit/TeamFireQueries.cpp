// What a team answers its soldiers' fire decisions: the rounds its members
// carry for a weapon, and how many seen enemies (and whether a seen friend)
// stand near a point.
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/Weapon.h"

namespace {

// A casualty's rounds count when a living member stands this near him
// (squared metres).
constexpr float kCasualtyReachSquared = 128.0f;

bool LivingMemberNear(const Team& team, const Soldier& casualty) {
    for (const Soldier* member : team.members) {
        if (member == nullptr || member == &casualty || member->casualtyTime != 0) continue;
        if ((member->position - casualty.position).LengthSquared() <= kCasualtyReachSquared) return true;
    }
    return false;
}

}  // namespace

void Team::GatherAmmunition(bool includeLoaded, bool fromCasualties, const Weapon& weapon, AmmoStock& stock) const {
    stock.Clear();
    for (const Soldier* member : members) {
        if (member == nullptr) continue;
        const bool counts = member->casualtyTime == 0 || (fromCasualties && LivingMemberNear(*this, *member));
        if (counts) member->CollectUsableAmmo(false, weapon, stock);
    }
    if (includeLoaded && weapon.rounds > 0) stock.Add(weapon.LoadedRow(), weapon.rounds);
}

std::int32_t Team::CountContactsNear(const Vector3& point, float range, bool* friendNear) const {
    const float reach = range * range;
    const std::int32_t side = identity.side;
    const std::int32_t otherSide = side == 0 ? 1 : 0;
    std::int32_t count = 0;
    for (const Combatant* seen : sighted) {
        if ((seen->Position() - point).LengthSquared() > reach) continue;
        if (seen->IsHostileTo(side, 0, 2)) ++count;
        if (friendNear != nullptr && seen->IsHostileTo(otherSide, 0, 2)) *friendNear = true;
    }
    return count;
}
