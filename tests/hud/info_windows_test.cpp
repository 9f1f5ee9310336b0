// The information windows: any press inside or outside closes them; the
// hotkeys window lays the key tables out in their runs; the conditions
// window names the mission's weather, temperature, ground, wind and
// civilians.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/ConditionsWindow.h"
#include "hud/HotkeysWindow.h"
#include "hud/ModalInfoWindow.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "support/WidgetTestRig.h"
#include "turns/MissionParameters.h"

namespace {

// The windows are checked against a string table whose entries name their own key and number, so
// an expected text shows exactly which entry was fetched. LoadLines builds that table and has to
// run before a test asks HotkeysWindow or ConditionsWindow for texts. The layout is then read
// through the windows' static functions, without opening a window; only the closing test creates
// real ones. The conditions test also writes the global gMissionParameters, which it has to put
// back.
class InfoWindowsTest : public WidgetTest {
protected:
    // Lines "<key> <n>" for n = 0 to count - 1 of each key.
    void LoadLines(const std::vector<std::pair<std::string, int>>& keys) {
        std::string text;
        for (const auto& [key, count] : keys) {
            text += key + "\r\n";
            // Entries count from 0, so "weather 5" is the sixth entry under its key.
            for (int line = 0; line < count; ++line) text += "<E>" + key + " " + std::to_string(line) + "\r\n";
        }
        // A fatal check returns from this helper only; the calling test carries on after a failed
        // load.
        ASSERT_EQ(env->Strings().LoadText(text.data(), text.size()), 0);
    }
};

TEST_F(InfoWindowsTest, AnyPressInsideOrOutsideClosesTheWindows) {
    struct Case {
        int code;
        bool closes;
    };
    const Case cases[] = {{Widget::kMove, false},        {Widget::kLeave, false},       {Widget::kLeftPress, true},
                          {Widget::kLeftRelease, false}, {Widget::kRightPress, true},   {Widget::kRightRelease, false},
                          {Widget::kLeftOutside, true},  {Widget::kRightOutside, true}};
    for (const Case& c : cases) {
        // Each code gets a new pair, since a window that is already closing would hide whether the
        // next code closes it.
        auto* hotkeys = new HotkeysWindow();
        auto* conditions = new ConditionsWindow();
        hotkeys->MouseEvent(c.code, 10, 10, Widget::kNoCapture);
        conditions->MouseEvent(c.code, 10, 10, Widget::kNoCapture);
        EXPECT_EQ(hotkeys->Closing(), c.closes) << c.code;
        EXPECT_EQ(conditions->Closing(), c.closes) << c.code;
        // Both are closed in every pass, also after codes that left them open, before the next
        // pair is made.
        hotkeys->Close();
        conditions->Close();
        Frame();
    }
    // Centred on the screen over everything.
    ConditionsWindow window;
    EXPECT_EQ(window.Parent(), &Root());
    EXPECT_EQ(window.X(), (Root().Width() - 300) / 2);
    EXPECT_EQ(window.Y(), (Root().Height() - 164) / 2);
}

TEST_F(InfoWindowsTest, TheHotkeysWindowKeepsItsRunsOfKeysAndActions) {
    LoadLines({{"camera keys", 12}, {"hotkeys key left", 12}, {"misc keys", 5}, {"hotkeys action left", 27},
               {"hotkeys key right", 14}, {"hotkeys action right", 14}});
    const std::vector<HotkeysWindow::Row> keys = HotkeysWindow::Column(0);
    // The addends are the runs in order: 12 camera keys, 2 left keys, 2 misc keys, one line joined
    // from three entries, 1 misc key, then 3 and 6 left keys. The sum of 27 matches the number of
    // actions loaded for the column beside them.
    ASSERT_EQ(keys.size(), 12u + 2 + 2 + 1 + 1 + 3 + 6);
    EXPECT_EQ(keys[11].text, "camera keys 11");
    EXPECT_EQ(keys[13].row, 13);
    EXPECT_EQ(keys[13].text, "hotkeys key left 1");
    EXPECT_EQ(keys[14].row, 15) << "a gap";
    EXPECT_EQ(keys[16].text, "misc keys 2 hotkeys key left 2 misc keys 3");
    EXPECT_EQ(keys[17].text, "misc keys 4");
    EXPECT_EQ(keys[20].text, "hotkeys key left 5");
    EXPECT_EQ(keys[21].row, 23);
    EXPECT_EQ(keys.back().text, "hotkeys key left 11");
    // The actions beside them: 0 to 13, 14 to 20, the rest.
    const std::vector<HotkeysWindow::Row> actions = HotkeysWindow::Column(1);
    ASSERT_EQ(actions.size(), 27u);
    // These are the first and last lines of the three runs, so a gap at a different place in
    // either column shows up.
    for (int i : {0, 13, 14, 20, 21, 26}) EXPECT_EQ(actions[i].row, keys[i].row) << i;
    // The right: 0 to 3, 4 to 8, 9 to 11, the rest, keys and actions alike.
    for (int column : {2, 3}) {
        const std::vector<HotkeysWindow::Row> right = HotkeysWindow::Column(column);
        ASSERT_EQ(right.size(), 14u);
        const int rows[] = {0, 3, 5, 9, 11, 13, 15, 16};
        const int lines[] = {0, 3, 4, 8, 9, 11, 12, 13};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(right[lines[i]].row, rows[i]) << column << " " << lines[i];
    }
}

TEST_F(InfoWindowsTest, TheConditionsWindowNamesTheMissionsConditions) {
    LoadLines({{"conditions line items", 7}, {"weather", 17}, {"temperature", 7}, {"groundcondition", 8},
               {"windstrength", 5}, {"directions", 8}, {"civilian density", 4}});
    // The parameters are shared by the whole program, so they are copied here and restored at the
    // end. The checks between are EXPECTs; a fatal one would return before the restore.
    const MissionParameters saved = gMissionParameters;
    // The six values all differ, so a row that reads the wrong field gives a wrong number.
    gMissionParameters.weather = 5;
    gMissionParameters.temperature = 1;
    gMissionParameters.groundCondition = 3;
    gMissionParameters.windStrength = 4;
    gMissionParameters.windDirection = 6;
    gMissionParameters.civilianDensity = 2;
    // Item 5 is missing here because it is no row's label: it joins wind strength and direction
    // inside the fourth value.
    const char* labels[] = {"conditions line items 1", "conditions line items 2", "conditions line items 3",
                            "conditions line items 4", "conditions line items 6"};
    const char* values[] = {"weather 5", "temperature 1", "groundcondition 3",
                            "windstrength 4conditions line items 5 directions 6", "civilian density 2"};
    // Both arrays hold five entries, so a higher kRows needs a new entry in each.
    for (int row = 0; row < ConditionsWindow::kRows; ++row) {
        EXPECT_EQ(ConditionsWindow::Label(row), labels[row]);
        EXPECT_EQ(ConditionsWindow::Value(row), values[row]);
    }
    gMissionParameters = saved;
}

}  // namespace
