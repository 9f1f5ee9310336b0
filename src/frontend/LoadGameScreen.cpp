/*
 * Builds the load screen, reads its files once and keeps the widgets in step with the selection.
 * The mode picks a row of a table, which sets the folders, the kinds and the filters for the
 * reading. The selection is a page and a row, and together they index the one list of entries.
 * Page commands and presses on the list change that pair, then refresh the details and ask for a
 * redraw. The file names and the selector ring are not widgets: Draw paints them anew from the
 * same state.
 */
#include "frontend/LoadGameScreen.h"

#include <algorithm>
#include <string>

#include "app/GameFileKinds.h"
#include "app/ui/ButtonLookSpec.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextBlock.h"
#include "frontend/BattleTypeIcon.h"
#include "frontend/ContentModules.h"
#include "frontend/FrontEndHost.h"
#include "frontend/ScreenParts.h"
#include "gfx/BitmapFont.h"
#include "gfx/Image.h"
#include "platform/Environment.h"
#include "platform/Stream.h"
#include "turns/MissionParameters.h"
#include "turns/ScenarioHeader.h"

namespace {

// What one mode lists and shows. Folders and kinds are not paired: each folder is searched for
// both kinds, so mode 301 looks for battles and turn files in folder 3 and again in folder 4.
struct ModeRow {
    int mode;
    int titleLine;
    std::int32_t folderA, folderB;  // -1 none
    std::int32_t kindA, kindB;      // -1 none
    bool details;
    bool campaignOnly;
};

// The first row serves every mode not listed.
constexpr ModeRow kModes[] = {
    {LoadGameScreen::kNewBattleMode, 0, 1, -1, kScenarioKind, kSetUpBattleKind, true, false},
    {LoadGameScreen::kSavedGameMode, 3, 3, 4, kBattleKind, kTurnFileKind, true, false},
    {LoadGameScreen::kCampaignMode, 4, 6, -1, kCampaignKind, -1, false, false},
    {LoadGameScreen::kCampaignBattleMode, 5, 3, -1, kBattleKind, -1, false, true},
};

// A linear search. An unknown mode falls back to the first row, so the answer is always a valid
// reference.
const ModeRow& ModeOf(int mode) {
    for (const ModeRow& row : kModes) {
        if (row.mode == mode) return row;
    }
    return kModes[0];
}

constexpr const char* kScreenKey = "load game screen";
constexpr int kPageButtonFont = 6;
constexpr int kListFont = 6;
constexpr int kGreyListFont = 7;
constexpr int kListWidth = 260;
constexpr int kDetailFont = 8;
// The list's clickable area and the row at its bottom.
constexpr int kListLeft = 213;
constexpr int kListRight = 497;
constexpr int kListBottom = 234;
// Greater than the bottom, since y grows upward on this screen.
constexpr int kListTop = 483;
constexpr int kLastRowY = 242;
constexpr int kRingX = 216;
constexpr int kRingY = 463;
// Where the module lights stand: above the middle of each module's icon.
constexpr int kFirstLightX = 40;
// The step is added before each light is placed, so module 1 stands at 40 + 90 = 130 and module 3
// at 310.
constexpr int kLightStep = 90;
constexpr int kLightY = 90;
constexpr int kLightSize = 20;
constexpr float kNoticeAlpha = 0.8f;
const float kNoticeFill[3] = {0.0f, 0.0f, 0.0f};

// Makes a button whose caption is one line of a string key. The caller picks the normal font slot,
// and the slot after it must hold the grey font: 6 goes with 7, 10 with 11.
ImageButton* ScreenButton(Widget* parent, int x, int y, int command, const char* imageSet, const char* key, int line,
                          int font) {
    ButtonLookSpec look;
    look.imageSet = imageSet;
    look.hasRollover = 1;
    look.hasDim = 1;
    look.label = ScreenLine(key, line);
    look.normalFont = font;
    // The dimmed caption takes the next font slot, the grey one.
    look.dimFont = font + 1;
    return new ImageButton(parent, x, y, command, look);
}

// An empty, see-through place of the battle-type icon's size. Its picture comes later, from
// ShowDetails.
Widget* IconPlace(Widget* parent, int x, int y) {
    auto* icon = new Widget(parent, x, y, BattleTypeIcon::kWidth, BattleTypeIcon::kHeight, false, true, false);
    icon->SetTransparent();
    return icon;
}

// The owned picture "<prefix><word>" of a value, none for a value outside the table.
void SetNamedIcon(Widget* icon, const char* prefix, const char* const* words, int count, std::int32_t value) {
    // The picture is cleared, as the one of the entry selected before would otherwise stay. The
    // test also guards the index into words.
    if (value < 0 || value >= count) {
        icon->SetOwnedImage(nullptr, true);
        return;
    }
    icon->SetImageByName(std::string(prefix) + words[value], 0, true);
}

}  // namespace

