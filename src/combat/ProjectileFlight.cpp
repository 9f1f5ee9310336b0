// A round's flight between its launch and its end: the step the motion pass
// asks before it moves the round (smoke, drag, gravity, motor, guidance, the
// nose's turn, the fly-by sound) and the position events that let a
// replay's copy follow it.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/SoundCues.h"
#include "combat/Ballistics.h"
#include "combat/ExhaustEmitter.h"
#include "combat/Projectile.h"
#include "combat/ProjectileEvents.h"
#include "gfx/Camera.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "model/ModelNode.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"

namespace {

constexpr float kGravityPerMs = 0.0098f;
constexpr float kGravity = 9.8f;
// Drag is integrated in slices of this many ms, then one of the rest.
constexpr std::uint32_t kDragSliceMs = 5;
constexpr float kSlowest = 0.00001f;
// 0.4 degrees per metre flown, in radians per (m/s x ms); 2.4 for a
// top-attack missile diving or flying direct.
constexpr float kTurnPerMetreMs = 6.98132e-6f;
constexpr float kSharpTurnPerMetreMs = 4.18879e-5f;
// The shortest time between two position events of a round, and the band
// above the ground in which it sends them.
constexpr std::uint32_t kFlightLogMs = 90;
constexpr float kHighestLoggedFlight = 1100.0f;
// Only a round faster than this is heard passing.
constexpr float kFlyBySpeed = 400.0f;
constexpr std::int32_t kBulletZipCue = 91;
constexpr std::int32_t kNoExcludedSide = 2;

// Round classes the flight step tells apart.
constexpr std::int32_t kRocketClass = 2;
constexpr std::int32_t kAssistedRocketClass = 3;
constexpr std::int32_t kTopAttackClass = 13;
// A top-attack missile's direct profile and its dive phases.
constexpr std::uint8_t kDirectProfile = 2;
constexpr std::int8_t kFirstDivePhase = 2;
constexpr std::int8_t kLastDivePhase = 3;

// Ms of age since the launch (negative for a launch stamped later).
std::int64_t AgeOf(const WorldObject& round) {
    return static_cast<std::int64_t>(GameTimeNow()) - static_cast<std::int64_t>(round.createdTime);
}

// The ms of a step of ms at the age that gravity acts, after the
// gravity-free time since the launch.
std::int64_t GravityMs(std::uint32_t ms, std::int64_t gravityFreeMs, std::int64_t age) {
    const std::int64_t step = ms;
    const std::int64_t r = step + gravityFreeMs - age;
    if (r < 1) return step;
    if (r < step) return step - r;
    return 0;
}

// The camera fly-bys are heard from: the battle's, else the current one.
const Camera* ListeningCamera() { return DrawingViewCamera(); }

}  // namespace

void ApplyDrag(float s, std::int32_t dragClass, float dragModifier, std::uint32_t ms, Vector3& velocity) {
    const float w = velocity.Length();
    if (w < kSlowest) {
        velocity = Vector3(0.0f, 0.0f, 0.0f);
        return;
    }
    float v = w;
    std::uint32_t n = ms;
    while (n > kDragSliceMs - 1) {
        v -= static_cast<float>(kDragSliceMs) * s * DragTerm(v, dragClass, dragModifier);
        n -= kDragSliceMs;
    }
    if (n > 0) v -= s * static_cast<float>(n) * DragTerm(v, dragClass, dragModifier);
    velocity *= v / w;
}

void ApplyRocketMotor(const AmmoType& round, std::int64_t t0, std::int64_t t1, Vector3& velocity) {
    const std::int64_t start = round.motorStartStep;
    const std::int64_t end = round.motorEndStep;
    if (!(start < t1 && t0 < end)) return;
    const std::int64_t burning = std::min(t1, end) - std::max(t0, start);
    if (!(round.projectileMass > 0.0f)) return;
    const float a = round.motorThrust * kGravity / round.projectileMass;
    const float speed = velocity.Length();
    if (!(a > 0.0f) || !(speed > 0.0f)) return;
    velocity += velocity * (static_cast<float>(burning) * 0.001f * a / speed);
}

