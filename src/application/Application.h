#pragma once
// The application: the only controller the frame loop drives after start-up
// (gApplication), and the object through which every subsystem reaches the
// state of the running game: play mode, local side, difficulty, fonts,
// folders, the selection, the connections and the game-file state.
//
// Construction loads what the program needs at start: the preferences, the
// string tables and the language, the game-file folders, the skeleton bone
// names, and the start-up tables of the other subsystems. Destruction writes
// the preferences back.
//
// Game files (ApplicationGameFiles.cpp): a 33-byte header, three
// length-prefixed blocks (scenario header, stored scenario, compressed game
// state) and, for e-mail turn files, a CRC-32 of everything before it.
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppController.h"
#include "app/Preferences.h"
#include "app/Selection.h"
#include "app/SkillLevel.h"
#include "app/ViewPick.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "platform/FilePath.h"
#include "platform/MemoryStream.h"

class BitmapFont;
class ForceElement;
class Ied;
class Minefield;
class Unit;
class Vehicle;
class Building;
class Image;
class LoadGameScreen;
class LoadProgressScreen;
class MessageConnection;  // network play
class NetworkSession;     // network play
struct ApplicationNetwork;  // network play
class ScenarioHeader;
class SocketConnection;
class SoundVoice;
class Stream;
class VideoPlayer;
struct Waypoint;
class Widget;

class BattleHost;

class Application : public AppController {
public:
    static constexpr int kFontCount = 14;
    static constexpr int kFolderCount = 8;
    static constexpr int kCursorImageCount = 11;
    static constexpr std::int32_t kFileVersion = 52;
    // The movie played at start unless the options skip it.
    static constexpr const char* kIntroMovieName = "intro.wmv";

    Application();
    ~Application() override;

    // ---- controller operations ----
    void PrepareDraw() override;
    Image* CursorImage(std::int32_t& hotX, std::int32_t& hotY) override;
    bool MouseEvent(std::int32_t code, std::int32_t x, std::int32_t y) override;
    void ScreenEdge(std::int32_t edge, std::int32_t position) override;
    void HandleCommand(std::int32_t command) override;
    void Update(std::uint32_t frameStep) override;
    void Poll(bool inactive, std::int32_t x, std::int32_t y) override;
    void EndFrame(bool inactive, std::int32_t x, std::int32_t y) override;
    bool Reserved() override;
    bool CanSleepWhenMinimised() override;
    // 0 with texture mode 0, else the quality row's reduction for the mode.
    std::int32_t TextureReduction() override;
    // The quality row's filtering factor (the level is clamped and stored back).
    float QualityFactor() override;
    bool MultisampleEnabled() override;
    void Activate(bool active) override;
    bool KeyDown(std::int32_t code, bool numpad, bool repeat) override;
    void SystemKey(std::int32_t letter) override;
    void MouseWheel(std::int32_t delta) override;

    // ---- start-up data ----
    // Replaces the string table by one for the preferences' language and
    // loads "strings", "hotkeys" and each nationality's soldier names.
    void LoadStringTables();
    // The line of "codes for languages supported" that matches the
    // preferences' language code; 0 (the default language) for none.
    std::int32_t LanguageIndex() const;
    // The resource name of font i: its base name, and a blank and the
    // language's line of "font file code" when that line is not empty.
    std::string FontName(int index) const;
    // Builds the 14 fonts (needs the GL context).
    void LoadFonts();
    // Folder 0 from line 0 of "directories", folders 1 to 7 inside it from
    // lines 1 to 7; each created when missing.
    void CreateFolders();
    // The skeleton bone names with their levels, "bip01" first.
    void RegisterBoneNames();
    // "Preferences" with the extension "pfc" in the base folder.
    static FilePath PreferencesPath();
    // Reads the preferences file when it exists as a file, with apply.
    void LoadPreferences();
    // Writes the preferences file, the sound byte following the device.
    bool SavePreferences();
    // After the intro: what the program needs to show the main menu.
    void FinishIntro();

