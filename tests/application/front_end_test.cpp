// The front end: the main menu as it is built, the demo pictures' times and
// fades, the demo exit ending the program, the stage machine's steps into a
// battle and back, and the game-file kinds of paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/DemoPicture.h"
#include "app/DisplayMode.h"
#include "app/GameFileKinds.h"
#include "app/MainMenuTitle.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/Label.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "app/ui/DropDownList.h"
#include "app/ui/PopupItem.h"
#include "battle/BattleHost.h"
#include "frontend/BriefingScreen.h"
#include "frontend/LoadGameScreen.h"
#include "frontend/LoadProgressScreen.h"
#include "frontend/MainOptionsScreen.h"
#include "frontend/QuickBattleScreen.h"
#include "frontend/NetworkHostScreen.h"
#include "frontend/NetworkJoinScreen.h"
#include "frontend/PlayerOptionsScreen.h"
#include "gfx/Image.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/SoundManager.h"
#include "platform/StringTableWriter.h"
#include "support/ApplicationTestRig.h"
#include "support/WidgetSearch.h"
#include "support/GameFileFront.h"
#include "support/ScopedEnvironmentVariable.h"
#include "turns/Briefing.h"
#include "turns/ScenarioHeader.h"

namespace {

// Searches the tree below the given widget. Tests pick widgets out of the result by position, such
// as buttons[7] for the exit button, so they depend on the order in which the search returns them.
template <typename T>
std::vector<T*> All(Widget* widget) {
    return WidgetsOfType<T>(widget);
}

// Builds the string table the application reads its texts from. The order of the lines matters,
// because the tests expect a text or a list item by its position within its entry.
std::string FolderStrings() {
    StringTableWriter writer;
    EXPECT_TRUE(writer.BeginEntry("directories"));
    for (const char* name : {"games", "scenarios", "battles", "saved", "received", "sent", "campaigns", "texts"}) {
        EXPECT_TRUE(writer.AddLine(name));
    }
    // One letter per menu button, so a button's label shows which line it took: the sixth button
    // must read "f".
    EXPECT_TRUE(writer.BeginEntry("splash screen"));
    for (const char* label : {"a", "b", "c", "d", "e", "f", "g", "h"}) EXPECT_TRUE(writer.AddLine(label));
    // Each line names its own index, so a notice such as "L10 L0" tells which two lines were
    // joined.
    EXPECT_TRUE(writer.BeginEntry("toggle messages"));
    for (int line = 0; line < 14; ++line) EXPECT_TRUE(writer.AddLine("L" + std::to_string(line)));
    // The player options' two lists.
    EXPECT_TRUE(writer.BeginEntry("options screen player config menu"));
    // The position in this list is also the play mode that is stored: "turns" is 1, "hot seat" 2
    // and "network" 4.
    for (const char* item : {"real time", "turns", "hot seat", "e-mail", "network"}) EXPECT_TRUE(writer.AddLine(item));
    EXPECT_TRUE(writer.BeginEntry("options screen skill menu"));
    for (const char* item : {"recruit", "regular", "veteran", "elite"}) EXPECT_TRUE(writer.AddLine(item));
    return writer.Text();
}

// Runs an application against the test rig. The fixture holds the application by a raw pointer, so
// a test may destroy it early as long as it sets app to null.
class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts each test from the same random sequence, whatever ran before it.
        ResetRandom();
        rig.WriteStrings(FolderStrings());
        rig.StartEnvironment();
        app = new Application();
    }
    void TearDown() override {
        delete app;
        app = nullptr;
        // Some tests delete gBattle themselves without resetting it, so this delete relies on the
        // pointer being cleared when its battle goes.
        delete gBattle;
    }

    // One pass of the loop's steps that the front end reacts to.
    void Frame(std::uint32_t ms) {
        // The clock moves first, so that the pump, the poll and the ticks work with the new time.
        // Closed widgets are deleted last, so a screen closed during the poll or a tick is out of
        // the tree when the frame returns.
        rig.clock.Advance(ms);
        rig.environment->PumpFrame();
        app->Poll(false, 0, 0);
        rig.environment->TickWidgets();
        rig.environment->DeleteClosedWidgets();
    }
    // Passes the time in separate steps, each with its own poll and tick. This matters for the
    // stage machine, which moves one stage per frame in the tests below.
    void Frames(int count, std::uint32_t ms) {
        for (int i = 0; i < count; ++i) Frame(ms);
    }
    Widget* Root() { return rig.environment->Root(); }

    ApplicationTestRig rig;
    Application* app = nullptr;
};

