// A team's spotting pass on a small map (256 m of open ground, a ridge
// where asked) with draws chosen by seed: what the team sights, suspects
// and remembers, which objects are tested in each kind of pass, and how
// riders follow their vehicles.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/Combatant.h"
#include "battle/IdRegistry.h"
#include "battle/SpotterRecord.h"
#include "battle/SpottingModel.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/SeedForDraw.h"
#include "turns/EventPosting.h"
#include "turns/MissionParameters.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// The clock reading during each pass. Contacts made by a pass are expected to carry this time,
// while memories planted by hand mostly use small times such as 5 or 10, so that a fresh one and
// an old one can't be confused.
constexpr std::uint32_t kNow = 90000;
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.14159265f;
// Twenty metres in from the edge at x = 0, so a spotter facing east has open ground ahead of him
// and still leaves room at x below 20 for objects behind his back.
const Vector3 kTeam{20.0f, 128.0f, 0.0f};

class TeamSpottingTest : public ::testing::Test {
protected:
    // The order matters: the battle exists before its clock is set, and the map is built and
    // attached before the sight cache is reset.
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        BuildTerrainMoveCosts();
        battle = std::make_unique<Battle>(1);
        environment.SetGameTime(kNow);  // a new battle starts its clock at 1
        map = std::make_unique<BattleMap>(16, 16, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        battle->map = map.get();
        battle->ResetLosCache();
        // World mode 2 lets a team look at the other side. In mode 1 a team of side 0 gets
        // candidates from its own side alone, and no enemy in these tests could be sighted.
        battle->SetWorldMode(2);
        // At skill 3 a sighting is kept with the full chance, so the draw alone decides. Tests
        // about lower skill set their own level; the host is built anew for each test.
        host.skillLevel = 3;
        // The mission parameters are global and outlive the fixture, so the weather is set here
        // and put back in TearDown after a test that changes it.
        gMissionParameters.weather = 0;
    }
    void TearDown() override {
        // The battle and the global hold plain pointers to a map the fixture owns. Both are cut
        // and the battle destroyed before the map is freed, so neither is left pointing at a dead
        // map.
        battle->map = nullptr;
        battle.reset();
        gBattleMap = nullptr;
        map.reset();
        gMissionParameters.weather = 0;
        ResetRandom();
        ClearIdRegistries();
    }

    // A ridge of the height across the map along x = 60 .. 61.
    void RaiseRidge(float h) {
        for (std::int32_t y = 0; y < map->samplesY; ++y) {
            map->grid.Set(60, y, h);
            map->grid.Set(61, y, h);
        }
        // The heights have just changed under the sight cache. Without the reset, a line worked
        // out over flat ground could still be used after the ridge stands.
        battle->ResetLosCache();
    }
    Soldier* AddSoldier(std::int32_t side, const Vector3& at) {
        Soldier* soldier = AddActiveSoldier(side, at);
        soldier->heightClass = 2;
        // Of the middle experience, whose signature factor is 1: standing
        // still on open ground he is seen at 600 m.
        soldier->experience = 2;
        return soldier;
    }
    Vehicle* AddVehicle(std::int32_t side, const Vector3& at) { return AddBattleVehicle(*battle, side, at); }
    // A soldier inside the vehicle (a crewman holds a crew position).
    // A rider in a position of the vehicle: hidden inside it, or with his
    // figure showing (standing in a hatch).
    Soldier* Board(Vehicle* vehicle, bool hidden) {
        // The rider takes the vehicle's position at the moment of boarding, and the link is made
        // from both ends: his vehicle pointer and the position's occupant. A test that moves the
        // vehicle afterwards moves the rider by hand as well.
        Soldier* soldier = AddSoldier(vehicle->identity.side, vehicle->position);
        soldier->vehicle = vehicle;
        vehicle->positions.emplace_back();
        vehicle->positions.back().occupant = soldier;
        vehicle->positions.back().lastPose = hidden ? 0 : 24;
        return soldier;
    }
    // A spotter of side 0 at rest at the point, standing, facing the
    // heading with 180 degrees of view.
    static SpotterRecord Spotter(const Vector3& at, float heading) {
        SpotterRecord s;
        s.side = 0;
        s.position = at;
        s.heading = heading;
        // Half the angle, measured to each side of the heading: a spotter facing east sees from
        // due north round to due south, and nothing west of himself.
        s.halfViewAngle = kHalfPi;
        s.movementMode = 3;
        return s;
    }
    // The team's two spotters, both facing east unless asked.
    std::vector<SpotterRecord> Spotters(float heading = 0.0f) {
        return {Spotter(kTeam, heading), Spotter(Vector3{kTeam.x, kTeam.y + 3.0f, 0.0f}, heading)};
    }
    // Seeds straight before the update, so the first draw of the pass is the one the seed was
    // picked for. The spotters come by value: what the pass changes in them is lost to the caller,
    // and a test that checks them calls the update itself. Results stay in the fixture's two
    // stores and carry over to the next pass unless cleared.
    void Pass(std::vector<SpotterRecord> spotters, bool incremental, std::uint32_t seed) {
        SeedRandom(seed);
        battle->UpdateTeamSpotting(spotters, incremental, sighted, contacts);
    }