    // ---- state read everywhere ----
    // 5 while the editor exists; 6 while a battle is in a phase of world mode
    // 0 (unless the turn-file state is 1, 2, 5 or 6); else the preferences'.
    std::int32_t PlayMode() const;
    const SkillLevel& SkillSettings() const;
    // Around the battle's collection of pick candidates: in the targeting
    // command modes (2 and 4) the skill level drops while its row asks for
    // it; the second puts the saved level back.
    bool LowerSkillForPicking();
    void RestoreSkillAfterPicking();
    // The local side's password record from a typed password; in e-mail play
    // a new root with the compulsory save screen follows.
    bool SetSidePassword(const std::string& password);
    // Whether a typed password matches the local side's record.
    bool CheckSidePassword(const std::string& password) const;

    // ---- object clicks (ApplicationClicks.cpp) ----
    // What a click on an object of the 3D view does with no command pending:
    // a unit other than the selected one is selected (no waypoint selected;
    // in a phase without a battle world the unit's side becomes the local
    // one); a vehicle, minefield or IED clears the unit selection and is
    // selected itself; a waypoint becomes the selected one. In the targeting
    // modes (2 and 4) a waypoint click cancels the command. The pending
    // commands' own uses of a click join with the orders.
    void ClickUnit(Unit* unit);
    void ClickVehicle(Unit* unit, Vehicle* vehicle);
    void ClickMinefield(Minefield* minefield);
    void ClickIed(Ied* ied);
    void ClickWaypoint(std::int32_t index);
    // The selection's main element becomes the given one (or none): nothing
    // when it is already; one of the further elements swaps places with the
    // old main one; else the further ones are emptied. With shift held and
    // something selected, an element of the local side is toggled in the
    // further set instead. The old main element becomes the previous one.
    void SelectElement(ForceElement* element);
    // The selected element as a unit (kind 0), else null.
    Unit* SelectedUnit() const;

    // ---- game files (ApplicationGameFiles.cpp) ----
    // Writes the game file name.<kind's extension> in folder folderIndex;
    // true only when the whole file was written. The path written goes to
    // outPath when given.
    bool WriteGameFile(const std::string& name, std::int32_t kind, std::int32_t folderIndex, bool compressed,
                       FilePath* outPath);
    // Kind 1 into folder 2, any other kind into folder 3.
    bool SaveGame(const std::string& name, std::int32_t kind, bool compressed);
    // The e-mail turn file name.ema in folder 5: written as name-TEMP.ema,
    // the CRC-32 appended, then renamed.
    bool SaveTurnFile(const std::string& name);
    // Loads chosenFile (or the received battle data): true when the battle or
    // the pending scenario state was loaded.
    bool LoadGameFile(std::int32_t startPhase, std::int32_t* outKind);
    // Reads the file whole into stream and checks its header and, for a turn
    // file, its CRC; stream is left after the header.
    bool OpenGameFile(const FilePath& path, MemoryStream& stream, bool* outCompressed, std::int32_t* outKind);
    // The checks of OpenGameFile on a file image already in memory.
    bool CheckGameFileImage(MemoryStream& stream, const char extension[3], bool* outCompressed,
                            std::int32_t* outKind);
    // LoadGameFile on a file image in memory, named with the extension.
    // mostMapSamples, unless 0, refuses a file whose map (the scenario's
    // window or the saved battle's terrain) has more samples than that, before
    // the map is made: the fuzz target keeps each of its runs small with it.
    bool LoadGameImage(MemoryStream& image, const char extension[3], std::int32_t startPhase,
                       std::int32_t* outKind, std::uint64_t mostMapSamples = 0);
    bool ReadGameFileHeader(Stream& stream, const char extension[3], bool* outCompressed, std::int32_t* outKind);
    void WriteGameFileHeader(Stream& stream, std::int32_t kind, bool compressed);
    bool ReadScenarioBlocks(Stream& stream);
    bool ReadScenarioState(Stream& stream, bool prepared, std::uint64_t mostMapSamples = 0);
    static void WriteFillerLeadIn(Stream& stream);
    static bool SkipFillerLeadIn(Stream& stream);
    static void WriteFillerTrailer(Stream& stream);

