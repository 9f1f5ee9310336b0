#pragma once
// A node of the location graph: one per 8 m tile, then the alternate parts of
// tiles and the storeys of buildings in the order the map build made them.
#include <cstdint>

#include "map/TerrainTypes.h"

class Building;
class LocationGrid;
class LocationMinefield;
class Tree;

// One link to a neighbouring location: its index and one cost byte per
// movement class (255 = not passable for that class).
struct LocationLink {
    std::uint32_t target = 0;
    std::uint8_t cost[3] = {255, 255, 255};
    std::uint8_t spare = 0;
};

struct MapLocation {
    static constexpr std::int32_t kMostLinks = 17;
    static constexpr std::int32_t kMostTrees = 3;
    static constexpr std::uint8_t kNotPassable = 255;

    std::uint32_t index = 0;  // its own position in the location array
    // The 8 m tile that holds it (for a storey, the tile of its building).
    std::uint16_t blockX = 0;
    std::uint16_t blockY = 0;
    // Its representative cell, inside its tile.
    std::int32_t pointX = 0;
    std::int32_t pointY = 0;
    // The row of kTerrainTypes that describes it as a whole, or
    // kStoreyTerrainType for a building storey.
    std::uint8_t type = kNewCellTerrainType;
    // Scratch of the code that walks the graph; null whenever the location is
    // built or read.
    void* transient = nullptr;
    LocationLink links[kMostLinks];
    std::uint8_t linkCount = 0;
    std::uint8_t treeCount = 0;
    Tree* trees[kMostTrees] = {nullptr, nullptr, nullptr};  // not owned
    // Open ground: the index of its alternate location (-1 none); an
    // alternate location names its tile location here in turn.
    std::int32_t partner = -1;
    // A storey location: its building (not owned); null on open ground.
    Building* building = nullptr;
    // The minefield lying on it (not owned), or null.
    LocationMinefield* minefield = nullptr;

    // Makes or updates the link between locations a and b of `grid` in both
    // lists with the three grid route costs (kImpassableCost: not passable
    // for that class), each divided by the slope factor between the two
    // ground points and packed into a byte. An existing link that is missing
    // on b's side is left as it is. A full list gives up its last link, and
    // the location it named loses its link back, so links stay in pairs.
    // Nothing happens for a == b or an index that is not a location.
    static void SetLink(LocationGrid& grid, std::uint32_t a, std::uint32_t b, const std::int32_t costs[3]);
    // The entry for `target`, or null.
    LocationLink* LinkTo(std::uint32_t target);
    const LocationLink* LinkTo(std::uint32_t target) const;

    bool IsStorey() const { return type == kStoreyTerrainType; }
    // Of two partners, the one with the lower index is the tile location.
    bool HasPartner() const { return partner >= 0 && !IsStorey(); }
    // The level of a storey location in its building; 0 for any other.
    std::int32_t StoreyIndex() const;
};
