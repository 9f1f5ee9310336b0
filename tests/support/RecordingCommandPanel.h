#pragma once
// A command panel that keeps the commands it was handed and does nothing.
#include <vector>

#include "hud/CommandPanel.h"

class RecordingCommandPanel : public CommandPanel {
public:
    RecordingCommandPanel() : CommandPanel(nullptr, 0, 0, 10, 10) {}
    bool HandleCommand(int id) override {
        commands.push_back(id);
        return true;
    }
    std::vector<int> commands;
};