// Multiplies before dividing, since 5 / 9 alone is 0 in integers. 50 gives 18 * 5 / 9 = 10, and 0
// gives -160 / 9 = -17.
std::int32_t WholeCelsius(std::int32_t fahrenheit) { return (fahrenheit - 32) * 5 / 9; }

// 605 minutes give 605 / 60 = 10 and 605 % 60 = 5, so "10:05". The hours are not wrapped at 24:
// 1500 gives "25:00".
std::string ClockText(std::int32_t minutes) {
    auto two = [](std::int32_t n) {
        std::string digits = std::to_string(n);
        return digits.size() < 2 ? "0" + digits : digits;
    };
    return two(minutes / 60) + ":" + two(minutes % 60);
}

// The order matters. The mode's flags are set first because the reading and the details use them,
// and all widgets exist before the last three calls, which fill or enable them.
LoadGameScreen::LoadGameScreen(Widget* parent, int mode)
    : Widget(parent, -1, -1, kWidth, kHeight, false, true, false),
      selectorRing_(Image::FromResource("load game screen selector ring", 0)) {
    const ModeRow& row = ModeOf(mode);
    hideDetails_ = !row.details;
    campaignOnly_ = row.campaignOnly;
    SetImageByName("load game screen background", 0, true);
    title_ = new Label(this, 213, 524, 600, 18, ScreenLine(kScreenKey, row.titleLine), 0, InterfaceFont(10), nullptr,
                       0, true);

    ScreenButton(this, 640, 184, kCancelCommand, "medium green button", "confirmations", 3, 10);
    ok_ = ScreenButton(this, 740, 184, kOkCommand, "medium green button", "confirmations", 2, 10);
    previousPage_ = ScreenButton(this, 350, 225, kPreviousPageCommand, "small green button", kScreenKey, 1,
                                 kPageButtonFont);
    nextPage_ = ScreenButton(this, 420, 225, kNextPageCommand, "small green button", kScreenKey, 2, kPageButtonFont);
    if (FrontEndHost* host = GetFrontEndHost()) host->ShowModuleIcons(this);

    selectedTitle_ = new Label(this, 528, 459, 285, 20, "", 0, InterfaceFont(kDetailFont), nullptr, 0, true);
    startTime_ = new Label(this, 537, 310, 34, 15, "", -1, InterfaceFont(kDetailFont), nullptr, 0, true);
    temperature_ = new Label(this, 537, 289, 75, 15, "", -1, InterfaceFont(kDetailFont), nullptr, 0, true);
    picture_ = new Widget(this, 588, 289, 170, 170, false, true, false);
    picture_->SetTransparent();
    environmentIcon_ = IconPlace(this, 542, 420);
    timeOfDayIcon_ = IconPlace(this, 542, 380);
    battleTypeIcon_ = new BattleTypeIcon(this, 770, 420);
    battleTypeIcon_->SetTransparent();
    sizeIcon_ = IconPlace(this, 770, 380);

    // The entries must be in place first: the page buttons depend on their number and the details
    // on the first of them.
    ReadFileList(row.folderA, row.folderB, row.kindA, row.kindB);
    UpdatePageButtons();
    ShowDetails();
}

LoadGameScreen::~LoadGameScreen() = default;

