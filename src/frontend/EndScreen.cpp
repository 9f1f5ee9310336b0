/*
 * Takes the battle's result from the peer's message or from gBattle, then lays it out once as
 * fixed texts, so the result has to be in place before Build runs. Build makes the headline lines,
 * the category rows and the totals, and BuildPanels adds the casualty summary and the hidden
 * detail panels. A row under the pointer calls back into the screen to swap those panels, and
 * requestedThisFrame_ lets one swap through until Tick clears it. SetVisible restarts the fade,
 * whose opacity Tick computes from the time since shownAt_.
 */
#include "frontend/EndScreen.h"

#include <algorithm>

#include "app/ui/ButtonLookSpec.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "frontend/BattleTypeIcon.h"
#include "frontend/Campaign.h"
#include "frontend/FrontEndHost.h"
#include "frontend/SaveGameScreen.h"
#include "frontend/ScreenParts.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Waves.h"
#include "turns/ScenarioHeader.h"
#include "unit/Nationalities.h"

namespace {

constexpr const char* kButtonSet = "large orange button";
constexpr int kLargeFont = 13;
constexpr int kTextFont = 10;
constexpr std::int32_t kDrawLevel = 4;
// A category or entry state, not a level: it shares the number 4 with kDrawLevel but belongs to a
// different scale. Whatever has this state gets no row or check mark.
constexpr std::int32_t kNoPoints = 4;
constexpr float kMusicVolume = 1.0f;

struct PulseRow {
    std::uint32_t periodMs;
    float exponent;
    float minimum;
};
// Indexed by the check mark's state, so there must be a row for each value the constructor's clamp
// lets through, 0 to 2.
constexpr PulseRow kPulses[3] = {{900, 2.0f, 0.5f}, {2000, 1.2f, 0.7f}, {1400, 1.6f, 0.65f}};

// Without an environment the time stays 0, so a fade never gets past its start.
std::uint32_t RealNow() { return gEnvironment != nullptr ? gEnvironment->RealTime() : 0; }

// A centred line of the content at y.
Label* CentredLine(Widget* content, int y, int height, const std::string& text, int font) {
    return new Label(content, 0, y, content->Width(), height, text, 0, InterfaceFont(font), nullptr, 0, true);
}

ImageButton* OrangeButton(Widget* parent, int x, int command, int line) {
    ButtonLookSpec look;
    look.imageSet = kButtonSet;
    look.hasRollover = 1;
    look.label = ScreenLine("end game", line);
    look.normalFont = kTextFont;
    return new ImageButton(parent, x, 6, command, look);
}

}  // namespace

// ---- check marks ----

ResultCheckMark::ResultCheckMark(Widget* parent, int x, int y, std::int32_t state)
    : Widget(parent, x, y, kSize, kSize, true, true, false), state_(std::clamp(state, 0, 2)) {
    SetImageByName("victory check mark " + std::to_string(state_ + 1), 0, true);
    SetTickPeriod(-1);
    // Set at once, so that the mark has its pulsed opacity before its first tick.
    SetAlpha(OpacityAt(RealNow()));
}

float ResultCheckMark::OpacityAt(std::uint32_t nowMs) const {
    const PulseRow& row = kPulses[state_];
    // Scales the wave into the span from the row's minimum up to 1: in state 0 a wave value of 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75. The time is absolute, so marks of the same state pulse in step
    // whenever they were made.
    return row.minimum + (1.0f - row.minimum) * PulseWave(row.periodMs, row.exponent, nowMs);
}

void ResultCheckMark::Tick() { SetAlpha(OpacityAt(RealNow())); }

// ---- category rows ----

