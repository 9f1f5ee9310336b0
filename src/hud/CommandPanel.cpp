#include "hud/CommandPanel.h"

#include "battle/Battle.h"

namespace {
constexpr int kGoCommand = 50;
}  // namespace

CommandPanel::CommandPanel(Widget* parent)
    : CommandPanel(parent, kX, 0, kWidth, parent != nullptr ? parent->Height() : 0) {
    SetTickPeriod(-1);
}

CommandPanel::CommandPanel(Widget* parent, int x, int y, int width, int height)
    : Widget(parent, x, y, width, height, false, true, false) {}

bool CommandPanel::HandleCommand(int id) {
    if (id == kGoCommand) {
        // Go does nothing once the battle is over.
        if (gBattle != nullptr && !gBattle->Ended()) gBattle->AdvancePhase();
        return true;
    }
    // The replay controls: to the turn start, back, forward, pause.
    if (gBattle != nullptr && gBattle->HandleReplayCommand(id)) return true;
    return Widget::HandleCommand(id);
}

std::int32_t CommandPanel::GroupOf(std::int32_t command) {
    for (std::int32_t group = 0; group < kGroupCount; ++group) {
        if (kCommandGroupBounds[group + 1] >= command) return group;
    }
    return kGroupCount;
}
