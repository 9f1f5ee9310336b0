// Replaying a computed turn: the logged events applied in time order as the
// clock runs, seeks forward and back (back through the start-of-turn
// snapshot), the objects that move on their own between events (spent
// casings, effects and the replay copies of projectiles and charges)
// advanced by the elapsed time, and the end of the replay. It reaches
// soldiers, vehicles, mounts and the combat copies, so it lives with the
// highest of them.
#include <algorithm>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/DebrisBurst.h"
#include "battle/GameTimer.h"
#include "battle/StatusIcon.h"
#include "combat/SpentCasing.h"
#include "hud/CommandPanel.h"
#include "map/BattleMap.h"
#include "model/PuffSprite.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"
#include "turns/ReplayCopies.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr std::uint32_t kWindowMs = 500;
constexpr std::int32_t kLiveReplay = 2;
constexpr std::int32_t kTurnReplay = 1;
constexpr std::int32_t kWorldUnderWay = 2;

bool IsSpent(const PuffSprite* effect) { return effect->finished; }
bool IsSpent(const DebrisBurst* burst) { return burst->IsFinished(); }

template <class T>
void DeleteFinished(BattleList<T>& list) {
    for (std::size_t i = 0; i < list.Size();) {
        T* effect = list[i];
        if (!IsSpent(effect)) {
            ++i;
            continue;
        }
        const auto deleter = list.GetDeleter();
        list.Remove(effect);
        if (deleter != nullptr) deleter(effect);
    }
}

void SetGameTime(std::uint32_t t) {
    if (gEnvironment != nullptr) gEnvironment->SetGameTime(t);
}

std::uint32_t FrameStep() { return gEnvironment != nullptr ? gEnvironment->FrameStep() : 0; }

// How far an object made at created moves in a window from `from` to end:
// end minus the later of the two, never below 0 (an object made after the
// window's start, or after its end, moves by what is left of it, or not).
std::int32_t AdvanceInWindow(std::uint32_t created, std::uint32_t from, std::uint32_t end) {
    const std::int64_t start = std::max<std::int64_t>(created, from);
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(end) - start));
}

// The pools are the battle's from its construction (none once it is being
// deleted).
template <class Copy>
Copy* SpawnCopy(std::unique_ptr<ObjectPool>& pool, BattleList<Copy>& list, const ReplayCopyStart& start) {
    if (!pool) return nullptr;
    void* slot = pool->TakeSlot();
    Copy* copy = new (slot) Copy(start);
    if (!copy->IsRegistered()) {
        pool->DestroyAndReturn(copy);
        return nullptr;
    }
    list.Append(copy);
    return copy;
}

template <class Copy>
void RemoveCopy(std::unique_ptr<ObjectPool>& pool, BattleList<Copy>& list, Copy* copy) {
    if (copy == nullptr || pool == nullptr || !list.Remove(copy)) return;
    pool->DestroyAndReturn(copy);
}

template <class Copy>
void ResetCopies(std::unique_ptr<ObjectPool>& pool, BattleList<Copy>& list) {
    list.Clear();
    if (pool) pool->Reset();
}

}  // namespace

void Battle::ReplayStep() {
    ++replaySteps;
    const bool clockRan = FrameStep() != 0;
    if (clockRan) {
        PlayBackEventsTo(GameTimeNow(), false);
        ExpireReplayEffects();
    }
    RefreshBuildingOccupancy();
    for (Soldier* soldier : lists.soldiers) soldier->ReplayUpdate();
    if (!clockRan) {
        for (Vehicle* vehicle : lists.vehicles) vehicle->moving = false;
    }
}

void Battle::RemoveExpiredEffects() {
    DeleteFinished(lists.particleEffects);
    DeleteFinished(lists.smokeEffects);
    DeleteFinished(lists.explosionEffects);
}

void Battle::ExpireReplayEffects() {
    RemoveExpiredEffects();
    if (casingPool) RecycleFinished(casings, *casingPool);
    if (statusIconPool) RecycleFinished(statusIcons, *statusIconPool);
}

