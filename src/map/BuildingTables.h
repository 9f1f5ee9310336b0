#pragma once
// The static tables that describe a building's parts: roofs, the wall layouts
// of a storey's sides and the openings they hold, balconies and the
// construction classes with their strength, wall armour and concealment.
// (The footprints of the building types are in BuildingTypes.h.)
#include <cstdint>

// ---- roofs ----
struct RoofTypeRow {
    std::int32_t row;
    std::uint8_t model;    // roof model number
    std::uint8_t texture;  // roof texture number
    std::uint8_t hasRoofLevel;
    // What a shot passing above the top storey hits (a segment surface class).
    std::int32_t surfaceClass;
    float roofHeight;  // metres above the top storey
    std::int32_t fits[13];  // the building types the roof fits
    char specialNode[5];    // a node of the roof model drawn with its own texture
    char nodeTexture[15];
};
constexpr std::int32_t kRoofTypeCount = 8;
extern const RoofTypeRow kRoofTypes[kRoofTypeCount];
constexpr bool IsRoofType(std::int32_t row) { return row >= 0 && row < kRoofTypeCount; }

// ---- walls ----
// One opening of a wall layout: the wall part and where it sits as a
// fraction of the facade model's length and of the interior side's length.
struct WallLayoutPart {
    std::int32_t part;  // row of kWallParts, 0 none
    float modelPosition;
    float gridPosition;
};
struct WallLayoutRow {
    std::int32_t row;
    char name[36];
    WallLayoutPart parts[5];
    std::uint8_t longWindows;
    std::uint8_t noFacade;
    std::uint8_t rubbleHole;
};
constexpr std::int32_t kWallLayoutCount = 32;
// Rows 1 to 29 are ordinary walls, 30 the breached wall, 31 the roof level's.
constexpr std::int32_t kRubbleHoleLayout = 30;
constexpr std::int32_t kRoofLevelLayout = 31;
extern const WallLayoutRow kWallLayouts[kWallLayoutCount];
constexpr bool IsWallLayout(std::int32_t row) { return row >= 0 && row < kWallLayoutCount; }

struct WallPartRow {
    std::int32_t part;
    std::int32_t openingKind;  // 0 none, 1 window, 2 door
    std::int32_t realDoor;
    std::int32_t detailKind;   // row of kOpeningKinds, 0 none
};
constexpr std::int32_t kWallPartCount = 5;
extern const WallPartRow kWallParts[kWallPartCount];

struct OpeningKindRow {
    std::int32_t kind;
    char name[8];
};
constexpr std::int32_t kOpeningKindCount = 3;
extern const OpeningKindRow kOpeningKinds[kOpeningKindCount];

// ---- balconies ----
struct BalconyTypeRow {
    std::int32_t row;
    std::int32_t surfaceClass;
    std::int32_t closedEnds;  // the strip's two end cells are blocked
};
constexpr std::int32_t kBalconyTypeCount = 11;
extern const BalconyTypeRow kBalconyTypes[kBalconyTypeCount];
constexpr bool IsBalconyType(std::int32_t row) { return row >= 0 && row < kBalconyTypeCount; }

// ---- construction ----
struct ConstructionClassRow {
    std::int32_t row;
    float strengthMultiplier;
    float wallArmour;    // compared with a shot's penetration
    float concealment;   // of the building's storeys
};
constexpr std::int32_t kConstructionClassCount = 4;
extern const ConstructionClassRow kConstructionClasses[kConstructionClassCount];
constexpr bool IsConstructionClass(std::int32_t row) { return row >= 0 && row < kConstructionClassCount; }
