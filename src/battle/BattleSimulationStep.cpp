// The battle's simulation step: every object of the battle advanced once, in
// a fixed order that the replay of the step's events relies on (later steps
// see what earlier ones did: projectiles meet soldiers that have moved
// already). It reaches soldiers, units, vehicles, mounts and the combat
// objects, so it lives with the highest of them.
#include <memory>
#include <optional>
#include <vector>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/BattlePools.h"
#include "battle/DebrisBurst.h"
#include "battle/GameTimer.h"
#include "battle/StandingBuildingGrid.h"
#include "battle/StatusIcon.h"
#include "battle/WallSightGrid.h"
#include "battle/SupportAsset.h"
#include "combat/ExplosiveCharge.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "combat/SpentCasing.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "model/PuffSprite.h"
#include "model/WorldObjectMotion.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "turns/GameEvent.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr std::uint32_t kStepStreamBytes = 16384;
// A batch from this size on goes compressed.
constexpr std::uint32_t kCompressFromBytes = 64;
constexpr std::int32_t kWorldUnderWay = 2;
constexpr float kFirstCueSpreadMs = 750.0f;
constexpr float kSecondCueSpreadMs = 1500.0f;
constexpr std::int32_t kSecondCueDelayMs = 4500;

// The two streams of the step's event batches, kept for the program's run.
std::unique_ptr<MemoryStream> gStepEvents;
std::unique_ptr<MemoryStream> gStepEventsCompressed;

MemoryStream& StepStream(std::unique_ptr<MemoryStream>& stream) {
    if (!stream) stream = std::make_unique<MemoryStream>(kStepStreamBytes);
    return *stream;
}

std::uint32_t FrameStepNow() { return gEnvironment != nullptr ? gEnvironment->FrameStep() : 0; }

// The list's objects as world objects, for the motion and collision passes.
template <class T>
std::vector<WorldObject*> AsWorldObjects(const BattleList<T>& list) {
    return std::vector<WorldObject*>(list.begin(), list.end());
}

bool IsConnectedNetworkHost() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork && host->IsNetworkHost();
}

}  // namespace

void ReleaseStepEventStreams() {
    gStepEvents.reset();
    gStepEventsCompressed.reset();
}

void Battle::StepExplosionEffects(std::uint32_t ms) {
    for (DebrisBurst* burst : lists.explosionEffects) burst->Step(ms);
}

void Battle::RefreshBuildingOccupancy() {
    for (Building* building : lists.standingBuildings) building->ClearOccupancy();
    {
        // Every soldier looks up the building he stands in; nothing of the
        // buildings changes meanwhile (the step's own grid serves when it
        // still answers).
        std::optional<StandingBuildingGrid> filed;
        if (!StandingBuildingGrid::Serves(*this)) filed.emplace(*this);
        for (Soldier* soldier : lists.soldiers) soldier->MarkBuildingStorey();
    }
    if (BattleHost* host = GetBattleHost()) {
        if (Unit* selected = host->SelectedOwnUnit()) selected->OpenWaypointBuildings();
    }
}

void Battle::CollectCollisionCandidates(std::vector<WorldObject*>& out) const {
    out.clear();
    out.reserve(lists.soldiers.Size() + lists.vehicles.Size() + lists.activeMounts.Size());
    for (Soldier* soldier : lists.soldiers) {
        if (!soldier->IsPassenger()) out.push_back(soldier);
    }
    for (Vehicle* vehicle : lists.vehicles) out.push_back(vehicle);
    for (WeaponMount* mount : lists.activeMounts) {
        if (mount->deployed) out.push_back(mount);
    }
}

