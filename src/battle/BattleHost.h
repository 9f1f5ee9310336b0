#pragma once
// What the battle asks of the program around it while it is made and
// deleted: the application's play state and selection, the front end's load
// progress, music and texture purges, and the tables that must exist before
// a battle runs. The application implements it and installs
// it with SetBattleHost; without a host (tests of the battle alone) the
// battle plays as side 0 in play mode 2 (no side is the computer's) with no
// editor, is no network host and asks nothing.
#include <cstdint>

#include <vector>

class ForceElement;
class Ied;
class Minefield;
#include "app/SkillLevel.h"
#include "app/ViewPick.h"

class Preferences;
struct Vector3;
class Unit;
class Vehicle;

// The command mode of a box selection, which shows every own object.
inline constexpr std::int32_t kBoxSelectionCommandMode = 6;
// The command mode while the command popup is open.
inline constexpr std::int32_t kCommandPopupMode = 8;

// How a confirmed answer leaves the battle: leaving it (the peer is told),
// ending it for the main menu, ending it for a new scenario editor, or
// returning from the editor's preview to the editor.
enum class BattleExit : std::int32_t { kNone = 0, kLeave, kMainMenu, kEndAndEdit, kReturnToEditor };

class BattleHost {
public:
    virtual ~BattleHost() = default;

    // The scenario editor exists (the battle is its preview).
    virtual bool EditorExists() = 0;
    virtual std::int32_t PlayMode() = 0;
    // The format version of the game file being read or played back (the
    // application's current file version; the newest, 52, without one).
    virtual std::int32_t FileVersion() { return 52; }
    virtual std::int32_t LocalSide() = 0;
    // The other player takes the controls (the hand-overs of hot-seat and
    // turn-file play).
    virtual void SetLocalSide(std::int32_t /*side*/) {}
    // This machine holds the host connection of a network game.
    virtual bool IsNetworkHost() = 0;
    // This machine holds a joiner's connection to its host.
    virtual bool IsNetworkJoiner() { return false; }
    // How far (ms) a network host's clock runs before it sends its go, and
    // how far the joiner lets the host's events run ahead before it resumes.
    virtual std::int32_t LeadMargin() { return 2000; }
    // The skill level shows contact icons.
    virtual bool ShowsContactMarkers() { return true; }
    // The battle type of the scenario header (0 to 6), or -1 without one.
    virtual std::int32_t ScenarioBattleType() { return -1; }
    // The load progress view starts a category of the given number of steps.
    virtual void BeginLoadCategory(std::int32_t category, std::int32_t steps) = 0;
    // One step of the category begun last.
    virtual void LoadProgressStep() {}
    // The custom pointer is shown or hidden (while a progress view exists).
    virtual void SetPointerShown(bool /*shown*/) {}
    // Unreferenced textures are purged after the frame.
    virtual void RequestTexturePurge() = 0;
    // Plays a row of the music cue table.
    virtual void PlayMusic(std::int32_t cue, bool looping, bool restart, float volume) = 0;
    // Builds the ballistic range tables and the support weapons' range curves
    // when they are not built yet.
    virtual void PrepareBattleTables() = 0;
    // Clears the camera controller's drag states, empties the selection,
    // selects no unit and no waypoint.
    virtual void ClearBattleSelection() = 0;
    // Empties the selection (the battle is going away).
    virtual void EmptySelection() = 0;
    // The application's preferences (copied into the battle's view settings).
    virtual const Preferences& CurrentPreferences() = 0;
    // The active player's preferences, which the battle's keys change; null
    // when the host keeps none.
    virtual Preferences* PlayerPreferences() { return nullptr; }
    // The selected unit when it is the local side's and can take orders,
    // else null (none until units can be selected).
    virtual Unit* SelectedOwnUnit() { return nullptr; }

