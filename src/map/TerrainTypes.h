#pragma once
// The cell terrain types: what a map cell's terrain byte (and a location's
// type) is made of. Every map rule that asks how a cell is painted, seen
// through, crossed, built over, planted or dug reads its row here. Other
// pieces call this table kGroundProperties.
//
// The rows are constant and indexed 0 .. kTerrainTypeCount - 1. The map's own
// rules never form another index (tile bytes above the last row read as 0),
// but a terrain byte read from a game file is checked against the row count
// by its reader before it indexes this table.
//
// Fields that only later subsystems read keep their place in the row (named
// by what they are not yet); those subsystems fill them when they arrive.
#include <cstdint>

struct TerrainTypeRow {
    std::int32_t id;  // equal to the row number
    // Row of the ground texture table that paints cells of this type.
    std::int32_t groundTextureRow;
    // Rows of kConcealmentClasses: the ground's sight factor uses the first;
    // the second is also the class that cells of this type spread as edge
    // codes around them.
    std::int32_t concealment;
    std::int32_t secondConcealment;
    // Base step cost per movement class 0 to 6 (the route searches use 0 to
    // 2); 9999 is prohibitive, 9999999 impassable.
    std::int32_t moveCosts[7];
    std::uint8_t locationFallback;  // an impassable cell takes its location's passability
    std::uint8_t featureProtect;    // keeps its type under a linear feature; no standing position
    std::uint8_t openGround;        // standable ground that takes edge codes
    std::uint8_t wallRubble;        // a wall destroyed over it lays its rubble terrain here
    // The cell belongs to a wall (a breaching charge may be set there), and
    // a building may stand on it.
    std::uint8_t wallGround;
    std::uint8_t buildingGround;
    std::uint8_t laterBytes[2];
    float heightOffset;  // metres added to the height samples of such cells when the map is built
    std::int32_t laterInt1;
    std::uint8_t cornerFill;
    std::uint8_t cornerProtect;
    std::uint8_t blendable;
    std::uint8_t laterByte1;
    std::int32_t laterInt2;
    std::int32_t groundCoverSet;  // row of the ground-cover sets, 0 for none
    // The surface classes of the ground (0 to 3, how much dust it gives):
    // the first for vehicles and fire, the second for blasts.
    std::int32_t surfaceClasses[2];
    // The terrain type that a tile's terrain variant v (1 to 7) selects is
    // variants[v - 1].
    std::uint8_t variants[7];
    std::uint8_t treeAllowed;
    std::uint8_t treeNeighbour;
    std::uint8_t laterByte2;
    std::uint8_t diggable;  // a crater changes this ground
    std::uint8_t laterByte3;
    // Impact effect codes when the type's ground cover stops low flight or a
    // wall's rubble of this type is struck.
    std::int32_t effectCodes[4];
    // The ground cover that stops low flight and thins sight lines.
    float vegetationHeight;  // metres
    float passChance;
    float vegetationTransmission;
    float laterFloat;
    // A thrown grenade that lands on this ground bounces off it instead of
    // stopping dead: the paved roads (30, 31, 46, 58), the walls and their
    // footing (11 to 14), rubble (15), building floors and footprints (17,
    // 18) and the cliffs (44, 45). Earth, grass, crops, sand, mud, woods and
    // water are soft.
    std::uint8_t hardGround;
};

constexpr std::int32_t kTerrainTypeCount = 59;
extern const TerrainTypeRow kTerrainTypes[kTerrainTypeCount];

// Telling rows.
constexpr std::int32_t kNewCellTerrainType = 20;     // every new cell
constexpr std::int32_t kCrateredTerrainType = 8;
constexpr std::int32_t kRubbleTerrainType = 15;
constexpr std::int32_t kStoreyTerrainType = 17;      // every building-storey location
constexpr std::int32_t kStoreyCellTerrainType = 18;  // what a storey reports for its cells
constexpr std::int32_t kFirstCliffTerrainType = 44;  // 44 and 45: the cliffs of the map build
constexpr std::int32_t kLastCliffTerrainType = 45;

// A row index that a table lookup may use.
constexpr bool IsTerrainType(std::int32_t type) { return type >= 0 && type < kTerrainTypeCount; }

// The concealment values of a terrain type that the units' concealment
// check adds for a man on foot and for a vehicle (0 to 6). They are made
// from the row: a building storey or footprint (types 17 and 18) hides a man
// best (6); ground a man cannot enter hides nothing; otherwise the height of
// the ground cover counts (woods 4 for a man and 2 for a vehicle, tall
// crops and brush 3 and 1, low cover 2 and 0), and bare ground gives a man
// 1 where its concealment class hides anything, else 0. A type outside the
// table answers 0.
std::int32_t InfantryConcealment(std::int32_t type);
// How much of a standing soldier's signature the ground of a location type
// lets through: 0.35 for type 1, 0.4 for type 9, 0.05 for a building storey
// (type 17), 1.0 for open ground and every other type.
float SignatureFactor(std::int32_t type);
std::int32_t VehicleConcealment(std::int32_t type);
// Whether a shot aimed beside a wall may be aimed at a cell of the type:
// standable open ground (the open-ground flag) that is no part of a wall.
// A type outside the table answers false.
bool AdmitsAimSpot(std::int32_t type);
// Whether a grenade bounces on ground of the type (its hard-ground flag). A
// type outside the table answers false.
bool IsHardGround(std::int32_t type);
