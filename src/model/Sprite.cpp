/*
 * Draws a world object as one textured quad in immediate mode and builds the frame tables that
 * animated sprites point into. SetUp fixes the shape; the setters may then change texture, colour,
 * place or size, and a new size or base point refreshes the bounds sphere. Draw takes its geometry
 * from QuadCorners and QuadTextureCoordinates, then brackets the drawing with BeginDrawState and
 * EndDrawState, because it changes GL state that other drawing shares. Textures come from the
 * Environment's cache, so without an Environment none is loaded.
 */
#include "model/Sprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "gfx/TextureCache.h"
#include "platform/Environment.h"

namespace {

constexpr float kRadiansPerDegree = 0.0174533f;
// Below this squared length a direction counts as none.
constexpr float kTinySquared = 1e-12f;

// Loads a texture through the Environment's cache, clamped to the edge,
// reduced only when allowed; the record is left empty without one.
void LoadClamped(TextureRef& ref, const std::string& name, int kind, bool allowReduction) {
    if (gEnvironment == nullptr) return;
    TextureCache& cache = gEnvironment->Textures();
    if (ref.texture != 0) ref.Release(cache);
    const bool reduce = cache.ReduceTextures();
    // The reduction switch belongs to the whole cache, so it is turned off for this one load and
    // then put back to the value it had, which may itself have been off.
    if (!allowReduction) cache.SetReduceTextures(false);
    ref.texture = cache.Texture(name, kind, kWrapClampToEdge, kWrapClampToEdge, 0.0f, &ref.alphaMode, &ref.width,
                                &ref.height);
    cache.SetReduceTextures(reduce);
}

void ReleaseRef(TextureRef& ref) {
    if (gEnvironment != nullptr) {
        ref.Release(gEnvironment->Textures());
    } else {
        ref = TextureRef{};
    }
}

}  // namespace

// ---- frame tables ----

std::string FrameTextureName(const std::string& baseName, int i, int count) {
    // Frame 7 of 12 with base "smoke" gives "smoke007", kept at table index 6; a single frame gets
    // no digits.
    if (count == 1) return baseName;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", i);
    return baseName + digits;
}

void BuildFrameTable(FrameTable& table, const std::string& baseName, int count, int kind) {
    ReleaseFrameTable(table);
    for (int i = 1; i <= count; ++i) {
        auto* ref = new TextureRef;
        LoadClamped(*ref, FrameTextureName(baseName, i, count), kind, true);
        table.push_back(ref);
    }
}

// The table owns its records through raw pointers, so a sprite still pointing at one is left
// dangling once this returns.
void ReleaseFrameTable(FrameTable& table) {
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (*it != nullptr) ReleaseRef(**it);
        delete *it;
    }
    table.clear();
    table.shrink_to_fit();
}

// ---- sprite ----

Sprite::Sprite() {
    material.ambient[0] = material.ambient[1] = material.ambient[2] = 1.0f;
    material.diffuse[0] = material.diffuse[1] = material.diffuse[2] = 1.0f;
    material.specular[0] = material.specular[1] = material.specular[2] = 0.0f;
    material.shininess = 30.0f;
    material.alpha = 1.0f;
}

Sprite::Sprite(std::int32_t mode, float width, float height, const std::string& textureName, const Vector3* upAxis,
               bool mirror, bool add)
    : Sprite() {
    SetUp(mode, width, height, textureName, upAxis, mirror, add);
}

Sprite::~Sprite() { ReleaseRef(texture); }

void Sprite::SetUp(std::int32_t mode, float width, float height, const std::string& textureName,
                   const Vector3* upAxis, bool mirror, bool add) {
    facingMode = mode;
    mirrored = mirror;
    additive = add;
    hasColour = false;
    axis = upAxis != nullptr ? *upAxis : Vector3(0.0f, 0.0f, 1.0f);
    halfWidth = width * 0.5f;
    halfHeight = height * 0.5f;
    SizeBounds();
    if (!textureName.empty()) SetTexture(textureName, kTextureGeneratedMipmaps, false);
}

