// The data maker's vehicle models against the type rows they serve: every
// mount's part and every position's seat point is there, a coarser level
// exists, and the root's bounds hold the model; a vehicle built of each is
// sized by it and finds its hatch and exhaust points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "soldier/SoldierRoles.h"
#include "support/BattleObjects.h"
#include "support/MadeDataTest.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

using MadeVehicleModelsTest = MadeDataTest;

// Indexes into kVehicleTypes, also handed to AddTypedVehicle as the type row. Row 28 is the one
// excused from having exhaust points below.
constexpr std::int32_t kMadeRows[] = {1, 2, 9, 28};

TEST_F(MadeVehicleModelsTest, EveryMadeTypeHasItsMountPartsAndSeatPoints) {
    for (std::int32_t row : kMadeRows) {
        const VehicleType& type = kVehicleTypes[static_cast<std::size_t>(row)];
        SCOPED_TRACE(type.modelName);
        // A missing model ends the whole test here, since nothing after it could be looked up; the
        // rows that follow are then not tried.
        ASSERT_TRUE(gEnvironment->Resources().HasMdrModel(type.modelName));
        EXPECT_TRUE(gEnvironment->Resources().HasMdrModel(std::string(type.modelName) + "-lod-1"));
        ModelNode tree;
        tree.Load(type.modelName, false);
        for (std::int32_t m = 0; m < type.MountDefCount(); ++m) {
            EXPECT_NE(tree.FindNode(MountPartName(type, m)), nullptr) << MountPartName(type, m);
        }
        for (std::int32_t p = 0; p < type.PositionDefCount(); ++p) {
            // The seat point's name is put together from the role's name and the position's
            // number, so a renamed role needs its points renamed in the model too.
            std::string seat = GetSoldierRole(type.positions[p].ref.role).name;
            AppendPartSuffix(seat, type.positions[p].ref.number, 0);
            AffineMatrix at;
            // The plain name is tried first, then the same name ending in " a" and in " ab"; one
            // match is enough.
            const bool found = tree.FindPointTransform(seat, &at, false) ||
                               tree.FindPointTransform(seat + " a", &at, false) ||
                               tree.FindPointTransform(seat + " ab", &at, false);
            EXPECT_TRUE(found) << seat;
        }
        // A sphere around the whole hull must reach past half its length: a hull of 6 m needs a
        // radius above 3 m.
        EXPECT_GT(tree.CurrentMesh()->nodeBounds.sphere.radius, type.hullLength * 0.5f);
    }
}

TEST_F(MadeVehicleModelsTest, AVehicleOfEachMadeTypeIsSizedByItsModelAndFindsItsPoints) {
    ClearIdRegistries();
    ResetRandom();
    auto battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    for (std::int32_t row : kMadeRows) {
        const VehicleType& type = kVehicleTypes[static_cast<std::size_t>(row)];
        SCOPED_TRACE(type.modelName);
        Vehicle* v = AddTypedVehicle(0, row, Vector3(50.0f, 50.0f, 0.0f));
        // Stops the test before lodModels[0] and back() are used on a list of the wrong length.
        ASSERT_EQ(v->lodModels.size(), 3u);
        // The radius is held between 0.5 and 1.1 lengths, so a 6 m vehicle must come out between 3
        // m and 6.6 m.
        EXPECT_GT(v->bounds.radius, type.lengthMetres * 0.5f);
        EXPECT_LT(v->bounds.radius, type.lengthMetres * 1.1f);
        EXPECT_FALSE(v->exhaustPoints.empty() && row != 28);
        for (const VehicleHatch& hatch : v->hatches) {
            // Every hatch has a way down outside the hull.
            const Vector3& g = hatch.groundPoint.point;
            // One axis is enough: a way down beside the hull may have x near 0 as long as y lies
            // beyond half the width.
            EXPECT_TRUE(std::fabs(g.x) > type.hullLength * 0.5f || std::fabs(g.y) > type.width * 0.5f)
                << hatch.definition;
        }
        for (std::size_t m = 0; m < v->mountStates.size(); ++m) {
            EXPECT_NE(v->lodModels[0].mountNodes[m], nullptr) << m;
            EXPECT_NE(v->lodModels.back().mountNodes[m], nullptr) << m;
        }
    }
    // The battle is destroyed before the global pointer and the ids are cleared, so the next test
    // finds neither a stale battle nor old ids.
    battle.reset();
    gBattle = nullptr;
    ClearIdRegistries();
}

}  // namespace
