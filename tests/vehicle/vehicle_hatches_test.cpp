// A vehicle's hatches: which moves start, how a moving hatch comes to rest
// at its kind's angle, and when all count as closed.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHatchKinds.h"
#include "vehicle/VehicleStateEvents.h"

namespace {

// Hatch angles are held in radians, while the tests state them in degrees.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

struct VehicleHatchesTest : BattleTest {
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        // Every later time is measured against this one: a move begun now is stamped 4000, and a
        // hatch moving since 3800 has been under way for 200 ms.
        environment.SetGameTime(4000);
        vehicle = AddBattleVehicle(*battle, 0, Vector3(10.0f, 10.0f, 0.0f));
    }
    // The reference points into the vector and goes stale when the next hatch is added. Callers
    // set the angle in the same statement and do not keep it.
    VehicleHatch& Hatch(std::int32_t kind, std::int32_t state, std::int32_t since) {
        vehicle->hatches.push_back(VehicleHatch{state, since, 0.0f, kind});
        return vehicle->hatches.back();
    }
};

// Rows are looked up by kind as an index, so each row's id must equal its place. A row inserted in
// the middle would shift every kind after it.
TEST(VehicleHatchKindsTest, RowsAreIndexedByKindAndOnlyTheLastFollowsTheCrewSetting) {
    for (int kind = 0; kind < kVehicleHatchKindCount; ++kind) {
        EXPECT_EQ(kVehicleHatchKinds[static_cast<std::size_t>(kind)].id, kind);
        EXPECT_EQ(kVehicleHatchKinds[static_cast<std::size_t>(kind)].independent, kind == 15) << kind;
    }
    EXPECT_EQ(HatchKindRow(11).leaves, 2);
    EXPECT_EQ(HatchKindRow(15).closingMs, 5300);
    EXPECT_FLOAT_EQ(HatchOpenAngle(4), 175.0f * kDegree);
    // Outside the table: no moving part.
    EXPECT_EQ(HatchKindRow(16).leaves, 0);
    EXPECT_EQ(HatchKindRow(-1).leaves, 0);
}

// A move starts from rest on the other side or by reversing a move under way. It is refused when
// the hatch already stands at or heads for the side asked for, or when its kind has no leaves.
TEST_F(VehicleHatchesTest, AMoveStartsOnlyTowardTheOtherSide) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::int32_t state;
        bool open;
        bool moves;
        std::int32_t stateAfter;
    };
    const Case cases[] = {
        {"closed opens", 9, VehicleHatch::kClosed, true, true, VehicleHatch::kOpening},
        {"closing reverses", 9, VehicleHatch::kClosing, true, true, VehicleHatch::kOpening},
        {"opening already", 9, VehicleHatch::kOpening, true, false, VehicleHatch::kOpening},
        {"open already", 9, VehicleHatch::kOpen, true, false, VehicleHatch::kOpen},
        {"open closes", 9, VehicleHatch::kOpen, false, true, VehicleHatch::kClosing},
        {"opening reverses", 9, VehicleHatch::kOpening, false, true, VehicleHatch::kClosing},
        {"closing already", 9, VehicleHatch::kClosing, false, false, VehicleHatch::kClosing},
        {"closed already", 9, VehicleHatch::kClosed, false, false, VehicleHatch::kClosed},
        {"no leaves", 2, VehicleHatch::kClosed, true, false, VehicleHatch::kClosed},
        {"kind outside the table", 40, VehicleHatch::kClosed, true, false, VehicleHatch::kClosed},
    };
    for (const Case& c : cases) {
        vehicle->hatches.clear();
        Hatch(c.kind, c.state, 1234);
        EXPECT_EQ(vehicle->MoveHatch(0, c.open), c.moves) << c.name;
        EXPECT_EQ(vehicle->hatches[0].state, c.stateAfter) << c.name;
        // A refused move must not touch the start time. If it did, asking again for a move already
        // under way would start its timing afresh.
        EXPECT_EQ(vehicle->hatches[0].moveStart, c.moves ? 4000 : 1234) << c.name;
    }
    // The last case left one hatch in the list, so 1 is the first index past the end.
    EXPECT_FALSE(vehicle->MoveHatch(1, true)) << "an index it has not";
    EXPECT_FALSE(vehicle->MoveHatch(-1, true));
}

