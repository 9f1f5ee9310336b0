// The editor's mission panel on the data maker's texts: the game length
// list's items and minutes, the region's date limits, what committing takes
// from the fields, which pages and detail pages each option shows, the
// mission section read back into the controls or refused whole, and the
// pictures and briefing texts taken from and written to files through the
// file dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/DropDownList.h"
#include "app/ui/FileDialog.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "app/ui/RadioButton.h"
#include "app/ui/TextBlock.h"
#include "app/ui/TextField.h"
#include "battle/Battle.h"
#include "editor/Editor.h"
#include "editor/EditorMissionPanel.h"
#include "editor/EditorUnitsPanel.h"
#include "editor/OptionButtonGroup.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/MadeDataTest.h"
#include "support/TempBaseFolder.h"
#include "turns/Briefing.h"

namespace {

using Panel = EditorMissionPanel;

// A units panel whose force tree carries the objectives it is told.
class UnitsPanelDouble : public EditorUnitsPanel {
public:
    explicit UnitsPanelDouble(Widget* parent) : EditorUnitsPanel(parent, parent) {}
    // Counts the calls and rebuilds nothing, so a test can tell how often a change of date asked
    // for a new catalogue.
    void ResetCatalogue() override { ++catalogueResets; }
    // Answers from the set alone, without a force tree. The pairs are side first, then the
    // objective's number, which counts from 1.
    bool SideCarriesUnitObjective(std::int32_t side, std::int32_t objective) override {
        return carried.count({side, objective}) != 0;
    }
    int catalogueResets = 0;
    std::set<std::pair<std::int32_t, std::int32_t>> carried;
};

// A map panel that records whether the map view is asked for.
class MapPanelDouble : public EditorPanel {
public:
    explicit MapPanelDouble(Widget* parent) : EditorPanel(Editor::kMapPanel, parent, parent, 0) {}
    // Records the first flag and does not pass the call on, so no real map view is needed.
    void ShowView(bool shown, bool) override { mapShown = shown; }
    bool mapShown = false;
};

// Copies the whole stream, whatever its read position, so the result stays valid after the stream
// is rewound or gone.
std::vector<std::uint8_t> Bytes(MemoryStream& stream) {
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

// Comparing these bytes compares every value the section stores, so tests need no list of fields.
std::vector<std::uint8_t> MissionBytes(const MissionParameters& mission) {
    MemoryStream out;
    mission.Write(out);
    return Bytes(out);
}

// A fresh editor on the made data, with doubles for its map and units
// panels.
class MissionPanelTest : public MadeDataAppTest {
protected:
    void SetUp() override {
        MadeDataAppTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // checked here before the editor is built on what may be missing.
        if (HasFatalFailure()) return;
        editor = std::make_unique<Editor>();
        panel = dynamic_cast<Panel*>(editor->Panel(Editor::kMissionPanel));
        ASSERT_NE(panel, nullptr);
        auto units = std::make_unique<UnitsPanelDouble>(editor->root);
        auto map = std::make_unique<MapPanelDouble>(editor->root);
        // The plain pointers are taken before the moves, which leave the unique pointers empty.
        unitsDouble = units.get();
        mapDouble = map.get();
        editor->panels[Editor::kUnitsPanel] = std::move(units);
        editor->panels[Editor::kMapPanel] = std::move(map);
        // The mission panel asks a units panel about carried objectives, so it is pointed at the
        // double once the double has replaced the editor's own.
        panel->AttachUnitsPanel(unitsDouble);
    }
    void TearDown() override {
        // The editor goes first, so that widgets closed by its end are there for the environment
        // to delete. The rig can be null when the base set-up failed.
        editor.reset();
        if (rig != nullptr) rig->environment->DeleteClosedWidgets();
    }

    DropDownList* Row(int r) const { return panel->rows[static_cast<std::size_t>(r)]; }
    // A row's item chosen as a click would: sent, so that the date rows'
    // command reaches the panel.
    void Choose(int r, int item) const { ASSERT_TRUE(Row(r)->Select(item, true)) << "row " << r << " item " << item; }
    void SelectOption(int option) const {
        // The selection is made without sending its command, so Refresh has to be called for the
        // pages to follow it.
        panel->selector->SelectIndex(option, false);
        panel->Refresh();
    }
    // Returns the positions of the items that can be chosen, in rising order. Items outside the
    // limits stay in the list disabled, so the item count alone does not show them.
    std::vector<int> EnabledItems(int r) const {
        std::vector<int> out;
        for (int i = 0; i < Row(r)->ItemCount(); ++i) {
            if (Row(r)->InPlaceItem(i)->Enabled()) out.push_back(i);
        }
        return out;
    }
    // Everything the controls show, a number field as the number it stands
    // for (an empty field is 0).
    std::vector<std::string> Controls() const {
        // Going through the number makes an empty field and one showing 0 compare equal, as both
        // are stored as 0.
        const auto number = [](const TextField* field) { return std::to_string(Panel::DecimalValue(field->Text())); };
        std::vector<std::string> out;
        for (int r = 0; r < Panel::kRowCount; ++r) out.push_back(std::to_string(Row(r)->SelectedIndex()));
        for (const Panel::SideControls& side : panel->sides) {
            for (TextField* field : side.percentages) out.push_back(number(field));
            for (TextField* field : side.counts) out.push_back(number(field));
            // The two objective lists differ in length, so the loop walks them through a pointer
            // to the first element and finds the count by asking which list it is.
            for (const auto* objectives : {&side.terrain[0], &side.units[0]}) {
                const int n = objectives == &side.terrain[0] ? MissionParameters::kTerrainObjectives
                                                             : MissionParameters::kUnitObjectives;
                for (int i = 0; i < n; ++i) {
                    const Panel::ObjectiveControls& c = objectives[i];
                    out.push_back(std::to_string(c.type->SelectedIndex()) + "/" +
                                  std::to_string(c.knowledge->SelectedIndex()) + "/" + number(c.points) + "/" +
                                  c.name->Text());
                }
            }
            for (std::size_t j = 0; j < side.areas.size(); ++j) {
                // An area adds its value and its number of cells, not the cells themselves; a test
                // that cares which cells they are has to compare the mission's bytes as well.
                out.push_back(std::to_string(side.areaValues[j]) + ":" + std::to_string(side.areas[j].size()));
            }
        }
        return out;
    }

    // Owns the panels, including the doubles. The three pointers below lead into it and are no
    // longer valid once TearDown has reset it.
    std::unique_ptr<Editor> editor;
    Panel* panel = nullptr;
    UnitsPanelDouble* unitsDouble = nullptr;
    MapPanelDouble* mapDouble = nullptr;
};

TEST(MissionGameLength, ItemsAndMinutesFollowTheThreeStepsAndHoldToTheList) {
    // Items step by 5 minutes up to item 10, by 10 up to item 16 and by 30 after that. So item 11
    // is 60 + 10 = 70 and item 19 is 120 + 3 x 30 = 210.
    const struct {
        std::int32_t item, minutes;
    } cases[] = {{0, 10}, {10, 60}, {11, 70}, {16, 120}, {17, 150}, {19, 210}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Panel::GameLengthMinutes(c.item), c.minutes);
        // The second argument is the number of items in the list, needed to hold the answer within
        // it.
        EXPECT_EQ(Panel::GameLengthItem(c.minutes, 20), c.item);
    }
    // Minutes between the steps fall to the item below; beyond either end
    // the list's first or last line.
    EXPECT_EQ(Panel::GameLengthItem(75, 20), 11);
    // A length of 0 lies below the first item's 10 minutes and is held to item 0.
    EXPECT_EQ(Panel::GameLengthItem(0, 20), 0);
    // 279 minutes would fall to item 21 (270), but a list of 18 ends at item 17.
    EXPECT_EQ(Panel::GameLengthItem(279, 18), 17);
    // An empty list gives 0, not the -1 that holding to the last item would produce.
    EXPECT_EQ(Panel::GameLengthItem(150, 0), 0);
}

TEST_F(MissionPanelTest, TheGameLengthRowStoresAndShowsMinutes) {
    ASSERT_GE(Row(Panel::kGameLengthRow)->ItemCount(), 17);
    // The default 30 minutes shows as item 4.
    EXPECT_EQ(Row(Panel::kGameLengthRow)->SelectedIndex(), 4);
    Choose(Panel::kGameLengthRow, 11);
    // With both flags off, committing takes the mission's settings and leaves the header and the
    // briefing as they were.
    panel->CommitSettings(false, false);
    EXPECT_EQ(editor->mission.gameLength, 70);

    MissionParameters stored;
    stored.gameLength = 150;
    MemoryStream section;
    stored.Write(section);
    // The stream stands at its end after writing and has to be rewound before the panel can read
    // it.
    section.CutAndRewind();
    ASSERT_TRUE(panel->ReadSection(section));
    // 150 minutes is the first half-hour step after item 16's 120.
    EXPECT_EQ(Row(Panel::kGameLengthRow)->SelectedIndex(), 17);
}

TEST_F(MissionPanelTest, OnlyTheRegionsDatesCanBeChosen) {
    // One region of 2008, months 4 to 6 (counted from 0).
    EXPECT_EQ(Row(Panel::kRegionRow)->ItemCount(), 1);
    EXPECT_EQ(EnabledItems(Panel::kYearRow), std::vector<int>{0});
    EXPECT_EQ(EnabledItems(Panel::kMonthRow), (std::vector<int>{4, 5, 6}));
    // The list keeps 31 items in every month; days past the month's end are disabled, not removed,
    // so item d stands for day d + 1 throughout.
    EXPECT_EQ(Row(Panel::kDayRow)->ItemCount(), 31);

    // June comes first, so the 31-day months after it show that the day it disabled is enabled
    // again.
    const struct {
        int month, days;
    } months[] = {{5, 30}, {4, 31}, {6, 31}};
    for (const auto& m : months) {
        SCOPED_TRACE(m.month);
        Choose(Panel::kMonthRow, m.month);
        std::vector<int> days;
        for (int d = 0; d < m.days; ++d) days.push_back(d);
        EXPECT_EQ(EnabledItems(Panel::kDayRow), days);
        // The row's command stores the month at once, without a call to CommitSettings.
        EXPECT_EQ(editor->mission.month, m.month);
    }
    // Each change of the date rebuilt the units' catalogue.
    EXPECT_EQ(unitsDouble->catalogueResets, 3);
}

TEST_F(MissionPanelTest, ADayBeyondTheNewMonthIsStoredAsItsLastDay) {
    Choose(Panel::kMonthRow, 6);
    // Items count from 0 and stored days from 1, so item 30 is the 31st.
    Choose(Panel::kDayRow, 30);
    panel->CommitSettings(false, false);
    EXPECT_EQ(editor->mission.day, 31);
    // June has 30 days: the committed day and the list both end there.
    Choose(Panel::kMonthRow, 5);
    // Choosing the month alone lowers the stored day, with no commit in between; otherwise the
    // mission would hold a 31st of June.
    EXPECT_EQ(editor->mission.day, 30);
    EXPECT_EQ(Row(Panel::kDayRow)->SelectedIndex(), 29);
}

TEST_F(MissionPanelTest, CommittingReadsTheFieldsLeadingDigitsWithinTheirRanges) {
    Panel::SideControls& side = panel->sides[1];
    // Each case ties a field to the place its number is stored. Reading stops at the first
    // character that is not a digit, so "-5" gives 0 like "x". Percentages are held to 100, while
    // the points keep 9999.
    const struct {
        TextField* field;
        const char* text;
        std::int32_t* stored;
        std::int32_t expected;
    } cases[] = {
        {side.percentages[0], "12ab", &editor->mission.parameterThresholds[1][0], 12},
        {side.percentages[1], "", &editor->mission.parameterThresholds[1][1], 0},
        {side.percentages[2], "x", &editor->mission.parameterThresholds[1][2], 0},
        {side.percentages[3], "150", &editor->mission.parameterThresholds[1][3], 100},
        {side.counts[0], "-5", &editor->mission.parameterPoints[1][0], 0},
        {side.counts[1], "9999", &editor->mission.parameterPoints[1][1], 9999},
        {side.terrain[2].points, "7 points", &editor->mission.terrainObjectives[1][2].points, 7},
        {side.units[6].points, "40", &editor->mission.unitObjectives[1][6].points, 40},
    };
    // The texts are all set before the one commit, so a field stored in another's place would show
    // as a wrong value.
    for (const auto& c : cases) c.field->SetText(c.text);
    Choose(Panel::kHourRow, 13);
    // The minutes go in steps of five, so item 3 is 15 and the start time is 13 x 60 + 15 = 795
    // minutes after midnight.
    Choose(Panel::kMinuteRow, 3);
    Choose(Panel::kIntelRow, 4);
    Choose(Panel::kOpforRow, 1);
    side.terrain[2].name->SetText("bridge");
    panel->CommitSettings(false, false);
    for (const auto& c : cases) EXPECT_EQ(*c.stored, c.expected) << '"' << c.text << '"';
    EXPECT_EQ(editor->mission.startTime, 13 * 60 + 15);
    // The intel items go in steps of ten, so item 4 is stored as 40.
    EXPECT_EQ(editor->mission.intelValue, 40);
    EXPECT_EQ(editor->mission.computerSide, 1);
    EXPECT_EQ(panel->OpforChoice(), 1);
    EXPECT_EQ(editor->mission.terrainObjectives[1][2].name, "bridge");
}

TEST_F(MissionPanelTest, CommittingWithItsFlagsHandsOverCopiesOfThePictures) {
    panel->picture->SetImageByName("gold button", 0, true);
    panel->sides[0].pictureSlots[1]->SetImageByName("editor panel 4", 0, true);
    panel->titleField->SetText("Crossing");
    panel->CommitSettings(false, false);
    // The widgets already hold pictures and a title here, yet a commit without the flags hands
    // none of them over.
    EXPECT_EQ(editor->header.picture, nullptr);
    EXPECT_EQ(editor->header.title, "");
    EXPECT_EQ(editor->briefing.pictures[0][1], nullptr);

    panel->CommitSettings(true, true);
    EXPECT_EQ(editor->header.title, "Crossing");
    ASSERT_NE(editor->header.picture, nullptr);
    ASSERT_NE(editor->briefing.pictures[0][1], nullptr);
    // Copies: the widgets keep their own images, of the same size.
    EXPECT_NE(editor->header.picture.get(), panel->picture->GetImage());
    EXPECT_NE(editor->briefing.pictures[0][1].get(), panel->sides[0].pictureSlots[1]->GetImage());
    EXPECT_EQ(editor->header.picture->Width(), panel->picture->GetImage()->Width());
    // The height of this plate differs from the gold button's, so it also shows that the slot did
    // not receive the scenario picture.
    EXPECT_EQ(editor->briefing.pictures[0][1]->Height(), EditorPanel::kOptionBlockHeight);
    // Destroying the header's copy must leave the widget's image alive, which would fail if both
    // shared one object.
    editor->header.picture.reset();
    EXPECT_NE(panel->picture->GetImage(), nullptr);

    // Clear takes the picture away and says so; the next commit hands over
    // none.
    panel->pictureSize->SetText("180 x 200");
    panel->HandleCommand(Panel::kClearPictureCommand);
    EXPECT_EQ(panel->picture->GetImage(), nullptr);
    EXPECT_EQ(panel->pictureSize->Text(), "No picture");
    panel->CommitSettings(false, true);
    EXPECT_EQ(editor->header.picture, nullptr);
}

TEST_F(MissionPanelTest, ReadingASectionShowsTheHeadersPicture) {
    // The picture travels in the header, not in the mission section, so it has to be in place
    // before the section is read.
    editor->header.picture = Image::FromResource("gold button", 0);
    MemoryStream section;
    MissionParameters().Write(section);
    section.CutAndRewind();
    ASSERT_TRUE(panel->ReadSection(section));
    // Reading moves the picture out of the header into the widget. The header stays empty until a
    // commit hands over a copy.
    EXPECT_EQ(editor->header.picture, nullptr);
    ASSERT_NE(panel->picture->GetImage(), nullptr);
    EXPECT_EQ(panel->picture->GetImage()->Width(), 140);
}

TEST_F(MissionPanelTest, EachOptionShowsItsPageGroupsAndTheMapViewForTerrain) {
    for (int option = 0; option < Panel::kPageCount; ++option) {
        SCOPED_TRACE(option);
        SelectOption(option);
        // The table row says what the option shows. A side in it that matches neither 0 nor 1
        // means that this kind of group stays hidden on both sides.
        const Panel::SelectorRow& row = Panel::kSelectorRows[option];
        for (int k = 0; k < Panel::kPageCount; ++k) {
            // Checking every page also proves that the page of the option before has been hidden
            // again.
            EXPECT_EQ(panel->pages[static_cast<std::size_t>(k)]->Visible(), k == option);
        }
        EXPECT_EQ(mapDouble->mapShown, row.mapView);
        // The panel's own view and the map view take turns: one is hidden whenever the other is
        // shown.
        EXPECT_EQ(panel->view->Visible(), !row.mapView);
        for (int s = 0; s < 2; ++s) {
            const Panel::SideControls& side = panel->sides[static_cast<std::size_t>(s)];
            EXPECT_EQ(side.terrainGroup->Container()->Visible(), row.terrainSide == s);
            EXPECT_EQ(side.unitGroup->Container()->Visible(), row.unitSet == s);
            EXPECT_EQ(side.briefingGroup->Container()->Visible(), row.briefingSide == s);
        }
        EXPECT_EQ(panel->briefingDetail->Visible(), row.briefingSide >= 0);
    }
    // Option 5 is among side 0's but edits the objectives of side 1's units.
    EXPECT_EQ(Panel::kSelectorRows[5].unitSet, 1);
    // Option 9 is the mirror image: it edits the objectives of side 0's units.
    EXPECT_EQ(Panel::kSelectorRows[9].unitSet, 0);
}

TEST_F(MissionPanelTest, ATerrainObjectiveShowsItsHelpUntilItsAreaIsPainted) {
    SelectOption(4);
    Panel::SideControls& side = panel->sides[0];
    // Both are written by the calls below. The brush call can succeed and still give objective -1,
    // so its result alone does not mean an objective is selected.
    int brushSide = -1, objective = -1;
    // Button 0 paints nothing and shows no page.
    ASSERT_TRUE(panel->TerrainObjectiveBrush(brushSide, objective));
    EXPECT_EQ(objective, -1);
    EXPECT_FALSE(panel->SelectedTerrainObjective(brushSide, objective));
    // The help page is among these, so with button 0 not even the help is shown.
    for (Widget* page : side.terrainPages) EXPECT_FALSE(page->Visible());

    side.terrainGroup->Group().SelectIndex(3, false);
    panel->Refresh();
    EXPECT_TRUE(side.terrainPages[Panel::kTerrainHelpPage]->Visible());
    EXPECT_FALSE(side.terrainPages[3]->Visible());
    ASSERT_TRUE(panel->SelectedTerrainObjective(brushSide, objective));
    EXPECT_EQ(brushSide, 0);
    // The buttons are one ahead of the objectives because button 0 stands for none: button 3 is
    // objective 2. The pages go by button, so its page is terrainPages[3].
    EXPECT_EQ(objective, 2);

    // One cell is enough to make the area count as painted. The set is changed directly, so the
    // panel learns of it at the next Refresh.
    side.areas[2].insert({5, 6});
    panel->Refresh();
    EXPECT_TRUE(side.terrainPages[3]->Visible());
    EXPECT_FALSE(side.terrainPages[Panel::kTerrainHelpPage]->Visible());

    // Side 1's terrain option paints side 1; others paint nothing.
    SelectOption(8);
    ASSERT_TRUE(panel->TerrainObjectiveBrush(brushSide, objective));
    EXPECT_EQ(brushSide, 1);
    SelectOption(1);
    // Option 1 edits no terrain, so the call returns false, unlike button 0 of a terrain option,
    // which returns true without an objective.
    EXPECT_FALSE(panel->TerrainObjectiveBrush(brushSide, objective));
}

TEST_F(MissionPanelTest, AUnitObjectivesPageNeedsANodeOfTheSetsSideCarryingIt) {
    SelectOption(5);
    // Option 5 edits the set of side 1, so the pages and the carrying units are looked for on that
    // side.
    Panel::SideControls& set = panel->sides[1];
    // Unit objectives have no button for none: button 2 goes with page 2, and the units carry it
    // as objective 3.
    set.unitGroup->Group().SelectIndex(2, false);
    // Side 0 carrying objective 3 is not side 1's set.
    unitsDouble->carried = {{0, 3}};
    panel->Refresh();
    EXPECT_TRUE(set.unitPages[Panel::kUnitHelpPage]->Visible());
    EXPECT_FALSE(set.unitPages[2]->Visible());
    unitsDouble->carried = {{1, 3}};
    // Changing the double's set tells the panel nothing; the question is asked again during
    // Refresh.
    panel->Refresh();
    EXPECT_TRUE(set.unitPages[2]->Visible());
    EXPECT_FALSE(set.unitPages[Panel::kUnitHelpPage]->Visible());
    // The other side's help page is among these, so help shows just for the set being edited.
    for (Widget* page : panel->sides[0].unitPages) EXPECT_FALSE(page->Visible());
}

TEST_F(MissionPanelTest, TheBriefingOptionShowsTheSelectedItemsSlot) {
    SelectOption(6);
    int side = -1;
    // Option 6 is the briefing of side 1. The item is returned and the side comes back through the
    // argument.
    EXPECT_EQ(panel->SelectedBriefingItem(side), 0);
    EXPECT_EQ(side, 1);
    panel->sides[1].briefingGroup->Group().SelectIndex(Panel::kBriefingTextItem, false);
    panel->Refresh();
    EXPECT_EQ(panel->SelectedBriefingItem(side), Panel::kBriefingTextItem);
    EXPECT_TRUE(panel->sides[1].textContainer->Visible());
    // The picture slots and the texts share the detail space, so choosing the texts has to hide
    // all the slots.
    for (Widget* slot : panel->sides[1].pictureSlots) EXPECT_FALSE(slot->Visible());
    SelectOption(3);
    // Option 3 has no briefing, and -1 keeps it apart from item 0, which is a real slot.
    EXPECT_EQ(panel->SelectedBriefingItem(side), -1);
}

TEST_F(MissionPanelTest, ThePreviewStartsWithTheControlsValues) {
    Choose(Panel::kWeatherRow, 9);
    Choose(Panel::kGameLengthRow, 11);
    panel->sides[0].terrain[1].name->SetText("farm");
    // No commit comes before this, so starting the preview has to take the values from the
    // controls itself.
    editor->SetPreview(true);
    EXPECT_EQ(gMissionParameters.weather, 9);
    EXPECT_EQ(gMissionParameters.gameLength, 70);
    EXPECT_EQ(gMissionParameters.terrainObjectives[0][1].name, "farm");
    editor->SetPreview(false);
    EXPECT_EQ(gBattle, nullptr);
    // The parameters are global and keep the preview's values after it ends, so they are put back
    // for the tests that follow.
    gMissionParameters = MissionParameters();
}

TEST_F(MissionPanelTest, ResetClearsTheFieldsAndAreas) {
    // One value of each kind is set: a number field, a name and a painted area.
    panel->sides[0].percentages[2]->SetText("40");
    panel->sides[1].units[3].name->SetText("tanks");
    panel->sides[1].areas[7].insert({1, 1});
    panel->Reset();
    EXPECT_EQ(panel->sides[0].percentages[2]->Text(), "");
    EXPECT_EQ(panel->sides[1].units[3].name->Text(), "");
    EXPECT_TRUE(panel->sides[1].areas[7].empty());
}

TEST_F(MissionPanelTest, TheSectionReadsBackIntoTheSameControls) {
    Choose(Panel::kGameLengthRow, 13);
    // The month is chosen before the day because a change of month can lower the day and changes
    // which days are enabled.
    Choose(Panel::kMonthRow, 6);
    Choose(Panel::kDayRow, 20);
    Choose(Panel::kWeatherRow, 9);
    Choose(Panel::kAirDirection1Row, 7);
    Choose(Panel::kIntelSideRow, 1);
    panel->sides[0].percentages[4]->SetText("55");
    panel->sides[1].counts[6]->SetText("300");
    // Chosen without sending a command: the commit reads the list's selection directly.
    panel->sides[1].terrain[0].type->Select(3, false);
    panel->sides[1].terrain[0].name->SetText("hill");
    panel->sides[1].areas[0] = {{3, 4}, {4, 4}};
    panel->sides[1].areaValues[0] = 12;
    panel->sides[0].units[5].knowledge->Select(1, false);
    panel->CommitSettings(false, false);
    const std::vector<std::string> written = Controls();
    MemoryStream section;
    panel->WriteSection(section);
    // The bytes are copied now, while the stream still holds just what the panel wrote.
    const std::vector<std::uint8_t> bytes = Bytes(section);

    panel->Reset();
    // The controls and the mission are both moved away from what was written, so reading has to
    // restore the two of them.
    Choose(Panel::kMonthRow, 4);
    editor->mission = MissionParameters();
    // Guards the test itself: if the controls had not changed, the comparison after reading would
    // prove nothing.
    ASSERT_NE(Controls(), written);
    section.CutAndRewind();
    ASSERT_TRUE(panel->ReadSection(section));
    EXPECT_EQ(Controls(), written);
    // The controls give only the number of cells in an area; the bytes also show that the right
    // cells came back.
    EXPECT_EQ(MissionBytes(editor->mission), bytes);
}

TEST_F(MissionPanelTest, ACutOrHostileSectionIsRefusedWithoutAChange) {
    // A value other than the default makes a section that was applied in part, or a reset before
    // the refusal, visible in the controls.
    panel->sides[0].counts[1]->SetText("8");
    panel->CommitSettings(false, false);
    const std::vector<std::string> before = Controls();
    const std::vector<std::uint8_t> mission = MissionBytes(editor->mission);

    MissionParameters good;
    good.month = 5;
    // A painted cell lengthens the section, so the cuts run through a mission that has a list of
    // its own to read.
    good.terrainObjectives[0][0].area = {{1, 2}};
    const std::vector<std::uint8_t> whole = MissionBytes(good);
    std::vector<std::vector<std::uint8_t>> sections;
    // The cuts run from no bytes at all to one byte short, where everything but the last byte can
    // still be read.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{20}, whole.size() / 2, whole.size() - 1}) {
        sections.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // Values the reader refuses, and dates and times no list can show.
    const auto hostile = [&](auto change) {
        // Starts from the defaults and changes one point, so the refusal can be traced to that
        // change.
        MissionParameters m;
        change(m);
        sections.push_back(MissionBytes(m));
    };
    hostile([](MissionParameters& m) { m.weather = 40; });
    // The region allows months 4 to 6, so January is a real month that the list cannot show.
    hostile([](MissionParameters& m) { m.month = 0; });
    // Month 5 is June and days count from 1, so this asks for a 31st that June lacks.
    hostile([](MissionParameters& m) { m.month = 5, m.day = 31; });
    hostile([](MissionParameters& m) { m.year = 2009; });
    // 1440 is one past the last minute of the day, 23:59 or 1439.
    hostile([](MissionParameters& m) { m.startTime = 24 * 60; });
    hostile([](MissionParameters& m) { m.startTime = -5; });
    for (std::size_t i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(i);
        MemoryStream stream;
        // The data pointer of an empty vector may be null, so nothing is written for the cut of
        // length 0.
        if (!sections[i].empty()) stream.Write(sections[i].data(), static_cast<std::uint32_t>(sections[i].size()));
        stream.CutAndRewind();
        EXPECT_FALSE(panel->ReadSection(stream));
        // The same panel takes every section in turn, so a value let through by one would also
        // fail the checks of those after it.
        EXPECT_EQ(Controls(), before);
        EXPECT_EQ(MissionBytes(editor->mission), mission);
    }
}

// ---- picture and briefing files ----

std::string BmpBytes(int bits, std::int32_t width, std::int32_t height, std::uint32_t pixel) {
    // The picture has a single colour, given with its alpha in the top byte: 0x80204060 is half
    // transparent and 0xFF102030 opaque.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), pixel);
    MemoryStream out;
    const bool written = bits == 32 ? WriteBmp32(out, width, height, pixels.data())
                                    : WriteBmp24(out, width, height, pixels.data());
    EXPECT_TRUE(written);
    // The length is passed along because the bytes contain zeros, at which a string built from the
    // pointer alone would end.
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

// The bits per pixel a BMP file's header gives (0 for no BMP).
int BmpBits(const std::string& file) {
    // 54 bytes are the 14-byte file header and the 40-byte picture header. The bit count starts at
    // byte 28, low byte first, and its low byte is enough for 24 and 32.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return 0;
    return static_cast<unsigned char>(file[28]);
}

class MissionFilesTest : public MissionPanelTest {
protected:
    void SetUp() override {
        MissionPanelTest::SetUp();
        // Taken from the editor, so the files are written where its dialogs start. It may be
        // empty, which the path helpers allow for.
        if (!HasFatalFailure()) gameFolder = editor->pictureFolder.path;
    }
    // Null when the panel has no dialog open, which the tests use to tell that one has closed.
    FileDialog* Dialog() const { return panel->fileDialog; }
    // Picks the file of that name in the open dialog's list, as a click on
    // its entry would.
    void Pick(const std::string& name) const {
        ASSERT_NE(Dialog(), nullptr);
        const std::vector<FilePath>& entries = Dialog()->List()->Entries();
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (entries[k].FileName(true) == name) {
                // The entry's command number is its position added to the first item's. The
                // command can close the dialog that the entries belong to, so the loop is left at
                // once.
                Dialog()->HandleCommand(FileList::kFirstItemId + static_cast<int>(k));
                return;
            }
        }
        FAIL() << name << " is not listed";
    }
    // Types the name into the open save dialog and confirms it.
    void SaveAs(const std::string& name) const {
        ASSERT_NE(Dialog(), nullptr);
        // An import dialog has no name field, so this also catches the wrong kind of dialog.
        ASSERT_NE(Dialog()->NameField(), nullptr) << "an export dialog asks for a name";
        Dialog()->NameField()->SetText(name);
        Dialog()->HandleCommand(FileDialog::kOkId);
    }
    void SelectBriefingItem(int side, int item) const {
        // Options 2 and 6 are the briefings of side 0 and side 1.
        SelectOption(side == 0 ? 2 : 6);
        panel->sides[static_cast<std::size_t>(side)].briefingGroup->Group().SelectIndex(item, false);
        panel->Refresh();
    }
    Widget* Slot(int side, int item) const {
        return panel->sides[static_cast<std::size_t>(side)].pictureSlots[static_cast<std::size_t>(item)];
    }
    std::vector<TextBlock*> TextBlocks(int side) const {
        std::vector<TextBlock*> out;
        for (Widget* child : panel->sides[static_cast<std::size_t>(side)].textContainer->Children()) {
            auto* block = dynamic_cast<TextBlock*>(child);
            // Blocks that have been replaced can remain among the children until they are deleted,
            // so those marked as closing are left out.
            if (block != nullptr && !block->Closing()) out.push_back(block);
        }
        return out;
    }
    // The files of the first game folder, where the dialogs start.
    std::string InGameFolder(const std::string& name) const {
        std::string folder = gameFolder;
        // The program's paths use backslashes and the test folder's helpers forward slashes: a\b
        // with the name x.bmp becomes a/b/x.bmp.
        std::replace(folder.begin(), folder.end(), '\\', '/');
        return folder.empty() ? name : folder + "/" + name;
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        rig->folder.WriteFile(InGameFolder(name), bytes);
    }
    std::string ReadFile(const std::string& name) const { return rig->folder.ReadFile(InGameFolder(name)); }
    // A path in the program's form.
    std::string Path(const std::string& name) const {
        return gameFolder.empty() ? name : gameFolder + "\\" + name;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(rig->folder.Host(InGameFolder(name))); }

    std::string gameFolder;
};

TEST_F(MissionFilesTest, PicturesComeInFromBmpFilesAndGoOutInTheirOwnForm) {
    WriteFile("alpha.bmp", BmpBytes(32, 4, 2, 0x80204060u));
    WriteFile("opaque.bmp", BmpBytes(24, 3, 1, 0xFF102030u));
    // It begins with the BMP mark, so the first two bytes alone do not give it away.
    WriteFile("broken.bmp", "BM this is no picture");
    WriteFile("notes.txt", "not offered");

    // The scenario picture: export is offered only once there is one.
    panel->HandleCommand(Panel::kExportPictureCommand);
    EXPECT_EQ(Dialog(), nullptr);
    panel->HandleCommand(Panel::kImportPictureCommand);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->NameField(), nullptr) << "an import dialog opens files";
    for (const FilePath& entry : Dialog()->List()->Entries()) EXPECT_NE(entry.FileName(true), "notes.txt");
    Pick("alpha.bmp");
    EXPECT_EQ(Dialog(), nullptr) << "the dialog closes with the answer";
    ASSERT_NE(panel->picture->GetImage(), nullptr);
    EXPECT_EQ(panel->picture->GetImage()->Width(), 4);
    EXPECT_EQ(panel->picture->GetImage()->Height(), 2);
    EXPECT_EQ(panel->pictureSize->Text(), "4 x 2 pixels");
    // The path of the chosen file is remembered, not just its folder.
    EXPECT_EQ(panel->PictureFolder().path, Path("alpha.bmp"));

