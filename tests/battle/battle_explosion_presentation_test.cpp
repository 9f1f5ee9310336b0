// What an explosion shows by kind: the fireball and its view flash, the
// dust clouds by kind and ground, the debris bursts, the sound by charge
// weight, the random draws each part takes, and the fireball's light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/DebrisBurst.h"
#include "combat/ExplosionFlash.h"
#include "combat/ExplosionPresentation.h"
#include "combat/LightFlash.h"
#include "combat/MuzzleBlast.h"
#include "combat/MuzzleStar.h"
#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "map/TerrainTypes.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/BattleSoundRig.h"
#include "support/FakeBattleHost.h"

namespace {

// Fires explosions through a Battle and reads the outcome back from three places: the battle's
// effect lists, the flashes recorded by the fake host, and the state of the random generator. The
// effect lists grow with each call, so a test either builds a new battle per case or counts on
// from the earlier total. The generator is shared state: it has to be seeded with kSeed just
// before the action whose draws are counted. The sound tests use a rig of their own, and the table
// and light curve checks call their functions directly.
constexpr std::int32_t kRealTimeRow = 6;
constexpr std::uint32_t kSeed = 12345;

// How many draws the generator made since it was seeded with kSeed.
int DrawsSinceSeed() {
    const std::uint32_t now = RandomState();
    SeedRandom(kSeed);
    int n = 0;
    while (RandomState() != now && n < 1000000) {
        RandomDraw();
        ++n;
    }
    return n;
}

class ExplosionPresentationTest : public ::testing::Test {
protected:
    // The clock is set before the battle is built, and the seeding comes last, so draws made while
    // building the battle stay out of the counts.
    void SetUp() override {
        environment.SetGameTime(4000);
        battle = std::make_unique<Battle>(kRealTimeRow);
        SeedRandom(kSeed);
    }
    void TearDown() override {
        battle.reset();
        ResetRandom();
    }
    // Takes the size of the whole particle list, so muzzle sprites and light flashes count here
    // too.
    std::size_t Fireballs() const { return battle->lists.particleEffects.Size(); }
    std::size_t Clouds() const { return battle->lists.smokeEffects.Size(); }
    // Keeps the order of the list, so a comparison checks the sequence of the bursts as well as
    // their kinds.
    std::vector<std::int32_t> DebrisKinds() const {
        std::vector<std::int32_t> kinds;
        for (const DebrisBurst* burst : battle->lists.explosionEffects) kinds.push_back(burst->kind);
        return kinds;
    }

