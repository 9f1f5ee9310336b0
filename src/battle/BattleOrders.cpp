// Whether the local player may give orders now.
#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "platform/Environment.h"

namespace {
constexpr std::int32_t kRealTimePlayMode = 0;
constexpr std::int32_t kNetworkPlayMode = 4;
// The skill row's flag that allows orders while the clock stands.
constexpr int kPausedOrdersFlag = 3;
}  // namespace

bool Battle::OrdersAllowed() {
    const BattlePhase& row = BattlePhaseRow(phase_);
    if (row.ordersAllowed == 0 || ended_) return false;
    const bool clockStands = gEnvironment == nullptr || !gEnvironment->ClockRunning();
    if (!clockStands) return true;
    BattleHost* host = GetBattleHost();
    const std::int32_t playMode = host != nullptr ? host->PlayMode() : 2;
    if (playMode == kRealTimePlayMode || playMode == kNetworkPlayMode) {
        if (host != nullptr && host->SkillSettings().flags[kPausedOrdersFlag] == 0) return false;
    }
    if (row.followsHostClock != 0 && host != nullptr && host->ClientWaitReason() != 0) return false;
    return true;
}