TEST_F(FrontEndTest, TheMainMenuHoldsTheTitleEightButtonsTheVersionTheIconsAndTheSplash) {
    EXPECT_EQ(app->stage, Application::kStageMainMenu);
    ASSERT_NE(app->frontEndRoot, nullptr);
    EXPECT_EQ(app->frontEndRoot->Parent(), Root());
    EXPECT_EQ(app->frontEndRoot->Width(), 1024);
    EXPECT_TRUE(app->frontEndRoot->Filled());

    const auto titles = All<MainMenuTitle>(Root());
    ASSERT_EQ(titles.size(), 1u);
    const MainMenuTitle& title = *titles[0];
    EXPECT_EQ(title.Width(), 1024);
    EXPECT_EQ(title.Height(), 768);
    EXPECT_EQ(title.TickPeriod(), -1);

    const auto buttons = All<ImageButton>(Root());
    ASSERT_EQ(buttons.size(), 8u);
    // Expected values in the order the buttons are found: i / 4 picks the column and i % 4 the
    // row, so button 5 sits at x 543 and y 354. Rows are 46 pixels apart, beginning with the
    // lowest. The zero belongs to the third button, which is the disabled one.
    const int ids[8] = {299, 302, 0, 301, 327, 322, 298, 296};
    const int xs[2] = {512 - 213, 512 + 31};
    const int ys[4] = {400, 354, 308, 262};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->CommandId(), ids[i]);
        EXPECT_EQ(buttons[i]->X(), xs[i / 4]);
        EXPECT_EQ(buttons[i]->Y(), ys[i % 4]);
        EXPECT_EQ(buttons[i]->Enabled(), i != 2);
        EXPECT_EQ(buttons[i]->ButtonLook::Label(), std::string(1, static_cast<char>('a' + i)));
    }

    const auto labels = All<Label>(Root());
    const auto version = std::find_if(labels.begin(), labels.end(), [](Label* l) { return l->Text() == "DEMO v1.20"; });
    ASSERT_NE(version, labels.end());
    // Centred on the 1024 pixel screen: 362 pixels stay free on either side of the 300 pixel
    // label.
    EXPECT_EQ((*version)->X(), (1024 - 300) / 2);
    EXPECT_EQ((*version)->Y(), 2);
    EXPECT_EQ((*version)->Width(), 300);

    // The game's own icon, then one per content module, 90 pixels apart.
    std::vector<int> iconXs;
    for (Widget* child : title.Children()) {
        // The icons are told from the title's other children by their size and their row, as
        // nothing else in the test marks them.
        if (child->Width() == 80 && child->Height() == 80 && child->Y() == 10) iconXs.push_back(child->X());
    }
    EXPECT_EQ(iconXs, (std::vector<int>{10, 100, 190}));

    ASSERT_NE(gDemoPicture, nullptr);
    EXPECT_FALSE(gDemoPicture->IsExitPicture());
    EXPECT_EQ(gDemoPicture->Parent(), app->frontEndRoot);
    // One screen: the black one shown while the menu loaded is closing.
    EXPECT_EQ(std::count_if(Root()->Children().begin(), Root()->Children().end(),
                            [](Widget* w) { return !w->Closing(); }),
              1);
}

TEST_F(FrontEndTest, CursorImagesAreLoadedAndTheArrowShowsWithItsHotSpot) {
    for (Image* image : app->cursorImages) EXPECT_NE(image, nullptr);
    // Impossible hot spot values, so that the checks below prove the call has written both of
    // them.
    std::int32_t hotX = -1, hotY = -1;
    EXPECT_EQ(app->CursorImage(hotX, hotY), app->cursorImages[0]);
    EXPECT_EQ(hotX, 1);
    EXPECT_EQ(hotY, 20);
    app->cursorIndex = 8;
    EXPECT_EQ(app->CursorImage(hotX, hotY), app->cursorImages[8]);
    EXPECT_EQ(hotX, 16);
    EXPECT_EQ(hotY, 15);
    // Without a battle every poll puts the arrow back.
    Frame(16);
    EXPECT_EQ(app->cursorIndex, 0);
    // With the custom cursor off there is no image to draw. The load progress screen uses this
    // switch to hide the pointer.
    app->customCursor = false;
    EXPECT_EQ(app->CursorImage(hotX, hotY), nullptr);
}

TEST_F(FrontEndTest, AKeyStartsTheSplashFadeOfOneSecondAndTheMenuIsUsableAfterIt) {
    Frame(16);
    DemoPicture* splash = gDemoPicture;
    ASSERT_NE(splash, nullptr);
    // The key starts the fade, yet the call still returns false.
    EXPECT_FALSE(app->KeyDown('A', false, false));
    EXPECT_TRUE(splash->Fading());
    Frame(500);
    // The alpha falls evenly from 1 to 0 over the fade: 500 of 1000 ms leave 0.5. The tolerance
    // takes up rounding.
    EXPECT_NEAR(splash->CurrentAlpha(), 0.5f, 0.02f);
    EXPECT_EQ(gDemoPicture, splash);
    Frame(500);
    // The global pointer is cleared as soon as the fade ends. One more frame runs before the tree
    // is checked for the widget itself.
    EXPECT_EQ(gDemoPicture, nullptr);
    Frame(16);
    EXPECT_TRUE(All<DemoPicture>(Root()).empty());

    // A key at the menu with neither a battle nor an editor goes nowhere.
    EXPECT_FALSE(app->KeyDown('A', false, false));
    EXPECT_FALSE(app->KeyDown(32, false, true));
    EXPECT_EQ(app->stage, Application::kStageMainMenu);

    // The buttons take input again: the exit button opens the exit picture.
    auto buttons = All<ImageButton>(Root());
    ASSERT_EQ(buttons.size(), 8u);
    EXPECT_TRUE(buttons[7]->AcceptsInput());
    // The button's own command, 296, has to travel from the press to the application for the exit
    // picture to appear.
    buttons[7]->Press(false);
    ASSERT_NE(gDemoPicture, nullptr);
    EXPECT_TRUE(gDemoPicture->IsExitPicture());
    // The disabled third button fires nothing, even when pressed by program.
    EXPECT_FALSE(buttons[2]->AcceptsInput());
}