    // Declared ahead of the environment, so it is built before it and destroyed after it.
    OsFakeBackend fake;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<BattleMap> map;
    // Both input and output of a pass: what is in here beforehand counts as seen before, which
    // changes the range, the call-out and what happens to an object that is lost.
    SightedSet sighted;
    KnownContactsMap contacts;
};

TEST_F(TeamSpottingTest, AnObjectOnTheTeamsOwnLocationIsAlwaysSightedWithoutADraw) {
    // No daylight, and further down both spotters face west, away from the enemy. Either would
    // tell against an ordinary sighting, so a sighting here must come from the shared location.
    battle->daylightLevel = 0.0f;
    Soldier* enemy = AddSoldier(1, Vector3{kTeam.x + 0.4f, kTeam.y + 0.4f, 0.0f});
    ASSERT_EQ(enemy->GetLocation(), map->LocationAt(kTeam));
    for (std::uint32_t seed : {1u, 77u, 4242u}) {
        sighted.clear();
        SeedRandom(seed);
        const std::uint32_t before = RandomState();
        std::vector<SpotterRecord> facingAway = Spotters(kPi);
        battle->UpdateTeamSpotting(facingAway, false, sighted, contacts);
        EXPECT_TRUE(sighted.contains(enemy));
        // An unchanged generator state proves that no draw was taken, which the result alone could
        // not show.
        EXPECT_EQ(RandomState(), before);
        // The level mirrors the stores: 2 for an object in sight, 1 for one held in the contacts,
        // 0 for one in neither.
        EXPECT_EQ(enemy->spottedLevel, 2);
    }
}

TEST_F(TeamSpottingTest, AnObjectBehindEverySpotterIsNeverSightedAndALostOnePassesIntoTheContacts) {
    // From the first spotter at (20, 128) this man lies about 152 degrees off the heading, well
    // past the 90 degrees of view to each side. The other man is behind as well.
    Soldier* lost = AddSoldier(1, Vector3{5.0f, 120.0f, 0.0f});
    Soldier* unseen = AddSoldier(1, Vector3{8.0f, 140.0f, 0.0f});
    // Put in by hand to stand for a sighting of an earlier pass. That is the sole difference
    // between the two men, and the reason why one leaves a memory and the other nothing.
    sighted.insert(lost);
    // A draw this close to zero would pass almost any chance above zero, so a miss is due to the
    // view angle and not to luck.
    Pass(Spotters(), false, SeedWithFirstDraw(0.0f, 0.001f));
    EXPECT_TRUE(sighted.empty());
    const ContactMemory* memory = contacts.find(lost);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->time, kNow);
    EXPECT_FLOAT_EQ(memory->position.x, 5.0f);
    EXPECT_EQ(lost->spottedLevel, 1);
    EXPECT_FALSE(contacts.contains(unseen));
    EXPECT_EQ(unseen->spottedLevel, 0);
}

