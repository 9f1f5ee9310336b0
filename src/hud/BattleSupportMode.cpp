// The battle's support mode: while the player arranges artillery or air
// support, the support panel, a roster of the side's assets and then the
// support tab take over, and the view and the other panels take no input.
#include <vector>

#include "app/ui/Widget.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "hud/SoldierView.h"
#include "hud/SupportPanel.h"
#include "hud/SupportRoster.h"
#include "hud/SupportTab.h"
#include "hud/UnitPanel.h"
#include "platform/Environment.h"

namespace {

void EnableWidget(Widget* widget, bool enabled) {
    if (widget != nullptr) widget->SetEnabled(enabled);
}

// Closes a widget the battle keeps, if the tree still holds it.
template <class W>
void CloseAndForget(W*& widget) {
    if (widget != nullptr && (gEnvironment == nullptr || gEnvironment->IsWidgetAlive(widget))) widget->Close();
    widget = nullptr;
}

}  // namespace

void Battle::OpenSupportPanel(bool air) {
    // The end-of-battle screen stands for the rest of the battle.
    if (endScreen != nullptr || Ended() || rootWidget == nullptr || supportPanel == nullptr) return;
    EnableWidget(gameView, false);
    EnableWidget(unitPanel, false);
    EnableWidget(soldierView, false);
    EnableWidget(commandPanel, false);
    // A second opening replaces the roster and tab of the first.
    CloseAndForget(supportTab);
    CloseAndForget(supportRoster);
    supportTab = new SupportTab(rootWidget);
    supportTab->SetVisible(false);
    supportPanel->Open(air);
    const BattleList<SupportAsset>& assets = air ? lists.aircraft : lists.batteries;
    supportRoster = new SupportRoster(rootWidget, assets.Snapshot(), air);
}

void Battle::ShowSupportTab() {
    CloseAndForget(supportRoster);
    if (supportTab != nullptr) supportTab->SetVisible(true);
}

bool Battle::IsSupportPanelOpen() const { return supportPanel != nullptr && supportPanel->Visible(); }

void Battle::CloseSupportPanel() {
    if (!IsSupportPanelOpen()) return;
    EnableWidget(gameView, true);
    EnableWidget(unitPanel, true);
    EnableWidget(soldierView, true);
    EnableWidget(commandPanel, true);
    supportPanel->SetVisible(false);
    CloseAndForget(supportRoster);
    CloseAndForget(supportTab);
    if (BattleHost* host = GetBattleHost()) host->EndCommandMode();
}

bool Battle::CloseSupportPanelIfOpen() {
    if (!IsSupportPanelOpen()) return false;
    CloseSupportPanel();
    return true;
}
