#include "gfx/ShadowPbuffer.h"

#include "gfx/GlCapabilities.h"

std::int32_t ShadowPbuffer::Create() {
    // The window-system layer has no pbuffer entry points to call: without
    // every capability the chain needs there is nothing to make.
    if (!gHasPbuffer || !gHasArbPixelFormat || !gHasRenderTexture || !gHasRenderDepthTexture) return 0;
    return 0;
}

void ShadowPbuffer::MakeCurrent() {}

void ShadowPbuffer::MakeMainCurrent() {}

void ShadowPbuffer::BindTexImage() {
    if (pbuffer_ == nullptr) return;
    bound_ = 1;
}

void ShadowPbuffer::ReleaseTexImage() {
    if (pbuffer_ == nullptr || bound_ == 0) return;
    bound_ = 0;
}

void ShadowPbuffer::DestroyPbuffer() {
    pbufferDevice_ = nullptr;
    pbuffer_ = nullptr;
}

void ShadowPbuffer::Release() {
    ReleaseTexImage();
    pbufferContext_ = nullptr;
    mainContext_ = nullptr;
    mainDevice_ = nullptr;
    DestroyPbuffer();
}
