// How a round starts its flight: from a weapon's shot, with its time of
// flight on the weapon's firing curve, a timed burst for air-burst rounds,
// the shooter's wind error, the weapon's dispersion and the shot's jitter;
// or from the battle's timed launch queue, with a ready velocity and a
// spread. Both end in Projectile::FinishLaunch, which logs the launch.
#include "combat/ProjectileLaunch.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/ExhaustEmitter.h"
#include "combat/FiringCurve.h"
#include "combat/Projectile.h"
#include "map/BattleMap.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/WarheadTypes.h"
#include "vehicle/Weapon.h"

namespace {

// A weapon's origin is held this far inside the map's edges.
constexpr float kInsideMapEdge = 0.001f;

// Arming: the distance inside which a round with a filler, or one without,
// strikes nothing, and the share of the distance to its target that is
// less when the target is near.
constexpr float kFilledArming = 40.0f;
constexpr float kSolidArming = 10.0f;
constexpr float kArmingShare = 0.4f;
// Target kinds from this one name nothing to measure to.
constexpr std::int32_t kFirstTargetlessKind = 6;

// Air-burst rounds: the warhead class that bursts at its time of flight, the
// fuse's spread (41 whole ms about it) and the least it waits.
constexpr std::int32_t kAirBurstWarheadClass = 12;
constexpr float kFuseSpreadSteps = 41.0f;
constexpr std::int32_t kFuseSpreadMs = 20;
constexpr std::int32_t kLeastFuseMs = 50;

// Wind error: the factors of a shot that drifts with the wind (0.7) or
// against it (1.3); the experience column of the wind-error factor (3.0 for
// the greenest shooter to 0.5 for the most experienced); the experience of
// a shot without a shooter (factor 1).
constexpr float kWithWind = 0.7f;
constexpr float kAgainstWind = 1.3f;
constexpr std::int32_t kWindErrorColumn = kAimFactorColumn;
constexpr std::int32_t kOwnerlessExperience = 2;

// The jitter's turn about the vertical, as a share of its pitch.
constexpr float kJitterTurnShare = 0.2f;

// A value held inside [0.001, extent - 0.001]; the far edge when it is not
// a number.
float HeldInside(float v, float extent) {
    if (!std::isfinite(v)) return std::max(kInsideMapEdge, extent - kInsideMapEdge);
    float held = v;
    ClampFloat(held, kInsideMapEdge, std::max(kInsideMapEdge, extent - kInsideMapEdge));
    return held;
}

// The heading of a horizontal direction in [0, 2 pi); 0 for none.
float HeadingOf(float x, float y) {
    if (x == 0.0f && y == 0.0f) return 0.0f;
    float heading = std::atan2(y, x);
    if (heading < 0.0f) heading += kTwoPi;
    return heading >= 0.0f && heading < kTwoPi ? heading : 0.0f;
}

// Turns the vector counter-clockwise (seen from above) about the vertical.
void TurnAboutVertical(Vector3& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float x = v.x * c - v.y * s;
    v.y = v.x * s + v.y * c;
    v.x = x;
}

// The turn (radians, counter-clockwise from above) the wind gives a shot
// along direction with time of flight flightMs: none for a weapon without a
// wind-error coefficient, in calm air or without a time of flight; else the
// share of the wind across the shot, scaled by the time, the coefficient,
// the wind and the shooter's experience, shaped by one uniform value and
// then, by a second, sent with the wind (0.7) or against it (1.3).
float WindError(const Weapon* weapon, const Soldier* owner, const Vector3& direction, std::uint32_t flightMs) {
    const float c = weapon != nullptr ? weapon->DispersionBase() : 0.0f;
    const float w = gBattle != nullptr ? gBattle->wind.strength : 0.0f;
    if (c == 0.0f || !(w > 0.0f) || flightMs == 0) return 0.0f;
    const float windHeading = HeadingOf(gBattle->wind.directionX, gBattle->wind.directionY);
    const float shotHeading = HeadingOf(direction.x, direction.y);
    float delta = shotHeading - windHeading;
    if (delta < -kPi) delta += kTwoPi;
    if (delta > kPi) delta -= kTwoPi;
    const float experience =
        ExperienceValue(owner != nullptr ? owner->experience : kOwnerlessExperience, kWindErrorColumn);
    float e = (1.0f - std::fabs(std::cos(delta))) * static_cast<float>(flightMs) * 0.001f * std::fabs(c) * w *
              experience;
    const float u1 = RandomUniform();
    e *= SpreadShape(u1);
    // A rocket (a negative coefficient) turns into the wind.
    if (c < 0.0f) delta = -delta;
    const float u2 = RandomUniform();
    float factor = 0.0f;
    if (static_cast<std::int32_t>(2.0f * u2) == 0) {
        factor = delta > 0.0f ? kWithWind : -kWithWind;
    } else {
        factor = delta > 0.0f ? -kAgainstWind : kAgainstWind;
    }
    return e * factor;
}

}  // namespace

float SpreadShape(float u) { return ((2.699f * u - 3.551f) * u + 1.852f) * u; }

