// A vehicle position's occupant firing his own weapon: on target he aims
// (the position timer runs his aim time), off his aim arc his figure turns
// toward the target first, and a weapon that cannot take the round leaves
// the position free to choose again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/NumericHelpers.h"
#include "support/BattleObjects.h"
#include "support/FiringField.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kDegree = 0.017453292f;

struct VehiclePersonalFireTest : FiringField {
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        FiringField::SetUp();
        vehicle = AddBattleVehicle(*battle, 0, shooter->position);
        vehicle->positions.resize(1);
        vehicle->positions[0].occupant = shooter;
        shooter->vehicle = vehicle;
    }
};

TEST_F(VehiclePersonalFireTest, OnTargetHeAimsOffItHisFigureTurnsFirstAndWithoutTheRoundNothingStarts) {
    const TargetRef target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
    struct Case {
        std::string name;
        float degrees;  // where the enemy stands from him, positive to his left
        std::int32_t rounds;
        std::int32_t aimMs;
        bool seated;
        std::int32_t action;
        std::int32_t timer;  // the position timer's period when he aims
    };
    const std::vector<Case> cases = {
        {"ahead", 0.0f, 100, 1700, true, 68, 1700},
        {"inside his aim arc", 30.0f, 100, 1700, true, 68, 1700},
        {"an aim of no time still comes due", 0.0f, 100, 0, true, 68, 1},
        {"to his right beyond the arc", -60.0f, 100, 1700, true, 77, 0},
        {"behind him", 180.0f, 100, 1700, true, 77, 0},
        {"nothing to load", 0.0f, 0, 1700, true, 51, 0},
        {"an empty position", 0.0f, 100, 1700, false, 51, 0},
    };
    constexpr float kFigureHeading = 0.4f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehiclePosition& p = vehicle->positions[0];
        p.occupant = c.seated ? shooter : nullptr;
        p.figureHeading = kFigureHeading;
        p.figureHeadingTarget = kFigureHeading;
        p.timer->Start(99999);
        const float a = c.degrees * kDegree;
        enemy->position = shooter->position + Vector3(200.0f * std::cos(a), 200.0f * std::sin(a), 0.0f);
        gun->rounds = c.rounds;
        gun->aimMs = c.aimMs;
        shooter->fireTarget.target.kind = TargetRef::kNone;
        shooter->burstQueue.clear();
        std::int32_t action = 0;
        vehicle->StartPersonalFire(&target, 3, 0.5f, 0, action);
        EXPECT_EQ(action, c.action);
        if (c.action == 68) {
            EXPECT_EQ(p.timer->period, c.timer);
            EXPECT_FALSE(shooter->burstQueue.empty()) << "his bursts are planned";
        } else {
            EXPECT_EQ(p.timer->period, 99999) << "the timer is left alone";
        }
        float wanted = kFigureHeading;
        if (c.action == 77) {
            wanted += a;
            WrapAngleTwoPi(wanted);
        }
        // The turn is to his aim point, which his aim error spreads.
        EXPECT_NEAR(std::remainder(p.figureHeadingTarget - wanted, 6.2831853f), 0.0f, 0.05f);
        EXPECT_FLOAT_EQ(p.figureHeading, kFigureHeading) << "the figure turns later, in its own action";
    }
}

}  // namespace
