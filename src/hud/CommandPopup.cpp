/*
 * Turns a list of command numbers into menu items that carry those numbers as ids, and sends the
 * chosen one back to the command panel.
 */
#include "hud/CommandPopup.h"

#include <algorithm>
#include <string>

#include "app/ui/PopupItem.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "hud/CommandPanel.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

namespace {

const std::string& CommandLabel(std::int32_t command) {
    static const std::string kNone;
    // Commands count from 1 and the label lines from 0.
    return gEnvironment != nullptr ? gEnvironment->Strings().Lookup("panelcommands", command - 1) : kNone;
}

}  // namespace

CommandPopup::CommandPopup(int x, int y, const std::vector<std::int32_t>& commands)
    : PopupMenu(kCloseOnEither, nullptr, std::max(x - kWidth / 2, 0),
                std::max(y - kItemHeight * static_cast<int>(commands.size()), 0), kWidth) {
    for (const std::int32_t command : commands) new PopupItem(this, CommandLabel(command), command, true);
}

bool CommandPopup::HandleCommand(int id) {
    if (gBattle != nullptr && gBattle->commandPanel != nullptr && gBattle->OrdersAllowed()) {
        gBattle->commandPanel->PressCommand(id, false);
    }
    return true;
}

void CommandPopup::OnClosed(bool flag) {
    if (gBattle == nullptr) return;
    BattleHost* host = GetBattleHost();
    if (host == nullptr) return;
    // A close without the flag spares any other mode, so a mode entered by the chosen command is
    // not ended along with the popup.
    if (flag || host->CommandMode() == kCommandPopupMode) host->EndCommandMode();
}
