/*
 * Builds the editor's mission options screen and moves values between its controls and three
 * records: mission parameters, scenario header and briefing. The records belong to gEditor when
 * there is one, otherwise to the panel itself. ShowMission and ShowHeader go from record to
 * controls and CommitSettings goes back; WriteSection writes the mission record alone, so edits
 * must be committed first. kSelectorRows turns the selected option into what Refresh makes
 * visible. A change of region, year or month is committed at once, and ApplyDateLimits then
 * narrows the date lists. Terrain areas have no control of their own and wait in the side's
 * arrays.
 */
#include "editor/EditorMissionPanel.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "app/GameFileKinds.h"
#include "app/ui/DropDownList.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/RadioButton.h"
#include "app/ui/TextField.h"
#include "battle/BattleHost.h"
#include "editor/Editor.h"
#include "editor/EditorChoiceList.h"
#include "editor/EditorTexts.h"
#include "editor/EditorUnitsPanel.h"
#include "editor/OptionButtonGroup.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "turns/Briefing.h"
#include "turns/ScenarioHeader.h"

namespace {

constexpr const char* kGoldButton = "gold button";
constexpr const char* kSubOptionKey = "editor_mission_suboption_buttons";
constexpr const char* kMiscKey = "editormisc";
constexpr const char* kDescriptionKey = "editor mission description";
constexpr int kRowLabelFont = 10;
constexpr int kRowLabelWidth = 280;
constexpr int kListX = 300;
constexpr int kOptionFont = 1;
constexpr int kPictureSizeLine = 10;
constexpr int kHoursPerDay = 24;
constexpr int kMonths = 12;
constexpr int kMostDays = 31;
constexpr std::int32_t kMostPercentage = 100;
// What the option-button block holds in its large layout.
constexpr int kMostOptionButtons = 12;

const float kWhite[3] = {1.0f, 1.0f, 1.0f};

// The keys of page 1's rows (region, year and day are built from the
// region table and the calendar).
const char* const kRowKeys[EditorMissionPanel::kRowCount] = {
    "editor_mission_data_game_length",
    "editor mission data extra game length",
    nullptr,
    nullptr,
    "months",
    nullptr,
    "editor hour",
    "editor minutes",
    "weather",
    "windstrength",
    "directions",
    "temperature",
    "groundcondition",
    "civilian density",
    "directions",
    "directions",
    "force names",
    "intel percentages",
    "opfor",
};

// Page 0's four header lists, top to bottom.
const char* const kHeaderKeys[4] = {"battle type", "battle environment", "general time of day", "scenario size"};

// Rows run down the page in steps of 40, and y grows upwards: on a page 800 high, row 0 stands at
// 756 and row 3 at 636.
int RowY(int pageHeight, int row) { return pageHeight - 44 - 40 * row; }

// The index is clamped, so a region number out of range still yields a row: -1 gives the first,
// anything past the table the last. The number in the record itself is not changed.
const RegionRow& RegionOf(std::int32_t region) {
    return kRegionRows[std::clamp(region, 0, kRegionCount - 1)];
}

Label* WhiteLabel(Widget* parent, int x, int y, int width, int height, const std::string& text, int font,
                  int alignment = -1) {
    return new Label(parent, x, y, width, height, text, alignment, InterfaceFont(font), kWhite, 0, true);
}

TextField* Field(Widget* parent, int x, int y, int width, int height, std::int32_t maxLength, int font) {
    return new TextField(parent, x, y, width, height, std::string(), maxLength, InterfaceFont(font), nullptr, nullptr);
}

ImageButton* GoldButton(Widget* parent, int x, int y, int line, std::int32_t command) {
    return new ImageButton(parent, x, y, command, EditorButtonLook(kGoldButton, EditorLine(kSubOptionKey, line)));
}

// A gold button whose middle stands at x.
void CentredGoldButton(Widget* parent, int x, int y, int line, std::int32_t command) {
    // The button is made first because its width can only be asked of the finished object. With x
    // = 110 and a width of 100 it moves to 60.
    ImageButton* button = GoldButton(parent, x, y, line, command);
    button->MoveTo(x - button->Width() / 2, y);
}

DropDownList* KeyList(const std::string& key, std::int32_t selected, Widget* parent, int x, int y,
                      std::int32_t command = 0) {
    ChoiceListSpec spec;
    spec.key = key;
    spec.selected = selected;
    spec.commandBase = command;
    return BuildChoiceList(spec, parent, x, y);
}

// The list works in item indexes, not in the numbers shown: selected 0 means the first number. In
// a list from 1 to 31, item 4 therefore stands for 5.
DropDownList* NumberList(std::int32_t first, std::int32_t last, std::int32_t selected, Widget* parent, int x, int y,
                         std::int32_t command = 0) {
    ChoiceListSpec spec;
    spec.firstNumber = first;
    spec.lastNumber = last;
    spec.selected = selected;
    spec.commandBase = command;
    return BuildChoiceList(spec, parent, x, y);
}

// A list that was not made counts as item 0, so the commit code needs no null tests of its own.
int Item(const DropDownList* list) { return list != nullptr ? list->SelectedIndex() : 0; }

void Show(DropDownList* list, int item) {
    if (list != nullptr) list->Select(item, false);
}

void SetVisible(Widget* widget, bool visible) {
    if (widget != nullptr) widget->SetVisible(visible);
}

std::string Number(std::int32_t value) { return std::to_string(value); }

// A copy of the image's pixels (null for none or an image without pixels).
std::unique_ptr<Image> CopyOf(const Image* image) {
    if (image == nullptr) return nullptr;
    // The copy goes through a BMP written to memory and loaded again, which gives the caller an
    // image independent of the widget that shows the original.
    MemoryStream bytes;
    if (!WriteImageBmp(bytes, *image)) return nullptr;
    return Image::FromBytes(bytes.Data(), bytes.Size(), Image::kNoRectangleTexture);
}

// The objective's controls from the record, and back.
void ShowObjective(EditorMissionPanel::ObjectiveControls& c, const UnitObjective& o) {
    Show(c.type, o.kind);
    Show(c.knowledge, o.value);
    if (c.points != nullptr) c.points->SetText(Number(o.points));
    if (c.name != nullptr) c.name->SetText(o.name);
}

// Controls that are missing give 0 or an empty name. Points go through DecimalValue, so an empty
// field is stored as 0.
void TakeObjective(const EditorMissionPanel::ObjectiveControls& c, UnitObjective& o) {
    o.kind = Item(c.type);
    o.value = Item(c.knowledge);
    o.points = c.points != nullptr ? EditorMissionPanel::DecimalValue(c.points->Text()) : 0;
    o.name = c.name != nullptr ? c.name->Text() : std::string();
}

// Empties the two text fields only; the type and knowledge lists keep their selection.
void ClearObjective(EditorMissionPanel::ObjectiveControls& c) {
    for (TextField* field : {c.points, c.name}) {
        if (field == nullptr) continue;
        field->SetText(std::string());
        field->Invalidate();
    }
}

// Whether a section's values can stand in the controls: a date of the
// calendar within the region's range, a start time within the day, no
// negative length or intel.
bool ShowableMission(const MissionParameters& m) {
    const RegionRow& region = RegionOf(m.region);
    // The month is tested before DaysInMonth is asked, so that function only sees months 0 to 11.
    // Days count from 1, months from 0.
    if (m.month < 0 || m.month >= kMonths || m.day < 1 || m.day > DaysInMonth(m.month, m.year)) return false;
    const auto date = [](std::int32_t year, std::int32_t month, std::int32_t day) {
        // Packs a date into one number that sorts like the calendar. A month takes 32 steps, one
        // more than the longest month, so 31 January (31) stays below 1 February (33). The 64-bit
        // arithmetic keeps an extreme year from a file from overflowing.
        return (static_cast<std::int64_t>(year) * kMonths + month) * (kMostDays + 1) + day;
    };
    const std::int64_t at = date(m.year, m.month, m.day);
    // Both ends of the region's range are allowed dates.
    if (at < date(region.firstYear, region.firstMonth, region.firstDay) ||
        at > date(region.lastYear, region.lastMonth, region.lastDay)) {
        return false;
    }
    // Start time is in minutes after midnight, so 1439 (23:59) is the last value accepted.
    return m.startTime >= 0 && m.startTime < kHoursPerDay * 60 && m.gameLength >= 0 && m.extraTime >= 0 &&
           m.intelValue >= 0;
}

}  // namespace

