// The host carrying out the joiner's orders: each field read in its place,
// the order method called with the joiner's selected waypoint, and every
// hostile order refused without a change.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "battle/OrderMessage.h"
#include "battle/BattlePhases.h"
#include "battle/SupportRequest.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/Ied.h"
#include "map/BattleMap.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "support/RecordingSender.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventLog.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/Weapon.h"

namespace {

// The side given to every order Send delivers. An object left at another side counts as the
// receiver's and is answered with kNotSendersSide, so a test must give an object this side before
// an order on it can be accepted.
constexpr std::int32_t kJoinerSide = 1;

// A payload built field by field.
struct Payload {
    MemoryStream stream{64};
    // Narrows to 16 bits, so ids must fit a signed short; -1 travels as the two bytes ff ff and is
    // read back as -1. Returning the payload lets the calls be chained in the order the handler
    // reads the fields.
    Payload& I16(std::int32_t v) {
        stream.WriteI16(static_cast<std::int16_t>(v));
        return *this;
    }
    Payload& I32(std::int32_t v) {
        stream.WriteI32(v);
        return *this;
    }
    Payload& U8(std::uint8_t v) {
        stream.WriteU8(v);
        return *this;
    }
    Payload& F32(float v) {
        stream.WriteFloat(v);
        return *this;
    }
    // The writes leave the stream at its end, so it has to be cut to what was written and rewound
    // before a handler can read it from the first field. The size a handler sees is then exactly
    // the bytes written, which is what the rows that are cut short depend on.
    MemoryStream& Done() {
        stream.CutAndRewind();
        return stream;
    }
};

// Everything an order may change on a unit, as bytes.
std::vector<std::uint8_t> StateOf(Unit& unit) {
    MemoryStream s(256);
    unit.fireOrder.Write(s);
    s.WriteI32(unit.pause);
    s.WriteU8(unit.hideToggle);
    s.WriteU8(unit.deployToggle);
    s.WriteU8(unit.crewsExposed);
    // The count goes in before the waypoints, so a list that grew or shrank gives different bytes
    // even before its entries are compared.
    s.WriteI32(unit.WaypointCount());
    for (const Waypoint& w : unit.waypoints) w.Write(s);
    std::vector<std::uint8_t> bytes(s.Size());
    // Writing left the position at the end; without the rewind the read below would start past the
    // data.
    s.Seek(0, 0);
    s.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// Kind 3 and userSet are what the fixture's waypoints start with. A test that changes a kind or
// depends on userSet being false has to set that itself.
Waypoint ToLocation(std::int32_t location, std::int32_t kind = 3) {
    Waypoint w;
    w.kind = kind;
    w.userSet = true;
    w.SetLocationDestination(location);
    return w;
}

// Members are initialised in the order they are declared, so the flag that empties the registries
// has to stay ahead of the teams, squad, vehicle, soldier and weapon. Placed after one of them, it
// would wipe the id that object had just been given, and orders naming it would find nobody.
struct OrderHandlerTest : BattleTest {
    // The registries are emptied before the objects register (not in
    // SetUp, which runs after they were made).
    bool cleared = (ClearIdRegistries(), true);
    Team own;    // the joiner's, with three waypoints
    Team hosts;  // the host's own
    Squad ownSquad;
    Vehicle vehicle;
    Soldier soldier;
    Weapon weapon;

    void SetUp() override {
        ResetRandom();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        // Orders are carried out in world mode 2; in modes 0 and 1 the answer is kNotNow before
        // anything changes. A test that puts the battle on another phase row may have to set the
        // mode again.
        battle->SetWorldMode(2);
        own.identity.side = kJoinerSide;
        ownSquad.identity.side = kJoinerSide;
        soldier.side = kJoinerSide;
        // Three waypoints at indexes 0 to 2, leading to locations 10, 20 and 30. Index 3 is
        // therefore the first one a handler has to refuse.
        for (std::int32_t i = 1; i <= 3; ++i) own.waypoints.push_back(ToLocation(i * 10));
        host.selectedWaypoint = -1;
        // One weapon and 30 rounds of type 3. The vehicle is not given the joiner's side here, so
        // it starts as the receiver's and each test that takes cargo from it has to change that
        // first.
        vehicle.cargoItems = {&weapon};
        vehicle.cargoAmmo.Add(3, 30);
    }
    // Hands the payload straight to the battle without a network between, always as coming from
    // the joiner. It finishes the payload itself, so the builders only write fields.
    OrderCheck Send(int kind, Payload& p) { return battle->OnOrderMessage(kind, p.Done(), kJoinerSide); }

    // An order message that must be refused, and the answer it gets.
    struct RefusedOrder {
        const char* what;
        int kind;
        // Gets the fixture as well as the payload, so a row can also prepare the objects, for
        // example give the vehicle to the joiner, just before the order is sent.
        std::function<void(Payload&, OrderHandlerTest&)> build;
        OrderCheck expected;
    };
};

TEST_F(OrderHandlerTest, TargetingAUnitReadsEveryField) {
    Payload p;
    // The ordering unit, the target unit, the flag, then the waypoint index. An index of -1 puts
    // the order on the unit itself, which is why own.fireOrder is looked at below and not a
    // waypoint's.
    p.I16(own.Id()).I16(hosts.Id()).U8(1).I16(-1);
    // 2 + 2 + 1 + 2 = 7 bytes. Send finishes the payload a second time, so finishing an already
    // rewound stream must leave its contents whole.
    ASSERT_EQ(p.Done().Size(), 7u);
    EXPECT_EQ(Send(18, p), OrderCheck::kAccepted);
    EXPECT_EQ(own.fireOrder.type, FireOrder::kTargetUnit);
    EXPECT_EQ(own.fireOrder.unit, &hosts);
    EXPECT_TRUE(own.fireOrder.flag);
    // The counter goes up by one for an accepted order and stays where it was for a refused one,
    // so the hostile tests can check for 0 after all their rows.
    EXPECT_EQ(battle->ordersApplied, 1);
}

TEST_F(OrderHandlerTest, OrdersActOnTheSendersSelectedWaypointAndPutTheOwnBack) {
    // The host has waypoint 2 selected while the joiner's orders name 1 and then -1. The three
    // values differ, so an order carried out with the wrong selection would show up on the wrong
    // waypoint.
    host.selectedWaypoint = 2;
    Payload arc;
    arc.I16(own.Id()).F32(1.0f).F32(0.5f).F32(50.0f).F32(80.0f).I16(1);
    EXPECT_EQ(Send(21, arc), OrderCheck::kAccepted);
    EXPECT_EQ(own.waypoints[1].fireOrder.type, FireOrder::kCoverArc);
    EXPECT_EQ(own.waypoints[1].fireOrder.arc.farRange, 80.0f);
    // The arc went onto waypoint 1 alone; the unit's own fire order stays empty because the
    // payload's index was not -1.
    EXPECT_EQ(own.fireOrder.type, FireOrder::kNone);
    EXPECT_EQ(host.selectedWaypoint, 2);

    Payload pause;
    pause.I16(own.Id()).I16(-1);
    EXPECT_EQ(Send(25, pause), OrderCheck::kAccepted);
    EXPECT_EQ(own.pause, 5000);  // 0 steps to 5 s
    // The host's selection was 2 throughout. Had the handler used it in place of the joiner's -1,
    // the 5000 ms would be here and not on the unit.
    EXPECT_EQ(own.waypoints[2].pause, 0);
    EXPECT_EQ(host.selectedWaypoint, 2);
}

TEST_F(OrderHandlerTest, EachUnitOrderCallsItsMethod) {
    struct Case {
        const char* what;
        int kind;
        std::function<void(Payload&, OrderHandlerTest&)> build;
        std::function<bool(OrderHandlerTest&)> done;
    };
    const std::vector<Case> cases = {
        {"append a waypoint", 14,
         [](Payload& p, OrderHandlerTest& t) {
             p.I16(t.own.Id());
             // The waypoint follows the unit id in its own written form, so the handler reads it
             // with the same layout Waypoint::Write produces. It is appended as the fourth, at
             // index 3.
             ToLocation(99).Write(p.stream);
         },
         [](OrderHandlerTest& t) { return t.own.WaypointCount() == 4 && t.own.waypoints[3].destination == 99; }},
        {"waypoint kind", 15, [](Payload& p, OrderHandlerTest& t) { p.I16(t.own.Id()).I16(1).U8(1); },
         [](OrderHandlerTest& t) { return t.own.waypoints[1].kind == 1; }},
        {"delete the last, forced", 16,
         [](Payload& p, OrderHandlerTest& t) {
             // With userSet off, the last waypoint must still be deleted when the order comes from
             // the joiner: the count drops from 3 to 2.
             t.own.waypoints.back().userSet = false;
             p.I16(t.own.Id());
         },
         [](OrderHandlerTest& t) { return t.own.WaypointCount() == 2; }},
        {"target a vehicle", 19,
         [](Payload& p, OrderHandlerTest& t) { p.I16(t.own.Id()).I16(t.vehicle.Id()).U8(0).I16(-1); },
         [](OrderHandlerTest& t) { return t.own.fireOrder.vehicle == &t.vehicle; }},
        {"cancel on a waypoint", 22,
         [](Payload& p, OrderHandlerTest& t) {
             // Gives the waypoint a fire order first, so that an empty type afterwards can only
             // come from the cancel.
             t.own.waypoints[0].fireOrder.type = FireOrder::kFace;
             p.I16(t.own.Id()).I16(0);
         },
         [](OrderHandlerTest& t) { return t.own.waypoints[0].fireOrder.type == 0; }},
        {"face a point", 23,
         [](Payload& p, OrderHandlerTest& t) {
             t.own.members = {&t.soldier};  // the unit's centre: the origin
             p.I16(t.own.Id()).F32(0.0f).F32(10.0f).F32(0.0f).I16(-1);
         },
         [](OrderHandlerTest& t) {
             // From the origin to (0, 10, 0) the direction lies straight along y, so the heading
             // in radians is atan2(10, 0) = 1.5708, inside the narrow band tested here.
             return t.own.fireOrder.type == FireOrder::kFace && t.own.fireOrder.heading > 1.57f &&
                    t.own.fireOrder.heading < 1.58f;
         }},
        {"deploy", 24, [](Payload& p, OrderHandlerTest& t) { p.I16(t.own.Id()); },
         [](OrderHandlerTest& t) { return t.own.waypoints.back().deploy; }},
        {"hide", 26, [](Payload& p, OrderHandlerTest& t) { p.I16(t.own.Id()); },
         [](OrderHandlerTest& t) { return t.own.waypoints.back().hide; }},
        {"hatches", 29, [](Payload& p, OrderHandlerTest& t) { p.I16(t.own.Id()); },
         [](OrderHandlerTest& t) { return t.own.crewsExposed; }},
        {"counted fire", 30, [](Payload& p, OrderHandlerTest& t) { p.I16(t.own.Id()).I16(-1); },
         [](OrderHandlerTest& t) { return t.own.fireOrder.type == FireOrder::kCountedFire; }},
        {"directed fire", 41,
         [](Payload& p, OrderHandlerTest& t) { p.I16(t.own.Id()).I32(std::bit_cast<std::int32_t>(2.5f)); },
         [](OrderHandlerTest& t) {
             // The payload carried the bits of 2.5f as a 32-bit integer, which the handler takes
             // as a float. 2.5 has an exact binary form and no arithmetic is done on it, so
             // comparing for equality is sound.
             return t.own.fireOrder.type == FireOrder::kCountedFireAtObject && t.own.fireOrder.direction == 2.5f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rows append, delete and alter waypoints, so the list and the fire order are made
        // anew for each row. Other state carries over: the soldier put into the team for facing a
        // point stays a member, and crewsExposed is not put back either.
        own.waypoints.clear();
        for (std::int32_t i = 1; i <= 3; ++i) own.waypoints.push_back(ToLocation(i * 10));
        own.fireOrder = FireOrder{};
        Payload p;
        c.build(p, *this);
        EXPECT_EQ(Send(c.kind, p), OrderCheck::kAccepted);
        EXPECT_TRUE(c.done(*this));
    }
}

TEST_F(OrderHandlerTest, HostileOrdersAreRefusedWithoutAChange) {
    // Every ordered comparison with a NaN is false, so a check that only asks whether a value is
    // below the minimum or above the maximum would let it through. The rows below need a test for
    // finite values.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    using Case = RefusedOrder;
    using T = OrderHandlerTest;
    // The rows of kind 14 write a waypoint by hand: a flag byte, the kind, a 32-bit destination,
    // the fire order's type with its fields, and a closing float. With flags 0x0C one more integer
    // follows the destination, the pause; with 0x48 two more floats follow it, the explicit point;
    // with 0x00 the destination is a vehicle's id and no location. One field in each row is bad or
    // left out.
    const std::vector<Case> cases = {
        {"empty payload", 24, [](Payload&, T&) {}, OrderCheck::kBadValue},
        {"cut short", 18, [](Payload& p, T& t) { p.I16(t.own.Id()).I16(t.hosts.Id()); }, OrderCheck::kBadValue},
        {"no waypoint index", 22, [](Payload& p, T& t) { p.I16(t.own.Id()); }, OrderCheck::kBadValue},
        {"nobody's unit", 24, [](Payload& p, T&) { p.I16(999); }, OrderCheck::kUnknownObject},
        {"id 0", 26, [](Payload& p, T&) { p.I16(0); }, OrderCheck::kUnknownObject},
        {"id -1", 29, [](Payload& p, T&) { p.I16(-1); }, OrderCheck::kUnknownObject},
        {"the receiver's own unit", 24, [](Payload& p, T& t) { p.I16(t.hosts.Id()); }, OrderCheck::kNotSendersSide},
        {"the receiver's own vehicle", 27, [](Payload& p, T& t) { p.I16(t.vehicle.Id()).U8(1); },
         OrderCheck::kNotSendersSide},
        {"waypoint index beyond the list", 22, [](Payload& p, T& t) { p.I16(t.own.Id()).I16(3); },
         OrderCheck::kBadWaypointIndex},
        {"waypoint index -2", 25, [](Payload& p, T& t) { p.I16(t.own.Id()).I16(-2); },
         OrderCheck::kBadWaypointIndex},
        {"order kind 24", 15, [](Payload& p, T& t) { p.I16(t.own.Id()).I16(0).U8(24); }, OrderCheck::kBadValue},
        {"target point not a number", 17,
         [&](Payload& p, T& t) { p.I16(t.own.Id()).F32(1).F32(nan).F32(0).U8(1).U8(0).I16(-1); },
         OrderCheck::kBadValue},
        {"face an infinite point", 23, [&](Payload& p, T& t) { p.I16(t.own.Id()).F32(inf).F32(0).F32(0).I16(-1); },
         OrderCheck::kBadValue},
        {"cover arc not a number", 21,
         [&](Payload& p, T& t) { p.I16(t.own.Id()).F32(0).F32(nan).F32(1).F32(2).I16(-1); }, OrderCheck::kBadValue},
        {"directed fire not a number", 41,
         [&](Payload& p, T& t) { p.I16(t.own.Id()).F32(nan); }, OrderCheck::kBadValue},
        {"unknown target unit", 18, [](Payload& p, T& t) { p.I16(t.own.Id()).I16(998).U8(1).I16(-1); },
         OrderCheck::kUnknownTarget},
        {"unknown target vehicle", 19, [](Payload& p, T& t) { p.I16(t.own.Id()).I16(998).U8(1).I16(-1); },
         OrderCheck::kUnknownTarget},
        {"negative rounds", 32,
         [](Payload& p, T& t) {
             // The vehicle has to be the joiner's here, otherwise the answer would be
             // kNotSendersSide and the rounds would never be judged.
             t.vehicle.identity.side = kJoinerSide;
             p.I16(t.soldier.Id()).I16(t.vehicle.Id()).I16(1).I16(-4);
         },
         OrderCheck::kBadValue},
        {"ammunition type beyond the table", 32,
         [](Payload& p, T& t) {
             t.vehicle.identity.side = kJoinerSide;
             p.I16(t.soldier.Id()).I16(t.vehicle.Id()).I16(264).I16(4);
         },
         OrderCheck::kBadValue},
        {"weapon slot names nobody's weapon", 31,
         [](Payload& p, T& t) {
             // The fields are the soldier, his first and second slot, the vehicle and the weapon.
             // Only 777 names nothing; the other ids exist, so the answer is about the slot.
             t.vehicle.identity.side = kJoinerSide;
             p.I16(t.soldier.Id()).I16(777).I16(0).I16(t.vehicle.Id()).I16(t.weapon.Id());
         },
         OrderCheck::kUnknownTarget},
        {"waypoint kind 24", 14,
         [](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x08).U8(24).I32(1).U8(0).F32(0); }, OrderCheck::kBadValue},
        {"waypoint kind without movement", 14,
         [](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x08).U8(18).I32(1).U8(0).F32(0); }, OrderCheck::kBadValue},
        {"waypoint negative location", 14,
         [](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x08).U8(1).I32(-5).U8(0).F32(0); }, OrderCheck::kBadValue},
        {"waypoint pause below none", 14,
         [](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x0C).U8(1).I32(1).I32(-2).U8(0).F32(0); },
         OrderCheck::kBadValue},
        {"waypoint explicit point not a number", 14,
         [&](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x48).U8(1).I32(1).F32(nan).F32(0).U8(0).F32(0); },
         OrderCheck::kBadValue},
        {"waypoint to nobody's vehicle", 14,
         [](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x00).U8(2).I32(997).U8(0).F32(0); },
         OrderCheck::kUnknownTarget},
        {"waypoint firing at nobody", 14,
         [](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x08).U8(1).I32(1).U8(3).I16(996).I32(0).F32(0); },
         OrderCheck::kUnknownTarget},
        {"waypoint fire count -1", 14,
         [](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x08).U8(1).I32(1).U8(7).I16(-1).F32(0).F32(0); },
         OrderCheck::kBadValue},
        {"waypoint without its facing", 14, [](Payload& p, T& t) { p.I16(t.own.Id()).U8(0x08).U8(1).I32(1).U8(0); },
         OrderCheck::kBadValue},
        {"unload without its flag", 27, [](Payload& p, T& t) {
             // The unload order reads a flag byte after the vehicle's id. The payload ends before
             // it, and with the vehicle on the joiner's side the missing flag is the only thing
             // wrong.
             t.vehicle.identity.side = kJoinerSide;
             p.I16(t.vehicle.Id());
         },
         OrderCheck::kBadValue},
        {"board nobody's vehicle", 28, [](Payload& p, T& t) { p.I16(t.own.Id()).I16(994).U8(0); },
         OrderCheck::kUnknownTarget},
        {"board the receiver's vehicle", 28,
         [](Payload& p, T& t) {
             t.vehicle.identity.side = 0;
             p.I16(t.own.Id()).I16(t.vehicle.Id()).U8(1);
         },
         OrderCheck::kNotSendersSide},
        {"board without the flag", 28,
         [](Payload& p, T& t) {
             t.vehicle.identity.side = kJoinerSide;
             p.I16(t.own.Id()).I16(t.vehicle.Id());
         },
         OrderCheck::kBadValue},
        {"recombine a team", 33, [](Payload& p, T& t) { p.I16(t.own.Id()); }, OrderCheck::kBadValue},
        {"split a team", 34, [](Payload& p, T& t) { p.I16(t.own.Id()).U8(1); }, OrderCheck::kBadValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both snapshots are taken before the row is built, so a builder must not alter the two
        // teams itself: its change would be counted as the order's. Changes to the vehicle are
        // allowed, since it is not in the snapshot.
        const std::vector<std::uint8_t> before = StateOf(own);
        const std::vector<std::uint8_t> hostsBefore = StateOf(hosts);
        Payload p;
        c.build(p, *this);
        EXPECT_EQ(Send(c.kind, p), c.expected);
        EXPECT_EQ(StateOf(own), before);
        EXPECT_EQ(StateOf(hosts), hostsBefore);
        // An unload or boarding order that went through would set this to 2, and neither shows in
        // the bytes of the teams' snapshots.
        EXPECT_EQ(vehicle.loadState, 0);
        EXPECT_EQ(battle->ordersApplied, 0);
        // Some builders give the vehicle to the joiner. It goes back to the receiver here so that
        // the next row starts from the same position.
        vehicle.identity.side = 0;
    }
}