TEST_F(TeamSpottingTest, NothingIsSightedAtTheVisibilityRangeOrFiveInAHundredPastItWhenSeenBefore) {
    gMissionParameters.weather = 12;  // 200 m
    ASSERT_FLOAT_EQ(gMissionParameters.VisibilityRange(), 200.0f);
    // Just past the limit of 200 m for an object not seen before. The one below stands just past
    // 210 m, which is 200 m plus five in a hundred, the reach for an object already in sight.
    Soldier* fresh = AddSoldier(1, Vector3{kTeam.x + 200.5f, kTeam.y, 0.0f});
    Soldier* seen = AddSoldier(1, Vector3{kTeam.x + 210.5f, kTeam.y - 5.0f, 0.0f});
    for (std::uint32_t seed : {1u, 2u, 3u, SeedWithFirstDraw(0.0f, 0.0001f)}) {
        sighted.clear();
        // Put back in each round, since the pass before has dropped him; otherwise later seeds
        // would test him as a fresh object against the shorter range.
        sighted.insert(seen);
        Pass(Spotters(), false, seed);
        EXPECT_FALSE(sighted.contains(fresh));
        EXPECT_FALSE(sighted.contains(seen));
    }
}

TEST_F(TeamSpottingTest, AtLowSkillLevelsASightingIsKeptOnlyWithTheSkillsShare) {
    // One spotter; the enemy stands where the chance at full view is
    // about one half.
    const float distance = 37.1f;
    Soldier* enemy = AddSoldier(1, Vector3{kTeam.x + distance, kTeam.y, 0.0f});
    const SpotterRecord spotter = Spotter(kTeam, 0.0f);
    SpottingTarget target;
    target.distance = distance;
    // Taken from the spotting model itself, so the draw windows below follow the model. The check
    // after it guards the choice of distance: the expected figures in the table hold only for a
    // chance near one half.
    const float p = SpottingChance(spotter, target, 600.0f, 1.0f, 1.0f, 20000.0f, 0.0f, 1.0f);
    ASSERT_NEAR(p, 0.5f, 0.01f);
    struct Case {
        std::int32_t skill;
        float kept;  // (m + (1 - m) p) p, or p at 1.01
    };
    // With p at 0.5, a share m of 0.5 gives (0.5 + 0.5 x 0.5) x 0.5 = 0.375, and a share of 0.7
    // gives (0.7 + 0.3 x 0.5) x 0.5 = 0.425. At skill 3 nothing is taken off.
    const Case cases[] = {{0, 0.375f}, {1, 0.375f}, {2, 0.425f}, {3, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill);
        host.skillLevel = c.skill;
        const float kept = c.skill == 3 ? p : (SkillLevelRow(c.skill).a + (1.0f - SkillLevelRow(c.skill).a) * p) * p;
        ASSERT_NEAR(kept, c.kept, 0.01f);
        struct Draw {
            float lo, hi;
            bool sightedAfter, suspectedAfter;
        };
        // Three windows around the two thresholds. At skill 0, with kept 0.375 and p 0.5, they are
        // about 0.355 to 0.370 (sighted), 0.380 to 0.495 (noticed but not kept, so only suspected)
        // and 0.505 to 0.550 (missed). At skill 3 the middle one would run from 0.505 down to
        // 0.495 and is skipped.
        const Draw draws[] = {
            {kept - 0.02f, kept - 0.005f, true, false},
            {kept + 0.005f, p - 0.005f, false, true},
            {p + 0.005f, p + 0.05f, false, false},
        };
        for (const Draw& d : draws) {
            if (d.hi <= d.lo) continue;  // no room between kept and p at full skill
            SCOPED_TRACE(testing::Message() << "draw " << d.lo);
            // Every draw starts from an enemy nobody knows of. Left in sight from the round
            // before, he would count as seen before, and a miss would move him into the contacts
            // and look like a suspicion.
            sighted.clear();
            contacts.clear();
            enemy->spottedLevel = 0;
            Pass({spotter}, false, SeedWithFirstDraw(d.lo, d.hi));
            EXPECT_EQ(sighted.contains(enemy), d.sightedAfter);
            EXPECT_EQ(contacts.contains(enemy), d.suspectedAfter);
            EXPECT_EQ(enemy->spottedLevel, d.sightedAfter ? 2 : d.suspectedAfter ? 1 : 0);
            if (d.suspectedAfter) {
                EXPECT_EQ(contacts.find(enemy)->time, kNow);
            }
        }
    }
}

