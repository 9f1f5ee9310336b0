// The mortar loop: the loading delay between rounds, the rounds planned at
// the start of lobbed fire, each round drawn, loaded and handed to the
// crew's fire sequence, the loader's clip after the load, the wait before
// the next round, and a whole loop of aim, load and fire until the planned
// rounds are spent. The crew fire sequence is the weapon's: a double here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "soldier/SoldierActions.h"
#include "support/FiringField.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/Mortar.h"

namespace {

// A mortar whose crew fire sequence the test answers for: it records each
// start and, as the crew's drill would, fires the loaded round.
struct CrewFireMortar : CrewServedMortar {
    explicit CrewFireMortar(std::int32_t row) : CrewServedMortar(row) {}
    bool startsCrew = true;
    // Both lists grow by one at every start, a refused one included, so entry i of each belongs to
    // the same call.
    std::vector<std::int32_t> codes;
    std::vector<Vector3> aimPoints;
    // The gunner's spot's lateral value, when the test sets it.
    bool ownSpot = false;
    float gunnerLateral = 0.0f;
    bool StartCrewFire(std::int32_t code, const Vector3& aimPoint) override {
        codes.push_back(code);
        aimPoints.push_back(aimPoint);
        // An empty mortar is what lets the loop go on. MortarFireStep ends the fire when it finds
        // a round still loaded, so a crew that started without this would stop after one round.
        if (startsCrew) rounds = 0;
        return startsCrew;
    }
    ::CrewSpot CrewSpot(std::int32_t index) const override {
        ::CrewSpot spot = CrewServedMortar::CrewSpot(index);
        // Spot 0 is the gunner's, matching his crewPosition of 0; the other spots keep the real
        // mortar's values.
        if (ownSpot && index == 0) spot.lateral = gunnerLateral;
        return spot;
    }
};

// The mortar's gunner: his clip is over by the overrun the test sets, and
// his crew place marks him the loader.
class MortarGunner : public FiringTestSoldier {
public:
    // Milliseconds since the clip ended. The default 1000 is well past the 460 that MortarFireStep
    // waits for, so a test that doesn't set it is never held up by the clip.
    std::int32_t overrun = 1000;
    bool loader = true;
    // The caller may pass null for a time it doesn't want. While the clip plays on, it reports 0
    // elapsed and 500 left.
    bool ClipDone(std::int32_t* elapsed, std::int32_t* remaining) override {
        if (elapsed != nullptr) *elapsed = clipDone ? overrun : 0;
        if (remaining != nullptr) *remaining = clipDone ? 0 : 500;
        return clipDone;
    }
    // The return value says that he has a crew place at all. Unlike in ClipDone, both pointers
    // must be valid.
    bool CrewPositionRecord(bool* isLoader, float* sideOffset) override {
        *isLoader = loader;
        *sideOffset = 0.0f;
        return true;
    }
};

// A crew of two in one team. The gunner is also marked as the loader, so the firing, loading and
// waiting steps can all be followed on one man, and the mate is there to receive the crew's order.
struct MortarField : FiringField {
    MortarGunner* gunner = nullptr;
    CrewFireMortar* mortar = nullptr;
    Soldier* mate = nullptr;

