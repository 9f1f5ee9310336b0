#pragma once
// A made 4 x 4 km map (500 x 500 tiles, the largest a scenario holds) for the
// benchmarks that run a battalion battle as a scenario would give it: the
// first map's kinds of ground at four times its area, from a fixed hash of
// the tiles. Grass with tall-grass woods, grain fields, two streams in their
// marsh, paved and dirt roads, hedged and walled field edges, eight villages
// of twelve houses of one to three storeys, hills and valleys, labels, and
// set-up zones of both sides at the western and eastern edges.
//
// The houses draw their back walls from the program's generator, which the
// environment seeds from the clock; the map takes a fixed sequence of its
// own, so it is the same map in every run, and the generator goes on
// afterwards as if no map had been made.
#include <cmath>
#include <cstdint>
#include <string>

#include "map/EditorStructure.h"
#include "map/MapFile.h"
#include "map/MapSection.h"
#include "map/MapSectionBuilder.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace made_battalion_map {

constexpr std::int32_t kSize = 500;
constexpr std::uint32_t kHouseSeed = 4000;

inline std::uint32_t Scatter(std::int32_t x, std::int32_t y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

inline std::int32_t StreamColumn(std::int32_t base, std::int32_t row) {
    return base + static_cast<std::int32_t>(std::lround(15.0 * std::sin(row / 27.0)));
}

inline void Build(MapSectionBuilder& b) {
    const std::uint32_t callerSequence = RandomState();
    SeedRandom(kHouseSeed);
    constexpr std::int32_t kGrass = 1, kTallGrass = 2, kGrain = 8, kMarsh = 9, kWater = 10;
    constexpr std::int32_t kDirtRoad = 1, kPavedRoad = 3, kStoneWall = 4, kHedge = 5;
    for (std::int32_t y = 0; y < kSize; ++y) {
        for (std::int32_t x = 0; x < kSize; ++x) {
            b.Ground(x, y, kGrass);
            // Fields of 40 x 30 tiles: a third grain, a fifth woods.
            const std::uint32_t field = Scatter(x / 40, y / 30) % 15;
            if (field < 5) b.Ground(x, y, kGrain);
            if (field >= 12) {
                b.Ground(x, y, kTallGrass);
                b.Tile(x, y).treeGroup = 1 + static_cast<std::int32_t>(Scatter(x, y) % 20);
            } else if (Scatter(x, y) % 97 == 0) {
                b.Tile(x, y).treeGroup = 4;
            }
        }
    }
    // Field edges: hedges along the western, walls along some southern ones.
    for (std::int32_t y = 0; y < kSize; ++y) {
        for (std::int32_t x = 40; x < kSize; x += 40) {
            if (Scatter(x / 40, y / 30) % 3 != 0) b.Feature(x, y, kHedge, 0);
        }
    }
    for (std::int32_t y = 30; y < kSize; y += 30) {
        for (std::int32_t x = 0; x < kSize; ++x) {
            if (Scatter(x / 40 + 7, y / 30) % 4 == 0) b.Feature(x, y, kStoneWall, 1);
        }
    }
    // Two streams with marsh on both banks.
    for (const std::int32_t base : {120, 350}) {
        for (std::int32_t y = 0; y < kSize; ++y) {
            const std::int32_t c = StreamColumn(base, y);
            for (std::int32_t x = c - 2; x <= c + 2; ++x) {
                b.Tile(x, y).treeGroup = 0;
                b.Tile(x, y).featurePiece = 0;
                b.Ground(x, y, x == c ? kWater : kMarsh);
            }
        }
    }
    // Roads: two paved ones west to east, two dirt ones south to north.
    for (const std::int32_t row : {125, 375}) {
        for (std::int32_t x = 0; x < kSize; ++x) {
            b.Tile(x, row).treeGroup = 0;
            b.Feature(x, row, kPavedRoad, 1);
        }
    }
    for (const std::int32_t column : {230, 460}) {
        for (std::int32_t y = 0; y < kSize; ++y) {
            if (y == 125 || y == 375) continue;
            b.Tile(column, y).treeGroup = 0;
            b.Feature(column, y, kDirtRoad, 0);
        }
    }
    // Villages on the paved roads: six houses on each side.
    const std::int32_t types[6] = {1, 2, 3, 6, 1, 2};
    for (const std::int32_t row : {125, 375}) {
        for (const std::int32_t west : {40, 170, 270, 400}) {
            for (std::int32_t i = 0; i < 6; ++i) {
                const std::int32_t x = west + 3 * i;
                for (const std::int32_t side : {1, -2}) {
                    EditorStructure house(2 * x, 2 * (row + side), 0, types[(i + (side > 0 ? 0 : 3)) % 6], false,
                                          1 + (i + side + 2) % 3);
                    house.facadeStyle = 1;
                    house.variant = 1;
                    b.Structure(house);
                }
                for (std::int32_t dx = 0; dx < 3; ++dx) {
                    for (std::int32_t dy = -2; dy <= 2; ++dy) {
                        b.Tile(x + dx, row + dy).treeGroup = 0;
                        if (dy != 0) b.Tile(x + dx, row + dy).featurePiece = 0;
                    }
                }
            }
            b.Label(west + 8, row + 3, "Village " + std::to_string(west) + "-" + std::to_string(row));
        }
    }
    // Hills and valleys over the whole window.
    for (std::int32_t y = 0; y < kSize; y += 50) {
        for (std::int32_t x = 0; x < kSize; x += 50) {
            b.ControlPoint(x, y, 180 + static_cast<std::int32_t>(Scatter(x, y + 1) % 400));
        }
    }
    for (std::int32_t y = 0; y < kSize; ++y) {
        for (std::int32_t x = 0; x < 20; ++x) b.Zone(x, y, 1);
        for (std::int32_t x = kSize - 20; x < kSize; ++x) b.Zone(x, y, 4);
    }
    b.Viewpoint(0, {80.0f, 2000.0f, 60.0f}, {1.0f, 0.0f, -0.3f});
    b.Viewpoint(1, {3920.0f, 2000.0f, 60.0f}, {-1.0f, 0.0f, -0.3f});
    SetRandomState(callerSequence);
}

// The map as a scenario's map section reads it.
inline bool Read(MapData& out) {
    MapSectionBuilder builder(0, 0, kSize, kSize);
    Build(builder);
    MemoryStream s;
    builder.Write(s);
    s.Seek(0, 0);
    return LoadMapSection(s, kMapFileVersion, out) == MapSectionResult::kRead;
}

}  // namespace made_battalion_map
