// The widget tree: placement, partial redraw, pointer routing with capture
// and modal windows, command ids, ticks and deferred deletion.
#include <gtest/gtest.h>

#include "app/ui/Widget.h"
#include "support/WidgetTestRig.h"

namespace {

using WidgetTreeTest = WidgetTest;

TEST_F(WidgetTreeTest, ChildrenArePlacedRelativeToTheirParent) {
    struct Case {
        int x, width;
        bool keepInside;
        int expectedX;
    };
    // Parent at x = 10, 100 wide.
    const Case cases[] = {
        {-1, 41, false, 39},   // centred: 10 + (100 - 41) / 2
        {-1, 120, false, 0},   // centred, wider than the parent: 10 + (-20) / 2
        {-1, 120, true, 10},   // kept inside: aligned to the parent's start
        {5, 20, false, 15},    // relative position
        {95, 20, true, 90},    // kept inside: the far edges meet
        {95, 20, false, 105},  // may stick out without keep-inside
    };
    Widget parent(nullptr, 10, 20, 100, 50, false, true, false);
    for (const Case& c : cases) {
        Widget child(&parent, c.x, 0, c.width, 10, false, true, c.keepInside);
        EXPECT_EQ(child.X(), c.expectedX) << "x " << c.x << " width " << c.width << " keep " << c.keepInside;
        EXPECT_EQ(child.Y(), 20);
    }
    Widget full(&parent, 0, -1, -1, -1, false, true, false);
    EXPECT_EQ(full.Width(), 100);
    EXPECT_EQ(full.Height(), 50);
    EXPECT_EQ(full.Y(), 20);
    EXPECT_EQ(parent.Parent(), &Root());
}

TEST_F(WidgetTreeTest, MovingAWidgetMovesItsDescendants) {
    Widget window(nullptr, 100, 100, 200, 200, false, true, false);
    Widget panel(&window, 10, 10, 50, 50, false, true, false);
    Widget leaf(&panel, 5, 5, 10, 10, false, true, false);
    panel.MoveTo(20, 30);
    EXPECT_EQ(panel.X(), 120);
    EXPECT_EQ(panel.Y(), 130);
    EXPECT_EQ(leaf.X(), 125);
    EXPECT_EQ(leaf.Y(), 135);
}

TEST_F(WidgetTreeTest, AnInvalidatedWidgetIsDrawnInExactlyThreeFrames) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    FinishStartupRedraw();
    for (int i = 0; i < 5; ++i) env->DrawFrame(0, 0);
    screen.draws = 0;
    screen.Invalidate();
    for (int i = 0; i < 6; ++i) env->DrawFrame(0, 0);
    EXPECT_EQ(screen.draws, 3);
    EXPECT_EQ(screen.FramesDrawn(), Widget::kDrawnFrames);
}

TEST_F(WidgetTreeTest, AForcedFrameCountsAsOneOfTheThree) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    FinishStartupRedraw();
    env->DrawFrame(0, 0);
    screen.Invalidate();
    env->DrawFrame(0, 0);
    EXPECT_EQ(screen.FramesDrawn(), 1);
    // One forced frame: the countdown of the next activation, cut short.
    env->SetActive(true);
    env->DrawFrame(0, 0);
    EXPECT_EQ(screen.FramesDrawn(), 2);
    FinishStartupRedraw();
    screen.draws = 0;
    screen.Invalidate();
    env->DrawFrame(0, 0);
    env->DrawFrame(0, 0);
    env->DrawFrame(0, 0);
    env->DrawFrame(0, 0);
    EXPECT_EQ(screen.draws, 3);
}

TEST_F(WidgetTreeTest, AlwaysRedrawingWidgetsAreDrawnEveryFrameAndPassItOn) {
    ProbeWidget view(nullptr, 0, 0, 1024, 768, false, true);
    ProbeWidget inside(&view, 0, 0, 10, 10);
    FinishStartupRedraw();
    view.draws = inside.draws = 0;
    for (int i = 0; i < 10; ++i) env->DrawFrame(0, 0);
    EXPECT_EQ(view.draws, 10);
    EXPECT_TRUE(inside.AlwaysRedraw());
    EXPECT_EQ(inside.draws, 10);
}

