#pragma once
// The scenario state: what a scenario file's game state holds after its
// format version, in four blocks (each a u32 length and its bytes), as
// Application::ReadScenarioState (application/ApplicationGameFiles.cpp)
// reads them to start a battle:
//   1 the map section (map/MapSection.h);
//   2 the computer's plans (ai/AiPlanRecords.h), then an i16 (0);
//   3 two u32 (0), the force lists of side 0 and side 1 (unit/ForceNode.h)
//     and the reinforcement groups (a u32 count; none written here);
//   4 the mission parameters (turns/MissionParameters.h).
// The data maker and the tests write scenarios with it.
#include "unit/ForceNode.h"

class MapSectionBuilder;
class MissionParameters;
class Stream;
struct ScenarioAiPlans;

void WriteScenarioState(Stream& stream, MapSectionBuilder& map, const ScenarioAiPlans& plans,
                        const ForceNodeList& side0, const ForceNodeList& side1, const MissionParameters& mission);