    void SetUp() override {
        // The base goes first, since the team and the enemy used below come from it.
        FiringField::SetUp();
        gunner = new MortarGunner;
        gunner->side = 0;
        gunner->experience = 3;
        gunner->crewPosition = 0;
        gunner->position = Vector3(100.0f, 110.0f, 0.0f);
        gunner->SetHeading(0.0f);
        gunner->SetActive(true);
        gunner->SetActionQuietly(kIdleAction);
        gunner->JoinTeam(team, true);
        mortar = new CrewFireMortar(1);
        gunner->IssueItemWeapon(mortar);
        mate = new Soldier;
        mate->side = 0;
        mate->crewPosition = 1;
        mate->position = Vector3(101.0f, 110.0f, 0.0f);
        mate->SetActive(true);
        mate->SetActionQuietly(kIdleAction);
        mate->JoinTeam(team, true);
        gunner->fireTarget.target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
        // The same type that GiveRounds adds. Rounds of another type would not serve this target.
        gunner->fireTarget.ammoType = 73;
        gunner->weaponChoice = 0;
        // The team's target matches the gunner's because MortarFireStep looks at both, and fire at
        // will on the team's side alone ends the loop.
        team->target = gunner->fireTarget.target;
    }
    void GiveRounds(std::int32_t n) { gunner->AddAmmo(73, n); }
    std::int32_t RoundsCarried() const {
        // A man without a stock carries 0 rounds.
        return gunner->ammoStock != nullptr ? gunner->ammoStock->TotalRounds() : 0;
    }
};

// The interval is 60000 ms over the rate, shortened by experience, and the clips take 2293 ms of
// it. Rate 20 gives 3000 - 2293 = 707. Rate 30 gives 2000, less than the clips, so the wait is
// held at 0. Zero and negative rates count as 1, which gives 60000 - 2293 = 57707 and avoids a
// division by zero.
TEST(SoldierMortarDelay, TheWaitIsTheLoadingIntervalLessTheClips) {
    struct Case {
        std::int32_t rate;
        std::int32_t experience;
        std::int32_t wait;
    };
    const Case cases[] = {
        {20, 3, 707},    // 3000 ms less 2293
        {20, 5, 346},    // 2639 ms at 1.0001 / 0.88
        {30, 3, 0},      // 2000 ms: no wait
        {0, 3, 57707},   // a rate that is not positive: one round a minute
        {-4, 3, 57707},
        {1, 3, 57707},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Soldier::MortarLoadingDelay(c.rate, c.experience), c.wait) << c.rate << " at " << c.experience;
    }
}

TEST_F(MortarField, LobbedFirePlansOneRoundForAPoorSolutionOrAMovingTarget) {
    GiveRounds(20);
    struct Case {
        const char* name;
        float rangeFactor;
        bool moving;
    };
    const Case cases[] = {{"poor solution", 1.2f, false}, {"moving target", 1.0f, true}};
    for (const Case& c : cases) {
        // The plan and the action of the row before are removed, so the single entry checked below
        // comes from this call.
        gunner->burstQueue.clear();
        gunner->SetActionQuietly(kIdleAction);
        gunner->rangeFactor = c.rangeFactor;
        // 3 m/s over the 50 ms step.
        enemy->previousPosition = enemy->position - (c.moving ? Vector3(0.15f, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, 0.0f));
        gunner->StartIndirectFire(false);
        // The queue's length is the number of rounds planned; each round is one entry of 0.
        EXPECT_EQ(gunner->burstQueue, std::vector<std::int32_t>{0}) << c.name;
        EXPECT_EQ(gunner->state, 19) << c.name;
        EXPECT_EQ(gunner->motionCommand.first, 8) << c.name << ": the aim-mortar clip";
        EXPECT_GT(gunner->actionTimer.period, 0) << c.name << ": the aim time";
    }
    gunner->rangeFactor = 1.2f;
    enemy->previousPosition = enemy->position;
    gunner->StartIndirectFire(false);
    EXPECT_TRUE(gunner->reAimFlag) << "a poor solution is aimed again";
}

