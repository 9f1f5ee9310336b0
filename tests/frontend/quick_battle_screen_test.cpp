// The quick battle screen on a small string table and the program's own
// nations and formation types: the date limits of the one region, the
// branch lists per nation choice, which compositions a nation and branch
// can field at the date, storing and rebuilding on a date change, the way
// back, stored choices held to their lists, and the start button that
// never comes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/DropDownList.h"
#include "app/ui/PopupItem.h"
#include "battle/UnitIdentity.h"
#include "frontend/QuickBattleScreen.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeFrontEndHost.h"
#include "support/WidgetTestRig.h"
#include "unit/ForcePurchaseRecord.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"

namespace {

using Screen = QuickBattleScreen;

// Tests of a battle set-up screen whose lists depend on one another: the region limits the dates,
// the nation picks which branch list shows, and nation and branch together decide which
// compositions are enabled. SetUp restores the global nation and formation tables and loads the
// texts before a screen is opened. Stored choices are list indexes in one block of integers in the
// host's preferences. The screen reads that block when it opens and writes it when the date
// changes, then closes in favour of a new screen, which a helper finds among the root's children.
class QuickBattleScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ResetNations();
        ResetFormationTypes();
        StringTableWriter writer;
        auto entry = [&](const char* key, std::initializer_list<const char*> lines) {
            writer.BeginEntry(key);
            for (const char* line : lines) writer.AddLine(line);
        };
        entry("quick battle screen", {"Quick Battle", "Any", "Nation", "Branch", "Composition", "Equipment",
                                      "Adjustment", "Any of side 0", "Any of side 1", "Mixed", "Side 0", "Side 1",
                                      "Fitness"});
        entry("quick battle type", {"Meeting", "Attack", "Defence", "Probe"});
        entry("battle environment", {"Open", "Urban", "Mixed"});
        entry("scenario size", {"Small", "Medium", "Large"});
        entry("months", {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
        entry("general time of day", {"Dawn", "Day", "Dusk", "Night"});
        entry("weather", {"Clear", "Haze", "Rain"});
        // Seven compositions, items 0 to 6: classes 0 to 3 alone, then class 1, 2 or 3 together
        // with class 0. The screen's any item follows them as item 7.
        entry("qbformationtype", {"C0", "C1", "C2", "C3", "C1+0", "C2+0", "C3+0"});
        entry("equipmentquality", {"Poor", "Worn", "Standard", "Good", "Excellent"});
        entry("fitness", {"Unfit", "Fit", "Very fit"});
        entry("qb force adjustment", {"-3", "-2", "-1", "0", "+1", "+2", "+3", "+4"});
        entry("confirmations", {"Yes", "No", "OK", "Back"});
        entry("name", {"Nation 0", "Nation 1", "Nation 2", "Nation 3", "Nation 4"});
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
    }
    void TearDown() override {
        // Closed screens are deleted while the tables are still as those screens saw them. The
        // tables are global and one test writes to them, so they are then put back for whatever
        // runs next.
        env->DeleteClosedWidgets();
        ResetNations();
        ResetFormationTypes();
        WidgetTest::TearDown();
    }

    Screen* Open() { return new Screen(&Root()); }
    // The one screen on the root that is not closing.
    Screen* Current() {
        // A closing screen stays among the root's children until the closed widgets are deleted,
        // so after a rebuild the old and the new one are both here and Closing tells them apart.
        // Null means that none is open.
        Screen* found = nullptr;
        for (Widget* child : Root().Children()) {
            auto* screen = dynamic_cast<Screen*>(child);
            if (screen != nullptr && !screen->Closing()) {
                EXPECT_EQ(found, nullptr) << "one screen at a time";
                found = screen;
            }
        }
        return found;
    }
    // Gives the indexes of the items that can be chosen, so a test compares the whole list at
    // once; an empty result means that nothing is on offer.
    static std::vector<int> Enabled(const DropDownList* list) {
        std::vector<int> out;
        for (int i = 0; i < list->ItemCount(); ++i) {
            if (list->InPlaceItem(i)->Enabled()) out.push_back(i);
        }
        return out;
    }
    static std::string ItemText(const DropDownList* list, int index) {
        const auto* item = dynamic_cast<const PopupItem*>(list->InPlaceItem(index));
        return item != nullptr ? item->Text() : std::string();
    }
    // A side holds one branch list per nation choice, indexed by that choice, and swaps them by
    // visibility. The result is null if none shows.
    static DropDownList* VisibleBranchList(const Screen& screen, int side) {
        DropDownList* shown = nullptr;
        for (DropDownList* list : screen.Side(side).branches) {
            if (list->Visible()) {
                EXPECT_EQ(shown, nullptr) << "one branch list shows";
                shown = list;
            }
        }
        return shown;
    }

    FakeFrontEndHost host;
};

TEST_F(QuickBattleScreenTest, TheRegionLimitsTheYearAndMonths) {
    Screen* screen = Open();
    ASSERT_EQ(screen->Year()->ItemCount(), 1);
    EXPECT_EQ(ItemText(screen->Year(), 0), "2008");
    EXPECT_EQ(screen->FirstYear(), 2008);
    // Items count months from 0, so 4, 5 and 6 are May, June and July.
    EXPECT_EQ(Enabled(screen->Month()), (std::vector<int>{4, 5, 6}));
    EXPECT_GE(screen->Month()->SelectedIndex(), 4) << "the stored January is not offered";
    EXPECT_LE(screen->Month()->SelectedIndex(), 6);
    EXPECT_EQ(screen->Region()->ItemCount(), 1);
    EXPECT_FALSE(screen->StartButton()->Enabled());
    EXPECT_EQ(screen->Width(), Screen::kWidth);
    EXPECT_EQ(screen->Height(), Screen::kHeight);
}

TEST_F(QuickBattleScreenTest, EachNationChoiceOffersTheBranchesItsNationsField) {
    Screen* screen = Open();
    // Nation 0 fields infantry, fighters, combatants and specialists; the
    // specialists are not offered in quick battles.
    EXPECT_EQ(screen->BranchValues(0), (std::vector<std::int32_t>{1, 10, 11, Screen::kSecondAnyBranchValue,
                                                                  Screen::kAnyBranchValue}));
    // These are branch values, not item indexes; -2 and -1 stand for the mixed and any items that
    // close the list.
    EXPECT_EQ(screen->BranchValues(1), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 7, 9, -2, -1}));
    // Any nation: the union; any of side 0: nations 0, 3 and 4.
    EXPECT_EQ(screen->BranchValues(Screen::kAnyNation),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -2, -1}));
    EXPECT_EQ(screen->BranchValues(Screen::kAnyNationOfSide0),
              (std::vector<std::int32_t>{1, 2, 3, 7, 8, 9, 10, 11, -2, -1}));
    // Item i of a choice's list stands for entry i of BranchValues, so the two must have the same
    // length, and both sides must offer the same number of items.
    for (int choice = 0; choice < Screen::kNationChoices; ++choice) {
        SCOPED_TRACE(choice);
        const DropDownList* list = screen->Side(0).branches[static_cast<std::size_t>(choice)];
        ASSERT_EQ(list->ItemCount(), static_cast<int>(screen->BranchValues(choice).size()));
        EXPECT_EQ(ItemText(list, list->ItemCount() - 1), "Any");
        EXPECT_EQ(ItemText(list, list->ItemCount() - 2), "Mixed");
        EXPECT_EQ(screen->Side(1).branches[static_cast<std::size_t>(choice)]->ItemCount(), list->ItemCount());
    }
    // Five nations and three any choices make eight items, so item 7 is the last.
    ASSERT_EQ(screen->Side(0).nation->ItemCount(), 8);
    EXPECT_EQ(ItemText(screen->Side(0).nation, 1), "Nation 1");
    EXPECT_EQ(ItemText(screen->Side(0).nation, 7), "Any of side 1");
}

