// A unit's fire orders and toggles: what each changes, on the unit or its
// selected waypoint, and the message each sends while orders go to the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/OrderMessage.h"
#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FlatMap.h"
#include "support/RecordingSender.h"
#include "unit/Team.h"
#include "support/TestWeapon.h"
#include "unit/Squad.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

// Gives fire orders to one team and checks what changes on the unit, on its waypoints and in the
// recorded messages. Two settings of the host steer most orders: selectedWaypoint decides whether
// the unit or a waypoint takes the order, and forwardsOrders decides whether a message goes out.
// Orders are set through the Order methods or written straight into fireOrder, then read back
// directly or through GetFireTarget, GetOrderFacing or GetFireOrderPoint. The two teams of the
// fixture serve tests without soldiers; tests with soldiers create their units in the battle
// instead. Tests that build a map or a squad on the stack drop the pointers to it before they
// return.
struct FireOrderTest : BattleTest {
    Team team;
    Team target;
    RecordingSender sender;
    void SetUp() override {
        BattleTest::SetUp();
        // The registries were emptied after the teams registered.
        team.Unregister();
        target.Unregister();
        // The numbers 11 and 7 come back as the unit ids in the bytes of an order message, so the
        // expected bytes depend on them.
        team.RegisterStored(&team, 11);
        target.RegisterStored(&target, 7);
        battle->SetMessageSender(&sender);
        Waypoint w;
        w.kind = 3;
        w.SetLocationDestination(4);
        // Both waypoints are copies of one, so indexes 0 and 1 are valid selections and a
        // difference between the two after an order comes from that order.
        team.waypoints = {w, w};
    }
};

TEST(UnitPauseCycle, StepsThroughTheCycle) {
    // Neighbouring entries are checked as pairs, so the twelve entries give eleven steps. The
    // leading and the closing -1 make it a full circle: 75000 goes to 90000, and 90000 goes back
    // to -1.
    const std::vector<std::int32_t> cycle = {-1, 0, 5000, 10000, 15000, 20000, 30000, 45000, 60000, 75000, 90000, -1};
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i) EXPECT_EQ(Unit::NextPause(cycle[i]), cycle[i + 1]) << cycle[i];
}

TEST_F(FireOrderTest, TargetingWithoutASelectedWaypointSendsTheSevenBytes) {
    // Forwarding does not replace the local change: the order is sent and also stored on the unit,
    // as the last two checks show.
    host.forwardsOrders = true;
    team.OrderTargetUnit(&target, true);
    ASSERT_EQ(sender.messages.size(), 1u);
    EXPECT_EQ(sender.messages[0].kind, 18);
    // The ids stand low byte first: 11, 0 is the ordered unit and 7, 0 the target. The 1 agrees
    // with the true passed to the order, and 0xff, 0xff is -1 in two bytes, for no selected
    // waypoint.
    EXPECT_EQ(sender.messages[0].bytes, (std::vector<std::uint8_t>{11, 0, 7, 0, 1, 0xff, 0xff}));
    EXPECT_EQ(team.fireOrder.type, FireOrder::kTargetUnit);
    EXPECT_EQ(team.fireOrder.unit, &target);
}

TEST_F(FireOrderTest, ASelectionBeyondTheListSendsButChangesNothing) {
    host.forwardsOrders = true;
    // The list holds two waypoints, so index 5 names none. The order must not fall back on the
    // unit itself or on the last waypoint, yet both orders still send their message.
    host.selectedWaypoint = 5;
    team.OrderTargetUnit(&target, false);
    CoverArc arc{1.0f, 0.5f, 10.0f, 20.0f};
    team.OrderCoverArc(arc);
    EXPECT_EQ(sender.messages.size(), 2u);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone);
    for (const Waypoint& w : team.waypoints) EXPECT_EQ(w.fireOrder.type, 0);
}

