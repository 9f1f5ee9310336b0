#include "battle/Battle.h"
#include "battle/WallSightGrid.h"

#include "map/TerrainFigureGround.h"
#include "model/FigureGround.h"
#include "battle/SoundCues.h"
#include "scene/Sky.h"

#include "app/ui/Widget.h"
#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/BattlePools.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "battle/OverlayObjects.h"
#include "battle/OrderTaker.h"
#include "battle/PhaseActions.h"
#include "battle/SupportAsset.h"
#include "gfx/Image.h"
#include "map/TerrainFigureGround.h"
#include "model/FigureGround.h"
#include "hud/CommandPanel.h"
#include "platform/SoundVoice.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "model/ModelCache.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "turns/EventLog.h"
#include "unit/Unit.h"
#include "vehicle/FiringCurveTables.h"
#include "vehicle/TypeTables.h"

Battle* gBattle = nullptr;

BattleMap* CurrentBattleMap() { return gBattle != nullptr ? gBattle->map : gBattleMap; }

namespace {

std::unique_ptr<MemoryStream> gEventBatchStream;

}  // namespace

MemoryStream& EventBatchStream() {
    if (!gEventBatchStream) gEventBatchStream = std::make_unique<MemoryStream>(16384);
    return *gEventBatchStream;
}

void ReleaseEventBatchStream() { gEventBatchStream.reset(); }


namespace {

// Play modes in which the computer plays the other side.
bool ComputerPlaysOtherSide(std::int32_t playMode) { return playMode == 0 || playMode == 1; }

constexpr std::int32_t kHotSeatPlayMode = 2;
constexpr std::int32_t kSideMoralePeriodMs = 60000;
constexpr std::int32_t kViewBudgetMs = 1000;
constexpr float kSplashMusicVolume = 0.2f;
constexpr std::int32_t kLoadCategory = 2;
// The command panel's confirmation that the opponent has left.
constexpr int kPeerLeftCommand = 339;

}  // namespace

Battle::Battle(std::int32_t initialPhase) {
    BattleHost* host = GetBattleHost();
    // Without a host nobody is the computer's side.
    const std::int32_t playMode = host != nullptr ? host->PlayMode() : kHotSeatPlayMode;
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    const bool editor = host != nullptr && host->EditorExists();
    if (playMode == kTurnFilePlayMode && initialPhase != kLoadedPhase) {
        initialPhase = localSide == 0 ? kTurnFileSide0Phase : kTurnFileSide1Phase;
    }

    // The lists of classes known here delete through their bases.
    for (BattleList<OrderTaker>* list : {&lists.activeOrderTakers, &lists.removedOrderTakers, &lists.waitingSquads,
                                         &lists.waitingTeams, &lists.waitingSoldiers}) {
        list->SetDeleter(&DestroyListed<OrderTaker>);
    }
    for (BattleList<SupportAsset>* list :
         {&lists.batteries, &lists.waitingBatteries, &lists.aircraft, &lists.waitingAircraft}) {
        list->SetDeleter(&DestroyListed<SupportAsset>);
    }

    gBattle = this;
    gBattleQueries = this;
    if (host != nullptr) {
        host->BeginLoadCategory(kLoadCategory, 1);
        if (!editor && initialPhase != kLoadedPhase) {
            host->RequestTexturePurge();
            host->PlayMusic(kMusicSplash, true, true, kSplashMusicVolume);
        }
        host->PrepareBattleTables();
    }
    // Whatever the front end left of the firing curves.
    BuildBallisticTables(true);
    camera = &mainCamera1;
    // The set-up enters the row once the battle stands (EnterPhase).
    SetPhaseRow(initialPhase);
    // The objects of an earlier battle are gone: their kinds number from 1.
    ResetIdCounters();
    projectilePool = MakeBattlePool(BattlePool::kProjectile);
    chargePool = MakeBattlePool(BattlePool::kExplosiveCharge);
    statusIconPool = MakeBattlePool(BattlePool::kStatusIcon);
    casingPool = MakeBattlePool(BattlePool::kCasing);
    replayProjectilePool = MakeBattlePool(BattlePool::kReplayProjectile);
    replayChargePool = MakeBattlePool(BattlePool::kReplayCharge);
    markerPool = std::make_unique<FramePool<Sprite>>(kMarkerPoolSize.slotsRequested, kMarkerPoolSize.initialPages);
    pathLinePool =
        std::make_unique<BeamPool<PathLine>>(kPathLinePoolSize.slotsRequested, kPathLinePoolSize.initialPages);
    targetLinePool =
        std::make_unique<BeamPool<OverlayBeam>>(kTargetLinePoolSize.slotsRequested, kTargetLinePoolSize.initialPages);
    unitIconPool =
        std::make_unique<FramePool<UnitIcon>>(kUnitIconPoolSize.slotsRequested, kUnitIconPoolSize.initialPages);
    contactIconPool = MakeContactIconPool();
    LoadRatingImages();
    if (gEnvironment != nullptr) gEnvironment->SetGameTime(0);
    // Units count their order of creation from the battle's start, so that
    // both machines of a game number them alike.
    ResetUnitSequence();
    viewBudget.Start(kViewBudgetMs);
    // The first categories draw the vehicles' pitches, before the battle's
    // own seed.
    InitVehicleSounds();
    SeedRandom(RandomSeedValue());
    // Rounds slow by the ammunition rows' drag factors, which the program
    // fills at start-up; a battle made without that start (tools, tests)
    // fills them here.
    PrecomputeAmmoBallistics();
    LoadEffectTextures();
    if (host != nullptr) {
        host->ClearBattleSelection();
        viewSettings = host->CurrentPreferences();
    }
    for (std::int32_t side = 0; side < 2; ++side) {
        endRequests[side] = side != localSide && ComputerPlaysOtherSide(playMode) ? 1 : 0;
        sideMoraleTimers[side].StartRandomPhase(kSideMoralePeriodMs);
    }
}