TEST_F(QuickBattleScreenTest, ANationChangeSwapsTheBranchListAndTheCompositions) {
    // Nation 1's infantry: the blue platoon and company, both foot troops.
    Screen* screen = Open();
    ASSERT_TRUE(screen->Side(0).nation->Select(1, true));
    EXPECT_EQ(VisibleBranchList(*screen, 0), screen->Side(0).branches[1]);
    // Item 0 of nation 1's list has the value 1, infantry.
    ASSERT_TRUE(screen->Side(0).branches[1]->Select(0, true));
    EXPECT_EQ(screen->Record().slots[1][1].formationTypes, (std::vector<std::int32_t>{210, 211}));
    EXPECT_EQ(Enabled(screen->Side(0).composition), (std::vector<int>{0})) << "foot troops alone, so no any item";
    EXPECT_EQ(screen->Side(0).composition->SelectedIndex(), 0);

    // Nation 0 has no formation types: nothing to field.
    ASSERT_TRUE(screen->Side(0).nation->Select(0, true));
    EXPECT_EQ(VisibleBranchList(*screen, 0), screen->Side(0).branches[0]);
    EXPECT_TRUE(Enabled(screen->Side(0).composition).empty());

    // The other side is left as it was.
    EXPECT_EQ(VisibleBranchList(*screen, 1), screen->Side(1).branches[1]);
}

