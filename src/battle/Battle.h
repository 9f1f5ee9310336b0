#pragma once
// The battle: one object (gBattle) from the battle's construction to its
// destruction. It owns the battle map, the cameras, the timers of its
// periodic work and every object of the battle in its typed lists (below),
// and it holds the phase, the clocks of the turn and the handlers of the
// battle's network messages.
//
// Construction and destruction keep a fixed order (Battle.cpp), since timers
// and registries must be consistent after each step: after a battle every
// object is gone, every registry is empty and the next battle numbers each
// kind from 1. While the program shuts down the destructor only lets its
// members go and leaves gBattle set.
//
// The lists and pools hold the battle's objects (soldiers, units, vehicles,
// items, support, mines, projectiles and charges); the operations are
// defined in battle/, one file per concern (battle/BattleUnits.cpp,
// battle/BattleVehicles.cpp, battle/BattleMinesAndRubble.cpp,
// battle/BattleProjectiles.cpp, ...), saving, turns and the replay in
// turns/, drawing in scene/, panels and keys in hud/. Where a handler hands
// on to behaviour that has not joined yet is marked below.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Preferences.h"
#include "battle/BattleList.h"
#include "battle/FramePool.h"
#include "battle/GameTimer.h"
#include "battle/JobScheduler.h"
#include "battle/LaunchRecord.h"
#include "battle/LoopSounds.h"
#include "battle/ObjectPool.h"
#include "battle/OrderMessage.h"
#include "battle/ShotNoise.h"
#include "battle/SoundCueQueue.h"
#include "gfx/Camera.h"
#include "gfx/CameraShake.h"
#include "map/BattleQueries.h"
#include "map/WindField.h"
#include "model/SoldierAnimationSet.h"
#include "model/Sprite.h"
#include "platform/MemoryStream.h"
#include "platform/TimeBudget.h"
#include "platform/Vector3.h"
#include "scene/ArcOverlay.h"
#include "scene/DynamicLight.h"

class AiGroup;
struct AiPlan;
class ChatLine;
class Image;
class MissionParameters;
class SoldierView;
class SoundVoice;
class SupportPanel;
class SupportRoster;
class SupportTab;
class SceneOutput;
class BattleMap;
class BoundingShape;
class Building;
class Capsule;
class ForceElement;
class Combatant;
struct BattleResult;
struct CasualtyTally;
class CommandPanel;
class ContactIconSprite;
struct ContactMemory;
class KnownContactsMap;
class SightedSet;
struct SpotterRecord;
class DebrisBurst;
class WallSightGrid;
class Explosion;
struct CoverArc;
struct FireOrder;
class FlavorObject;
class PuffSprite;
class SpentCasing;
class StatusIcon;
class ExplosiveCharge;
class GameView;
struct MapStructure;
class Projectile;
struct ProjectileLaunch;
class Ied;
class FigureGround;
class Item;
class LineOfSight;
struct MapLocation;
class Minefield;
class MessageSender;
class OrderTaker;
class OverlayBeam;
class PathLine;
class ReplayCharge;
struct ReplayCopyStart;
class ReplayProjectile;
class RubblePile;
class Segment;
class Soldier;
class Sprite;
class Squad;
class Stream;
class SupportAsset;
class Team;
class Unit;
struct Waypoint;
class UnitPanel;
class UnitIcon;
class FormationNode;
class ForceNode;
struct AiSupportPlan;
class ForceTallies;
class Vehicle;
class Weapon;
class WeaponMount;
class WallSegment;
class Widget;
class WorldObject;
class Sky;
class SkyOutput;
struct UnitIconEntry;

// A building that collapsed during a step, with the number of its storey
// locations, until the step's collapse pass moves it to the collapsed list.
struct QueuedCollapse {
    Building* building = nullptr;
    std::int32_t storeys = 0;
};

// A reinforcement group of one side: its objects wait off the map until the
// game time passes the arrival time. The name is the scenario's own for the
// group, empty when it gave none.
struct ReinforcementEntry {
    std::int32_t arrivalSeconds = 0;
    std::int32_t side = 0;
    std::int32_t group = 0;
    std::string name;
    // The editor's choices the arrival time is rolled from
    // (battle/ReinforcementRecords.h).
    std::int32_t arrivalChoice = 0;
    std::int32_t spreadChoice = 0;
};

// One contact icon of this frame: the map location of the contact's point,
// the id of what it stands for and its kind. The set drops repeats.
struct ContactMarker {
    std::int32_t location = 0;
    std::int32_t id = 0;
    std::int32_t kind = 0;
    friend bool operator<(const ContactMarker& a, const ContactMarker& b) {
        return std::tie(a.location, a.id, a.kind) < std::tie(b.location, b.id, b.kind);
    }
};

// The computer opponent's groups and plans by (side, group number), owned by
// the battle; the computer opponent's code makes them and hands the deleter
// of its class along.
using AiGroupKey = std::pair<std::int32_t, std::int32_t>;
using AiGroupPtr = std::unique_ptr<AiGroup, void (*)(AiGroup*)>;
using AiPlanPtr = std::unique_ptr<AiPlan, void (*)(AiPlan*)>;
using AiSupportPlanPtr = std::unique_ptr<AiSupportPlan, void (*)(AiSupportPlan*)>;

// The battle's object lists, in their order. Every object stands at most
// once in a list and in at most one list of its kind (active, removed,
// waiting); teams, squads and soldiers also stand in the unit lists, which
// own them (the per-kind lists of order-takers are views, except the waiting
// ones, whose objects left the unit lists). Weapon mounts belong to their
// weapons, which are items. Every building is in buildings at its own index
// and in either standingBuildings or collapsedBuildings.
struct BattleLists {
    // Every order-taker in play or out of it: teams, squads and soldiers.
    BattleList<OrderTaker> activeOrderTakers;
    BattleList<OrderTaker> removedOrderTakers;
    BattleList<Squad> squads;
    BattleList<Squad> removedSquads;
    BattleList<OrderTaker> waitingSquads;
    BattleList<Team> teams;
    BattleList<Team> removedTeams;
    BattleList<OrderTaker> waitingTeams;
    BattleList<Soldier> soldiers;
    BattleList<Soldier> removedSoldiers;
    BattleList<OrderTaker> waitingSoldiers;
    BattleList<Vehicle> vehicles;
    BattleList<Vehicle> waitingVehicles;
    BattleList<WeaponMount> activeMounts;
    BattleList<WeaponMount> inactiveMounts;
    BattleList<WeaponMount> waitingMounts;
    BattleList<FormationNode> formationNodes;
    // Every carried item (weapons, equipment, grenades and charges).
    BattleList<Item> items;
    BattleList<SupportAsset> batteries;
    BattleList<SupportAsset> waitingBatteries;
    BattleList<SupportAsset> aircraft;
    BattleList<SupportAsset> waitingAircraft;
    BattleList<Minefield> minefields;
    BattleList<Ied> armedIeds;
    BattleList<Ied> spentIeds;
    std::vector<Building*> buildings;
    std::vector<Building*> standingBuildings;
    std::vector<Building*> collapsedBuildings;
    std::vector<QueuedCollapse> collapseQueue;
    // The heaps left where buildings collapsed (owned).
    BattleList<RubblePile> rubble;
    // The map's decorative props (owned, with the deleter of whoever lists
    // them).
    BattleList<FlavorObject> props;
    // Presentation: the debris bursts of explosions, the particle effects
    // (muzzle stars and blasts, flashes) and the smoke and dust effects,
    // each owned with its appender's deleter.
    BattleList<DebrisBurst> explosionEffects;
    BattleList<PuffSprite> particleEffects;
    BattleList<PuffSprite> smokeEffects;
};

class Battle final : public BattleQueries {
public:
    // Phases the application starts from.
    static constexpr std::int32_t kEditorPreviewPhase = 0;
    static constexpr std::int32_t kLoadedPhase = 1;
    static constexpr std::int32_t kSavedGamePhase = 6;
    static constexpr std::int32_t kNewGamePhase = 52;
    // Play mode 3 (turn files) starts in the orders row of the local side.
    static constexpr std::int32_t kTurnFilePlayMode = 3;
    static constexpr std::int32_t kTurnFileSide0Phase = 28;
    static constexpr std::int32_t kTurnFileSide1Phase = 34;

    // Creates the battle in the given row of the phase table (in play mode 3
    // any row but 1 becomes the local side's turn-file row); it becomes
    // gBattle, the game clock reads 1, the id counters of empty registries
    // go back to 1 and the generator is seeded afresh.
    explicit Battle(std::int32_t initialPhase);
    // Deletes everything the battle owns and clears gBattle; while the
    // program shuts down (the Environment's running flag is clear) it lets
    // its members go and leaves the lists' objects and gBattle alone.
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // ---- phase and clock ----
    // The phase sequencer (turns/BattlePhaseSequencer.cpp) walks the rows
    // of the phase table; what the rows ask of the program around the battle
    // goes through the installed PhaseActions (battle/PhaseActions.h).
    std::int32_t Phase() const { return phase_; }
    // Enters the current row: the Go button and the replay controls by the
    // row, the clock as the row starts it, then with resumed (a battle just
    // loaded) the music stops, a turn file's opponent states are recorded,
    // a replay row goes to the turn start and, outside play against the
    // computer, the password is asked with the clock stopped; otherwise a
    // hand-over to the other side's row swaps the players' views and the
    // row's entry action runs. A hand-over to a side the computer plays
    // goes on at once; else a briefing row opens the briefing.
    void EnterPhase(bool resumed);
    // The row index belongs to SetPhaseRow; an index must not turn into
    // the resumed flag.
    void EnterPhase(std::int32_t) = delete;
    // Leaves the current row (Go): its exit action runs, the next row
    // becomes current and is entered, unless the exit action asked for the
    // compulsory save, which opens instead (the loading player enters the
    // row). The frame-rate history is kept as it was before the call.
    void AdvancePhase();
    // Makes a row current without entering it: a stored row read back, the
    // turn-file computation's borrowed row, a test's row.
    void SetPhaseRow(std::int32_t phase);
    // The world mode of the current phase (0 no battle world, 1 deployment,
    // 2 battle under way); SetWorldMode overrides it until the next phase.
    std::int32_t WorldMode() const { return worldMode_; }
    void SetWorldMode(std::int32_t mode) { worldMode_ = mode; }
    // Whether the current phase holds the joiner's clock behind the host's
    // events (the phase's first interface flag); overridable like the mode.
    bool ThrottlesClock() const { return throttlesClock_; }
    void SetThrottlesClock(bool on) { throttlesClock_ = on; }
    // Whether game events are posted now: a battle exists and its phase
    // computes action, or it is under way on the host of a network game
    // (play mode 4), which sends them to the joiner. Replays and the joiner
    // never record; every poster asks this first.
    static bool RecordsEvents();
    // The game clock runs or stops; once it stands, every active soldier
    // draws his pose once at full detail so that the paused picture is exact.
    void SetClockRunning(bool running);
    // The clock stops if it ran and runs if it stood (command 54 of the
    // replay controls, the pause key).
    void TogglePause();
    // As the Escape key: a running battle with a battle world pauses (the
    // briefing screen, a lost focus, a load) (hud/BattleKeys.cpp).
    void PauseForMenu();
    // Exchanges the two players' cameras (main and overview, whole state)
    // and options (the application's preferences against viewSettings,
    // then applied), makes the other side the local one and follows no
    // unit; marks the view dirty. Nothing in play against the computer
    // (play modes 0 and 1). Every hand-over and the turn-file writer call it.
    void SwapPlayerViewSettings();
    // Ends the battle and opens the end-of-battle screen with the peer's
    // end-of-battle data (message 12), or null: then this machine scores the
    // battle itself. A joined network machine ends only on the host's data.
    // A replay first plays the log to the turn end; the command mode ends,
    // the support panel closes and the clock stops; from then on the
    // battle is over (Ended) and the vehicles' loops fall silent.
    void EndBattle(MemoryStream* peerData);
    bool Ended() const { return ended_; }
    // After the local player's end request (the confirmation calls it): in
    // play modes other than 0, 3 and 4, a battle that is now over ends
    // (turns/BattleClock.cpp).
    void CheckEndRequests();
    // The end screen's continue button: back to the main menu where the
    // row says so; otherwise the screen closes and the row is left with Go.
    void ContinueFromEndScreen();
    // The end-of-battle screen (the front end's EndScreen, owned by the
    // widget tree), present from the end of the battle until continued;
    // null before, and without an interface.
    Widget* endScreen = nullptr;