    panel->HandleCommand(Panel::kExportPictureCommand);
    // The name is typed without an ending, and the file read back below is copy.bmp.
    SaveAs("copy");
    EXPECT_EQ(Dialog(), nullptr);
    const std::string copy = ReadFile("copy.bmp");
    EXPECT_EQ(BmpBits(copy), 32) << "a picture with alpha keeps it";
    // The headers' 54 bytes and 4 bytes for each of the 4 x 2 pixels make 86.
    EXPECT_EQ(copy.size(), 54u + 4 * 4 * 2);

    // A briefing slot of side 0.
    SelectBriefingItem(0, 1);
    panel->HandleCommand(Panel::kImportBriefingCommand);
    Pick("opaque.bmp");
    ASSERT_NE(Slot(0, 1)->GetImage(), nullptr);
    EXPECT_EQ(Slot(0, 1)->GetImage()->Width(), 3);
    EXPECT_EQ(panel->briefingPictureSize->Text(), "3 x 1 pixels");
    // Captions count from 1, so slot 1 is "Picture 2".
    EXPECT_EQ(panel->briefingCaption->Text(), "Picture 2");
    EXPECT_TRUE(panel->briefingPictureSize->Visible());
    panel->HandleCommand(Panel::kExportBriefingCommand);
    SaveAs("slot");
    EXPECT_EQ(BmpBits(ReadFile("slot.bmp")), 24) << "an opaque picture goes out as 24-bit";