TEST_F(FireOrderTest, CancellingOnAWaypointOnlyResetsThatWaypoint) {
    // The unit and the waypoint start with different order types, so a cancel that reached the
    // wrong one would show. Index 1 cancels on the waypoint, -1 on the unit.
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
    // SetHide acts on the unit itself even though it has waypoints here, unlike ToggleHide, which
    // goes to the last waypoint while there is one.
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
    // A new waypoint has hide and deploy unset, so one flip sets both. The flip lands on index 1,
    // the last of the two, without a waypoint being selected.
    team.ToggleHide();
    team.ToggleDeploy();
    EXPECT_TRUE(team.waypoints[1].hide && team.waypoints[1].deploy);
    // The unit's own toggles stay as a new unit has them: deploy set.
    EXPECT_FALSE(team.hideToggle);
    EXPECT_TRUE(team.deployToggle);
    // With an empty list the same calls flip the unit's own toggles, which start from opposite
    // values: hide goes from false to true, deploy from true to false.
    team.waypoints.clear();
    team.ToggleHide();
    team.ToggleDeploy();
    EXPECT_TRUE(team.hideToggle);
    EXPECT_FALSE(team.deployToggle);
}

TEST_F(FireOrderTest, CountedFireKeepsTheFaceDirection) {
    team.fireOrder.type = FireOrder::kFace;
    team.fireOrder.heading = 1.25f;
    // The heading of the face order, 1.25, moves into the direction of the new order. The second
    // call finds counted fire and not a face order, so nothing is carried over and the direction
    // becomes -1, which means none.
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
    // Hiding turns what would be fire at will into no target, as the two hiding rows show. Counted
    // fire is read as counted fire while its direction is -1; with a direction of 1.5 it is read
    // as fire at will.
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
        // Unit, vehicle and location are filled in for every case, so the order type alone must
        // pick which of them ends up in the reference.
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
    // The map is a local of this test, so the global pointer must be cleared before the map goes
    // out of scope, or later tests would reach a dead object.
    gBattleMap = nullptr;
}

TEST_F(FireOrderTest, AnOrderAtAVehicleKnownOutOfActionEndsOnTheUnitAloneAndSendsNothing) {
    Vehicle* wreck = AddBattleVehicle(*battle, 1, Vector3{30.0f, 30.0f, 0.0f});
    // The flag is kept per side and indexed by the side that knows, so index 0 stands for what
    // side 0 knows about this vehicle of side 1.
    wreck->knownOutOfAction[0] = true;
    team.identity.side = 0;
    host.forwardsOrders = true;
    host.selectedWaypoint = 0;
    team.waypoints[0].fireOrder.type = FireOrder::kTargetUnit;
    team.fireOrder.type = FireOrder::kTargetVehicle;
    team.fireOrder.vehicle = wreck;
    TargetRef ref;
    // Reading the target is not a pure read: it ends an order at a vehicle the unit's side knows
    // to be out of action. This goes past the order path, so neither the selected waypoint nor the
    // forwarding setting plays a part, unlike in CancelFireOrder.
    team.GetFireTarget(ref);
    EXPECT_EQ(ref.kind, TargetRef::kFireAtWill);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone);
    EXPECT_EQ(team.waypoints[0].fireOrder.type, FireOrder::kTargetUnit) << "the selected waypoint keeps its order";
    EXPECT_TRUE(sender.messages.empty());
    // The other side does not know it: it stays a target.
    team.identity.side = 1;
    // The first read has ended the order, so its type is set again before the other side reads it.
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
    // A half width of 4.0 radians is more than pi, about 3.14, so the arc reaches right round and
    // has no middle direction to face. The call must then return false even though cover arcs are
    // asked for.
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
        // The start value -7 is none of the expected angles, so a call that returns true without
        // writing the angle fails the comparison.
        float out = -7.0f;
        // The second argument asks for cover arcs to count as a facing, the third lets the first
        // waypoint supply one when the unit's own order has none.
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
    // A pause holds the unit where it is, so the order of its first waypoint does not turn it yet.
    // The same call that has just found 2.5 now finds nothing.
    team.pause = 5000;
    EXPECT_FALSE(team.GetOrderFacing(out, false, true));
}