    // ---- simulation step (battle/BattleSimulationStep.cpp) ----
    // Advances the battle world by ms of game time in its fixed order:
    // explosion effects, empty teams, units (on a copy of the list),
    // vehicles, state replication, building occupancy; a step of 0 ms ends
    // there; then weapon mounts, status icons, the armed objects while the
    // battle is under way, riders, projectiles and charges, the launch queue,
    // particles and formation replication, collapses, settling props,
    // retirement and recycling; and on a network host the step's events go to
    // the peer. A replay phase runs only the replay step.
    void SimulationStep(std::uint32_t ms);
    // What the step's rounds and charges are tested against, in this order:
    // the active soldiers but passengers (a passenger rides inside his
    // vehicle, which stands for him), every vehicle, the set-up active mounts.
    void CollectCollisionCandidates(std::vector<WorldObject*>& out) const;
    // Each debris burst advances by the frame's game step.
    void StepExplosionEffects(std::uint32_t ms);
    // Appends a copy of the record to the launch queue; its spotter's id is
    // taken as the saved spotter id.
    void QueueLaunch(const LaunchRecord& record);
    // A timed (off-map) projectile from the projectile pool, started from
    // the ammunition row with the velocity turned by a random cone of the
    // spread, at the burst height (Projectile::FireAt), and appended to the
    // projectile list. The launch queue passes no spread, no owner and
    // leaves guidance on.
    Projectile* LaunchProjectile(std::int32_t kind, const Vector3& origin, const Vector3& velocity, float spread,
                                 float burstHeight, Soldier* owner, bool noGuidance);
    // The buildings' occupancy marks made again from the soldiers (and the
    // selected unit's waypoint buildings opened): the step's upkeep, which
    // the replay step runs too.
    void RefreshBuildingOccupancy();
    // The replay phases' step in place of the simulation
    // (turns/BattleReplay.cpp): while the clock ran this frame, the log is
    // played to the game time and the spent effects go; the occupancy
    // upkeep and each active soldier's replay update run; a paused frame
    // clears the vehicles' moving marks.
    void ReplayStep();
    // Deletes the expired particle and smoke effects and the finished
    // debris bursts.
    void RemoveExpiredEffects();
    // Timed launches in insertion order; saved with the battle.
    std::vector<LaunchRecord> launchQueue;
    // Replay steps run (the replay proper joins with the replay machinery).
    std::int32_t replaySteps = 0;

    // ---- per-frame update (battle/BattleFrameUpdate.cpp) ----
    // The battle's housekeeping once per frame after drawing (computeMode
    // clear), and after each step of a computed minute (set): the scheduler's
    // slice (300 ms while computing, else 40 % of the last frame, held to 10
    // to 50 ms), the objectives, sight cache and formations on their timers
    // outside replays, reinforcements, then, unless computing, the follow
    // camera, the sounds, the computer's groups and its surrender test, the
    // support status, the end of the turn, of the replay and of the battle,
    // and a host's pending go. Once the battle has ended only the widgets
    // and the detail level are kept up. The joiner's clock throttle runs
    // right after it (the network session's).
    void FrameUpdate(bool computeMode);
    // Stores first; second unless it is first; third unless it is first or
    // second; and marks the view for repainting. Nothing when all three are
    // the ones stored.
    void SetHighlightedObjects(const MapLocation* first, const MapLocation* second, const MapLocation* third);
    // A contact icon for this frame at the point's map location, unless the
    // skill level hides contact icons or the shadows' depth pass is drawing.
    void AddContactMarker(std::int32_t id, const Vector3& point, std::int32_t kind);
    // What the frame update hands on to parts of the battle that come with
    // later work; each does nothing until then (battle/BattleFrameSteps.cpp):
    // the detail level adapted to the frame rate (scene/BattleDetail.cpp). (The due
    // sound cues and the looping vehicle sounds are under "sound".)
    void AdaptDetail();
    // The three highlighted map locations (or null), shown on the overlay.
    const MapLocation* highlighted[3] = {nullptr, nullptr, nullptr};
    // This frame's contact icons (the scene draws and empties the set).
    std::set<ContactMarker> contactMarkers;
    // The battle's root widget and the unit panel (the interface's, owned by
    // the widget tree); null until the interface has made them.
    Widget* rootWidget = nullptr;
    UnitPanel* unitPanel = nullptr;

    // ---- set-up and start (battle/BattleSetUp.cpp) ----
    // A battle made from scenario data: the mission (when given) is copied
    // into the battle's and its objectives moved by (dx, dy); map labels in
    // or beside a building stand 4 m over its roof; then SetUp.
    void StartFromScenario(Widget* parentWidget, const MissionParameters* mission, std::int32_t dx,
                           std::int32_t dy);
    // Readies a made or loaded battle for play, in this order: the spare
    // grenade, view readouts and timers, sky, the puffs' daylight, the
    // interface, the shadow renderer's scene box, the camera bounds, the
    // current phase entered, markers, wind, objective labels, tree buckets,
    // the first phase of a new game chosen from row 52, riders and cameras
    // of a new battle, the frame history and the ambient loop.
    void SetUp(Widget* parentWidget, bool newlyStarted);
    // The row a new game starts in (from the placeholder row 52) for the
    // play mode, the machine's network role, the local side and the
    // mission's intel side; a network host's go is then pending.
    static std::int32_t FirstPhase(std::int32_t playMode, bool networkHost, std::int32_t localSide,
                                   std::int32_t intelSide);
    // The ambient loop's music row for a start time of day (minutes):
    // the day loop from 04:00 to 18:30 inclusive, else the night loop.
    static std::int32_t AmbientLoopRow(std::int32_t startMinutes);
    // The wind field's speed (m/s) for the mission's wind strength, held to
    // the five rows of the table.
    static float WindStrengthSpeed(std::int32_t strength);
    // The in-battle widget tree under the parent, in drawing order: game
    // view, the fillers beside a bottom bar narrower than the screen, the
    // panel host with the unit panel, soldier view, command panel and the
    // hidden support panel, and in network play the chat line.
    void BuildInterface(Widget* parentWidget);
    // Owned; made at set-up and kept out of the item list (a soldier takes
    // it from a count-only stock).
    std::unique_ptr<Item, void (*)(Item*)> spareGrenade{nullptr, nullptr};
    // The soldiers' eight animation sets, built at set-up (a set asked for
    // before is built then); the figures play their clips.
    SoldierAnimationSetTable soldierAnimationSets;
    // The ground the figures stand on: the battle map's terrain (null
    // without a map); made for the current map when first asked.
    FigureGround* FigureTerrain();
    // The looping ambient sound (owned; null before set-up or without sound).
    std::unique_ptr<SoundVoice, void (*)(SoundVoice*)> ambientSound{nullptr, nullptr};
    // The rest of the widget tree (owned by it).
    Widget* panelHost = nullptr;
    SoldierView* soldierView = nullptr;
    SupportPanel* supportPanel = nullptr;
    SupportRoster* supportRoster = nullptr;
    SupportTab* supportTab = nullptr;
    ChatLine* chatLine = nullptr;

    // ---- sky, cameras and wind at set-up (scene/BattleSceneSetUp.cpp) ----
    // The sky from the mission's date (its month counted from 1 in the
    // sky), start hour, region and weather, with its clouds, horizon and
    // ground (Battle::sky; none when it cannot be had). Overcast: the
    // "overcast clouds" low layer alone; else, without thick haze, the
    // "alpha clouds" high layer and, in clear weather, the "alpha clouds2"
    // low layer with the map's cloud shadows set drifting with it.
    void CreateSky();
    // The clouds' drift angle (radians) for a mission wind direction (0 to
    // 7, the eighths it comes from): the opposite way.
    static float SkyCloudAngle(std::int32_t windDirection);
    // The horizon panels' base name: "mountains", followed by " haze" or
    // " thick haze" for haze level 1 or 2 unless overcast.
    static std::string SkyHorizonName(bool overcast, std::int32_t hazeLevel);
    // Player 1's main camera bounded to the map (150 m beyond its edges,
    // 1.7 m up to the box's height), the overview camera's planes fixed,
    // both main cameras held above the ground, the projection applied.
    void SetUpCameraBounds();
    // The cameras' first placement: player 1's main camera at the local
    // side's start view, player 2's at the other's (side 1's for both when
    // the local side is neither 0 nor 1), both at 38 degrees; the overview
    // camera straight down from 2000 m over the map's centre fitted to the
    // map in the game view, player 2's a copy of it.
    void InitCameras();
    // Player 2's main camera placed free at eye2 along direction2, then
    // player 1's through PlaceMainCamera.
    void PlaceCameras(const Vector3& eye1, const Vector3& direction1, const Vector3& eye2, const Vector3& direction2);
    // Player 1's main camera placed free at the eye along the direction,
    // then both main cameras held above the ground.
    void PlaceMainCamera(const Vector3& eye, const Vector3& direction);
    // The camera follows the map at its present height over the ground,
    // held to 1.7 .. 2000 m (nothing without a map).
    void KeepCameraAboveGround(Camera& held);
    void KeepCamerasAboveGround();
    // The sky's output (null: the GL form); a test installs a recorder
    // before the sky is made.
    SkyOutput* skyOutput = nullptr;
    // The wind (Battle::wind) set up from the direction it comes from
    // (radians) and the strength of the mission's wind level.
    void InitWindField(float direction, float speed);

    // Shows the local player the message that the soldier's unit reached
    // terrain objective number objective (0 to 7) of the soldier's side
    // (hud/BattleObjectiveMessage.cpp). Nothing without a soldier, a game
    // view or for a number outside the side's objectives (event 27 comes
    // from files and the network peer).
    void ShowObjectiveMessage(Soldier* soldier, std::int32_t objective);

    // The unit command (1 to 26) a key presses (hud/BattleHotkeys.cpp): a
    // letter of "command keys direct", or the button of the shown command
    // group that a key of "command keys default" or a keypad digit stands
    // for; 28 for Backspace, 13 for Delete; 0 for none and once the battle
    // has ended.
    std::int32_t HotkeyCommand(std::int32_t key, bool keypad);

    // ---- support mode (hud/BattleSupportMode.cpp) ----
    // Enters support mode for aircraft (air) or artillery: the view and the
    // panels are disabled, a hidden support tab and a roster of the side's
    // assets are made and the support panel opens. Nothing once the battle
    // has ended.
    void OpenSupportPanel(bool air);
    // The roster goes (the player picked an asset) and the tab shows.
    void ShowSupportTab();
    bool IsSupportPanelOpen() const;
    // Leaves support mode: the view and panels are enabled again, the
    // support panel hidden, the roster and tab closed and the command mode
    // ended. Nothing while the support panel is not shown.
    void CloseSupportPanel();
    // CloseSupportPanel when it is open (true), else false.
    bool CloseSupportPanelIfOpen();

    // ---- images and effect textures (battle/BattleImages.cpp) ----
    // The effect textures by the index that effect sprites and their
    // events name (not the loading order).
    enum EffectTexture : std::int32_t {
        kExplosionTexture,
        kFlameTexture,
        kMuzzleBlastTexture,
        kMuzzleStarTexture,
        kMuzzleFireTexture,
        kRocketFlameTexture,
        kBlackSmokeTexture,
        kGreySmokeTexture,
        kWhiteSmokeTexture,
        kDustTexture,
        kEffectTextureCount
    };
    // Loads the effect textures as sprite frame tables, in the battle's
    // loading order: the flame and the black smoke always, the rest only
    // when the battle's first row has a battle world (not the editor's map
    // preview); the two muzzle-flash textures at full detail; the casing
    // texture after the dust.
    void LoadEffectTextures();
    // The frames of the effect texture index, or null for an index outside
    // the table or a table not loaded (the sprite then draws no picture).
    const FrameTable* EffectFrames(std::int32_t index) const;
    // The 16 images of the panels' ratings: "def poor" .. "def excellent",
    // "rating 0" .. "rating 5", "dot 0" .. "dot 4".
    void LoadRatingImages();
    // The silhouette "silhouette " + name, loaded on the first request and
    // kept (never null: a missing picture is the placeholder).
    Image* SilhouetteImage(const std::string& name);
    // Gives the effect textures back to the cache (the destructor).
    void ReleaseEffectTextures();
    FrameTable effectTextures[kEffectTextureCount];
    TextureRef casingTexture;
    static constexpr std::int32_t kRatingImageCount = 16;
    std::unique_ptr<Image> ratingImages[kRatingImageCount];
    std::map<std::string, std::unique_ptr<Image>> silhouetteCache;

