#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "turns/MissionParameters.h"

class MapSectionBuilder;

// A scenario state in its four blocks, as a game file or a held e-mail
// exchange carries it: the map section the builder makes, no computer plans,
// one force node for side 0 and none for side 1, no reinforcement groups,
// and a terrain objective of one cell for side 0. Used by the game file tests
// and by the fuzz seed maker, which compiles this file too.
std::vector<std::uint8_t> ScenarioStateBlocks(MapSectionBuilder& map, std::pair<std::int32_t, std::int32_t> objectiveCell);