TEST_F(TeamSpottingTest, AHiddenEnemyIsNotSightedButMarksHowCloseTheThreatCame) {
    Soldier* hidden = AddSoldier(1, Vector3{kTeam.x + 10.0f, kTeam.y, 0.0f});
    hidden->hideMark = 1;
    // Low enough to sight an unhidden man at 10 m, so it is the hide mark that keeps him out of
    // both stores.
    const std::uint32_t seed = SeedWithFirstDraw(0.0f, 0.01f);
    Pass(Spotters(), false, seed);
    EXPECT_FALSE(sighted.contains(hidden));
    EXPECT_FALSE(contacts.contains(hidden));
    // The nearer spotter sets the value: the first is 10 m away, the second, 3 m to the side,
    // about 10.4 m.
    EXPECT_FLOAT_EQ(hidden->nearestThreat, 10.0f);
    EXPECT_EQ(hidden->hideMark, 1);
    EXPECT_EQ(hidden->spottedLevel, 0);
    // Closer than any spotter now is. The pass may lower the recorded distance but must not raise
    // it back to 10.
    hidden->nearestThreat = 4.0f;
    Pass(Spotters(), false, seed);
    EXPECT_FLOAT_EQ(hidden->nearestThreat, 4.0f);
}

TEST_F(TeamSpottingTest, ARidgeHidesWhatStandsBehindIt) {
    RaiseRidge(3.0f);
    struct Case {
        float x;
        bool sightedAfter;
    };
    // One place on the spotter's side of the ridge and one beyond it, both straight ahead of him.
    // With a draw near zero, the blocked line is what makes the difference.
    const Case cases[] = {{50.0f, true}, {80.0f, false}};
    const std::uint32_t seed = SeedWithFirstDraw(0.0f, 0.001f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        Soldier* enemy = AddSoldier(1, Vector3{c.x, kTeam.y, 0.0f});
        sighted.clear();
        Pass({Spotter(kTeam, 0.0f)}, false, seed);
        EXPECT_EQ(sighted.contains(enemy), c.sightedAfter);
        // Out of play before the next case, so that the man in front of the ridge is no longer
        // there to be tested and to use up the chosen draw.
        enemy->SetActive(false);
    }
}

TEST_F(TeamSpottingTest, ANewSightingLetsTheSpotterCallOutOncePerPass) {
    Soldier* speaker = AddSoldier(0, kTeam);
    AddSoldier(1, Vector3{kTeam.x + 8.0f, kTeam.y, 0.0f});
    std::vector<SpotterRecord> spotters{Spotter(kTeam, 0.0f)};
    spotters[0].speaker = speaker;
    const std::uint32_t seed = SeedWithFirstDraw(0.0f, 0.01f);
    // The sighting's draw and the call-out's draw: two uniforms, four
    // results of the generator.
    SeedRandom(seed);
    // Advances the generator by hand to the state it should have after the pass. Comparing states
    // then shows the exact number of draws, one uniform for the sighting and one for the call-out.
    for (int i = 0; i < 4; ++i) RandomDraw();
    const std::uint32_t afterTwoUniforms = RandomState();
    SeedRandom(seed);
    // Called directly and not through Pass, because the pass clears the speaker in the caller's
    // own record once he has called out, and that is what the next checks look at.
    battle->UpdateTeamSpotting(spotters, false, sighted, contacts);
    EXPECT_EQ(RandomState(), afterTwoUniforms);
    EXPECT_EQ(spotters[0].speaker, nullptr);
    // Seen before: no call-out, the speaker stays.
    spotters[0].speaker = speaker;
    // Same seed as before; what differs is that the enemy is now in the sighted store, so this is
    // no new sighting.
    SeedRandom(seed);
    battle->UpdateTeamSpotting(spotters, false, sighted, contacts);
    EXPECT_EQ(spotters[0].speaker, speaker);
}

