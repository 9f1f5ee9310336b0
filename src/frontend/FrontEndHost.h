#pragma once
// What the front end's screens ask of the application: the play mode, the
// side passwords, the writing of game files and the way back to the main
// menu. The application implements it and installs it while it exists;
// without one (tests of a screen alone) the screens ask nothing and every
// answer is no.
#include <cstdint>
#include <string>

#include "platform/FilePath.h"

class Preferences;
class ScenarioHeader;
class SocketConnection;
class Stream;
class Widget;

class FrontEndHost {
public:
    virtual ~FrontEndHost() = default;

    virtual std::int32_t PlayMode() = 0;
    // The local side's password becomes the typed one (only its digest is
    // kept); in e-mail play the compulsory save follows.
    virtual void SetSidePassword(const std::string& password) = 0;
    // Whether the typed password is the local side's.
    virtual bool CheckSidePassword(const std::string& password) = 0;
    // The e-mail turn file, and a saved game of a kind (1 battle set-up, 2
    // battle in progress); true only when the whole file was written.
    virtual bool SaveTurnFile(const std::string& name) = 0;
    virtual bool SaveGame(const std::string& name, std::int32_t kind) = 0;
    // The battle is deleted and the main menu built.
    virtual void LeaveToMainMenu() = 0;
    // The scenario being played (null without one) and the chosen skill
    // level (0 to 3).
    virtual const ScenarioHeader* CurrentScenario() { return nullptr; }
    virtual std::int32_t SkillLevel() { return 0; }
    // The current scenario keeps the name its game was saved under (the
    // save dialog's next suggestion starts from it).
    virtual void SetSavedName(const std::string& /*name*/) {}
    // Game folder n (0 to 7) of the "directories" list; empty without one.
    virtual FilePath GameFolder(std::int32_t /*n*/) { return FilePath(); }
    // The stored scenario block of the loaded game (coded, the briefing
    // first; turns/Briefing.h), or null.
    virtual Stream* StoredScenario() { return nullptr; }
    virtual void StopMusic() {}

    // ---- the road into a battle ----
    // The game's own and the content modules' icons along the screen's
    // bottom (the main menu's).
    virtual void ShowModuleIcons(Widget* /*screen*/) {}
    // The preferences the player options read and store (null without).
    virtual Preferences* StoredPreferences() { return nullptr; }
    // The chosen game file is loaded and started in the next frame.
    virtual void StartGameNextFrame() {}
    // The network host screen follows the player options.
    virtual void OpenHostScreen() {}
    // A new root with the player options (after a campaign battle's save).
    virtual void OpenPlayerOptions(bool /*savedBattle*/) {}
    // The custom pointer is shown or hidden (while a progress view exists).
    virtual void SetPointerShown(bool /*shown*/) {}

    // ---- network play and the options ----
    // The main menu is built (the join, host and options screens' way back).
    virtual void ShowMainMenu() {}
    // Joiner: the connection to the host stands; the application takes it
    // (it sends the hello and waits for the game offer). Without a host the
    // connection is released.
    virtual void TakeConnectionToHost(SocketConnection* connection);
    // Host: a joiner connected; the application takes the connection (it
    // sends the game offer and starts the battle). Without a host the
    // connection is released.
    virtual void TakeJoinedConnection(SocketConnection* connection);
    // A leave message (no payload) to the peer; false without a connection.
    virtual bool SendLeaveMessage() { return false; }
    // The string tables and fonts are loaded again for the preferences'
    // language.
    virtual void ReloadLanguage() {}
};

// The installed host, or null.
FrontEndHost* GetFrontEndHost();
void SetFrontEndHost(FrontEndHost* host);
