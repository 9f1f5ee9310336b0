// Order messages from the joining machine as the host's battle takes them:
// each field read in its place, and every order refused that names an
// object of the wrong side or nobody's, or carries a value out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/OrderMessage.h"
#include "map/BattleMap.h"
#include "platform/MemoryStream.h"

namespace {

// A payload built field by field.
struct Payload {
    // Each writer returns the payload itself, so a message reads as one chain in the order of its
    // fields on the wire.
    MemoryStream stream{64};
    Payload& I16(std::int16_t v) { stream.WriteI16(v); return *this; }
    Payload& I32(std::int32_t v) { stream.WriteI32(v); return *this; }
    Payload& U8(std::uint8_t v) { stream.WriteU8(v); return *this; }
    Payload& F32(float v) { stream.WriteFloat(v); return *this; }
    // Cuts the stream to what was written and goes back to its start for the reader. The first
    // test calls this once for the size and again through Send, so a second call must still leave
    // the payload whole.
    MemoryStream& Done() { stream.CutAndRewind(); return stream; }
};

// The ids differ across all kinds of object, so an id used for the wrong kind cannot match another
// object by chance. The cases use 77, 97, 98 and 99 as ids nobody registered.
constexpr std::int16_t kOwnUnit = 5;       // the joiner's (side 1)
constexpr std::int16_t kHostUnit = 6;      // the host's (side 0)
constexpr std::int16_t kOwnSquad = 7;
constexpr std::int16_t kVehicle = 20;
constexpr std::int16_t kOwnVehicle = 21;
constexpr std::int16_t kSoldier = 30;
constexpr std::int16_t kWeapon = 40;
constexpr std::int16_t kIed = 50;
constexpr std::int16_t kAsset = 60;
constexpr std::int32_t kJoinerSide = 1;

// Registers one small cast of objects for both sides before each test. The braces give the owner's
// side, the number of waypoints and whether a unit is a squad: the waypoint cases depend on the 3,
// and the split and recombine cases on the last flag.
struct OrderMessageTest : ::testing::Test {
    Battle battle{1};
    void SetUp() override {
        BattleObjectIndex& o = battle.Objects();
        o.Register(OrderObjectKind::kUnit, kOwnUnit, {kJoinerSide, 3, false});
        o.Register(OrderObjectKind::kUnit, kHostUnit, {0, 3, false});
        o.Register(OrderObjectKind::kUnit, kOwnSquad, {kJoinerSide, 0, true});
        o.Register(OrderObjectKind::kVehicle, kVehicle, {0, 0, false});
        o.Register(OrderObjectKind::kVehicle, kOwnVehicle, {kJoinerSide, 0, false});
        o.Register(OrderObjectKind::kSoldier, kSoldier, {kJoinerSide, 0, false});
        o.Register(OrderObjectKind::kWeapon, kWeapon, {kJoinerSide, 0, false});
        o.Register(OrderObjectKind::kIed, kIed, {kJoinerSide, 0, false});
        o.Register(OrderObjectKind::kSupportAsset, kAsset, {kJoinerSide, 0, false});
    }
    // Every message is sent as the joiner's, so side 0 objects are the ones the sender may not
    // command.
    OrderCheck Send(int kind, Payload& p) { return battle.OnOrderMessage(kind, p.Done(), kJoinerSide); }
};

// The id 0x1234 has two different bytes, so a reader that swapped them would look up 0x3412 and
// find nothing. The size is 2 + 2 + 1 + 2 = 7 bytes, and a waypoint index of -1 is accepted as no
// selection.
TEST_F(OrderMessageTest, UnitTargetingAUnitReadsEveryField) {
    // unit 0x1234 targets unit 7 without a selected waypoint: 34 12 07 00 flag FF FF
    battle.Objects().Register(OrderObjectKind::kUnit, 0x1234, {kJoinerSide, 0, false});
    Payload p;
    p.I16(0x1234).I16(kOwnSquad).U8(1).I16(-1);
    ASSERT_EQ(p.Done().Size(), 7u);
    EXPECT_EQ(Send(18, p), OrderCheck::kAccepted);
    EXPECT_EQ(battle.lastOrder.objectId, 0x1234);
    EXPECT_EQ(battle.lastOrder.otherIds[0], kOwnSquad);
    EXPECT_EQ(battle.lastOrder.flags[0], 1);
    EXPECT_EQ(battle.lastOrder.waypointIndex, -1);
}

TEST_F(OrderMessageTest, WaypointIsReadInItsStreamForm) {
    Payload p;
    p.I16(kOwnUnit);
    // The flag byte decides which optional fields follow. Bit 0x04 adds the pause after the
    // destination, and bit 0x40 adds the two floats of the explicit point after that; without them
    // the reader must go straight on to the fire order.
    p.U8(0x80 | 0x40 | 0x08 | 0x04);  // user-set, explicit point, location, pause
    p.U8(3).I32(1234).I32(500).F32(10.5f).F32(-2.0f);
    // One byte holds both parts of the fire order's head: 0x87 is the flag in the top bit and type
    // 7 in the lower seven. The count and a float follow because the type is not 0; the plain
    // waypoint case below has a 0 byte here and goes directly to the facing.
    p.U8(0x80 | 7).I16(4).F32(1.5f);  // fire order type 7, flag set
    p.F32(0.25f);
    EXPECT_EQ(Send(14, p), OrderCheck::kAccepted);
    const WaypointFields& wp = battle.lastOrder.waypoint;
    EXPECT_TRUE(wp.userSet && wp.hasExplicitPoint && wp.destinationIsLocation);
    EXPECT_FALSE(wp.hide || wp.deploy || wp.evasion);
    EXPECT_EQ(wp.kind, 3);
    EXPECT_EQ(wp.destination, 1234);
    EXPECT_EQ(wp.pause, 500);
    EXPECT_EQ(wp.explicitX, 10.5f);
    EXPECT_TRUE(wp.fireOrder.flag);
    EXPECT_EQ(wp.fireOrder.type, 7);
    EXPECT_EQ(wp.fireOrder.count, 4);
    EXPECT_EQ(wp.facing, 0.25f);
}

TEST_F(OrderMessageTest, PointsOffTheAttachedMapAreRefused) {
    // Builds a kind 23 order with the given point. The payload is held by a pointer that lives
    // until the end of the calling statement, long enough for Send to read the stream inside it.
    auto face = [](float x, float y) {
        auto p = std::make_unique<Payload>();
        p->I16(kOwnUnit).F32(x).F32(y).F32(0).I16(-1);
        return p;
    };
    EXPECT_EQ(Send(23, *face(500.0f, 5.0f)), OrderCheck::kAccepted) << "no map: only finite";
    // With a map attached, the limits are 0 to 16 m on each axis and the far edge belongs to the
    // map: y = 16 is accepted, while x = 16.5 and y = -0.5 are refused.
    BattleMap map(1, 1, nullptr);  // 16 x 16 m
    gBattleMap = &map;
    EXPECT_EQ(Send(23, *face(8.0f, 16.0f)), OrderCheck::kAccepted);
    EXPECT_EQ(Send(23, *face(16.5f, 5.0f)), OrderCheck::kBadValue);
    EXPECT_EQ(Send(23, *face(5.0f, -0.5f)), OrderCheck::kBadValue);
    // The same limit holds for the target point of kind 17, here with x = 40. The chain returns a
    // reference to the temporary payload, which lives until the statement ends.
    EXPECT_EQ(Send(17, Payload().I16(kOwnUnit).F32(40).F32(1).F32(0).U8(1).U8(0).I16(-1)), OrderCheck::kBadValue);
    // The map is a local object, so the global pointer must be cleared before the test returns, or
    // later tests would follow it to a destroyed map.
    gBattleMap = nullptr;
}

// Runs a table of messages, each built from nothing, and checks both the verdict and the count of
// applied orders. Accepted rows stand beside refused ones so that a check which refuses too much
// fails as well.
TEST_F(OrderMessageTest, HostileOrdersAreRefused) {
    // The builders that need these two values capture them by reference, which works because the
    // table is used up within this same function.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        int kind;
        std::function<void(Payload&)> build;
        OrderCheck expected;
    };
    // Some rows bracket a limit: the unit has three waypoints, so index 2 passes and 3 fails.
    // Others show that the role of an id matters. The host's vehicle cannot be unloaded by the
    // joiner, yet ammunition may be taken from it. An id of 0 is an empty slot in the weapon
    // order, but an unknown object as the one ordered and an unknown target as the vehicle to
    // board.
    const std::vector<Case> cases = {
        {"the host's own unit", 24, [](Payload& p) { p.I16(kHostUnit); }, OrderCheck::kNotSendersSide},
        {"nobody's unit", 24, [](Payload& p) { p.I16(99); }, OrderCheck::kUnknownObject},
        {"id 0", 26, [](Payload& p) { p.I16(0); }, OrderCheck::kUnknownObject},
        {"id -1", 29, [](Payload& p) { p.I16(-1); }, OrderCheck::kUnknownObject},
        {"a vehicle id where a unit goes", 24, [](Payload& p) { p.I16(kOwnVehicle); },
         OrderCheck::kUnknownObject},
        {"the host's vehicle unloaded", 27, [](Payload& p) { p.I16(kVehicle).U8(1); },
         OrderCheck::kNotSendersSide},
        {"own vehicle unloaded", 27, [](Payload& p) { p.I16(kOwnVehicle).U8(0); }, OrderCheck::kAccepted},
        {"waypoint beyond the list", 22, [](Payload& p) { p.I16(kOwnUnit).I16(3); },
         OrderCheck::kBadWaypointIndex},
        {"last waypoint", 22, [](Payload& p) { p.I16(kOwnUnit).I16(2); }, OrderCheck::kAccepted},
        {"waypoint -2", 25, [](Payload& p) { p.I16(kOwnUnit).I16(-2); }, OrderCheck::kBadWaypointIndex},
        {"order kind 24", 15, [](Payload& p) { p.I16(kOwnUnit).I16(0).U8(24); }, OrderCheck::kBadValue},
        {"order kind 23", 15, [](Payload& p) { p.I16(kOwnUnit).I16(0).U8(23); }, OrderCheck::kAccepted},
        {"target point not a number", 17,
         [&](Payload& p) { p.I16(kOwnUnit).F32(1).F32(nan).F32(0).U8(1).U8(0).I16(-1); }, OrderCheck::kBadValue},
        {"face an infinite point", 23, [&](Payload& p) { p.I16(kOwnUnit).F32(inf).F32(0).F32(0).I16(-1); },
         OrderCheck::kBadValue},
        {"cover arc not a number", 21,
         [&](Payload& p) { p.I16(kOwnUnit).F32(0).F32(nan).F32(1).F32(2).I16(-1); }, OrderCheck::kBadValue},
        {"unknown target unit", 18, [](Payload& p) { p.I16(kOwnUnit).I16(98).U8(1).I16(-1); },
         OrderCheck::kUnknownTarget},
        {"unknown target vehicle", 19, [](Payload& p) { p.I16(kOwnUnit).I16(98).U8(1).I16(-1); },
         OrderCheck::kUnknownTarget},
        {"board nobody's vehicle", 28, [](Payload& p) { p.I16(kOwnUnit).I16(0).U8(1); },
         OrderCheck::kUnknownTarget},
        {"ammunition rounds 0", 32, [](Payload& p) { p.I16(kSoldier).I16(kVehicle).I16(1).I16(0); },
         OrderCheck::kBadValue},
        {"ammunition type -1", 32, [](Payload& p) { p.I16(kSoldier).I16(kVehicle).I16(-1).I16(5); },
         OrderCheck::kBadValue},
        {"ammunition from nobody's vehicle", 32, [](Payload& p) { p.I16(kSoldier).I16(97).I16(1).I16(5); },
         OrderCheck::kUnknownTarget},
        {"ammunition taken", 32, [](Payload& p) { p.I16(kSoldier).I16(kVehicle).I16(2).I16(30); },
         OrderCheck::kAccepted},
        {"weapon slot names nobody's weapon", 31,
         [](Payload& p) { p.I16(kSoldier).I16(77).I16(0).I16(kVehicle).I16(kWeapon); }, OrderCheck::kUnknownTarget},
        {"weapon taken into empty slots", 31,
         [](Payload& p) { p.I16(kSoldier).I16(0).I16(0).I16(kVehicle).I16(kWeapon); }, OrderCheck::kAccepted},
        {"recombine a team", 33, [](Payload& p) { p.I16(kOwnUnit); }, OrderCheck::kBadValue},
        {"split a team without its flag", 34, [](Payload& p) { p.I16(kOwnUnit); }, OrderCheck::kBadValue},
        {"split a squad", 34, [](Payload& p) { p.I16(kOwnSquad).U8(1); }, OrderCheck::kAccepted},
        {"IED", 20, [](Payload& p) { p.I16(kIed); }, OrderCheck::kAccepted},
        {"support request cut short", 35, [](Payload& p) { p.I16(kAsset).U8(1).U8(2); }, OrderCheck::kBadValue},
        {"support request", 35, [](Payload& p) { p.I16(kAsset).U8(1).U8(2).I16(3).U8(0).U8(0).I32(kOwnUnit); },
         OrderCheck::kAccepted},
        {"directed fire cut short", 41, [](Payload& p) { p.I16(kOwnUnit).I16(1); }, OrderCheck::kBadValue},
        {"empty payload", 24, [](Payload&) {}, OrderCheck::kBadValue},
        {"waypoint kind 24", 14,
         [](Payload& p) { p.I16(kOwnUnit).U8(0x08).U8(24).I32(1).U8(0).F32(0); }, OrderCheck::kBadValue},
        {"waypoint negative location", 14,
         [](Payload& p) { p.I16(kOwnUnit).U8(0x08).U8(1).I32(-5).U8(0).F32(0); }, OrderCheck::kBadValue},
        {"waypoint negative pause", 14,
         [](Payload& p) { p.I16(kOwnUnit).U8(0x0C).U8(1).I32(1).I32(-1).U8(0).F32(0); }, OrderCheck::kBadValue},
        {"waypoint explicit point not a number", 14,
         [&](Payload& p) { p.I16(kOwnUnit).U8(0x48).U8(1).I32(1).F32(nan).F32(0).U8(0).F32(0); },
         OrderCheck::kBadValue},
        {"waypoint fire count -1", 14,
         [](Payload& p) { p.I16(kOwnUnit).U8(0x08).U8(1).I32(1).U8(9).I16(-1).F32(0).F32(0); },
         OrderCheck::kBadValue},
        {"waypoint without its facing", 14, [](Payload& p) { p.I16(kOwnUnit).U8(0x08).U8(1).I32(1).U8(0); },
         OrderCheck::kBadValue},
        {"plain waypoint", 14, [](Payload& p) { p.I16(kOwnUnit).U8(0x08).U8(1).I32(1).U8(0).F32(-1); },
         OrderCheck::kAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One battle serves all rows, so the counter carries over and each row is measured against
        // its value just before.
        const std::int32_t before = battle.ordersApplied;
        Payload p;
        c.build(p);
        EXPECT_EQ(Send(c.kind, p), c.expected);
        // An accepted order raises the count by exactly one and a refused one leaves it, so a
        // message that is applied first and refused afterwards would be caught.
        EXPECT_EQ(battle.ordersApplied, before + (c.expected == OrderCheck::kAccepted ? 1 : 0));
    }
}

TEST(OrderMessageKindsTest, OrderKindsAreFourteenToThirtyFiveAndFortyOne) {
    std::vector<int> kinds;
    // The scan goes past both ends and through the gap, so 13, 36, 40 and 42 are shown to be no
    // order kinds. The expected list has 22 kinds from 14 to 35, and then 41.
    for (int kind = 0; kind <= 42; ++kind) {
        if (IsOrderMessageKind(kind)) kinds.push_back(kind);
    }
    std::vector<int> expected;
    for (int kind = 14; kind <= 35; ++kind) expected.push_back(kind);
    expected.push_back(41);
    EXPECT_EQ(kinds, expected);
    MemoryStream empty(4);
    OrderMessage order;
    // 36 is the first number after the unbroken run; the reader itself must refuse it, not only
    // the kind query.
    EXPECT_FALSE(ReadOrderMessage(36, empty, order));
}

}  // namespace