void Battle::ClearEffectLists() {
    lists.explosionEffects.DeleteAll();
    lists.particleEffects.DeleteAll();
    lists.rubble.DeleteAll();
    lists.smokeEffects.DeleteAll();
    statusIcons.Clear();
    if (statusIconPool) statusIconPool->Reset();
    casings.Clear();
    if (casingPool) casingPool->Reset();
}

void Battle::ResetReplayCopies() {
    ResetCopies(replayProjectilePool, replayProjectiles);
    ResetCopies(replayChargePool, replayCharges);
}

ReplayProjectile* Battle::SpawnReplayProjectile(const ReplayCopyStart& start) {
    return SpawnCopy(replayProjectilePool, replayProjectiles, start);
}

void Battle::RemoveReplayProjectile(std::int32_t id) {
    RemoveCopy(replayProjectilePool, replayProjectiles, FindReplayProjectileById(id));
}

ReplayCharge* Battle::SpawnReplayCharge(const ReplayCopyStart& start) {
    return SpawnCopy(replayChargePool, replayCharges, start);
}

void Battle::RemoveReplayCharge(std::int32_t id) {
    RemoveCopy(replayChargePool, replayCharges, FindReplayChargeById(id));
}

void Battle::SeekTo(std::uint32_t t) {
    t = std::max(turnStart, std::min(t, turnEnd));
    const std::uint32_t now = GameTimeNow();
    if (t < now) {
        RewindAndPlayTo(t);
    } else if (t > now) {
        PlayBackEventsTo(t, true);
    }
    if (gEnvironment != nullptr) gEnvironment->RestartFrameClock(0);
}

void Battle::SeekBy(std::int32_t delta) {
    const std::int64_t target = std::max<std::int64_t>(0, static_cast<std::int64_t>(GameTimeNow()) + delta);
    const std::int64_t held = std::clamp<std::int64_t>(target, turnStart, std::max(turnStart, turnEnd));
    SeekTo(static_cast<std::uint32_t>(held));
}

bool Battle::RewindAndPlayTo(std::uint32_t t) {
    replayCursor = 0;
    SetGameTime(turnStart);
    ResetReplayCopies();
    ClearEffectLists();
    const bool restored = RestoreSnapshot();
    // Every figure starts again from rest: no motion of the turn's end goes on.
    for (Soldier* soldier : lists.soldiers) soldier->motion.mode = FigureMotion::kIdle;
    PlayBackEventsTo(t, true);
    return restored;
}

