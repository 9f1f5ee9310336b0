// A battle made from a scenario or read from a saved game is readied for
// play here: the mission's labels, the timers of its periodic work, the
// in-battle widgets, the scene's set-up, the first phase and the ambient
// loop. It reaches the front end's chat line, hence this folder.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/ui/Widget.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/SoundCues.h"
#include "combat/EffectPuff.h"
#include "combat/MapLabel.h"
#include "gfx/AxisBox.h"
#include "gfx/ShadowRenderer.h"
#include "hud/BottomBar.h"
#include "hud/ChatLine.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "hud/SoldierView.h"
#include "hud/SupportPanel.h"
#include "hud/UnitPanel.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "platform/Environment.h"
#include "platform/SoundVoice.h"
#include "scene/TreeBuckets.h"
#include "soldier/Soldier.h"
#include "turns/MissionParameters.h"
#include "vehicle/ExplosiveItem.h"

namespace {

// A label this far beside a building (on each diagonal) stands on it.
constexpr float kLabelSideStep = 1.5f;
constexpr float kLabelOverRoof = 4.0f;
constexpr std::int32_t kSetUpCategory = 4;
constexpr std::int32_t kSetUpSteps = 8;
constexpr std::int32_t kFormationPeriodMs = 15000;
constexpr std::int32_t kReinforcementPeriodMs = 5000;
constexpr std::int32_t kObjectivePeriodMs = 10000;
constexpr std::int32_t kSightCachePeriodMs = 60000;
constexpr float kSceneBoxHeadroom = 15.0f;
constexpr float kFrameHistoryRate = 35.0f;
constexpr float kAmbientVolume = 0.4f;
// The day loop plays from 04:00 to 18:30 (minutes of the day, inclusive).
constexpr std::int32_t kDayStarts = 240;
constexpr std::int32_t kDayEnds = 1110;
constexpr std::int32_t kMusicDayCombat = 3;
constexpr std::int32_t kMusicNightCombat = 4;
constexpr std::int32_t kNetworkPlayMode = 4;
// The wind field's speed (m/s) per mission wind strength.
constexpr float kWindStrengthSpeeds[] = {0.32186f, 3.2186f, 8.0465f, 19.3116f, 40.2325f};
// Also the bound of the clamp in WindStrengthSpeed: with five speeds, a strength of 9 uses index 4
// and -1 uses index 0.
constexpr std::int32_t kWindStrengthCount = static_cast<std::int32_t>(std::size(kWindStrengthSpeeds));
constexpr float kWindDirectionStep = 45.0f;

// The building a label stands in, or within 1.5 m of on a diagonal.
Building* BuildingUnderLabel(Battle& battle, const Vector3& point) {
    if (Building* building = battle.BuildingAtGroundPoint(point.x, point.y, false)) return building;
    constexpr float kSteps[4][2] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
    // The probes go in table order and the first building found wins. For a point at (10, 20) they
    // are (11.5, 21.5), (8.5, 21.5), (11.5, 18.5) and (8.5, 18.5).
    for (const auto& step : kSteps) {
        Building* building = battle.BuildingAtGroundPoint(point.x + step[0] * kLabelSideStep,
                                                          point.y + step[1] * kLabelSideStep, false);
        if (building != nullptr) return building;
    }
    return nullptr;
}

void LoadProgressStep() {
    if (BattleHost* host = GetBattleHost()) host->LoadProgressStep();
}

}  // namespace

// Network play asks only whether the intel side is the local side: a host with both at 1 gets row
// 42, a joining machine with both at 1 gets 46. In the other modes an intel side of 0 takes the
// left-hand row, and 2 takes it only where the local side is 1. So mode 1 with intel side 2 gives
// row 9 for local side 1 and row 7 for local side 0. An unlisted mode gets the rows of mode 0.
std::int32_t Battle::FirstPhase(std::int32_t playMode, bool networkHost, std::int32_t localSide,
                                std::int32_t intelSide) {
    if (playMode == kNetworkPlayMode) {
        const bool own = intelSide == localSide;
        if (networkHost) return own ? 42 : 41;
        return own ? 46 : 45;
    }
    const bool firstSideSetsUp = intelSide == 0 || (intelSide == 2 && localSide == 1);
    switch (playMode) {
        case 0: return firstSideSetsUp ? 4 : 2;
        case 1: return firstSideSetsUp ? 9 : 7;
        case 2: return firstSideSetsUp ? 21 : 14;
        case 3: return firstSideSetsUp ? 34 : 28;
        default: return firstSideSetsUp ? 4 : 2;
    }
}