TEST_F(FrontEndTest, TheSplashFadesByItselfAfterTwelveSeconds) {
    Frame(16);
    DemoPicture* splash = gDemoPicture;
    ASSERT_NE(splash, nullptr);
    // Together with the first frame 11516 ms have passed, just short of twelve seconds. Two more
    // steps make 12516 ms and start the fade, and the next 1.5 seconds are enough to finish it.
    Frames(23, 500);  // 11.5 s
    EXPECT_FALSE(splash->Fading());
    Frames(2, 500);
    EXPECT_TRUE(splash->Fading());
    Frames(3, 500);
    EXPECT_EQ(gDemoPicture, nullptr);
    // Unlike the exit picture, the splash leaves the program running when it has faded.
    EXPECT_TRUE(rig.environment->Running());
}

TEST_F(FrontEndTest, ClickingTheDemoExitPictureFadesItOverFourSecondsAndEndsTheProgram) {
    app->HandleCommand(296);
    ASSERT_NE(gDemoPicture, nullptr);
    DemoPicture* exitPicture = gDemoPicture;
    EXPECT_TRUE(exitPicture->IsExitPicture());
    Frame(16);
    // The menu's windows are gone: the picture is all there is.
    EXPECT_TRUE(All<ImageButton>(Root()).empty());
    // Goes through the environment's mouse dispatch instead of calling the picture, so it also
    // shows that the picture receives the click at this point.
    rig.environment->DispatchMouse(Widget::kLeftPress, 500, 400);
    EXPECT_TRUE(exitPicture->Fading());
    // Three of the four seconds leave a quarter of the alpha. The program must still run here,
    // because it ends with the fade and not with the click.
    Frames(3, 1000);
    EXPECT_NEAR(exitPicture->CurrentAlpha(), 0.25f, 0.02f);
    EXPECT_TRUE(rig.environment->Running());
    Frame(1000);
    EXPECT_FALSE(rig.environment->Running());
}

TEST_F(FrontEndTest, TheExitPictureEndsTheProgramAfterAMinuteWithoutInput) {
    app->HandleCommand(296);
    // After 59 seconds the picture still waits, and after 61 the minute is over. The fade then
    // needs four seconds, which the last four frames supply.
    Frames(59, 1000);
    EXPECT_FALSE(gDemoPicture->Fading());
    Frames(2, 1000);
    EXPECT_TRUE(gDemoPicture->Fading());
    Frames(4, 1000);
    EXPECT_FALSE(rig.environment->Running());
}

TEST_F(FrontEndTest, AChosenGameStartsThroughStagesFourAndFiveAndAFailedLoadReturnsToTheMenu) {
    // The file does not exist, so the load has to fail. The failure shows two frames later, since
    // the first poll merely moves the stage from "to start" to "starts" and the second one tries
    // to load.
    app->StartGameFile(FilePath("games\\missing.btt"));
    EXPECT_EQ(app->battleCommand, 469);
    EXPECT_EQ(app->chosenFile.path, "games\\missing.btt");
    EXPECT_EQ(app->stage, Application::kStageBattleToStart);
    EXPECT_TRUE(All<MainMenuTitle>(Root()).empty());
    Frame(16);
    EXPECT_EQ(app->stage, Application::kStageBattleStarts);
    Frame(16);
    EXPECT_EQ(app->stage, Application::kStageMainMenu);
    EXPECT_EQ(gBattle, nullptr);
    EXPECT_EQ(All<MainMenuTitle>(Root()).size(), 1u);
    // The menu is built anew after the failure, and its splash picture comes with it.
    EXPECT_NE(gDemoPicture, nullptr);
}

TEST_F(FrontEndTest, TheEditorPreviewStagesStepTwoThreeOne) {
    app->stage = 2;
    Frame(16);
    EXPECT_EQ(app->stage, 3);
    Frame(16);
    EXPECT_EQ(app->stage, 1);
    // Stage 1 is where the sequence rests: a further poll leaves it unchanged.
    Frame(16);
    EXPECT_EQ(app->stage, 1);
}

