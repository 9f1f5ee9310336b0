// What shelters a blast's point from a soldier of the program's own kinds,
// whose head is the posed bone of his made figure: a vehicle's hull below
// the line to his head covers him only when he is down, and asking leaves
// his place as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/MadeSoldierTest.h"
#include "vehicle/Vehicle.h"

namespace {

class SoldierBlastCoverTest : public MadeSoldierTest {};

TEST_F(SoldierBlastCoverTest, TheLineRunsToHisPosedHeadWhereHeStands) {
    Soldier* s = StandingRifleman({20.0f, 20.0f, 0.0f});
    ASSERT_NE(s, nullptr);
    Vector3 head, pelvis;
    s->BodyPoints(head, pelvis);
    ASSERT_LT(std::hypot(head.x - 20.0f, head.y - 20.0f), 0.6f) << "his head, placed where he stands";
    ASSERT_GT(head.z, 1.0f);
    ASSERT_LT(head.z, 2.0f);
    ASSERT_NE(head.z, 1.6f) << "a bone's point, not the stand-in height of an unposed figure";

    // The hull between, 0.9 m high; the blast 10 m east at its height.
    Vehicle* between = AddBattleVehicle(*battle, 1, {25.0f, 20.0f, 0.0f});
    between->armoured = true;
    between->hullHalfSize = {3.0f, 1.5f, 0.9f};
    between->bounds.radius = 4.0f;
    between->UpdateBounds();
    const Vector3 place = s->position;
    EXPECT_EQ(s->BlastCover({30.0f, 20.0f, 0.9f}), 0) << "over the hull to his head";
    EXPECT_EQ(std::memcmp(&s->position, &place, sizeof(Vector3)), 0);
    EXPECT_EQ(s->BlastCover({30.0f, 20.0f, 0.3f}), 2) << "from low down the hull is in the way";

    // Moved without being drawn, he is asked where he now stands.
    s->position = {20.0f, 40.0f, 0.0f};
    s->UpdateBounds();
    EXPECT_EQ(s->BlastCover({30.0f, 40.0f, 0.3f}), 0) << "no hull on this line";
    between->position = {25.0f, 40.0f, 0.0f};
    between->UpdateBounds();
    EXPECT_EQ(s->BlastCover({30.0f, 40.0f, 0.3f}), 2);
}

}  // namespace
