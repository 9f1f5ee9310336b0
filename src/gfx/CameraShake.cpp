#include "gfx/CameraShake.h"

#include <cmath>

#include "gfx/Camera.h"
#include "platform/Environment.h"
#include "platform/Random.h"

namespace {

constexpr float kDegree = 3.1415927f / 180.0f;

}  // namespace

CameraShake::CameraShake()
    : savedEye(0.0f, 0.0f, 0.0f),
      savedDirection(0.0f, 1.0f, 0.0f),
      savedUp(0.0f, 0.0f, 1.0f),
      savedPreviousEye(0.0f, 0.0f, 0.0f) {
    Reset();
    lastStepTime = 0;
    camera = nullptr;
}

void CameraShake::Reset() {
    active = 0;
    amplitude = 0.0f;
    offset = Vector3(0.0f, 0.0f, 0.0f);
    roll = 0.0f;
    pitch = 0.0f;
    yaw = 0.0f;
}

void CameraShake::RaiseAmplitude(float value) {
    if (value > amplitude) amplitude = value;
}

bool CameraShake::Apply(Camera& target, float lowestEyeHeight) {
    if (active == 0 && amplitude == 0.0f) return false;
    if (gEnvironment == nullptr) return false;
    const std::uint32_t now = gEnvironment->GameTime();
    const std::uint32_t elapsed = now - lastStepTime;
    if (elapsed >= kStepMs) {
        std::uint32_t n = elapsed < gEnvironment->FrameStep() ? elapsed : gEnvironment->FrameStep();
        if (n < kStepMs) n = kStepMs;
        while (n >= kStepMs) {
            offset *= kMotionDecay;
            roll *= kMotionDecay;
            pitch *= kMotionDecay;
            yaw *= kMotionDecay;
            if (amplitude > 0.0f) {
                const float a = amplitude < kAmplitudeCap ? amplitude : kAmplitudeCap;
                // One uniform value per kick, drawn in a fixed order.
                const float ux = RandomUniform();
                offset.x += ux * 2.0f * a - a;
                const float uy = RandomUniform();
                offset.y += uy * 2.0f * a - a;
                const float uz = RandomUniform();
                offset.z += uz * 2.0f * a - a;
                const float ur = RandomUniform();
                roll += (ur * 8.0f * kDegree - 4.0f * kDegree) * a;
                const float up = RandomUniform();
                pitch += (0.87f - 2.0f * up) * 8.0f * kDegree * a;
                const float uw = RandomUniform();
                yaw += (uw * 16.0f * kDegree - 8.0f * kDegree) * a;
                amplitude *= kAmplitudeDecay;
            }
            n -= kStepMs;
        }
        lastStepTime = now - n;
    }
    active = (std::fabs(roll) >= kAngleThreshold || std::fabs(pitch) >= kAngleThreshold ||
              std::fabs(yaw) >= kAngleThreshold || offset.LengthSquared() >= kOffsetThresholdSquared)
                 ? 1
                 : 0;
    if (active == 0) {
        if (amplitude < kAmplitudeThreshold) amplitude = 0.0f;
        return false;
    }
    camera = &target;
    savedEye = target.eye;
    savedDirection = target.direction;
    savedUp = target.up;
    savedPreviousEye = target.previousEye;
    target.MoveBy(offset);
    if (target.eye.z < lowestEyeHeight) target.eye.z = lowestEyeHeight;
    target.Rotate(roll, pitch, yaw);
    return true;
}

void CameraShake::Restore() {
    if (camera == nullptr) return;
    camera->eye = savedEye;
    camera->previousEye = savedPreviousEye;
    camera->direction = savedDirection;
    camera->up = savedUp;
    // The frustum was extracted for the shaken view.
    camera->frustumValid = 0;
    camera = nullptr;
}