// Lists the folders by file extension, then lets ReadLoadGameEntry judge each file by its content.
// kindA indexes the kind table unchecked and so must be a real kind; only kindB may be negative.
void LoadGameScreen::ReadFileList(std::int32_t folderA, std::int32_t folderB, std::int32_t kindA,
                                  std::int32_t kindB) {
    FrontEndHost* host = GetFrontEndHost();
    // Without an environment or a host the list stays empty, and the screen still works.
    if (gEnvironment == nullptr || host == nullptr) return;
    std::vector<std::string> filter = {kGameFileKinds[kindA].extension};
    if (kindB >= 0) filter.emplace_back(kGameFileKinds[kindB].extension);
    std::vector<FilePath> files;
    // Folder A's files all come before folder B's; nothing sorts them afterwards.
    for (const std::int32_t folder : {folderA, folderB}) {
        if (folder < 0) continue;
        std::vector<FilePath> listed;
        gEnvironment->ListFolder(host->GameFolder(folder), listed, &filter, false, false);
        files.insert(files.end(), listed.begin(), listed.end());
    }
    for (const FilePath& path : files) {
        std::unique_ptr<Stream> file(gEnvironment->OpenExistingFile(path, true));
        // A file that cannot be opened is passed over, and the rest are still read.
        if (!file) continue;
        LoadGameEntry entry;
        if (ReadLoadGameEntry(*file, kindA, kindB, campaignOnly_, entry) != LoadGameEntryResult::kListed) continue;
        entry.path = path;
        // A scenario without a title shows its file name, so that the heading beside the list is
        // not blank.
        if (entry.header->title.empty()) entry.header->title = path.FileName(false);
        // Moved, because an entry owns its header through a unique_ptr and cannot be copied.
        entries_.push_back(std::move(entry));
    }
}

// The last page's index from 0: 12 entries give 11 / 12 = 0 and 13 give 12 / 12 = 1. The cast to
// int comes before the subtraction, so an empty list gives -1 / 12 = 0; an unsigned size would
// wrap around.
int LoadGameScreen::LastPage() const {
    // 0 for an empty list.
    return (static_cast<int>(entries_.size()) - 1) / kRowsPerPage;
}

// Page 2, row 3 is entry 2 * 12 + 3 = 27. The pointer stays good as long as entries_ does not
// change, and only the reading in the constructor adds to it.
const LoadGameEntry* LoadGameScreen::SelectedEntry() const {
    const std::size_t index = static_cast<std::size_t>(page_) * kRowsPerPage + static_cast<std::size_t>(row_);
    return index < entries_.size() ? &entries_[index] : nullptr;
}

// On false, out keeps its old value.
bool LoadGameScreen::SelectedFile(FilePath& out) const {
    const LoadGameEntry* entry = SelectedEntry();
    if (entry == nullptr) return false;
    out = entry->path;
    return true;
}

// Brings everything beside the list in line with the selected entry. It has to run after each
// change of page_ or row_, because the widgets hold copies of the entry's values. With an empty
// list they stay as the constructor made them.
void LoadGameScreen::ShowDetails() {
    const LoadGameEntry* entry = SelectedEntry();
    if (entry == nullptr) return;
    const ScenarioHeader& header = *entry->header;
    // Modes without details leave these widgets blank; the size, title, description and picture
    // are shown in every mode.
    if (!hideDetails_) {
        startTime_->SetText(ClockText(header.startTime));
        static_assert(ScenarioHeader::kTemperatureCount == kTemperatureCount, "the header's classes are the rows");
        // The header reader holds the class to the table.
        const std::int32_t fahrenheit = kTemperatureRows[header.temperature].fahrenheit;
        temperature_->SetText(std::to_string(WholeCelsius(fahrenheit)) + static_cast<char>(176) + "C");
        SetNamedIcon(environmentIcon_, "enviro ", kEnvironmentNames, kEnvironmentNameCount, header.environment);
        SetNamedIcon(timeOfDayIcon_, "time ", kTimeOfDayNames, kTimeOfDayNameCount, header.timeOfDay);
        SetBattleTypeImage(battleTypeIcon_, header.battleType);
    }
    SetNamedIcon(sizeIcon_, "scenario size ", kScenarioSizeNames, kScenarioSizeNameCount, header.scenarioSize);
    selectedTitle_->SetText(header.title);

    // The text block is made anew for each entry, so the old one is closed first or the two would
    // lie over each other.
    if (description_ != nullptr) description_->Close();
    description_ = new TextBlock(this, 540, 280, 265, 43, 0, header.description, InterfaceFont(5), nullptr);
    description_->SetTransparent();

    // The header keeps the picture and the widget only borrows it, so the entry must outlive its
    // display.
    picture_->SetSharedImage(header.picture.get(), false);
    picture_->Invalidate();

    if (moduleNotice_ != nullptr) moduleNotice_->Close();
    // Cleared at once, since an entry with all its modules makes no new notice and the next call
    // would close the old one again.
    moduleNotice_ = nullptr;
    if (entry->moduleCheck != 0) {
        moduleNotice_ = new TextBlock(this, 588, 462, 170, 170, 4, ModuleWarningText(entry->moduleCheck),
                                      InterfaceFont(9), nullptr);
        moduleNotice_->SetColour(kNoticeFill);
        moduleNotice_->SetFilled(true);
        moduleNotice_->SetAlpha(kNoticeAlpha);
    }

    // The number of lights differs from entry to entry, so the old ones are all closed and a new
    // set is made.
    for (Widget* light : moduleLights_) light->Close();
    moduleLights_.clear();
    int x = kFirstLightX;
    for (int module = 1; module < kContentModuleRows; ++module) {
        // Advanced before the test, so a module that is not needed still takes up its place and
        // the later lights stay over their own icons.
        x += kLightStep;
        // Bit n is module n + 1.
        if ((entry->modules & (1u << (module - 1))) == 0) continue;
        auto* light = new Widget(this, x, kLightY, kLightSize, kLightSize, false, true, false);
        light->SetTransparent();
        light->SetImageByName("module light", 0, true);
        moduleLights_.push_back(light);
    }

    ok_->SetEnabled(entry->moduleCheck == 0);
}

