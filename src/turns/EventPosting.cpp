#include "turns/EventPosting.h"

#include "platform/MemoryStream.h"

#include <utility>

namespace {
EventPostingProbe* gProbe = nullptr;

constexpr int kTypes = 100;
ObjectEventPoster gObjectPosters[kTypes] = {};
StateEventPoster gStatePosters[kTypes] = {};
ValueEventPoster gValuePosters[kTypes] = {};
SlotsEventPoster gSlotsPoster = nullptr;
ObjectiveEventPoster gObjectivePoster = nullptr;
EffectEventPosters gEffectPosters;
RubbleAddedPoster gRubbleAddedPoster = nullptr;
constexpr std::uint32_t kWholeMinuteMs = 60000;

bool IsType(std::int32_t type) { return type >= 1 && type < kTypes; }

// The installed poster of the kind, if any, builds and logs the event.
void Forward(std::int32_t type, std::int32_t objectId, std::uint32_t time) {
    if (gObjectPosters[type] != nullptr) gObjectPosters[type](objectId == -1 ? 0 : objectId, time);
}

void ForwardValue(std::int32_t type, std::int32_t objectId, std::int32_t value, std::uint32_t time) {
    if (gValuePosters[type] != nullptr) gValuePosters[type](objectId == -1 ? 0 : objectId, value, time);
}

void ForwardState(std::int32_t type, std::int32_t objectId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    if (gStatePosters[type] != nullptr) gStatePosters[type](objectId == -1 ? 0 : objectId, time, std::move(state));
}

void Report(std::int32_t type, std::int32_t objectId, std::uint32_t time) {
    if (gProbe != nullptr) gProbe->Posted(type, objectId == -1 ? 0 : objectId, time);
}

void ReportBytes(std::int32_t type, const std::vector<std::uint8_t>& bytes) {
    if (gProbe != nullptr) gProbe->PostedBytes(type, bytes);
}

void ReportValue(std::int32_t type, std::int32_t value) {
    std::vector<std::uint8_t> bytes(4);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    ReportBytes(type, bytes);
}

void ReportStream(std::int32_t type, const std::unique_ptr<MemoryStream>& state) {
    if (state == nullptr) {
        ReportBytes(type, {});
        return;
    }
    const std::uint8_t* data = state->Data();
    ReportBytes(type, std::vector<std::uint8_t>(data, data + state->Size()));
}

// What most posters do: tell the probe, then hand the event to the poster its
// kind installed.
void ReportAndForward(std::int32_t type, std::int32_t objectId, std::uint32_t time) {
    Report(type, objectId, time);
    Forward(type, objectId, time);
}

void ReportAndForwardValue(std::int32_t type, std::int32_t objectId, std::int32_t value, std::uint32_t time) {
    Report(type, objectId, time);
    ReportValue(type, value);
    ForwardValue(type, objectId, value, time);
}

void ReportAndForwardState(std::int32_t type, std::int32_t objectId, std::uint32_t time,
                           std::unique_ptr<MemoryStream> state) {
    Report(type, objectId, time);
    ReportStream(type, state);
    ForwardState(type, objectId, time, std::move(state));
}

}  // namespace

void SetEventPostingProbe(EventPostingProbe* probe) { gProbe = probe; }

void SetObjectEventPoster(std::int32_t type, ObjectEventPoster poster) {
    if (IsType(type)) gObjectPosters[type] = poster;
}

void SetStateEventPoster(std::int32_t type, StateEventPoster poster) {
    if (IsType(type)) gStatePosters[type] = poster;
}

void SetValueEventPoster(std::int32_t type, ValueEventPoster poster) {
    if (IsType(type)) gValuePosters[type] = poster;
}

void SetSlotsEventPoster(SlotsEventPoster poster) { gSlotsPoster = poster; }
void SetObjectiveEventPoster(ObjectiveEventPoster poster) { gObjectivePoster = poster; }
void SetEffectEventPosters(const EffectEventPosters& posters) { gEffectPosters = posters; }
const EffectEventPosters& CurrentEffectEventPosters() { return gEffectPosters; }
void SetRubbleAddedPoster(RubbleAddedPoster poster) { gRubbleAddedPoster = poster; }

void ForgetEventPosters() {
    gSlotsPoster = nullptr;
    gObjectivePoster = nullptr;
    gEffectPosters = EffectEventPosters{};
    gRubbleAddedPoster = nullptr;
    for (int type = 0; type < kTypes; ++type) {
        gObjectPosters[type] = nullptr;
        gStatePosters[type] = nullptr;
        gValuePosters[type] = nullptr;
    }
}

void PostUnitMoraleEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& morale) {
    Report(2, unitId, time);
    ReportBytes(2, morale);
    Forward(2, unitId, time);
}
void PostUnitFireOrderEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& order) {
    Report(3, unitId, time);
    ReportBytes(3, order);
    Forward(3, unitId, time);
}
void PostUnitCommandLinkEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& link) {
    Report(4, unitId, time);
    ReportBytes(4, link);
    Forward(4, unitId, time);
}
void PostUnitFormationEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& node) {
    Report(5, unitId, time);
    ReportBytes(5, node);
    Forward(5, unitId, time);
}
void PostUnitPauseEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& pause) {
    Report(6, unitId, time);
    ReportBytes(6, pause);
    Forward(6, unitId, time);
}
void PostSquadStateEvent(std::int32_t squadId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndForwardState(8, squadId, time, std::move(state));
}
void PostTeamSightedEvent(std::int32_t teamId, std::uint32_t time) {
    ReportAndForward(11, teamId, time);
}
void PostTeamContactsEvent(std::int32_t teamId, std::uint32_t time) {
    ReportAndForward(12, teamId, time);
}
void PostUnitStateEvent(std::int32_t teamId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndForwardState(13, teamId, time, std::move(state));
}
void PostTeamSuppressionEvent(std::int32_t teamId, std::uint32_t time) {
    ReportAndForward(93, teamId, time);
}

void PostSoldierMoveEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndForward(14, soldierId, time);
}
void PostSoldierFigureEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndForward(17, soldierId, time);
}
void PostSoldierHeldItemEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndForward(21, soldierId, time);
}
void PostSoldierActionEvent(std::int32_t soldierId, std::uint32_t time, std::int32_t action) {
    ReportAndForwardValue(22, soldierId, action, time);
}
void PostSoldierSnapshotEvent(std::int32_t soldierId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndForwardState(28, soldierId, time, std::move(state));
}
void PostSoldierAmmoEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndForward(84, soldierId, time);
}
void PostWeaponAmmoEvent(std::int32_t weaponId, std::uint32_t time) {
    ReportAndForward(85, weaponId, time);
}
void PostSoldierWeaponsEvent(std::int32_t soldierId, std::uint32_t time, const std::int32_t (&weaponIds)[3]) {
    // Off a whole minute the slots come just before the soldier's doings of
    // the same millisecond.
    const std::uint32_t stamp = time % kWholeMinuteMs != 0 ? time - 1 : time;
    Report(86, soldierId, stamp);
    std::vector<std::uint8_t> bytes;
    for (std::int32_t id : weaponIds) {
        const std::uint32_t v = static_cast<std::uint16_t>(id == -1 ? 0 : id);
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    ReportBytes(86, bytes);
    if (gSlotsPoster != nullptr) gSlotsPoster(soldierId == -1 ? 0 : soldierId, stamp, weaponIds);
}

void PostSoldierExertionEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndForward(90, soldierId, time);
}

void PostVehicleDriveEvent(std::int32_t vehicleId, std::uint32_t time) {
    ReportAndForward(35, vehicleId, time);
}
void PostVehicleAmmoEvent(std::int32_t vehicleId, std::uint32_t time) {
    ReportAndForward(45, vehicleId, time);
}
void PostVehicleSnapshotEvent(std::int32_t vehicleId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndForwardState(47, vehicleId, time, std::move(state));
}

void PostProjectileLaunchEvent(std::int32_t projectileId, std::uint32_t time) {
    ReportAndForward(51, projectileId, time);
}
void PostChargeAppearEvent(std::int32_t chargeId, std::uint32_t time) {
    ReportAndForward(55, chargeId, time);
}
void PostRubbleAddEvent(std::int32_t rubbleId, std::uint32_t time) {
    ReportAndForward(71, rubbleId, time);
}
void PostMinefieldStateEvent(std::int32_t minefieldId, std::uint32_t time) {
    ReportAndForward(78, minefieldId, time);
}

void PostIedWentOff(std::int32_t iedId, std::uint32_t time) {
    ReportAndForward(kIedWentOffEvent, iedId, time);
}

