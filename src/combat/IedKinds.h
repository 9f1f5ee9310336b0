#pragma once
// The IED kinds: 13 rows (kind 0 none), each a trigger type and a size. The
// stored id of a kind equals its index; files and force trees store it.
#include <array>
#include <cstdint>

constexpr int kIedKindCount = 13;

struct IedKindInfo {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    std::int32_t triggerType = 0;  // 0 to 2
    std::int32_t size = 0;         // 0 to 3
};

extern const std::array<IedKindInfo, kIedKindCount> kIedKinds;

// The stored id of a kind; 0 for a kind outside the table.
std::int32_t IedKindId(std::int32_t kind);
// The first kind whose stored id is `id`; kind 1 when none has it.
std::int32_t IedKindFromId(std::int32_t id);
