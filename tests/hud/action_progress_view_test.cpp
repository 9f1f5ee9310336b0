// The action progress view: the bar follows the game time in whole pixels of
// its picture, a frame is drawn only when the bar moved, the window system's
// events are let in at every update without a message taken, and the
// messages of the computation's time are dropped when the view goes.
#include <gtest/gtest.h>

#include "hud/ActionProgressView.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeBattleHost.h"
#include "support/WidgetTestRig.h"

namespace {

class ActionProgressViewTest : public WidgetTest {};

TEST_F(ActionProgressViewTest, TheBarFollowsTheGameTimeAndDrawsOnlyWhenItMoves) {
    // The picture is missing here: the 2 x 2 stand-in is the bar, so it
    // moves at the range's half and at its end.
    env->SetGameTime(60000);
    ActionProgressView view(60000, 120000);
    EXPECT_EQ(view.FramesDrawn(), 3) << "three frames when it opens";
    EXPECT_EQ(view.X(), (1024 - ActionProgressView::kWidth) / 2);
    const struct {
        std::uint32_t now;
        std::int32_t bar;
        int frames;
    } steps[] = {{60050, 0, 3}, {89999, 0, 3}, {90000, 1, 4}, {90050, 1, 4}, {120000, 2, 5}, {130000, 2, 5}};
    int pumps = fake->windowPumps;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.now);
        env->SetGameTime(step.now);
        view.Update();
        EXPECT_EQ(view.BarWidth(), step.bar);
        EXPECT_EQ(view.FramesDrawn(), step.frames);
        EXPECT_EQ(fake->windowPumps, ++pumps);
    }
}

TEST_F(ActionProgressViewTest, MessagesOfTheComputationAreDroppedWhenTheViewGoes) {
    {
        ActionProgressView view(1, 60000);
        OsMessage click;
        click.kind = OsMessageKind::kLeftDown;
        for (int i = 0; i < 5; ++i) fake->messages.push_back(click);
        view.Update();
        EXPECT_EQ(fake->messages.size(), 5u) << "pumping takes no message";
    }
    EXPECT_TRUE(fake->messages.empty());
    EXPECT_TRUE(env->Running());
}

TEST_F(ActionProgressViewTest, ThePointerIsHiddenWhileTheViewExists) {
    FakeBattleHost host;
    {
        ActionProgressView view(0, 60000);
        EXPECT_EQ(host.pointerShown, std::vector<bool>{false});
    }
    EXPECT_EQ(host.pointerShown, (std::vector<bool>{false, true}));
}

}  // namespace
