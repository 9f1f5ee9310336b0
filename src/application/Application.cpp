#include "application/Application.h"

#include "battle/BattleHost.h"
#include "battle/PhaseActions.h"
#include "frontend/Campaign.h"
#include "frontend/FrontEndHost.h"

#include <cctype>

#include "app/BoneNames.h"
#include "app/GameFileKinds.h"
#include "app/PreferenceToggles.h"
#include "app/QualityLevel.h"
#include "app/ui/GlareRays.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/LensFlare.h"
#include "app/ui/WidgetHooks.h"
#include "application/GameEventKinds.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/SoundCueNames.h"
#include "editor/Editor.h"
#include "gfx/BitmapFont.h"
#include "gfx/GlHelpers.h"
#include "gfx/ShadowRenderer.h"
#include "hud/CameraController.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingDamageHooks.h"
#include "model/TransparentQueue.h"
#include "model/WorldObjectMotion.h"
#include "os/OsGl.h"
#include "os/OsInput.h"
#include "platform/Environment.h"
#include "platform/PasswordHash.h"
#include "platform/SocketConnection.h"
#include "platform/SoundManager.h"
#include "platform/Stream.h"
#include "platform/StringTable.h"
#include "platform/VideoPlayer.h"
#include "scene/MapObjects.h"
#include "turns/EventLog.h"
#include "turns/ScenarioHeader.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "vehicle/ItemRecords.h"
#include "vehicle/TypeTables.h"

Application* gApplication = nullptr;

