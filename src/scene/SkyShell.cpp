/*
 * Turns a few lengths into spherical caps and streams their vertices to a sink. The cloud layer is
 * sized first, because the dome takes its angles and radius from the finished layer. Geometry is
 * then walked ring by ring from the top, the kind selecting azimuths and texture mapping, while a
 * separate push and pop pair places the result on the map.
 */
#include "scene/SkyShell.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.57079633f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kAzimuthStep = kPi / 8.0f;
// Rings of at most 0.1 degree, never fewer than 5.
constexpr float kLargestRingStep = 0.0017453292f;
constexpr std::int32_t kFewestRings = 5;
constexpr std::int32_t kDomeRings = 6;
constexpr float kDomeOverlap = 1.0005f;
constexpr float kDomeRadiusShare = 0.45f;

struct AzimuthRange {
    std::int32_t first;
    std::int32_t last;
};

// Neighbouring panels share an end index, so north stops at 6 where west starts. East runs to 18
// rather than wrapping to 2, which keeps the loop ascending and s falling steadily.
AzimuthRange AzimuthsOf(std::int32_t kind) {
    switch (kind) {
        case kShellHorizonEast:
            return {14, 18};
        case kShellHorizonNorth:
            return {2, 6};
        case kShellHorizonWest:
            return {6, 10};
        case kShellHorizonSouth:
            return {10, 14};
        default:
            // Index 16 repeats the position of index 0 but with azimuth 2 pi, so the dome's s ends
            // at 1 instead of jumping back to 0.
            return {0, 16};
    }
}

// Relies on the four horizon kinds having consecutive values.
bool IsHorizonKind(std::int32_t kind) { return kind >= kShellHorizonEast && kind <= kShellHorizonSouth; }

// The s of a horizon panel at its first azimuth.
float HorizonStart(std::int32_t kind) {
    // These are offsets from which 2 azimuth / pi is still subtracted. North at index 2 gets 1.5 -
    // 0.5 = 1 and at index 6 gets 0; west runs from 3 to 2.
    switch (kind) {
        case kShellHorizonEast:
            return 3.5f;
        case kShellHorizonNorth:
            return 1.5f;
        case kShellHorizonWest:
            return 4.5f;
        default:
            return 2.5f;
    }
}

void EmitVertex(ShellVertexSink& sink, const SkyShell& shell, std::int32_t kind, float p, std::int32_t ring,
                std::int32_t azimuthIndex) {
    const float polar = static_cast<float>(ring) * shell.ringStep;
    const float azimuth = static_cast<float>(azimuthIndex) * kAzimuthStep;
    const float across = shell.radius * std::sin(polar);
    const float x = across * std::cos(azimuth);
    const float y = across * std::sin(azimuth);
    const float z = shell.radius * std::cos(polar) + shell.centreZ;
    ShellTexCoord(sink, x, y, azimuth, ring, shell.ringCount, p, kind);
    sink.Vertex(x, y, z);
}

void EmitStrip(ShellVertexSink& sink, const SkyShell& shell, std::int32_t kind, float p, std::int32_t ring) {
    const AzimuthRange range = AzimuthsOf(kind);
    sink.BeginStrip();
    for (std::int32_t i = range.first; i <= range.last; ++i) {
        EmitVertex(sink, shell, kind, p, ring - 1, i);
        EmitVertex(sink, shell, kind, p, ring, i);
    }
    sink.End();
}

}  // namespace

void SkyShell::InitLayer(float halfExtent, float reach, float baseLevel, float eyeHeight, float altitude,
                         float earthRadius) {
    const float a = eyeHeight - baseLevel;
    const float c = altitude - baseLevel;
    const float groundRadius = earthRadius + baseLevel;
    radius = groundRadius + c;
    centreZ = -groundRadius;
    capAngle = ShellCapAngle(halfExtent, reach, a, c, radius);
    // Adding 0.99 before truncation rounds up: a cap of 0.01 radians gives 5.73, then 6.72, hence
    // 6 rings.
    ringCount = std::max(kFewestRings, static_cast<std::int32_t>(capAngle / kLargestRingStep + 0.99f));
    ringStep = capAngle / static_cast<float>(ringCount);
}