void Battle::SimulationStep(std::uint32_t ms) {
    const BattlePhase& row = BattlePhaseRow(phase_);
    if (row.replayKind != 0) {
        ReplayStep();
        return;
    }
    // The step's building look-ups (sight lines, occupancy) go through the
    // standing buildings filed once; a change to one ends its use.
    const StandingBuildingGrid filedBuildings(*this);
    const WallSightGrid::StepScope filedWalls(*this);
    const std::uint32_t frameStep = FrameStepNow();
    StepExplosionEffects(frameStep);

    // Empty teams: a dissolution changes the list, so the scan starts over.
    for (bool dissolved = true; dissolved;) {
        dissolved = false;
        for (Team* team : lists.teams) {
            if (team->DissolveIfEmpty()) {
                dissolved = true;
                break;
            }
        }
    }

    for (OrderTaker* unit : lists.activeOrderTakers.Snapshot()) {
        if (unit->active) unit->Tick(ms);
    }
    for (Vehicle* vehicle : lists.vehicles) vehicle->Update(ms);
    if (RecordsEvents()) {
        for (Soldier* soldier : lists.soldiers) soldier->RecordState();
    }
    RefreshBuildingOccupancy();
    if (ms == 0) return;

    for (WeaponMount* mount : lists.activeMounts.Snapshot()) mount->Update(ms);
    const std::uint32_t now = GameTimeNow();
    for (StatusIcon* icon : statusIcons) icon->FadeAndPlace(now, map);

    if (worldMode_ == kWorldUnderWay) {
        for (std::size_t i = 0; i < lists.armedIeds.Size();) {
            Ied* ied = lists.armedIeds[i];
            if (!ied->Update()) {
                ++i;
                continue;
            }
            // Gone off: into the spent list; the entry that moves up is next.
            if (RecordsEvents()) PostIedWentOff(ied->Id(), GameTimeNow());
            SetIedArmed(false, ied);
        }
        for (Minefield* minefield : lists.minefields) minefield->CheckContacts();
        for (SupportAsset* battery : lists.batteries) battery->Update();
        for (SupportAsset* plane : lists.aircraft) plane->Update();
    }

    for (Soldier* soldier : lists.soldiers) {
        if (soldier->vehicle != nullptr) soldier->FollowCarrier();
    }

    // ---- projectiles and charges ----
    RecycleProjectiles();
    {
        const std::vector<WorldObject*> rounds = AsWorldObjects(projectiles);
        const std::vector<WorldObject*> spent = AsWorldObjects(casings);
        const std::vector<WorldObject*> thrown = AsWorldObjects(charges);
        MoveObjects(rounds, frameStep);
        MoveObjects(spent, frameStep);
        MoveObjects(thrown, frameStep);
        for (Projectile* projectile : projectiles) {
            projectile->StretchToTail(nullptr);
            projectile->SweepBounds(true);
            // A changed flight reaches the replay's copy.
            if (!projectile->finished) projectile->LogFlight();
        }
        for (Vehicle* vehicle : lists.vehicles) {
            if (vehicle->activeProtection) vehicle->InterceptProjectiles(projectiles);
        }
        std::vector<WorldObject*> candidates;
        CollectCollisionCandidates(candidates);
        UpdateObjects(AsWorldObjects(projectiles), frameStep);
        CollideMovedObjects(AsWorldObjects(projectiles), candidates, frameStep);
        UpdateObjects(AsWorldObjects(charges), frameStep);
        CollideMovedObjects(AsWorldObjects(charges), candidates, frameStep);
        for (Projectile* projectile : projectiles.Snapshot()) {
            if (projectile->HasPendingWork()) projectile->ProcessImpact();
        }
        for (ExplosiveCharge* charge : charges.Snapshot()) {
            if (charge->goOff) charge->Detonate();
        }
        if (casingPool != nullptr) RecycleFinished(casings, *casingPool);
        RecycleCharges();
        for (Projectile* projectile : projectiles) projectile->SweepBounds(false);
    }

    // ---- launch queue ----
    for (std::size_t i = 0; i < launchQueue.size();) {
        if (TimeIsAfter(launchQueue[i].dueTime, now)) {
            ++i;
            continue;
        }
        const LaunchRecord record = launchQueue[i];
        launchQueue.erase(launchQueue.begin() + static_cast<std::ptrdiff_t>(i));
        LaunchProjectile(record.kind, record.origin, record.velocity, 0.0f, record.parameter, nullptr, false);
        if (record.spotter == nullptr || !record.spotter->CanMove(true)) continue;
        if (record.firstCue != 0) {
            const float u = RandomUniform();
            record.spotter->PlayVoiceCue(record.firstCue, static_cast<std::int32_t>(u * kFirstCueSpreadMs));
        }
        if (record.secondCue != 0) {
            const float u = RandomUniform();
            record.spotter->PlayVoiceCue(record.secondCue,
                                         static_cast<std::int32_t>(u * kSecondCueSpreadMs) + kSecondCueDelayMs);
        }
    }

    // ---- particles and formation replication ----
    const auto frameMs = static_cast<std::int32_t>(frameStep);
    // A puff whose start is still to come is kept: only the end of its life
    // finishes it.
    const std::uint32_t puffNow = GameTimeNow();
    for (PuffSprite* puff : lists.particleEffects) {
        if (!puff->Advance(frameMs) && puff->EndedBy(puffNow)) puff->finished = true;
    }
    for (PuffSprite* puff : lists.smokeEffects) {
        if (!puff->Advance(frameMs) && puff->EndedBy(puffNow)) puff->finished = true;
    }
    if (worldMode_ == kWorldUnderWay && IsConnectedNetworkHost()) {
        for (FormationNode* node : lists.formationNodes) node->ReplicationTick();
    }

    // ---- collapses and props ----
    ApplyCollapseQueue();
    if (propsSettling) {
        propsSettling = false;
        for (FlavorObject* prop : lists.props) {
            if (!prop->Settle()) propsSettling = true;
        }
    }

    // ---- retirement and recycling ----
    for (bool retired = true; retired;) {
        retired = false;
        for (OrderTaker* unit : lists.activeOrderTakers) {
            if (unit->active) continue;
            unit->Deactivate();
            // A loaded battle may hold a unit in both lists, which Deactivate
            // then leaves alone: it leaves the active list here, so the scan
            // ends.
            lists.activeOrderTakers.Remove(unit);
            retired = true;
            break;
        }
    }
    if (statusIconPool != nullptr) RecycleFinished(statusIcons, *statusIconPool);
    RemoveExpiredEffects();

    // ---- the step's events to the peer ----
    if (!RecordsEvents() || !IsConnectedNetworkHost()) return;
    MemoryStream& batch = StepStream(gStepEvents);
    batch.Seek(0, 0);
    batch.Truncate();
    batch.WriteU8(static_cast<std::uint8_t>(now >> 16));
    batch.WriteU16(static_cast<std::uint16_t>(now & 0xFFFF));
    {
        // The batch's time stands for every event's own.
        CommonEventTimeScope common(static_cast<std::int32_t>(now));
        WriteEventLog(batch);
    }
    if (sender_ != nullptr) {
        if (batch.Size() < kCompressFromBytes) {
            sender_->SendMessage(kMsgEvents, &batch, false);
        } else {
            MemoryStream& packed = StepStream(gStepEventsCompressed);
            packed.Seek(0, 0);
            packed.Truncate();
            packed.WriteCompressed(batch);
            sender_->SendMessage(kMsgCompressedEvents, &packed, false);
        }
    }
    ClearEventLog();
}
