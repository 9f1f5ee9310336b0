// A unit's fire orders and toggles: what each changes, on the unit or its
// selected waypoint, and the message each sends while orders go to the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FlatMap.h"
#include "support/RecordingSender.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

struct FireOrderTest : BattleTest {
    Team team;
    Team target;
    RecordingSender sender;
    void SetUp() override {
        BattleTest::SetUp();
        // The registries were emptied after the teams registered.
        team.Unregister();
        target.Unregister();
        team.RegisterStored(&team, 11);
        target.RegisterStored(&target, 7);
        battle->SetMessageSender(&sender);
        Waypoint w;
        w.kind = 3;
        w.SetLocationDestination(4);
        team.waypoints = {w, w};
    }
};

TEST(UnitPauseCycle, StepsThroughTheCycle) {
    const std::vector<std::int32_t> cycle = {-1, 0, 5000, 10000, 15000, 20000, 30000, 45000, 60000, 75000, 90000, -1};
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i) EXPECT_EQ(Unit::NextPause(cycle[i]), cycle[i + 1]) << cycle[i];
}

TEST_F(FireOrderTest, TargetingWithoutASelectedWaypointSendsTheSevenBytes) {
    host.forwardsOrders = true;
    team.OrderTargetUnit(&target, true);
    ASSERT_EQ(sender.messages.size(), 1u);
    EXPECT_EQ(sender.messages[0].kind, 18);
    EXPECT_EQ(sender.messages[0].bytes, (std::vector<std::uint8_t>{11, 0, 7, 0, 1, 0xff, 0xff}));
    EXPECT_EQ(team.fireOrder.type, FireOrder::kTargetUnit);
    EXPECT_EQ(team.fireOrder.unit, &target);
}

TEST_F(FireOrderTest, ASelectionBeyondTheListSendsButChangesNothing) {
    host.forwardsOrders = true;
    host.selectedWaypoint = 5;
    team.OrderTargetUnit(&target, false);
    CoverArc arc{1.0f, 0.5f, 10.0f, 20.0f};
    team.OrderCoverArc(arc);
    EXPECT_EQ(sender.messages.size(), 2u);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone);
    for (const Waypoint& w : team.waypoints) EXPECT_EQ(w.fireOrder.type, 0);
}

TEST_F(FireOrderTest, CancellingOnAWaypointOnlyResetsThatWaypoint) {
    team.fireOrder.type = FireOrder::kTargetUnit;
    team.waypoints[1].fireOrder.type = FireOrder::kFace;
    host.selectedWaypoint = 1;
    team.CancelFireOrder();
    EXPECT_EQ(team.waypoints[1].fireOrder.type, 0);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kTargetUnit);
    host.selectedWaypoint = -1;
    team.CancelFireOrder();
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone);
}

TEST_F(FireOrderTest, HidingEndsTargetOrdersButKeepsACoverArc) {
    team.fireOrder.type = FireOrder::kTargetLocation;
    team.SetHide(true);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone);
    team.OrderCoverArc(CoverArc{1.0f, 0.5f, 10.0f, 20.0f});
    team.SetHide(true);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kCoverArc);
    // A target order given to a hiding unit ends its hiding.
    team.OrderTargetUnit(&target, false);
    EXPECT_FALSE(team.hideToggle);
}

TEST_F(FireOrderTest, TogglesFlipTheLastWaypointWhileThereIsOne) {
    team.ToggleHide();
    team.ToggleDeploy();
    EXPECT_TRUE(team.waypoints[1].hide && team.waypoints[1].deploy);
    // The unit's own toggles stay as a new unit has them: deploy set.
    EXPECT_FALSE(team.hideToggle);
    EXPECT_TRUE(team.deployToggle);
    team.waypoints.clear();
    team.ToggleHide();
    team.ToggleDeploy();
    EXPECT_TRUE(team.hideToggle);
    EXPECT_FALSE(team.deployToggle);
}

TEST_F(FireOrderTest, CountedFireKeepsTheFaceDirection) {
    team.fireOrder.type = FireOrder::kFace;
    team.fireOrder.heading = 1.25f;
    team.OrderCountedFire();
    EXPECT_EQ(team.fireOrder.type, FireOrder::kCountedFire);
    EXPECT_EQ(team.fireOrder.direction, 1.25f);
    team.OrderCountedFire();
    EXPECT_EQ(team.fireOrder.direction, -1.0f);
}

