// Minefields and IEDs through the battle's own step: a man walking to and
// fro through a field sets mines off that wound him and make the field
// known, and a device on any enemy goes off under a man its triggerman
// sees, leaving the armed list.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/Battle.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kOwner = 1;
constexpr std::int32_t kEnemy = 0;
constexpr std::uint32_t kStepMs = 50;

// A man who walks by a set pace in his own step, as a soldier's step moves
// him from where he stood (his previous position) along his path.
struct PacedWalker : Soldier {
    Vector3 pace{0.0f, 0.0f, 0.0f};  // per step
    void Tick(std::uint32_t /*ms*/) override {
        previousPosition = position;
        position = position + pace;
    }
};

class MinesInBattleTest : public BlastWorld {
protected:
    void SetUp() override {
        BlastWorld::SetUp();
        world.battle.SetWorldMode(2);
        environment.RestartFrameClock(kStepMs);
    }
    // One battle step of 50 ms.
    void Step() {
        environment.SetGameTime(environment.GameTime() + kStepMs);
        environment.RestartFrameClock(kStepMs);
        world.battle.SimulationStep(kStepMs);
    }
    const Vector3 centre{20.0f, 20.0f, 0.0f};
};

TEST_F(MinesInBattleTest, AManWalkingThroughAFieldIsWoundedByItsMines) {
    auto* field = new Minefield(1, kOwner, 0, 0, -1);
    field->MoveTo(centre.x, centre.y);
    const std::int32_t laid = field->MinesLeft();
    // 3 m/s to and fro across the location for up to a minute.
    auto* walker = new PacedWalker;
    walker->side = kEnemy;
    walker->position = centre + Vector3{-3.0f, 0.0f, 0.0f};
    walker->SetActive(true);
    walker->moving = true;
    walker->pace = Vector3{0.15f, 0.0f, 0.0f};
    for (int i = 0; i < 1200 && field->MinesLeft() == laid; ++i) {
        if (walker->position.x > centre.x + 3.0f || walker->position.x < centre.x - 3.0f) {
            walker->pace.x = -walker->pace.x;
        }
        Step();
    }
    ASSERT_LT(field->MinesLeft(), laid) << "a minute of walking set nothing off";
    EXPECT_GE(walker->woundLevel, 2);
    EXPECT_TRUE(field->known);
}

TEST_F(MinesInBattleTest, ADeviceOnAnyEnemyGoesOffUnderAManItsTriggermanSeesAndIsSpent) {
    Team* triggermen = AddActiveTeam(kOwner);
    AddActiveSoldier(kOwner, centre + Vector3{0.0f, 25.0f, 0.0f}, triggermen)->equipment.push_back(kTriggerEquipment);
    auto* ied = new Ied(1, kOwner, 0, 0, -1);
    ied->MoveTo(centre, true);
    ASSERT_TRUE(ied->GiveOrder(nullptr, nullptr));
    Soldier* enemy = AddActiveSoldier(kEnemy, centre + Vector3{1.5f, 0.0f, 0.0f});
    bool spent = false;
    for (int i = 0; i < 40 && !spent; ++i) {
        // Seen only after the first steps; a dud would never go off.
        if (i == 4) triggermen->sighted.insert(enemy);
        Step();
        spent = world.battle.lists.spentIeds.Contains(ied);
        if (i < 4) EXPECT_FALSE(spent) << "nobody of its side has seen him yet";
        if (ied->state == Ied::kDud) break;
    }
    if (ied->state == Ied::kDud) GTEST_SKIP() << "the seed's roll made it a dud";
    ASSERT_TRUE(spent);
    EXPECT_FALSE(world.battle.lists.armedIeds.Contains(ied));
    EXPECT_EQ(ied->state, Ied::kExploded);
    EXPECT_GE(enemy->woundLevel, 2) << "21 kg 1.5 m from him";
}

}  // namespace