TEST_F(WidgetTreeTest, HiddenClosingAndEmptyWidgetsAreNotDrawnNorTheirChildren) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget hidden(&screen, 0, 0, 10, 10);
    ProbeWidget underHidden(&hidden, 0, 0, 5, 5);
    ProbeWidget empty(&screen, 20, 0, 0, 10);
    ProbeWidget underEmpty(&empty, 0, 0, 5, 5);
    hidden.SetVisible(false);
    for (int i = 0; i < 4; ++i) env->DrawFrame(0, 0);
    EXPECT_GT(screen.draws, 0);
    EXPECT_EQ(hidden.draws + underHidden.draws + empty.draws + underEmpty.draws, 0);
}

TEST_F(WidgetTreeTest, InvalidatingUnderAPopupRedrawsThePopup) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget button(&screen, 10, 10, 50, 20);
    ProbeWidget popup(nullptr, 300, 300, 200, 100);
    FinishStartupRedraw();
    for (int i = 0; i < 4; ++i) env->DrawFrame(0, 0);
    screen.draws = button.draws = popup.draws = 0;
    button.Invalidate();
    for (int i = 0; i < 5; ++i) env->DrawFrame(0, 0);
    EXPECT_EQ(button.draws, 3);
    EXPECT_EQ(screen.draws, 0);
    EXPECT_EQ(popup.draws, 3);
}

TEST_F(WidgetTreeTest, AWindowOverAnAlwaysRedrawingScreenIsDrawnWheneverTheScreenIs) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768, false, true);
    ProbeWidget popup(nullptr, 300, 300, 200, 100);
    ProbeWidget item(&popup, 0, 0, 50, 20);
    FinishStartupRedraw();
    for (int i = 0; i < 4; ++i) env->DrawFrame(0, 0);
    screen.draws = popup.draws = item.draws = 0;
    for (int i = 0; i < 6; ++i) env->DrawFrame(0, 0);
    EXPECT_EQ(screen.draws, 6);
    EXPECT_EQ(popup.draws, 6) << "painted over by the screen otherwise";
    EXPECT_EQ(item.draws, 6);
    // Under a quiet screen the window is left alone.
    ProbeWidget quiet(nullptr, 0, 0, 100, 100);
    screen.SetVisible(false);
    for (int i = 0; i < 4; ++i) env->DrawFrame(0, 0);
    popup.draws = 0;
    for (int i = 0; i < 3; ++i) env->DrawFrame(0, 0);
    EXPECT_EQ(popup.draws, 0);
}

TEST_F(WidgetTreeTest, ShowingAWidgetInsideAPopupRedrawsTheWholeRoot) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget popup(nullptr, 300, 300, 200, 100);
    ProbeWidget item(&popup, 0, 0, 50, 20);
    EXPECT_EQ(item.WindowIndex(), 1u);
    item.SetVisible(false);
    FinishStartupRedraw();
    for (int i = 0; i < 4; ++i) env->DrawFrame(0, 0);
    screen.draws = 0;
    item.SetVisible(true);
    for (int i = 0; i < 5; ++i) env->DrawFrame(0, 0);
    EXPECT_EQ(screen.draws, 3);
    EXPECT_EQ(item.draws, 3);
}

TEST_F(WidgetTreeTest, WindowIndexAndInputFollowTheTopmostWindow) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget onScreen(&screen, 0, 0, 10, 10);
    EXPECT_EQ(onScreen.WindowIndex(), 0u);
    EXPECT_TRUE(onScreen.AcceptsInput());
    {
        ProbeWidget popup(nullptr, 300, 300, 200, 100);
        ProbeWidget item(&popup, 0, 0, 50, 20);
        EXPECT_EQ(item.WindowIndex(), 1u);
        EXPECT_EQ(env->TopModalWindow(), &popup);
        EXPECT_FALSE(onScreen.AcceptsInput());
        EXPECT_TRUE(item.AcceptsInput());
        item.SetEnabled(false);
        EXPECT_FALSE(item.AcceptsInput());
    }
    EXPECT_EQ(env->TopModalWindow(), nullptr);
    EXPECT_TRUE(onScreen.AcceptsInput());
    EXPECT_EQ(Root().WindowIndex(), Widget::kNoWindow);
}