    // ---- the player's keys ----
    // Nonzero while a joiner waits for its host.
    virtual std::int32_t ClientWaitReason() { return 0; }
    // The selection's main element, it as a unit, and the further
    // selected elements (null or empty when none).
    virtual ForceElement* SelectedElement() { return nullptr; }
    virtual Unit* SelectedUnit() { return nullptr; }
    virtual const std::vector<ForceElement*>* FurtherSelected() { return nullptr; }
    // Ends the command mode and selects the unit.
    virtual void SelectUnit(Unit* /*unit*/) {}
    virtual std::int32_t CommandMode() { return 0; }
    virtual void EndCommandMode() {}
    // The command popup of the selected own unit at the cursor.
    virtual void OpenCommandPopup() {}
    // Leaves the scenario editor's 3D preview back to the editor: the battle
    // is deleted before this returns.
    virtual void ReturnFromEditorPreview() {}
    // A shifted left press in the game view starts the box selection
    // (kBoxSelectionCommandMode).
    virtual void BeginBoxSelect() {}
    // The pointer moved to the view point (x, y) while the box selection
    // runs: the box's corner follows it.
    virtual void UpdateBoxSelect(std::int32_t /*x*/, std::int32_t /*y*/) {}
    // The box selection's rectangle in view pixels, its corners ordered
    // (x0 <= x1, y0 <= y1): false while there is none to draw.
    virtual bool BoxSelectRect(std::int32_t& /*x0*/, std::int32_t& /*y0*/, std::int32_t& /*x1*/,
                               std::int32_t& /*y1*/) {
        return false;
    }
    // The direction (radians) of the cover arc's first edge while the arc
    // command places it; negative until that edge is placed.
    virtual float PendingArcDirection() { return -1.0f; }
    // A network connection to the peer stands (the HUD's wait message).
    virtual bool PeerConnected() { return false; }
    // What one pointer event of the game view hit (the application keeps
    // it as its last pick and turns presses into selections and orders).
    virtual void PointerEvent(const ViewPick& /*pick*/) {}
    // An application command (28 for Backspace).
    virtual void HandleCommand(std::int32_t /*command*/) {}
    // An answer of a confirmation that ends the battle: the host marks it
    // and carries it out once the event that gave it has been handled, so
    // that no widget of the battle is touched after the battle is gone.
    virtual void RequestBattleExit(BattleExit /*exit*/) {}
    // A message of the kind with no payload to the peer (a joiner's end
    // requests go to its host); false without a connection.
    virtual bool SendPeerMessage(std::int32_t /*kind*/) { return false; }

    // ---- the overlay objects' clicks and labels ----
    // A clicked icon's element becomes the pending command's target or is
    // selected (a vehicle's click names no unit).
    virtual void ClickUnit(Unit* /*unit*/) {}
    virtual void ClickVehicle(Vehicle* /*vehicle*/) {}
    virtual void ClickMinefield(Minefield* /*minefield*/) {}
    virtual void ClickIed(Ied* /*ied*/) {}
    // A clicked path line's waypoint: selected with no command pending.
    virtual void ClickWaypoint(std::int32_t /*index*/) {}
    // The waypoint of the selected unit that the interface marks (-1 none);
    // order methods act on it. The network handlers set the sender's for
    // the call of the method and put it back afterwards.
    virtual std::int32_t SelectedWaypointIndex() { return -1; }
    virtual void SetSelectedWaypointIndex(std::int32_t /*index*/) {}
    // This machine joined a network battle whose world runs: each order
    // method first sends its order message to the host.
    virtual bool ForwardsOrdersToHost() { return false; }
    // The game view shows ms as whole seconds (rounded up) at the screen
    // point for this frame.
    virtual void AddCountdownLabel(std::int32_t /*ms*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // An explosion's fireball of the radius at the centre flashes the game
    // view by the charge weight.
    virtual void FlashForExplosion(float /*chargeWeight*/, const Vector3& /*centre*/, float /*radius*/) {}
    // ---- the chat line (network play) ----
    // Shows the battle's chat line when it exists and is hidden, the game
    // view is shown and the end screen is not; and sends what was typed
    // when it is shown (then hides it). Nothing without a chat line.
    virtual void OpenChatLine() {}
    virtual void SendChatLineIfShown() {}

    // The row of the chosen skill level (the lowest without a choice).
    virtual const SkillLevel& SkillSettings() { return SkillLevelRow(0); }
    // The language of the texts puts a noun before the word that qualifies
    // it (the string table's "language reverses words" is "yes"): the unit
    // names turn their two words round.
    virtual bool LanguageReversesWords() { return false; }
};

// The installed host, or null.
BattleHost* GetBattleHost();
void SetBattleHost(BattleHost* host);
// The installed host's local side, 0 without a host.
std::int32_t LocalPlayerSide();
// The installed host plays a network game (play mode 4).
bool InNetworkPlay();