    OsFakeBackend fake;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    const Vector3 centre{50.0f, 50.0f, 0.4f};
};

TEST_F(ExplosionPresentationTest, EachKindShowsItsFireballDustAndDebris) {
    struct Case {
        std::int32_t kind;
        float debris;
        std::size_t clouds;
        std::vector<std::int32_t> debrisKinds;
    };
    const Case cases[] = {
        {0, 1.0f, 2, {2, 1, 0}},  // shown as a ground burst
        {1, 1.0f, 2, {2, 1, 0}},
        {1, 0.0f, 2, {0}},        // no crater: the fine earth only
        {2, 1.0f, 1, {6, 5, 4}},
        {3, 1.0f, 0, {}},
        {4, 1.0f, 2, {5, 4}},
        {5, 1.0f, 2, {}},
        {6, 1.0f, 4, {}},         // two small clouds at the centre, two on the ground below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " debris " << c.debris);
        // A new battle empties the effect lists, but the host outlives it, so its recorded flashes
        // have to be cleared separately.
        battle = std::make_unique<Battle>(kRealTimeRow);
        host.flashes.clear();
        battle->ShowExplosion(centre, 3.0f, c.debris, 1.0f, c.kind);
        EXPECT_EQ(Fireballs(), 1u);
        ASSERT_EQ(host.flashes.size(), 1u);
        // For power 3 this gives 0.79 x 3.737, about 2.95; kind 5 is 1.6 times as large, about
        // 4.72.
        const float size = 0.79f * std::pow(3.0f, 1.2f);
        EXPECT_FLOAT_EQ(host.flashes[0].second, c.kind == 5 ? size * 1.6f : size);
        EXPECT_EQ(Clouds(), c.clouds);
        EXPECT_EQ(DebrisKinds(), c.debrisKinds);
    }
}

TEST_F(ExplosionPresentationTest, ASmallFlashHasNoFireballAndAVehicleBurstALargerOne) {
    struct Case {
        float flashPower;
        std::int32_t kind;
        bool fireball;
    };
    // 0.79 x p^1.2 reaches 0.4 at about 0.567, 1.6 times that at 0.383.
    const Case cases[] = {{0.56f, 1, false}, {0.58f, 1, true}, {0.38f, 5, false}, {0.39f, 5, true}, {0.0f, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.flashPower << " kind " << c.kind);
        battle = std::make_unique<Battle>(kRealTimeRow);
        host.flashes.clear();
        battle->ShowExplosion(centre, c.flashPower, 0.0f, 0.3f, c.kind);
        EXPECT_EQ(Fireballs(), c.fireball ? 1u : 0u);
        // The view flash goes with the fireball: a burst too small for one gives neither.
        EXPECT_EQ(host.flashes.size(), c.fireball ? 1u : 0u);
    }
}

TEST_F(ExplosionPresentationTest, ACraterAloneOrAKindOutsideTheTableShowsNothingAndDrawsNothing) {
    for (const std::int32_t kind : {7, 8, -1, 1000}) {
        SeedRandom(kSeed);
        // Power, debris and weight are all large enough to show something for a listed kind, so
        // the empty result comes from the kind alone. One battle serves all four kinds because
        // none of them may leave anything behind.
        battle->ShowExplosion(centre, 10.0f, 2.0f, 5.0f, kind);
        EXPECT_EQ(Fireballs() + Clouds() + battle->lists.explosionEffects.Size(), 0u) << kind;
        EXPECT_EQ(DrawsSinceSeed(), 0) << kind;
    }
}

TEST_F(ExplosionPresentationTest, AGroundBurstThrowsUpTheDustOfItsGround) {
    // The blast surface class of the ground under the burst: water none,
    // sand the densest; any other kind takes class 2 whatever the ground.
    BattleMap map(8, 8, nullptr);
    map.BuildTileLocations({});
    battle->map = &map;
    // Paints the whole map, so the result does not depend on which cell the lookup reads.
    const auto paint = [&map](std::int32_t terrain) {
        for (std::int32_t y = 0; y < map.height; ++y) {
            for (std::int32_t x = 0; x < map.width; ++x) map.CellAt(x, y)->terrain = terrain;
        }
    };
    // The two checks on the terrain table come first, so that a changed table is reported as such
    // and not as a wrong cloud count.
    ASSERT_EQ(kTerrainTypes[3].surfaceClasses[1], 0) << "water throws up no dust";
    ASSERT_EQ(kTerrainTypes[0].surfaceClasses[1], 3) << "sand the most";
    paint(3);
    EXPECT_EQ(GroundDustClassAt(centre), 0);
    battle->ShowExplosion(centre, 3.0f, 1.0f, 1.0f, 1);
    // The battle is kept from here on, so the counts add up: 0 for kind 1 over water, 2 after kind
    // 6, 4 after kind 4, and 6 after the burst over sand.
    EXPECT_EQ(Clouds(), 0u);
    battle->ShowExplosion(centre + Vector3{0.0f, 0.0f, 5.0f}, 3.0f, 1.0f, 1.0f, 6);
    EXPECT_EQ(Clouds(), 2u) << "the two at the centre, no ground dust below";
    battle->ShowExplosion(centre, 3.0f, 1.0f, 1.0f, 4);
    EXPECT_EQ(Clouds(), 4u);

    paint(0);
    EXPECT_EQ(GroundDustClassAt(centre), 3);
    battle->ShowExplosion(centre, 3.0f, 1.0f, 1.0f, 1);
    ASSERT_EQ(Clouds(), 6u);
    std::vector<const PuffSprite*> clouds(battle->lists.smokeEffects.begin(), battle->lists.smokeEffects.end());
    // The first four clouds come from the bursts over water; this relies on the list keeping the
    // order of creation.
    for (std::size_t i = 4; i < clouds.size(); ++i) {
        EXPECT_GE(static_cast<const SmokeEffect*>(clouds[i])->opacityScale, kGroundDust[3].dustOpacity - 1e-4f);
    }
    EXPECT_EQ(GroundDustClassAt(Vector3{-20.0f, 10.0f, 0.0f}), kTerrainTypes[26].surfaceClasses[1])
        << "off the map";
    // A battle deletes the map it holds, and this one is a local variable, so it must be detached
    // before the battle is torn down.
    battle->map = nullptr;

    EXPECT_NEAR(AirBurstDustFactor(0.0f), 1.0f, 1e-4f);
    // A negative value counts as zero, so the factor does not rise above 1.
    EXPECT_NEAR(AirBurstDustFactor(-2.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(AirBurstDustFactor(10.0f), 0.5353f, 1e-3f);
}

TEST_F(ExplosionPresentationTest, ASmallCloudIsFainterInProportion) {
    struct Case {
        float size;  // kind 4: cloud size 0.15 x size
        float lowest;
    };
    // Size 1.3333 makes a cloud of 0.2, and 0.2 x 3 x 0.7 gives a floor of 0.42. Size 4 makes 0.6,
    // where the factor of 3 would pass 1, so the floor stays at 0.7. The random part adds at most
    // 0.1 to either.
    const Case cases[] = {{1.3333f, 0.2f * 3.0f * 0.7f}, {4.0f, 0.7f}};
    for (const Case& c : cases) {
        battle = std::make_unique<Battle>(kRealTimeRow);
        battle->SpawnExplosionDust(c.size, centre, 0.0f, 4);
        ASSERT_EQ(Clouds(), 2u);
        for (const PuffSprite* puff : battle->lists.smokeEffects) {
            const auto* cloud = static_cast<const SmokeEffect*>(puff);
            EXPECT_GE(cloud->opacityScale, c.lowest - 1e-4f) << c.size;
            EXPECT_LE(cloud->opacityScale, c.lowest + 0.1f + 1e-4f) << c.size;
        }
    }
}

TEST_F(ExplosionPresentationTest, TheDrawsFollowTheirPartsAndQuietTakesOnlyTheSoundsAway) {
    // A vehicle burst: a fireball, two clouds, no debris; 1 kg has sounds.
    // The sprites draw their own mirror and roll (four each) as they are
    // made; the dust draws one, then eight per cloud; the sound two.
    constexpr int kSpriteDraws = 4;
    // 4 + 1 + 2 x 12 = 29 draws, or 31 when the sound is heard.
    const int expected = kSpriteDraws + 1 + 2 * (8 + kSpriteDraws);
    for (const bool quiet : {true, false}) {
        battle = std::make_unique<Battle>(kRealTimeRow);
        battle->quiet = quiet;
        // Seeded after the battle is built, so only the explosion's draws are counted.
        SeedRandom(kSeed);
        battle->ShowExplosion(centre, 3.0f, 0.0f, 1.0f, 5);
        EXPECT_EQ(Fireballs(), 1u);
        EXPECT_EQ(Clouds(), 2u);
        EXPECT_EQ(DrawsSinceSeed(), quiet ? expected : expected + 2) << (quiet ? "quiet" : "heard");
    }
    // Without a sound for the weight nothing is drawn for it.
    battle = std::make_unique<Battle>(kRealTimeRow);
    SeedRandom(kSeed);
    battle->ShowExplosion(centre, 3.0f, 0.0f, 0.004f, 5);
    EXPECT_EQ(DrawsSinceSeed(), expected);
}

TEST(ExplosionSounds, TheCandidatesAreTheRowsThatHoldTheWeight) {
    struct Case {
        float weight;
        std::vector<std::int32_t> cues;
    };
    const Case cases[] = {
        {0.11f, {74, 75}}, {0.004f, {}}, {0.005f, {74}}, {0.12f, {74, 75}}, {2.7f, {83, 84}}, {1e6f, {88}},
    };
    for (const Case& c : cases) {
        std::int32_t cues[kExplosionSoundCount];
        // Starts at -1 so that the empty case passes only if the function itself writes 0.
        std::int32_t count = -1;
        ExplosionSoundCandidates(c.weight, cues, count);
        EXPECT_EQ(std::vector<std::int32_t>(cues, cues + count), c.cues) << c.weight;
    }
}

TEST(ExplosionSounds, AnExplosionPlaysOneOfItsCandidatesUnlessQuiet) {
    BattleSoundRig rig;
    rig.AddSound("explosion a");  // cue 74, the only one for 0.05 kg
    rig.PlaceCamera(Vector3{10.0f, 10.0f, 1.0f});
    rig.PlaceListener(Vector3{10.0f, 10.0f, 1.0f});
    rig.battle->quiet = true;
    // Power 0.1 is too small for a fireball and kind 3 has neither dust nor debris, which leaves
    // the sound as the only thing to observe.
    rig.battle->ShowExplosion(Vector3{10.0f, 10.0f, 0.4f}, 0.1f, 0.0f, 0.05f, 3);
    rig.Advance(10);
    rig.Collect();
    EXPECT_TRUE(rig.Played().empty());
    rig.battle->quiet = false;
    rig.battle->ShowExplosion(Vector3{10.0f, 10.0f, 0.4f}, 0.1f, 0.0f, 0.05f, 3);
    rig.Advance(10);
    rig.Collect();
    // Exactly one entry also shows that the quiet explosion did not leave a sound waiting to be
    // played later.
    EXPECT_EQ(rig.Played(), std::vector<std::string>{"explosion a"});
}

TEST_F(ExplosionPresentationTest, TheFireballAndTheMuzzleSpritesPlayTheFramesOfTheirEffectTextures) {
    // Frames by the index that sprites and events name: 0 the explosion,
    // 2 the muzzle blast, 3 the muzzle star, 4 the muzzle fire.
    for (const std::int32_t index : {Battle::kExplosionTexture, Battle::kMuzzleBlastTexture,
                                     Battle::kMuzzleStarTexture, Battle::kMuzzleFireTexture}) {
        // Emptied first, so the table ends up with exactly the five frames added below.
        ReleaseFrameTable(battle->effectTextures[index]);
        EXPECT_EQ(battle->EffectFrames(index), nullptr) << "nothing loaded";
        for (int i = 0; i < 5; ++i) battle->effectTextures[index].push_back(new TextureRef{64, 64, 0, 2});
    }
    EXPECT_EQ(battle->EffectFrames(-1), nullptr);
    EXPECT_EQ(battle->EffectFrames(Battle::kEffectTextureCount), nullptr);

    battle->ShowExplosion(centre, 10.0f, 0.0f, 1.0f, 3);
    ASSERT_EQ(Fireballs(), 1u);
    auto* fireball = static_cast<AnimatedSprite*>(*battle->lists.particleEffects.begin());
    EXPECT_EQ(fireball->frames, &battle->effectTextures[Battle::kExplosionTexture]);
    const std::int32_t life = fireball->period;
    const auto start = static_cast<std::uint32_t>(fireball->startTime);
    EXPECT_EQ(fireball->FrameAt(start), 0);
    // Half of the life falls at 2.5 of the five frames, which is frame 2.
    EXPECT_EQ(fireball->FrameAt(start + life / 2), 2);
    EXPECT_EQ(fireball->FrameAt(start + life + life / 2), 2) << "the frames loop over the life";

    // The battle's particle effects own them.
    const auto* star = new MuzzleStar(0.4f, centre, Vector3{1.0f, 0.0f, 0.0f}, 3);
    const auto* blast = new MuzzleBlast(0.5f, centre, Vector3{1.0f, 0.0f, 0.0f}, 2);
    const auto* light = new LightFlash(1.0f, centre, 200, 0, 4);
    EXPECT_EQ(star->frames, &battle->effectTextures[Battle::kMuzzleStarTexture]);
    EXPECT_EQ(blast->frames, &battle->effectTextures[Battle::kMuzzleBlastTexture]);
    EXPECT_EQ(light->frames, &battle->effectTextures[Battle::kMuzzleFireTexture]);
    const auto* unnamed = new MuzzleStar(0.4f, centre, Vector3{1.0f, 0.0f, 0.0f}, 99);
    EXPECT_EQ(unnamed->frames, nullptr) << "an index from an event outside the table draws no picture";
    // The fireball and the four sprites made above, which enter the list as they are constructed;
    // the one without a picture counts too.
    EXPECT_EQ(Fireballs(), 5u);
}

TEST(ExplosionFlashes, TheFireballLivesBySizeAndItsLightRisesAndFalls) {
    EXPECT_EQ(ExplosionFlashLife(0.4f), 321);
    // The life stops growing at the top: 195 and 500 give the same value.
    EXPECT_EQ(ExplosionFlashLife(195.0f), 3149);
    EXPECT_EQ(ExplosionFlashLife(500.0f), 3149);
    struct Case {
        float t;
        float ramp;
    };
    // The ramp climbs one for one to 0.4 at t 0.4, then falls at the same rate to zero at 0.8, so
    // 0.6 gives 0.2. Outside that span it stays at zero.
    const Case cases[] = {{-0.1f, 0.0f}, {0.0f, 0.0f}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.6f, 0.2f}, {0.8f, 0.0f},
                          {0.9f, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(ExplosionFlash::LightRamp(c.t), c.ramp, 1e-6f) << c.t;

    OsFakeBackend fake;
    Environment environment{nullptr};
    // The clock must be set before the flash is made, since its age is measured from that time;
    // with a life of 1000, time 1200 is t 0.2.
    environment.SetGameTime(1000);
    ExplosionFlash flash(2.0f, 1000, Vector3{});
    environment.SetGameTime(1200);  // t 0.2
    EXPECT_NEAR(flash.LightStrength(), 0.2f * 6.0f * 1.0f * 1.0f, 1e-4f);
    environment.SetGameTime(2000);  // its life is over
    EXPECT_EQ(flash.LightStrength(), 0.0f);
}

}  // namespace
