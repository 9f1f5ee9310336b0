#include "unit/Unit.h"

#include "unit/Squad.h"
#include "unit/Team.h"

Squad* Unit::AsSquad() { return isSquad_ ? static_cast<Squad*>(this) : nullptr; }
Team* Unit::AsTeam() { return isSquad_ ? nullptr : static_cast<Team*>(this); }

bool Unit::CanMove(bool /*allowPassengers*/) { return active; }
// The voice joins with the soldiers' speech.
void Unit::PlayVoiceCue(std::int32_t /*cue*/, std::int32_t /*delayMs*/) {}
// Waypoints join with the orders.
void Unit::OpenWaypointBuildings() {}
