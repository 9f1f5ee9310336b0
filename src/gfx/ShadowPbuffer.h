#pragma once
// The pbuffer render target of the shadow renderer: an off-screen depth
// surface bound as a texture, with its own GL context that shares lists and
// textures with the main one.
//
// This platform's window-system layer offers no pbuffers (gHasPbuffer and the
// render-texture flags are always false, see "gfx/GlCapabilities.h"), so
// Create never succeeds and the renderer falls back to its copy mode. The
// class keeps the target's life operations so that the renderer's chain of
// targets reads the same on every platform.
#include <cstdint>

class ShadowPbuffer {
public:
    ShadowPbuffer() = default;
    ~ShadowPbuffer() { Release(); }
    ShadowPbuffer(const ShadowPbuffer&) = delete;
    ShadowPbuffer& operator=(const ShadowPbuffer&) = delete;

    // The side of the square pbuffer made, or 0 when none could be made
    // (always 0 here: the capabilities it needs are never recorded).
    std::int32_t Create();
    // Makes the pbuffer's context current (re-made when lost).
    void MakeCurrent();
    // Makes the main context current again.
    void MakeMainCurrent();
    // Binds or releases the pbuffer's depth as the bound texture's image.
    void BindTexImage();
    void ReleaseTexImage();
    void DestroyPbuffer();
    // Releases the image, the pbuffer's context and the pbuffer.
    void Release();

    bool Exists() const { return pbuffer_ != nullptr; }
    bool Bound() const { return bound_ != 0; }

private:
    void* pbuffer_ = nullptr;
    void* pbufferDevice_ = nullptr;
    void* mainDevice_ = nullptr;
    void* pbufferContext_ = nullptr;
    void* mainContext_ = nullptr;
    std::uint8_t bound_ = 0;
};
