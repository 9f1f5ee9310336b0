#include "combat/Projectile.h"

#include <algorithm>
#include <cmath>

#include "battle/BattlePools.h"
#include "battle/GameTimer.h"
#include "combat/ProjectileEvents.h"
#include "combat/ProjectileLaunch.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "model/ModelNode.h"
#include "platform/Random.h"
#include "vehicle/Weapon.h"

namespace {

// The battle's projectile pool holds projectiles.
const PoolElementEntry kPoolElement{BattlePool::kProjectile, PoolElementOf<Projectile>()};

constexpr float kInsideMapEdge = 0.001f;
constexpr float kWobble = 0.9f;
constexpr float kStartAhead = 0.001f;
constexpr float kTracerCalibrePower = 0.6763f;
constexpr float kTracerWidthPerCalibre = 0.02f;
constexpr float kFullWidthSpeed = 500.0f;
// The shortest time between two logged flights of a round.
constexpr std::uint32_t kFlightLogMs = 90;
constexpr float kGravityPerMs = 0.0098f;
// 0.4 degrees per metre flown, in radians per (m/s x ms).
constexpr float kTurnPerMetreMs = 6.98132e-6f;

// Inside the map by the edge margin; the map's far corner when not finite.
float HeldInside(float v, float extent) {
    if (!std::isfinite(v)) return extent - kInsideMapEdge;
    return std::clamp(v, kInsideMapEdge, std::max(kInsideMapEdge, extent - kInsideMapEdge));
}

}  // namespace

float TracerWidth(bool hasModel, const Vector3& velocity, float calibreMm, Vector3& point, Vector3& tail) {
    const float speed = velocity.Length();
    tail = point;
    if (speed > 0.0f) {
        const Vector3 step = velocity * (kStartAhead / speed);
        if (hasModel) {
            tail = point - step;
        } else {
            point = point + step;
        }
    }
    float width = calibreMm > 0.0f ? std::pow(calibreMm, kTracerCalibrePower) * kTracerWidthPerCalibre : 0.0f;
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

Projectile::~Projectile() { delete model; }

void Projectile::LaunchFromWeapon(const ProjectileLaunch& shot) {
    origin = shot.origin;
    if (gBattleMap != nullptr) {
        origin.x = HeldInside(origin.x, gBattleMap->width);
        origin.y = HeldInside(origin.y, gBattleMap->height);
    }
    owner = shot.owner;
    targetPoint = shot.targetPoint;
    ammunition = shot.ammunition;
    model = shot.model;
    targetLocation = nullptr;
    if (gBattleMap != nullptr && gBattleMap->cell > 0.0f) {
        const float x = HeldInside(targetPoint.x, gBattleMap->width) / gBattleMap->cell;
        const float y = HeldInside(targetPoint.y, gBattleMap->height) / gBattleMap->cell;
        targetLocation = gBattleMap->locationGrid.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
    shooterLocation = shot.shooterLocation;
    mortarRound = shot.weapon != nullptr && shot.weapon->Family() == CrewWeapon::kMortar;
    awaitingOwner = false;
    calibreMm = shot.weapon != nullptr ? shot.weapon->DefaultCalibreMm() : 0.0f;

    Vector3 direction = shot.direction != nullptr ? *shot.direction : targetPoint - origin;
    const float speed = shot.weapon != nullptr ? shot.weapon->MuzzleSpeed(ammunition, shot.aimPoint) : 0.0f;
    if (!(direction.LengthSquared() > 0.0f) || !std::isfinite(direction.LengthSquared())) {
        // A shot without a direction flies nowhere: it is spent at once and
        // goes back to the pool in the next recycling pass.
        velocity = Vector3(0.0f, 0.0f, 0.0f);
        state = kSpent;
        finished = true;
    } else {
        direction.Normalize();
        velocity = direction * speed;
    }
    FinishLaunch();
    inert = false;
}

void Projectile::FinishLaunch() {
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

bool Projectile::StepMotion(std::uint32_t ms) {
    const std::int64_t age = static_cast<std::int64_t>(GameTimeNow()) - createdTime;
    const std::int64_t r = static_cast<std::int64_t>(ms) + gravityFreeMs - age;
    std::int64_t gravityMs = 0;
    if (r < 1) {
        gravityMs = ms;
    } else if (r < static_cast<std::int64_t>(ms)) {
        gravityMs = static_cast<std::int64_t>(ms) - r;
    }
    velocity.z -= static_cast<float>(gravityMs) * kGravityPerMs;
    TurnTowardVelocity(ms);
    return true;
}

void Projectile::TurnTowardVelocity(std::uint32_t ms) {
    Vector3 forward(1.0f, 0.0f, 0.0f);
    forward.Rotate(orientation);
    Quaternion turn;
    turn.FromArc(forward, velocity);
    if (turn == Quaternion::Identity()) return;
    const float allowed = kTurnPerMetreMs * velocity.Length() * static_cast<float>(ms);
    const float angle = std::max(0.0f, 2.0f * std::acos(std::clamp(turn.w, -1.0f, 1.0f)));
    if (allowed < angle) turn.Power(allowed / angle, false);
    orientation.SetProduct(orientation, turn);
    UpdateBounds();
}

void Projectile::BeginFlight() {
    flightLogged = false;
    endPosted = false;
    if (!finished) PostProjectileLaunch(*this);
}

void Projectile::LogFlight() {
    if (!offMapExempt && gBattleMap != nullptr &&
        !(position.x >= 0.0f && position.x <= gBattleMap->width && position.y >= 0.0f &&
          position.y <= gBattleMap->height)) {
        return;
    }
    const std::uint32_t now = GameTimeNow();
    if (flightLogged && (velocity == lastEventVelocity || now - lastEventTime < kFlightLogMs)) return;
    flightLogged = true;
    lastEventVelocity = velocity;
    lastEventTime = now;
    lastEventPosition = position;
    PostProjectileFlight(*this);
}

void Projectile::FireAt(std::int32_t kind, const Vector3& from, const Vector3& launchVelocity, float spread,
                        float launchParameter, Soldier* launchOwner, bool isMarked) {
    ammunition = kind;
    origin = from;
    owner = launchOwner;
    parameter = launchParameter;
    marked = isMarked;
    targetPoint = from;
    velocity = launchVelocity;
    if (spread > 0.0f) {
        // A turn of up to spread about an axis square to the flight, the
        // axis's angle about the flight drawn first.
        const float around = RandomUniform() * 6.2831853f;
        const float off = RandomUniform() * spread;
        const float speed = velocity.Length();
        if (speed > 0.0f) {
            Vector3 forward = velocity * (1.0f / speed);
            Vector3 side = std::fabs(forward.z) < 0.9f ? forward.Cross(Vector3(0.0f, 0.0f, 1.0f))
                                                        : forward.Cross(Vector3(1.0f, 0.0f, 0.0f));
            side.Normalize();
            const Vector3 up = side.Cross(forward);
            const Vector3 square = side * std::cos(around) + up * std::sin(around);
            velocity = (forward * std::cos(off) + square * std::sin(off)) * speed;
        }
    }
    state = kFlying;
    finished = false;
    inert = false;
    FinishLaunch();
}

void Projectile::ProcessImpact() {
    // Hits on soldiers, vehicles and the ground join with the shot
    // resolution; what stays is that a round which hit flies no further.
    if (pendingImpact) {
        state = kImpact;
        finished = true;
        PostProjectileEnd(*this);
        endPosted = true;
    }
    pendingImpact = false;
    pendingSound = false;
    pendingVelocity = false;
}
