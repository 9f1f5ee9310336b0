/*
 * The screen's lists offer what the chosen region and date allow, and their selections are kept as
 * item indices in the preferences' quick-battle block. Construction runs in a fixed order:
 * settings, date limits, the force record for the resulting date, the side lists, and last the
 * compositions judged from that record. A new nation or branch is handled in place, by showing
 * another ready-made branch list or enabling other compositions. A new region, year or month
 * stores the selections and replaces the whole screen, whose constructor reads them back.
 */
#include "frontend/QuickBattleScreen.h"

#include <algorithm>
#include <string>

#include "app/Preferences.h"
#include "app/ui/DropDownList.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "app/ui/PopupMenu.h"
#include "battle/UnitIdentity.h"
#include "editor/QuickBattleForces.h"
#include "frontend/FrontEndHost.h"
#include "frontend/LabelledDropDown.h"
#include "frontend/ScreenParts.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "turns/MissionParameters.h"
#include "unit/ForcePurchaseRecord.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"

namespace {

constexpr const char* kScreenKey = "quick battle screen";
constexpr const char* kDescriptionKey = "editor mission description";
constexpr const char* kCategoriesKey = "editor_mission_data_categories";
constexpr int kAnyLine = 1;
constexpr int kSecondAnyBranchLine = 9;
constexpr int kLabelWidth = 200;
constexpr int kLabelHeight = 24;
constexpr int kLabelDrop = 4;
constexpr int kLabelFont = 10;
constexpr int kMonths = 12;
// Settings columns and rows.
constexpr int kLeftLabelX = 30, kLeftListX = 230, kRightLabelX = 562, kRightListX = 762;
constexpr int kSettingsTop = 678, kRowStep = 40;
// Side rows.
constexpr int kSideLabelX = 50;
constexpr int kSideListX[2] = {230, 600};
constexpr int kSideHeaderX[2] = {280, 650};
constexpr int kSideHeaderY = 498;
constexpr int kNationY = 465;
// Force classes a composition item asks for: items 4 to 6 want class 1 to
// 3 together with class 0.
constexpr int kMixedCompositions = 4;

const float kBlack[3] = {0.0f, 0.0f, 0.0f};

Preferences* StoredPreferences() {
    FrontEndHost* host = GetFrontEndHost();
    return host != nullptr ? host->StoredPreferences() : nullptr;
}

// Stands in when no preferences are stored; the one static object is built on first use and shared
// by later calls.
const Preferences& DefaultPreferences() {
    static const Preferences defaults;
    return defaults;
}

// The stored value at index, held to the list's items.
void SelectStored(DropDownList* list, int index) {
    // An empty list has to leave here, since the clamp below needs an upper bound of at least 0.
    if (list == nullptr || list->ItemCount() == 0) return;
    const Preferences* stored = StoredPreferences();
    const Preferences& preferences = stored != nullptr ? *stored : DefaultPreferences();
    const std::int32_t value = index >= 0 && index < Preferences::kQuickBattleCount ? preferences.quickBattle[index] : 0;
    // With 8 items a stored 12 becomes 7 and a stored -3 becomes 0. If the list refuses the item,
    // item 0 is tried instead.
    const int item = std::clamp<std::int32_t>(value, 0, list->ItemCount() - 1);
    if (!list->Select(item, false)) list->Select(0, false);
}

// Without an environment the count is 0, and KeyLinesAndAny then returns the any line alone.
int LineCount(const char* key) { return gEnvironment != nullptr ? gEnvironment->Strings().LineCount(key) : 0; }

// A list at (x, y) of the items, each sending command.
DropDownList* PlainList(Widget* parent, int x, int y, const std::vector<std::string>& items, int command) {
    auto* menu = new PopupMenu(PopupList::kCloseOnEither, QuickBattleScreen::kPopupWidth);
    // The order of the strings becomes the item index, which the stored block, branchValues_ and
    // the date arithmetic all rely on.
    for (const std::string& item : items) new PopupItem(menu, item, command, true);
    return new DropDownList(menu, parent, x, y, 0);
}

// The same with a label at (labelX, y - 4).
DropDownList* LabelledList(Widget* parent, int labelX, int listX, int y, const std::string& label,
                           const std::vector<std::string>& items, int command) {
    new Label(parent, labelX, y - kLabelDrop, kLabelWidth, kLabelHeight, label, -1, InterfaceFont(kLabelFont),
              nullptr, 0, true);
    return PlainList(parent, listX, y, items, command);
}

// The key's lines, then the any line.
std::vector<std::string> KeyLinesAndAny(const char* key) {
    std::vector<std::string> items;
    for (int line = 0; line < LineCount(key); ++line) items.push_back(ScreenLine(key, line));
    // The any item's index equals the key's line count: after four lines, items 0 to 3, it is item
    // 4.
    items.push_back(ScreenLine(kScreenKey, kAnyLine));
    return items;
}

// Choices 0 to 4 name one nation, 5 covers all of them, and 6 and 7 cover those whose default side
// is 0 or 1. Any other choice covers none.
bool NationChoiceCovers(int choice, int nation) {
    if (choice >= 0 && choice < kNationalityCount) return choice == nation;
    if (choice == QuickBattleScreen::kAnyNation) return true;
    if (choice == QuickBattleScreen::kAnyNationOfSide0) return kNations[nation].defaultSide == 0;
    if (choice == QuickBattleScreen::kAnyNationOfSide1) return kNations[nation].defaultSide == 1;
    return false;
}

// Both tables are indexed without a check, so callers must pass a nation below kNationalityCount
// and a branch from 1 to kServiceBranchCount. The branch must be open to quick battles and
// available to that nation.
bool NationOffers(int nation, std::int32_t branch) {
    return kServiceBranches[branch].quickBattle != 0 && kNations[nation].services[branch].availability != 0;
}

int SelectedItem(const DropDownList* list) { return list != nullptr ? list->SelectedIndex() : 0; }

}  // namespace

