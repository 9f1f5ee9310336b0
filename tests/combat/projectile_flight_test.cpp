// A round's flight step: drag in 5 ms slices, gravity held off for its round
// class's gravity-free time, a rocket's motor, the nose's turn, the fly-by
// sound as a fast round passes the camera, and the streak of a model seen
// from afar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/SoundCueNames.h"
#include "combat/Ballistics.h"
#include "combat/Projectile.h"
#include "gfx/Camera.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleSoundRig.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"

namespace {

// Radians in one degree. Dividing the arc sine's result by it gives the degrees the nose-turn
// cases are written in.
constexpr float kDegree = 3.14159265f / 180.0f;
// Rows of the ammunition table: the 7.62 mm rifle round (an ordinary
// round), the wire-guided missile of round class 4 (gravity-free for 99999
// ms) and the top-attack missile of class 13 (for 30 ms).
constexpr std::int32_t kRifleRow = 9;
constexpr std::int32_t kHomingRow = 263;
constexpr std::int32_t kTopAttackRow = 235;
// The battle clock in ms at each test's start. A round may be older than this: aged 50000 it is
// created at 40000 - 50000 = -10000, so Round casts the clock to a signed type before it
// subtracts.
constexpr std::uint32_t kNow = 40000;

struct FlightTest : ::testing::Test {
    OsFakeBackend fake;
    Environment environment{nullptr};

