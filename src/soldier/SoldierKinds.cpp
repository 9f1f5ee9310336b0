#include "soldier/SoldierKinds.h"

namespace {

constexpr std::array<SoldierKindInfo, kSoldierKindCount> MakeSoldierKinds() {
    std::array<SoldierKindInfo, kSoldierKindCount> rows{};
    for (int row = 1; row < kSoldierKindCount; ++row) rows[row].id = row;
    rows[1] = SoldierKindInfo{1, 1, 2, 16, 1, 1, 1};
    rows[2] = SoldierKindInfo{2, 155, 2, 16, 1, 2, 1};
    rows[15] = SoldierKindInfo{15, 7, 1, 9, 1, 3, 0};
    rows[53] = SoldierKindInfo{53, 34, 14, 14, 1, 18, 0};
    rows[89] = SoldierKindInfo{89, 318, 2, 14, 79, 2, 3};
    rows[158] = SoldierKindInfo{158, 377, 18, 5, 87, 5, 6};
    rows[562] = SoldierKindInfo{562, 275, 24, 1, 28, 0, 12};
    return rows;
}

}  // namespace

constinit const std::array<SoldierKindInfo, kSoldierKindCount> kSoldierKinds = MakeSoldierKinds();

std::int32_t FindSoldierKindByCode(std::int32_t code) {
    for (int row = 0; row < kSoldierKindCount; ++row) {
        if (kSoldierKinds[row].storedCode == code) return row;
    }
    return 1;
}

std::int32_t SoldierKindCode(std::int32_t row) {
    if (row < 0 || row >= kSoldierKindCount) return 0;
    return kSoldierKinds[row].storedCode;
}