bool QuickBattleScreen::BranchOffered(int choice, std::int32_t branch) {
    if (branch < 1 || branch > kServiceBranchCount) return false;
    // One covered nation is enough, so a group choice offers the union of its nations' branches.
    for (int nation = 0; nation < kNationalityCount; ++nation) {
        if (NationChoiceCovers(choice, nation) && NationOffers(nation, branch)) return true;
    }
    return false;
}

QuickBattleScreen::QuickBattleScreen(Widget* parent)
    : Widget(parent, -1, -1, kWidth, kHeight, false, true, false), record_(std::make_unique<ForcePurchaseRecord>()) {
    SetFilled(true);
    SetColour(kBlack);
    new Label(this, 0, 718, Width(), 20, ScreenLine(kScreenKey, 0), 0, InterfaceFont(kLabelFont), nullptr, 0, true);
    BuildSettings();
    // This must come before the record is built: the limits can move the year or month selection,
    // and the record has to match the date finally shown.
    ApplyDateLimits();
    // The month and region go in as zero-based item indices, the year as a real year: with a
    // firstYear_ of 1940, item 2 passes 1942.
    BuildQuickBattleForces(SelectedItem(month_), firstYear_ + SelectedItem(year_), SelectedItem(region_), true,
                           *record_);
    new Label(this, kSideHeaderX[0], kSideHeaderY, kLabelWidth, kLabelHeight, ScreenLine(kScreenKey, 10), -1,
              InterfaceFont(kLabelFont), nullptr, 0, true);
    new Label(this, kSideHeaderX[1], kSideHeaderY, kLabelWidth, kLabelHeight, ScreenLine(kScreenKey, 11), -1,
              InterfaceFont(kLabelFont), nullptr, 0, true);
    for (int side = 0; side < 2; ++side) BuildSide(side);
    ConfirmationButton(this, 385, 40, kBackCommand, "medium green button", 3);
    start_ = ConfirmationButton(this, 562, 40, kStartCommand, "medium green button", 2);
    start_->SetEnabled(false);
    // UpdateCompositions needs the record, the branch lists and branchValues_, so it waits until
    // everything above is built.
    for (int side = 0; side < 2; ++side) {
        ShowBranchList(side);
        UpdateCompositions(side);
    }
}

QuickBattleScreen::~QuickBattleScreen() {
    // The record's lists are cleared while the record still exists; record_ deletes the record
    // itself afterwards. The destructor is defined in this file because unique_ptr needs the
    // complete type, which the header merely forward-declares.
    if (record_ != nullptr) ClearForceLists(*record_);
}

