// What shelters a blast's point from a soldier of the program's own kinds,
// whose head is the posed bone of his made figure: a vehicle's hull below
// the line to his head covers him only when he is down, and asking leaves
// his place as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierKinds.h"
#include "support/BattleObjects.h"
#include "support/FlatMap.h"
#include "support/MadeDataTest.h"
#include "support/PhaseRows.h"
#include "vehicle/Vehicle.h"

namespace {

class SoldierBlastCoverTest : public MadeDataTest {
protected:
    void SetUp() override {
        MadeDataTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        PrepareFlatMap(map);
        battle->map = &map;  // the fixture's
        gEnvironment->SetGameTime(60000);
    }
    void TearDown() override {
        battle->map = nullptr;
        battle.reset();
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
    static std::int32_t RiflemanKind() {
        for (std::int32_t row = 1; row < kSoldierKindCount; ++row) {
            if (kSoldierKinds[row].role == 1) return row;
        }
        return 0;
    }

    std::unique_ptr<Battle> battle;
    BattleMap map{8, 8, nullptr};
};

TEST_F(SoldierBlastCoverTest, TheLineRunsToHisPosedHeadWhereHeStands) {
    SoldierSpawnParams params;
    Soldier* s = Soldier::Create(RiflemanKind(), 1, params, nullptr);
    ASSERT_NE(s, nullptr);
    s->position = {20.0f, 20.0f, 0.0f};
    s->UpdateBounds();
    s->SetActive(true);
    s->SetActionQuietly(kIdleAction);
    for (std::int32_t i = 0; i < 4; ++i) {
        gEnvironment->SetGameTime(gEnvironment->GameTime() + 50);
        s->Tick(50);
    }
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
