/*
 * Builds display names by appending to the caller's string; nothing here clears that string, so
 * text already in it stays in front. The three type-specific builders fetch a name record from
 * their table and hand it to BuildUnitName, which picks a layout by style. The numbered layouts
 * pass through BuildNumberedName and on to AppendUnitNumber, while the suffix is added separately.
 * Each word comes from the environment's string table at the time of the call, so no text is
 * cached. UsedNameLines walks the same tables without building names, so a new source of name
 * lines has to be added there too.
 */
#include "unit/UnitNames.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "battle/BattleHost.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "turns/MissionParameters.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "unit/SquadTypes.h"
#include "unit/TeamTypes.h"

namespace {

constexpr std::int32_t kCompanyEchelon = 5;
constexpr std::int32_t kFirstFormationKind = 3;

// The long names with an abbreviation, and the line of each abbreviation.
constexpr std::pair<std::int32_t, std::int32_t> kAbbreviations[] = {
    {121, 122}, {123, 124}, {177, 178}, {205, 206}, {236, 237}, {557, 558},
    {579, 580}, {628, 629}, {672, 673}, {674, 675}, {724, 725}, {740, 741},
};

std::string Line(std::string_view key, std::int32_t line) {
    if (gEnvironment == nullptr) return std::string();
    return gEnvironment->Strings().Lookup(key, line);
}

std::string NameLine(std::int32_t line) { return Line("name", line); }

bool LanguageReversesWords() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->LanguageReversesWords();
}

}  // namespace

// None of the abbreviated lines is itself a full line in the table, so a second call changes
// nothing: 121 gives 122, and 122 gives 122.
std::int32_t AbbreviatedNameLine(std::int32_t line) {
    for (const auto& [full, abbreviated] : kAbbreviations) {
        if (full == line) return abbreviated;
    }
    return line;
}

void AppendUnitNumber(std::string& text, std::int32_t number, bool letters, std::int32_t nation,
                      std::int32_t serviceBranch) {
    // The letters flag wins over the branch's digits setting. Capital letters come out for 1 to 26
    // only: 3 gives code 67, "C".
    if (letters) {
        text += static_cast<char>(64 + number);
    } else if (NationServiceRecord(nation, serviceBranch).digits != 0) {
        text += std::to_string(number);
    } else {
        text += Line("ordinalnumbers", number - 1);
    }
}

void AppendUnitSuffix(std::string& text, std::int32_t number, std::int32_t letter, std::int32_t bracketName) {
    // Tested before the blank is added, so that a name without a suffix does not end in a blank.
    if (number == 0 && letter == 0 && bracketName == 0) return;
    text += ' ';
    // The parts follow each other without blanks: number 2 and letter 65 give " 2A", and a bracket
    // name would join directly after the "A".
    if (number != 0) text += std::to_string(number);
    if (letter != 0) text += static_cast<char>(letter);
    if (bracketName != 0) text += "[" + NameLine(bracketName) + "]";
}

void BuildNumberedName(const UnitNameRecord& record, std::string& text, std::int32_t kind, std::int32_t number,
                       const std::string& customName, const std::string& longName, bool letters,
                       std::int32_t nation, std::int32_t serviceBranch) {
    // A custom name stands in for both the number and the long name, so neither is added after it.
    if (!customName.empty()) {
        text += customName;
    } else if (number != 0) {
        // The branch's own lettering counts for kind 5 alone; teams and squads get letters only
        // through the flag.
        const bool lettered =
            letters || (kind == kCompanyEchelon && NationServiceRecord(nation, serviceBranch).lettersForEchelon5 != 0);
        AppendUnitNumber(text, number, lettered, nation, serviceBranch);
        text += ' ';
        text += longName;
    } else if (kind < kFirstFormationKind) {
        text += longName;
    } else {
        text += NameLine(record.shortName);
        text += ' ';
        text += longName;
    }
}

