#include "frontend/PlayerPasswordPopup.h"

PlayerPasswordPopup::PlayerPasswordPopup(Widget* parent, int mode)
    : Widget(parent, -1, -1, 320, 160, false, true, false), mode_(mode == kSetting ? kSetting : kProving) {}
