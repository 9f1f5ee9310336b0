// The scheduler of sliced jobs: queue order by priority, the slice on the
// real-time clock, map updates before jobs and what they do to a half-done
// job, and the saved form of a job.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battle/JobScheduler.h"
#include "battle/ScheduledJob.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "platform/MemoryStream.h"
#include "support/FakeClock.h"

namespace {

// A job that finishes after a number of runs, using the time it is told to
// use from the clock on each run.
class ScriptedJob : public ScheduledJob {
public:
    // The defaults give a job that finishes on its first run and takes no time.
    ScriptedJob(std::int32_t jobPriority, FakeClock* clock, int runsToFinish = 1, std::uint32_t msPerRun = 0)
        : ScheduledJob(jobPriority), clock_(clock), runsToFinish_(runsToFinish), msPerRun_(msPerRun) {}
    // The base class restores the job from the stream. The clock stays null here, so running such
    // a job does not advance time.
    ScriptedJob(MemoryStream& stream, std::int32_t jobPriority) : ScheduledJob(stream, jobPriority) {}

    // Returns true when finished, counting only runs since the last abort. With runsToFinish 2, an
    // abort after the first run sets restartAt_ to 1, so the next run counts 2 - 1 = 1 and the job
    // is still unfinished.
    bool Run(std::int32_t msLeft, bool resuming) override {
        runs.push_back({msLeft, resuming});
        if (order != nullptr) order->push_back(this);
        if (clock_ != nullptr) clock_->Advance(msPerRun_);
        return static_cast<int>(runs.size()) - restartAt_ >= runsToFinish_;
    }
    void Abort() override {
        ++aborts;
        restartAt_ = static_cast<int>(runs.size());
    }

