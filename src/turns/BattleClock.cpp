// The battle clock in the forms the interface shows and the end test reads,
// and whether the battle is over.
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "turns/MissionParameters.h"

namespace {

// The play mode while a battle's set-up screens run.
constexpr std::int32_t kSetUpPlayMode = 6;
constexpr std::int32_t kDeploymentWorld = 1;

}  // namespace

void Battle::GetClock(std::int32_t* timeOfDay, std::int32_t* elapsed, std::int32_t* remaining,
                      std::int32_t* remainingWithExtra) const {
    // The clock stands at the start while the sides deploy.
    const std::int32_t seconds =
        WorldMode() == kDeploymentWorld ? 0 : static_cast<std::int32_t>(GameTimeNow() / 1000);
    const std::int32_t left = gMissionParameters.gameLength * 60 - seconds;
    if (elapsed != nullptr) *elapsed = seconds;
    if (timeOfDay != nullptr) *timeOfDay = seconds + gMissionParameters.startTime * 60;
    if (remaining != nullptr) *remaining = left;
    if (remainingWithExtra != nullptr) *remainingWithExtra = left + gMissionParameters.extraTime * 60;
}

bool Battle::IsBattleOver() {
    BattleHost* host = GetBattleHost();
    if (host != nullptr && (host->EditorExists() || host->PlayMode() == kSetUpPlayMode)) return false;
    std::int32_t left = 0;
    GetClock(nullptr, nullptr, nullptr, &left);
    if (left <= 0) return true;
    return endRequests[0] == 2 || endRequests[1] == 2 || (endRequests[0] == 1 && endRequests[1] == 1);
}

void Battle::CheckEndRequests() {
    BattleHost* host = GetBattleHost();
    const std::int32_t playMode = host != nullptr ? host->PlayMode() : 2;
    // Real time and network play test every frame, turn files at the next
    // replay's end.
    if (playMode == 0 || playMode == 3 || playMode == 4) return;
    if (IsBattleOver()) EndBattle(nullptr);
}
