// The editor panels' shared column: the selector's pages of options with
// their next and previous buttons and blank fillers, turning its pages, and
// where option buttons are placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/ui/ImageButtons.h"
#include "editor/Editor.h"
#include "editor/EditorPanel.h"
#include "editor/OptionButtonGroup.h"
#include "support/WidgetTestRig.h"

namespace {

// Builds editor panels on a bare column and view area and compares the widgets they create with
// tables of expected pages, selections and positions. The two parent widgets are made in SetUp
// under the rig's root, and the panels a test builds share them. The selector page tests read a
// page's child widgets back through Describe, so they check what stands on the page and not a
// count the panel keeps. Vertical positions grow upwards, so the top slot and the top row have the
// largest y.
class EditorPanelTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        column = new Widget(&Root(), 0, 0, EditorPanel::kColumnWidth, 768 - 95, false, true, false);
        viewArea = new Widget(&Root(), EditorPanel::kColumnWidth, 0, 1024 - EditorPanel::kColumnWidth, 768, false,
                              true, false);
    }

    // What one selector page holds.
    struct Page {
        int options = 0;
        bool next = false;
        bool previous = false;
        int fillers = 0;
        std::set<int> slots;  // the slots taken, 0 at the top
    };
    // Sorts the page's buttons by kind: a radio button is an option, the two page commands mark
    // the turning buttons, and a disabled button with command 0 is a filler. A button of no known
    // kind still adds its slot, so the four kinds then add up to less than the buttons present.
    static Page Describe(const Widget* page) {
        Page out;
        for (Widget* child : page->Children()) {
            const auto* button = dynamic_cast<const Button*>(child);
            if (button == nullptr) continue;
            // The offset kSelectorHeight - kSlotHeight gives slot 0, and one slot height lower
            // gives slot 1.
            out.slots.insert((EditorPanel::kSelectorHeight - EditorPanel::kSlotHeight - (child->Y() - page->Y())) /
                             EditorPanel::kSlotHeight);
            if (dynamic_cast<const RadioButton*>(child) != nullptr) {
                ++out.options;
            } else if (button->CommandId() == Editor::kNextPageCommand) {
                out.next = true;
            } else if (button->CommandId() == Editor::kPreviousPageCommand) {
                out.previous = true;
            } else if (button->CommandId() == 0 && !button->Enabled()) {
                ++out.fillers;
            }
        }
        return out;
    }

    Widget* column = nullptr;
    Widget* viewArea = nullptr;
};