    // ---- clock (turns/BattleClock.cpp) ----
    // In whole seconds, each output optional: the time of day (the
    // mission's start time plus the elapsed time), the elapsed game time (0
    // while the sides deploy), the time left of the mission's length and the
    // time left with its extra time.
    void GetClock(std::int32_t* timeOfDay, std::int32_t* elapsed, std::int32_t* remaining,
                  std::int32_t* remainingWithExtra) const;
    // Whether the battle is over: never in the editor's preview or the
    // set-up screens; else when no time is left with the extra time, a side
    // surrendered (end request 2) or both offered a cease-fire (1 each).
    bool IsBattleOver();

    // ---- fire orders (battle/BattleTargetPoints.cpp) ----
    // The point a fire order aims at from a unit standing at from: 1,000 m
    // along a face heading or a cover arc's centre on the ground there, a
    // target unit's position 1.25 m up, a target vehicle's 1.6 m up, a
    // target location's ground point. False for orders without a point, a
    // cover arc wider than all round, and a location index that names no
    // location of the map.
    bool OrderTargetPoint(const Vector3& from, const FireOrder& order, Vector3& out);

    // ---- unit structure (battle/BattleUnitStructure.cpp) ----
    // After a load or a replayed turn: each formation node, squad and team
    // lists exactly the units, teams and soldiers that name it (the child's
    // reference wins), and every soldier's weapons name him as their holder.
    void RefreshUnitStructure();
    // A unit that names a formation node which does not list it is appended
    // to the node's members.
    void EnsureNodeMembership(Unit* unit);

    // ---- map area overlay (scene/BattleOverlay.cpp) ----
    // Painted tiles per 16 m block (x, y), the blocks to refresh.
    using OverlayBlocks = std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>;
    // The darkening of the overlay over a terrain type (subtracted from each
    // channel).
    using OverlayDarkening = std::uint8_t (*)(std::int32_t terrainType);
    // When viewDirty is set: the terrain's tint is made white and painted
    // again with the objective areas the local side knows (when the area
    // display is on, or outside a battle world), the local side's zones and
    // the highlighted locations, then darkened by ground type; viewDirty is
    // cleared. Nothing without a map.
    void RefreshObjectiveMarkers();
    void RefreshObjectiveMarkers(OverlayDarkening darkening);
    // Multiplies the tint of the cells of an 8 m tile by red, green and blue
    // out of 255, rows from the top down and columns from the left, leaving
    // border rows and columns at its top and right; with a location, only
    // the cells of that location. The tile's block counts one more painted
    // tile. A tile off the map paints and counts nothing.
    void PaintTile(std::int32_t tileX, std::int32_t tileY, BattleMap& terrain, std::uint8_t red, std::uint8_t green,
                   std::uint8_t blue, OverlayBlocks& blocks, const MapLocation* location, std::int32_t border);
    // A highlighted location in its colour (0 to 2), leaving its tile's last
    // row and column as a grid line; a storey tints its whole tile.
    void PaintLocation(const MapLocation* location, std::int32_t which, BattleMap& terrain, OverlayBlocks& blocks);
    // Marks each block's patch (and its neighbours on the patch border) for
    // refreshing: finely when few of its tiles were painted or force is set,
    // else coarsely; then empties the set.
    void FlushOverlayBlocks(BattleMap& terrain, OverlayBlocks& blocks, bool force);

    // ---- reinforcements (battle/BattleReinforcements.cpp) ----
    // On the reinforcement timer: every due group arrives (a side that is not
    // the local one only in play modes 0, 1 and 4), 50 s early outside play
    // modes 0 and 4 so that a group due within a minute of turn play arrives
    // at the start of that minute; the local side's arrivals are announced
    // in one player message. Each due entry leaves the list.
    void CheckReinforcements();
    // Every waiting squad, team, soldier, vehicle, battery, aircraft and
    // mount of the entry's side and group joins its active lists with group
    // 0; squads and teams join their computer group. True when a soldier,
    // vehicle, battery or aircraft arrived.
    bool BringInReinforcementGroup(const ReinforcementEntry& entry);
    // The end of the set-up phase (battle/BattleDeploymentEnd.cpp): every
    // vehicle settles on the map and the side the battle type names digs in.
    void EndDeployment();
    // The reinforcement groups in arrival order as the scenario gave them.
    std::vector<ReinforcementEntry> reinforcements;

    // ---- computer opponent (ai/BattleAiGroups.cpp) ----
    // A minefield or IED made during set-up joins its computer group when
    // the computer plays its side.
    void AssignToAiGroup(Minefield* minefield);
    void AssignToAiGroup(Ied* ied);
    // A unit joins the computer group its identity names when the computer
    // plays its side (when it is made and when it arrives).
    void AssignUnitToAiGroup(Unit* unit);
    // At the start of the battle: every group runs its update once, in key
    // order; then each side the computer plays plans its support.
    void StartAiGroups();
    std::map<AiGroupKey, AiGroupPtr> aiGroups;
    std::map<AiGroupKey, AiPlanPtr> aiPlans;
    // Per side the targets its artillery and aircraft bombard at the start.
    std::map<std::int32_t, AiSupportPlanPtr> supportTargets;

    // ---- computer plans and forces of a scenario (battle/BattleComputerPlans.cpp) ----
    // Reads the scenario's plan block (a file of the given version) and, for
    // side 0 then 1, takes its support targets and draws one plan set by
    // weight, both shifted by (dx, dy) tiles; a side whose sets all weigh 0
    // keeps its plans. A prepared battle gives every plan without a
    // dismount order one, and with swapSides the sides exchange plans and
    // targets. False, nothing changed, when the block is refused.
    bool ChooseComputerPlans(Stream& stream, std::int32_t version, std::int32_t dx, std::int32_t dy, bool prepared,
                             bool swapSides);
    // In play against the computer (modes 0 and 1), for the side it plays:
    // each top node of the force list draws one of the side's plans whose
    // first order's area meets the side's zones, and its leaves take that
    // plan as their computer group.
    void AssignComputerForcesToPlans(std::int32_t side, const std::vector<std::unique_ptr<ForceNode>>& list);
    // The scenario's reinforcement groups become the battle's (their arrival
    // times rolled), then SetAsideWaitingReinforcements; false, nothing
    // changed, when the list is refused (battle/BattleWaitingReinforcements.cpp).
    bool ReadReinforcementsAndSetAside(Stream& stream);

    // ---- turns (turns/BattleSnapshot.cpp, turns/BattleTurnStates.cpp,
    // ---- turns/BattleTurnComputation.cpp) ----
    // Starts a turn at the current game time: its end is the next whole
    // minute after it, nothing of it is applied yet, the snapshot and the
    // initial state events are recorded and the map forgets which ground it
    // already posted in the last turn.
    void BeginTurn();
    // Appends the start-of-turn snapshot to snapshotStream at its write
    // position: the smoke and dust effects (u32 count), then, each with an
    // i16 count, the standing buildings, the soldiers (active, then removed),
    // the armed IEDs, the weapon mounts (active, then inactive), the squads
    // and the teams (active, then removed) and the vehicles. Each record is
    // its kind's state record, which begins with the object's id; a
    // vehicle's change marks are cleared once it is written. The stream is
    // then cut at its end and rewound.
    void WriteSnapshot();
    // Reads the snapshot back into the objects of the battle (the effects
    // are made anew); the stream is only rewound afterwards, so that a
    // refused snapshot can be read again. False when a count is below 0,
    // above the objects of its kind or the bytes left, or a record is
    // refused; a group read in part stays applied.
    bool RestoreSnapshot();
    // Reads a snapshot from its position against the battle's objects as
    // RestoreSnapshot would, applying nothing (a saved battle's snapshot is
    // checked so before it is kept). False where RestoreSnapshot would be.
    bool CheckSnapshot(Stream& snapshot);
    // The initial state events at the turn start: projectiles in flight,
    // charges, minefields, rubble, each vehicle's ammunition and weapon
    // loads, then each active soldier's items and action and each removed
    // soldier's items.
    void RecordInitialStates();
    // Computes the minute behind the action progress view: the turn begins,
    // then a simulation step and a computing frame update at the turn start,
    // every 50 ms and at the turn end (1,201 steps for a whole minute), then
    // the final state events; the clock stops.
    void ComputeActionPhase();
    // The minute of a turn-file move: computed under action row 40, the
    // player's row restored, then the battle goes quiet behind a black
    // cover so that the outcome is not seen before the save and the replay.
    void ComputeTurnForFile();
    static constexpr std::int32_t kTurnFileComputePhase = 40;
    // The other side's squads, teams, active soldiers and vehicles as state
    // events at the end of the log (stamped with its last event's time, 1 ms
    // when it is empty), whatever the recording gate says: a turn file just
    // loaded in an orders row carries the other player's orders in them.
    void RecordOpponentStates();
    // ---- replay and seeking (turns/BattleReplay.cpp) ----
    // Moves the replay to game time t, held to the turn: forward by playing
    // the log on, back by restoring the snapshot and playing from the turn
    // start. The next frame adds no game time for the seek (the frame clock
    // restarts with a step of 0), also when t is the game time already.
    void SeekTo(std::uint32_t t);
    // The game time plus delta ms (a negative result counts as 0), held to
    // the turn.
    void SeekBy(std::int32_t delta);
    void SeekToTurnStart() { SeekTo(turnStart); }
    // The backward half of a seek, whatever the game time: the snapshot is
    // restored, effects and replay copies cleared, and the log played from
    // the turn start to t. A battle loaded in a replay row resumes through
    // it, so that copies of objects in flight reappear even at the turn
    // start. False when the snapshot was refused (the log is played anyway).
    bool RewindAndPlayTo(std::uint32_t t);
    // Applies the log up to game time t in windows of at most 500 ms, each
    // applying the events after the cursor (with a cursor of 0 also those of
    // 0 ms) at their own game times, then moving the continuous objects to
    // the window's end; the live form (a joined network machine, replay kind
    // 2, only while the world runs) applies every event up to t in one
    // window and takes the applied events out of the log. Then the vehicles'
    // and mounts' replay poses, the status icons, the replay copies, the
    // spent effects; at the turn end the clock stops. A seek (seeking)
    // keeps the battle quiet meanwhile.
    void PlayBackEventsTo(std::uint32_t t, bool seeking);
    // Finishes the replay at the turn end: the rest of the log is applied,
    // the unit structure is refreshed, spent effects and replay copies go,
    // the camera calms and the replay controls hide; with clear the
    // snapshot and the log are emptied for the next turn. A battle that is
    // over ends; otherwise the due reinforcements arrive and the pending
    // end requests take effect: 3 (cease-fire) becomes 1, 4 (surrender) 2.
    void EndReplay(bool clear);
    // The row replays a computed turn (replay kind 1) and its end is reached.
    bool ReplayFinished() const;
    // RemoveExpiredEffects, then the finished status icons go back to their
    // pool.
    void ExpireReplayEffects();
    // Deletes every explosion, particle and smoke effect and rubble pile
    // (each list from its last element) and empties the status icon and
    // casing pools.
    void ClearEffectLists();
    // When the battle starts: every soldier in play stands at rest in his
    // figure's motion, every vehicle's moving hatches come to rest (open at
    // their kind's full angle or closed), every burning vehicle's fires are
    // laid anew (Vehicle::RekindleFires, a fresh seed each), and the smoke
    // and dust of the set-up go (from the last). Defined with the effects
    // (battle/BattleStartRest.cpp).
    void BringObjectsToRest();
    // When the clock stops: every active soldier is marked to draw his pose
    // once at full animation detail, so that the paused picture is exact
    // (battle/BattleSoldierPoses.cpp).
    void MarkPosesForFullDetail();
    // Destroys every replay copy of projectiles and charges.
    void ResetReplayCopies();
    // A replay copy from its pool, appended to its list;
    // null when the id is taken by another copy. Removing one by id takes
    // the first equal entry out of its list and returns its slot; an id of
    // no copy does nothing.
    ReplayProjectile* SpawnReplayProjectile(const ReplayCopyStart& start);
    void RemoveReplayProjectile(std::int32_t id);
    ReplayCharge* SpawnReplayCharge(const ReplayCopyStart& start);
    void RemoveReplayCharge(std::int32_t id);
    // The replay controls' commands: 51 to the turn start, 52 back and 53
    // forward by 20 s with Shift, 10 s with Ctrl, else 5 s, 54 pause or
    // play. False for any other command.
    bool HandleReplayCommand(std::int32_t command);
    // The replay copies in the order they came, and their pools, made with
    // the battle after the casing pool (battle/BattlePools.h).
    std::unique_ptr<ObjectPool> replayProjectilePool;
    BattleList<ReplayProjectile> replayProjectiles;
    std::unique_ptr<ObjectPool> replayChargePool;
    BattleList<ReplayCharge> replayCharges;
    // Where the last window's scan of the log stopped, for replayCursor:
    // the next window goes on from there (the log is in time order, and
    // the events before it are at or before the cursor).
    std::size_t replayScanIndex = 0;
    std::uint32_t replayScanCursor = 0;

