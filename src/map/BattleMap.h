#pragma once
// The battle map: terrain, buildings, locations and their tables. So far it
// holds what the game files and start-up need of it; the terrain, buildings
// and drawing join with the map subsystem.
#include <cstdint>

class Stream;

// The terrain's ground layers: (layers - 1) x samples per layer bytes of
// blend-layer data.
struct Terrain {
    std::int32_t groundLayers = 1;
    std::uint32_t samplesPerLayer = 0;

    std::uint64_t BlendLayerBytes() const {
        return groundLayers > 1 ? std::uint64_t(groundLayers - 1) * samplesPerLayer : 0;
    }
};

class BattleMap {
public:
    // Once at start-up: the map's static tables.
    static void PrepareStaticTables();
    static bool StaticTablesPrepared();

    // The map section of a scenario state: so far the map origin (x0, y0) in
    // whole tiles, as two i32. False when the stream held too few bytes or
    // a coordinate is INT32_MIN (the caller's shift by -x0, -y0 would
    // overflow).
    bool ReadSection(Stream& stream, bool prepared, std::int32_t& x0, std::int32_t& y0);
    void WriteSection(Stream& stream) const;

    Terrain terrain;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
};

// The map of the battle in progress; null without one.
extern BattleMap* gBattleMap;

// Once at start-up: counts the complete facade texture styles in the resource
// index (none until the building textures join).
std::int32_t CountFacadeStyles();
std::int32_t FacadeStyleCount();

// Back to the state before start-up (tests).
void ResetBattleMapTables();