TEST_F(FireOrderTest, CountedFireCountsItsRoundsAndEndsWithNoneFiredAtTheLimitOrWithoutRounds) {
    // Units that take soldiers join the battle, which owns them.
    Team* own = AddActiveTeam(0);
    Soldier* gunner = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, own);
    const struct {
        const char* what;
        std::int32_t type;
        std::int32_t rounds;
        std::int32_t limit;
        bool carries;
        bool vehicle;
        bool stays;
        std::int32_t count;
    } cases[] = {
        {"counted fire, 0 rounds ends", FireOrder::kCountedFire, 0, 10, true, false, false, 0},
        {"counted fire, a burst below the limit", FireOrder::kCountedFire, 3, 10, true, false, true, 3},
        {"counted fire reaches the limit", FireOrder::kCountedFire, 10, 10, true, false, false, 0},
        {"counted fire, no rounds left", FireOrder::kCountedFire, 3, 10, false, false, false, 0},
        {"directed fire, 0 rounds ends", FireOrder::kCountedFireAtObject, 0, 10, true, false, false, 0},
        {"directed fire for a vehicle the unit is not in", FireOrder::kCountedFireAtObject, 3, 10, true, true,
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The soldier is shared by the cases, so his stock is emptied first. Otherwise the rounds
        // given in an earlier case would still be there in the case without ammunition.
        gunner->ammoStock.reset();
        if (c.carries) gunner->AddAmmo(1, 30);
        own->fireOrder = FireOrder{};
        own->fireOrder.type = c.type;
        // The call returns true when the order is complete, the reverse of stays. With a limit of
        // 10, 3 rounds leave the order running with a count of 3, while 10 rounds end it and the
        // count is back at 0. A report of 0 rounds also ends it.
        EXPECT_EQ(own->CountFireOrderRounds(c.rounds, c.limit, c.vehicle), !c.stays) << "complete";
        EXPECT_EQ(own->fireOrder.type, c.stays ? c.type : FireOrder::kNone);
        EXPECT_EQ(own->fireOrder.count, c.count);
    }
    // Other orders are not counted.
    own->fireOrder = FireOrder{};
    own->fireOrder.type = FireOrder::kCoverArc;
    // Zero rounds would end a counted order, so this call shows that the type is looked at first:
    // the cover arc stays and the call returns false.
    EXPECT_FALSE(own->CountFireOrderRounds(0, 10, false));
    EXPECT_EQ(own->fireOrder.type, FireOrder::kCoverArc);
}