TEST_F(TeamSpottingTest, RidersFollowTheirVehicles) {
    // An enemy vehicle in front shows the riders whose figures show, not
    // those hidden inside.
    Vehicle* enemyCarrier = AddVehicle(1, Vector3{kTeam.x + 30.0f, kTeam.y, 0.0f});
    Soldier* inHatch = Board(enemyCarrier, false);
    Soldier* inside = Board(enemyCarrier, true);
    Pass(Spotters(), false, SeedWithFirstDraw(0.0f, 0.001f));
    EXPECT_TRUE(sighted.contains(enemyCarrier));
    EXPECT_TRUE(sighted.contains(inHatch));
    EXPECT_FALSE(sighted.contains(inside));

    // Behind the spotters the same vehicle is not sighted, and its
    // man in the hatch, still in sight from before, goes with it.
    enemyCarrier->position = Vector3{5.0f, kTeam.y, 0.0f};
    // Moving the vehicle does not move the man, so his position is set to match.
    inHatch->position = enemyCarrier->position;
    sighted.clear();
    sighted.insert(inHatch);
    // An incremental pass with any seed will do: the vehicle stands still and is not in sight, so
    // the man is dropped for want of his vehicle and not by a draw.
    Pass(Spotters(), true, 1);
    EXPECT_FALSE(sighted.contains(inHatch));
    EXPECT_FALSE(sighted.contains(enemyCarrier));

    // An own rider in sight brings his vehicle into sight.
    Vehicle* ownCarrier = AddVehicle(0, Vector3{4.0f, 100.0f, 0.0f});
    Soldier* rider = Board(ownCarrier, false);
    host.skillLevel = 0;  // own forces are tested at this level
    sighted.clear();
    sighted.insert(rider);
    // An old memory of the vehicle. Once the vehicle comes into sight the memory has to go, as an
    // object in sight is not also kept as a contact.
    contacts.insert(ownCarrier, ContactMemory{ownCarrier->position, 10});
    Pass(Spotters(), true, 1);
    EXPECT_TRUE(sighted.contains(ownCarrier));
    EXPECT_FALSE(contacts.contains(ownCarrier));
}

TEST_F(TeamSpottingTest, TheIncrementalPassTestsOnlyWhatMoves) {
    Soldier* still = AddSoldier(1, Vector3{5.0f, 120.0f, 0.0f});
    Soldier* walking = AddSoldier(1, Vector3{6.0f, 136.0f, 0.0f});
    walking->moving = true;
    Vehicle* driving = AddVehicle(1, Vector3{4.0f, 90.0f, 0.0f});
    driving->moving = true;
    Soldier* riding = Board(driving, false);
    Vehicle* parked = AddVehicle(1, Vector3{3.0f, 160.0f, 0.0f});

    std::vector<Combatant*> candidates;
    // The list type is spelled out because soldier and vehicle pointers have no common type that
    // the loop could deduce from bare braces.
    for (const Combatant* c : std::initializer_list<const Combatant*>{still, walking, driving, riding, parked}) {
        sighted.insert(c);
    }
    // The call also edits the sighted set: whatever is to be tested again is taken out, and the
    // pass puts it back if it is sighted. Objects at rest stay in and keep their state untested.
    battle->CollectSpottingCandidates(0, true, sighted, candidates);
    // The vector is compared whole, so order counts too: the walking soldier comes before the
    // moving vehicle. The man riding is absent, as his sight depends on the vehicle's result.
    EXPECT_EQ(candidates, (std::vector<Combatant*>{walking, driving}));
    EXPECT_TRUE(sighted.contains(still));
    EXPECT_TRUE(sighted.contains(parked));
    EXPECT_FALSE(sighted.contains(riding));  // left sight, not tested
    EXPECT_FALSE(sighted.contains(walking));

    // The whole pass: the still soldier behind the spotters stays in
    // sight, the walking one behind them is lost into the contacts.
    sighted.clear();
    // The collection above has already altered the set, so it is refilled before the full update
    // runs its own collection.
    sighted.insert(still);
    sighted.insert(walking);
    Pass(Spotters(), true, SeedWithFirstDraw(0.0f, 0.001f));
    EXPECT_TRUE(sighted.contains(still));
    EXPECT_FALSE(sighted.contains(walking));
    EXPECT_TRUE(contacts.contains(walking));
}