TEST_F(FrontEndTest, StartingABattleOverALiveOneReplacesItByTheLoadedOne) {
    // Both objects pass to the application by raw pointer and the test does not delete them. The
    // header has to be gone again once command 304 has led back to the menu.
    app->scenarioHeader = new ScenarioHeader();
    app->storedScenario = new MemoryStream();
    app->storedScenario->WriteString("editor data");
    {
        // The constructor makes the new battle the current one, which is why gBattle is set below
        // without an assignment here. The pointer's scope ends before the load replaces this
        // battle.
        auto* battle = new Battle(13);
        battle->SetWorldMode(2);
    }
    ASSERT_TRUE(app->SaveGame("play", 2, true));
    ASSERT_NE(gBattle, nullptr);  // still running
    // The place where the save above ended up: the saved folder, with the extension that goes with
    // file kind 2.
    app->chosenFile = FilePath("games\\saved\\play.bts");
    app->battleCommand = 301;
    // Entering at this stage skips the step before it, so a single frame is enough to load the
    // file and reach the running battle.
    app->stage = Application::kStageBattleStarts;
    Frame(16);
    EXPECT_EQ(app->stage, Application::kStageBattle);
    ASSERT_NE(gBattle, nullptr);
    EXPECT_EQ(app->fileVersion, Application::kFileVersion);
    // The progress screen shown during loading must be closed again by the time the battle runs.
    EXPECT_EQ(app->loadProgressRoot, nullptr);
    // The way back: the menu, with the battle's state reset.
    app->HandleCommand(304);
    EXPECT_EQ(app->stage, Application::kStageMainMenu);
    EXPECT_EQ(app->scenarioHeader, nullptr);
}

TEST_F(FrontEndTest, QuickBattleOpensItsScreenWhoseBackLeadsToTheMenu) {
    app->HandleCommand(QuickBattleScreen::kOpenCommand);
    Frame(16);
    EXPECT_TRUE(All<MainMenuTitle>(Root()).empty());
    const auto screens = All<QuickBattleScreen>(Root());
    ASSERT_EQ(screens.size(), 1u);
    // Opening a screen from the menu does not change the stage. The quick battle screen is still
    // part of the main menu stage.
    EXPECT_EQ(app->stage, Application::kStageMainMenu);
    screens[0]->HandleCommand(QuickBattleScreen::kBackCommand);
    Frame(16);
    EXPECT_TRUE(All<QuickBattleScreen>(Root()).empty());
    EXPECT_EQ(All<MainMenuTitle>(Root()).size(), 1u);
}

TEST_F(FrontEndTest, TheOptionsAndJoinButtonsOpenTheirScreensWhoseBackLeadsToTheMenu) {
    app->HandleCommand(MainOptionsScreen::kOpenCommand);
    Frame(16);
    EXPECT_TRUE(All<MainMenuTitle>(Root()).empty());
    const auto options = All<MainOptionsScreen>(Root());
    ASSERT_EQ(options.size(), 1u);
    options[0]->HandleCommand(MainOptionsScreen::kOkCommand);
    Frame(16);
    EXPECT_EQ(All<MainMenuTitle>(Root()).size(), 1u);

    // The command of the menu's join button. It is sent after the options screen has closed, so
    // the rebuilt menu is shown to open screens as the first one did.
    app->HandleCommand(327);
    Frame(16);
    const auto join = All<NetworkJoinScreen>(Root());
    ASSERT_EQ(join.size(), 1u);
    join[0]->HandleCommand(NetworkJoinScreen::kBackCommand);
    Frame(16);
    EXPECT_EQ(All<MainMenuTitle>(Root()).size(), 1u);
}

// ---- the road into a battle ----

class BattleRoadTest : public FrontEndTest {
protected:
    // Writes the front part of a game file that a chooser can list. The kind goes into the file's
    // contents and is independent of the extension in the name, so a caller has to make the two
    // agree. The title repeats the file name.
    void PutScenario(const std::string& name, std::int32_t kind = kScenarioKind) {
        ScenarioHeader header;
        header.title = name;
        rig.folder.WriteFile("games/scenarios/" + name, GameFileFront(kind, header));
    }
    // Returns null both when there is no such widget and when there are several, so checking for
    // null proves that exactly one is open.
    template <typename T>
    T* Only() {
        const auto found = All<T>(Root());
        return found.size() == 1 ? found[0] : nullptr;
    }
};

