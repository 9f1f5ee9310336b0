// A team hands out rounds for a weapon from whoever of its men carries
// them, and asks its squad's other teams for the rest.
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Weapon.h"

std::int32_t Team::DrawAmmunition(std::int32_t row, const Weapon* weapon, bool fromSquad, std::int32_t& count) {
    const std::int32_t wanted = count;
    std::int32_t left = wanted;
    std::int32_t answer = 0;
    for (Soldier* member : members) {
        if (left <= 0) break;
        if (member == nullptr || member->casualty) continue;
        std::int32_t given = left;
        const std::int32_t type = member->TakeAmmoForWeapon(row, weapon, given);
        left -= given;
        // The row he answers counts even when he had none to give.
        if (type >= 1 && type < kAmmoTypeCount) answer = type;
    }
    if (left > 0 && fromSquad && squad != nullptr) {
        // The squad is asked for the type a member gave, so that one load
        // holds one type.
        std::int32_t rest = left;
        const std::int32_t type = squad->ShareAmmunition(answer != 0 ? answer : row, weapon, rest, this);
        left -= rest;
        if (rest > 0 && type != 0) answer = type;
    }
    count = wanted - left;
    return answer;
}
