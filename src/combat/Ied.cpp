#include "combat/Ied.h"

#include "battle/Battle.h"

Ied::Ied(bool armed) : ForceElement(kIed), IedIdEntry(this) { SetArmed(armed); }

void Ied::SetArmed(bool armed) {
    if (gBattle != nullptr) gBattle->SetIedArmed(armed, this);
}

// Triggers join with the IEDs' orders.
bool Ied::Update() { return false; }
void Ied::OnBlast(const Explosion& /*explosion*/) {}

void Ied::MoveTo(const Vector3& point, bool /*check*/) { position = point; }
