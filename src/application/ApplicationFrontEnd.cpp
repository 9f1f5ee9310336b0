// The application's front end: the stage machine that takes the program from
// the intro to the main menu, into a battle and back; the main menu; the
// battle start; music; the cursor images; and the front-end command ids.
#include "app/DemoPicture.h"
#include "app/DisplayMode.h"
#include "app/GameFileKinds.h"
#include "app/MainLoop.h"
#include "app/MainMenuTitle.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "application/Application.h"
#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/SoundCues.h"
#include "editor/Editor.h"
#include "frontend/BriefingScreen.h"
#include "frontend/Campaign.h"
#include "frontend/ContentModules.h"
#include "frontend/LoadGameScreen.h"
#include "frontend/LoadProgressScreen.h"
#include "frontend/MainOptionsScreen.h"
#include "frontend/ModuleWarningPopup.h"
#include "frontend/NetworkHostScreen.h"
#include "frontend/NetworkJoinScreen.h"
#include "frontend/NoticePopup.h"
#include "frontend/PlayerOptionsScreen.h"
#include "frontend/PlayerPasswordPopup.h"
#include "frontend/QuickBattleScreen.h"
#include "frontend/SaveGameScreen.h"
#include "frontend/VersionMismatchPopup.h"
#include "gfx/Image.h"
#include "gfx/TextureCache.h"
#include "os/OsInput.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"
#include "turns/EventLog.h"
#include "platform/StringTable.h"
#include "platform/VideoPlayer.h"
#include "turns/ScenarioHeader.h"
#include "vehicle/FiringCurveTables.h"

namespace {

constexpr std::int32_t kEmailPlayMode = 3;
constexpr std::int32_t kNetworkPlayMode = 4;
constexpr std::int32_t kLeaveMessage = 1;
constexpr std::int32_t kBattleStartedMessage = 13;
constexpr std::int32_t kSpaceKey = 32;

// The main menu's buttons in order: the command id of each (0: disabled).
constexpr std::int32_t kMainMenuIds[8] = {299, 302, 0, 301, 327, 322, 298, 296};

struct CursorRow {
    const char* name;
    std::int32_t hotX;
    std::int32_t hotY;
};

constexpr CursorRow kCursorRows[Application::kCursorImageCount] = {
    {"cursor arrow 2d", 1, 20},     {"cursor arrow 3d", 1, 21},      {"cursor target", 1, 28},
    {"cursor support", 1, 29},      {"cursor support smoke", 1, 29}, {"cursor support air", 1, 29},
    {"cursor move", 1, 28},         {"cursor mount", 1, 28},         {"cursor prohibited", 16, 15},
    {"cursor prohibited move", 1, 28}, {"cursor prohibited mount", 1, 28},
};

std::string Line(const char* key, int line) {
    if (gEnvironment == nullptr) return std::string();
    return gEnvironment->Strings().Lookup(key, line);
}

const float kWhite[3] = {1.0f, 1.0f, 1.0f};
const float kGold[3] = {1.0f, 0.85f, 0.3f};
const float kDim[3] = {0.5f, 0.5f, 0.5f};

}  // namespace

// ---- the main menu ----

void Application::EnterFrontEnd() {
    // A black screen while the menu's pictures load.
    NewRootWidget(true);
    if (gEnvironment != nullptr) RenderFrameWithoutInput();
    LoadCursorImages();
    ShowMainMenu();
    OsShowCursor(true);
}

void Application::NewRootWidget(bool makeNew) {
    if (gEnvironment != nullptr) gEnvironment->CloseAllWindows();
    frontEndRoot = nullptr;
    loadScreen = nullptr;
    loadProgressRoot = nullptr;
    loadProgress = nullptr;
    if (!makeNew || gEnvironment == nullptr || gEnvironment->Root() == nullptr) return;
    frontEndRoot = new Widget(gEnvironment->Root(), 0, 0, -1, -1, false, true, false);
    frontEndRoot->SetColourRgb(0.0f, 0.0f, 0.0f);
    frontEndRoot->SetFilled(true);
}

