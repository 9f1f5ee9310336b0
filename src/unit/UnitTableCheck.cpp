/*
 * Walks the units' tables and stops at the first fault, so one run reports one problem.
 * CheckUnitTables is the entry: nations come first, then team, squad and formation types, and last
 * the search for a formation that holds itself. For a used row of the three type tables it runs
 * the row's own check before it follows the row numbers into other tables. Everything is read
 * through the UnitTables views and nothing in them is changed; the marks and the path of the loop
 * search are local to that search.
 */
#include "unit/UnitTableCheck.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Whether row lies in a table of count rows.
bool Within(std::int32_t row, std::size_t count) { return row >= 0 && static_cast<std::size_t>(row) < count; }

// The row reported is the number that was asked for, not the row that asked. A squad type naming
// team type 900 in a table of 500 rows gives "kTeamTypes", 900 and true, where true marks a row
// outside its table.
std::optional<TableFault> Missing(const char* table, std::int32_t row) { return TableFault{table, row, true}; }

// No nation row counts as unused, so each one must pass. The limits here are constants, not sizes
// of the views, so the nations of a fixture are held to the same profile counts as the program's
// own.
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
    // Unlike Missing, this names the row under test itself: the row exists (hence false) and the
    // detail says which column is wrong.
    const auto fault = [row](std::string detail) { return TableFault{"kTeamTypes", row, false, std::move(detail)}; };
    if (team.id != row) return fault("id " + std::to_string(team.id));
    // The caller skips rows with code 0, so the lower bound catches negative codes.
    if (team.code < 1 || team.code > kMostTeamTypeCode) return fault("code " + std::to_string(team.code));
    // Only earlier rows are searched, so of two rows with one code the later is reported: code 12
    // in rows 3 and 9 gives row 9 with "code 12 also in row 3". Unused rows cannot match, since
    // their code is 0 and this one is at least 1.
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
    // Zero ends the list of soldier kinds, so a zero in the first slot means a team without men.
    if (team.soldierKinds[0] == 0) return fault("no soldiers");
    return std::nullopt;
}

// A squad type's own columns: its row number, a code of 1 to 74 that no
// earlier row has, a known map symbol and designation, and two or three
// teams.
constexpr std::int32_t kMostSquadTypeCode = 74;
constexpr std::int32_t kSquadTypeSymbols[] = {0, 1, 2, 4, 12};
constexpr std::int32_t kSquadTypeDesignations[] = {186, 628, 672};
// The row indexes the view before any test, so the caller must pass one that lies in the table.
std::optional<TableFault> CheckSquadType(const UnitTables& tables, std::int32_t row) {
    const SquadType& squad = tables.squadTypes[static_cast<std::size_t>(row)];
    const auto fault = [row](std::string detail) { return TableFault{"kSquadTypes", row, false, std::move(detail)}; };
    if (squad.id != row) return fault("id " + std::to_string(squad.id));
    if (squad.code < 1 || squad.code > kMostSquadTypeCode) return fault("code " + std::to_string(squad.code));
    for (std::int32_t earlier = 0; earlier < row; ++earlier) {
        if (tables.squadTypes[static_cast<std::size_t>(earlier)].code == squad.code) {
            return fault("code " + std::to_string(squad.code) + " also in row " + std::to_string(earlier));
        }
    }
    if (std::find(std::begin(kSquadTypeSymbols), std::end(kSquadTypeSymbols), squad.symbol) ==
        std::end(kSquadTypeSymbols)) {
        return fault("symbol " + std::to_string(squad.symbol));
    }
    if (std::find(std::begin(kSquadTypeDesignations), std::end(kSquadTypeDesignations), squad.name.longName) ==
        std::end(kSquadTypeDesignations)) {
        return fault("designation " + std::to_string(squad.name.longName));
    }
    // Counts the teams before the first zero, then insists that only zeros follow. Entries 5, 0, 7
    // stop the count at 1, and the 7 behind the gap is refused; readers that stop at the first
    // zero, as CheckUnitTables does, would miss it.
    std::int32_t teams = 0;
    while (teams < kSquadTypeTeams && squad.teamTypes[teams] != 0) ++teams;
    for (std::int32_t after = teams; after < kSquadTypeTeams; ++after) {
        if (squad.teamTypes[after] != 0) return fault("a team after the list's end");
    }
    // Only the lower limit needs a test, because the count above cannot pass kSquadTypeTeams.
    if (teams < 2) return fault(std::to_string(teams) + " teams");
    return std::nullopt;
}