// A squad in play of the given side whose two teams hold three soldiers
// each (the battle owns them).
Squad* SquadInPlay(std::int32_t side, std::vector<Team*>& teams) {
    // The squad, its teams and their soldiers are made on the heap and never deleted by the tests.
    // The battle must exist before this is called, because it takes them over.
    auto* squad = new Squad;
    squad->identity.side = side;
    squad->SetActive(true);
    // The caller's list ends up with this squad's two teams only. A caller that still needs the
    // teams of an earlier squad has to copy the list before calling again.
    teams.clear();
    for (int t = 0; t < 2; ++t) {
        auto* team = new Team;
        team->identity.side = side;
        team->SetActive(true);
        team->JoinSquad(squad, false);
        for (int i = 0; i < 3; ++i) {
            auto* soldier = new Soldier;
            soldier->side = side;
            soldier->SetActive(true);
            soldier->JoinTeam(team, true);
        }
        teams.push_back(team);
    }
    return squad;
}

TEST_F(OrderHandlerTest, SquadsAreSplitAndDisbandedForTheJoiner) {
    std::vector<Team*> teams;
    Squad* squad = SquadInPlay(kJoinerSide, teams);
    Payload split;
    // After the squad's id comes the pair flag, here 0. The first team then stands without a
    // squad, has leave reason 3 and still has its three soldiers: splitting a squad does not break
    // up its teams.
    split.I16(squad->Id()).U8(0);
    EXPECT_EQ(Send(34, split), OrderCheck::kAccepted);
    EXPECT_EQ(teams[0]->squad, nullptr);
    EXPECT_EQ(teams[0]->leaveReason, 3);
    EXPECT_EQ(teams[0]->members.size(), 3u);

    // The first squad has been split, so disbanding needs a new one. The call also replaces the
    // contents of the list, so teams[1] below belongs to the second squad.
    squad = SquadInPlay(kJoinerSide, teams);
    Payload disband;
    disband.I16(squad->Id());
    EXPECT_EQ(Send(33, disband), OrderCheck::kAccepted);
    // The squad is read after it was disbanded, so the order must empty it without destroying the
    // object at once. Its teams get leave reason 2, where the split gave 3.
    EXPECT_TRUE(squad->teams.empty());
    EXPECT_EQ(teams[1]->leaveReason, 2);
    EXPECT_EQ(battle->ordersApplied, 2);
}

