/*
 * Shares a slice of real time between waiting map updates and queued jobs. Run applies updates
 * first and starts on the jobs with whatever time is left, stopping at the first job that does not
 * finish. That job stays at the front, and partial_ tells its next Run call to resume. Remove and
 * QueueMapUpdate clear the flag when the half-done work is dropped, so it must always describe the
 * current front job.
 */
#include "battle/JobScheduler.h"

#include <algorithm>

#include "battle/ScheduledJob.h"
#include "map/BattleMap.h"
#include "platform/TimeBudget.h"

JobScheduler* gJobScheduler = nullptr;

JobScheduler::JobScheduler() { gJobScheduler = this; }

JobScheduler::~JobScheduler() {
    if (gJobScheduler == this) gJobScheduler = nullptr;
}

void JobScheduler::Add(ScheduledJob* job) {
    if (job == nullptr || Contains(job)) return;
    if (jobs_.size() < 2) {
        jobs_.push_back(job);
        return;
    }
    // The search skips the front job, and the strict comparison keeps equal priorities in order of
    // arrival. With priorities 3, 9, 5, 2 queued, a new 5 goes between the 5 and the 2.
    const auto at = std::find_if(jobs_.begin() + 1, jobs_.end(),
                                 [job](const ScheduledJob* queued) { return queued->priority < job->priority; });
    jobs_.insert(at, job);
}

void JobScheduler::Remove(const ScheduledJob* job) {
    if (partial_ && !jobs_.empty() && jobs_.front() == job) {
        jobs_.pop_front();
        // Left set, the flag would tell the next job to resume work it had never begun.
        partial_ = false;
    }
    jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
}

bool JobScheduler::Contains(const ScheduledJob* job) const {
    return std::find(jobs_.begin(), jobs_.end(), job) != jobs_.end();
}

void JobScheduler::QueueMapUpdate(std::unique_ptr<MapUpdate> update) {
    if (update == nullptr) return;
    if (partial_ && mapUpdates_.empty() && !jobs_.empty()) {
        jobs_.front()->Abort();
        partial_ = false;
    }
    // Location 12 with partner 7 is dropped and location 7 with partner 12 is kept; a storey
    // update is kept whatever its partner.
    const bool alternate = !update->isStorey && update->partner >= 0 &&
                           static_cast<std::uint32_t>(update->partner) < update->location;
    if (alternate) return;
    for (std::unique_ptr<MapUpdate>& waiting : mapUpdates_) {
        if (waiting->location != update->location) continue;
        // The links to these locations must be remade too: keep them with
        // the waiting update instead of losing them.
        for (std::uint32_t further : update->furtherLocations) {
            if (std::find(waiting->furtherLocations.begin(), waiting->furtherLocations.end(), further) ==
                waiting->furtherLocations.end()) {
                waiting->furtherLocations.push_back(further);
            }
        }
        return;
    }
    mapUpdates_.push_back(std::move(update));
}

void JobScheduler::Run(std::int32_t ms) {
    lastSliceMs_ = std::clamp(ms, kLeastSliceMs, kMostSliceMs);
    TimeBudget budget;
    budget.Start(lastSliceMs_);
    // Time is checked between updates, so one that has begun is applied whole even if it overruns
    // the slice.
    while (!mapUpdates_.empty() && !budget.IsUsedUp()) {
        std::unique_ptr<MapUpdate> update = std::move(mapUpdates_.front());
        mapUpdates_.pop_front();
        partial_ = false;
        MapUpdateTarget* target = mapTarget_ != nullptr ? mapTarget_ : gBattleMap;
        if (target != nullptr) target->ApplyMapUpdate(*update);
    }
    while (!jobs_.empty()) {
        const std::int32_t msLeft = budget.RemainingMs();
        // Reached with no time left, for instance after long updates, the jobs wait for a later
        // slice and partial_ keeps its value.
        if (msLeft <= 0) return;
        ScheduledJob* job = jobs_.front();
        const bool finished = job->Run(msLeft, partial_);
        partial_ = !finished;
        if (!finished) return;
        // The job may have taken itself out while it ran.
        if (!jobs_.empty() && jobs_.front() == job) jobs_.pop_front();
    }
}
