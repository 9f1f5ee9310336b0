#pragma once
// The editor's mission mode: the scenario header, the mission parameters,
// each side's seven parameters, briefing and objectives. The controls live on
// ten pages of the panel's view (one per selector option), in the
// option-button block (per side the briefing items, nine terrain objective
// buttons and seven unit objective buttons) and in the detail block (the
// briefing's picture buttons and the objectives' pages).
//
// Nothing reaches the editor's mission or header until CommitSettings runs
// (a mode switch, a preview, a change of region, year or month). Every caller
// commits neither the header nor the briefing pictures; with those flags set
// the header and the briefing get copies of the pictures, never the images
// the panel's widgets go on showing.
//
// The mission section (WriteSection, ReadSection) is the mission parameters
// alone. A section comes from a file: it is read as the version of the file
// being read stores it, and a section that is cut short, that the record's
// reader refuses, or whose date, start time or game length no list can show
// is refused whole, the controls and the mission left as they were.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/EditorPanel.h"
#include "turns/MissionParameters.h"

class Briefing;
class DropDownList;
class EditorUnitsPanel;
class FileDialog;
class Image;
class Label;
class ScenarioHeader;
class TextField;

class EditorMissionPanel : public EditorPanel {
public:
    static constexpr int kPageCount = 10;
    // The commands of the region, year and month items.
    static constexpr std::int32_t kDateCommand = 463;
    // Page 0's picture buttons: import, clear, export.
    static constexpr std::int32_t kImportPictureCommand = 490;
    static constexpr std::int32_t kClearPictureCommand = 491;
    static constexpr std::int32_t kExportPictureCommand = 492;
    // The briefing detail block's buttons: import, clear, export.
    static constexpr std::int32_t kImportBriefingCommand = 496;
    static constexpr std::int32_t kClearBriefingCommand = 497;
    static constexpr std::int32_t kExportBriefingCommand = 498;
    // Detail pages per side: the terrain objectives' (page d for button d,
    // page 0 never shown, the help page last) and the unit objectives'
    // (page k for button k, the help page last).
    static constexpr int kTerrainPages = MissionParameters::kTerrainObjectives + 2;
    static constexpr int kTerrainHelpPage = kTerrainPages - 1;
    static constexpr int kUnitPages = MissionParameters::kUnitObjectives + 1;
    static constexpr int kUnitHelpPage = kUnitPages - 1;
    static constexpr int kBriefingTextItem = 3;

    // Page 1's rows, top to bottom.
    enum Row {
        kGameLengthRow,
        kExtraTimeRow,
        kRegionRow,
        kYearRow,
        kMonthRow,
        kDayRow,
        kHourRow,
        kMinuteRow,
        kWeatherRow,
        kWindStrengthRow,
        kWindDirectionRow,
        kTemperatureRow,
        kGroundRow,
        kCiviliansRow,
        kAirDirection0Row,
        kAirDirection1Row,
        kIntelSideRow,
        kIntelRow,
        kOpforRow,
        kRowCount
    };

    // What a selector option shows; a side or set of -1 is none.
    struct SelectorRow {
        int page;
        bool mapView;
        int terrainSide;
        int unitSet;
        int briefingSide;
    };
    static const SelectorRow kSelectorRows[kPageCount];

    // The game length list's item i in minutes, and back: the item of m
    // minutes held to 0..itemCount - 1.
    static std::int32_t GameLengthMinutes(std::int32_t item);
    static std::int32_t GameLengthItem(std::int32_t minutes, std::int32_t itemCount);
    // The value of a number field's leading digits (0 without any).
    static std::int32_t DecimalValue(const std::string& text);

    EditorMissionPanel(Widget* column, Widget* viewArea);
    ~EditorMissionPanel() override;