TEST_F(TeamSpottingTest, CandidatesComeFromTheSidesTheTeamMayLookAt) {
    AddSoldier(0, Vector3{30.0f, 30.0f, 0.0f});
    AddSoldier(1, Vector3{40.0f, 40.0f, 0.0f});
    Vehicle* carrier = AddVehicle(1, Vector3{50.0f, 50.0f, 0.0f});
    Board(carrier, false);  // riders are never candidates of a full pass
    struct Case {
        std::int32_t skill;
        std::int32_t playMode;
        std::int32_t teamSide;
        std::int32_t worldMode;
        std::size_t count;
    };
    // Side 0 has one object, the soldier; side 1 has two, the soldier and the carrier, with the
    // rider left out. So 3 means both sides, 2 means side 1 alone and 1 means side 0 alone.
    const Case cases[] = {
        {0, 2, 0, 2, 3},  // both sides
        {1, 2, 0, 2, 2},  // own forces known: only the enemy
        {0, 0, 1, 2, 1},  // the computer's side looks only at the other side
        {0, 0, 0, 2, 3},
        {0, 2, 0, 1, 1},  // deployment: only its own side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " mode " << c.playMode << " side " << c.teamSide);
        host.skillLevel = c.skill;
        host.playMode = c.playMode;
        battle->SetWorldMode(c.worldMode);
        std::vector<Combatant*> candidates;
        battle->CollectSpottingCandidates(c.teamSide, false, sighted, candidates);
        EXPECT_EQ(candidates.size(), c.count);
    }
}

TEST_F(TeamSpottingTest, TheTeamsUpdateRunsOnlyInPhasesThatSpot) {
    std::int32_t spotting = -1;
    std::int32_t quiet = -1;
    // The rows are found by their properties and not by fixed numbers, so the test holds if the
    // table is reordered. The checks below stop it when no such row exists and the index is still
    // -1.
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].spottingRuns != 0 && kBattlePhases[i].worldMode == 2 && spotting < 0) spotting = i;
        if (kBattlePhases[i].spottingRuns == 0 && quiet < 0) quiet = i;
    }
    ASSERT_GE(spotting, 0);
    ASSERT_GE(quiet, 0);
    auto* team = new Team;
    team->identity.side = 0;
    team->SetActive(true);
    // The casualty joins the team first and stands some 84 m from the enemy, while the living man
    // is less than a metre from him. A sighting therefore speaks for the living man's position.
    Soldier* fallen = AddSoldier(0, Vector3{100.0f, 100.0f, 0.0f});
    fallen->casualty = true;
    team->AddSoldier(fallen);
    team->AddSoldier(AddSoldier(0, kTeam));
    Soldier* enemy = AddSoldier(1, Vector3{kTeam.x + 0.5f, kTeam.y + 0.5f, 0.0f});

    // The quiet phase comes first, while the store is still empty; after a sighting, an update
    // that did nothing could not be told from one that kept the enemy in sight.
    battle->SetPhaseRow(quiet);
    team->UpdateContacts(false, false);
    EXPECT_TRUE(team->sighted.empty());
    battle->SetPhaseRow(spotting);
    team->UpdateContacts(false, false);
    EXPECT_TRUE(team->sighted.contains(enemy));  // from the living member's place
}

TEST_F(TeamSpottingTest, WhileRecordingTheTeamPostsOnlyTheStoresItsPassChanged) {
    struct Probe final : EventPostingProbe {
        void Posted(std::int32_t type, std::int32_t id, std::uint32_t) override { kinds.push_back({type, id}); }
        std::vector<std::pair<std::int32_t, std::int32_t>> kinds;
    } posted;
    SetEventPostingProbe(&posted);
    std::int32_t recording = -1;
    for (std::int32_t i = 0; i < kBattlePhaseCount && recording < 0; ++i) {
        if (kBattlePhases[i].spottingRuns != 0 && kBattlePhases[i].isActionPhase != 0) recording = i;
    }
    ASSERT_GE(recording, 0);
    battle->SetPhaseRow(recording);
    // The row was picked without looking at its world mode, so the mode that lets the team see the
    // enemy is set by hand after it.
    battle->SetWorldMode(2);
    auto* team = new Team;
    team->identity.side = 0;
    team->SetActive(true);
    team->AddSoldier(AddSoldier(0, kTeam));
    AddSoldier(1, Vector3{kTeam.x + 0.5f, kTeam.y + 0.5f, 0.0f});

    team->UpdateContacts(false, false);
    // A single post, under the team's id: the pass changed what is in sight but left the contacts
    // as empty as they were, so that store is not posted.
    EXPECT_EQ(posted.kinds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{11, team->Id()}}));
    posted.kinds.clear();
    team->UpdateContacts(false, false);  // nothing changed
    EXPECT_TRUE(posted.kinds.empty());
    SetEventPostingProbe(nullptr);
}

