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
    CommandPanel(Widget* parent, int x, int y, int width, int height);

    // The panel's own commands: 50 Go (not once the battle is over), 51 to
    // 54 the replay controls; others go to the widget base.
    bool HandleCommand(int id) override;
};