    // The black widget laid over the screen after a turn-file computation
    // (owned by the widget tree); null otherwise.
    Widget* blackCover = nullptr;

    // ---- network ----
    // Where the battle's own messages go (the application's session).
    void SetMessageSender(MessageSender* sender) { sender_ = sender; }
    MessageSender* Sender() const { return sender_; }

    // The peer left or the connection broke. With the command panel: stops
    // the clock and asks the player to confirm (the battle stays); answers
    // false. Without it: answers true, and the caller destroys the battle and
    // shows the main menu.
    bool OnPeerLeft();
    // Message 6: one i32 arrival time (s) per reinforcement entry, in list
    // order (the joined machine checks its reinforcements by the host's
    // times). False, with nothing changed, when the payload holds fewer.
    bool OnReinforcementTimes(Stream& payload);
    // Answer to message 13: message 6 (immediate); nothing without entries.
    void SendReinforcementTimes();
    // Messages 10 and 11 (turns/BattleEventBatch.cpp): the host's step time
    // (24 bits on the wire, widened to the time nearest the last one, so
    // that hostTime keeps counting past 2^24 ms) and the step's events,
    // which join the log with that time as their own. A block that is
    // damaged or expands too far, or a damaged list, is refused (false) and
    // changes nothing. On a network host, the events that name soldiers
    // (their own events, state records and status icons) join the log only
    // for soldiers of the sender's side; the rest are dropped.
    bool OnEventBatch(MemoryStream& payload, bool compressed, std::int32_t senderSide = -1);
    // The 32-bit time of a 24-bit wire time: the one nearest to last.
    static std::int32_t WidenHostTime(std::uint32_t wireTime, std::int32_t last);
    // Messages 7 (a compressed side state) and 8 (null), taken only in the
    // network set-up rows 41 to 48: then the phase change, row 41 to 44 and
    // 45 to 48 entered at once, else Go. Every record of the state is read
    // and checked (its object exists and is senderSide's) before any is
    // applied; a damaged block or one bad record refuses the message
    // (false): nothing applied and no phase change
    // (turns/BattleObjectLists.cpp).
    bool OnSideState(MemoryStream* payload, std::int32_t senderSide);
    // Message 7 (queued) with the local side's state: the thirteen per-side
    // lists, compressed (turns/BattleObjectLists.cpp).
    void SendSideState();
    // A soldier takes rounds of an ammunition row out of a vehicle's cargo
    // (the interface's cargo list, and message 32 on the host): while orders
    // go to the host, message 32 first (queued); then the soldier adds them
    // and the vehicle loses them (battle/BattleCargoOrders.cpp).
    void TakeAmmoFromVehicle(Soldier* soldier, Vehicle* vehicle, std::int32_t type, std::int32_t rounds);
    // A soldier takes a weapon out of a vehicle's cargo: with slotsGiven his
    // first two slots become first and second (the joiner's result),
    // otherwise he picks it up into his first free slot; he drops his
    // target and his slots are normalised, and the vehicle loses it. A
    // weapon that would find no slot stays in the cargo and nothing changes.
    // While orders go to the host, message 31 then reports his slots;
    // answers whether it was sent.
    bool TakeWeaponFromVehicle(Soldier* soldier, Vehicle* vehicle, Weapon* weapon, Weapon* first, Weapon* second,
                               bool slotsGiven);
    // Whether the soldier can reach the vehicle's cargo: he rides in it or
    // stands beside it (within 10 m across the ground).
    static bool ReachesCargo(const Soldier& soldier, const Vehicle& vehicle);
    // Whether a weapon taken with these slots finds a place: one of the
    // given slots holds it, or he has a free slot to pick it up into.
    static bool WeaponTakeFits(const Soldier& soldier, const Weapon& weapon, const Weapon* first,
                               const Weapon* second, bool slotsGiven);
    // Kept from a saved battle: the empty map objects store only their count.
    std::int32_t emptyMapObjectCount = 0;
    // Kinds 14 to 35 and 41, from the machine playing senderSide: on the
    // network host while the world runs, read field by field, checked
    // against the registries and the objects, and then carried out by the
    // order method the joiner's command called (battle/BattleOrderHandlers.cpp).
    // Anything but kAccepted changed nothing.
    OrderCheck OnOrderMessage(int kind, Stream& payload, std::int32_t senderSide);

    // ---- pooled projectiles and charges (battle/BattleProjectiles.cpp) ----
    // A projectile from the projectile pool, launched by the firing weapon's
    // shot and appended to the projectile list.
    Projectile* SpawnProjectile(const ProjectileLaunch& shot);
    // A guided round in flight is on its way to the object
    // (battle/BattleGuidedAttacks.cpp).
    bool IsGuidedAttackUnderWay(const Combatant* object);
    // A charge from the charge pool, set off with the velocity and no
    // throw (vehicles' launchers), appended to the charge list.
    ExplosiveCharge* PlaceCharge(std::int32_t chargeType, Soldier* owner, const Vector3& position,
                                 const Vector3& velocity);
    // A charge from the charge pool thrown from `from` to `to` by the thrower
    // (soldiers' grenades), appended to the charge list. throwRange is how
    // far the thrower can throw it in his posture (metres, at 45 degrees);
    // inBuilding marks a throw at a target inside his own building.
    ExplosiveCharge* ThrowCharge(std::int32_t chargeType, Soldier* thrower, float throwRange, const Vector3& from,
                                 const Vector3& to, bool inBuilding);
    // The simulation step's recycling of finished projectiles and charges:
    // each is destroyed, its slot returned and the last entry of its list
    // moved into its place.
    void RecycleProjectiles();
    void RecycleCharges();

    // ---- buildings, walls and rubble (BattleBuildings.cpp) ----
    // Takes the building into the lists: its index becomes its position in
    // the list by index, and it goes to the standing or the collapsed list
    // by whether it is rubble. False (the caller keeps it) once the list
    // holds as many buildings as an interior position can name.
    bool AddBuilding(Building* building);
    // Moves a building between the standing and the collapsed list; true
    // when it moved, false (both lists as they were) when it was already
    // in the list asked for.
    bool SetBuildingCollapsed(Building* building, bool collapsed) override;
    // One building per map structure, in map order, with the list position
    // as its index, into the standing or the collapsed list; a structure the
    // building code refuses makes none. Answers the list by index.
    const std::vector<Building*>& CreateBuildings(const std::vector<MapStructure>& structures);
    // A building has just collapsed: it joins the collapse queue, and every
    // active order-taker and weapon mount learns that its storey locations
    // (storeys of them from its storey 0) are gone, every battery and
    // aircraft that the building fell; then the map clears its area (the
    // storeys leave the location graph, the ground under it becomes rubble).
    // The building's collapse calls this (through its damage hooks).
    void OnBuildingCollapsed(Building* building, std::int32_t storeys);
    // The step's collapse pass: each queued building leaves the standing
    // list and the queue joins the collapsed list in its order.
    void ApplyCollapseQueue();
    // A single map location stopped existing (a storey fell, or the wall or
    // hedge on it was crushed): every active order-taker and weapon mount is
    // told, flag passed on.
    void OnLocationRemoved(const MapLocation& location, bool flag);
    // A wall or hedge on a location came down (knocked down by a blast or
    // crushed by a vehicle): the map lays ground type t (its rubble; none
    // when t is no terrain type) under the box and links the location there
    // again; when no intact wall is left on the location, it is removed for
    // the order-takers and mounts (single, its ground stays), and so is its
    // alternate (not for a storey).
    void CrushWalls(std::int32_t t, const OrientedBox& box, std::int32_t locationIndex) override;
    // The first intact wall of the map's list on the location or, unless it
    // is a storey, on its alternate; null without one.
    WallSegment* WallAtLocation(const MapLocation& location) const;
    // The wall at a position of the map's list; null outside it.
    WallSegment* WallByIndex(std::int32_t index) const;
    // The wall's position in the map's list, 0 when it is not there: 0 is
    // also the first wall's, so this is no membership test.
    std::int32_t WallIndexOf(const WallSegment* wall) const;
    // Nothing to do when the map's records are read; the map calls it.
    void OnMapRecordsLoaded(Stream& /*data*/) {}
    // Rubble (battle/BattleMinesAndRubble.cpp): a new pile at the point (seated on
    // the lowest ground around it with settle; id and heading from a replay
    // or a saved battle, else the next id and a random heading), listed.
    RubblePile* AddRubble(const Vector3& point, bool settle, const std::int32_t* id, const float* heading);
    // Takes the pile out of the rubble list and deletes it.
    void RemoveRubble(RubblePile* pile);

    // ---- building queries (BattleBuildings.cpp) ----
    // The map build's door to CreateBuildings.
    const std::vector<Building*>& MakeBuildings(const std::vector<MapStructure>& structures) override {
        return CreateBuildings(structures);
    }
    // The map attached becomes the battle's (an earlier one is deleted) and
    // the sight cache is made for its size; a map deleted elsewhere is let go.
    void AttachMap(BattleMap* attached) override;
    void ForgetMap(const BattleMap* deleted) override;
    // The first standing building whose bounds and footprint hold the ground
    // point (at its base height). With quickReject a point whose cell is off
    // the map has none.
    Building* BuildingAtGroundPoint(float x, float y, bool quickReject) override;
    Building* BuildingByIndex(std::int32_t index) override;
    // The building that holds the 3D point. Less than 0.5 m above the
    // ground it is the building over the ground point; higher, the first
    // standing building that holds it, or with loose one that holds it with
    // its height held to the building (one holding it strictly wins).
    Building* BuildingAt(const Vector3& point, bool loose) override;
    // The packed map position of a point held inside the map: an interior
    // position on the storey at its height inside a building, else
    // (cell x << 15) | cell y with the map's cell rule, held to the grid.
    std::uint32_t PackedPositionAt(const Vector3& point);
    // No objects stand in the way of a mover yet: always null.
    WorldObject* ObstacleAt(const Vector3& /*point*/) const { return nullptr; }
    // The stage of the current phase's row.
    int PhaseStage() const override;
    // The current phase's row replays the turn (replay kind 1).
    bool IsReplayPhase() const override;
    // Hands the update to the job scheduler.
    void QueueMapUpdate(std::unique_ptr<MapUpdate> update) override;
    // detailFactor / detailScale (1 when the scale is not positive).
    float ZoomFactor() const override;
    // The active camera and whether sun shadows are drawn.
    const Camera* ViewCamera() const override { return camera; }
    float ViewDistanceFactor() const override { return viewDistanceFactor; }
    bool DrawsShadows() const override { return sunShadows; }

