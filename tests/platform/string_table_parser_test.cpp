// The string-table text format: what the scanner and parser accept, the
// order of the building calls, and where a syntax error stops a load.
#include <gtest/gtest.h>

#include <string>

#include "platform/StringTable.h"
#include "platform/StringTableParser.h"

namespace {

// The table as text: "key: default|translation; ..." per entry, in key
// order, lines separated by "; " (an untranslated line shows no "|").
std::string Dump(const StringTable& table) {
    std::string out;
    for (const auto& [key, entry] : table.Entries()) {
        out += key + ":";
        auto line = [&out](const TextLine& l) {
            out += " " + l.defaultText;
            if (l.hasTranslation) out += "|" + l.translation;
            out += ";";
        };
        line(entry.first);
        for (const TextLine& l : entry.further) line(l);
        out += "\n";
    }
    return out;
}

std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += lineEnd;
        else out += c;
    }
    return out;
}

struct ParseCase {
    const char* name;
    const char* text;  // "\n" stands for the line end under test
    int result;
    const char* table; // Dump() of a table of language D after loading
};

const ParseCase kCases[] = {
    {"EntryWithTranslation", "greeting\n<E>Hello there\n<D>Guten Tag\n", 0, "greeting: Hello there|Guten Tag;\n"},
    {"LinesInOrder", "k\n<E>zero\n<E>one\n<D>eins\n<E>two\n", 0, "k: zero; one|eins; two;\n"},
    {"OtherLanguagesIgnored", "k\n<E>zero\n<F>zéro\n<DE>null\n", 0, "k: zero;\n"},
    {"InnerBlanksAndKeyOnTagLine", "command keys direct   <E>Go\n", 0, "command keys direct: Go;\n"},
    {"CapitalsInKeyAreLowered", "Main Menu\n<E>Start\n", 0, "main menu: Start;\n"},
    {"EmptyDefaultText", "k\n<E>\n<E>x\n", 0, "k: ; x;\n"},
    {"EmptyDefaultTextAtLineZeroWithTranslation", "k\n<E>\n<D>leer\n", 0, "k: |leer;\n"},
    {"LeadingBlanksStayTrailingGo", "k\n<E>  two blanks \t \n<D>\t tab\t\n", 0, "k:   two blanks|\t tab;\n"},
    {"CommentMarksInTextAreText", "k\n<E>a // b /* c\n<D>d /* e */\n", 0, "k: a // b /* c|d /* e */;\n"},
    {"CommentsBetweenEntries", "// first\na\n<E>x\n/* one\nmore */ b // the key\n<E>y\n", 0, "a: x;\nb: y;\n"},
    {"CommentsInsideEntry", "k\n<E>x\n// note\n<D>ix\n/* spans\nlines */\n<E>y\n", 0, "k: x|ix; y;\n"},
    {"CommentBetweenKeyAndLine", "k /* c */ // d\n<E>x\n", 0, "k: x;\n"},
    {"UnclosedBlockCommentEndsText", "k\n<E>x\n/* never closed\n<E>y\n", 0, "k: x;\n"},
    {"EmptyText", "", 0, ""},
    {"OnlyComments", "// a\n/* b */\n", 0, ""},
    {"TagLineWithoutKeyLoadsNothing", "<E>orphan\nk\n<E>x\n", 1, ""},
    {"StrayMinusKeepsEntriesBefore", "a\n<E>x\n-\nb\n<E>y\n", 1, "a: x;\n"},
    {"StrayColonAfterKey", "a\n<E>x\nb:\n<E>y\n", 1, "a: x;\nb: ;\n"},
    {"LanguageLineWithoutText", "a\n<E>x\nb\n<E>y\n<D>\n<E>z\n", 1, "a: x;\nb: y;\n"},
    {"LanguageLineBeforeDefaultLine", "a\n<D>x\n", 1, "a: ;\n"},
    {"EnTagIsALanguageTag", "a\n<EN>x\n", 1, "a: ;\n"},
    {"LowerCaseTag", "a\n<E>x\n<d>y\n", 1, "a: x;\n"},
    {"KeyWithoutLinesGetsEmptyLine", "a\nb\n<E>y\n", 1, "a: ;\n"},
    {"KeyAtEnd", "a\n<E>x\nb\n", 1, "a: x;\nb: ;\n"},
    {"TabInsideKey", "a\tb\n<E>x\n", 1, "a: ;\n"},
    {"LastLineWithoutLineEnd", "a\n<E>x\n<E>y", 1, "a: x;\n"},
    {"TagWithThreeLetters", "a\n<E>x\n<DEU>y\n", 1, "a: x;\n"},
    {"ByteAbove127OutsideText", "a\n<E>x\n\xe9\n", 1, "a: x;\n"},
    {"FirstDefinitionWins", "a\n<E>first\na\n<E>second\n", 0, "a: first;\n"},
};

class ParseCaseTest : public ::testing::TestWithParam<std::tuple<ParseCase, const char*>> {};

TEST_P(ParseCaseTest, LoadsTheSameWithEveryLineEnd) {
    const ParseCase& c = std::get<0>(GetParam());
    const std::string text = WithLineEnds(c.text, std::get<1>(GetParam()));
    StringTable table;
    table.SetLanguage(LanguageCode("D"));
    EXPECT_EQ(table.LoadText(text.data(), text.size()), c.result);
    EXPECT_EQ(Dump(table), c.table);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCaseTest,
    ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values("\n", "\r", "\r\n")),
    [](const auto& info) {
        const std::string ends = std::get<1>(info.param);
        const char* suffix = ends == "\n" ? "Lf" : ends == "\r" ? "Cr" : "CrLf";
        return std::string(std::get<0>(info.param).name) + suffix;
    });

TEST(StringTableParser, MixedLineEndsInOneFile) {
    const std::string text = "a\r<E>x\r\n<D>ix\n// c\rb\n\r<E>y\r";
    StringTable table;
    table.SetLanguage(LanguageCode("D"));
    EXPECT_EQ(table.LoadText(text.data(), text.size()), 0);
    EXPECT_EQ(Dump(table), "a: x|ix;\nb: y;\n");
}

TEST(StringTableParser, ZeroBytesInTextStayText) {
    const std::string text("a\n<E>x\0y\n", 9);
    StringTable table;
    EXPECT_EQ(table.LoadText(text.data(), text.size()), 0);
    EXPECT_EQ(table.Lookup("a", 0), std::string("x\0y", 3));
}

TEST(StringTableParser, NullBufferIsAnEmptyText) {
    StringTable table;
    EXPECT_EQ(ParseTextBuffer(nullptr, 10, table), kTextParseAccepted);
    EXPECT_TRUE(table.Entries().empty());
}

TEST(StringTableParser, ManyEntriesAndLinesParseWithoutLimit) {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "key " + std::to_string(i) + "\n";
        for (int j = 0; j < 10; ++j) text += "<E>line\n<D>zeile\n";
    }
    StringTable table;
    EXPECT_EQ(table.LoadText(text.data(), text.size()), kTextParseAccepted);
    EXPECT_EQ(table.Entries().size(), 2000u);
    EXPECT_EQ(table.LineCount("key 1999"), 10);
}

}  // namespace
