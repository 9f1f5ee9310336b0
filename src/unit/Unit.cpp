#include "unit/Unit.h"

#include "unit/Squad.h"
#include "unit/Team.h"

Squad* Unit::AsSquad() { return isSquad_ ? static_cast<Squad*>(this) : nullptr; }
Team* Unit::AsTeam() { return isSquad_ ? nullptr : static_cast<Team*>(this); }
