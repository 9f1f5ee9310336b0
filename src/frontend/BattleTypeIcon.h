#pragma once
// The picture of a scenario's battle type (who attacks whom, and how hard):
// "battle " followed by the type's word, drawn from the widget's lower left
// corner. The file chooser shows it beside a scenario's details and the
// end-of-battle screen between the two nations.
#include <cstdint>

#include "app/ui/Widget.h"

// The battle types' words, by the scenario header's battle type.
inline constexpr std::int32_t kBattleTypeCount = 7;
inline constexpr const char* kBattleTypeNames[kBattleTypeCount] = {
    "red assault", "red attack", "red probe", "meeting", "blue probe", "blue attack", "blue assault"};

// A place of 31 x 30 pixels for the picture; it does nothing of its own.
class BattleTypeIcon : public Widget {
public:
    static constexpr int kWidth = 31;
    static constexpr int kHeight = 30;
    BattleTypeIcon(Widget* parent, int x, int y);
};

// Gives the widget the picture of the battle type as its own image. A type
// outside the table leaves the widget without a picture (false).
bool SetBattleTypeImage(Widget* widget, std::int32_t battleType);
