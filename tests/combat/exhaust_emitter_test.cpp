// The motor of rockets and missiles without GL: the burn phases of the
// round classes, the flare's size, flicker and place on the model's
// "exhaust" point (and on a model without one), and the launch smoke
// released slot by slot, set back along the flight path by the step's
// overshoot, in the four kinds, and never for a replay copy without owner.
#include "combat/ExhaustEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "model/WorldObject.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/SeedForDraw.h"
#include "support/SlopedMap.h"
#include "support/VectorExpect.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::uint32_t kLaunch = 10000;

// A round in flight: only its place, heading and velocity count.
struct FlyingRound final : WorldObject {};

struct ExhaustEmitterTest : BattleTest {
    // A round 2 m long whose nozzle stands 1 m behind its origin, pointing
    // backwards (local -x).
    RigidMesh body;
    ModelNode model;
    // The round in flight at (10, 20, 5), nose along +x.
    FlyingRound round;
    std::unique_ptr<BattleMap> map;
    RoundClass roundClass{};

    void SetUp() override {
        BattleTest::SetUp();
        body.name = "body";
        AffineMatrix nozzle;
        nozzle.SetRotationZ(3.14159265f);
        nozzle.m[9] = -1.0f;
        body.hotSpots.push_back(HotSpot{"exhaust", nozzle});
        model.firstModel = model.currentModel = &body;
        model.variants = {&body};
        round.position = Vector3{10.0f, 20.0f, 5.0f};
        map = MakeEastwardSlopeMap();  // z = x / 2
        gBattleMap = map.get();
        roundClass.column6 = 1;
        roundClass.column7 = 99999;
        roundClass.column10 = 0.2f;
        roundClass.column11 = 3.0f;
        environment.SetGameTime(kLaunch);  // after the battle, which sets the clock to 1
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    void SetSlot(std::int32_t k, std::int32_t kind, std::int32_t ms) {
        std::int32_t* const kinds[] = {&roundClass.column12, &roundClass.column14, &roundClass.column16,
                                       &roundClass.column18};
        std::int32_t* const times[] = {&roundClass.column13, &roundClass.column15, &roundClass.column17,
                                       &roundClass.column19};
        *kinds[k] = kind;
        *times[k] = ms;
    }
    static Soldier* Owner() {
        auto* soldier = new Soldier;
        soldier->side = 0;
        soldier->SetActive(true);  // the battle's lists own him
        return soldier;
    }
    void StepAt(ExhaustEmitter& emitter, std::uint32_t msAfterLaunch, Soldier* owner) {
        environment.SetGameTime(kLaunch + msAfterLaunch);
        emitter.ReleaseSmoke(model, round, owner);
    }
    std::size_t Puffs() const { return battle->lists.smokeEffects.Size(); }
    const SmokeEffect& Puff(std::size_t i) const {
        return *static_cast<const SmokeEffect*>(battle->lists.smokeEffects[i]);
    }
};

TEST_F(ExhaustEmitterTest, TheEmitterStandsAlongItsAxisAndIsMirroredWithEvenChance) {
    for (const bool mirrored : {true, false}) {
        const std::uint32_t seed = mirrored ? SeedWithFirstDraw(0.0f, 0.5f) : SeedWithFirstDraw(0.5f, 1.0f);
        SeedRandom(seed);
        ExhaustEmitter emitter(roundClass);
        EXPECT_EQ(emitter.mirrored, mirrored);
        EXPECT_EQ(DrawsSince(seed), 2);
        EXPECT_TRUE(emitter.additive);
        EXPECT_EQ(emitter.facingMode, 2);
        EXPECT_FLOAT_EQ(emitter.halfWidth, 0.0005f);
        EXPECT_EQ(emitter.period, 1000);
        EXPECT_FALSE(emitter.looping);
        EXPECT_EQ(emitter.row, &roundClass);
        for (const std::uint8_t slot : emitter.released) EXPECT_EQ(slot, 0);
    }
}

TEST_F(ExhaustEmitterTest, TheFlareBurnsInTheRoundClassesPhases) {
    struct Case {
        std::int32_t row;
        std::int32_t t;
        bool burns;
    };
    const Case cases[] = {
        // Round class 2: 1 - 10 ms and 100 - 2227 ms.
        {2, 0, true}, {2, 9, true}, {2, 10, false}, {2, 60, false}, {2, 100, false},
        {2, 101, true}, {2, 2226, true}, {2, 2227, false}, {2, 9000, false},
        // Round class 3: from the launch to 2227 ms, no second phase.
        {3, 1, true}, {3, 2226, true}, {3, 2227, false},
        // Round class 13: 1 - 150 ms, then from 600 ms without end.
        {13, 149, true}, {13, 150, false}, {13, 600, false}, {13, 601, true}, {13, 90000, true},
        // Round class 4 has no motor: never, whatever column 7 says.
        {4, 0, false}, {4, 500, false},
    };
    for (const Case& c : cases) {
        const ExhaustEmitter emitter(kRoundClasses[c.row]);
        EXPECT_EQ(emitter.BurnsAt(c.t), c.burns) << "class " << c.row << " at " << c.t << " ms";
    }
    EXPECT_FALSE(ExhaustEmitter::HasMotor(kRoundClasses[0]));
    EXPECT_FALSE(ExhaustEmitter::HasMotor(kRoundClasses[4]));
    EXPECT_TRUE(ExhaustEmitter::HasMotor(kRoundClasses[2]));

    // A first phase that starts later than the launch begins after its start.
    roundClass.column6 = 50;
    roundClass.column7 = 0;  // no end
    const ExhaustEmitter late(roundClass);
    EXPECT_FALSE(late.BurnsAt(50));
    EXPECT_TRUE(late.BurnsAt(51));
    EXPECT_TRUE(late.BurnsAt(1000000));
}

TEST_F(ExhaustEmitterTest, TheFlareStandsOnTheNozzleAndFlickersInLength) {
    ExhaustEmitter emitter(roundClass);
    AffineMatrix pose;
    pose.SetRotationTranslation(round.orientation, round.position);
    model.ApplyTransform(pose);
    const Vector3 nozzle{9.0f, 20.0f, 5.0f};
    float shortest = 10.0f;
    float longest = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        const std::uint32_t before = RandomState();
        emitter.PlaceFlare(model);
        EXPECT_EQ(DrawsSince(before), 2) << "the value, then the parity";
        EXPECT_FLOAT_EQ(emitter.halfWidth, 0.1f);
        const float f = emitter.halfHeight / 1.5f;
        shortest = std::min(shortest, f);
        longest = std::max(longest, f);
        ExpectNear(emitter.axis, Vector3{-1.0f, 0.0f, 0.0f}, 1e-5f);
        // The base on the nozzle: the centre half the length out of it.
        ExpectNear(emitter.position, nozzle + Vector3{-emitter.halfHeight, 0.0f, 0.0f}, 1e-5f);
        EXPECT_FLOAT_EQ(emitter.FlarePower(), emitter.halfWidth * 100.0f * emitter.halfHeight);
    }
    EXPECT_GE(shortest, 1.0f / 1.1f - 1e-6f);
    EXPECT_LE(longest, 1.1f + 1e-6f);
    EXPECT_LT(shortest, 0.95f) << "shortened on even draws";
    EXPECT_GT(longest, 1.05f) << "lengthened on odd ones";
}

