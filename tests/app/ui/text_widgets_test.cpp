// Labels, text blocks and their line breaking, and text fields' editing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/Label.h"
#include "app/ui/TextBlock.h"
#include "app/ui/TextField.h"
#include "support/TestFont.h"
#include "support/WidgetTestRig.h"

namespace {

class TextWidgetsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        font = MakeTestFont(6, 14);  // every glyph 6 wide, the blank too
        screen = new Widget(nullptr, 0, 0, 1024, 768, false, true, false);
    }
    void TearDown() override {
        delete screen;
        font.reset();
        WidgetTest::TearDown();
    }

    std::unique_ptr<BitmapFont> font;
    Widget* screen = nullptr;
};

TEST_F(TextWidgetsTest, TheTestFontMeasuresAsMade) {
    EXPECT_EQ(font->CellHeight(), 14);
    EXPECT_EQ(font->GlyphWidth('a'), 6);
    EXPECT_EQ(font->GlyphWidth(' '), 6);
    auto narrow = MakeTestFont(8, 10, [](int c) { return c == 'i' ? 2 : 5; });
    EXPECT_EQ(narrow->GlyphWidth('i'), 2);
    EXPECT_EQ(narrow->GlyphWidth('m'), 5);
}

TEST_F(TextWidgetsTest, ALabelIsAtLeastItsMarginAndOneCellHigh) {
    Label small(screen, 0, 0, 100, 10, "text", -1, font.get(), nullptr, 2, false);
    EXPECT_EQ(small.Height(), 16);
    Label tall(screen, 0, 0, 100, 40, "text", -1, font.get(), nullptr, 2, true);
    EXPECT_EQ(tall.Height(), 40);
    EXPECT_TRUE(tall.Transparent());
    EXPECT_FLOAT_EQ(small.TextColour()[0], 0.5f);
}

TEST_F(TextWidgetsTest, ATransparentLabelRedrawsItsOpaqueAncestor) {
    Widget panel(screen, 0, 0, 200, 100, false, true, false);
    Label label(&panel, 0, 0, 100, 20, "a", -1, font.get(), nullptr, 0, true);
    Label opaque(&panel, 0, 50, 100, 20, "a", -1, font.get(), nullptr, 0, false);
    FinishStartupRedraw();
    for (int i = 0; i < 4; ++i) env->DrawFrame(0, 0);
    label.SetText("b");
    EXPECT_EQ(panel.FramesDrawn(), 0);
    EXPECT_EQ(label.FramesDrawn(), 3);
    label.SetText("b");  // unchanged: no redraw
    opaque.SetText("c");
    EXPECT_EQ(opaque.FramesDrawn(), 0);
    EXPECT_EQ(opaque.Text(), "c");
}

struct WrapCase {
    const char* name;
    std::string text;
    int width;   // inner width (margin 0)
    int height;  // 14 a line
    std::vector<std::string> lines;
    int consumed;
    bool allFitted;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextBlockWrapTest : public TextWidgetsTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextBlockWrapTest, BreaksAsTheRulesSay) {
    const WrapCase& c = GetParam();
    TextBlock block(screen, 0, 500, c.width, c.height, 0, c.text, font.get(), nullptr);
    EXPECT_EQ(block.Lines(), c.lines);
    EXPECT_EQ(block.Consumed(), c.consumed);
    EXPECT_EQ(block.AllFitted(), c.allFitted);
    EXPECT_EQ(block.Height(), static_cast<int>(c.lines.size()) * 14);
    EXPECT_EQ(block.Y() + block.Height(), 500);  // the top edge stays
}

