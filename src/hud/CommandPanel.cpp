#include "hud/CommandPanel.h"

CommandPanel::CommandPanel(Widget* parent, int x, int y, int width, int height)
    : Widget(parent, x, y, width, height, false, true, false) {}

bool CommandPanel::HandleCommand(int id) { return Widget::HandleCommand(id); }
