#pragma once
// The 3D game view of a battle: the widget the world is drawn in, with its
// HUD, message log, compass and clock, and the pointer picking that feeds the
// application.
//
// So far the one-line notices (the system keys' toggle messages); the view
// itself joins with the in-battle interface.
#include <cstdint>
#include <string>

#include "app/ui/Widget.h"

class GameView : public Widget {
public:
    GameView(Widget* parent, int x, int y, int width, int height);

    // Shows a notice line over the view, in place of the one shown before.
    void ShowNotice(const std::string& text);
    const std::string& Notice() const { return notice_; }
    // The real time (ms) at which the notice was shown.
    std::uint32_t NoticeTime() const { return noticeTime_; }

private:
    std::string notice_;
    std::uint32_t noticeTime_ = 0;
};