TEST_F(MortarField, AGoodSolutionOnAStillTargetPlansFourToNineRoundsAsHisTeamCarries) {
    // 30 rounds are well above the largest plan of 9, so the stock never limits the count in the
    // loop.
    GiveRounds(30);
    std::vector<std::int32_t> seen;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // A new seed on each pass gives the draw a chance to differ, and any failure can be
        // repeated.
        SeedRandom(seed);
        gunner->burstQueue.clear();
        gunner->rangeFactor = 1.0f;
        gunner->StartIndirectFire(false);
        EXPECT_FALSE(gunner->reAimFlag);
        const auto n = static_cast<std::int32_t>(gunner->burstQueue.size());
        EXPECT_GE(n, 4);
        EXPECT_LE(n, 9);
        seen.push_back(n);
    }
    // A fixed count between 4 and 9 would pass the range checks, so the smallest and largest seen
    // must differ.
    EXPECT_NE(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()))
        << "the count is drawn";
    // A team with 2 rounds plans 2.
    std::int32_t two = 28;
    gunner->TakeAmmoForWeapon(73, mortar, two);
    // 30 less 28. The 60 starts above took nothing from the stock: planning only counts the
    // rounds, and they are drawn when fired.
    ASSERT_EQ(RoundsCarried(), 2);
    gunner->burstQueue.clear();
    gunner->StartIndirectFire(false);
    EXPECT_EQ(gunner->burstQueue.size(), 2u);
}

TEST_F(MortarField, ARoundIsLoadedAndHandedToTheCrewFireSequence) {
    GiveRounds(3);
    // Two planned and three carried, so the queue and the stock show separately that each goes
    // down by one.
    gunner->burstQueue = {0, 0};
    // A time other than 0, so that the stamp checked below can't be a value left from the start.
    environment.SetGameTime(40000);
    gunner->FireMortarRound();
    ASSERT_EQ(mortar->codes.size(), 1u);
    EXPECT_EQ(mortar->codes[0], 2033);
    EXPECT_NEAR(mortar->aimPoints[0].x, enemy->position.x, 1e-3f) << "the target's aim point";
    EXPECT_EQ(RoundsCarried(), 2) << "one round drawn from his stock";
    EXPECT_EQ(gunner->burstQueue.size(), 1u);
    EXPECT_EQ(gunner->state, 46) << "the loader loads";
    EXPECT_EQ(mate->pendingOrder.kind, Team::kCrewShotOrder) << "the rest of the crew ordered";
    // The shot's time and weapon are what FiringSignature later reads to show him as having just
    // fired.
    EXPECT_EQ(gunner->lastShotTime, 40000u);
    EXPECT_EQ(gunner->lastFiredWeapon, mortar);
    EXPECT_EQ(gunner->lastTargetSoldier, enemy);
}

// Each row takes away one thing the shot needs, and all must end alike: idle, no target, an empty
// queue and no crew start. Leaving any of these set would have him take up a shot he can't make.
TEST_F(MortarField, WithoutAMortarBurstsOrARoundTheTargetGoes) {
    auto* rifle = new FiringTestGun;
    struct Case {
        const char* name;
        void (*set)(MortarField&, Weapon*);
    };
    const Case cases[] = {
        {"no bursts", [](MortarField& t, Weapon*) { t.gunner->burstQueue.clear(); }},
        {"no round anywhere", [](MortarField& t, Weapon*) { t.gunner->ammoStock.reset(); }},
        {"a gun in his hands",
         [](MortarField& t, Weapon* gun) {
             t.gunner->IssueItemWeapon(gun);
             // Issuing alone leaves the mortar in his hands; the swap brings the gun forward.
             t.gunner->SwapWeapons(false);
         }},
        {"no weapon", [](MortarField& t, Weapon*) { t.gunner->ReleaseWeapon(t.mortar); }},
    };
    for (const Case& c : cases) {
        // The rows change his weapons, his stock and his queue, so everything is put back first.
        // Both weapons are released before the mortar is issued, so it returns to the slot it had.
        // On the first pass he does not hold the rifle yet.
        gunner->ReleaseWeapon(rifle);
        gunner->ReleaseWeapon(mortar);
        gunner->IssueItemWeapon(mortar);
        gunner->ammoStock.reset();
        GiveRounds(2);
        gunner->fireTarget.target = team->target;
        gunner->burstQueue = {0, 0};
        gunner->SetActionQuietly(19);
        c.set(*this, rifle);
        gunner->FireMortarRound();
        EXPECT_EQ(gunner->state, kIdleAction) << c.name;
        EXPECT_EQ(gunner->fireTarget.target.kind, TargetRef::kNone) << c.name;
        EXPECT_TRUE(gunner->burstQueue.empty()) << c.name;
        // The list is never cleared between rows, so a start in any of them would show here.
        EXPECT_TRUE(mortar->codes.empty()) << c.name;
    }
}

