#pragma once
// The quick battle set-up: the battle's settings (type, environment, size,
// region, year, month, time of day, weather) and per side a nation, a
// service branch, a force composition, equipment quality, fitness and, for
// the first side, a force adjustment. It offers what the content can field
// at the chosen date: the force purchase record built for that date tells
// per nation and branch which formation types exist and of which force
// classes, and the lists disable the rest.
//
// The choices are the preferences' quick-battle block (item indices, each
// held to its list when read back, so a damaged "Preferences.pfc" selects
// an item that exists). They are stored when the region, year or month
// changes, which builds the screen anew for the new date; back (308)
// returns to the main menu without storing. The start button (309) stays
// disabled: the screen sets up and keeps choices, it starts no battle.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/Widget.h"

class DropDownList;
struct ForcePurchaseRecord;

class QuickBattleScreen : public Widget {
public:
    static constexpr int kOpenCommand = 302;
    static constexpr int kBackCommand = 308;
    static constexpr int kStartCommand = 309;
    static constexpr int kNationCommand = 310;  // 311 the second side
    static constexpr int kBranchCommand = 312;  // 313 the second side
    static constexpr int kDateCommand = 314;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kPopupWidth = 220;
    // Nation choices: the five nations, any nation, any nation of side 0,
    // any of side 1.
    static constexpr int kNationChoices = 8;
    static constexpr int kAnyNation = 5;
    static constexpr int kAnyNationOfSide0 = 6;
    static constexpr int kAnyNationOfSide1 = 7;
    // Composition items 0 to 6 by force class, then any.
    static constexpr int kCompositions = 7;
    // The values behind a branch list's last two items.
    static constexpr std::int32_t kAnyBranchValue = -1;
    static constexpr std::int32_t kSecondAnyBranchValue = -2;

    // Where each choice is kept in the preferences' quick-battle block.
    enum StoredIndex {
        kStoredBattleType = 0,
        kStoredEnvironment = 1,
        kStoredSize = 2,
        kStoredRegion = 3,
        kStoredTimeOfDay = 4,
        kStoredWeather = 5,
        kStoredForceAdjustment = 6,
        kStoredNation = 7,        // + side
        kStoredComposition = 9,   // + side
        kStoredQuality = 11,      // + side
        kStoredFitness = 13,      // + side
        kStoredBranch = 15,       // + side + 2 x nation choice
        kStoredYear = 78,
        kStoredMonth = 79,
    };

    struct SideLists {
        DropDownList* nation = nullptr;
        // One per nation choice at the same place; only the chosen one shows.
        std::array<DropDownList*, kNationChoices> branches = {};
        DropDownList* composition = nullptr;
        DropDownList* quality = nullptr;
        DropDownList* fitness = nullptr;
    };

    // Centred in parent, black. Builds the settings, the purchase record for
    // their date and the sides' lists, each from its stored choice.
    explicit QuickBattleScreen(Widget* parent);
    ~QuickBattleScreen() override;

    bool HandleCommand(int id) override;
    // Every list's selected item into the preferences' quick-battle block.
    void StoreQuickBattleSettings();
    // The side's composition items enabled as its nation and branch can
    // field them; the any item when more than one of them can be.
    void UpdateCompositions(int side);
    // Whether nation choice k (0 to 7) offers service branch d (1 to 15).
    static bool BranchOffered(int choice, std::int32_t branch);

    DropDownList* BattleType() const { return battleType_; }
    DropDownList* Environment() const { return environment_; }
    DropDownList* Size() const { return size_; }
    DropDownList* Region() const { return region_; }
    DropDownList* Year() const { return year_; }
    DropDownList* Month() const { return month_; }
    DropDownList* TimeOfDay() const { return timeOfDay_; }
    DropDownList* Weather() const { return weather_; }
    DropDownList* ForceAdjustment() const { return forceAdjustment_; }
    const SideLists& Side(int side) const { return sides_[static_cast<std::size_t>(side & 1)]; }
    // The branch ids behind nation choice k's branch list, item by item.
    const std::vector<std::int32_t>& BranchValues(int choice) const {
        return branchValues_[static_cast<std::size_t>(choice)];
    }
    Widget* StartButton() const { return start_; }
    const ForcePurchaseRecord& Record() const { return *record_; }
    // The first year of the year list.
    std::int32_t FirstYear() const { return firstYear_; }

private:
    void BuildSettings();
    void ApplyDateLimits();
    void BuildSide(int side);
    // Shows only the branch list of the side's nation choice.
    void ShowBranchList(int side);
    // Whether nation n fields composition item k in branch d.
    bool FieldsComposition(int nation, std::int32_t branch, int composition) const;

    std::unique_ptr<ForcePurchaseRecord> record_;
    std::array<std::vector<std::int32_t>, kNationChoices> branchValues_;
    std::array<SideLists, 2> sides_;
    DropDownList* battleType_ = nullptr;
    DropDownList* environment_ = nullptr;
    DropDownList* size_ = nullptr;
    DropDownList* region_ = nullptr;
    DropDownList* year_ = nullptr;
    DropDownList* month_ = nullptr;
    DropDownList* timeOfDay_ = nullptr;
    DropDownList* weather_ = nullptr;
    DropDownList* forceAdjustment_ = nullptr;
    Widget* start_ = nullptr;
    std::int32_t firstYear_ = 0;
    std::int32_t lastYear_ = 0;
};
