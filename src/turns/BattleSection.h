#pragma once
// The battle section of game files: the whole battle in progress, in saved
// battles, e-mail turn files and the network host's battle data
// (Battle::WriteSection, Battle::ReadSection, declared in battle/Battle.h).
//
// Layout (little-endian; lists are an i32 count and the records):
//   1024 reserved bytes; two i8 end requests; the mission; the map (terrain
//   section and layers); both sides' computer plan sets, both sides' support
//   targets, an i16 count of computer groups and their records
//   (ai/AiGroup.h); i8 phase; i32 game clock (0 unless the battle is under
//   way); overview camera flag; i32 followed unit id (0 none); i32 turn
//   start, turn end and replay cursor; the wind (direction angle and
//   strength, two f32); player 1's main and overview cameras; a second
//   player flag and, when set, player 2's cameras and preferences; the
//   launch queue; the reinforcement groups (u32 count); the object lists
//   (turns/BattleObjectLists.h); the start-of-turn snapshot (u32 length and
//   bytes); the event list of the turn.
//
// Saved battles and turn files come from other people. The reader takes
// nothing on trust and the whole section is refused (false; the battle being
// read is then dropped by its caller, and the mission, game clock and event
// log are as they were) when: the phase is outside the phase table, an end
// request outside 0 to 4, the turn range does not hold together (start after
// end, a turn longer than a minute, the cursor past the end); a wind value
// is not a finite number; a count is negative or more than the bytes left
// can hold, or an owner refuses its record (a computer group of a side other
// than 0 or 1 or with a destination the map does not hold); the snapshot is
// longer than what remains or does not read against the loaded objects; the
// event list is refused. A turn file holds both sides' whole state: side
// passwords guard only the interface.
#include <cstdint>

class Stream;

// The two end-request bytes of the section: each 0 none, 1 cease-fire
// offered, 2 surrender, 3 and 4 their forms pending in e-mail play.
void WriteEndRequests(const std::int32_t requests[2], Stream& stream);
// False, requests unchanged, when cut short or a value lies outside 0 to 4.
bool ReadEndRequests(std::int32_t requests[2], Stream& stream);