void Application::ShowMainMenu() {
    // The menu ends the editor (after the command that may be ending it).
    Editor::EndEditor();
    DeleteCampaign();
    stage = kStageMainMenu;
    ClearEventLog();
    turnFileState = 0;
    selectedWaypoint = -1;
    customCursor = true;
    pendingDeselect = false;
    modulesWord = 0;
    peerWaitTime = 0;
    waitReason = 0;
    leadMargin = 2000;
    delete storedScenario;
    storedScenario = nullptr;
    delete pendingScenarioState;
    pendingScenarioState = nullptr;
    delete scenarioHeader;
    scenarioHeader = nullptr;
    delete receivedBattleData;
    receivedBattleData = nullptr;
    preparedBattle = false;
    sidePasswords[0].clear();
    sidePasswords[1].clear();

    NewRootWidget(true);
    if (gEnvironment == nullptr || frontEndRoot == nullptr) return;
    gEnvironment->SetClockRunning(true);
    gEnvironment->Sound().Update();
    PlayMusic(kMusicIntro, true, false, 0.48f);

    auto* menu = new MainMenuTitle(frontEndRoot);
    const int half = menu->Width() / 2;
    const int rows[4] = {400, 354, 308, 262};
    for (int i = 0; i < 8; ++i) {
        ButtonLookSpec spec;
        spec.imageSet = "huge green button";
        spec.hasRollover = 1;
        spec.hasDim = 1;
        spec.label = Line("splash screen", i);
        spec.normalColour = kWhite;
        spec.normalFont = 10;
        spec.rolloverColour = kGold;
        spec.rolloverFont = 10;
        spec.pressedColour = kGold;
        spec.pressedFont = 10;
        spec.dimColour = kDim;
        spec.dimFont = 10;
        const int x = i < 4 ? half - 213 : half + 31;
        auto* button = new ImageButton(menu, x, rows[i % 4], kMainMenuIds[i], spec);
        if (kMainMenuIds[i] == 0) button->SetEnabled(false);
    }
    new Label(menu, (menu->Width() - 300) / 2, 2, 300, 18, version, 0, InterfaceFont(7), nullptr, 0, true);
    ShowModuleIcons(menu);
    new DemoPicture(frontEndRoot, false);

    ShowPendingNotices();
}

void Application::ShowPendingNotices() {
    // Over the menu, in this order: the last built lies on top.
    Widget* screen = gEnvironment != nullptr ? gEnvironment->Root() : nullptr;
    if (screen == nullptr) return;
    if (turnFileDamaged) new NoticePopup(screen);
    if (versionMismatch) new VersionMismatchPopup(screen, version, peerVersion);
    if (moduleWarning) new ModuleWarningPopup(screen, moduleWarningWord);
    turnFileDamaged = false;
    versionMismatch = false;
    moduleWarning = false;
    moduleWarningWord = 0;
}

void Application::ShowModuleIcons(Widget* parent) {
    if (parent == nullptr) return;
    int x = 10;
    auto* own = new Widget(parent, x, 10, 80, 80, false, true, false);
    own->SetImageByName("module icon vrax", 0, true);
    // Row 0 is the game itself, whose icon is the first.
    for (int row = 1; row < kContentModuleRows; ++row) {
        x += 90;
        auto* module = new Widget(parent, x, 10, 80, 80, false, true, false);
        module->SetImageByName(gContentModules[row].icon, 0, true);
    }
}

// ---- cursors ----

void Application::LoadCursorImages() {
    DeleteCursorImages();
    for (int i = 0; i < kCursorImageCount; ++i) cursorImages[i] = Image::FromResource(kCursorRows[i].name, 0).release();
}

void Application::DeleteCursorImages() {
    for (Image*& image : cursorImages) {
        delete image;
        image = nullptr;
    }
}

Image* Application::CursorImage(std::int32_t& hotX, std::int32_t& hotY) {
    if (!customCursor || cursorIndex < 0 || cursorIndex >= kCursorImageCount) return nullptr;
    Image* image = cursorImages[cursorIndex];
    if (image == nullptr) return nullptr;
    hotX = kCursorRows[cursorIndex].hotX;
    hotY = kCursorRows[cursorIndex].hotY;
    return image;
}

// ---- music ----

void Application::PlayMusic(std::int32_t cue, bool looping, bool restart, float volume) {
    if (gEnvironment == nullptr) return;
    if (!restart && musicVoice != nullptr && musicVoice->Playing()) return;
    StopMusic();
    musicVoice = StartMusicVoice(cue, looping);
    if (musicVoice == nullptr) return;
    musicVoice->SetVolume(volume);
    gEnvironment->Sound().UpdateNow();
}

