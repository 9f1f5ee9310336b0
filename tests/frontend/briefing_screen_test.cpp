// The briefing screen: the local side's texts and pictures from the stored
// scenario block (the defaults without one or with a damaged one), the six
// sections flowed over pages, the page and picture buttons, and closing back
// into the battle with its game view shown again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextBlock.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "frontend/BriefingScreen.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "hud/GameView.h"
#include "platform/MemoryStream.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeBattleHost.h"
#include "support/FakeFrontEndHost.h"
#include "support/TestFont.h"
#include "support/WidgetTestRig.h"
#include "turns/Briefing.h"
#include "turns/ScenarioHeader.h"

namespace {

// The page heights expected below follow from this: a section takes 40 plus 14 for each line of
// text, so one line moves the next heading from 295 to 241.
constexpr int kLineHeight = 14;

// One flat colour is enough, since the tests compare sizes and image pointers, not pixels. The
// picture goes through a real bitmap in memory. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
std::unique_ptr<Image> Picture(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF305070u);
    MemoryStream bmp;
    EXPECT_TRUE(WriteBmp24(bmp, width, height, pixels.data()));
    return Image::FromBytes(bmp.Data(), bmp.Size(), Image::kNoRectangleTexture);
}

// count lines "<prefix>0" ... joined by line feeds.
std::string Lines(const std::string& prefix, int count) {
    std::string text;
    // The separator goes before every line but the first, so the text has no trailing line feed
    // that could count as one more line. A count of zero gives an empty string.
    for (int i = 0; i < count; ++i) text += (i > 0 ? "\n" : "") + prefix + std::to_string(i);
    return text;
}

// What a page holds, in order: "H <heading> @<y>" and "T <line count>
// <first line> @<top>", heights from the page's bottom.
std::vector<std::string> Describe(const Widget* page) {
    std::vector<std::string> out;
    for (const Widget* child : page->Children()) {
        // Text blocks are tested first and labels second; children of other kinds are left out of
        // the description.
        if (const auto* block = dynamic_cast<const TextBlock*>(child)) {
            // Y is the lower edge, so the height is added to get the top of the block. A heading
            // is given by its lower edge, which is why a heading and the text directly under it
            // show the same number.
            out.push_back("T " + std::to_string(block->Lines().size()) + " " + block->Lines().front() + " @" +
                          std::to_string(block->Y() + block->Height() - page->Y()));
        } else if (const auto* label = dynamic_cast<const Label*>(child)) {
            out.push_back("H " + label->Text() + " @" + std::to_string(label->Y() - page->Y()));
        }
    }
    return out;
}