bool Projectile::StepMotion(std::uint32_t ms) {
    if (model != nullptr && exhaust != nullptr) exhaust->ReleaseSmoke(*model, *this, owner);
    const AmmoType& round = AmmoTypeAt(ammunition);
    ApplyDrag(round.ballisticCoefficient, round.dragClass, round.dragAdjustment, ms, velocity);
    const std::int64_t age = AgeOf(*this);
    velocity.z -= static_cast<float>(GravityMs(ms, gravityFreeMs, age)) * kGravityPerMs;
    if (round.roundClass != 0 && guidancePhase != kGuidanceOff) {
        // Guided and homing rounds steer with the missile guidance, which
        // joins here; the step leaves them to their momentum meanwhile.
        if (!guided) {
            switch (round.roundClass) {
                case kRocketClass:
                case kAssistedRocketClass:
                    ApplyRocketMotor(round, age - ms, age, velocity);
                    break;
                default:
                    break;
            }
        }
    }
    TurnTowardVelocity(ms);
    PlayFlyBy();
    return true;
}

void Projectile::TurnTowardVelocity(std::uint32_t ms) {
    Vector3 forward(1.0f, 0.0f, 0.0f);
    forward.Rotate(orientation);
    Quaternion turn;
    turn.FromArc(forward, velocity);
    if (turn == Quaternion::Identity()) return;
    const bool sharp = AmmoTypeAt(ammunition).roundClass == kTopAttackClass &&
                       (attackProfile == kDirectProfile ||
                        (guidancePhase >= kFirstDivePhase && guidancePhase <= kLastDivePhase));
    const float rate = sharp ? kSharpTurnPerMetreMs : kTurnPerMetreMs;
    const float allowed = rate * velocity.Length() * static_cast<float>(ms);
    const float angle = std::max(0.0f, 2.0f * std::acos(std::clamp(turn.w, -1.0f, 1.0f)));
    if (allowed < angle) turn.Power(allowed / angle, false);
    orientation.SetProduct(orientation, turn);
    UpdateBounds();
}

void Projectile::PlayFlyBy() {
    if (!(velocity.Length() > kFlyBySpeed)) return;
    const Camera* camera = ListeningCamera();
    if (camera == nullptr) return;
    // The last move, from the streak's tail to the round.
    const Vector3 head = position;
    const Vector3 tail = StreakTail();
    const Vector3 normal = head - tail;
    const float d = -normal.Dot(camera->eye);
    const bool tailInFront = normal.Dot(tail) + d >= 0.0f;
    const bool headInFront = normal.Dot(head) + d >= 0.0f;
    if (tailInFront == headInFront) return;
    Vector3 nearest;
    Segment(head, tail - head).ClosestPoint(camera->eye, true, nearest);
    if (gBattle != nullptr && gBattle->quiet) return;
    PlaySoundCue(kBulletZipCue, nearest, false, 0, false, kNoExcludedSide);
}

void Projectile::LogFlight() {
    const std::uint32_t now = GameTimeNow();
    if (AgeOf(*this) == 0) return;
    if (gBattleMap != nullptr) {
        const bool overMap = position.x >= 0.0f && position.x < gBattleMap->width && position.y >= 0.0f &&
                             position.y < gBattleMap->height;
        if (!offMapRound && !overMap) return;
        const float height = position.z - gBattleMap->HeightAt(position.x, position.y);
        if (!(height >= 0.0f && height < kHighestLoggedFlight)) return;
    }
    if (lastEventTime != 0 && (now < lastEventTime + kFlightLogMs || position == lastEventPosition)) return;
    lastEventPosition = position;
    lastEventTime = now;
    PostProjectileFlight(*this);
}