// The gunner's spot decides the side: a lateral of 0 counts as left and gives clip 10, -0.79 gives
// 11. A trigger-fired mortar gives 17 whatever the side. With no weapon there is no spot to ask,
// so the 0.5 in the last row has no effect and he gets 11.
TEST_F(MortarField, TheLoaderCoversHisEarsOnTheSideOfHisSpotOrPullsTheTrigger) {
    struct Case {
        const char* name;
        std::int32_t row;
        float lateral;
        bool armed;
        std::int32_t clip;
    };
    const Case cases[] = {
        {"spot on the left", 1, 0.0f, true, 10},
        {"spot on the right", 1, -0.79f, true, 11},
        {"a trigger-fired mortar", 2, 0.5f, true, 17},
        {"no weapon", 1, 0.5f, false, 11},
    };
    for (const Case& c : cases) {
        auto* m = new CrewFireMortar(c.row);
        m->ownSpot = true;
        m->gunnerLateral = c.lateral;
        // Takes away the mortar of the row before, so the row without a weapon really finds him
        // unarmed.
        if (gunner->weapons[0] != nullptr) gunner->ReleaseWeapon(gunner->weapons[0]);
        if (c.armed) gunner->IssueItemWeapon(m);
        gunner->SetActionQuietly(46);
        // The step is run twice: while the clip plays it must change nothing, and only once it is
        // over does he go on to action 47.
        gunner->clipDone = false;
        gunner->MortarLoadStep();
        EXPECT_EQ(gunner->state, 46) << c.name << ": the load clip plays on";
        gunner->clipDone = true;
        gunner->MortarLoadStep();
        EXPECT_EQ(gunner->state, 47) << c.name;
        EXPECT_EQ(gunner->motionCommand.first, c.clip) << c.name;
    }
}

TEST_F(MortarField, TheNextRoundWaitsTheLoadingDelayAfterTheClip) {
    GiveRounds(5);
    gunner->burstQueue = {0, 0};
    gunner->SetActionQuietly(47);
    // The pause after the clip must be exceeded, not just reached: 460 holds him, 461 lets him go
    // on.
    gunner->overrun = 460;
    gunner->MortarFireStep();
    EXPECT_EQ(gunner->state, 47) << "not yet 460 ms past the clip";
    gunner->overrun = 461;
    gunner->MortarFireStep();
    EXPECT_EQ(gunner->state, 19);
    // The same 707 as in the delay table. He waits it out in the aiming action, and the round is
    // fired when that timer ends.
    EXPECT_EQ(gunner->actionTimer.period, 707) << "rate 20 at experience 3";
    EXPECT_EQ(gunner->burstQueue.size(), 2u) << "nothing fired yet";
    // At experience 5 the wait is shorter.
    gunner->experience = 5;
    // The step before left him aiming, so he is put back. The overrun is still 461, so this call
    // passes the clip check at once.
    gunner->SetActionQuietly(47);
    gunner->MortarFireStep();
    EXPECT_EQ(gunner->actionTimer.period, 346);
}

