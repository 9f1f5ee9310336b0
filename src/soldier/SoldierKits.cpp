/*
 * Builds the kit and loadout tables at compile time and hands out their rows by number. Each
 * builder numbers the rows past 0 first and then overwrites the filled ones, so an unfilled row
 * keeps its own id with zeros elsewhere. The two lookups turn a number outside their table into
 * the empty row 0, so a caller needs no range check.
 */
#include "soldier/SoldierKits.h"

namespace {

using K = SoldierKitInfo;
using L = SoldierLoadoutInfo;

// The braces fill SoldierKitInfo by position, so a field added or moved in the struct shifts the
// values here. The first value replaces the id set by the loop and must repeat the row's index.
constexpr std::array<SoldierKitInfo, kSoldierKitCount> MakeKits() {
    std::array<SoldierKitInfo, kSoldierKitCount> rows{};
    for (int row = 1; row < kSoldierKitCount; ++row) rows[row].id = row;
    // Blue: rifleman and leader, machine gunner, antitank, grenadier, the
    // remote-charge triggerman, the mortar gunner and his loader, crews.
    rows[1] = K{1, 1, 3, 7, {3, 7}, {1, 1}, {}, {0, 0}, 0};
    rows[2] = K{2, 1, 18, 4, {3, 0}, {1, 0}, {}, {0, 0}, 0};
    rows[3] = K{3, 1, 3, 5, {3, 0}, {1, 0}, {}, {0, 0}, 0};
    rows[8] = K{8, 1, 72, 7, {3, 0}, {2, 0}, {{64, 18}, {67, 18}}, {0, 0}, 0};
    rows[13] = K{13, 1, 3, 5, {3, 0}, {1, 0}, {}, {1, 0}, 0};
    rows[14] = K{14, 1, 3, 3, {0, 0}, {0, 0}, {}, {0, 0}, 1};
    rows[15] = K{15, 1, 3, 3, {0, 0}, {0, 0}, {}, {6, 7}, 0};
    rows[24] = K{24, 17, 4, 2, {0, 0}, {0, 0}, {}, {0, 0}, 0};
    rows[79] = K{79, 1, 3, 7, {3, 0}, {2, 0}, {}, {0, 0}, 0};
    rows[87] = K{87, 17, 4, 3, {0, 0}, {0, 0}, {}, {0, 0}, 0};
    // Red: rifleman and leader, crew and driver sidearms, machine gunner,
    // grenadier, antitank and the mortar pair.
    rows[17] = K{17, 12, 47, 7, {6, 0}, {1, 0}, {}, {0, 0}, 0};
    rows[18] = K{18, 5, 56, 3, {0, 0}, {0, 0}, {}, {0, 0}, 0};
    rows[19] = K{19, 12, 32, 3, {6, 0}, {1, 0}, {}, {0, 0}, 0};
    rows[20] = K{20, 12, 74, 6, {6, 0}, {1, 0}, {{67, 12}, {64, 12}}, {0, 0}, 0};
    rows[21] = K{21, 12, 47, 4, {6, 0}, {1, 0}, {}, {0, 0}, 0};
    rows[22] = K{22, 12, 56, 2, {0, 0}, {0, 0}, {}, {0, 0}, 2};
    rows[23] = K{23, 12, 56, 2, {0, 0}, {0, 0}, {}, {0, 0}, 0};
    rows[28] = K{28, 28, 56, 2, {0, 0}, {0, 0}, {}, {0, 0}, 0};
    return rows;
}

// Gives back a whole new row, so other fields must be set after the assignment, which would wipe
// them. An entry left out has 0 rounds and ends the list.
constexpr L Ammo(std::int32_t id, KitAmmo a, KitAmmo b = {}, KitAmmo c = {}) {
    L row{};
    row.id = id;
    row.ammo[0] = a;
    row.ammo[1] = b;
    row.ammo[2] = c;
    return row;
}

constexpr std::array<SoldierLoadoutInfo, kSoldierLoadoutCount> MakeLoadouts() {
    std::array<SoldierLoadoutInfo, kSoldierLoadoutCount> rows{};
    for (int row = 1; row < kSoldierLoadoutCount; ++row) rows[row].id = row;
    rows[1] = Ammo(1, {3, 60});
    rows[2] = Ammo(2, {3, 60});
    rows[2].genericGrenades = 1;
    rows[3] = Ammo(3, {3, 90});
    rows[4] = Ammo(4, {3, 200});
    rows[6] = Ammo(6, {73, 4}, {75, 2});
    rows[7] = Ammo(7, {73, 8}, {75, 4});
    rows[8] = Ammo(8, {9, 200});
    rows[9] = Ammo(9, {3, 60}, {67, 6});
    rows[10] = Ammo(10, {1, 90});
    rows[11] = Ammo(11, {3, 150});
    rows[12] = Ammo(12, {70, 6}, {71, 2});
    // The first entry already has 0 rounds: no loose ammunition, just the generic grenades set
    // next.
    rows[13] = Ammo(13, {});
    rows[13].genericGrenades = 2;
    rows[14] = Ammo(14, {});
    rows[14].genericGrenades = 4;
    rows[15] = Ammo(15, {9, 20}, {19, 40});
    rows[18] = Ammo(18, {3, 30});
    rows[18].gearFlags = {false, false, true, false};
    rows[46] = Ammo(46, {213, 1}, {212, 1});
    rows[46].launcher = 17;
    rows[58] = Ammo(58, {});
    rows[58].specialGun = 56;
    rows[58].specialGunMagazines = 3;
    rows[100] = Ammo(100, {228, 1}, {229, 1});
    rows[100].launcher = 4;
    // The second flag is set with the first clear, the rule TransferKit keeps when it merges two
    // men's flags.
    rows[100].gearFlags = {false, true, false, true};
    rows[100].gearValue = 1;
    rows[100].gear = {true, true, false, false, false};
    rows[125] = Ammo(125, {});
    rows[125].specialGun = 78;
    rows[125].specialGunMagazines = 5;
    return rows;
}

}  // namespace

// Being ready before any run-time initialiser, the tables can be read by other static objects.
constinit const std::array<SoldierKitInfo, kSoldierKitCount> kSoldierKits = MakeKits();
constinit const std::array<SoldierLoadoutInfo, kSoldierLoadoutCount> kSoldierLoadouts = MakeLoadouts();

// Row 118 is the last, so 119 and -1 both give row 0.
const SoldierKitInfo& SoldierKitAt(std::int32_t row) {
    return kSoldierKits[row >= 0 && row < kSoldierKitCount ? row : 0];
}

const SoldierLoadoutInfo& SoldierLoadoutAt(std::int32_t row) {
    return kSoldierLoadouts[row >= 0 && row < kSoldierLoadoutCount ? row : 0];
}
