// The computation of a turn's minute in one go: the simulation runs in 50 ms
// steps behind the action progress view, with no frame of the main loop in
// between. It drives the simulation step, the per-frame update and the front
// end's progress view, so it lives with the highest of them.
#include <algorithm>
#include <memory>

#include "app/ui/Widget.h"
#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "hud/ActionProgressView.h"
#include "hud/GameView.h"
#include "platform/Environment.h"
#include "turns/BattleTurnStates.h"

namespace {

constexpr std::uint32_t kStepMs = 50;

// The view goes when the computation ends; none while no screen is up.
std::unique_ptr<ActionProgressView> OpenProgressView(std::uint32_t start, std::uint32_t end) {
    if (Widget::Root() == nullptr) return nullptr;
    return std::make_unique<ActionProgressView>(start, end);
}

void ShowGameView(GameView* view, bool visible) {
    if (view != nullptr) view->SetVisible(visible);
}

}  // namespace

void Battle::ComputeActionPhase() {
    BeginTurn();
    if (gEnvironment != nullptr) gEnvironment->RestartFrameClock(kStepMs);
    {
        std::unique_ptr<ActionProgressView> progress = OpenProgressView(GameTimeNow(), turnEnd);
        ShowGameView(gameView, false);
        // Steps at the turn start, every 50 ms after it and at the turn end:
        // 1,201 for a whole minute. Each moves the world by a full 50 ms,
        // the first one included.
        for (;;) {
            SimulationStep(kStepMs);
            FrameUpdate(true);
            const std::uint32_t now = GameTimeNow();
            if (now >= turnEnd || gEnvironment == nullptr) break;
            gEnvironment->SetGameTime(std::min(now + kStepMs, turnEnd));
            if (progress != nullptr) progress->Update();
        }
        RecordUnitStates(*this);
        cameraShake.Reset();
        SetClockRunning(false);
    }
    ShowGameView(gameView, true);
}

void Battle::ComputeTurnForFile() {
    const std::int32_t playerRow = Phase();
    // An action row: events recorded, presentation silent.
    SetPhaseRow(kTurnFileComputePhase);
    ComputeActionPhase();
    SetPhaseRow(playerRow);
    // The player who computed the minute must not see its outcome before the
    // save and the next player's replay.
    quiet = true;
    ShowGameView(gameView, false);
    if (Widget::Root() != nullptr && blackCover == nullptr) {
        blackCover = new Widget(Widget::Root(), 0, 0, -1, -1, false, true, false);
        blackCover->SetColourRgb(0.0f, 0.0f, 0.0f);
        blackCover->SetFilled(true);
    }
}