TEST_F(OrderHandlerTest, VehiclesAreUnloadedAndBoardedForTheJoiner) {
    // A row of the battle itself (stage 0), whose world runs.
    battle->SetPhaseRow(FindStageRow(0, 2));
    ASSERT_EQ(battle->PhaseStage(), 0);
    auto* carrier = new Vehicle;
    battle->AddVehicle(carrier);
    carrier->identity.side = kJoinerSide;
    std::vector<Team*> teams;
    SquadInPlay(kJoinerSide, teams);
    Team* riders = teams[0];
    teams[0]->LeaveSquad(0, true);  // independent now, as is the other
    // A rider is linked both ways: the soldier names his vehicle, and a position of the vehicle
    // names him as its occupant. Three soldiers give the carrier three filled positions.
    for (Soldier* soldier : riders->members) {
        soldier->vehicle = carrier;
        carrier->positions.push_back(VehiclePosition{});
        carrier->positions.back().occupant = soldier;
    }
    // Both teams start out halted, so a later kDismounting can only have been set by the orders.
    riders->state = teams[1]->state = Team::kHalted;
    Payload unload;
    unload.I16(carrier->Id()).U8(1);
    EXPECT_EQ(Send(27, unload), OrderCheck::kAccepted);
    EXPECT_EQ(riders->state, Team::kDismounting);
    EXPECT_EQ(carrier->loadState, 2);

    // The unload left this at 2, the same value boarding is expected to set. Without putting it
    // back to 0, the check after the second order would pass even if that order did nothing.
    carrier->loadState = 0;
    Payload board;
    board.I16(teams[1]->Id()).I16(carrier->Id()).U8(1);
    EXPECT_EQ(Send(28, board), OrderCheck::kAccepted);
    EXPECT_EQ(teams[1]->state, Team::kDismounting);
    EXPECT_EQ(carrier->loadState, 2);
    EXPECT_EQ(battle->ordersApplied, 2);
}

