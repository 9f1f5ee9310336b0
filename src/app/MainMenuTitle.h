#pragma once
// The main menu's title: a 1024 x 768 widget centred on the screen with the
// background "splash background" and the "vrax title" texture drawn as a quad
// that four springs shake, stretch and turn. Now and then the title glitches:
// it shakes harder and flickers until the glitch passes.
#include <cstdint>

#include "app/ui/Widget.h"
#include "gfx/DampedSpring.h"
#include "gfx/TexturedQuad.h"

class MainMenuTitle : public Widget {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    explicit MainMenuTitle(Widget* parent);
    ~MainMenuTitle() override;

    void Tick() override;
    void Draw() override;

    // One step of the animation with frameMs the time of the frame.
    void Animate(std::uint32_t frameMs);

    // S0, S1 move the title, S2 stretches it, S3 turns it.
    DampedSpring springs[4] = {};
    bool glitch = false;
    TexturedQuad title;
};