EndScreenCategoryRow::EndScreenCategoryRow(Widget* parent, int x, int y, EndScreen* screen, std::int32_t side,
                                           std::int32_t category, std::int32_t state)
    : Widget(parent, x, y, kWidth, kHeight, false, true, false), screen_(screen), side_(side), category_(category) {
    // The row takes the pointer itself: its parts take no input.
    const int markY = (kHeight - ResultCheckMark::kSize) / 2;
    mark_ = new ResultCheckMark(this, 0, markY, state);
    mark_->SetEnabled(false);
    // The width of 174 leaves room for the mark before the caption and the arrow after it: on side
    // 0 the caption ends at 204 and the arrow begins at 208.
    caption_ = new Label(this, 30, (kHeight - 20) / 2, kWidth - 30 - 36, 20, ScreenLine("victory checks", category), -1,
                         InterfaceFont(kTextFont), nullptr, 0, true);
    caption_->SetEnabled(false);
    // The arrow sits at the row's inner end, towards the captions.
    constexpr int kArrowSize = 32;
    arrow_ = new Widget(this, side == 0 ? kWidth - kArrowSize : 0, (kHeight - kArrowSize) / 2, kArrowSize, kArrowSize,
                        false, true, false);
    arrow_->SetImageByName(side == 0 ? "victory arrow left" : "victory arrow right", 0, true);
    arrow_->SetEnabled(false);
    arrow_->SetVisible(false);
    // Side 1 is the mirror image: the arrow takes the left end, so the mark moves to 36 and the
    // caption to 66, where its 174 units end exactly at the row's width of 240.
    if (side == 1) {
        mark_->MoveTo(kArrowSize + 4, markY);
        caption_->MoveTo(kArrowSize + 4 + 30, (kHeight - 20) / 2);
    }
}

void EndScreenCategoryRow::MouseEvent(int code, int, int, int) {
    if (code == kLeave) {
        if (!hovered_) return;
        hovered_ = false;
        arrow_->SetVisible(false);
        if (screen_ != nullptr) screen_->ShowSummary();
        return;
    }
    // Codes other than kLeave count as the pointer being on the row. They can repeat while it
    // rests there, so only the first one asks the screen for the details.
    if (hovered_) return;
    hovered_ = true;
    arrow_->SetVisible(true);
    if (screen_ != nullptr) screen_->ShowCategory(side_, category_);
}

// ---- the screen ----

EndScreen::EndScreen(Widget* parent, MemoryStream* peerData)
    : Widget(parent, 0, 0, -1, -1, true, true, false) {
    SetColourRgb(0.0f, 0.0f, 0.0f);
    SetFilled(true);
    SetTickPeriod(-1);
    SetAlpha(0.0f);
    // Centres the fixed-size content: a screen 1280 wide and 1024 high puts its corner at 128,
    // 128.
    content_ = new Widget(this, (Width() - kContentWidth) / 2, (Height() - kContentHeight) / 2, kContentWidth,
                          kContentHeight, false, true, false);
    OrangeButton(content_, kContentWidth / 2 - 170, kHideCommand, 0);
    OrangeButton(content_, kContentWidth / 2 + 50, kContinueCommand, 1);

    BattleResultMessage message;
    // Read into a local first, so a refused message leaves the members alone. With neither a
    // usable message nor a battle they keep their defaults, which read as a draw with no requests.
    if (peerData != nullptr && ReadBattleResultMessage(*peerData, message)) {
        fromPeer_ = true;
        level_ = message.level;
        requests_[0] = message.endRequests[0];
        requests_[1] = message.endRequests[1];
        results_[0] = message.results[0];
        results_[1] = message.results[1];
    } else if (gBattle != nullptr) {
        // Without the host's result, or with one refused, this machine
        // scores the battle itself.
        requests_[0] = gBattle->endRequests[0];
        requests_[1] = gBattle->endRequests[1];
        level_ = gBattle->ComputeBattleResult(results_);
    }
    Build();

    BattleHost* host = GetBattleHost();
    if (host != nullptr) host->PlayMusic(kEndMusicTrack, true, true, kMusicVolume);
    // The battle's background noise ends with it.
    if (gBattle != nullptr) gBattle->ambientSound.reset();
    SetVisible(true);
    // SetVisible has just cleared this flag, so it must be set again afterwards, or the first fade
    // would take the short time.
    firstShowing_ = true;
}

std::int32_t EndScreen::ToldLevel(std::int32_t level, bool twoPlayers, std::int32_t localSide,
                                  std::int32_t& tellingSide) {
    // Between two players, level 6 is told by side 0 as 6 and level 1 by side 1 as 7. Against the
    // computer a local side 1 tells level 6 as 2.
    tellingSide = twoPlayers ? (level >= kDrawLevel ? 0 : 1) : (localSide == 1 ? 1 : 0);
    return tellingSide == 0 ? level : 8 - level;
}

