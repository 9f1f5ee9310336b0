// The tables of an explosion's presentation and the helpers that read them:
// the sounds by charge weight, the ground dust classes and the fireball's
// life. The random draws come in a fixed number and order (the spread factor
// draws two).
#include "combat/ExplosionPresentation.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "platform/Random.h"

// The weight ranges overlap so that a charge can have several candidates: 1 kg matches cues 79 to
// 82. Below 0.005 kg there are none.
const ExplosionSound kExplosionSounds[kExplosionSoundCount] = {
    {74, 0.005f, 0.12f}, {75, 0.1f, 0.27f},  {76, 0.22f, 0.37f}, {77, 0.25f, 0.6f},  {78, 0.37f, 0.75f},
    {79, 0.38f, 1.2f},   {80, 0.7f, 1.5f},   {81, 0.8f, 1.6f},   {82, 0.9f, 2.6f},   {83, 1.7f, 2.75f},
    {84, 2.7f, 4.8f},    {85, 2.8f, 7.5f},   {86, 4.8f, 20.1f},  {87, 20.0f, 60.1f}, {88, 60.0f, 1e24f},
};

const GroundDustClass kGroundDust[kGroundDustClassCount] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.5f, 0.5f, 2.0e-6f, 0.25f, 0.5f},
    {1.0f, 0.7f, 5.0e-6f, 0.5f, 1.3f},
    {1.33f, 0.9f, 1.0e-5f, 1.0f, 2.0f},
};

const GroundDustClass& GroundDustOfKind(std::int32_t kind) {
    // Row 0 is all zeros, so an unknown kind raises no dust.
    return kGroundDust[kind >= 0 && kind < kGroundDustClassCount ? kind : 0];
}

namespace {

constexpr std::int32_t kDefaultDustClass = 2;
constexpr float kLargestFireball = 195.0f;
constexpr float kDraw = 32767.0f;

}  // namespace


float RandomSpreadFactor(float spread) {
    const int r = RandomDraw();
    // With spread 0.5 a draw of 16384 gives about 1.25, or 0.8 when inverted.
    float k = 1.0f + static_cast<float>(r) * spread / kDraw;
    const int parity = RandomDraw();
    if (parity % 2 == 0) k = 1.0f / k;
    return k;
}

std::int32_t GroundDustClassAt(const Vector3& point) {
    constexpr std::int32_t kBlastSurface = 2;
    const std::int32_t c = gBattle != nullptr ? gBattle->GroundTypeAt(point, kBlastSurface) : kDefaultDustClass;
    // Clamps to the nearest class, so 9 becomes 3, whereas GroundDustOfKind would take it as 0.
    return std::clamp(c, 0, kGroundDustClassCount - 1);
}

// The array's size is not checked; the present table yields at most four cues for one weight. The
// count may be 0.
void ExplosionSoundCandidates(float chargeWeight, std::int32_t* cues, std::int32_t& count) {
    count = 0;
    for (const ExplosionSound& row : kExplosionSounds) {
        if (chargeWeight >= row.lightest && chargeWeight <= row.heaviest) cues[count++] = row.cue;
    }
}

float AirBurstDustFactor(float height) {
    // The offset keeps the base of the power above zero. A height of 10 m gives about 0.54.
    const float h = std::max(height, 0.0f) + 1.3542f;
    return std::pow(h, -0.2939f) * 1.0932f;
}

std::int32_t ExplosionFlashLife(float size) {
    // The parabola peaks near 200.7, so the cap keeps life rising with size: 10 gives 585 ms, 195
    // and above 3149 ms.
    const float b = std::min(size, kLargestFireball);
    return static_cast<std::int32_t>(b * (b * -0.07055f + 28.32f) + 309.8f);
}
