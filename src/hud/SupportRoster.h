#pragma once
// The support roster: the strip above the bottom bar that lists the local
// side's batteries or aircraft as cards to choose from while support mode
// begins. So far the widget in its place with its assets; the cards, pages
// and the sliding in join with the support orders.
#include <vector>

#include "app/ui/Widget.h"

class SupportAsset;

class SupportRoster : public Widget {
public:
    static constexpr int kOffsetX = 105;
    static constexpr int kY = 155;
    static constexpr int kWidth = 599;
    static constexpr int kHeight = 108;

    // On the battle's root (the screen), at x (screen width - 1024) / 2 + 105,
    // y 155, 599 x 108, ticking every frame; lists the assets in their order.
    SupportRoster(Widget* root, const std::vector<SupportAsset*>& assets, bool air);

    const std::vector<SupportAsset*>& Assets() const { return assets_; }
    bool ServesAir() const { return air_; }

private:
    std::vector<SupportAsset*> assets_;
    bool air_ = false;
};
