#include "hud/SoldierView.h"

SoldierView::SoldierView(Widget* parent)
    : Widget(parent, kX, 0, kWidth, parent != nullptr ? parent->Height() : 0, false, true, false) {
    SetTickPeriod(-1);
}