    // ---- path, target and crew queries ----
    // What stands in a mover's way along the segment: 2 as soon as it meets
    // an armoured vehicle (its bounds, then its hull), 1 when it meets another
    // vehicle or, when it meets no vehicle, the mount of a set-up gun (not a
    // launcher) of at least 275 kg with its rounds; else 0
    // (battle/BattleVehicles.cpp).
    std::int32_t PathBlockerClass(const Segment& segment);
    static constexpr float kHeavyGunKg = 275.0f;
    // The teams of the side that can set off a remote charge at the point:
    // able to move, their centre within radius of it, carrying a trigger and,
    // with needSight, seeing the point from their centre at their height
    // class (the point at pointLevel, its building left out of the test
    // with ignorePointBuilding). With firstOnly the first found ends the
    // search (battle/BattleUnits.cpp).
    void FindTriggermanTeams(std::int32_t side, bool needSight, const Vector3& point, float radius, bool firstOnly,
                             std::vector<Team*>& out, std::int32_t pointLevel = 0, bool ignorePointBuilding = false);
    // The fallen soldier of the side whose kit is best worth fetching from
    // near the point: a casualty for more than 10 s, closer than 12 m on the
    // point's own location or 6 m elsewhere, in or out of a building as the
    // point is (then the same building and storey), and chosen by nobody
    // else. Score 2 x kit value, + 9 unless he was killed, doubled for one of
    // the unit's own; ties go to the nearer. worthIt: his kit value is above
    // 2 (battle/BattleUnits.cpp).
    Soldier* FindCasualtyNear(std::int32_t side, const Unit* unit, const Vector3& point, bool& worthIt);
    static constexpr std::uint32_t kCasualtyAgeMs = 10000;
    static constexpr float kCasualtyReachSameLocation = 12.0f;
    static constexpr float kCasualtyReach = 6.0f;
    // The team that crews the mount's weapon: an active team, or with
    // searchRemoved also one out of play; null without one.
    Team* FindCrewTeam(const WeaponMount* mount, bool searchRemoved);
    // The nation the side fights as: its first formation node's; without
    // one, the first nation whose default side it is; else 0.
    std::int32_t NationOfSide(std::int32_t side) const;
    // Appends every active team of the squad.
    void CollectTeamsOfSquad(const Squad* squad, std::vector<Team*>& out) const;
    // The first projectile in flight fired by the soldier whose round is
    // guided, or null (battle/BattleProjectiles.cpp).
    Projectile* HasGuidedMissileInFlight(const Soldier* soldier);
    // Whether a homing round has locked on to the target.
    bool IsMissileTrackingTarget(const WorldObject* target);

    // ---- occupancy and movement (battle/BattleOccupancy.cpp) ----
    // Spot keys are packed map positions (PackedPositionAt). Every query
    // scans the lists with a squared distance or axis test before any shape
    // is built.
    using SpotSet = std::set<std::uint32_t>;
    static constexpr float kSpotRadiusSquared = 2.89f;     // 1.7 m
    static constexpr float kCrowdRadiusSquared = 225.0f;   // 15 m
    static constexpr float kOwnSpotClearanceSquared = 1.1f;  // about 1.05 m
    static constexpr float kVehicleCellsNearPoint = 25.0f;
    static constexpr float kVehicleCellsInLocation = 15.0f;
    static constexpr float kBlockingVehicleSquared = 100.0f;  // 10 m
    static constexpr float kBlockingMountSquared = 25.0f;     // 5 m
    static constexpr float kBlockingSoldierReach = 5.0f;      // half the square's side
    // Whether another soldier (standing still, on foot) or an active weapon
    // mount stands on the spot: within 1.7 m of its point with the same key.
    bool IsSpotOccupied(std::uint32_t spotKey, const Soldier* soldier);
    // The set emptied, then the spots of the soldiers on foot and not busy
    // and of the active mounts within 15 m of the soldier but not on the
    // point, and the cells of the vehicles within 25 m of the point.
    void CollectOccupiedSpotsNear(const Soldier* soldier, const Vector3& point, SpotSet& set);
    // The set emptied, then the spots of the soldiers on foot and not busy
    // who stand in the location (a unit's own fit soldiers do not count, its
    // casualties do), of every active mount, and the cells of the vehicles
    // within 15 m of the location's ground point.
    void CollectOccupiedSpots(const Soldier* soldier, const MapLocation* location, const Unit* unit, SpotSet& set);
    // Adds the footprint cells (grown by margin) of the vehicles but the
    // excluded one whose position lies within radius of the point.
    void CollectVehicleCells(const Vector3& point, float radius, std::int32_t margin, const Vehicle* excluded,
                             SpotSet& set);
    // Whether the soldier's next step is blocked: hard by a vehicle within
    // 10 m (unless ignoreVehicles) or an active mount within 5 m whose
    // shape his movement capsule meets, or by a soldier on foot ahead of
    // him (within pi / 2 of his heading, or at his very x, y) whose action
    // blocks solidly; soft by one whose action does not.
    bool CheckSoldierBlocked(Soldier* soldier, bool ignoreVehicles, bool& hard);
    // Of the other vehicles whose bounds the moving vehicle's swept capsule
    // meets, the nearest by centre distance whose footprint it meets; null
    // without one.
    Vehicle* FindVehicleHitBy(const Vehicle* vehicle, const Capsule& capsule);
    // Every team of the team list takes the suppression of a projectile
    // that ended its flight.
    void SpreadProjectileSuppression(const Projectile* projectile, float level, const MapLocation* location);
    // Whether a battery or aircraft whose spotter is the unit or one of its
    // teams aims its mission at the combatant (its target matches the
    // combatant, or its aim point lies in the combatant's location).
    bool IsTargetOfSupportMission(const Unit* unit, const Combatant* combatant);

    // ---- object and area queries (battle/BattleAreaQueries.cpp) ----
    static constexpr float kLocationRadiusSquared = 134.56f;  // 11.6 m
    static constexpr float kSlowObstacleSpeed = 1.2f;
    static constexpr float kNearObstacleSquared = 144.0f;  // 12 m
    static constexpr std::int32_t kBuildingGround = 17;
    static constexpr std::int32_t kOffMapGround = 26;
    // Out sets of objects are ordered by their ids, so callers walk them
    // alike every run; force elements by kind, then id.
    struct ByObjectId {
        template <class T>
        bool operator()(const T* a, const T* b) const {
            return a->Id() < b->Id();
        }
    };
    struct ByElementId {
        bool operator()(ForceElement* a, ForceElement* b) const;
    };
    using TeamSet = std::set<Team*, ByObjectId>;
    using VehicleSet = std::set<Vehicle*, ByObjectId>;
    using ForceElementSet = std::set<ForceElement*, ByElementId>;
    // Appends the combatants within radius of the point: active soldiers,
    // vehicles and active mounts not of the side. One of the side counts
    // only when a draw falls below ownChance; a burning vehicle never (and
    // draws nothing); a vehicle out of action (status 2 or more) only when
    // one more draw falls below disabledChance. Draws in list order.
    void CollectTargetsInRadius(const Vector3& point, float radius, std::int32_t side, float ownChance,
                                float disabledChance, std::vector<Combatant*>& out);
    // The living soldiers of the side whose ground point (x, y, 0) lies in
    // the shape.
    std::int32_t CountSoldiersInShape(std::int32_t side, const BoundingShape& shape);
    // What the side's teams see of the enemy: the vehicles not known to be
    // out of action, and the teams of the fit soldiers on foot.
    void CollectSightedEnemies(std::int32_t side, TeamSet& teams, VehicleSet& vehicles);
    // Appends the vehicles (and with soldiers the active soldiers) within
    // 11.6 m of the location's ground point that stand in the location;
    // with movingOnly only those under way.
    void CollectUnitsAtLocation(bool movingOnly, const MapLocation* location, std::vector<Vehicle*>& vehicles,
                                std::vector<Soldier*>* soldiers);
    bool AnyBurningVehicleNear(const Vector3& point, float radius);
    // The first minefield of the list that lies on the location.
    Minefield* FindMinefieldAt(const MapLocation* location);
    // The set emptied, then the locations of the cells under the vehicles
    // standing still, not waiting for a route job and known to the side
    // (2 both), with withNeighbours their neighbours too.
    void CollectParkedVehicleCells(std::set<std::int32_t>& out, bool withNeighbours, std::int32_t side) override;
    // The set emptied, then the footprint cells of the vehicles but ignore
    // that stand still, or creep below 1.2 m/s while ignore is null or
    // within 12 m, whose reach overlaps the window (inclusive).
    void CollectVehicleObstacles(CellKeySet& out, const WorldObject* ignore, std::int32_t x0, std::int32_t x1,
                                 std::int32_t y0, std::int32_t y1) override;
    // The surface class of the ground at the point: of building ground
    // (17) under a building, else of the cell's ground (mode 1 and 2) or its
    // location's (mode 0), of 26 off the map; the second surface column in
    // mode 2. Lowered by the mission's ground condition, never below 0.
    std::int32_t GroundTypeAt(const Vector3& point, std::int32_t mode);

    // ---- breaching charges (battle/BattleBreachCharge.cpp) ----
    // A unit's breaching charge toward its waypoint: from the unit's centre
    // toward the waypoint's point (at the centre's height), the wall to
    // blow, then a 4 kg charge there with the breach flag that spares the
    // unit's side. False (nothing set off) when no breachable wall is found,
    // for a unit without living members, a waypoint without a point, or a
    // point on the unit's centre.
    bool DetonateBreachCharge(Unit* unit, const Waypoint& waypoint);
    bool DetonateBreachCharge(const Vector3& centre, const Vector3& target, std::int32_t side);
    // Where the charge goes: where the way out of the unit's own building
    // (the one whose footprint holds the centre) crosses its box, when that
    // wall can be breached, at the centre's height; else the first cell
    // within 16 m toward the target whose ground is a wall that is not of
    // the own building and can be breached, or stands free (not on ground a
    // building may stand on), on the ground. A cell off the map ends it.
    bool FindBreachPoint(const Vector3& centre, const Vector3& target, Vector3& out);
    // The squad or split-off team the team can join again on the location:
    // the squad itself when still listed, else a team split from it.
    Unit* FindRecombinePartner(Team* team, Squad* squad, const MapLocation* location);
    // Whether a vehicle names the unit (a team in a squad: its squad) as
    // its own.
    bool UnitHasVehicle(Unit* unit);
    // Whether a squad, or a team outside squads, has the vehicle assigned.
    bool IsVehicleAssigned(const Vehicle* vehicle);
    // The soldiers of the units bound for the vehicle that it does not
    // already count as its own.
    std::int32_t CountSoldiersAssignedTo(const Vehicle* vehicle);
    // The force elements labelled this frame: the commanding units of the
    // drawn fit soldiers, of the drawn vehicles (the vehicle itself when its
    // unit has no living soldier, unless known out of action to the local
    // side), the minefields outside phase stage 0 and the armed IEDs.
    void CollectLabelledElements(ForceElementSet& out);
    // The force elements that get a unit icon: the same walk over every fit
    // soldier and every vehicle, drawn or not. A crewless vehicle, a
    // minefield and an IED have no lead soldier (ForceElement::
    // GetLeadSoldier answers null for them).
    void CollectIconElements(ForceElementSet& out);

    // ---- sight (BattleSight.cpp) ----
    // Replaces the sight cache by an empty one for the battle map's size
    // (when a map is attached, and when the cache grows too large).
    void ResetLosCache();
    // Standing buildings other than the ends' own whose cull box the segment
    // enters (a bounds sphere the segment misses is passed at once), and
    // with the test flags the storey walls of an end's own building.
    bool SegmentHitsBuilding(const Segment& segment, const MapLocation* first, bool testFirst,
                             const MapLocation* second, bool testSecond) override;
    // The product of the sight transmissions of the map's standing walls
    // and hedges whose collision box the segment enters; 0 once it is down
    // to the opaque limit.
    float WallSightFactor(const Segment& segment) override;
    // The share of sight that passes the smoke and dust puffs of the test
    // kind (0 tests nothing; 1, 2 or 3 as the puffs count themselves) that
    // the segment enters: each puff of at least 1.5 m radius takes away its
    // opacity (less for a puff under 4 m, by radius / 4). True (obscured) as
    // soon as the share falls below threshold.
    bool SmokeAlongSegment(const Segment& segment, float& transmission, float threshold, int kind) override;
    LineOfSight* Sight() override { return losCache.get(); }

