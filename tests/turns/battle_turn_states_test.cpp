// The state events that frame a turn: a turn's range and what beginning it
// records, the initial states at its start, the final states at its end
// (with the unit parts that changed since they were last posted), and the
// other player's states when a turn file is loaded, each kind in its order
// and at its time, as the posting functions report them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "combat/ProjectileLaunch.h"
#include "combat/RubblePile.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TestEvents.h"
#include "support/TurnTestWorld.h"
#include "support/TestWeapon.h"
#include "turns/BattleTurnStates.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"

namespace {

using namespace turn_test;

// The posted kinds as "type id@time", and the loads the vehicles recorded,
// in one sequence.
struct RecordingProbe : EventPostingProbe {
    // Appends to gWorldCalls, the list the test vehicle also writes its marks to, so a post, a
    // vehicle's write and a load can be checked against each other for order and not just for
    // presence.
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t time) override {
        gWorldCalls.push_back(std::to_string(type) + " " + std::to_string(objectId) + "@" + std::to_string(time));
    }
    // Bytes are kept apart from gWorldCalls and carry no object id. A test finds a block by its
    // place in the sequence, so a kind that starts or stops reporting bytes shifts the indexes
    // used below.
    void PostedBytes(std::int32_t type, const std::vector<std::uint8_t>& bytes) override {
        blocks.push_back({type, bytes});
    }
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> blocks;
};

// The row that computes turn files: action, so the gate is open.
constexpr std::int32_t kActionRow = Battle::kTurnFileComputePhase;
// A turn-file orders row: the gate is closed.
constexpr std::int32_t kOrdersRow = Battle::kTurnFileSide0Phase;

struct TurnStatesTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    RecordingProbe probe;
    TestWeapon rifle;
    Weapon pistol, launcher, broken;
    std::unique_ptr<Battle> battle;
    StateSoldier *gunner = nullptr, *fallen = nullptr;
    StateTeam* team = nullptr;
    StateSquad* squad = nullptr;
    StateVehicle* vehicle = nullptr;

    // The play mode and the phase row are set before the units come into play, and the assertion
    // stops the test if that leaves the gate closed, since the expected posts depend on it.
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        ClearEventLog();
        UseEmptyRecordDoubles();
        InstallStateHooks();
        SetEventPostingProbe(&probe);
        host.playMode = PhasePlayMode::kTurnFiles;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        battle->SetPhaseRow(kActionRow);
        ASSERT_TRUE(Battle::RecordsEvents());
        broken.destroyed = true;
        gunner = Active(new StateSoldier);
        gunner->weapons[0] = &rifle;
        // The destroyed gun and the launcher fill slots without getting an item event of their
        // own. They appear in the slot bytes of event 86, while Items expects an 85 for the rifle
        // alone.
        gunner->weapons[1] = &broken;
        gunner->weapons[2] = &launcher;
        gunner->state = 17;
        fallen = Active(new StateSoldier);
        fallen->weapons[0] = &pistol;
        // Brought into play and then taken out, so the fallen soldier still exists and still has a
        // weapon. The tests expect his items to be posted but no 22 for him.
        fallen->SetActive(false);
        squad = Active(new StateSquad);
        team = Active(new StateTeam);
        vehicle = new StateVehicle;
        battle->AddVehicle(vehicle);
        // Cleared last, because creating and activating the units may itself be recorded.
        // probe.blocks is not cleared here, so an index from its front counts from the start of
        // the set-up.
        gWorldCalls.clear();
        // The set-up's own events (the units coming into play, the fallen
        // soldier leaving it: an action row).
        ClearEventLog();
    }
    void TearDown() override {
        // The battle goes first, while the probe, the record doubles and the registries are still
        // in place for whatever its destruction calls. The log is cleared after it for the same
        // reason.
        battle.reset();
        ClearEventLog();
        ForgetTestEventKinds();
        // The probe is a member of the fixture, so the posting code must drop its pointer before
        // the fixture is destroyed.
        SetEventPostingProbe(nullptr);
        UseProgramRecords();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }
    // Hands the same pointer back, so that a unit can be created, activated and stored in one
    // expression.
    template <class T>
    T* Active(T* object) {
        object->SetActive(true);
        return object;
    }
    // Must give exactly the text RecordingProbe::Posted builds, as the tests compare whole
    // strings: type 45 for object 7 at 60000 is "45 7@60000".
    static std::string Ev(std::int32_t type, std::int32_t id, std::uint32_t time) {
        return std::to_string(type) + " " + std::to_string(id) + "@" + std::to_string(time);
    }
    std::string Loads() const { return "loads " + std::to_string(vehicle->Id()); }
    // The items of a soldier with the rifle, the broken gun and the launcher
    // or with the pistol alone, at now.
    std::vector<std::string> Items(const StateSoldier* soldier, std::uint32_t now) const {
        // The weapon slots are stamped one millisecond before the other items, except on a whole
        // minute. At 59999 the 86 is expected at 59998 with the 84 and 85 at 59999; at 60000 all
        // three carry 60000.
        const std::uint32_t slots = now % 60000 != 0 ? now - 1 : now;
        std::vector<std::string> items = {Ev(86, soldier->Id(), slots), Ev(84, soldier->Id(), now)};
        // A soldier other than the gunner is taken to hold the pistol, so this helper fits the two
        // soldiers of the fixture and no others.
        items.push_back(Ev(85, soldier == gunner ? rifle.Id() : pistol.Id(), now));
        return items;
    }
    void Append(std::vector<std::string>& to, const std::vector<std::string>& more) const {
        to.insert(to.end(), more.begin(), more.end());
    }
};

