// What the soldier's actions call of behaviour that is not here yet: each
// body changes nothing and answers the neutral value, so that an action
// that reaches one simply waits or goes on as the table says (the list is
// in soldier/Soldier.h).
#include "soldier/Soldier.h"

bool Soldier::IsGuidingMissile() { return false; }
void Soldier::TreatPatient(Soldier& /*patient*/) {}