void BuildUnitName(const UnitNameRecord& record, std::string& text, std::int32_t kind, std::int32_t style,
                   std::int32_t number, bool letters, const std::string& customName, std::int32_t nation,
                   std::int32_t serviceBranch) {
    // Resolved once here, so the branches below need not know about abbreviations.
    const std::int32_t longLine = style == 4 ? AbbreviatedNameLine(record.longName) : record.longName;
    const std::string longName = NameLine(longLine);
    // Writes to text at the moment it is called, so each branch calls it only after the names that
    // belong in front of it.
    const auto suffix = [&] { AppendUnitSuffix(text, record.number, record.letter, record.bracketName); };
    if (style == 1) {
        text += NameLine(record.shortName);
        suffix();
    } else if (style == 2 && number == 0) {
        // Passing kind 0 in place of the real kind takes a formation to the long-name-only branch.
        // Under style 3 the same formation without a number would get its short and long name.
        BuildNumberedName(record, text, 0, number, customName, longName, letters, nation, serviceBranch);
    } else if (style >= 2 && style <= 4) {
        BuildNumberedName(record, text, kind, number, customName, longName, letters, nation, serviceBranch);
    } else if (style == 5 && number != 0) {
        // The parentheses follow a custom name as well, so the type of a renamed unit can still be
        // read.
        BuildNumberedName(record, text, kind, number, customName, longName, letters, nation, serviceBranch);
        text += " (";
        text += NameLine(record.shortName);
        suffix();
        text += ')';
    } else {
        // Style 5 without a number lands here, as does a style outside 0 to 5. The custom name
        // plays no part in this layout.
        const std::string shortName = NameLine(record.shortName);
        if (LanguageReversesWords()) {
            text += longName + ' ' + shortName;
        } else {
            text += shortName + ' ' + longName;
        }
        suffix();
    }
}

void BuildTeamName(std::int32_t teamType, std::string& text, std::int32_t style, std::int32_t number,
                   const std::string& customName, bool afterSquad, std::int32_t nation, std::int32_t serviceBranch) {
    // The range test comes before the table access, so a type such as -1 yields the empty record
    // instead of an index.
    const UnitNameRecord record = teamType >= 0 && teamType < kTeamTypeCount ? kTeamTypes[teamType].name : UnitNameRecord{};
    BuildUnitName(record, text, kTeamNameKind, style, number, afterSquad, customName, nation, serviceBranch);
}

void BuildSquadName(std::int32_t squadType, std::string& text, std::int32_t style, std::int32_t number,
                    const std::string& customName, std::int32_t nation, std::int32_t serviceBranch) {
    const UnitNameRecord record =
        squadType >= 0 && squadType < kSquadTypeCount ? kSquadTypes[squadType].name : UnitNameRecord{};
    BuildUnitName(record, text, kSquadNameKind, style, number, false, customName, nation, serviceBranch);
}

void BuildFormationName(std::int32_t formationType, std::string& text, std::int32_t style, std::int32_t number,
                        const std::string& customName, std::int32_t nation, std::int32_t serviceBranch) {
    const bool known = formationType >= 0 && formationType < kFormationTypeCount;
    const UnitNameRecord record = known ? kFormationTypes[formationType].name : UnitNameRecord{};
    // An unknown type gets kind 0, which is below the first formation kind, so its unnumbered name
    // is built like a team's.
    const std::int32_t kind = known ? kFormationTypes[formationType].echelonClass : 0;
    BuildUnitName(record, text, kind, style, number, false, customName, nation, serviceBranch);
}

std::vector<std::int32_t> UsedNameLines() {
    std::vector<std::int32_t> lines;
    for (const NationRow& nation : kNations) lines.push_back(nation.nameText);
    for (const ServiceBranchInfo& branch : kServiceBranches) {
        // Rows with number 0 are passed over, like the type rows below whose code or storedId is
        // 0.
        if (branch.row != 0) lines.push_back(branch.nameText);
    }
    // A long name without an abbreviation is pushed twice here, since AbbreviatedNameLine returns
    // it unchanged; the clean-up at the end drops the second copy.
    const auto add = [&lines](const UnitNameRecord& record) {
        for (const std::int32_t line : {record.shortName, record.longName, AbbreviatedNameLine(record.longName),
                                        record.bracketName}) {
            if (line != 0) lines.push_back(line);
        }
    };
    for (const TeamType& type : kTeamTypes) {
        if (type.code != 0) add(type.name);
    }
    for (const SquadType& type : kSquadTypes) {
        if (type.code != 0) add(type.name);
    }
    for (const FormationType& type : kFormationTypes) {
        if (type.storedId != 0) add(type.name);
    }
    for (const RegionRow& region : kRegionRows) lines.push_back(region.nameLine);
    // The sort has to come first, because std::unique removes only equal neighbours.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}
