#pragma once
// What the sky sends to GL, behind one small interface: its textures, the
// display lists of its shells, the state around its drawing, the ground
// plane's quad, the horizon's depth-only pass and the sun's light. The sky
// draws through the GL form unless a test installs a recorder, so that what
// the sky loads, compiles and draws in which order and colour can be
// checked without a GL context.
#include <cstdint>
#include <string>

#include "platform/Vector3.h"

class Camera;
struct SkyShell;
struct TextureRef;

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

    // ---- light ----
    // Light 0 as a directional light from the point (the sun far out) with
    // the colour (grey), the ambient grey, lighting on with one light.
    virtual void SetSunLight(const Vector3& direction, float colour, float ambient);
};

// The GL form, which the sky uses when no other is given.
SkyOutput& GlSkyOutput();
