/*
 * Sets up a round in flight, saves it and restores it. For a new round, TakeAmmunitionFacts copies
 * what flight needs from the ammunition tables, then FinishLaunch sizes and places the streak,
 * stamps the time and lets BeginFlight post the launch. For a saved one, Write and ReadInSlot
 * share one field order, and ReadInSlot leaves the owner and locations as numbers until ResolveIds
 * turns them into pointers. Penetration hands the round's present speed and distance to the
 * penetration model.
 */
#include "combat/Projectile.h"

#include <algorithm>
#include <cmath>

#include <new>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "battle/GameTimer.h"
#include "combat/ExhaustEmitter.h"
#include "combat/PenetrationModel.h"
#include "combat/ProjectileEvents.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "model/FiniteFloatRecords.h"
#include "model/ModelNode.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Weapon.h"

namespace {

// The battle's projectile pool holds projectiles.

constexpr float kWobble = 0.9f;
constexpr float kStartAhead = 0.001f;
constexpr float kTracerCalibrePower = 0.6763f;
constexpr float kTracerWidthPerCalibre = 0.02f;
constexpr float kFullWidthSpeed = 500.0f;

// The round class that homes straight on its target.
constexpr std::int32_t kHomingRoundClass = 4;

// The most an attack profile can be: 0 not chosen, 1 top attack, 2 direct.
constexpr std::uint8_t kMostAttackProfile = 2;

// The world-object state of a record, read aside so that a refused record
// changes nothing.
struct StateRecord final : WorldObject {};

// A saved id (0 for none) and a location's index (0 for none).
std::int32_t SavedId(std::int32_t id) { return id == -1 ? 0 : id; }
// Index 0 is kept for none: LocationByIndex returns no location for it.
std::int32_t IndexOf(const MapLocation* location) {
    return location != nullptr ? static_cast<std::int32_t>(location->index) : 0;
}

// The battle map's location at a stored index; none for 0 or an index the
// map does not have.
MapLocation* LocationByIndex(std::int32_t index) {
    return index > 0 && gBattleMap != nullptr ? gBattleMap->locationGrid.AtIndex(index) : nullptr;
}

// A stored location index: 0 (none) or one of the battle map's locations.
bool IsStoredLocationIndex(std::int32_t index) {
    // Without a battle map only 0 passes, so a record naming a location is then refused.
    if (index == 0) return true;
    return index > 0 && gBattleMap != nullptr &&
           static_cast<std::size_t>(index) < gBattleMap->locationGrid.locations.size();
}

}  // namespace

bool CarriesGuidanceFields(std::int32_t ammunitionRow) { return EffectOfAmmo(ammunitionRow).Special(); }

float TracerWidth(bool hasModel, const Vector3& velocity, float calibreMm, Vector3& point, Vector3& tail) {
    const float speed = velocity.Length();
    tail = point;
    if (speed > 0.0f) {
        // The step is 0.001 long in the direction of flight. It puts the tail that far behind the
        // point, moving the tail for a round with a model and the point for one without; a round
        // at rest keeps both together.
        const Vector3 step = velocity * (kStartAhead / speed);
        if (hasModel) {
            tail = point - step;
        } else {
            point = point + step;
        }
    }
    float width = calibreMm > 0.0f ? std::pow(calibreMm, kTracerCalibrePower) * kTracerWidthPerCalibre : 0.0f;
    // A 75 mm round is about 0.37 wide at 500 m/s or more; at 250 m/s the factor is 0.6 and the
    // width 0.22, and at rest a fifth is left.
    if (speed < kFullWidthSpeed) width *= speed / kFullWidthSpeed * 0.8f + 0.2f;
    return width;
}

Projectile::Projectile() : BeamSprite(std::string(), 0.0f, true), ProjectileIdEntry(this) {
    halfWidth = kWidth * 0.5f;
    streakTime = kStreakSeconds;
    SetTexture("beam_tracer", kTextureGeneratedMipmaps, false);
    // One uniform value (two draws) per statement: the first is z's.
    const float u1 = RandomUniform();
    const float u2 = RandomUniform();
    const float u3 = RandomUniform();
    aimWobble = Vector3(2.0f * kWobble * u3 - kWobble, 2.0f * kWobble * u2 - kWobble, 2.0f * kWobble * u1 - kWobble);
}

Projectile::~Projectile() {
    // The round owns its model and exhaust; the owner and locations are only pointed at and stay.
    delete model;
    delete exhaust;
}

