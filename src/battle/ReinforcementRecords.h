#pragma once
// The reinforcement groups as scenarios and saved battles store them: a u32
// count, then per group i8 side, i8 group, i8 arrival choice, i8 spread
// choice, i32 arrival time (s) and the name (u16 length and bytes).
//
// A stored arrival time of 0 is rolled when read: choice c below 12 gives
// (c + 1) x 300 s, from 12 on (c - 7) x 900 s; then up to a spread of the
// spread choice x 300 s (at least 30 s) is added, by one uniform value. A
// scenario stores 0, so every battle started from it rolls its own times.
//
// The groups come from other people's files: a count the bytes left cannot
// hold, or a record cut short, refuses the list (nothing is kept). Sides and
// group numbers are only compared, so they are kept as read.
#include <cstdint>
#include <vector>

struct ReinforcementEntry;
class Stream;

void WriteReinforcementGroups(Stream& stream, const std::vector<ReinforcementEntry>& groups);
bool ReadReinforcementGroups(Stream& stream, std::vector<ReinforcementEntry>& groups);
// The arrival time of the choices (one uniform value, two draws).
std::int32_t RollArrivalSeconds(std::int32_t arrivalChoice, std::int32_t spreadChoice);
