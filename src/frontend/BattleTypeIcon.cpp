/*
 * Sizes the icon widget and turns a battle type into an image name; type 3 asks for "battle
 * meeting".
 */
#include "frontend/BattleTypeIcon.h"

#include <memory>
#include <string>

#include "gfx/Image.h"

BattleTypeIcon::BattleTypeIcon(Widget* parent, int x, int y)
    : Widget(parent, x, y, kWidth, kHeight, false, true, false) {}

bool SetBattleTypeImage(Widget* widget, std::int32_t battleType) {
    if (widget == nullptr) return false;
    // Checked first, because the type indexes the name table.
    if (battleType < 0 || battleType >= kBattleTypeCount) {
        widget->SetOwnedImage(nullptr, true);
        return false;
    }
    widget->SetImageByName(std::string("battle ") + kBattleTypeNames[battleType], 0, true);
    return true;
}
