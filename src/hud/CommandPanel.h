#pragma once
// The in-battle command panel: the command groups, the unit command buttons,
// the hotkeys and the replay controls. Commands 30 to 54 are its own; the
// rest it passes on to the application.
//
// So far the widget that the battle's key handling and the system key Q hand
// commands to; its groups and buttons join with the in-battle interface.
#include "app/ui/Widget.h"

class CommandPanel : public Widget {
public:
    static constexpr int kX = 704;
    static constexpr int kWidth = 320;

    // The right-hand part of the bottom bar: at (704, 0), 320 wide and as
    // high as the bar, ticking every frame.
    explicit CommandPanel(Widget* parent);
    CommandPanel(Widget* parent, int x, int y, int width, int height);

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
    // The group shown (0 to 3); showing a group outside them does nothing.
    std::int32_t CurrentGroup() const { return currentGroup_; }
    void ShowPage(std::int32_t group) {
        if (group >= 0 && group < kGroupCount) currentGroup_ = group;
    }

    // The go button enabled or not (disabling also stops its blinking); the
    // phase's entry sets it from the row's go flag.
    void SetGoEnabled(bool enabled) { goEnabled_ = enabled; }
    bool GoEnabled() const { return goEnabled_; }
    // The replay controls shown (exactly in the replayed phases).
    void SetReplayControlsShown(bool shown) { replayControlsShown_ = shown; }
    bool ReplayControlsShown() const { return replayControlsShown_; }

    // The panel's own commands: 50 Go (not once the battle is over), 51 to
    // 54 the replay controls; others go to the widget base.
    bool HandleCommand(int id) override;

private:
    std::int32_t currentGroup_ = 0;
    bool goEnabled_ = false;
    bool replayControlsShown_ = false;
};