TEST_F(BattleRoadTest, NewBattleListsTheScenariosAndOkLeadsToTheForceChoiceThenThePlayerOptions) {
    PutScenario("ridge.btt");
    app->HandleCommand(299);
    Frame(16);
    LoadGameScreen* chooser = Only<LoadGameScreen>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(app->loadScreen, chooser);
    EXPECT_EQ(app->battleCommand, 299);
    ASSERT_EQ(chooser->Entries().size(), 1u);
    EXPECT_TRUE(All<MainMenuTitle>(Root()).empty());

    // OK takes the list's sole entry without an explicit selection. The path it yields uses
    // backslashes, while the test folder is written with forward slashes.
    app->HandleCommand(305);
    EXPECT_EQ(app->chosenFile.path, "games\\scenarios\\ridge.btt");
    Frame(16);
    EXPECT_EQ(app->loadScreen, nullptr);
    EXPECT_TRUE(All<LoadGameScreen>(Root()).empty());
    // The force choice: blue (315) and red (316).
    const auto sides = All<ImageButton>(Root());
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0]->CommandId(), 315);
    EXPECT_EQ(sides[1]->CommandId(), 316);

    // Red is side 1. The choice is stored at once, but the next screen is looked for after a
    // frame, when the old one has been deleted.
    app->HandleCommand(316);
    EXPECT_EQ(app->localSide, 1);
    Frame(16);
    PlayerOptionsScreen* options = Only<PlayerOptionsScreen>();
    ASSERT_NE(options, nullptr);
    // Item 4 is network play, which is open here because the chosen file is a plain scenario.
    EXPECT_TRUE(options->PlayerConfiguration()->InPlaceItem(4)->Enabled());
    options->PlayerConfiguration()->Select(1, false);
    options->Skill()->Select(2, false);
    options->HandleCommand(PlayerOptionsScreen::kOkCommand);
    // The list positions are stored unchanged as play mode and skill level.
    EXPECT_EQ(app->preferences.playMode, 1);
    EXPECT_EQ(app->preferences.skillLevel, 2);
    // Play modes other than network go straight on to the battle, without a further screen.
    EXPECT_EQ(app->stage, Application::kStageBattleToStart);
}

TEST_F(BattleRoadTest, ASavedBattleSetUpHoldsNetworkPlayBackAndNetworkPlayLeadsToTheHostScreen) {
    PutScenario("set up.btb", kSetUpBattleKind);
    // The three commands follow one another without a frame, so each screen has to react at once.
    // The single frame afterwards clears away the screens that were passed through.
    app->HandleCommand(299);
    app->HandleCommand(305);
    app->HandleCommand(315);
    Frame(16);
    PlayerOptionsScreen* options = Only<PlayerOptionsScreen>();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->PlayerConfiguration()->InPlaceItem(4)->Enabled());

    // Chosen anyway (a scenario), network play goes on to the host screen.
    app->chosenFile = FilePath("games\\scenarios\\ridge.btt");
    app->HandleCommand(316);
    Frame(16);
    // The earlier pointer belongs to the screen that was just replaced and deleted, so it has to
    // be looked up again.
    options = Only<PlayerOptionsScreen>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->PlayerConfiguration()->Select(4, false));
    options->HandleCommand(PlayerOptionsScreen::kOkCommand);
    EXPECT_EQ(app->preferences.playMode, 4);
    Frame(16);
    EXPECT_EQ(All<NetworkHostScreen>(Root()).size(), 1u);
    EXPECT_TRUE(All<MainMenuTitle>(Root()).empty());
}

TEST_F(BattleRoadTest, LoadGameYieldsTheSavedGameToStartAndAnEmptyListOrCancelReturnToTheMenu) {
    // An empty list: OK finds no file.
    app->HandleCommand(301);
    Frame(16);
    ASSERT_NE(Only<LoadGameScreen>(), nullptr);
    EXPECT_EQ(Only<LoadGameScreen>()->TitleLabel()->Text(), "   ") << "line 3, missing here";
    app->HandleCommand(305);
    Frame(16);
    EXPECT_EQ(All<MainMenuTitle>(Root()).size(), 1u);

    ScenarioHeader header;
    // Command 301 lists the saved folder, whereas 299 lists the scenarios, so the file has to be
    // put here to be found.
    rig.folder.WriteFile("games/saved/play.bts", GameFileFront(kBattleKind, header));
    app->HandleCommand(301);
    Frame(16);
    app->HandleCommand(304);
    Frame(16);
    EXPECT_EQ(All<MainMenuTitle>(Root()).size(), 1u);

    app->HandleCommand(301);
    Frame(16);
    app->HandleCommand(305);
    EXPECT_EQ(app->chosenFile.path, "games\\saved\\play.bts");
    // A saved game skips the force choice and the player options and is ready to start at once.
    EXPECT_EQ(app->stage, Application::kStageBattleToStart);
}