// Columns are the page, whether the map view replaces it, the side whose terrain objectives are
// edited, the unit objective set and the side whose briefing is edited; -1 means none. Options 2
// to 5 belong to side 0 and 6 to 9 to side 1, but the unit sets are crossed: option 5 shows set 1
// and option 9 shows set 0.
const EditorMissionPanel::SelectorRow EditorMissionPanel::kSelectorRows[kPageCount] = {
    {0, false, -1, -1, -1}, {1, false, -1, -1, -1}, {2, false, -1, -1, 0}, {3, false, -1, -1, -1},
    {4, true, 0, -1, -1},   {5, false, -1, 1, -1},  {6, false, -1, -1, 1}, {7, false, -1, -1, -1},
    {8, true, 1, -1, -1},   {9, false, -1, 0, -1},
};

// The list's steps widen: items 0 to 10 are 10 to 60 minutes by 5, items 11 to 16 are 70 to 120 by
// 10, and later items go by 30. Item 12 is 80 minutes, item 17 is 150. GameLengthItem holds the
// same breakpoints, so the two must change together.
std::int32_t EditorMissionPanel::GameLengthMinutes(std::int32_t item) {
    if (item <= 10) return 5 * item + 10;
    if (item <= 16) return 10 * item - 40;
    return 30 * item - 360;
}

// The inverse of GameLengthMinutes. Lengths between two steps round down: 75 gives (75 - 60) / 10
// + 10 = 11, which reads back as 70.
std::int32_t EditorMissionPanel::GameLengthItem(std::int32_t minutes, std::int32_t itemCount) {
    std::int32_t item;
    if (minutes <= 60) {
        item = minutes / 5 - 2;
    } else if (minutes <= 120) {
        item = (minutes - 60) / 10 + 10;
    } else {
        item = (minutes - 120) / 30 + 16;
    }
    // Lengths under 10 minutes would give a negative item and long ones an item past the end; both
    // land on the nearest item. The inner max keeps the upper bound at 0 for an empty list, since
    // clamp needs its bounds in order.
    return std::clamp(item, 0, std::max(itemCount - 1, 0));
}

