// The battle's dynamic lights without GL: candidates kept only where their
// reach meets the view, the night factor, the flashes' and fires' powers,
// the strongest near the eye chosen for the lights left free, and the list
// emptied by every set-up. The lights go to a recording scene output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/ExplosionFlash.h"
#include "combat/LightFlash.h"
#include "combat/MuzzleBlast.h"
#include "combat/MuzzleStar.h"
#include "combat/ParticleEffects.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "model/PuffSprite.h"
#include "platform/Random.h"
#include "scene/DynamicLight.h"
#include "support/BattleTest.h"
#include "support/RecordingSceneOutput.h"
#include "vehicle/Vehicle.h"

namespace {

// A flash of a fixed light strength.
class TestFlash final : public PuffSprite {
public:
    // The strength given here is what LightStrength hands back unchanged, so the power the battle
    // derives from this flash depends on the daylight level alone and not on age or size.
    explicit TestFlash(float strength)
        : PuffSprite(0, 1.0f, 1.0f, nullptr, false, 1000, 0.0f, 0.0f, 0.0f, 0), strength_(strength) {}
    float LightStrength() const override { return strength_; }

private:
    float strength_;
};

// Every test starts at full night with the eye at (0, 0, 2) looking along +x, so a light's x is
// roughly its distance ahead. Candidates come from AddDynamicLight, flashes and burning vehicles,
// and SetUpDynamicLights turns them into entries in the recorded output.
struct DynamicLightsTest : BattleTest {
    RecordingSceneOutput output;
    PerspectiveCamera camera;
    std::int32_t savedMaxLights = 0;

