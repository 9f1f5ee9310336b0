#include "unit/UnitTableCheck.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

// Whether row lies in a table of count rows.
bool Within(std::int32_t row, std::size_t count) { return row >= 0 && static_cast<std::size_t>(row) < count; }

std::optional<TableFault> Missing(const char* table, std::int32_t row) { return TableFault{table, row, true}; }

std::optional<TableFault> CheckNation(const NationRow& nation) {
    if (!Within(nation.nationality, kNationalityCount)) return Missing("kNationalityNames", nation.nationality);
    for (const ServiceRecord& record : nation.services) {
        if (!Within(record.leadershipProfile, kLeadershipProfiles)) {
            return Missing("kLeadershipWeights", record.leadershipProfile);
        }
        if (!Within(record.experienceProfile, kExperienceProfiles)) {
            return Missing("kExperienceWeights", record.experienceProfile);
        }
        if (!Within(record.motivationProfile, kMotivationProfiles)) {
            return Missing("kMotivationWeights", record.motivationProfile);
        }
        if (!Within(record.fitnessProfile, kFitnessProfiles)) return Missing("kFitnessWeights", record.fitnessProfile);
        if (!Within(record.supplyProfile, kSupplyProfiles)) return Missing("kSupplyWeights", record.supplyProfile);
    }
    return std::nullopt;
}

// A team type's own columns: its row number, a code of 1 to 473 that no
// earlier row has, a known map symbol and long name, and at least one man.
std::optional<TableFault> CheckTeamType(const UnitTables& tables, std::int32_t row) {
    const TeamType& team = tables.teamTypes[static_cast<std::size_t>(row)];
    const auto fault = [row](std::string detail) { return TableFault{"kTeamTypes", row, false, std::move(detail)}; };
    if (team.id != row) return fault("id " + std::to_string(team.id));
    if (team.code < 1 || team.code > kMostTeamTypeCode) return fault("code " + std::to_string(team.code));
    for (std::int32_t earlier = 0; earlier < row; ++earlier) {
        if (tables.teamTypes[static_cast<std::size_t>(earlier)].code == team.code) {
            return fault("code " + std::to_string(team.code) + " also in row " + std::to_string(earlier));
        }
    }
    if (std::find(std::begin(kTeamTypeSymbols), std::end(kTeamTypeSymbols), team.symbol) == std::end(kTeamTypeSymbols)) {
        return fault("symbol " + std::to_string(team.symbol));
    }
    if (std::find(std::begin(kTeamTypeDesignations), std::end(kTeamTypeDesignations), team.name.longName) ==
        std::end(kTeamTypeDesignations)) {
        return fault("designation " + std::to_string(team.name.longName));
    }
    if (team.soldierKinds[0] == 0) return fault("no soldiers");
    return std::nullopt;
}

}  // namespace

std::optional<TableFault> CheckUnitTables(const UnitTables& tables) {
    for (const NationRow& nation : tables.nations) {
        if (std::optional<TableFault> fault = CheckNation(nation)) return fault;
    }
    for (std::size_t row = 0; row < tables.teamTypes.size(); ++row) {
        const TeamType& team = tables.teamTypes[row];
        if (team.code == 0) continue;
        if (std::optional<TableFault> fault = CheckTeamType(tables, static_cast<std::int32_t>(row))) return fault;
        for (const std::int32_t kind : team.soldierKinds) {
            if (kind == 0) break;
            if (!Within(kind, tables.soldierKinds.size())) return Missing("kSoldierKinds", kind);
            if (tables.soldierKinds[static_cast<std::size_t>(kind)].role == 0) {
                return TableFault{"kSoldierKinds", kind, false, {}};
            }
        }
    }
    for (const SquadType& squad : tables.squadTypes) {
        if (squad.code == 0) continue;
        for (const std::int32_t team : squad.teamTypes) {
            if (team == 0) break;
            if (!Within(team, tables.teamTypes.size())) return Missing("kTeamTypes", team);
            if (tables.teamTypes[static_cast<std::size_t>(team)].code == 0) return TableFault{"kTeamTypes", team, false, {}};
        }
    }
    for (const FormationType& formation : tables.formationTypes) {
        if (formation.storedId == 0) continue;
        if (!Within(formation.nationality, tables.nations.size())) return Missing("kNations", formation.nationality);
        for (const std::int32_t branch : formation.branches) {
            if (!Within(branch, kServiceBranchRows)) return Missing("kServiceBranches", branch);
        }
    }
    return std::nullopt;
}
