// The display size file and the start-up choice of the display mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempBaseFolder.h"
#include "app/DisplayMode.h"
#include "os/OsFakeBackend.h"

namespace {

class DisplayModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDisplayState();
        SetDisplaySizeFolder(folder.ProgramPath());
    }
    void TearDown() override {
        SetDisplaySizeFolder(std::string());
        ResetDisplayState();
    }
    void WriteSizeFile(const std::string& text) { folder.WriteFile(kDisplaySizeFileName, text); }
    std::string SizeFileText() { return folder.ReadFile(kDisplaySizeFileName); }

    TempBaseFolder folder;
    OsFakeBackend fake;
};

struct ReadCase {
    const char* text;
    std::int32_t width, height, frequency;
};

TEST_F(DisplayModeTest, ReadsTheThreeNumbersWithTheirMinimums) {
    const ReadCase cases[] = {
        {"1280 1024 85", 1280, 1024, 85},
        {"   1280\r\n1024\t85", 1280, 1024, 85},  // blanks, CR LF and a tab are skipped
        {"800 600 0", 0, 0, 0},                   // below the minimum: automatic
        {"1024 767 60", 1024, 0, 60},
        {"-1 768 0", 0, 0, 768},                  // the minus ends the first number and is consumed
        {"1280x1024", 1280, 1024, 0},             // any other byte ends a number
        {"1600", 1600, 0, 0},                     // missing numbers read as 0
        {"", 0, 0, 0},
        {"abc", 0, 0, 0},
        {"99999999999 768 60", 1215752191, 768, 60},  // too many digits wrap, never overflow
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        gDisplayRequest = DisplayRequest{7, 7, 7};
        WriteSizeFile(c.text);
        ReadDisplaySizeFile();
        EXPECT_EQ(gDisplayRequest.width, c.width);
        EXPECT_EQ(gDisplayRequest.height, c.height);
        EXPECT_EQ(gDisplayRequest.frequency, c.frequency);
    }
}

TEST_F(DisplayModeTest, AMissingFileKeepsTheRequest) {
    gDisplayRequest = DisplayRequest{1280, 1024, 60};
    ReadDisplaySizeFile();
    EXPECT_EQ(gDisplayRequest.width, 1280);
    EXPECT_EQ(gDisplayRequest.frequency, 60);
}

TEST_F(DisplayModeTest, WritesThreeNumbersWithSingleBlanksAndNoLineEnd) {
    WriteSizeFile("a much longer text that must not survive the rewrite\r\n");
    gDisplayRequest = DisplayRequest{1280, 1024, 85};
    WriteDisplaySizeFile();
    EXPECT_EQ(SizeFileText(), "1280 1024 85");
}

TEST_F(DisplayModeTest, NoFileKeepsAUsableDesktopAndWritesZeros) {
    fake.desktop = {1280, 1024, 32, 60};
    fake.modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 60}};
    EXPECT_FALSE(ChooseDisplayMode());
    EXPECT_TRUE(fake.applied.empty());
    WriteDisplaySizeFile();
    EXPECT_EQ(SizeFileText(), "0 0 0");
}

TEST_F(DisplayModeTest, SizesBelowTheMinimumRequestNothing) {
    WriteSizeFile("800 600 0");
    fake.modes = {{800, 600, 32, 60}, {1024, 768, 32, 60}};
    EXPECT_FALSE(ChooseDisplayMode());
    EXPECT_TRUE(fake.applied.empty());
    WriteDisplaySizeFile();
    EXPECT_EQ(SizeFileText(), "0 0 0");
}

TEST_F(DisplayModeTest, AFrequencyAloneMakesASpecificRequest) {
    WriteSizeFile("1280 1024 85");
    fake.desktop = {1280, 1024, 32, 60};
    fake.modes = {{1024, 768, 32, 85}, {1280, 1024, 16, 85}, {1280, 1024, 32, 75},
                  {1280, 1024, 32, 85}, {1280, 1024, 32, 100}};
    EXPECT_TRUE(ChooseDisplayMode());
    ASSERT_EQ(fake.applied.size(), 1u);
    EXPECT_EQ(fake.applied[0], (OsDisplayMode{1280, 1024, 32, 85}));
    EXPECT_EQ(gGameMode, (OsDisplayMode{1280, 1024, 32, 85}));
}

