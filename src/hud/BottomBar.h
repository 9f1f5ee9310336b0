#pragma once
// The battle's bottom bar: 1024 pixels wide, centred on the screen, 164
// high; the 3D view stands on it from y 155 up (the bar reaches 9 pixels
// into the view).
class Widget;

inline constexpr int kBottomBarWidth = 1024;
inline constexpr int kBottomBarHeight = 164;
inline constexpr int kGameViewY = 155;

// The bar's left edge in a widget of the screen's width: (width - 1024) / 2
// (0 without a widget).
int BottomBarX(const Widget* screen);
