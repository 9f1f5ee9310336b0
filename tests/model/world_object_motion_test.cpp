// The motion and collision step: what it calls, the integration of velocity
// and spin, carried objects, and contacts delivered in time order.
#include "model/WorldObjectMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Segment.h"
#include "model/WorldObject.h"
#include "platform/NumericHelpers.h"
#include "support/VectorExpect.h"

namespace {

// Records every call the step makes, as one shared log of "name:op" lines.
class Probe : public WorldObject {
public:
    Probe(std::string probeName, std::vector<std::string>* probeLog)
        : name(std::move(probeName)), log(probeLog) {
        bounds.radius = 0.5f;
    }

    void BeginStep(std::uint32_t) override { Note("begin"); }
    bool StepMotion(std::uint32_t) override {
        Note("motion");
        return integrate;
    }
    void FollowCarrier() override {
        Note("follow");
        if (carrier != nullptr) position = carrier->position;
    }
    void Update(std::uint32_t) override { Note("update"); }
    void UpdateBounds() override {
        ++boundsUpdates;
        WorldObject::UpdateBounds();
    }
    bool OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) override {
        Note("contact " + static_cast<Probe&>(other).name);
        if (onContact) onContact(other);
        (void)ms;
        (void)notify;
        (void)result;
        return keepDelivering;
    }

    void Note(const std::string& op) {
        if (log != nullptr) log->push_back(name + ":" + op);
    }

    std::string name;
    std::vector<std::string>* log;
    bool integrate = true;
    bool keepDelivering = true;
    int boundsUpdates = 0;
    std::function<void(WorldObject&)> onContact;
};

// A mover whose fine test is its path so far: it touches what lies within
// reach of the segment from its previous position to where it stands now.
// Its bounds are left unsized, so the sphere pre-test always passes.
class SweptProbe : public Probe {
public:
    using Probe::Probe;
    bool CollidesWith(WorldObject& other) override {
        ++fineTests;
        if (&other == this) return WorldObject::CollidesWith(other);
        const Segment path(previousPosition, position - previousPosition);
        const float reach = other.bounds.radius + 0.1f;
        return path.DistanceSquaredTo(other.position) <= reach * reach;
    }
    int fineTests = 0;
};

void Place(WorldObject& object, const Vector3& p) {
    object.position = p;
    object.previousPosition = p;
    object.UpdateBounds();
}

// Quarter turn about +z.
Quaternion QuarterTurn() {
    Quaternion q;
    q.FromAxisAngle({0.0f, 0.0f, 1.0f}, kHalfPi);
    return q;
}

}  // namespace

TEST(WorldObjectMotionTest, ZeroStepCallsNothing) {
    std::vector<std::string> log;
    Probe a("a", &log);
    a.velocity = {1.0f, 0.0f, 0.0f};
    WorldObject* list[] = {&a};
    MoveObjects(list, 0);
    UpdateObjects(list, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.position, (Vector3{0.0f, 0.0f, 0.0f}));
}

