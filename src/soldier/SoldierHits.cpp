// What hurts a soldier and what follows: the hit model of a round that
// reaches his body, the wound it gives, his cries, his fall as a casualty or
// his rout, the hand-over of his kit, his leaving play, a collapse around
// him, and his stress.
//
// Every random draw here is a fresh uniform draw of the program's
// generator, taken in the order the steps are written, so that a replayed
// turn wounds the same men alike.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/PenetrationModel.h"
#include "combat/Projectile.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "soldier/SoldierActions.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierHitModel.h"
#include "soldier/SoldierSounds.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// The hit model's constants.
constexpr float kReferenceRoundMassKg = 0.009558f;
constexpr float kSlowRoundSpeed = 175.0f;
constexpr float kSlowRoundExponent = 4.0f;
constexpr float kBodyPenetrationDivisor = 14.0f;
constexpr float kPassThroughExponent = 0.70710677f;
// ComputePenetration's arguments for a man's body.
constexpr float kBodyObliquity = 0.0f;
constexpr float kBodyThickness = 10.0f;
constexpr std::int32_t kBodyArmourKind = 7;
constexpr std::int32_t kBodyHardness = 250;
constexpr float kBodyRange = 1.0f;

// The protection thresholds: the first bound above h gives the severity.
struct ProtectionBounds {
    float bounds[3];  // severity 0, 1 and 2 below these
};
constexpr float kNever = -1.0f;
constexpr ProtectionBounds kProtectionBounds[kProtectionClassCount] = {
    {{kNever, 0.14f, 0.779f}}, {{0.006f, 0.151f, 0.786f}}, {{0.135f, 0.365f, 0.872f}},
    {{0.217f, 0.429f, 0.897f}}, {{0.303f, 0.544f, 0.945f}},
};

// The escalation chances of a second wound of the same kind.
constexpr float kLightToBad = 0.333f;
constexpr float kBadToKilled = 0.25f;
// Cries: by severity 1, 2, 3; the screams' share among the bad ones; the
// delay's span.
constexpr float kCryChance[3] = {0.8f, 1.0f, 0.6f};
constexpr float kScreamShare = 0.33f;
constexpr float kCryDelaySpanMs = 1300.0f;
constexpr std::int32_t kScreamCue = 115;
constexpr std::int32_t kPanicCue = 156;
constexpr std::int32_t kCasualtyCue = 166;
// The die clip of his posture clips, and its blend.
constexpr std::int32_t kDieClip = 1;
constexpr float kDieBlendMs = 250.0f;
constexpr std::int32_t kActionClipCommand = 7;
// The two casualty actions.
constexpr std::int32_t kRoutAction = 40;
constexpr std::int32_t kHitCasualtyAction = 41;
// A casualty leaves play this long after he fell (while riding, or routed).
constexpr std::uint32_t kSettlingMs = 9000;
// A collapse reaches 25 m (compared squared).
constexpr float kCollapseRadiusSquared = 625.0f;
// Debris from the storeys above: the chance by their count.
constexpr float kDebrisChance[4] = {0.1f, 0.2f, 0.4f, 0.7f};
// A casualty in a building lies on his storey's floor: looked up 0.2 m above
// his feet, laid 0.1 m above an upper floor.
constexpr float kFloorLookUp = 0.2f;
constexpr float kUpperFloorLift = 0.1f;

}  // namespace

float HitValue(float u, float massKg, float speed) {
    float k = kReferenceRoundMassKg / massKg;
    if (speed < kSlowRoundSpeed) k *= std::pow(kSlowRoundSpeed / speed, kSlowRoundExponent);
    const float a = std::sqrt(k);
    if (u <= 0.0f) return 0.0f;
    return std::pow(u, a);
}

std::int32_t HitSeverity(float h, std::int32_t protectionClass) {
    if (protectionClass < 0 || protectionClass >= kProtectionClassCount) protectionClass = 0;
    const ProtectionBounds& row = kProtectionBounds[protectionClass];
    for (std::int32_t severity = 0; severity < 3; ++severity) {
        if (h < row.bounds[severity]) return severity;
    }
    return 3;
}

float PassThroughSpeedFactor(float l) { return std::pow((l - 1.0f) / l, kPassThroughExponent); }

float BodyPenetrationRatio(const AmmoType& ammo, float speed) {
    return ComputePenetration(false, kBodyObliquity, kBodyThickness, kBodyArmourKind, kBodyHardness, ammo, speed,
                              kBodyRange, false) /
           kBodyPenetrationDivisor;
}

bool Soldier::TakeProjectileHit(Projectile& projectile) {
    const AmmoType& ammo = AmmoTypeAt(projectile.ammunition);
    const float m = ammo.projectileMass;
    const float s = projectile.velocity.Length();
    // A round without speed or mass carries nothing into the body (and the
    // hit value would divide by zero).
    if (!(m > 0.0f) || !(s > 0.0f)) return false;
    const float u = RandomUniform();
    const float h = HitValue(u, m, s);
    const float l = BodyPenetrationRatio(ammo, s);
    std::int32_t protection = 0;
    bool passes = false;
    if (l <= 1.0f) {
        protection = protectionClass;
    } else {
        // An over-penetrating round ignores body armour and flies on slower.
        projectile.velocity *= PassThroughSpeedFactor(l);
        passes = projectile.velocity.Length() > kSlowRoundSpeed;
    }
    const std::int32_t severity = HitSeverity(h, protection);
    if (severity != 0) TakeWound(severity);
    return passes;
}

