// Buttons: looks, firing on release or press, repeat while held, the default
// button and Enter; radio groups and toggle buttons.
#include <gtest/gtest.h>

#include <vector>

#include "app/ui/Button.h"
#include "app/ui/RadioButton.h"
#include "app/ui/WidgetKeys.h"
#include "support/WidgetTestRig.h"

namespace {

class ButtonsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        screen = new Widget(nullptr, 0, 0, 1024, 768, false, true, false);
    }
    void TearDown() override {
        delete screen;
        WidgetTest::TearDown();
    }
    // A full click: press and release at the same point.
    void Click(int x, int y) {
        env->DispatchMouse(2, x, y);
        env->DispatchMouse(4, x, y);
    }

    Widget* screen = nullptr;
};

TEST_F(ButtonsTest, AReleaseButtonFiresOnlyWhenReleasedInside) {
    Button button(screen, 100, 100, 80, 20, 31, false, false);
    EXPECT_TRUE(button.CapturesMouseOnPress());
    env->DispatchMouse(0, 110, 110);
    EXPECT_EQ(button.Look(), Button::kRollover);
    env->DispatchMouse(2, 110, 110);
    EXPECT_EQ(button.Look(), Button::kPressed);
    EXPECT_EQ(env->CapturedWidget(), &button);
    // Dragged off, the button hears a leave and looks normal; back on it,
    // it looks pressed again while it holds the capture.
    env->DispatchMouse(0, 400, 400);
    EXPECT_EQ(button.Look(), Button::kNormal);
    env->DispatchMouse(0, 120, 110);
    EXPECT_EQ(button.Look(), Button::kPressed);
    env->DispatchMouse(0, 400, 400);
    EXPECT_EQ(env->CapturedWidget(), &button);
    env->DispatchMouse(4, 400, 400);
    EXPECT_EQ(button.Look(), Button::kNormal);
    EXPECT_TRUE(controller->commands.empty());

    Click(110, 110);
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{31});
    EXPECT_EQ(env->CapturedWidget(), nullptr);
}

TEST_F(ButtonsTest, APressButtonFiresOnThePressWithoutCapture) {
    Button button(screen, 100, 100, 80, 20, 32, true, false);
    env->DispatchMouse(2, 110, 110);
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{32});
    EXPECT_EQ(env->CapturedWidget(), nullptr);
    env->DispatchMouse(4, 110, 110);
    EXPECT_EQ(button.Look(), Button::kRollover);
    EXPECT_EQ(controller->commands.size(), 1u);
}

TEST_F(ButtonsTest, TheLookFollowsThePointer) {
    Button button(screen, 100, 100, 80, 20, 33, false, false);
    Widget other(screen, 500, 500, 50, 50, false, true, false);
    other.SetCapturesMouse();
    env->DispatchMouse(0, 110, 110);
    EXPECT_EQ(button.Look(), Button::kRollover);
    env->DispatchMouse(0, 300, 300);  // leave
    EXPECT_EQ(button.Look(), Button::kNormal);
    env->DispatchMouse(5, 110, 110);  // right buttons are ignored
    EXPECT_EQ(button.Look(), Button::kNormal);
    env->DispatchMouse(2, 510, 510);  // another widget takes the capture
    env->DispatchMouse(0, 110, 110);
    EXPECT_EQ(button.Look(), Button::kNormal);
    button.SetLook(Button::kSelected);
    env->DispatchMouse(0, 120, 110);
    EXPECT_EQ(button.Look(), Button::kSelected);
}

TEST_F(ButtonsTest, AHeldButtonRepeatsOncePerPeriodAndOnceMoreOnRelease) {
    Button button(screen, 100, 100, 80, 20, 34, false, false);
    button.SetRepeatPeriod(180);
    const std::uint32_t pressTime = clock->tick;
    env->PumpFrame();
    env->DispatchMouse(2, 110, 110);
    EXPECT_TRUE(controller->commands.empty());  // a repeating press does not fire
    std::vector<std::uint32_t> fired;
    // The loop sends a move every frame; 16 ms frames.
    for (int frame = 0; frame < 38; ++frame) {
        clock->Advance(16);
        env->PumpFrame();
        const std::size_t before = controller->commands.size();
        env->DispatchMouse(0, 110, 110);
        if (controller->commands.size() > before) fired.push_back(clock->tick - pressTime);
    }
    const std::vector<std::uint32_t> expected = {192, 384, 576};
    EXPECT_EQ(fired, expected);
    env->DispatchMouse(4, 110, 110);
    EXPECT_EQ(controller->commands.size(), 4u);
    EXPECT_EQ(button.Look(), Button::kNormal);
}

