// What hurts a soldier: the hit model of a round against hand values, the
// wound and its draws in their order, the casualty's fall, its icon and his
// leaving play, a rout, a collapse around him and his stress.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "combat/Projectile.h"
#include "gfx/Sphere.h"
#include "map/MapLocation.h"
#include "model/WorldObjectMotion.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierHitModel.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/PhaseRows.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kReferenceMass = 0.009558f;
constexpr std::int32_t kStatusIconEvent = 79;

// The types and objects of the events posted while it listens.
struct PostedEvents final : EventPostingProbe {
    PostedEvents() { SetEventPostingProbe(this); }
    ~PostedEvents() override { SetEventPostingProbe(nullptr); }
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t) override {
        types.push_back(type);
        objects.push_back(objectId);
    }
    std::int32_t Count(std::int32_t type) const {
        std::int32_t n = 0;
        for (std::int32_t t : types) n += t == type ? 1 : 0;
        return n;
    }
    std::vector<std::int32_t> types;
    std::vector<std::int32_t> objects;
};

// The first n uniform draws after seeding with seed.
std::vector<float> DrawsOf(std::uint32_t seed, int n) {
    SeedRandom(seed);
    std::vector<float> draws;
    for (int i = 0; i < n; ++i) draws.push_back(RandomUniform());
    return draws;
}

// The state of the generator after n draws from seed.
std::uint32_t StateAfter(std::uint32_t seed, int n) {
    DrawsOf(seed, n);
    return RandomState();
}

// The first seed whose first draws satisfy the test.
template <class Test>
std::uint32_t SeedWhere(int n, Test test) {
    for (std::uint32_t seed = 1;; ++seed) {
        if (test(DrawsOf(seed, n))) return seed;
    }
}

class SoldierHitsTest : public BlastWorld {
protected:
    void SetUp() override {
        BlastWorld::SetUp();
        // A battle under way whose events are recorded.
        world.battle.SetPhaseRow(FindPhaseRow(true, 2, 0));
        ASSERT_TRUE(Battle::RecordsEvents());
    }
    // The first ammunition row of small-arms rounds with a mass that passes
    // through a body at 900 m/s.
    static std::int32_t PiercingRound() {
        for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
            const AmmoType& ammo = kAmmoTypes[row];
            if (ammo.projectileMass > 0.0f && BodyPenetrationRatio(ammo, 900.0f) > 1.5f) return row;
        }
        return -1;
    }
    // The speed (m/s) at which the row's body penetration ratio is 1.
    static float SpeedOfRatioOne(std::int32_t row) {
        float lo = 1.0f, hi = 2000.0f;
        for (int i = 0; i < 60; ++i) {
            const float mid = 0.5f * (lo + hi);
            (BodyPenetrationRatio(kAmmoTypes[row], mid) > 1.0f ? hi : lo) = mid;
        }
        return hi;
    }
    const Vector3 at{20.0f, 20.0f, 0.0f};
};

