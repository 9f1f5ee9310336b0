// What a round's impact does: the burst of its filler and of the energy of
// a hard hit, the smoke screen of a smoke round (with the wind's and the
// weather's share), and its end posted once.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "combat/BattleEffectEvents.h"
#include "combat/ImpactSmoke.h"
#include "combat/Projectile.h"
#include "combat/ProjectileEvents.h"
#include "combat/WindClasses.h"
#include "map/BattleMap.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/MissionParameters.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

// Walks the warhead table in order and returns the index field of the first row that has a
// positive fraction and satisfies the predicate. It gives -1 when no row fits, so each caller
// asserts a result of at least 0 before building a round with it.
std::int32_t FirstWarhead(const std::function<bool(const WarheadType&)>& wanted) {
    for (const WarheadType& w : kWarheadTypes) {
        if (w.fraction > 0.0f && wanted(w)) return w.index;
    }
    return -1;
}

// A row of the ammunition table that no round uses, made into the round a
// test needs and given back as it was.
class ScratchRound {
public:
    // Searches from the last row downwards and stops at the first with storedId 0. Row 0 is never
    // tried, so a Row() above 0 means success. The constructor leaves storedId at 0, so a second
    // ScratchRound alive at the same time would pick the same row and overwrite the first one's
    // values.
    ScratchRound(float mass, float filler, std::int32_t warhead) {
        auto& rows = AmmoTypesForPreparation();
        for (std::int32_t r = kAmmoTypeCount - 1; r > 0 && row_ < 0; --r) {
            if (rows[r].storedId == 0) row_ = r;
        }
        // With no free row the table stays untouched, row_ stays -1 and the destructor restores
        // nothing.
        if (row_ < 0) return;
        saved_ = rows[row_];
        // Only these three fields change; the others keep what the unused row held.
        rows[row_].projectileMass = mass;
        rows[row_].fillerMass = filler;
        rows[row_].warhead = warhead;
    }
    ~ScratchRound() {
        if (row_ >= 0) AmmoTypesForPreparation()[row_] = saved_;
    }
    // A copy would restore the row twice, the first time while the other object still relies on
    // it.
    ScratchRound(const ScratchRound&) = delete;
    ScratchRound& operator=(const ScratchRound&) = delete;
    std::int32_t Row() const { return row_; }

private:
    std::int32_t row_ = -1;
    AmmoType saved_{};
};

struct ProjectileImpactTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ClearEventLog();
        RegisterProjectileEventKinds();
        RegisterBattleEffectEventKinds();
        InitEventPools();
        environment.SetGameTime(70000);
        // The mission parameters are global, so they are reset here and again in TearDown; a wind
        // or weather set by one test must not reach the next.
        gMissionParameters = MissionParameters{};
    }
    void TearDown() override {
        gMissionParameters = MissionParameters{};
        // The log holds plain pointers to events, so it is emptied before the pools are reset.
        ClearEventLog();
        BattleTest::TearDown();
        ResetEventPools();
        ForgetEventReaders();
    }
    // Picks the events of one type out of the log by dynamic_cast, in log order. The pointers are
    // borrowed from the log, so use them before the next ClearEventLog.
    template <class E>
    std::vector<E*> Logged() const {
        std::vector<E*> found;
        for (GameEvent* e : gEventLog) {
            if (auto* event = dynamic_cast<E*>(e)) found.push_back(event);
        }
        return found;
    }
};