void Projectile::LaunchFromWeapon(const ProjectileLaunch& shot) {
    target = shot.target;
    origin = shot.origin;
    if (gBattleMap != nullptr) {
        origin.x = HeldInside(origin.x, gBattleMap->width);
        origin.y = HeldInside(origin.y, gBattleMap->height);
    }
    const float range = (shot.aimPoint - origin).Length();
    owner = shot.owner;
    targetPoint = shot.targetPoint;
    ammunition = shot.ammunition;
    model = shot.model;
    TakeAmmunitionFacts();
    armingDistance = ArmingDistance();
    targetLocation = gBattleMap != nullptr ? gBattleMap->LocationAt(targetPoint) : nullptr;
    shooterLocation = shot.shooterLocation;
    const Weapon* weapon = shot.weapon;
    mortarRound = weapon != nullptr && weapon->Family() == CrewWeapon::kMortar;
    awaitingOwner = mortarRound && owner != nullptr && owner->awaitingImpact;

    // The time of flight to the aim point; 0 without a solution there (out
    // of range, or a mortar inside its least range), which gives the round
    // no timed burst and no wind error.
    std::uint32_t flightMs = 0;
    const FiringCurve* curve = weapon != nullptr ? weapon->FiringCurve(ammunition) : nullptr;
    const float height = shot.aimPoint.z - origin.z;
    if (curve == nullptr || !std::isfinite(range) || !std::isfinite(height) ||
        !curve->Solve(range, height, nullptr, &flightMs, nullptr, nullptr)) {
        flightMs = 0;
    }

    fuseTime = 0;
    if (flightMs > 0 && WarheadTypeAt(AmmoTypeAt(ammunition).warhead).WarheadClass() == kAirBurstWarheadClass) {
        const float u = RandomUniform();
        const std::int32_t k = static_cast<std::int32_t>(kFuseSpreadSteps * u) - kFuseSpreadMs;
        const std::int32_t t = static_cast<std::int32_t>(std::min<std::uint32_t>(flightMs, 0x3FFFFFFF));
        std::int32_t fuse = t + k;
        RaiseIntTo(fuse, std::min(t, kLeastFuseMs));
        fuseTime = GameTimeNow() + static_cast<std::uint32_t>(fuse);
    }

    Vector3 direction = shot.direction != nullptr ? *shot.direction : targetPoint - origin;
    const float lengthSquared = direction.LengthSquared();
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) {
        // A shot without a direction flies nowhere: it is spent at once and
        // goes back to the pool in the next recycling pass.
        velocity = Vector3(0.0f, 0.0f, 0.0f);
        state = kSpent;
        finished = true;
        FinishLaunch();
        inert = InertAtLaunch();
        return;
    }

    const float windTurn = WindError(weapon, owner, direction, flightMs);
    if (windTurn != 0.0f) TurnAboutVertical(direction, windTurn);

    const float u = RandomUniform();
    const float slope = weapon != nullptr ? weapon->DispersionSlope(range) : 0.0f;
    direction.Deviate(SpreadShape(u) * slope);

    const float j = shot.jitter;
    if (j != 0.0f) {
        const float up = RandomUniform();
        direction.Pitch(2.0f * j * up - j);
        const float across = RandomUniform();
        TurnAboutVertical(direction, (2.0f * j * across - j) * kJitterTurnShare);
    }

    direction.Normalize();
    // The speed of the round the shot carries: the weapon's loaded row as it
    // fired (its count may have reached 0 with this round).
    const float speed = weapon != nullptr ? weapon->MuzzleSpeed(ammunition, shot.aimPoint) : 0.0f;
    velocity = direction * speed;
    FinishLaunch();
    inert = InertAtLaunch();

    if (AmmoTypeAt(ammunition).roundClass != 0) {
        // Guided and self-propelled rounds point along their flight, keep
        // the climb they were launched at for their flight law, and a motor
        // trails its exhaust.
        orientation = OrientationAlong(velocity);
        UpdateBounds();
        launchElevation = velocity.Elevation();
        delete exhaust;
        exhaust = NewExhaustEmitterFor(ammunition);
    }
}

float Projectile::ArmingDistance() const {
    const float limit = AmmoTypeAt(ammunition).fillerMass > 0.0f ? kFilledArming : kSolidArming;
    if (target.kind < 0 || target.kind >= kFirstTargetlessKind) return limit;
    // A target that is gone leaves the aim point on the target point.
    Vector3 aim = targetPoint;
    target.GetAimPoint(aim, true, false, false, nullptr, 0);
    return std::min(kArmingShare * (origin - aim).Length(), limit);
}

void Projectile::FireAt(std::int32_t kind, const Vector3& from, const Vector3& launchVelocity, float spread,
                        float burst, Soldier* launchOwner, bool noGuidance) {
    owner = launchOwner;
    ammunition = kind;
    TakeAmmunitionFacts();
    origin = from;
    targetPoint = from;
    targetLocation = nullptr;
    shooterLocation = nullptr;
    armingDistance = 0.0f;
    fuseTime = 0;
    offMapRound = true;
    mortarRound = false;
    awaitingOwner = false;
    burstHeight = burst;
    if (noGuidance) guidancePhase = kGuidanceOff;
    velocity = launchVelocity;
    const float u = RandomUniform();
    if (velocity.LengthSquared() > 0.0f) velocity.Deviate(SpreadShape(u) * spread);
    state = kFlying;
    finished = false;
    FinishLaunch();
    inert = InertAtLaunch();
}
