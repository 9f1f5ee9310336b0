#pragma once
// The reference of every key of the battle, 800 x 644: the camera keys, the
// fixed keys and the misc keys with their actions on the left, the other
// keys on the right, read from the key string tables ("hotkeys window
// title", "camera keys", "misc keys", "hotkeys key left" and "right",
// "hotkeys action left" and "right"). Keys are left-aligned, actions
// right-aligned, 20 pixels a row, runs parted by an empty row.
#include <string>
#include <vector>

#include "hud/ModalInfoWindow.h"

class HotkeysWindow : public ModalInfoWindow {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 644;

    HotkeysWindow();

    // One text of a column: its row (0 the first, under the title).
    struct Row {
        int row;
        std::string text;
    };
    // The four columns' texts in their rows: keys left, actions left, keys
    // right, actions right.
    static std::vector<Row> Column(int column);

    void Draw() override;
};
