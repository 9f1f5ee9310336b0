#include "app/ui/Button.h"

#include "platform/Environment.h"
#include "platform/TimeCompare.h"

namespace {

std::uint32_t RealNow() { return gEnvironment != nullptr ? gEnvironment->RealTime() : 0; }

}  // namespace

Button::Button(Widget* parent, int x, int y, int width, int height, int commandId, bool firesOnPress,
               bool keepInside)
    : Widget(parent, x, y, width, height, false, true, keepInside), commandId_(commandId), firesOnPress_(firesOnPress) {
    if (!firesOnPress) SetCapturesMouse();
}

Button::~Button() {
    if (default_ && gEnvironment != nullptr) gEnvironment->RemoveDefaultButton(this);
}

void Button::MakeDefault() {
    if (default_) return;
    default_ = true;
    if (gEnvironment != nullptr) gEnvironment->PushDefaultButton(this);
}

void Button::SetLook(int look) {
    if (look == look_) return;
    look_ = look;
    Invalidate();
}

void Button::Press(bool forced) {
    const bool allowed = forced ? Visible() && Enabled() : IsShown() && AcceptsInput();
    if (allowed) SendCommand(commandId_);
}

void Button::MouseEvent(int code, int x, int y, int capture) {
    if (code == kRightPress || code == kRightRelease) return;
    const std::uint32_t now = RealNow();
    const bool repeats = repeatPeriod_ >= 0;
    int look = look_;
    bool fire = false;
    if (look_ == kSelected) {
        fire = code == kLeftPress;
        // The press is about to give this button the capture.
        if (fire && capture == kNoCapture && CapturesMouseOnPress()) firedOnSelectedPress_ = true;
        if (code == kLeftRelease && capture == kCaptureHere) firedOnSelectedPress_ = false;
    } else if (capture == kCaptureElsewhere || code == kLeave) {
        look = kNormal;
        repeatStart_ = 0;
    } else if (capture == kCaptureHere) {
        if (code == kLeftRelease) {
            look = kNormal;
            fire = x >= 0 && x < Width() && y >= 0 && y < Height() && !firedOnSelectedPress_;
            firedOnSelectedPress_ = false;
        } else if (code == kMove || code == kLeftPress || code == kLeftDoubleClick) {
            look = kPressed;
            if (repeats && repeatStart_ == 0) repeatStart_ = now;
        }
    } else {
        if (code == kMove || code == kLeftRelease) {
            look = kRollover;
        } else if (code == kLeftPress || code == kLeftDoubleClick) {
            look = kPressed;
            firedOnSelectedPress_ = false;
            if (repeats) {
                repeatStart_ = now;
            } else {
                fire = firesOnPress_;
            }
        }
    }
    SetLook(look);
    if (fire) {
        SendCommand(commandId_);
        return;
    }
    if (repeats && capture == kCaptureHere && code != kLeftRelease &&
        TimeReached(now, repeatStart_ + static_cast<std::uint32_t>(repeatPeriod_))) {
        SendCommand(commandId_);
        repeatStart_ = now;
    }
}

void ToggleButton::SendCommand(int id) {
    SetLook(Look() == kSelected ? kNormal : kSelected);
    Widget::SendCommand(id);
}
