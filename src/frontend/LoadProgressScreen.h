#pragma once
// The screen shown while a game, a battle or the editor's preview map
// loads: a caption with the percentage over a red bar that fills as a
// weighted sum over six loading categories, the current category's name
// below it. Loading holds the one thread, so no frame of the main loop
// draws the screen: each change of the bar draws a frame at once, and once
// the bar is all but full two more, so that the full bar is seen before
// the battle replaces it.
//
// Categories (their names are the lines of "load progress categories"),
// with their weights and who begins them:
//   0   1  the screen itself (1 step)
//   1   9  loading a game file (4 steps)
//   2  10  the battle object (1 step)
//   3 100  building the battle map (22 steps)
//   4  10  the battle's set-up (8 steps)
//   5   0  the end of loading (counts as 1 step: the bar is full)
// The done part is the weights of the categories before the current one
// and the current weight x step / steps (integer division) of 130.
//
// While it exists the screen is the loaders' progress sink
// (map/LoadProgress.h); the last screen made takes the steps, and the one
// that took them shows the pointer again when it goes.
#include <cstdint>
#include <memory>

#include "app/ui/Widget.h"
#include "map/LoadProgress.h"

class Image;
class Label;

class LoadProgressScreen : public Widget, public LoadProgressSink {
public:
    static constexpr int kCategoryCount = 6;
    static constexpr std::int32_t kWeights[kCategoryCount] = {1, 9, 10, 100, 10, 0};
    static constexpr std::int32_t kTotalWeight = 130;
    static constexpr int kEndCategory = 5;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kBarX = 224;
    static constexpr int kBarY = 387;

    explicit LoadProgressScreen(Widget* parent);
    ~LoadProgressScreen() override;

    // The category becomes the current one with steps steps (at least 1),
    // its name is shown and the bar refreshed.
    void BeginCategory(int category, int steps) override;
    // One step more, never past the category's count; then the refresh.
    void Step() override;
    // The percentage and the bar from the category and its steps, and a
    // frame drawn at once (three above 99.5 %).
    void Refresh();
    void Draw() override;

    // The end of loading (category 5); the screen then takes no more steps.
    void Finish();

    int Category() const { return category_; }
    std::int32_t StepIndex() const { return step_; }
    std::int32_t StepCount() const { return stepCount_; }
    std::int32_t BarWidth() const { return barWidth_; }
    Label* Percentage() const { return percentage_; }
    Label* CategoryLabel() const { return categoryLabel_; }
    // The frames the screen has drawn at once (tests).
    std::int32_t FramesRendered() const { return framesRendered_; }

private:
    void DrawFrame();
    // Takes the loaders' steps no more; answers whether it took them.
    bool StopTakingSteps();

    std::unique_ptr<Image> bar_;
    Label* percentage_ = nullptr;
    Label* categoryLabel_ = nullptr;
    int category_ = 0;
    std::int32_t step_ = 0;
    std::int32_t stepCount_ = 1;
    std::int32_t barWidth_ = 0;
    std::int32_t framesRendered_ = 0;
};
