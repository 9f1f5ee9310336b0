#pragma once
// The state events that frame a computed turn: recorded at its start beside
// the snapshot (Battle::RecordInitialStates), at its end (RecordUnitStates),
// and for the other player's objects when a turn file is loaded
// (Battle::RecordOpponentStates). A replay plays the snapshot and the log,
// and these events make sure that it reaches what the computation reached.
#include <cstdint>

class Battle;
class Soldier;

// A turn of one minute begun at start ends at the next whole minute after it
// (a start on a whole minute lasts a full minute), in unsigned arithmetic.
std::uint32_t TurnEndAfter(std::uint32_t start);

// The soldier's weapon slots (stamped 1 ms early off a whole minute, so that
// they come before what the soldier does in the same millisecond), his
// ammunition, and the loads of his first and second weapons where present
// and not destroyed. Only while the recording gate is open.
void RecordSoldierItemStates(Soldier& soldier);

// The final state events of the turn end, all stamped with the turn's end
// (the game clock is set there): each active soldier's figure, action,
// exertion, weapons, position and items; each removed soldier's position and
// items; each active team's sightings, contacts and suppression; each part of
// an active team or squad that changed since it was last posted (a change
// late in the turn can fall inside the unit's posting interval and would
// otherwise never reach the log); each vehicle's drive state, snapshot and
// weapon loads. The log is then sorted by time, stably.
void RecordUnitStates(Battle& battle);
