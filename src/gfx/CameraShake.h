#pragma once
// The battle's decaying random jolt of its main camera after blasts. The game
// view applies it just before drawing a frame and takes it back just after,
// so between frames the camera holds its own, unshaken values.
//
// The decay runs in steps of 100 ms of game time: each step scales the offset
// and the angles by 0.75 and, while there is amplitude, kicks them by random
// amounts scaled by the amplitude (at most 3 m), which then decays by 0.8.
#include <cstdint>

#include "platform/Vector3.h"

class Camera;

class CameraShake {
public:
    static constexpr std::uint32_t kStepMs = 100;
    static constexpr float kAmplitudeCap = 3.0f;
    static constexpr float kMotionDecay = 0.75f;
    static constexpr float kAmplitudeDecay = 0.8f;
    // Stop thresholds: each angle (radians of 0.1 degree), the squared offset
    // length (0.002 m squared) and the amplitude.
    static constexpr float kAngleThreshold = 0.1f * 3.1415927f / 180.0f;
    static constexpr float kOffsetThresholdSquared = 4e-6f;
    static constexpr float kAmplitudeThreshold = 0.002f;

    std::uint8_t active;
    // Strength of the next kick in metres; blasts raise it.
    float amplitude;
    Vector3 offset;
    // Angular displacement in the camera's own frame, radians.
    float roll, pitch, yaw;
    // Game time up to which the decay has been computed.
    std::uint32_t lastStepTime;
    // The camera shaken this frame; null when nothing is to be taken back.
    Camera* camera;
    Vector3 savedEye, savedDirection, savedUp, savedPreviousEye;

    // Reset, last step time 0, no camera.
    CameraShake();
    // Inactive; amplitude, offset and angles 0.
    void Reset();
    // amplitude = max(amplitude, value).
    void RaiseAmplitude(float value);

    // Advances the shake to the Environment's game time and, while it is
    // active, displaces the camera (its eye kept at or above lowestEyeHeight);
    // true when the camera was displaced.
    bool Apply(Camera& target, float lowestEyeHeight);
    // Puts a displaced camera back exactly as it was before Apply: eye,
    // previous eye, direction and up are restored as stored values, without
    // the moves' terrain and bounds rules (which would measure the ground
    // with the shaken direction).
    void Restore();
};
