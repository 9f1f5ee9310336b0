#include "RoleNameTexts.h"

#include "soldier/SoldierRoles.h"

namespace datamaker {

void AddRoleNameTexts(std::map<std::int32_t, std::string>& texts) {
    for (std::int32_t row = 1; row < kSoldierRoleCount; ++row) {
        const SoldierRole& role = kSoldierRoles[row];
        // Two roles may share a line ("soldier" and "extra"): the first
        // keeps it, as does a text of the unit names already there.
        if (role.name[0] != '\0') texts.emplace(role.textIndex, role.name);
    }
}

}  // namespace datamaker