TEST_F(FireOrderTest, AJoinersOrdersGiveTheHostTheSameFireTarget) {
    BattleMap map(4, 4, nullptr);
    PrepareFlatMap(map);
    Vehicle* tank = AddBattleVehicle(*battle, 0, Vector3{30.0f, 30.0f, 0.0f});
    // The host takes orders while its world runs.
    battle->SetWorldMode(2);
    // The side matches the last argument of OnOrderMessage below, so the message comes from the
    // side that owns the unit. The tank is on side 0 and so on the other side.
    team.identity.side = 1;
    team.waypoints.clear();
    const struct {
        const char* what;
        std::function<void()> order;
    } cases[] = {
        {"a unit", [&] { team.OrderTargetUnit(&target, true); }},
        {"a vehicle", [&] { team.OrderTargetVehicle(tank, tank->Id(), false); }},
        {"a location", [&] { team.OrderTargetLocation(Vector3{18.0f, 26.0f, 0.0f}, true, false); }},
        {"a location in sight", [&] { team.OrderTargetLocation(Vector3{18.0f, 26.0f, 0.0f}, false, true); }},
        {"a cover arc", [&] { team.OrderCoverArc(CoverArc{1.0f, 0.5f, 10.0f, 90.0f}); }},
        {"counted fire", [&] { team.OrderCountedFire(); }},
        {"a cancel", [&] { team.CancelFireOrder(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The joiner gives the order and keeps what it makes of it.
        team.fireOrder = FireOrder{};
        // Both runs start from a cover arc and not from an empty order, so the cancel has
        // something to remove. From an empty order a cancel that did nothing would pass unseen.
        team.fireOrder.type = FireOrder::kCoverArc;
        host.forwardsOrders = true;
        // The host run below reads messages[0], so messages of earlier cases must be gone.
        sender.messages.clear();
        c.order();
        ASSERT_EQ(sender.messages.size(), 1u);
        TargetRef joiner;
        team.GetFireTarget(joiner);
        // A copy is needed because the same team object is reset and plays the host next.
        const FireOrder joinerOrder = team.fireOrder;

        // The host, from the unit as it was, carries the message out.
        team.fireOrder = FireOrder{};
        team.fireOrder.type = FireOrder::kCoverArc;
        host.forwardsOrders = false;
        MemoryStream payload(64);
        const auto& bytes = sender.messages[0].bytes;
        payload.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        // The stream has just been written to its end, so it must go back to the start before the
        // message is read from it.
        payload.CutAndRewind();
        EXPECT_EQ(battle->OnOrderMessage(sender.messages[0].kind, payload, 1), OrderCheck::kAccepted);
        TargetRef hosts;
        team.GetFireTarget(hosts);

        // The stored order must be equal as a whole. Of the target references the kind, unit,
        // combatant and location are compared, but not the aim spot dx and dy.
        EXPECT_TRUE(team.fireOrder.Equals(joinerOrder));
        EXPECT_EQ(hosts.kind, joiner.kind);
        EXPECT_EQ(hosts.unit, joiner.unit);
        EXPECT_EQ(hosts.GetCombatant(), joiner.GetCombatant());
        EXPECT_EQ(hosts.locationIndex, joiner.locationIndex);
    }
    gBattleMap = nullptr;
}

TEST_F(FireOrderTest, TheFireOrderPointOfCountedFireAndOfAUnitTarget) {
    // Units that take soldiers join the battle, which owns them.
    Team* own = AddActiveTeam(0);
    Team* foe = AddActiveTeam(1);
    BattleMap map(4, 4, nullptr);
    PrepareFlatMap(map);
    AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, own);
    Soldier* near = AddActiveSoldier(1, {40.0f, 10.0f, 0.0f}, foe);
    Soldier* far = AddActiveSoldier(1, {50.0f, 20.0f, 0.0f}, foe);
    near->heightClass = 1;
    far->heightClass = 2;

    // Counted fire: 20 m along its direction from the centre, on the ground.
    own->fireOrder = FireOrder{};
    own->fireOrder.type = FireOrder::kCountedFire;
    // The unit's one soldier stands at (10, 10), which makes that the centre. A quarter turn
    // points along y: x is 10 + 20 * cos(pi / 2) = 10 and y is 10 + 20 * sin(pi / 2) = 30, within
    // the rounding of floats.
    own->fireOrder.direction = kPi / 2.0f;
    Vector3 point;
    ASSERT_TRUE(own->GetFireOrderPoint(point, -1));
    EXPECT_NEAR(point.x, 10.0f, 1e-4f);
    EXPECT_NEAR(point.y, 30.0f, 1e-4f);
    EXPECT_FLOAT_EQ(point.z, map.HeightAt(10.0f, 30.0f));

    // A unit target: the members it knows, at the eye height of the tallest.
    own->fireOrder = FireOrder{};
    own->sighted.insert(near);
    own->sighted.insert(far);
    // The point is the mean of the two sighted soldiers: (40 + 50) / 2 = 45 and (10 + 20) / 2 =
    // 15. The height comes from class 2, the larger of their classes 1 and 2. The unit has no
    // order of its own here; the target is passed in.
    ASSERT_TRUE(own->GetFireOrderPointFor(foe, point));
    EXPECT_FLOAT_EQ(point.x, 45.0f);
    EXPECT_FLOAT_EQ(point.y, 15.0f);
    EXPECT_FLOAT_EQ(point.z, kEyeHeights[2]);
    EXPECT_EQ(own->fireOrder.type, FireOrder::kNone) << "the order is as it was";

    // None known: where the one seen last was, at standing eye level.
    own->sighted.erase(near);
    own->sighted.erase(far);
    own->knownContacts.insert(near, ContactMemory{Vector3{41.0f, 11.0f, 0.0f}, 900});
    // The second value of a contact is its time. 1500 is later than 900, so this contact alone
    // gives the point and no mean is taken; its stored height of 0.5 is kept and 1.6 added.
    own->knownContacts.insert(far, ContactMemory{Vector3{52.0f, 22.0f, 0.5f}, 1500});
    ASSERT_TRUE(own->GetFireOrderPointFor(foe, point));
    EXPECT_FLOAT_EQ(point.x, 52.0f);
    EXPECT_FLOAT_EQ(point.y, 22.0f);
    EXPECT_FLOAT_EQ(point.z, 0.5f + 1.6f);

    // A selected waypoint beyond the list has no point.
    EXPECT_FALSE(own->GetFireOrderPoint(point, 7));
    gBattleMap = nullptr;
}

TEST_F(FireOrderTest, ATargetOrderTrimsTheMembersQueuedBursts) {
    // Units that take soldiers join the battle, which owns them.
    Team* own = AddActiveTeam(0);
    Team* foe = AddActiveTeam(1);
    Soldier* rifleman = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, own);
    Soldier* fallen = AddActiveSoldier(0, {12.0f, 10.0f, 0.0f}, own);
    fallen->casualty = true;
    rifleman->burstQueue = {3, 5, 4};
    fallen->burstQueue = {2, 2};
    own->hideToggle = true;
    // The first burst in a queue stays and the rest is dropped: {3, 5, 4} becomes {3} and {2, 2}
    // becomes {2}. Casualties are not skipped, so the fallen soldier's queue is trimmed as well.
    own->OrderTargetUnit(foe, false);
    EXPECT_FALSE(own->hideToggle);
    EXPECT_EQ(rifleman->burstQueue, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(fallen->burstQueue, (std::vector<std::int32_t>{2}));
}

TEST_F(FireOrderTest, AnOrderAtAReplacedUnitPassesToItsSuccessor) {
    Squad squad;
    Team successor;
    // This link marks the team as the one that took the squad's place. The team must also be in
    // the battle's list, where the removal looks for a successor.
    successor.originSquad = &squad;
    battle->lists.teams.Append(&successor, nullptr);
    team.fireOrder.type = FireOrder::kTargetUnit;
    team.fireOrder.unit = &squad;
    team.waypoints[0].fireOrder.type = FireOrder::kTargetUnit;
    team.waypoints[0].fireOrder.unit = &squad;
    team.waypoints[1].fireOrder.type = FireOrder::kTargetUnit;
    team.waypoints[1].fireOrder.unit = &target;
    team.OnSquadRemoved(&squad);
    EXPECT_EQ(team.fireOrder.unit, &successor);
    EXPECT_EQ(team.waypoints[0].fireOrder.unit, &successor);
    EXPECT_EQ(team.waypoints[1].fireOrder.unit, &target) << "an order at another unit stays";
    // The successor is a local object, so it must leave the battle's list before the test returns.
    battle->lists.teams.Remove(&successor);

    // Without a successor the unit's order ends and a waypoint's changes
    // nothing any more.
    team.OnTeamRemoved(&target);
    EXPECT_EQ(team.waypoints[1].fireOrder.type, 0);
    // During the previous call the unit's own order still pointed at the successor. It is now
    // aimed at the removed team and the call repeated, to show that the unit's order ends too.
    team.fireOrder.unit = &target;
    team.OnTeamRemoved(&target);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone);
}

TEST_F(FireOrderTest, CopyingTogglesTakesTheOtherUnitsLastWaypointOrToggle) {
    Team other;
    // These values differ from those of a new unit, which has deploy set and hide unset, so a
    // copied toggle can be told from a default.
    other.crewsExposed = true;
    other.pause = 15000;
    other.deployToggle = false;
    other.hideToggle = true;
    // This unit has waypoints: its last waypoint takes the other's toggles.
    team.CopyDeploy(other);
    team.CopyHide(other);
    // Open hatches and the pause are kept on the unit and not on waypoints, so these two copies
    // land on the unit itself even though it has waypoints.
    team.CopyHatchesOpen(other);
    team.CopyPause(other);
    EXPECT_FALSE(team.waypoints.back().deploy);
    EXPECT_TRUE(team.waypoints.back().hide);
    EXPECT_TRUE(team.crewsExposed);
    EXPECT_EQ(team.pause, 15000);
    EXPECT_FALSE(team.hideToggle);
    // The other's last waypoint counts before its toggles; without
    // waypoints this unit's own toggles take them, hide through SetHide.
    Waypoint w;
    // The other unit's deploy toggle is still false, so the true that arrives below can only come
    // from its last waypoint.
    w.deploy = true;
    w.hide = false;
    other.waypoints = {w};
    team.waypoints.clear();
    team.deployToggle = false;
    team.CopyDeploy(other);
    EXPECT_TRUE(team.deployToggle);
    other.waypoints.clear();
    team.fireOrder.type = FireOrder::kTargetLocation;
    team.CopyHide(other);
    EXPECT_TRUE(team.hideToggle);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone) << "hiding ends a target order";
}

