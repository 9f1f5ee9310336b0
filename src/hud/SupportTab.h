#pragma once
// The support tab: the small title strip with its cancel button that
// stands in for the roster while a support target is aimed. So far the
// widget in its place; its picture, button and title join with the support
// orders.
#include "app/ui/Widget.h"

class SupportTab : public Widget {
public:
    // 17 pixels right of the support panel's left edge.
    static constexpr int kOffsetX = 304 + 17;
    static constexpr int kY = 155;
    static constexpr int kWidth = 372;
    static constexpr int kHeight = 19;

    // On the battle's root (the screen), at x (screen width - 1024) / 2 + 321,
    // y 155, 372 x 19.
    explicit SupportTab(Widget* root);
};
