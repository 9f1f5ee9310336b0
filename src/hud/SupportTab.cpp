#include "hud/SupportTab.h"

#include "hud/BottomBar.h"

SupportTab::SupportTab(Widget* root) : Widget(root, BottomBarX(root) + kOffsetX, kY, kWidth, kHeight, false, true, false) {}
