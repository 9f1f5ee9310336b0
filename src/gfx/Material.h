#pragma once
// The surface description that mesh groups, sprites and quads hand to GL, and
// the cache through which every material reaches it.
//
// The cache (gCurrentMaterial) is a copy of the material GL was last given
// while lighting was on, with the alpha sent alongside its diffuse colour.
// Material::Apply sends only the groups that differ from it. While
// gCurrentMaterialUnknown is set, GL's material state is not known (a new
// context holds GL's own defaults, not gDefaultMaterial), so the next Apply
// with lighting on sends every group. The flag is set at program load, by
// MarkMaterialCacheUnknown (to be called whenever a context is made or made
// again) and when the material last applied is destroyed.
#include <cstdint>

class LightSet;
class Stream;

class Material {
public:
    // Bytes of the stream form: twelve little-endian floats.
    static constexpr std::uint32_t kStreamBytes = 48;

    // The default material's values (white, no specular, shininess 30,
    // opaque). Constant-initialised, so other files' static materials may
    // copy gDefaultMaterial during start-up.
    constexpr Material()
        : ambient{1.0f, 1.0f, 1.0f},
          diffuse{1.0f, 1.0f, 1.0f},
          specular{0.0f, 0.0f, 0.0f},
          shininess(30.0f),
          alpha(1.0f),
          extra(0.0f) {}
    Material(const Material& other);
    Material& operator=(const Material& other);
    // Destroying the material last applied marks the cache unknown.
    ~Material();

    // The 48-byte form: ambient, diffuse and specular red, green, blue,
    // shininess, alpha, extra. Negative specular components become 0,
    // shininess is held to 0..128 and alpha to 0..1. False when the stream
    // held fewer bytes (the missing values read as 0 before the clamps, and
    // so does any NaN).
    bool Read(Stream& stream);
    // The same form written (for the data tools and tests).
    void Write(Stream& stream) const;

    // Sends the material with its alpha multiplied by factor. With lighting
    // on, each of shininess, specular, ambient and diffuse (with the alpha)
    // goes to GL_FRONT when it differs from the cache or the cache is
    // unknown, and the cache becomes this material. With lighting off only
    // glColor4f(1, 1, 1, alpha x factor) is sent and the cache is left
    // alone. Answers the alpha mode the drawing needs: 2 (blended) when the
    // applied alpha is below 1, else 0.
    int Apply(float factor) const;

    // Same values in every field.
    bool SameValues(const Material& other) const;

    float ambient[3];
    float diffuse[3];
    float specular[3];
    float shininess;
    float alpha;
    float extra;  // read and kept; no drawing reads it
};

// White material: ambient and diffuse 1, specular 0, shininess 30, alpha 1.
extern constinit const Material gDefaultMaterial;
// What GL was last sent with lighting on, and the alpha sent with its
// diffuse colour; meaningful only while gCurrentMaterialUnknown is false.
extern Material gCurrentMaterial;
extern float gCurrentMaterialAlpha;
extern bool gCurrentMaterialUnknown;

// glColor4f(1, 1, 1, 1), then gDefaultMaterial applied with factor 1.
void ApplyDefaultMaterial();

// GL's material state is not known any more (a context was made or made
// again, or something changed GL materials directly).
void MarkMaterialCacheUnknown();
// Back to the load state: cache unknown, holding gDefaultMaterial with
// alpha 1, lighting read from GL. For tests and start-up.
void ResetMaterialCache();

// Where Material::Apply learns whether lighting is on: the light set given
// here; with none, the Environment's light set; without an Environment, GL's
// own GL_LIGHTING flag (which the light set keeps in step).
void SetMaterialLightSet(const LightSet* lights);
bool MaterialLightingOn();