void SkyShell::InitDome(const SkyShell& layer) {
    ringCount = kDomeRings;
    // The rim's height over z = 0; a rim below that plane gives a negative elevation, taking the
    // dome past the horizontal.
    const float rimHeight = layer.radius * std::cos(layer.capAngle) + layer.centreZ;
    const float rimDistance = layer.radius * std::sin(layer.capAngle);
    ringStep = (kHalfPi - std::atan(rimHeight / rimDistance)) / static_cast<float>(kDomeRings) * kDomeOverlap;
    radius = kDomeRadiusShare * layer.radius;
    centreZ = 0.0f;
    capAngle = 0.0f;
}

float ShellCapAngle(float e, float reach, float a, float c, float R) {
    e = std::max(e, 0.0f);
    reach = std::max(reach, 0.0f);
    a = std::max(a, 0.0f);
    c = std::max(c, a);
    const float D = e + reach;
    const float d = R - std::sqrt(R * R - D * D);
    // Keeps the sphere at or above ground level at distance D, so the line's ground point lies
    // inside it and the larger root is real. D must not exceed R.
    c = std::max(c, d);
    const float A = a * a + reach * reach;
    if (A == 0.0f) return kPi;
    const float k = R - c + a;  // the eye's height in this frame
    const float q = 2.0f * (e * reach - a * k);
    const float C = k * k + e * e - R * R;
    // The line is (e + reach t, k - a t), with t = 0 at the eye and 1 at the ground; the larger
    // root is where it leaves the sphere. With R 5, reach 3 and the rest 0, c becomes 1, k 4 and t
    // 1, giving about 36.9 degrees.
    const float t = (std::sqrt(q * q - 4.0f * A * C) - q) / (2.0f * A);
    const float X = e + reach * t;
    if (X == 0.0f) return kPi;
    return kHalfPi - std::atan2(k - a * t, X);
}

void ShellTexCoord(ShellVertexSink& sink, float x, float y, float azimuth, std::int32_t ring, std::int32_t ringCount,
                   float p, std::int32_t kind) {
    const float k = static_cast<float>(ring);
    const float n = static_cast<float>(ringCount);
    switch (kind) {
        case kShellDome:
            sink.TexCoord(azimuth / kTwoPi, 1.0f - k / n);
            return;
        case kShellHighLayer: {
            const float r = 0.5f * k / n;
            sink.TexCoord(0.5f + r * std::cos(azimuth), 0.5f + r * std::sin(azimuth));
            return;
        }
        case kShellLowLayer:
            sink.TexCoord(x * p, y * p);
            return;
        default:
            sink.TexCoord(HorizonStart(kind) - 2.0f * azimuth / kPi, ring == ringCount ? 0.0f : p);
            return;
    }
}

void BuildShellGeometry(ShellVertexSink& sink, const SkyShell& shell, std::int32_t kind, float p) {
    const std::int32_t n = shell.ringCount;
    // With a single ring there is no ring above the last to join, so such a panel falls through to
    // the fan.
    if (IsHorizonKind(kind) && n >= 2) {
        EmitStrip(sink, shell, kind, p, n);
        return;
    }
    const AzimuthRange range = AzimuthsOf(kind);
    sink.BeginFan();
    // The top has no azimuth of its own; pi puts the dome's s at 0.5, midway round.
    ShellTexCoord(sink, 0.0f, 0.0f, kPi, 0, n, p, kind);
    sink.Vertex(0.0f, 0.0f, shell.centreZ + shell.radius);
    for (std::int32_t i = range.first; i <= range.last; ++i) EmitVertex(sink, shell, kind, p, 1, i);
    sink.End();
    for (std::int32_t ring = 2; ring <= n; ++ring) EmitStrip(sink, shell, kind, p, ring);
}

// Both calls act on the current matrix mode, so it must be the same at the matching pop.
void PushShellTransform(float centreX, float centreY) {
    glPushMatrix();
    glTranslatef(centreX, centreY, 0.0f);
}

void PopShellTransform() { glPopMatrix(); }
