#pragma once
// The sun's glare: 200 faint lines out of the sun that turn and stretch at
// random, drawn over the lens flare. Their state carries from frame to frame
// and changes only while they are drawn.
#include <cstdint>

constexpr int kGlareRayCount = 200;

struct GlareRays {
    float angle[kGlareRayCount];          // radians
    float angularVelocity[kGlareRayCount];  // radians per ms
    float length[kGlareRayCount];         // length factor, -1 to 1
    float lengthVelocity[kGlareRayCount];   // per ms
};

extern GlareRays gGlareRays;

// Ray i points at i x 2 pi / 200 with a random length factor in -1 .. 1 and
// stands still. Start-up runs it (one draw of the program's generator per
// ray).
void InitGlareRays();

// Drifts every ray by the frame step (two draws a ray) and draws it as a
// line from the sun (sunX, sunY in the 2D pixels set up by the caller) out
// to (length + 1) x 0.078 x viewSize, fading outward to an alpha that grows
// with the clear share v of the flare's samples. Texturing is off meanwhile
// and the vertex array is on afterwards; blending is the caller's.
void DrawGlareRays(float sunX, float sunY, float v, float viewSize);