// The kinds of composition entry that the checks below tell apart. Any kind from 1 to 10 is
// accepted, but the type of a kind not named here is not looked up.
constexpr std::int32_t kGroupElementKind = 1;
constexpr std::int32_t kFormationElementKind = 2;
constexpr std::int32_t kSquadElementKind = 5;
constexpr std::int32_t kTeamElementKind = 6;
constexpr std::int32_t kLastElementKind = 10;

// A formation type's own columns: its row number, a stored id no earlier
// row has, an echelon class of a real formation (3 to 6) or a placeholder
// (0), a short and a long name for a real formation, composition entries of
// known kinds, and availability values that name lines of "availability".
std::optional<TableFault> CheckFormationType(const UnitTables& tables, std::int32_t row) {
    const FormationType& type = tables.formationTypes[static_cast<std::size_t>(row)];
    const auto fault = [row](std::string detail) {
        return TableFault{"kFormationTypes", row, false, std::move(detail)};
    };
    if (type.index != row) return fault("index " + std::to_string(type.index));
    // Rows with stored id 0 are unused and never reach this check, so they cannot clash with one
    // another or with this row.
    for (std::int32_t earlier = 0; earlier < row; ++earlier) {
        if (tables.formationTypes[static_cast<std::size_t>(earlier)].storedId == type.storedId) {
            return fault("stored id " + std::to_string(type.storedId) + " also in row " + std::to_string(earlier));
        }
    }
    // A placeholder (class 0) may go without names; a real formation needs both the short and the
    // long one.
    const bool real = type.echelonClass >= kFirstEchelonClass && type.echelonClass <= kLastEchelonClass;
    if (!real && type.echelonClass != 0) return fault("echelon class " + std::to_string(type.echelonClass));
    if (real && (type.name.shortName == 0 || type.name.longName == 0)) return fault("no name");
    for (const FormationElement& element : type.composition) {
        // An entry with count 0 is empty and its kind is ignored. A negative count is refused
        // whatever the kind, so the later tests for a count other than 0 mean a positive one in a
        // used row.
        if (element.count < 0 || (element.count > 0 && (element.kind < kGroupElementKind ||
                                                         element.kind > kLastElementKind))) {
            return fault("element kind " + std::to_string(element.kind));
        }
    }
    // Both dated entries must name a line, and 0 is a valid line here, not a sign for "none".
    for (const DatedEntry* entry : {&type.availability.entry, &type.availability.keyed}) {
        if (entry->value < 0 || entry->value >= kAvailabilityLines) {
            return fault("availability " + std::to_string(entry->value));
        }
    }
    return std::nullopt;
}

// The formations an entry stands for: a formation its row, a group every
// row of that group (the date picks one of them).
template <typename Visit>
void ForEachSubformation(const UnitTables& tables, const FormationElement& element, Visit visit) {
    if (element.count <= 0) return;
    if (element.kind == kFormationElementKind) {
        // A type outside the table is passed over rather than reported, which keeps the visitor's
        // own indexing in range; CheckUnitTables reports such a type for used rows.
        if (Within(element.type, tables.formationTypes.size())) visit(element.type);
    } else if (element.kind == kGroupElementKind) {
        for (std::size_t row = 0; row < tables.formationTypes.size(); ++row) {
            const FormationType& type = tables.formationTypes[row];
            // Unused rows are left out of a group, so a blank row whose category happens to match
            // does not count as a member.
            if (type.storedId != 0 && type.category == element.type) visit(static_cast<std::int32_t>(row));
        }
    }
}

