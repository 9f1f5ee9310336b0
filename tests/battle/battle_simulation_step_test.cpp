// The battle's simulation step: the fixed order in which it reaches every
// kind of object (full, 0 ms, replay and set-up steps), the armed IEDs, the
// launch queue, the retirement of units, the recycling of status icons, the
// network batches of the step's events, and two runs of the same battle that
// write the same events byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/DebrisBurst.h"
#include "battle/IdRegistry.h"
#include "battle/StatusIcon.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "gfx/GlCapabilities.h"
#include "map/FlavorPlacement.h"
#include "model/WorldObjectMotion.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/PhaseRows.h"
#include "support/TestEvents.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "turns/GameEvent.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// What the step called, in order.
std::vector<std::string> gCalls;

// Logs each call under the team's name. DissolveIfEmpty and Deactivate go on to the base, so the
// battle's lists really change, while Tick and the cue calls do nothing but record and, for Tick,
// deactivate a chosen team.
struct RecordingTeam : Team {
    // The null member keeps the team from counting as empty, so it does not dissolve in the first
    // step. A test that wants an empty team clears members.
    explicit RecordingTeam(std::string name) : name(std::move(name)) { members.push_back(nullptr); }
    void Tick(std::uint32_t ms) override {
        gCalls.push_back(name + ".tick " + std::to_string(ms));
        // Lets one unit take another out of play in the middle of the tick pass, while the step is
        // still walking the units.
        if (deactivateInTick != nullptr) deactivateInTick->Deactivate();
    }
    bool DissolveIfEmpty() override {
        gCalls.push_back(name + ".dissolve");
        return Team::DissolveIfEmpty();
    }
    void Deactivate() override {
        gCalls.push_back(name + ".deactivate");
        Team::Deactivate();
    }
    bool CanMove(bool) override { return canMove; }
    // The delay varies from call to call, so it is kept apart in cueDelays. In gCalls it would
    // make the exact comparisons of call order fail.
    void PlayVoiceCue(std::int32_t cue, std::int32_t delayMs) override {
        gCalls.push_back(name + ".cue " + std::to_string(cue));
        cueDelays.push_back(delayMs);
    }
    void OpenWaypointBuildings() override { gCalls.push_back(name + ".waypoint buildings"); }

    std::string name;
    Team* deactivateInTick = nullptr;
    bool canMove = true;
    std::vector<std::int32_t> cueDelays;
};

// None of these overrides calls the base, so the soldier's state stays as the test set it and the
// log shows just the order of the calls.
struct RecordingSoldier : Soldier {
    void Tick(std::uint32_t) override { gCalls.push_back("soldier.tick"); }
    void RecordState() override { gCalls.push_back("soldier.record"); }
    void MarkBuildingStorey() override { gCalls.push_back("soldier.occupancy"); }
    void FollowCarrier() override { gCalls.push_back("soldier.follow"); }
};

struct RecordingVehicle : Vehicle {
    void Update(std::uint32_t ms) override { gCalls.push_back("vehicle.update " + std::to_string(ms)); }
    void InterceptProjectiles(BattleList<Projectile>&) override { gCalls.push_back("vehicle.intercept"); }
};

// A soldier and a vehicle of real size that note the rounds reaching them.
std::vector<std::string> gContacts;
// A soldier whose body is his bounds sphere, and who lets every round pass
// on, so that one round may meet many.
struct SizedSoldier : Soldier {
    bool OnContact(WorldObject& other, std::uint32_t, bool, std::int32_t* passes) override {
        gContacts.push_back("soldier " + std::to_string(Id()) + " by round " + RoundName(other));
        // passes may be null, so it is tested before the write. Setting it to 1 and returning
        // false lets the round travel on to the next soldier in the same step.
        if (passes != nullptr) *passes = 1;
        return false;
    }
    // Accepts whatever the earlier tests let through, so a contact depends on the bounds sphere
    // and not on a body shape.
    bool ShapeIntersects(const BoundingShape*, const BoundingShape*) override { return true; }
    // Names a round by where it stood before its move, in sixteenths of a metre cut to whole
    // numbers: (2.5, 3.0) becomes 40,48. The name comes from the seeded start and flight, so it is
    // the same in two runs of one battle.
    static std::string RoundName(WorldObject& other) {
        return std::to_string(static_cast<int>(other.previousPosition.x * 16.0f)) + "," +
               std::to_string(static_cast<int>(other.previousPosition.y * 16.0f));
    }
};
struct SizedVehicle : Vehicle {
    bool OnContact(WorldObject& other, std::uint32_t, bool, std::int32_t*) override {
        gContacts.push_back("vehicle " + std::to_string(Id()) + " by round " + SizedSoldier::RoundName(other));
        return false;
    }
};

