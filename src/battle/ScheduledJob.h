#pragma once
// The base of every computation the battle runs in slices (route planning of
// soldiers, teams and vehicles, the computer opponent's planning): the
// JobScheduler calls Run with the time left in its slice until the job
// answers that it has finished.
//
// Saved form, inside the owner's record: one bit group of one byte, bit 7 set
// when the job was queued, bits 6 to 0 its status.
#include <cstdint>

class Stream;

class ScheduledJob {
public:
    explicit ScheduledJob(std::int32_t jobPriority) : priority(jobPriority) {}
    // Reads the saved byte: the status, and the job goes back into the queue
    // by its priority when it was queued.
    ScheduledJob(Stream& stream, std::int32_t jobPriority);
    // Takes the job out of the scheduler (without Abort).
    virtual ~ScheduledJob();
    ScheduledJob(const ScheduledJob&) = delete;
    ScheduledJob& operator=(const ScheduledJob&) = delete;

    // Runs for at most msLeft real milliseconds; resuming is true when the
    // previous call did not finish. True when the job has finished.
    virtual bool Run(std::int32_t msLeft, bool resuming) = 0;
    // Drops partial progress: the next Run starts afresh.
    virtual void Abort() = 0;

    void Write(Stream& stream) const;
    // Whether the battle's scheduler holds the job.
    bool IsQueued() const;

    // The job's own progress value (7 bits are saved).
    std::int32_t status = 0;
    // Larger runs first.
    std::int32_t priority;
};
