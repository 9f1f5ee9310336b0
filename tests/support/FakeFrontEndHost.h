#pragma once
// A front-end host for screen tests: one stored password, saves that succeed
// unless told otherwise, and a record of what the screens asked for.
// Installs itself until destroyed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/Preferences.h"
#include "frontend/FrontEndHost.h"
#include "platform/SocketConnection.h"

class FakeFrontEndHost : public FrontEndHost {
public:
    FakeFrontEndHost() { SetFrontEndHost(this); }
    ~FakeFrontEndHost() override {
        SetFrontEndHost(nullptr);
        ReleaseConnection(toHost);
        ReleaseConnection(joined);
    }

    std::int32_t PlayMode() override { return playMode; }
    void SetSidePassword(const std::string& typed) override {
        password = typed;
        ++passwordsSet;
    }
    bool CheckSidePassword(const std::string& typed) override {
        checked.push_back(typed);
        return typed == password;
    }
    bool SaveTurnFile(const std::string& name) override {
        saves.push_back("turn " + name);
        return savesSucceed;
    }
    bool SaveGame(const std::string& name, std::int32_t kind) override {
        saves.push_back("game " + std::to_string(kind) + " " + name);
        return savesSucceed;
    }
    void LeaveToMainMenu() override { ++menus; }
    const ScenarioHeader* CurrentScenario() override { return scenario; }
    void SetSavedName(const std::string& name) override { savedName = name; }
    FilePath GameFolder(std::int32_t n) override {
        foldersAsked.push_back(n);
        const auto own = gameFolders.find(n);
        return own != gameFolders.end() ? own->second : folder;
    }
    Stream* StoredScenario() override { return storedScenario; }
    void StopMusic() override { ++musicStops; }
    void ShowModuleIcons(Widget* screen) override { iconScreens.push_back(screen); }
    Preferences* StoredPreferences() override { return &preferences; }
    void StartGameNextFrame() override { ++gameStarts; }
    void OpenHostScreen() override { ++hostScreens; }
    void SetPointerShown(bool shown) override { pointerShown.push_back(shown); }
    void OpenPlayerOptions(bool) override { ++playerOptions; }
    void ShowMainMenu() override { ++menus; }
    // The connections handed over are kept (and released with the host).
    void TakeConnectionToHost(SocketConnection* connection) override {
        ReleaseConnection(toHost);
        toHost = connection;
    }
    void TakeJoinedConnection(SocketConnection* connection) override {
        ReleaseConnection(joined);
        joined = connection;
    }
    bool SendLeaveMessage() override {
        ++leaveMessages;
        return toHost != nullptr;
    }
    void ReloadLanguage() override { ++languageReloads; }

    std::int32_t playMode = 2;
    const ScenarioHeader* scenario = nullptr;  // the test's own
    Stream* storedScenario = nullptr;          // the test's own
    int musicStops = 0;
    std::string savedName;
    FilePath folder{"saves", true};  // every game folder not in gameFolders
    std::map<std::int32_t, FilePath> gameFolders;
    std::vector<Widget*> iconScreens;
    Preferences preferences;
    int gameStarts = 0;
    int hostScreens = 0;
    int playerOptions = 0;
    SocketConnection* toHost = nullptr;
    SocketConnection* joined = nullptr;
    int leaveMessages = 0;
    int languageReloads = 0;
    std::vector<bool> pointerShown;
    std::vector<std::int32_t> foldersAsked;
    std::string password = "secret";
    bool savesSucceed = true;
    int passwordsSet = 0;
    int menus = 0;
    std::vector<std::string> checked;
    std::vector<std::string> saves;
};