struct RecordingMount : WeaponMount {
    using WeaponMount::WeaponMount;
    void Update(std::uint32_t) override { gCalls.push_back("mount.update"); }
};

struct RecordingIed : Ied {
    bool Update() override {
        gCalls.push_back("ied.update");
        return goesOff;
    }
    // The answer Update gives. True makes the step move the IED from the armed to the spent list
    // and post its event.
    bool goesOff = false;
};

struct RecordingMinefield : Minefield {
    void CheckContacts() override { gCalls.push_back("minefield.contacts"); }
};

struct RecordingBattery : ArtilleryBattery {
    void Update() override { gCalls.push_back("battery.update"); }
};

struct RecordingAircraft : Aircraft {
    void Update() override { gCalls.push_back("aircraft.update"); }
};

struct RecordingNode : FormationNode {
    void ReplicationTick() override { gCalls.push_back("node.replication"); }
};

struct RecordingProp : FlavorObject {
    RecordingProp() : FlavorObject(FlavorPlacement{}, 1.0f, 1.0f, nullptr) {}
    bool Settle() override {
        gCalls.push_back("prop.settle");
        // Answers true once the count runs out: a prop left at 1 has settled on its first call,
        // one set to 3 on its third.
        return --stepsToSettle <= 0;
    }
    int stepsToSettle = 1;
};
// Deletes through the real type, as the list knows the prop just as a FlavorObject.
void DeleteRecordingProp(FlavorObject* prop) { delete static_cast<RecordingProp*>(prop); }

struct RecordingBurst : DebrisBurst {
    // Puts the end far beyond the few steps a test runs, so the burst does not expire by itself. A
    // test that wants it gone sets finished.
    RecordingBurst() : DebrisBurst(0, 0.0f, Vector3{}) { endTime = static_cast<std::uint32_t>(createdTime) + 1000000; }
    void Step(std::uint32_t ms) override {
        gCalls.push_back("debris.update " + std::to_string(ms));
        DebrisBurst::Step(ms);
    }
};

struct RecordingSender : MessageSender {
    // Copies the payload at once, because the stream belongs to the caller and may change after
    // the call.
    bool SendMessage(int kind, MemoryStream* payload, bool) override {
        gCalls.push_back("send " + std::to_string(kind));
        kinds.push_back(kind);
        // An entry is added even when there is no payload, so kinds and payloads keep matching
        // indexes.
        payloads.emplace_back();
        if (payload != nullptr) {
            const std::uint32_t size = payload->Size();
            payloads.back().resize(size);
            // The read position is saved here and restored after the copy, so the caller finds its
            // stream as it left it.
            const std::uint32_t at = payload->Position();
            payload->Seek(0, 0);
            if (size != 0) payload->Read(payloads.back().data(), size);
            payload->Seek(static_cast<std::int32_t>(at), 0);
        }
        return answer;
    }
    std::vector<int> kinds;
    std::vector<std::vector<std::uint8_t>> payloads;
    // Returned from SendMessage. False plays a failed send.
    bool answer = true;
};

struct RecordingProbe : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t time) override {
        gCalls.push_back("event " + std::to_string(type) + " id " + std::to_string(objectId) + " at " +
                         std::to_string(time));
    }
};