// The first phase row that spots and records events.
std::int32_t RecordingSpottingRow() {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].spottingRuns != 0 && kBattlePhases[i].isActionPhase != 0) return i;
    }
    return -1;
}

TEST_F(TeamSpottingTest, ATeamWithNobodyLeftToLookEmptiesBothStores) {
    battle->SetPhaseRow(RecordingSpottingRow());
    auto* team = new Team;
    team->identity.side = 0;
    team->SetActive(true);
    Soldier* man = AddSoldier(0, kTeam);
    team->AddSoldier(man);
    Soldier* enemy = AddSoldier(1, Vector3{kTeam.x + 0.5f, kTeam.y + 0.5f, 0.0f});
    Soldier* remembered = AddSoldier(1, Vector3{200.0f, 20.0f, 0.0f});
    team->UpdateContacts(false, false);
    ASSERT_TRUE(team->sighted.contains(enemy));
    // Planted by hand so that both stores hold something before the last man falls; otherwise an
    // empty contacts store would prove nothing.
    team->knownContacts.insert(remembered, ContactMemory{remembered->position, kNow});
    man->casualty = true;
    team->UpdateContacts(false, false);
    EXPECT_TRUE(team->sighted.empty());
    // The enemy who was in sight is not here either. An ordinary loss would have passed him into
    // the contacts, but a team with nobody left keeps no memory.
    EXPECT_TRUE(team->knownContacts.empty());
}

TEST_F(TeamSpottingTest, ATeamAlwaysSeesTheVehicleItsMenRide) {
    battle->SetPhaseRow(RecordingSpottingRow());
    auto* team = new Team;
    team->identity.side = 0;
    team->SetActive(true);
    Vehicle* carrier = AddVehicle(0, kTeam);
    // Hidden inside, so the vehicle's place in the store does not depend on the man's figure
    // showing. The old memory planted below must go when the vehicle comes into sight.
    Soldier* rider = Board(carrier, true);
    team->AddSoldier(rider);
    team->knownContacts.insert(carrier, ContactMemory{carrier->position, 5});
    team->UpdateContacts(false, false);
    EXPECT_TRUE(team->sighted.contains(carrier));
    EXPECT_FALSE(team->knownContacts.contains(carrier));
}

