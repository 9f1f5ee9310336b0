#pragma once
// The motion state of an animated figure: its mode (idle, moving to a point
// in gait steps, turning, moving by a clip's root motion, a timed
// transition), the targets and timing of that mode, the display tilt blend
// and the base pose saved while the display pose is applied.
//
// Record (little-endian, 1 to 120 bytes):
//   one byte of bits, most significant first: mode (3), has-tilt (tiltTo
//   not 0), poseSaved, offGround, arriving, turningInStep;
//   with has-tilt: f32 bodyLength, tiltFrom, tiltTo, liftFrom, liftTo, i32
//   tiltStartTime, tiltEndTime (28 bytes);
//   with a mode: f32 startHeading, turnAngle, turnRate, progressRate,
//   segmentStart x y z, segmentEnd x y z (40 bytes);
//   in mode 1: u8 finalStride, i8 halfStepsPerStep, i8 halfStepsLeft, u32
//   halfStepDuration, halfStepRemaining, f32 requestedSpeed, strideSpeed,
//   slope, targetHeading, moveTarget x y z, finalTarget x y z (51 bytes).
//
// The record comes in saved battles, turn files and the peer's soldier
// state events, so Read trusts nothing: a record that is cut short, names a
// mode above 4, holds any value that is not finite, or in mode 1 has other
// than 2 half steps per step or half steps left outside 0 to 2 is refused
// whole and changes nothing (a crafted step count kept the stepping loop
// from ever ending). The saved base pose is not part of the record, so the
// pose-saved bit is cleared on reading.
#include <cstdint>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

class Stream;

struct FigureMotion {
    enum Mode : std::int32_t { kIdle = 0, kMoveTo = 1, kTurn = 2, kRootMotionClip = 3, kTransition = 4 };
    static constexpr std::uint32_t kMaxRecordBytes = 120;

    void Write(Stream& stream) const;
    bool Read(Stream& stream);

    // ---- moving to a point ----
    std::int32_t halfStepsPerStep = 2;
    std::int32_t halfStepsLeft = 0;
    std::uint32_t halfStepDuration = 0;   // ms
    std::uint32_t halfStepRemaining = 0;  // ms left in the current half step
    Vector3 moveTarget{0.0f, 0.0f, 0.0f};   // pulled back for an arrival clip
    Vector3 finalTarget{0.0f, 0.0f, 0.0f};  // the move's requested end point
    bool finalStride = false;               // the current step ends on moveTarget
    bool arriving = false;                  // the arrival clip runs as mode 3
    bool turningInStep = false;             // the half step also turns the heading
    float requestedSpeed = 0.0f;
    float strideSpeed = 0.0f;
    float slope = 0.0f;                     // -1 downhill clip .. 1 uphill clip
    float targetHeading = 0.0f;

    // ---- every mode ----
    float startHeading = 0.0f;
    float turnAngle = 0.0f;
    float turnRate = 0.0f;      // rad/ms; in mode 1 the final turn on arrival
    float progressRate = 0.0f;  // 1 / clip length; in mode 1 the climb pitch
    std::int32_t mode = kIdle;
    Vector3 segmentStart{0.0f, 0.0f, 0.0f};
    Vector3 segmentEnd{0.0f, 0.0f, 0.0f};
    bool offGround = false;     // straight lines, the terrain ignored

    // ---- display pose ----
    bool poseSaved = false;
    std::int32_t tiltStartTime = 0;
    float tiltFrom = 0.0f;
    float tiltTo = 0.0f;
    float liftFrom = 0.0f;
    float liftTo = 0.0f;
    std::int32_t tiltEndTime = 0;
    float bodyLength = 0.0f;
    Quaternion savedOrientation = Quaternion::Identity();
    Vector3 savedPosition{0.0f, 0.0f, 0.0f};
};
