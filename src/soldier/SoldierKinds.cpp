#include "soldier/SoldierKinds.h"

namespace {

constexpr std::array<SoldierKindInfo, kSoldierKindCount> MakeSoldierKinds() {
    std::array<SoldierKindInfo, kSoldierKindCount> rows{};
    for (int row = 1; row < kSoldierKindCount; ++row) rows[row].id = row;
    // Rows whose values are fixed by files already written (the model of
    // rows 15 and 53 is ours).
    rows[1] = SoldierKindInfo{1, 1, 2, 16, 1, 1, 1};
    rows[2] = SoldierKindInfo{2, 155, 2, 16, 1, 2, 1};
    rows[15] = SoldierKindInfo{15, 7, 1, 9, 1, 3, 1};
    rows[53] = SoldierKindInfo{53, 34, 14, 14, 1, 18, 1};
    rows[89] = SoldierKindInfo{89, 318, 2, 14, 79, 2, 3};
    rows[158] = SoldierKindInfo{158, 377, 18, 5, 87, 5, 6};
    rows[562] = SoldierKindInfo{562, 275, 24, 1, 28, 0, 12};
    // The project's own kinds, blue: a rifle team (leader row 1, rifleman,
    // machine gunner, grenadier, antitank), its assistant leader, a mortar
    // gunner and loader, a vehicle crew, the rifleman with hand grenades of
    // team type 1, and an engineer who places breaching charges.
    rows[3] = SoldierKindInfo{3, 601, 1, 8, 1, 3, 1};
    rows[4] = SoldierKindInfo{4, 602, 7, 8, 2, 4, 1};
    rows[5] = SoldierKindInfo{5, 603, 1, 8, 8, 9, 1};
    rows[6] = SoldierKindInfo{6, 604, 9, 8, 3, 100, 1};
    rows[7] = SoldierKindInfo{7, 605, 6, 12, 1, 1, 1};
    rows[8] = SoldierKindInfo{8, 606, 8, 8, 14, 6, 1};
    rows[9] = SoldierKindInfo{9, 607, 1, 7, 15, 7, 1};
    rows[10] = SoldierKindInfo{10, 608, 18, 10, 24, 0, 4};
    rows[11] = SoldierKindInfo{11, 609, 20, 6, 24, 0, 4};
    rows[12] = SoldierKindInfo{12, 610, 24, 4, 24, 0, 4};
    rows[59] = SoldierKindInfo{59, 611, 1, 9, 1, 13, 1};
    rows[14] = SoldierKindInfo{14, 612, 11, 8, 1, 3, 1};
    // Red: a rifle team (leader, rifleman, machine gunner, grenadier,
    // antitank), a mortar gunner and loader, and a vehicle crew with the
    // driver of row 562.
    rows[550] = SoldierKindInfo{550, 622, 7, 8, 19, 11, 7};
    rows[551] = SoldierKindInfo{551, 623, 1, 8, 20, 10, 7};
    rows[552] = SoldierKindInfo{552, 624, 9, 8, 21, 46, 7};
    rows[553] = SoldierKindInfo{553, 625, 8, 8, 22, 12, 7};
    rows[554] = SoldierKindInfo{554, 626, 1, 7, 23, 12, 7};
    rows[555] = SoldierKindInfo{555, 627, 18, 10, 18, 0, 11};
    rows[556] = SoldierKindInfo{556, 628, 20, 6, 18, 0, 11};
    rows[560] = SoldierKindInfo{560, 620, 2, 16, 17, 10, 7};
    rows[561] = SoldierKindInfo{561, 621, 1, 9, 17, 10, 7};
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