TEST_F(FireOrderTest, AHauledHeavyWeaponIsAbandonedHandWeaponsAreKept) {
    // Units that take soldiers join the battle, which owns them.
    Team* own = AddActiveTeam(0);
    Soldier* gunner = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, own);
    // The battle's item list owns the weapons.
    TestWeapon& heavy = *new TestWeapon(true);
    heavy.crewServed = true;
    TestWeapon& rifle = *new TestWeapon;
    gunner->weapons[0] = &heavy;
    gunner->weapons[1] = &rifle;
    EXPECT_FALSE(own->IsHaulingHeavyWeapon()) << "set down, not hauled";
    // The mount's state decides whether the weapon counts as hauled: the same weapon in the same
    // hands does not count until its mount moves with the crew.
    heavy.GetMount()->state = WeaponMount::kMovingWithCrew;
    EXPECT_TRUE(own->IsHaulingHeavyWeapon());
    own->AbandonHeavyWeapons();
    // Abandoning empties the soldier's slot but does not destroy the weapon, so its mount can
    // still be read below. The rifle is not crew-served and keeps its slot.
    EXPECT_EQ(gunner->weapons[0], nullptr);
    EXPECT_EQ(gunner->weapons[1], &rifle);
    EXPECT_EQ(heavy.GetMount()->state, WeaponMount::kAbandoned);
    EXPECT_FALSE(own->IsHaulingHeavyWeapon());
}

