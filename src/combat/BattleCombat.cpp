// The battle's operations on minefields and IEDs.
#include "battle/Battle.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"

void Battle::AddMinefield(Minefield* minefield) {
    lists.minefields.AppendUnique(minefield, &DestroyListed<Minefield>);
}

void Battle::SetIedArmed(bool armed, Ied* ied) {
    // Both lists own the IED: each gets the deleter, whichever it enters first.
    lists.armedIeds.SetDeleter(&DestroyListed<Ied>);
    lists.spentIeds.SetDeleter(&DestroyListed<Ied>);
    MoveBetweenLists(armed, ied, lists.armedIeds, lists.spentIeds);
}
