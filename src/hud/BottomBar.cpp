/*
 * Centres the bar on the screen: a width of 1280 gives 128.
 */
#include "hud/BottomBar.h"

#include "app/ui/Widget.h"

int BottomBarX(const Widget* screen) { return screen != nullptr ? (screen->Width() - kBottomBarWidth) / 2 : 0; }