void Sprite::SizeBounds() {
    boundsOffset = Vector3(0.0f, 0.0f, 0.0f);
    // Half the diagonal encloses the quad whichever way it turns: a 6 by 8 quad has half sizes 3
    // and 4 and radius 5.
    bounds.radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
    UpdateBounds();
}

void Sprite::SetTexture(const std::string& name, int kind, bool blendAsAlphaTest) {
    ReleaseRef(texture);
    LoadClamped(texture, name, kind, AllowsTextureReduction());
    if (blendAsAlphaTest && texture.alphaMode == 2) texture.alphaMode = 1;
}

// While Sprite's own constructor runs, C++ calls this version even for a subclass that overrides
// it; an override counts in SetUp or SetTexture calls made after the Sprite part is built.
bool Sprite::AllowsTextureReduction() { return true; }

void Sprite::LoadTexture(TextureRef& ref, const std::string& name, int kind, bool allowReduction) {
    LoadClamped(ref, name, kind, allowReduction);
}

void Sprite::SetBrightness(float b) {
    if (b >= 1.0f) {
        hasColour = false;
        return;
    }
    b = std::max(b, 0.0f);
    hasColour = true;
    colour = Vector3(b, b, b);
}

void Sprite::SetColour(const Vector3& c) {
    hasColour = !(c.x == 1.0f && c.y == 1.0f && c.z == 1.0f);
    colour = c;
}

// Needs axis and halfHeight set first: with p at height 0, axis z and height 4 the centre goes to
// height 2. A later resize keeps the centre, so the bottom edge then leaves p.
void Sprite::SetBasePoint(const Vector3& p) {
    const float length = axis.Length();
    position = length > 0.0f ? p + axis * (halfHeight / length) : p;
    UpdateBounds();
}

// size is the full width wanted, taken unclamped when there is no camera. At distance 100 a size
// of 1 spans about 0.57 degrees; with a minimum of 1 degree it grows to 100 x tan(1 degree), about
// 1.75. The angle is measured from the current camera even during the shadow depth pass.
void Sprite::ClampAngularSize(float size, float minDegrees, float maxDegrees) {
    const Camera* camera = gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr;
    if (camera != nullptr) {
        const float d = (camera->eye - position).Length();
        const float a = std::atan2(size, d);
        const float lowest = minDegrees * kRadiansPerDegree;
        const float highest = maxDegrees * kRadiansPerDegree;
        if (a < lowest) {
            size = d * std::tan(lowest);
        } else if (a > highest) {
            size = d * std::tan(highest);
        }
    }
    // A sprite without width keeps a square.
    const float aspect = halfWidth > 0.0f ? halfHeight / halfWidth : 1.0f;
    halfWidth = size * 0.5f;
    halfHeight = size * 0.5f * aspect;
    SizeBounds();
}

void Sprite::QuadCorners(const Vector3& eye, const Vector3& viewDirection, Vector3 corners[4],
                         Vector3& normal) const {
    Vector3 n;
    switch (facingMode) {
        case 0: n = -viewDirection; break;
        case 1: n = eye - position; break;
        case 2: n = position - eye; break;
        // Only the turned +x is used; up still comes from axis, so a roll about the normal does
        // not show.
        default: n = Vector3(1.0f, 0.0f, 0.0f); n.Rotate(orientation); break;
    }
    Vector3 side;
    Vector3 up;
    if (facingMode == 2) {
        up = axis.LengthSquared() > kTinySquared ? axis.Normalized() : Vector3(0.0f, 0.0f, 1.0f);
        // With the eye at (10, 0, 0), the sprite at the origin and axis z, n is (-10, 0, 0) and
        // side becomes (0, -1, 0). Mode 1 gets the same side from its opposite n and the swapped
        // cross product, so the corner order agrees between the modes.
        side = up.Cross(n);
        if (side.LengthSquared() > kTinySquared) {
            side.Normalize();
        } else {
            side.AnyPerpendicular(up);
        }
        // Rebuilt from side and up so that the normal is perpendicular to the axis: an eye far
        // above or below does not tilt the quad.
        n = side.Cross(up);
    } else {
        if (n.LengthSquared() > kTinySquared) {
            n.Normalize();
        } else {
            n = Vector3(1.0f, 0.0f, 0.0f);
        }
        side = n.Cross(axis);
        // Seen along its axis (a standing sprite from straight above) the quad
        // takes any side across the view rather than a zero one.
        if (side.LengthSquared() > kTinySquared) {
            side.Normalize();
        } else {
            side.AnyPerpendicular(n);
        }
        up = side.Cross(n);
    }
    const Vector3 s = side * halfWidth;
    const Vector3 u = up * halfHeight;
    corners[0] = position - s - u;
    corners[1] = position - s + u;
    corners[2] = position + s + u;
    corners[3] = position + s - u;
    normal = n;
}

