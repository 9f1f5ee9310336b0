/*
 * Builds the table of artillery weapons at compile time and translates between a weapon's row,
 * used in play, and its stored id, used in saved records.
 */
#include "combat/ArtilleryWeapons.h"

namespace {

// The arguments a, b and c are burst minutes, burst rate and sustained rate; `model` is a name
// line, while `silhouette` fills the row's model field. Fields without an argument keep their
// defaults, except the salvo, fixed at one round.
constexpr ArtilleryWeaponInfo Row(std::int32_t index, std::int32_t id, std::int32_t model, std::int32_t kind,
                                  std::int32_t difficulty, std::int32_t artilleryClass, std::int32_t supportClass,
                                  float a, float b, float c, ArtilleryLoadEntry first, ArtilleryLoadEntry second,
                                  const char* silhouette) {
    ArtilleryWeaponInfo row;
    row.index = index;
    row.storedId = id;
    row.modelName = model;
    row.kindName = kind;
    row.directionDifficulty = difficulty;
    row.artilleryClass = artilleryClass;
    row.supportClass = supportClass;
    row.burstMinutes = a;
    row.burstRate = b;
    row.sustainedRate = c;
    row.roundsPerSalvo = 1;
    row.load[0] = first;
    row.load[1] = second;
    row.model = silhouette;
    return row;
}

constexpr ArtilleryWeaponInfo Empty(std::int32_t index) {
    ArtilleryWeaponInfo row;
    row.index = index;
    return row;
}

}  // namespace

// Rows are found by position, so an unfilled number keeps its place with Empty. Row 8 has row 3's
// figures under another name and stored id.
constinit const std::array<ArtilleryWeaponInfo, kArtilleryWeaponCount> kArtilleryWeapons = {{
    Empty(0),
    Row(1, 14, 373, 499, 4, 4, 28, 2.0f, 30.0f, 18.0f, {72, 45}, {74, 3}, "m224"),
    Row(2, 2, 423, 499, 4, 4, 28, 2.5f, 30.0f, 20.0f, {73, 45}, {75, 3}, "m224"),
    Row(3, 3, 429, 499, 4, 5, 29, 2.0f, 30.0f, 15.0f, {78, 35}, {82, 3}, "m252"),
    Row(4, 4, 421, 499, 6, 6, 30, 1.0f, 16.0f, 4.0f, {88, 25}, {91, 3}, "m120"),
    Empty(5),
    Empty(6),
    Empty(7),
    Row(8, 13, 311, 499, 4, 5, 29, 2.0f, 30.0f, 15.0f, {78, 35}, {82, 3}, "m252"),
    Empty(9),
    Row(10, 46, 88, 267, 8, 0, 33, 3.0f, 6.0f, 2.0f, {188, 48}, {191, 4}, "as90"),
    Row(11, 6, 453, 499, 7, 5, 29, 4.0f, 25.0f, 12.0f, {84, 40}, {85, 6}, "m1937"),
    Empty(12),
    Empty(13),
    Empty(14),
    Empty(15),
    Empty(16),
    Empty(17),
}};

std::int32_t FindArtilleryWeaponRow(std::int32_t id) {
    for (int row = 1; row < kArtilleryWeaponCount; ++row) {
        // Empty rows store id 0 and are passed over, so id 0 falls through to row 1. Id 13 gives
        // row 8.
        if (kArtilleryWeapons[row].storedId != 0 && kArtilleryWeapons[row].storedId == id) return row;
    }
    return 1;
}

std::int32_t ArtilleryWeaponId(std::int32_t row) {
    if (row < 0 || row >= kArtilleryWeaponCount) return 0;
    return kArtilleryWeapons[row].storedId;
}