std::string EndScreen::NationName(std::int32_t side) const {
    FrontEndHost* host = GetFrontEndHost();
    const ScenarioHeader* header = host != nullptr ? host->CurrentScenario() : nullptr;
    // The scenario's own nation comes first, then the battle's; if neither gives a row of
    // kNations, row 0 is used so that the index stays inside the table.
    std::int32_t nation = header != nullptr ? header->nation[side] : -1;
    if (nation < 0 && gBattle != nullptr) nation = gBattle->NationOfSide(side);
    if (nation < 0 || nation >= kNationalityCount) nation = 0;
    return ScreenLine("name", kNations[nation].nameText);
}

void EndScreen::Build() {
    Widget* c = content_;
    FrontEndHost* frontEnd = GetFrontEndHost();
    BattleHost* battleHost = GetBattleHost();
    CentredLine(c, 730, 40, ScreenLine("end game", 3), kLargeFont);
    const ScenarioHeader* header = frontEnd != nullptr ? frontEnd->CurrentScenario() : nullptr;
    CentredLine(c, 692, 20, header != nullptr ? header->title : std::string(), kTextFont);

    // Why it ended.
    std::string reason;
    // The cases where both sides made the same request come first, because the single-surrender
    // test below would otherwise name side 0 alone. If one side has 2 and the other 1, the side
    // with 2 is named; a lone 1 falls through to reason 0.
    const bool bothSurrendered = requests_[0] == 2 && requests_[1] == 2;
    const bool bothOffered = requests_[0] == 1 && requests_[1] == 1;
    if (bothSurrendered || bothOffered) {
        reason = ScreenLine("end game reason", 1);
    } else if (requests_[0] == 2 || requests_[1] == 2) {
        reason = NationName(requests_[0] == 2 ? 0 : 1) + " " + ScreenLine("end game reason", 2);
    } else {
        reason = ScreenLine("end game reason", 0);
    }
    reason_ = CentredLine(c, 665, 20, reason, kTextFont);
    const std::int32_t skill = frontEnd != nullptr ? frontEnd->SkillLevel() : 0;
    CentredLine(c, 645, 20, ScreenLine("end game", 15) + " " + ScreenLine("options screen skill menu", skill),
                kTextFont);

    // The level as the winner (or the player) tells it.
    const std::int32_t playMode = battleHost != nullptr ? battleHost->PlayMode() : 2;
    const std::int32_t localSide = battleHost != nullptr ? battleHost->LocalSide() : 0;
    std::int32_t tellingSide = 0;
    // Play modes other than 0 and 1 are told from the winner's side, and so is the fallback mode 2
    // used without a battle host.
    const std::int32_t told = ToldLevel(level_, playMode != 0 && playMode != 1, localSide, tellingSide);
    const std::string& victoryText = ScreenLine("victory", told);
    // A draw belongs to neither nation, so its text stands without a name.
    victory_ = CentredLine(c, 588, 40, told == kDrawLevel ? victoryText : NationName(tellingSide) + " " + victoryText,
                           kLargeFont);

    const int half = kContentWidth / 2;
    battleType_ = new BattleTypeIcon(c, half - 16, 516);
    if (header != nullptr) SetBattleTypeImage(battleType_, header->battleType);
    new Label(c, 0, 516, half - 40, 20, NationName(0), 1, InterfaceFont(kTextFont), nullptr, 0, true);
    new Label(c, half + 40, 516, half - 40, 20, NationName(1), -1, InterfaceFont(kTextFont), nullptr, 0, true);

    // The captions in the middle, the category rows beside them.
    const int captionX = half - 119;
    // The four captions step down by 43 from 473 to 344, the height at which the totals are
    // placed. The category rows start 10 lower than the captions because they are taller, which
    // brings their middles nearly level.
    for (int line = 0; line < 4; ++line) {
        new Label(c, captionX, 473 - 43 * line, 238, 20, ScreenLine("end game", 4 + line), 0,
                  InterfaceFont(kTextFont), nullptr, 0, true);
    }
    for (std::int32_t side = 0; side < 2; ++side) {
        // The captions span 393 to 631. The columns are 240 wide, so side 0 runs from 143 to 383
        // and side 1 starts at 641, with a gap of 10 on both sides.
        const int columnX = side == 0 ? captionX - 250 : captionX + 238 + 10;
        for (std::int32_t k = 0; k < BattleResult::kCategories; ++k) {
            const ResultCategory& category = results_[side].categories[k];
            // The skipped category keeps its null pointer in rows_, and since y depends on k its
            // place stays empty instead of the later rows moving up.
            if (category.state == kNoPoints) continue;
            rows_[side][k] = new EndScreenCategoryRow(c, columnX, 463 - 43 * k, this, side, k, category.state);
        }
        totals_[side] = new Label(c, columnX, 344, 240, 20, std::to_string(results_[side].totalPoints),
                                  side == 0 ? 1 : -1, InterfaceFont(kTextFont), nullptr, 0, true);
    }
    BuildPanels();
}

