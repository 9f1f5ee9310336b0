#pragma once
// The soldier view of the battle's bottom bar: the selected unit's soldiers
// in three columns with their weapons, wounds and specialties, and the
// detail panel of what the unit commands. So far the widget in its place
// beside the unit panel; its columns join with the unit panels.
#include "app/ui/Widget.h"

class SoldierView : public Widget {
public:
    static constexpr int kX = 409;
    static constexpr int kWidth = 295;

    // At (409, 0) in the bar, 295 wide and as high as the bar, ticking
    // every frame.
    explicit SoldierView(Widget* parent);
};