// Reads the leading digits and stops at the first other character: "12a" gives 12, while "" and
// "-5" give 0.
std::int32_t EditorMissionPanel::DecimalValue(const std::string& text) {
    std::int64_t value = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) break;
        // Capped after each digit, so a long run of digits stays at INT32_MAX and the 64-bit
        // product cannot overflow.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return static_cast<std::int32_t>(value);
}

// ---- making ----

EditorMissionPanel::EditorMissionPanel(Widget* column, Widget* viewArea)
    : EditorPanel(Editor::kMissionPanel, column, viewArea) {
    // Without an editor the panel carries its own header and briefing. They are made only here, so
    // a panel built with an editor relies on gEditor staying set for as long as Header and
    // BriefingData are used.
    if (gEditor == nullptr) {
        ownHeader_ = std::make_unique<ScenarioHeader>();
        ownBriefing_ = std::make_unique<Briefing>();
    }
    // The order matters: BuildMainPanel calls ShowMission, which fills the objective controls made
    // by BuildDetailPanel, and Refresh reads the button groups, pages and slots of all three
    // steps.
    BuildOptionButtons();
    BuildDetailPanel();
    BuildMainPanel();
    Refresh();
}

// A file dialog left open reports back through this panel's commands, so it is closed along with
// the panel.
EditorMissionPanel::~EditorMissionPanel() { CloseFileDialog(); }

// The record is looked up on each call, so readers and writers work on the editor's mission
// whenever there is an editor.
MissionParameters& EditorMissionPanel::Mission() { return gEditor != nullptr ? gEditor->mission : ownMission_; }
ScenarioHeader& EditorMissionPanel::Header() { return gEditor != nullptr ? gEditor->header : *ownHeader_; }
Briefing& EditorMissionPanel::BriefingData() { return gEditor != nullptr ? gEditor->briefing : *ownBriefing_; }

// Each side gets three groups of buttons in the same block: briefing items, terrain objectives and
// unit objectives. They share the space, and Refresh shows the one that fits the selected option.
Widget* EditorMissionPanel::BuildOptionButtons() {
    Widget* block = EditorPanel::BuildOptionButtons();
    for (SideControls& side : sides) {
        side.briefingGroup = std::make_unique<OptionButtonGroup>(block);
        // The number of briefing buttons follows the text table, cut to what the block can hold.
        const int briefingItems = std::min(EditorLineCount("editor_mission_option_buttons"), kMostOptionButtons);
        for (int i = 0; i < briefingItems; ++i) {
            AddOptionButton(i, "editor_mission_option_buttons", i, *side.briefingGroup, false, kOptionFont,
                            "editor option button mission briefing", true, false);
        }
        side.terrainGroup = std::make_unique<OptionButtonGroup>(block);
        // One button more than there are objectives: button 0 stands for no objective, so button d
        // belongs to objective d - 1.
        for (int i = 0; i <= MissionParameters::kTerrainObjectives; ++i) {
            AddOptionButton(i, "editor_terrain_objective_buttons", i, *side.terrainGroup, false, kOptionFont,
                            "editor option button terrain objective", true, false);
        }
        side.unitGroup = std::make_unique<OptionButtonGroup>(block);
        for (int i = 0; i < MissionParameters::kUnitObjectives; ++i) {
            AddOptionButton(i, "editor_unit_objective_buttons", i, *side.unitGroup, false, kOptionFont,
                            "editor option button unit objective", true, false);
        }
    }
    return block;
}

// Stacks the briefing buttons and every objective's page of both sides on one block. Nothing here
// picks between them; Refresh leaves at most one terrain page or unit page visible.
Widget* EditorMissionPanel::BuildDetailPanel() {
    Widget* block = EditorPanel::BuildDetailPanel();
    const int h = block->Height();
    const int centre = kColumnWidth / 2;
    briefingDetail = new Widget(block, 0, 0, -1, -1, false, true, false);
    briefingDetail->SetTransparent();
    CentredGoldButton(briefingDetail, centre, h - 40, 0, kImportBriefingCommand);
    CentredGoldButton(briefingDetail, centre, h - 68, 1, kExportBriefingCommand);
    CentredGoldButton(briefingDetail, centre, h - 96, 2, kClearBriefingCommand);
    briefingPictureSize = WhiteLabel(briefingDetail, 0, h - 130, kColumnWidth, 20,
                                     EditorLine(kMiscKey, kPictureSizeLine), 1, 0);
    briefingCaption = WhiteLabel(briefingDetail, 0, h - 155, kColumnWidth, 20, EditorLine(kMiscKey, 27), 1, 0);

    // One objective's page: its type and knowledge lists, points and name.
    auto objectivePage = [&](const char* typesKey, ObjectiveControls& c) {
        auto* page = new Widget(block, 0, 0, -1, -1, false, true, false);
        page->SetTransparent();
        c.type = KeyList(typesKey, 0, page, 3, h - 37);
        // The knowledge list starts on item 2, the type list on item 0, until ShowMission selects
        // what the record holds.
        c.knowledge = KeyList("editor_objective_knowledge", 2, page, 3, h - 70);
        WhiteLabel(page, 10, h - 95, 200, 16, EditorLine(kMiscKey, 12), 1);
        c.points = Field(page, 10, h - 110, 50, 18, 4, 1);
        WhiteLabel(page, 10, h - 145, 200, 16, EditorLine(kMiscKey, 15), 1);
        c.name = Field(page, 10, h - 160, 150, 18, 30, 1);
        return page;
    };
    auto helpPage = [&](int first, int second, int third) {
        auto* page = new Widget(block, 0, 0, -1, -1, false, true, false);
        page->SetTransparent();
        WhiteLabel(page, 2, h - 35, 220, 16, EditorLine(kMiscKey, first), 1);
        WhiteLabel(page, 2, h - 53, 220, 16, EditorLine(kMiscKey, second), 1);
        WhiteLabel(page, 15, h - 66, 205, 16, EditorLine(kMiscKey, third), 1);
        return page;
    };
    for (SideControls& side : sides) {
        // Button 0 paints no objective: its page stays empty.
        side.terrainPages[0] = new Widget(block, 0, 0, -1, -1, false, true, false);
        side.terrainPages[0]->SetTransparent();
        for (int j = 0; j < MissionParameters::kTerrainObjectives; ++j) {
            // Shifted by one against the controls, so that the page index equals the button index:
            // objective 0 has page 1. Unit pages have no such empty first page and are not
            // shifted.
            side.terrainPages[static_cast<std::size_t>(j + 1)] =
                objectivePage("editor_terrain_objective_types", side.terrain[static_cast<std::size_t>(j)]);
        }
        side.terrainPages[kTerrainHelpPage] = helpPage(5, 6, 7);
        for (int k = 0; k < MissionParameters::kUnitObjectives; ++k) {
            side.unitPages[static_cast<std::size_t>(k)] =
                objectivePage("editor_unit_objective_types", side.units[static_cast<std::size_t>(k)]);
        }
        side.unitPages[kUnitHelpPage] = helpPage(26, 8, 9);
    }
    return block;
}