TEST_F(ProjectileImpactTest, TheBurstTakesTheFillerAndTheEnergyOfAHardHit) {
    const std::int32_t plain = FirstWarhead([](const WarheadType& w) { return w.warheadClass == 0; });
    const std::int32_t shapedCharge = FirstWarhead([](const WarheadType& w) { return w.warheadClass == 3; });
    ASSERT_GE(plain, 0);
    ASSERT_GE(shapedCharge, 0);
    struct Case {
        const char* what;
        float mass, filler;
        std::int32_t warhead, hitKind;
        float speed, burstHeight;
        bool inert;
        float charge, weight;
    };
    // The rocket on a vehicle keeps 0.75 of its filler, 0.5 x 0.75 = 0.375 kg, and weighs 2.5
    // times that charge; on a wall it keeps the whole filler and its full 2.6 kg. The energy of
    // that wall hit, 2.6 x 1.0841284e-7 x 300^2 x 0.5 = 0.0127 kg, is not added to the filler.
    const Case cases[] = {
        // 0.0095 x 1.0841284e-7 x 700^2 x 0.15 = 7.6e-5 kg, below 0.001.
        {"a rifle bullet on the ground", 0.0095f, 0.0f, plain, Projectile::kHitGround, 700.0f, 0.0f, false, 0.0f, 0.0f},
        // 0.0458 x 1.0841284e-7 x 850^2 x 0.5 = 0.00179 kg.
        {"a 12.7 mm round on a wall", 0.0458f, 0.0f, plain, Projectile::kHitWall, 850.0f, 0.0f, false, 0.001794f,
         0.0458f},
        {"the same round in the air", 0.0458f, 0.0f, plain, Projectile::kHitAir, 850.0f, 0.0f, false, 0.0f, 0.0f},
        {"the same round bursting above", 0.0458f, 0.0f, plain, Projectile::kHitWall, 850.0f, 10.0f, false, 0.0f,
         0.0f},
        {"a rocket on a vehicle", 2.6f, 0.5f, shapedCharge, Projectile::kHitObject, 300.0f, 0.0f, false, 0.375f,
         0.9375f},
        {"a rocket on a wall", 2.6f, 0.5f, shapedCharge, Projectile::kHitWall, 300.0f, 0.0f, false, 0.5f, 2.6f},
        {"an inert shell on the ground", 5.0f, 1.0f, plain, Projectile::kHitGround, 0.0f, 0.0f, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the row is given back before the next case searches
        // for a free one.
        ScratchRound scratch(c.mass, c.filler, c.warhead);
        ASSERT_GT(scratch.Row(), 0);
        Projectile round;
        round.ammunition = scratch.Row();
        round.state = Projectile::kImpact;
        round.hitKind = c.hitKind;
        round.velocity = Vector3(c.speed, 0.0f, 0.0f);
        round.burstHeight = c.burstHeight;
        round.inert = c.inert;
        const Projectile::ImpactBurst burst = round.BurstOfImpact();
        // The tolerance covers the rounding of 0.001794 in the table, yet is tight enough that the
        // rifle bullet's 7.6e-5 kg would fail against the expected 0.
        EXPECT_NEAR(burst.charge, c.charge, 2e-6f) << c.what;
        EXPECT_NEAR(burst.weight, c.weight, 2e-6f) << c.what;
    }
}

TEST_F(ProjectileImpactTest, AnImpactExplodesOnceAndEndsTheRoundWithOneEvent) {
    battle->SetPhaseRow(FindActionRow());
    // The counts below are read from the event log, so they mean something only while the battle
    // records events.
    ASSERT_TRUE(Battle::RecordsEvents());
    const std::int32_t shapedCharge = FirstWarhead([](const WarheadType& w) { return w.warheadClass == 3; });
    ASSERT_GE(shapedCharge, 0);
    ScratchRound rocket(2.6f, 0.5f, shapedCharge);
    ASSERT_GT(rocket.Row(), 0);

    struct Case {
        std::int32_t state, hitKind;
        std::size_t explosions;
        float charge;
    };
    const Case cases[] = {
        {Projectile::kImpact, Projectile::kHitObject, 1, 0.375f},
        {Projectile::kImpact, Projectile::kHitWall, 1, 0.5f},
        {Projectile::kSpent, 0, 0, 0.0f},  // left the map: no effect, but it ends
    };
    for (const Case& c : cases) {
        ClearEventLog();
        Projectile* round =
            battle->LaunchProjectile(rocket.Row(), Vector3{10, 10, 2}, Vector3{100, 0, 0}, 0.0f, 0.0f, nullptr, false);
        ASSERT_NE(round, nullptr);
        // Drops whatever the launch itself logged, so that only the impact and the end are
        // counted.
        ClearEventLog();
        // The impact is set by hand instead of flying the round to it.
        round->state = c.state;
        round->hitKind = c.hitKind;
        round->impactPoint = Vector3{20, 10, 2};
        ASSERT_TRUE(round->HasPendingWork());
        round->ProcessImpact();
        // The second call must change nothing: the explosion count below still has to be 1, or 0
        // for the spent round.
        round->ProcessImpact();
        EXPECT_TRUE(round->finished);
        const auto explosions = Logged<ExplosionEvent>();
        // Must stop the test on a mismatch, because the next line reads explosions[0].
        ASSERT_EQ(explosions.size(), c.explosions) << c.state << " " << c.hitKind;
        if (c.explosions > 0) EXPECT_NEAR(explosions[0]->chargeWeight, c.charge, 1e-6f);
        // Counting after the recycling catches a removal event from either ProcessImpact or the
        // recycling; together they may post just one. The round is not touched after this call.
        battle->RecycleProjectiles();
        EXPECT_EQ(Logged<ProjectileRemoveEvent>().size(), 1u) << "the end is posted once";
    }
}

TEST_F(ProjectileImpactTest, ASmokeScreenLastsByItsFillerAndPuffsByTheWind) {
    struct Case {
        float charge;
        bool heavy;
        std::int32_t drift;
        bool quick;
        std::int32_t wind;
        std::int32_t durationS, totalMs, intervalMs, puffLifeMs;
    };
    // Drift kind 2 keeps the full 150 s and the wind row's full interval, while kind 0 takes 0.3
    // of both: 45000 ms and 3300 ms. A zero charge gives no duration, but its interval and puff
    // life are still read from the wind row.
    const Case cases[] = {
        // 1 kg: 150 s; drift kind 0 puffs for 0.3 of it at 0.3 of 11 s.
        {1.0f, false, 0, false, 0, 150, 45000, 3300, 200000},
        {1.0f, false, 2, false, 0, 150, 150000, 11000, 200000},
        // Heavier than 19 kg burns no longer.
        {19.0f, false, 2, false, 2, 261, 261000, 7000, 150000},
        {40.0f, false, 2, false, 2, 261, 261000, 7000, 150000},
        // Illumination burns for 0.36 of the time, a quick filler 0.3.
        {1.0f, true, 2, false, 4, 54, 54000, 2000, 37500},
        {1.0f, false, 2, true, 4, 45, 45000, 2000, 37500},
        // A wind strength beyond the table reads its last row.
        {1.0f, false, 2, false, 7, 150, 150000, 2000, 37500},
        {0.0f, false, 2, false, 0, 0, 0, 11000, 200000},
    };
    for (const Case& c : cases) {
        // A weather factor of 1 leaves the puff life as the wind alone sets it.
        const ImpactSmokePlan plan = PlanImpactSmoke(c.charge, c.heavy, c.drift, c.quick, c.wind, 1.0f);
        EXPECT_EQ(plan.durationS, c.durationS) << c.charge << " " << c.wind;
        EXPECT_EQ(plan.totalMs, c.totalMs) << c.charge << " " << c.wind;
        EXPECT_EQ(plan.intervalMs, c.intervalMs) << c.charge << " " << c.wind;
        EXPECT_EQ(plan.puffLifeMs, c.puffLifeMs) << c.charge << " " << c.wind;
    }
    // The weather shortens every puff's life.
    gMissionParameters.weather = 6;
    EXPECT_FLOAT_EQ(gMissionParameters.SmokeLifeFactor(), 0.3f);
    // 200000 ms x 0.3 = 60000 ms.
    EXPECT_EQ(PlanImpactSmoke(1.0f, false, 0, false, 0, gMissionParameters.SmokeLifeFactor()).puffLifeMs, 60000);
    gMissionParameters.weather = 12;
    // Weather 12 gives the neutral factor, which leaves a puff's life unchanged.
    EXPECT_FLOAT_EQ(gMissionParameters.SmokeLifeFactor(), 1.0f);
}

TEST_F(ProjectileImpactTest, OneKilogramOfSmokeLaysAPuffEvery3300MsFor45Seconds) {
    gMissionParameters.windStrength = 0;
    const std::size_t before = battle->lists.smokeEffects.Size();
    SpawnImpactEffect(1.0f, false, 0, 8, false, Vector3{20, 20, 0});
    // No game time passes in between, so the whole screen is queued at once, each puff with its
    // own delay. The 14th starts at 13 x 3300 = 42900 ms; a 15th at 46200 would fall past the
    // 45000 ms total.
    const std::size_t puffs = battle->lists.smokeEffects.Size() - before;
    EXPECT_EQ(puffs, 14u) << "delays 0, 3300, ... 42900";
    // No filler, no screen, no draws.
    const std::uint32_t state = RandomState();
    SpawnImpactEffect(0.0f, false, 0, 8, false, Vector3{20, 20, 0});
    EXPECT_EQ(battle->lists.smokeEffects.Size() - before, puffs);
    // An unchanged generator state shows that the empty call used no random numbers, which would
    // have shifted later draws.
    EXPECT_EQ(RandomState(), state);
}

TEST_F(ProjectileImpactTest, ASmokeShellWithoutFillerLaysItsScreenAndMakesNoExplosion) {
    battle->SetPhaseRow(FindActionRow());
    const std::int32_t smoke = FirstWarhead([](const WarheadType& w) { return w.warheadClass == 7; });
    ASSERT_GE(smoke, 0);
    // A zero charge lays no screen in the test above, so this one must draw its charge from
    // something other than fillerMass. At the ground share of 0.15, the hit's energy would come to
    // 3 x 1.0841284e-7 x 100^2 x 0.15 = 0.00049 kg, also below the 0.001 limit for a burst.
    ScratchRound shell(3.0f, 0.0f, smoke);
    ASSERT_GT(shell.Row(), 0);
    Projectile* round =
        battle->LaunchProjectile(shell.Row(), Vector3{10, 10, 2}, Vector3{100, 0, 0}, 0.0f, 0.0f, nullptr, false);
    ASSERT_NE(round, nullptr);
    ClearEventLog();
    round->state = Projectile::kImpact;
    round->hitKind = Projectile::kHitGround;
    round->impactPoint = Vector3{20, 10, 0};
    // Taken after the launch, so only effects added by the impact count.
    const std::size_t before = battle->lists.smokeEffects.Size();
    round->ProcessImpact();
    EXPECT_TRUE(Logged<ExplosionEvent>().empty());
    EXPECT_GT(battle->lists.smokeEffects.Size(), before);
}

}  // namespace
