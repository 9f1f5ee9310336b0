// The data maker's front-end data as the program reads it: the menu's
// labels, the cursor pictures with their transparent surround, the pictures
// of the menu, the file dialog and the briefing, and the texts of the file
// dialog, its warnings and the briefing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DetailDistance.h"
#include "app/QualityLevel.h"
#include "app/ui/ImageButtons.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "frontend/ContentModules.h"
#include "gfx/Image.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "support/ApplicationTestRig.h"
#include "unit/Nationalities.h"

namespace {

class FrontEndDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rig = new ApplicationTestRig();
        made = rig->MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker");
        rig->StartEnvironment();
        app = new Application();
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
        delete rig;
        rig = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(made); }

    static ApplicationTestRig* rig;
    static Application* app;
    static bool made;
};

ApplicationTestRig* FrontEndDataTest::rig = nullptr;
Application* FrontEndDataTest::app = nullptr;
bool FrontEndDataTest::made = false;

void CollectButtons(Widget* widget, std::vector<ImageButton*>& out) {
    for (Widget* child : widget->Children()) {
        if (child->Closing()) continue;
        if (auto* button = dynamic_cast<ImageButton*>(child)) out.push_back(button);
        CollectButtons(child, out);
    }
}

TEST_F(FrontEndDataTest, TheMenuButtonsCarryTheEightLabelsAndTheirPictures) {
    std::vector<ImageButton*> buttons;
    CollectButtons(rig->environment->Root(), buttons);
    ASSERT_EQ(buttons.size(), 8u);
    const char* labels[8] = {"New Battle", "Quick Battle", "Campaign", "Load Game", "Join Network Game", "Options",
                             "Scenario Editor", "Exit"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->ButtonLook::Label(), labels[i]);
        EXPECT_GT(buttons[i]->Width(), 100);  // the real picture, not the 2 x 2 stand-in
    }
}

TEST_F(FrontEndDataTest, CursorsAreThirtyTwoPixelPicturesWithATransparentSurround) {
    for (int i = 0; i < Application::kCursorImageCount; ++i) {
        SCOPED_TRACE(i);
        const Image* cursor = app->cursorImages[i];
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->Width(), 32);
        EXPECT_EQ(cursor->Height(), 32);
        EXPECT_NE(cursor->AlphaMode(), 0);
        EXPECT_EQ(cursor->PixelAt(31, 31) >> 24, 0u);  // a corner away from the drawing
    }
    // The hot spots lie on the drawing: the arrow's tip, the sign's middle.
    EXPECT_NE(app->cursorImages[0]->PixelAt(1, 20) >> 24, 0u);
    EXPECT_NE(app->cursorImages[8]->PixelAt(16, 15) >> 24, 0u);
}

TEST_F(FrontEndDataTest, ThePicturesTheScreensReadExistAtTheirSizes) {
    const struct {
        std::string name;
        int width, height;
    } pictures[] = {
        {"splash background", 1024, 768}, {"vrax title", 512, 64},          {"demo splash", 1024, 768},
        {"demo exit", 1024, 768},         {"module icon vrax", 80, 80},     {gContentModules[1].icon, 80, 80},
        {gContentModules[2].icon, 80, 80}, {"file dialog window", 824, 618}, {"file save name", 519, 40},
        {"file folder icon", 16, 16},     {"file ok button", 64, 24},       {"file cancel button down", 64, 24},
        {"file folder button", 32, 32},   {"file triangle up button", 36, 216},
        {"file triangle down button rollover", 36, 216}, {"force choice screen background", 640, 405},
        {"action progress view background", 411, 70},    {"action progress view bar", 395, 16},
        {"briefing background", 1024, 756},
        {"load game screen background", 1024, 768}, {"load game screen selector ring", 10, 10},
        {"module light", 20, 20},
        {"enviro village", 31, 30}, {"enviro river", 31, 30}, {"time dawn", 31, 30}, {"time night", 31, 30},
        {"scenario size tiny", 31, 30}, {"scenario size huge", 31, 30}, {"battle blue attack", 31, 30},
        {"load progress screen background", 1024, 768}, {"load progress screen red bar", 580, 6},
        {"network join screen background", 550, 225}, {"network join connecting screen background", 480, 150},
        {"network host screen background", 700, 400}, {"main options screen background", 1024, 768},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        auto image = Image::FromResource(rig->environment->Resources(), p.name, 0);
        EXPECT_EQ(image->Width(), p.width);
        EXPECT_EQ(image->Height(), p.height);
    }
}