void PostBatteryStateEvent(std::int32_t batteryId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndForwardState(81, batteryId, time, std::move(state));
}

void PostFormationStateEvent(std::int32_t nodeId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndForwardState(83, nodeId, time, std::move(state));
}

void PostObjectiveReached(std::int32_t soldierId, std::int32_t objective, std::uint32_t time) {
    Report(kObjectiveReachedEvent, soldierId, time);
    if (gObjectivePoster != nullptr) gObjectivePoster(soldierId == -1 ? 0 : soldierId, objective, time);
}

void PostSoundCue(std::int32_t cue, const Vector3& position, std::int16_t delayMs, bool noDistanceDelay,
                  std::int32_t excludedSide, std::uint32_t time) {
    Report(kSoundCueEvent, cue, time);
    if (gEffectPosters.soundCue != nullptr)
        gEffectPosters.soundCue(cue, position, delayMs, noDistanceDelay, excludedSide, time);
}

void PostBlastShake(const Vector3& centre, float power, bool seenBySide0, bool seenBySide1, std::uint32_t time) {
    Report(kBlastShakeEvent, static_cast<std::int32_t>(power * 1000.0f), time);
    if (gEffectPosters.blastShake != nullptr) gEffectPosters.blastShake(centre, power, seenBySide0, seenBySide1, time);
}

void PostSmokeEffect(const SmokeEffectValues& values, std::uint32_t time) {
    Report(kSmokeEffectEvent, 0, time);
    if (gEffectPosters.smokeEffect != nullptr) gEffectPosters.smokeEffect(values, time);
}

void PostSmokeColumn(const Vector3& position, const Vector3& velocity, float opacityScale, std::uint32_t time) {
    Report(kSmokeColumnEvent, 0, time);
    if (gEffectPosters.smokeColumn != nullptr) gEffectPosters.smokeColumn(position, velocity, opacityScale, time);
}

void PostRubbleAdded(bool settle, std::int32_t rubbleId, float heading, const Vector3& position, std::uint32_t time) {
    const std::int32_t id = rubbleId == -1 ? 0 : rubbleId;
    Report(kRubbleAddedEvent, id, time);
    if (gRubbleAddedPoster != nullptr) gRubbleAddedPoster(settle, id, heading, position, time);
}

void PostRubbleRemoved(std::int32_t rubbleId, std::uint32_t time) {
    Report(kRubbleRemovedEvent, rubbleId == -1 ? 0 : rubbleId, time);
    Forward(kRubbleRemovedEvent, rubbleId, time);
}

void PostExplosion(const Vector3& centre, float flashPower, float debrisAmount, float chargeWeight, std::int32_t kind,
                   std::uint32_t time) {
    Report(kExplosionEvent, kind, time);
    if (gEffectPosters.explosion != nullptr)
        gEffectPosters.explosion(centre, flashPower, debrisAmount, chargeWeight, kind, time);
}

void PostMuzzleStar(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                    std::int32_t side, std::uint32_t time) {
    Report(kMuzzleStarEvent, side, time);
    if (gEffectPosters.muzzleSprite != nullptr)
        gEffectPosters.muzzleSprite(kMuzzleStarEvent, size, muzzle, direction, texture, side, time);
}

void PostMuzzleBlast(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                     std::int32_t side, std::uint32_t time) {
    Report(kMuzzleBlastEvent, side, time);
    if (gEffectPosters.muzzleSprite != nullptr)
        gEffectPosters.muzzleSprite(kMuzzleBlastEvent, size, muzzle, direction, texture, side, time);
}

void PostMuzzleDust(float size, const Vector3& position, const Vector3& direction, std::int32_t side,
                    std::uint32_t time) {
    Report(kMuzzleDustEvent, side, time);
    if (gEffectPosters.muzzleDust != nullptr) gEffectPosters.muzzleDust(size, position, direction, side, time);
}

void PostCasing(std::int32_t side, std::int32_t casingType, const Vector3& point, const Vector3& velocity,
                const Vector3& facing, std::uint32_t time) {
    Report(kCasingEvent, casingType, time);
    ReportValue(kCasingEvent, side);
    if (gEffectPosters.casing != nullptr) gEffectPosters.casing(side, casingType, point, velocity, facing, time);
}

void PostSoldierStatusIcon(std::int32_t soldierId, std::int32_t kind, std::uint32_t time) {
    ReportAndForwardValue(kSoldierStatusIconEvent, soldierId, kind, time);
}
