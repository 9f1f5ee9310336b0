#pragma once
// The battle's conditions, 300 x 164: weather, temperature, ground, wind
// (strength and direction) and civilians of the battle's mission, each a
// label of "conditions line items" on the left and the mission's line of
// its list on the right.
#include <string>

#include "hud/ModalInfoWindow.h"

class ConditionsWindow : public ModalInfoWindow {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 164;
    static constexpr int kRows = 5;

    ConditionsWindow();

    // The label and the value of a row (0 to 4) for the battle's mission.
    static std::string Label(int row);
    static std::string Value(int row);

    void Draw() override;
};
