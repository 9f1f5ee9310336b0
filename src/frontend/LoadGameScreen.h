#pragma once
// The chooser a battle is started or resumed from: a paged list of the game
// files of one or two kinds in one or two of the program's folders, with the
// scenario header of the selected file beside it (battle type, environment,
// time of day, size, start time, temperature, title, description, picture
// and the content modules the file needs).
//
// Modes (the main menu's command; any other value behaves as 299):
//   299 a new battle: folder 1, scenarios and battle set-ups (kinds 0, 1);
//   301 a saved game: folders 3 then 4, battles and turn files (kinds 2, 3);
//   300 a campaign: folder 6, kind 4, no details;
//   303 a campaign battle: folder 3, kind 2 with the campaign flag, no details.
// The title is "load game screen" line 0, 3, 4 or 5 by mode. The files are
// read once when the screen is built (LoadGameEntry.h says what is left
// out), and listed in the folders' listing order, twelve rows a page.
//
// A file that needs a module this program lacks is listed in grey with the
// module notice over its picture and cannot be chosen (OK disabled).
//
// Commands: 306 / 307 the previous and next page; 304 (cancel) and 305 (OK)
// go on to the application, which asks SelectedFile.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/Widget.h"
#include "frontend/LoadGameEntry.h"

class ImageButton;
class Label;
class TextBlock;

// The words of the header's values; the image names are a prefix and the
// word ("enviro village", "time dusk", "scenario size small").
inline constexpr int kEnvironmentNameCount = 8;
inline constexpr const char* kEnvironmentNames[kEnvironmentNameCount] = {
    "city", "town", "village", "open", "rough", "forest", "hills", "river"};
inline constexpr int kTimeOfDayNameCount = 4;
inline constexpr const char* kTimeOfDayNames[kTimeOfDayNameCount] = {"dawn", "day", "dusk", "night"};
inline constexpr int kScenarioSizeNameCount = 5;
inline constexpr const char* kScenarioSizeNames[kScenarioSizeNameCount] = {"tiny", "small", "medium", "large",
                                                                          "huge"};

class LoadGameScreen : public Widget {
public:
    static constexpr int kCancelCommand = 304;
    static constexpr int kOkCommand = 305;
    static constexpr int kPreviousPageCommand = 306;
    static constexpr int kNextPageCommand = 307;
    static constexpr int kNewBattleMode = 299;
    static constexpr int kCampaignMode = 300;
    static constexpr int kSavedGameMode = 301;
    static constexpr int kCampaignBattleMode = 303;
    static constexpr int kRowsPerPage = 12;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // The list: row k's text baseline at y = 466 - 20 k from x = 227.
    static constexpr int kListX = 227;
    static constexpr int kFirstRowY = 466;
    static constexpr int kRowStep = 20;

    LoadGameScreen(Widget* parent, int mode);
    ~LoadGameScreen() override;

    void Draw() override;
    // A left press on the list selects the row under it (the last row of a
    // short last page below it).
    void MouseEvent(int code, int x, int y, int capture) override;
    bool HandleCommand(int id) override;

    // The path of the selected entry; false for an empty list.
    bool SelectedFile(FilePath& out) const;

    const std::vector<LoadGameEntry>& Entries() const { return entries_; }
    int Page() const { return page_; }
    int Row() const { return row_; }
    // The entry shown beside the list, or null for an empty list.
    const LoadGameEntry* SelectedEntry() const;

    // The detail widgets (tests).
    Label* TitleLabel() const { return title_; }
    Label* SelectedTitleLabel() const { return selectedTitle_; }
    Label* StartTimeLabel() const { return startTime_; }
    Label* TemperatureLabel() const { return temperature_; }
    Widget* PictureWidget() const { return picture_; }
    TextBlock* Description() const { return description_; }
    TextBlock* ModuleNotice() const { return moduleNotice_; }
    const std::vector<Widget*>& ModuleLights() const { return moduleLights_; }
    Widget* EnvironmentIcon() const { return environmentIcon_; }
    Widget* TimeOfDayIcon() const { return timeOfDayIcon_; }
    Widget* SizeIcon() const { return sizeIcon_; }
    Widget* BattleTypeIconWidget() const { return battleTypeIcon_; }
    ImageButton* PreviousPageButton() const { return previousPage_; }
    ImageButton* NextPageButton() const { return nextPage_; }
    ImageButton* OkButton() const { return ok_; }

private:
    // Folder B and kind B below 0 for none.
    void ReadFileList(std::int32_t folderA, std::int32_t folderB, std::int32_t kindA, std::int32_t kindB);
    void ShowDetails();
    void UpdatePageButtons();
    int LastPage() const;

    std::vector<LoadGameEntry> entries_;
    int page_ = 0;
    int row_ = 0;
    bool hideDetails_ = false;
    bool campaignOnly_ = false;
    std::unique_ptr<Image> selectorRing_;
    Label* title_ = nullptr;
    Label* selectedTitle_ = nullptr;
    Label* startTime_ = nullptr;
    Label* temperature_ = nullptr;
    Widget* picture_ = nullptr;
    TextBlock* description_ = nullptr;
    TextBlock* moduleNotice_ = nullptr;
    std::vector<Widget*> moduleLights_;
    Widget* environmentIcon_ = nullptr;
    Widget* timeOfDayIcon_ = nullptr;
    Widget* sizeIcon_ = nullptr;
    Widget* battleTypeIcon_ = nullptr;
    ImageButton* previousPage_ = nullptr;
    ImageButton* nextPage_ = nullptr;
    ImageButton* ok_ = nullptr;
};

// Degrees Fahrenheit as whole degrees Celsius, truncated toward zero.
std::int32_t WholeCelsius(std::int32_t fahrenheit);
// Minutes after midnight as "hh:mm".
std::string ClockText(std::int32_t minutes);
