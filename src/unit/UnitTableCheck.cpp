#include "unit/UnitTableCheck.h"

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

}  // namespace

std::optional<TableFault> CheckUnitTables(const UnitTables& tables) {
    for (const NationRow& nation : tables.nations) {
        if (std::optional<TableFault> fault = CheckNation(nation)) return fault;
    }
    for (const TeamType& team : tables.teamTypes) {
        if (team.code == 0) continue;
        for (const std::int32_t kind : team.soldierKinds) {
            if (kind == 0) break;
            if (!Within(kind, tables.soldierKindCount)) return Missing("kSoldierKinds", kind);
        }
    }
    for (const SquadType& squad : tables.squadTypes) {
        if (squad.code == 0) continue;
        for (const std::int32_t team : squad.teamTypes) {
            if (team == 0) break;
            if (!Within(team, tables.teamTypes.size())) return Missing("kTeamTypes", team);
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
