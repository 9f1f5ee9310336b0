/*
 * Moves and draws a sprite that exists only within a window of game time. The constructor and
 * SetTimestamp set that window, and Advance, Draw and Obscuration each test it against the current
 * clock before doing anything. Advance changes velocity, position and orientation in that order,
 * then lets OnAdvance decide the answer.
 */
#include "model/PuffSprite.h"

#include <algorithm>
#include <cmath>

#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "platform/Environment.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kSpinQuantumMs = 100;
constexpr std::int32_t kNearerSteps = 20;

bool RandomMirror() { return RandomDraw() % 2 == 1; }

// A draw of 0 gives -1 and a draw of 32767 gives 1.
float RandomSigned() { return static_cast<float>(RandomDraw()) * 2.0f / 32767.0f - 1.0f; }

std::uint32_t GameNow() { return gEnvironment != nullptr ? gEnvironment->GameTime() : 0; }

}  // namespace

PuffSprite::PuffSprite(std::int32_t mode, float width, float height, const FrameTable* frameTable, bool add,
                       std::int32_t lifeLength, float obscurityPerArea, float dragArgument, float fallArgument,
                       std::int32_t startOffset)
    : AnimatedSprite(mode, width, height, frameTable, lifeLength, startOffset, false, nullptr, RandomMirror(), add),
      drag(dragArgument * kDragScale),
      fallRate(fallArgument * kFallScale),
      obscurity(obscurityPerArea) {
    // Created at 10000 with an offset of 200 and a length of 1500, the puff lives from 10200 up to
    // but not including 11700.
    lifeStart = createdTime + startOffset;
    lifeEnd = lifeStart + lifeLength;
    RandomizeAxis();
}

void PuffSprite::RandomizeAxis() {
    // One draw per statement, in the order z, y, x.
    axis.z = RandomSigned();
    axis.y = RandomSigned();
    axis.x = RandomSigned();
}

bool PuffSprite::AliveAt(std::uint32_t now) const {
    return now >= static_cast<std::uint32_t>(lifeStart) && now < static_cast<std::uint32_t>(lifeEnd);
}

bool PuffSprite::Advance(std::int32_t ms) {
    if (!AliveAt(GameNow())) return false;
    // A step of 0 or less moves nothing, but OnAdvance still runs.
    if (ms > 0) {
        const float step = static_cast<float>(ms);
        if (drag != 0.0f) {
            const float speed = velocity.Length();
            if (speed > 0.0f) {
                // At speed 10 with drag 0.00001, a step of 100 ms gives 10 - 0.00001 x 100 x 100 =
                // 9.9. The floor of 0 keeps a long step from reversing the motion.
                const float slowed = std::max(0.0f, speed - drag * step * speed * speed);
                velocity *= slowed / speed;
            }
        }
        velocity.z -= step * fallRate;
        // Velocity is per second, hence the division; it already includes this step's drag and
        // fall.
        position += velocity * (step / 1000.0f);
        if (spin != Quaternion::Identity()) {
            std::int32_t left = ms;
            // The spin is the turn per 100 ms: a step of 250 applies it twice and then half of it
            // through the slerp. A step of exactly 100 skips the loop and gets the full turn from
            // the slerp.
            while (left > kSpinQuantumMs) {
                orientation = orientation * spin;
                left -= kSpinQuantumMs;
            }
            Quaternion part;
            part.Slerp(Quaternion::Identity(), spin, static_cast<float>(left) / kSpinQuantumMs);
            orientation = orientation * part;
            orientation.Normalize();
        }
        UpdateBounds();
    }
    return OnAdvance(ms);
}

bool PuffSprite::OnAdvance(std::int32_t /*ms*/) { return true; }

float PuffSprite::Obscuration() {
    return AliveAt(GameNow()) ? obscurity * opacityFactor * halfWidth * halfHeight : 0.0f;
}

void PuffSprite::Draw(float opacity) {
    if (!AliveAt(GameNow())) return;
    LightSet* lights = gEnvironment != nullptr ? &gEnvironment->Lights() : nullptr;
    if (lights != nullptr) lights->Suspend();
    // The offset is shifted relative to the current one and shifted back after the draw, just as
    // Suspend is matched by Resume.
    SetPolygonOffset(gPolygonOffset - kNearerSteps);
    AnimatedSprite::Draw(opacity * opacityFactor);
    SetPolygonOffset(gPolygonOffset + kNearerSteps);
    if (lights != nullptr) lights->Resume();
}

void PuffSprite::SetTimestamp(std::int32_t ms) {
    // The shift is measured from the old createdTime, so it must be taken before the base class
    // handles the new time.
    const std::int32_t shift = ms - createdTime;
    lifeStart += shift;
    lifeEnd += shift;
    AnimatedSprite::SetTimestamp(ms);
}