// A test puts a briefing into the host with Store, creates a BriefingScreen, which finds its data
// through the hosts and takes no arguments, and drives it with HandleCommand. Screens are created
// with plain new: the close command followed by a Frame disposes of them.
class BriefingScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        // The base comes first because env, used below for the strings, belongs to it.
        WidgetTest::SetUp();
        ClearIdRegistries();
        // All interface fonts get the same line height, so the layout numbers hold whichever font
        // a widget picks. The table keeps plain pointers, and fonts_ owns the fonts behind them.
        for (int i = 0; i < kInterfaceFontCount; ++i) {
            fonts_.push_back(MakeTestFont(6, kLineHeight));
            table_[i] = fonts_.back().get();
        }
        UseInterfaceFonts(table_);
        StringTableWriter writer;
        // Lines are found by their position in the entry, so the empty ones in the briefing entry
        // have to stay as place holders.
        auto entry = [&](const char* key, std::vector<const char*> lines) {
            writer.BeginEntry(key);
            for (const char* line : lines) writer.AddLine(line);
        };
        entry("briefing", {"Briefing", "", "Situation", "Mission", "Execution", "Support", "Command", "Notes", "",
                           "", "Show text", "Show picture"});
        // One default for each of the six sections, told apart by its number.
        entry("mission_briefing_defaults", {"d0", "d1", "d2", "d3", "d4", "d5"});
        entry("load game screen", {"Games", "Previous", "Next"});
        entry("confirmations", {"Sure?", "Leave?", "OK", "Cancel"});
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
        scenario.title = "Hill 203";
        host.scenario = &scenario;
    }
    // The interface fonts must be reset here, while fonts_ still exists, because the shared table
    // points into it. The battle is destroyed before the id registries are cleared.
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        ResetInterfaceFonts();
        WidgetTest::TearDown();
    }
    // The stored block of the application holds this briefing.
    void Store(const Briefing& briefing) {
        stored = std::make_unique<MemoryStream>();
        MemoryStream following;
        // Other data follows the briefing in the same block, so loading is tested with a briefing
        // that does not reach the end of the data.
        following.WriteString("the mission's records");
        briefing.WriteStoredScenario(*stored, &following);
        // The host only points at the stream, which the fixture keeps until the next Store
        // replaces it.
        host.storedScenario = stored.get();
    }
    // Fills side 0 only, and sections without a given text become empty. The reference is valid
    // until the next call; it can be changed, for example to add a picture, but only before Store
    // writes it out.
    Briefing& Texts(const std::vector<std::string>& side0) {
        made = std::make_unique<Briefing>();
        for (int i = 0; i < Briefing::kTextCount; ++i) {
            made->texts[0][i] = i < static_cast<int>(side0.size()) ? side0[i] : "";
        }
        return *made;
    }

    FakeBattleHost battleHost;
    FakeFrontEndHost host;
    ScenarioHeader scenario;
    std::unique_ptr<Briefing> made;
    std::unique_ptr<MemoryStream> stored;
    std::unique_ptr<Battle> battle;
    std::vector<std::unique_ptr<BitmapFont>> fonts_;
    BitmapFont* table_[kInterfaceFontCount] = {};
};