std::int32_t Battle::AmbientLoopRow(std::int32_t startMinutes) {
    return startMinutes >= kDayStarts && startMinutes <= kDayEnds ? kMusicDayCombat : kMusicNightCombat;
}

float Battle::WindStrengthSpeed(std::int32_t strength) {
    // Scenario files give the strength as they were written: held to the table.
    return kWindStrengthSpeeds[std::clamp(strength, 0, kWindStrengthCount - 1)];
}

// With no mission given, the global parameters stand as they are and (dx, dy) is not applied.
// Labels are raised onto their buildings before SetUp runs.
void Battle::StartFromScenario(Widget* parentWidget, const MissionParameters* mission, std::int32_t dx,
                               std::int32_t dy) {
    if (mission != nullptr) {
        // Only the global copy is shifted. A caller that passes the global itself has it shifted
        // in place, so repeating the call with the same offset moves the objectives twice.
        if (mission != &gMissionParameters) gMissionParameters = *mission;
        gMissionParameters.OffsetObjectives(dx, dy);
    }
    if (map != nullptr) {
        for (MapLabel* label : map->labels) {
            Building* building = BuildingUnderLabel(*this, label->position);
            if (building == nullptr) continue;
            label->position.z = building->Height(true, true) + kLabelOverRoof;
            label->UpdateBounds();
        }
    }
    SetUp(parentWidget, true);
}

