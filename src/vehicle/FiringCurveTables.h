#pragma once
// The firing curves of every weapon type and ammunition pair, built once per
// run and kept until the program ends. One table per weapon family, with one
// entry per row of the family's type table (empty rows included) and, in
// each entry, one curve per entry of the row's ammunition list, in list
// order.
//
// Building a curve integrates dozens of trajectories, so the work is spread:
// the front end builds a curve of each family per frame (BuildBallisticTables
// without buildAll) and the battle's construction finishes the tables (with
// buildAll) by giving every entry left its slot, a null curve that is
// integrated when it is first asked for (BuiltFiringCurve). A curve is a
// function of the constant type and ammunition tables alone, so building it
// late gives the same curve, and a battle integrates only what its weapons
// fire. Each family keeps a cursor (type row, ammunition entry) at the next
// curve to build, so a build can stop after any curve and resume. The tables
// are read and filled by the battle's thread only.
//
// Curves of a gun or launcher entry: a round whose class's effect row has
// flag byte 4 flies straight (a flat-fire curve at the entry's speed and the
// round class's flight speed, level when flag byte 5 is clear); every other
// round gets a direct-fire curve up to the row's range, held to 300 .. 6000
// m. Mortar entries get mortar curves up to the range the entry stores.
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/FiringCurve.h"

// One type row's curves, by ammunition entry.
using FiringCurveEntry = std::vector<std::unique_ptr<FiringCurve>>;
using FiringCurveTable = std::vector<FiringCurveEntry>;

extern FiringCurveTable gGunCurves;
extern FiringCurveTable gLauncherCurves;
extern FiringCurveTable gMortarCurves;

// Where a family's build stands: the type row and the ammunition entry of
// the next curve.
struct CurveBuildCursor {
    std::int32_t type = 0;
    std::int32_t ammo = 0;
};
extern CurveBuildCursor gGunCurveCursor;
extern CurveBuildCursor gLauncherCurveCursor;
extern CurveBuildCursor gMortarCurveCursor;

// Builds the guns' curves, then the launchers', then the mortars'. Without
// buildAll each family builds at most one curve (so one call builds up to
// three); with it each family finishes, its remaining curves as slots built
// on first ask. Nothing once everything is built.
void BuildBallisticTables(bool buildAll);
// Every family's curves are built.
bool BallisticTablesComplete();

// The curve of a gun or launcher entry: a flat-fire curve for a round that
// flies straight, else a direct-fire curve with the round's drag inputs and
// the motor, sampled up to the maximum range held to 300 .. 6000 m.
std::unique_ptr<FiringCurve> MakeFiringCurve(float maximumRange, std::int32_t ammoRow, float muzzleSpeed,
                                             float motorThrust, std::int32_t motorStart, std::int32_t motorEnd);

// The curve of a family's type row and ammunition entry, integrated now
// when its slot is still empty; null when the front end has not reached the
// entry yet or the row or entry is outside the table.
const FiringCurve* BuiltFiringCurve(std::int32_t family, std::int32_t typeRow, std::int32_t entry);

// Empties the three tables and puts the cursors back at the start (tests).
void ResetBallisticTables();
