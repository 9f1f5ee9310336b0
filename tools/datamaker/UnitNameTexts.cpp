/*
 * Writes three entries of a string table in which a text is found by the position of its line, so
 * most of the work is keeping positions right. The name texts are held as a sparse map from line
 * number to text, joined with the role names, checked against the lines the program uses, and then
 * written densely with empty lines in the gaps. The ordinals are computed, and the availability
 * words come from a fixed array. All of it goes to one writer in a fixed order, and the first
 * failure ends the work.
 */
#include "UnitNameTexts.h"

#include "RoleNameTexts.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>

#include "platform/StringTableWriter.h"
#include "unit/FormationTypes.h"
#include "unit/UnitNames.h"

namespace datamaker {

namespace {

// The texts of the "name" lines, by line. Lines no table names stay empty.
const std::map<std::int32_t, const char*>& NameTexts() {
    // The keys are line numbers and may stand in any order here, since the map sorts them. A
    // number listed twice would keep just one of its texts without any message, so search for a
    // number before adding it.
    static const std::map<std::int32_t, const char*> kTexts = {
        // The nations.
        {0, "Afghanistan"},
        {1, "United States"},
        {2, "Arab forces"},
        {3, "United Kingdom"},
        {4, "Russia"},
        // The service branches.
        {278, "Infantry"},
        {468, "Mechanized Infantry"},
        {83, "Armoured Infantry"},
        {681, "Stryker"},
        {257, "Heavy Infantry"},
        {581, "Republican Guard"},
        {73, "Armor"},
        {79, "Armour"},
        {661, "Special Forces"},
        {213, "Fighter"},
        {170, "Combatant"},
        {662, "Specialist"},
        {85, "Artillery"},
        {44, "Air"},
        {223, "Fortification"},
        // The region the scenarios are set in (the editor's region list).
        {693, "Lower River Valley"},
        // The types' short names.
        {90, "Weapons"},
        {113, "Assault"},
        {252, "Fire"},
        {523, "Command"},
        {600, "Rifle"},
        {763, "Vehicle"},
        {792, "Machine Gun"},
        {793, "Antitank"},
        {794, "Mortar"},
        // The short names of the project's own formation types
        // (unit/FormationTypes.cpp).
        {820, "Light Infantry"},
        {821, "Garrison"},
        // The long names, each followed by its abbreviation where it has one.
        {121, "Battalion"},
        {122, "Bn"},
        {123, "Brigade"},
        {124, "Bde"},
        {177, "Company"},
        {178, "Coy"},
        {179, "Crew"},
        {205, "Division"},
        {206, "Div"},
        {236, "Group"},
        {237, "Grp"},
        {557, "Platoon"},
        {558, "Plt"},
        {579, "Regiment"},
        {580, "Regt"},
        {628, "Section"},
        {629, "Sect"},
        {672, "Squad"},
        {673, "Sqd"},
        {674, "Troop"},
        {675, "Tp"},
        {724, "Team"},
        {725, "Tm"},
        {740, "Detachment"},
        {741, "Det"},
        // The vehicle types' designations, variants, qualifiers and classes
        // (vehicle/VehicleTypeRows.cpp).
        {770, "Heavy tank"},
        {771, "Mark 3"},
        {772, "Tank"},
        {773, "Tk"},
        {774, "Wheeled carrier"},
        {775, "Mark 1"},
        {776, "Armoured carrier"},
        {777, "APC"},
        {778, "Armoured truck"},
        {779, "six-wheel"},
        {780, "Truck"},
        {781, "Trk"},
        {782, "Medium tank"},
        {783, "Model M"},
        {784, "Tracked carrier"},
        {785, "Model P"},
        {786, "missile"},
        {787, "Pickup"},
        {788, "Bunker"},
        {789, "machine gun"},
        {790, "Emplacement"},
        {791, "Empl"},
    };
    return kTexts;
}

// The largest number a formation node carries.
constexpr int kMostNumber = 255;

// The last digit picks the ending, except where the last two digits are 11 to 13. So 21 gives
// "21st" and 102 gives "102nd", but 111 has 11 as its last two digits and gives "111th".
std::string Ordinal(int n) {
    const int lastTwo = n % 100;
    const char* ending = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
            case 1: ending = "st"; break;
            case 2: ending = "nd"; break;
            case 3: ending = "rd"; break;
            default: break;
        }
    }
    return std::to_string(n) + ending;
}

bool MakeNameEntry(StringTableWriter& writer) {
    // A copy, because the role names are added to it while the shared table stays constant.
    std::map<std::int32_t, std::string> texts(NameTexts().begin(), NameTexts().end());
    AddRoleNameTexts(texts);
    // This check comes before the entry is begun, so a missing text is reported by its line number
    // and nothing of the entry is written.
    for (const std::int32_t line : UsedNameLines()) {
        if (texts.count(line) == 0) {
            std::fprintf(stderr, "datamaker: no text for line %d of \"name\"\n", static_cast<int>(line));
            return false;
        }
    }
    if (!writer.BeginEntry("name")) return false;
    const std::int32_t last = texts.rbegin()->first;
    for (std::int32_t line = 0; line <= last; ++line) {
        const auto at = texts.find(line);
        if (!writer.AddLine(at != texts.end() ? at->second.c_str() : "")) return false;
    }
    return true;
}

bool MakeOrdinalEntry(StringTableWriter& writer) {
    if (!writer.BeginEntry("ordinalnumbers")) return false;
    for (int n = 1; n <= kMostNumber; ++n) {
        if (!writer.AddLine(Ordinal(n))) return false;
    }
    return true;
}

// Line v names a dated availability value v.
bool MakeAvailabilityEntry(StringTableWriter& writer) {
    // The order is the meaning: value 0 reads "Not available" and value 10 "Abundant". The
    // assertion below catches a wrong count but not two words that have changed places.
    static constexpr const char* kLines[] = {"Not available", "Very rare", "Rare",     "Scarce",
                                             "Uncommon",      "Limited",   "Available", "Common",
                                             "Standard",      "Widespread", "Abundant"};
    static_assert(std::size(kLines) == kAvailabilityLines, "every availability value names a line");
    if (!writer.BeginEntry("availability")) return false;
    for (const char* line : kLines) {
        if (!writer.AddLine(line)) return false;
    }
    return true;
}

}  // namespace

// Once ok is false the later calls are skipped, so nothing more is sent to the writer after a
// failure.
bool MakeUnitNameEntries(StringTableWriter& writer) {
    bool ok = writer.Comment("The names of nations, service branches and unit types, and the unit numbers.");
    ok = ok && MakeNameEntry(writer);
    ok = ok && MakeOrdinalEntry(writer);
    ok = ok && MakeAvailabilityEntry(writer);
    return ok;
}

}  // namespace datamaker