// Reads from the start whatever the position was and leaves the stream at its end. The empty case
// is skipped because data() of an empty vector may be null.
std::vector<std::uint8_t> Bytes(MemoryStream& stream) {
    std::vector<std::uint8_t> bytes(stream.Size());
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// A network host's battle in play at game time 10000. Tests add objects, call Step and compare
// gCalls. The battle is made after the host, clock and environment and destroyed before them.
struct SimulationStepTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    RecordingSender sender;
    RecordingProbe probe;
    // Made before the battle, so that no battle list owns it.
    Weapon weapon;
    std::unique_ptr<Battle> battle;

    void SetUp() override {
        gCalls.clear();
        ClearIdRegistries();
        ResetRandom();
        ClearEventLog();
        // A global pointer to a member of this fixture. TearDown has to clear it before the probe
        // dies with the fixture.
        SetEventPostingProbe(&probe);
        host.playMode = PhasePlayMode::kNetwork;
        host.networkHost = true;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetMessageSender(&sender);
        // A network battle under way on its host: recording, world mode 2.
        battle->SetPhaseRow(FindPhaseRow(false, 2, 0));
        // Many tests read the event log or the sent batches. Stopping here keeps a row that
        // records nothing from being mistaken for a step that posted nothing.
        ASSERT_TRUE(Battle::RecordsEvents());
        // The first Step(50) therefore runs at 10050, the time that the launches, events and icon
        // ages below are built on.
        environment.SetGameTime(10000);
        environment.SetClockRunning(true);
    }
    void TearDown() override {
        battle.reset();
        ClearEventLog();
        SetEventPostingProbe(nullptr);
        ReleaseStepEventStreams();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }

    // One step of ms with the game clock moved on by ms first.
    void Step(std::uint32_t ms) {
        // The order matters: the fake clock moves, the environment turns that into game time, and
        // then the step runs. From 10000 a step of 50 sees 10050, so a launch due at 10050 fires
        // in it.
        clock.Advance(ms);
        environment.AdvanceFrameClock();
        battle->SimulationStep(ms);
    }

    // Returns the type it was given, so a test keeps its pointer to the recording class. Units
    // tick in the order in which they are activated.
    template <class T>
    T* Active(T* unit) {
        unit->SetActive(true);
        return unit;
    }

    // One object of every kind the step reaches.
    struct World {
        RecordingTeam* team;
        RecordingSoldier* soldier;
        RecordingVehicle* vehicle;
        RecordingTeam* spotter;
        RecordingIed* ied;
    };
    // Fills the battle so that each stage of the step has one thing to log. The order of the
    // activations shows up again in the expected lists: team, soldier, spotter.
    World MakeWorld() {
        World w{};
        battle->lists.explosionEffects.Append(new RecordingBurst, &DestroyListed<DebrisBurst>);
        w.team = Active(new RecordingTeam("team"));
        w.soldier = Active(new RecordingSoldier);
        w.vehicle = new RecordingVehicle;
        battle->AddVehicle(w.vehicle);
        w.vehicle->activeProtection = true;
        // Makes the soldier a rider, so there is someone to be put on his carrier late in the
        // step.
        w.soldier->vehicle = w.vehicle;
        w.spotter = Active(new RecordingTeam("spotter"));
        // Both teams are active, yet the expected lists hold the waypoint call for this one alone:
        // it goes to the selected unit.
        host.selectedOwnUnit = w.team;
        mount = std::make_unique<RecordingMount>(weapon);
        mount->SetActive(true);
        // This object and the next four are not appended by hand, yet the step reaches them. Their
        // constructors enter them in the battle, which must therefore exist already.
        w.ied = new RecordingIed;
        new RecordingMinefield;
        new RecordingBattery;
        new RecordingAircraft;
        new RecordingNode;
        battle->lists.props.Append(new RecordingProp, &DeleteRecordingProp);
        LaunchRecord launch;
        // The kind becomes the ammunition of the projectile fired. secondCue is left alone, and
        // the expected list has just the first cue.
        launch.kind = 7;
        launch.dueTime = 10050;  // the first step's time
        launch.origin = Vector3(100.0f, 100.0f, 50.0f);
        launch.velocity = Vector3(0.0f, 100.0f, 100.0f);
        launch.spotter = w.spotter;
        launch.firstCue = 31;
        battle->QueueLaunch(launch);
        return w;
    }
    std::unique_ptr<RecordingMount> mount;
};

TEST_F(SimulationStepTest, AStepReachesEveryKindInTheFixedOrder) {
    MakeWorld();
    Step(50);
    // All dissolves come before the first tick, and vehicles move after the units have ticked. The
    // launch fires after the interception, so the new round was not there to be intercepted in
    // this step. The send is last, so the batch can carry what the whole step posted.
    const std::vector<std::string> expected = {
        "debris.update 50",
        "team.dissolve",
        "spotter.dissolve",
        "team.tick 50",
        "soldier.tick",
        "spotter.tick 50",
        "vehicle.update 50",
        "soldier.record",
        "soldier.occupancy",
        "team.waypoint buildings",
        "mount.update",
        "ied.update",
        "minefield.contacts",
        "battery.update",
        "aircraft.update",
        "soldier.follow",
        "vehicle.intercept",
        "spotter.cue 31",
        "node.replication",
        "prop.settle",
        "send 10",
    };
    // Comparing the whole list also catches a call that is missing, doubled or new, not just one
    // out of place.
    EXPECT_EQ(gCalls, expected);
    EXPECT_TRUE(battle->launchQueue.empty());
    ASSERT_EQ(battle->projectiles.Size(), 1u) << "the launch due now fired";
    EXPECT_EQ(battle->projectiles[0]->ammunition, 7);
}

