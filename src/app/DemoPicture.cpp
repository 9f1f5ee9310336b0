#include "app/DemoPicture.h"

#include "gfx/Draw2D.h"
#include "gfx/Image.h"
#include "platform/Environment.h"

DemoPicture* gDemoPicture = nullptr;

namespace {

constexpr std::int32_t kPictureWidth = 1024;
constexpr std::int32_t kPictureHeight = 768;

std::uint32_t Now() { return gEnvironment != nullptr ? gEnvironment->RealTime() : 1; }

}  // namespace

DemoPicture::DemoPicture(Widget* parent, bool exitPicture)
    : Widget(parent, 0, 0, -1, -1, true, true, false), exit_(exitPicture) {
    picture_ = Image::FromResource(exitPicture ? "demo exit" : "demo splash", 0);
    created_ = Now();
    const bool larger = gEnvironment != nullptr &&
                        (gEnvironment->ScreenWidth() > kPictureWidth || gEnvironment->ScreenHeight() > kPictureHeight);
    if (larger) {
        SetColourRgb(0.0f, 0.0f, 0.0f);
        SetFilled(true);
    }
    SetTickPeriod(-1);
    gDemoPicture = this;
    Invalidate();
}

DemoPicture::~DemoPicture() {
    if (gDemoPicture == this) gDemoPicture = nullptr;
}

float DemoPicture::CurrentAlpha() const {
    if (fadeStart_ == 0) return 1.0f;
    const std::uint32_t fade = exit_ ? kExitFadeMs : kSplashFadeMs;
    const std::uint32_t elapsed = Now() - fadeStart_;
    if (elapsed >= fade) return 0.0f;
    return 1.0f - static_cast<float>(elapsed) / static_cast<float>(fade);
}

void DemoPicture::StartFade() {
    if (fadeStart_ != 0 || finished_) return;
    fadeStart_ = Now();
}

void DemoPicture::Draw() {
    Widget::Draw();
    if (!picture_) return;
    const float alpha = CurrentAlpha();
    if (alpha <= 0.0f) return;
    picture_->Draw((Width() - picture_->Width()) / 2, (Height() - picture_->Height()) / 2, alpha);
}

void DemoPicture::MouseEvent(int code, int, int, int) {
    if (code == kLeftPress || code == kRightPress) StartFade();
}

void DemoPicture::Tick() {
    if (finished_) return;
    if (fadeStart_ == 0) {
        const std::uint32_t show = exit_ ? kExitShowMs : kSplashShowMs;
        if (static_cast<std::int32_t>(Now() - created_) >= static_cast<std::int32_t>(show)) StartFade();
        if (fadeStart_ == 0) return;
    }
    // The menu shows through the fading picture: everything is redrawn.
    if (gEnvironment != nullptr) gEnvironment->RedrawAll();
    if (CurrentAlpha() > 0.0f) return;
    finished_ = true;
    if (gDemoPicture == this) gDemoPicture = nullptr;
    if (exit_) {
        if (gEnvironment != nullptr) gEnvironment->SetRunning(false);
    } else {
        Close();
    }
}