TEST_F(WidgetTreeTest, APressReachesOnlyTheDeepestWidgetUnderThePointer) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget panel(&screen, 100, 100, 200, 200);
    ProbeWidget button(&panel, 10, 10, 50, 20);
    ProbeWidget overlapping(&panel, 40, 10, 50, 20);  // made later: hit first
    env->DispatchMouse(2, 115, 115);
    ASSERT_EQ(button.events.size(), 1u);
    EXPECT_EQ(button.events[0], (MouseRecord{2, 5, 5, 0}));
    EXPECT_TRUE(panel.events.empty());
    EXPECT_TRUE(screen.events.empty());

    env->DispatchMouse(2, 145, 115);  // where both buttons lie
    EXPECT_EQ(overlapping.events.size(), 1u);
    EXPECT_EQ(button.events.size(), 1u);

    env->DispatchMouse(2, 250, 250);  // the panel itself
    EXPECT_EQ(panel.events.size(), 1u);
    // The right and top edges are outside.
    env->DispatchMouse(2, 300, 150);
    EXPECT_EQ(screen.events.size(), 1u);
    // The controller was asked first each time (only the screen is open).
    EXPECT_EQ(controller->mouseCodes.size(), 4u);
}

TEST_F(WidgetTreeTest, AConsumedEventDoesNotReachTheWidgets) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    controller->consumeMouse = true;
    env->DispatchMouse(2, 100, 100);
    EXPECT_TRUE(screen.events.empty());
}

TEST_F(WidgetTreeTest, HiddenAndDisabledWidgetsLetThePointerThrough) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget hidden(&screen, 0, 0, 100, 100);
    ProbeWidget disabled(&screen, 0, 0, 100, 100);
    hidden.SetVisible(false);
    disabled.SetEnabled(false);
    env->DispatchMouse(2, 50, 50);
    EXPECT_TRUE(hidden.events.empty());
    EXPECT_TRUE(disabled.events.empty());
    EXPECT_EQ(screen.events.size(), 1u);
}

TEST_F(WidgetTreeTest, APressOutsideAModalWindowGivesItCodeSeven) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget popup(nullptr, 300, 300, 200, 100);
    env->DispatchMouse(2, 10, 10);
    ASSERT_EQ(popup.events.size(), 1u);
    EXPECT_EQ(popup.events[0], (MouseRecord{7, -300, -300, 0}));
    env->DispatchMouse(3, 10, 10);
    EXPECT_EQ(popup.events.back().code, 7);
    env->DispatchMouse(5, 10, 10);
    EXPECT_EQ(popup.events.back().code, 8);
    env->DispatchMouse(6, 10, 10);  // releases and moves outside say nothing
    env->DispatchMouse(0, 10, 10);
    EXPECT_EQ(popup.events.size(), 3u);
    EXPECT_TRUE(screen.events.empty());
    EXPECT_TRUE(controller->mouseCodes.empty());
    // Inside, the popup hears the press itself.
    env->DispatchMouse(2, 310, 310);
    EXPECT_EQ(popup.events.back(), (MouseRecord{2, 10, 10, 0}));
}

TEST_F(WidgetTreeTest, ScreenEdgesAreReportedOnlyWithoutPopupOrCapture) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    env->DispatchMouse(0, 0, 300);
    env->DispatchMouse(0, 1023, 300);
    env->DispatchMouse(0, 500, 0);
    env->DispatchMouse(0, 500, 767);
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{0, 300}, {2, 300}, {3, 500}, {1, 500}};
    EXPECT_EQ(controller->edges, expected);
    controller->edges.clear();
    {
        ProbeWidget popup(nullptr, 300, 300, 200, 100);
        env->DispatchMouse(0, 0, 300);
        EXPECT_TRUE(controller->edges.empty());
    }
    ProbeWidget holder(&screen, 100, 100, 50, 50);
    holder.SetCapturesMouse();
    env->DispatchMouse(2, 110, 110);
    env->DispatchMouse(0, 0, 300);
    EXPECT_TRUE(controller->edges.empty());
    env->DispatchMouse(4, 0, 300);  // the capture ends: the edge counts again
    EXPECT_EQ(controller->edges.size(), 1u);
}

