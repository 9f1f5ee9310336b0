#include "hud/SupportPanel.h"

SupportPanel::SupportPanel(Widget* parent)
    : Widget(parent, kX, 0, kWidth, parent != nullptr ? parent->Height() : 0, false, true, false) {
    SetVisible(false);
}

void SupportPanel::Open(bool air) {
    selected_ = nullptr;
    step_ = 0;
    air_ = air;
    CloseChildren();
    SetEnabled(true);
    SetVisible(true);
}