void EndScreen::BuildPanels() {
    Widget* c = content_;
    BitmapFont* font = InterfaceFont(kTextFont);
    // The casualty summary: per side a column of counters with captions.
    const int summaryWidth = kContentWidth * 3 / 4;
    summary_ = new Widget(c, (kContentWidth - summaryWidth) / 2, 40, summaryWidth, 210, false, true, false);
    new Label(summary_, 0, 210 - 20, summaryWidth, 20, ScreenLine("end game", 8), 0, font, nullptr, 0, true);
    struct SummaryRow {
        std::int32_t counter;
        int line;
    };
    const SummaryRow rows[7] = {{CasualtyTally::kOtherSoldiers, 11},  {CasualtyTally::kKilled, 12},
                                {CasualtyTally::kWounded, 13},        {CasualtyTally::kRouted, 14},
                                {CasualtyTally::kVehiclesClass2, 16}, {CasualtyTally::kVehiclesClass3, 17},
                                {CasualtyTally::kVehiclesClass4, 18}};
    for (std::int32_t side = 0; side < 2; ++side) {
        // The captions' left edge: of a width of 768 the integer division gives 176 for side 0 and
        // 514 for side 1. The values sit in boxes 43 wide that end 9 before it.
        const int column = summaryWidth * (side == 0 ? 23 : 67) / 100;
        for (int i = 0; i < 7; ++i) {
            const int y = 210 - 20 - 18 * (i + 1);
            const std::int32_t value = results_[side].tally.counts[rows[i].counter];
            summaryValues_[side][i] =
                new Label(summary_, column - 9 - 43, y, 43, 18, std::to_string(value), 1, font, nullptr, 0, true);
            new Label(summary_, column, y, summaryWidth / 2 - 60, 18, ScreenLine("end game", rows[i].line), -1, font,
                      nullptr, 0, true);
        }
    }
    // Per side and category the objectives' details, hidden: two columns of
    // entries by index, an entry that does not count leaving its place empty.
    const int detailWidth = kContentWidth * 66 / 100;
    // How many entries go in the left column; the rest go right. With a left count of 4, index 5
    // lands on the right at place 1, with x = 337 + 46 = 383 and y = 210 - 24 - 30 - 24 = 132.
    const int leftCount[BattleResult::kCategories] = {4, 4, 3};
    for (std::int32_t side = 0; side < 2; ++side) {
        const BattleResult& result = results_[side];
        // The position in this array is the category number that a row passes to ShowCategory, so
        // it has to match the order of the result's categories.
        const ResultEntry* entries[BattleResult::kCategories] = {result.terrainEntries, result.unitEntries,
                                                                 result.parameterEntries};
        const int counts[BattleResult::kCategories] = {BattleResult::kTerrainEntries, BattleResult::kUnitEntries,
                                                       BattleResult::kParameterEntries};
        for (std::int32_t k = 0; k < BattleResult::kCategories; ++k) {
            Widget* panel = new Widget(c, (kContentWidth - detailWidth) / 2, 40, detailWidth, 210, false, true, false);
            panel->SetVisible(false);
            // Stored for a category without a row too, so DetailPanel can return a panel where
            // CategoryRow returns null.
            details_[side][k] = panel;
            for (int i = 0; i < counts[k]; ++i) {
                const ResultEntry& entry = entries[k][i];
                if (entry.state == kNoPoints) continue;
                const bool right = i >= leftCount[k];
                const int place = right ? i - leftCount[k] : i;
                const int x = right ? detailWidth / 2 + 46 : 0;
                const int y = 210 - 24 - 30 * place - ResultCheckMark::kSize;
                new ResultCheckMark(panel, x, y, entry.state);
                const int boxWidth = detailWidth / 2 - 76;
                new Label(panel, x + 30, y, boxWidth, 20, entry.name, -1, font, nullptr, 0, true);
                // Shares the name's box and differs in alignment, so name and points stand on one
                // line.
                new Label(panel, x + 30, y, boxWidth, 20,
                          std::to_string(entry.points) + " " + ScreenLine("end game", 10), 1, font, nullptr, 0, true);
            }
        }
    }
}

