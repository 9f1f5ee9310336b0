// The battle's operations on minefields, IEDs and rubble.
#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/RubblePile.h"
#include "turns/EventPosting.h"

void Battle::AddMinefield(Minefield* minefield) {
    lists.minefields.AppendUnique(minefield, &DestroyListed<Minefield>);
}

void Battle::SetIedArmed(bool armed, Ied* ied) {
    // Both lists own the IED: each gets the deleter, whichever it enters first.
    lists.armedIeds.SetDeleter(&DestroyListed<Ied>);
    lists.spentIeds.SetDeleter(&DestroyListed<Ied>);
    MoveBetweenLists(armed, ied, lists.armedIeds, lists.spentIeds);
}

RubblePile* Battle::AddRubble(const Vector3& point, bool settle, const std::int32_t* id, const float* heading) {
    auto* pile = id != nullptr ? new RubblePile(point, settle, *id, heading) : new RubblePile(point, settle, heading);
    lists.rubble.Append(pile, &DestroyListed<RubblePile>);
    return pile;
}

void Battle::RemoveRubble(RubblePile* pile) {
    if (pile == nullptr) return;
    if (RecordsEvents()) PostRubbleRemoved(pile->Id(), GameTimeNow());
    lists.rubble.Remove(pile);
    delete pile;
}
