#include "combat/IedKinds.h"

namespace {

// Kind k from 1 to 12: trigger type (k - 1) / 4, size (k - 1) % 4.
constexpr std::array<IedKindInfo, kIedKindCount> MakeIedKinds() {
    std::array<IedKindInfo, kIedKindCount> kinds{};
    for (int k = 1; k < kIedKindCount; ++k) kinds[k] = IedKindInfo{k, k, (k - 1) / 4, (k - 1) % 4};
    return kinds;
}

}  // namespace

constinit const std::array<IedKindInfo, kIedKindCount> kIedKinds = MakeIedKinds();

std::int32_t IedKindId(std::int32_t kind) {
    if (kind < 0 || kind >= kIedKindCount) return 0;
    return kIedKinds[kind].storedId;
}

std::int32_t IedKindFromId(std::int32_t id) {
    for (int kind = 0; kind < kIedKindCount; ++kind) {
        if (kIedKinds[kind].storedId == id) return kind;
    }
    return 1;
}
