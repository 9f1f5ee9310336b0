#include "unit/TeamTypes.h"

#include <array>

namespace {

constexpr std::array<TeamType, kTeamTypeCount> MakeTeamTypes() {
    std::array<TeamType, kTeamTypeCount> rows{};
    for (int row = 1; row < kTeamTypeCount; ++row) rows[row].id = row;
    rows[1] = TeamType{1, 1, 10, {252, 724}, {1, 59}};
    rows[3] = TeamType{3, 2, 0, {523, 724}, {3, 7}};
    rows[456] = TeamType{456, 198, 0, {763, 179}, {560, 562}};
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
