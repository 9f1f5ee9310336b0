// Windows-1252 and UTF-8 at the host boundary.
#include <gtest/gtest.h>

#include "os/OsText.h"

namespace {

TEST(OsTextTest, ConvertsBetweenUtf8AndTheCodePage) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xE9"},                // e acute
        {"\xE2\x82\xAC", "\x80"},                   // euro sign
        {"\xE2\x80\x9C" "q" "\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
        {"\xC3\xBF", "\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp1252);
        EXPECT_EQ(OsUtf8ToCp1252(c.utf8), c.cp1252);
        EXPECT_EQ(OsCp1252ToUtf8(c.cp1252), c.utf8);
    }
}

// The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code
// page: a file name holding one must come back from the host unchanged, or a
// file the program wrote could not be opened again under its listed name.
TEST(OsTextTest, UnassignedCodePageBytesSurviveTheRoundTrip) {
    for (const char* text : {"a\x81", "\x8D", "x\x8Fy", "\x90", "\x9D\x9D"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(OsUtf8ToCp1252(OsCp1252ToUtf8(text)), text);
    }
    // Every byte of the code page makes the round trip.
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(OsUtf8ToCp1252(OsCp1252ToUtf8(all)), all);
}

TEST(OsTextTest, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(OsUtf8ToCp1252("\xE4\xB8\xAD"), "?");          // a CJK character
    EXPECT_EQ(OsUtf8ToCp1252("\xF0\x9F\x98\x80x"), "?x");     // outside the BMP
    EXPECT_EQ(OsUtf8ToCp1252("a\xC3"), "a?");                // cut short
    EXPECT_EQ(OsUtf8ToCp1252("\xC3(b"), "?(b");              // bad continuation
    EXPECT_EQ(OsUtf8ToCp1252("\xFF\xFE"), "??");
}

}  // namespace
