#pragma once
// The unit panel of the in-battle interface: what the selected unit is and
// does. So far its support indicators, which the battle's frame update keeps
// current; the panel itself joins with the in-battle interface.
#include <cstdint>

#include "app/ui/Widget.h"

class UnitPanel : public Widget {
public:
    static constexpr int kWidth = 409;

    // At (0, 0) in the bottom bar, 409 wide and as high as the bar.
    explicit UnitPanel(Widget* parent);
    UnitPanel(Widget* parent, int x, int y, int width, int height);

    // The artillery and air indicators: 0 none, 1 available, 2 firing.
    void SetSupportStatus(std::int32_t artillery, std::int32_t air);
    std::int32_t ArtilleryStatus() const { return artillery_; }
    std::int32_t AirStatus() const { return air_; }

private:
    std::int32_t artillery_ = 0;
    std::int32_t air_ = 0;
};