void EditorMissionPanel::BuildMainPanel() {
    for (Widget*& page : pages) {
        page = new Widget(view, 0, 0, -1, -1, false, true, false);
        page->SetFilled(true);
    }
    // The pages are made alike, so the height of the first serves for laying out all of them.
    const int H = pages[0]->Height();

    // Page 0: the header.
    Widget* header = pages[0];
    // The order must match kHeaderKeys and the first four description lines, since r picks the
    // label, the key and the member to fill.
    DropDownList** headerLists[4] = {&battleTypeList, &environmentList, &timeOfDayList, &sizeList};
    for (int r = 0; r < 4; ++r) {
        WhiteLabel(header, 20, RowY(H, r) - 2, kRowLabelWidth, 24, EditorLine(kDescriptionKey, r), kRowLabelFont);
        *headerLists[r] = KeyList(kHeaderKeys[r], 0, header, kListX, RowY(H, r));
    }
    WhiteLabel(header, 10, H - 226, 90, 24, EditorLine(kDescriptionKey, 4), kRowLabelFont);
    titleField = Field(header, 100, H - 220, 400, 20, 50, 0);
    WhiteLabel(header, 10, H - 265, 400, 16, EditorLine(kDescriptionKey, 5), 1);
    descriptionField = Field(header, 10, H - 280, 795, 20, 175, 1);
    GoldButton(header, 5, H - 335, 0, kImportPictureCommand);
    GoldButton(header, 155, H - 335, 1, kExportPictureCommand);
    GoldButton(header, 305, H - 335, 2, kClearPictureCommand);
    WhiteLabel(header, 480, H - 325, 330, 20, EditorLine(kDescriptionKey, 6), 11);
    pictureSize = WhiteLabel(header, 500, H - 345, 160, 20, EditorLine(kMiscKey, kPictureSizeLine), 6);
    picture = new Widget(header, 0, 0, 180, 200, false, true, false);
    picture->SetFilled(true);

    // Page 1: the mission data.
    const MissionParameters& m = Mission();
    const RegionRow& region = RegionOf(m.region);
    Widget* data = pages[1];
    for (int r = 0; r < kRowCount; ++r) {
        WhiteLabel(data, 20, RowY(H, r) - 2, kRowLabelWidth, 24, EditorLine("editor_mission_data_categories", r),
                   kRowLabelFont);
        const int y = RowY(H, r);
        DropDownList*& list = rows[static_cast<std::size_t>(r)];
        switch (r) {
            case kRegionRow: {
                std::vector<std::string> names;
                // Names go in table order, so the selected item is itself the region index stored
                // in the record.
                for (const RegionRow& row : kRegionRows) names.push_back(EditorLine("name", row.nameLine));
                ChoiceListSpec spec;
                spec.strings = &names;
                spec.commandBase = kDateCommand;
                list = BuildChoiceList(spec, data, kListX, y);
                break;
            }
            case kYearRow:
                // Items are offsets from the region's first year: if the range starts in 1980,
                // item 5 is 1985.
                list = NumberList(region.firstYear, region.lastYear, 0, data, kListX, y, kDateCommand);
                break;
            case kMonthRow:
                list = KeyList(kRowKeys[r], 0, data, kListX, y, kDateCommand);
                break;
            case kDayRow:
                // All 31 days are always in the list and ApplyDateLimits disables those that do
                // not exist. The list passes no kDateCommand because no other list depends on the
                // day.
                list = NumberList(1, kMostDays, 0, data, kListX, y);
                break;
            default:
                list = KeyList(kRowKeys[r], 0, data, kListX, y);
                break;
        }
    }
    // The lists must show the record before ApplyDateLimits runs, because that method writes year,
    // month and day back from the lists. The other way round, the first items would overwrite the
    // mission's date.
    ShowMission(m);
    ShowHeader();
    ApplyDateLimits();

    // The sides' briefing slots and parameters.
    for (int s = 0; s < 2; ++s) {
        SideControls& side = sides[static_cast<std::size_t>(s)];
        // Side 0 has pages 2 and 3 and side 1 has pages 6 and 7 for briefing and parameters,
        // matching kSelectorRows.
        Widget* briefing = pages[s == 0 ? 2 : 6];
        for (Widget*& slot : side.pictureSlots) {
            slot = new Widget(briefing, 0, 0, -1, -1, false, true, false);
            slot->SetFilled(true);
        }
        side.textContainer = new Widget(briefing, 0, 0, -1, -1, false, true, false);
        side.textContainer->SetFilled(true);

        Widget* parameters = new Widget(pages[s == 0 ? 3 : 7], 0, 0, -1, -1, false, true, false);
        parameters->SetFilled(true);
        WhiteLabel(parameters, 10, H - 30, 190, 20, EditorLine(kMiscKey, 14), 1);
        WhiteLabel(parameters, 200, H - 30, 150, 20, EditorLine(kMiscKey, 13), 1);
        WhiteLabel(parameters, 350, H - 30, 150, 20, EditorLine(kMiscKey, 12), 1);
        for (int r = 0; r < MissionParameters::kParameterObjectives; ++r) {
            const int y = H - 30 - 28 * (r + 1);
            WhiteLabel(parameters, 10, y, 190, 20, EditorLine("editor_parameters", r), 1);
            // Three characters allow up to 999 to be typed; CommitSettings cuts the value to 100.
            TextField* percentage = Field(parameters, 200, y, 40, 20, 3, 1);
            TextField* count = Field(parameters, 350, y, 50, 20, 4, 1);
            // The last parameter has a count alone.
            if (r == MissionParameters::kParameterObjectives - 1) percentage->SetVisible(false);
            // The hidden percentage field is stored like the others, because Reset and
            // CommitSettings go through the whole array without null tests.
            side.percentages[static_cast<std::size_t>(r)] = percentage;
            side.counts[static_cast<std::size_t>(r)] = count;
        }
    }
}