TEST_F(DisplayModeTest, AModeTheDisplayRefusesIsPassedOver) {
    WriteSizeFile("1280 1024 85");
    fake.modes = {{1280, 1024, 32, 85}, {1280, 1024, 32, 100}};
    fake.accepts = [](const OsDisplayMode& m, bool withFrequency) {
        EXPECT_TRUE(withFrequency);
        return m.frequency != 85;
    };
    EXPECT_TRUE(ChooseDisplayMode());
    ASSERT_EQ(fake.applied.size(), 1u);
    EXPECT_EQ(fake.applied[0].frequency, 100);
}

TEST_F(DisplayModeTest, AnUnmetFrequencyKeepsAUsableDesktop) {
    WriteSizeFile("-1 768 0");
    fake.modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 75}};
    EXPECT_FALSE(ChooseDisplayMode());
    EXPECT_TRUE(fake.applied.empty());
    WriteDisplaySizeFile();
    EXPECT_EQ(SizeFileText(), "0 0 768");
}

TEST_F(DisplayModeTest, ASixteenBitDesktopGetsTheFirstUsableMode) {
    fake.desktop = {1280, 1024, 16, 60};
    fake.modes = {{800, 600, 32, 60}, {1024, 768, 16, 60}, {1280, 1024, 16, 60}, {1024, 768, 32, 60},
                  {1280, 1024, 32, 60}};
    fake.accepts = [](const OsDisplayMode&, bool withFrequency) { return !withFrequency; };
    EXPECT_TRUE(ChooseDisplayMode());
    ASSERT_EQ(fake.applied.size(), 1u);
    EXPECT_EQ(fake.applied[0], (OsDisplayMode{1024, 768, 32, 60}));
}

TEST_F(DisplayModeTest, ARequestNoModeMeetsFallsBackToTheDesktop) {
    WriteSizeFile("1600 1200 0");
    fake.desktop = {1280, 1024, 32, 60};
    fake.modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 60}};
    EXPECT_FALSE(ChooseDisplayMode());
    EXPECT_TRUE(fake.applied.empty());
    EXPECT_EQ(gDisplayRequest.width, 1600);
}

TEST_F(DisplayModeTest, ARequestForTheDesktopSizeIsNoRequest) {
    WriteSizeFile("1280 1024 0");
    fake.desktop = {1280, 1024, 32, 60};
    fake.modes = {{1280, 1024, 32, 60}};
    EXPECT_FALSE(ChooseDisplayMode());
    EXPECT_TRUE(fake.applied.empty());
}

TEST_F(DisplayModeTest, AnUnreadableDesktopReadsNoFile) {
    WriteSizeFile("1280 1024 85");
    fake.desktopReadable = false;
    EXPECT_FALSE(ChooseDisplayMode());
    EXPECT_EQ(gDisplayRequest.width, 0);
    EXPECT_TRUE(fake.applied.empty());
}

TEST_F(DisplayModeTest, ATooSmallScreenShowsTheRequirement) {
    struct Case {
        OsDisplayMode screen;
        bool usable;
    };
    const Case cases[] = {
        {{1024, 768, 32, 60}, true},
        {{1920, 1080, 32, 60}, true},
        {{1023, 768, 32, 60}, false},
        {{1024, 767, 32, 60}, false},
        {{1280, 1024, 16, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width);
        fake.desktop = c.screen;
        fake.shownMessages.clear();
        EXPECT_EQ(CheckDesktopDisplay(), c.usable);
        if (c.usable) {
            EXPECT_TRUE(fake.shownMessages.empty());
        } else {
            ASSERT_EQ(fake.shownMessages.size(), 1u);
            EXPECT_EQ(fake.shownMessages[0], "Could not initialize graphics display. REQUIRED: 1024 x 768, 32-bit color.");
        }
    }
}

TEST_F(DisplayModeTest, UsableModesAreThirtyTwoBitAndAtLeastTheMinimum) {
    EXPECT_TRUE(IsUsableDisplayMode({1024, 768, 32, 0}));
    EXPECT_FALSE(IsUsableDisplayMode({1024, 768, 24, 0}));
    EXPECT_FALSE(IsUsableDisplayMode({1024, 700, 32, 0}));
    EXPECT_FALSE(IsUsableDisplayMode({1000, 768, 32, 0}));
}

}  // namespace