TEST_F(ButtonsTest, PressByProgramNeedsAShownButtonUnlessForced) {
    Widget panel(screen, 0, 0, 300, 300, false, true, false);
    Button button(&panel, 10, 10, 50, 20, 35, false, false);
    panel.SetVisible(false);
    button.Press(false);
    EXPECT_TRUE(controller->commands.empty());
    button.Press(true);  // only its own flags count
    EXPECT_EQ(controller->commands.size(), 1u);
    button.SetEnabled(false);
    button.Press(true);
    EXPECT_EQ(controller->commands.size(), 1u);
}

TEST_F(ButtonsTest, EnterPressesTheTopmostLiveDefaultButton) {
    Button lower(screen, 0, 0, 50, 20, 36, false, false);
    lower.MakeDefault();
    auto* upper = new Button(screen, 100, 0, 50, 20, 37, false, false);
    upper->MakeDefault();
    EXPECT_EQ(env->DefaultButton(), upper);
    EXPECT_TRUE(OfferCharacterToWidgets(13));
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{37});
    delete upper;  // leaves the stack
    EXPECT_EQ(env->DefaultButton(), &lower);
    lower.SetLook(Button::kSelected);  // a selected default button does not fire
    EXPECT_TRUE(OfferCharacterToWidgets(13));
    EXPECT_EQ(controller->commands.size(), 1u);
}

TEST_F(ButtonsTest, ADeletedDefaultButtonIsSkippedAndPopped) {
    Widget below(screen, 0, 0, 50, 20, false, true, false);
    auto* gone = new Widget(screen, 100, 0, 50, 20, false, true, false);
    env->PushDefaultButton(&below);
    env->PushDefaultButton(gone);
    delete gone;  // a plain widget does not leave the stack itself
    EXPECT_EQ(env->DefaultButton(), &below);
    env->RemoveDefaultButton(&below);
    EXPECT_EQ(env->DefaultButton(), nullptr);
    EXPECT_FALSE(OfferCharacterToWidgets(13));  // Enter is then a key
}

class RadioTest : public ButtonsTest {};

TEST_F(RadioTest, AGroupThatMustSelectStartsWithItsFirstButton) {
    RadioGroup group(true);
    RadioButton a(&group, screen, 0, 0, 50, 20, 40, false);
    RadioButton b(&group, screen, 60, 0, 50, 20, 41, false);
    EXPECT_EQ(group.Selected(), &a);
    EXPECT_EQ(a.Look(), Button::kSelected);
    EXPECT_EQ(b.Look(), Button::kNormal);
    EXPECT_TRUE(controller->commands.empty());

    RadioGroup optional(false);
    RadioButton c(&optional, screen, 0, 100, 50, 20, 42, false);
    EXPECT_EQ(optional.Selected(), nullptr);
    EXPECT_EQ(optional.SelectedIndex(), -1);
}

TEST_F(RadioTest, ClickingSelectsAndSendsOnceAndAgainSendsNothing) {
    RadioGroup group(true);
    RadioButton a(&group, screen, 0, 0, 50, 20, 40, false);
    RadioButton b(&group, screen, 60, 0, 50, 20, 41, false);
    Click(70, 10);
    EXPECT_EQ(group.Selected(), &b);
    EXPECT_EQ(group.Previous(), &a);
    EXPECT_EQ(group.PreviousIndex(), 0);
    EXPECT_EQ(a.Look(), Button::kNormal);
    EXPECT_EQ(b.Look(), Button::kSelected);
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{41});
    Click(70, 10);  // already selected: nothing
    EXPECT_EQ(controller->commands.size(), 1u);
    EXPECT_EQ(b.Look(), Button::kSelected);
}