TEST_F(BriefingScreenTest, ShowsTheLocalSidesTextsAndPicturesInTheirBoxes) {
    Briefing briefing;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < Briefing::kTextCount; ++i) {
            // Each text names its side and section, so a mix-up of either shows in the comparison.
            briefing.texts[side][i] = "side " + std::to_string(side) + " text " + std::to_string(i);
        }
    }
    // Side 0: a small first picture and a large picture wider than its box;
    // side 1: a second picture larger than its box both ways, no large one.
    briefing.pictures[0][0] = Picture(100, 50);
    briefing.pictures[0][2] = Picture(1000, 300);
    briefing.pictures[1][1] = Picture(800, 240);
    Store(briefing);

    struct Shown {
        int x, y, width, height;  // in the panel
    };
    struct Case {
        std::int32_t side;
        bool has[3];
        Shown shown[3];
    };
    // Each axis is limited to the box on its own: 1000 by 300 becomes 952 by 300, with the height
    // untouched, and 800 by 240 becomes 702 by 224. The 100 by 50 picture keeps its size.
    const Case cases[] = {
        {0, {true, false, true}, {{89, 559, 100, 50}, {}, {37, 98, 952, 300}}},
        {1, {false, true, false}, {{}, {293, 472, 702, 224}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        battleHost.localSide = c.side;
        auto* screen = new BriefingScreen();
        EXPECT_EQ(screen->Width(), Root().Width()) << "covers the battle";
        EXPECT_EQ(screen->Side(), c.side);
        const Widget* panel = screen->Panel();
        // The panel is centred vertically on a screen 768 high.
        EXPECT_EQ(panel->Y(), (768 - BriefingScreen::kPanelHeight) / 2);

        ASSERT_EQ(screen->Pages().size(), 1u);
        const std::vector<std::string> page = Describe(screen->Pages()[0]);
        const std::string text = "side " + std::to_string(c.side) + " text ";
        // Six sections of one line each, 54 apart: 295, 241, 187, 133, 79 and 25, which just fills
        // a single page.
        const std::vector<std::string> expected = {
            "H Situation @295", "T 1 " + text + "0 @295", "H Mission @241",   "T 1 " + text + "1 @241",
            "H Execution @187", "T 1 " + text + "2 @187", "H Support @133",   "T 1 " + text + "3 @133",
            "H Command @79",    "T 1 " + text + "4 @79",  "H Notes @25",      "T 1 " + text + "5 @25"};
        EXPECT_EQ(page, expected);
        // The screen offers no access to its title, so the label is looked for among the children
        // of the panel.
        bool titled = false;
        for (const Widget* child : panel->Children()) {
            if (const auto* label = dynamic_cast<const Label*>(child)) titled |= label->Text() == "Briefing:  Hill 203";
        }
        EXPECT_TRUE(titled);

        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const Widget* picture = screen->Picture(k);
            // A picture that is missing in the briefing has no widget at all, so its empty row in
            // the table is never compared.
            ASSERT_EQ(picture != nullptr, c.has[k]);
            if (picture == nullptr) continue;
            // The widget shows the very image the briefing holds, not a copy of it.
            EXPECT_EQ(picture->GetImage(), screen->Shown().pictures[c.side][k].get());
            EXPECT_EQ(picture->X() - panel->X(), c.shown[k].x);
            EXPECT_EQ(picture->Y() - panel->Y(), c.shown[k].y);
            EXPECT_EQ(picture->Width(), c.shown[k].width);
            EXPECT_EQ(picture->Height(), c.shown[k].height);
            EXPECT_EQ(picture->IsShown(), k != 2) << "the large picture waits for its button";
        }
        EXPECT_EQ(screen->ShowPictureButton()->IsShown(), c.has[2]);
        EXPECT_FALSE(screen->ShowTextButton()->IsShown());
        EXPECT_FALSE(screen->NextPageButton()->Enabled()) << "one page";
        EXPECT_FALSE(screen->PreviousPageButton()->Enabled());
        // The screen has to be gone before the next side is tried; the command only starts the
        // closing and the frame completes it.
        screen->HandleCommand(BriefingScreen::kCloseCommand);
        Frame();
    }
    // One stop for each of the two screens.
    EXPECT_EQ(host.musicStops, 2);
}

