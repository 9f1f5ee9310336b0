// The battle's per-frame update: the scheduler's slice and the periodic work
// that runs on game timers, the follow camera, the computer opponent, the
// support indicators, and the ends of turns, replays and the battle.
#include <cstdint>
#include <vector>

#include "ai/AiGroup.h"
#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "app/ui/Widget.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/SupportAsset.h"
#include "hud/UnitPanel.h"
#include "map/LineOfSight.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "turns/MissionParameters.h"
#include "unit/FormationNode.h"
#include "unit/Unit.h"

namespace {

// The action computation's slice (the scheduler holds it to its most).
constexpr std::int32_t kComputeSliceMs = 300;
constexpr double kFrameShareForJobs = 0.4;
// The sight cache counts 384 bytes an entry: at 75 MB it is emptied on its
// timer, at 150 MB at once.
constexpr std::int64_t kSightEntryBytes = 384;
constexpr std::int64_t kSightResetOnTimerMb = 75;
constexpr std::int64_t kSightResetAtOnceMb = 150;

// A side's support status among the assets of the list: 2 when one of the
// local side's is firing, else 1 when it has one, else 0.
std::int32_t SupportStatus(const BattleList<SupportAsset>& assets, std::int32_t localSide) {
    std::int32_t status = 0;
    for (const SupportAsset* asset : assets) {
        if (asset->identity.side != localSide) continue;
        if (asset->IsFiring()) return 2;
        status = 1;
    }
    return status;
}

// What the objective check needs of each active soldier.
std::vector<ObjectiveSeeker> ObjectiveSeekers(const BattleList<Soldier>& soldiers) {
    std::vector<ObjectiveSeeker> seekers;
    seekers.reserve(soldiers.Size());
    for (const Soldier* soldier : soldiers) {
        Unit* unit = soldier->CommandingUnit();
        seekers.push_back(ObjectiveSeeker{soldier->side, soldier->casualty, soldier->position,
                                          unit != nullptr && unit->CanMove(true), soldier->Id()});
    }
    return seekers;
}

}  // namespace

void Battle::FrameUpdate(bool computeMode) {
    if (rootWidget != nullptr) rootWidget->SetVisible(true);
    SetHighlightedObjects(nullptr, nullptr, nullptr);
    if (!computeMode) AdaptDetail();
    if (Ended()) return;

    BattleHost* host = GetBattleHost();
    const std::int32_t playMode = host != nullptr ? host->PlayMode() : PhasePlayMode::kHotSeat;
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    const bool joined = host != nullptr && host->IsNetworkJoiner() && playMode == PhasePlayMode::kNetwork;
    const BattlePhase& row = BattlePhaseRow(Phase());

    const std::uint32_t lastFrameMs = gEnvironment != nullptr ? gEnvironment->FrameDelta() : 0;
    jobScheduler.Run(computeMode ? kComputeSliceMs
                                 : static_cast<std::int32_t>(kFrameShareForJobs * static_cast<double>(lastFrameMs)));

    const std::uint32_t now = GameTimeNow();
    if (row.replayKind == 0) {
        if (objectiveTimer.IsDue(now)) {
            std::vector<std::int32_t> reachers;
            const std::vector<std::int32_t> reached =
                gMissionParameters.CheckTerrainObjectives(ObjectiveSeekers(lists.soldiers), &reachers);
            for (std::size_t i = 0; i < reached.size() && !quiet; ++i) {
                const std::int32_t side = reached[i] / MissionParameters::kTerrainObjectives;
                if (side != localSide) continue;
                ShowObjectiveMessage(FindSoldierById(reachers[i]), reached[i] % MissionParameters::kTerrainObjectives);
            }
            objectiveTimer.Restart(true);
        }
        const std::int64_t entries = losCache != nullptr ? losCache->pairCount : 0;
        const std::int64_t megabytes = entries * kSightEntryBytes / (std::int64_t{1} << 20);
        if (megabytes >= kSightResetAtOnceMb) {
            ResetLosCache();
        } else if (megabytes >= kSightResetOnTimerMb && losTimer.IsDue(now)) {
            ResetLosCache();
            losTimer.Restart(false);
        }
        if (formationTimer.IsDue(now)) {
            for (FormationNode* node : lists.formationNodes.Snapshot()) node->ReviewHeadquarters();
            formationTimer.Restart(true);
        }
    } else if (joined && losTimer.IsDue(now)) {
        ResetLosCache();
        losTimer.Restart(false);
    }

    // The joined machine brings its reinforcements in by the host's times.
    if ((row.replayKind == 0 || joined) &&
        (playMode == PhasePlayMode::kRealTime || playMode == PhasePlayMode::kNetwork) && WorldMode() == 2 &&
        reinforcementTimer.IsDue(now)) {
        CheckReinforcements();
        reinforcementTimer.Restart(true);
    }
    if (computeMode) return;

    // The main camera keeps behind the unit it follows, frame by frame.
    UpdateFollowCamera(true);
    // The wind moves at the frame rate, apart from the turns.
    if (gEnvironment != nullptr) wind.Advance(gEnvironment->FrameStep());
    PlayDueSoundCues();
    if (!quiet) UpdateVehicleSounds();

    if (row.ordersAllowed != 0 && WorldMode() == 2) {
        std::vector<AiGroup*> groups;
        for (auto& [key, group] : aiGroups) groups.push_back(group.get());
        for (AiGroup* group : groups) group->RealTimeTick();
    }

    const bool computerOpponent = playMode == PhasePlayMode::kRealTime || playMode == PhasePlayMode::kTurns;
    for (std::int32_t side = 0; side < 2; ++side) {
        if (side == localSide || !computerOpponent || !sideMoraleTimers[side].IsDue(now)) continue;
        if (AiSideShouldYield(side)) endRequests[side] = 2;
        sideMoraleTimers[side].Restart(true);
    }

    if (row.showsSupportStatus != 0) {
        const bool ownUnit = host != nullptr && host->SelectedOwnUnit() != nullptr;
        const std::int32_t artillery = ownUnit ? SupportStatus(lists.batteries, localSide) : 0;
        const std::int32_t air = ownUnit ? SupportStatus(lists.aircraft, localSide) : 0;
        if (unitPanel != nullptr) unitPanel->SetSupportStatus(artillery, air);
    }

    const std::uint32_t turnEndTime = static_cast<std::uint32_t>(turnEnd);
    const bool clockRuns = gEnvironment != nullptr && gEnvironment->ClockRunning();
    const bool endsBattleHere = playMode == PhasePlayMode::kRealTime ||
                                (playMode == PhasePlayMode::kNetwork && host != nullptr && host->IsNetworkHost());
    if (row.isActionPhase != 0 && now >= turnEndTime) {
        AdvancePhase();
    } else if (row.replayKind == 1 && now >= turnEndTime && clockRuns) {
        PlayBackEventsTo(turnEndTime, true);
        SetClockRunning(false);
    } else if (endsBattleHere && IsBattleOver()) {
        EndBattle(nullptr);
    } else if (networkGoPending && WorldMode() == 2 && host != nullptr &&
               static_cast<std::int64_t>(now) > host->LeadMargin()) {
        if (sender_ != nullptr) sender_->SendMessage(kMsgGo, nullptr, true);
        networkGoPending = false;
    }
}