// ---- showing ----

int EditorMissionPanel::SelectedOption() const {
    // Without a selector the first option counts as selected. The clamp keeps the result a valid
    // index into kSelectorRows when nothing is selected.
    if (selector == nullptr) return 0;
    return std::clamp(selector->SelectedIndex(), 0, kPageCount - 1);
}

// Showing the panel brings its controls in line with the selected option; leaving it turns off a
// map view that a terrain option may have switched on.
void EditorMissionPanel::Activate(bool shown) {
    EditorPanel::Activate(shown);
    if (shown) {
        Refresh();
    } else if (gEditor != nullptr && gEditor->Panel(Editor::kMapPanel) != nullptr) {
        gEditor->ShowMapView(false, false);
    }
}

// Derives the visibility of every page, group and slot anew from the selected option and buttons,
// so it can be called after any change and keeps no state of its own. It changes neither the
// records nor the values in the controls.
void EditorMissionPanel::Refresh() {
    const SelectorRow& row = kSelectorRows[SelectedOption()];
    // The map view only for the panel on screen (the editor builds this
    // panel before its map panel).
    if (panel->Visible()) {
        if (gEditor != nullptr && gEditor->Panel(Editor::kMapPanel) != nullptr) gEditor->ShowMapView(row.mapView, true);
        // The page area and the map view take turns: options 4 and 8 hide the former so that
        // terrain can be painted on the map.
        view->SetVisible(!row.mapView);
    }
    for (int k = 0; k < kPageCount; ++k) SetVisible(pages[static_cast<std::size_t>(k)], k == row.page);
    SetVisible(briefingDetail, row.briefingSide >= 0);

    for (int s = 0; s < 2; ++s) {
        SideControls& side = sides[static_cast<std::size_t>(s)];
        SetVisible(side.terrainGroup->Container(), row.terrainSide == s);
        SetVisible(side.unitGroup->Container(), row.unitSet == s);
        SetVisible(side.briefingGroup->Container(), row.briefingSide == s);

        // Of a shown briefing only the selected item's slot.
        const int item = side.briefingGroup->Group().SelectedIndex();
        for (int i = 0; i < 3; ++i) SetVisible(side.pictureSlots[static_cast<std::size_t>(i)], item == i);
        SetVisible(side.textContainer, item == kBriefingTextItem);

        // A terrain objective's page once its area is painted, its help
        // before.
        int terrainPage = -1;
        if (row.terrainSide == s) {
            const int d = side.terrainGroup->Group().SelectedIndex();
            if (d >= 1 && d <= MissionParameters::kTerrainObjectives) {
                // With button 3 selected, areas[2] decides: empty shows the help page, otherwise
                // page 3 with that objective's controls. Button 0 leaves terrainPage at -1, which
                // matches no page.
                terrainPage = side.areas[static_cast<std::size_t>(d - 1)].empty() ? kTerrainHelpPage : d;
            }
        }
        for (int p = 0; p < kTerrainPages; ++p) {
            SetVisible(side.terrainPages[static_cast<std::size_t>(p)], p == terrainPage);
        }

        // A unit objective's page once a node of the side carries it.
        int unitPage = -1;
        if (row.unitSet == s) {
            const int k = side.unitGroup->Group().SelectedIndex();
            // Nodes number their unit objectives from 1, buttons from 0, hence k + 1. Until a
            // units panel is attached, the help page is shown.
            const bool carried = k >= 0 && unitsPanel != nullptr && unitsPanel->SideCarriesUnitObjective(s, k + 1);
            unitPage = carried ? k : kUnitHelpPage;
        }
        for (int p = 0; p < kUnitPages; ++p) SetVisible(side.unitPages[static_cast<std::size_t>(p)], p == unitPage);
    }
    ShowPictureInfo();
    view->Invalidate();
    panel->Invalidate();
}

