#pragma once
// A picture laid over the whole front end: "demo splash" over the main menu
// or "demo exit" after the menu's exit button. It stays for its time (12 s or
// 60 s) or until a key or a mouse press starts its fade (1 s or 4 s); at the
// end of the fade the splash closes and the exit picture ends the program.
// Larger screens than the picture see it on black. It is drawn every frame,
// since the animated menu below it redraws every frame.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/Widget.h"

class DemoPicture : public Widget {
public:
    static constexpr std::uint32_t kSplashShowMs = 12000;
    static constexpr std::uint32_t kSplashFadeMs = 1000;
    static constexpr std::uint32_t kExitShowMs = 60000;
    static constexpr std::uint32_t kExitFadeMs = 4000;

    // exitPicture: "demo exit" instead of "demo splash". Becomes gDemoPicture.
    DemoPicture(Widget* parent, bool exitPicture);
    ~DemoPicture() override;

    void Draw() override;
    void MouseEvent(int code, int x, int y, int capture) override;
    void Tick() override;

    // Starts the fade now (nothing when it runs already).
    void StartFade();
    bool Fading() const { return fadeStart_ != 0; }
    bool IsExitPicture() const { return exit_; }
    // 1 before the fade, then down to 0.
    float CurrentAlpha() const;
    const Image* Picture() const { return picture_.get(); }

private:
    std::unique_ptr<Image> picture_;
    std::uint32_t created_ = 0;
    std::uint32_t fadeStart_ = 0;
    bool exit_ = false;
    bool finished_ = false;
};

// The picture shown now, or null.
extern DemoPicture* gDemoPicture;