TEST_F(ExhaustEmitterTest, AModelWithoutTheNozzlePointBurnsAtItsOriginOutOfItsTail) {
    body.hotSpots.clear();
    ExhaustEmitter emitter(roundClass);
    // Turned to head along +y: its tail points along -y.
    Quaternion heading;
    heading.FromAxisAngle(Vector3{0.0f, 0.0f, 1.0f}, -1.5707963f);
    AffineMatrix pose;
    pose.SetRotationTranslation(heading, round.position);
    model.ApplyTransform(pose);
    Vector3 forward{1.0f, 0.0f, 0.0f};
    forward.Rotate(heading);
    ASSERT_GT(forward.y, 0.99f);
    emitter.PlaceFlare(model);
    ExpectNear(emitter.axis, Vector3{0.0f, -1.0f, 0.0f}, 1e-5f);
    ExpectNear(emitter.position, round.position + Vector3{0.0f, -emitter.halfHeight, 0.0f}, 1e-5f);

    // Never posed: the world's origin, backwards along x; never a NaN.
    ModelNode loose;
    loose.firstModel = loose.currentModel = &body;
    Vector3 point;
    Vector3 direction;
    ExhaustEmitter::ExhaustPoint(loose, point, direction);
    ExpectNear(point, Vector3{0.0f, 0.0f, 0.0f}, 0.0f);
    ExpectNear(direction, Vector3{-1.0f, 0.0f, 0.0f}, 0.0f);
    // A point whose turn has no length gives the backward axis too.
    AffineMatrix flat;
    flat.SetScale(0.0f, 0.0f, 0.0f);
    body.hotSpots.push_back(HotSpot{"exhaust", flat});
    ExhaustEmitter::ExhaustPoint(loose, point, direction);
    ExpectNear(direction, Vector3{-1.0f, 0.0f, 0.0f}, 0.0f);
}

TEST_F(ExhaustEmitterTest, AClassWhoseFirstSlotIsEmptyReleasesNoSmoke) {
    SetSlot(0, 0, 0);
    SetSlot(1, 1, 0);  // never reached past the empty slot
    ExhaustEmitter emitter(roundClass);
    for (const std::uint32_t t : {0u, 100u, 30000u}) StepAt(emitter, t, Owner());
    EXPECT_EQ(Puffs(), 0u);
    for (const std::uint8_t slot : emitter.released) EXPECT_EQ(slot, 0);
    // Without a motor nothing is released either.
    roundClass.column6 = 0;
    SetSlot(0, 1, 0);
    ExhaustEmitter none(roundClass);
    StepAt(none, 500, Owner());
    EXPECT_EQ(Puffs(), 0u);
}