    // What cannot be read changes nothing; nor does a cancelled dialog.
    const Image* kept = Slot(0, 1)->GetImage();
    panel->HandleCommand(Panel::kImportBriefingCommand);
    Pick("broken.bmp");
    // The same pointer means the old image was never replaced, not even by an equal one.
    EXPECT_EQ(Slot(0, 1)->GetImage(), kept);
    // The import is called directly, since a missing file cannot be picked from the list. The
    // false sends it to the selected briefing slot instead of the scenario picture.
    panel->ImportPicture(FilePath(Path("missing.bmp")), false);
    EXPECT_EQ(Slot(0, 1)->GetImage(), kept);
    panel->HandleCommand(Panel::kImportBriefingCommand);
    // The pointer is kept because the panel lets go of its own on cancelling. The dialog is then
    // only marked as closing, so it can still be asked.
    FileDialog* open = Dialog();
    ASSERT_NE(open, nullptr);
    panel->HandleCommand(Panel::kBriefingCancelCommand);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(open->Closing());

    // An empty slot writes no file.
    panel->HandleCommand(Panel::kClearBriefingCommand);
    EXPECT_EQ(Slot(0, 1)->GetImage(), nullptr);
    EXPECT_EQ(panel->briefingPictureSize->Text(), "No picture");
    // The scenario picture is still loaded here, so a file would appear if the export took that
    // one instead of the empty slot.
    panel->ExportPicture(FilePath(Path("empty.bmp")), false);
    EXPECT_FALSE(Exists("empty.bmp"));
}

