// A vehicle position's gunner opening fire: the crew's aim stands in for
// his own aiming wait.
#include "soldier/Soldier.h"

bool Soldier::FireBurstAtTarget(std::int32_t& rounds, std::int32_t& ammoType) {
    rounds = 0;
    ammoType = 0;
    PlanBursts();
    AimWeapon(true, true);
    MarkFiring();
    std::uint8_t finished = 0;
    return FireWeapon(&finished, &rounds, &ammoType);
}
