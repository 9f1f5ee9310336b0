// One fire of a burning vehicle: its draws, its growth with the flame's base
// kept in place, its smoke every half second, and its following the
// vehicle's part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "combat/RawRandomFactor.h"
#include "combat/SmokeColumn.h"
#include "combat/VehicleFire.h"
#include "platform/Random.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/SeedForDraw.h"
#include "vehicle/Vehicle.h"

namespace {

// The moment at which the fires are made; the tests add their times to it. It lies well above
// zero, so a test can set the unsigned clock 5000 ms back without going below zero.
constexpr std::uint32_t kLit = 10000;

// Fixture with one vehicle in the battle at (50, 40, 2). The vehicle pointer is a plain reference
// to what AddBattleVehicle returned; the fixture does not delete it.
struct VehicleFireLifeTest : BattleTest {
    Vehicle* vehicle = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // The clock is set before a fire is built, because the constructor takes its lastSmokeTime
        // from it and the fire's age counts from the same moment.
        environment.SetGameTime(kLit);
        // No model: the fires stand at the vehicle's own place and turn.
        vehicle = AddBattleVehicle(*battle, 0, Vector3(50.0f, 40.0f, 2.0f));
    }
    // The point is an offset from the vehicle: the default puts the flame's base at (51, 40, 2.5).
    // A smokeChance of 1 makes a fire that smokes and 0 one that does not, so tests can choose
    // without searching for a seed.
    std::unique_ptr<VehicleFire> MakeFire(float smokeChance, const Vector3& point = Vector3(1.0f, 0.0f, 0.5f)) {
        return std::make_unique<VehicleFire>(0, point, vehicle, smokeChance);
    }
    std::size_t Columns() const { return battle->lists.smokeEffects.Size(); }
    // The flame's base: its centre less half its height.
    static float BaseOf(const VehicleFire& fire) { return fire.position.z - fire.halfHeight; }
};

TEST(RawRandomFactorTest, AnEvenParityDrawGivesTheReciprocal) {
    for (std::uint32_t seed = 1; seed < 400; ++seed) {
        SeedRandom(seed);
        // The first draw sets the size of the factor and the second its direction, so they are
        // taken here in that order. With 0.5 and draws up to 32767, m runs from 1 to 1.5.
        const float m = 1.0f + 0.5f * (static_cast<float>(RandomDraw()) / 32767.0f);
        const int parity = RandomDraw();
        // Seeding again rewinds the generator, so the function meets the two draws just worked out
        // by hand.
        SeedRandom(seed);
        const float f = RawRandomFactor(0.5f);
        // An odd second draw returns m, an even one 1 / m, which gives a range of about 0.667 to
        // 1.5. The seed in the message tells which pair failed.
        ASSERT_FLOAT_EQ(f, parity % 2 == 0 ? 1.0f / m : m) << seed;
        ASSERT_EQ(DrawsSince(seed), 2) << seed;
    }
    ResetRandom();
}

