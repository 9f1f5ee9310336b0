#pragma once
// The battle's one scheduler of sliced computations (gJobScheduler while it
// exists). Each frame it gets a slice of real time: first the pending updates
// of the map's location graph, then the queued jobs by priority, the front
// job resuming where it stopped. A route search must never run on a graph
// that is about to change, so a map update that arrives while the front job
// is half done makes that job start again.
//
// Slices follow the real-time clock (gPreciseClock), so how far a job gets in
// a slice is not reproducible; tests drive the clock by hand.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "map/MapUpdate.h"

class ScheduledJob;

class JobScheduler {
public:
    static constexpr std::int32_t kLeastSliceMs = 10;
    static constexpr std::int32_t kMostSliceMs = 50;

    // Empty; becomes gJobScheduler.
    JobScheduler();
    // Clears gJobScheduler; the jobs belong to their owners.
    virtual ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Queues the job by priority, after every job of at least its priority;
    // the front job is never displaced. Nothing when it is queued already.
    void Add(ScheduledJob* job);
    // Takes the job out (a partly run front job without Abort).
    void Remove(const ScheduledJob* job);
    bool Contains(const ScheduledJob* job) const;
    // Queues a map update (the scheduler owns it from here). A partly run
    // front job is aborted first when no update was waiting. The update of an
    // alternate location (it has a partner of lower index) is dropped: its
    // tile location's update remakes the pair. An update for a location that
    // already has one waiting adds its further locations to that one.
    void QueueMapUpdate(std::unique_ptr<MapUpdate> update);
    // One slice of ms real milliseconds, held to 10..50: map updates while
    // time is left, then jobs with the exact time left.
    void Run(std::int32_t ms);

    // Where map updates are applied; without one they go to the map of the
    // battle in progress (gBattleMap), and without a map they are only taken
    // off the queue.
    void SetMapUpdateTarget(MapUpdateTarget* target) { mapTarget_ = target; }
    bool FrontJobPartial() const { return partial_; }
    std::size_t JobCount() const { return jobs_.size(); }
    std::size_t MapUpdateCount() const { return mapUpdates_.size(); }
    const std::deque<ScheduledJob*>& Jobs() const { return jobs_; }
    // The slice the last Run was given (ms).
    std::int32_t LastSliceMs() const { return lastSliceMs_; }

private:
    std::deque<ScheduledJob*> jobs_;
    std::deque<std::unique_ptr<MapUpdate>> mapUpdates_;
    bool partial_ = false;
    MapUpdateTarget* mapTarget_ = nullptr;
    std::int32_t lastSliceMs_ = 0;
};

extern JobScheduler* gJobScheduler;