TEST_F(WidgetTreeTest, MovingOnToAnotherWidgetSendsALeave) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget a(&screen, 0, 0, 100, 100);
    ProbeWidget b(&screen, 200, 0, 100, 100);
    env->DispatchMouse(0, 50, 50);
    env->DispatchMouse(0, 60, 50);  // same widget: no leave
    env->DispatchMouse(0, 250, 50);
    ASSERT_EQ(a.events.size(), 3u);
    EXPECT_EQ(a.events[2], (MouseRecord{1, 250, 50, 0}));
    EXPECT_EQ(b.events.size(), 1u);

    // With a capture held the leave says so.
    b.SetCapturesMouse();
    env->DispatchMouse(2, 250, 50);
    EXPECT_EQ(env->CapturedWidget(), &b);
    env->DispatchMouse(0, 50, 50);
    EXPECT_EQ(b.events.back(), (MouseRecord{1, -150, 50, 2}));
    EXPECT_EQ(a.events.back(), (MouseRecord{0, 50, 50, 2}));
}

TEST_F(WidgetTreeTest, TheReleaseGoesToTheCaptureHolderWherever) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget holder(&screen, 100, 100, 50, 50);
    ProbeWidget other(&screen, 500, 500, 50, 50);
    holder.SetCapturesMouse();
    env->DispatchMouse(2, 110, 110);
    EXPECT_EQ(holder.events.back(), (MouseRecord{2, 10, 10, 0}));
    env->DispatchMouse(0, 510, 510);
    EXPECT_EQ(other.events.back(), (MouseRecord{0, 10, 10, 2}));
    const std::size_t controllerEvents = controller->mouseCodes.size();
    env->DispatchMouse(4, 510, 510);
    EXPECT_EQ(holder.events.back(), (MouseRecord{4, 410, 410, 1}));
    EXPECT_EQ(other.events.back().code, 0);
    EXPECT_EQ(controller->mouseCodes.size(), controllerEvents);  // not asked
    EXPECT_EQ(env->CapturedWidget(), nullptr);
    // The next release goes the ordinary way.
    env->DispatchMouse(4, 510, 510);
    EXPECT_EQ(other.events.back(), (MouseRecord{4, 10, 10, 0}));
}

TEST_F(WidgetTreeTest, ADeletedCaptureHolderIsForgotten) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    auto* holder = new ProbeWidget(&screen, 100, 100, 50, 50);
    holder->SetCapturesMouse();
    env->DispatchMouse(2, 110, 110);
    EXPECT_EQ(env->CapturedWidget(), holder);
    env->DispatchMouse(0, 120, 120);
    delete holder;
    EXPECT_EQ(env->CapturedWidget(), nullptr);
    env->DispatchMouse(4, 120, 120);
    EXPECT_EQ(screen.events.back().code, 4);
}

TEST_F(WidgetTreeTest, ACommandNobodyHandlesReachesTheControllerOnce) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget panel(&screen, 0, 0, 100, 100);
    ProbeWidget button(&panel, 0, 0, 10, 10);
    button.SendCommand(42);
    EXPECT_EQ(button.offered, std::vector<int>{42});
    EXPECT_EQ(panel.offered, std::vector<int>{42});
    EXPECT_EQ(screen.offered, std::vector<int>{42});
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{42});

    panel.handles = 43;
    button.SendCommand(43);
    EXPECT_EQ(screen.offered.size(), 1u);
    EXPECT_EQ(controller->commands.size(), 1u);

    button.SendCommand(0);
    EXPECT_EQ(button.offered.size(), 2u);
    EXPECT_EQ(controller->commands.size(), 1u);
}

