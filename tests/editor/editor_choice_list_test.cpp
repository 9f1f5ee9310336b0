// The editor's choice lists (entries, order, the extra item, the selected
// value, the items' command, the label) and the calendar's month lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/DropDownList.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "editor/EditorChoiceList.h"
#include "support/WidgetTestRig.h"

namespace {

class ChoiceListTest : public WidgetTest {
protected:
    // Reads the lines in item order. An item of another type shows as "?", so it fails the
    // comparison instead of being dereferenced as null.
    std::vector<std::string> Texts(const DropDownList& list) const {
        std::vector<std::string> out;
        for (int i = 0; i < list.ItemCount(); ++i) {
            const auto* item = dynamic_cast<const PopupItem*>(list.InPlaceItem(i));
            out.push_back(item != nullptr ? item->Text() : "?");
        }
        return out;
    }
};

TEST_F(ChoiceListTest, EntriesInOrderOrReversedWithTheExtraItemAndTheValueSelected) {
    const std::vector<std::string> entries = {"green", "regular", "veteran"};
    // Without a string table the extra item's line reads as three blanks.
    const std::string extra = "   ";
    struct Case {
        bool reversed, extraItem;
        int value;
        std::vector<std::string> shown;
        // The expected position of the value. Reversed, value v of n entries sits at n - 1 - v,
        // plus one for the leading extra item: value 2 of 3 gives 0 + 1 = 1.
        int item;
    };
    const Case cases[] = {
        {false, false, 1, {"green", "regular", "veteran"}, 1},
        {true, false, 0, {"veteran", "regular", "green"}, 2},
        {true, true, 0, {extra, "veteran", "regular", "green"}, 3},
        {true, true, 2, {extra, "veteran", "regular", "green"}, 1},
        // The extra item stands for the value equal to the entry count.
        {true, true, 3, {extra, "veteran", "regular", "green"}, 0},
        {false, true, 3, {"green", "regular", "veteran", extra}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reversed << c.extraItem << c.value);
        ChoiceListSpec spec;
        spec.reversed = c.reversed;
        spec.extraItem = c.extraItem;
        spec.selected = c.value;
        spec.strings = &entries;
        DropDownList* list = BuildChoiceList(spec, &Root(), 300, 200);
        EXPECT_EQ(Texts(*list), c.shown);
        EXPECT_EQ(list->SelectedIndex(), c.item);
        // The list sits one unit below the y asked for, measured from the root.
        EXPECT_EQ(list->Y() - Root().Y(), 199);
        // The cases share one root, so each list is closed before the next is built.
        list->Close();
        Frame();
    }
}

TEST_F(ChoiceListTest, NumbersRunFromTheFirstToTheLastAndItemsSendTheOffsetCommand) {
    ChoiceListSpec spec;
    spec.reversed = true;
    spec.firstNumber = 3;
    spec.lastNumber = 6;
    // The value is an offset from firstNumber, not the number itself: 3 + 1 = 4. Reversed, four
    // entries put it at 4 - 1 - 1 = 2.
    spec.selected = 1;  // the entry "4"
    spec.commandBase = 500;
    spec.valueOffset = 7;
    DropDownList* list = BuildChoiceList(spec, &Root(), 300, 200);
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"6", "5", "4", "3"}));
    EXPECT_EQ(list->SelectedIndex(), 2);
    // Every item sends the same command, 500 + 7, so the command tells which list changed but not
    // which item was picked.
    for (int i = 0; i < list->ItemCount(); ++i) EXPECT_EQ(list->InPlaceItem(i)->CommandId(), 507);

    // A command base of 0 sends nothing, whatever the offset.
    spec.commandBase = 0;
    spec.reversed = false;
    DropDownList* quiet = BuildChoiceList(spec, &Root(), 300, 100);
    EXPECT_EQ(Texts(*quiet), (std::vector<std::string>{"3", "4", "5", "6"}));
    for (int i = 0; i < quiet->ItemCount(); ++i) EXPECT_EQ(quiet->InPlaceItem(i)->CommandId(), 0);
}

TEST_F(ChoiceListTest, ALabelLineSetsTheLabelEndingWhereTheListBegins) {
    ChoiceListSpec spec;
    spec.firstNumber = 1;
    spec.lastNumber = 2;
    spec.labelLine = 0;
    const int before = Root().ChildCount();
    DropDownList* list = BuildChoiceList(spec, &Root(), 300, 200);
    // The two new children are the list and its label. The label is added last, which is why it is
    // looked for at the back.
    ASSERT_EQ(Root().ChildCount(), before + 2);
    const auto* label = dynamic_cast<const Label*>(Root().Children().back());
    ASSERT_NE(label, nullptr);
    // The label is placed by its right edge, so its width decides where it starts.
    EXPECT_EQ(label->X() + label->Width(), list->X());
    EXPECT_EQ(label->Y(), 200);
}

TEST(DaysInMonth, FebruaryFollowsTheLeapYearRulesAndTheShortMonthsHaveThirty) {
    struct Case {
        // Months count from 0, so 1 is February and 11 December.
        int month, year, days;
    };
    // 2100 divides by 100 but not by 400 and has no leap day; 2000 divides by 400 and has one.
    // Months 6 and 7 are the two neighbours with 31 days.
    const Case cases[] = {{1, 2008, 29}, {1, 2100, 28}, {1, 2000, 29}, {1, 2007, 28}, {0, 2007, 31},
                          {3, 2008, 30}, {5, 2008, 30}, {8, 1999, 30}, {10, 2008, 30}, {11, 2008, 31},
                          {6, 2008, 31}, {7, 2008, 31}};
    for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << " " << c.year;
}

}  // namespace