    // ---- members ----
    std::string version = "DEMO v1.20";
    std::int32_t stage = 0;
    std::int32_t turnFileState = 0;
    std::int32_t commandMode = 0;
    std::int32_t previousCommandMode = 0;
    // The building the command mode aims at (mode 7), or null.
    Building* commandBuilding = nullptr;
    BitmapFont* fonts[kFontCount] = {};
    ViewPick lastPick;
    Image* cursorImages[kCursorImageCount] = {};
    std::int32_t cursorIndex = 0;
    bool texturePurgeRequested = false;
    bool customCursor = false;
    bool pendingDeselect = false;
    bool reversesWords = false;
    // The main menu's pending notices (ShowMainMenu builds each and clears
    // its flag): a damaged turn file, a peer of another version, a host
    // whose game needs a content module this program lacks (with the
    // host's required-modules word).
    bool turnFileDamaged = false;
    bool versionMismatch = false;
    bool moduleWarning = false;
    std::uint32_t moduleWarningWord = 0;
    bool leaving = false;
    // The peer's version text, at most NetworkSession::kMostPeerVersionBytes.
    std::string peerVersion;
    FilePath folders[kFolderCount];
    std::int32_t battleCommand = 0;
    FilePath chosenFile;
    std::int32_t localSide = 0;
    MemoryStream* pendingScenarioState = nullptr;
    // The format version of the held scenario state (written before it).
    std::int32_t pendingScenarioVersion = kFileVersion;
    SoundVoice* musicVoice = nullptr;
    // The intro while it plays (platform/VideoPlayer.h): polled each frame,
    // deleted when it has finished; a press, a key or Alt with a letter asks
    // it to stop.
    VideoPlayer* introPlayer = nullptr;
    MemoryStream gameOfferStream{16 * 1024};
    std::int32_t pendingMessageKind = 0;
    std::int32_t pendingPayloadLength = 0;
    std::int32_t peerWaitTime = 0;
    GameTimer keepAliveTimer;
    Selection selection;
    Selection boxSelection;
    std::int32_t selectedWaypoint = -1;
    Preferences preferences;
    std::int32_t fileVersion = kFileVersion;
    std::int32_t headerVersion = kFileVersion;
    std::uint32_t modulesWord = 0;
    std::int32_t leadMargin = 2000;
    ScenarioHeader* scenarioHeader = nullptr;
    MemoryStream* storedScenario = nullptr;
    MemoryStream* receivedBattleData = nullptr;
    bool preparedBattle = false;
    // The game state last read had its campaign byte set (LoadGameFile then
    // makes the campaign, frontend/Campaign.h).
    bool loadedCampaignByte = false;
    std::int32_t waitReason = 0;
    MemoryStream receiveStream{16 * 1024};
    MemoryStream orderStream{16 * 1024};
    std::string sidePasswords[2];