TEST_F(FireOrderTest, TheOrderIsReadAsATargetReference) {
    BattleMap map(4, 4, nullptr);
    PrepareFlatMap(map);
    Vehicle* tank = AddBattleVehicle(*battle, 1, Vector3{30.0f, 30.0f, 0.0f});
    struct Case {
        const char* what;
        std::int32_t type;
        float direction;
        bool hiding;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"none", FireOrder::kNone, -1.0f, false, TargetRef::kFireAtWill},
        {"none while hiding", FireOrder::kNone, -1.0f, true, TargetRef::kNone},
        {"face", FireOrder::kFace, -1.0f, false, TargetRef::kFireAtWill},
        {"a unit", FireOrder::kTargetUnit, -1.0f, false, TargetRef::kUnit},
        {"a vehicle", FireOrder::kTargetVehicle, -1.0f, false, TargetRef::kVehicle},
        {"a location", FireOrder::kTargetLocation, -1.0f, false, TargetRef::kLocation},
        {"a location in sight", FireOrder::kAreaFire, -1.0f, false, TargetRef::kLocationInSight},
        {"a cover arc", FireOrder::kCoverArc, -1.0f, false, TargetRef::kCoverArc},
        {"counted fire", FireOrder::kCountedFire, -1.0f, false, TargetRef::kCountedFire},
        {"counted fire toward a direction", FireOrder::kCountedFire, 1.5f, false, TargetRef::kFireAtWill},
        {"directed fire while hiding", FireOrder::kCountedFireAtObject, 1.5f, true, TargetRef::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team.hideToggle = c.hiding;
        team.fireOrder = FireOrder{};
        team.fireOrder.type = c.type;
        team.fireOrder.direction = c.direction;
        team.fireOrder.unit = &target;
        team.fireOrder.vehicle = tank;
        team.fireOrder.location = 9;
        TargetRef ref;
        team.GetFireTarget(ref);
        EXPECT_EQ(ref.kind, c.kind);
        if (c.kind == TargetRef::kUnit) {
            EXPECT_EQ(ref.unit, &target);
        }
        if (c.kind == TargetRef::kVehicle) {
            EXPECT_EQ(ref.GetCombatant(), tank);
        }
        if (c.kind == TargetRef::kLocation || c.kind == TargetRef::kLocationInSight) {
            EXPECT_EQ(ref.locationIndex, 9);
            EXPECT_TRUE(ref.dx >= -4 && ref.dx <= 4 && ref.dy >= -4 && ref.dy <= 4) << "an aim spot in it";
        }
    }
    gBattleMap = nullptr;
}

TEST_F(FireOrderTest, AnOrderAtAVehicleKnownOutOfActionEndsOnTheUnitAloneAndSendsNothing) {
    Vehicle* wreck = AddBattleVehicle(*battle, 1, Vector3{30.0f, 30.0f, 0.0f});
    wreck->knownOutOfAction[0] = true;
    team.identity.side = 0;
    host.forwardsOrders = true;
    host.selectedWaypoint = 0;
    team.waypoints[0].fireOrder.type = FireOrder::kTargetUnit;
    team.fireOrder.type = FireOrder::kTargetVehicle;
    team.fireOrder.vehicle = wreck;
    TargetRef ref;
    team.GetFireTarget(ref);
    EXPECT_EQ(ref.kind, TargetRef::kFireAtWill);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone);
    EXPECT_EQ(team.waypoints[0].fireOrder.type, FireOrder::kTargetUnit) << "the selected waypoint keeps its order";
    EXPECT_TRUE(sender.messages.empty());
    // The other side does not know it: it stays a target.
    team.identity.side = 1;
    team.fireOrder.type = FireOrder::kTargetVehicle;
    team.GetFireTarget(ref);
    EXPECT_EQ(ref.kind, TargetRef::kVehicle);
}

TEST_F(FireOrderTest, TheOrderGivesAFacingFromTheUnitOrItsFirstWaypoint) {
    struct Case {
        const char* what;
        FireOrder order;
        bool coverArc;
        bool found;
        float angle;
    };
    FireOrder face;
    face.type = FireOrder::kFace;
    face.heading = 0.0f;  // due east is a facing, not none
    FireOrder counted;
    counted.type = FireOrder::kCountedFire;
    counted.direction = 2.5f;
    FireOrder undirected = counted;
    undirected.direction = -1.0f;
    FireOrder arc;
    arc.type = FireOrder::kCoverArc;
    arc.arc = CoverArc{1.25f, 0.5f, 10.0f, 20.0f};
    FireOrder allRound = arc;
    allRound.arc.halfWidth = 4.0f;
    const Case cases[] = {
        {"face east", face, false, true, 0.0f},
        {"counted fire toward a direction", counted, false, true, 2.5f},
        {"counted fire without one", undirected, true, false, 0.0f},
        {"a cover arc, not asked", arc, false, false, 0.0f},
        {"a cover arc, asked", arc, true, true, 1.25f},
        {"an arc all round", allRound, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team.fireOrder = c.order;
        float out = -7.0f;
        EXPECT_EQ(team.GetOrderFacing(out, c.coverArc, false), c.found);
        if (c.found) {
            EXPECT_FLOAT_EQ(out, c.angle);
        }
    }
    // From the first waypoint while the unit does not pause there.
    team.fireOrder = FireOrder{};
    team.waypoints[0].fireOrder = counted;
    float out = 0.0f;
    EXPECT_FALSE(team.GetOrderFacing(out, false, false));
    ASSERT_TRUE(team.GetOrderFacing(out, false, true));
    EXPECT_FLOAT_EQ(out, 2.5f);
    team.pause = 5000;
    EXPECT_FALSE(team.GetOrderFacing(out, false, true));
}

}  // namespace
