/*
 * Rolls arrival times for reinforcement groups and stores the groups as a count followed by one
 * record each. Reading fills a separate list and swaps it in only at the end, so on failure the
 * caller's list is unchanged. A stored time of 0 means not yet rolled, and the reader rolls it
 * from the two choices.
 */
#include "battle/ReinforcementRecords.h"

#include <utility>

#include "battle/Battle.h"
#include "platform/Random.h"
#include "platform/Stream.h"

namespace {

// Four bytes, the time and an empty name.
constexpr std::uint64_t kSmallestRecord = 4 + 4 + 2;

}  // namespace

std::int32_t RollArrivalSeconds(std::int32_t arrivalChoice, std::int32_t spreadChoice) {
    // Choices 0 to 11 give 300 to 3600 seconds in steps of 300; from 12 on the step is 900,
    // starting at 4500. Choice 12 with spread choice 2 and u at 0.5 gives 4500 + 300 = 4800.
    const std::int64_t base = arrivalChoice < 12 ? (static_cast<std::int64_t>(arrivalChoice) + 1) * 300
                                                 : (static_cast<std::int64_t>(arrivalChoice) - 7) * 900;
    std::int64_t spread = static_cast<std::int64_t>(spreadChoice) * 300;
    // A spread choice of 0 or below still leaves a window of 30 seconds.
    if (spread < 30) spread = 30;
    const float u = RandomUniform();
    const std::int64_t seconds = base + static_cast<std::int64_t>(u * static_cast<float>(spread));
    // The choices are signed bytes: the time stays well inside i32.
    return static_cast<std::int32_t>(seconds);
}

void WriteReinforcementGroups(Stream& stream, const std::vector<ReinforcementEntry>& groups) {
    stream.WriteU32(static_cast<std::uint32_t>(groups.size()));
    for (const ReinforcementEntry& g : groups) {
        // The four small fields are cut to signed bytes, so values outside -128 to 127 would not
        // come back the same. The reader takes them in this order.
        stream.WriteI8(static_cast<std::int8_t>(g.side));
        stream.WriteI8(static_cast<std::int8_t>(g.group));
        stream.WriteI8(static_cast<std::int8_t>(g.arrivalChoice));
        stream.WriteI8(static_cast<std::int8_t>(g.spreadChoice));
        stream.WriteI32(g.arrivalSeconds);
        stream.WriteString(g.name);
    }
}

bool ReadReinforcementGroups(Stream& stream, std::vector<ReinforcementEntry>& groups) {
    std::uint32_t count = 0;
    // The count is checked against the bytes left before anything is allocated: 1000 groups need
    // at least 10000 bytes. The product is 64-bit, so a huge count cannot wrap past the test.
    if (!stream.ReadU32(count) || static_cast<std::uint64_t>(count) * kSmallestRecord > stream.Remaining()) {
        return false;
    }
    std::vector<ReinforcementEntry> read(count);
    for (ReinforcementEntry& g : read) {
        std::int8_t bytes[4] = {};
        for (std::int8_t& b : bytes) {
            if (!stream.ReadI8(b)) return false;
        }
        if (!stream.ReadI32(g.arrivalSeconds) || !stream.ReadString(g.name)) return false;
        g.side = bytes[0];
        g.group = bytes[1];
        g.arrivalChoice = bytes[2];
        g.spreadChoice = bytes[3];
        // Must follow the assignments above, because the roll uses this group's choices.
        if (g.arrivalSeconds == 0) g.arrivalSeconds = RollArrivalSeconds(g.arrivalChoice, g.spreadChoice);
    }
    groups = std::move(read);
    return true;
}
