// The string table: language choice, lookups with the three-blank fallback,
// and the rules for building entries across loads.
#include <gtest/gtest.h>

#include <string>

#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {

void Load(StringTable& table, const std::string& text) {
    ASSERT_EQ(table.LoadText(text.data(), text.size()), 0) << text;
}

TEST(LanguageCode, PacksOneOrTwoLetters) {
    EXPECT_EQ(LanguageCode(""), 0);
    EXPECT_EQ(LanguageCode("E"), 0x4500);
    EXPECT_EQ(LanguageCode("DE"), 0x4445);
    EXPECT_EQ(LanguageCode("DEU"), 0x4445);
    EXPECT_EQ(DefaultLanguageCode(), 0x4500);
}

TEST(StringTable, StartsInTheDefaultLanguageAndZeroMeansDefault) {
    StringTable table;
    EXPECT_EQ(table.Language(), 0x4500);
    table.SetLanguage(0x4445);
    EXPECT_EQ(table.Language(), 0x4445);
    table.SetLanguage(0);
    EXPECT_EQ(table.Language(), 0x4500);
}

class TwoLineTable : public ::testing::Test {
protected:
    void SetUp() override { Load(table, "two lines\n<E>first\n<E>second\n"); }
    StringTable table;
};

TEST_F(TwoLineTable, MissingKeyNegativeLineAndLineBeyondAnswerThreeBlanks) {
    EXPECT_EQ(table.Lookup("no such key", 0), "   ");
    EXPECT_EQ(table.Lookup("two lines", -1), "   ");
    EXPECT_EQ(table.Lookup("two lines", 2), "   ");
    EXPECT_EQ(table.Lookup("two lines", 3), "   ");
    EXPECT_EQ(table.Lookup("two lines", 0), "first");
    EXPECT_EQ(table.Lookup("two lines", 1), "second");
    EXPECT_EQ(table.LineCount("two lines"), 2);
    EXPECT_EQ(table.LineCount("no such key"), 0);
}

TEST_F(TwoLineTable, KeysAreLookedUpExactly) {
    EXPECT_EQ(table.Lookup("Two lines", 0), "   ");
    EXPECT_EQ(table.Lookup("two lines ", 0), "   ");
}

struct LanguageCase {
    std::uint16_t language;
    bool wantDefault;
    const char* expected;
};

class TranslatedLine : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TranslatedLine, ChoosesByLanguageAndWantDefault) {
    StringTable table;
    table.SetLanguage(GetParam().language);
    Load(table, "k\n<E>Yes\n<DE>Ja\n<F>Oui\n");
    EXPECT_EQ(table.Lookup("k", 0, GetParam().wantDefault), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedLine,
                         ::testing::Values(LanguageCase{0x4445, false, "Ja"}, LanguageCase{0x4445, true, "Yes"},
                                           LanguageCase{0x4600, false, "Oui"}, LanguageCase{0x4400, false, "Yes"},
                                           LanguageCase{0x4500, false, "Yes"}));

TEST(StringTable, LoadWithoutAnEnvironmentLeavesTheTable) {
    ASSERT_EQ(gEnvironment, nullptr);
    StringTable table;
    Load(table, "k\n<E>kept\n");
    EXPECT_FALSE(table.Load("strings"));
    EXPECT_EQ(table.Lookup("k", 0), "kept");
}

TEST(StringTable, LineCountOfFiveLines) {
    StringTable table;
    Load(table, "k\n<E>0\n<E>1\n<E>2\n<E>3\n<E>4\n");
    EXPECT_EQ(table.LineCount("k"), 5);
    EXPECT_EQ(table.Lookup("k", 4), "4");
}

TEST(StringTable, FirstLoadedDefinitionWinsAcrossLoads) {
    StringTable table;
    Load(table, "shared\n<E>from the first file\nonly first\n<E>a\n");
    Load(table, "shared\n<E>from the second file\nonly second\n<E>b\n");
    EXPECT_EQ(table.Lookup("shared", 0), "from the first file");
    EXPECT_EQ(table.Lookup("only first", 0), "a");
    EXPECT_EQ(table.Lookup("only second", 0), "b");
    // The last key stays in progress after a load; it was committed already.
    EXPECT_EQ(table.KeyInProgress(), "only second");
}

TEST(StringTable, SyntaxErrorKeepsTheLinesReadSoFar) {
    StringTable table;
    const std::string text = "k\n<E>zero\n<E>one\n<D>\n<E>two\n";
    EXPECT_EQ(table.LoadText(text.data(), text.size()), 1);
    EXPECT_EQ(table.LineCount("k"), 2);
    EXPECT_EQ(table.Lookup("k", 1), "one");
}

TEST(StringTable, BuildingOperationsDirectly) {
    StringTable table;
    table.SetLanguage(LanguageCode("DE"));
    table.BeginEntry("Key With Tail \t ");
    table.AddLine("", "zero\r\n", 0);
    table.AddLine("<DE>", "null \t", 0);
    table.AddLine("", "one", 1);
    table.AddLine("<FR>", "un", 1);
    table.CommitEntry();
    EXPECT_EQ(table.Lookup("key with tail", 0), "null");
    EXPECT_EQ(table.Lookup("key with tail", 0, true), "zero");
    EXPECT_EQ(table.Lookup("key with tail", 1), "one");
    // A commit with nothing begun adds nothing.
    table.CommitEntry();
    EXPECT_EQ(table.Entries().size(), 1u);
}

}  // namespace