void QuickBattleScreen::BuildSettings() {
    const auto row = [&](int column, int rowIndex, const char* labelKey, int labelLine,
                         const std::vector<std::string>& items, int command) {
        // Each row lies 40 below the one before: row 3 is at 678 - 120 = 558.
        const int y = kSettingsTop - kRowStep * rowIndex;
        return LabelledList(this, column == 0 ? kLeftLabelX : kRightLabelX, column == 0 ? kLeftListX : kRightListX, y,
                            ScreenLine(labelKey, labelLine), items, command);
    };
    // Command 0 marks lists whose change needs no reaction here; HandleCommand has no case for it
    // and passes it to Widget. Region, year and month send kDateCommand instead.
    battleType_ = row(0, 0, kDescriptionKey, 0, KeyLinesAndAny("quick battle type"), 0);
    environment_ = row(0, 1, kDescriptionKey, 1, KeyLinesAndAny("battle environment"), 0);
    size_ = row(0, 2, kDescriptionKey, 3, KeyLinesAndAny("scenario size"), 0);
    std::vector<std::string> regions;
    // One item per row in table order, so ApplyDateLimits can use the selected item as an index
    // into kRegionRows.
    for (const RegionRow& region : kRegionRows) regions.push_back(ScreenLine("name", region.nameLine));
    region_ = row(0, 3, kCategoriesKey, 2, regions, kDateCommand);

    // The range is fetched before the year list is filled, because item i stands for firstYear_ +
    // i throughout this class.
    GetYearRange(firstYear_, lastYear_);
    std::vector<std::string> years;
    for (std::int32_t year = firstYear_; year <= lastYear_; ++year) years.push_back(std::to_string(year));
    year_ = row(1, 0, kCategoriesKey, 3, years, kDateCommand);
    std::vector<std::string> months;
    for (int line = 0; line < kMonths; ++line) months.push_back(ScreenLine("months", line));
    month_ = row(1, 1, kCategoriesKey, 4, months, kDateCommand);
    timeOfDay_ = row(1, 2, kDescriptionKey, 2, KeyLinesAndAny("general time of day"), 0);
    weather_ = row(1, 3, kCategoriesKey, 8, KeyLinesAndAny("weather"), 0);

    SelectStored(battleType_, kStoredBattleType);
    SelectStored(environment_, kStoredEnvironment);
    SelectStored(size_, kStoredSize);
    SelectStored(region_, kStoredRegion);
    // The stored year is an item index and not a year, so its meaning depends on firstYear_.
    SelectStored(year_, kStoredYear);
    SelectStored(month_, kStoredMonth);
    SelectStored(timeOfDay_, kStoredTimeOfDay);
    SelectStored(weather_, kStoredWeather);
}

void QuickBattleScreen::ApplyDateLimits() {
    // The clamp keeps the table index valid even if the list reports no selection as a negative
    // index.
    const RegionRow& region = kRegionRows[std::clamp(SelectedItem(region_), 0, kRegionCount - 1)];
    const std::int32_t y1 = region.firstYear, m1 = region.firstMonth;
    const std::int32_t y2 = region.lastYear, m2 = region.lastMonth;
    // The allowed items enabled first, so that a selection whose item goes
    // moves onto an allowed one.
    const auto limit = [](DropDownList* list, auto allowed) {
        for (int i = 0; i < list->ItemCount(); ++i) {
            if (allowed(i)) list->SetItemEnabled(i, true, true);
        }
        for (int i = 0; i < list->ItemCount(); ++i) {
            if (!allowed(i)) list->SetItemEnabled(i, false, true);
        }
    };
    limit(year_, [&](int i) { return firstYear_ + i >= y1 && firstYear_ + i <= y2; });
    // Read after the year list has been limited, since disabling a year can move the selection,
    // and the months must fit the year that results.
    const std::int32_t year = firstYear_ + SelectedItem(year_);
    limit(month_, [&](int month) {
        // Months count from 0. For a region running from month 5 of 1942 to month 8 of 1944, 1942
        // allows 5 to 11, 1943 all twelve and 1944 allows 0 to 8. When both ends lie in one year,
        // both bounds apply together.
        if (y1 == y2) return month >= m1 && month <= m2;
        if (year == y1) return month >= m1;
        if (year == y2) return month <= m2;
        return true;
    });
}

