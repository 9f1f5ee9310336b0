#pragma once
// A node of the location graph: one per 8 m tile, then the alternate parts of
// tiles and the storeys of buildings in the order the map build made them.
#include <cstdint>
#include <vector>

#include "platform/Vector3.h"
#include "map/TerrainTypes.h"

class Building;
class CrewWeapon;
class LocationGrid;
class LocationMinefield;
class LocationTree;
class Stream;
struct MapCell;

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
    LocationTree* trees[kMostTrees] = {nullptr, nullptr, nullptr};  // not owned
    // Open ground: the index of its alternate location (-1 none); an
    // alternate location names its tile location here in turn.
    std::int32_t partner = -1;
    // A storey location: its building (not owned); null on open ground.
    Building* building = nullptr;
    // The minefield lying on it (not owned), or null.
    LocationMinefield* minefield = nullptr;
    // A storey read from a saved battle: its building's index + 1 until
    // ResolveBuilding finds the building; 0 otherwise.
    std::int32_t storedBuilding = 0;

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
    // A storey that belongs to a building.
    bool IsBuildingStorey() const { return IsStorey() && building != nullptr; }
    // Of two partners, the one with the lower index is the tile location.
    bool HasPartner() const { return partner >= 0 && !IsStorey(); }
    // The level of a storey location in its building; 0 for any other.
    std::int32_t StoreyIndex() const;
    // A storey at or above its building's storey count: the roof level.
    bool IsOnRoof() const;

    // ---- queries (MapLocation.cpp) ----
    // Where a mover stands: a storey's point facing toward (not spread),
    // else the location's whole-metre point on the terrain of gBattleMap.
    void GroundPoint(Vector3& out, const Vector3* toward) const;
    // The terrain row of the location's ground and its cell (a storey:
    // row 18 and no cell). Without a map: the row of its type, no cell.
    const TerrainTypeRow& GroundTypeRecord(const MapCell** cell) const;
    // 0 to 1: the ground's concealment (or the building's), raised by trees.
    float Concealment() const;
    // Three or more of its cells have a blocking edge toward the heading.
    bool IsWalledToward(float heading) const;
    // Whether a crew-served weapon can be set up here: 0 no, 1 yes, 2 yes
    // but slowly.
    std::int32_t CrewWeaponAccess(const CrewWeapon& weapon) const;
    // Whether the ground cover stops something passing at height z (a draw
    // of the program's generator against the pass chance); the effect code
    // of the stop goes to code.
    bool GroundCoverStops(float z, bool easyPass, std::int32_t* code) const;
    // The linked locations, last link first.
    void Neighbours(std::vector<std::int32_t>& out) const;
    // Turns the stored building index of a storey read from a file into the
    // battle's building; false when the battle has no such building.
    bool ResolveBuilding();

    // ---- graph edits (over the grid that holds the location) ----
    // Takes this location out of the lists of every location it links to,
    // then empties its own list (the last link fills a removed one's place).
    void Unlink(LocationGrid& grid);
    void UnlinkWithPartner(LocationGrid& grid);
    // Unlinks it both ways, keeping only its own link to the storey below
    // (index - 1) when it had one: it can be left downward, not entered.
    void KeepOnlyLinkBelow(LocationGrid& grid);

    // ---- the saved record (MapLocationRecord.cpp) ----
    // Indices are u16 below 65,536 locations, 24-bit groups from there.
    static constexpr std::uint32_t kWideIndexCount = 65536;
    // Formats up to this version store the link count in 4 bits.
    static constexpr std::int32_t kLastNarrowLinkVersion = 9;
    // The shortest record: bit group, u16 index, type, point group.
    static constexpr std::uint32_t kSmallestRecordBytes = 8;
    // Reads one record of a graph of locationCount locations. A link count
    // above kMostLinks, an index (its own, the partner's, a link's) not
    // below the count, a storey without building or a point outside its
    // tile refuse it: false, and the location is unchanged.
    bool Read(Stream& stream, std::int32_t version, std::uint32_t locationCount);
    void Write(Stream& stream, std::uint32_t locationCount) const;
};

// A u32 count and the records; every location's own index must be its
// position. False (out unchanged) when the list is refused.
bool ReadLocations(Stream& stream, std::int32_t version, std::vector<MapLocation>& out);
void WriteLocations(Stream& stream, const std::vector<MapLocation>& locations);
