#include "turns/EventPosting.h"

namespace {
EventPostingProbe* gProbe = nullptr;

void Report(std::int32_t type, std::int32_t objectId, std::uint32_t time) {
    if (gProbe != nullptr) gProbe->Posted(type, objectId, time);
}
}  // namespace

void SetEventPostingProbe(EventPostingProbe* probe) { gProbe = probe; }

void PostIedWentOff(std::int32_t iedId, std::uint32_t time) {
    Report(kIedWentOffEvent, iedId == -1 ? 0 : iedId, time);
}

void PostObjectiveReached(std::int32_t soldierId, std::int32_t /*objective*/, std::uint32_t time) {
    Report(kObjectiveReachedEvent, soldierId, time);
}
