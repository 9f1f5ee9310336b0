#pragma once
// Record doubles: a table of the battle's records (turns/BattleRecords.h)
// that tests fill with small kinds of their own, in use in place of the
// program's records until the program's are put back. Header-only, so that
// fuzz targets and benchmarks can use it too.
#include "turns/BattleRecords.h"

// The doubles' table.
inline BattleRecords gRecordDoubles;

// Empties the table but for the buildings' entry (the map's own records) and
// puts it in use: a kind the test does not fill in writes only empty lists.
inline void UseEmptyRecordDoubles() {
    gRecordDoubles = BattleRecords{};
    gRecordDoubles.buildings = ProgramBattleRecords().buildings;
    UseBattleRecordDoubles(&gRecordDoubles);
}

// The program's own records in use again.
inline void UseProgramRecords() { UseBattleRecordDoubles(nullptr); }

// The program's records of the given kinds alone (members of BattleRecords),
// and the buildings': a test of some kinds' records keeps the others out of
// the lists it writes and reads.
template <auto... kKinds>
void UseOnlyProgramRecords() {
    UseEmptyRecordDoubles();
    ((gRecordDoubles.*kKinds = ProgramBattleRecords().*kKinds), ...);
}
