#pragma once
// A map section kept as a file of its own (the data maker's maps, which
// tests and benchmarks build and scenarios embed): an i32 format version,
// then the section in that version's layout.
#include <cstdint>

#include "map/MapSection.h"

class MapSectionBuilder;
class Stream;

constexpr std::int32_t kMapFileVersion = 52;

// The section of a map file into out; kBadWindow too for a version outside
// 1 .. kMapFileVersion.
MapSectionResult ReadMapFile(Stream& stream, MapData& out);
// The current version and the builder's section.
void WriteMapFile(Stream& stream, MapSectionBuilder& builder);
