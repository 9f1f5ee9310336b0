#include "unit/SquadTypes.h"

namespace {

constexpr std::array<SquadType, kSquadTypeCount> MakeSquadTypes() {
    std::array<SquadType, kSquadTypeCount> rows{};
    for (int row = 1; row < kSquadTypeCount; ++row) rows[row].id = row;
    rows[1] = SquadType{1, 1, 0, {600, 672}, {18, 19}};
    rows[3] = SquadType{3, 39, 0, {90, 672}, {22, 23, 24}};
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
