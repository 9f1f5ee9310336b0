#pragma once
// The quick battle screen's texts and the editor's file dialog
// instructions, entries of the "strings" table.
class StringTableWriter;

namespace datamaker {

bool MakeQuickBattleStrings(StringTableWriter& writer);

}  // namespace datamaker