    struct Call {
        std::int32_t msLeft;
        bool resuming;
    };
    std::vector<Call> runs;
    int aborts = 0;
    // Shared by several jobs to record the order in which they ran; null when a test does not need
    // it.
    std::vector<ScheduledJob*>* order = nullptr;

private:
    FakeClock* clock_ = nullptr;
    int runsToFinish_ = 1;
    std::uint32_t msPerRun_ = 0;
    int restartAt_ = 0;
};

class RecordingTarget : public MapUpdateTarget {
public:
    // Keeps a copy, so tests can inspect the update after the scheduler has finished with it.
    void ApplyMapUpdate(const MapUpdate& update) override { applied.push_back(update); }
    std::vector<MapUpdate> applied;
};

// Builds an update for the queue, which takes ownership of it. A partner of -1 means that the
// location has none.
std::unique_ptr<MapUpdate> Update(std::uint32_t location, std::vector<std::uint32_t> further = {},
                                  std::int32_t partner = -1, bool storey = false) {
    auto update = std::make_unique<MapUpdate>();
    update->location = location;
    update->partner = partner;
    update->isStorey = storey;
    update->furtherLocations = std::move(further);
    return update;
}

struct JobSchedulerTest : ::testing::Test {
    FakeClock clock;
    JobScheduler scheduler;
    RecordingTarget target;
    // With a target set, updates are recorded here and do not go to the battle's map.
    void SetUp() override { scheduler.SetMapUpdateTarget(&target); }
};

TEST_F(JobSchedulerTest, JobsRunByPriorityAndNeverDisplaceTheFront) {
    std::vector<ScheduledJob*> order;
    ScriptedJob a(5, &clock), b(3, &clock), c(3, &clock), d(9, &clock);
    for (ScriptedJob* job : {&a, &b, &c, &d}) {
        job->order = &order;
        scheduler.Add(job);
    }
    // Job a was added to an empty queue and keeps the front although d has priority 9 against its
    // 5. Behind the front, higher priorities come first, and the equal b and c stay in the order
    // they were added.
    EXPECT_EQ(scheduler.Jobs(), (std::deque<ScheduledJob*>{&a, &d, &b, &c}));
    // A job already queued keeps its one place.
    scheduler.Add(&b);
    EXPECT_EQ(scheduler.JobCount(), 4u);
    scheduler.Run(20);
    EXPECT_EQ(order, (std::vector<ScheduledJob*>{&a, &d, &b, &c}));
    EXPECT_EQ(scheduler.JobCount(), 0u);
}

TEST_F(JobSchedulerTest, TheSliceIsHeldBetweenTenAndFiftyMilliseconds) {
    // Pairs of requested and granted milliseconds, with values on both limits, outside them and
    // below zero.
    const std::int32_t cases[][2] = {{0, 10}, {5, 10}, {10, 10}, {30, 30}, {50, 50}, {300, 50}, {-4, 10}};
    for (const auto& c : cases) {
        ScriptedJob job(1, &clock);
        scheduler.Add(&job);
        scheduler.Run(c[0]);
        EXPECT_EQ(scheduler.LastSliceMs(), c[1]) << c[0];
        ASSERT_EQ(job.runs.size(), 1u);
        // Nothing has advanced the clock yet, so the first job is offered the whole slice.
        EXPECT_EQ(job.runs[0].msLeft, c[1]) << c[0];
    }
}

TEST_F(JobSchedulerTest, EachJobGetsTheExactTimeLeftAndAPartJobResumesNextSlice) {
    ScriptedJob first(5, &clock, 1, 12);
    ScriptedJob second(4, &clock, 2, 30);
    ScriptedJob third(3, &clock, 1, 0);
    for (ScriptedJob* job : {&first, &second, &third}) scheduler.Add(job);
    scheduler.Run(40);
    ASSERT_EQ(first.runs.size(), 1u);
    ASSERT_EQ(second.runs.size(), 1u);
    // The first job used 12 of the 40 ms, which leaves 28. The second then takes 30 and is still
    // unfinished, so it stays at the front and the third does not run.
    EXPECT_EQ(second.runs[0].msLeft, 28);
    EXPECT_FALSE(second.runs[0].resuming);
    EXPECT_TRUE(third.runs.empty());  // the slice ended on the part job
    EXPECT_TRUE(scheduler.FrontJobPartial());
    EXPECT_EQ(scheduler.Jobs().front(), &second);

    scheduler.Run(40);
    ASSERT_EQ(second.runs.size(), 2u);
    EXPECT_TRUE(second.runs[1].resuming);
    // Out of time: the third waits for the next slice.
    EXPECT_EQ(third.runs.size(), 1u);
    // The second job finishes after 30 of the 40 ms, and the third runs in the same slice with the
    // 10 that remain.
    EXPECT_EQ(third.runs[0].msLeft, 10);
    EXPECT_FALSE(scheduler.FrontJobPartial());
}

TEST_F(JobSchedulerTest, AMapUpdateRestartsAHalfDoneJobOnceAndRunsFirst) {
    ScriptedJob job(1, &clock, 2, 0);
    scheduler.Add(&job);
    // The job uses no time but needs two runs. One call still runs it only once, because an
    // unfinished job ends the slice even with time left.
    scheduler.Run(10);
    ASSERT_TRUE(scheduler.FrontJobPartial());
    scheduler.QueueMapUpdate(Update(7, {8}));
    // The abort happens when the update is queued, not when it is applied. It also clears the
    // partial mark, which is why the next update finds nothing to abort.
    EXPECT_EQ(job.aborts, 1);
    EXPECT_FALSE(scheduler.FrontJobPartial());
    // Another update waiting with it does not abort again.
    scheduler.QueueMapUpdate(Update(9));
    EXPECT_EQ(job.aborts, 1);

    scheduler.Run(10);
    ASSERT_EQ(target.applied.size(), 2u);
    EXPECT_EQ(target.applied[0].location, 7u);
    EXPECT_EQ(target.applied[1].location, 9u);
    // The job started afresh after the updates.
    ASSERT_EQ(job.runs.size(), 2u);
    EXPECT_FALSE(job.runs[1].resuming);
    // The abort discarded the first run, so this one counts as the first of two and the job is
    // half done again.
    EXPECT_TRUE(scheduler.FrontJobPartial());
}

TEST_F(JobSchedulerTest, ASecondUpdateForAWaitingLocationMergesItsFurtherLocations) {
    scheduler.QueueMapUpdate(Update(4, {1, 2}));
    scheduler.QueueMapUpdate(Update(4, {2, 3}));
    EXPECT_EQ(scheduler.MapUpdateCount(), 1u);
    scheduler.Run(10);
    ASSERT_EQ(target.applied.size(), 1u);
    // Location 2 is in both updates but appears once in the merged list, and the target is called
    // once for location 4.
    EXPECT_EQ(target.applied[0].furtherLocations, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(JobSchedulerTest, TheUpdateOfAnAlternateLocationIsDropped) {
    scheduler.QueueMapUpdate(Update(10, {}, 3));        // alternate of tile location 3
    scheduler.QueueMapUpdate(Update(3, {}, 10));        // the tile location itself
    scheduler.QueueMapUpdate(Update(12, {}, 2, true));  // storeys are never dropped
    scheduler.Run(10);
    // Location 10 names the lower partner 3 and is dropped, while 3 names the higher 10 and is
    // kept. Location 12 also names a lower partner, 2, but its storey flag keeps it.
    ASSERT_EQ(target.applied.size(), 2u);
    EXPECT_EQ(target.applied[0].location, 3u);
    EXPECT_EQ(target.applied[1].location, 12u);
}

// Written without the fixture, whose SetUp would install a recording target and keep the updates
// from reaching the map.
TEST(JobSchedulerMap, WithoutATargetUpdatesGoToTheBattlesMap) {
    FakeClock clock;
    BuildTerrainMoveCosts();
    BattleMap map(2, 2, nullptr);
    map.BuildTileLocations({});
    gBattleMap = &map;
    JobScheduler scheduler;
    // Tile 0 linked with tile 1 and, queued, with tile 2 instead.
    map.LinkLocations(0, 1);
    // Queuing only stores the wanted links. The map is changed by Run, which drops the link to 1
    // from both ends and adds the one to 2.
    scheduler.QueueMapUpdate(std::make_unique<MapUpdate>(map.MakeMapUpdate(0, {2})));
    EXPECT_NE(map.locationGrid.locations[0].LinkTo(1), nullptr) << "nothing changes before the slice";
    scheduler.Run(10);
    EXPECT_EQ(scheduler.MapUpdateCount(), 0u);
    EXPECT_EQ(map.locationGrid.locations[0].LinkTo(1), nullptr);
    EXPECT_EQ(map.locationGrid.locations[1].LinkTo(0), nullptr);
    EXPECT_NE(map.locationGrid.locations[0].LinkTo(2), nullptr);
    // The global points at a local map, so it must be cleared before the test returns. Clearing it
    // here also sets up the case without a map.
    gBattleMap = nullptr;
    // Without a map the update is only taken off the queue.
    scheduler.QueueMapUpdate(Update(0, {1}));
    scheduler.Run(10);
    EXPECT_EQ(scheduler.MapUpdateCount(), 0u);
}

TEST_F(JobSchedulerTest, DestroyingAPartJobsOwnerRemovesItWithoutAbort) {
    auto job = std::make_unique<ScriptedJob>(2, &clock, 3, 0);
    ScriptedJob other(1, &clock);
    scheduler.Add(job.get());
    scheduler.Add(&other);
    scheduler.Run(10);
    ASSERT_TRUE(scheduler.FrontJobPartial());
    const int aborts = job->aborts;
    // Destroying the job takes it out of the queue, so its owner need not remove it first.
    job.reset();
    EXPECT_EQ(scheduler.Jobs(), (std::deque<ScheduledJob*>{&other}));
    EXPECT_FALSE(scheduler.FrontJobPartial());
    EXPECT_EQ(aborts, 0);
    // The next job starts fresh.
    scheduler.Run(10);
    ASSERT_EQ(other.runs.size(), 1u);
    // The partial mark belongs to whichever job is at the front. If it outlived the destroyed job,
    // this one would be told to resume work it never began.
    EXPECT_FALSE(other.runs[0].resuming);
}

TEST_F(JobSchedulerTest, ASavedQueuedJobIsQueuedAgainByPriority) {
    MemoryStream stream(64);
    {
        ScriptedJob saved(4, &clock);
        saved.status = 0x55;
        scheduler.Add(&saved);
        saved.Write(stream);
        ScriptedJob idle(4, &clock);
        idle.status = 0x7F;
        idle.Write(stream);
    }
    // One byte per job carries both the status and whether the job was queued. Status 0x7F fills
    // the seven low bits and still reads back as idle.
    EXPECT_EQ(stream.Size(), 2u);
    ScriptedJob front(1, &clock), low(2, &clock);
    scheduler.Add(&front);
    scheduler.Add(&low);
    stream.CutAndRewind();
    // The priority is not saved and is passed in again. With 4 the job goes ahead of low, at 2,
    // but not ahead of front, although that has only 1.
    ScriptedJob read(stream, 4);
    ScriptedJob readIdle(stream, 4);
    EXPECT_EQ(read.status, 0x55);
    EXPECT_EQ(readIdle.status, 0x7F);
    EXPECT_TRUE(read.IsQueued());
    EXPECT_FALSE(readIdle.IsQueued());
    EXPECT_EQ(scheduler.Jobs(), (std::deque<ScheduledJob*>{&front, &read, &low}));
}

}  // namespace
