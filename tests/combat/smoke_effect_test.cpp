// Smoke and dust puffs: how each drift kind grows and fades over the puff's
// life, which smoke tests a puff counts in and how much sight it takes, that
// a puff whose start is still to come is kept by the step, and that a new
// puff is posted only while the battle records events.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "combat/SmokeEffect.h"
#include "gfx/Segment.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/PhaseRows.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"

namespace {

// Keeps just the type of each posted event, in order of posting. Tests compare the whole vector,
// so an event too many fails them as surely as a missing one.
struct PostedEvents : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t /*objectId*/, std::uint32_t /*time*/) override { types.push_back(type); }
    std::vector<std::int32_t> types;
};

// A puff joins battle->lists.smokeEffects as it is constructed, so the tests hold borrowed
// pointers. They must not be used after DeleteAll or after a step that has ended the puff.
struct SmokeTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    PostedEvents posted;
    std::unique_ptr<Battle> battle;

    void SetUp() override {
        // The probe is in place before the battle exists, so even an event posted during its
        // construction would be seen.
        SetEventPostingProbe(&posted);
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        environment.SetGameTime(1000);
    }
    void TearDown() override {
        // The battle goes first, while the probe can still take events. The probe is then cleared
        // because it points into this fixture, which is about to be destroyed.
        battle.reset();
        SetEventPostingProbe(nullptr);
    }

    // A puff of 10 s living from now, growing to 8 m by the drift kind.
    SmokeEffect* Puff(std::int32_t drift, std::int32_t delayMs = 0, bool obscures = true, std::int32_t sight = 0) {
        // The start is the game time at construction plus the delay: made at 1000 with a delay of
        // 200, a puff lives from 1200 to 11200.
        return new SmokeEffect(Vector3{10.0f, 10.0f, 2.0f}, 9, 10000, 8.0f, drift, nullptr, 1.0f, obscures, sight,
                               delayMs);
    }
    // A puff of the given sight radius and opacity at x along y = 0.
    SmokeEffect* Cloud(float x, float radius, float opacity, std::int32_t sight = 0, bool obscures = true) {
        SmokeEffect* puff = Puff(1, 0, obscures, sight);
        // These fields are set by hand and hold only while no step runs, since OnAdvance works out
        // the radius and the opacity anew from the puff's age.
        puff->bounds.centre = Vector3{x, 0.0f, 2.0f};
        puff->bounds.radius = radius;
        puff->opacityFactor = opacity;
        return puff;
    }
};

