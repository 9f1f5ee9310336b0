/*
 * Answers the battle's questions from public fields and notes its requests in counters, last-value
 * fields and lists, without carrying them out beyond its own state. A test sets the fields before
 * the battle code runs and reads the notes afterwards. Some calls feed back into later answers:
 * SelectUnit changes what SelectedUnit gives, and BeginBoxSelect and EndCommandMode change
 * CommandMode.
 */
#pragma once
// A battle host that plays the application for battle tests: its play state
// is set by the test, and it counts what the battle asked of it.
#include <cstdint>
#include <utility>
#include <vector>

#include "app/Preferences.h"
#include "app/SkillLevel.h"
#include "battle/BattleHost.h"

// Nothing here resets the counters and lists, so a test that checks one step of several compares
// with the earlier count or clears them itself.
class FakeBattleHost : public BattleHost {
public:
    // Installs itself as the battle's host until destroyed.
    FakeBattleHost() { SetBattleHost(this); }
    // Installs null, not the host that was there before: when two hosts overlap, the end of either
    // one leaves none installed.
    ~FakeBattleHost() override { SetBattleHost(nullptr); }

    bool EditorExists() override { return editor; }
    std::int32_t PlayMode() override { return playMode; }
    std::int32_t FileVersion() override { return fileVersion; }
    std::int32_t LocalSide() override { return localSide; }
    // Written to the field that LocalSide reads, so the new side is the answer from the next call
    // on.
    void SetLocalSide(std::int32_t side) override { localSide = side; }
    bool IsNetworkHost() override { return networkHost; }
    bool IsNetworkJoiner() override { return networkJoiner; }
    std::int32_t LeadMargin() override { return leadMargin; }
    bool ShowsContactMarkers() override { return contactMarkers; }
    std::int32_t ScenarioBattleType() override { return battleType; }
    // Holds just the latest call; a second category overwrites the first.
    void BeginLoadCategory(std::int32_t category, std::int32_t steps) override {
        lastLoadCategory = category;
        lastLoadSteps = steps;
    }
    // Keeps the whole sequence, so a test can check the order of showing and hiding as well as the
    // final state.
    void SetPointerShown(bool shown) override { pointerShown.push_back(shown); }
    void RequestTexturePurge() override { ++texturePurges; }
    // musicStarts counts every call, also one for the cue already playing, while the last fields
    // describe the latest call alone.
    void PlayMusic(std::int32_t cue, bool looping, bool restart, float volume) override {
        ++musicStarts;
        lastCue = cue;
        lastLooping = looping;
        lastRestart = restart;
        lastVolume = volume;
    }
    void PrepareBattleTables() override { ++tablePreparations; }
    void ClearBattleSelection() override { ++selectionClears; }
    void EmptySelection() override { ++selectionEmptied; }
    const Preferences& CurrentPreferences() override { return preferences; }
    // The same object that CurrentPreferences refers to, so a change made through this pointer
    // shows there at once.
    Preferences* PlayerPreferences() override { return &preferences; }
    std::int32_t ClientWaitReason() override { return waitReason; }
    ForceElement* SelectedElement() override { return selectedElement; }
    Unit* SelectedUnit() override { return selectedUnit; }
    // The address of a member, so never null: with nothing further selected the caller gets an
    // empty list.
    const std::vector<ForceElement*>* FurtherSelected() override { return &further; }
    // A null unit is stored and counted too, so unitSelections counts calls, not units.
    void SelectUnit(Unit* unit) override {
        selectedUnit = unit;
        ++unitSelections;
    }
    std::int32_t CommandMode() override { return commandMode; }
    void EndCommandMode() override { commandMode = 0; }
    void OpenCommandPopup() override { ++popupsOpened; }
    // CommandMode answers 6 from here until EndCommandMode puts it back to 0 or something else
    // sets the field.
    void BeginBoxSelect() override {
        commandMode = 6;
        ++boxSelections;
    }
    int boxSelections = 0;
    void UpdateBoxSelect(std::int32_t x, std::int32_t y) override { boxCorners.push_back({x, y}); }
    bool BoxSelectRect(std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) override {
        // Without a box the four outputs stay untouched, so a caller may rely on them only after
        // true. The rectangle is what the test put in boxRect; it is not worked out from
        // boxCorners.
        if (!hasBoxRect) return false;
        x0 = boxRect[0];
        y0 = boxRect[1];
        x1 = boxRect[2];
        y1 = boxRect[3];
        return true;
    }
    bool hasBoxRect = false;
    std::int32_t boxRect[4] = {};
    float PendingArcDirection() override { return arcDirection; }
    float arcDirection = -1.0f;
    bool PeerConnected() override { return peerConnected; }
    bool peerConnected = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> boxCorners;
    // The game view's picks, in order.
    void PointerEvent(const ViewPick& pick) override { picks.push_back(pick); }
    std::vector<ViewPick> picks;
    void ReturnFromEditorPreview() override { ++editorReturns; }
    int editorReturns = 0;
    void HandleCommand(std::int32_t command) override { commands.push_back(command); }
    void RequestBattleExit(BattleExit exit) override { exits.push_back(exit); }
    std::vector<BattleExit> exits;
    bool SendPeerMessage(std::int32_t kind) override {
        // Reports success whatever peerConnected says; the two are not linked.
        sentMessages.push_back(kind);
        return true;
    }
    std::vector<std::int32_t> sentMessages;
    Unit* SelectedOwnUnit() override { return selectedOwnUnit; }
    // Each click keeps what it was handed; clicks counts them all.
    void ClickUnit(Unit* unit) override {
        // Two units clicked with a vehicle between them make clicks 3; clickedUnit is then the
        // second unit, and clickedVehicle still holds the vehicle.
        ++clicks;
        clickedUnit = unit;
    }
    void FlashForExplosion(float chargeWeight, const Vector3& /*centre*/, float radius) override {
        // The centre is dropped, so a test can check how strong and wide a flash was, but not
        // where.
        flashes.push_back({chargeWeight, radius});
    }
    void ClickVehicle(Vehicle* vehicle) override {
        ++clicks;
        clickedVehicle = vehicle;
    }
    void ClickMinefield(Minefield* minefield) override {
        ++clicks;
        clickedMinefield = minefield;
    }
    void ClickIed(Ied* ied) override {
        ++clicks;
        clickedIed = ied;
    }
    void ClickWaypoint(std::int32_t index) override {
        ++clicks;
        clickedWaypoint = index;
    }
    std::int32_t SelectedWaypointIndex() override { return selectedWaypoint; }
    // Separate from clickedWaypoint: a click by itself leaves the selected index as it was.
    void SetSelectedWaypointIndex(std::int32_t index) override { selectedWaypoint = index; }
    bool ForwardsOrdersToHost() override { return forwardsOrders; }
    struct Countdown {
        std::int32_t ms;
        std::int32_t x;
        std::int32_t y;
    };
    void AddCountdownLabel(std::int32_t ms, std::int32_t x, std::int32_t y) override {
        countdowns.push_back({ms, x, y});
    }
    void OpenChatLine() override { ++chatOpens; }
    void SendChatLineIfShown() override { ++chatSends; }
    int chatOpens = 0;
    int chatSends = 0;
    // A test's own row when set, else the row of skillLevel.
    const SkillLevel& SkillSettings() override { return skill != nullptr ? *skill : SkillLevelRow(skillLevel); }
    bool LanguageReversesWords() override { return reversesWords; }