// Each row spoils one condition while the rest hold. The first leaves the gunner's own target
// good, so his team's change of mind must be enough by itself. The last stands for a crew that
// never fired: loading another round on top of it is not allowed.
TEST_F(MortarField, TheFireStepEndsTheLoopWhenTheFireIsNoLongerWanted) {
    struct Case {
        const char* name;
        void (*set)(MortarField&);
    };
    const Case cases[] = {
        {"his team's target is fire at will", [](MortarField& t) { t.team->target.kind = TargetRef::kFireAtWill; }},
        {"his own target went", [](MortarField& t) { t.gunner->fireTarget.target.kind = TargetRef::kNone; }},
        {"no bursts left", [](MortarField& t) { t.gunner->burstQueue.clear(); }},
        {"a round still loaded", [](MortarField& t) { t.mortar->LoadAmmo(73, 1); }},
    };
    for (const Case& c : cases) {
        team->target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
        gunner->fireTarget.target = team->target;
        gunner->burstQueue = {0};
        // Removes a round loaded by an earlier row, which would end the fire for the wrong reason.
        mortar->rounds = 0;
        gunner->SetActionQuietly(47);
        c.set(*this);
        gunner->MortarFireStep();
        EXPECT_EQ(gunner->state, kIdleAction) << c.name;
        EXPECT_EQ(gunner->fireTarget.target.kind, TargetRef::kNone) << c.name;
        EXPECT_TRUE(gunner->burstQueue.empty()) << c.name;
    }
}

// A mortar of rate 30 needs no wait: the next round goes at once, unless an
// order is waiting, which takes over.
TEST_F(MortarField, WithoutAWaitTheNextRoundGoesAtOnceUnlessAnOrderTakesOver) {
    struct FastMortar : CrewFireMortar {
        FastMortar() : CrewFireMortar(1) {}
        // 60000 / 30 is 2000 ms, less than the 2293 the clips take, so the delay comes out as 0
        // and MortarFireStep goes straight to the shot.
        std::int32_t SustainedRate() const override { return 30; }
    };
    auto* fast = new FastMortar;
    gunner->ReleaseWeapon(mortar);
    gunner->IssueItemWeapon(fast);
    GiveRounds(5);
    gunner->burstQueue = {0, 0};
    gunner->SetActionQuietly(47);
    gunner->MortarFireStep();
    EXPECT_EQ(fast->codes.size(), 1u) << "fired at once";
    EXPECT_EQ(gunner->burstQueue.size(), 1u);
    // One round is still planned and the mortar is empty, so without this order the next step
    // would fire again.
    Order order;
    order.kind = 22;
    gunner->SetPendingOrder(order);
    // The shot moved him on from the fire step, so he is put back in it.
    gunner->SetActionQuietly(47);
    gunner->MortarFireStep();
    EXPECT_EQ(fast->codes.size(), 1u) << "the order took over";
    EXPECT_EQ(gunner->fireTarget.target.kind, TargetRef::kNone);
    EXPECT_TRUE(gunner->burstQueue.empty());
}

// The whole loop through the action updates: aim, fire, load and wait, round
// after round, until the planned rounds are spent; then he is idle.
TEST_F(MortarField, AMortarCrewLoopsAimLoadAndFireUntilThePlannedRoundsAreSpent) {
    GiveRounds(3);
    gunner->rangeFactor = 1.0f;
    gunner->StartIndirectFire(false);
    // A good solution on a still target plans at least 4, so it is the stock that brings the plan
    // down to 3.
    ASSERT_EQ(gunner->burstQueue.size(), 3u) << "capped by the 3 rounds his team carries";
    std::vector<std::int32_t> actions;
    // At 50 ms a step this allows 200 seconds, so a loop that never ends fails the checks instead
    // of hanging.
    for (std::int32_t step = 0; step < 4000 && gunner->state != kIdleAction; ++step) {
        Step(50);
        gunner->RunActionUpdate(50);
        // Only changes are kept, so the list shows the order of the actions and not how long each
        // lasted.
        if (actions.empty() || actions.back() != gunner->state) actions.push_back(gunner->state);
    }
    EXPECT_EQ(gunner->state, kIdleAction);
    EXPECT_EQ(mortar->codes.size(), 3u) << "three rounds fired";
    EXPECT_EQ(RoundsCarried(), 0);
    // One group of aim, load and fire step for each round. The last fire step finds the queue
    // empty and sends him idle instead of aiming again.
    const std::vector<std::int32_t> loop = {19, 46, 47, 19, 46, 47, 19, 46, 47, kIdleAction};
    EXPECT_EQ(actions, loop);
}

}  // namespace