TEST_F(ExhaustEmitterTest, ASlotGoesInTheFirstStepAfterItFallsDueSetBackByTheOvershoot) {
    SetSlot(0, 1, 100);
    SetSlot(1, 1, 400);
    SetSlot(2, 1, 300);  // due before slot 1, but waits for it
    round.velocity = Vector3{100.0f, 0.0f, 0.0f};
    Soldier* owner = Owner();
    ExhaustEmitter emitter(roundClass);
    StepAt(emitter, 50, owner);
    EXPECT_EQ(Puffs(), 0u);
    StepAt(emitter, 130, owner);  // 30 ms late: 3 m back along the path
    ASSERT_EQ(Puffs(), 1u);
    ExpectNear(Puff(0).position, Vector3{9.0f - 3.0f, 20.0f, 5.0f}, 1e-4f);
    StepAt(emitter, 350, owner);
    EXPECT_EQ(Puffs(), 1u) << "slot 2 is due, slot 1 holds it back";
    // Both go in one step; the model is posed once, where the round is now.
    round.position = Vector3{50.0f, 20.0f, 5.0f};
    StepAt(emitter, 450, owner);
    ASSERT_EQ(Puffs(), 3u);
    ExpectNear(Puff(1).position, Vector3{49.0f - 5.0f, 20.0f, 5.0f}, 1e-4f);
    ExpectNear(Puff(2).position, Vector3{49.0f - 15.0f, 20.0f, 5.0f}, 1e-4f);
    StepAt(emitter, 5000, owner);
    EXPECT_EQ(Puffs(), 3u) << "each slot once";
}

TEST_F(ExhaustEmitterTest, TheFourKindsMakeTheirPuffs) {
    struct Case {
        std::int32_t kind;
        Vector3 position;  // the nozzle at (9, 20, 5), out of it along -x
        std::int32_t texture;
        std::int32_t life;
        float growth;
        std::int32_t drift;
        Vector3 velocity;
        float opacity;
    };
    const Case cases[] = {
        {1, {9.0f, 20.0f, 5.0f}, 8, 1600, 1.5f, 1, {0.0f, 0.0f, 0.0f}, 1.0f},
        {2, {9.0f - 1.35f, 20.0f, 5.0f}, 8, 1700, 2.2f, 3, {-0.75f * 1.35f, 0.0f, 0.0f}, 1.0f},
        {3, {9.0f - 2.5f, 20.0f, 5.0f}, 9, 20000, 4.5f, 1, {0.0f, 0.0f, 0.0f}, 1.0f},
        // On the ground there (6.5 m east: 3.25 m high) and 0.4 m above it.
        {4, {9.0f - 2.5f, 20.0f, 3.25f + 0.4f}, 9, 16000, 4.5f, 1, {0.0f, 0.0f, 0.0f}, 0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        battle->lists.smokeEffects.DeleteAll();
        environment.SetGameTime(kLaunch);
        SetSlot(0, c.kind, 0);
        ExhaustEmitter emitter(roundClass);
        StepAt(emitter, 0, Owner());
        ASSERT_EQ(Puffs(), 1u);
        const SmokeEffect& puff = Puff(0);
        ExpectNear(puff.position, c.position, 1e-4f);
        EXPECT_EQ(puff.textureKind, c.texture);
        EXPECT_EQ(puff.lifeEnd - puff.lifeStart, c.life);
        EXPECT_EQ(puff.lifeStart, puff.createdTime) << "no delay";
        EXPECT_FLOAT_EQ(puff.growth, c.growth);
        EXPECT_EQ(puff.driftKind, c.drift);
        ExpectNear(puff.velocity, c.velocity, 1e-5f);
        EXPECT_FLOAT_EQ(puff.opacityScale, c.opacity);
        EXPECT_TRUE(puff.obscuresSight);
        EXPECT_EQ(puff.sightKind, 0);
        EXPECT_EQ(puff.visibleSide, 0) << "owned by the firer, whom only his own side knows of";
    }
}

TEST_F(ExhaustEmitterTest, WithoutAnOwnerTheSlotsAreSpentWithoutSmoke) {
    for (std::int32_t k = 0; k < ExhaustEmitter::kSlotCount; ++k) SetSlot(k, k + 1, 0);
    ExhaustEmitter emitter(roundClass);
    StepAt(emitter, 10, nullptr);
    EXPECT_EQ(Puffs(), 0u);
    for (const std::uint8_t slot : emitter.released) EXPECT_EQ(slot, 1);
    StepAt(emitter, 20, Owner());
    EXPECT_EQ(Puffs(), 0u) << "a spent slot stays spent";
}

TEST_F(ExhaustEmitterTest, ARiderActsThroughHisVehicle) {
    Soldier* soldier = Owner();
    EXPECT_EQ(soldier->ActingCombatant(), static_cast<Combatant*>(soldier));
    Vehicle vehicle;
    soldier->vehicle = &vehicle;
    EXPECT_EQ(soldier->ActingCombatant(), static_cast<Combatant*>(&vehicle));
    soldier->vehicle = nullptr;
}

}  // namespace