void Sprite::QuadTextureCoordinates(float coordinates[4][2]) const {
    // Seen from the eye in modes 0 to 2, side points left, so the corners run right bottom, right
    // top, left top, left bottom, counter-clockwise. The plain set therefore puts 1 at the right
    // edge.
    static const float kPlain[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    static const float kMirrored[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float(*from)[2] = mirrored ? kMirrored : kPlain;
    for (int i = 0; i < 4; ++i) {
        coordinates[i][0] = from[i][0];
        coordinates[i][1] = from[i][1];
    }
}

int Sprite::BeginDrawState(float opacity) {
    if (additive) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int alphaMode = material.Apply(opacity);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    alphaMode = std::max(alphaMode, static_cast<int>(texture.alphaMode));
    BeginAlphaMode(alphaMode);
    // With material lighting on, the colour carries alpha 1 and the opacity is left to
    // material.Apply above; without it the colour itself has to carry the opacity.
    if (hasColour) glColor4f(colour.x, colour.y, colour.z, MaterialLightingOn() ? 1.0f : opacity);
    return alphaMode;
}

void Sprite::EndDrawState(int alphaMode) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    EndAlphaMode(alphaMode);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Sprite::Draw(float opacity) {
    const Camera* camera = ActiveCamera();
    if (camera == nullptr) return;
    Vector3 corners[4];
    Vector3 normal;
    QuadCorners(camera->eye, camera->direction, corners, normal);
    float coordinates[4][2];
    QuadTextureCoordinates(coordinates);
    const auto quad = [&] {
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2f(coordinates[i][0], coordinates[i][1]);
            glVertex3f(corners[i].x, corners[i].y, corners[i].z);
        }
        glEnd();
    };

    const int alphaMode = BeginDrawState(opacity);
    glNormal3f(normal.x, normal.y, normal.z);
    LightSet* lights = gEnvironment != nullptr ? &gEnvironment->Lights() : nullptr;
    const bool lit = lights != nullptr && MaterialLightingOn();
    const bool shadowed = gShadowPassMode == 2 && gEnvironment != nullptr;
    // Sprites are lit without direction: the sun goes into the ambient.
    if (lit) lights->FoldIntoAmbient(shadowed ? 1 : 0, 1.0f);
    // A mode 3 quad does not turn to the viewer, so its back may be the side seen. The cull mode
    // in force is read first and put back after drawing.
    const bool cullOff = facingMode == 3 || gShadowPassMode == 1;
    const int cull = cullOff ? CurrentCullMode() : 0;
    if (cullOff) SetCullMode(0);
    quad();
    // In pass mode 2 the quad goes out a second time inside the shadowed bracket, with its own
    // light folding. ReapplyAll ends the folding on both paths, so that it does not carry over to
    // objects drawn next.
    if (shadowed) {
        gEnvironment->Shadows().BeginShadowedDraw();
        if (lit) lights->FoldIntoAmbient(2, 1.0f);
        quad();
        if (lit) lights->ReapplyAll();
        gEnvironment->Shadows().EndShadowedDraw();
    } else if (lit) {
        lights->ReapplyAll();
    }
    if (cullOff) SetCullMode(cull);
    EndDrawState(alphaMode);
    if (gShadowPassMode != 1) drawn = true;
}
