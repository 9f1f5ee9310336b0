#include "ai/AiGroup.h"

AiGroup::AiGroup(std::int32_t side, std::int32_t group) : side(side), group(group) {
    InitAiOrder(currentOrder);
    planExhausted = PopAiOrder(side, group, currentOrder);
}

void AiGroup::AddUnit(Unit* unit) { units.push_back(UnitEntry{unit, nullptr}); }

void AiGroup::AddObject(Minefield* minefield) { minefields.push_back(minefield); }

void AiGroup::AddObject(Ied* ied) { ieds.push_back(ied); }

void AiGroup::PlaceAtStart() {}

void AiGroup::RealTimeTick() {}
