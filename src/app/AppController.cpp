#include "app/AppController.h"

#include "gfx/TextureCache.h"

AppController* gAppController = nullptr;

namespace {

// The texture cache asks the current controller for its texture reduction.
std::int32_t CurrentControllerTextureReduction() {
    return gAppController != nullptr ? gAppController->TextureReduction() : 0;
}

}  // namespace

AppController::AppController() {
    gAppController = this;
    gTextureReductionQuery = CurrentControllerTextureReduction;
}

AppController::~AppController() {
    gAppController = nullptr;
    gTextureReductionQuery = nullptr;
}

void AppController::PrepareDraw() {}
Image* AppController::CursorImage(std::int32_t&, std::int32_t&) { return nullptr; }
bool AppController::MouseEvent(std::int32_t, std::int32_t, std::int32_t) { return false; }
void AppController::ScreenEdge(std::int32_t, std::int32_t) {}
void AppController::HandleCommand(std::int32_t) {}
void AppController::Update(std::uint32_t) {}
void AppController::Poll(bool, std::int32_t, std::int32_t) {}
void AppController::EndFrame(bool, std::int32_t, std::int32_t) {}
bool AppController::Reserved() { return true; }
bool AppController::CanSleepWhenMinimised() { return true; }
std::int32_t AppController::TextureReduction() { return 0; }
float AppController::QualityFactor() { return 0.0f; }
bool AppController::MultisampleEnabled() { return false; }
void AppController::Activate(bool) {}
bool AppController::KeyDown(std::int32_t, bool, bool) { return false; }
void AppController::SystemKey(std::int32_t) {}
void AppController::MouseWheel(std::int32_t) {}
