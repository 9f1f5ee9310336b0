#pragma once
// The in-battle command panel, the right-hand part of the bottom bar: the
// unit commands of the selection in four command groups (a page of up to
// nine buttons each, chosen by the group tabs), the box of high-level
// buttons behind its toggle, the go button and the replay controls.
// Commands 30 to 54 are its own; the unit commands' buttons send 1 to 26 up
// to the application.
//
// Which command buttons show and take input follows the selection and the
// phase (RefreshButtons): a hotkey presses a command exactly when its button
// is shown and enabled.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/Widget.h"

class Button;
class CommandPage;
class CommandPopup;
class Unit;
class ImageButton;
class RadioGroup;

class CommandPanel : public Widget {
public:
    static constexpr int kX = 704;
    static constexpr int kWidth = 320;

    // The right-hand part of the bottom bar: at (704, 0), 320 wide and as
    // high as the bar, ticking every frame, with its whole widget tree.
    explicit CommandPanel(Widget* parent);
    // A bare panel at the place (no buttons; tests and stand-ins).
    CommandPanel(Widget* parent, int x, int y, int width, int height);
    ~CommandPanel() override;

    // The 26 unit commands in four groups: group g holds the commands
    // bounds[g] + 1 to bounds[g + 1].
    static constexpr std::int32_t kCommandCount = 26;
    static constexpr std::int32_t kGroupCount = 4;
    static constexpr std::int32_t kCommandGroupBounds[kGroupCount + 1] = {0, 9, 15, 23, 26};
    // The group of a command: the first whose bound is not below it (4 past
    // the last command).
    static std::int32_t GroupOf(std::int32_t command);
    // Whether the command takes a letter of "command keys direct" (every
    // command but cancelling the fire order).
    static bool HasDirectKey(std::int32_t command) { return command != 13; }

    // The group shown (0 to 3).
    std::int32_t CurrentGroup() const { return currentGroup_; }
    // Makes the group current (its page shown, the others hidden, its tab
    // selected); with highlight the command's button shows as pending. A
    // group outside 0 to 3 does nothing.
    void ShowPage(std::int32_t group, std::int32_t command = 0, bool highlight = false);
    // ShowPage of the command's group with the command highlighted.
    void ShowCommand(std::int32_t command);
    // The page of a command's group, or null (and always on a bare panel).
    CommandPage* PageOfCommand(std::int32_t command) const;
    CommandPage* Page(std::int32_t group) const;
    void ClearHighlight();
    // Hides the high-level box when it is shown.
    void CloseHighLevel();
    Widget* HighLevelBox() const { return highLevel_; }
    Widget* PageBox() const { return pageBox_; }

    // Shows the page of a unit command and presses its button: with
    // requireInput it must also accept input, otherwise being shown and
    // enabled is enough (the hotkeys' and the command popup's form).
    void PressCommand(std::int32_t command, bool requireInput);
    // Which of the shown group's buttons are hidden, disabled or enabled,
    // from the selection and the phase; the enabled ones are appended to
    // the list when one is given.
    void RefreshButtons(std::vector<std::int32_t>* enabled);
    // The state a command's button takes for the present selection (0
    // hidden, 1 disabled, 2 enabled).
    std::int32_t CommandState(std::int32_t command);
    // The popup of the commands enabled for the own unit over all four
    // groups (group by group, in command order), opened at the cursor (x, y
    // screen pixels from the bottom left); null without an own unit or an
    // enabled command. The current group stays.
    ::CommandPopup* CommandPopup(Unit* ownUnit, int x, int y);

    // The go button enabled or not (disabling also hides its blinking
    // look); the phase's entry sets it from the row's go flag.
    void SetGoEnabled(bool enabled);
    bool GoEnabled() const { return goEnabled_; }
    // The replay controls shown (exactly in the replayed phases).
    void SetReplayControlsShown(bool shown);
    bool ReplayControlsShown() const { return replayControlsShown_; }

    // The panel's own commands: 30 the high-level box; 31 the conditions
    // and 35 the hotkeys window; 34, 36 to 39 and 339 the confirmation of
    // the id (none once the battle is over, no cease-fire or surrender
    // while a turn file's turn replays); 32 the briefing and 33 the save
    // screen close the high-level box and go on to the application; 41 to 46 the command groups, 50 Go
    // (not once the battle is over), 51 to 54 the replay controls; others
    // go to the widget base.
    bool HandleCommand(int id) override;
    // Every frame: the buttons follow the selection.
    void Tick() override;

private:
    void Build();
    // Makes the group current without pressing its tab.
    void SelectGroup(std::int32_t group);

    std::int32_t currentGroup_ = 0;
    bool goEnabled_ = false;
    bool replayControlsShown_ = false;
    CommandPage* pages_[kGroupCount] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<RadioGroup> tabs_;
    Widget* pageBox_ = nullptr;
    Widget* highLevel_ = nullptr;
    Widget* replayBox_ = nullptr;
    ImageButton* goButton_ = nullptr;
    ImageButton* goBlink_ = nullptr;
};