// Serves new and loaded battles alike. The flag decides how the current phase is entered, and
// whether carried soldiers are placed and the cameras initialised; the rest runs for both. Most
// steps that need the host, the environment or the map are skipped when it is null.
void Battle::SetUp(Widget* parentWidget, bool newlyStarted) {
    BattleHost* host = GetBattleHost();
    if (host != nullptr) host->BeginLoadCategory(kSetUpCategory, kSetUpSteps);

    // The spare grenade stays out of the item list, which every item joins.
    auto* grenade = new ExplosiveItem(ExplosiveItem::kSpareGrenadeType);
    lists.items.Remove(grenade);
    spareGrenade = {grenade, [](Item* item) { delete item; }};
    for (int set = 0; set < kSoldierAnimationSetCount; ++set) GetSoldierAnimationSet(soldierAnimationSets, set);

    elevationReadout.Start(1);
    zoomReadout.Start(1);
    // Started in step, the 5 s reinforcement check would fall together with the 15 s formation
    // work on every third tick; random phases let them drift apart.
    formationTimer.StartRandomPhase(kFormationPeriodMs);
    reinforcementTimer.StartRandomPhase(kReinforcementPeriodMs);
    objectiveTimer.Start(kObjectivePeriodMs);
    losTimer.Start(kSightCachePeriodMs);
    detailScale = 0.5f;

    CreateSky();
    LoadProgressStep();
    // The list holds the base type, and only the puffs that are EffectPuff take the daylight. The
    // sky has been created by this point.
    for (PuffSprite* puff : lists.smokeEffects) {
        if (auto* effect = dynamic_cast<EffectPuff*>(puff)) effect->ApplyDaylight();
    }
    BuildInterface(parentWidget);
    LoadProgressStep();

    if (gEnvironment != nullptr) {
        ShadowRenderer& shadows = gEnvironment->Shadows();
        shadows.Create();
        // Without a map, the scene box and its valid flag stay as they were.
        if (map != nullptr) {
            AxisBox box{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
            map->BoundingBox(box, false, kSceneBoxHeadroom);
            shadows.sceneBox = box;
            shadows.sceneBoxValid = true;
        }
    }
    SetUpCameraBounds();

    // The current phase is entered whatever it is, the start placeholder
    // included.
    EnterPhase(!newlyStarted);
    LoadProgressStep();
    RefreshObjectiveMarkers();
    LoadProgressStep();

    // The direction counts steps of 45 degrees and is passed in radians: direction 2 is 90
    // degrees, about 1.571, and a strength of 2 goes with it as 8.0465 m/s.
    InitWindField(static_cast<float>(gMissionParameters.windDirection) * kWindDirectionStep *
                      std::numbers::pi_v<float> / 180.0f,
                  WindStrengthSpeed(gMissionParameters.windStrength));
    gMissionParameters.PlaceObjectiveMarkers();
    LoadProgressStep();
    if (map != nullptr) BucketTreesByCell(*map, map->trees);
    LoadProgressStep();

    // Only a battle still on the placeholder gets a first phase, so a saved game beyond it keeps
    // the phase entered above. A new game therefore enters two phases in this method, the
    // placeholder and then the chosen one. With no host the mode is 2 and the local side 0, which
    // gives row 21 for intel side 0 and row 14 otherwise.
    if (Phase() == kNewGamePhase) {
        const std::int32_t playMode = host != nullptr ? host->PlayMode() : 2;
        const bool networkHost = host != nullptr && host->IsNetworkHost();
        const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
        const std::int32_t first = FirstPhase(playMode, networkHost, localSide, gMissionParameters.intelSide);
        // Set ahead of EnterPhase, so the flag already stands while the first phase is being
        // entered.
        if (playMode == kNetworkPlayMode && networkHost) networkGoPending = true;
        SetPhaseRow(first);
        EnterPhase(false);
    }
    LoadProgressStep();

    if (newlyStarted) {
        for (Soldier* soldier : lists.soldiers) {
            if (soldier->vehicle != nullptr) soldier->FollowCarrier();
        }
        InitCameras();
    }
    if (gEnvironment != nullptr) {
        gEnvironment->AdvanceFrameClock();
        gEnvironment->ResetFrameHistory(kFrameHistoryRate);
    }

    // The old voice is let go before a new one is asked for. If none can be started, ambientSound
    // stays empty and the battle goes on without a loop. A start time of 1110 still picks the day
    // row; 1111 picks the night one.
    ambientSound.reset();
    SoundVoice* ambient = StartMusicVoice(AmbientLoopRow(gMissionParameters.startTime), true);
    if (ambient != nullptr) {
        ambient->SetVolume(kAmbientVolume);
        ambientSound = {ambient, [](SoundVoice* voice) { delete voice; }};
    }
}

// Falls back to the environment's root widget when no parent is given. With neither, it returns
// before making a single widget, and the interface pointers keep their earlier values.
void Battle::BuildInterface(Widget* parentWidget) {
    if (parentWidget == nullptr && gEnvironment != nullptr) parentWidget = gEnvironment->Root();
    if (parentWidget == nullptr) return;
    const int width = parentWidget->Width();
    const int height = parentWidget->Height();
    rootWidget = new Widget(parentWidget, 0, 0, width, height, true, true, false);
    // Black under the view and the panels: what a closed screen over the
    // battle left on the screen goes with the next frame.
    rootWidget->SetColourRgb(0.0f, 0.0f, 0.0f);
    rootWidget->SetFilled(true);
    // The whole tree starts hidden, and nothing in this method shows it.
    rootWidget->SetVisible(false);
    gameView = new GameView(rootWidget, 0, kGameViewY, width, height - kGameViewY);
    const int filler = BottomBarX(rootWidget);
    // The strips fill what the centred bar leaves free on both sides: with a width of 1280 and a
    // filler of 128 they cover 0 to 128 and 1152 to 1280. A filler of 0 would make them zero wide,
    // so they are left out.
    if (filler != 0) {
        for (const int x : {0, width - filler}) {
            Widget* side = new Widget(rootWidget, x, 0, filler, kGameViewY, false, true, false);
            side->SetFilled(true);
        }
    }
    panelHost = new Widget(rootWidget, filler, 0, kBottomBarWidth, kBottomBarHeight, false, true, false);
    unitPanel = new UnitPanel(panelHost);
    soldierView = new SoldierView(panelHost);
    commandPanel = new CommandPanel(panelHost);
    supportPanel = new SupportPanel(panelHost);
    BattleHost* host = GetBattleHost();
    if (host != nullptr && host->PlayMode() == kNetworkPlayMode) chatLine = new ChatLine(gameView);
}