TEST_F(FrontEndDataTest, TheTextsOfTheFileDialogAndItsWarnings) {
    const StringTable& strings = rig->environment->Strings();
    EXPECT_EQ(strings.LineCount("splash screen"), 8);
    EXPECT_EQ(strings.LineCount("filedialog"), 3);
    EXPECT_EQ(strings.LineCount("editorwarnings"), 4);
    // The two sides, then both (the editor's intel list).
    EXPECT_EQ(strings.LineCount("force names"), 3);
    EXPECT_EQ(strings.LineCount("choose force screen"), 1);
    EXPECT_EQ(strings.LineCount("action progress view"), 1);
    EXPECT_EQ(strings.Lookup("filedialog", 0), "File name:");
    // The briefing's title, six headings and two swap buttons; the page
    // buttons' captions.
    EXPECT_EQ(strings.LineCount("briefing"), 12);
    EXPECT_FALSE(strings.Lookup("briefing", 7).empty());
    EXPECT_FALSE(strings.Lookup("briefing", 11).empty());
    EXPECT_EQ(strings.LineCount("mission_briefing_defaults"), 6);
}

TEST_F(FrontEndDataTest, TheTextsOfTheChooserThePlayerOptionsAndTheLoadProgress) {
    const struct {
        const char* key;
        int lines;
    } keys[] = {
        // The chooser's title by mode (lines 0, 3, 4, 5) and page buttons (1, 2).
        {"load game screen", 6},
        // The notice takes lines 0 and 2.
        {"module warning", 3},
        {"options screen", 3},
        {"options screen player config menu", 5},
        {"options screen skill menu", 4},
        {"load progress screen", 1},
        {"load progress categories", 6},
        // Line 16: the player options' back in a campaign.
        {"confirmations", 17},
    };
    for (const auto& k : keys) EXPECT_EQ(rig->environment->Strings().LineCount(k.key), k.lines) << k.key;
}

TEST_F(FrontEndDataTest, TheTextsOfTheNetworkScreensAndTheMainOptions) {
    const StringTable& strings = rig->environment->Strings();
    // The join screen's six lines (the connecting window's two last), the
    // host screen's six (its failure line last), the options' sixteen.
    EXPECT_EQ(strings.LineCount("network join screen"), 6);
    EXPECT_EQ(strings.LineCount("network host screen"), 6);
    EXPECT_EQ(strings.LineCount("main options screen"), 16);
    for (const char* key : {"on or off", "on better or off faster", "on faster or off smoother mouse input"}) {
        EXPECT_EQ(strings.LineCount(key), 2) << key;
    }
    // One item per level of the tables the choices index.
    EXPECT_EQ(strings.LineCount("speedvsquality message"), kDetailDistanceCount);
    EXPECT_EQ(strings.LineCount("options screen texture quality"), kQualityLevelCount);
    EXPECT_EQ(strings.LineCount("languages supported"), strings.LineCount("codes for languages supported"));
}

}  // namespace

namespace {

TEST_F(FrontEndDataTest, TheCameraKeysAndTheGameViewsTextsReadBack) {
    const StringTable& strings = rig->environment->Strings();
    // The twelve camera keys by their first characters; the wide view has
    // no key of its own.
    const std::string keys = "APHS[]`;/0\\";
    ASSERT_EQ(strings.LineCount("camera keys"), 12);
    for (int line = 0; line < 11; ++line) {
        const std::string& text = strings.Lookup("camera keys", line);
        ASSERT_FALSE(text.empty()) << line;
        EXPECT_EQ(text[0], keys[static_cast<std::size_t>(line)]) << line;
    }
    EXPECT_TRUE(strings.Lookup("camera keys", 11).empty());
    EXPECT_EQ(strings.LineCount("gamescreenplayermessages"), 22);
    EXPECT_EQ(strings.LineCount("game screen ui tips"), 9);
    EXPECT_EQ(strings.LineCount("mousetext"), 19);
    EXPECT_EQ(strings.Lookup("metric units", 0), "m");
    EXPECT_NE(strings.Lookup("end game", 2).find_first_not_of(' '), std::string::npos);
    for (int line = 0; line < 22; ++line) {
        EXPECT_NE(strings.Lookup("gamescreenplayermessages", line).find_first_not_of(' '), std::string::npos) << line;
    }
}

// The main menu's notices and the password popup's insignia: the texts the
// notices show, and a picture for every nation the program knows.
TEST_F(FrontEndDataTest, TheNoticesTextsAndAnInsigniaForEveryNation) {
    const StringTable& strings = rig->environment->Strings();
    for (int line = 0; line < 3; ++line) {
        EXPECT_FALSE(strings.Lookup("incompatible versions", line).empty()) << line;
        EXPECT_FALSE(strings.Lookup("module warning", line).empty()) << line;
    }
    EXPECT_FALSE(strings.Lookup("confirmations", 15).empty()) << "the damaged turn file";
    for (const NationalityName& nation : kNationalityNames) {
        SCOPED_TRACE(nation.word);
        auto image = Image::FromResource(rig->environment->Resources(), std::string("insignia ") + nation.word, 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), 128);
        EXPECT_EQ(image->Height(), 128);
        EXPECT_NE(image->AlphaMode(), 0);
    }
}

}  // namespace