// Finishing ignores how far the hatch has come: kind 5 jumps from 0.3 to its full 170 degrees, and
// the closing one drops from 1.5 to exactly 0. The open hatch keeps its 0.7, although its kind
// opens to 90 degrees.
TEST_F(VehicleHatchesTest, MovingHatchesComeToRestAtTheirKindsAngle) {
    Hatch(5, VehicleHatch::kOpening, 100).angle = 0.3f;
    Hatch(12, VehicleHatch::kClosing, 100).angle = 1.5f;
    Hatch(9, VehicleHatch::kOpen, 100).angle = 0.7f;  // at rest: untouched
    Hatch(9, VehicleHatch::kClosed, 100);
    vehicle->FinishHatchMotions();
    const auto& h = vehicle->hatches;
    EXPECT_EQ(h[0].state, VehicleHatch::kOpen);
    EXPECT_FLOAT_EQ(h[0].angle, 170.0f * kDegree);
    EXPECT_EQ(h[1].state, VehicleHatch::kClosed);
    EXPECT_EQ(h[1].angle, 0.0f);
    EXPECT_EQ(h[2].state, VehicleHatch::kOpen);
    EXPECT_EQ(h[2].angle, 0.7f);
    EXPECT_EQ(h[3].state, VehicleHatch::kClosed);
    for (const VehicleHatch& hatch : h) EXPECT_EQ(hatch.moveStart, 100) << "the state time stays";
}

TEST_F(VehicleHatchesTest, AllClosedOnlyWhenEveryHatchIsClosed) {
    EXPECT_TRUE(vehicle->AllHatchesClosed()) << "a vehicle without hatches";
    Hatch(9, VehicleHatch::kClosed, 0);
    EXPECT_TRUE(vehicle->AllHatchesClosed());
    Hatch(9, VehicleHatch::kClosing, 0);
    EXPECT_FALSE(vehicle->AllHatchesClosed()) << "closing is not closed yet";
    // Finishing turns the closing hatch into a closed one, which is all that was missing.
    vehicle->FinishHatchMotions();
    EXPECT_TRUE(vehicle->AllHatchesClosed());
}

TEST_F(VehicleHatchesTest, EachStepAMovingHatchTakesItsShareOfTheAngleAndLogsIt) {
    battle->SetPhaseRow(FindActionRow());
    ASSERT_TRUE(Battle::RecordsEvents());
    // Drops whatever the setup logged, so that the counts below belong to the one step.
    ClearEventLog();
    // Kind 3 closes in 400 ms from 75 degrees; kind 9 opens in 1000 ms to 90.
    Hatch(3, VehicleHatch::kClosing, 3800);
    Hatch(9, VehicleHatch::kOpening, 3750);
    Hatch(9, VehicleHatch::kOpen, 0).angle = 1.0f;
    // The share comes from the game time less the start of the move, not from the 50 ms of the
    // step. Hatch 0 has used 200 of 400 ms and has half of its 75 degrees left, 37.5; hatch 1 has
    // used 250 of 1000 ms and stands at a quarter of 90, 22.5.
    vehicle->Update(50);
    // A reference to the vector and not to its elements, so it still holds after another hatch is
    // added further down.
    const auto& h = vehicle->hatches;
    EXPECT_FLOAT_EQ(h[0].angle, 0.5f * 75.0f * kDegree);
    EXPECT_EQ(h[0].state, VehicleHatch::kClosing);
    EXPECT_FLOAT_EQ(h[1].angle, 0.25f * 90.0f * kDegree);
    EXPECT_EQ(h[2].angle, 1.0f) << "at rest: untouched";
    // The step logs the vehicle's motion too: its hatch events alone.
    const auto hatchEvents = [] {
        // These pointers are borrowed from the log, so they must be read before the log is
        // cleared.
        std::vector<const VehicleHatchEvent*> out;
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
            if (const auto* e = dynamic_cast<const VehicleHatchEvent*>(gEventLog[i])) out.push_back(e);
        }
        return out;
    };
    const auto logged = hatchEvents();
    ASSERT_EQ(logged.size(), 2u) << "one event per moving hatch";
    EXPECT_EQ(logged[0]->hatch, 0);
    EXPECT_EQ(logged[1]->hatch, 1);

    // Exactly 1000 ms after hatch 1 began to open, so reaching the full time already counts as
    // finished. Hatch 0 is long overdue and must stop at 0 instead of running past it.
    environment.SetGameTime(4750);
    vehicle->Update(50);
    EXPECT_EQ(h[0].state, VehicleHatch::kClosed);
    EXPECT_EQ(h[0].angle, 0.0f);
    EXPECT_EQ(h[1].state, VehicleHatch::kOpen);
    EXPECT_FLOAT_EQ(h[1].angle, 90.0f * kDegree);
    ClearEventLog();
    vehicle->Update(50);
    EXPECT_TRUE(hatchEvents().empty()) << "at rest, nothing more is logged";
    // A replayed state on a kind without timing comes to rest at once.
    Hatch(0, VehicleHatch::kOpening, 4750);
    // The move began at this very game time, so no time has passed, and still the hatch comes to
    // rest in this step. Its open angle is 0.
    vehicle->Update(50);
    EXPECT_EQ(h[3].state, VehicleHatch::kOpen);
    EXPECT_EQ(h[3].angle, 0.0f);
    // The log is global, so it is left empty for whatever runs next.
    ClearEventLog();
}

TEST_F(VehicleHatchesTest, ANewHatchIsClosed) {
    EXPECT_EQ(VehicleHatch{}.state, VehicleHatch::kClosed);
}

}  // namespace
