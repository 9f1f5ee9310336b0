/*
 * Holds the constant table of grenades and charges, with lookups from row to model name and
 * between rows and stored ids. Rows are addressed by position, so a row's index must equal its
 * place, while its stored id is a separate number.
 */
#include "vehicle/ExplosiveTypes.h"

const ExplosiveType kExplosiveTypes[kExplosiveTypeCount] = {
    {0, 0, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0},
    {1, 9, 0, 0.396893f, 0.184159f, 40.0f, 2500, 1, 0},
    {2, 10, 0, 0.595f, 0.057f, 34.3f, 2500, 1, 0},
    {3, 1, 0, 0.396893f, 0.184159f, 40.0f, 2500, 1, 0},
    {4, 11, 0, 0.624f, 0.2f, 32.0f, 2500, 1, 0},
    {5, 19, 0, 0.5f, 0.2f, 35.0f, 2500, 2, 0},
    {6, 2, 0, 0.31f, 0.11f, 50.0f, 2500, 2, 0},
    {7, 3, 1, 0.680389f, 0.538641f, 25.0f, 0, 1, 2},
    {8, 4, 1, 0.226796f, 0.172365f, 45.0f, 0, 2, 2},
    {9, 5, 1, 0.680389f, 0.544311f, 1.0f, 0, 1, 2},
    {10, 6, 4, 1.81437f, 1.08862f, 1.0f, 0, 1, 4},
    {11, 7, 2, 2.34f, 1.1f, 1.0f, 0, 1, 4},
    {12, 8, 3, 2.34f, 0.9f, 1.0f, 0, 1, 4},
    {13, 17, 1, 1.02f, 0.36f, 1.0f, 0, 1, 2},
    {14, 18, 1, 5.6699f, 4.53592f, 6.0f, 6000, 1, 2},
    {15, 15, 1, 2.5f, 1.2f, 1.0f, 0, 1, 2},
    {16, 16, 0, 0.26f, 0.02f, 1.0f, 120, 1, 0},
    {17, 20, 0, 4.1f, 4.0f, 12.0f, 5000, 0, 0},
};

const char* const kExplosiveModelNames[kExplosiveModelCount] = {"demo charge", "m67-grenade", "rgd-5-grenade"};

const char* ExplosiveModelName(std::int32_t row) {
    if (!IsExplosiveType(row)) return "";
    const std::int32_t model = kExplosiveTypes[row].model;
    // The row's model number is checked as well, so a value outside the name list gives an empty
    // name.
    return model >= 0 && model < kExplosiveModelCount ? kExplosiveModelNames[model] : "";
}

std::int32_t ExplosiveTypeIndexFromId(std::int32_t storedId) {
    for (std::int32_t row = 0; row < kExplosiveTypeCount; ++row) {
        // The first match wins: id 9 gives row 1 and id 5 gives row 9, while an id such as 99
        // falls through to row 1.
        if (kExplosiveTypes[row].storedId == storedId) return row;
    }
    return 1;
}

// A row outside the table gives 0, which reads back as the empty row 0, not as row 1.
std::int32_t ExplosiveTypeStoredId(std::int32_t row) { return IsExplosiveType(row) ? kExplosiveTypes[row].storedId : 0; }