TEST_F(TurnStatesTest, ATurnEndsAtTheNextWholeMinuteAfterItsStart) {
    // The end lies strictly after the start, so a turn that starts on a whole minute lasts the
    // full minute: 60000 gives 120000, not 60000. The last start is the highest multiple of 60000
    // that fits in 32 bits; its end wraps around to 12704, and the expected value is computed with
    // the same unsigned wrap.
    const struct {
        std::uint32_t start, end;
    } cases[] = {{1, 60000}, {59999, 60000}, {60000, 120000}, {60001, 120000}, {4294920000u, 4294920000u + 60000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(TurnEndAfter(c.start), c.end);
        environment.SetGameTime(c.start);
        // A value other than zero, so that the check below proves BeginTurn resets the cursor and
        // did not just find it at zero.
        battle->replayCursor = 777;
        battle->BeginTurn();
        EXPECT_EQ(battle->turnStart, c.start);
        EXPECT_EQ(battle->turnEnd, c.end);
        EXPECT_EQ(battle->replayCursor, 0u);
        // BeginTurn writes a snapshot in each round. Emptying the stream here gives the next case
        // the same empty start as the first.
        battle->snapshotStream.Seek(0, 0);
        battle->snapshotStream.Truncate();
    }
}

// The snapshot has bytes and yet stands at position 0, so BeginTurn rewinds it for its reader. The
// vehicle's marks are cleared after it is written, which makes the snapshot the base that later
// changes are measured from.
TEST_F(TurnStatesTest, BeginningATurnWritesTheSnapshotThenTheInitialStates) {
    environment.SetGameTime(60000);
    battle->BeginTurn();
    EXPECT_GT(battle->snapshotStream.Size(), 0u);
    EXPECT_EQ(battle->snapshotStream.Position(), 0u);
    ASSERT_GE(gWorldCalls.size(), 2u);
    EXPECT_EQ(gWorldCalls[0], "write vehicle " + std::to_string(vehicle->Id()));
    EXPECT_EQ(gWorldCalls[1], "clear marks " + std::to_string(vehicle->Id()));
    EXPECT_EQ(gWorldCalls[2], Ev(45, vehicle->Id(), 60000));
}

TEST_F(TurnStatesTest, InitialStatesAreTheWorldsInFlightObjectsThenVehiclesThenSoldiers) {
    // A projectile, a charge, a minefield and a rubble pile.
    ProjectileLaunch shot;
    shot.origin = Vector3(10.0f, 10.0f, 1.5f);
    shot.targetPoint = shot.aimPoint = Vector3(110.0f, 10.0f, 1.5f);
    shot.weapon = &rifle;
    rifle.speed = 850.0f;
    const std::int32_t projectile = battle->SpawnProjectile(shot)->Id();
    const std::int32_t charge =
        battle->PlaceCharge(9, nullptr, Vector3(5.0f, 5.0f, 2.0f), Vector3(0.0f, 0.0f, 1.0f))->Id();
    // The minefield is not handed to the battle, unlike the other three objects. Its expected 78
    // shows that creating it is enough for it to be found and posted.
    const std::int32_t minefield = (new Minefield)->Id();
    const std::int32_t rubble = battle->AddRubble(Vector3(1.0f, 2.0f, 3.0f), false, nullptr, nullptr)->Id();
    // Spawning and placing the objects may post events of their own; the comparison below must
    // start with the first initial state.
    gWorldCalls.clear();

    // One millisecond short of a whole minute, so the back-dating of the weapon slots shows: they
    // are expected at 59998 and all else at 59999.
    environment.SetGameTime(59999);
    battle->RecordInitialStates();
    std::vector<std::string> expected = {Ev(51, projectile, 59999), Ev(55, charge, 59999), Ev(78, minefield, 59999),
                                         Ev(71, rubble, 59999), Ev(45, vehicle->Id(), 59999), Loads()};
    // The 22 follows the gunner's items and has no counterpart for the fallen soldier, who is out
    // of play. The soldiers come in the order of their creation.
    Append(expected, Items(gunner, 59999));
    expected.push_back(Ev(22, gunner->Id(), 59999));
    Append(expected, Items(fallen, 59999));
    EXPECT_EQ(gWorldCalls, expected);
}

TEST_F(TurnStatesTest, WithoutObjectsInFlightOnlyVehiclesAndSoldiersPostAndAWholeMinuteIsNotBackDated) {
    environment.SetGameTime(60000);
    battle->RecordInitialStates();
    std::vector<std::string> expected = {Ev(45, vehicle->Id(), 60000), Loads()};
    Append(expected, Items(gunner, 60000));
    expected.push_back(Ev(22, gunner->Id(), 60000));
    Append(expected, Items(fallen, 60000));
    EXPECT_EQ(gWorldCalls, expected);
    // The action and the weapon slots carry their values.
    ASSERT_GE(probe.blocks.size(), 2u);
    // Each slot is two bytes, low byte first, so the literal holds only while the weapon ids stay
    // below 256. The destroyed gun keeps its place between the other two. Block 0 is the gunner's,
    // as his 86 is the first post here that carries bytes.
    const std::vector<std::uint8_t> slots = {static_cast<std::uint8_t>(rifle.Id()), 0,
                                             static_cast<std::uint8_t>(broken.Id()), 0,
                                             static_cast<std::uint8_t>(launcher.Id()), 0};
    EXPECT_EQ(probe.blocks[0], std::make_pair(86, slots));
}

TEST_F(TurnStatesTest, WithTheGateClosedOnlyTheVehiclesAskForThemselves) {
    battle->SetPhaseRow(kOrdersRow);
    ASSERT_FALSE(Battle::RecordsEvents());
    environment.SetGameTime(60000);
    battle->RecordInitialStates();
    // BeginTurn is not called in this test, so the turn end that RecordUnitStates moves the clock
    // to has to be set by hand.
    battle->turnEnd = 120000;
    RecordUnitStates(*battle);
    // Both recording calls together leave a single load and no post at all.
    EXPECT_EQ(gWorldCalls, (std::vector<std::string>{Loads()}));
    EXPECT_EQ(environment.GameTime(), 120000u) << "the clock is at the turn end either way";
}

TEST_F(TurnStatesTest, FinalStatesAreStampedWithTheTurnEndAndTheLogIsSortedAfterThem) {
    RegisterTestEventKinds();
    // Posted out of order during the turn.
    PostEvent(new NoteEvent(90000, 2));
    PostEvent(new NoteEvent(70000, 1));
    environment.SetGameTime(60000);
    // Starting at 60000 sets the turn end to 120000, the stamp expected on each final state. It
    // also clears the marks, so the changes made next count as new.
    battle->BeginTurn();
    // Changed after the snapshot and never posted: the team's morale and
    // the squad's pause. The squad's morale changed and was posted.
    team->morale = 3;
    squad->pause = 4000;
    squad->morale = 2;
    // Marks part 2 of the squad, its morale, as already posted. The expected list therefore has
    // the squad's 6 for the pause but no 2 for the squad, while the team's unposted morale gives a
    // 2.
    squad->NotePostedPart(2);
    gWorldCalls.clear();
    probe.blocks.clear();
    // Fifty milliseconds before the turn end, so a state stamped with the running clock would show
    // 119950 and fail.
    environment.SetGameTime(119950);

    RecordUnitStates(*battle);
    const std::uint32_t end = 120000;
    EXPECT_EQ(environment.GameTime(), end);
    const std::int32_t g = gunner->Id();
    std::vector<std::string> expected = {Ev(17, g, end), Ev(22, g, end), Ev(90, g, end), Ev(86, g, end),
                                         Ev(14, g, end)};
    Append(expected, Items(gunner, end));
    // Out of play, the fallen soldier gets the 14 and his items, but not the 17, 22 and 90 that
    // the gunner gets. The gunner also has two 86 events, one ahead of his 14 and one among his
    // items.
    expected.push_back(Ev(14, fallen->Id(), end));
    Append(expected, Items(fallen, end));
    Append(expected, {Ev(11, team->Id(), end), Ev(12, team->Id(), end), Ev(93, team->Id(), end)});
    Append(expected, {Ev(2, team->Id(), end), Ev(6, squad->Id(), end)});
    // The vehicle's write mark is spliced in two places from the back, which gives 35, write, 47,
    // load. Anything added behind the load would move the splice to the wrong place.
    Append(expected, {Ev(35, vehicle->Id(), end), Ev(47, vehicle->Id(), end), Loads()});
    // The vehicle's snapshot is written into the event's stream.
    expected.insert(expected.end() - 2, "write vehicle " + std::to_string(vehicle->Id()));
    EXPECT_EQ(gWorldCalls, expected);
    std::vector<std::uint8_t> snapshot = {static_cast<std::uint8_t>(vehicle->Id()), 0, kVehicle, 0, 0, 0, 0, 1};
    EXPECT_EQ(probe.blocks.back(), std::make_pair(47, snapshot));
    // Counted from the back, because the soldiers' blocks come earlier and their number does not
    // matter here: the vehicle's 47 is last, the squad's 6 before it and the team's 2 before that.
    // The pause of 4000 is 0x0FA0, stored low byte first as a0 0f 00 00.
    EXPECT_EQ(probe.blocks[probe.blocks.size() - 3], std::make_pair(2, std::vector<std::uint8_t>{3}));
    EXPECT_EQ(probe.blocks[probe.blocks.size() - 2], std::make_pair(6, std::vector<std::uint8_t>{0xa0, 0x0f, 0, 0}));

    // Just the two notes are in the log: in this test the states reach the probe without adding to
    // it.
    ASSERT_EQ(gEventLog.Size(), 2u);
    EXPECT_EQ(gEventLog[0]->time, 70000u);
    EXPECT_EQ(gEventLog[1]->time, 90000u);

    // Posted once, a part is not posted again at the next turn end.
    gWorldCalls.clear();
    // The end is moved on without BeginTurn, so no new snapshot is taken and the marks left by the
    // first RecordUnitStates still stand.
    battle->turnEnd = 180000;
    RecordUnitStates(*battle);
    for (const std::string& call : gWorldCalls) {
        // rfind with position 0 tests for a prefix. The space after the digit matters: without it
        // "22 ..." would match as type 2.
        EXPECT_NE(call.rfind("2 ", 0), 0u) << call;
        EXPECT_NE(call.rfind("6 ", 0), 0u) << call;
    }
}

TEST_F(TurnStatesTest, OpponentStatesAreLoggedForTheOtherSideAfterTheLastEventWhateverTheGate) {
    battle->SetPhaseRow(kOrdersRow);
    ASSERT_FALSE(Battle::RecordsEvents());
    host.localSide = 0;
    // The other side's objects, and a removed squad of it.
    StateSquad* theirSquad = Active(new StateSquad);
    theirSquad->identity.side = 1;
    theirSquad->value = 61;
    StateSquad* theirLostSquad = Active(new StateSquad);
    theirLostSquad->identity.side = 1;
    // A squad out of play is still expected to be logged, in its place behind the first squad, so
    // the other player's losses are covered too.
    theirLostSquad->SetActive(false);
    StateTeam* theirTeam = Active(new StateTeam);
    theirTeam->identity.side = 1;
    StateSoldier* theirSoldier = Active(new StateSoldier);
    theirSoldier->side = 1;
    StateVehicle* theirVehicle = new StateVehicle;
    theirVehicle->identity.side = 1;
    battle->AddVehicle(theirVehicle);
    // The expected order goes by kind: squads, teams, soldiers, vehicles. The fixture's own units
    // are missing from it, as they are not on the other side.
    const std::vector<std::string> kinds = {"8 " + std::to_string(theirSquad->Id()),
                                            "8 " + std::to_string(theirLostSquad->Id()),
                                            "13 " + std::to_string(theirTeam->Id()),
                                            "28 " + std::to_string(theirSoldier->Id()),
                                            "47 " + std::to_string(theirVehicle->Id())};
    RegisterTestEventKinds();
    // The stamp is the time of the last logged event itself, 45000 and not 45001. With nothing
    // logged it is 1 and not 0.
    const struct {
        const char* name;
        bool logged;
        std::uint32_t stamp;
    } cases[] = {{"an empty log", false, 1}, {"a log ending at 45,000 ms", true, 45000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEventLog();
        if (c.logged) PostEvent(new NoteEvent(45000, 1));
        // Differs from both stamps, so a state stamped with the unchanged clock would fail, and
        // the check below can tell that the clock was restored.
        environment.SetGameTime(7000);
        gWorldCalls.clear();
        probe.blocks.clear();
        battle->RecordOpponentStates();
        std::vector<std::string> expected;
        for (const std::string& kind : kinds) expected.push_back(kind + "@" + std::to_string(c.stamp));
        // The vehicle writes its snapshot before its 47 is posted, so the mark goes in front of
        // the last entry.
        expected.insert(expected.end() - 1, "write vehicle " + std::to_string(theirVehicle->Id()));
        EXPECT_EQ(gWorldCalls, expected);
        EXPECT_EQ(environment.GameTime(), 7000u) << "the clock is put back";
        // Each of the five posts carries bytes, so block 0 belongs to the first squad. Its value
        // 61 takes the four bytes after the kind, low byte first.
        ASSERT_EQ(probe.blocks.size(), kinds.size());
        EXPECT_EQ(probe.blocks[0].second,
                  (std::vector<std::uint8_t>{static_cast<std::uint8_t>(theirSquad->Id()), 0, kSquad, 61, 0, 0, 0, 1}));
    }
}

}  // namespace