TEST_F(SimulationStepTest, RoundsAreTestedAgainstSoldiersOnFootCrewsVehiclesAndSetUpMounts) {
    Soldier* onFoot = Active(new Soldier);
    auto* carrier = new Vehicle;
    battle->AddVehicle(carrier);
    // A crewman shows in his position (it has a pose), a passenger sits
    // hidden inside.
    Soldier* crew = Active(new Soldier);
    crew->vehicle = carrier;
    carrier->positions.emplace_back();
    carrier->positions.back().occupant = crew;
    carrier->positions.back().lastPose = 24;
    Soldier* passenger = Active(new Soldier);
    passenger->vehicle = carrier;
    carrier->positions.emplace_back();
    carrier->positions.back().occupant = passenger;
    // Activated and then deactivated, so he has passed through the active list and must not turn
    // up among the candidates.
    Active(new Soldier)->SetActive(false);
    // The two mounts differ in deployed alone, so that flag decides which of them can be hit. Both
    // are locals and go before TearDown destroys the battle.
    WeaponMount setUp(weapon);
    setUp.deployed = true;
    setUp.SetActive(true);
    WeaponMount packed(weapon);
    packed.SetActive(true);
    // The vector starts with the carrier in it, yet the result must hold the carrier once and in
    // third place. What the caller left there neither doubles a candidate nor changes the order:
    // soldiers, vehicles, mounts.
    std::vector<WorldObject*> candidates{carrier};
    battle->CollectCollisionCandidates(candidates);
    EXPECT_EQ(candidates, (std::vector<WorldObject*>{onFoot, crew, carrier, &setUp}));
}

TEST_F(SimulationStepTest, AZeroStepStopsAfterBuildingOccupancy) {
    MakeWorld();
    // The clock stands still in a 0 ms step, so the due time is pulled back to 10000. The launch
    // would fire if the step got that far.
    battle->launchQueue.front().dueTime = 10000;  // due now, yet not fired
    Step(0);
    // The same ten calls, in the same order, that open a full step. From the mounts onward nothing
    // runs, and no batch is sent.
    const std::vector<std::string> expected = {
        "debris.update 0", "team.dissolve",     "spotter.dissolve", "team.tick 0",
        "soldier.tick",    "spotter.tick 0",    "vehicle.update 0", "soldier.record",
        "soldier.occupancy", "team.waypoint buildings",
    };
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(battle->launchQueue.size(), 1u);
    EXPECT_TRUE(battle->projectiles.Empty());
    EXPECT_TRUE(sender.kinds.empty());
}

TEST_F(SimulationStepTest, AReplayRowRunsOnlyTheReplayStep) {
    MakeWorld();
    battle->SetPhaseRow(FindReplayRow());
    Step(50);
    // Only the replay step's own upkeep: the occupancy marks and the
    // effects the played window moved; nothing ticks, drives or fires.
    for (const std::string& call : gCalls) {
        EXPECT_TRUE(call.find("occupancy") != std::string::npos || call.find("waypoint buildings") != std::string::npos || call.find("debris.update") != std::string::npos) << call;
    }
    // The loop above would also pass on an empty log. This count proves that the replay step ran.
    EXPECT_EQ(battle->replaySteps, 1);
    // The launch was due at 10050, the time of this step, and still waits: a replay does not fire
    // from the queue.
    EXPECT_EQ(battle->launchQueue.size(), 1u);
}

TEST_F(SimulationStepTest, OutsideTheBattleUnderWayArmedObjectsRestButLaunchesFire) {
    MakeWorld();
    // Changes the world mode alone and keeps the phase row of the fixture, so the difference from
    // the full step comes from the mode.
    battle->SetWorldMode(1);
    Step(50);
    for (const char* quiet : {"ied.update", "minefield.contacts", "battery.update", "aircraft.update",
                              "node.replication"}) {
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), quiet), 0) << quiet;
    }
    // The launch queue does not depend on the world mode, so a round already on its way still
    // arrives.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "spotter.cue 31"), 1);
    EXPECT_EQ(battle->projectiles.Size(), 1u);
}

TEST_F(SimulationStepTest, AnIedThatGoesOffIsSpentAndLoggedAndTheNextOneStillRuns) {
    auto* first = new RecordingIed;
    auto* second = new RecordingIed;
    first->goesOff = true;
    Step(50);
    // The event stands between the two updates: the first IED is logged as soon as it goes off. It
    // also leaves the armed list during the walk, and the second must not be skipped when the list
    // closes up.
    const std::vector<std::string> expected = {"ied.update", "event 73 id " + std::to_string(first->Id()) + " at 10050",
                                               "ied.update", "send 10"};
    EXPECT_EQ(gCalls, expected);
    ASSERT_EQ(battle->lists.armedIeds.Size(), 1u);
    EXPECT_EQ(battle->lists.armedIeds[0], second);
    ASSERT_EQ(battle->lists.spentIeds.Size(), 1u);
    EXPECT_EQ(battle->lists.spentIeds[0], first);
}