TEST_F(TeamSpottingTest, TheLocalSideDoesNotPostItsStoresInNetworkPlay) {
    struct Probe final : EventPostingProbe {
        void Posted(std::int32_t type, std::int32_t, std::uint32_t) override { types.push_back(type); }
        std::vector<std::int32_t> types;
    } posted;
    struct Case {
        const char* what;
        std::int32_t playMode;
        std::int32_t localSide;
        bool posts;
    };
    // The team is of side 0 throughout. It stays silent only when the play is networked and side 0
    // is also the local side; changing either one brings the post back.
    const Case cases[] = {
        {"network play, the local side", PhasePlayMode::kNetwork, 0, false},
        {"network play, the other side", PhasePlayMode::kNetwork, 1, true},
        {"hot seat, the local side", PhasePlayMode::kHotSeat, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetEventPostingProbe(&posted);
        posted.types.clear();
        battle->SetPhaseRow(RecordingSpottingRow());
        host.playMode = c.playMode;
        host.localSide = c.localSide;
        auto* team = new Team;
        team->identity.side = 0;
        team->SetActive(true);
        team->AddSoldier(AddSoldier(0, kTeam));
        AddSoldier(1, Vector3{kTeam.x + 0.5f, kTeam.y + 0.5f, 0.0f});
        // Drops whatever the setup of team and soldiers may have posted, so that the search below
        // sees the update's posts alone.
        posted.types.clear();
        team->UpdateContacts(false, false);
        // Searches for the one type and does not compare the whole list, as other kinds of post
        // don't matter here.
        const bool any11 = std::find(posted.types.begin(), posted.types.end(), 11) != posted.types.end();
        EXPECT_EQ(any11, c.posts);
        SetEventPostingProbe(nullptr);
    }
}

TEST_F(TeamSpottingTest, SharingReachesFriendsFartherOnFootThanRiding) {
    battle->SetPhaseRow(RecordingSpottingRow());
    host.skillLevel = 0;  // friends are known only by sight
    // A friend 12 m off: inside the least reach on foot (20 m over a
    // factor of 1.5), outside the most while riding (5 m times 1.5).
    struct Case {
        const char* what;
        bool riding;
        bool reached;
    };
    // On foot the least reach is 20 / 1.5, about 13.3 m, which covers the 12 m. Riding, the most
    // is 5 x 1.5 = 7.5 m, which falls short. Neither result can hang on the random factor.
    const Case cases[] = {{"some man on foot", false, true}, {"everyone riding", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* team = new Team;
        team->identity.side = 0;
        team->SetActive(true);
        const Vector3 at{kTeam.x, kTeam.y + 60.0f, 0.0f};
        Soldier* spotter = nullptr;
        if (c.riding) {
            spotter = Board(AddVehicle(0, at), true);
        } else {
            spotter = AddSoldier(0, at);
        }
        team->AddSoldier(spotter);
        auto* mate = new Team;
        mate->identity.side = 0;
        mate->SetActive(true);
        // The mate's man is on foot in both cases, so it is the sharing team's way of moving that
        // changes the reach.
        mate->AddSoldier(AddSoldier(0, Vector3{at.x + 12.0f, at.y, 0.0f}));
        // Several seeds vary the random factor on the reach; the outcome must be the same for
        // each.
        for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
            SeedRandom(seed);
            // Emptied for every seed, or a share from an earlier round would still be there and
            // pass for a new one.
            mate->knownContacts.clear();
            // The second argument turns sharing on; the other tests leave it off.
            team->UpdateContacts(false, true);
            // With nothing in sight there would be nothing to share, and the riding case would
            // pass for the wrong reason.
            ASSERT_FALSE(team->sighted.empty());
            // What the team sees reaches the mate as what it knows of.
            EXPECT_EQ(!mate->knownContacts.empty(), c.reached) << "seed " << seed;
        }
    }
}

TEST_F(TeamSpottingTest, ContactsNearCountTheEnemyAtTheRangeAndFlagAFriend) {
    Team team;
    team.identity.side = 0;
    const Vector3 point{100.0f, 100.0f, 0.0f};
    // Exactly 8 m from the point, and these values are exact as floats, so this tests that the
    // range itself still counts. The next man, one centimetre farther, does not.
    Soldier* atRange = AddSoldier(1, Vector3{108.0f, 100.0f, 0.0f});
    Soldier* beyond = AddSoldier(1, Vector3{108.01f, 100.0f, 0.0f});
    Soldier* friendNear = AddSoldier(0, Vector3{100.0f, 104.0f, 0.0f});
    struct Case {
        const char* what;
        std::vector<const Combatant*> seen;
        std::int32_t count;
        bool flag;
    };
    const std::vector<Case> cases = {
        {"an enemy exactly at the range", {atRange}, 1, false},
        {"an enemy just beyond", {beyond}, 0, false},
        {"a friend inside", {friendNear, atRange}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team.sighted.clear();
        // The store is filled directly, with no spotting pass, so the count depends on positions
        // and sides alone.
        for (const Combatant* object : c.seen) team.sighted.insert(object);
        bool flag = false;
        // The friend, 4 m off, raises the flag but is not counted: in the last case the result is
        // 1, for the enemy at the range.
        EXPECT_EQ(team.CountContactsNear(point, 8.0f, &flag), c.count);
        EXPECT_EQ(flag, c.flag);
    }
}

}  // namespace
