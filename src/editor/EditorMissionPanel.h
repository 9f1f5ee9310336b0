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
#include "platform/FilePath.h"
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
    // The file dialogs' answers: the scenario picture's import and export
    // OK, its cancel; the briefing item's cancel, import and export OK.
    static constexpr std::int32_t kImportPictureOkCommand = 493;
    static constexpr std::int32_t kExportPictureOkCommand = 494;
    static constexpr std::int32_t kPictureCancelCommand = 495;
    static constexpr std::int32_t kImportBriefingOkCommand = 499;
    static constexpr std::int32_t kExportBriefingOkCommand = 500;
    static constexpr std::int32_t kBriefingCancelCommand = 501;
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
    // date; 490 to 501 the picture and briefing files and their dialogs.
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
    // The paths last used for a picture and a text file (the editor's, else
    // the panel's own).
    FilePath& PictureFolder();
    FilePath& TextFolder();

    // ---- picture and briefing files (editor/EditorMissionFiles.cpp) ----
    // The file dialog for a text file (else a picture), owned by the
    // editor's window, rooted at the first game folder and starting from
    // the path last used for the kind (its extension removed); one
    // extension, "txt" or "bmp". A dialog already open is closed first.
    void OpenImportDialog(bool text, std::int32_t okId, std::int32_t cancelId);
    void OpenExportDialog(bool text, std::int32_t okId, std::int32_t cancelId);
    // Closes the open dialog, if any.
    void CloseFileDialog();
    // The dialog's picked (import) or chosen (export) path, the dialog
    // closed: the briefing texts when the text item is selected (and not
    // the scenario picture), else the scenario picture or the selected
    // picture slot. The path is kept as the kind's last one.
    void FinishImport(bool scenarioPicture);
    void FinishExport(bool scenarioPicture);
    // The picture of a BMP file into the scenario picture or the selected
    // slot of the shown side, centred. A file that cannot be opened or that
    // the decoder refuses changes nothing.
    void ImportPicture(const FilePath& path, bool scenarioPicture);
    // The target's picture as a BMP file (32-bit unless opaque); nothing
    // for a target without a picture or a file that cannot be created.
    void ExportPicture(const FilePath& path, bool scenarioPicture);
    // The shown side's six texts out to, and in from, a text file; a file
    // that cannot be created or opened changes nothing.
    void ExportBriefingText(const FilePath& path);
    void ImportBriefingText(const FilePath& path);
    // The side's text container rebuilt from its six texts, top down, the
    // empty ones taking no room.
    void ShowBriefingTexts(int side);
    // The selected item emptied: a picture slot's picture, or the texts.
    void ClearBriefingItem();
    // The detail block's size and caption labels for the selected item.
    void ShowPictureInfo();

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
    void OpenFileDialog(bool save, bool text, std::int32_t okId, std::int32_t cancelId);
    bool DialogOpen() const;
    // The scenario picture, or the selected picture slot of the shown side
    // (null when no picture slot is selected).
    Widget* SelectedPictureTarget(bool scenarioPicture);
    bool BriefingTextSelected() const;

    MissionParameters ownMission_;
    std::unique_ptr<ScenarioHeader> ownHeader_;
    std::unique_ptr<Briefing> ownBriefing_;
    FilePath ownPictureFolder_;
    FilePath ownTextFolder_;
};

// The label reads the image's width " x " height and the pixels word, or
// the no-picture text without an image; its opaque ancestor is redrawn.
void SetPictureSizeLabel(Label* label, const Image* image);
