#include "app/ui/ButtonLook.h"

#include "app/ui/InterfaceFonts.h"
#include "app/ui/Widget.h"
#include "app/ui/WidgetHooks.h"
#include "gfx/BitmapFont.h"
#include "gfx/Image.h"
#include "gfx/TexturedQuad.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "platform/TimeCompare.h"

namespace {

// Text drawn in the font's default colour.
constexpr float kDefaultTextColour[3] = {0.5f, 0.5f, 0.5f};

// Interface pictures are drawn every frame: rectangle textures where the GL
// has them.
std::unique_ptr<Image> LoadImage(const std::string& name) {
    return Image::FromResource(name, Image::kRectangleTextureOnly);
}

bool HasImage(const std::string& name) {
    return gEnvironment != nullptr && gEnvironment->Resources().HasImage(name);
}

std::uint32_t RealNow() { return gEnvironment != nullptr ? gEnvironment->RealTime() : 0; }

void CopyColour(float out[3], const float* colour) {
    for (int i = 0; i < 3; ++i) out[i] = colour[i];
}

}  // namespace

ButtonLook::ButtonLook(const ButtonLookSpec& spec) : label_(spec.label) {
    CopyColour(colours_[kNormalSlot], spec.normalColour != nullptr ? spec.normalColour : kDefaultTextColour);
    const float* others[3] = {spec.rolloverColour, spec.pressedColour, spec.dimColour};
    for (int slot = 1; slot < 4; ++slot) {
        CopyColour(colours_[slot], others[slot - 1] != nullptr ? others[slot - 1] : colours_[kNormalSlot]);
    }
    fonts_[kNormalSlot] = InterfaceFont(spec.normalFont == ButtonLookSpec::kNoFont ? 1 : spec.normalFont);
    fonts_[kRolloverSlot] = InterfaceFont(spec.rolloverFont);
    fonts_[kPressedSlot] = InterfaceFont(spec.pressedFont);
    fonts_[kDimSlot] = InterfaceFont(spec.dimFont);

    normalImage_ = LoadImage(spec.imageSet);
    currentImage_ = normalImage_.get();
    pressedImage_ = LoadImage(spec.imageSet + " down");
    if (spec.hasRollover != 0) rolloverImage_ = LoadImage(spec.imageSet + " rollover");
    if (spec.hasDim != 0) dimImage_ = LoadImage(spec.imageSet + " dim");
    if (spec.animated != 0) {
        frames_.push_back(normalImage_.get());
        for (int n = 1;; ++n) {
            const std::string name = spec.imageSet + " " + std::to_string(n);
            if (!HasImage(name)) break;
            frameImages_.push_back(LoadImage(name));
            frames_.push_back(frameImages_.back().get());
        }
    }
    if (!spec.overlayImage.empty()) {
        overlay_ = std::make_unique<TexturedQuad>();
        overlay_->Load(spec.overlayWidth, spec.overlayHeight, spec.overlayImage, true);
        overlayX_ = spec.overlayX;
        overlayY_ = spec.overlayY;
    }
}

ButtonLook::~ButtonLook() {
    if (overlay_ != nullptr && gEnvironment != nullptr) overlay_->texture.Release(gEnvironment->Textures());
}

int ButtonLook::ImageWidth() const { return normalImage_->Width(); }
int ButtonLook::ImageHeight() const { return normalImage_->Height(); }

LookChoice ButtonLook::Choose(bool enabled, int lookState) const {
    LookChoice choice;
    BitmapFont* normalFont = fonts_[kNormalSlot];
    if (!enabled) {
        const bool selected = lookState == kSelected;
        if (dimImage_ != nullptr) {
            choice.image = dimImage_.get();
        } else if (selected && pressedImage_ != nullptr) {
            choice.image = pressedImage_.get();
        } else {
            choice.image = currentImage_;
        }
        choice.colour = colours_[kDimSlot];
        if (fonts_[kDimSlot] != nullptr) {
            choice.font = fonts_[kDimSlot];
        } else if (selected && fonts_[kPressedSlot] != nullptr) {
            choice.font = fonts_[kPressedSlot];
        } else {
            choice.font = normalFont;
        }
        if (selected) {
            choice.dx = 1;
            choice.dy = -1;
        }
    } else if (lookState == kRollover) {
        choice.image = rolloverImage_ != nullptr ? rolloverImage_.get() : currentImage_;
        choice.colour = colours_[kRolloverSlot];
        choice.font = fonts_[kRolloverSlot] != nullptr ? fonts_[kRolloverSlot] : normalFont;
    } else if (lookState == kPressed || lookState == kSelected) {
        choice.image = pressedImage_.get();
        choice.colour = colours_[kPressedSlot];
        choice.font = fonts_[kPressedSlot] != nullptr ? fonts_[kPressedSlot] : normalFont;
        choice.dx = 1;
        choice.dy = -1;
    } else {
        choice.image = currentImage_;
        choice.colour = colours_[kNormalSlot];
        choice.font = normalFont;
    }
    return choice;
}

void ButtonLook::SetOverlayRotation(float radians) {
    if (overlay_ != nullptr) overlay_->rotation = radians;
}

float ButtonLook::OverlayRotation() const { return overlay_ != nullptr ? overlay_->rotation : 0.0f; }

void ButtonLook::Animate(std::int32_t periodMs) {
    if (frames_.empty()) return;
    if (periodMs > 0) {
        if (Animating()) return;
        frameIndex_ = 0;
        framePeriod_ = periodMs;
        frameTime_ = RealNow();
        currentImage_ = frames_[0];
    } else {
        if (!Animating()) return;
        frameIndex_ = -1;
        currentImage_ = normalImage_.get();
    }
}

void ButtonLook::StepAnimation() {
    if (!Animating()) return;
    const std::uint32_t now = RealNow();
    if (!TimeReached(now, frameTime_ + static_cast<std::uint32_t>(framePeriod_))) return;
    frameIndex_ = (frameIndex_ + 1) % static_cast<int>(frames_.size());
    currentImage_ = frames_[static_cast<std::size_t>(frameIndex_)];
    frameTime_ = now;
}

LookChoice ButtonLook::DrawLook(bool enabled, int lookState, int labelDy) {
    StepAnimation();
    LookChoice choice = Choose(enabled, lookState);
    choice.image->Draw(0, 0, 1.0f);
    const int dx = choice.dx;
    const int dy = choice.dy + labelDy;
    if (!label_.empty() && choice.font != nullptr) {
        choice.font->DrawText(dx + choice.image->Width() / 2,
                              dy + (choice.image->Height() - choice.font->CellHeight() + 1) / 2, label_, 0,
                              choice.colour, 1.0f);
    }
    if (overlay_ != nullptr) {
        overlay_->Draw(static_cast<float>(dx + overlayX_ + overlay_->width / 2),
                       static_cast<float>(dy + overlayY_ + overlay_->height / 2), 1.0f);
    }
    return choice;
}

void ButtonLook::Draw(bool enabled, int lookState) { DrawLook(enabled, lookState, 0); }

void ButtonLook::MouseHook(int code, int, int) {
    if (code != Widget::kLeftPress && code != Widget::kLeftDoubleClick && code != Widget::kRightPress) return;
    if (gButtonPressHook != nullptr) gButtonPressHook();
}