TEST_F(BattleRoadTest, TheLoadProgressScreenHidesThePointerUntilLoadingEnds) {
    app->OpenLoadProgress(nullptr);
    ASSERT_NE(app->loadProgress, nullptr);
    EXPECT_EQ(app->loadProgress->Parent(), app->loadProgressRoot);
    EXPECT_FALSE(app->customCursor);
    // The battle's loaders step it through the host.
    ApplicationBattleHost().BeginLoadCategory(3, 22);
    ApplicationBattleHost().LoadProgressStep();
    EXPECT_EQ(app->loadProgress->Category(), 3);
    EXPECT_EQ(app->loadProgress->StepIndex(), 1);
    // Kept because closing sets the application's pointer to null. The screen object can still be
    // read afterwards, as no frame runs that would delete it.
    LoadProgressScreen* screen = app->loadProgress;
    app->CloseLoadProgress();
    EXPECT_EQ(screen->Category(), LoadProgressScreen::kEndCategory);
    EXPECT_TRUE(app->customCursor);
    EXPECT_EQ(app->loadProgress, nullptr);
    EXPECT_EQ(app->loadProgressRoot, nullptr);
}

TEST_F(FrontEndTest, DeactivationPausesTheBattleAndGivesTheDesktopItsModeBack) {
    auto* battle = new Battle(13);
    battle->SetClockRunning(true);
    gDisplayModeChanged = true;
    // The two modes differ in width, so the width alone tells which one was applied.
    gGameMode = {1024, 768, 32, 60};
    gDesktopMode = {1280, 1024, 32, 60};
    rig.fake.applied.clear();
    app->Activate(false);
    EXPECT_FALSE(rig.environment->ClockRunning());
    app->Activate(true);
    // Leaving applies the desktop mode and coming back applies the game mode, in that order and
    // once each.
    ASSERT_EQ(rig.fake.applied.size(), 2u);
    EXPECT_EQ(rig.fake.applied[0].width, 1280);
    EXPECT_EQ(rig.fake.applied[1].width, 1024);
    // These globals outlive the fixture, so they are put back before they can affect a later test.
    // The reset also sets up the second half, where the mode counts as unchanged.
    gDisplayModeChanged = false;
    gGameMode = {};
    gDesktopMode = {};
    // Without a changed mode nothing is applied.
    rig.fake.applied.clear();
    app->Activate(false);
    app->Activate(true);
    EXPECT_TRUE(rig.fake.applied.empty());
}

// The extension is compared without regard to case and has to match in full: "A.BTT" is kind 0,
// but "x.bt" falls to 8. A folder is 8 even if its name ends in a known extension.
TEST(FileKindOf, ExtensionsInTableOrderAndEightForTheRest) {
    const struct {
        const char* path;
        bool folder;
        int kind;
    } cases[] = {
        {"games\\a.btt", false, 0}, {"A.BTT", false, 0},      {"x.btb", false, 1},  {"x.bts", false, 2},
        {"x.ema", false, 3},        {"x.cam", false, 4},      {"Preferences.pfc", false, 5},
        {"notes.txt", false, 6},    {"picture.bmp", false, 8}, {"noextension", false, 8},
        {"games\\saved.btt", true, 8}, {"x.bt", false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Application::FileKindOf(FilePath(c.path, c.folder)), c.kind);
    }
}

TEST(MainMenuTitleAnimation, SpringsStayBoundedAndGlitchesComeAndGo) {
    // The fixed random sequence makes the run repeatable. It covers 20000 steps of 16 ms, or 320
    // seconds of animation, long enough for both glitch states to turn up.
    ResetRandom();
    MainMenuTitle title(nullptr);
    bool sawGlitch = false, sawCalm = false;
    for (int i = 0; i < 20000; ++i) {
        title.Animate(16);
        sawGlitch = sawGlitch || title.glitch;
        sawCalm = sawCalm || !title.glitch;
        // Checked after every step, not just at the end, and the failing step's number is printed
        // if a spring runs away.
        for (const DampedSpring& spring : title.springs) ASSERT_LT(std::abs(spring.position), 1000.0f) << i;
    }
    EXPECT_TRUE(sawGlitch);
    EXPECT_TRUE(sawCalm);
}


// ---- system keys ----

// The command panel as the system key Q reaches it.
class RecordingCommandPanel : public CommandPanel {
public:
    using CommandPanel::CommandPanel;
    // Records the command without passing it to the base class, so none of the real panel's
    // actions run, and reports it as handled.
    bool HandleCommand(int id) override {
        commands.push_back(id);
        return true;
    }
    std::vector<int> commands;
};

// The fields the system keys step, in the table's order C I J K L P S T W.
std::vector<int> ToggleFields(const Preferences& p) {
    // Switches become 0 or 1 here, so they can be compared in the same way as the fields with
    // three states. The positions must stay in step with the field indices in the toggle test.
    return {p.blastShake, p.iconLevel, p.toggleJ, p.showOptionalOverlays, p.showFlavorObjects,
            p.toggleP,    p.soundOn,   p.foliage, p.toggleW};
}

// Adds a battle with a game view and a recording command panel to the menu's fixture. The
// environment variable is a member, so it is set while the fixture is constructed, before SetUp
// starts the sound.
class SystemKeyTest : public FrontEndTest {
protected:
    // OpenAL's null output, so that there is a device to switch.
    ScopedEnvironmentVariable nullSound{"ALSOFT_DRIVERS", "null"};

