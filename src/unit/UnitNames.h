#pragma once
// The display names of teams, squads and formations: built from the name
// record of their type, their number, an optional custom name and the
// naming customs of their nation's service branch (letters for companies,
// digits or ordinal words for numbers; unit/Nationalities.h).
//
// Texts come from the environment's string table: the record's indexes are
// lines of the "name" key, ordinal words lines of "ordinalnumbers" (line
// n - 1 for n). Without an environment every text is empty.
//
// Styles, as the interface asks for them:
//   0  short and long name and the suffix ("Rifle Squad 2"), the order of
//      the two names reversed for a language that reverses words;
//   1  the short name and the suffix;
//   2  the numbered name ("2nd Squad"); number 0 names the type alone;
//   3  the numbered name;
//   4  the numbered name with the abbreviated long name of the twelve
//      names that have one (the next line of "name");
//   5  the numbered name, then the short name and suffix in parentheses;
//      number 0 as style 0.
// A custom name replaces the numbered name of styles 2 to 5.
#include <cstdint>
#include <string>
#include <vector>

// Inside each row of kTeamTypes, kSquadTypes and kFormationTypes.
struct UnitNameRecord {
    std::int32_t shortName = 0;    // line of "name"
    std::int32_t longName = 0;     // line of "name"
    std::int16_t number = 0;       // shown in the suffix when not 0
    std::uint8_t letter = 0;       // shown in the suffix when not 0
    std::int32_t bracketName = 0;  // line of "name" shown in brackets, 0 none
};

// The unit kinds of the name builder: 1 teams, 2 squads; formations pass
// their echelon class (3 to 6; 0 for placeholders).
inline constexpr std::int32_t kTeamNameKind = 1;
inline constexpr std::int32_t kSquadNameKind = 2;

// The long name line that style 4 uses in place of line (the twelve lines
// with an abbreviation give the next line; every other line itself).
std::int32_t AbbreviatedNameLine(std::int32_t line);

// Appends the name of a unit of the record to text. letters numbers the
// unit by letters (teams named after their squad); customName empty is
// none.
void BuildUnitName(const UnitNameRecord& record, std::string& text, std::int32_t kind, std::int32_t style,
                   std::int32_t number, bool letters, const std::string& customName, std::int32_t nation,
                   std::int32_t serviceBranch);
// The numbered name: the custom name alone when there is one; else for a
// number other than 0 the number (AppendUnitNumber; letters, or a company
// of a branch that letters its companies) and the long name; else the long
// name alone for kinds below 3, the short and long name for formations.
void BuildNumberedName(const UnitNameRecord& record, std::string& text, std::int32_t kind, std::int32_t number,
                       const std::string& customName, const std::string& longName, bool letters,
                       std::int32_t nation, std::int32_t serviceBranch);
// The number n: with letters the letter of code 64 + n ("A" for 1); else in
// decimal when the branch writes digits; else the ordinal word of line n - 1.
void AppendUnitNumber(std::string& text, std::int32_t number, bool letters, std::int32_t nation,
                      std::int32_t serviceBranch);
// Nothing when all three are 0; else a blank, the number in decimal (when
// not 0), the letter (when not 0) and "[" the bracket line "]" (when not 0).
void AppendUnitSuffix(std::string& text, std::int32_t number, std::int32_t letter, std::int32_t bracketName);

// The names of a row of the type tables (a row outside a table names with
// an empty record). A team named after its squad passes afterSquad, which
// letters its number.
void BuildTeamName(std::int32_t teamType, std::string& text, std::int32_t style, std::int32_t number,
                   const std::string& customName, bool afterSquad, std::int32_t nation, std::int32_t serviceBranch);
void BuildSquadName(std::int32_t squadType, std::string& text, std::int32_t style, std::int32_t number,
                    const std::string& customName, std::int32_t nation, std::int32_t serviceBranch);
// The formation type's echelon class is the kind.
void BuildFormationName(std::int32_t formationType, std::string& text, std::int32_t style, std::int32_t number,
                        const std::string& customName, std::int32_t nation, std::int32_t serviceBranch);

// Every line of "name" that the program's tables name, in rising order,
// each once: the nations' and service branches' names and the name records
// of the team, squad and formation types (with the abbreviations of style
// 4), and the regions' names. The data maker writes a text for each.
std::vector<std::int32_t> UsedNameLines();
