#include "gfx/LightSet.h"

#include <GL/gl.h>

#include <algorithm>

#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "platform/Environment.h"

Vector3 gSunDirection = {0.0f, 0.0f, 0.0f};
float gShadowLightFraction = 0.3f;

namespace {

constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

GLenum GlLight(int light) { return static_cast<GLenum>(GL_LIGHT0 + light); }

}  // namespace

LightSet::LightSet() {
    for (auto& colour : colours_) colour[3] = 1.0f;
    count_ = 0;
    on_ = 1;
    Enable(false);
    gShadowLightFraction = 0.3f;
}

int LightSet::LightLimit() { return std::clamp(gMaxLights, 0, kMaxLights); }

void LightSet::SendColour(int light, const float* diffuse, const float* specular) const {
    glLightfv(GlLight(light), GL_DIFFUSE, diffuse);
    glLightfv(GlLight(light), GL_SPECULAR, specular);
}

bool LightSet::Enable(bool on, int count, bool applyPositions) {
    if (on) {
        const int limit = LightLimit();
        if (count > limit) count = limit;
        if (on_ && (count == -1 || count == count_)) return true;
        if (count >= 0) count_ = count;
        glEnable(GL_LIGHTING);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient_);
        for (int i = 0; i < count_; ++i) {
            glEnable(GlLight(i));
            SendColour(i, colours_[i], colours_[i]);
            glLightf(GlLight(i), GL_LINEAR_ATTENUATION, linear_[i]);
            glLightf(GlLight(i), GL_QUADRATIC_ATTENUATION, quadratic_[i]);
            if (applyPositions) ApplyPosition(i);
        }
        for (int i = count_; i < limit; ++i) glDisable(GlLight(i));
        glEnableClientState(GL_NORMAL_ARRAY);
    } else {
        if (!on_) return false;
        glDisable(GL_LIGHTING);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    on_ = wanted_ = on ? 1 : 0;
    return on;
}

void LightSet::Suspend() {
    if (!wanted_) return;
    Enable(false);
    wanted_ = 1;
}

void LightSet::Resume() {
    if (wanted_ && !on_) Enable(true, count_);
}

void LightSet::SetAmbient(float r, float g, float b) {
    ambient_[0] = r;
    ambient_[1] = g;
    ambient_[2] = b;
    ambient_[3] = 1.0f;
    if (on_) glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient_);
}

void LightSet::SetColour(int light, float r, float g, float b) {
    if (!ValidLight(light)) return;
    float* colour = colours_[light];
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = 1.0f;
    if (on_) SendColour(light, colour, colour);
}

void LightSet::SetAttenuation(int light, float linear, float quadratic) {
    if (!ValidLight(light)) return;
    linear_[light] = linear;
    quadratic_[light] = quadratic;
    if (on_) {
        glLightf(GlLight(light), GL_LINEAR_ATTENUATION, linear);
        glLightf(GlLight(light), GL_QUADRATIC_ATTENUATION, quadratic);
    }
}

void LightSet::SetPosition(int light, float x, float y, float z, bool directional) {
    if (!ValidLight(light)) return;
    float* position = positions_[light];
    position[0] = x;
    position[1] = y;
    position[2] = z;
    position[3] = directional ? 0.0f : 1.0f;
    if (on_) ApplyPosition(light);
    if (light == 0) gSunDirection = {x, y, z};
}

void LightSet::ApplyPosition(int light) const {
    if (!ValidLight(light)) return;
    glLightfv(GlLight(light), GL_POSITION, positions_[light]);
}

void LightSet::ReapplyAll() const {
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient_);
    for (int i = 0; i < count_; ++i) SendColour(i, colours_[i], colours_[i]);
}

void LightSet::ReapplyLightColours() const {
    if (!on_) return;
    for (int i = 0; i < count_; ++i) SendColour(i, colours_[i], colours_[i]);
}

void LightSet::BlackOutLights() const {
    if (!on_) return;
    for (int i = 0; i < count_; ++i) SendColour(i, kBlack, kBlack);
}

void LightSet::ScaleDiffuse(float factor) const {
    for (int i = 0; i < count_; ++i) {
        const float diffuse[4] = {colours_[i][0] * factor, colours_[i][1] * factor, colours_[i][2] * factor, 1.0f};
        glLightfv(GlLight(i), GL_DIFFUSE, diffuse);
    }
}

void LightSet::FoldIntoAmbient(int mode, float scale) const {
    const float* c0 = colours_[0];
    const float f = gShadowLightFraction;
    float sent[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (mode == 2) {
        for (int k = 0; k < 3; ++k) sent[k] = c0[k] * scale * (1.0f - f);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sent);
        return;
    }
    const float weight = mode == 1 ? scale * f : scale;
    for (int k = 0; k < 3; ++k) sent[k] = ambient_[k] + c0[k] * weight;
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sent);
    for (int i = 0; i < count_; ++i) SendColour(i, kBlack, kBlack);
}

void LightSet::BeginShadowBasePass() const {
    if (!on_) return;
    ScaleDiffuse(gShadowLightFraction);
    for (int i = 0; i < count_; ++i) glLightfv(GlLight(i), GL_SPECULAR, kBlack);
}

void LightSet::BeginShadowLitPass() const {
    if (!on_) return;
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kBlack);
    ScaleDiffuse(1.0f - gShadowLightFraction);
    for (int i = 0; i < count_; ++i) glLightfv(GlLight(i), GL_SPECULAR, colours_[i]);
}

void LightSet::EndShadowPasses() const {
    if (!on_) return;
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient_);
    for (int i = 0; i < count_; ++i) glLightfv(GlLight(i), GL_DIFFUSE, colours_[i]);
}

float LightSet::ShadowBrightness(float* total) const {
    const float a = (ambient_[0] + ambient_[1] + ambient_[2]) / 3.0f;
    const float l = (colours_[0][0] + colours_[0][1] + colours_[0][2]) / 3.0f;
    const float sum = a + l;
    if (total != nullptr) *total = sum;
    if (sum == 0.0f) return 1.0f;
    return std::min((a + gShadowLightFraction * l) / sum, 1.0f);
}

float SunGlareAngle(const Vector3& viewDirection) {
    const Vector3 away = {-gSunDirection.x, -gSunDirection.y, -gSunDirection.z};
    return viewDirection.AngleTo(away);
}

float SunGlareAngle() {
    const Camera* camera = gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr;
    if (camera == nullptr) return 0.0f;
    return SunGlareAngle(camera->direction);
}