TEST(SoldierHitModel, TheHitValueFollowsTheRoundsMassAndSpeedAsTheHandValuesGiveIt) {
    struct Case {
        float u, mass, speed, h;
    };
    const Case cases[] = {
        {0.5f, kReferenceMass, 175.0f, 0.5f},                       // the reference round: h = u
        {0.5f, kReferenceMass, 900.0f, 0.5f},                       // faster is no harder
        {0.5f, kReferenceMass, 87.5f, 0.0625f},                     // half speed: a = 4
        {0.5f, 4.0f * kReferenceMass, 400.0f, 0.70710677f},         // four times heavier: a = 1/2
        {0.81f, kReferenceMass / 4.0f, 400.0f, 0.6561f},            // a quarter of it: a = 2
        {0.0f, kReferenceMass, 400.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(HitValue(c.u, c.mass, c.speed), c.h, 1e-5f) << c.u << " " << c.mass << " " << c.speed;
    }
    EXPECT_LT(HitValue(0.5f, kReferenceMass, 174.9f), 0.5f) << "just below 175 m/s a round is slow";
}

TEST(SoldierHitModel, TheProtectionTableGivesTheFirstBandAboveTheHitValue) {
    struct Case {
        float h;
        std::int32_t protection, severity;
    };
    const Case cases[] = {
        {0.0f, 0, 1},     {0.139f, 0, 1},   {0.14f, 0, 2},   {0.778f, 0, 2},   {0.779f, 0, 3},
        {0.0059f, 1, 0},  {0.006f, 1, 1},   {0.786f, 1, 3},  {0.134f, 2, 0},   {0.365f, 2, 2},
        {0.216f, 3, 0},   {0.897f, 3, 3},   {0.302f, 4, 0},  {0.303f, 4, 1},   {0.544f, 4, 2},
        {0.944f, 4, 2},   {0.945f, 4, 3},   {0.0f, 7, 1},    {0.0f, -1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitSeverity(c.h, c.protection), c.severity) << c.h << " class " << c.protection;
    }
}

TEST_F(SoldierHitsTest, ARoundJustAboveThePassThroughLimitIgnoresArmourAndStopsInsideAtSlowSpeed) {
    const std::int32_t row = PiercingRound();
    ASSERT_GT(row, 0);
    const float limit = SpeedOfRatioOne(row);
    Soldier* armoured = AddActiveSoldier(0, at);
    armoured->protectionClass = 4;

    // Just above ratio 1 the round passes, but with almost no speed left:
    // it flies no further, and class 0 wounds with any draw.
    Projectile round;
    round.ammunition = row;
    round.velocity = Vector3(limit * 1.001f, 0.0f, 0.0f);
    const float l = BodyPenetrationRatio(kAmmoTypes[row], limit * 1.001f);
    ASSERT_GT(l, 1.0f);
    // A hit value of nearly 0.
    const std::uint32_t seed = SeedWhere(1, [](const std::vector<float>& u) { return u[0] < 0.001f; });
    SeedRandom(seed);
    EXPECT_FALSE(armoured->TakeProjectileHit(round));
    EXPECT_NEAR(round.velocity.x, limit * 1.001f * PassThroughSpeedFactor(l), 1e-3f);
    EXPECT_EQ(armoured->woundLevel, 1) << "body armour does not stop an over-penetrating round";

    // Below the limit the same draw against the same armour does nothing.
    Soldier* other = AddActiveSoldier(0, at + Vector3(2.0f, 0.0f, 0.0f));
    other->protectionClass = 4;
    Projectile slow;
    slow.ammunition = row;
    slow.velocity = Vector3(limit * 0.99f, 0.0f, 0.0f);
    SeedRandom(seed);
    EXPECT_FALSE(other->TakeProjectileHit(slow));
    EXPECT_FLOAT_EQ(slow.velocity.x, limit * 0.99f) << "a round that stays in the body keeps its speed";
    EXPECT_EQ(other->woundLevel, 0);

    // Well above the limit it flies on faster than 175 m/s.
    Projectile fast;
    fast.ammunition = row;
    fast.velocity = Vector3(900.0f, 0.0f, 0.0f);
    EXPECT_TRUE(AddActiveSoldier(0, at)->TakeProjectileHit(fast));
    EXPECT_GT(fast.velocity.Length(), 175.0f);
}

TEST_F(SoldierHitsTest, ARoundThroughAnEnemysBodyInItsStepWoundsHimAndEndsThereButSparesItsOwnSide) {
    // A round that stays in a body at 400 m/s.
    std::int32_t row = -1;
    for (std::int32_t r = 1; r < kAmmoTypeCount && row < 0; ++r) {
        const AmmoType& ammo = kAmmoTypes[r];
        if (ammo.projectileMass > 0.0f && BodyPenetrationRatio(ammo, 400.0f) <= 1.0f) row = r;
    }
    ASSERT_GT(row, 0);
    Soldier* shooter = AddActiveSoldier(0, at - Vector3(30.0f, 0.0f, 0.0f));
    Soldier* friendly = AddActiveSoldier(0, at + Vector3(0.0f, 0.0f, 0.0f));
    Soldier* enemy = AddActiveSoldier(1, at + Vector3(2.0f, 0.0f, 0.0f));
    Soldier* aside = AddActiveSoldier(1, at + Vector3(2.0f, 1.0f, 0.0f));
    Projectile round;
    round.ammunition = row;
    round.owner = shooter;
    round.velocity = Vector3(400.0f, 0.0f, 0.0f);
    round.previousPosition = at + Vector3(-5.0f, 0.0f, 1.2f);
    round.position = at + Vector3(10.0f, 0.0f, 1.2f);
    round.bounds = Sphere(at + Vector3(2.5f, 0.0f, 1.2f), 8.0f);
    std::vector<WorldObject*> movers{&round};
    std::vector<WorldObject*> others{friendly, enemy, aside};
    CollideMovedObjects(movers, others, 50);
    EXPECT_EQ(friendly->woundLevel, 0) << "its own side is never struck";
    EXPECT_EQ(aside->woundLevel, 0) << "a man a metre beside its path";
    EXPECT_GE(enemy->woundLevel, 1) << "class 0 wounds with any draw";
    EXPECT_TRUE(round.pendingImpact) << "a round that stays in the body flies no further";
}

TEST_F(SoldierHitsTest, ARoundWithoutSpeedOrMassWoundsNobodyAndDrawsNothing) {
    const std::int32_t row = PiercingRound();
    ASSERT_GT(row, 0);
    Soldier* s = AddActiveSoldier(0, at);
    Projectile still;
    still.ammunition = row;
    still.velocity = Vector3(0.0f, 0.0f, 0.0f);
    Projectile massless;
    massless.ammunition = 0;  // row 0 has no mass
    ASSERT_EQ(kAmmoTypes[0].projectileMass, 0.0f);
    massless.velocity = Vector3(800.0f, 0.0f, 0.0f);
    for (Projectile* round : {&still, &massless}) {
        const std::uint32_t before = RandomState();
        EXPECT_FALSE(s->TakeProjectileHit(*round));
        EXPECT_EQ(RandomState(), before);
    }
    EXPECT_EQ(s->woundLevel, 0);
}

TEST_F(SoldierHitsTest, AWoundDrawsEscalationCryDelayAndScreamInThatOrder) {
    // A second bad wound: escalation (kept at 2), cry (always for 2), delay,
    // scream or speech. The scream follows the fourth draw, not the third.
    for (const bool scream : {true, false}) {
        SCOPED_TRACE(scream ? "scream" : "speech");
        const std::uint32_t seed = SeedWhere(4, [scream](const std::vector<float>& u) {
            return u[0] >= 0.25f && (u[2] < 0.33f) != scream && (u[3] < 0.33f) == scream;
        });
        Soldier* s = AddActiveSoldier(0, at);
        s->woundLevel = 2;
        s->casualtyTime = 1;
        s->casualty = true;
        PostedEvents posted;
        SeedRandom(seed);
        s->TakeWound(2);
        EXPECT_EQ(s->woundLevel, 2);
        EXPECT_EQ(RandomState(), StateAfter(seed, 4));
        // The level did not rise, so nothing cried.
        EXPECT_EQ(posted.Count(kSoundCueEvent), 0);

        // On a lightly wounded man the same draws after the escalation's.
        Soldier* light = AddActiveSoldier(0, at);
        light->woundLevel = 0;
        const std::uint32_t cry = SeedWhere(3, [scream](const std::vector<float>& u) {
            return (u[1] < 0.33f) != scream && (u[2] < 0.33f) == scream;
        });
        PostedEvents heard;
        SeedRandom(cry);
        light->TakeWound(2);
        EXPECT_EQ(light->woundLevel, 2);
        ASSERT_EQ(heard.Count(kSoundCueEvent), 1);
        std::int32_t cue = 0;
        for (std::size_t i = 0; i < heard.types.size(); ++i) {
            if (heard.types[i] == kSoundCueEvent) cue = heard.objects[i];
        }
        if (scream) {
            EXPECT_EQ(cue, 115);
        } else {
            EXPECT_GE(cue, 166);
            EXPECT_LE(cue, 170);
        }
    }
}

TEST_F(SoldierHitsTest, ASecondLightWoundWithoutEscalationCriesNotButStillPulsesTheUnit) {
    Team* team = AddActiveTeam(0);
    Soldier* s = AddActiveSoldier(0, at, team);
    AddActiveSoldier(0, at + Vector3(1.0f, 0.0f, 0.0f), team);
    s->woundLevel = 1;
    const std::uint32_t seed = SeedWhere(1, [](const std::vector<float>& u) { return u[0] >= 0.333f; });
    PostedEvents posted;
    SeedRandom(seed);
    s->TakeWound(1);
    EXPECT_EQ(s->woundLevel, 1);
    EXPECT_EQ(posted.Count(kSoundCueEvent), 0);
    EXPECT_EQ(team->suppressionWindow.entries.size(), 1u) << "the pulse of a wound on a fit man on foot";

    // A man in a vehicle gives his unit no pulse.
    Vehicle* carrier = AddBattleVehicle(world.battle, 0, at);
    s->vehicle = carrier;
    s->TakeWound(1);
    EXPECT_EQ(team->suppressionWindow.entries.size(), 1u);
}

TEST_F(SoldierHitsTest, AKillingWoundOnAFitManLaysHimDownOnceWithOneIcon) {
    Team* team = AddActiveTeam(0);
    Soldier* s = AddActiveSoldier(0, at + Vector3(0.0f, 0.0f, 2.0f), team);
    PostedEvents posted;
    s->TakeWound(3);
    EXPECT_EQ(s->woundLevel, 3);
    EXPECT_EQ(s->state, 41);
    EXPECT_EQ(s->posture, 2);
    EXPECT_EQ(s->casualtyTime, 5000u);
    EXPECT_FALSE(s->routed);
    EXPECT_FLOAT_EQ(s->position.z, world.map.HeightAt(s->position.x, s->position.y));
    EXPECT_EQ(posted.Count(kStatusIconEvent), 1);

    // A casualty gets no second start: no icon, no new time, no rout.
    s->StartBecomingCasualty(Soldier::kCasualtyRout);
    s->Panic();
    EXPECT_EQ(posted.Count(kStatusIconEvent), 1);
    EXPECT_EQ(s->casualtyTime, 5000u);
    EXPECT_FALSE(s->routed);
    EXPECT_EQ(s->state, 41);
}

TEST_F(SoldierHitsTest, AWoundedRiderStaysSeatedUntilNineSecondsHavePassed) {
    Vehicle* carrier = AddBattleVehicle(world.battle, 0, at + Vector3(0.0f, 0.0f, 1.5f));
    Soldier* rider = AddActiveSoldier(0, carrier->position);
    rider->vehicle = carrier;
    rider->TakeWound(2);
    EXPECT_FLOAT_EQ(rider->position.z, 1.5f) << "a rider is not laid on the ground";
    environment.SetGameTime(5000 + 8999);
    rider->SettleCasualty();
    EXPECT_TRUE(rider->active);
    EXPECT_EQ(rider->vehicle, carrier);
    environment.SetGameTime(5000 + 9000);
    rider->SettleCasualty();
    EXPECT_FALSE(rider->active);
    EXPECT_EQ(rider->vehicle, nullptr);
    EXPECT_TRUE(world.battle.lists.soldiers.Contains(rider)) << "only the flag changes";
}

TEST_F(SoldierHitsTest, OnlyAManAtRestOrDuckingRoutsWhenHePanics) {
    Soldier* walker = AddActiveSoldier(0, at);
    walker->SetActionQuietly(2);  // a walking action: neither at rest nor ducking
    ASSERT_EQ(kSoldierActions[2].atRest, 0);
    ASSERT_EQ(kSoldierActions[2].ducking, 0);
    walker->Panic();
    EXPECT_EQ(walker->casualtyTime, 0u);

    Soldier* resting = AddActiveSoldier(0, at);
    resting->SetActionQuietly(1);
    ASSERT_NE(kSoldierActions[1].atRest, 0);
    resting->Panic();
    EXPECT_TRUE(resting->routed);
    EXPECT_EQ(resting->state, 40);
    EXPECT_NE(resting->casualtyTime, 0u);
    EXPECT_EQ(resting->woundLevel, 0);
    environment.SetGameTime(5000 + 9000);
    resting->SettleCasualty();
    EXPECT_FALSE(resting->active);
}

TEST_F(SoldierHitsTest, ACollapseReachesTwentyFiveMetresAndItsDebrisDrawsAtTheStoreysChance) {
    Soldier* s = AddActiveSoldier(0, at);
    const MapLocation* location = s->CachedLocation();
    ASSERT_NE(location, nullptr);
    const auto l = static_cast<std::int32_t>(location->index);
    const Vector3 edge = at - Vector3(25.0f, 0.0f, 0.0f);
    const Vector3 beyond = at - Vector3(25.01f, 0.0f, 0.0f);

    // Beyond 25 m, or not a collapse: nothing, and nothing drawn.
    const std::uint32_t before = RandomState();
    s->OnLocationsRemoved(beyond, l, l + 3, true, true);
    s->OnLocationsRemoved(at, l, l + 3, true, false);
    EXPECT_EQ(s->woundLevel, 0);
    EXPECT_EQ(RandomState(), before);

    // Three storeys above him fell: each of up to three draws at 0.7.
    struct Case {
        std::int32_t firstHit;  // the draw below 0.7 (0 to 2), or 3 for none
        std::int32_t wound;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.firstHit);
        Soldier* man = AddActiveSoldier(0, at);
        const std::uint32_t seed = SeedWhere(3, [&c](const std::vector<float>& u) {
            for (int i = 0; i < 3; ++i) {
                if ((u[i] < 0.7f) != (i == c.firstHit)) return false;
                if (i == c.firstHit) return true;
            }
            return true;
        });
        SeedRandom(seed);
        man->OnLocationsRemoved(edge, l, l + 3, false, true);
        EXPECT_EQ(man->woundLevel, c.wound);
    }

    // His own location among those that fell kills him; the first one only
    // when it is included.
    Soldier* above = AddActiveSoldier(0, at);
    above->OnLocationsRemoved(edge, l - 1, l, false, true);
    EXPECT_EQ(above->woundLevel, 3);
    Soldier* included = AddActiveSoldier(0, at);
    included->OnLocationsRemoved(edge, l, l, true, true);
    EXPECT_EQ(included->woundLevel, 3);
}

TEST_F(SoldierHitsTest, StressGrowsByTheRandomFactorRoundedToTheNearestWholeNumber) {
    Soldier* s = AddActiveSoldier(0, at);
    s->stress = 10;
    SeedRandom(77);
    const float factor = RandomFactor(2.0f);
    SeedRandom(77);
    s->AddStress(140);
    EXPECT_EQ(s->stress, static_cast<std::int32_t>(10.0 + 140.0 * factor + 0.5));
    EXPECT_GE(s->stress, 10 + 140 / 3);
    EXPECT_LE(s->stress, 10 + 3 * 140 + 1);
}

}  // namespace