// Converts the record into list items; CommitSettings holds the reverse of each formula, so a
// change of step must be made in both.
void EditorMissionPanel::ShowMission(const MissionParameters& m) {
    const RegionRow& region = RegionOf(m.region);
    const int gameLengthItems = rows[kGameLengthRow] != nullptr ? rows[kGameLengthRow]->ItemCount() : 0;
    // The entries must stand in the order of the Row values, as the loop below pairs them by
    // index. A start time of 495 gives hour item 8 and minute item 3, that is 8:15; 497 gives the
    // same items, since the remainder below five minutes is dropped.
    const std::int32_t items[kRowCount] = {
        GameLengthItem(m.gameLength, gameLengthItems),
        m.extraTime / 5,
        m.region,
        m.year - region.firstYear,
        m.month,
        m.day - 1,
        m.startTime / 60,
        m.startTime % 60 / 5,
        m.weather,
        m.windStrength,
        m.windDirection,
        m.temperature,
        m.groundCondition,
        m.civilianDensity,
        m.sideDirection[0],
        m.sideDirection[1],
        m.intelSide,
        m.intelValue / 10,
        m.computerSide,
    };
    for (int r = 0; r < kRowCount; ++r) Show(rows[static_cast<std::size_t>(r)], items[r]);
    for (int s = 0; s < 2; ++s) {
        SideControls& side = sides[static_cast<std::size_t>(s)];
        for (int r = 0; r < MissionParameters::kParameterObjectives; ++r) {
            // BuildMainPanel makes its first call before the parameter fields exist. Both arrays
            // are filled together, so testing the percentage covers the count too.
            if (side.percentages[static_cast<std::size_t>(r)] != nullptr) {
                side.percentages[static_cast<std::size_t>(r)]->SetText(Number(m.parameterThresholds[s][r]));
                side.counts[static_cast<std::size_t>(r)]->SetText(Number(m.parameterPoints[s][r]));
            }
        }
        for (int j = 0; j < MissionParameters::kTerrainObjectives; ++j) {
            const TerrainObjective& o = m.terrainObjectives[s][j];
            ShowObjective(side.terrain[static_cast<std::size_t>(j)], o);
            // Area and area value have no widget; they are held here until CommitSettings copies
            // them back into the record.
            side.areaValues[static_cast<std::size_t>(j)] = o.kindValue;
            side.areas[static_cast<std::size_t>(j)] = o.area;
        }
        for (int k = 0; k < MissionParameters::kUnitObjectives; ++k) {
            ShowObjective(side.units[static_cast<std::size_t>(k)], m.unitObjectives[s][k]);
        }
    }
}

// Covers the lists and texts only; the header's picture is handed to its widget in ReadSection.
// The text fields are used without a null test, so page 0 must have been built.
void EditorMissionPanel::ShowHeader() {
    const ScenarioHeader& h = Header();
    Show(battleTypeList, h.battleType);
    Show(environmentList, h.environment);
    Show(timeOfDayList, h.timeOfDay);
    Show(sizeList, h.scenarioSize);
    titleField->SetText(h.title);
    descriptionField->SetText(h.description);
}

// ---- editing ----

void EditorMissionPanel::Reset() {
    // Clears the texts and painted areas but leaves the list selections alone. The record still
    // has its old values until the next CommitSettings.
    for (SideControls& side : sides) {
        for (auto* fields : {&side.percentages, &side.counts}) {
            for (TextField* field : *fields) {
                field->SetText(std::string());
                field->Invalidate();
            }
        }
        for (ObjectiveControls& c : side.terrain) ClearObjective(c);
        for (ObjectiveControls& c : side.units) ClearObjective(c);
        for (IntPairSet& area : side.areas) area.clear();
        side.areaValues.fill(0);
    }
}