TEST_F(SimulationStepTest, LaunchesFireWhenDueInQueueOrderWithCuesOnlyForASpotterThatCanMove) {
    auto* spotter = Active(new RecordingTeam("spotter"));
    auto* stuck = Active(new RecordingTeam("stuck"));
    stuck->canMove = false;
    // Queues a launch that differs from the others in kind, due time and spotter. The kind serves
    // as a label that can be read back from the projectile.
    const auto queue = [&](std::int32_t kind, std::uint32_t due, Unit* by) {
        LaunchRecord record;
        record.kind = kind;
        record.dueTime = due;
        record.spotter = by;
        record.firstCue = 5;
        record.secondCue = 6;
        battle->QueueLaunch(record);
    };
    queue(1, 10100, spotter);  // later
    queue(2, 10050, spotter);  // due now
    queue(3, 9000, stuck);     // overdue, spotter cannot move
    queue(4, 10050, nullptr);  // due now, no spotter
    // QueueLaunch fills in the id from the pointer; the test never sets it.
    EXPECT_EQ(battle->launchQueue[0].spotterId, spotter->Id());
    Step(50);
    ASSERT_EQ(battle->launchQueue.size(), 1u);
    EXPECT_EQ(battle->launchQueue[0].kind, 1);
    ASSERT_EQ(battle->projectiles.Size(), 3u);
    // Kinds 2, 3 and 4 fire in the order they were queued. Kind 3 was due long before at 9000 and
    // still comes second, so the queue is not sorted by due time.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(battle->projectiles[i]->ammunition, std::int32_t(i + 2));
    // A spotter that cannot move loses his cues but not his round, which was counted among the
    // three above.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "stuck.cue 5"), 0);
    // Two delays mean one launch: kind 2 gave both cues, and kind 1 is not due before 10100. The
    // delays are drawn at random, so ranges are checked: the first below 750, the second from 4500
    // to below 6000.
    ASSERT_EQ(spotter->cueDelays.size(), 2u);
    EXPECT_GE(spotter->cueDelays[0], 0);
    EXPECT_LT(spotter->cueDelays[0], 750);
    EXPECT_GE(spotter->cueDelays[1], 4500);
    EXPECT_LT(spotter->cueDelays[1], 6000);
}

TEST_F(SimulationStepTest, AUnitDeactivatedByAnotherInItsTickIsNotTicked) {
    auto* first = Active(new RecordingTeam("first"));
    auto* second = Active(new RecordingTeam("second"));
    // first comes earlier in the tick order, so second is taken out before its own turn. The step
    // has to look at a unit's state when its turn comes, not when the pass begins.
    first->deactivateInTick = second;
    Step(50);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "first.tick 50"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "second.tick 50"), 0);
    EXPECT_FALSE(battle->lists.activeOrderTakers.Contains(second));
    EXPECT_TRUE(battle->lists.removedOrderTakers.Contains(second));
}

TEST_F(SimulationStepTest, RetirementTakesOutInactiveUnitsEvenWhenTheyStandInBothLists) {
    auto* kept = Active(new RecordingTeam("kept"));
    auto* cleared = Active(new RecordingTeam("cleared"));
    auto* both = Active(new RecordingTeam("both"));
    // Clears the flag directly and goes round Deactivate, so the unit is still in the active list
    // and the step itself has to retire it.
    cleared->active = false;
    // As a loaded battle may hold it: in the active and the removed list.
    both->active = false;
    battle->lists.removedOrderTakers.Append(both);
    Step(50);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "cleared.deactivate"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "both.deactivate"), 1);
    ASSERT_EQ(battle->lists.activeOrderTakers.Size(), 1u);
    EXPECT_EQ(battle->lists.activeOrderTakers[0], kept);
    // Once in the removed list, whatever the active list held.
    EXPECT_EQ(std::count(battle->lists.removedOrderTakers.begin(), battle->lists.removedOrderTakers.end(), both), 1);
    // This entry was made by hand, so the test takes it out and deletes the team. No list then
    // points at it when TearDown destroys the battle.
    battle->lists.removedOrderTakers.Remove(both);
    delete both;
}

TEST_F(SimulationStepTest, EmptyTeamsDissolveUntilAPassDissolvesNone) {
    auto* empty1 = Active(new RecordingTeam("empty1"));
    auto* full = Active(new RecordingTeam("full"));
    auto* empty2 = Active(new RecordingTeam("empty2"));
    empty1->members.clear();
    empty2->members.clear();
    Step(50);
    // Each dissolution starts the scan again from the first team.
    const std::vector<std::string> dissolves(gCalls.begin(), gCalls.begin() + 5);
    // empty1 and empty2 are asked once each, as a dissolved team is out of the scan. full is asked
    // again after empty2 has gone, and that last scan dissolves nothing, so ticking begins.
    const std::vector<std::string> expected = {"empty1.dissolve", "full.dissolve", "empty2.dissolve",
                                               "full.dissolve", "full.tick 50"};
    EXPECT_EQ(dissolves, expected);
    EXPECT_FALSE(empty1->active);
    EXPECT_FALSE(empty2->active);
    EXPECT_TRUE(full->active);
}

