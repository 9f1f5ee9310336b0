// The data maker's editor data as the editor reads it: the column's plates
// and button pictures at the sizes its layout leaves them, the selector
// names of all four panels in one key, and the texts of its lists and
// popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/ImageButtons.h"
#include "application/Application.h"
#include "editor/Editor.h"
#include "editor/EditorMissionPanel.h"
#include "editor/EditorPanel.h"
#include "gfx/Image.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "turns/MissionParameters.h"
#include "turns/ScenarioHeader.h"
#include "support/MadeDataTest.h"

namespace {

using EditorDataTest = MadeDataAppTest;

TEST_F(EditorDataTest, ThePlatesAndButtonPicturesFitTheColumnsLayout) {
    const struct {
        std::string name;
        int width, height;
    } pictures[] = {
        {"editor panel 1", 225, 64},
        {"editor panel 2", 225, 31},
        {"editor panel 3r", 6, EditorPanel::kSelectorHeight},
        {"editor panel 4", 225, EditorPanel::kOptionBlockHeight},
        {"editor panel 5", 225, EditorPanel::kDetailBlockHeight},
        // A selector slot beside the 6-pixel strip.
        {"editor selector button", 219, EditorPanel::kSlotHeight},
        {"editor selector button rollover", 219, EditorPanel::kSlotHeight},
        {"editor selector button next", 219, EditorPanel::kSlotHeight},
        {"editor selector button previous down", 219, EditorPanel::kSlotHeight},
        // Two columns of two at x 0 and 109, y 7 and 36 in the 64-pixel plate.
        {"editor master button", 106, 27},
        {"editor master button dim", 106, 27},
        // A 28 x 28 picture at (4, 4) inside it.
        {"editor option button generic", 36, 36},
        // The mission panel's: three gold buttons 150 apart in a row and 28
        // apart in the detail block; its option buttons in the large layout.
        {"gold button", 140, 24},
        {"gold button dim", 140, 24},
        {"editor option button mission briefing", 36, 36},
        {"editor option button terrain objective rollover", 36, 36},
        {"editor option button unit objective down", 36, 36},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(rig->environment->Resources().HasImage(p.name));
        auto image = Image::FromResource(rig->environment->Resources(), p.name, 0);
        EXPECT_EQ(image->Width(), p.width);
        EXPECT_EQ(image->Height(), p.height);
    }
}

TEST_F(EditorDataTest, TheSelectorKeyNamesEveryPanelsOptionsInPanelOrder) {
    const StringTable& strings = rig->environment->Strings();
    // The map panel's fourteenth line is kept though never offered.
    EXPECT_EQ(strings.LineCount("editorselectors"),
              EditorPanel::FirstSelectorLine(Editor::kAiPanel) + EditorPanel::SelectorOptionCount(Editor::kAiPanel));
    EXPECT_EQ(strings.Lookup("editorselectors", EditorPanel::FirstSelectorLine(Editor::kMapPanel) + 13), "Bridges");
    EXPECT_EQ(strings.Lookup("editorselectors", EditorPanel::FirstSelectorLine(Editor::kUnitsPanel)), "Blue forces");
    EXPECT_EQ(strings.Lookup("editorselectors", EditorPanel::FirstSelectorLine(Editor::kAiPanel)), "Blue plan 1");

    // The editor's units panel labels its options from its own lines.
    app->HandleCommand(Application::kNewEditorCommand);
    ASSERT_NE(gEditor, nullptr);
    const Widget* page = gEditor->Panel(Editor::kUnitsPanel)->selectorPages[0];
    const auto* first = dynamic_cast<const ImageRadioButton*>(page->Children()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Label(), "Blue forces");
    Editor::EndEditor();
    app->ShowMainMenu();
}

TEST_F(EditorDataTest, TheListsAndPopupsFindTheirTexts) {
    const StringTable& strings = rig->environment->Strings();
    const struct {
        const char* key;
        int lines;
    } keys[] = {{"editormasterbuttons", 4}, {"editormodes", 5}, {"editor bake", 1}, {"campaign", 4},
                {"editor unit popups", 9}, {"unit rename", 2}};
    for (const auto& k : keys) EXPECT_EQ(strings.LineCount(k.key), k.lines) << k.key;
    EXPECT_EQ(strings.Lookup("editormasterbuttons", 2), "Leave");
    EXPECT_EQ(strings.Lookup("editormodes", 4), "Preview");
    // The campaign notice's two buttons.
    EXPECT_GE(strings.LineCount("confirmations"), 14);
    for (int line : {12, 13}) EXPECT_NE(strings.Lookup("confirmations", line).find_first_not_of(' '), std::string::npos);
}

TEST_F(EditorDataTest, TheMissionPanelsKeysHoldALineForEveryValueItsListsStore) {
    const StringTable& strings = rig->environment->Strings();
    const struct {
        const char* key;
        int lines;
    } keys[] = {
        {"editor_mission_data_categories", EditorMissionPanel::kRowCount},
        {"months", 12},
        {"editor hour", 24},
        {"editor minutes", 12},
        {"weather", kWeatherCount},
        {"temperature", kTemperatureCount},
        {"groundcondition", kGroundConditionCount},
        {"directions", 8},
        {"intel percentages", 11},
        {"battle type", ScenarioHeader::kBattleTypeCount},
        {"battle environment", ScenarioHeader::kEnvironmentCount},
        {"general time of day", ScenarioHeader::kTimeOfDayCount},
        {"scenario size", ScenarioHeader::kScenarioSizeCount},
        {"editor_mission_suboption_buttons", 3},
        {"editor_mission_option_buttons", EditorMissionPanel::kBriefingTextItem + 1},
        {"editor_terrain_objective_buttons", MissionParameters::kTerrainObjectives + 1},
        {"editor_unit_objective_buttons", MissionParameters::kUnitObjectives},
        {"editor_terrain_objective_types", TerrainObjective::kReachKind + 1},
        {"editor_objective_knowledge", 4},
        {"editor_parameters", MissionParameters::kParameterObjectives},
    };
    for (const auto& k : keys) EXPECT_EQ(strings.LineCount(k.key), k.lines) << k.key;
    // The intel list's default, both forces, is its third line.
    EXPECT_EQ(strings.LineCount("force names"), MissionParameters().intelSide + 1);
    // Every line the panel's captions use.
    EXPECT_GE(strings.LineCount("editormisc"), 28);
    EXPECT_GE(strings.LineCount("editor mission description"), 7);
    // The game length lines name the minutes their items stand for, past
    // the default 30 and up to at least two hours and a half.
    const int lengths = strings.LineCount("editor_mission_data_game_length");
    EXPECT_GE(lengths, 17);
    for (int i = 0; i < lengths; ++i) {
        EXPECT_EQ(strings.Lookup("editor_mission_data_game_length", i),
                  std::to_string(EditorMissionPanel::GameLengthMinutes(i)) + " minutes");
    }
}

}  // namespace