void Application::StopMusic() {
    delete musicVoice;
    musicVoice = nullptr;
}

// ---- screens ----

void Application::OpenLoadScreen(std::int32_t mode) {
    NewRootWidget(true);
    if (frontEndRoot == nullptr) return;
    loadScreen = new LoadGameScreen(frontEndRoot, mode);
}

void Application::OpenPlayerOptions(bool savedBattle) {
    NewRootWidget(true);
    if (frontEndRoot == nullptr) return;
    new PlayerOptionsScreen(frontEndRoot, savedBattle);
}

// Battle data a network peer sent is no use to a quick battle.
void Application::OpenQuickBattle() {
    delete receivedBattleData;
    receivedBattleData = nullptr;
    NewRootWidget(true);
    if (frontEndRoot == nullptr) return;
    new QuickBattleScreen(frontEndRoot);
}

// A header whose payload is still outstanding belongs to the screen before.
void Application::OpenJoinScreen() {
    ClearPendingNetworkMessage();
    NewRootWidget(true);
    if (frontEndRoot == nullptr) return;
    new NetworkJoinScreen(frontEndRoot);
}

void Application::OpenHostScreen() {
    ClearPendingNetworkMessage();
    NewRootWidget(true);
    if (frontEndRoot == nullptr) return;
    new NetworkHostScreen(frontEndRoot);
}

void Application::OpenMainOptions() {
    NewRootWidget(true);
    if (frontEndRoot == nullptr) return;
    new MainOptionsScreen(frontEndRoot);
}

void Application::OpenForceChoice() {
    NewRootWidget(true);
    if (frontEndRoot == nullptr) return;
    auto* screen = new Widget(frontEndRoot, -1, -1, 640, 405, false, true, false);
    screen->SetImageByName("force choice screen background", 0, true);
    new Label(screen, 0, screen->Height() - 120 - 80, screen->Width(), 80, Line("choose force screen", 0), 0,
              InterfaceFont(13), nullptr, 0, true);
    ButtonLookSpec blue;
    blue.imageSet = "force choice blue button";
    new ImageButton(screen, 70, 60, 315, blue);
    ButtonLookSpec red;
    red.imageSet = "force choice red button";
    new ImageButton(screen, screen->Width() - 270, 60, 316, red);
    new Label(screen, 70, 27, 200, 30, Line("force names", 0), 0, InterfaceFont(11), nullptr, 0, true);
    new Label(screen, screen->Width() - 270, 27, 200, 30, Line("force names", 1), 0, InterfaceFont(11), nullptr, 0,
              true);
}

void Application::OpenPasswordSetting() {
    if (gEnvironment == nullptr || gEnvironment->Root() == nullptr) return;
    new PlayerPasswordPopup(gEnvironment->Root(), PlayerPasswordPopup::kSetting);
}

void Application::OpenPasswordCheck() {
    if (gEnvironment == nullptr || gEnvironment->Root() == nullptr) return;
    new PlayerPasswordPopup(gEnvironment->Root(), PlayerPasswordPopup::kProving);
}

void Application::OpenBriefingScreen() {
    if (gBattle != nullptr) gBattle->PauseForMenu();
    if (gEnvironment == nullptr || gEnvironment->Root() == nullptr) return;
    new BriefingScreen();
}

void Application::OpenSaveScreen(bool compulsory) {
    NewRootWidget(true);
    if (frontEndRoot == nullptr) return;
    new SaveGameScreen(frontEndRoot, compulsory, false);
}

void Application::OpenBattleSave() {
    if (gBattle == nullptr || gEnvironment == nullptr || gEnvironment->Root() == nullptr) return;
    new SaveGameScreen(gEnvironment->Root(), false, false);
}

void Application::OpenLoadProgress(Widget* parent) {
    if (gEnvironment == nullptr || gEnvironment->Root() == nullptr) return;
    CloseLoadProgress();
    Widget* over = parent != nullptr ? parent : gEnvironment->Root();
    loadProgressRoot = new Widget(over, 0, 0, -1, -1, false, true, false);
    loadProgressRoot->SetColourRgb(0.0f, 0.0f, 0.0f);
    loadProgressRoot->SetFilled(true);
    // The screen shows the pointer again when loading ends.
    customCursor = false;
    loadProgress = new LoadProgressScreen(loadProgressRoot);
}