Battle::~Battle() {
    if (gBattleQueries == this) gBattleQueries = nullptr;
    // While the program shuts down every object dies with the process: only
    // the members go. The lists themselves are handed to the process, so
    // what they hold stays reachable until it ends instead of counting as
    // lost when the battle's memory goes.
    if (gEnvironment != nullptr && !gEnvironment->Running()) {
        static std::vector<BattleLists*>* const leftToProcess = new std::vector<BattleLists*>();
        leftToProcess->push_back(new BattleLists(std::move(lists)));
        DeletePools();
        ReleaseEffectTextures();
        return;
    }
    // The logged events name the battle's objects.
    ClearEventLog();
    BattleHost* host = GetBattleHost();
    if (host != nullptr) host->EmptySelection();
    // The in-battle widgets go at the end of the frame, with the tree.
    if (rootWidget != nullptr && gEnvironment != nullptr && gEnvironment->IsWidgetAlive(rootWidget)) {
        rootWidget->Close();
    }
    rootWidget = nullptr;
    spareGrenade.reset();
    ambientSound.reset();
    losCache.reset();
    DeleteListObjects();
    silhouetteCache.clear();
    aiGroups.clear();
    aiPlans.clear();
    for (std::unique_ptr<Image>& image : ratingImages) image.reset();
    DeletePools();
    if (gFigureTerrain != nullptr && gFigureTerrain == figureGround_.get()) gFigureTerrain = nullptr;
    figureGround_.reset();
    delete map;
    map = nullptr;
    ReleaseEffectTextures();
    // Nothing of the battle draws a cached model any more.
    if (gEnvironment != nullptr) gEnvironment->Models().DestroyModels();
    if (host != nullptr && !host->EditorExists()) host->RequestTexturePurge();
    if (gBattle == this) gBattle = nullptr;
}

void Battle::DeleteListObjects() {
    // Each list from its last entry to its first. Teams, squads and soldiers
    // go once, through the unit lists (the per-kind lists are views); weapon
    // mounts go with their weapons among the items. No destructor may reach
    // an object of a list deleted before its own.
    lists.activeOrderTakers.DeleteAll();
    lists.removedOrderTakers.DeleteAll();
    lists.squads.Clear();
    lists.removedSquads.Clear();
    lists.teams.Clear();
    lists.removedTeams.Clear();
    lists.soldiers.Clear();
    lists.removedSoldiers.Clear();
    lists.items.DeleteAll();
    lists.activeMounts.Clear();
    lists.inactiveMounts.Clear();
    lists.waitingMounts.Clear();
    lists.vehicles.DeleteAll();
    lists.batteries.DeleteAll();
    lists.aircraft.DeleteAll();
    lists.minefields.DeleteAll();
    lists.armedIeds.DeleteAll();
    lists.spentIeds.DeleteAll();
    lists.props.DeleteAll();
    lists.waitingSquads.DeleteAll();
    lists.waitingTeams.DeleteAll();
    lists.waitingSoldiers.DeleteAll();
    lists.waitingVehicles.DeleteAll();
    lists.waitingBatteries.DeleteAll();
    lists.waitingAircraft.DeleteAll();
    lists.formationNodes.DeleteAll();
    DeleteBuildings();
    lists.explosionEffects.DeleteAll();
    lists.particleEffects.DeleteAll();
    lists.smokeEffects.DeleteAll();
    lists.rubble.DeleteAll();
}