    // ---- light and view ----
    // The wind over the battlefield (m/s, horizontal): calm until the sky
    // and weather set it. Smoke drifts with it.
    Vector3 windVelocity{0.0f, 0.0f, 0.0f};
    // The gusting wind the ground cover and the trees sway with: set up
    // from the mission's wind and again when a saved battle is read,
    // advanced every drawn frame (still air until it is set up).
    WindField wind;
    WindSampler* Wind() override { return wind.IsInitialised() ? &wind : nullptr; }
    // How much the weather spreads mortar rounds (each unit adds 4 % to
    // their dispersion): 0, calm, until the weather sets it.
    float weatherDispersion = 0.0f;
    // The daylight level: the sky's light level, daylightLevel while the
    // battle has no sky (scene/BattleSceneSetUp.cpp). A point's level is
    // the battle's.
    float DaylightLevel() const;
    float DaylightLevelAt(const Vector3& /*point*/) const { return DaylightLevel(); }
    // The level without a sky: full daylight (tests of the night lower it).
    float daylightLevel = 1.0f;
    // How far the active camera looks above the horizontal, in degrees
    // (0 without a camera); the interface shows it.
    float CameraElevationDegrees() const {
        return camera != nullptr ? camera->direction.Elevation() * kDegreesPerRadian : 0.0f;
    }
    static constexpr float kDegreesPerRadian = 57.29578f;

    // ---- the player's keys (hud/BattleKeys.cpp) ----
    // A key while no modal window is open: the camera controller's keys
    // first (not from the keypad; letters upper-cased), then speed versus
    // quality, a command popup's Backspace, Tab (follow the selected unit or
    // stop), Space (the command popup), Esc, unit cycling, F12, the command
    // pages and Backspace. Answers 1 when the camera controller took the key
    // and it may repeat while held, else 0.
    std::int32_t HandleKey(std::int32_t key, bool keypad, bool repeat);
    // The phase takes orders, the battle is not over, and while the clock
    // stands in real-time or network play the skill row allows paused
    // orders, and a joiner is not waiting for its host (BattleOrders.cpp).
    bool OrdersAllowed();
    // The squads with teams and the teams without a squad in play, by
    // creation (only the further selected ones and the selected unit when
    // further ones are selected): from the selected own unit the next (or
    // previous) of its side, wrapping; else the first (last) of the local
    // side; null when none.
    Unit* FindAdjacentUnit(bool backward);
    void SelectAdjacentUnit(bool backward);
    // Selects a unit in play (outside the editor, one that has arrived),
    // follows it when the camera follows a unit, else turns the camera to
    // it when its centre is out of view. False when nothing was done.
    bool SelectAndShowUnit(Unit* unit);

    // ---- follow camera (battle/BattleFollowCamera.cpp) ----
    // Starts following a unit in play (outside the editor, one that has
    // arrived) and places the camera at once.
    void FollowUnit(Unit* unit);
    // Once a frame: the camera stays the follow distance behind the unit's
    // centre (its vehicle's position) at its height over the ground, and
    // turns toward the unit's facing (with smooth at the turn rate, else at
    // once). Selecting another unit ends the following.
    void UpdateFollowCamera(bool smooth);
    // Pitches, steps back and finally pitches down in up to 18 steps until
    // the unit's centre, pushed back by the view margin, is in view.
    void BringFollowedUnitIntoView();

    // ---- camera operations (BattleCamera.cpp) ----
    // The height-grid surface at (x, y); 0 without a map.
    float GroundHeightUnder(float x, float y) const;
    // The active player's preferences (the application's; the battle's own
    // copy without a host).
    Preferences& PlayerPreferences();
    // Pitches the active camera by angle (radians, up positive) within
    // limits by its height above the ground: at least -45 degrees up to
    // 10 m, -(0.4889 h + 40.11) degrees up to 100 m, -89 degrees higher; at
    // most 85. A view that ends up looking upward shows the elevation
    // readout for 1.5 s and ends the zoom readout.
    void PitchCamera(float angle);
    // The zoom step (hud/BattleZoom.cpp): the active camera's field of view
    // times oldZoom / newZoom (38 / newZoom degrees when oldZoom is the
    // current zoom); the zoom readout shows for 2 s and the elevation
    // readout ends. A zoom of 0 or less changes nothing.
    void SetZoom(float oldZoom, float newZoom);
    // A perspective camera turns to the point and moves horizontally toward
    // it, to standoff from it but at most half the way; following stops.
    void TurnCameraToward(const Vector3& point, float standoff);
    // The wheel zooms a perspective camera through the camera controller
    // (hud/BattleKeys.cpp).
    void MouseWheel(std::int32_t delta);
    // The pointer at a screen edge, handed to the camera controller.
    void OnScreenEdge(std::int32_t edge, std::int32_t amount);
    // Once a frame before drawing: the active camera's far plane by its
    // height and its near plane as far out as the nearest soldier, vehicle,
    // building, smoke puff, tree or ground in view allows, capped by the
    // view's elevation; recomputed when the camera changed, else once a
    // second (scene/BattleClipPlanes.cpp).
    void UpdateClipPlanes();

    // ---- the game view's frame hooks (scene/BattleViewFrame.cpp) ----
    // What the overlay layer, the icons, the decals and the picking add to
    // each frame of the game view, in the frame's order; each is empty
    // until its part of the scene drawing is built. The overlay pools are
    // emptied at the start of the frame.
    void ResetOverlayPools();
    // The overlay objects of the frame into the transparent queue.
    void QueueOverlayObjects(Widget* view);
    // The burning vehicles' fires, paths, target lines and rings of the
    // selection. Of these the fires (QueueVehicleFires) and the selected
    // own unit's cover arc (DrawSelectedCoverArc) are drawn so far.
    void DrawUnitOverlays(Widget* view);
    // The fires of every vehicle of burningVehicles into the transparent
    // queue (Vehicle::QueueFires).
    void QueueVehicleFires();
    // ---- cover arcs on the ground (scene/BattleCoverArcs.cpp) ----
    // The arc about the centre as an ArcOverlay: a full ring of its first
    // range when its half width is pi or more (or not a number), else a fan
    // from (centre - half width, second range) to (centre + half width,
    // first range); yellow while edited, amber otherwise. It joins the
    // frame's overlays and is queued with 0.2 + 0.1 x the pulse (1.5 s
    // edited, 2.5 s otherwise).
    void DrawCoverArc(const Vector3& centre, const CoverArc& arc, bool edited);
    // The selected unit's own cover arc order, about its vehicle or its
    // centre, when the unit is the local side's and has soldiers; then,
    // unless the turn is replayed, its waypoints' cover arcs about their
    // points, the last first.
    void DrawSelectedCoverArc();
    // The overlays made for the frame being drawn; the next frame's
    // ResetOverlayPools deletes them, the last first.
    std::vector<std::unique_ptr<ArcOverlay>> frameOverlays;
    // An icon at each entry's anchor.
    void DrawUnitIcons(const std::vector<UnitIconEntry>& entries);
    // The ground markers' batch.
    void DrawGroundDecals(Widget* view);
    // The objects a pointer may pick, in a fixed order, buildings only with
    // withBuildings; appended to out.
    void CollectPickCandidates(bool withBuildings, std::vector<WorldObject*>& out);

    // ---- scene passes (scene/BattleScenePasses.cpp) ----
    // One pass of the battle's world objects over the typed lists, called by
    // the game view's Widget::DrawScene once per pass, in this order: with
    // shadows, pass 1 inside the shadow renderer's depth pass, pass 2 inside
    // its shadowed pass, then pass 0 after the terrain; without shadows,
    // pass 2 and pass 0 (pass 2 then draws without a shadow map). The caller
    // has applied the camera (the Environment's current camera; the light
    // camera during the depth pass), set shadowsActive and, before pass 2,
    // the LightSet's fixed lights (the sun or the moon), after which pass 2
    // adds the dynamic lights; the terrain, the sky and the transparent
    // queue are the caller's too.
    //   pass 0: walls, mines and IEDs, standing buildings, infantry, charges
    //           and casings; then unlit: explosion effects, contact icons,
    //           projectiles, the map's decorations (BattleMap::
    //           DrawFlavorObjects), the objective markers; lit again: trees.
    //   pass 1: trees, walls, collapsed buildings and rubble, vehicles, the
    //           battle's props, mines and IEDs, infantry, standing buildings.
    //   pass 2: the dynamic lights, collapsed buildings and rubble,
    //           vehicles, the battle's props, and infantry only with
    //           shadowsActive.
    // Any other pass draws nothing. The view is the widget drawing (the
    // map's tree drawing takes the pass; the view's frustum is the current
    // camera's). Every object is culled by the visibility test
    // (IsSceneObjectVisible, scene/SceneVisibility.h), in the depth pass
    // after its list's range test (InDepthPassRange).
    void DrawScenePass(std::int32_t pass, Widget* view);
    // The per-list routines of the passes, each over its list in order.
    // Standing buildings (Building::Draw): nothing in the shadowed pass; in
    // pass 0 (no shadow work) each drawn building near the main camera
    // (Building::IsNear) that is not rubble joins nearBuildings.
    void DrawBuildings();
    // The collapsed buildings' rubble and pieces, then the rubble piles.
    void DrawCollapsedBuildingsAndRubble();
    // Vehicles (through WorldObject::Draw until vehicles draw themselves).
    // Empties burningVehicles first and appends each drawn vehicle that
    // burns. In the depth pass each drawn vehicle gets the polygon offset
    // max(1, trunc(eye distance x 1.2 / near + 0.5)) of the main camera
    // (camera), and the offset in force before is restored after the loop.
    void DrawVehicles();
    // The battle's props within the flavor draw distance (FlavorDrawDistance
    // of detailScale and detailFactor) times their type's factor.
    void DrawFlavorObjects();
    // Minefields, then the armed IEDs.
    void DrawMinesAndIeds();
    // DrawSoldiers, then DrawWeaponMounts.
    void DrawInfantry();
    // The active soldiers (Soldier::Draw, which makes the same pass choice
    // for one soldier asked alone). In the shadowed pass only on a GL of vendor class 1
    // (gGlVendor); with shadowsActive and no pick running, the depth and
    // the shadowed pass draw the soldiers outside buildings and pass 0 on
    // vendor class 1 those inside (Soldier::IsInBuilding, cached test), so
    // that no soldier is drawn twice.
    void DrawSoldiers();
    void DrawWeaponMounts();
    // The thrown and placed charges, then the spent casings within 75 m of
    // the current camera; in a replay phase (replay kind not 0) the replay
    // copies of the charges instead of the live ones.
    void DrawChargesAndCasings();
    void DrawExplosionEffects();
    // The contact icons of this frame (they join with the icons; nothing yet).
    void DrawContactIcons();
    // The projectiles, or in a replay phase their replay copies.
    void DrawProjectiles();
    // The mission's objective labels (their text joins with the labels of
    // the game view; nothing yet).
    void DrawObjectiveMarkers();
    // Set by the game view while sun shadows are drawn this frame.
    bool shadowsActive = false;
    // Filled while drawing and read by the overlay frame: the standing
    // buildings near the camera drawn in this frame's pass 0 (emptied by
    // their reader, and at the start of pass 0) and the burning vehicles of
    // the last DrawVehicles call.
    std::vector<Building*> nearBuildings;
    std::vector<Vehicle*> burningVehicles;
    // The ground marker under an object of a selected unit, through the
    // scene output (scene/BaseMarker.cpp).
    void DrawBaseMarker(const Vector3& position, const Vector3& direction, std::int32_t variant,
                        std::int32_t woundLevel, Unit* unit, bool highlighted);
    // Where the passes send what they draw and set (null: the GL form,
    // GlSceneOutput); tests install a recorder.
    SceneOutput* sceneOutput = nullptr;
    SceneOutput& Output() const;