    // Clears the side parameters, the objectives' points, names and areas.
    void Reset() override;
    // Hidden, the map view goes too.
    void Activate(bool shown) override;
    void Refresh() override;
    // 463: commit, date limits, the units panel's catalogue for the new
    // date; the picture and briefing commands are the file dialogs' and do
    // nothing yet but clearing.
    void HandleCommand(std::int32_t id) override;
    void AttachUnitsPanel(EditorPanel* panel) override;
    void CommitSettings(bool pictures, bool header) override;
    std::int32_t OpforChoice() override;
    void WriteSection(Stream& stream) override;
    bool ReadSection(Stream& stream) override;
    Widget* BuildOptionButtons() override;
    Widget* BuildDetailPanel() override;
    void BuildMainPanel() override;

    // Enables the year, month and day items of the region's dates and takes
    // the selected ones into the mission.
    void ApplyDateLimits();
    // For the map panel's painting: false when the option shows no terrain
    // objectives; else the side and the selected button less 1 (-1 paints
    // none).
    bool TerrainObjectiveBrush(int& side, int& objective) const;
    // As the brush, but false for button 0 too.
    bool SelectedTerrainObjective(int& side, int& objective) const;
    // The selected briefing item (0 to 2 a picture, 3 the texts) of the side
    // whose briefing the option shows, and that side; -1 when it shows none.
    int SelectedBriefingItem(int& side) const;
    // The selector option (0 while there is no selector).
    int SelectedOption() const;

    // The mission, header and briefing edited: the editor's, else the
    // panel's own (a panel without an editor).
    MissionParameters& Mission();
    ScenarioHeader& Header();
    Briefing& BriefingData();

    // ---- controls ----
    struct ObjectiveControls {
        DropDownList* type = nullptr;
        DropDownList* knowledge = nullptr;
        TextField* points = nullptr;
        TextField* name = nullptr;
    };
    struct SideControls {
        std::array<TextField*, MissionParameters::kParameterObjectives> percentages = {};
        std::array<TextField*, MissionParameters::kParameterObjectives> counts = {};
        std::unique_ptr<OptionButtonGroup> briefingGroup;
        std::unique_ptr<OptionButtonGroup> terrainGroup;
        // The unit objectives of set s (those concerning side s's units).
        std::unique_ptr<OptionButtonGroup> unitGroup;
        std::array<Widget*, 3> pictureSlots = {};
        Widget* textContainer = nullptr;
        std::array<Widget*, kTerrainPages> terrainPages = {};
        std::array<Widget*, kUnitPages> unitPages = {};
        std::array<ObjectiveControls, MissionParameters::kTerrainObjectives> terrain;
        std::array<ObjectiveControls, MissionParameters::kUnitObjectives> units;
        // Painted by the map panel.
        std::array<std::int32_t, MissionParameters::kTerrainObjectives> areaValues = {};
        std::array<IntPairSet, MissionParameters::kTerrainObjectives> areas;
    };

    std::array<Widget*, kPageCount> pages = {};
    DropDownList* battleTypeList = nullptr;
    DropDownList* environmentList = nullptr;
    DropDownList* timeOfDayList = nullptr;
    DropDownList* sizeList = nullptr;
    TextField* titleField = nullptr;
    TextField* descriptionField = nullptr;
    // Owns the scenario picture.
    Widget* picture = nullptr;
    Label* pictureSize = nullptr;
    std::array<DropDownList*, kRowCount> rows = {};
    std::array<SideControls, 2> sides;
    Widget* briefingDetail = nullptr;
    Label* briefingPictureSize = nullptr;
    Label* briefingCaption = nullptr;
    EditorUnitsPanel* unitsPanel = nullptr;
    FileDialog* fileDialog = nullptr;

private:
    // Every control from the mission and header.
    void ShowMission(const MissionParameters& mission);
    void ShowHeader();

    MissionParameters ownMission_;
    std::unique_ptr<ScenarioHeader> ownHeader_;
    std::unique_ptr<Briefing> ownBriefing_;
};
