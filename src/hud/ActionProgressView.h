#pragma once
// The view shown while a turn's minute is computed: a bar over the screen
// that fills as the game time runs from the turn's start to its end. The
// computation holds the one thread, so no frame of the main loop draws it:
// the view draws and shows a frame itself whenever the bar grows by a pixel,
// and lets the window system's events in at every update so that the desktop
// does not take the window for hung. The pointer is hidden while the view
// exists. What was clicked or typed meanwhile is dropped when the view goes
// (up to 99 messages; a close request still ends the program).
#include <cstdint>
#include <memory>

#include "app/ui/Widget.h"

class Image;

class ActionProgressView : public Widget {
public:
    static constexpr int kWidth = 411;
    static constexpr int kHeight = 70;
    // Where the bar's left end stands in the view.
    static constexpr int kBarX = 8;
    static constexpr int kBarY = 7;

    // A window of the root widget centred on the screen for the game-time
    // range [start, end]; three frames are drawn at once.
    ActionProgressView(std::uint32_t start, std::uint32_t end);
    ~ActionProgressView() override;

    // Moves the bar to the current game time: (now - start) x the bar
    // picture's width / the range's length, in whole pixels. A bar that
    // grew or shrank is drawn in a frame of its own; the window system's
    // events are let in either way.
    void Update();
    void Draw() override;

    std::int32_t BarWidth() const { return barWidth_; }
    // The frames it has drawn (tests).
    std::int32_t FramesDrawn() const { return framesDrawn_; }

private:
    void DrawFrame();

    std::unique_ptr<Image> bar_;
    std::uint32_t start_;
    std::uint32_t length_;
    std::int32_t barWidth_ = 0;
    std::int32_t framesDrawn_ = 0;
};
