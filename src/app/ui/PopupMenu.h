#pragma once
// A popup list drawn inside the popup frame: items 20 pixels high with a
// margin of 3 on every side. Closing it during a battle by a press outside
// it, or while the command popup's mode is pending, ends the command mode.
#include "app/ui/PopupFrame.h"
#include "app/ui/PopupList.h"

class PopupMenu : public PopupList {
public:
    static constexpr int kItemHeight = 20;
    static constexpr int kMargin = 3;

    // At (0, 0) on the screen; the second form at (x, y) plus the anchor's
    // position.
    PopupMenu(int closeMode, int width);
    PopupMenu(int closeMode, const Widget* anchor, int x, int y, int width);
    ~PopupMenu() override;

    // The frame around the whole menu.
    void Draw() override;
    // Tells the closed hook (the application's command mode).
    void OnClosed(bool flag) override;

    const PopupFrame& Frame() const { return frame_; }

private:
    PopupFrame frame_;
};