// Page buttons take their slots from the options. A lone page needs neither and holds up to 13;
// the first of several gives one slot to the next button and holds 12; a middle page gives up two
// and holds 11. So 14 options split into 12 and 2, the second page being made up with the previous
// button and ten fillers.
TEST_F(EditorPanelTest, SelectorPagesHoldTwelveThenElevenOptionsWithTheirPageButtons) {
    struct Case {
        int options;
        std::vector<int> perPage;
    };
    // 24 and 35 options need a page more than the last full page of 11
    // would suggest: the twelfth option of a later page goes on to the next.
    const Case cases[] = {{0, {0}},           {1, {1}},          {13, {13}},
                          {14, {12, 2}},      {23, {12, 11}},    {24, {12, 11, 1}},
                          {35, {12, 11, 11, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        EditorPanel panel(Editor::kMapPanel, column, viewArea, c.options);
        EXPECT_EQ(EditorPanel::SelectorPageCount(c.options), static_cast<int>(c.perPage.size()));
        ASSERT_EQ(panel.selectorPages.size(), c.perPage.size());
        // With no options there is still one page, made up of 13 fillers, but no selector.
        EXPECT_EQ(panel.selector != nullptr, c.options > 0);
        const int last = static_cast<int>(c.perPage.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            SCOPED_TRACE(i);
            const Page page = Describe(panel.selectorPages[static_cast<std::size_t>(i)]);
            EXPECT_EQ(page.options, c.perPage[static_cast<std::size_t>(i)]);
            EXPECT_EQ(page.next, i < last);
            EXPECT_EQ(page.previous, i > 0);
            // Every one of the 13 slots holds exactly one button.
            EXPECT_EQ(page.slots.size(), 13u);
            // The sum is needed beside the set of slots: 14 buttons with two in one slot would
            // still give a set of 13.
            EXPECT_EQ(page.options + page.fillers + (page.next ? 1 : 0) + (page.previous ? 1 : 0), 13);
            EXPECT_EQ(panel.selectorPages[static_cast<std::size_t>(i)]->Visible(), i == 0);
        }
        if (panel.selector != nullptr) EXPECT_EQ(panel.selector->SelectedIndex(), 0);
        // The next case builds its panel on the same column, so this one is closed and a frame run
        // first.
        panel.panel->Close();
        Frame();
    }
}

// No option count is passed, so the panel uses its own. Fourteen options would have split into
// pages of 12 and 2; a single page of 13 shows that one is left out.
TEST_F(EditorPanelTest, TheMapPanelOffersThirteenOfItsFourteenOptionsOnOnePage) {
    EditorPanel panel(Editor::kMapPanel, column, viewArea);
    ASSERT_EQ(panel.selectorPages.size(), 1u);
    EXPECT_EQ(Describe(panel.selectorPages[0]).options, 13);
    EXPECT_EQ(EditorPanel::FirstSelectorLine(Editor::kUnitsPanel), 24);
    EXPECT_EQ(EditorPanel::FirstSelectorLine(Editor::kAiPanel), 31);
}

// The 24 options lie on three pages, as indices 0 to 11, 12 to 22, and 23 alone, so the first
// options of the pages are 0, 12 and 23.
TEST_F(EditorPanelTest, TurningPagesStopsAtEitherEndAndSelectsAnOptionOfTheShownPage) {
    EditorPanel panel(Editor::kMapPanel, column, viewArea, 24);
    // Lists all visible pages, so that comparing with a single index also fails when two pages
    // show at once or none does.
    auto shown = [&] {
        std::vector<int> visible;
        for (std::size_t i = 0; i < panel.selectorPages.size(); ++i) {
            if (panel.selectorPages[i]->Visible()) visible.push_back(static_cast<int>(i));
        }
        return visible;
    };
    panel.TurnSelectorPage(false);
    EXPECT_EQ(shown(), std::vector<int>{0});
    EXPECT_EQ(panel.selector->SelectedIndex(), 0);

    panel.TurnSelectorPage(true);
    EXPECT_EQ(shown(), std::vector<int>{1});
    // The option on the hidden page gives way to the new page's first.
    EXPECT_EQ(panel.selector->SelectedIndex(), 12);
    EXPECT_TRUE(panel.selector->Selected()->IsShown());

    // The first turn reaches the last page and the second has nowhere to go.
    panel.TurnSelectorPage(true);
    panel.TurnSelectorPage(true);
    EXPECT_EQ(shown(), std::vector<int>{2});
    EXPECT_EQ(panel.selector->SelectedIndex(), 23);
    panel.TurnSelectorPage(false);
    EXPECT_EQ(shown(), std::vector<int>{1});
    // Turning back also selects the page's first option, 12, and not 22, the one nearest to the
    // page just left.
    EXPECT_EQ(panel.selector->SelectedIndex(), 12);
}

// Small buttons stand four to a row, 54 apart, and large ones three to a row, 73 apart. Rows are
// 41 apart, or 57 with labels. Small index 15 is therefore column 3 of row 3, at x 9 + 54 * 3 =
// 171 and y g - 171, the bottom row.
TEST_F(EditorPanelTest, OptionButtonsFillRowsFromTheTopLeftAndHiddenOnesTakeNoInput) {
    EditorPanel panel(Editor::kMissionPanel, column, viewArea);
    Widget* block = panel.BuildOptionButtons();
    ASSERT_EQ(block->Height(), EditorPanel::kOptionBlockHeight);
    EXPECT_EQ(block->Y(), column->Height() - EditorPanel::kOptionBlockTop);
    OptionButtonGroup group(block);
    struct Case {
        int index;
        bool large, labelled;
        int x, y;  // inside the block
    };
    const int g = EditorPanel::kOptionBlockHeight;
    const Case cases[] = {
        {0, false, false, 9, g - 171 + 41 * 3},   {3, false, false, 9 + 54 * 3, g - 171 + 41 * 3},
        {4, false, false, 9, g - 171 + 41 * 2},   {15, false, false, 9 + 54 * 3, g - 171},
        {0, true, false, 19, g - 171 + 41 * 3},   {5, true, false, 19 + 73 * 2, g - 171 + 41 * 2},
        {1, true, true, 19 + 73, g - 218 + 57 * 3}, {11, true, true, 19 + 73 * 2, g - 218},
    };
    std::vector<ImageRadioButton*> made;
    for (const Case& c : cases) {
        // The font decides whether a label is made: the text passed below is empty in each case.
        const int font = c.labelled ? 6 : EditorPanel::kNoFont;
        panel.AddOptionButton(c.index, "editor_map_option_00", c.index, group, false, font, "", c.large, false);
        auto* button = dynamic_cast<ImageRadioButton*>(group.Container()->Children().back());
        if (c.labelled) {
            // The label follows its button.
            const auto& children = group.Container()->Children();
            button = dynamic_cast<ImageRadioButton*>(children[children.size() - 2]);
        }
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->X() - group.Container()->X(), c.x) << c.index;
        EXPECT_EQ(button->Y() - group.Container()->Y(), c.y) << c.index;
        EXPECT_EQ(button->CommandId(), Editor::kOptionCommand);
        made.push_back(button);
    }
    panel.AddOptionButton(1, "editor_map_option_00", 1, group, false, EditorPanel::kNoFont, "", false, true);
    auto* hidden = dynamic_cast<ImageRadioButton*>(group.Container()->Children().back());
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->Visible());
    EXPECT_FALSE(hidden->Enabled());
    // The selection stays on the first button added; neither the later ones nor the hidden one
    // take it over.
    EXPECT_EQ(group.Group().Selected(), made[0]);
}

}  // namespace
