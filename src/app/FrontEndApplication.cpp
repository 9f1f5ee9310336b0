#include "app/FrontEndApplication.h"

#include "app/DemoPicture.h"
#include "battle/Battle.h"
#include "platform/Environment.h"

FrontEndApplication::FrontEndApplication() { EnterFrontEnd(); }

FrontEndApplication::~FrontEndApplication() {
    StopMusic();
    DeleteCursorImages();
    delete gBattle;
    gBattle = nullptr;
}

Image* FrontEndApplication::CursorImage(std::int32_t& hotX, std::int32_t& hotY) {
    return FrontEndCursorImage(hotX, hotY);
}

void FrontEndApplication::HandleCommand(std::int32_t command) {
    if (!FrontEndCommand(command)) Application::HandleCommand(command);
}

void FrontEndApplication::Poll(bool inactive, std::int32_t x, std::int32_t y) {
    Application::Poll(inactive, x, y);
    FrontEndPoll(inactive, x, y);
}

void FrontEndApplication::EndFrame(bool inactive, std::int32_t x, std::int32_t y) {
    Application::EndFrame(inactive, x, y);
    FrontEndEndFrame();
}

void FrontEndApplication::Activate(bool active) {
    Application::Activate(active);
    FrontEndActivate(active);
}

bool FrontEndApplication::KeyDown(std::int32_t code, bool numpad, bool repeat) {
    // A key over a demo picture only starts its fade.
    if (gDemoPicture != nullptr) return FrontEndKeyDown(code, numpad, repeat);
    return FrontEndKeyDown(code, numpad, repeat) || Application::KeyDown(code, numpad, repeat);
}

void FrontEndApplication::MouseWheel(std::int32_t delta) {
    Application::MouseWheel(delta);
    FrontEndMouseWheel(delta);
}
