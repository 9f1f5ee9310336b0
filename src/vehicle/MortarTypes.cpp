/*
 * Holds the constant mortar rows and converts between a row's position in the table and the id
 * that saved battles store for it.
 */
#include "vehicle/MortarTypes.h"

constinit const MortarType kMortarTypes[kMortarTypeCount] = {
    {},
    {.index = 1, .storedId = 1, .nameLine = 423, .dispersionKind = 1, .crewSpotCount = 3, .crewSpotSet = 3,
     .sustainedRate = 20, .ammo = {{73, 3490.0f}, {75, 3490.0f}}, .maxElevation = 86.0f, .traverseHalfArc = 7.03f,
     .weightKg = 8.2f, .fireCue = 58, .requiredKinds = {6, 7}, .handlingClass = 0, .modelName = "m224"},
    {.index = 2, .storedId = 2, .nameLine = 310, .dispersionKind = 3, .crewSpotCount = 1, .crewSpotSet = 2,
     .sustainedRate = 8, .ammo = {{70, 800.0f}, {71, 800.0f}}, .maxElevation = 79.5f, .traverseHalfArc = 10.0f,
     .weightKg = 6.275f, .fireCue = 58, .handlingClass = 7, .modelFlag = 1, .modelName = "l9a1 mortar"},
};

std::int32_t MortarTypeIndexFromId(std::int32_t storedId) {
    for (std::int32_t row = 0; row < kMortarTypeCount; ++row) {
        // The empty row 0 takes part in the search, so id 0 gives row 0; an id such as 9 matches
        // nothing and falls through to row 1.
        if (kMortarTypes[row].storedId == storedId) return row;
    }
    return 1;
}

std::int32_t MortarTypeStoredId(std::int32_t row) { return IsMortarTypeRow(row) ? kMortarTypes[row].storedId : 0; }