    bool editor = false;
    std::int32_t playMode = 2;
    std::int32_t fileVersion = 52;
    std::int32_t localSide = 0;
    bool networkHost = false;
    bool networkJoiner = false;
    std::int32_t leadMargin = 2000;
    bool contactMarkers = true;
    std::int32_t battleType = -1;
    Preferences preferences;
    Unit* selectedOwnUnit = nullptr;
    std::int32_t skillLevel = 0;
    bool reversesWords = false;
    // Not owned: SkillSettings returns a reference to this row, so it must outlive every use of
    // that reference.
    const SkillLevel* skill = nullptr;
    std::int32_t waitReason = 0;
    ForceElement* selectedElement = nullptr;
    Unit* selectedUnit = nullptr;
    std::vector<ForceElement*> further;
    int unitSelections = 0;
    std::int32_t commandMode = 0;
    int popupsOpened = 0;
    std::vector<std::int32_t> commands;

    std::int32_t lastLoadCategory = -1;
    std::int32_t lastLoadSteps = -1;
    std::vector<bool> pointerShown;
    int texturePurges = 0;
    int musicStarts = 0;
    std::int32_t lastCue = -1;
    bool lastLooping = false;
    bool lastRestart = false;
    float lastVolume = 0.0f;
    int tablePreparations = 0;
    int selectionClears = 0;
    int selectionEmptied = 0;
    int clicks = 0;
    // The clicked pointers do not keep their objects alive, so follow them only while the objects
    // exist.
    Unit* clickedUnit = nullptr;
    Vehicle* clickedVehicle = nullptr;
    Minefield* clickedMinefield = nullptr;
    Ied* clickedIed = nullptr;
    std::int32_t clickedWaypoint = -1;
    std::int32_t selectedWaypoint = -1;
    bool forwardsOrders = false;
    std::vector<Countdown> countdowns;
    // Each view flash asked for: charge weight and radius.
    std::vector<std::pair<float, float>> flashes;
};