void QuickBattleScreen::BuildSide(int side) {
    SideLists& lists = sides_[static_cast<std::size_t>(side)];
    const int listX = kSideListX[side];
    // The row labels once, left of the first side's lists.
    const auto list = [&](int y, int line, const std::vector<std::string>& items, int command) {
        if (side == 0) return LabelledList(this, kSideLabelX, listX, y, ScreenLine(kScreenKey, line), items, command);
        return PlainList(this, listX, y, items, command);
    };

    std::vector<std::string> nations;
    for (const NationRow& nation : kNations) nations.push_back(ScreenLine("name", nation.nameText));
    // These three follow the five nations and so become items 5, 6 and 7; their order must match
    // kAnyNation, kAnyNationOfSide0 and kAnyNationOfSide1.
    for (const int line : {kAnyLine, 7, 8}) nations.push_back(ScreenLine(kScreenKey, line));
    // Adding the side to the command lets HandleCommand recover it by subtraction: 311 - 310 is
    // side 1.
    lists.nation = list(kNationY, 2, nations, kNationCommand + side);
    SelectStored(lists.nation, kStoredNation + side);

    for (int choice = 0; choice < kNationChoices; ++choice) {
        std::vector<std::int32_t>& values = branchValues_[static_cast<std::size_t>(choice)];
        // Both sides fill the same vectors. The contents depend on the choice alone, so the second
        // side rebuilds equal values, and without the clear it would append them twice.
        values.clear();
        std::vector<std::string> names;
        for (std::int32_t branch = 1; branch <= kServiceBranchCount; ++branch) {
            if (!BranchOffered(choice, branch)) continue;
            // values and names grow in step, so a list item finds its branch by position. If
            // branches 2 and 5 are offered, values ends as 2, 5, -2, -1, and item 1 means branch
            // 5.
            values.push_back(branch);
            names.push_back(ScreenLine("name", kServiceBranches[branch].nameText));
        }
        values.push_back(kSecondAnyBranchValue);
        names.push_back(ScreenLine(kScreenKey, kSecondAnyBranchLine));
        values.push_back(kAnyBranchValue);
        names.push_back(ScreenLine(kScreenKey, kAnyLine));
        // One label for the eight lists at one place.
        const int y = kNationY - kRowStep;
        DropDownList* branchList = choice == 0 ? list(y, 3, names, kBranchCommand + side)
                                               : PlainList(this, listX, y, names, kBranchCommand + side);
        // Each side and nation choice has a slot of its own: side 1 with choice 3 uses 15 + 1 + 6
        // = 22. The highest is 15 + 1 + 14 = 30, well short of the year's slot 78.
        SelectStored(branchList, kStoredBranch + side + 2 * choice);
        lists.branches[static_cast<std::size_t>(choice)] = branchList;
    }

    lists.composition = list(kNationY - 2 * kRowStep, 4, KeyLinesAndAny("qbformationtype"), 0);
    SelectStored(lists.composition, kStoredComposition + side);
    lists.quality = list(kNationY - 3 * kRowStep, 5, KeyLinesAndAny("equipmentquality"), 0);
    SelectStored(lists.quality, kStoredQuality + side);
    lists.fitness = list(kNationY - 4 * kRowStep, 12, KeyLinesAndAny("fitness"), 0);
    SelectStored(lists.fitness, kStoredFitness + side);
    if (side == 0) {
        forceAdjustment_ = AddLabelledDropDown(kPopupWidth, this, kSideLabelX, listX, kNationY - 5 * kRowStep,
                                               kLabelWidth, kScreenKey, 6, "qb force adjustment", false);
        SelectStored(forceAdjustment_, kStoredForceAdjustment);
    }
}

void QuickBattleScreen::ShowBranchList(int side) {
    SideLists& lists = sides_[static_cast<std::size_t>(side)];
    const int choice = SelectedItem(lists.nation);
    // The hidden lists keep their own selections, so returning to an earlier nation choice brings
    // back the branch picked for it.
    for (int k = 0; k < kNationChoices; ++k) lists.branches[static_cast<std::size_t>(k)]->SetVisible(k == choice);
    Invalidate();
}

bool QuickBattleScreen::FieldsComposition(int nation, std::int32_t branch, int composition) const {
    // Tested first, so the record is not consulted for a branch the nation cannot use in a quick
    // battle.
    if (!NationOffers(nation, branch)) return false;
    bool classes[4] = {false, false, false, false};
    for (const std::int32_t type : record_->slots[nation][branch].formationTypes) {
        const std::int32_t forceClass = kFormationTypes[type].forceClass;
        // Formation types with a force class outside 0 to 3 count towards no composition.
        if (forceClass >= 0 && forceClass < 4) classes[forceClass] = true;
    }
    if (composition < kMixedCompositions) return classes[composition];
    // Composition 5 asks for class 5 - 4 + 1 = 2 together with class 0. The argument must not
    // exceed 6, which reads class 3; the any item is handled by the caller.
    return classes[composition - kMixedCompositions + 1] && classes[0];
}

