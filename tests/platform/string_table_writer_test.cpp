// The string-table writer: what it writes reads back unchanged, in the
// default language and in a translated one, and what would not read back is
// refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"

namespace {

TEST(StringTableWriter, TableReadsBackInTwoLanguages) {
    StringTableWriter writer;
    ASSERT_TRUE(writer.Comment("menu texts"));
    ASSERT_TRUE(writer.BeginEntry("main menu"));
    ASSERT_TRUE(writer.AddLine("Start"));
    ASSERT_TRUE(writer.AddTranslation("DE", "Anfang"));
    ASSERT_TRUE(writer.AddLine(""));
    ASSERT_TRUE(writer.AddLine("  Quit // now /* really */"));
    ASSERT_TRUE(writer.AddTranslation("DE", "  Ende"));
    ASSERT_TRUE(writer.AddTranslation("F", "Fin"));
    ASSERT_TRUE(writer.BeginEntry("font file code"));
    ASSERT_TRUE(writer.AddLine(""));
    ASSERT_TRUE(writer.AddTranslation("DE", "de"));
    const std::string& text = writer.Text();

    StringTable english;
    ASSERT_EQ(english.LoadText(text.data(), text.size()), 0) << text;
    StringTable german;
    german.SetLanguage(LanguageCode("DE"));
    ASSERT_EQ(german.LoadText(text.data(), text.size()), 0) << text;

    EXPECT_EQ(english.LineCount("main menu"), 3);
    EXPECT_EQ(english.Lookup("main menu", 0), "Start");
    EXPECT_EQ(english.Lookup("main menu", 1), "");
    EXPECT_EQ(english.Lookup("main menu", 2), "  Quit // now /* really */");
    EXPECT_EQ(english.Lookup("font file code", 0), "");
    EXPECT_EQ(german.Lookup("main menu", 0), "Anfang");
    EXPECT_EQ(german.Lookup("main menu", 1), "");
    EXPECT_EQ(german.Lookup("main menu", 2), "  Ende");
    EXPECT_EQ(german.Lookup("main menu", 2, true), "  Quit // now /* really */");
    EXPECT_EQ(german.Lookup("font file code", 0), "de");
}

TEST(StringTableWriter, RefusesWhatWouldNotReadBack) {
    StringTableWriter writer;
    EXPECT_FALSE(writer.AddLine("no entry yet"));
    EXPECT_FALSE(writer.BeginEntry("Capital"));
    EXPECT_FALSE(writer.BeginEntry("trailing "));
    EXPECT_FALSE(writer.BeginEntry(" leading"));
    EXPECT_FALSE(writer.BeginEntry("tab\tinside"));
    EXPECT_FALSE(writer.BeginEntry("colon:"));
    EXPECT_FALSE(writer.BeginEntry(""));
    ASSERT_TRUE(writer.BeginEntry("key_1 two"));
    EXPECT_FALSE(writer.AddTranslation("DE", "before any line"));
    EXPECT_FALSE(writer.BeginEntry("next")) << "an entry needs a line";
    EXPECT_FALSE(writer.AddLine("two\nlines"));
    EXPECT_FALSE(writer.AddLine("carriage\rreturn"));
    EXPECT_FALSE(writer.AddLine("trailing blank "));
    ASSERT_TRUE(writer.AddLine("fine"));
    EXPECT_FALSE(writer.AddTranslation("E", "the default language"));
    EXPECT_FALSE(writer.AddTranslation("de", "lower case"));
    EXPECT_FALSE(writer.AddTranslation("DEU", "three letters"));
    EXPECT_FALSE(writer.AddTranslation("", "no letters"));
    EXPECT_FALSE(writer.AddTranslation("DE", ""));
    EXPECT_FALSE(writer.AddTranslation("DE", "   "));
    EXPECT_FALSE(writer.Comment("two\nlines"));

    StringTable table;
    ASSERT_EQ(table.LoadText(writer.Text().data(), writer.Text().size()), 0) << writer.Text();
    EXPECT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.Lookup("key_1 two", 0), "fine");
}

}  // namespace