void Application::CloseLoadProgress() {
    if (loadProgressRoot == nullptr) return;
    if (gEnvironment != nullptr && gEnvironment->IsWidgetAlive(loadProgressRoot)) {
        if (loadProgress != nullptr) loadProgress->Finish();
        loadProgressRoot->Close();
    }
    loadProgressRoot = nullptr;
    loadProgress = nullptr;
}

// ---- starting games ----

std::int32_t Application::FileKindOf(const FilePath& path) { return FileKindOfPath(path); }

void Application::StartChosenGame() {
    NewRootWidget(true);
    stage = kStageBattleToStart;
}

void Application::StartGameFile(const FilePath& path) {
    chosenFile = path;
    battleCommand = 469;
    StartChosenGame();
}

void Application::StartBattle() {
    NewRootWidget(false);
    OpenLoadProgress(nullptr);
    std::int32_t phase = 1;
    if (battleCommand == 299 || battleCommand == 300) phase = 52;
    if (battleCommand == 301 || battleCommand == 303) phase = 6;
    const bool prepared = preparedBattle;

    // One battle at a time: the one still standing goes before the file
    // makes the next.
    DeleteBattle();
    std::int32_t kind = 8;
    if (!LoadGameFile(phase, &kind)) {
        CloseLoadProgress();
        if (preferences.playMode == kNetworkPlayMode && IsNetworkHost()) {
            SendMessage(kLeaveMessage, nullptr, true);
        }
        DeleteBattle();
        ShowMainMenu();
        return;
    }
    if (PlayMode() == kEmailPlayMode && battleCommand == 299) {
        // A new e-mail game: the player of the side the scenario starts with
        // saves the first turn file at once; the other sets a password first.
        CloseLoadProgress();
        const bool startsHere = scenarioHeader != nullptr && localSide == scenarioHeader->emailStartSide;
        if (startsHere) {
            turnFileState = prepared ? 4 : 0;
            OpenSaveScreen(true);
        } else {
            turnFileState = prepared ? 5 : 1;
            OpenPasswordSetting();
        }
        stage = 7;
    } else if (kind == 3 && turnFileState != 3) {
        // A turn file of the opening exchange: this side's password first.
        CloseLoadProgress();
        OpenPasswordSetting();
        stage = 7;
    } else if (gBattle == nullptr) {
        // Nothing to play (a held scenario without its battle): back to the menu.
        CloseLoadProgress();
        ShowMainMenu();
        return;
    } else {
        // A scenario starts afresh; a saved battle or turn file goes on as
        // it was saved.
        if (kind == 0) {
            gBattle->StartFromScenario(nullptr, nullptr, 0, 0);
        } else {
            gBattle->SetUp(nullptr, false);
        }
        stage = kStageBattle;
        CloseLoadProgress();
        fileVersion = kFileVersion;
    }
    if (gBattle != nullptr && preferences.playMode == kNetworkPlayMode && IsNetworkJoiner()) {
        SendMessage(kBattleStartedMessage, nullptr, true);
    }
}

// ---- the controller operations ----

bool Application::FrontEndCommand(std::int32_t id) {
    switch (id) {
        case kBriefingCommand:
            // The command panel's briefing button; the editor's preview has none.
            if (gEditor == nullptr) OpenBriefingScreen();
            return true;
        case kSaveCommand:
            OpenBattleSave();
            return true;
        case 296:
            NewRootWidget(true);
            if (frontEndRoot != nullptr) new DemoPicture(frontEndRoot, true);
            return true;
        case kNewEditorCommand:
            // One editor at a time; it makes its own screen.
            if (gEditor != nullptr) return true;
            CloseConnections();
            NewRootWidget(false);
            new Editor();
            return true;
        case 299:
        case 301:
            battleCommand = id;
            OpenLoadScreen(id);
            return true;
        case 302:
            OpenQuickBattle();
            return true;
        case 304:
            ShowMainMenu();
            return true;
        case 305: {
            CloseConnections();
            FilePath chosen;
            if (loadScreen == nullptr || gEnvironment == nullptr || !gEnvironment->IsWidgetAlive(loadScreen) ||
                !loadScreen->SelectedFile(chosen)) {
                ShowMainMenu();
            } else if (battleCommand == LoadGameScreen::kNewBattleMode) {
                chosenFile = chosen;
                OpenForceChoice();
            } else {
                chosenFile = chosen;
                StartChosenGame();
            }
            return true;
        }
        case 315:
        case 316:
            localSide = id - 315;
            OpenPlayerOptions(gCampaign == nullptr && FileKindOf(chosenFile) == kSetUpBattleKind);
            return true;
        case MainOptionsScreen::kOpenCommand:
            OpenMainOptions();
            return true;
        case 327:
            OpenJoinScreen();
            return true;
        default:
            return id >= 296 && id <= 327;
    }
}

