#pragma once
// The end-of-battle screen: laid over the battle once it is over. It shows
// why the battle ended, the skill level, the result level told from the
// winner's side (or the player's against the computer), the battle type and
// the two nations, per side the points of each objective category that had
// points to earn with its check mark, the totals and the casualties; the
// pointer resting on a category row shows that category's objectives
// instead of the casualties. Opening it ends the battle's ambient sound. 336 hides it so that the battlefield
// can be looked at again (Esc brings it back); 337 continues as the phase
// row says. It fades in over 1.8 s the first time, over 0.4 s afterwards.
//
// The result comes from the host's end-of-battle message on a joined
// machine; a message that is refused (damaged, or a level or state outside
// its table) leaves this machine scoring the battle itself, as it does
// without a message.
#include <cstdint>
#include <string>

#include "app/ui/Widget.h"
#include "turns/BattleResult.h"

class EndScreen;
class Label;
class MemoryStream;

// A check mark of a result state (0 to 2): the picture "victory check mark
// n" (n = state + 1) whose opacity pulses between its minimum and 1.
class ResultCheckMark : public Widget {
public:
    static constexpr std::int32_t kSize = 24;
    ResultCheckMark(Widget* parent, int x, int y, std::int32_t state);
    void Tick() override;
    std::int32_t State() const { return state_; }
    // The opacity at a real time (ms).
    float OpacityAt(std::uint32_t nowMs) const;

private:
    std::int32_t state_;
};

// A side's row of an objective category: its check mark and caption, and an
// arrow that shows while the pointer rests on the row, when the screen
// shows that category's details in place of the casualty summary.
class EndScreenCategoryRow : public Widget {
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 43;
    EndScreenCategoryRow(Widget* parent, int x, int y, EndScreen* screen, std::int32_t side, std::int32_t category,
                         std::int32_t state);
    void MouseEvent(int code, int x, int y, int capture) override;

    ResultCheckMark* Mark() const { return mark_; }
    Label* Caption() const { return caption_; }
    Widget* Arrow() const { return arrow_; }

private:
    EndScreen* screen_;
    std::int32_t side_;
    std::int32_t category_;
    bool hovered_ = false;
    ResultCheckMark* mark_ = nullptr;
    Label* caption_ = nullptr;
    Widget* arrow_ = nullptr;
};

class EndScreen : public Widget {
public:
    static constexpr int kHideCommand = 336;
    static constexpr int kContinueCommand = 337;
    static constexpr std::uint32_t kFirstFadeMs = 1800;
    static constexpr std::uint32_t kLaterFadeMs = 400;
    static constexpr float kMostOpacity = 0.9f;
    static constexpr int kContentWidth = 1024;
    static constexpr int kContentHeight = 768;
    static constexpr std::int32_t kEndMusicTrack = 2;

    // Over the parent, with the body of the peer's end-of-battle message
    // (message 12) or null.
    EndScreen(Widget* parent, MemoryStream* peerData);

    bool HandleCommand(int id) override;
    // Shown again: the fade starts anew, shorter once hidden.
    void SetVisible(bool visible) override;
    // Every frame: the fade-in.
    void Tick() override;

    std::int32_t Level() const { return level_; }
    const BattleResult& Result(std::int32_t side) const { return results_[side == 1 ? 1 : 0]; }
    // Whether the result came from the peer's message.
    bool FromPeer() const { return fromPeer_; }
    Widget* Content() const { return content_; }
    Label* ReasonLine() const { return reason_; }
    Label* VictoryLine() const { return victory_; }
    // The category row's check mark and caption of a side, null where the
    // category had no points to earn.
    ResultCheckMark* CategoryMark(std::int32_t side, std::int32_t category) const;
    Label* CategoryCaption(std::int32_t side, std::int32_t category) const;
    Label* TotalLine(std::int32_t side) const { return totals_[side == 1 ? 1 : 0]; }
    // The pointer rests on a side's category row: only that side's panel
    // of the category shows; ShowSummary brings the casualty summary back.
    // Only the first request of a frame counts (the pointer moving from one
    // row straight onto the next enters the new row before it leaves the
    // old one); false for one ignored.
    bool ShowCategory(std::int32_t side, std::int32_t category);
    bool ShowSummary();
    EndScreenCategoryRow* CategoryRow(std::int32_t side, std::int32_t category) const;
    // The battle type's picture between the nations.
    Widget* BattleTypePicture() const { return battleType_; }
    Widget* SummaryPanel() const { return summary_; }
    Widget* DetailPanel(std::int32_t side, std::int32_t category) const;
    // The summary's value of a side's casualty counter (in the order the
    // summary lists them: others, killed, wounded, routed, three vehicle
    // classes).
    Label* SummaryValue(std::int32_t side, std::int32_t row) const;

    // The level as told (0 to 8) and from which side: with two human
    // players the winner's (a draw counts as side 0's), against the computer
    // the local side's; side 1 tells 8 - level.
    static std::int32_t ToldLevel(std::int32_t level, bool twoPlayers, std::int32_t localSide,
                                  std::int32_t& tellingSide);

private:
    void Build();
    void BuildPanels();
    std::string NationName(std::int32_t side) const;

    BattleResult results_[2];
    std::int32_t level_ = 4;
    std::int32_t requests_[2] = {0, 0};
    bool fromPeer_ = false;
    std::uint32_t shownAt_ = 0;
    bool firstShowing_ = true;
    Widget* content_ = nullptr;
    Label* reason_ = nullptr;
    Label* victory_ = nullptr;
    EndScreenCategoryRow* rows_[2][BattleResult::kCategories] = {};
    Widget* battleType_ = nullptr;
    // A category or summary request was made since the last tick.
    bool requestedThisFrame_ = false;
    Label* totals_[2] = {nullptr, nullptr};
    Widget* summary_ = nullptr;
    Label* summaryValues_[2][7] = {};
    Widget* details_[2][BattleResult::kCategories] = {};
};