namespace {

static_assert(kInterfaceFontCount == Application::kFontCount, "one index space for the interface fonts");

constexpr std::int32_t kVKey = 86;
constexpr std::int32_t kEmailPlayMode = 3;
// Alt with Q: the quit command of the current phase.
constexpr std::int32_t kQuitKey = 'Q';

// A popup menu closed during a battle by a press outside it, or while the
// command popup's mode stands, ends the command mode.
void EndBattleCommandMode(bool flag) {
    if (gBattle == nullptr || gApplication == nullptr) return;
    if (!flag && gApplication->commandMode != kCommandPopupMode) return;
    gApplication->commandMode = 0;
    gApplication->openPopup = nullptr;
}

struct FontRow {
    const char* baseName;
    bool tinted;
    float tint[3];
};

constexpr float kGrey = 0.33f;

const FontRow kFontRows[Application::kFontCount] = {
    {"font monaco 12", false, {0, 0, 0}},
    {"font geneva 9", false, {0, 0, 0}},
    {"font kq 7 aa", true, {1, 1, 1}},
    {"font kq 7 aa", true, {kGrey, kGrey, kGrey}},
    {"font kq 7 aa", true, {0, 0, 0}},
    {"font kq 7 aa", true, {0, 1, 0}},
    {"font kq 9 bold aa", true, {1, 1, 1}},
    {"font kq 9 bold aa", true, {kGrey, kGrey, kGrey}},
    {"font kq 9 bold aa", true, {0, 1, 0}},
    {"font kq 9 bold aa", true, {1, 0, 0}},
    {"font modern 12 aa", true, {1, 1, 1}},
    {"font modern 12 aa", true, {kGrey, kGrey, kGrey}},
    {"font modern 12 aa", true, {0, 0, 0}},
    {"font modern big aa", true, {1, 1, 1}},
};

// Equal length, letters compared without regard to case.
bool EqualsIgnoringCase(const std::string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i] != 0; ++i) {
        if (i >= text.size()) return false;
        const unsigned char a = static_cast<unsigned char>(text[i]);
        const unsigned char b = static_cast<unsigned char>(word[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return i == text.size();
}

// The text of a line of key, or empty when the key has no such line (a
// missing line must not turn into the table's three blanks here).
std::string LineOrEmpty(const StringTable& table, const char* key, int line) {
    if (line < 0 || line >= table.LineCount(key)) return std::string();
    return table.Lookup(key, line);
}


}  // namespace

std::string PrependChar(char c, const std::string& text) { return std::string(1, c) + text; }

std::string PrefixText(const char* prefix, const std::string& text) {
    return std::string(prefix != nullptr ? prefix : "") + text;
}

// ---- construction and destruction ----

Application::Application() {
    gApplication = this;
    SetBattleHost(&ApplicationBattleHost());
    SetPhaseActions(&ApplicationPhaseActions());
    SetFrontEndHost(&ApplicationFrontEndHost());
    SetEditorHost(&ApplicationEditorHost());
    gCameraController = &CameraController::Instance();
    gPopupMenuClosedHook = EndBattleCommandMode;
    UseApplicationFonts(fonts);
    SetWorldObjectSteps(&WorldObjectMotionSteps());
    Building::SetClickHandler([](Building& building) {
        if (gApplication != nullptr) gApplication->OnBuildingClicked(building);
    });
    SetBuildingDamageHooks(&ApplicationBuildingDamageHooks());

    LoadPreferences();

    for (BitmapFont*& font : fonts) font = nullptr;
    LoadStringTables();
    ReconcileBranchAvailability();
    CreateFolders();
    RegisterBoneNames();

    PrecomputeAmmoBallistics();
    PrepareVehicleTypes();
    CountFacadeStyles();
    BattleMap::PrepareStaticTables();
    // Maps get their trees, labels and props from the later layers' code.
    InstallMapObjectMaker();
    PrepareSoundCueNames({kNationalityNames[0].word, kNationalityNames[1].word, kNationalityNames[2].word,
                          kNationalityNames[3].word, kNationalityNames[4].word});
    PrepareGameEvents();

    lastPick.code = 0;
    lastPick.shift = false;
    for (Image*& image : cursorImages) image = nullptr;
    SetSwapInterval(true);
    // The 3D views' shared state: the sun's glare, an empty transparent
    // queue, and the lens flare drawn after each frame.
    InitGlareRays();
    ClearTransparentQueue();
    InstallLensFlareDrawer();
    // The shadow depth pass turns multisampling back on when the options
    // want it.
    if (gEnvironment != nullptr) {
        gEnvironment->Shadows().SetMultisampleQuery(
            [] { return gAppController != nullptr && gAppController->MultisampleEnabled(); });
    }

    // Holding V while the program starts plays the intro when the options
    // skip it and skips it when they play it; the choice is kept.
    if (gEnvironment != nullptr && gEnvironment->IsKeyDown(kVKey, false)) {
        preferences.skipIntro = !preferences.skipIntro;
    }

    OsShowCursor(false);

    // The intro plays unless the options skip it; a movie that cannot be
    // played (missing or unreadable) gives way to the main menu at once.
    if (!preferences.skipIntro) {
        introPlayer = new VideoPlayer(kIntroMovieName, true);
        if (introPlayer->Running()) return;
        delete introPlayer;
        introPlayer = nullptr;
    }
    FinishIntro();
}

Application::~Application() {
    // The steps of the record first: the connections, the preferences (the
    // sound state included), the music voice, the passwords, the selections.
    CloseConnections();
    SavePreferences();
    StopMusic();
    sidePasswords[0].clear();
    sidePasswords[1].clear();
    selection.Clear();
    boxSelection.Clear();
    // Then what the application owns besides: the intro, the cursor images,
    // any battle, the fonts and the held game states.
    delete introPlayer;
    introPlayer = nullptr;
    DeleteCursorImages();
    Editor::EndEditor();
    DeleteCampaign();
    delete gBattle;
    gBattle = nullptr;
    ClearEventLog();
    SetBattleHost(nullptr);
    SetPhaseActions(nullptr);
    SetFrontEndHost(nullptr);
    SetEditorHost(nullptr);
    DeleteFonts();
    delete pendingScenarioState;
    pendingScenarioState = nullptr;
    delete storedScenario;
    storedScenario = nullptr;
    delete receivedBattleData;
    receivedBattleData = nullptr;
    delete scenarioHeader;
    scenarioHeader = nullptr;
    if (gApplication == this) {
        gApplication = nullptr;
        gPopupMenuClosedHook = nullptr;
        UseApplicationFonts(nullptr);
        Building::SetClickHandler(nullptr);
        SetBuildingDamageHooks(nullptr);
        ForgetGameEvents();
    }
}

void Application::FinishIntro() {
    // The window and context are made again double-buffered by start-up
    // before the application exists, so that the intro's single-buffered
    // context is gone before any texture is loaded here.
    LoadFonts();
    SetSwapInterval(preferences.verticalSync);
    OsShowCursor(true);
    // Then the cursors and the main menu.
    EnterFrontEnd();
}

// ---- start-up data ----

FilePath Application::PreferencesPath() {
    // The extension is the preferences kind's of the game-file kinds.
    std::string path = "Preferences";
    SetExtension(path, kGameFileKinds[kPreferencesKind].extension);
    return FilePath(path, false);
}

void Application::LoadPreferences() {
    if (gEnvironment == nullptr) return;
    const FilePath path = PreferencesPath();
    bool isFolder = false;
    if (!gEnvironment->PathExists(path, &isFolder) || isFolder) return;
    Stream* file = gEnvironment->OpenExistingFile(path, true);
    if (file == nullptr) return;
    preferences.Read(*file, true);
    delete file;
}

bool Application::SavePreferences() {
    if (gEnvironment == nullptr) return false;
    // The stored sound byte follows the device: switched off with S, stored off.
    preferences.soundOn = gEnvironment->Sound().Enabled();
    MemoryStream image(Preferences::kFileBytes);
    preferences.Write(image);
    if (image.Size() != Preferences::kFileBytes) return false;
    Stream* file = gEnvironment->CreateStreamFile(PreferencesPath(), false, false);
    if (file == nullptr) return false;
    const bool written = file->Write(image.Data(), image.Size()) == image.Size();
    delete file;
    return written;
}

void Application::LoadStringTables() {
    if (gEnvironment == nullptr) return;
    gEnvironment->ResetStringTable(static_cast<std::uint16_t>(preferences.languageCode));
    StringTable& strings = gEnvironment->Strings();
    strings.Load("strings");
    strings.Load("hotkeys");
    for (const NationalityName& nationality : kNationalityNames) {
        const std::string name = std::string("soldier names ") + nationality.word;
        if (gEnvironment->Resources().HasText(name)) strings.Load(name);
    }
    reversesWords = EqualsIgnoringCase(LineOrEmpty(strings, "language reverses words", LanguageIndex()), "yes");
}

std::int32_t Application::LanguageIndex() const {
    if (gEnvironment == nullptr) return 0;
    const StringTable& strings = gEnvironment->Strings();
    const char* key = "codes for languages supported";
    const int count = strings.LineCount(key);
    for (int line = count - 1; line >= 1; --line) {
        if (LanguageCode(strings.Lookup(key, line)) == static_cast<std::uint16_t>(preferences.languageCode)) {
            return line;
        }
    }
    return 0;
}

std::string Application::FontName(int index) const {
    if (index < 0 || index >= kFontCount) return std::string();
    std::string name = kFontRows[index].baseName;
    if (gEnvironment == nullptr) return name;
    const std::string code = LineOrEmpty(gEnvironment->Strings(), "font file code", LanguageIndex());
    if (!code.empty()) name += " " + code;
    return name;
}

void Application::DeleteFonts() {
    for (BitmapFont*& font : fonts) {
        delete font;
        font = nullptr;
    }
}

void Application::LoadFonts() {
    DeleteFonts();
    // A font's glyphs are display lists and textures of the GL context that
    // draws it; without one (programs that only read files) there are none.
    if (OsGlCurrentContext() == nullptr) return;
    for (int i = 0; i < kFontCount; ++i) {
        fonts[i] = new BitmapFont(FontName(i), kFontRows[i].tinted ? kFontRows[i].tint : nullptr);
    }
}

void Application::CreateFolders() {
    if (gEnvironment == nullptr) return;
    const StringTable& strings = gEnvironment->Strings();
    folders[0] = FilePath(strings.Lookup("directories", 0), true);
    for (int i = 1; i < kFolderCount; ++i) {
        folders[i] = folders[0];
        folders[i].Assign(strings.Lookup("directories", i), true, true);
    }
    // A folder that cannot be made leaves later file operations in it to fail.
    for (const FilePath& folder : folders) gEnvironment->CreateFolder(folder, false);
}

void Application::RegisterBoneNames() {
    if (gEnvironment == nullptr) return;
    ResourceManager& resources = gEnvironment->Resources();
    for (int i = 0; i < kBoneNameCount; ++i) resources.SetBoneLevel(kBoneNames[i].name, kBoneNames[i].level, i != 0);
}

// ---- state read everywhere ----

std::int32_t Application::PlayMode() const {
    if (gEditor != nullptr) return 5;
    if (gBattle != nullptr && gBattle->WorldMode() == 0) {
        const bool openingExchange =
            turnFileState == 1 || turnFileState == 2 || turnFileState == 5 || turnFileState == 6;
        if (!openingExchange) return 6;
    }
    return preferences.playMode;
}

const SkillLevel& Application::SkillSettings() const { return SkillLevelRow(preferences.skillLevel); }

bool Application::LowerSkillForPicking() {
    savedSkillLevel_ = preferences.skillLevel;
    if (SkillSettings().flags[1] == 0 || (commandMode != 2 && commandMode != 4)) return false;
    --preferences.skillLevel;
    while (preferences.skillLevel > 0 && SkillSettings().flags[1] != 0) --preferences.skillLevel;
    return true;
}

void Application::RestoreSkillAfterPicking() { preferences.skillLevel = savedSkillLevel_; }

bool Application::SetSidePassword(const std::string& password) {
    if (localSide < 0 || localSide > 1) return false;
    std::string record;
    if (!MakePasswordRecord(password, record)) return false;
    sidePasswords[localSide] = record;
    if (PlayMode() == kEmailPlayMode) OpenSaveScreen(true);
    return true;
}

bool Application::CheckSidePassword(const std::string& password) const {
    if (localSide < 0 || localSide > 1) return false;
    return PasswordMatchesRecord(password, sidePasswords[localSide]);
}

// ---- controller operations ----

void Application::PrepareDraw() {
    // The terrain's overlay is painted again before a frame that shows a
    // change of objectives, zones or highlights.
    if (gBattle != nullptr && gBattle->gameView != nullptr) gBattle->RefreshObjectiveMarkers();
}

bool Application::MouseEvent(std::int32_t code, std::int32_t, std::int32_t) {
    // A left or right press during the intro ends it, and goes no further.
    if (introPlayer != nullptr && (code == 2 || code == 5)) {
        introPlayer->skipRequested = true;
        return true;
    }
    return false;
}
void Application::ScreenEdge(std::int32_t edge, std::int32_t) {
    if (gBattle == nullptr && gEditor != nullptr) gEditor->ScreenEdge(edge);
}
void Application::HandleCommand(std::int32_t command) { FrontEndCommand(command); }
void Application::Update(std::uint32_t step) {
    // The battle advances by the frame's game time while it is on screen.
    if (gBattle != nullptr && gBattle->gameView != nullptr) gBattle->SimulationStep(step);
}
bool Application::Reserved() { return true; }

bool Application::CanSleepWhenMinimised() {
    return !(gBattle != nullptr && gBattle->WorldMode() == 2 && gEnvironment != nullptr &&
             gEnvironment->ClockRunning());
}

std::int32_t Application::TextureReduction() {
    if (preferences.qualityLevel < 0 || preferences.qualityLevel >= kQualityLevelCount) {
        preferences.qualityLevel = preferences.qualityLevel < 0 ? 0 : kQualityLevelCount - 1;
    }
    if (textureReductionMode == 0) return 0;
    const QualityLevel& row = kQualityLevels[preferences.qualityLevel];
    return textureReductionMode == 2 ? row.textureReduction2 : row.textureReduction1;
}

float Application::QualityFactor() {
    if (preferences.qualityLevel < 0 || preferences.qualityLevel >= kQualityLevelCount) {
        preferences.qualityLevel = preferences.qualityLevel < 0 ? 0 : kQualityLevelCount - 1;
    }
    return kQualityLevels[preferences.qualityLevel].filteringFactor;
}

bool Application::MultisampleEnabled() { return preferences.multisample; }
void Application::SystemKey(std::int32_t letter) {
    if (introPlayer != nullptr) {
        introPlayer->skipRequested = true;
        return;
    }
    if (letter == kQuitKey) {
        // The current phase's quit command, through the command panel, while
        // nothing is open over the battle.
        if (gBattle == nullptr || gBattle->commandPanel == nullptr) return;
        if (gEnvironment != nullptr && gEnvironment->TopModalWindow() != nullptr) return;
        gBattle->commandPanel->HandleCommand(BattlePhaseRow(gBattle->Phase()).quitCommand);
        return;
    }
    const PreferenceToggle* toggle = FindPreferenceToggle(letter);
    if (toggle == nullptr) return;
    const std::int32_t state = StepPreferenceToggle(preferences, *toggle);
    // The device follows the sound choice (the preferences store the
    // device's state when written).
    if (toggle->field == ToggleField::kSound && gEnvironment != nullptr) {
        gEnvironment->Sound().SetEnabled(preferences.soundOn);
    }
    if (gBattle == nullptr) return;
    if (toggle->field == ToggleField::kToggleJ) gBattle->viewDirty = true;
    if (gBattle->gameView != nullptr && gEnvironment != nullptr) {
        const StringTable& strings = gEnvironment->Strings();
        gBattle->gameView->ShowNotice(strings.Lookup("toggle messages", toggle->messageLine) + " " +
                                      strings.Lookup("toggle messages", ToggleStateLine(*toggle, state)));
    }
}
