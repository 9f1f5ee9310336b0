// The host's step events as the joined machine takes them (messages 10 and
// 11): the batch's time, then its events into the log, each stamped with
// that time. The joiner applies them as its clock reaches them.
#include <cstdint>
#include <cstdlib>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "platform/Compression.h"
#include "battle/BattleHost.h"
#include "platform/MemoryStream.h"
#include "soldier/SoldierEvents.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"

namespace {
// The events of a batch are in the program's current form.
constexpr std::int32_t kBatchEventVersion = 52;
constexpr std::int64_t kWireTimeSpan = std::int64_t{1} << 24;
}  // namespace

std::int32_t Battle::WidenHostTime(std::uint32_t wireTime, std::int32_t last) {
    const std::int64_t low = static_cast<std::int64_t>(wireTime) & (kWireTimeSpan - 1);
    const std::int64_t base = (static_cast<std::int64_t>(last) & ~(kWireTimeSpan - 1)) + low;
    std::int64_t best = base;
    for (const std::int64_t candidate : {base - kWireTimeSpan, base + kWireTimeSpan}) {
        if (candidate < 0 || candidate > INT32_MAX) continue;
        if (std::llabs(candidate - last) < std::llabs(best - last)) best = candidate;
    }
    if (best < 0 || best > INT32_MAX) best = low;
    return static_cast<std::int32_t>(best);
}

bool Battle::OnEventBatch(MemoryStream& payload, bool compressed, std::int32_t senderSide) {
    MemoryStream* source = &payload;
    if (compressed) {
        MemoryStream& batch = EventBatchStream();
        if (ExpandMessageBlock(payload, batch) != ExpandCheck::kOk) return false;
        source = &batch;
    }
    std::uint8_t high = 0;
    std::uint16_t low = 0;
    if (!source->ReadU8(high) || !source->ReadU16(low)) return false;
    const std::int32_t time = WidenHostTime((static_cast<std::uint32_t>(high) << 16) | low, hostTime);
    const std::size_t before = gEventLog.Size();
    {
        CommonEventTimeScope common(time);
        if (!ReadEventList(*source, false, kBatchEventVersion)) return false;
    }
    // A joiner speaks for his own soldiers only.
    BattleHost* host = GetBattleHost();
    if (senderSide >= 0 && host != nullptr && host->IsNetworkHost()) {
        for (std::size_t i = gEventLog.Size(); i > before; --i) {
            if (!SoldierEventKeepsToSide(*gEventLog[i - 1], senderSide)) gEventLog.RemoveAt(i - 1);
        }
    }
    hostTimeArrival = static_cast<std::int32_t>(GameTimeNow());
    hostTime = time;
    return true;
}