TEST_F(SimulationStepTest, PropsSettleUntilEveryOneHasSettledAndThenCostNothing) {
    auto* slow = new RecordingProp;
    slow->stepsToSettle = 3;
    battle->lists.props.Append(slow, &DeleteRecordingProp);
    for (int i = 0; i < 5; ++i) Step(50);
    // Five steps, three calls: after the third the prop has settled, propsSettling goes false and
    // later steps leave the props alone.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "prop.settle"), 3);
    EXPECT_FALSE(battle->propsSettling);
}

TEST_F(SimulationStepTest, CollapsedBuildingsAndFinishedObjectsLeaveTheirListsAtTheEndOfTheStep) {
    // A finished status icon goes back to its pool; a live one stays.
    auto take = [&](std::uint32_t age) {
        // Built in place in a slot of the pool, not with plain new. A finished icon must go back
        // to that pool and must not be deleted.
        auto* icon = new (battle->statusIconPool->TakeSlot()) StatusIcon();
        // Set back from the step's time of 10050: age 9001 gives a creation time of 1049, and age
        // 2000 gives 8050. The icon's lifetime lies between those two ages.
        icon->createdTime = static_cast<std::int32_t>(10050 - age);
        battle->statusIcons.Append(icon);
        return icon;
    };
    take(9001);
    StatusIcon* live = take(2000);
    auto* burst = new RecordingBurst;
    battle->lists.explosionEffects.Append(burst, &DestroyListed<DebrisBurst>);
    burst->finished = true;
    Step(50);
    ASSERT_EQ(battle->statusIcons.Size(), 1u);
    EXPECT_EQ(battle->statusIcons[0], live);
    EXPECT_GT(live->opacity, 0.0f);
    EXPECT_TRUE(battle->lists.explosionEffects.Empty());
}

TEST_F(SimulationStepTest, BatchesBelow64BytesGoPlainAndLargerOnesCompressed) {
    // Three bytes of time and a u32 count, then 3-byte notes and 2-byte
    // level events (no time stamps under the batch time).
    struct Case {
        int notes;
        int levels;
        std::uint32_t bytes;
        int kind;
    };
    // With 3 + 4 = 7 bytes in front, 18 notes and a level event make 7 + 54 + 2 = 63, and 19 notes
    // make 7 + 57 = 64. One byte apart, they sit on either side of the limit.
    const Case cases[] = {{18, 1, 63, kMsgEvents}, {19, 0, 64, kMsgCompressedEvents}};
    for (const Case& c : cases) {
        sender.kinds.clear();
        sender.payloads.clear();
        for (int i = 0; i < c.notes; ++i) PostEvent(new NoteEvent(10050, static_cast<std::uint16_t>(i)));
        for (int i = 0; i < c.levels; ++i) PostEvent(new LevelEvent(10050, 1));
        MemoryStream expected(256);
        expected.WriteU8(0);
        // The pointer difference is the index of the case: the first step runs at 10050 and the
        // second at 10100. Both fit in 16 bits, so the byte before them is 0.
        expected.WriteU16(10050 + static_cast<std::uint16_t>(50 * (&c - cases)));
        {
            // Limited to this block, so the setting is gone again when the step writes its own
            // batch. Writing the log does not empty it, so the step still finds the events.
            CommonEventTimeScope common(0);
            WriteEventLog(expected);
        }
        // Pins the sizes worked out in the table. If an event grew by a byte, both cases could
        // land on one side of the limit.
        ASSERT_EQ(expected.Size(), c.bytes);
        Step(50);
        ASSERT_EQ(sender.kinds.size(), 1u);
        EXPECT_EQ(sender.kinds[0], c.kind);
        std::vector<std::uint8_t> sent = sender.payloads[0];
        if (c.kind == kMsgCompressedEvents) {
            MemoryStream packed(256);
            packed.Write(sent.data(), static_cast<std::uint32_t>(sent.size()));
            packed.Seek(0, 0);
            MemoryStream unpacked(256);
            ASSERT_TRUE(unpacked.ReadCompressed(packed));
            sent = Bytes(unpacked);
        }
        EXPECT_EQ(sent, Bytes(expected)) << c.bytes;
        EXPECT_EQ(gEventLog.Size(), 0u) << "the log is cleared after the send";
    }
}

