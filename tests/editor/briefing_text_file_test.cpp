// A side's briefing texts as a text file: how the reader splits the bytes
// into six sections, the exact bytes written, and what a written file reads
// back as.
#include <gtest/gtest.h>

#include <string>

#include "editor/BriefingTextFile.h"

namespace {

BriefingTexts Parse(const std::string& bytes) {
    return ParseBriefingTextFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(BriefingTextFile, TheReaderSplitsSectionsAtCarets) {
    struct Case {
        const char* what;
        std::string file;
        BriefingTexts texts;
    };
    const Case cases[] = {
        {"a run of carets is one separator", "a^^^b", {"a", "b", "", "", "", ""}},
        {"white space after a caret is skipped", "one\r\n\r\n^ \t\r\n^\n two", {"one\r\n\r\n", "two", "", "", "", ""}},
        {"fewer than five separators leave the rest empty", "1^2^3", {"1", "2", "3", "", "", ""}},
        {"a caret in the sixth section ends the reading", "1^2^3^4^5^6^7^8", {"1", "2", "3", "4", "5", "6"}},
        {"control bytes but TAB, LF and CR are dropped", std::string("a\x01\tb\x1f\nc\r\0d^e\x7f", 13),
         {"a\tb\nc\rd", "e\x7f", "", "", "", ""}},
        {"bytes from 128 up are kept", "caf\xe9^\x80", {"caf\xe9", "\x80", "", "", "", ""}},
        {"leading white space of the first section stays", "  x", {"  x", "", "", "", "", ""}},
        {"a file that ends while separators are skipped", "a^\r\n\r\n", {"a", "", "", "", "", ""}},
        {"an empty file", "", {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.file), c.texts);
    }
}

TEST(BriefingTextFile, SixTextsAreWrittenWithTheNineByteSeparator) {
    const BriefingTexts texts = {"Sit", "Mis", "Exe", "Sup", "Cmd", "Not"};
    const std::string sep = "\r\n\r\n^\r\n\r\n";
    EXPECT_EQ(BriefingTextFileBytes(texts), "Sit" + sep + "Mis" + sep + "Exe" + sep + "Sup" + sep + "Cmd" + sep + "Not");
    EXPECT_EQ(BriefingTextFileBytes(BriefingTexts{}), sep + sep + sep + sep + sep) << "empty texts: the separators alone";
}

TEST(BriefingTextFile, WrittenTextsReadBackWithTheSeparatorsFirstHalf) {
    const BriefingTexts texts = {"Situation", "  Mission", "Execution\r\n", "Support", "Command", "Notes"};
    const std::string file = BriefingTextFileBytes(texts);
    const BriefingTexts back = Parse(file);
    const BriefingTexts expected = {"Situation\r\n\r\n", "Mission\r\n\r\n", "Execution\r\n\r\n\r\n",
                                    "Support\r\n\r\n",   "Command\r\n\r\n", "Notes"};
    EXPECT_EQ(back, expected) << "white space at the start of texts 2 to 6 is lost";

    // An empty last text: the file ends with the separator's blank lines,
    // which add nothing to text 5.
    const BriefingTexts lastEmpty = {"a", "b", "c", "d", "e", ""};
    const BriefingTexts lastBack = Parse(BriefingTextFileBytes(lastEmpty));
    EXPECT_EQ(lastBack[4], "e\r\n\r\n");
    EXPECT_EQ(lastBack[5], "");

    // A caret inside a text splits it: the format has no escape.
    const BriefingTexts caret = {"x^y", "", "", "", "", ""};
    EXPECT_EQ(Parse(BriefingTextFileBytes(caret))[1], "y\r\n\r\n");
}

}  // namespace