// Import and export take two commands: the first opens the dialog and gives it an OK and a cancel
// command, which arrive here later to finish or close it.
void EditorMissionPanel::HandleCommand(std::int32_t id) {
    switch (id) {
        case kDateCommand:
            // The new region, year or month goes into the record first, then the limits adjust
            // lists and record together, and only then is the units catalogue reset, when the date
            // is final. Header and pictures are left out because a date change does not touch
            // them.
            CommitSettings(false, false);
            ApplyDateLimits();
            if (unitsPanel != nullptr) unitsPanel->ResetCatalogue();
            view->Invalidate();
            break;
        case kClearPictureCommand:
            // Only the widget is emptied. The header's own copy goes at the next CommitSettings
            // that includes the header.
            picture->SetOwnedImage(nullptr, true);
            SetPictureSizeLabel(pictureSize, nullptr);
            break;
        case kImportPictureCommand:
            OpenImportDialog(false, kImportPictureOkCommand, kPictureCancelCommand);
            break;
        case kExportPictureCommand:
            if (picture->GetImage() != nullptr) OpenExportDialog(false, kExportPictureOkCommand, kPictureCancelCommand);
            break;
        case kImportPictureOkCommand:
            FinishImport(true);
            break;
        case kExportPictureOkCommand:
            FinishExport(true);
            break;
        case kImportBriefingCommand:
        case kExportBriefingCommand: {
            int side = 0;
            const int item = SelectedBriefingItem(side);
            // A negative item means that the option has no briefing or that no button is selected,
            // so there is nothing to import into or export.
            if (item < 0) break;
            const bool text = item == kBriefingTextItem;
            if (id == kImportBriefingCommand) {
                OpenImportDialog(text, kImportBriefingOkCommand, kBriefingCancelCommand);
            } else {
                OpenExportDialog(text, kExportBriefingOkCommand, kBriefingCancelCommand);
            }
            break;
        }
        case kClearBriefingCommand:
            ClearBriefingItem();
            break;
        case kImportBriefingOkCommand:
            FinishImport(false);
            break;
        case kExportBriefingOkCommand:
            FinishExport(false);
            break;
        case kPictureCancelCommand:
        case kBriefingCancelCommand:
            CloseFileDialog();
            break;
        default:
            break;
    }
}

// A null pointer or a panel of another type leaves unitsPanel null, which its users here test for.
void EditorMissionPanel::AttachUnitsPanel(EditorPanel* units) { unitsPanel = dynamic_cast<EditorUnitsPanel*>(units); }

// Reads the list rather than the record, so a choice not yet committed counts.
std::int32_t EditorMissionPanel::OpforChoice() { return Item(rows[kOpforRow]); }

// Copies the controls into the records. The flags leave out the costlier or unrelated parts:
// pictures covers the briefing images of both sides, header covers the scenario header with its
// picture. The mission parameters are always taken.
void EditorMissionPanel::CommitSettings(bool pictures, bool header) {
    if (header) {
        ScenarioHeader& h = Header();
        h.battleType = Item(battleTypeList);
        h.environment = Item(environmentList);
        h.timeOfDay = Item(timeOfDayList);
        h.scenarioSize = Item(sizeList);
        h.title = titleField->Text();
        h.description = descriptionField->Text();
        // The header gets a copy and the widget keeps its image, so both can be replaced
        // independently. An empty widget clears the header's picture.
        h.picture = CopyOf(picture->GetImage());
    }
    MissionParameters& m = Mission();
    const auto item = [&](Row r) { return Item(rows[static_cast<std::size_t>(r)]); };
    m.gameLength = GameLengthMinutes(item(kGameLengthRow));
    m.extraTime = item(kExtraTimeRow) * 5;
    m.region = item(kRegionRow);
    // Region comes before year and both year and month before day, since each step uses the record
    // fields set just above it.
    m.year = RegionOf(m.region).firstYear + item(kYearRow);
    m.month = item(kMonthRow);
    // The day list may still stand on a day that the new month lacks: item 30 is day 31, which
    // becomes 30 in April.
    m.day = std::min(DaysInMonth(m.month, m.year), item(kDayRow) + 1);
    m.startTime = item(kMinuteRow) * 5 + item(kHourRow) * 60;
    m.weather = item(kWeatherRow);
    m.windStrength = item(kWindStrengthRow);
    m.windDirection = item(kWindDirectionRow);
    m.temperature = item(kTemperatureRow);
    m.groundCondition = item(kGroundRow);
    m.civilianDensity = item(kCiviliansRow);
    m.intelSide = item(kIntelSideRow);
    m.sideDirection[0] = item(kAirDirection0Row);
    m.sideDirection[1] = item(kAirDirection1Row);
    m.computerSide = item(kOpforRow);
    m.intelValue = item(kIntelRow) * 10;

    for (int s = 0; s < 2; ++s) {
        SideControls& side = sides[static_cast<std::size_t>(s)];
        if (pictures) {
            for (int i = 0; i < Briefing::kPictureCount; ++i) {
                BriefingData().pictures[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)] =
                    CopyOf(side.pictureSlots[static_cast<std::size_t>(i)]->GetImage());
            }
        }
        for (int r = 0; r < MissionParameters::kParameterObjectives; ++r) {
            // The fields are 16-bit values in the record.
            m.parameterThresholds[s][r] =
                std::min(DecimalValue(side.percentages[static_cast<std::size_t>(r)]->Text()), kMostPercentage);
            // The score is capped at the largest 16-bit value, as a larger one would change when
            // narrowed.
            m.parameterPoints[s][r] =
                std::min<std::int32_t>(DecimalValue(side.counts[static_cast<std::size_t>(r)]->Text()), INT16_MAX);
        }
        for (int j = 0; j < MissionParameters::kTerrainObjectives; ++j) {
            TerrainObjective& o = m.terrainObjectives[s][j];
            TakeObjective(side.terrain[static_cast<std::size_t>(j)], o);
            o.kindValue = side.areaValues[static_cast<std::size_t>(j)];
            o.area = side.areas[static_cast<std::size_t>(j)];
        }
        for (int k = 0; k < MissionParameters::kUnitObjectives; ++k) {
            TakeObjective(side.units[static_cast<std::size_t>(k)], m.unitObjectives[s][k]);
        }
    }
}