TEST_F(FireOrderTest, ATeamTakesItsTargetFromTheStandingOrderOfItsCommandingUnit) {
    team.fireOrder.type = FireOrder::kTargetUnit;
    team.fireOrder.unit = &target;
    team.RefreshTarget();
    EXPECT_EQ(team.target.kind, TargetRef::kUnit);
    EXPECT_EQ(team.target.unit, &target);
    // In a squad the squad's order counts.
    Squad squad;
    squad.fireOrder.type = FireOrder::kCoverArc;
    team.squad = &squad;
    team.RefreshTarget();
    EXPECT_EQ(team.target.kind, TargetRef::kCoverArc);
    // The team belongs to the fixture and outlives the local squad, so the pointer must be cleared
    // before the squad is gone.
    team.squad = nullptr;
}

TEST_F(FireOrderTest, FacingNowReformsTheUnitWhereItStandsTurnedToTheFacing) {
    BattleMap map(4, 4, nullptr);
    PrepareFlatMap(map);
    battle->AttachMap(&map);
    Team* own = AddActiveTeam(0);
    Soldier* a = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, own);
    Soldier* b = AddActiveSoldier(0, {11.0f, 10.5f, 0.0f}, own);
    const MapLocation* location = own->GetMajorityLocation();
    ASSERT_NE(location, nullptr);
    Vector3 ground(0.0f, 0.0f, 0.0f);
    location->GroundPoint(ground, nullptr);
    own->FaceNow(1.5f);
    // Each man on a cell of his own in the location, turned to the facing.
    for (const Soldier* s : {a, b}) {
        EXPECT_EQ(map.LocationAt(s->position), location);
        EXPECT_NEAR(s->Heading(false), 1.5f, 1e-3f);
    }
    // Both soldiers are placed anew in the same location, so their packed positions must differ,
    // or two men would share a cell.
    EXPECT_NE(a->PackedPosition(), b->PackedPosition());
    EXPECT_NEAR(own->GetFacing(), 1.5f, 1e-3f);
    // The battle outlives the local map, so the map is detached from it before the global pointer
    // is cleared.
    battle->ForgetMap(&map);
    gBattleMap = nullptr;
}

}  // namespace
