#include "battle/ScheduledJob.h"

#include "battle/JobScheduler.h"
#include "platform/Stream.h"

namespace {
constexpr std::uint32_t kStatusMask = 0x7F;
}

ScheduledJob::ScheduledJob(Stream& stream, std::int32_t jobPriority) : priority(jobPriority) {
    stream.LoadBits(1);
    const bool queued = stream.ReadBits(1) != 0;
    const std::uint32_t saved = stream.ReadBits(7);
    if (queued && gJobScheduler != nullptr) gJobScheduler->Add(this);
    status = static_cast<std::int32_t>(saved);
}

ScheduledJob::~ScheduledJob() {
    if (gJobScheduler != nullptr) gJobScheduler->Remove(this);
}

void ScheduledJob::Write(Stream& stream) const {
    stream.WriteBits(IsQueued() ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(status) & kStatusMask, 7);
    stream.FlushBits();
}

bool ScheduledJob::IsQueued() const { return gJobScheduler != nullptr && gJobScheduler->Contains(this); }