// A round without an owner is foreign to every side.
bool Projectile::HasForeignOwner(std::int32_t side) const { return owner == nullptr || owner->side != side; }

float Projectile::Penetration(bool random, float obliquity, float thickness, std::int32_t armourKind,
                              std::int32_t hardness) const {
    // The distance is the straight line from the origin, not the length of the path flown.
    return ComputePenetration(random, obliquity, thickness, armourKind, hardness, AmmoTypeAt(ammunition),
                              velocity.Length(), (position - origin).Length(), inert);
}

void Projectile::TakeAmmunitionFacts() {
    const AmmoType& round = AmmoTypeAt(ammunition);
    calibreMm = round.calibre;
    const RoundClass& roundClass = RoundClassAt(round.roundClass);
    // Held to 0 before the cast: -1 would become 4294967295 ms, over 49 days without gravity.
    gravityFreeMs = static_cast<std::uint32_t>(std::max(0, roundClass.gravityFreeMs));
    guided = roundClass.column20 != 0;
    homing = round.roundClass == kHomingRoundClass;
}

void Projectile::FinishLaunch() {
    // Needs the origin, velocity, model and calibre already set. TracerWidth may move the point,
    // so it runs before the position is taken from it; a round without a model starts 0.001 ahead
    // of its origin.
    Vector3 point = origin;
    Vector3 tail;
    halfWidth = 0.5f * TracerWidth(model != nullptr, velocity, calibreMm, point, tail);
    position = point;
    UpdateBounds();
    StretchToTail(&tail);
    previousPosition = position;
    SetTimestamp(static_cast<std::int32_t>(GameTimeNow()));
    BeginFlight();
}

void Projectile::BeginFlight() {
    lastEventTime = 0;
    endPosted = false;
    // A round already finished gets its marks reset but posts no launch.
    if (!finished) PostProjectileLaunch(*this);
}

// ---- saved record ----

void Projectile::Write(Stream& stream) const {
    stream.WriteI32(SavedId(Id()));
    WriteState(stream);
    // Stored at full length; ReadInSlot halves it again.
    WriteRecordVector(stream, axis * 2.0f);
    // ReadInSlot unpacks these bits by position, and the first four also tell it which optional
    // fields follow.
    for (const bool bit : {owner != nullptr, targetLocation != nullptr, shooterLocation != nullptr,
                           burstHeight > 0.0f, awaitingOwner, mortarRound, offMapRound, inert}) {
        stream.WriteBits(bit ? 1u : 0u, 1);
    }
    stream.FlushBits();
    stream.WriteU16(AmmoTypeId(ammunition));
    // ReadInSlot reads this and drops it; it keeps the following fields in place.
    stream.WriteI32(0);
    stream.WriteFloat(armingDistance);
    WriteRecordVector(stream, origin);
    WriteRecordVector(stream, targetPoint);
    target.Write(stream);
    if (owner != nullptr) stream.WriteI32(SavedId(owner->Id()));
    if (targetLocation != nullptr) stream.WriteI32(IndexOf(targetLocation));
    if (shooterLocation != nullptr) stream.WriteI32(IndexOf(shooterLocation));
    if (burstHeight > 0.0f) stream.WriteFloat(burstHeight);
    // No flag marks these fields: the reader works out their presence from the ammunition, which
    // is why its id comes earlier in the record.
    if (CarriesGuidanceFields(ammunition)) {
        stream.WriteU8(attackProfile);
        stream.WriteI8(guidancePhase);
        stream.WriteFloat(launchElevation);
    }
    stream.WriteI32(static_cast<std::int32_t>(fuseTime));
}