    void SetUp() override {
        FrontEndTest::SetUp();
        ASSERT_TRUE(gEnvironment->Sound().HasDevice());
        Frame(16);  // the black screen shown while the menu loaded goes
        // An open modal window would keep the Q key from the panel, so the tests have to start
        // without one.
        ASSERT_EQ(rig.environment->TopModalWindow(), nullptr);
        battle = new Battle(6);
        // View and panel are children of the application's root widget, and the battle merely
        // points to them. A test can therefore delete the battle and go on reading both.
        view = new GameView(app->frontEndRoot, 0, 0, 1024, 600);
        panel = new RecordingCommandPanel(app->frontEndRoot, 0, 600, 1024, 168);
        battle->gameView = view;
        battle->commandPanel = panel;
    }
    Battle* battle = nullptr;
    GameView* view = nullptr;
    RecordingCommandPanel* panel = nullptr;
};

TEST_F(SystemKeyTest, EachToggleStepsItsOwnFieldAndAnnouncesTheNewState) {
    const struct {
        char key;
        int field;  // index in ToggleFields
        // The notices of three presses from the defaults.
        const char* notices[3];
    } cases[] = {
        {'C', 0, {"L10 L0", "L10 L11", "L10 L1"}}, {'I', 1, {"L4 L0", "L4 L13", "L4 L1"}},
        {'J', 2, {"L5 L0", "L5 L1", "L5 L0"}},     {'K', 3, {"L12 L0", "L12 L1", "L12 L0"}},
        {'L', 4, {"L6 L0", "L6 L1", "L6 L0"}},     {'P', 5, {"L9 L1", "L9 L0", "L9 L1"}},
        {'S', 6, {"L2 L0", "L2 L1", "L2 L0"}},     {'T', 7, {"L8 L0", "L8 L1", "L8 L0"}},
        {'W', 8, {"L3 L0", "L3 L1", "L3 L0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        app->preferences = Preferences();
        // The sound's own switch lies outside the preferences, so fresh preferences alone would
        // leave it as the S case set it.
        gEnvironment->Sound().SetEnabled(true);
        for (int press = 0; press < 3; ++press) {
            const std::vector<int> before = ToggleFields(app->preferences);
            app->SystemKey(c.key);
            const std::vector<int> after = ToggleFields(app->preferences);
            // Compares all the fields after each press, so a key that also changes a neighbour's
            // field is caught.
            for (int i = 0; i < static_cast<int>(before.size()); ++i) {
                if (i == c.field) {
                    EXPECT_NE(after[i], before[i]) << press;
                } else {
                    EXPECT_EQ(after[i], before[i]) << press << " field " << i;
                }
            }
            EXPECT_EQ(view->Notice(), c.notices[press]) << press;
        }
    }
    // J also asks the battle to draw its view again.
    battle->viewDirty = false;
    app->SystemKey('J');
    EXPECT_TRUE(battle->viewDirty);
    // A three-state field out of its range starts again at its first state.
    app->preferences.iconLevel = 7;
    app->SystemKey('I');
    EXPECT_EQ(app->preferences.iconLevel, 0);
    EXPECT_EQ(view->Notice(), "L4 L0");
    // Letters that step nothing change nothing and announce nothing.
    const std::vector<int> before = ToggleFields(app->preferences);
    view->ShowNotice("");
    for (char key : {'A', 'X', 'c'}) app->SystemKey(key);
    EXPECT_EQ(ToggleFields(app->preferences), before);
    EXPECT_EQ(view->Notice(), "");
    EXPECT_TRUE(panel->commands.empty());
}

TEST_F(SystemKeyTest, SoundOffWithSThenQuitStoresZero) {
    SoundManager& sound = gEnvironment->Sound();
    ASSERT_TRUE(sound.Enabled());
    // S changes the sound manager and the stored preference together. Three presses, an odd
    // number, leave both off before quitting.
    app->SystemKey('S');
    EXPECT_FALSE(sound.Enabled());
    EXPECT_FALSE(app->preferences.soundOn);
    app->SystemKey('S');
    EXPECT_TRUE(sound.Enabled());
    app->SystemKey('S');
    EXPECT_FALSE(sound.Enabled());
    delete gBattle;
    // Destroying the application stands for quitting, and the preferences file is read after that.
    // The battle goes first, while the application still exists.
    delete app;
    app = nullptr;
    const std::string written = rig.folder.ReadFile("Preferences.pfc");
    // The length is checked first, so that reading byte 10 cannot run past a short or missing
    // file.
    ASSERT_EQ(written.size(), 482u);
    EXPECT_EQ(written[10], 0);  // the sound byte
}

TEST_F(SystemKeyTest, WithoutABattleTheTogglesStepButNothingIsShown) {
    delete gBattle;
    view->ShowNotice("");
    app->SystemKey('T');
    // The preference belongs to the application and changes without a battle. The notice needs the
    // battle to reach its view.
    EXPECT_FALSE(app->preferences.foliage);
    EXPECT_EQ(view->Notice(), "");
    app->SystemKey('Q');
    EXPECT_TRUE(panel->commands.empty());
}

TEST_F(SystemKeyTest, QHandsThePhasesQuitCommandToTheCommandPanelWhileNoWindowIsOpen) {
    for (const std::int32_t phase : {0, 1, 6}) {
        battle->SetPhaseRow(phase);
        app->SystemKey('Q');
        ASSERT_FALSE(panel->commands.empty());
        EXPECT_EQ(panel->commands.back(), BattlePhaseRow(phase).quitCommand) << phase;
    }
    // The loop compares with the phase table itself. This list pins the actual commands, so a
    // change to the table shows up as well.
    EXPECT_EQ(panel->commands, (std::vector<int>{38, 39, 34}));
    // A window over the screen takes the key away from the panel.
    auto* window = new Widget(Root(), 100, 100, 200, 100, false, true, false);
    ASSERT_EQ(rig.environment->TopModalWindow(), window);
    app->SystemKey('Q');
    EXPECT_EQ(panel->commands.size(), 3u);
    // Without a command panel Q does nothing either.
    window->Close();
    // The closed window has to be really gone here. Otherwise it could still hold the key back,
    // and the last check would pass without testing the missing panel.
    Frame(16);
    battle->commandPanel = nullptr;
    app->SystemKey('Q');
    EXPECT_EQ(panel->commands.size(), 3u);
}

// ---- the briefing in a battle ----

// The battle of the system keys, with a stored scenario whose two sides'
// briefings differ.
class BattleBriefingTest : public SystemKeyTest {
protected:
    // The first index of the texts is the side. Giving each side its own text lets a test tell
    // whose briefing a screen shows.
    void SetUp() override {
        SystemKeyTest::SetUp();
        Briefing briefing;
        briefing.texts[0][0] = "blue situation";
        briefing.texts[1][0] = "red situation";
        app->storedScenario = new MemoryStream();
        briefing.WriteStoredScenario(*app->storedScenario, nullptr);
    }
    std::vector<BriefingScreen*> Screens() { return All<BriefingScreen>(Root()); }
};

TEST_F(BattleBriefingTest, TheBriefingButtonPausesTheBattleAndClosingGoesBackToIt) {
    app->localSide = 1;
    // The clock has to run beforehand, or the check for the pause would prove nothing.
    battle->SetClockRunning(true);
    app->HandleCommand(Application::kBriefingCommand);
    ASSERT_EQ(Screens().size(), 1u);
    BriefingScreen* screen = Screens()[0];
    EXPECT_FALSE(rig.environment->ClockRunning()) << "paused as Escape pauses";
    EXPECT_FALSE(view->Visible());
    EXPECT_EQ(screen->Side(), 1);
    EXPECT_EQ(screen->Shown().texts[1][0], "red situation");
    // The briefing is the top modal window, which also keeps the Q key from the command panel
    // while it is open.
    EXPECT_EQ(rig.environment->TopModalWindow(), screen);

    screen->SendCommand(BriefingScreen::kCloseCommand);
    Frame(16);
    EXPECT_TRUE(Screens().empty());
    EXPECT_TRUE(view->Visible());
    EXPECT_FALSE(rig.environment->ClockRunning()) << "the player starts the clock again";
}

TEST_F(BattleBriefingTest, EnteringABriefingRowOpensTheBriefingOfTheSideWhoseRowItIs) {
    app->preferences.playMode = 1;
    app->localSide = 0;
    // Blue's set-up against the computer asks for the briefing; the running
    // battle does not.
    for (const std::int32_t row : {6, 7}) {
        SCOPED_TRACE(row);
        battle->SetPhaseRow(row);
        battle->EnterPhase(false);
        ASSERT_EQ(Screens().size(), BattlePhaseRow(row).opensBriefing != 0 ? 1u : 0u);
    }
    EXPECT_EQ(Screens()[0]->Shown().texts[0][0], "blue situation");
    EXPECT_FALSE(view->Visible());
    // The first briefing must be closed and deleted before the next phase, so that the single
    // screen counted below is the new one.
    Screens()[0]->SendCommand(BriefingScreen::kCloseCommand);
    Frame(16);

    // Hot-seat: red's set-up is handed over to red first, then briefed.
    app->preferences.playMode = 2;
    battle->SetPhaseRow(15);
    battle->EnterPhase(false);
    // The side was 0 until now, so entering the phase itself has switched it. The switch comes
    // before the screen opens, which is why the briefing shown is red's.
    EXPECT_EQ(app->localSide, 1);
    ASSERT_EQ(Screens().size(), 1u);
    EXPECT_EQ(Screens()[0]->Side(), 1);
    EXPECT_EQ(Screens()[0]->Shown().texts[1][0], "red situation");
}

}  // namespace
