#include "unit/SquadTypes.h"

namespace {

constexpr std::array<SquadType, kSquadTypeCount> MakeSquadTypes() {
    std::array<SquadType, kSquadTypeCount> rows{};
    for (int row = 1; row < kSquadTypeCount; ++row) rows[row].id = row;
    // Blue. The rifle squad: a rifle team and a fire team, which bound
    // past each other.
    rows[1] = SquadType{1, 1, 0, {600, 672}, {18, 19}};
    // The weapons squad: command, machine gun and mortar teams (only the
    // mortar is crew-served).
    rows[3] = SquadType{3, 39, 0, {90, 672}, {22, 23, 24}};
    // The mortar section: two mortar teams. Two crew-served weapons fight
    // apart: it breaks up into its teams at its first update.
    rows[4] = SquadType{4, 4, 0, {794, 628}, {24, 24}};
    // Red. The assault section: an assault team and its antitank team.
    rows[66] = SquadType{66, 63, 4, {113, 628}, {409, 410}};
    return rows;
}

}  // namespace

constinit const std::array<SquadType, kSquadTypeCount> kSquadTypes = MakeSquadTypes();

std::int32_t FindSquadTypeByCode(std::int32_t code) {
    for (int row = 0; row < kSquadTypeCount; ++row) {
        if (kSquadTypes[row].code == code) return row;
    }
    return 1;
}

std::int32_t SquadTypeCode(std::int32_t row) {
    if (row < 0 || row >= kSquadTypeCount) return 0;
    return kSquadTypes[row].code;
}

std::int32_t SquadTypeTeamCount(std::int32_t row) {
    if (row < 0 || row >= kSquadTypeCount) return 0;
    std::int32_t count = 0;
    while (count < kSquadTypeTeams && kSquadTypes[row].teamTypes[count] != 0) ++count;
    return count;
}