TEST_F(BriefingScreenTest, WithoutAStoredScenarioOrWithADamagedOneTheDefaultsShow) {
    Briefing good;
    // The text and the large picture are markers: if any part of a damaged block were taken over,
    // one of them could turn up in place of the defaults.
    good.texts[0][0] = "kept out";
    good.pictures[0][2] = Picture(20, 20);
    MemoryStream whole;
    good.WriteStoredScenario(whole, nullptr);
    const std::vector<std::uint8_t> bytes(whole.Data(), whole.Data() + whole.Size());

    // The record cut inside its pictures, then coded as the program codes
    // it: both codes are sound, the record is not.
    MemoryStream record;
    good.Write(record);
    // Moves to ten bytes before the end and cuts there. The stream is then rewound, since the
    // encoder would otherwise start at the cut and find nothing to read.
    record.Seek(-10, 2);
    record.Truncate();
    record.Seek(0, 0);
    // The order matters: run lengths first, then the LZ code over them, so that both layers decode
    // and only the record inside turns out too short.
    MemoryStream runs;
    runs.RleEncodeFrom(record);
    runs.Seek(0, 0);
    MemoryStream cutRecord;
    cutRecord.LzEncodeFrom(runs);
    const std::vector<std::uint8_t> cutRecordBytes(cutRecord.Data(), cutRecord.Data() + cutRecord.Size());

    struct Case {
        const char* name;
        bool hasBlock;
        std::vector<std::uint8_t> block;
    };
    // The first two cases differ: no block is a null pointer in the host, an empty block is a
    // stream without data.
    const Case cases[] = {
        {"no block", false, {}},
        {"an empty block", true, {}},
        {"noise", true, {0xff, 0x13, 0x00, 0x42, 0x99, 0x07, 0xff, 0xff}},
        {"the code cut in half", true, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"a cut record in sound codes", true, cutRecordBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream block;
        if (!c.block.empty()) block.Write(c.block.data(), static_cast<std::uint32_t>(c.block.size()));
        host.storedScenario = c.hasBlock ? &block : nullptr;
        auto* screen = new BriefingScreen();
        for (int i = 0; i < Briefing::kTextCount; ++i) {
            // The defaults fill side 0, which is also the local side here.
            EXPECT_EQ(screen->Shown().texts[0][i], "d" + std::to_string(i));
        }
        for (int k = 0; k < 3; ++k) EXPECT_EQ(screen->Picture(k), nullptr);
        EXPECT_FALSE(screen->ShowPictureButton()->IsShown());
        // Entry 0 is the first heading and entry 1 its text, so the defaults have also reached the
        // page and not just the data.
        const std::vector<std::string> page = Describe(screen->Pages()[0]);
        ASSERT_GE(page.size(), 2u);
        EXPECT_EQ(page[1], "T 1 d0 @295");
        screen->HandleCommand(BriefingScreen::kCloseCommand);
        Frame();
    }
}

TEST_F(BriefingScreenTest, SectionsFlowOverThePages) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::vector<std::vector<std::string>> pages;
    };
    // In the second case 21 lines take 294 of the 295 available. The other 9 start at 311, as no
    // heading sits above them, and end at 185, which puts Mission at 145. In the third, 18 lines
    // end at 43, so the next heading would be at 3, too low for a line of 14.
    const Case cases[] = {
        {"empty sections still get their headings",
         {},
         {{"H Situation @295", "H Mission @255", "H Execution @215", "H Support @175", "H Command @135",
           "H Notes @95"}}},
        {"a long section goes on at the top of the next page without its heading",
         {Lines("l", 30)},
         {{"H Situation @295", "T 21 l0 @295"},
          {"T 9 l21 @311", "H Mission @145", "H Execution @105", "H Support @65", "H Command @25"},
          {"H Notes @295"}}},
        {"a heading with no room for a line below moves on with its text",
         {Lines("l", 18), "m"},
         {{"H Situation @295", "T 18 l0 @295"},
          {"H Mission @295", "T 1 m @295", "H Execution @241", "H Support @201", "H Command @161",
           "H Notes @121"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(Texts(c.texts));
        auto* screen = new BriefingScreen();
        ASSERT_EQ(screen->Pages().size(), c.pages.size());
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const Widget* page = screen->Pages()[p];
            EXPECT_EQ(Describe(page), c.pages[p]);
            EXPECT_EQ(page->Width(), BriefingScreen::kPageWidth);
            // A new screen opens on its first page and keeps the others hidden.
            EXPECT_EQ(page->Visible(), p == 0);
        }
        EXPECT_EQ(screen->NextPageButton()->Enabled(), c.pages.size() >= 2);
        screen->HandleCommand(BriefingScreen::kCloseCommand);
        Frame();
    }
}

TEST_F(BriefingScreenTest, ThePageButtonsTurnWithinThePages) {
    // 49 lines need three pages: 21 under the heading, 22 on the full second page, and the last 6
    // with the remaining headings.
    Store(Texts({Lines("a", 49)}));
    auto* screen = new BriefingScreen();
    ASSERT_EQ(screen->Pages().size(), 3u);
    // Collects every visible page, so the comparison below also fails when two pages show at once.
    auto visible = [&] {
        std::vector<int> shown;
        for (std::size_t p = 0; p < screen->Pages().size(); ++p) {
            if (screen->Pages()[p]->Visible()) shown.push_back(static_cast<int>(p));
        }
        return shown;
    };
    struct Step {
        int command;
        int page;
        bool previous, next;
    };
    // The third and the last step go past an end. The page stays where it is and the command still
    // counts as handled. The commands are sent straight to the screen, so the limit holds without
    // the disabled buttons.
    const Step steps[] = {
        {BriefingScreen::kNextPageCommand, 1, true, true},     {BriefingScreen::kNextPageCommand, 2, true, false},
        {BriefingScreen::kNextPageCommand, 2, true, false},    {BriefingScreen::kPreviousPageCommand, 1, true, true},
        {BriefingScreen::kPreviousPageCommand, 0, false, true}, {BriefingScreen::kPreviousPageCommand, 0, false, true},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(screen->HandleCommand(s.command));
        EXPECT_EQ(screen->PageIndex(), s.page);
        EXPECT_EQ(visible(), std::vector<int>{s.page});
        EXPECT_EQ(screen->PreviousPageButton()->Enabled(), s.previous);
        EXPECT_EQ(screen->NextPageButton()->Enabled(), s.next);
    }
}

TEST_F(BriefingScreenTest, TheLargePictureTakesThePlaceOfThePagesAndGivesItBack) {
    // Thirty lines give three pages, so page 1 lies in the middle.
    Briefing& briefing = Texts({Lines("a", 30)});
    briefing.pictures[0][2] = Picture(300, 200);
    Store(briefing);
    auto* screen = new BriefingScreen();
    // Leaving the first page beforehand is what lets the return prove that the page is remembered.
    screen->HandleCommand(BriefingScreen::kNextPageCommand);
    // The first four are the text view, the last two the picture view, and the commands must swap
    // them as a whole.
    auto state = [&] {
        return std::vector<bool>{screen->Pages()[1]->IsShown(),       screen->NextPageButton()->IsShown(),
                                 screen->PreviousPageButton()->IsShown(), screen->ShowPictureButton()->IsShown(),
                                 screen->Picture(2)->IsShown(),         screen->ShowTextButton()->IsShown()};
    };
    screen->HandleCommand(BriefingScreen::kShowPictureCommand);
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false, false, true, true}));
    // Page 0 was hidden by the page turn and must not come up when page 1 goes.
    EXPECT_FALSE(screen->Pages()[0]->IsShown());
    screen->HandleCommand(BriefingScreen::kShowTextCommand);
    EXPECT_EQ(state(), (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(screen->PageIndex(), 1) << "back on the page it left";
    screen->HandleCommand(BriefingScreen::kCloseCommand);
    Frame();

    // Without a large picture the command changes nothing.
    Store(Texts({"short"}));
    screen = new BriefingScreen();
    screen->HandleCommand(BriefingScreen::kShowPictureCommand);
    EXPECT_TRUE(screen->Pages()[0]->IsShown());
    EXPECT_FALSE(screen->ShowTextButton()->IsShown());
}

TEST_F(BriefingScreenTest, ClosingGivesTheBattleItsGameViewBackAndRefillsTheFrameHistory) {
    battle = std::make_unique<Battle>(6);
    // The view belongs to the root widget, and the battle only points at it. It takes the screen
    // from 164 up to 768.
    auto* view = new GameView(&Root(), 0, 164, 1024, 604);
    battle->gameView = view;
    // Fills the frame history with short frames first, so that the rate found after closing
    // differs from what was there before.
    for (int i = 0; i < 10; ++i) Frame(10);
    auto* screen = new BriefingScreen();
    EXPECT_FALSE(view->Visible()) << "the battle is not drawn under the briefing";
    EXPECT_TRUE(screen->HandleCommand(BriefingScreen::kCloseCommand));
    EXPECT_TRUE(view->Visible());
    // Closing is only marked at this point, so the screen may still be asked until the next frame
    // ends.
    EXPECT_TRUE(screen->Closing());
    // Has to be read before the next Frame, which would add a time of its own to the history.
    EXPECT_NEAR(env->FrameRateOverFrames(8), 25.0f, 0.5f);
    Frame();
    // The one child left is the game view. The screen pointer must not be used from here on.
    EXPECT_EQ(Root().ChildCount(), 1) << "the screen is gone at the end of the frame";
}

}  // namespace
