// Characters from the window procedure: Enter presses the default button,
// a focused text field takes letters, Tab and backspace, and what the widgets
// leave becomes a key for the controller.
#include <gtest/gtest.h>

#include "app/MainLoop.h"
#include "app/ui/Button.h"
#include "app/ui/TextField.h"
#include "support/TestFont.h"
#include "support/WidgetTestRig.h"

namespace {

class WidgetKeysTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ResetMainLoopState();
        gWindowProcActive = true;
        font = MakeTestFont(6, 14);
        screen = new Widget(nullptr, 0, 0, 1024, 768, false, true, false);
    }
    void TearDown() override {
        delete screen;
        font.reset();
        ResetMainLoopState();
        WidgetTest::TearDown();
    }
    void Type(std::int32_t c) {
        OsMessage message;
        message.kind = OsMessageKind::kChar;
        message.key = c;
        WindowProc(message);
    }

    std::unique_ptr<BitmapFont> font;
    Widget* screen = nullptr;
};

TEST_F(WidgetKeysTest, AFocusedFieldTakesLettersButNotEscape) {
    TextField first(screen, 10, 10, 200, 20, "", 0, font.get(), nullptr, nullptr);
    TextField second(screen, 10, 40, 200, 20, "", 0, font.get(), nullptr, nullptr);
    Type('o');
    Type('k');
    Type(9);
    Type('x');
    Type(27);
    EXPECT_EQ(first.Text(), "ok");
    EXPECT_EQ(second.Text(), "x");
    EXPECT_EQ(controller->keys, std::vector<std::int32_t>{27});
}

TEST_F(WidgetKeysTest, EnterPressesTheDefaultButtonOrIsAKey) {
    Type(13);
    EXPECT_EQ(controller->keys, std::vector<std::int32_t>{13});
    Button ok(screen, 10, 10, 50, 20, 300, false, false);
    ok.MakeDefault();
    Type(13);
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{300});
    EXPECT_EQ(controller->keys.size(), 1u);
}

}  // namespace