TEST(RawRandomFactorTest, TheFractionIsThirtyBitsOverTwoToTheThirtyAndNeverOne) {
    SeedRandom(5);
    // The two draws stand in separate statements because C++ leaves the order of operands within
    // one expression open, and the first draw has to be the high half.
    const auto high = static_cast<std::uint32_t>(RandomDraw());
    const auto low = static_cast<std::uint32_t>(RandomDraw());
    SeedRandom(5);
    // The halves are joined as integers, at most 1073741823, which fits 32 bits. For example, high
    // 1 and low 0 give 32768 / 1073741824 = 1/32768. The same arithmetic on both sides allows an
    // exact comparison.
    EXPECT_EQ(RawFraction(), static_cast<float>(high * 32768u + low) / 1073741824.0f);
    for (std::uint32_t seed = 1; seed < 2000; ++seed) {
        SeedRandom(seed);
        const float u = RawFraction();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    ResetRandom();
}

// The construction draws eleven times whether or not the battle has flame
// frames: a machine without the textures places the same fires.
TEST_F(VehicleFireLifeTest, TheConstructorDrawsTheSameWithAndWithoutFlameFrames) {
    TextureRef frame;
    // The battle's own flame frames are put back afterwards: it releases them.
    FrameTable kept;
    // The swap moves the battle's frames out of the table, so clearing it in the loop does not
    // touch them.
    kept.swap(battle->effectTextures[Battle::kFlameTexture]);
    for (const bool withFrames : {false, true}) {
        battle->effectTextures[Battle::kFlameTexture].clear();
        if (withFrames) battle->effectTextures[Battle::kFlameTexture].assign(24, &frame);
        // Both passes start from the same seed, so a draw made only when frames exist would show
        // in the count.
        SeedRandom(77);
        auto fire = MakeFire(0.5f);
        EXPECT_EQ(DrawsSince(77), 11) << withFrames;
        if (withFrames) {
            // 24 frames: 1000 ms x 0.9 x the factor (1/1.2 to 1.2).
            EXPECT_GE(fire->period, 750) << fire->period;
            // The bounds are 900 / 1.2 = 750 and 900 x 1.2 = 1080.
            EXPECT_LE(fire->period, 1080) << fire->period;
        } else {
            EXPECT_EQ(fire->period, 0);
        }
        EXPECT_GE(fire->growthTime, 1400);
        EXPECT_LT(fire->growthTime, 5000);
        EXPECT_GE(fire->fullHeight, 0.4f - 1e-5f);
        EXPECT_LE(fire->fullHeight, 0.9f + 1e-5f);
        // The width is the height times a factor from 1/1.22 to 1.22, so a flame 0.9 high is about
        // 0.74 to 1.10 wide. The small margin allows for float rounding.
        EXPECT_GE(fire->fullWidth, fire->fullHeight / 1.22f - 1e-5f);
        EXPECT_LE(fire->fullWidth, fire->fullHeight * 1.22f + 1e-5f);
        EXPECT_EQ(fire->lastSmokeTime, kLit);
        EXPECT_FALSE(fire->grown);
    }
    // The table still points at the local frame, so it is emptied before the swap; otherwise those
    // pointers would outlive the frame.
    battle->effectTextures[Battle::kFlameTexture].clear();
    battle->effectTextures[Battle::kFlameTexture].swap(kept);
}

TEST_F(VehicleFireLifeTest, SmokeChanceDecidesHowManyFiresSmoke) {
    struct Case {
        float chance;
        int least;
        int most;
    };
    // Out of 2200 fires: all, about one in eleven (200), none.
    for (const Case c : {Case{1.0f, 2200, 2200}, Case{0.09f, 150, 250}, Case{0.0f, 0, 0}}) {
        int smoking = 0;
        for (std::uint32_t seed = 1; seed <= 2200; ++seed) {
            // Fixed seeds make the counts the same on every run. For the chance of 0.09 the
            // expected count is 198 with a standard deviation of about 13, so 150 to 250 is a wide
            // band.
            SeedRandom(seed);
            if (MakeFire(c.chance)->smokes) ++smoking;
        }
        EXPECT_GE(smoking, c.least) << c.chance;
        EXPECT_LE(smoking, c.most) << c.chance;
    }
}

TEST_F(VehicleFireLifeTest, ASmokingFireSendsUpOneColumnAHalfSecondAndOneInALongStep) {
    auto fire = MakeFire(1.0f);
    // Both fires belong to the same battle and share its smoke list, so a column from this one
    // would upset the counts below.
    auto quiet = MakeFire(0.0f);
    ASSERT_TRUE(fire->smokes);
    ASSERT_FALSE(quiet->smokes);
    // The wait restarts from the update that sent the column, not from a fixed half-second grid:
    // after the one at 2800 the next is due at 3300, so 3299 adds none.
    struct Step {
        std::uint32_t at;
        std::size_t columns;
    };
    // 499 ms is too soon; a 2 s step makes one column, not four.
    for (const Step s : {Step{kLit + 499, 0}, Step{kLit + 500, 1}, Step{kLit + 800, 1}, Step{kLit + 2800, 2},
                         Step{kLit + 3299, 2}, Step{kLit + 3300, 3}}) {
        environment.SetGameTime(s.at);
        fire->Update(false);
        quiet->Update(false);
        EXPECT_EQ(Columns(), s.columns) << s.at;
    }
    EXPECT_EQ(fire->lastSmokeTime, kLit + 3300);
    // Near the flame, rising.
    const auto* column = dynamic_cast<const SmokeColumn*>(battle->lists.smokeEffects[2]);
    // Index 2 is the column made by the last update. Earlier ones cannot be compared with the
    // fire's present position, since the centre rises while the flame grows.
    ASSERT_NE(column, nullptr);
    EXPECT_LE(std::fabs(column->position.x - fire->position.x), 0.14f + 1e-5f);
    EXPECT_LE(std::fabs(column->position.y - fire->position.y), 0.14f + 1e-5f);
    EXPECT_LE(std::fabs(column->position.z - fire->position.z), 0.07f + 1e-5f);
    EXPECT_FLOAT_EQ(column->opacityScale, 0.9f);
}

TEST_F(VehicleFireLifeTest, TheSmokeOffsetTakesThreeDrawsAfterTheFire) {
    auto fire = MakeFire(1.0f);
    environment.SetGameTime(kLit + 600);
    // Marking the fire grown keeps its centre still during the update, so the position copied next
    // is the one the smoke is offset from.
    fire->grown = true;
    const Vector3 at = fire->position;
    SeedRandom(31);
    const float a = static_cast<float>(RandomDraw()) / 32767.0f;
    const float b = static_cast<float>(RandomDraw()) / 32767.0f;
    const float c = static_cast<float>(RandomDraw()) / 32767.0f;
    SeedRandom(31);
    fire->Update(false);
    ASSERT_EQ(Columns(), 1u);
    const auto* column = static_cast<const SmokeColumn*>(battle->lists.smokeEffects[0]);
    // A draw of 0 gives -0.14 and 32767 gives +0.14; the height uses half that reach. The draws go
    // to x, y and z in that order.
    EXPECT_FLOAT_EQ(column->position.x, at.x + (0.28f * a - 0.14f));
    EXPECT_FLOAT_EQ(column->position.y, at.y + (0.28f * b - 0.14f));
    EXPECT_FLOAT_EQ(column->position.z, at.z + (0.14f * c - 0.07f));
}

TEST_F(VehicleFireLifeTest, TheFlameGrowsFromNothingToFullWithItsBaseKept) {
    auto fire = MakeFire(0.0f);
    const float base = BaseOf(*fire);
    const auto growth = static_cast<std::uint32_t>(fire->growthTime);
    struct Case {
        std::uint32_t age;
        float share;
    };
    for (const Case c : {Case{0, 1.0f / static_cast<float>(growth)}, Case{growth / 4, 0.25f}, Case{growth / 2, 0.5f},
                         Case{growth - 1, 1.0f - 1.0f / static_cast<float>(growth)}, Case{growth, 1.0f}}) {
        environment.SetGameTime(kLit + c.age);
        fire->Update(false);
        // Age 0 counts as one millisecond, so the flame already has a size in its first update.
        // With a growth time of 2000 ms, age 500 gives a quarter and age 1999 gives 0.9995.
        const float share = static_cast<float>(c.age == 0 ? 1 : c.age) / static_cast<float>(growth);
        const float expected = c.age >= growth ? 1.0f : share;
        EXPECT_NEAR(2.0f * fire->halfHeight, expected * fire->fullHeight, 1e-5f) << c.age;
        EXPECT_NEAR(2.0f * fire->halfWidth, expected * fire->fullWidth, 1e-5f) << c.age;
        // The bounding radius is half the flame's diagonal and has to be renewed with the size.
        EXPECT_NEAR(fire->bounds.radius, std::hypot(fire->halfWidth, fire->halfHeight), 1e-6f) << c.age;
        // The centre is raised by half the current height, which is what keeps the base in place.
        EXPECT_NEAR(BaseOf(*fire), base, 1e-5f) << c.age;
        EXPECT_EQ(fire->grown, c.age >= growth) << c.age;
    }
    // Grown: it stays at its full size.
    const Vector3 held = fire->position;
    // A minute past the end shows that the size is held at full and not carried on beyond it.
    environment.SetGameTime(kLit + growth + 60000);
    fire->Update(false);
    EXPECT_FLOAT_EQ(2.0f * fire->halfHeight, fire->fullHeight);
    EXPECT_FLOAT_EQ(fire->position.z, held.z);
}

TEST_F(VehicleFireLifeTest, AClockSetBackBeforeTheFireGrowsItByItsFirstMillisecond) {
    auto fire = MakeFire(0.0f);
    // The clock now reads 5000, before the fire's start. A plain unsigned subtraction would wrap
    // to about 4.29 billion ms and make the flame full grown at once.
    environment.SetGameTime(kLit - 5000);
    fire->Update(false);
    EXPECT_GT(fire->halfHeight, 0.0f);
    EXPECT_NEAR(2.0f * fire->halfHeight, fire->fullHeight / static_cast<float>(fire->growthTime), 1e-6f);
    EXPECT_FALSE(fire->grown);
}

TEST_F(VehicleFireLifeTest, WithoutFollowTheFlameStaysWhereItWasAndFollowBringsItAlong) {
    auto fire = MakeFire(0.0f);
    // Growth times lie below 5000 ms, so one update at 6000 finishes the growth and later height
    // changes can come only from following.
    environment.SetGameTime(kLit + 6000);
    fire->Update(true);
    ASSERT_TRUE(fire->grown);
    const Vector3 before = fire->position;
    EXPECT_NEAR(before.x, 51.0f, 1e-4f);
    EXPECT_NEAR(before.z, 2.5f + fire->halfHeight, 1e-4f);
    vehicle->position = Vector3(60.0f, 40.0f, 2.0f);
    fire->Update(false);
    // The comparison is exact because an update without follow leaves the position of a grown
    // flame alone.
    EXPECT_EQ(fire->position.x, before.x);
    fire->Update(true);
    EXPECT_NEAR(fire->position.x, 61.0f, 1e-4f);
    EXPECT_NEAR(fire->position.z, 2.5f + fire->halfHeight, 1e-4f);
}

}  // namespace
