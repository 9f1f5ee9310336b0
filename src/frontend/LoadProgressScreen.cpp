/*
 * Shows loading progress by drawing frames from inside the loaders' own calls. The constructor
 * makes the screen the progress sink, and from then on BeginCategory and Step change the counters
 * and Refresh turns them into a percentage, a bar width and a frame. Finish fills the bar and
 * gives the sink up; the destructor does the same release if Finish has not run.
 */
#include "frontend/LoadProgressScreen.h"

#include <algorithm>
#include <string>

#include "app/MainLoop.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "frontend/FrontEndHost.h"
#include "frontend/ScreenParts.h"
#include "gfx/BitmapFont.h"
#include "gfx/Image.h"
#include "platform/Environment.h"

namespace {

constexpr int kCaptionFont = 13;
constexpr int kCategoryFont = 10;
constexpr int kCaptionY = 418;
constexpr int kCaptionHeight = 40;
constexpr int kBarWidthOnScreen = 580;
constexpr int kCategoryY = 394;
constexpr int kCategoryHeight = 16;
constexpr float kAllButFull = 0.995f;
constexpr int kFramesWhenFull = 2;

// A missing font measures 0, so the layout still goes through.
int WidthIn(BitmapFont* font, const std::string& text) { return font != nullptr ? font->TextWidth(text) : 0; }

}  // namespace

LoadProgressScreen::LoadProgressScreen(Widget* parent)
    : Widget(parent, -1, -1, kWidth, kHeight, false, true, false),
      bar_(Image::FromResource("load progress screen red bar", 0)) {
    SetImageByName("load progress screen background", 0, true);
    // Caption and percentage sit together, centred over the bar.
    BitmapFont* font = InterfaceFont(kCaptionFont);
    const std::string caption = ScreenLine("load progress screen", 0) + " ";
    const int captionWidth = WidthIn(font, caption);
    // Measured with the widest percentage, so the text does not shift as the number grows.
    const int wholeWidth = WidthIn(font, caption + "100%");
    const int x = (kBarWidthOnScreen - wholeWidth) / 2 + kBarX;
    new Label(this, x, kCaptionY, wholeWidth, kCaptionHeight, caption, -1, font, nullptr, 0, true);
    percentage_ = new Label(this, x + captionWidth, kCaptionY, wholeWidth - captionWidth, kCaptionHeight, "", -1, font,
                            nullptr, 0, true);
    categoryLabel_ = new Label(this, kBarX, kCategoryY, kBarWidthOnScreen, kCategoryHeight, "", 0,
                               InterfaceFont(kCategoryFont), nullptr, 0, true);
    SetLoadProgressSink(this);
    // Comes last because it sets the category label's text and draws the first frame.
    BeginCategory(0, 1);
}

LoadProgressScreen::~LoadProgressScreen() {
    // After Finish, or when a later screen is the sink, this answers false and the pointer is left
    // alone.
    if (!StopTakingSteps()) return;
    if (FrontEndHost* host = GetFrontEndHost()) host->SetPointerShown(true);
}

// The current sink is learned only by replacing it, so null goes in first and another screen's
// sink is put back.
bool LoadProgressScreen::StopTakingSteps() {
    LoadProgressSink* installed = SetLoadProgressSink(nullptr);
    if (installed == this) return true;
    // A later screen took the steps over: it keeps them.
    SetLoadProgressSink(installed);
    return false;
}

void LoadProgressScreen::BeginCategory(int category, int steps) {
    // Both limits guard Refresh: the category indexes kWeights and the step count is a divisor.
    category_ = std::clamp(category, 0, kCategoryCount - 1);
    stepCount_ = std::max(steps, 1);
    step_ = 0;
    categoryLabel_->SetText(ScreenLine("load progress categories", category_));
    Refresh();
}

void LoadProgressScreen::Step() {
    step_ = std::min(step_ + 1, stepCount_);
    Refresh();
}

// Step 11 of 22 in category 3 gives 1 + 9 + 10 + 100 * 11 / 22 = 70 of 130, shown as 53%. The
// weight is multiplied before the division, or every unfinished step would count as 0.
void LoadProgressScreen::Refresh() {
    std::int32_t done = 0;
    for (int c = 0; c < category_; ++c) done += kWeights[c];
    done += kWeights[category_] * step_ / stepCount_;
    const float fraction = static_cast<float>(done) / static_cast<float>(kTotalWeight);
    percentage_->SetText(std::to_string(static_cast<int>(fraction * 100.0)) + "%");
    const std::int32_t width = bar_ != nullptr ? bar_->Width() : 0;
    barWidth_ = static_cast<std::int32_t>(fraction * static_cast<float>(width));
    Invalidate();
    DrawFrame();
    // Parts are whole, so 129 / 130 = 0.992 stays below the limit and only a full 130 draws the
    // extra frames.
    if (fraction > kAllButFull) {
        for (int i = 0; i < kFramesWhenFull; ++i) DrawFrame();
    }
}

// Fills the bar before letting go of the sink. The end category weighs 0, so the five before it
// already make 130 at step 0.
void LoadProgressScreen::Finish() {
    BeginCategory(kEndCategory, 0);
    if (StopTakingSteps()) {
        if (FrontEndHost* host = GetFrontEndHost()) host->SetPointerShown(true);
    }
}

void LoadProgressScreen::Draw() {
    Widget::Draw();
    // Cuts the left part out of the full-width picture, so the bar is uncovered and not stretched.
    if (bar_ != nullptr && barWidth_ > 0) bar_->DrawPart(kBarX, kBarY, 0, 0, barWidth_, bar_->Height(), 1.0f);
}

// The count goes up even when there is no environment or root widget to draw.
void LoadProgressScreen::DrawFrame() {
    ++framesRendered_;
    if (gEnvironment != nullptr && Widget::Root() != nullptr) RenderFrameWithoutInput();
}