TEST_F(SimulationStepTest, TheLogIsClearedEvenWhenTheSendFails) {
    sender.answer = false;
    PostEvent(new NoteEvent(10050, 1));
    Step(50);
    EXPECT_EQ(sender.kinds.size(), 1u);
    // A failed batch is dropped and not kept for the next step, and the single send above shows
    // that it is not tried again within this one.
    EXPECT_EQ(gEventLog.Size(), 0u);
}

TEST_F(SimulationStepTest, AJoinerAndAComputedTurnSendNothing) {
    struct Case {
        bool networkHost;
        std::int32_t playMode;
    };
    // Each case breaks one of the two conditions for sending: the first is network play without
    // being the host, the second is the host flag in another play mode.
    for (const Case c : {Case{false, PhasePlayMode::kNetwork}, Case{true, PhasePlayMode::kTurns}}) {
        host.networkHost = c.networkHost;
        host.playMode = c.playMode;
        // FindPhaseRow answers below zero when there is no such row. The row with world mode 1 is
        // then taken in its place.
        battle->SetPhaseRow(FindPhaseRow(true, 2, 0) >= 0 ? FindPhaseRow(true, 2, 0) : FindPhaseRow(true, 1, 0));
        ASSERT_TRUE(Battle::RecordsEvents());
        PostEvent(new NoteEvent(10050, 1));
        Step(50);
        EXPECT_TRUE(sender.kinds.empty());
        EXPECT_EQ(gEventLog.Size(), 1u) << "a computed turn keeps its events";
        // Without this the second pass would find two events where it expects one.
        ClearEventLog();
    }
}

TEST_F(SimulationStepTest, DeletingTheBattleEmptiesTheEventLogThroughTheInstalledClearer) {
    PostEvent(new NoteEvent(10050, 1));
    battle.reset();
    EXPECT_EQ(gEventLog.Size(), 0u);
}

// ---- two runs of one battle ----

// A team whose tick draws from the generator and posts what it drew.
struct DrawingTeam : Team {
    // Without soldiers, it stays in play and can spot for the launches.
    bool DissolveIfEmpty() override { return false; }
    bool CanMove(bool) override { return true; }
    void Tick(std::uint32_t ms) override {
        // Returns before drawing, so the number of draws depends on the recorded steps alone and a
        // 0 ms step leaves the generator where it was.
        if (ms == 0 || !Battle::RecordsEvents()) return;
        const int draw = RandomDraw();
        PostEvent(new NoteEvent(GameTimeNow(), static_cast<std::uint16_t>(draw)));
        // About one draw in seven also queues a launch. A draw of 707 is 7 * 101, so it queues
        // kind 707 % 50 = 7, due 707 % 400 = 307 ms later.
        if (draw % 7 != 0) return;
        LaunchRecord record;
        record.kind = draw % 50;
        record.dueTime = GameTimeNow() + static_cast<std::uint32_t>(draw % 400);
        record.velocity = Vector3(10.0f, 0.0f, 40.0f);
        record.spotter = this;
        record.firstCue = 1;
        record.secondCue = 2;
        gBattle->QueueLaunch(record);
    }
    void PlayVoiceCue(std::int32_t cue, std::int32_t delayMs) override {
        // The parity of the delay goes into the event. A random delay that came out differently
        // would thus change the bytes written, even if the cue itself were the same.
        PostEvent(new LevelEvent(GameTimeNow(), static_cast<std::uint8_t>(cue + (delayMs % 2))));
    }
};

// A computed minute of a small battle from the seed: the event list written.
std::vector<std::uint8_t> ComputeMinute(std::uint32_t seed) {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    host.playMode = PhasePlayMode::kTurns;
    ClearIdRegistries();
    ClearEventLog();
    std::vector<std::uint8_t> bytes;
    {
        // Lives in an inner block, so it is destroyed before the registries are cleared and while
        // the host, clock and environment still stand.
        Battle battle(Battle::kNewGamePhase);
        battle.SetPhaseRow(FindPhaseRow(true, 2, 0) >= 0 ? FindPhaseRow(true, 2, 0) : FindPhaseRow(true, 1, 0));
        // Seeded after the battle is built, so draws made while building it cannot shift the
        // sequence.
        SeedRandom(seed);
        environment.SetGameTime(1);
        environment.SetClockRunning(true);
        for (int i = 0; i < 3; ++i) (new DrawingTeam)->SetActive(true);
        // The first step is 0 ms, then 1200 steps of 50 ms make 60000 ms, one minute.
        for (int step = 0; step < 1201; ++step) {
            clock.Advance(step == 0 ? 0 : 50);
            environment.AdvanceFrameClock();
            battle.SimulationStep(step == 0 ? 0 : 50);
        }
        MemoryStream out(65536);
        WriteEventLog(out);
        bytes = Bytes(out);
        ClearEventLog();
    }
    ClearIdRegistries();
    return bytes;
}