bool EndScreen::ShowCategory(std::int32_t side, std::int32_t category) {
    Widget* shown = DetailPanel(side, category);
    // A request without a panel is turned down before the flag is set, so it does not use up the
    // frame's one change.
    if (shown == nullptr || requestedThisFrame_) return false;
    requestedThisFrame_ = true;
    summary_->SetVisible(false);
    // Goes through both sides, since the panel shown before may belong to the other one.
    for (auto& row : details_) {
        for (Widget* panel : row) panel->SetVisible(panel == shown);
    }
    return true;
}

bool EndScreen::ShowSummary() {
    if (requestedThisFrame_) return false;
    requestedThisFrame_ = true;
    for (auto& row : details_) {
        for (Widget* panel : row) panel->SetVisible(false);
    }
    summary_->SetVisible(true);
    return true;
}

EndScreenCategoryRow* EndScreen::CategoryRow(std::int32_t side, std::int32_t category) const {
    if (side < 0 || side > 1 || category < 0 || category >= BattleResult::kCategories) return nullptr;
    return rows_[side][category];
}

Widget* EndScreen::DetailPanel(std::int32_t side, std::int32_t category) const {
    if (side < 0 || side > 1 || category < 0 || category >= BattleResult::kCategories) return nullptr;
    return details_[side][category];
}

Label* EndScreen::SummaryValue(std::int32_t side, std::int32_t row) const {
    if (side < 0 || side > 1 || row < 0 || row >= 7) return nullptr;
    return summaryValues_[side][row];
}

ResultCheckMark* EndScreen::CategoryMark(std::int32_t side, std::int32_t category) const {
    const EndScreenCategoryRow* row = CategoryRow(side, category);
    return row != nullptr ? row->Mark() : nullptr;
}

Label* EndScreen::CategoryCaption(std::int32_t side, std::int32_t category) const {
    const EndScreenCategoryRow* row = CategoryRow(side, category);
    return row != nullptr ? row->Caption() : nullptr;
}

bool EndScreen::HandleCommand(int id) {
    if (id == kHideCommand) {
        // Only hides the screen: the result and the widgets stay, and showing it again does not
        // score the battle anew.
        SetVisible(false);
        return true;
    }
    if (id == kContinueCommand) {
        // In a campaign whose phase row leads to the menu the campaign
        // decides; when it takes the battle's end its save follows.
        if (gCampaign != nullptr && gBattle != nullptr && BattlePhaseRow(gBattle->Phase()).endScreenToMenu != 0) {
            if (gCampaign->EndBattle()) {
                // After Close only globals are used, so nothing here relies on this screen still
                // existing.
                Close();
                if (gEnvironment != nullptr && gEnvironment->Root() != nullptr) {
                    new SaveGameScreen(gEnvironment->Root(), false, true);
                }
            }
            // The command counts as handled even when EndBattle answers false, and the battle's
            // own continue is not called.
            return true;
        }
        if (gBattle != nullptr) gBattle->ContinueFromEndScreen();
        return true;
    }
    return Widget::HandleCommand(id);
}

void EndScreen::SetVisible(bool visible) {
    Widget::SetVisible(visible);
    // Cleared on hiding as well as on showing, so the long fade belongs to the constructor's
    // showing alone.
    firstShowing_ = false;
    if (visible) {
        shownAt_ = RealNow();
        SetAlpha(0.0f);
    }
}

void EndScreen::Tick() {
    requestedThisFrame_ = false;
    const float span = static_cast<float>(firstShowing_ ? kFirstFadeMs : kLaterFadeMs);
    // The unsigned subtraction gives the right elapsed time even when the millisecond clock wraps
    // past its 32-bit end between the two readings.
    const float gone = static_cast<float>(RealNow() - shownAt_);
    // Halfway through the first fade, at 900 ms, this gives 0.9 * 0.5 = 0.45. The clamp then holds
    // it at 0.9, so the battlefield stays faintly visible behind.
    SetAlpha(kMostOpacity * std::clamp(gone / span, 0.0f, 1.0f));
}
