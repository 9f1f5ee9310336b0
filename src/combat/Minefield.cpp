#include "combat/Minefield.h"

#include "battle/Battle.h"

Minefield::Minefield() : ForceElement(kMinefield), MinefieldIdEntry(this) {
    if (gBattle != nullptr) gBattle->AddMinefield(this);
}

// Mine contacts join with the soldiers' and vehicles' positions.
void Minefield::CheckContacts() {}
void Minefield::OnBlast(const Explosion& /*explosion*/) {}

void Minefield::MoveTo(const Vector3& /*point*/, bool /*check*/) {}
