#include "hud/UnitPanel.h"

UnitPanel::UnitPanel(Widget* parent) : UnitPanel(parent, 0, 0, kWidth, parent != nullptr ? parent->Height() : 0) {}

UnitPanel::UnitPanel(Widget* parent, int x, int y, int width, int height)
    : Widget(parent, x, y, width, height, false, true, false) {}

void UnitPanel::SetSupportStatus(std::int32_t artillery, std::int32_t air) {
    if (artillery == artillery_ && air == air_) return;
    artillery_ = artillery;
    air_ = air;
    Invalidate();
}
