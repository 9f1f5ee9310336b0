// Setting a vehicle on fire: the fires placed on its crew compartments from
// a seed that every machine applying its event shares, so that they sit in
// the same places wherever the event is applied.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "combat/VehicleFire.h"
#include "platform/Random.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BoxVehicleModel.h"
#include "support/MadeDataTest.h"
#include "support/PhaseRows.h"
#include "support/SeedForDraw.h"
#include "turns/EventLog.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"

namespace {

// What a fire is made of, byte for byte.
struct FireRecord {
    std::int32_t mount;
    Vector3 point;
    bool smokes;
    float width;
    float height;
    std::int32_t growth;
    bool operator==(const FireRecord& o) const {
        return mount == o.mount && std::memcmp(&point, &o.point, sizeof point) == 0 && smokes == o.smokes &&
               std::memcmp(&width, &o.width, sizeof width) == 0 &&
               std::memcmp(&height, &o.height, sizeof height) == 0 && growth == o.growth;
    }
};

std::vector<FireRecord> FiresOf(const Vehicle& v) {
    std::vector<FireRecord> out;
    for (const auto& f : v.fires) {
        out.push_back({f->mount, f->partPoint, f->smokes, f->fullWidth, f->fullHeight, f->growthTime});
    }
    return out;
}

// Vehicles of a hull-only type (its hull a crew compartment, or with
// crewCompartment false a plain mount) with a 6 x 3 x 2 m box for a model,
// in a battle that records its events.
struct VehicleFireTest : BattleTest {
    VehicleType hullType{};

    void SetUp() override {
        BattleTest::SetUp();
        ClearEventLog();
        battle->SetPhaseRow(FindActionRow());
        hullType.mounts[0].part = {1, 0};
    }
    void TearDown() override {
        ClearEventLog();
        BattleTest::TearDown();
    }
    Vehicle* BoxVehicle(const Vector3& at = Vector3(50.0f, 50.0f, 1.0f)) {
        Vehicle* v = AddBattleVehicle(*battle, 0, at);
        v->type = &hullType;
        v->hullHalfSize = Vector3(3.0f, 1.5f, 1.0f);
        v->mountStates.resize(1);
        GiveBoxModel(*v);
        return v;
    }
    static std::size_t IgniteEvents() {
        std::size_t n = 0;
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
            if (dynamic_cast<VehicleIgniteEvent*>(gEventLog[i]) != nullptr) ++n;
        }
        return n;
    }
};

TEST_F(VehicleFireTest, AFreshSeedPlacesUpToElevenFiresOnceAndPostsItOnce) {
    Vehicle* v = BoxVehicle();
    v->SetOnFire();
    ASSERT_EQ(IgniteEvents(), 1u);
    EXPECT_EQ(static_cast<VehicleIgniteEvent*>(gEventLog[0])->seed, v->fireSeed);
    ASSERT_TRUE(v->IsBurning());
    EXPECT_LE(v->fires.size(), 11u);
    EXPECT_TRUE(v->fires[0]->smokes) << "the first fire always smokes";
    for (const auto& fire : v->fires) {
        EXPECT_EQ(fire->mount, 0);
        EXPECT_EQ(fire->vehicle, v);
        // On the box's surface, in the hull's frame.
        const Vector3& p = fire->partPoint;
        const bool onFace = std::fabs(std::fabs(p.x) - 3.0f) < 1e-3f || std::fabs(std::fabs(p.y) - 1.5f) < 1e-3f ||
                            std::fabs(std::fabs(p.z) - 1.0f) < 1e-3f;
        EXPECT_TRUE(onFace) << p.x << " " << p.y << " " << p.z;
        EXPECT_GE(fire->fullHeight, 0.4f - 1e-5f);
        EXPECT_LE(fire->fullHeight, 0.9f + 1e-5f);
    }
    // The generator goes on from the seed: what it draws after is what
    // the seed and the placement's draws give.
    const int draws = DrawsSince(static_cast<std::uint16_t>(v->fireSeed));
    EXPECT_GT(draws, 0);

    const std::vector<FireRecord> first = FiresOf(*v);
    const std::uint32_t before = RandomState();
    v->SetOnFire();
    EXPECT_EQ(IgniteEvents(), 1u) << "a burning vehicle posts nothing";
    EXPECT_EQ(FiresOf(*v), first);
    EXPECT_EQ(RandomState(), before);
}

