#pragma once
// The string tables of the data set: "strings", "hotkeys" and one table of
// soldier names per nationality. Each function writes one table's text.
#include <string>
#include <vector>

class StringTableWriter;

namespace datamaker {

// Writes one entry: its key, then its lines in order. False when the
// writer refused either.
bool TextEntry(StringTableWriter& writer, const char* key, const std::vector<const char*>& lines);

// False when a text could not be written (a fault in the texts, which the
// caller reports).
bool MakeStringsTable(StringTableWriter& writer);
bool MakeHotkeysTable(StringTableWriter& writer);
// The game view's entries of the strings table ("mousetext").
bool MakeGameViewStrings(StringTableWriter& writer);
// The nationality words of the soldier-name tables, in the game's order.
const std::vector<std::string>& NameTableNationalities();
bool MakeSoldierNamesTable(const std::string& nationality, StringTableWriter& writer);

}  // namespace datamaker