// 6 pixels a character: "abc de" measures 36, "abc def" 42.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBlockWrapTest,
    ::testing::Values(
        WrapCase{"TwoWordsOnTwoLines", "abc def", 40, 140, {"abc", "def"}, 7, true},
        WrapCase{"ExactFitStillBreaks", "abc def", 42, 140, {"abc", "def"}, 7, true},
        WrapCase{"EverythingFits", "abc def", 43, 140, {"abc def"}, 7, true},
        WrapCase{"HyphenStaysOnTheFirstLine", "ab-cdef", 32, 140, {"ab-", "cdef"}, 7, true},
        WrapCase{"LongWordIsCutHard", "abcdefghij", 32, 140, {"abcde", "fghij"}, 10, true},
        WrapCase{"CrLfTwiceIsAParagraph", "a\r\n\r\nb", 100, 140, {"a", "", "b"}, 6, true},
        WrapCase{"LfLfIsOneBreak", "a\n\nb", 100, 140, {"a", "b"}, 4, true},
        WrapCase{"LeadingLineEndsAreSkipped", "\r\n\nab", 100, 140, {"ab"}, 5, true},
        WrapCase{"TrailingBlanksAreDropped", "ab   \ncd", 100, 140, {"ab", "cd"}, 8, true},
        WrapCase{"TabsBecomeFourBlanks", "ab\tcd", 100, 140, {"ab    cd"}, 5, true},
        WrapCase{"ControlBytesBecomeBlanks", "a\x01" "b", 100, 140, {"a b"}, 3, true},
        WrapCase{"TabsIndentTheNextLine", "x\n\t\ty", 100, 140, {"x", "        y"}, 5, true},
        WrapCase{"BlanksCountOnlyAfterATab", "x\n  \t y", 100, 140, {"x", "     y"}, 7, true},
        WrapCase{"TrailingEmptyLinesGo", "a\r\n\r\n\r\n", 100, 140, {"a"}, 7, true},
        WrapCase{"TheHeightLimitsTheLines", "l1\nl2\nl3\nl4\nl5", 100, 28, {"l1", "l2"}, 6, false},
        WrapCase{"ARunOfLineEndsIsKeptForTheNextBlock", "l1\nl2\r\n\r\nl3", 100, 28, {"l1", "l2"}, 9, false},
        WrapCase{"NoLinesWithoutHeight", "abc", 100, 10, {}, 0, false}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(TextWidgetsTest, AFullBlockShrinksToItsLinesAndMargins) {
    TextBlock block(screen, 0, 500, 104, 40, 2, "l1\nl2\nl3\nl4\nl5", font.get(), nullptr);
    EXPECT_EQ(block.Lines().size(), 2u);
    EXPECT_EQ(block.Consumed(), 6);
    EXPECT_FALSE(block.AllFitted());
    EXPECT_EQ(block.Height(), 2 * 14 + 2 * 2);
    EXPECT_EQ(block.Y(), 500 - 32);
}

TEST_F(TextWidgetsTest, EmptyTextGivesNoLines) {
    TextBlock block(screen, 0, 500, 100, 40, 3, 0, "", font.get(), nullptr);
    EXPECT_TRUE(block.Lines().empty());
    EXPECT_EQ(block.Consumed(), 0);
    EXPECT_TRUE(block.AllFitted());
    EXPECT_EQ(block.Height(), 40);  // nothing else changes
}

TEST_F(TextWidgetsTest, TextFieldLimitsItsLength) {
    TextField limited(screen, 0, 0, 100, 20, "abcdef", 3, font.get(), nullptr, nullptr);
    EXPECT_EQ(limited.Text(), "abc");
    limited.TypeChar('x');
    EXPECT_EQ(limited.Text(), "abc");
    limited.TypeChar(8);
    limited.TypeChar('x');
    EXPECT_EQ(limited.Text(), "abx");

    TextField unlimited(screen, 0, 30, 100, 20, "", 0, font.get(), nullptr, nullptr);
    EXPECT_EQ(unlimited.MaxLength(), -2);
    for (int i = 0; i < 300; ++i) unlimited.TypeChar('a');
    EXPECT_EQ(unlimited.Text().size(), 300u);
}

TEST_F(TextWidgetsTest, BackspaceOnAnEmptyFieldOnlyRedraws) {
    TextField field(screen, 0, 0, 100, 20, "", 10, font.get(), nullptr, nullptr);
    FinishStartupRedraw();
    for (int i = 0; i < 4; ++i) env->DrawFrame(0, 0);
    EXPECT_EQ(field.FramesDrawn(), 3);
    field.TypeChar(8);
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(field.FramesDrawn(), 0);
}

TEST_F(TextWidgetsTest, TheCaretBlinksOnlyWhileTheFieldTakesInput) {
    TextField field(screen, 0, 0, 100, 20, "", 10, font.get(), nullptr, nullptr);
    EXPECT_EQ(field.TickPeriod(), 500);
    EXPECT_TRUE(field.Filled());
    Frame(0);
    const bool phase = field.CaretShown();
    Frame(500);
    EXPECT_NE(field.CaretShown(), phase);
    Frame(100);
    EXPECT_NE(field.CaretShown(), phase);
    {
        Widget popup(nullptr, 300, 300, 100, 100, false, true, false);
        Frame(500);
        EXPECT_NE(field.CaretShown(), phase);  // under a popup: no flip
    }
    Frame(500);
    EXPECT_EQ(field.CaretShown(), phase);
}

}  // namespace
