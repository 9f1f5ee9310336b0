#pragma once
// The application as the program runs it: the Application with its front
// end in charge of the controller operations that the front end owns (the
// stage machine's poll, the end of the frame, activation, keys, the wheel,
// the cursor and the front-end command ids). Construction enters the main
// menu.
#include "app/Application.h"

class FrontEndApplication final : public Application {
public:
    FrontEndApplication();
    ~FrontEndApplication() override;

    Image* CursorImage(std::int32_t& hotX, std::int32_t& hotY) override;
    void HandleCommand(std::int32_t command) override;
    void Poll(bool inactive, std::int32_t x, std::int32_t y) override;
    void EndFrame(bool inactive, std::int32_t x, std::int32_t y) override;
    void Activate(bool active) override;
    bool KeyDown(std::int32_t code, bool numpad, bool repeat) override;
    void MouseWheel(std::int32_t delta) override;
};
