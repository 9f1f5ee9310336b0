/*
 * Builds the kit table at compile time and translates between its rows and the codes in files.
 * Codes are looked up from row 0 upward, so the lowest row with a code wins.
 */
#include "soldier/BodyKits.h"

namespace {

constexpr std::array<BodyKitInfo, kBodyKitCount> MakeBodyKits() {
    std::array<BodyKitInfo, kBodyKitCount> rows{};
    // Rows not filled below keep code 0, which finds row 0: row 4 is stored as 0 and comes back as
    // row 0, while row 2 is stored as 9 and comes back as 2.
    for (int row = 1; row < kBodyKitCount; ++row) rows[row].id = row;
    rows[1] = BodyKitInfo{1, 1, 22.226f, 4, 0};
    rows[2] = BodyKitInfo{2, 9, 17.690f, 1, 0};
    rows[3] = BodyKitInfo{3, 27, 20.412f, 3, 0};
    // Row 5 is ours: the light webbing of a crewman with a sidearm.
    rows[5] = BodyKitInfo{5, 5, 4.082f, 0, 0};
    rows[12] = BodyKitInfo{12, 10, 19.051f, 2, 0};
    rows[17] = BodyKitInfo{17, 15, 3.629f, 0, 0};
    rows[23] = BodyKitInfo{23, 21, 3.629f, 0, 1};
    rows[28] = BodyKitInfo{28, 26, 2.722f, 0, 2};
    rows[29] = BodyKitInfo{29, 29, 9.072f, 1, 0};
    rows[30] = BodyKitInfo{30, 30, 4.536f, 1, 0};
    return rows;
}

}  // namespace

constinit const std::array<BodyKitInfo, kBodyKitCount> kBodyKits = MakeBodyKits();

std::int32_t FindBodyKitByCode(std::int32_t code) {
    for (int row = 0; row < kBodyKitCount; ++row) {
        if (kBodyKits[row].storedCode == code) return row;
    }
    return 1;
}

std::int32_t BodyKitCode(std::int32_t row) {
    if (row < 0 || row >= kBodyKitCount) return 0;
    return kBodyKits[row].storedCode;
}
