#pragma once
// A damped rotational spring: kicked by impulses, it relaxes back toward no
// rotation. Stepped once a frame with the game clock's frame step (the
// Environment's game-time step), at most 75 ms of it.
#include <cstdint>

#include "gfx/Quaternion.h"

struct AngularSpring {
    Quaternion offset;    // displacement from rest; identity at rest
    Quaternion velocity;  // the turn made in 1000 ms; identity when still
    float stiffness;      // -a / 1000
    float damping;        // (1000 - b) / 1000, applied per millisecond
    std::int32_t subStep; // longest integration step in ms, at least 10

    void Init(float a, float b);
    void Reset();
    // velocity = velocity q, renormalised.
    void Kick(const Quaternion& q);
    // Advances by the frame step in milliseconds.
    void Step(std::uint32_t frameStepMs);
    // Advances by the Environment's frame step (nothing without an
    // Environment).
    void Step();
};