    // ---- dynamic lights (scene/BattleDynamicLights.cpp) ----
    // A light candidate at the position, kept in dynamicLights when its
    // reach (DynamicLights::ReachRadius) meets the main camera's view (the
    // visibility test against camera, else the object's active camera), with
    // its priority; a missile's exhaust adds one while it draws in pass 0,
    // set up in the next frame's pass 2.
    void AddDynamicLight(const Vector3& position, float power);
    // First in pass 2: unless the LightSet leaves no light free within
    // LightSet::LightLimit() or the daylight level is 1 or more, the flashes
    // (particleEffects, PuffSprite::LightStrength) and the burning vehicles
    // join the candidates with the night factor (DynamicLights::NightFactor;
    // fires within 140 m flicker), the candidates are sorted by priority and
    // as many as are free become GL point lights after those in use, and
    // lighting is enabled with them. The list is always left empty.
    void SetUpDynamicLights();
    std::vector<DynamicLight> dynamicLights;

    // ---- adaptive detail ----
    // AdaptDetail (above, scene/BattleDetail.cpp), once a frame: the detail
    // factor follows the measured frame rate for the speed-versus-quality
    // setting, and with it the view range, the level-of-detail scale, the
    // terrain's draw scale and detail and the shadow range.
    // The level (0 finest .. count) of an object at the position among count
    // ascending distance thresholds, the distance scaled by the LOD scale
    // and divided by the detail factor (at least minimumFactor); coarser by
    // one (0 by two when count >= 2) while picking or in the shadow depth
    // pass when asked; never 0 with neverFinest at settings 0 and 1.
    std::int32_t LodLevel(std::int32_t count, const float* thresholds, const Vector3& position,
                          bool coarserWhilePickingOrShadows, bool neverFinest, float minimumFactor,
                          float* outDistance);

    // ---- team spotting (battle/BattleSpotting.cpp) ----
    // Fills out (emptied first) with what a team of the side tests in a
    // pass: soldiers on foot, vehicles and active crew-served weapons of
    // the sides it may look at (its own unless the skill level knows own
    // forces or the computer plays the side; the other only while the
    // battle runs). Incremental: only what moves, taken out of sighted to
    // be tested again (a rider of a moving vehicle only leaves sighted).
    void CollectSpottingCandidates(std::int32_t side, bool incremental, SightedSet& sighted,
                                   std::vector<Combatant*>& out);
    // One spotting pass of a team with its spotters' records (the first is
    // the team's reference; speakers are cleared by call-outs) over its
    // stores: what passes field of view, the draw and the sight test is
    // sighted (or, at a low skill level, only suspected), what was lost or
    // suspected is remembered where it was last seen, and riders follow
    // their vehicles. Does nothing without spotters.
    void UpdateTeamSpotting(std::vector<SpotterRecord>& spotters, bool incremental, SightedSet& sighted,
                            KnownContactsMap& contacts);

    // ---- visibility (battle/BattleVisibility.cpp) ----
    // Whether the local player may see the object: always while there is no
    // battle world or the battle is over; an object of the local side while
    // no own unit is selected, or when the skill level, a box selection or
    // the phase shows every own object, or when it belongs to the selection;
    // else when the selected unit (or, with none or at the skill level that
    // shares contacts, any team of the local side) has it in sight. Without a sighting, memory (when given) takes the latest
    // remembered position and time of it (time 0 for none).
    bool IsVisibleToPlayer(const Combatant* object, ContactMemory* memory);
    // Whether a fit member of the unit has the combatant as his present
    // target (battle/BattleEngagement.cpp).
    bool IsUnitEngaging(Unit& unit, const Combatant& combatant);
    // Whether the side that is not the local player's knows of the object.
    bool IsKnownToOpponent(const Combatant* object);
    // Whether side (0 or 1) knows of the object; side 2 always does.
    bool IsSeenBySide(const Combatant* object, std::int32_t side);
    // 0 or 1 when only that side knows of the object; 2 when both or
    // neither do, or for null.
    std::int32_t SoleSpottingSide(const Combatant* object);
    // One object's intel draw for the side: the mission's intel value as a
    // chance, spread over the object and its others living team-mates so
    // that at least one of them is revealed with that chance; revealed, it
    // is remembered by every team of the side at its position (time 1).
    // Only objects of the side's opponent, one draw each.
    void RevealToSide(std::int32_t side, const Combatant* object, std::int32_t others);
    // The intel of the mission's intel side (nothing for side 2): every
    // soldier on foot with his team-mates, then every vehicle and every
    // active crew-served weapon alone, each through RevealToSide
    // (battle/BattleIntel.cpp).
    void RevealEnemyPositions();

    // ---- explosions (battle/BattleExplosions.cpp, combat/ExplosionPresentation.cpp) ----
    // The blast of one explosion handed to the battle, in this order: every
    // soldier, every vehicle, the minefields and armed IEDs, the props within
    // the 0.1 psi range, the active weapon mounts, the wall pieces within the
    // 0.3 psi range, the standing buildings; then the trees within the
    // 0.2 psi range (measured to the trunk) are pushed over by the
    // overpressure there, the crater is dug, the camera shakes and soldiers
    // and mounts settle on the changed ground. Soldiers and mounts of the
    // spared side (2: none) are unharmed; the breach flag makes walls and
    // buildings give way.
    void ApplyExplosion(const Explosion& explosion, std::int32_t sparedSide, bool breach);
    // What an explosion looks and sounds like (it changes nothing in the
    // world): a fireball that lights the scene and flashes the view, dust by
    // kind and ground, debris bursts, and one explosion sound by the charge
    // weight unless the battle is quiet. Kind 7, and a kind outside 0 to 7,
    // shows nothing; 0 shows as 1. Applying event 75 calls it again.
    void ShowExplosion(const Vector3& centre, float flashPower, float debrisAmount, float chargeWeight,
                       std::int32_t kind);
    // ShowExplosion's dust: up to two clouds of the smoke and dust list by
    // kind, sized by size and the debris amount and, for a ground burst, by
    // the dust class of the ground there.
    void SpawnExplosionDust(float size, const Vector3& point, float debrisAmount, std::int32_t kind);

    // ---- the noise of shots (battle/BattleShotNoise.cpp) ----
    // A shot joins the noise list: its round's mass (kg) and muzzle speed,
    // where it was fired and who fired it, at the game time; shots older
    // than kShotNoiseMs leave the list then. The list is not saved.
    void ReportShot(float mass, float speed, const Vector3& point, const UnitIdentity& shooter);
    ShotNoiseList shotNoises;

    // ---- weapons' flashes, casings and blasts (battle/BattleMuzzleEffects.cpp) ----
    // A gun's shot: a muzzle star and a muzzle blast sprite of random sizes
    // at the muzzle, shown outside silent phases when the firer's sole
    // spotting side (2: both or neither) is 2 or the local side; their
    // events 64 and 65 carry that side while recording. The two size draws
    // are made whether or not anything is shown.
    void ShowMuzzleFlash(const Combatant* firer, const Vector3& muzzle, const Vector3& direction);
    // A small arm's casing from the casing pool: facing's heading, 2.5 m/s
    // along the ejection velocity's direction (at rest for a zero one),
    // advanced by headStart ms of its flight, shown to side (2: both);
    // event 99 carries the arguments as given. A casing type that names no
    // calibre ejects nothing.
    void EjectCasing(std::int32_t headStart, std::int32_t casingType, const Vector3& point, const Vector3& velocity,
                     const Vector3& facing, std::int32_t side);
    // A heavy weapon's muzzle blast: posted as event 96 while recording;
    // shown outside silent phases to side 2 or the local side as five rings
    // of light flash puffs along the direction (none for a zero direction).
    void ShowMuzzleBlast(std::int32_t side, const Vector3& position, const Vector3& direction, float size);

    // ---- soldiers' status icons (battle/BattleSoldierIcons.cpp) ----
    // A soldier fell (kind 0) or routed (1): an icon from the status-icon
    // pool over him when the local player sees him (2.5 m higher for a
    // rider); his unit's time stamp in any case; event 79 while recording.
    void ShowSoldierStatusIcon(Soldier* soldier, std::int32_t kind);

    // ---- camera shake (battle/BattleCameraShake.cpp) ----
    // A blast of the power at the centre shakes the player's view when his
    // side has seen the source (no source: seen by both), weakened beyond
    // 3.1 m by (3.1 / d)^2.5 and held to 0.25 with the reduced option; the
    // shake's amplitude rises to 7 times that and never falls for a weaker
    // blast. Posts event 76 while recording (in network play only above
    // 0.04). Nothing below a power of 0.0001.
    void ShakeCameraForBlast(float power, const Vector3& centre, const Combatant* source);
    // A gun's shot: power speed^2 x mass^0.55 x 2e-8.
    void ShakeCameraForShot(float projectileMass, float muzzleSpeed, const Vector3& muzzle, const Combatant* firer);
    // A violent impact: power first x second x 0.00015.
    void ShakeCameraForImpact(float first, float second, const Vector3& point, const Combatant* source);

    // ---- sound (SoundCues.cpp; the vehicles' loops in battle/BattleVehicleSounds.cpp) ----
    // A cue whose sound needs longer than the larger of 200 ms and the last
    // frame to reach the camera (at 0.334029 m per ms, plus delayMs) waits
    // in soundCueQueue until then: true. False when it must play now (also
    // in a silent phase, where nothing plays).
    bool QueueDelayedSoundCue(std::int32_t cue, const Vector3& position, std::int16_t delayMs, bool noDistanceDelay);
    // Once per frame: plays the queued cues that are due, in due order.
    void PlayDueSoundCues();
    SoundCueQueue soundCueQueue;
    // The three loop-sound categories (idle engines, moving engines, fire).
    void InitVehicleSounds();
    // Once per frame, and once more when the battle ends (then every voice
    // stops): the nearest qualifying vehicles of each category keep looping
    // voices. Nothing while quiet.
    void UpdateVehicleSounds();
    std::array<std::unique_ptr<LoopSoundCategory>, kLoopSoundCategoryCount> vehicleSounds;

    // ---- route searches (BattleRoutes.cpp) ----
    // Records the current search kind in pathSearchMode; a grid search
    // clears buildingRouteActive and pathSearchFlag2, an interior search
    // sets buildingRouteActive.
    void BeginRouteSearch(std::int32_t kind) override;
    // After a job was interrupted in its middle (a map update came between
    // its slices): the map's pending search of the current kind starts again
    // from its start and stays pending; other kinds, or no map, nothing.
    void ResetPathSearch();
    // Once routeAdaptationFrames reaches 15. The vehicles' cells join the
    // avoid sets with the vehicles' motion.
    bool AdaptsRoutesToFrameRate() const override;
    static constexpr std::int32_t kRouteAdaptationFrames = 15;

    // ---- lists and activation ----
    // Take a new or read object into its list unless it is there already
    // (defined with the object's class). Formation nodes are appended
    // without the test (each node adds itself once, when made).
    void AddVehicle(Vehicle* vehicle);
    void AddItem(Item* item);
    void AddArtilleryBattery(SupportAsset* battery);
    void AddAircraft(SupportAsset* aircraft);
    void AddMinefield(Minefield* minefield);
    void AddFormationNode(FormationNode* node);
    // Move an object between the active and the removed list of its kind
    // (armed and spent for IEDs, active and inactive for mounts): activating
    // an active or deactivating a removed object does nothing; an object in
    // neither list ends up in the one asked for. Deactivating a soldier, team
    // or squad sends its notice once.
    void SetUnitActive(bool active, OrderTaker* unit);
    void SetSquadActive(bool active, Squad* squad);
    void SetTeamActive(bool active, Team* team);
    void SetSoldierActive(bool active, Soldier* soldier);
    void SetWeaponMountActive(bool active, WeaponMount* mount);
    void SetIedArmed(bool armed, Ied* ied);
    // Notices to every active order-taker (walking a copy of the list); a
    // team's or squad's also go to every battery and aircraft, and a
    // followed team or squad is no longer followed.
    void NotifySoldierRemoved(Soldier* soldier);
    void NotifyTeamRemoved(Team* team);
    void NotifySquadRemoved(Squad* squad);
    // The team that took over a split squad's part: null unless the unit is
    // a squad, else the first team of the team list split from it, or null.
    Team* FindSuccessorTeam(Unit* unit);

