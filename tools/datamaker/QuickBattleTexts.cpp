/*
 * Writes the texts of the quick battle screen and the editor's file dialogs through the caller's
 * writer, as a fixed run of comments and entries. Each step runs only while ok still holds, so the
 * first failed write skips the rest and the result is false. Items count from 0, so the order
 * inside each list carries meaning.
 */
#include "QuickBattleTexts.h"

#include "TextTables.h"
#include "platform/StringTableWriter.h"

namespace datamaker {

bool MakeQuickBattleStrings(StringTableWriter& writer) {
    bool ok = writer.Comment("The quick battle screen: its title, the any item, the side rows' labels (2 to 6 and");
    ok = ok && writer.Comment("12), the two any-nation-of-a-side items, the mixed-branch item, the side headers.");
    ok = ok && TextEntry(writer, "quick battle screen",
                         {"Quick Battle", "Any", "Nation:", "Service branch:", "Composition:", "Equipment:",
                          "Force adjustment:", "Any nation of the first side", "Any nation of the second side",
                          "Mixed branches", "First side", "Second side", "Fitness:"});
    ok = ok && TextEntry(writer, "quick battle type", {"Meeting engagement", "Attack", "Defence", "Probe"});
    ok = ok && writer.Comment("Compositions by force class: foot, then 1 to 3 alone, then each with foot troops.");
    // Force class k from 1 to 3 has its text with foot troops at item k + 3: armour is item 2
    // alone and item 5 with infantry.
    ok = ok && TextEntry(writer, "qbformationtype",
                         {"Infantry", "Mechanised", "Armoured", "Special", "Infantry and mechanised",
                          "Infantry and armour", "Infantry and special"});
    ok = ok && TextEntry(writer, "equipmentquality", {"Poor", "Worn", "Standard", "Good", "Excellent"});
    ok = ok && TextEntry(writer, "fitness", {"Unfit", "Fit", "Very fit"});
    ok = ok && writer.Comment("The first side's forces against the second's, item 6 even.");
    // Item i reads (i - 6) * 10 percent: item 2 is -40%, item 9 is +30%.
    ok = ok && TextEntry(writer, "qb force adjustment",
                         {"-60%", "-50%", "-40%", "-30%", "-20%", "-10%", "Even", "+10%", "+20%", "+30%", "+40%",
                          "+50%", "+60%"});
    ok = ok && writer.Comment("The editor's file dialogs: 1 any export, 2 a text and 3 a picture to import.");
    ok = ok && TextEntry(writer, "editorfiledialoginstructions",
                         {"Choose a file.", "Choose the folder and type the name of the file to write.",
                          "Choose the text file to import.", "Choose the picture to import."});
    return ok;
}

}  // namespace datamaker
