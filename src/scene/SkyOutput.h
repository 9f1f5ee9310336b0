#pragma once
// What the sky sends to GL, behind one small interface: its textures, the
// display lists of its shells, the state around its drawing, the ground
// plane's quad, the horizon's depth-only pass and the sun's light. The sky
// draws through the GL form unless a test installs a recorder, so that what
// the sky loads, compiles and draws in which order and colour can be
// checked without a GL context.
#include <cstdint>
#include <string>

#include <vector>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

class Camera;
class Sprite;
struct SkyShell;
struct TextureRef;

// One point of a star or planet list: where, its colour (used when the
// list is coloured) and its size (used when the list sizes each point).
struct SkyPoint {
    Vector3 position;
    float colour[3] = {1.0f, 1.0f, 1.0f};
    float size = 1.0f;
};
// A list of points: the planets (smoothed and blended, each point coloured
// and sized), a faint list (size 1, each point coloured) or a bright list
// (each point sized, the colour left to the drawing).
struct SkyPointList {
    enum Kind : std::int32_t { kPlanets = 0, kFaint = 1, kBright = 2 };
    Kind kind = kFaint;
    std::vector<SkyPoint> points;
};

class SkyOutput {
public:
    virtual ~SkyOutput() = default;

    // ---- textures and lists ----
    // Releases what the slot holds, then loads the named texture (without
    // ".bmp") through the Environment's texture cache with the upload mode
    // and wrap modes of "gfx/TextureCache.h"; nothing without one.
    virtual void LoadTexture(TextureRef& slot, const std::string& name, int mipMode, int wrapS, int wrapT);
    virtual void ReleaseTexture(TextureRef& slot);
    // The Environment's lens-flare textures loaded (true) or released.
    virtual void LoadLensFlares(bool load);
    // A new display list holding the shell of the kind with parameter p in
    // its frame about the map centre (cx, cy), the texture bound and, with
    // alphaStates, the texture's alpha mode switched on around it. 0 when no
    // list could be made.
    virtual std::uint32_t CompileShell(const SkyShell& shell, std::int32_t kind, float p, const TextureRef& texture,
                                       bool alphaStates, float cx, float cy);
    virtual void CallList(std::uint32_t list);
    virtual void DeleteList(std::uint32_t list);

    // ---- drawing ----
    // Lighting suspended, the texture-coordinate array off, face culling
    // off and depth writes off; EndSkyDraw switches each back (culling to
    // back faces) and draws white again.
    virtual void BeginSkyDraw();
    virtual void EndSkyDraw();
    // Camera::ApplyProjection.
    virtual void ApplyCamera(Camera& camera, bool force);
    // The Environment's current camera (null without one).
    virtual Camera* CurrentCamera() const;
    virtual void SetColour(float r, float g, float b);
    // The texture matrix pushed, loaded with a translation by (u, v), and
    // popped.
    virtual void PushTextureMatrix();
    virtual void SetTextureOffset(float u, float v);
    virtual void PopTextureMatrix();
    // One quad at height z from -half to +half in x and y, textured 81
    // times across, through the quad batch, with back faces culled and
    // depth writes off around it.
    virtual void DrawGroundQuad(const TextureRef& texture, float z, float half);
    // Colour writes, the texture-coordinate array and culling off; and on
    // again (culling to back faces).
    virtual void BeginDepthOnly();
    virtual void EndDepthOnly();

    // ---- the bodies ----
    // The sprite's texture by name (blended as its alpha says).
    virtual void LoadSpriteTexture(Sprite& sprite, const std::string& name);
    // The moon drawn with the texture-coordinate array on: with normal
    // blending, or added onto the sky (source alpha, one).
    virtual void DrawMoon(Sprite& moon, float opacity, bool additive);
    // A display list of the points; 0 when none could be made.
    virtual std::uint32_t CompilePoints(const SkyPointList& list);
    // Around the star lists: texturing off and the modelview turned by q;
    // and back.
    virtual void BeginStars(const Quaternion& q);
    virtual void EndStars();
    virtual void SetColourAlpha(float r, float g, float b, float a);
    // Point smoothing and blending on or off.
    virtual void SetPointSmoothing(bool on);
    // The sun's window position (the lens flare's anchor) and a source of
    // the flare, both under the current matrices.
    virtual void SetFlareAnchor(const Vector3& point);
    virtual void AddFlareSource(const Vector3& point);

    // ---- light ----
    // Whether the depth-clamp extension is there (the sun's light is
    // raised less near the horizon with it).
    virtual bool HasDepthClamp() const;
    // Light `light`'s position (w 0 when directional), colour (diffuse and
    // specular), attenuation; the ambient; lighting on with count lights.
    virtual void SetLightPosition(int light, const Vector3& position, bool directional);
    virtual void SetLightColour(int light, float r, float g, float b);
    virtual void SetLightAttenuation(int light, float linear, float quadratic);
    virtual void SetAmbient(float r, float g, float b);
    virtual void EnableLights(int count);
};

// The GL form, which the sky uses when no other is given.
SkyOutput& GlSkyOutput();
