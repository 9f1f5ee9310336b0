// A vehicle's components and crew struck by rounds and blasts, and the
// catastrophes that blow it up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "combat/Explosion.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/BoxVehicleModel.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// A vehicle that only notes the blasts it is handed.
struct BlastWatcher : Vehicle {
    // Holds copies of the blast's figures, so a test can read them after the explosion itself is
    // gone.
    struct Seen {
        Vector3 point;
        float charge = 0.0f;
        float fragments = 0.0f;
        std::int32_t kind = 0;
        std::int32_t spared = 0;
        bool breach = false;
        std::uint32_t source = 0;
    };
    // Does not pass the blast on to Vehicle, so the watcher takes no harm and can serve several
    // cases. The values fill Seen by position: charge and fragments are both floats, so swapping
    // them would still compile.
    void TakeBlast(const Explosion& e, std::int32_t spared, bool breach) override {
        seen.push_back({e.point, e.charge, e.fragmentCount, e.kind, spared, breach, e.source});
    }
    std::vector<Seen> seen;
};

class VehicleExplodeTest : public BlastWorld {
protected:
    // A hull whose box model is its crew compartment, so that fires hold.
    Vehicle* HullVehicle(float weight) {
        // Static because the vehicle keeps a pointer to its type after this function returns.
        // Later calls write the same figures again, so vehicles sharing the type agree.
        static VehicleType hullType{};
        hullType.mounts[0].part = {1, 0};
        // With no aim height, the blast without a point takes its height from the hull: 1.2 over
        // the position.
        hullType.aimHeight = 0.0f;
        Vehicle* v = AddBattleVehicle(world.battle, 0, centre);
        v->type = &hullType;
        v->weight = weight;
        v->hullHalfSize = {3.0f, 1.5f, 1.2f};
        v->mountStates.resize(1);
        GiveBoxModel(*v);
        return v;
    }
    BlastWatcher* Watcher() {
        auto* w = new BlastWatcher;
        w->identity.side = 1;
        w->position = centre + Vector3{30.0f, 0.0f, 0.0f};
        world.battle.AddVehicle(w);
        return w;
    }
    const Vector3 centre{20.0f, 20.0f, 0.0f};
};

// One watcher serves all the cases and its list keeps growing, so each case looks at the newest
// entry.
TEST_F(VehicleExplodeTest, TheChargeFollowsTheWeightCurveAndTheBlastSparesNobodyThenItBurns) {
    struct Case {
        float weight;
        float amount;
        bool large;
        bool atPoint;
        float charge;  // amount over the weight curve, the weight held to 1..200 t
        float casing;  // total weight over the charge
    };
    // At 30 t an amount of 10 gives a charge of 10 / 2.931528, about 3.41; the munition then
    // weighs about 4.26, or 8.53 when large. The last two rows lie outside the range: 0.5 t is
    // reckoned as 1 t and 500 t as 200 t.
    const Case cases[] = {
        {30.0f, 10.0f, false, false, 10.0f / 2.931528f, 1.25f},
        {30.0f, 10.0f, true, true, 10.0f / 2.931528f, 2.5f},
        {0.5f, 1.0f, false, true, 1.0f / 1.0359469f, 1.25f},
        {500.0f, 20.0f, true, false, 20.0f / 8.61719f, 2.5f},
    };
    BlastWatcher* watcher = Watcher();
    for (const Case& c : cases) {
        const std::size_t before = watcher->seen.size();
        Vehicle* v = HullVehicle(c.weight);
        const Vector3 hit = centre + Vector3{2.0f, 1.0f, 1.5f};
        v->Explode(c.amount, c.large, c.atPoint ? &hit : nullptr);
        // Stops the test unless exactly one blast arrived; otherwise back() could read the former
        // case's entry, or an empty list.
        ASSERT_EQ(watcher->seen.size(), before + 1) << c.weight;
        const BlastWatcher::Seen& s = watcher->seen.back();
        EXPECT_NEAR(s.charge, c.charge, 1e-4f * c.charge) << c.weight;
        // Half the hull's height over its position without a point.
        const Vector3 expected = c.atPoint ? hit : centre + Vector3{0.0f, 0.0f, 1.2f};
        EXPECT_NEAR((s.point - expected).Length(), 0.0f, 1e-5f) << c.weight;
        // The watcher does not note the munition weight. An explosion built from the expected
        // weight and the charge seen gives the fragment count that weight leads to, and the counts
        // are compared instead.
        const Explosion reference(expected, c.casing * s.charge, s.charge, false, false, Explosion::kCraterOnly, 2, 0,
                                  0);
        EXPECT_NEAR(s.fragments, reference.fragmentCount, 1e-5f * reference.fragmentCount)
            << "the munition weight " << c.weight;
        EXPECT_EQ(s.kind, 5);
        EXPECT_EQ(s.spared, 2);
        EXPECT_FALSE(s.breach);
        EXPECT_EQ(s.source, 0u);
        EXPECT_TRUE(v->IsBurning()) << c.weight;
    }
}

TEST_F(VehicleExplodeTest, TheAimHeightOfItsTypeRaisesTheBlastWithoutAPoint) {
    BlastWatcher* watcher = Watcher();
    static VehicleType tall{};
    tall.aimHeight = 3.0f;
    Vehicle* v = AddBattleVehicle(world.battle, 0, centre);
    v->type = &tall;
    v->weight = 30.0f;
    v->Explode(5.0f, false, nullptr);
    ASSERT_EQ(watcher->seen.size(), 1u);
    // Half the aim height of 3.0 over the centre, whose z is 0.
    EXPECT_NEAR(watcher->seen[0].point.z, 1.5f, 1e-5f);
}

}  // namespace
