// A crew figure looks through the sight of the mount he works: the made
// tank's commander turns his figure toward the sight on his ring mount
// wherever the ring points, a small offset is left alone when a task is
// chosen but not while the mount turns, and a mount whose sight the model
// lacks turns him to his seat's front.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "platform/Random.h"
#include "support/MadeDataTest.h"
#include "support/PhaseRows.h"
#include "unit/Unit.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kCrewTeam = 26;
constexpr std::int32_t kTankRow = 1;
constexpr float kDegree = 0.017453292f;

// The made tank with its crew seated, on no map.
class VehicleSightHeadingTest : public MadeDataTest {
protected:
    void SetUp() override {
        MadeDataTest::SetUp();
        if (HasFatalFailure()) return;
        ClearIdRegistries();
        ResetUnitSequence();
        SeedRandom(4242);
        battle = new Battle(FindPhaseRow(true, 2, 0));
        UnitSpawnParams spawn;
        tank = new Vehicle(kTankRow, kCrewTeam, 1, 3, false, spawn, nullptr, false);
        tank->position = Vector3(400.0f, 1000.0f, 0.0f);
        tank->UpdateBounds();
        // The manned ring on the turret that carries its operator's sight
        // (the commander's).
        for (std::int32_t m = 1; m < tank->type->MountDefCount() && ring < 0; ++m) {
            const VehicleMountDef& def = tank->type->mounts[m];
            const std::int32_t at = tank->PositionIndexOf(def.operatorPosition);
            if (def.sightMount.kind != MountPartKind::kNone && def.parent.kind == MountPartKind::kTurret && at >= 0 &&
                tank->positions[static_cast<std::size_t>(at)].occupant != nullptr) {
                ring = m;
                commander = at;
            }
        }
        ASSERT_GT(ring, 0) << "a crewed ring with a sight";
        Seat().state = PositionState::kSeatedByte;
    }
    void TearDown() override {
        delete gBattle;
        gBattle = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
    VehiclePosition& Seat() { return tank->positions[static_cast<std::size_t>(commander)]; }
    // How far his eyes look past the sight (radians).
    float LookOff() {
        Vector3 eye;
        float heading = 0.0f;
        EXPECT_TRUE(tank->OccupantWorldPoint(*Seat().occupant, eye, heading));
        ModelNode* root = tank->lodModels[0].root.get();
        ModelNode* sight = root->FindNode(Vehicle::PartNameOfCode(tank->type->mounts[ring].sightMount));
        Vector3 at;
        EXPECT_TRUE(sight != nullptr && root->NodeOrigin(sight, &at));
        return std::remainder(GroundBearing(eye, at) - heading, 6.2831853f);
    }
    void TurnRing(float azimuth) {
        tank->mountStates[static_cast<std::size_t>(ring)].azimuth = azimuth;
        tank->ClearPosedFlags();
    }

    Battle* battle = nullptr;
    Vehicle* tank = nullptr;
    std::int32_t ring = -1;
    std::int32_t commander = -1;
};

TEST_F(VehicleSightHeadingTest, HisFigureTurnsToTheSightWhereverHisRingPoints) {
    for (const float azimuth : {0.0f, 0.7f, -1.3f, 3.0f}) {
        SCOPED_TRACE(azimuth);
        TurnRing(azimuth);
        Seat().figureHeading = 2.0f;
        ASSERT_GT(std::fabs(LookOff()), 0.5f * kDegree) << "the case starts off the sight";
        tank->SightHeading(ring, commander, false, Seat().figureHeading);
        EXPECT_LT(Seat().figureHeading, 6.2831853f);
        EXPECT_GE(Seat().figureHeading, 0.0f);
        EXPECT_NEAR(LookOff(), 0.0f, 0.01f * kDegree);
    }
}

TEST_F(VehicleSightHeadingTest, ChoosingATaskLeavesASmallOffsetWhileTheTurningMountDoesNot) {
    TurnRing(0.4f);
    tank->SightHeading(ring, commander, false, Seat().figureHeading);
    const float onSight = Seat().figureHeading;
    struct Case {
        float offDegrees;
        bool large;
        bool turns;
    };
    for (const Case c : {Case{0.3f, true, false}, Case{0.3f, false, true}, Case{0.8f, true, true},
                         Case{0.005f, false, false}}) {
        SCOPED_TRACE(c.offDegrees);
        Seat().figureHeading = onSight + c.offDegrees * kDegree;
        float heading = Seat().figureHeading;
        tank->SightHeading(ring, commander, c.large, heading);
        EXPECT_NEAR(heading, c.turns ? onSight : Seat().figureHeading, 1e-4f);
    }

    // His ring turning under his task: his figure follows the sight.
    VehiclePosition& p = Seat();
    p.hasTask = true;
    p.task.mount = ring;
    VehicleMountState& ms = tank->mountStates[static_cast<std::size_t>(ring)];
    ms.controllingPosition = commander;
    ms.remainingYaw = 0.5f;
    TurnRing(1.2f);
    p.figureHeading = onSight;
    std::int32_t action = 57;
    tank->WaitMountTurn(commander, action);
    EXPECT_EQ(action, 57) << "the turn goes on";
    EXPECT_NEAR(LookOff(), 0.0f, 0.01f * kDegree);
}

TEST_F(VehicleSightHeadingTest, AMountWithoutASightInTheModelTurnsHimToHisSeatsFront) {
    const std::int32_t turret = tank->type->FindMountDef(VehiclePartCode{MountPartKind::kTurret, 0});
    ASSERT_GT(turret, 0);
    ASSERT_EQ(tank->type->mounts[turret].sightMount.kind, MountPartKind::kNone);
    float heading = 1.5f;
    tank->SightHeading(turret, commander, true, heading);
    EXPECT_EQ(heading, 0.0f);
}

}  // namespace