TEST_F(WidgetTreeTest, AWidgetClosedDuringACommandStaysUntilTheFrameEnds) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    auto* dialog = new ProbeWidget(nullptr, 100, 100, 300, 200);
    auto* ok = new ProbeWidget(dialog, 10, 10, 50, 20);
    dialog->onCommand = [&](int) { dialog->Close(); };
    ok->SendCommand(7);
    EXPECT_TRUE(env->IsWidgetAlive(dialog));
    EXPECT_TRUE(env->IsWidgetAlive(ok));
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(dialog->Closing());
    EXPECT_FALSE(ok->AcceptsInput());
    EXPECT_EQ(Root().ChildCount(), 2);
    Frame();
    EXPECT_EQ(Root().ChildCount(), 1);
    EXPECT_FALSE(env->IsWidgetAlive(dialog));
    EXPECT_EQ(env->TopModalWindow(), nullptr);
}

TEST_F(WidgetTreeTest, DeleteClosedFindsClosedWidgetsAtAnyDepth) {
    auto* screen = new ProbeWidget(nullptr, 0, 0, 1024, 768);
    auto* panel = new ProbeWidget(screen, 0, 0, 100, 100);
    auto* a = new ProbeWidget(panel, 0, 0, 10, 10);
    auto* b = new ProbeWidget(panel, 20, 0, 10, 10);
    auto* c = new ProbeWidget(panel, 40, 0, 10, 10);
    a->Close();
    c->Close();
    env->DeleteClosedWidgets();
    ASSERT_EQ(panel->ChildCount(), 1);
    EXPECT_EQ(panel->Children()[0], b);
    env->CloseAllWindows();
    env->DeleteClosedWidgets();
    EXPECT_EQ(Root().ChildCount(), 0);
}

TEST_F(WidgetTreeTest, TicksComeAtMostOnceAFrame) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget panel(&screen, 0, 0, 100, 100);
    ProbeWidget slow(&panel, 0, 0, 10, 10);
    ProbeWidget everyFrame(&panel, 20, 0, 10, 10);
    slow.SetTickPeriod(250);
    everyFrame.SetTickPeriod(-1);
    EXPECT_TRUE(screen.HasTickingDescendants());
    EXPECT_TRUE(Root().HasTickingDescendants());
    Frame(0);  // the first frame: 5000 ms since the last tick at 0
    EXPECT_EQ(slow.ticks, 1);
    EXPECT_EQ(everyFrame.ticks, 1);
    Frame(240);
    EXPECT_EQ(slow.ticks, 1);
    Frame(9);
    EXPECT_EQ(slow.ticks, 1);  // 249 ms
    Frame(1);
    EXPECT_EQ(slow.ticks, 2);  // 250 ms
    Frame(1000);               // a long frame ticks once, not four times
    EXPECT_EQ(slow.ticks, 3);
    EXPECT_EQ(everyFrame.ticks, 5);
    EXPECT_EQ(screen.ticks + panel.ticks, 0);

    panel.Close();  // closing subtrees are not ticked
    slow.ticks = everyFrame.ticks = 0;
    env->TickWidgets();
    EXPECT_EQ(everyFrame.ticks, 0);
}

TEST_F(WidgetTreeTest, NothingTicksWhileInactive) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    screen.SetTickPeriod(-1);
    env->SetActive(false);
    env->TickWidgets();
    EXPECT_EQ(screen.ticks, 0);
    env->SetActive(true);
    env->TickWidgets();
    EXPECT_EQ(screen.ticks, 1);
}

TEST_F(WidgetTreeTest, ReparentingAndDetaching) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    ProbeWidget a(&screen, 0, 0, 100, 100);
    ProbeWidget b(&screen, 200, 0, 100, 100);
    ProbeWidget leaf(&a, 0, 0, 10, 10);
    leaf.SetParent(&b);
    EXPECT_EQ(leaf.Parent(), &b);
    EXPECT_EQ(a.ChildCount(), 0);
    EXPECT_EQ(b.ChildCount(), 1);
    EXPECT_TRUE(b.Contains(&leaf));
    EXPECT_FALSE(a.Contains(&leaf));
    leaf.Detach();
    EXPECT_EQ(leaf.Parent(), nullptr);
    EXPECT_FALSE(env->IsWidgetAlive(&leaf));
}

}  // namespace
