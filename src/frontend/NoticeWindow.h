#pragma once
// The frame the main menu's notices share: a window 520 wide in the middle
// of the screen in a deep red, a darker panel inset by five pixels that
// holds the notice's words, and an OK button (command 549) at the bottom
// that closes it.
#include "app/ui/Widget.h"

class NoticeWindow : public Widget {
public:
    static constexpr int kCloseCommand = 549;
    static constexpr int kWidth = 520;

    // Centred in parent (the screen's root for the main menu).
    NoticeWindow(Widget* parent, int height);

    bool HandleCommand(int id) override;

    // The inset panel the notice puts its words in ((width - 10) x
    // (height - 10) at (5, 5)).
    Widget* Contents() const { return contents_; }

private:
    Widget* contents_ = nullptr;
};
