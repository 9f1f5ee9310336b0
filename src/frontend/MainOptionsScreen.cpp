/*
 * Builds the options screen and carries its choices back into the program. The constructor calls
 * BuildRows, which lays the rows out from the top down and selects the items that match the
 * preferences, the running sound manager and the display request. From then on the lists
 * themselves hold the player's choices; the preferences and the display request stay untouched
 * until the OK command runs ApplySettings, which turns the selected indexes back into values. Both
 * directions therefore have to agree on what an index means, above all for the on/off lists, the
 * display sizes and the language lines.
 */
#include "frontend/MainOptionsScreen.h"

#include <string>

#include "app/DisplayMode.h"
#include "app/Preferences.h"
#include "app/ui/DropDownList.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "app/ui/PopupMenu.h"
#include "app/ui/TextBlock.h"
#include "frontend/FrontEndHost.h"
#include "frontend/LabelledDropDown.h"
#include "frontend/ScreenParts.h"
#include "gfx/BitmapFont.h"
#include "gfx/GlCapabilities.h"
#include "platform/Environment.h"
#include "platform/SoundManager.h"
#include "platform/StringTable.h"

namespace {

constexpr const char* kScreenKey = "main options screen";
constexpr const char* kOnOffKey = "on or off";
constexpr const char* kLanguageCodesKey = "codes for languages supported";
constexpr int kPopupWidth = 260;
constexpr int kLabelX = 265;
constexpr int kLabelWidth = 235;
// The lists start where the labels end: 265 + 235 = 500.
constexpr int kListX = 500;
constexpr int kRowStep = 43;
// y grows upwards, so the rows count down from here: 597, then 554.
constexpr int kFirstRowY = 597;
const float kWhite[3] = {1.0f, 1.0f, 1.0f};

DropDownList* Row(Widget* parent, int y, int labelLine, const char* itemsKey) {
    return AddLabelledDropDown(kPopupWidth, parent, kLabelX, kListX, y, kLabelWidth, kScreenKey, labelLine, itemsKey,
                               false);
}

// The stored choice, or the default item when the stored value names none.
void SelectStored(DropDownList* list, std::int32_t stored, std::int32_t fallback) {
    if (list->Select(stored, false)) return;
    // Item 0 is the last resort when the list refuses the fallback as well.
    if (!list->Select(fallback, false)) list->Select(0, false);
}

// On/off lists hold on as item 0 and off as item 1; ApplySettings relies on this order when it
// tests for index 0.
int OnOffIndex(bool on) { return on ? 0 : 1; }

// Built on the first call and kept for the rest of the run, so the pointer stays valid.
const Preferences* DefaultPreferences() {
    static const Preferences defaults;
    return &defaults;
}

// Null without a host; BuildRows then shows the defaults.
Preferences* StoredPreferences() {
    FrontEndHost* host = GetFrontEndHost();
    return host != nullptr ? host->StoredPreferences() : nullptr;
}

std::string SizeText(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

MainOptionsScreen::MainOptionsScreen(Widget* parent) : Widget(parent, -1, -1, kWidth, kHeight, false, true, false) {
    SetImageByName("main options screen background", 0, true);
    new Label(this, 0, 680, Width(), 20, ScreenLine(kScreenKey, 0), 0, InterfaceFont(10), nullptr, 0, true);
    BuildRows(this);
    ImageButton* ok = ConfirmationButton(this, (Width() - 77) / 2, 105, kOkCommand, "medium green button", 2);
    if (gEnvironment != nullptr) gEnvironment->PushDefaultButton(ok);
}

// The drop is the height of the wrapped text plus one row step: three lines of a font 15 high give
// 3 * 15 + 43 = 88. Without a font the text counts as having no height and only the row step is
// left.
int MainOptionsScreen::AddHelpText(Widget* parent, int topY, int line) {
    auto* help = new TextBlock(parent, 510, topY, 270, 80, 0, ScreenLine(kScreenKey, line), InterfaceFont(1), kWhite);
    const BitmapFont* font = InterfaceFont(1);
    const int lineHeight = font != nullptr ? font->CellHeight() : 0;
    return static_cast<int>(help->Lines().size()) * lineHeight + kRowStep;
}

void MainOptionsScreen::BuildRows(Widget* parent) {
    const Preferences* stored = StoredPreferences();
    const Preferences& preferences = stored != nullptr ? *stored : *DefaultPreferences();
    const Preferences& defaults = *DefaultPreferences();
    int y = kFirstRowY;

    sound_ = Row(parent, y, 1, kOnOffKey);
    // The sound manager's present state wins over the stored flag, which is used only without an
    // environment.
    const bool soundOn = gEnvironment != nullptr ? gEnvironment->Sound().Enabled() : preferences.soundOn;
    sound_->Select(OnOffIndex(soundOn), false);
    y -= kRowStep;

    AddDisplaySizeRow(parent, y);
    y -= AddHelpText(parent, y - 2, 12);

    verticalSync_ = Row(parent, y, 2, "on better or off faster");
    verticalSync_->Select(OnOffIndex(preferences.verticalSync), false);

    speedQuality_ = Row(parent, y - kRowStep, 3, "speedvsquality message");
    // Both quality levels are stored as plain item indexes, so a stored number can go straight to
    // the list.
    SelectStored(speedQuality_, preferences.detailDistance, defaults.detailDistance);
    y -= 2 * kRowStep;

    textureQuality_ = Row(parent, y, 4, "options screen texture quality");
    SelectStored(textureQuality_, preferences.qualityLevel, defaults.qualityLevel);
    y -= AddHelpText(parent, y - 2, 5);

    antialiasing_ = Row(parent, y, 6, kOnOffKey);
    if (gHasMultisample) {
        antialiasing_->Select(OnOffIndex(preferences.multisample), false);
        y -= AddHelpText(parent, y - 2, 7);
    } else {
        // Without multisampling the choice is fixed: off is selected and the on item disabled, so
        // ApplySettings reads index 1 and stores false.
        antialiasing_->Select(1, false);
        antialiasing_->SetItemEnabled(0, false, true);
        y -= AddHelpText(parent, y - 2, 8);
    }

    priority_ = Row(parent, y, 15, "on faster or off smoother mouse input");
    priority_->Select(OnOffIndex(preferences.highPriority), false);

    // From here y stays at the priority row; language sits one step below it and picking two.
    language_ = Row(parent, y - kRowStep, 9, "languages supported");
    int languageLine = 0;
    if (gEnvironment != nullptr) {
        const StringTable& strings = gEnvironment->Strings();
        // An item's index in the language list is also the line of its code, so the two texts must
        // keep the same order. The search runs from the last line down to 1; when nothing matches,
        // languageLine stays 0 and the first language is shown.
        for (int line = strings.LineCount(kLanguageCodesKey) - 1; line >= 1; --line) {
            // The stored code is a signed 16-bit field; without the cast a code with its top bit
            // set would be compared as a negative number.
            if (LanguageCode(strings.Lookup(kLanguageCodesKey, line)) ==
                static_cast<std::uint16_t>(preferences.languageCode)) {
                languageLine = line;
                break;
            }
        }
    }
    SelectStored(language_, languageLine, 0);

    if (gGlVendor == kAtiVendor) {
        picking_ = Row(parent, y - 2 * kRowStep, 13, kOnOffKey);
        picking_->Select(OnOffIndex(preferences.pickMode == 1), false);
        // Two row steps plus the two pixels used for the other help texts: 2 * 43 + 2 = 88.
        AddHelpText(parent, y - 88, 14);
    }
}

// Adds the items in the order of displaySizes_, so that DisplaySizeOf can later use the selected
// index as a row of that table.
void MainOptionsScreen::AddDisplaySizeRow(Widget* parent, int y) {
    new Label(parent, kLabelX, y - 4, kLabelWidth, 24, ScreenLine(kScreenKey, 10), -1, InterfaceFont(10), nullptr, 0,
              true);
    auto* menu = new PopupMenu(PopupList::kCloseOnEither, kPopupWidth);
    new PopupItem(menu, ScreenLine(kScreenKey, 11), 0, true);
    for (int row = 1; row < 4; ++row) {
        new PopupItem(menu, SizeText(displaySizes_[row].width, displaySizes_[row].height), 0, true);
    }
    int selected = -1;
    for (int row = 0; row < 4 && selected < 0; ++row) {
        if (displaySizes_[row].width == gDisplayRequest.width && displaySizes_[row].height == gDisplayRequest.height) {
            selected = row;
        }
    }
    // A request that matches none of the four fixed rows gets a fifth item, its zero parts filled
    // from the screen: 800 x 0 on a screen 1080 high becomes 800 x 1080. A request of 0 x 0 has
    // already matched row 0.
    if (selected < 0) {
        Size& own = displaySizes_[4];
        own.width = gDisplayRequest.width;
        own.height = gDisplayRequest.height;
        if (gEnvironment != nullptr) {
            if (own.width == 0) own.width = gEnvironment->ScreenWidth();
            if (own.height == 0) own.height = gEnvironment->ScreenHeight();
        }
        new PopupItem(menu, SizeText(own.width, own.height), 0, true);
        selected = 4;
    }
    displaySize_ = new DropDownList(menu, parent, kListX, y, 0);
    displaySize_->Select(selected, false);
}

// An index outside the table, such as -1, gives 0 x 0, which is the automatic size.
void MainOptionsScreen::DisplaySizeOf(int index, std::int32_t& width, std::int32_t& height) const {
    const bool known = index >= 0 && index < kDisplaySizeRows;
    width = known ? displaySizes_[index].width : 0;
    height = known ? displaySizes_[index].height : 0;
}

bool MainOptionsScreen::HandleCommand(int id) {
    if (id == kOkCommand) {
        // ApplySettings still reads the lists after Close, so they must outlive that call. The
        // main menu comes last, so that it is built after any language reload.
        Close();
        ApplySettings();
        if (FrontEndHost* host = GetFrontEndHost()) host->ShowMainMenu();
        return true;
    }
    return Widget::HandleCommand(id);
}

void MainOptionsScreen::ApplySettings() {
    // Done before the preferences are looked up, so the display request is updated even when there
    // are none.
    DisplaySizeOf(displaySize_->SelectedIndex(), gDisplayRequest.width, gDisplayRequest.height);
    FrontEndHost* host = GetFrontEndHost();
    Preferences* preferences = host != nullptr ? host->StoredPreferences() : nullptr;
    if (preferences == nullptr) return;
    preferences->soundOn = sound_->SelectedIndex() == 0;
    preferences->detailDistance = speedQuality_->SelectedIndex();
    preferences->qualityLevel = textureQuality_->SelectedIndex();
    preferences->multisample = antialiasing_->SelectedIndex() == 0;
    preferences->verticalSync = verticalSync_->SelectedIndex() == 0;
    preferences->highPriority = priority_->SelectedIndex() == 0;

    // Without an environment the code keeps its stored value, and no reload follows.
    std::uint16_t code = static_cast<std::uint16_t>(preferences->languageCode);
    if (gEnvironment != nullptr) code = LanguageCode(gEnvironment->Strings().Lookup(kLanguageCodesKey,
                                                                                    language_->SelectedIndex()));
    const bool changed = code != static_cast<std::uint16_t>(preferences->languageCode);
    // Stored before ReloadLanguage runs, so the new code is already in place during the reload.
    preferences->languageCode = static_cast<std::int16_t>(code);
    if (changed) host->ReloadLanguage();

    // Without a picking row the stored mode is left alone; otherwise on is stored as 1 and off as
    // 2.
    if (picking_ != nullptr) preferences->pickMode = picking_->SelectedIndex() == 0 ? 1 : 2;
    preferences->Apply();
}