void Battle::PlayBackEventsTo(std::uint32_t t, bool seeking) {
    const BattlePhase& row = BattlePhaseRow(phase_);
    const bool live = row.replayKind == kLiveReplay;
    if (live && row.worldMode != kWorldUnderWay) return;
    gPlaybackTargetTime = t;
    // Nothing sounds during a jump: neither what it applies nor what waited.
    if (seeking) {
        quiet = true;
        soundCueQueue.Clear();
    }

    while (replayCursor < t) {
        const std::uint32_t windowEnd = live ? t : std::min(replayCursor + std::min(kWindowMs, t - replayCursor), t);
        // Go on where the last window stopped while the cursor is the one it
        // left (a rewind sets the cursor to 0 and scans from the front).
        std::size_t i = replayScanCursor == replayCursor && replayScanIndex <= gEventLog.Size() && !live
                            ? replayScanIndex
                            : 0;
        for (; i < gEventLog.Size(); ++i) {
            GameEvent* event = gEventLog[i];
            if (event->time > windowEnd) break;
            if (live) {
                event->Apply();
            } else if (event->time > replayCursor || replayCursor == 0) {
                // A cursor of 0 has applied nothing: events of 0 ms count.
                SetGameTime(event->time);
                event->Apply();
            }
        }
        if (live) {
            RemoveAppliedEvents(i);
            i = 0;
        } else {
            SetGameTime(windowEnd);
        }

        const std::uint32_t from = live ? replayCursor : std::max(replayCursor, turnStart);
        for (SpentCasing* casing : casings) {
            const std::int32_t ms =
                AdvanceInWindow(static_cast<std::uint32_t>(std::max(0, casing->createdTime)), from, windowEnd);
            // One that met the ground is finished and moves no more.
            const auto step = static_cast<std::uint32_t>(ms);
            if (casing->StepMotion(step)) AdvanceReplayMotion(*casing, step);
            casing->UpdateBounds();
        }
        for (DebrisBurst* burst : lists.explosionEffects) {
            burst->Step(static_cast<std::uint32_t>(
                AdvanceInWindow(static_cast<std::uint32_t>(std::max(0, burst->createdTime)), from, windowEnd)));
        }
        // A puff whose life is over by the window's end is finished, as the
        // step finishes it, so that the replay drops it where the turn did.
        const std::uint32_t puffNow = GameTimeNow();
        for (BattleList<PuffSprite>* effects : {&lists.particleEffects, &lists.smokeEffects}) {
            for (PuffSprite* puff : *effects) {
                const std::int32_t ms =
                    AdvanceInWindow(static_cast<std::uint32_t>(std::max(0, puff->createdTime)), from, windowEnd);
                if (!puff->Advance(ms) && puff->EndedBy(puffNow)) puff->finished = true;
            }
        }
        replayCursor = windowEnd;
        replayScanIndex = i;
        replayScanCursor = windowEnd;
    }

    for (Vehicle* vehicle : lists.vehicles) vehicle->UpdateReplayVisuals();
    if (FrameStep() != 0) {
        for (WeaponMount* mount : lists.activeMounts) mount->ReplayUpdate();
    }
    const std::uint32_t iconTime = GameTimeNow();
    for (StatusIcon* icon : statusIcons) icon->FadeAndPlace(iconTime, map);

    if (!live) SetGameTime(t);
    const std::uint32_t now = GameTimeNow();
    for (ReplayProjectile* copy : replayProjectiles) copy->AdvanceTo(now);
    for (ReplayCharge* copy : replayCharges) copy->AdvanceTo(now);
    ExpireReplayEffects();
    if (t >= turnEnd && !live) SetClockRunning(false);
    // Cleared whenever found set, also when a turn-file computation set it;
    // the cues the applied events queued meanwhile go with it.
    if (quiet) {
        quiet = false;
        soundCueQueue.Clear();
    }
}

void Battle::EndReplay(bool clear) {
    SeekTo(turnEnd);
    // The replayed events may have moved soldiers, teams and squads between
    // their owners: each pair agrees again before the orders.
    RefreshUnitStructure();
    RemoveExpiredEffects();
    ResetReplayCopies();
    cameraShake.Reset();
    if (commandPanel != nullptr) commandPanel->SetReplayControlsShown(false);
    if (clear) {
        snapshotStream.Seek(0, 0);
        snapshotStream.Truncate();
        ClearEventLog();
        replayScanIndex = 0;
        replayScanCursor = 0;
    }
    if (IsBattleOver()) {
        EndBattle(nullptr);
        return;
    }
    // In turn play this is where a group arrives: the frame update checks
    // only in real time and network play.
    CheckReinforcements();
    // Pending requests take effect only now, after this replay's end test.
    for (std::int32_t& request : endRequests) {
        if (request == 3) request = 1;
        if (request == 4) request = 2;
    }
}

bool Battle::ReplayFinished() const {
    return BattlePhaseRow(phase_).replayKind == kTurnReplay && GameTimeNow() >= turnEnd;
}

bool Battle::HandleReplayCommand(std::int32_t command) {
    const bool shift = gEnvironment != nullptr && gEnvironment->Shift();
    const bool ctrl = gEnvironment != nullptr && gEnvironment->Ctrl();
    const std::int32_t step = shift ? 20000 : ctrl ? 10000 : 5000;
    switch (command) {
    case 51:
        SeekToTurnStart();
        return true;
    case 52:
        SeekBy(-step);
        return true;
    case 53:
        SeekBy(step);
        return true;
    case 54:
        TogglePause();
        return true;
    default:
        return false;
    }
}