TEST_F(QuickBattleScreenTest, CompositionsFollowTheForceClassesTheRecordHolds) {
    struct Case {
        const char* what;
        int companyClass;
        int nation;
        std::int32_t branch;  // the value of the branch item chosen
        std::vector<int> enabled;
    };
    // Type 210 stays foot, class 0, and type 211 takes companyClass. A class c above 0 then
    // enables foot alone at 0, c alone at c, c with foot at c + 3, and the any item: class 2 gives
    // 0, 2, 5 and 7. The any item needs more than one composition to choose from, so foot alone
    // gives just 0.
    const Case cases[] = {
        {"foot alone", 0, 1, 1, {0}},
        {"foot and class 2", 2, 1, 1, {0, 2, 5, 7}},
        {"class 3 beside foot, in mech infantry", 3, 1, 2, {0, 3, 6, 7}},
        {"any branch", 1, 1, Screen::kAnyBranchValue, {0, 1, 4, 7}},
        {"a branch without types", 1, 1, 9, {}},
        {"any nation", 1, Screen::kAnyNation, 1, {0, 1, 4, 7}},
        {"any nation of side 0 has none", 1, Screen::kAnyNationOfSide0, Screen::kAnyBranchValue, {}},
        {"any nation of side 1", 1, Screen::kAnyNationOfSide1, Screen::kSecondAnyBranchValue, {0, 1, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The class written for the previous case would otherwise remain in the table. The new one
        // is set before the screen opens, so that what the screen works out from the table already
        // has it.
        ResetFormationTypes();
        kFormationTypes[211].forceClass = c.companyClass;
        Screen* screen = Open();
        // Side 1 opens on nation 1, so for that nation there may be nothing for Select to change;
        // the second half of the check accepts this.
        ASSERT_TRUE(screen->Side(1).nation->Select(c.nation, true) || screen->Side(1).nation->SelectedIndex() == c.nation);
        const std::vector<std::int32_t>& values = screen->BranchValues(c.nation);
        int item = -1;
        // Turns the branch value into an item index, as the lists differ by nation: for nation 1
        // the value 9 is item 6.
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == c.branch) item = static_cast<int>(i);
        }
        ASSERT_GE(item, 0);
        DropDownList* branches = screen->Side(1).branches[static_cast<std::size_t>(c.nation)];
        branches->Select(item, false);
        // The command is sent by hand, its base plus the side, so the compositions are worked out
        // even if the item was already selected.
        screen->HandleCommand(Screen::kBranchCommand + 1);
        EXPECT_EQ(Enabled(screen->Side(1).composition), c.enabled);
        // The screen has to be gone before the next round resets the table and opens another.
        screen->Close();
        env->DeleteClosedWidgets();
    }
}

