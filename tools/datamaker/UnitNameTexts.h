#pragma once
// The texts of the unit names in the "strings" table: the "name" entry (the
// nations', service branches' and unit types' names and the abbreviations
// that style 4 of the names uses), "ordinalnumbers" (line n - 1 is the
// ordinal word of n, for every number a formation can carry) and
// "availability" (how common a formation type is, by its dated value).
class StringTableWriter;

namespace datamaker {

// False when a line the program's tables name has no text here, or a text
// could not be written.
bool MakeUnitNameEntries(StringTableWriter& writer);

}  // namespace datamaker