    // ---- network play (ApplicationNetwork.cpp) ----
    // The network session (application/NetworkSession.h) owns the connection and
    // runs the protocol; these forward to it and keep versionMismatch,
    // leaving, peerVersion, leadMargin, peerWaitTime, waitReason and the
    // pending header fields above in step with it.
    NetworkSession& Network();
    // Whether this machine holds the host connection (a joiner is connected
    // to it), or the connection of a joiner to its host. Every "is this the
    // host?" of network play asks these (README, Conventions).
    bool IsNetworkHost() const;
    bool IsNetworkJoiner() const;
    // The host's connection when there is one, else the joiner's; null.
    MessageConnection* ActiveConnection();
    void CloseConnections();
    // False without a connection.
    bool SendMessage(std::int32_t kind, MemoryStream* payload, bool immediate);
    // The kind of the next complete message (payload in Network()'s receive
    // stream), or 0.
    std::int32_t ReceiveMessage();
    void ProcessMessages();
    void SendHello();
    // Host, while loading the offered battle: hello and the game offer.
    void SendHelloAndOffer();
    // Host: a joiner connected (the session takes the connection).
    void OnPeerJoined(SocketConnection* accepted);
    // Joiner: the connection to the host stands (the session takes it).
    void OnConnectedToHost(SocketConnection* connection);
    // A building picked in the 3D view: in the editor's preview with no
    // command mode, the modifier keys held choose how its look changes
    // (ctrl and shift its balcony, ctrl its wall layout or roof, with alt on
    // every storey, shift its facade style, alt its variant) at the pick's
    // hit point. Elsewhere the command modes will take the click.
    void OnBuildingClicked(Building& building);
    // A collapsing building: the command mode that aims at it (mode 7)
    // is cancelled.
    void ReleaseBuildingTarget(Building& building);
    bool ForwardsOrdersToHost();
    // Tells the peer, deletes any battle, shows the main menu.
    void LeaveBattle();
    // Joiner: the player left the connecting screen once connected.
    bool LeaveBeforeOffer();
    // A confirmation's answer that ends the battle, marked while the event
    // that gave it is handled; FinishBattleExit carries it out once no
    // widget of the battle is in a call any more (the next poll).
    BattleExit pendingBattleExit = BattleExit::kNone;
    void FinishBattleExit();
    // The command popup while it is open (command mode 8), or null.
    Widget* openPopup = nullptr;
    // The selected own unit's command popup at the pointer: mode 8 and the
    // camera's drags cleared; nothing without a popup to show.
    void OpenCommandPopup();
    // The selected unit when it is the local side's and active, else null.
    Unit* SelectedOwnUnit() const;
    // Forgets a received header whose payload is still outstanding.
    void ClearPendingNetworkMessage();
    // The poll's network step; the end of frame's host throttle; the battle
    // frame update's joiner throttle.
    void PollNetwork();
    void RunHostClockThrottle();
    void RunJoinerClockThrottle();
    static void DestroyNetwork(ApplicationNetwork* network);
    std::unique_ptr<ApplicationNetwork, void (*)(ApplicationNetwork*)> network{nullptr, &DestroyNetwork};