void QuickBattleScreen::UpdateCompositions(int side) {
    SideLists& lists = sides_[static_cast<std::size_t>(side)];
    const int choice = std::clamp(SelectedItem(lists.nation), 0, kNationChoices - 1);
    const DropDownList* branchList = lists.branches[static_cast<std::size_t>(choice)];
    const std::vector<std::int32_t>& values = branchValues_[static_cast<std::size_t>(choice)];
    const int item = SelectedItem(branchList);
    // The item is translated through branchValues_, because its position is not a branch id. A
    // position outside the vector counts as any branch.
    const std::int32_t value = item >= 0 && item < static_cast<int>(values.size()) ? values[item] : kAnyBranchValue;
    // Both any values, -1 and -2, lie below 1, so the two items have the same effect here.
    const bool anyBranch = value < 1 || value > kServiceBranchCount;

    bool enabled[kCompositions + 1] = {};
    int count = 0;
    for (int k = 0; k < kCompositions; ++k) {
        // The search stops at the first nation and branch that field composition k. Under a group
        // choice, different compositions may therefore owe their place to different nations.
        for (int nation = 0; nation < kNationalityCount && !enabled[k]; ++nation) {
            if (!NationChoiceCovers(choice, nation)) continue;
            for (std::int32_t branch = 1; branch <= kServiceBranchCount && !enabled[k]; ++branch) {
                if (!anyBranch && branch != value) continue;
                enabled[k] = FieldsComposition(nation, branch, k);
            }
        }
        if (enabled[k]) ++count;
    }
    // With a single composition left, "any" would add no choice, so its item needs at least two.
    enabled[kCompositions] = count > 1;
    DropDownList* composition = lists.composition;
    // Enabling comes before disabling, as in ApplyDateLimits, so that a selection whose item goes
    // can move to one that is allowed. The bound includes kCompositions, the any item, and stops
    // early if the list is shorter.
    for (int k = 0; k <= kCompositions && k < composition->ItemCount(); ++k) {
        if (enabled[k]) composition->SetItemEnabled(k, true, true);
    }
    for (int k = 0; k <= kCompositions && k < composition->ItemCount(); ++k) {
        if (!enabled[k]) composition->SetItemEnabled(k, false, true);
    }
    composition->Invalidate();
}

void QuickBattleScreen::StoreQuickBattleSettings() {
    Preferences* preferences = StoredPreferences();
    if (preferences == nullptr) return;
    std::int32_t* block = preferences->quickBattle;
    block[kStoredBattleType] = SelectedItem(battleType_);
    block[kStoredEnvironment] = SelectedItem(environment_);
    block[kStoredSize] = SelectedItem(size_);
    block[kStoredRegion] = SelectedItem(region_);
    block[kStoredTimeOfDay] = SelectedItem(timeOfDay_);
    block[kStoredWeather] = SelectedItem(weather_);
    block[kStoredForceAdjustment] = SelectedItem(forceAdjustment_);
    block[kStoredYear] = SelectedItem(year_);
    block[kStoredMonth] = SelectedItem(month_);
    for (int side = 0; side < 2; ++side) {
        const SideLists& lists = sides_[static_cast<std::size_t>(side)];
        block[kStoredNation + side] = SelectedItem(lists.nation);
        block[kStoredComposition + side] = SelectedItem(lists.composition);
        block[kStoredQuality + side] = SelectedItem(lists.quality);
        block[kStoredFitness + side] = SelectedItem(lists.fitness);
        // All eight branch lists are saved, hidden ones included, so the choice made under each
        // nation survives a rebuild of the screen.
        for (int choice = 0; choice < kNationChoices; ++choice) {
            block[kStoredBranch + side + 2 * choice] = SelectedItem(lists.branches[static_cast<std::size_t>(choice)]);
        }
    }
}

bool QuickBattleScreen::HandleCommand(int id) {
    switch (id) {
        case kBackCommand:
            Close();
            if (FrontEndHost* host = GetFrontEndHost()) host->ShowMainMenu();
            return true;
        case kNationCommand:
        case kNationCommand + 1:
            ShowBranchList(id - kNationCommand);
            UpdateCompositions(id - kNationCommand);
            return true;
        case kBranchCommand:
        case kBranchCommand + 1:
            // The eight branch lists of a side share one command; UpdateCompositions finds the one
            // in use from the nation's selection.
            UpdateCompositions(id - kBranchCommand);
            return true;
        case kDateCommand: {
            // Taken before Close because the replacement needs the same parent.
            Widget* parent = Parent();
            Close();
            // The selections must be stored before the new screen is constructed, as its
            // constructor reads them back and limits them to the new date. Without stored
            // preferences nothing is written, and the new screen starts from the defaults.
            StoreQuickBattleSettings();
            if (parent != nullptr) new QuickBattleScreen(parent);
            return true;
        }
        default:
            return Widget::HandleCommand(id);
    }
}