TEST_F(VehicleFireTest, WithoutACrewCompartmentAHundredTriesPlaceNothingAndTheEventStillGoesOut) {
    hullType.mounts[0].part = {3, 0};
    Vehicle* v = BoxVehicle();
    const std::int16_t seed = 321;
    v->PlaceFires(seed);
    EXPECT_FALSE(v->IsBurning());
    // Each try: four tilt draws, three for the point, one for the ray's turn.
    EXPECT_EQ(DrawsSince(static_cast<std::uint16_t>(seed)), 100 * 8);
    v->SetOnFire();
    EXPECT_EQ(IgniteEvents(), 1u);
    EXPECT_FALSE(v->IsBurning());
}

TEST_F(VehicleFireTest, TheEventAppliedTwicePlacesTheSameFiresOnceAndAsThePosterPlacedThem) {
    Vehicle* poster = BoxVehicle();
    poster->SetOnFire();
    ASSERT_TRUE(poster->IsBurning());
    const auto& event = *static_cast<VehicleIgniteEvent*>(gEventLog[0]);

    // Another machine's vehicle in the same pose.
    Vehicle* applier = BoxVehicle();
    ASSERT_NE(applier, poster);
    SeedRandom(99);
    VehicleIgniteEvent(0, applier->Id(), event.seed).Apply();
    EXPECT_EQ(FiresOf(*applier), FiresOf(*poster));
    const std::vector<FireRecord> placed = FiresOf(*applier);
    VehicleIgniteEvent(0, applier->Id(), event.seed).Apply();
    EXPECT_EQ(FiresOf(*applier), placed);
    EXPECT_EQ(IgniteEvents(), 1u) << "applying posts nothing";
}

TEST_F(VehicleFireTest, TwoVehiclesGivenOneSeedGetTheSameFiresAndTheGeneratorMovesOn) {
    Vehicle* a = BoxVehicle();
    Vehicle* b = BoxVehicle();
    for (const std::int16_t seed : {std::int16_t{7}, std::int16_t{-12345}}) {
        a->PutOutFires();
        b->PutOutFires();
        a->SetOnFire(seed);
        const std::uint32_t afterA = RandomState();
        b->SetOnFire(seed);
        ASSERT_TRUE(a->IsBurning()) << seed;
        EXPECT_EQ(FiresOf(*a), FiresOf(*b)) << seed;
        EXPECT_EQ(a->fireSeed, seed);
        // Re-seeded afresh afterwards: not where the placement ended.
        SeedRandom(static_cast<std::uint16_t>(seed));
        a->PutOutFires();
        a->PlaceFires(seed);
        EXPECT_NE(afterA, RandomState()) << seed;
    }
    EXPECT_EQ(IgniteEvents(), 0u);
}

TEST_F(VehicleFireTest, RekindlingLaysTheFiresAnewFromAFreshSeed) {
    Vehicle* v = BoxVehicle();
    v->RekindleFires();
    EXPECT_EQ(IgniteEvents(), 0u) << "a vehicle that does not burn is left alone";
    v->SetOnFire(42);
    ASSERT_TRUE(v->IsBurning());
    v->RekindleFires();
    EXPECT_TRUE(v->IsBurning());
    ASSERT_EQ(IgniteEvents(), 1u);
    EXPECT_EQ(static_cast<VehicleIgniteEvent*>(gEventLog[0])->seed, v->fireSeed);
}

// The data maker's vehicles: a wreck that starts burning has its fires on
// its hull or turret.
using MadeVehicleFireTest = MadeDataTest;

TEST_F(MadeVehicleFireTest, AWreckLeftBurningBurnsOnItsCrewCompartments) {
    ClearIdRegistries();
    ResetRandom();
    auto battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    for (const std::int32_t row : {1, 2}) {
        UnitSpawnParams spawn;
        auto* v = new Vehicle(row, 0, 0, 0, false, spawn, nullptr, false);
        EXPECT_TRUE(v->IsBurning()) << row;
        EXPECT_LE(v->fires.size(), 11u) << row;
        for (const auto& fire : v->fires) {
            const std::int32_t kind = v->type->mounts[fire->mount].part.kind;
            EXPECT_TRUE(kind == 1 || kind == 2) << row;
        }
    }
    battle.reset();
    gBattle = nullptr;
    ClearIdRegistries();
}

}  // namespace