    // ---- front end (ApplicationFrontEnd.cpp) ----
    // The stage machine, the main menu and the screens its buttons open, the
    // battle start, the cursor images and the controller operations above
    // that the front end owns (poll, end of frame, activation, keys, wheel,
    // cursor image). Construction enters the main menu after the intro.
    static constexpr std::int32_t kStageMainMenu = 0;
    static constexpr std::int32_t kStageBattleToStart = 4;
    static constexpr std::int32_t kStageBattleStarts = 5;
    static constexpr std::int32_t kStageBattle = 6;
    // The command panel's briefing and save buttons.
    static constexpr std::int32_t kBriefingCommand = 32;
    static constexpr std::int32_t kSaveCommand = 33;
    // The main menu's scenario editor button: a new editor.
    static constexpr std::int32_t kNewEditorCommand = 298;
    // The stages of the editor's preview: BeginPreview sets the first, the
    // next poll turns it into the second, the one after builds the preview.
    static constexpr std::int32_t kStagePreviewRequested = 2;
    static constexpr std::int32_t kStagePreviewShown = 3;
    static constexpr std::int32_t kStagePreviewBuilt = 1;
    // The steps after the intro: cursors and the main menu (the fonts are
    // loaded by FinishIntro).
    void EnterFrontEnd();
    void ShowMainMenu();
    // The notices whose flags are raised, over the screen (the main menu's
    // last step).
    void ShowPendingNotices();
    // The end of the frame purges the textures no one holds any more; asked
    // whenever a battle or the editor is made or deleted.
    void RequestTexturePurge() { texturePurgeRequested = true; }
    // Deletes the battle (if any) and asks for the purge.
    void DeleteBattle();
    // Closes every window; with makeNew a full-screen black screen becomes
    // the front-end root, else there is none.
    void NewRootWidget(bool makeNew);
    void ShowModuleIcons(Widget* parent);
    void LoadCursorImages();
    void DeleteCursorImages();
    void StartBattle();
    void StartChosenGame();
    void StartGameFile(const FilePath& path);
    // 0 to 6 for the seven game-file extensions, 8 for anything else.
    static std::int32_t FileKindOf(const FilePath& path);
    // A new root with the chooser of the mode (299 new battle, 301 saved
    // game; frontend/LoadGameScreen.h).
    void OpenLoadScreen(std::int32_t mode);
    void OpenForceChoice();
    // A new root with the player options (frontend/PlayerOptionsScreen.h);
    // savedBattle when the chosen file is a battle set-up.
    void OpenPlayerOptions(bool savedBattle);
    void OpenQuickBattle();
    // The network join and host screens; each first clears any pending
    // message header.
    void OpenJoinScreen();
    void OpenHostScreen();
    // A new root with the main options screen (frontend/MainOptionsScreen.h).
    void OpenMainOptions();
    // The side password popup over the screen, for setting the local side's
    // password or for proving it (frontend/PlayerPasswordPopup.h).
    void OpenPasswordSetting();
    void OpenPasswordCheck();
    // Pauses a running battle and opens the briefing screen over it
    // (frontend/BriefingScreen.h).
    void OpenBriefingScreen();
    // A new root with the save screen on it (compulsory: an e-mail game's
    // turn file must be written before play goes on).
    void OpenSaveScreen(bool compulsory);
    // The command panel's save: the save screen over the running battle
    // (not compulsory, not a campaign's), nothing without a battle.
    void OpenBattleSave();
    // A full-screen black holder over parent (the root for null) with the
    // load progress screen in it, the pointer hidden meanwhile; closing it
    // first shows the end of loading.
    void OpenLoadProgress(Widget* parent);
    void CloseLoadProgress();
    void PlayMusic(std::int32_t cue, bool looping, bool restart, float volume);
    void StopMusic();
    // The front-end rows of the command dispatch; true when id is one.
    bool FrontEndCommand(std::int32_t id);
    Widget* frontEndRoot = nullptr;
    LoadGameScreen* loadScreen = nullptr;
    Widget* loadProgressRoot = nullptr;
    LoadProgressScreen* loadProgress = nullptr;

private:
    void DeleteFonts();
    // Blocks 1 and 2 into new objects; nothing of the application changes.
    bool ParseScenarioBlocks(Stream& stream, std::unique_ptr<ScenarioHeader>& header,
                             std::unique_ptr<MemoryStream>& stored);
    // Everything after a checked header: blocks, game state, battle.
    bool ReadGameImage(MemoryStream& image, bool compressed, std::int32_t kind, std::int32_t startPhase,
                       std::uint64_t mostMapSamples = 0);
    // The game state of the file being written into state.
    bool WriteGameState(Stream& state, std::int32_t kind);

    std::int32_t savedSkillLevel_ = 0;
};

extern Application* gApplication;

// A character followed by a text.
std::string PrependChar(char c, const std::string& text);
// A zero-terminated text followed by a text.
std::string PrefixText(const char* prefix, const std::string& text);

// The application's side of the battle's host interface (installed while an
// Application exists).
BattleHost& ApplicationBattleHost();
// The application's side of building damage (installed while an
// Application exists): the battle's lists and storeys, the command mode and
// the building events.
class BuildingDamageHooks;
BuildingDamageHooks& ApplicationBuildingDamageHooks();
// The application's side of the phase sequencer's actions (installed while
// an Application exists).
class PhaseActions;
PhaseActions& ApplicationPhaseActions();
// The application's side of the front end's screens (installed likewise).
class FrontEndHost;
FrontEndHost& ApplicationFrontEndHost();
// The application's side of the scenario editor (installed likewise).
class EditorHost;
EditorHost& ApplicationEditorHost();