// A formation that holds itself, directly or further down, would make a
// force tree without end: the first row found on such a loop.
std::optional<TableFault> FindCompositionLoop(const UnitTables& tables) {
    // A depth-first walk with its own stack instead of recursion. kNew rows are not reached yet,
    // kOnPath rows are on the path from the start to the current row, and kDone rows have had all
    // their entries walked without meeting a loop. Meeting a kOnPath row again closes a loop;
    // meeting a kDone row is harmless, as two formations may share a part.
    enum class Mark : std::uint8_t { kNew, kOnPath, kDone };
    const std::size_t count = tables.formationTypes.size();
    std::vector<Mark> marks(count, Mark::kNew);
    struct Step {
        std::int32_t row;
        int element;
    };
    // Each step remembers its row and the next entry to walk, so the walk can resume there once a
    // row below it is finished.
    std::vector<Step> path;
    for (std::size_t start = 0; start < count; ++start) {
        if (marks[start] != Mark::kNew) continue;
        path.push_back({static_cast<std::int32_t>(start), 0});
        marks[start] = Mark::kOnPath;
        while (!path.empty()) {
            Step& step = path.back();
            const FormationType& type = tables.formationTypes[static_cast<std::size_t>(step.row)];
            // All entries are walked, so the row leaves the path. Marking it kDone means it is
            // never pushed again, which bounds the walk even when many formations share it.
            if (step.element >= kFormationElements) {
                marks[static_cast<std::size_t>(step.row)] = Mark::kDone;
                path.pop_back();
                continue;
            }
            const FormationElement& element = type.composition[step.element++];
            std::optional<std::int32_t> looped;
            std::vector<std::int32_t> next;
            // With row 3 holding row 5 and row 5 holding a group that includes row 3, the walk
            // from 3 pushes 5, meets 3 still on the path and reports row 3.
            ForEachSubformation(tables, element, [&](std::int32_t row) {
                const Mark mark = marks[static_cast<std::size_t>(row)];
                if (mark == Mark::kOnPath && !looped) looped = row;
                if (mark == Mark::kNew) next.push_back(row);
            });
            if (looped) return TableFault{"kFormationTypes", *looped, false, "holds itself"};
            // One new row at a time; the entry is walked again for the rest.
            if (!next.empty()) {
                // Steps back so that this entry is visited again when the new row is done. A group
                // of rows 7 and 8 pushes 7 first, then 8 on the second visit, and goes on at the
                // third, when neither is new. The step back must come before push_back, which may
                // move the vector's storage and leave the step reference dangling.
                --step.element;
                marks[static_cast<std::size_t>(next.front())] = Mark::kOnPath;
                path.push_back({next.front(), 0});
            }
        }
    }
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
            // The row exists but names no role, so the fault carries false and an empty detail.
            if (tables.soldierKinds[static_cast<std::size_t>(kind)].role == 0) {
                return TableFault{"kSoldierKinds", kind, false, {}};
            }
        }
    }
    for (std::size_t row = 0; row < tables.squadTypes.size(); ++row) {
        const SquadType& squad = tables.squadTypes[row];
        if (squad.code == 0) continue;
        if (std::optional<TableFault> fault = CheckSquadType(tables, static_cast<std::int32_t>(row))) return fault;
        for (const std::int32_t team : squad.teamTypes) {
            if (team == 0) break;
            if (!Within(team, tables.teamTypes.size())) return Missing("kTeamTypes", team);
            // A team type without a code is an unused row, and a squad may not be built from one.
            if (tables.teamTypes[static_cast<std::size_t>(team)].code == 0) return TableFault{"kTeamTypes", team, false, {}};
        }
    }
    for (std::size_t row = 0; row < tables.formationTypes.size(); ++row) {
        const FormationType& formation = tables.formationTypes[row];
        if (formation.storedId == 0) continue;
        if (std::optional<TableFault> fault = CheckFormationType(tables, static_cast<std::int32_t>(row))) return fault;
        if (!Within(formation.nationality, tables.nations.size())) return Missing("kNations", formation.nationality);
        // Every branch slot is checked, with no end mark: a 0 is looked up like any other row.
        for (const std::int32_t branch : formation.branches) {
            if (!Within(branch, kServiceBranchRows)) return Missing("kServiceBranches", branch);
        }
        for (const FormationElement& element : formation.composition) {
            // For formations, squads and teams only the range is tested here, not whether the row
            // named is in use.
            if (element.count != 0 && element.kind == kFormationElementKind &&
                !Within(element.type, tables.formationTypes.size())) {
                return Missing("kFormationTypes", element.type);
            }
            // The squads and teams it is made of are rows of their tables
            // (rows not filled yet are named by the fixed rows).
            if (element.count != 0 && element.kind == kSquadElementKind &&
                !Within(element.type, tables.squadTypes.size())) {
                return Missing("kSquadTypes", element.type);
            }
            if (element.count != 0 && element.kind == kTeamElementKind &&
                !Within(element.type, tables.teamTypes.size())) {
                return Missing("kTeamTypes", element.type);
            }
        }
    }
    // Searches the whole formation table again, now for loops, and its answer is the final result.
    return FindCompositionLoop(tables);
}