Projectile* Projectile::ReadInSlot(void* slot, Stream& stream, std::int32_t fileVersion) {
    std::int32_t id = 0;
    StateRecord state;
    Vector3 beam;
    // Everything goes into locals first. A refusal returns nullptr with no object built in the
    // slot, so there is nothing for the caller to destroy.
    if (!stream.ReadI32(id) || (id != 0 && !gProjectileRegistry.AcceptsStoredId(id)) || !state.ReadState(stream) ||
        !ReadFiniteVector(stream, beam) || !stream.LoadBits(1)) {
        return nullptr;
    }
    bool flags[8];
    for (bool& flag : flags) flag = stream.ReadBits(1) != 0;
    const auto [hasOwner, hasTargetLocation, hasShooterLocation, hasBurstHeight, awaiting, mortar, offMap,
                isInert] = flags;
    std::uint16_t ammoId = 0;
    std::int32_t reserved = 0;
    float arming = 0.0f;
    Vector3 from;
    Vector3 aimedAt;
    TargetRef aim;
    if (!stream.ReadU16(ammoId) || !stream.ReadI32(reserved) || !ReadFiniteFloat(stream, arming) ||
        !ReadFiniteVector(stream, from) || !ReadFiniteVector(stream, aimedAt) || !aim.Read(stream, fileVersion)) {
        return nullptr;
    }
    const std::int32_t row = AmmoTypeIndexFromId(ammoId);
    std::int32_t ownerId = 0;
    std::int32_t targetIndex = 0;
    std::int32_t shooterIndex = 0;
    float burst = 0.0f;
    // A field whose flag is clear keeps 0, which later stands for none.
    if ((hasOwner && !stream.ReadI32(ownerId)) || (hasTargetLocation && !stream.ReadI32(targetIndex)) ||
        (hasShooterLocation && !stream.ReadI32(shooterIndex)) || (hasBurstHeight && !ReadFiniteFloat(stream, burst))) {
        return nullptr;
    }
    if (!IsStoredLocationIndex(targetIndex) || !IsStoredLocationIndex(shooterIndex)) return nullptr;
    const bool guidanceFields = CarriesGuidanceFields(row);
    std::uint8_t profile = 0;
    std::int8_t phase = 0;
    float elevation = 0.0f;
    if (guidanceFields && (!stream.ReadU8(profile) || profile > kMostAttackProfile ||
                                 !stream.ReadI8(phase) || !ReadFiniteFloat(stream, elevation))) {
        return nullptr;
    }
    std::int32_t fuse = 0;
    // Older records end before this field and leave the fuse time at 0.
    if (fileVersion >= kFuseTimeVersion && !stream.ReadI32(fuse)) return nullptr;

    // The whole record was read: the round is made (its wobble drawn, an id
    // taken) and takes the stored id and state.
    auto* p = new (slot) Projectile();
    // The id taken by the constructor is given back before the stored one is registered; a stored
    // 0 leaves the round unregistered.
    p->Unregister();
    if (id != 0) p->RegisterStored(p, id);
    // Copies the WorldObject part alone; the other members keep what the constructor gave them
    // until set below.
    static_cast<WorldObject&>(*p) = state;
    p->axis = beam * 0.5f;
    p->ammunition = row;
    p->TakeAmmunitionFacts();
    p->armingDistance = arming;
    p->origin = from;
    p->targetPoint = aimedAt;
    p->target = aim;
    p->storedOwnerId = ownerId;
    p->storedTargetLocation = targetIndex;
    p->storedShooterLocation = shooterIndex;
    p->burstHeight = burst;
    p->awaitingOwner = awaiting;
    p->mortarRound = mortar;
    p->offMapRound = offMap;
    p->inert = isInert;
    p->attackProfile = profile;
    p->guidancePhase = phase;
    p->launchElevation = elevation;
    p->fuseTime = static_cast<std::uint32_t>(fuse);
    CreateProjectileVisuals(row, p->model, p->exhaust);
    // Its motor burns on from the launch: the smoke let out before the save
    // is not made again.
    if (p->exhaust != nullptr) p->exhaust->TimeFromLaunch(p->createdTime);
    Vector3 point = p->position;
    Vector3 tail;
    // Only the width is wanted. The moved point is dropped, since the stored position must not be
    // shifted a second time.
    p->halfWidth = 0.5f * TracerWidth(p->model != nullptr, p->velocity, p->calibreMm, point, tail);
    p->state = kFlying;
    p->hitKind = 0;
    p->pendingCue = 0;
    return p;
}

void Projectile::ResolveIds() {
    owner = FindSoldierById(storedOwnerId);
    targetLocation = LocationByIndex(storedTargetLocation);
    shooterLocation = LocationByIndex(storedShooterLocation);
    // Clearing these makes the call good for one use: a second one would set both locations to
    // none.
    storedOwnerId = 0;
    storedTargetLocation = 0;
    storedShooterLocation = 0;
    // Has to come before target.object is read below.
    target.ResolveIds();
    // The launch the turn start logs names the target it was fired at.
    const Combatant* aimedAt = target.object;
    targetSoldierId = target.kind == TargetRef::kSoldier && aimedAt != nullptr ? aimedAt->CombatantId() : 0;
    targetVehicleId = target.kind == TargetRef::kVehicle && aimedAt != nullptr ? aimedAt->CombatantId() : 0;
}
