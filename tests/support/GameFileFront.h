#pragma once
// The front of a game file as the load screen reads it, written with the
// program's own writers: the 33-byte header and the scenario-header block
// (the rest of the file is not read there, so none follows).
#include <cstdint>
#include <string>

class ScenarioHeader;

std::string GameFileFront(std::int32_t kind, const ScenarioHeader& header, std::int32_t version = 52,
                          std::uint32_t modules = 0, bool campaign = false);
// The file with the scenario-header block's stated length changed by delta.
std::string WithBlockLength(std::string file, std::int64_t delta);