void Soldier::TakeWound(std::int32_t severity) {
    severity = std::clamp(severity, 1, kWorstWound);
    const bool onFoot = vehicle == nullptr && casualtyTime == 0;
    // A second wound of the same kind may be worse.
    if (severity == 1 && woundLevel == 1) {
        if (RandomUniform() < kLightToBad) severity = 2;
    } else if (severity == 2 && woundLevel == 2) {
        if (RandomUniform() < kBadToKilled) severity = 3;
    }
    if (woundLevel < severity) {
        if (RandomUniform() < kCryChance[severity - 1]) {
            const auto delay = static_cast<std::int16_t>(kCryDelaySpanMs * RandomUniform());
            if (severity >= 2 && RandomUniform() < kScreamShare) {
                PlaySoundAtSoldier(kScreamCue, *this, true, delay, false);
            } else {
                PlaySoldierSpeech(kCasualtyCue, *this, delay, false, false);
            }
        }
        if (severity >= 2 && casualtyTime == 0) FallAsCasualty();
        woundLevel = severity;
    }
    if (onFoot && team != nullptr) {
        if (Unit* unit = CommandingUnit()) unit->AddSuppressionPulse();
    }
}

void Soldier::FallAsCasualty() {
    StartBecomingCasualty(kCasualtyHit);
    if (vehicle == nullptr && !IsInBuilding(true)) {
        if (gBattle != nullptr && gBattle->map != nullptr) gBattle->map->PlaceOnGround(position);
        UpdateBounds();
    }
    // The die clip in his posture, posted even when the network would
    // throttle it (force and bump: the blend is the command's own).
    SoldierMotionCommand die;
    die.type = kActionClipCommand;
    die.first = kDieClip;
    die.posture = posture;
    die.second = SoldierMotionCommand::FloatBits(kDieBlendMs);
    motionCommand = die;
    ExecuteMotionCommand(false, true, true);
    std::int32_t remaining = 0;
    model.CurrentAnimationDone(nullptr, &remaining, nullptr);
    BlendBodyToGround(true, static_cast<std::uint32_t>(std::max(remaining, 0)));
    posture = 2;
}

void Soldier::StartBecomingCasualty(std::int32_t kind) {
    chosenCasualty = nullptr;
    if (casualtyTime != 0) return;
    if (kind == kCasualtyRout) routed = true;
    DropVehicleWeapons();
    if (team != nullptr) team->OnMemberFalling(*this);
    // A crew-served weapon set up in his hands stays where it stands.
    for (Weapon* weapon : {weapons[0], weapons[1]}) {
        if (weapon != nullptr && weapon->IsDeployed()) ReleaseWeapon(weapon);
    }
    const std::uint32_t now = GameTimeNow();
    casualtyTime = now != 0 ? now : 1;
    casualty = true;
    SetAction(kind == kCasualtyRout ? kRoutAction : kHitCasualtyAction, kKeepPosture, 0);
    if (team != nullptr) team->OnCasualty(*this);
    if (gBattle != nullptr) {
        if (Building* building = gBattle->BuildingAt(position, true)) {
            const std::int32_t storey = building->StoreyAtHeight(position.z + kFloorLookUp, true);
            position.z = building->corners[0].z + static_cast<float>(storey) * building->storeyHeight +
                         (storey > 0 ? kUpperFloorLift : 0.0f);
            UpdateBounds();
        }
        gBattle->ShowSoldierStatusIcon(this, kind);
    }
}

void Soldier::Panic() {
    if (!IsSoldierAction(state)) return;
    const SoldierActionRow& row = kSoldierActions[state];
    if (row.atRest == 0 && row.ducking == 0) return;
    PlaySoldierSpeech(kPanicCue, *this, 0, false, false);
    StartBecomingCasualty(kCasualtyRout);
}

void Soldier::SettleCasualty() {
    if (casualtyTime == 0) return;
    const std::uint32_t now = GameTimeNow();
    if (static_cast<std::uint64_t>(now) >= static_cast<std::uint64_t>(casualtyTime) + kSettlingMs) {
        LeaveVehicleAsCasualty();
    }
}

void Soldier::LeaveVehicleAsCasualty() {
    active = false;
    if (vehicle != nullptr) {
        vehicle->RemoveOccupant(this);
        vehicle = nullptr;
        crewsVehicle = false;
        carrier = nullptr;
    }
}

void Soldier::OnLocationsRemoved(const Vector3& centre, std::int32_t first, std::int32_t last, bool includeFirst,
                                 bool collapsed) {
    if (!collapsed) return;
    const float dx = position.x - centre.x;
    const float dy = position.y - centre.y;
    if (dx * dx + dy * dy > kCollapseRadiusSquared) return;
    const MapLocation* location = CachedLocation();
    if (location == nullptr) return;
    const auto l = static_cast<std::int64_t>(location->index);
    if ((first < l && l <= last) || (includeFirst && l == first)) {
        // The storey he stood on is gone.
        TakeWound(kWorstWound);
        if (gBattle != nullptr && gBattle->map != nullptr) gBattle->map->PlaceOnGround(position);
        UpdateBounds();
        return;
    }
    if (l != first) return;
    // He stands below the storeys that fell: their debris may reach him.
    const std::int64_t above = static_cast<std::int64_t>(last) - first;
    const float c = above >= 0 && above < 4 ? kDebrisChance[above] : 1.0f;
    if (RandomUniform() < c) {
        TakeWound(3);
    } else if (RandomUniform() < c) {
        TakeWound(2);
    } else if (RandomUniform() < c) {
        TakeWound(1);
    }
}

void Soldier::AddStress(std::int32_t amount) {
    const double added = static_cast<double>(amount) * RandomFactor(2.0f);
    const double total = static_cast<double>(stress) + added + 0.5;
    stress = static_cast<std::int32_t>(std::clamp(total, -2147483648.0, 2147483647.0));
}
