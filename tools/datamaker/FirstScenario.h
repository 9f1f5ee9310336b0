#pragma once
// The project's first scenario, "first scenario.btt": a scenario game file
// (kind 0) on the first map, written with the program's own writers: the
// header with its picture (the map's ground seen from above), the stored
// briefing of both sides (the same picture first), the map section, the
// computer's plans for red (side 1: two plan sets, weight classes 1 and 3,
// for three computer groups, each plan a placement inside red's set-up zone
// and two advances, and two opening bombardment targets), per side a
// company of the side's nation with one platoon standing in its set-up zone
// (blue two teams, red three, one per computer group, and a squad each;
// each node with its own seeds, so the battle's forces come out the same
// every time), and the mission. It carries no player block, so the
// side, play mode and skill chosen before the battle hold.
//
// Written into the data folder's "scenarios" folder; the build copies it into
// the program's scenarios folder (games\scenarios, folder 1 of
// "directories"), where the chooser of a new battle lists it.
#include <filesystem>

namespace datamaker {

inline constexpr const char* kFirstScenarioFile = "first scenario.btt";

bool MakeFirstScenario(const std::filesystem::path& data);

}  // namespace datamaker