TEST_F(SmokeTest, EachDriftKindGrowsAndFadesByItsOwnCurve) {
    struct Case {
        std::int32_t drift;
        float share;  // of the life spent
        float size;   // of the growth
        float intensity;
    };
    // Size multiplies the final 8 m and intensity the opacity scale of 0.5. Kind 1 at 0.6 of its
    // life thus has a half width of 0.5 x 8 x 0.9168 = 3.667 m and an opacity of 0.5 x 0.6698 =
    // 0.335.
    const Case cases[] = {
        {0, 0.0f, 0.0f, 1.0f},       {0, 0.4f, 0.8959f, 1.0f},   {0, 0.7f, 0.9581f, 0.5f},
        {1, 0.0f, 0.0f, 1.0f},       {1, 0.3f, 0.8149f, 1.0f},   {1, 0.6f, 0.9168f, 0.6698f},
        {2, 0.5f, 0.8123f, 0.8333f},    {2, 1.0f, 1.0f, 0.0f},      {3, 0.0f, 0.1f, 1.0f},
        {3, 1.0f, 0.999f, 0.0004f},  {4, 0.5f, 0.7579f, 0.8333f},   {4, 0.85f, 0.9371f, 0.25f},
        // A kind past the table grows and fades as kind 1.
        {9, 0.6f, 0.9168f, 0.6698f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drift " << c.drift << " at " << c.share);
        // The clock goes back before each puff is made, or its start would carry over the previous
        // case's age. A share of 0.4 then reads the curve at 1000 + 4000 = 5000.
        environment.SetGameTime(1000);
        SmokeEffect* puff = Puff(c.drift);
        puff->opacityScale = 0.5f;
        environment.SetGameTime(1000 + static_cast<std::uint32_t>(std::lround(c.share * 10000.0f)));
        ASSERT_TRUE(puff->OnAdvance(50));
        EXPECT_NEAR(puff->halfWidth, 0.5f * 8.0f * c.size, 2e-3f);
        EXPECT_EQ(puff->halfHeight, puff->halfWidth);
        // The sprite is square, and its bounding radius reaches to the corners.
        EXPECT_NEAR(puff->bounds.radius, std::sqrt(2.0f) * puff->halfWidth, 1e-4f);
        EXPECT_NEAR(puff->opacityFactor, 0.5f * c.intensity, 1e-3f);
    }
}

TEST_F(SmokeTest, TwoHalfThickPuffsBlockASightLineAfterTheSecond) {
    const Segment line({0.0f, 0.0f, 2.0f}, {100.0f, 0.0f, 0.0f});
    // The starting value has no effect: the call begins from full transmission and writes the
    // result here.
    float transmission = 0.0f;
    Cloud(30.0f, 5.0f, 0.5f);
    EXPECT_FALSE(battle->SmokeAlongSegment(line, transmission, 0.3f, 1));
    EXPECT_FLOAT_EQ(transmission, 0.5f);
    Cloud(33.0f, 5.0f, 0.5f);
    // Each puff lets 1 - 0.5 through and the shares multiply: 0.5 x 0.5 = 0.25 falls below the
    // limit of 0.3, where 0.5 alone did not.
    EXPECT_TRUE(battle->SmokeAlongSegment(line, transmission, 0.3f, 1));
    EXPECT_FLOAT_EQ(transmission, 0.25f);
}

TEST_F(SmokeTest, APuffCountsOnlyInTheTestsOfItsSightKindAndBySize) {
    const Segment line({0.0f, 0.0f, 2.0f}, {100.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        float radius;
        std::int32_t sight;
        bool obscures;
        std::int32_t test;
        float x;
        float transmission;
    };
    // The test number acts as a mask: 1 takes puffs of sight 0, 2 those of sight 1, and 3 both. A
    // puff of 5 m counts with its whole opacity, leaving 1 - 0.6 = 0.4, while one of 2 m counts
    // half, leaving 1 - 0.3 = 0.7.
    const Case cases[] = {
        {"an ordinary puff in an ordinary test", 5.0f, 0, true, 1, 30.0f, 0.4f},
        {"a test of kind 0 looks at nothing", 5.0f, 0, true, 0, 30.0f, 1.0f},
        {"an ordinary puff in a test of the second kind", 5.0f, 0, true, 2, 30.0f, 1.0f},
        {"a puff of the second kind in its test", 5.0f, 1, true, 2, 30.0f, 0.4f},
        {"a puff of the second kind in an ordinary test", 5.0f, 1, true, 1, 30.0f, 1.0f},
        {"either kind in a test of both", 5.0f, 1, true, 3, 30.0f, 0.4f},
        {"a puff that does not hide sight", 5.0f, 0, false, 3, 30.0f, 1.0f},
        {"under 1.5 m", 1.4f, 0, true, 1, 30.0f, 1.0f},
        {"2 m: half its opacity", 2.0f, 0, true, 1, 30.0f, 0.7f},
        {"off the line", 5.0f, 0, true, 1, 130.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the earlier cases' clouds would multiply into the transmission.
        battle->lists.smokeEffects.DeleteAll();
        Cloud(c.x, c.radius, 0.6f, c.sight, c.obscures);
        float transmission = 0.0f;
        // The limit of 0.1 lies below every expected transmission, so no case ends as blocked and
        // the amount itself can be compared.
        EXPECT_FALSE(battle->SmokeAlongSegment(line, transmission, 0.1f, c.test));
        EXPECT_NEAR(transmission, c.transmission, 1e-6f);
    }
}

TEST_F(SmokeTest, APuffThatHasNotStartedIsKeptUntilItsLifeEnds) {
    SmokeEffect* late = Puff(1, 200);
    SmokeEffect* now = Puff(1);
    battle->SimulationStep(50);
    ASSERT_EQ(battle->lists.smokeEffects.Size(), 2u) << "neither has ended";
    const Segment through({0.0f, 10.0f, 2.0f}, {30.0f, 0.0f, 0.0f});
    float transmission = 0.0f;
    // Set well above the 1.5 m minimum, so that only the start time decides the two answers below.
    late->bounds.radius = 5.0f;
    EXPECT_FALSE(late->ObscuresSightAt(1000, 1)) << "not yet started";
    EXPECT_TRUE(late->ObscuresSightAt(1200, 1));
    environment.SetGameTime(11000);
    battle->SimulationStep(50);
    // At 11000 the undelayed puff has spent its 10 s, while the delayed one has 200 ms left.
    EXPECT_EQ(battle->lists.smokeEffects.Snapshot(), std::vector<PuffSprite*>{late});
    environment.SetGameTime(11200);
    battle->SimulationStep(50);
    EXPECT_EQ(battle->lists.smokeEffects.Size(), 0u);
    EXPECT_FALSE(battle->SmokeAlongSegment(through, transmission, 0.1f, 3));
    (void)now;
}

TEST_F(SmokeTest, ANewPuffIsPostedOnlyWhileTheBattleRecords) {
    // The battle is still in its loaded phase, which does not record, so this puff must leave the
    // probe empty.
    Puff(1);
    EXPECT_TRUE(posted.types.empty());
    battle->SetPhaseRow(FindActionRow());
    ASSERT_TRUE(Battle::RecordsEvents());
    const Vector3 drift{0.5f, 0.0f, 0.1f};
    SmokeEffect* puff = new SmokeEffect(Vector3{}, 7, 3500, 1.0f, 3, &drift, 0.1f, true, 0, 0);
    EXPECT_EQ(posted.types, std::vector<std::int32_t>{kSmokeEffectEvent});
    EXPECT_EQ(puff->velocity, drift);
    EXPECT_EQ(puff->visibleSide, SmokeEffect::kBothSides);
}

TEST_F(SmokeTest, APuffRaisedByWhatOnlyOneSideKnowsIsSeenByThatSideAlone) {
    // A running battle whose phase shows nothing by itself.
    battle->SetPhaseRow(FindHiddenRunningRow());
    ASSERT_EQ(battle->WorldMode(), 2);
    Team* watchers = AddActiveTeam(0);
    AddActiveSoldier(0, Vector3{0.0f, 0.0f, 0.0f})->JoinTeam(watchers, true);  // a team sees while one stands
    Soldier* seen = AddActiveSoldier(1, Vector3{40.0f, 40.0f, 0.0f});
    Soldier* unseen = AddActiveSoldier(1, Vector3{50.0f, 40.0f, 0.0f});
    // Written straight into the set, so what each side knows is exactly what the test says and no
    // sighting rule takes part.
    watchers->sighted.insert(seen);
    auto raisedBy = [](const Soldier* owner) {
        return new SmokeEffect(Vector3{40.0f, 40.0f, 0.5f}, 9, 3000, 2.0f, 3, nullptr, 0.5f, true, 0, 0, owner);
    };
    // The side is settled at construction from the teams' sighted sets. The soldier is himself of
    // side 1, yet that side does not count as knowing of him until one of its teams has him in its
    // set, as happens below.
    EXPECT_EQ(raisedBy(seen)->visibleSide, 0);
    EXPECT_EQ(raisedBy(unseen)->visibleSide, SmokeEffect::kBothSides) << "nobody knows of him";
    Team* others = AddActiveTeam(1);
    AddActiveSoldier(1, Vector3{0.0f, 0.0f, 0.0f})->JoinTeam(others, true);
    others->sighted.insert(seen);
    EXPECT_EQ(raisedBy(seen)->visibleSide, SmokeEffect::kBothSides) << "both sides know of him";
    EXPECT_EQ(raisedBy(nullptr)->visibleSide, SmokeEffect::kBothSides);
}

}  // namespace