TEST_F(RadioTest, SelectingByProgramSendsOnlyWhenAsked) {
    RadioGroup group(false);
    RadioButton a(&group, screen, 0, 0, 50, 20, 40, false);
    RadioButton b(&group, screen, 60, 0, 50, 20, 41, false);
    group.SelectIndex(1, false);
    EXPECT_EQ(group.SelectedIndex(), 1);
    EXPECT_TRUE(controller->commands.empty());
    group.SelectByCommand(40, true);
    EXPECT_EQ(group.Selected(), &a);
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{40});
    EXPECT_EQ(group.FindByCommand(41), &b);
    group.SelectByCommand(99, true);  // unknown id: none selected
    EXPECT_EQ(group.Selected(), nullptr);
    EXPECT_EQ(a.Look(), Button::kNormal);
    group.SelectIndex(0, false);
    group.SelectIndex(-1, false);
    EXPECT_EQ(group.Selected(), nullptr);
    EXPECT_EQ(controller->commands.size(), 1u);
}

TEST_F(RadioTest, HidingTheSelectedButtonMovesTheSelectionWithoutSending) {
    RadioGroup group(true);
    RadioButton a(&group, screen, 0, 0, 50, 20, 40, false);
    RadioButton b(&group, screen, 60, 0, 50, 20, 41, false);
    RadioButton c(&group, screen, 120, 0, 50, 20, 42, false);
    b.SetEnabled(false);
    a.SetVisible(false);
    EXPECT_EQ(group.Selected(), &c);  // b is shown but disabled
    EXPECT_TRUE(controller->commands.empty());
    // With none acceptable, a shown one stays or is taken.
    c.SetEnabled(false);
    EXPECT_EQ(group.Selected(), &c);  // still shown: it stays
    c.SetVisible(false);
    EXPECT_EQ(group.Selected(), &b);  // the first shown one
    EXPECT_TRUE(controller->commands.empty());
    RadioGroup optional(false);
    RadioButton d(&optional, screen, 0, 100, 50, 20, 43, false);
    optional.Select(&d, false);
    d.SetVisible(false);
    EXPECT_EQ(optional.Selected(), nullptr);
}

TEST_F(RadioTest, ButtonsAndGroupsMayBeDeletedInEitherOrder) {
    // A panel that rebuilds its buttons keeps its group: the deleted ones
    // leave it, the selected one included.
    RadioGroup group(true);
    auto* a = new RadioButton(&group, screen, 0, 0, 50, 20, 40, false);
    RadioButton b(&group, screen, 60, 0, 50, 20, 41, false);
    group.Select(&b, false);
    ASSERT_EQ(group.Previous(), a);
    delete a;
    EXPECT_EQ(group.Buttons(), std::vector<RadioButton*>{&b});
    EXPECT_EQ(group.Previous(), nullptr);
    EXPECT_EQ(group.FindByCommand(40), nullptr);
    auto* c = new RadioButton(&group, screen, 120, 0, 50, 20, 42, false);
    group.Select(c, false);
    delete c;
    EXPECT_EQ(group.Selected(), nullptr);
    EXPECT_EQ(group.PreviousIndex(), 0);
    group.SelectIndex(0, false);
    EXPECT_EQ(b.Look(), Button::kSelected);

    // A group deleted before its buttons leaves them without one.
    auto* shortLived = new RadioGroup(false);
    RadioButton d(shortLived, screen, 0, 100, 50, 20, 43, false);
    delete shortLived;
    EXPECT_EQ(d.Group(), nullptr);
    d.SetVisible(false);
}

TEST_F(RadioTest, AToggleFlipsEachTimeItFires) {
    ToggleButton toggle(screen, 0, 0, 50, 20, 44, false, false);
    Click(10, 10);
    EXPECT_EQ(toggle.Look(), Button::kSelected);
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{44});
    // A selected toggle fires on the press; the release of the same click
    // does not fire it back.
    Click(10, 10);
    EXPECT_EQ(toggle.Look(), Button::kNormal);
    EXPECT_EQ(controller->commands, (std::vector<std::int32_t>{44, 44}));
    Click(10, 10);
    EXPECT_EQ(toggle.Look(), Button::kSelected);
    EXPECT_EQ(controller->commands.size(), 3u);

    ToggleButton onPress(screen, 100, 0, 50, 20, 45, true, false);
    Click(110, 10);
    Click(110, 10);
    EXPECT_EQ(onPress.Look(), Button::kRollover);  // 3 then 0, then the release's rollover
    EXPECT_EQ(controller->commands.size(), 5u);
}

}  // namespace