void Application::Poll(bool, std::int32_t, std::int32_t) {
    // While the intro plays nothing else happens; when it is over the main
    // menu follows.
    if (introPlayer != nullptr) {
        if (!introPlayer->IsFinished()) return;
        delete introPlayer;
        introPlayer = nullptr;
        FinishIntro();
        return;
    }
    // The firing curves are built a few a frame while no battle needs them
    // (the battle's construction builds what is left).
    if (gBattle == nullptr) BuildBallisticTables(false);
    // A confirmed end of the battle, now that its dialog's event is over.
    FinishBattleExit();
    if (gBattle == nullptr) cursorIndex = 0;
    PollNetwork();
    switch (stage) {
        case kStageBattleToStart:
            stage = kStageBattleStarts;
            break;
        case kStageBattleStarts:
            StartBattle();
            break;
        case kStagePreviewRequested:
            // A frame of the preview's progress screen is drawn before the
            // long build.
            stage = kStagePreviewShown;
            break;
        case kStagePreviewShown:
            stage = kStagePreviewBuilt;
            if (gEditor != nullptr) gEditor->SetPreview(true);
            break;
        default:
            break;
    }
}

void Application::EndFrame(bool, std::int32_t, std::int32_t) {
    // An editor command that ends the editor outside a dispatch.
    Editor::FinishPendingExit();
    if (texturePurgeRequested && gEnvironment != nullptr) {
        gEnvironment->Textures().PurgeTextures();
        texturePurgeRequested = false;
    }
    if (gBattle != nullptr) {
        CloseLoadProgress();
        // The battle's frame update while it is on screen; then a joining
        // machine holds its clock behind the host's events (not once the
        // battle has ended), and the host runs its own throttle.
        if (gBattle->gameView != nullptr) gBattle->FrameUpdate(false);
        if (!gBattle->Ended()) RunJoinerClockThrottle();
        RunHostClockThrottle();
    }
}

void Application::Activate(bool active) {
    // A program that changed the display mode gives the desktop its own mode
    // back while it is in the background.
    if (gDisplayModeChanged) ApplyDisplayMode(active ? gGameMode : gDesktopMode);
    if (gEnvironment == nullptr) return;
    if (active) {
        gEnvironment->Sound().ResumeAll();
    } else {
        gEnvironment->Sound().PauseAll();
        if (gBattle != nullptr) gBattle->SetClockRunning(false);
    }
}

bool Application::KeyDown(std::int32_t code, bool numpad, bool repeat) {
    if (gDemoPicture != nullptr) {
        gDemoPicture->StartFade();
        return false;
    }
    if (introPlayer != nullptr) {
        introPlayer->skipRequested = true;
        return false;
    }
    if (gEnvironment != nullptr && gEnvironment->TopModalWindow() != nullptr) {
        // Space closes the command popup, and its mode with it.
        if (code == kSpaceKey && commandMode == kCommandPopupMode) {
            if (BattleHost* host = GetBattleHost()) {
                host->EndCommandMode();
            } else {
                commandMode = 0;
            }
        }
        return false;
    }
    // The battle's key handling takes the key, else the editor's; with
    // neither the key goes nowhere.
    if (gBattle != nullptr) return gBattle->HandleKey(code, numpad, repeat) != 0;
    if (gEditor != nullptr) {
        gEditor->KeyDown(code, numpad, repeat);
        Editor::FinishPendingExit();
    }
    return false;
}

void Application::MouseWheel(std::int32_t delta) {
    if (gBattle != nullptr) gBattle->MouseWheel(delta);
}

void Application::DeleteBattle() {
    if (gBattle == nullptr) return;
    delete gBattle;
    gBattle = nullptr;
    ClearEventLog();
    RequestTexturePurge();
}
