#include "hud/ActionProgressView.h"

#include <algorithm>

#include "app/MainLoop.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "gfx/Image.h"
#include "os/OsInput.h"
#include "platform/Environment.h"

namespace {
constexpr int kCaptionFont = 10;
constexpr int kFirstFrames = 3;
const float kCaptionColour[3] = {1.0f, 1.0f, 1.0f};
}  // namespace

ActionProgressView::ActionProgressView(std::uint32_t start, std::uint32_t end)
    : Widget(Widget::Root(), -1, -1, kWidth, kHeight, false, false, true),
      bar_(Image::FromResource("action progress view bar", Image::kRectangleTextureOnly)),
      start_(start),
      length_(end > start ? end - start : 1) {
    SetImageByName("action progress view background", Image::kRectangleTextureOnly, true);
    const std::string caption =
        gEnvironment != nullptr ? gEnvironment->Strings().Lookup("action progress view", 0) : std::string();
    new Label(this, 0, kHeight - 25, kWidth, 15, caption, 0, InterfaceFont(kCaptionFont), kCaptionColour, 0, true);
    // Nothing can be pointed at while the turn is computed.
    if (BattleHost* host = GetBattleHost()) host->SetPointerShown(false);
    for (int i = 0; i < kFirstFrames; ++i) DrawFrame();
}

ActionProgressView::~ActionProgressView() {
    if (BattleHost* host = GetBattleHost()) host->SetPointerShown(true);
    // Clicks and keys of the computation's time are not meant for what
    // comes after it.
    DrainWindowMessages();
}

void ActionProgressView::Update() {
    OsPumpWindowEvents();
    const std::uint32_t now = GameTimeNow();
    const std::uint64_t done = now > start_ ? std::min<std::uint64_t>(now - start_, length_) : 0;
    const std::int32_t width = bar_ != nullptr ? bar_->Width() : 0;
    const auto position = static_cast<std::int32_t>(done * static_cast<std::uint64_t>(width) / length_);
    if (position == barWidth_) return;
    barWidth_ = position;
    Invalidate();
    DrawFrame();
}

void ActionProgressView::Draw() {
    Widget::Draw();
    if (bar_ != nullptr && barWidth_ > 0) bar_->DrawPart(kBarX, kBarY, 0, 0, barWidth_, bar_->Height(), 1.0f);
}

void ActionProgressView::DrawFrame() {
    ++framesDrawn_;
    if (gEnvironment != nullptr && Widget::Root() != nullptr) RenderFrameWithoutInput();
}
