#include "hud/SupportRoster.h"

#include "hud/BottomBar.h"

SupportRoster::SupportRoster(Widget* root, const std::vector<SupportAsset*>& assets, bool air)
    : Widget(root, BottomBarX(root) + kOffsetX, kY, kWidth, kHeight, false, true, false), assets_(assets), air_(air) {
    SetTickPeriod(-1);
}