TEST(WorldObjectMotionTest, StepCallsInOrderAndCarriedObjectsOnlyFollow) {
    std::vector<std::string> log;
    Probe vehicle("vehicle", &log);
    Probe rider("rider", &log);
    rider.carrier = &vehicle;
    vehicle.velocity = {10.0f, 0.0f, 0.0f};
    rider.velocity = {-50.0f, 0.0f, 0.0f};  // never integrated while carried
    WorldObject* list[] = {&rider, &vehicle};
    MoveObjects(list, 100);
    UpdateObjects(list, 100);
    const std::vector<std::string> expected = {
        "rider:begin", "vehicle:begin", "vehicle:motion", "rider:follow", "vehicle:update"};
    EXPECT_EQ(log, expected);
    ExpectNear(vehicle.position, {1.0f, 0.0f, 0.0f});
    ExpectNear(rider.position, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(vehicle.previousPosition, (Vector3{0.0f, 0.0f, 0.0f}));
    // Moved in the integration, then refreshed again as a mover.
    EXPECT_EQ(vehicle.boundsUpdates, 2);
    ExpectNear(rider.bounds.centre, rider.position);
}

TEST(WorldObjectMotionTest, MotionThatAsksNoIntegrationKeepsPlaceAndTurn) {
    Probe a("a", nullptr);
    a.integrate = false;
    a.velocity = {5.0f, 5.0f, 0.0f};
    a.spin = QuarterTurn();
    WorldObject* list[] = {&a};
    MoveObjects(list, 250);
    EXPECT_EQ(a.position, (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(a.orientation, Quaternion::Identity());
    EXPECT_EQ(a.boundsUpdates, 0);
    a.refreshBoundsEveryStep = true;
    MoveObjects(list, 50);
    EXPECT_EQ(a.boundsUpdates, 1);
}

TEST(WorldObjectMotionTest, SpinTurnsInWholeQuantaThenTheSlerpedRest) {
    struct Case {
        std::uint32_t ms;
        float quarters;  // expected turn in quarter turns
    };
    for (const Case& c : {Case{250, 2.5f}, Case{100, 1.0f}, Case{50, 0.5f}, Case{300, 3.0f}}) {
        Probe a("a", nullptr);
        a.spin = QuarterTurn();
        WorldObject* list[] = {&a};
        MoveObjects(list, c.ms);
        Quaternion expected;
        expected.FromAxisAngle({0.0f, 0.0f, 1.0f}, kHalfPi * c.quarters);
        EXPECT_NEAR(std::sqrt(a.orientation.NormSquared()), 1.0f, 1e-6f) << c.ms;
        const float dot = a.orientation.w * expected.w + a.orientation.z * expected.z;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << c.ms;
    }

    // The identity spin leaves the orientation exactly as it was.
    Probe b("b", nullptr);
    b.orientation = {0.6f, 0.0f, 0.0f, 0.8f};
    WorldObject* list[] = {&b};
    MoveObjects(list, 250);
    EXPECT_EQ(b.orientation, (Quaternion{0.6f, 0.0f, 0.0f, 0.8f}));
}

TEST(WorldObjectMotionTest, ExactlyOneQuantumIsOneSlerpWithTOne) {
    Probe a("a", nullptr);
    a.spin = QuarterTurn();
    WorldObject* list[] = {&a};
    MoveObjects(list, 100);
    Quaternion slerped;
    slerped.Slerp(Quaternion::Identity(), a.spin, 1.0f);
    Quaternion expected;
    expected.SetProduct(Quaternion::Identity(), slerped);
    expected.Normalize();
    EXPECT_EQ(a.orientation, expected);
}

// A projectile-like mover crossing two targets in one step.
class CrossingTest : public ::testing::Test {
protected:
    void SetUp() override {
        bullet.bounds.radius = WorldObject::kUnsizedRadius;
        Place(near, {2.0f, 0.0f, 0.0f});
        Place(far, {8.0f, 0.0f, 0.0f});
        bullet.previousPosition = {0.0f, 0.0f, 0.0f};
        bullet.position = {10.0f, 0.0f, 0.0f};
        bullet.UpdateBounds();
    }

    std::vector<std::string> log;
    SweptProbe bullet{"bullet", &log};
    Probe near{"near", &log};
    Probe far{"far", &log};
};

TEST_F(CrossingTest, NearerTargetIsContactedFirstWhateverTheListOrder) {
    const std::vector<std::string> expected = {"bullet:contact near", "bullet:contact far"};
    {
        WorldObject* list[] = {&far, &near};
        CollideObject(bullet, list, true, 50);
        EXPECT_EQ(log, expected);
    }
    log.clear();
    {
        WorldObject* list[] = {&near, &far};
        CollideObject(bullet, list, true, 50);
        EXPECT_EQ(log, expected);
    }
    // The mover ends where it was.
    EXPECT_EQ(bullet.position, (Vector3{10.0f, 0.0f, 0.0f}));
    ExpectNear(bullet.bounds.centre, bullet.position);
}

// Many contacts split into nested groups at every level of the bisection:
// each group must come back in time order, and objects that touch the whole
// move (an unsized one) stay first in their list order.
TEST_F(CrossingTest, ManyContactsComeInTimeOrderAndWholeMoveTouchersFirst) {
    Probe a{"a", &log}, b{"b", &log}, c{"c", &log}, d{"d", &log}, e{"e", &log};
    Probe wide1{"wide1", &log}, wide2{"wide2", &log};
    Place(a, {0.7f, 0.0f, 0.0f});
    Place(b, {3.1f, 0.0f, 0.0f});
    Place(c, {4.9f, 0.0f, 0.0f});
    Place(d, {6.6f, 0.0f, 0.0f});
    Place(e, {9.4f, 0.0f, 0.0f});
    wide1.bounds.radius = WorldObject::kUnsizedRadius;
    wide2.bounds.radius = WorldObject::kUnsizedRadius;
    Place(wide1, {50.0f, 0.0f, 0.0f});
    Place(wide2, {-50.0f, 0.0f, 0.0f});
    WorldObject* list[] = {&d, &wide2, &e, &far, &b, &near, &wide1, &a, &c};
    CollideObject(bullet, list, true, 50);
    const std::vector<std::string> expected = {
        "bullet:contact wide2", "bullet:contact wide1", "bullet:contact a",   "bullet:contact near",
        "bullet:contact b",     "bullet:contact c",     "bullet:contact d",   "bullet:contact far",
        "bullet:contact e"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(bullet.position, (Vector3{10.0f, 0.0f, 0.0f}));
}

TEST_F(CrossingTest, FalseAnswerStopsDelivery) {
    bullet.keepDelivering = false;
    WorldObject* list[] = {&far, &near};
    CollideObject(bullet, list, true, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet:contact near"}));
}

TEST_F(CrossingTest, MoverIsNeverItsOwnContact) {
    WorldObject* list[] = {&bullet, &far};
    CollideObject(bullet, list, true, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet:contact far"}));
}

TEST_F(CrossingTest, SingleContactSkipsTheOrdering) {
    WorldObject* list[] = {&far};
    CollideObject(bullet, list, true, 50);
    EXPECT_EQ(bullet.fineTests, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet:contact far"}));
}

TEST_F(CrossingTest, HandlerThatReentersLeavesTheOuterDeliveryIntact) {
    WorldObject* list[] = {&far, &near};
    bool reentered = false;
    bullet.onContact = [&](WorldObject&) {
        if (reentered) return;
        reentered = true;
        CollideObject(bullet, list, true, 50);
    };
    CollideObject(bullet, list, true, 50);
    const std::vector<std::string> expected = {"bullet:contact near", "bullet:contact near",
                                               "bullet:contact far", "bullet:contact far"};
    EXPECT_EQ(log, expected);
}

TEST_F(CrossingTest, OnlyMoversThatMovedAreCollided) {
    Probe still("still", &log);
    Place(still, {0.0f, 0.0f, 0.0f});
    still.bounds.radius = WorldObject::kUnsizedRadius;
    WorldObject* movers[] = {&still, &bullet};
    WorldObject* others[] = {&near};
    CollideMovedObjects(movers, others, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet:contact near"}));
}

TEST_F(CrossingTest, WithoutTestAllEarlierMoversAreLeftOut) {
    Probe mover("mover", &log);
    mover.previousPosition = {3.0f, 0.0f, 0.0f};
    mover.position = {3.0f, 0.2f, 0.0f};
    mover.UpdateBounds();
    // near has not moved and stays a candidate; the earlier mover does not.
    WorldObject* list[] = {&mover, &bullet, &near};
    CollideObject(bullet, list, false, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet:contact near"}));
}

// The number fine tests may keep what they derived under: one number for
// the tests of a pass until a handler runs, none inside a handler or outside
// a pass, a new one after each handler and in each pass.
TEST_F(CrossingTest, FineTestsShareOneNumberUntilAHandlerRuns) {
    struct Noting : SweptProbe {
        using SweptProbe::SweptProbe;
        bool CollidesWith(WorldObject& other) override {
            seen.push_back(ContactTestSerial());
            return SweptProbe::CollidesWith(other);
        }
        std::vector<std::uint64_t> seen;
    };
    Noting mover("mover", &log);
    mover.bounds.radius = WorldObject::kUnsizedRadius;
    mover.previousPosition = {0.0f, 0.0f, 0.0f};
    mover.position = {10.0f, 0.0f, 0.0f};
    mover.UpdateBounds();
    std::vector<std::uint64_t> inHandler;
    mover.onContact = [&](WorldObject&) { inHandler.push_back(ContactTestSerial()); };
    EXPECT_EQ(ContactTestSerial(), 0u);
    WorldObject* list[] = {&far, &near};
    CollideObject(mover, list, true, 50);
    EXPECT_EQ(ContactTestSerial(), 0u);
    // Two tests of the list, the bisection's, the earliest asked again: all
    // before the first handler.
    ASSERT_GE(mover.seen.size(), 3u);
    EXPECT_NE(mover.seen.front(), 0u);
    for (const std::uint64_t serial : mover.seen) EXPECT_EQ(serial, mover.seen.front());
    EXPECT_EQ(inHandler, (std::vector<std::uint64_t>{0u, 0u}));

    // A handler between two movers' tests: the second mover's tests have a
    // new number; so has the next pass.
    Noting second("second", &log);
    second.bounds.radius = WorldObject::kUnsizedRadius;
    second.previousPosition = {10.0f, 1.0f, 0.0f};
    second.position = {0.0f, 1.0f, 0.0f};
    second.UpdateBounds();
    mover.seen.clear();
    WorldObject* movers[] = {&mover, &second};
    CollideMovedObjects(movers, list, 50);
    ASSERT_FALSE(mover.seen.empty());
    ASSERT_FALSE(second.seen.empty());
    EXPECT_NE(second.seen.front(), mover.seen.front());
    EXPECT_NE(second.seen.front(), 0u);
    const std::uint64_t last = second.seen.back();
    mover.seen.clear();
    CollideObject(mover, list, true, 50);
    ASSERT_FALSE(mover.seen.empty());
    EXPECT_NE(mover.seen.front(), last);

    // Turned off: no number at all.
    UseContactTestSerial(false);
    mover.seen.clear();
    CollideObject(mover, list, true, 50);
    UseContactTestSerial(true);
    ASSERT_FALSE(mover.seen.empty());
    for (const std::uint64_t serial : mover.seen) EXPECT_EQ(serial, 0u);
}

TEST(WorldObjectMotionTest, ControllerStepsRunTheMotionStep) {
    Probe a("a", nullptr);
    a.velocity = {0.0f, 20.0f, 0.0f};
    WorldObject* list[] = {&a};
    WorldObjectSteps& steps = WorldObjectMotionSteps();
    steps.MoveObjects(list, 50);
    ExpectNear(a.position, {0.0f, 1.0f, 0.0f});
    steps.MoveObjects(list, 0);
    ExpectNear(a.position, {0.0f, 1.0f, 0.0f});
}
