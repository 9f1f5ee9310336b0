#pragma once
// The save dialog: names the file a battle is written to. Opened from the
// battle's menu, and as the compulsory save when an e-mail game must write
// its turn file before play can go on (no cancel button then; once the
// file is written the battle ends for this player and the main menu
// follows).
//
// Which file: compulsory, the e-mail turn file (title line 2); else a
// battle with a world (world mode 1 or 2) as a battle in progress (kind 2,
// title line 1), without one as a battle set-up (kind 1, title line 3).
// A name a file name cannot hold shows the warning line and keeps the
// dialog. A save whose file was not written keeps the dialog with the
// error line (a compulsory one keeps the battle too, so that the turn is
// not lost); a compulsory save with no name keeps it likewise, an empty
// name elsewhere closes it without writing. While open it holds the game
// clock, and a clock that ran starts again one frame after the answer.
//
// It suggests a free numbered name: the scenario's saved name (else its
// title) with its trailing number raised past those of the files of that
// name in the folder it writes to ("Ambush 004" beside "ambush 003").
//
// A campaign save (the campaign flag with a campaign present) has title
// line 1; it clears the campaign's saved flag when the dialog opens and
// sets it once the file is written; its answer leads on to the player
// options. The suggestion starts from the campaign's header while a
// campaign exists.
//
// Commands: 332 save, 331 cancel (only when not compulsory).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ui/Widget.h"

class Label;
class TextField;

class SaveGameScreen : public Widget {
public:
    static constexpr int kCancelCommand = 331;
    static constexpr int kSaveCommand = 332;
    static constexpr std::int32_t kWidth = 420;
    static constexpr std::int32_t kHeight = 150;
    static constexpr std::int32_t kMaxNameLength = 125;
    static constexpr std::int32_t kBattleSetUpKind = 1;
    static constexpr std::int32_t kBattleInProgressKind = 2;

    SaveGameScreen(Widget* parent, bool compulsory, bool campaign);

    bool HandleCommand(int id) override;
    // Every frame: once answered, the held clock runs again a frame later
    // and the dialog closes.
    void Tick() override;

    bool Compulsory() const { return compulsory_; }
    bool Campaign() const { return campaign_; }
    TextField* NameField() const { return name_; }
    Label* WarningLine() const { return warning_; }
    bool Answered() const { return closing_; }

    // The name the dialog offers (empty without a scenario or a name).
    std::string SuggestFileName() const;
    // The number the text ends in (0 without trailing digits; a number past
    // a billion reads as a billion) and the length of the text before it.
    static std::size_t TrailingNumber(const std::string& text, std::int64_t& number);

private:
    // The save ends a campaign battle (the campaign flag, with a campaign).
    bool CampaignSave() const;
    void Save();
    void Answer();
    void Warn(int line);

    bool compulsory_;
    bool campaign_;
    bool closing_ = false;
    bool clockWasRunning_ = false;
    std::int32_t countdown_ = 0;
    TextField* name_ = nullptr;
    Label* warning_ = nullptr;
};