TEST_F(OrderHandlerTest, HostileSquadOrdersLeaveTheSquadWhole) {
    std::vector<Team*> teams;
    Squad* hostsSquad = SquadInPlay(0, teams);
    // A copy, because the next call of SquadInPlay clears and refills the list. From there on the
    // list holds the joiner's teams and this copy the host's.
    const std::vector<Team*> hostsTeams = teams;
    Squad* joiners = SquadInPlay(kJoinerSide, teams);
    struct Case {
        const char* what;
        int kind;
        std::int32_t id;
        bool withFlag;
        OrderCheck expected;
    };
    const Case cases[] = {
        {"split the receiver's squad", 34, hostsSquad->Id(), true, OrderCheck::kNotSendersSide},
        {"disband the receiver's squad", 33, hostsSquad->Id(), false, OrderCheck::kNotSendersSide},
        {"split without its flag", 34, joiners->Id(), false, OrderCheck::kBadValue},
        {"split with a pair flag of 2", 34, joiners->Id(), true, OrderCheck::kBadValue},
        {"split nobody's squad", 34, 990, true, OrderCheck::kUnknownObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Payload p;
        p.I16(c.id);
        // The flag's value follows from the expected answer. A row that carries a flag and expects
        // kBadValue sends 2, which is neither of the valid values 0 and 1; the other flagged rows
        // send a valid 1, so they are refused for whose squad it is.
        if (c.withFlag) p.U8(c.expected == OrderCheck::kBadValue ? 2 : 1);
        EXPECT_EQ(Send(c.kind, p), c.expected);
        EXPECT_EQ(hostsSquad->teams, hostsTeams);
        EXPECT_EQ(joiners->teams, teams);
        for (const Team* team : teams) EXPECT_EQ(team->members.size(), 3u);
    }
    EXPECT_EQ(battle->ordersApplied, 0);
}

TEST_F(OrderHandlerTest, TakenWeaponsGoWhereTheJoinerPutThem) {
    vehicle.identity.side = kJoinerSide;
    // Made while the battle exists: its item list owns them.
    Weapon& rifle = *new Weapon;
    Weapon& pistol = *new Weapon;
    struct Case {
        const char* what;
        Weapon* first;  // the slots the joiner reports
        Weapon* second;
        Weapon* expectFirst;
        Weapon* expectSecond;
        Weapon* expectThird;
    };
    // Before each row he holds only the pistol, in the second slot; the third row adds the rifle
    // in the first. Row one: nothing is reported, so the weapon goes into the free first slot and
    // the pistol stays. Row two: the reported pistol and weapon replace his slots, which moves the
    // pistol forward. Row three: the reported slots match what he holds, so the weapon lands in
    // the third.
    const Case cases[] = {
        {"both slots empty: he picks it up", nullptr, nullptr, &weapon, &pistol, nullptr},
        {"slots set: they are his slots", &pistol, &weapon, &pistol, &weapon, nullptr},
        {"in neither slot: he picks it up", &rifle, &pistol, &rifle, &pistol, &weapon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soldier.weapons[0] = nullptr;
        soldier.weapons[1] = &pistol;
        soldier.weapons[2] = nullptr;
        if (c.first == &rifle) soldier.weapons[0] = &rifle;
        vehicle.cargoItems = {&weapon};
        Payload p;
        // An empty slot travels as id 0, which names no object. The handler must take it as
        // nothing in the slot and not as an unknown weapon.
        p.I16(soldier.Id()).I16(c.first != nullptr ? c.first->Id() : 0).I16(c.second != nullptr ? c.second->Id() : 0);
        p.I16(vehicle.Id()).I16(weapon.Id());
        ASSERT_EQ(Send(31, p), OrderCheck::kAccepted);
        EXPECT_EQ(soldier.weapons[0], c.expectFirst);
        EXPECT_EQ(soldier.weapons[1], c.expectSecond);
        EXPECT_EQ(soldier.weapons[2], c.expectThird);
        EXPECT_TRUE(vehicle.cargoItems.empty());
    }
    soldier.weapons[0] = soldier.weapons[1] = soldier.weapons[2] = nullptr;
    // A weapon the vehicle does not carry, or a slot weapon he never held.
    Payload notCarried;
    // The last row took the weapon out, so the cargo is empty now. The weapon's id still names an
    // existing object, which is why the answer is kBadValue and not the kUnknownTarget that an id
    // of nobody's weapon gets.
    notCarried.I16(soldier.Id()).I16(0).I16(0).I16(vehicle.Id()).I16(weapon.Id());
    EXPECT_EQ(Send(31, notCarried), OrderCheck::kBadValue);
    vehicle.cargoItems = {&weapon};
    Payload foreignSlot;
    // The weapon itself is in the cargo this time, but the first slot names the rifle, which he
    // does not hold after his slots were emptied. Accepting the report would hand him a weapon out
    // of nowhere.
    foreignSlot.I16(soldier.Id()).I16(rifle.Id()).I16(weapon.Id()).I16(vehicle.Id()).I16(weapon.Id());
    EXPECT_EQ(Send(31, foreignSlot), OrderCheck::kBadValue);
    EXPECT_EQ(soldier.weapons[0], nullptr);
    EXPECT_EQ(vehicle.cargoItems.size(), 1u);
}

// The cargo is taken only from the sender's own vehicle, by a soldier on or
// beside it, and a weapon only into a slot: otherwise nothing changes hands.
TEST_F(OrderHandlerTest, HostileCargoOrdersLeaveTheCargoWhole) {
    Weapon& rifle = *new Weapon;
    Weapon& pistol = *new Weapon;
    Weapon& knife = *new Weapon;
    using Case = RefusedOrder;
    using T = OrderHandlerTest;
    // Shared by the rows so that each changes just one thing about an otherwise ordinary order,
    // such as the vehicle's side or the soldier's position.
    auto takeWeapon = [](Payload& p, T& t) {
        p.I16(t.soldier.Id()).I16(0).I16(0).I16(t.vehicle.Id()).I16(t.weapon.Id());
    };
    // Ten rounds of type 3 out of the 30 in the cargo, so the amount is never the reason for a
    // refusal.
    auto takeAmmo = [](Payload& p, T& t) { p.I16(t.soldier.Id()).I16(t.vehicle.Id()).I16(3).I16(10); };
    const std::vector<Case> cases = {
        {"rounds from the receiver's vehicle", 32,
         [&](Payload& p, T& t) {
             t.vehicle.identity.side = 0;
             takeAmmo(p, t);
         },
         OrderCheck::kNotSendersSide},
        {"a weapon from the receiver's vehicle", 31,
         [&](Payload& p, T& t) {
             t.vehicle.identity.side = 0;
             takeWeapon(p, t);
         },
         OrderCheck::kNotSendersSide},
        {"rounds by a soldier far from the vehicle", 32,
         [&](Payload& p, T& t) {
             t.soldier.position = Vector3(40.0f, 0.0f, 0.0f);
             takeAmmo(p, t);
         },
         OrderCheck::kBadValue},
        {"a weapon by a soldier far from the vehicle", 31,
         [&](Payload& p, T& t) {
             // 10.5 along one axis, while the position the loop sets, (6, 6), is only sqrt(72) =
             // 8.49 from the origin. The distance is to be measured straight, not added up axis by
             // axis, which would give 12 for the latter.
             t.soldier.position = Vector3(0.0f, 10.5f, 0.0f);
             takeWeapon(p, t);
         },
         OrderCheck::kBadValue},
        {"a weapon into three full slots", 31,
         [&](Payload& p, T& t) {
             // The reported slots are the ones he really holds, so the report itself is in order
             // and only the lack of a third free slot stands in the way.
             t.soldier.weapons[0] = &rifle;
             t.soldier.weapons[1] = &pistol;
             t.soldier.weapons[2] = &knife;
             p.I16(t.soldier.Id()).I16(rifle.Id()).I16(pistol.Id()).I16(t.vehicle.Id()).I16(t.weapon.Id());
         },
         OrderCheck::kBadValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vehicle.identity.side = kJoinerSide;
        soldier.position = Vector3(6.0f, 6.0f, 0.0f);
        soldier.weapons[0] = soldier.weapons[1] = soldier.weapons[2] = nullptr;
        Payload p;
        c.build(p, *this);
        // Taken after the builder has run, because the last row fills the slots. Taken earlier,
        // the copy would be empty and the comparison below would fail for that row.
        Weapon* const slots[3] = {soldier.weapons[0], soldier.weapons[1], soldier.weapons[2]};
        EXPECT_EQ(Send(c.kind, p), c.expected);
        EXPECT_EQ(vehicle.cargoItems, std::vector<Weapon*>{&weapon});
        EXPECT_EQ(vehicle.cargoAmmo.RoundsOf(3), 30);
        // The stock is created when he first takes rounds, so it must still be missing after a
        // refusal.
        EXPECT_EQ(soldier.ammoStock, nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(soldier.weapons[i], slots[i]);
        EXPECT_EQ(battle->ordersApplied, 0);
    }
    // Aboard, he reaches it wherever it stands.
    soldier.weapons[0] = soldier.weapons[1] = soldier.weapons[2] = nullptr;
    // Far beyond what the rows above refuse, yet accepted, because his vehicle link is checked in
    // place of the distance. The vehicle is still the joiner's, since the last row left its side
    // alone.
    soldier.position = Vector3(500.0f, 500.0f, 0.0f);
    soldier.vehicle = &vehicle;
    Payload aboard;
    takeAmmo(aboard, *this);
    EXPECT_EQ(Send(32, aboard), OrderCheck::kAccepted);
    soldier.vehicle = nullptr;
    // Taken locally into three full slots, the weapon stays in the cargo.
    soldier.weapons[0] = &rifle;
    soldier.weapons[1] = &pistol;
    soldier.weapons[2] = &knife;
    // A direct call, not an order, so failure comes back as false. The weapon must not have been
    // half moved: it stays in the cargo and gets no holder.
    EXPECT_FALSE(battle->TakeWeaponFromVehicle(&soldier, &vehicle, &weapon, nullptr, nullptr, false));
    EXPECT_EQ(vehicle.cargoItems, std::vector<Weapon*>{&weapon});
    EXPECT_EQ(weapon.holder, nullptr);
}

// Taking a weapon out of the cargo drops the soldier's target; his slots
// close up (a secondary alone becomes his primary).
TEST_F(OrderHandlerTest, ATakenWeaponClearsTheSoldiersTarget) {
    vehicle.identity.side = kJoinerSide;
    Weapon& pistol = *new Weapon;
    soldier.weapons[2] = &pistol;
    soldier.fireTarget.target.kind = TargetRef::kSoldier;
    soldier.fireTarget.target.storedId = 12;
    Payload p;
    // The joiner reports an empty first slot and the weapon in the second, while the pistol sits
    // in the third. Setting the slots gives nothing, weapon, pistol; closing the gap then makes it
    // weapon, pistol, nothing.
    p.I16(soldier.Id()).I16(0).I16(weapon.Id()).I16(vehicle.Id()).I16(weapon.Id());
    ASSERT_EQ(Send(31, p), OrderCheck::kAccepted);
    EXPECT_EQ(soldier.fireTarget.target.kind, TargetRef::kNone);
    EXPECT_EQ(soldier.weapons[0], &weapon);
    EXPECT_EQ(soldier.weapons[1], &pistol);
    EXPECT_EQ(soldier.weapons[2], nullptr);
}

TEST_F(OrderHandlerTest, AmmunitionIsTakenOnlyAsTheCargoHoldsIt) {
    vehicle.identity.side = kJoinerSide;
    Payload tooMany;
    // One round more than the 30 held. The order is refused as a whole: he does not get the 30
    // that are there, and no stock is created for him.
    tooMany.I16(soldier.Id()).I16(vehicle.Id()).I16(3).I16(31);
    EXPECT_EQ(Send(32, tooMany), OrderCheck::kBadValue);
    EXPECT_EQ(soldier.ammoStock, nullptr);
    Payload some;
    // 12 of the 30 rounds move over, leaving 18, so none are lost or made on the way.
    some.I16(soldier.Id()).I16(vehicle.Id()).I16(3).I16(12);
    EXPECT_EQ(Send(32, some), OrderCheck::kAccepted);
    ASSERT_NE(soldier.ammoStock, nullptr);
    EXPECT_EQ(soldier.ammoStock->RoundsOf(3), 12);
    EXPECT_EQ(vehicle.cargoAmmo.RoundsOf(3), 18);
}

// The host of a network game logs each change of a vehicle's cargo as the
// vehicle's state record, which carries the cargo in network play.
TEST_F(OrderHandlerTest, ACargoChangeInNetworkPlayLogsTheVehiclesStateRecord) {
    vehicle.identity.side = kJoinerSide;
    host.playMode = 4;
    host.networkHost = true;
    battle->SetPhaseRow(FindPhaseRow(false, 2, 0));
    // Set again after the phase row, so that the orders below find a running world whatever mode
    // the row brought with it.
    battle->SetWorldMode(2);
    ASSERT_TRUE(Battle::RecordsEvents());
    ClearEventLog();
    Payload none;
    // Taking no rounds is a valid order and is accepted, but the cargo stays as it was, so no
    // record may be logged for it.
    none.I16(soldier.Id()).I16(vehicle.Id()).I16(5).I16(0);
    EXPECT_EQ(Send(32, none), OrderCheck::kAccepted);
    EXPECT_EQ(gEventLog.Size(), 0u) << "nothing changed hands";
    Payload some;
    some.I16(soldier.Id()).I16(vehicle.Id()).I16(3).I16(12);
    ASSERT_EQ(Send(32, some), OrderCheck::kAccepted);
    Payload taken;
    taken.I16(soldier.Id()).I16(0).I16(0).I16(vehicle.Id()).I16(weapon.Id());
    ASSERT_EQ(Send(31, taken), OrderCheck::kAccepted);
    // One record for the rounds and one for the weapon. This has to be an assertion that stops the
    // test, since both entries are indexed further down.
    ASSERT_EQ(gEventLog.Size(), 2u);
    for (GameEvent* event : gEventLog) {
        auto* record = dynamic_cast<VehicleSnapshotEvent*>(event);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->vehicleId, vehicle.Id());
    }
    // The first record holds the cargo between the two changes.
    vehicle.cargoAmmo.Add(3, 100);
    gEventLog[0]->Apply();
    EXPECT_EQ(vehicle.cargoAmmo.RoundsOf(3), 18);
    EXPECT_EQ(vehicle.cargoItems, std::vector<Weapon*>{&weapon});
    // The second record was made after the weapon was taken, so applying it empties the item list
    // that the first one had just filled again. Applied in the order they were logged, the records
    // end at the present state.
    gEventLog[1]->Apply();
    EXPECT_TRUE(vehicle.cargoItems.empty());
    ClearEventLog();
    // Outside network play the cargo travels otherwise, even where the
    // battle records.
    host.playMode = 2;
    battle->SetPhaseRow(FindActionRow());
    ASSERT_TRUE(Battle::RecordsEvents());
    // Changes the cargo directly, without an order. The assertion above has shown that events are
    // being recorded, so an empty log comes from the play mode and not from recording being off.
    vehicle.RemoveCargoAmmo(3, 1);
    EXPECT_EQ(gEventLog.Size(), 0u);
}

TEST_F(OrderHandlerTest, TheJoinerActsThenReportsWhatHappened) {
    RecordingSender sender;
    battle->SetMessageSender(&sender);
    host.forwardsOrders = true;
    EXPECT_TRUE(battle->TakeWeaponFromVehicle(&soldier, &vehicle, &weapon, nullptr, nullptr, false));
    battle->TakeAmmoFromVehicle(&soldier, &vehicle, 3, 5);
    ASSERT_EQ(sender.messages.size(), 2u);
    // Keeps the low byte of an id. The expected bytes below have 0 as each high byte, so this test
    // needs the ids to be under 256.
    auto lo = [](std::int32_t id) { return static_cast<std::uint8_t>(id & 0xff); };
    EXPECT_EQ(sender.messages[0].kind, 31);
    EXPECT_TRUE(sender.messages[0].immediate);
    // Five 16-bit fields, low byte first: the soldier, his first slot, his second slot, the
    // vehicle and the weapon. The weapon already stands in the first slot, so the message reports
    // the slots as they are after the taking, which is what the host then sets.
    EXPECT_EQ(sender.messages[0].bytes, (std::vector<std::uint8_t>{lo(soldier.Id()), 0, lo(weapon.Id()), 0, 0, 0,
                                                                    lo(vehicle.Id()), 0, lo(weapon.Id()), 0}));
    EXPECT_EQ(sender.messages[1].kind, 32);
    EXPECT_FALSE(sender.messages[1].immediate);
    EXPECT_EQ(soldier.ammoStock->RoundsOf(3), 5);
}

TEST_F(OrderHandlerTest, OrdersOutsideTheRunningWorldAreRefused) {
    const std::vector<std::uint8_t> before = StateOf(own);
    // The payload is one that mode 2 accepts, so the refusal comes from the world mode alone.
    for (const std::int32_t mode : {0, 1}) {
        battle->SetWorldMode(mode);
        Payload p;
        p.I16(own.Id());
        EXPECT_EQ(Send(26, p), OrderCheck::kNotNow);
    }
    EXPECT_EQ(StateOf(own), before);
}

TEST_F(OrderHandlerTest, ReadingStopsWhereTheObjectsEnd) {
    // 34 for a team leaves its flag unread; 32 from an unknown vehicle leaves
    // type and rounds.
    Payload split;
    split.I16(own.Id()).U8(1);
    // Kept as a reference and passed on without Send, because the test has to ask the same stream
    // afterwards how much was left unread.
    MemoryStream& splitStream = split.Done();
    EXPECT_EQ(battle->OnOrderMessage(34, splitStream, kJoinerSide), OrderCheck::kBadValue);
    // Two of the three bytes were read: the id names a team and not a squad, which settles the
    // answer before the flag is needed.
    EXPECT_EQ(splitStream.Remaining(), 1u);

    Payload ammo;
    ammo.I16(soldier.Id()).I16(995).I16(1).I16(5);
    MemoryStream& ammoStream = ammo.Done();
    EXPECT_EQ(battle->OnOrderMessage(32, ammoStream, kJoinerSide), OrderCheck::kUnknownTarget);
    // Of the eight bytes the soldier's and the vehicle's ids were read, leaving two fields of two
    // bytes each.
    EXPECT_EQ(ammoStream.Remaining(), 4u);
}

TEST_F(OrderHandlerTest, PointsOffTheAttachedMapAreRefused) {
    auto face = [&](float x, float y) {
        Payload p;
        p.I16(own.Id()).F32(x).F32(y).F32(0).I16(-1);
        return Send(23, p);
    };
    EXPECT_EQ(face(500.0f, 5.0f), OrderCheck::kAccepted) << "no map: only finite";
    BattleMap map(1, 1, nullptr);  // 16 x 16 m
    // The global points at a local object, so it has to be cleared before the function returns.
    // The checks in between are EXPECT and not ASSERT, since a failed ASSERT would leave at once
    // with the pointer still set.
    gBattleMap = &map;
    // A y of exactly 16 lies on the map's far edge and still counts as on it; 16.5 and -0.5 lie
    // outside on either end.
    EXPECT_EQ(face(8.0f, 16.0f), OrderCheck::kAccepted);
    EXPECT_EQ(face(16.5f, 5.0f), OrderCheck::kBadValue);
    EXPECT_EQ(face(5.0f, -0.5f), OrderCheck::kBadValue);
    gBattleMap = nullptr;
}

// A team that keeps the voice cues it was given.
struct CueTeam : Team {
    // Replaces the team's own handling altogether: the cue is only noted, with its delay, and
    // nothing is passed on to the base class.
    void PlayVoiceCue(std::int32_t cue, std::int32_t delayMs) override { cues.push_back({cue, delayMs}); }
    std::vector<std::pair<std::int32_t, std::int32_t>> cues;
};

// The IED and support orders: a device and a battery of the joiner's side,
// and the host's own of each.
struct SupportOrderTest : OrderHandlerTest {
    CueTeam spotter;
    Ied ied;
    Ied hostsIed;
    ArtilleryBattery battery;
    ArtilleryBattery hostsBattery;

    void SetUp() override {
        // Has to come first, because it creates the battle and puts it in the running mode, which
        // the objects added below depend on.
        OrderHandlerTest::SetUp();
        environment.SetGameTime(60000);  // the battle runs
        spotter.identity.side = kJoinerSide;
        ied.identity.side = kJoinerSide;
        battery.identity.side = kJoinerSide;
        // A team of the joiner's beside his device, carrying its trigger.
        Team* triggermen = AddActiveTeam(kJoinerSide);
        // He stands 5 m from the device. Without a team of the joiner's in range carrying a
        // trigger, an order on the device is answered with kBadValue.
        AddActiveSoldier(kJoinerSide, ied.position + Vector3{5.0f, 0.0f, 0.0f}, triggermen)
            ->equipment.push_back(kTriggerEquipment);
    }
    // A request as the joiner's panel fills it: three tubes of fire for
    // effect on location 12, 40 m around.
    SupportRequest AreaRequest() const {
        SupportRequest r;
        // Only the spotter's id is filled in, as in a message. The pointer is found from it later,
        // by the handler for an order or by ResolveIds for a local request.
        r.spotterId = spotter.Id();
        r.tubesFiring = 3;
        r.kind = 2;
        r.length = 260;
        r.targetClass = 1;
        r.delayMinutes = 2;
        r.target.ref.kind = TargetRef::kLocation;
        r.target.ref.locationIndex = 12;
        r.target.shape = SupportTarget::kArea;
        r.target.extent = 40;
        return r;
    }
    OrderCheck SendRequest(const SupportAsset& asset, const SupportRequest& r) {
        Payload p;
        p.I16(asset.Id());
        r.Write(p.stream);
        return Send(35, p);
    }
};

TEST_F(SupportOrderTest, AnIedOrderSetsTheDeviceOnAnyEnemy) {
    Payload p;
    p.I16(ied.Id());
    EXPECT_EQ(Send(20, p), OrderCheck::kAccepted);
    // The order carries nothing but the device's id, so there is no target to choose: the device
    // is set to go off on any enemy.
    EXPECT_EQ(ied.target.kind, TargetRef::kFireAtWill);
    EXPECT_EQ(battle->ordersApplied, 1);
}

TEST_F(SupportOrderTest, AnIedOrderWaitsTillTheEditorsPreviewIsOver) {
    battle->SetPhaseRow(Battle::kEditorPreviewPhase);
    // Set after the preview row, so that the kNotNow below is owed to the stage of the battle and
    // not to a world at rest.
    battle->SetWorldMode(2);  // the preview's world runs
    ASSERT_EQ(battle->PhaseStage(), kEditorPreviewStage);
    Payload p;
    p.I16(ied.Id());
    EXPECT_EQ(Send(20, p), OrderCheck::kNotNow);
    EXPECT_EQ(ied.target.kind, TargetRef::kNone);
}

TEST_F(SupportOrderTest, TheJoinersIedOrderGoesToTheHostFirst) {
    RecordingSender sender;
    battle->SetMessageSender(&sender);
    host.forwardsOrders = true;
    ied.SetAnyTarget();
    ASSERT_EQ(sender.messages.size(), 1u);
    EXPECT_EQ(sender.messages[0].kind, 20);
    EXPECT_TRUE(sender.messages[0].immediate);
    EXPECT_EQ(sender.messages[0].bytes,
              (std::vector<std::uint8_t>{static_cast<std::uint8_t>(ied.Id()), static_cast<std::uint8_t>(ied.Id() >> 8)}));
    EXPECT_EQ(ied.target.kind, TargetRef::kFireAtWill);
}

TEST_F(SupportOrderTest, ASupportRequestIsSubmittedAsTheJoinerMadeIt) {
    // Submitting the request draws its response delay from the random numbers. Starting from a
    // known state lets the second battery below repeat the same draw.
    ResetRandom();
    ASSERT_EQ(SendRequest(battery, AreaRequest()), OrderCheck::kAccepted);
    EXPECT_EQ(battle->ordersApplied, 1);
    ASSERT_TRUE(battery.hasPendingRequest);
    const SupportRequest& got = battery.pendingRequest;
    EXPECT_EQ(got.spotter, &spotter);
    EXPECT_EQ(got.tubesFiring, 3);
    EXPECT_EQ(got.kind, 2);
    EXPECT_EQ(got.length, 260);
    EXPECT_EQ(got.targetClass, 1);
    EXPECT_EQ(got.delayMinutes, 2);
    EXPECT_EQ(got.target.ref.locationIndex, 12);
    EXPECT_EQ(got.target.shape, SupportTarget::kArea);
    EXPECT_EQ(got.target.extent, 40);
    EXPECT_TRUE(spotter.cues.empty()) << "acknowledged only before the battle runs";

    // The host's own panel, handing the same request over from the same
    // random state, starts the same response delay.
    auto* twin = new ArtilleryBattery;  // the battle's list owns it
    SupportRequest local = AreaRequest();
    // A request made locally skips the handler, so the spotter's id has to be turned into the team
    // before it is submitted.
    local.ResolveIds();
    // Puts the random state back to where it was before the joiner's request. Without it the
    // second draw would continue the sequence and the two delays could differ.
    ResetRandom();
    twin->SubmitRequest(local);
    EXPECT_EQ(battery.requestTimer.period, twin->requestTimer.period);
    EXPECT_GT(battery.requestTimer.period, 1000);
}

TEST_F(SupportOrderTest, HostileIedAndSupportOrdersChangeNothing) {
    hostsIed.identity.side = 0;
    Ied& spent = *new Ied(false);  // the battle's spent list owns it
    spent.identity.side = kJoinerSide;
    // The device is the joiner's, so the side check passes and its spent state is what gets it
    // refused.
    spent.state = Ied::kExploded;
    Ied& far = *new Ied(true);
    far.identity.side = kJoinerSide;
    far.position = Vector3{900.0f, 900.0f, 0.0f};  // past every trigger's range
    using T = SupportOrderTest;
    struct Case {
        const char* what;
        int kind;
        std::function<void(Payload&, T&)> build;
        OrderCheck expected;
    };
    // Makes a builder from a single change to a request that would be accepted, so that a row's
    // answer can be put down to that change. The change is captured by value because the builder
    // outlives this call; it also gets the fixture, for rows that need the id of a real object.
    auto request = [](auto change) {
        return [change](Payload& p, T& t) {
            SupportRequest r = t.AreaRequest();
            change(r, t);
            p.I16(t.battery.Id());
            r.Write(p.stream);
        };
    };
    const std::vector<Case> cases = {
        {"nobody's IED", 20, [](Payload& p, T&) { p.I16(990); }, OrderCheck::kUnknownObject},
        {"the receiver's own IED", 20, [](Payload& p, T& t) { p.I16(t.hostsIed.Id()); }, OrderCheck::kNotSendersSide},
        {"a spent IED", 20, [&](Payload& p, T&) { p.I16(spent.Id()); }, OrderCheck::kBadValue},
        {"an IED no team of his can fire", 20, [&](Payload& p, T&) { p.I16(far.Id()); }, OrderCheck::kBadValue},
        {"nobody's battery", 35, [](Payload& p, T&) { p.I16(991); }, OrderCheck::kUnknownObject},
        {"the receiver's own battery", 35,
         [](Payload& p, T& t) {
             p.I16(t.hostsBattery.Id());
             t.AreaRequest().Write(p.stream);
         },
         OrderCheck::kNotSendersSide},
        {"request cut short", 35, [](Payload& p, T& t) { p.I16(t.battery.Id()).U8(3).U8(2).I16(10); },
         OrderCheck::kBadValue},
        {"mission kind 7", 35, request([](SupportRequest& r, T&) { r.kind = 7; }), OrderCheck::kBadValue},
        {"target class 3", 35, request([](SupportRequest& r, T&) { r.targetClass = 3; }), OrderCheck::kBadValue},
        {"nobody spots", 35, request([](SupportRequest& r, T&) { r.spotterId = 992; }), OrderCheck::kUnknownTarget},
        {"a squad spots", 35, request([](SupportRequest& r, T& t) { r.spotterId = t.ownSquad.Id(); }),
         OrderCheck::kUnknownTarget},
        {"the receiver's team spots", 35, request([](SupportRequest& r, T& t) { r.spotterId = t.hosts.Id(); }),
         OrderCheck::kNotSendersSide},
        {"target unit unknown", 35,
         request([](SupportRequest& r, T&) {
             r.target.ref.kind = TargetRef::kUnit;
             r.target.ref.storedId = 993;
         }),
         OrderCheck::kUnknownTarget},
        {"target vehicle unknown", 35,
         request([](SupportRequest& r, T&) {
             r.target.ref.kind = TargetRef::kVehicle;
             r.target.ref.storedId = 994;
         }),
         OrderCheck::kUnknownTarget},
        {"a soldier as target", 35, request([](SupportRequest& r, T& t) {
             r.target.ref.kind = TargetRef::kSoldier;
             r.target.ref.storedId = t.soldier.Id();
         }),
         OrderCheck::kBadValue},
        {"negative location", 35, request([](SupportRequest& r, T&) { r.target.ref.locationIndex = -3; }),
         OrderCheck::kBadValue},
        {"negative area radius", 35, request([](SupportRequest& r, T&) { r.target.extent = -40; }),
         OrderCheck::kBadValue},
        {"line ending before the map", 35,
         request([](SupportRequest& r, T&) {
             r.target.shape = SupportTarget::kLine;
             r.target.extent = -1;
         }),
         OrderCheck::kBadValue},
    };
    // Nothing is put back between rows: the builders only write the payload, so one order that
    // slipped through would stay visible in the checks of every later row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Payload p;
        c.build(p, *this);
        EXPECT_EQ(Send(c.kind, p), c.expected);
        EXPECT_EQ(ied.target.kind, TargetRef::kNone);
        EXPECT_EQ(hostsIed.target.kind, TargetRef::kNone);
        EXPECT_EQ(spent.target.kind, TargetRef::kNone);
        EXPECT_FALSE(battery.hasPendingRequest);
        EXPECT_FALSE(hostsBattery.hasPendingRequest);
        EXPECT_EQ(battle->ordersApplied, 0);
    }
}

TEST_F(SupportOrderTest, ARequestAimsOnlyAtLocationsOfTheAttachedMap) {
    BattleMap map(1, 1, nullptr);
    gBattleMap = &map;
    SupportRequest beyond = AreaRequest();
    // The number of locations is one past the last valid index, so this is the smallest index the
    // map has to refuse.
    beyond.target.ref.locationIndex = static_cast<std::int32_t>(map.locationGrid.locations.size());
    EXPECT_EQ(SendRequest(battery, beyond), OrderCheck::kBadValue);
    EXPECT_FALSE(battery.hasPendingRequest);
    gBattleMap = nullptr;
    // The very same request passes once the map is detached, which shows that the upper limit
    // comes from the map. A negative location is refused even without one.
    EXPECT_EQ(SendRequest(battery, beyond), OrderCheck::kAccepted) << "no map: any location index";
}

TEST(OrderMessageKinds, AreFourteenToThirtyFiveAndFortyOne) {
    std::vector<int> kinds;
    // Runs past the last kind so that the gap from 36 to 40 and the 42 after it are checked as
    // well. 23 kinds remain: the 22 from 14 to 35, and 41.
    for (int kind = 0; kind <= 42; ++kind) {
        if (IsOrderMessageKind(kind)) kinds.push_back(kind);
    }
    std::vector<int> expected;
    for (int kind = 14; kind <= 35; ++kind) expected.push_back(kind);
    expected.push_back(41);
    EXPECT_EQ(kinds, expected);
}

}  // namespace
