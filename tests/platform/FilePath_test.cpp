#include "platform/FilePath.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FilePathAssign, AppendPutsOneBackslashBetweenNonEmptyParts) {
    FilePath path;
    path.Assign("data", true, true);
    EXPECT_EQ(path.path, "data");
    EXPECT_TRUE(path.isFolder);
    path.Assign("sounds", true, false);
    EXPECT_EQ(path.path, "data\\sounds");
    EXPECT_FALSE(path.isFolder);
    path.Assign("", true, false);
    EXPECT_EQ(path.path, "data\\sounds");
    path.Assign("other", false, true);
    EXPECT_EQ(path.path, "other");
    EXPECT_TRUE(path.isFolder);
}

TEST(FilePathExtension, Cases) {
    struct Case { const char* path; bool folder; bool ok; const char ext[3]; };
    const Case cases[] = {
        {"Sounds\\Shot.WAV", false, true, {'w', 'a', 'v'}},
        {"Sounds\\Shot", false, false, {}},
        {"data.x\\folder", true, false, {}},
        {"a.b\\c.Tx", false, true, {'t', 'x', '\0'}},
        {"c.", false, true, {'\0', '\0', '\0'}},
        {"c.\xC4Z1", false, true, {'\xC4', 'z', '1'}},  // bytes from 128 up stay
        {"archive.tar.GZIP", false, true, {'g', 'z', 'i'}},
    };
    for (const Case& c : cases) {
        FilePath path(c.path, c.folder);
        char ext[3] = {'#', '#', '#'};
        EXPECT_EQ(path.Extension(ext), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(std::memcmp(ext, c.ext, 3), 0) << c.path;
        }
    }
}

TEST(FilePathFileName, WithAndWithoutExtension) {
    FilePath path("a\\b\\c.txt");
    EXPECT_EQ(path.FileName(false), "c");
    EXPECT_EQ(path.FileName(true), "c.txt");
    EXPECT_EQ(FilePath("plain.name.bmp").FileName(false), "plain.name");
    EXPECT_EQ(FilePath("noext").FileName(false), "noext");
}

TEST(FilePathSetExtension, Cases) {
    struct Case { const char* path; const char* letters; const char* expected; };
    const Case cases[] = {
        {"a.b\\c", "bmp", "a.b\\c.bmp"},
        {"c.txt", nullptr, "c"},
        {"c.txt", "bmp", "c.bmp"},
        {"a.b\\c", nullptr, "a.b\\c"},
        {"x\\y.tar.gz", "tgz", "x\\y.tar.tgz"},
    };
    for (const Case& c : cases) {
        std::string text = c.path;
        SetExtension(text, c.letters);
        EXPECT_EQ(text, c.expected) << c.path;
    }
}

TEST(FilePathNames, ValidFileNames) {
    EXPECT_TRUE(IsValidFileName("my battle 1"));
    EXPECT_TRUE(IsValidFileName(""));
    for (const char* bad : {"a?b", "a\\b", "a/b", "c:", "x*", "q\"", "<", ">", "|"}) {
        EXPECT_FALSE(IsValidFileName(bad)) << bad;
    }
    EXPECT_EQ(ConcatStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatText("ab", "cd"), "abcd");
}

TEST(FilePathLess, Order) {
    auto less = [](const char* a, const char* b) { return FilePath::Less(FilePath(a), FilePath(b)); };
    EXPECT_TRUE(less("a\\z", "a b"));  // backslash before blank
    EXPECT_FALSE(less("a b", "a\\z"));
    EXPECT_FALSE(less("DATA\\X.BMP", "data\\x.bmp"));  // equal without regard to case
    EXPECT_FALSE(less("data\\x.bmp", "DATA\\X.BMP"));
    EXPECT_TRUE(less("abc", "abcd"));  // a prefix is less
    EXPECT_FALSE(less("abc", "abc"));
    EXPECT_TRUE(less("\xE9t\xE9", "a"));  // bytes from 128 up sort first
    EXPECT_TRUE(less("Apple", "banana"));
}
