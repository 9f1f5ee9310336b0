#pragma once
// The editor's drop-down lists of choices and the calendar they use.
//
// A choice list's entries are the given strings, else the lines of the key,
// else the numbers first to last. Reversed, the list shows them from the
// last to the first, so a stored value v stands as item (count - 1 - v),
// count being the items shown; the extra item ("editor unit popups" line 8)
// stands for the value equal to the entry count and comes first in a
// reversed list, last otherwise. Every item sends the same command,
// commandBase + valueOffset (nothing for a command base of 0).
#include <cstdint>
#include <string>
#include <vector>

class DropDownList;
class Widget;

struct ChoiceListSpec {
    bool reversed = false;
    std::int32_t valueOffset = 0;
    std::int32_t commandBase = 0;
    // The stored value shown.
    std::int32_t selected = 0;
    std::string key;
    std::int32_t firstNumber = 0;
    std::int32_t lastNumber = 0;
    // A label line of "editor unit popups" left of the list; below 0 none.
    std::int32_t labelLine = -1;
    bool extraItem = false;
    // Entries in place of the key's lines or the numbers (not owned).
    const std::vector<std::string>* strings = nullptr;
};

// The list in parent at (x, y - 1) over a popup 205 wide (124 with a label),
// the value selected without sending; the label, when asked, 20 high at y,
// as wide as its text and 10 more, ending where the list begins.
DropDownList* BuildChoiceList(const ChoiceListSpec& spec, Widget* parent, int x, int y);

// The days of a month (0 to 11) of a year of the Gregorian calendar.
std::int32_t DaysInMonth(std::int32_t month, std::int32_t year);
