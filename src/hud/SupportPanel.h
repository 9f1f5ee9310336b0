#pragma once
// The artillery and air support panel: where the player calls, adjusts and
// cancels off-map support step by step. It takes the place of the unit and
// command panels in the bottom bar while support is arranged (the battle's
// support mode). So far the widget with its opening; the steps and the
// request join with the support orders.
#include <cstdint>

#include "app/ui/Widget.h"

class SupportAsset;

class SupportPanel : public Widget {
public:
    static constexpr int kX = 304;
    static constexpr int kWidth = 400;

    // At (304, 0) in the bar, 400 wide and as high as the bar; made hidden.
    explicit SupportPanel(Widget* parent);

    // Opens for aircraft (air) or artillery: no asset chosen, the first
    // step, its children closed, enabled and shown.
    void Open(bool air);

    bool ServesAir() const { return air_; }
    SupportAsset* SelectedAsset() const { return selected_; }
    std::int32_t Step() const { return step_; }

private:
    SupportAsset* selected_ = nullptr;
    std::int32_t step_ = 0;
    bool air_ = false;
};
