#pragma once
// What reading a terrain section answers, and the section (with each
// patch's part of it) as read before anything is applied.
//
// The section comes from saved battles, turn files and the network offer:
// files and messages another player made. The reader takes it whole or not
// at all. It refuses a section, leaving the terrain as it was, when:
// - a block count is below 1, the border ring is negative, or the samples
//   with the ring would pass the reader's cap;
// - the cell is not a finite number of at least 0.001 m;
// - the stored grid is not (16 x blocksX + 1) x (16 x blocksY + 1);
// - a count (grid samples, layer names, a patch's layers or decals) passes
//   what the bytes left can hold, or the bytes end inside a field;
// - a patch names a layer the terrain does not have (0 stays legal on a
//   terrain without layers: the base layer every patch lists);
// - a decal record holds a number that is not finite.
#include <cstdint>
#include <string>
#include <vector>

#include "map/DecalRecord.h"
#include "map/HeightGrid.h"

enum class TerrainSectionResult {
    kRead,
    kShort,       // the bytes ended inside a field
    kBadSizes,    // block counts, border, cell, grid size or the sample cap
    kBadCount,    // a count passes the bytes left
    kBadLayer,    // a patch's layer index out of range
    kBadDecal,    // a decal record with a number that is not finite
};

// One patch record: its layer list and its decal records in stored order.
struct StoredPatch {
    std::vector<std::uint32_t> layers;
    std::vector<DecalRecord> decals;
};

// The whole section as read, before it is applied.
struct TerrainSectionRecord {
    std::int32_t layerCount = 0;
    std::int32_t blocksX = 0;
    std::int32_t blocksY = 0;
    std::int32_t borderBlocks = 0;
    float cell = 0.0f;
    float lodFactor = 0.0f;
    HeightGrid grid;
    std::vector<float> layerRepeat;
    std::vector<std::uint8_t> tint;
    std::vector<std::string> layerNames;
    std::string cloudImage;
    float cloudScale = 0.0f;
    float cloudStrength = 0.0f;
    std::vector<StoredPatch> patches;
    std::vector<std::uint8_t> blend;
};
