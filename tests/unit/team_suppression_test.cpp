// The fire a team receives: the share per living man, the reaction of a
// team moving in contact mode (strict against the threshold), the "taking
// fire" call of a team standing still, the rounds that pass (never its own
// side's), the cap of the sum, the alert modes' floor, the squad's answer
// and the halt when an enemy comes in sight (inside the cover arc when one
// is kept).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/BattlePhases.h"
#include "battle/FireOrder.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "combat/Projectile.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/BattleSoundRig.h"
#include "support/BlastWorld.h"
#include "turns/EventPosting.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kContactMode = 3;
constexpr std::int32_t kNormalMode = 4;

// The first action row of a man standing at rest.
std::int32_t RestingAction() {
    for (std::int32_t a = 1; a < kSoldierActionCount; ++a) {
        const SoldierActionRow& row = kSoldierActions[a];
        if (row.atRest != 0 && row.ducking == 0 && row.moving == 0) return a;
    }
    return -1;
}

class TeamSuppressionTest : public BlastWorld {
protected:
    void SetUp() override {
        BlastWorld::SetUp();
        world.battle.SetWorldMode(2);
        team = AddActiveTeam(0);
        for (int i = 0; i < 3; ++i) {
            Soldier* man = AddActiveSoldier(0, {20.0f + 2.0f * static_cast<float>(i), 20.0f, 0.0f}, team);
            man->SetActionQuietly(RestingAction());
            man->UpdateBounds();
            men.push_back(man);
        }
    }
    // The team's one waypoint, in the movement mode, to the location at
    // the point.
    void MoveIn(std::int32_t mode, bool hide = false) {
        Waypoint w;
        w.kind = FindOrderKind(mode, false);
        w.userSet = true;
        w.hide = hide;
        w.SetLocationDestination(static_cast<std::int32_t>(gBattleMap->LocationAt({40.0f, 40.0f, 0.0f})->index));
        team->waypoints = {w};
    }
    // A round fired from the point that flies past the team's men, 1 m
    // in front of them, by the owner (or nobody).
    void FlyPast(Projectile& round, Soldier* owner) const {
        round.owner = owner;
        round.origin = {21.0f, 60.0f, 1.0f};
        round.previousPosition = round.origin;
        round.position = {21.0f, 0.0f, 1.0f};
    }
    const MapLocation* LocationOf(const Vector3& point) const { return gBattleMap->LocationAt(point); }

    Team* team = nullptr;
    std::vector<Soldier*> men;
};

TEST(SuppressionWindowExpiry, OldFireExpiresTheFloorHoldsThreeMinutesAndARewindEmptiesIt) {
    SuppressionWindow window;
    window.Add(40.0f, 10000);
    EXPECT_FLOAT_EQ(window.Sum(24999), 40.0f);
    window.Expire(24999);
    EXPECT_EQ(window.entries.size(), 1u);
    window.Expire(25000);
    EXPECT_TRUE(window.entries.empty());
    EXPECT_FLOAT_EQ(window.Sum(25000), 1.0f) << "at least 1 for three minutes after the entry";
    EXPECT_FLOAT_EQ(window.Sum(189999), 1.0f);
    EXPECT_FLOAT_EQ(window.Sum(190000), 0.0f);

    // Added while the world stood still: time 0, no floor, gone at the
    // first expiry from the length on.
    SuppressionWindow still;
    still.Add(5.0f, 0);
    EXPECT_EQ(still.lastTime, 0);
    still.Expire(14999);
    EXPECT_FLOAT_EQ(still.Sum(14999), 5.0f);
    still.Expire(15000);
    EXPECT_FLOAT_EQ(still.Sum(15000), 0.0f);

    // The clock went back (a rewound replay): the next expiry empties it.
    SuppressionWindow rewound;
    rewound.Add(3.0f, 50000);
    rewound.Expire(40000);
    EXPECT_TRUE(rewound.entries.empty());
}