// Must follow each change of page_. With 30 entries the last page is 2, so page 0 enables only the
// next button, page 1 both and page 2 only the previous one.
void LoadGameScreen::UpdatePageButtons() {
    previousPage_->SetEnabled(page_ >= 1);
    nextPage_->SetEnabled(!entries_.empty() && page_ < LastPage());
}

// Paints the current page's names over the background and children, then the ring. A short last
// page ends at the entry count: page 2 of 30 entries draws 24 to 29.
void LoadGameScreen::Draw() {
    Widget::Draw();
    const int count = static_cast<int>(entries_.size());
    const int first = page_ * kRowsPerPage;
    const int end = std::min(count, first + kRowsPerPage);
    for (int i = first; i < end; ++i) {
        const LoadGameEntry& entry = entries_[static_cast<std::size_t>(i)];
        BitmapFont* font = InterfaceFont(entry.moduleCheck != 0 ? kGreyListFont : kListFont);
        if (font == nullptr) continue;
        // A copy, so that fitting it to the list's width leaves the entry's path whole.
        std::string name = entry.path.FileName(false);
        font->FitText(name, kListWidth);
        font->DrawText(kListX, kFirstRowY - kRowStep * (i - first), name, -1, nullptr, 1.0f);
    }
    // row_ counts within the page, so the ring needs no page offset: row 3 puts it at 463 - 60 =
    // 403.
    if (selectorRing_ != nullptr) selectorRing_->Draw(kRingX, kRingY - kRowStep * row_, 1.0f);
}

// Takes left presses inside the list's area and hands everything else to the base class.
void LoadGameScreen::MouseEvent(int code, int x, int y, int capture) {
    if (code != kLeftPress || x < kListLeft || x > kListRight || y < kListBottom || y > kListTop) {
        Widget::MouseEvent(code, x, y, capture);
        return;
    }
    const int count = static_cast<int>(entries_.size());
    int last = kRowsPerPage - 1;
    // A short last page ends at its last filled row: with 30 entries 30 % 12 = 6, so row 5. A
    // remainder of 0 means a full page and keeps row 11.
    if (page_ >= LastPage() && count % kRowsPerPage != 0) last = count % kRowsPerPage - 1;
    // Rows count downward while y grows upward, hence the subtraction. y = 300 gives 11 - 58 / 20
    // = 9. At the top edge y = 483 gives 11 - 12 = -1, which the clamp turns into 0.
    row_ = std::clamp(kRowsPerPage - 1 - (y - kLastRowY) / kRowStep, 0, last);
    ShowDetails();
    Invalidate();
}

// Handles the two page commands itself; cancel and OK go to the base class with all others.
bool LoadGameScreen::HandleCommand(int id) {
    if (id != kPreviousPageCommand && id != kNextPageCommand) return Widget::HandleCommand(id);
    // Held to the valid pages here as well, so the command does no harm when its button is
    // disabled.
    page_ = id == kPreviousPageCommand ? std::max(page_ - 1, 0) : std::min(page_ + 1, LastPage());
    // The old row may not exist on the new page: row 9 on page 2 of 30 entries would be entry 33,
    // past the end.
    row_ = 0;
    Invalidate();
    UpdatePageButtons();
    ShowDetails();
    return true;
}
