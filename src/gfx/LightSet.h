#pragma once
// The program's one record of fixed-function GL lighting: whether lighting is
// on, how many lights are in use, the ambient colour and each light's colour,
// position and attenuation. Every lighting change goes through it, so that
// lighting can be switched off for a while (2D drawing, the shadow depth pass,
// the sky) and restored exactly, and so that shadowed passes can re-weight the
// lights without losing their colours.
//
// Light 0 is the sun or the moon; its position is also the sun direction
// (gSunDirection). Light i is GL_LIGHT0 + i, below the light limit
// min(kMaxLights, gMaxLights). Setters store the value and send it at once
// while lighting is on; otherwise the next Enable sends it.
#include <cstdint>

#include "platform/Vector3.h"

// The x, y, z last given to light 0's position (not normalised).
extern Vector3 gSunDirection;
// The share of a light's strength that still reaches shadowed surfaces; 0.3
// from the LightSet constructor.
extern float gShadowLightFraction;

class LightSet {
public:
    static constexpr int kMaxLights = 32;

    // Count 0, attenuations 0, and GL lighting and the normal array really
    // switched off (both flags false); gShadowLightFraction = 0.3.
    LightSet();

    // min(kMaxLights, gMaxLights).
    static int LightLimit();

    // Switching on: a count above the limit is held to it; already on with
    // count -1 or the same count does nothing; a count >= 0 is stored;
    // lighting and lights 0 .. count - 1 are enabled with their colours and
    // attenuations (and positions when applyPositions), the lights from count
    // up to the limit disabled, the normal array enabled. Switching off: only
    // when on, lighting and the normal array off. Answers the new on flag.
    bool Enable(bool on, int count = -1, bool applyPositions = false);
    // Lighting off for a while, remembering that it was wanted.
    void Suspend();
    // Back on with the same lights after Suspend.
    void Resume();

    void SetAmbient(float r, float g, float b);
    // Diffuse and specular colour of a light. Lights outside 0 .. limit - 1
    // are ignored, as by every per-light setter.
    void SetColour(int light, float r, float g, float b);
    void SetAttenuation(int light, float linear, float quadratic);
    // w = 0 when directional, else 1. Light 0 also sets gSunDirection.
    void SetPosition(int light, float x, float y, float z, bool directional);
    // glLightfv(GL_POSITION) with the stored position, under the modelview in
    // force.
    void ApplyPosition(int light) const;

    // Re-weighting for drawing passes.
    void ReapplyAll() const;
    void ReapplyLightColours() const;
    void BlackOutLights() const;
    void ScaleDiffuse(float factor) const;
    // Light 0's colour folded into the ambient term: mode 0 ambient + c0 x
    // scale, lights black; mode 1 ambient + c0 x scale x fraction, lights
    // black; mode 2 ambient c0 x scale x (1 - fraction), lights untouched.
    void FoldIntoAmbient(int mode, float scale) const;
    void BeginShadowBasePass() const;
    void BeginShadowLitPass() const;
    void EndShadowPasses() const;

    // How bright a shadowed surface is relative to a lit one:
    // (A + fraction x L) / (A + L) from the means A of the ambient and L of
    // light 0's colour, at most 1 (1 for a zero sum); total gets A + L.
    float ShadowBrightness(float* total = nullptr) const;

    bool On() const { return on_ != 0; }
    bool Wanted() const { return wanted_ != 0; }
    int Count() const { return count_; }
    const float* Ambient() const { return ambient_; }
    const float* Colour(int light) const { return colours_[light]; }
    const float* Position(int light) const { return positions_[light]; }
    float LinearAttenuation(int light) const { return linear_[light]; }
    float QuadraticAttenuation(int light) const { return quadratic_[light]; }

private:
    static bool ValidLight(int light) { return light >= 0 && light < LightLimit(); }
    void SendColour(int light, const float* diffuse, const float* specular) const;

    std::uint8_t wanted_ = 0;
    std::uint8_t on_ = 0;
    std::int32_t count_ = 0;
    float ambient_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float colours_[kMaxLights][4] = {};
    float positions_[kMaxLights][4] = {};
    float linear_[kMaxLights] = {};
    float quadratic_[kMaxLights] = {};
};

// The angle between the view direction and the direction pointing away from
// the sun (-gSunDirection): pi looking straight into the sun, 0 looking
// straight away from it.
float SunGlareAngle(const Vector3& viewDirection);
// The same for the view direction of the Environment's current camera; 0
// when there is no current camera.
float SunGlareAngle();
