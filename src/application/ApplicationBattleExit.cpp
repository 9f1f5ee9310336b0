// The battle's command popup as the application opens it, and the answers
// of the confirmations that end a battle: they are only marked while the
// dialog's button is being handled, and carried out at the next poll, when
// nothing of the battle is in a call any more.
#include "application/Application.h"
#include "battle/Battle.h"
#include "editor/Editor.h"
#include "hud/CameraController.h"
#include "hud/CommandPanel.h"
#include "hud/CommandPopup.h"
#include "os/OsInput.h"
#include "platform/Environment.h"
#include "unit/Unit.h"

Unit* Application::SelectedOwnUnit() const {
    Unit* unit = SelectedUnit();
    if (unit == nullptr || !unit->active || unit->identity.side != localSide) return nullptr;
    return unit;
}

void Application::OpenCommandPopup() {
    if (gBattle == nullptr || gBattle->commandPanel == nullptr) return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    OsGetCursorPos(x, y);
    ::CommandPopup* popup = gBattle->commandPanel->CommandPopup(SelectedOwnUnit(), x, y);
    if (popup == nullptr) return;
    openPopup = popup;
    if (gCameraController != nullptr) gCameraController->ClearDrags();
    commandMode = kCommandPopupMode;
}

void Application::FinishBattleExit() {
    const BattleExit exit = pendingBattleExit;
    pendingBattleExit = BattleExit::kNone;
    switch (exit) {
        case BattleExit::kNone:
            return;
        case BattleExit::kLeave:
            LeaveBattle();
            return;
        case BattleExit::kMainMenu:
            DeleteBattle();
            ShowMainMenu();
            return;
        case BattleExit::kEndAndEdit:
            DeleteBattle();
            ShowMainMenu();
            HandleCommand(kNewEditorCommand);
            return;
        case BattleExit::kReturnToEditor:
            // The preview's battle goes with the return.
            if (gEditor != nullptr) gEditor->ReturnFromPreview();
            return;
    }
}