TEST_F(QuickBattleScreenTest, ADateChangeStoresEveryChoiceAndRebuildsTheScreen) {
    Screen* screen = Open();
    screen->BattleType()->Select(3, false);
    screen->Weather()->Select(2, false);
    // With true the screen reacts to the choice, so the list for nation 2 is showing before one of
    // its items is picked.
    screen->Side(0).nation->Select(2, true);
    screen->Side(0).branches[2]->Select(1, true);
    screen->Side(1).quality->Select(4, false);
    screen->ForceAdjustment()->Select(7, false);
    // Points into the preferences themselves, so the checks after the date change read what the
    // screen has just stored.
    const std::int32_t* block = host.preferences.quickBattle;
    EXPECT_EQ(block[Screen::kStoredBattleType], 2) << "nothing is stored before the date changes";

    // June is one of the region's months. The old screen is only closing after this and not yet
    // deleted, so it can still be asked below.
    ASSERT_TRUE(screen->Month()->Select(5, true));
    EXPECT_TRUE(screen->Closing());
    Screen* rebuilt = Current();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, screen);
    EXPECT_EQ(block[Screen::kStoredMonth], 5);
    // The year is stored as an item index, 0 for 2008, and not as the year itself.
    EXPECT_EQ(block[Screen::kStoredYear], 0);
    EXPECT_EQ(block[Screen::kStoredBattleType], 3);
    EXPECT_EQ(block[Screen::kStoredWeather], 2);
    EXPECT_EQ(block[Screen::kStoredNation], 2);
    // Branch choices are kept for each nation choice and side, at side + 2 * choice: side 0 with
    // choice 2 is offset 4, side 1 with choice 7 is offset 15.
    EXPECT_EQ(block[Screen::kStoredBranch + 0 + 2 * 2], 1);
    EXPECT_EQ(block[Screen::kStoredQuality + 1], 4);
    EXPECT_EQ(block[Screen::kStoredForceAdjustment], 7);
    EXPECT_EQ(rebuilt->Month()->SelectedIndex(), 5);
    EXPECT_EQ(rebuilt->BattleType()->SelectedIndex(), 3);
    EXPECT_EQ(rebuilt->Side(0).nation->SelectedIndex(), 2);
    EXPECT_EQ(VisibleBranchList(*rebuilt, 0), rebuilt->Side(0).branches[2]);
    EXPECT_EQ(rebuilt->Side(0).branches[2]->SelectedIndex(), 1);
    EXPECT_EQ(rebuilt->Side(1).quality->SelectedIndex(), 4);
    EXPECT_FALSE(rebuilt->StartButton()->Enabled());

    // Back leaves what changed since unstored.
    rebuilt->Weather()->Select(0, false);
    // The weather list now says 0 while the block holds 2, so a store on the way out would show.
    rebuilt->HandleCommand(Screen::kBackCommand);
    EXPECT_TRUE(rebuilt->Closing());
    EXPECT_EQ(host.menus, 1);
    EXPECT_EQ(block[Screen::kStoredWeather], 2);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(QuickBattleScreenTest, StoredChoicesAreHeldToTheirLists) {
    // The values written here lie outside their lists at either end. One too low is held to item 0
    // and one too high to the last item, so nation -3 becomes 0 and nation 99 becomes 7; the year
    // has a single item, so 99 becomes 0.
    std::int32_t* block = host.preferences.quickBattle;
    block[Screen::kStoredBattleType] = 99;
    block[Screen::kStoredNation] = -3;
    block[Screen::kStoredNation + 1] = 99;
    block[Screen::kStoredYear] = 99;
    block[Screen::kStoredMonth] = -3;
    block[Screen::kStoredBranch + 1 + 2 * 7] = 99;
    block[Screen::kStoredForceAdjustment] = 99;
    block[Screen::kStoredComposition] = -3;
    Screen* screen = Open();
    EXPECT_EQ(screen->BattleType()->SelectedIndex(), screen->BattleType()->ItemCount() - 1);
    EXPECT_EQ(screen->Side(0).nation->SelectedIndex(), 0);
    EXPECT_EQ(screen->Side(1).nation->SelectedIndex(), 7);
    EXPECT_EQ(screen->Year()->SelectedIndex(), 0);
    EXPECT_EQ(screen->Month()->SelectedIndex(), 6) << "January held to the list, then moved into the region's months";
    EXPECT_EQ(screen->Side(1).branches[7]->SelectedIndex(), screen->Side(1).branches[7]->ItemCount() - 1);
    EXPECT_EQ(screen->ForceAdjustment()->SelectedIndex(), screen->ForceAdjustment()->ItemCount() - 1);

    // The start button is there, disabled, and nothing answers it.
    EXPECT_FALSE(screen->StartButton()->Enabled());
    // False means that the screen did not take the command; it must also stay open and leave the
    // menu alone.
    EXPECT_FALSE(screen->HandleCommand(Screen::kStartCommand));
    EXPECT_FALSE(screen->Closing());
    EXPECT_EQ(host.menus, 0);
}

}  // namespace