    void SetUp() override {
        // The base set-up must run first, because the lines below write to the battle it leaves.
        BattleTest::SetUp();
        // The light limit is a global, so the old value is kept here and put back in TearDown.
        // Otherwise the limits of 2 or 64 set by some tests would leak into later ones.
        savedMaxLights = gMaxLights;
        gMaxLights = 8;
        battle->sceneOutput = &output;
        camera.nearDistance = 1.0f;
        camera.farDistance = 1000.0f;
        camera.SetEye(0.0f, 0.0f, 2.0f);
        camera.SetDirection(Vector3{1.0f, 0.0f, 0.0f}, nullptr);
        // The frustum is derived from the eye, the direction and the distances, so it is extracted
        // only once they are set. Candidates are kept or dropped against it.
        camera.ExtractFrustum();
        battle->camera = &camera;
        // Daylight 0 gives a night factor of 1, so powers reach the lights unscaled unless a test
        // raises it.
        battle->daylightLevel = 0.0f;
        environment.SetGameTime(kBorn);  // after the battle, which sets the clock to 1
    }
    // Tests set the clock to this time plus an age, so flashes made right after set-up are exactly
    // that old.
    static constexpr std::uint32_t kBorn = 10000;
    void TearDown() override {
        gMaxLights = savedMaxLights;
        BattleTest::TearDown();
    }
    void AddFlash(float strength, const Vector3& at) {
        auto* flash = new TestFlash(strength);
        flash->position = at;
        // The list takes the raw pointer together with the function that deletes it, so tests
        // never free a flash themselves.
        battle->lists.particleEffects.Append(flash, &DeleteParticleEffect);
    }
    // A burning vehicle whose fire burns at the point.
    Vehicle* AddFire(const Vector3& fire) {
        auto* vehicle = new Vehicle;
        vehicle->height = 2.5f;
        // The fire burns 0.5 m above the vehicle's height. With a height of 2.5 the vehicle must
        // stand 3.0 m below the wanted point.
        vehicle->position = fire - Vector3{0.0f, 0.0f, 3.0f};
        vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
        battle->AddVehicle(vehicle);
        return vehicle;
    }
    // The power of each light set, from its attenuation.
    std::vector<float> Powers() const {
        std::vector<float> powers;
        // A light's linear attenuation is 0.8 / power, so the same division gives the power back:
        // a linear term of 0.4 means a power of 2.
        for (const auto& light : output.lights) powers.push_back(0.8f / light.linear);
        return powers;
    }
};

TEST_F(DynamicLightsTest, TheNightFactorFallsFromFullNightToDaylight) {
    EXPECT_FLOAT_EQ(DynamicLights::NightFactor(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(DynamicLights::NightFactor(0.2f), 1.0f);
    // The factor falls in a straight line between 0.2 and 1.0, so at 0.6 it is (1.0 - 0.6) / 0.8 =
    // 0.5.
    EXPECT_NEAR(DynamicLights::NightFactor(0.6f), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(DynamicLights::NightFactor(1.0f), 0.0f);
    float colour[3];
    // Weak lights are dimmed through their colour: a power of 0.005 gives half of the full tint
    // (255, 220, 163) / 255, and 0.01 gives all of it.
    DynamicLights::Colour(0.005f, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_FLOAT_EQ(colour[2], 0.5f * 163.0f / 255.0f);
    DynamicLights::Colour(0.01f, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 220.0f / 255.0f);
}

TEST_F(DynamicLightsTest, OnlyCandidatesWhoseReachMeetsTheViewAreKept) {
    battle->AddDynamicLight(Vector3{50.0f, 0.0f, 2.0f}, 1.0f);
    // 20 m behind the eye: a power of 1 reaches 4.9 m, one of 20 reaches
    // 21.8 m and so into the view.
    battle->AddDynamicLight(Vector3{-20.0f, 0.0f, 2.0f}, 1.0f);
    // The near plane lies 1 m ahead of the eye, so a light 20 m behind must reach more than 21 m
    // to touch the view, which 21.8 m just does.
    battle->AddDynamicLight(Vector3{-20.0f, 0.0f, 2.0f}, 20.0f);
    ASSERT_EQ(battle->dynamicLights.size(), 2u);
    // Priority is the power over (square root of the distance + 4): here 1 / (7.07 + 4), about
    // 0.09.
    EXPECT_FLOAT_EQ(battle->dynamicLights[0].priority, 1.0f / (std::sqrt(50.0f) + 4.0f));
    // Index 1 holds the power of 20, which shows that the weak light at the same place was dropped
    // and not merely ranked lower.
    EXPECT_FLOAT_EQ(battle->dynamicLights[1].power, 20.0f);
    // With no camera there is no view to test against, so even a light straight ahead is not kept.
    battle->camera = nullptr;  // and no current camera either
    battle->AddDynamicLight(Vector3{50.0f, 0.0f, 2.0f}, 1.0f);
    EXPECT_EQ(battle->dynamicLights.size(), 2u);
}

TEST_F(DynamicLightsTest, DaylightOrNoFreeLightSetsNoneAndEmptiesTheList) {
    AddFlash(1.0f, Vector3{30.0f, 0.0f, 2.0f});
    AddFire(Vector3{40.0f, 0.0f, 2.0f});
    for (const float daylight : {1.0f, 1.5f}) {
        battle->daylightLevel = daylight;
        // A candidate is offered by hand beside the flash and the fire, so that the list is
        // checked against all three sources.
        battle->AddDynamicLight(Vector3{20.0f, 0.0f, 2.0f}, 1.0f);
        battle->SetUpDynamicLights();
        // The whole log stays empty, not just the lights: lighting is not even switched on when
        // nothing is to be set.
        EXPECT_TRUE(output.log.empty()) << daylight;
        EXPECT_TRUE(battle->dynamicLights.empty()) << daylight;
    }
    // Back to full night, so only the lack of free lights can explain the empty result below.
    battle->daylightLevel = 0.0f;
    // Eight in use equals the limit of 8 from SetUp, which leaves none free.
    output.inUse = 8;
    battle->AddDynamicLight(Vector3{20.0f, 0.0f, 2.0f}, 1.0f);
    battle->SetUpDynamicLights();
    EXPECT_TRUE(output.log.empty());
    EXPECT_TRUE(battle->dynamicLights.empty());
}

TEST_F(DynamicLightsTest, TheLightsLeftFreeWithinTheLimitAreSetAfterThoseInUse) {
    struct LimitCase {
        std::int32_t glMaximum;
        std::size_t set;
    };
    // One light is already in use, so a limit of 8 leaves 7 and a limit of 2 leaves 1. A limit of
    // 64 still gives only 31, because the total is held to 32.
    for (const LimitCase c : {LimitCase{8, 7}, LimitCase{64, 31}, LimitCase{2, 1}}) {
        gMaxLights = c.glMaximum;
        output.log.clear();
        output.lights.clear();
        // Forty candidates outnumber the free lights in each case. They must be added again each
        // round, since the set-up before emptied the list.
        for (int i = 0; i < 40; ++i) battle->AddDynamicLight(Vector3{20.0f + i, 0.0f, 2.0f}, 1.0f);
        battle->SetUpDynamicLights();
        ASSERT_EQ(output.lights.size(), c.set) << c.glMaximum;
        for (std::size_t i = 0; i < c.set; ++i) {
            // Numbering starts at 1 because light 0 is the one already in use.
            EXPECT_EQ(output.lights[i].light, static_cast<std::int32_t>(i) + 1);
            // The nearest first: priority falls with the distance.
            EXPECT_FLOAT_EQ(output.lights[i].position.x, 20.0f + static_cast<float>(i));
            EXPECT_FLOAT_EQ(output.lights[i].quadratic, 0.8f);
        }
        // The count passed when lighting is switched on includes the light in use: 1 + 7 = 8 for
        // the first case.
        EXPECT_EQ(output.log.back(), "lighting on " + std::to_string(1 + c.set));
        EXPECT_TRUE(battle->dynamicLights.empty());
    }
}

TEST_F(DynamicLightsTest, FlashesLightByTheirStrengthTimesTheNightFactor) {
    battle->daylightLevel = 0.6f;  // half strength
    AddFlash(0.002f, Vector3{30.0f, 0.0f, 2.0f});  // 0.001: no light
    AddFlash(0.004f, Vector3{31.0f, 0.0f, 2.0f});
    AddFlash(0.0f, Vector3{32.0f, 0.0f, 2.0f});
    battle->SetUpDynamicLights();
    ASSERT_EQ(output.lights.size(), 1u);
    EXPECT_FLOAT_EQ(output.lights[0].position.x, 31.0f);
    // The strength 0.004 times the factor 0.5 gives 0.002, and the colour below is 0.002 / 0.01 =
    // 0.2 of full red.
    EXPECT_NEAR(Powers()[0], 0.002f, 1e-7f);
    EXPECT_NEAR(output.lights[0].colour[0], 0.2f, 1e-5f);
}

TEST_F(DynamicLightsTest, ALightFlashLightsMostAtAFifthOfItsLifeAndNotFromTwoFifths) {
    // The flash is not appended to the list here, yet the set-up below finds it: constructing it
    // enters it among the battle's effects.
    auto* flash = new LightFlash(2.0f, Vector3{30.0f, 0.0f, 2.0f}, 1000, 0, 4);
    float strongest = 0.0f;
    std::int32_t strongestAt = -1;
    for (std::int32_t ms = 0; ms <= 1000; ms += 50) {
        // The clock moves before OnAdvance, because the flash's size and light follow from its age
        // at the current game time.
        environment.SetGameTime(kBorn + static_cast<std::uint32_t>(ms));
        flash->OnAdvance(50);
        const float light = flash->LightStrength();
        // The strict comparison keeps the first step with the highest value. The 50 ms steps hit
        // 200 ms, a fifth of the 1000 ms life, exactly.
        if (light > strongest) {
            strongest = light;
            strongestAt = ms;
        }
        if (ms >= 400) EXPECT_EQ(light, 0.0f) << ms;
        output.lights.clear();
        battle->SetUpDynamicLights();
        // At full night the power equals the strength, so the flash must be lit exactly when its
        // strength is above the least power.
        EXPECT_EQ(output.lights.size(), light > DynamicLights::kLeastFlashPower ? 1u : 0u) << ms;
    }
    EXPECT_EQ(strongestAt, 200);
    // At a fifth: 250 x 0.2 x the half sizes of a flash at 0.52 of its size.
    EXPECT_NEAR(strongest, 250.0f * 0.2f * 0.52f * 0.52f, 1e-3f);
}

TEST_F(DynamicLightsTest, AMuzzleStarGivesNoLightWhileTheBlastAndTheFireballDo) {
    environment.SetGameTime(kBorn);
    new MuzzleStar(3.0f, Vector3{30.0f, 0.0f, 2.0f}, Vector3{0.0f, 1.0f, 0.0f}, 3);
    environment.SetGameTime(kBorn + 30);
    // Sprites are advanced by hand, since no battle frame runs in this test.
    for (PuffSprite* sprite : battle->lists.particleEffects) sprite->OnAdvance(30);
    battle->SetUpDynamicLights();
    EXPECT_TRUE(output.lights.empty());

    // The star stays in the list, so the count of two further down also shows that it gives no
    // light beside the others.
    new MuzzleBlast(3.0f, Vector3{31.0f, 0.0f, 2.0f}, Vector3{0.0f, 1.0f, 0.0f}, 2);
    auto* fireball = new ExplosionFlash(4.0f, 1000, Vector3{32.0f, 0.0f, 2.0f});
    battle->lists.particleEffects.Append(fireball, &DeleteParticleEffect);
    environment.SetGameTime(kBorn + 60);  // half the blast's life, 3 % of the fireball's
    for (PuffSprite* sprite : battle->lists.particleEffects) sprite->OnAdvance(30);
    battle->SetUpDynamicLights();
    ASSERT_EQ(output.lights.size(), 2u);
    std::vector<float> xs{output.lights[0].position.x, output.lights[1].position.x};
    // The lights come in order of priority, which is not the point here, so the positions are
    // sorted before comparing.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{31.0f, 32.0f}));
    // At 40 % the fireball is at its brightest, from 80 % it is dark.
    environment.SetGameTime(kBorn + 30 + 400);
    // The brightness follows the clock without another OnAdvance. The factors are the age 0.4, the
    // constant 6 and the half size 2 of a 4 m fireball, squared: 9.6.
    EXPECT_NEAR(fireball->LightStrength(), 0.4f * 6.0f * 2.0f * 2.0f, 1e-4f);
    environment.SetGameTime(kBorn + 30 + 800);
    EXPECT_EQ(fireball->LightStrength(), 0.0f);
}

TEST_F(DynamicLightsTest, AFramesLightsAreGoneTheNextFrame) {
    auto* flash = new LightFlash(2.0f, Vector3{30.0f, 0.0f, 2.0f}, 500, 0, 4);
    // A fifth of the 500 ms life, where this kind of flash is brightest. At 250 ms it is past two
    // fifths (200 ms) and dark.
    environment.SetGameTime(kBorn + 100);
    flash->OnAdvance(100);
    battle->AddDynamicLight(Vector3{40.0f, 0.0f, 2.0f}, 5.0f);  // as a missile's flare adds its light
    battle->SetUpDynamicLights();
    EXPECT_EQ(output.lights.size(), 2u);
    EXPECT_TRUE(battle->dynamicLights.empty());
    // Next frame: the flash is past two fifths, and no flare drew.
    environment.SetGameTime(kBorn + 250);
    flash->OnAdvance(150);
    output.lights.clear();
    output.log.clear();
    battle->SetUpDynamicLights();
    EXPECT_TRUE(output.lights.empty());
    EXPECT_TRUE(output.log.empty()) << "lighting is left as the lights in use set it";
}

TEST_F(DynamicLightsTest, AFireBeyond140MetresBurnsSteadilyAndANearOneFlickers) {
    AddFire(Vector3{150.0f, 0.0f, 2.0f});
    // The generator's state is noted so that it can be shown whether the set-up draws from it. A
    // distant fire must leave the sequence as it was.
    const std::uint32_t before = RandomState();
    battle->SetUpDynamicLights();
    ASSERT_EQ(output.lights.size(), 1u);
    EXPECT_FLOAT_EQ(output.lights[0].position.z, 2.0f) << "0.5 m above the vehicle's height";
    EXPECT_FLOAT_EQ(Powers()[0], 60.0f);
    EXPECT_EQ(RandomState(), before) << "a steady fire draws nothing";

    // The same burning vehicle is moved to 10 m, so the distance alone turns the flicker on.
    battle->lists.vehicles[0]->position.x = 10.0f;
    // The flicker is drawn anew, so several frames are held against the bounds, which come to
    // about 52.4 and 68.1 around the steady 60.
    for (int frame = 0; frame < 5; ++frame) {
        output.lights.clear();
        battle->SetUpDynamicLights();
        ASSERT_EQ(output.lights.size(), 1u);
        // (a x 0.44 + v x 0.56) x 60, a in 0.86 .. 1.14, v within the
        // spread 0.13 of 1.
        EXPECT_GE(Powers()[0], (0.86f * 0.44f + 0.56f / 1.13f) * 60.0f - 1e-3f);
        EXPECT_LE(Powers()[0], (1.14f * 0.44f + 1.13f * 0.56f) * 60.0f + 1e-3f);
    }
    EXPECT_NE(RandomState(), before);
}

TEST_F(DynamicLightsTest, AtEqualDistanceTheStrongerCandidateGetsTheLight) {
    gMaxLights = 2;  // the sun and one more
    // The three lie 5 m to one side, to the other and above the view axis, all sqrt(925) = 30.4 m
    // from the eye. The strongest is added second, so neither the first nor the last place in the
    // list can win by chance.
    battle->AddDynamicLight(Vector3{30.0f, 5.0f, 2.0f}, 1.0f);
    battle->AddDynamicLight(Vector3{30.0f, -5.0f, 2.0f}, 2.0f);
    battle->AddDynamicLight(Vector3{30.0f, 0.0f, 7.0f}, 1.5f);
    battle->SetUpDynamicLights();
    ASSERT_EQ(output.lights.size(), 1u);
    EXPECT_FLOAT_EQ(output.lights[0].position.y, -5.0f);
    // A linear term of 0.4 is 0.8 / 2, which confirms that the light set is the one with a power
    // of 2.
    EXPECT_FLOAT_EQ(output.lights[0].linear, 0.4f);
}

}  // namespace
