// The load progress screen: the weighted percentage and bar as categories
// begin and step (a category of 0 steps counts 1, steps past the count keep
// the bar, the end category is always 100 %), the frames drawn at once, and
// the loaders' steps reaching the screen shown last until it goes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ui/Label.h"
#include "frontend/LoadProgressScreen.h"
#include "gfx/BmpWriter.h"
#include "map/LoadProgress.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeFrontEndHost.h"
#include "support/TempBaseFolder.h"
#include "support/WidgetTestRig.h"

namespace {

class LoadProgressScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A bar picture 130 pixels wide: its width in pixels is the done weight.
        std::vector<std::uint32_t> pixels(130 * 4, 0xff2020c0u);
        MemoryStream bmp;
        ASSERT_TRUE(WriteBmp24(bmp, 130, 4, pixels.data()));
        folder.WriteFile("data/load progress screen red bar.bmp",
                         std::string(reinterpret_cast<const char*>(bmp.Data()), bmp.Size()));
        env->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
        env->Resources().BuildIndex();
        StringTableWriter writer;
        writer.BeginEntry("load progress categories");
        for (const char* line : {"Preparing", "Reading", "Battle", "Map", "Set-up", "Ready"}) writer.AddLine(line);
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
    }
    void TearDown() override {
        WidgetTest::TearDown();
        ResetFileServices();
    }

    TempBaseFolder folder;
    FakeFrontEndHost host;
};

TEST_F(LoadProgressScreenTest, TheBarAndPercentageAreTheWeightsDone) {
    LoadProgressScreen screen(&Root());
    EXPECT_EQ(screen.Category(), 0);
    EXPECT_EQ(screen.Percentage()->Text(), "0%");
    EXPECT_EQ(screen.CategoryLabel()->Text(), "Preparing");
    EXPECT_EQ(screen.FramesRendered(), 1);
    const struct {
        int category, steps, stepsTaken;
        std::int32_t done;
        const char* percent;
    } cases[] = {
        {0, 1, 1, 1, "0%"},
        {1, 4, 2, 1 + 4, "3%"},
        // A category begun with 0 steps counts as 1.
        {2, 0, 1, 1 + 9 + 10, "15%"},
        {3, 22, 11, 20 + 50, "53%"},
        // Steps past the count keep the bar.
        {1, 4, 9, 1 + 9, "7%"},
        // Integer division of the category's weight: 10 x 3 / 8.
        {4, 8, 3, 120 + 3, "94%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        screen.BeginCategory(c.category, c.steps);
        for (int i = 0; i < c.stepsTaken; ++i) screen.Step();
        EXPECT_EQ(screen.BarWidth(), c.done);
        EXPECT_EQ(screen.Percentage()->Text(), c.percent);
        EXPECT_LE(screen.StepIndex(), screen.StepCount());
    }
}

TEST_F(LoadProgressScreenTest, TheEndCategoryIsFullWhateverTheStepsBeforeAndDrawsTwoFramesMore) {
    LoadProgressScreen screen(&Root());
    screen.BeginCategory(3, 22);
    screen.Step();
    const std::int32_t before = screen.FramesRendered();
    screen.BeginCategory(LoadProgressScreen::kEndCategory, 0);
    EXPECT_EQ(screen.Percentage()->Text(), "100%");
    EXPECT_EQ(screen.BarWidth(), 130);
    EXPECT_EQ(screen.CategoryLabel()->Text(), "Ready");
    EXPECT_EQ(screen.FramesRendered(), before + 3);
    // Below 99.5 % one frame a change.
    screen.BeginCategory(4, 8);
    EXPECT_EQ(screen.FramesRendered(), before + 4);
}

TEST_F(LoadProgressScreenTest, TheLoadersStepTheLastScreenUntilItGoesAndItShowsThePointerAgain) {
    auto first = std::make_unique<LoadProgressScreen>(&Root());
    auto second = std::make_unique<LoadProgressScreen>(&Root());
    LoadProgressBeginCategory(1, 4);
    LoadProgressStep();
    EXPECT_EQ(second->Category(), 1);
    EXPECT_EQ(second->StepIndex(), 1);
    EXPECT_EQ(first->Category(), 0);
    // The screen that was replaced goes without taking the steps away.
    first.reset();
    EXPECT_TRUE(host.pointerShown.empty());
    LoadProgressStep();
    EXPECT_EQ(second->StepIndex(), 2);
    second.reset();
    EXPECT_EQ(host.pointerShown, std::vector<bool>{true});
    // Nothing takes the steps now.
    LoadProgressStep();
}

TEST_F(LoadProgressScreenTest, FinishShowsTheEndAndTakesNoMoreSteps) {
    LoadProgressScreen screen(&Root());
    screen.Finish();
    EXPECT_EQ(screen.Percentage()->Text(), "100%");
    EXPECT_EQ(host.pointerShown, std::vector<bool>{true});
    LoadProgressBeginCategory(2, 1);
    EXPECT_EQ(screen.Category(), LoadProgressScreen::kEndCategory);
}

}  // namespace