    BattleLists lists;

    // ---- battle section of game files (turns/BattleSection.cpp) ----
    // Appends the whole battle in progress to the stream.
    void WriteSection(Stream& stream);
    // Fills this freshly made battle from a section of a file of the given
    // format version; false when the section is refused (turns/BattleSection.h
    // says when), and the caller then drops the battle. mostMapSamples caps
    // the map's samples (0: the map reader's own cap; the fuzz target's is
    // smaller).
    bool ReadSection(Stream& stream, std::int32_t fileVersion, std::uint64_t mostMapSamples = 0);
    // ---- force state tallies and the result (turns/BattleForceTallies.cpp) ----
    // All soldiers: the active, removed and waiting soldiers in that order;
    // all vehicles: the vehicle list, then the waiting vehicles.
    void CollectAllSoldiers(std::vector<Soldier*>& list) const;
    void CollectAllVehicles(std::vector<Vehicle*>& list) const;
    // Copies what the tallies measure: all soldiers with their commanding
    // units' condition, all vehicles, and the map's walls, trees, craters
    // and buildings.
    void GatherForceTallies(ForceTallies& tallies) const;
    // The tallies of ForceTallies over the battle now and gMissionParameters
    // (surrender: 0 or 1 when that side alone surrendered, else 2).
    std::int32_t TerrainObjectiveState(std::int32_t side, std::int32_t index, std::int32_t surrender) const;
    std::int32_t UnitObjectiveState(std::int32_t side, std::int32_t index, std::int32_t surrender,
                                    float& factor) const;
    float SideMeasure1(std::int32_t side, std::int32_t surrender, bool surrenderWeights) const;
    float SideMeasure2(std::int32_t side, std::int32_t surrender) const;
    float SideMeasure3(std::int32_t side, std::int32_t surrender) const;
    void TallyCasualties(CasualtyTally tallies[2]) const;
    // Scores the battle for both sides and answers the result level (the
    // program's level too); the host of a network game sends the result to
    // the joiner.
    std::int32_t ComputeBattleResult(BattleResult results[2]);

    // ---- set-up after loading ----
    // The reinforcements that have not arrived leave play again: squads
    // (active and removed), teams with every soldier, vehicles, weapon
    // mounts, batteries and aircraft whose reinforcement group is not 0 go
    // from their lists and the unit lists to the waiting lists
    // (battle/BattleWaitingReinforcements.cpp).
    void SetAsideWaitingReinforcements();
    // Places side 0's, then side 1's forces in the side's set-up zone: each
    // headquarters before the units it commands, which land near its leader;
    // then the vehicles no unit commands, the minefields and the armed IEDs.
    // A side without a set-up zone, and a unit that finds no place, stay
    // where the scenario put them (battle/BattleDeployment.cpp).
    void AutoDeploy();

    // The command panel exists (the peer-left confirmation opens on it).
    bool HasCommandPanel() const { return hasCommandPanel_ || commandPanel != nullptr; }
    void SetHasCommandPanel(bool has) { hasCommandPanel_ = has; }
    // The peer-left confirmation was asked for.
    bool PeerLeftConfirmation() const { return peerLeftConfirmation_; }

    // The scheduler of sliced jobs (gJobScheduler); made first and let go
    // last, so that every job owner deleted with the battle still finds it.
    JobScheduler jobScheduler;

    // ---- camera, world and view ----
    // The in-battle interface's game view and command panel (hud/), owned by
    // the widget tree; null until the interface has made them.
    GameView* gameView = nullptr;
    CommandPanel* commandPanel = nullptr;
    // The active camera: one of the four below.
    Camera* camera = nullptr;
    // The battle map (owned; null until set-up builds it).
    BattleMap* map = nullptr;
    // The figures' ground over map, and the map it was made for.
    std::unique_ptr<FigureGround> figureGround_;
    const BattleMap* figureGroundMap_ = nullptr;
    // The sky (owned; null until CreateSky makes one, or when it could not
    // be had: the game view then draws no sky and lights the world with a
    // fixed sun).
    std::unique_ptr<Sky> sky;
    // The sight cache (owned; made by ResetLosCache).
    std::unique_ptr<LineOfSight> losCache;
    // The map's walls filed for the step's sight lines (made by the step).
    std::unique_ptr<WallSightGrid> wallSightGrid;
    // Set while a building interior route search runs, cleared by a grid
    // route search; the second route flag is cleared by it too.
    bool buildingRouteActive = false;
    bool pathSearchFlag2 = false;
    bool sunShadows = true;
    // Objective markers, highlights or dug-in ground changed.
    bool viewDirty = true;
    // The world is advanced without presentation (turn computation, silent
    // replay): no sounds, muzzle effects or vehicle loops.
    bool quiet = false;
    bool propsSettling = true;
    // Which route search an interrupted route job must reset.
    std::int32_t pathSearchMode = 0;
    // Frames the battle's frame update has run (counted up to the frame-rate
    // adaptation of grid searches).
    std::int32_t routeAdaptationFrames = 0;

    // End requests of the two sides: 0 none, 1 cease-fire offered, 2 surrender.
    // A side the computer plays (play modes 0 and 1) starts with 1.
    std::int32_t endRequests[2] = {0, 0};
    float detailScale = 0.5f;
    float frameRate = 30.0f;
    // The current frame time in ms (30 at start; follows the measured frame
    // rate, scene/BattleDetail.cpp).
    float frameTimeMs = 30.0f;
    float detailFactor = 1.0f;
    // The reach of the view the speed-against-quality choice sets (the
    // ground cover's draw distances are divided by it).
    float viewDistanceFactor = 1.0f;
    float terrainDetailFactor = 1.0f;
    // The unit the main camera follows, null when the camera is free.
    Unit* followedUnit = nullptr;
    bool turnWithFollowedUnit = false;
    // Set on a network host at set-up until the go message has been sent.
    bool networkGoPending = false;
    // The start-of-turn snapshot.
    MemoryStream snapshotStream{16384};
    // Periods of the battle's periodic work (set at set-up).
    GameTimer formationTimer;
    GameTimer reinforcementTimer;
    GameTimer objectiveTimer;
    GameTimer losTimer;
    // The per-frame choice of the clip planes: its once-a-second timer and
    // the camera as it was at the last choice (a new battle chooses afresh).
    TimeBudget viewBudget;
    CameraViewState clipPlaneView;
    // The HUD's readouts at the view's bottom right (real time, both
    // started with 1 ms at set-up): the view's elevation while it looks
    // upward, else the zoom after a zoom step.
    TimeBudget elevationReadout;
    TimeBudget zoomReadout;
    // The size (m) of the air support target that the target line shows,
    // which the HUD's cursor texts give while support targets are placed.
    float supportTargetSize = 0.0f;
    // The follow camera's distance (m); -1 until it is placed.
    float followDistance = -1.0f;
    // Per side the start eye and view direction of its cameras.
    struct StartView {
        Vector3 eye{5.0f, 5.0f, 10.0f};
        Vector3 direction{1.0f, 0.0f, 0.0f};
    };
    StartView startViews[2];
    // Player 1's main and overview cameras, then player 2's (hot-seat and
    // e-mail play).
    PerspectiveCamera mainCamera1;
    OrthoCamera overviewCamera1;
    PerspectiveCamera mainCamera2;
    OrthoCamera overviewCamera2;
    // The application's preferences taken at construction.
    Preferences viewSettings;
    // The current one-minute turn (game ms, kept through the next orders
    // phase and saved with the battle) and the game time up to which the
    // replay has applied the log (0: nothing applied yet).
    std::uint32_t turnStart = 0;
    std::uint32_t turnEnd = 0;
    std::uint32_t replayCursor = 0;
    // The shake of the active camera after blasts and shots.
    CameraShake cameraShake;
    // Per side a timer of 60 s started with a random phase.
    GameTimer sideMoraleTimers[2];

    // ---- pools ----
    // Each simulation pool with its companion list of live objects (views
    // into the pool's pages, in the order they were taken, until a recycling
    // pass moves the last entry into a hole). The pools are made with the
    // battle, in this order, with their initial pages (battle/BattlePools.h),
    // and deleted after the list objects; deleting a pool destroys the
    // objects still in it. A pool is null only in a program without its
    // element class, where nothing can take from it.
    std::unique_ptr<ObjectPool> projectilePool;
    BattleList<Projectile> projectiles;
    std::unique_ptr<ObjectPool> chargePool;
    BattleList<ExplosiveCharge> charges;
    std::unique_ptr<ObjectPool> statusIconPool;
    BattleList<StatusIcon> statusIcons;
    std::unique_ptr<ObjectPool> casingPool;
    BattleList<SpentCasing> casings;
    // The overlays' frame pools: ground markers, path lines, target lines,
    // unit icons and contact icons, handed out and taken back by the frame's
    // overlay drawing. The contact-icon pool is null in a program without
    // its class.
    std::unique_ptr<FramePool<Sprite>> markerPool;
    std::unique_ptr<BeamPool<PathLine>> pathLinePool;
    std::unique_ptr<BeamPool<OverlayBeam>> targetLinePool;
    std::unique_ptr<FramePool<UnitIcon>> unitIconPool;
    std::unique_ptr<FramePool<ContactIconSprite>> contactIconPool;
    // The host's last reported game time and the local game time at which
    // that report arrived (ms).
    std::int32_t hostTime = 0;
    std::int32_t hostTimeArrival = 0;
    // The orders carried out for the peer.
    std::int32_t ordersApplied = 0;

private:
    // The walk of CollectLabelledElements and CollectIconElements.
    void CollectForceElements(ForceElementSet& out, bool drawnOnly);
    // The row's entry action; the exit action, answering whether the
    // compulsory save opens instead of the next row (BattlePhaseSequencer.cpp).
    void RunEntryAction(std::int32_t action);
    bool RunExitAction(std::int32_t action);
    // What a side knows of the object when the other side is localSide's.
    bool IsKnownAgainstLocalSide(const Combatant* object, std::int32_t localSide);
    // Every order-taker, then every active weapon mount (copies of the
    // lists: a receiver may leave them).
    void NotifyRemovedLocations(const Vector3& point, std::int32_t first, std::int32_t last, bool single, bool flag);
    void DeleteBuildings();
    void DeleteListObjects();
    void DeletePools();
    // The snapshot's records from the stream's position (turns/BattleSnapshot.cpp).
    bool ReadSnapshotRecords(Stream& stream, bool apply);

    std::int32_t phase_ = 0;
    std::int32_t worldMode_ = 0;
    bool throttlesClock_ = false;
    bool ended_ = false;
    bool hasCommandPanel_ = false;
    bool peerLeftConfirmation_ = false;
    MessageSender* sender_ = nullptr;
};

extern Battle* gBattle;

// The running battle's map, else the current map (gBattleMap; a map being
// built or tested without a battle).
BattleMap* CurrentBattleMap();

// The near limit a point offers: limit x (a / pi + 1)^4, a its angle off the
// camera's view (straight ahead the limit itself, behind 16 x limit), kept
// in nearest when smaller.
void NearLimitForPoint(const Camera& camera, const Vector3& point, float limit, float& nearest);
// The follow camera's turn rate (rad/s) for a heading gap (rad): a cubic up
// to 0.2 rad, a quadratic beyond (both 0.1 at 0.2).
float FollowTurnRate(float gap);
// How far behind the followed unit the view keeps its centre: 1.98 x
// height^0.606, a height below the ground counting as 0.
float FollowViewMargin(float height);


// The stream that compressed event batches expand into: made on first use,
// kept until ReleaseEventBatchStream (program exit, tests).
MemoryStream& EventBatchStream();
void ReleaseEventBatchStream();
// The simulation step's two batch streams (program exit, tests).
void ReleaseStepEventStreams();
