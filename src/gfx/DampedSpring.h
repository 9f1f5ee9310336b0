#pragma once
// A one-dimensional damped spring, the counterpart of AngularSpring,
// disturbed by writing its velocity or position. Stepped once a frame with
// the game clock's frame step, at most 75 ms of it.
#include <cstdint>

struct DampedSpring {
    float position;   // displacement from rest
    float velocity;   // displacement per 1000 ms
    float stiffness;  // -a / 1000
    float damping;    // (1000 - b) / 1000 per millisecond

    void Init(float a, float b);
    void Reset();
    void Step(std::uint32_t frameStepMs);
    // Advances by the Environment's frame step (nothing without an
    // Environment).
    void Step();
};