void Battle::DeletePools() {
    // In the battle's order; each destroys the objects still live in it, and
    // the lists that pointed into them are emptied with them.
    projectiles.Clear();
    projectilePool.reset();
    charges.Clear();
    chargePool.reset();
    statusIcons.Clear();
    statusIconPool.reset();
    markerPool.reset();
    pathLinePool.reset();
    targetLinePool.reset();
    unitIconPool.reset();
    contactIconPool.reset();
    casings.Clear();
    casingPool.reset();
    replayProjectiles.Clear();
    replayProjectilePool.reset();
    replayCharges.Clear();
    replayChargePool.reset();
}

void Battle::AddArtilleryBattery(SupportAsset* battery) {
    lists.batteries.AppendUnique(battery);
}

void Battle::AddAircraft(SupportAsset* plane) { lists.aircraft.AppendUnique(plane); }

void Battle::SetUnitActive(bool active, OrderTaker* unit) {
    MoveBetweenLists(active, unit, lists.activeOrderTakers, lists.removedOrderTakers);
}

void Battle::NotifySoldierRemoved(Soldier* soldier) {
    for (OrderTaker* unit : lists.activeOrderTakers.Snapshot()) unit->OnSoldierRemoved(soldier);
}

void Battle::SetPhaseRow(std::int32_t phase) {
    phase_ = phase;
    const BattlePhase& row = BattlePhaseRow(phase);
    worldMode_ = row.worldMode;
    throttlesClock_ = row.followsHostClock != 0;
}

void Battle::InitVehicleSounds() {
    for (std::int32_t category = 0; category < kLoopSoundCategoryCount; ++category) {
        vehicleSounds[category] = std::make_unique<LoopSoundCategory>(category);
    }
}

bool Battle::RecordsEvents() {
    if (gBattle == nullptr) return false;
    const BattlePhase& row = BattlePhaseRow(gBattle->phase_);
    if (row.isActionPhase != 0) return true;
    BattleHost* host = GetBattleHost();
    return row.worldMode == 2 && host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork && host->IsNetworkHost();
}

void Battle::SetClockRunning(bool running) {
    if (gEnvironment != nullptr) gEnvironment->SetClockRunning(running);
    if (running) return;
    PhaseActions* actions = GetPhaseActions();
    if (actions != nullptr) actions->MarkPosesForFullDetail(*this);
}

void Battle::TogglePause() { SetClockRunning(gEnvironment == nullptr || !gEnvironment->ClockRunning()); }

bool Battle::OnPeerLeft() {
    if (HasCommandPanel()) {
        SetClockRunning(false);
        peerLeftConfirmation_ = true;
        // The confirmation that the opponent has left.
        if (commandPanel != nullptr) commandPanel->HandleCommand(kPeerLeftCommand);
        return false;
    }
    return true;
}

bool Battle::OnReinforcementTimes(Stream& payload) {
    if (payload.Remaining() / 4 < reinforcements.size()) return false;
    for (ReinforcementEntry& entry : reinforcements) entry.arrivalSeconds = payload.ReadI32();
    return true;
}

void Battle::SendReinforcementTimes() {
    if (reinforcements.empty() || sender_ == nullptr) return;
    MemoryStream stream(16384);
    for (const ReinforcementEntry& entry : reinforcements) stream.WriteI32(entry.arrivalSeconds);
    sender_->SendMessage(kMsgReinforcementTimes, &stream, true);
}

void Battle::SetSoldierActive(bool active, Soldier* soldier) {
    if (MoveBetweenLists(active, soldier, lists.soldiers, lists.removedSoldiers)) NotifySoldierRemoved(soldier);
}

FigureGround* Battle::FigureTerrain() {
    if (map == nullptr) return nullptr;
    if (figureGround_ == nullptr || figureGroundMap_ != map) {
        if (gFigureTerrain != nullptr && gFigureTerrain == figureGround_.get()) gFigureTerrain = nullptr;
        figureGround_ = std::make_unique<TerrainFigureGround>(*map);
        figureGroundMap_ = map;
    }
    return figureGround_.get();
}
