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
    bool goEnabled_ = false;
    bool replayControlsShown_ = false;
};
