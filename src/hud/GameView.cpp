#include "hud/GameView.h"

#include "platform/Environment.h"

GameView::GameView(Widget* parent, int x, int y, int width, int height)
    : Widget(parent, x, y, width, height, false, true, false) {}

void GameView::ShowNotice(const std::string& text) {
    notice_ = text;
    noticeTime_ = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
    Invalidate();
}

void GameView::ShowPlayerMessage(const std::string& text) {
    playerMessage_ = text;
    playerMessageTime_ = gEnvironment != nullptr ? gEnvironment->GameTime() : 0;
    Invalidate();
}
