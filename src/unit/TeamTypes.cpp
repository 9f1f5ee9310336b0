#include "unit/TeamTypes.h"

#include <array>

#include "soldier/Soldier.h"

namespace {

constexpr std::array<TeamType, kTeamTypeCount> MakeTeamTypes() {
    std::array<TeamType, kTeamTypeCount> rows{};
    for (int row = 1; row < kTeamTypeCount; ++row) rows[row].id = row;
    // Rows whose values are fixed by files already written.
    rows[1] = TeamType{1, 1, 10, {252, 724}, {1, 59}};
    rows[3] = TeamType{3, 2, 0, {523, 724}, {3, 7}};
    rows[456] = TeamType{456, 198, 0, {763, 179}, {560, 562}};
    // The project's own types, blue. The rifle squad's two teams: a rifle
    // team (leader, rifleman, machine gunner, grenadier) and a fire team
    // (assistant leader, rifleman, machine gunner, antitank).
    rows[18] = TeamType{18, 18, 0, {600, 724}, {1, 3, 4, 5}};
    rows[19] = TeamType{19, 19, 0, {252, 724}, {7, 3, 4, 6}};
    // The weapons squad's teams: command (leader, rifleman), machine gun
    // (gunner, rifleman as his number two) and mortar (gunner, loader).
    rows[22] = TeamType{22, 22, 10, {523, 724}, {2, 3}};
    rows[23] = TeamType{23, 23, 1, {kMachineGunNameLine, 724}, {4, 3}};
    rows[24] = TeamType{24, 24, 0, {kMortarNameLine, 724}, {8, 9}};
    // Standing alone: an antitank team and a vehicle crew (commander,
    // gunner, driver).
    rows[25] = TeamType{25, 25, 4, {kAntitankNameLine, 724}, {6, 3}};
    rows[26] = TeamType{26, 26, 0, {763, 179}, {10, 11, 12}};
    // Red. The assault section's two teams: an assault team (leader,
    // machine gunner, two riflemen) and an antitank team (antitank,
    // rifleman).
    rows[409] = TeamType{409, 409, 0, {113, 724}, {560, 550, 551, 561}};
    rows[410] = TeamType{410, 410, 4, {kAntitankNameLine, 724}, {552, 551}};
    // Red support: machine gun, mortar, command.
    rows[411] = TeamType{411, 411, 1, {kMachineGunNameLine, 724}, {550, 561}};
    rows[412] = TeamType{412, 412, 0, {kMortarNameLine, 724}, {553, 554}};
    rows[413] = TeamType{413, 413, 10, {523, 724}, {560, 561}};
    return rows;
}

}  // namespace

constinit const std::array<TeamType, kTeamTypeCount> kTeamTypes = MakeTeamTypes();

std::int32_t FindTeamTypeByCode(std::int32_t code) {
    for (int row = 0; row < kTeamTypeCount; ++row) {
        if (kTeamTypes[row].code == code) return row;
    }
    return 1;
}

std::int32_t TeamTypeCode(std::int32_t row) {
    if (row < 0 || row >= kTeamTypeCount) return 0;
    return kTeamTypes[row].code;
}

std::int32_t TeamTypeHeadcount(std::int32_t row) {
    if (row < 0 || row >= kTeamTypeCount) return 0;
    std::int32_t count = 0;
    while (count < kTeamTypeSlots && kTeamTypes[row].soldierKinds[count] != 0) ++count;
    return count;
}

std::int32_t TeamTypeCrewWeaponCount(std::int32_t row, std::int32_t unitSystem) {
    const std::int32_t count = TeamTypeHeadcount(row);
    std::int32_t crew = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (SoldierKindHasCrewWeapon(kTeamTypes[row].soldierKinds[i], unitSystem)) ++crew;
    }
    return crew;
}
