#pragma once
// The controller that runs until the application object takes over: it
// clears the screen every frame and ends the program on Escape.
#include "app/AppController.h"

class ClearScreenController final : public AppController {
public:
    void PrepareDraw() override;
    bool KeyDown(std::int32_t code, bool numpad, bool repeat) override;

    // Frames it has cleared.
    std::uint32_t FramesDrawn() const { return framesDrawn_; }

private:
    std::uint32_t framesDrawn_ = 0;
};