// Many rounds flying through a battle of sized soldiers and vehicles: the
// step's broad phase finds the contacts of testing every pair, in its order.
TEST_F(SimulationStepTest, RoundsAmongSizedSoldiersAndVehiclesMeetWhatTheTestOfEveryPairMeets) {
    // Plays the same seeded battle with the contact grid off or on and returns the contacts in the
    // order they happened.
    const auto minute = [this](bool grid) {
        UseContactGrid(grid);
        gContacts.clear();
        // The old battle goes before the registries are cleared and the new one is built. Ids then
        // start over, and they must, because they are part of the contact strings that are
        // compared.
        battle.reset();
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(FindPhaseRow(false, 2, 0));
        SeedRandom(808);
        const auto uniform = [](float lo, float hi) { return lo + (hi - lo) * RandomUniform(); };
        for (int i = 0; i < 300; ++i) {
            Soldier* soldier = Active(new SizedSoldier);
            soldier->position = Vector3(uniform(0.0f, 500.0f), uniform(0.0f, 500.0f), 0.0f);
            soldier->bounds.radius = 4.0f;  // a round meets him within 4 m of its path
            soldier->boundsOffset = Vector3(0.0f, 0.0f, 0.9f);
            // Position, radius and offset are set directly, so the bounds have to be brought up to
            // date before the step uses them.
            soldier->UpdateBounds();
        }
        for (int i = 0; i < 30; ++i) {
            auto* vehicle = new SizedVehicle;
            vehicle->position = Vector3(uniform(0.0f, 500.0f), uniform(0.0f, 500.0f), 1.2f);
            vehicle->bounds.radius = 3.5f;
            vehicle->UpdateBounds();
            battle->AddVehicle(vehicle);
        }
        for (int step = 0; step < 40; ++step) {
            for (int n = 0; n < 6; ++n) {
                const Vector3 from(uniform(0.0f, 500.0f), uniform(0.0f, 500.0f), 1.0f);
                const float heading = uniform(0.0f, 6.2831855f);
                const Vector3 velocity(300.0f * std::cos(heading), 300.0f * std::sin(heading), 0.0f);
                Projectile* round = battle->LaunchProjectile(0, from, velocity, 0.01f, 0.0f, nullptr, false);
                // At 300 m/s a round covers 15 m in a 50 ms step. Half of that is 7.5, so a radius
                // of 8 takes in the whole path.
                round->bounds.radius = 8.0f;  // a sphere over the round's last 15 m
            }
            Step(50);
        }
        // The grid is a global switch, so it is left on for whatever test runs next.
        UseContactGrid(true);
        return gContacts;
    };
    const std::vector<std::string> everyPair = minute(false);
    const std::vector<std::string> throughGrid = minute(true);
    // Guards the comparison below, which two empty lists would also pass.
    EXPECT_GT(everyPair.size(), 400u) << "rounds met many soldiers and vehicles";
    EXPECT_EQ(throughGrid, everyPair);
}

// What the renderer is (the soldiers' draw filter reads the graphics vendor
// word) never reaches a computed turn.
TEST(SimulationStepRuns, TheGraphicsVendorWordChangesNoEvent) {
    const std::int32_t vendor = gGlVendor;
    gGlVendor = 0;
    const std::vector<std::uint8_t> other = ComputeMinute(4242);
    gGlVendor = 1;
    const std::vector<std::uint8_t> nvidia = ComputeMinute(4242);
    // Put back as it was found, since the vendor word is a global that other code reads.
    gGlVendor = vendor;
    EXPECT_EQ(other, nvidia);
    // These tests have no fixture, so they reset the generator and gBattle themselves.
    ResetRandom();
    gBattle = nullptr;
}

TEST(SimulationStepRuns, TwoRunsWithTheSameSeedWriteTheSameEventsByteForByte) {
    const std::vector<std::uint8_t> first = ComputeMinute(4242);
    const std::vector<std::uint8_t> second = ComputeMinute(4242);
    // Three teams in 1200 steps at no less than 5 bytes an event make 18000 bytes, so equal but
    // nearly empty runs cannot pass.
    EXPECT_GT(first.size(), 3u * 1200u * 5u) << "every team posted in every step";
    EXPECT_EQ(first, second);
    // Without this check, a step that ignored the generator would also give two equal runs.
    EXPECT_NE(ComputeMinute(4243), first) << "the events depend on the draws";
    ResetRandom();
    gBattle = nullptr;
}

}  // namespace