    void SetUp() override {
        // Registries and random state are reset before the test as well as after it, so no result
        // depends on which test ran earlier.
        ClearIdRegistries();
        ResetRandom();
        environment.SetGameTime(kNow);
    }
    void TearDown() override {
        ClearIdRegistries();
        ResetRandom();
    }
    // A round of the row, launched age ms ago, flying along +x.
    static std::unique_ptr<Projectile> Round(std::int32_t row, std::int32_t age, const Vector3& velocity) {
        // The row is stored before TakeAmmunitionFacts, which fills in the round's facts from it.
        // Swapped, the round would fly with the facts of whatever row it was constructed with.
        auto round = std::make_unique<Projectile>();
        round->ammunition = row;
        round->TakeAmmunitionFacts();
        round->createdTime = static_cast<std::int32_t>(kNow) - age;
        round->velocity = velocity;
        return round;
    }
};

TEST_F(FlightTest, GravityWaitsForTheRoundClassesGravityFreeTime) {
    struct Case {
        const char* what;
        std::int32_t row;
        std::int32_t age;
        float gravityMs;
    };
    // The age is counted at the step's end, so gravity acts for age minus gravity-free time, held
    // between 0 and the 50 ms step. In the labels r is the step's gravity-free part, step + free
    // time - age: for class 13 at 60 ms, 50 + 30 - 60 = 20, which leaves 30 ms of fall.
    const Case cases[] = {
        {"class 13 aged 10 ms: 50 + 30 - 10 = 70, none", kTopAttackRow, 10, 0.0f},
        {"class 13 aged 60 ms: r = 20, the step's last 30 ms", kTopAttackRow, 60, 30.0f},
        {"class 13 long after: the whole step", kTopAttackRow, 500, 50.0f},
        {"an ordinary round in its launch step", kRifleRow, 0, 0.0f},
        {"an ordinary round aged 25 ms", kRifleRow, 25, 25.0f},
        {"class 4 after 50 s", kHomingRow, 50000, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto round = Round(c.row, c.age, Vector3(200.0f, 0.0f, 5.0f));
        EXPECT_TRUE(round->StepMotion(50));
        // Drag scales the velocity as a whole; gravity comes on top.
        const float kept = round->velocity.x / 200.0f;
        // Gravity touches only z, so the share of x that is left is the drag's share, and 5 times
        // it is z before any fall. 0.0098 m/s per ms is 9.8 m/s^2; 30 ms of it takes off 0.294
        // m/s.
        EXPECT_NEAR(round->velocity.z, 5.0f * kept - c.gravityMs * 0.0098f, 1e-4f);
    }
}

TEST_F(FlightTest, AClassFourMissileFliesWithoutGravityForAHundredSeconds) {
    auto round = Round(kHomingRow, 0, Vector3(250.0f, 0.0f, 0.0f));
    // Steps end at ages 0 to 99950 ms, all short of 99999. With z starting at 0 and drag only
    // scaling it, z must stay exactly 0, not just near it.
    for (std::uint32_t t = 0; t < 100000; t += 50) {
        environment.SetGameTime(kNow + t);
        round->StepMotion(50);
        // ASSERT ends the test at the first bad step instead of reporting up to 2000 of them.
        ASSERT_EQ(round->velocity.z, 0.0f) << "at " << t << " ms";
    }
    // At 100 s the gravity-free 99999 ms end one millisecond into the step.
    environment.SetGameTime(kNow + 100000);
    round->StepMotion(50);
    // 50 + 99999 - 100000 = 49 ms of this step are free, so a single millisecond of gravity is
    // added to a z that was exactly 0.
    EXPECT_NEAR(round->velocity.z, -0.0098f, 1e-6f);
}

TEST_F(FlightTest, DragIsAppliedInFiveMillisecondSlicesAndTheRest) {
    // The 7.62 mm round's sectional drag factor, drag class 1.
    const float s = SectionalDragFactor(7.62f, 0.009558f, 1);
    const Vector3 start(480.0f, 0.0f, 640.0f);  // 800 m/s
    // Works out the expected speed on the scalar alone. Each slice takes its drag term from the
    // speed the slice before it left, which is why 5 + 2 ms does not give the same answer as one
    // slice of 7 ms.
    auto slices = [&](std::initializer_list<float> ms) {
        float v = start.Length();
        for (const float n : ms) v -= s * n * DragTerm(v, 1, 0.0f);
        return v;
    };
    struct Case {
        std::uint32_t ms;
        float speed;
    };
    // Full slices of 5 ms come first and the remainder last; 3 ms is a remainder alone, and 0 ms
    // must leave the speed as it was.
    const Case cases[] = {
        {7, slices({5, 2})},
        {10, slices({5, 5})},
        {3, slices({3})},
        {50, slices({5, 5, 5, 5, 5, 5, 5, 5, 5, 5})},
        {0, start.Length()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        Vector3 v = start;
        ApplyDrag(s, 1, 0.0f, c.ms, v);
        EXPECT_FLOAT_EQ(v.Length(), c.speed);
        // Its direction stays.
        EXPECT_NEAR(v.x / v.z, 0.75f, 1e-6f);
    }
    EXPECT_NE(slices({5, 2}), slices({7})) << "the slices matter at this speed";

    // A round that barely moves stops: exactly 0, no direction left.
    for (const Vector3 slow : {Vector3(5e-6f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)}) {
        Vector3 v = slow;
        ApplyDrag(s, 1, 0.0f, 50, v);
        // Compared exactly. The second vector has no length to divide by, so a direction worked
        // out from it without a check would not be a number.
        EXPECT_EQ(v, Vector3(0.0f, 0.0f, 0.0f));
    }
    // Drag class 12 has none.
    Vector3 v = start;
    ApplyDrag(s, kDragFreeClass, 0.0f, 50, v);
    // Exact equality: the drag-free class must leave the vector untouched, not merely close to it.
    EXPECT_EQ(v, start);
}

TEST_F(FlightTest, ARocketMotorPushesOnlyWhileItsWindowBurns) {
    AmmoType rocket;
    rocket.motorThrust = 250.0f;  // kgf
    rocket.projectileMass = 2.5f;
    // The burn window, in ms since launch like t0 and t1 below. Both are set on a local row, so
    // the shared ammunition table is not altered.
    rocket.motorStartStep = 10;
    rocket.motorEndStep = 100;
    // 250 x 9.8 / 2.5 = 980 m/s^2 along the flight.
    struct Case {
        std::int64_t t0, t1;
        float gained;
    };
    // The gain is the overlap of the step with the window from 10 to 100 ms, times 980 m/s^2. The
    // first case overlaps for 40 ms: 0.04 x 980 = 39.2 m/s. Steps wholly before or after the
    // window gain nothing.
    const Case cases[] = {
        {0, 50, 0.04f * 980.0f},   // from 10 to 50
        {50, 100, 0.05f * 980.0f},
        {90, 140, 0.01f * 980.0f},  // to 100
        {100, 150, 0.0f},
        {-50, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t0);
        Vector3 v(60.0f, 0.0f, 80.0f);
        ApplyRocketMotor(rocket, c.t0, c.t1, v);
        // (60, 0, 80) is 100 m/s long and the push is along it, so the gain simply adds to the
        // length.
        EXPECT_NEAR(v.Length(), 100.0f + c.gained, 1e-3f);
        EXPECT_NEAR(v.x / v.z, 0.75f, 1e-6f);
    }
    // A massless row gives no push rather than an infinite one.
    rocket.projectileMass = 0.0f;
    Vector3 v(60.0f, 0.0f, 80.0f);
    ApplyRocketMotor(rocket, 0, 50, v);
    EXPECT_EQ(v, Vector3(60.0f, 0.0f, 80.0f));
}

TEST_F(FlightTest, TheNoseTurnsFourTenthsOfADegreeAMetreOrMoreForADivingMissile) {
    struct Case {
        const char* what;
        std::int32_t row;
        std::uint8_t profile;
        std::int8_t phase;
        float speed;
        float turnDegrees;  // in a 50 ms step, toward a flight 90 degrees off
    };
    // The ordinary turn is 0.4 degrees times the metres flown: 800 m/s for 0.05 s is 40 m, hence
    // 16 degrees; 100 m/s gives 5 m and 2 degrees. A top-attack row turns 12 degrees in that step
    // with profile 2, or with profile 1 once in phase 3.
    const Case cases[] = {
        {"a rifle bullet at 800 m/s: 40 m", kRifleRow, 0, 0, 800.0f, 16.0f},
        {"a top-attack missile cruising", kTopAttackRow, 1, 1, 100.0f, 2.0f},
        {"a top-attack missile flying direct", kTopAttackRow, 2, 1, 100.0f, 12.0f},
        {"a top-attack missile diving", kTopAttackRow, 1, 3, 100.0f, 12.0f},
        {"another class's phase 2 turns as any round", kHomingRow, 0, 2, 100.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto round = Round(c.row, 500, Vector3(0.0f, 0.0f, c.speed));
        round->attackProfile = c.profile;
        round->guidancePhase = c.phase;
        // The identity leaves the nose along +x while the velocity is along +z. That is 90 degrees
        // off, more than any case turns, so the step's limit decides the result.
        round->orientation = Quaternion::Identity();
        round->TurnTowardVelocity(50);
        Vector3 nose(1.0f, 0.0f, 0.0f);
        nose.Rotate(round->orientation);
        // The nose turns in the x-z plane, so its z is the sine of the angle turned. The clamp
        // keeps a rounded 1.0000001 from making the arc sine not a number.
        EXPECT_NEAR(std::asin(std::clamp(nose.z, -1.0f, 1.0f)) / kDegree, c.turnDegrees, 1e-2f);
    }
}

TEST_F(FlightTest, OrientationAlongTurnsTheNoseOntoTheFlightWithUpKeptUp) {
    // Includes straight up and straight down, where the flight is parallel to the world's up and
    // cannot be levelled against it, and lengths other than 1.
    for (const Vector3 d : {Vector3(0.0f, 1.0f, 0.0f), Vector3(-3.0f, 4.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f),
                            Vector3(0.0f, 0.0f, 5.0f), Vector3(0.0f, 0.0f, -2.0f)}) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        const Quaternion q = OrientationAlong(d);
        Vector3 nose(1.0f, 0.0f, 0.0f);
        nose.Rotate(q);
        Vector3 unit = d;
        unit.Normalize();
        EXPECT_NEAR(nose.x, unit.x, 1e-4f);
        EXPECT_NEAR(nose.y, unit.y, 1e-4f);
        EXPECT_NEAR(nose.z, unit.z, 1e-4f);
        // Flying level, the round's up is the world's.
        if (d.z == 0.0f) {
            // Asked only of level flight, because a climbing or diving nose has to tilt the
            // round's up. A z of 1 means that it has not rolled.
            Vector3 up(0.0f, 0.0f, 1.0f);
            up.Rotate(q);
            EXPECT_NEAR(up.z, 1.0f, 1e-4f);
        }
    }
}

// ---- fly-by ----

struct FlyByTest : ::testing::Test {
    void SetUp() override {
        ClearIdRegistries();
        rig.AddSound(kSoundCues[91].name);
    }
    void TearDown() override { ClearIdRegistries(); }
    // A round whose last move went from tail to head at the speed along it.
    std::unique_ptr<Projectile> Passing(const Vector3& tail, const Vector3& head, float speed) {
        auto round = std::make_unique<Projectile>();
        round->previousPosition = tail;
        round->position = head;
        Vector3 direction = head - tail;
        direction.Normalize();
        round->velocity = direction * speed;
        round->StretchToTail(nullptr);
        return round;
    }
    // Returns the running total of sounds played, not those since the last call. Callers subtract
    // the total they had before.
    std::size_t Heard() {
        rig.Advance(100);
        return rig.Played().size();
    }
    BattleSoundRig rig;
};

TEST_F(FlyByTest, AFastRoundPassingTheCameraZipsOnceAndASlowOneNever) {
    rig.PlaceCamera(Vector3(0.0f, 0.0f, 0.0f));
    struct Case {
        const char* what;
        Vector3 tail, head;
        float speed;
        std::size_t zips;
    };
    // Each path is one 50 ms step at its speed, 410 x 0.05 = 20.5 m and 390 x 0.05 = 19.5 m. A zip
    // needs both the speed and a step that carries the round from before the eye to beyond it.
    const Case cases[] = {
        {"410 m/s past the eye", {-20.0f, 2.0f, 1.0f}, {0.5f, 2.0f, 1.0f}, 410.0f, 1},
        {"390 m/s past the eye", {-10.5f, 2.0f, 1.0f}, {9.0f, 2.0f, 1.0f}, 390.0f, 0},
        {"410 m/s still short of the eye", {-30.5f, 2.0f, 1.0f}, {-10.0f, 2.0f, 1.0f}, 410.0f, 0},
        {"410 m/s already beyond it", {10.0f, 2.0f, 1.0f}, {30.5f, 2.0f, 1.0f}, 410.0f, 0},
    };
    std::size_t heard = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto round = Passing(c.tail, c.head, c.speed);
        round->PlayFlyBy();
        const std::size_t now = Heard();
        EXPECT_EQ(now - heard, c.zips);
        heard = now;
    }
    // The battle gone quiet hears none.
    rig.battle->quiet = true;
    // The same pass that zipped in the first case, so only the quiet flag can silence it.
    auto round = Passing(Vector3(-20.0f, 2.0f, 1.0f), Vector3(0.5f, 2.0f, 1.0f), 410.0f);
    round->PlayFlyBy();
    EXPECT_EQ(Heard(), heard);
}

// ---- the distant streak ----

TEST_F(FlightTest, AModelFarAwayIsAlsoDrawnAsAStreakThatFadesIn) {
    PerspectiveCamera camera;
    camera.eye = Vector3(0.0f, 0.0f, 0.0f);
    environment.SetCurrentCamera(&camera);
    struct Case {
        const char* what;
        bool missile;
        float distance;
        float fov;  // 38 degrees is a zoom factor of 1
        bool drawn;
        float opacity;
    };
    // The fade starts at 100 m for a missile and 70 m for a rocket, and is full at 200 m for both:
    // (150 - 100) / 100 = 0.5 and (135 - 70) / 130 = 0.5. Distance is first scaled by the field of
    // view over 38, so 150 m at 19 degrees counts as 75 m.
    const Case cases[] = {
        {"a missile at 150 m", true, 150.0f, 38.0f, true, 0.5f},
        {"a rocket at 70 m starts at 0", false, 70.0f, 38.0f, true, 0.0f},
        {"a rocket at 69 m", false, 69.0f, 38.0f, false, 0.0f},
        {"a missile at 99 m", true, 99.0f, 38.0f, false, 0.0f},
        {"a rocket at 135 m", false, 135.0f, 38.0f, true, 0.5f},
        {"a missile beyond 200 m", true, 400.0f, 38.0f, true, 1.0f},
        {"a missile at 150 m zoomed in twice counts 75 m", true, 150.0f, 19.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.verticalFov = c.fov;
        Projectile round;
        round.position = Vector3(0.0f, c.distance, 0.0f);
        float halfWidth = -1.0f;
        const float fade = DistantStreakFade(round, c.missile, halfWidth);
        if (!c.drawn) {
            // A negative fade means no streak at all. It differs from 0, which the rocket at
            // exactly 70 m returns: a streak that is drawn but still clear.
            EXPECT_LT(fade, 0.0f);
            continue;
        }
        EXPECT_NEAR(fade, c.opacity, 1e-5f);
        const float d = c.distance * c.fov / 38.0f;
        // The width grows with the 0.57th power of the zoomed distance, so a streak shrinks on
        // screen more slowly than its distance grows. A missile at 150 m gets a half width of
        // about 0.29 m.
        EXPECT_NEAR(halfWidth, 0.5f * (c.missile ? 0.0333f : 0.015f) * std::pow(d, 0.57f), 1e-5f);
    }
    // The environment holds the address of a local camera, so it must let go before the camera is
    // destroyed.
    environment.SetCurrentCamera(nullptr);
}

TEST_F(FlightTest, ForeignOwnersAreOfAnotherSideOrNone) {
    Projectile round;
    // Without an owner a round is foreign to both sides; with one, only to the side that is not
    // the owner's.
    EXPECT_TRUE(round.HasForeignOwner(0));
    EXPECT_TRUE(round.HasForeignOwner(1));
    Soldier red;
    red.side = 1;
    round.owner = &red;
    EXPECT_TRUE(round.HasForeignOwner(0));
    EXPECT_FALSE(round.HasForeignOwner(1));
}

}  // namespace
