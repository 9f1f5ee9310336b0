#include "gfx/Material.h"

#include <GL/gl.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "gfx/LightSet.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Stream.h"

namespace {

// The material whose values the cache was last filled from; its destruction
// makes the cache unknown.
const Material* gLastApplied = nullptr;
const LightSet* gMaterialLights = nullptr;

bool SameRgb(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void CopyValues(Material& to, const Material& from) {
    std::memcpy(to.ambient, from.ambient, sizeof to.ambient);
    std::memcpy(to.diffuse, from.diffuse, sizeof to.diffuse);
    std::memcpy(to.specular, from.specular, sizeof to.specular);
    to.shininess = from.shininess;
    to.alpha = from.alpha;
    to.extra = from.extra;
}

}  // namespace

constinit const Material gDefaultMaterial;
constinit Material gCurrentMaterial;
float gCurrentMaterialAlpha = 1.0f;
bool gCurrentMaterialUnknown = true;

Material::Material(const Material& other) { CopyValues(*this, other); }

Material& Material::operator=(const Material& other) {
    if (this != &other) CopyValues(*this, other);
    return *this;
}

Material::~Material() {
    if (gLastApplied == this) {
        gLastApplied = nullptr;
        gCurrentMaterialUnknown = true;
    }
}

bool Material::Read(Stream& stream) {
    std::uint8_t bytes[kStreamBytes];
    const bool whole = stream.ReadExact(bytes, kStreamBytes);
    float values[12];
    for (int i = 0; i < 12; ++i) {
        const std::uint8_t* b = bytes + 4 * i;
        const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
        values[i] = std::bit_cast<float>(bits);
        // Mesh files come from outside: a NaN would pass the clamps below
        // and reach GL, so it reads as 0 like a missing value.
        if (std::isnan(values[i])) values[i] = 0.0f;
    }
    for (int i = 0; i < 3; ++i) {
        ambient[i] = values[i];
        diffuse[i] = values[3 + i];
        specular[i] = values[6 + i] < 0.0f ? 0.0f : values[6 + i];
    }
    shininess = values[9];
    alpha = values[10];
    extra = values[11];
    ClampFloat(shininess, 0.0f, 128.0f);
    ClampFloat(alpha, 0.0f, 1.0f);
    return whole;
}

void Material::Write(Stream& stream) const {
    for (float value : ambient) stream.WriteFloat(value);
    for (float value : diffuse) stream.WriteFloat(value);
    for (float value : specular) stream.WriteFloat(value);
    stream.WriteFloat(shininess);
    stream.WriteFloat(alpha);
    stream.WriteFloat(extra);
}

bool Material::SameValues(const Material& other) const {
    return SameRgb(ambient, other.ambient) && SameRgb(diffuse, other.diffuse) &&
           SameRgb(specular, other.specular) && shininess == other.shininess && alpha == other.alpha &&
           extra == other.extra;
}

int Material::Apply(float factor) const {
    const float a = alpha * factor;
    if (MaterialLightingOn()) {
        const bool all = gCurrentMaterialUnknown;
        const Material& cached = gCurrentMaterial;
        if (all || shininess != cached.shininess) glMaterialf(GL_FRONT, GL_SHININESS, shininess);
        if (all || !SameRgb(specular, cached.specular)) {
            const GLfloat value[4] = {specular[0], specular[1], specular[2], 1.0f};
            glMaterialfv(GL_FRONT, GL_SPECULAR, value);
        }
        if (all || !SameRgb(ambient, cached.ambient)) {
            const GLfloat value[4] = {ambient[0], ambient[1], ambient[2], 1.0f};
            glMaterialfv(GL_FRONT, GL_AMBIENT, value);
        }
        if (all || a != gCurrentMaterialAlpha || !SameRgb(diffuse, cached.diffuse)) {
            const GLfloat value[4] = {diffuse[0], diffuse[1], diffuse[2], a};
            glMaterialfv(GL_FRONT, GL_DIFFUSE, value);
        }
        if (this != &gCurrentMaterial) gCurrentMaterial = *this;
        gCurrentMaterialAlpha = a;
        gCurrentMaterialUnknown = false;
        gLastApplied = this;
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, a);
    }
    return a < 1.0f ? 2 : 0;
}

void ApplyDefaultMaterial() {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gDefaultMaterial.Apply(1.0f);
}

void MarkMaterialCacheUnknown() { gCurrentMaterialUnknown = true; }

void ResetMaterialCache() {
    gCurrentMaterial = gDefaultMaterial;
    gCurrentMaterialAlpha = 1.0f;
    gCurrentMaterialUnknown = true;
    gLastApplied = nullptr;
    gMaterialLights = nullptr;
}

void SetMaterialLightSet(const LightSet* lights) { gMaterialLights = lights; }

bool MaterialLightingOn() {
    if (gMaterialLights != nullptr) return gMaterialLights->On();
    if (gEnvironment != nullptr) return gEnvironment->Lights().On();
    return glIsEnabled(GL_LIGHTING) == GL_TRUE;
}
