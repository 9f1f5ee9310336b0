/*
 * Holds the constant table of prop kinds, which other code indexes directly by a prop's type. A
 * type must pass IsFlavorType before it is used as an index, since the array itself checks
 * nothing.
 */
#include "combat/FlavorTypes.h"

#include "map/FlavorPlacement.h"

// Stops the build when the table and the placements disagree on the number of kinds. A new row has
// to go at the end: a type is a row number and is saved as such, so inserting one in the middle
// would turn stored props into other kinds.
static_assert(kFlavorTypeRows == kFlavorTypeCount, "placements name the rows of this table");

// id, width, length, step, cover class, view factor, feature kind, flag A,
// transparent pass, name.
const FlavorTypeRow kFlavorTypes[kFlavorTypeRows] = {
    {0, 1, 1, 45, 1, 0.5f, 0, 1, 0, "aircon"},
    {1, 1, 1, 45, 1, 0.8f, 0, 1, 0, "atm"},
    {2, 1, 1, 15, 2, 0.8f, 0, 1, 0, "barrel"},
    {3, 2, 1, 45, 2, 1.0f, 0, 1, 0, "bench"},
    {4, 1, 1, 15, 2, 0.7f, 0, 1, 0, "bin"},
    {5, 1, 1, 15, 2, 0.6f, 0, 1, 0, "crate"},
    {6, 1, 1, 45, 2, 0.8f, 4, 1, 0, "drum"},
    {7, 1, 1, 15, 3, 1.0f, 3, 0, 0, "fountain"},
    {8, 2, 2, 15, 2, 0.9f, 0, 0, 0, "junk"},
    {9, 1, 3, 15, 3, 0.8f, 7, 0, 0, "log"},
    {10, 1, 1, 45, 1, 0.4f, 0, 0, 0, "manhole"},
    {11, 2, 2, 15, 2, 0.8f, 0, 1, 0, "pallet"},
    {12, 1, 1, 45, 2, 0.7f, 3, 0, 0, "pole"},
    {13, 2, 2, 15, 1, 1.0f, 0, 0, 0, "pond"},
    {14, 1, 1, 15, 2, 1.1f, 0, 1, 0, "roadsign"},
    {15, 1, 1, 30, 1, 0.3f, 5, 0, 0, "rock"},
    {16, 1, 1, 15, 1, 0.5f, 5, 1, 0, "sack"},
    {17, 4, 2, 15, 3, 2.1f, 0, 1, 0, "shelter"},
    {18, 1, 1, 15, 3, 1.8f, 3, 0, 0, "streetlight"},
    {19, 1, 1, 15, 3, 1.8f, 3, 0, 0, "streetlightb"},
    {20, 1, 1, 30, 3, 0.7f, 5, 0, 0, "stump"},
    {21, 1, 1, 15, 3, 2.3f, 3, 0, 0, "telephonepole"},
    {22, 1, 1, 15, 2, 0.8f, 0, 0, 0, "tire"},
    {23, 1, 1, 45, 3, 2.5f, 3, 0, 0, "trafficlight"},
    {24, 1, 3, 45, 3, 1.5f, 13, 1, 0, "log"},
    {25, 1, 3, 45, 3, 1.5f, 13, 1, 0, "log"},
    {26, 7, 1, 45, 4, 1.5f, 0, 1, 1, "wire-4-"},
    {27, 7, 1, 45, 4, 1.5f, 0, 1, 1, "wire-566-"},
};

std::int32_t FlavorTypeFeatureKind(std::int32_t type) { return IsFlavorType(type) ? kFlavorTypes[type].featureKind : 0; }