TEST_F(TeamSuppressionTest, FireIsSharedAmongTheLivingMenAndTimedWhileTheWorldRuns) {
    const struct {
        float value;
        bool perMember;
        std::int32_t fallen;
        bool worldRuns;
        std::vector<float> entries;
    } cases[] = {
        {30.0f, true, 0, true, {10.0f}},
        {30.0f, true, 1, true, {15.0f}},
        {30.0f, false, 0, true, {30.0f}},
        {30.0f, true, 3, true, {}},  // nobody left to take it
        {0.0f, false, 0, true, {}},
        {-4.0f, false, 0, true, {}},
        {12.0f, false, 0, false, {12.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " per member " << c.perMember << " fallen " << c.fallen);
        for (std::size_t i = 0; i < men.size(); ++i) men[i]->casualty = static_cast<std::int32_t>(i) < c.fallen;
        team->suppressionWindow = SuppressionWindow{};
        world.battle.SetWorldMode(c.worldRuns ? 2 : 1);
        team->AddSuppression(c.value, c.perMember);
        std::vector<float> values;
        for (const SuppressionEntry& e : team->suppressionWindow.entries) {
            values.push_back(e.value);
            EXPECT_EQ(e.time, c.worldRuns ? 5000 : 0);
        }
        EXPECT_EQ(values, c.entries);
        EXPECT_EQ(team->suppressionWindow.lastTime, c.entries.empty() || !c.worldRuns ? 0 : 5000);
    }
}

TEST_F(TeamSuppressionTest, AContactAdvanceHaltsWhenAPulseOutweighsWhatTheTeamCanStillTake) {
    // With the sum at 1 (the floor over a tiny pulse) the threshold is
    // (1 - 1 / 100) x 0.05, computed as the team computes it.
    const float atFloor = (1.0f - 1.0f / 100.0f) * 0.05f;
    const struct {
        const char* what;
        std::int32_t mode;
        float before;
        float value;
        bool perMember;
        bool halts;
    } cases[] = {
        {"a sum of 60 after 30 on three men: threshold 0.02", kContactMode, 50.0f, 30.0f, true, true},
        {"a pulse equal to the threshold", kContactMode, 0.0f, atFloor, false, false},
        {"a pulse just above it", kContactMode, 0.0f, std::nextafter(atFloor, 1.0f), false, true},
        {"a team at 100 takes any pulse", kContactMode, 150.0f, 0.0001f, false, true},
        {"another mode never halts", kNormalMode, 50.0f, 30.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        team->suppressionWindow = SuppressionWindow{};
        if (c.before > 0.0f) team->suppressionWindow.Add(c.before, 5000);
        MoveIn(c.mode);
        team->AddSuppression(c.value, c.perMember);
        EXPECT_EQ(team->waypoints.empty(), c.halts);
    }
}

TEST_F(TeamSuppressionTest, AHaltedTeamWhoseRouteHidGoesToCoverAndHides) {
    for (const bool hid : {true, false}) {
        SCOPED_TRACE(hid ? "the route hid" : "the route did not hide");
        team = AddActiveTeam(0);
        AddActiveSoldier(0, {30.0f, 30.0f, 0.0f}, team);
        MoveIn(kContactMode, hid);
        team->suppressionWindow.Add(90.0f, 5000);
        team->AddSuppression(30.0f, true);
        if (!hid) {
            EXPECT_TRUE(team->waypoints.empty()) << "it only stops";
            EXPECT_FALSE(team->hideToggle);
        } else if (team->waypoints.empty()) {
            EXPECT_TRUE(team->hideToggle) << "no cover to go to: it hides where it stands";
        } else {
            EXPECT_TRUE(team->waypoints.back().hide);
            EXPECT_FALSE(team->waypoints.back().userSet) << "its own move to cover";
        }
    }
}

TEST_F(TeamSuppressionTest, ATeamOfASquadPassesItsReactionToTheSquad) {
    auto* squad = new Squad;
    squad->identity.side = 0;
    squad->SetActive(true);
    team->JoinSquad(squad, false);
    Waypoint w;
    w.kind = FindOrderKind(kContactMode, false);
    w.SetLocationDestination(static_cast<std::int32_t>(LocationOf({40.0f, 40.0f, 0.0f})->index));
    squad->waypoints = {w};
    team->AddSuppression(30.0f, true);
    EXPECT_TRUE(squad->waypoints.empty()) << "the squad stops";
    // Its suppression is the squad's answer.
    EXPECT_FLOAT_EQ(team->GetSuppression(), squad->GetSuppression());
}

TEST_F(TeamSuppressionTest, RoundsOfTheTeamsOwnSideAddNothing) {
    Soldier* enemy = AddActiveSoldier(1, {50.0f, 50.0f, 0.0f});
    Soldier* friendly = AddActiveSoldier(0, {50.0f, 50.0f, 0.0f});
    const struct {
        const char* what;
        Soldier* owner;
        bool suppresses;
    } cases[] = {
        {"an enemy's round", enemy, true},
        {"a round nobody fired (a vehicle's)", nullptr, true},
        {"an own side's round", friendly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        team->suppressionWindow = SuppressionWindow{};
        Projectile round;
        FlyPast(round, c.owner);
        team->SuppressFromProjectile(&round, 2.0f, LocationOf(round.origin));
        ASSERT_EQ(team->suppressionWindow.entries.size(), c.suppresses ? 1u : 0u);
        if (!c.suppresses) continue;
        // Each man's threat, times the scale, shared by the three.
        float total = 0.0f;
        for (const Soldier* man : men) total += man->ThreatFrom(round);
        EXPECT_GT(total, 0.0f);
        EXPECT_FLOAT_EQ(team->suppressionWindow.entries.front().value, 2.0f * total / 3.0f);
    }
    // A round that passes far from every man threatens nobody.
    team->suppressionWindow = SuppressionWindow{};
    Projectile far;
    FlyPast(far, enemy);
    far.previousPosition.x = far.position.x = 55.0f;
    team->SuppressFromProjectile(&far, 2.0f, LocationOf(far.origin));
    EXPECT_TRUE(team->suppressionWindow.entries.empty());
}

TEST_F(TeamSuppressionTest, ARoundThatEndsItsFlightSuppressesTheTeamsItPassed) {
    Soldier* enemy = AddActiveSoldier(1, {21.0f, 60.0f, 0.0f});
    const auto fire = [&](bool mortar) {
        Projectile* round = world.battle.LaunchProjectile(0, {21.0f, 60.0f, 1.0f}, {0.0f, -800.0f, 0.0f}, 0.0f,
                                                          0.0f, enemy, false);
        EXPECT_NE(round, nullptr);
        round->offMapRound = false;  // as a weapon's round on the map
        round->mortarRound = mortar;
        // Its last step ends beyond the team, which it passed on the way.
        round->previousPosition = {21.0f, 8.0f, 1.0f};
        round->position = {21.0f, 4.0f, 1.0f};
        round->pendingImpact = true;
        round->ProcessImpact();
        EXPECT_EQ(round->previousPosition, (Vector3{21.0f, 8.0f, 1.0f})) << "its last move is kept for drawing";
        EXPECT_TRUE(round->finished);
    };
    fire(false);
    ASSERT_EQ(team->suppressionWindow.entries.size(), 1u) << "judged by the whole flight";
    EXPECT_GT(team->suppressionWindow.entries.front().value, 0.0f);
    fire(true);
    EXPECT_EQ(team->suppressionWindow.entries.size(), 1u) << "a mortar round tells nobody";
}

TEST_F(TeamSuppressionTest, TheSumIsCappedAtAHundredAndTheAlertModesHoldItAtOne) {
    team->suppressionWindow.Add(150.0f, 5000);
    EXPECT_FLOAT_EQ(team->GetSuppressionSum(), 100.0f);
    EXPECT_FLOAT_EQ(team->suppressionWindow.Sum(5000), 150.0f) << "the window keeps what it took";

    // Every 3 s, while the first waypoint's mode keeps the team alert, a
    // token entry holds the sum at 1 once older fire has gone.
    const struct {
        std::int32_t mode;
        bool held;
    } cases[] = {{2, true}, {3, true}, {7, true}, {4, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        team->suppressionWindow = SuppressionWindow{};
        MoveIn(c.mode);
        team->suppressionTimer.Start(3000);
        team->suppressionTimer.due = 5000;
        team->ServeTimers();
        EXPECT_EQ(team->GetSuppressionSum() >= 1.0f, c.held);
    }
}

TEST_F(TeamSuppressionTest, AnEnemyInSightHaltsAContactAdvanceInsideTheCoverArcWhenOneIsKept) {
    Soldier* enemy = AddActiveSoldier(1, {22.0f, 50.0f, 0.0f});
    Soldier* fallenEnemy = AddActiveSoldier(1, {22.0f, 50.0f, 0.0f});
    fallenEnemy->casualtyTime = 1000;
    Soldier* friendly = AddActiveSoldier(0, {22.0f, 50.0f, 0.0f});
    for (Soldier* man : men) man->experience = 5;  // the arc holds them closely
    const float north = 1.5707964f;
    const struct {
        const char* what;
        std::int32_t mode;
        std::vector<Soldier*> seen;
        bool arc;
        float arcCentre;
        bool halts;
    } cases[] = {
        {"an enemy in sight", kContactMode, {enemy}, false, 0.0f, true},
        {"a friend or a fallen enemy", kContactMode, {friendly, fallenEnemy}, false, 0.0f, false},
        {"another mode", kNormalMode, {enemy}, false, 0.0f, false},
        {"an enemy inside the arc", kContactMode, {enemy}, true, north, true},
        {"an enemy behind the arc", kContactMode, {enemy}, true, north + 3.1415927f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MoveIn(c.mode);
        team->fireOrder = FireOrder{};
        if (c.arc) {
            team->fireOrder.type = FireOrder::kCoverArc;
            team->fireOrder.arc = CoverArc{c.arcCentre, 0.5f, 0.0f, 100.0f};
        }
        team->sighted.clear();
        for (Soldier* s : c.seen) team->sighted.insert(s);
        team->ReactToKnownThreats();
        EXPECT_EQ(team->waypoints.empty(), c.halts);
    }
}

// A team standing still hears "taking fire" from one of its men with a
// chance that grows with the pulse and the men counted.
struct PostedCues final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t) override {
        if (type == kSoundCueEvent) cues.push_back(objectId);
    }
    std::vector<std::int32_t> cues;
};

TEST(TeamTakingFire, AStandingTeamMayCallOutAndAMovingOneDoesNot) {
    BattleSoundRig rig{12};  // a computed turn: every cue is recorded
    PostedCues posted;
    SetEventPostingProbe(&posted);
    Team* team = AddActiveTeam(0);
    for (int i = 0; i < 3; ++i) AddActiveSoldier(0, {20.0f + static_cast<float>(i), 20.0f, 0.0f}, team);
    // sqrt(10000) x 0.015 x 3 is above 1: someone always calls.
    team->AddSuppression(30000.0f, true);
    ASSERT_EQ(posted.cues.size(), 1u);
    EXPECT_GE(posted.cues[0], Team::kTakingFireCue);
    EXPECT_LT(posted.cues[0], Team::kTakingFireCue + 5);
    // A chance of sqrt(1e-4) x 0.015 takes one uniform draw, and with the
    // start seed nobody calls.
    posted.cues.clear();
    ResetRandom();
    team->AddSuppression(0.0001f, false);
    const std::uint32_t after = RandomState();
    ResetRandom();
    RandomUniform();
    EXPECT_EQ(after, RandomState());
    EXPECT_TRUE(posted.cues.empty());
    // Under way (moving in its status) it says nothing and draws nothing.
    team->SetState(Team::kMoving);
    ASSERT_TRUE(team->IsMoving());
    const std::uint32_t still = RandomState();
    team->AddSuppression(30000.0f, true);
    EXPECT_TRUE(posted.cues.empty());
    EXPECT_EQ(RandomState(), still);
    SetEventPostingProbe(nullptr);
}

}  // namespace