// Narrows the date lists to the region's range and writes the resulting date to the record. Year,
// month and day are handled in that order, because the allowed months depend on the year finally
// selected and the allowed days on both.
void EditorMissionPanel::ApplyDateLimits() {
    MissionParameters& m = Mission();
    // The region is taken from its list, so the list must already show the right one when this is
    // called.
    const RegionRow& region = RegionOf(Item(rows[kRegionRow]));
    const std::int32_t y1 = region.firstYear, m1 = region.firstMonth, d1 = region.firstDay;
    const std::int32_t y2 = region.lastYear, m2 = region.lastMonth, d2 = region.lastDay;

    // Each list: the allowed items enabled first, so that a selection whose
    // item goes moves onto an allowed one.
    const auto limit = [](DropDownList* list, auto allowed) {
        if (list == nullptr) return;
        for (int i = 0; i < list->ItemCount(); ++i) {
            if (allowed(i)) list->SetItemEnabled(i, true, true);
        }
        for (int i = 0; i < list->ItemCount(); ++i) {
            if (!allowed(i)) list->SetItemEnabled(i, false, true);
        }
    };
    limit(rows[kYearRow], [&](int i) { return y1 + i >= y1 && y1 + i <= y2; });
    // Read back after the limits, since disabling items may have moved the selection.
    m.year = y1 + Item(rows[kYearRow]);
    const std::int32_t year = m.year;
    // Only the first and last years restrict months. For a range from June 1985 to March 1987,
    // 1985 allows items 5 and up, 1986 all, and 1987 items up to 2. When both ends share a year,
    // both bounds apply.
    limit(rows[kMonthRow], [&](int month) {
        if (y1 == y2) return month >= m1 && month <= m2;
        if (year == y1) return month >= m1;
        if (year == y2) return month <= m2;
        return true;
    });
    m.month = Item(rows[kMonthRow]);
    const std::int32_t month = m.month;
    limit(rows[kDayRow], [&](int i) {
        const std::int32_t day = i + 1;
        // Tested first, so a day the month lacks is refused even where the region's range sets no
        // bound.
        if (day > DaysInMonth(month, year)) return false;
        // A range within a single month bounds the day at both ends. Otherwise the first day
        // counts only in the first month of the range and the last day only in its last month.
        if (y1 == y2 && m1 == m2) return day >= d1 && day <= d2;
        if (month == m1 && year == y1 && day < d1) return false;
        if (month == m2 && year == y2 && day > d2) return false;
        return true;
    });
    m.day = Item(rows[kDayRow]) + 1;
}

// Tells which side and objective the brush paints. It returns false and leaves both arguments
// untouched unless a terrain option is selected.
bool EditorMissionPanel::TerrainObjectiveBrush(int& side, int& objective) const {
    const SelectorRow& row = kSelectorRows[SelectedOption()];
    if (row.terrainSide < 0) return false;
    side = row.terrainSide;
    // Button 0 gives -1, which is still a valid brush: one that stands for no objective.
    objective = sides[static_cast<std::size_t>(side)].terrainGroup->Group().SelectedIndex() - 1;
    return true;
}

// Stricter than TerrainObjectiveBrush, as button 0 does not count. Both arguments may have been
// written even when this returns false, so callers should use them only on true.
bool EditorMissionPanel::SelectedTerrainObjective(int& side, int& objective) const {
    return TerrainObjectiveBrush(side, objective) && objective >= 0;
}

// Returns -1 without setting side when the option has no briefing; otherwise the index of the
// selected button, with kBriefingTextItem for the text and lower-level slots for the pictures.
int EditorMissionPanel::SelectedBriefingItem(int& side) const {
    const SelectorRow& row = kSelectorRows[SelectedOption()];
    if (row.briefingSide < 0) return -1;
    side = row.briefingSide;
    return sides[static_cast<std::size_t>(side)].briefingGroup->Group().SelectedIndex();
}

// ---- the mission section ----

void EditorMissionPanel::WriteSection(Stream& stream) { Mission().Write(stream); }

// Reads into a local record and checks it before anything is replaced, so a failed read or a date
// outside the region's range leaves mission and controls as they were. The stream has moved on
// even then.
bool EditorMissionPanel::ReadSection(Stream& stream) {
    BattleHost* host = GetBattleHost();
    // The layout to read follows the version of the file the host has open; without a host the
    // current version is assumed.
    const std::int32_t version = host != nullptr ? host->FileVersion() : kGameFileVersion;
    MissionParameters read;
    if (!read.Read(stream, version, false) || !ShowableMission(read)) return false;
    Mission() = read;
    ShowMission(read);
    // Must follow ShowMission, as the date is written back from the lists.
    ApplyDateLimits();
    ScenarioHeader& h = Header();
    // The image moves to the widget, so the header holds none until CommitSettings with the header
    // flag copies it back.
    if (h.picture != nullptr) picture->SetOwnedImage(std::move(h.picture), true);
    Refresh();
    return true;
}