TEST_F(MissionFilesTest, BriefingTextsGoOutAsOneFileAndComeBackAsSections) {
    SelectBriefingItem(1, Panel::kBriefingTextItem);
    EXPECT_FALSE(panel->briefingPictureSize->Visible()) << "the texts have no picture size";
    EXPECT_FALSE(panel->briefingCaption->Visible());
    // A reference to the editor's own texts, so the checks after the import and the clearing see
    // the stored values without a commit.
    auto& texts = editor->briefing.texts[1];
    texts = {"Sit", "Mis", "Exe", "Sup", "Cmd", "Not"};
    panel->HandleCommand(Panel::kExportBriefingCommand);
    SaveAs("side two");
    const std::string sep = "\r\n\r\n^\r\n\r\n";
    EXPECT_EQ(ReadFile("side two.txt"),
              "Sit" + sep + "Mis" + sep + "Exe" + sep + "Sup" + sep + "Cmd" + sep + "Not");
    // Texts have their own remembered path, apart from the one for pictures.
    EXPECT_EQ(panel->TextFolder().path, Path("side two.txt"));

    // The control byte is dropped, the three carets count as one separator and the white space
    // after them is skipped, which leaves two texts.
    WriteFile("in.txt", "First line\x01^^^ \r\nSecond");
    panel->HandleCommand(Panel::kImportBriefingCommand);
    ASSERT_NE(Dialog(), nullptr);
    Pick("in.txt");
    EXPECT_EQ(texts, (std::array<std::string, 6>{"First line", "Second", "", "", "", ""}));
    const std::vector<TextBlock*> blocks = TextBlocks(1);
    ASSERT_EQ(blocks.size(), 2u) << "empty texts take no room";
    const Widget* container = panel->sides[1].textContainer;
    // Heights grow upward, so the container's top is its Y plus its height and the blocks are
    // stacked downward from there.
    const int top = container->Y() + container->Height();
    EXPECT_EQ(blocks[0]->X(), container->X() + 3);
    EXPECT_EQ(blocks[0]->Y() + blocks[0]->Height(), top);
    // The second text starts 20 below the bottom of the first, so its place depends on how high
    // the first turned out.
    EXPECT_EQ(blocks[1]->Y() + blocks[1]->Height(), blocks[0]->Y() - 20);
    // A margin of 3 on either side takes 6 off the container's width.
    EXPECT_EQ(blocks[0]->Width(), container->Width() - 6);
    EXPECT_EQ(editor->briefing.texts[0][0], Briefing().texts[0][0]) << "the other side's texts stay";

    // A missing file changes nothing; clearing empties the texts.
    panel->ImportBriefingText(FilePath(Path("missing.txt")));
    EXPECT_EQ(texts[1], "Second");
    // The command acts on the selected item: it empties a picture slot in the test above and all
    // six texts here.
    panel->HandleCommand(Panel::kClearBriefingCommand);
    for (const std::string& text : texts) EXPECT_TRUE(text.empty());
    EXPECT_TRUE(TextBlocks(1).empty());
}

}  // namespace
