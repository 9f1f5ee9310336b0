#pragma once
// The command popup: the unit commands enabled for the selected own unit,
// one item each (its "panelcommands" label), opened at the pointer by Space
// or a right click on the unit. Choosing an item presses the command's
// button on the command panel, as its hotkey would, while orders are
// allowed. A press outside closes it.
#include <cstdint>
#include <vector>

#include "app/ui/PopupMenu.h"

class CommandPopup : public PopupMenu {
public:
    static constexpr int kWidth = 180;

    // At (x - 90, y - 20 x the number of commands), each at least 0, one
    // item per command in the given order.
    CommandPopup(int x, int y, const std::vector<std::int32_t>& commands);

    // The chosen command goes to the command panel; always handled.
    bool HandleCommand(int id) override;
    // During a battle, a close by a press outside (flag set) or while the
    // popup's command mode stands ends the command mode.
    void OnClosed(bool flag) override;
};
