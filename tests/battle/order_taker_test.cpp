// Orders and the order-taking part: the order slots, the state stamp, the
// saved and state-message records and their fix-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "battle/Order.h"
#include "battle/OrderKinds.h"
#include "battle/OrderTaker.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/RecordBytes.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kVersion = 52;
constexpr std::int32_t kQuickToVehicle = 4;
constexpr std::int32_t kNormal = 5;
// The kind whose order parameters the id fix-up passes over, even when they name a vehicle.
constexpr std::int32_t kBareKind = 22;

// An order-taker that records what the base calls.
struct RecordingTaker : OrderTaker {
    using OrderTaker::OrderTaker;
    // Notes the kind of the current order at the moment of the call, which shows whether the
    // pending order had already been moved there. With a chain kind set, it also files a new
    // pending order from inside the hook, as a taker that follows one order with another would.
    bool OnOrderStarted() override {
        startedKind = currentOrder.kind;
        if (chainKind != 0) {
            Order next;
            next.kind = chainKind;
            SetPendingOrder(next);
        }
        return startAnswer;
    }
    // Copies the state time during the call, so a stamp made only after the hook would show up as
    // the older time.
    void OnStateChanged(std::int32_t oldState, std::int32_t newState) override {
        changes.push_back({oldState, newState, stateTime});
    }
    // Logs the call as well as setting the flag, so a call that changes nothing can be told from
    // no call at all.
    void SetActive(bool isActive) override {
        active = isActive;
        activations.push_back(isActive);
    }
    struct Change {
        std::int32_t from;
        std::int32_t to;
        std::uint32_t time;
    };
    std::int32_t startedKind = -1;
    // 0 means that the hook files no further order.
    std::int32_t chainKind = 0;
    // What the hook answers; StartPendingOrder hands this on to its caller.
    bool startAnswer = true;
    std::vector<Change> changes;
    std::vector<bool> activations;
};

// An order with a value in each part that the record tests look at: a negative argument, a pause
// that needs its optional field, and a facing of 1.25 that the constructor turns into a fire
// order.
Order MovingOrder() {
    Order order(kNormal, 321, 1.25f);
    order.issuer = 17;
    order.argument = -5;
    order.parameters.userSet = true;
    order.parameters.pause = 4000;
    return order;
}

// The id registries are global, so they are emptied on both sides of each test; otherwise a
// vehicle from one test could be found by an id in another. The fake system and clock are declared
// before the environment, so they exist when it is built and outlive it.
struct OrderTakerTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;

    void SetUp() override { ClearIdRegistries(); }
    void TearDown() override { ClearIdRegistries(); }
};

TEST(OrderKindTable, FindOrderKindMatchesModeAndDestination) {
    struct Case {
        std::int32_t mode;
        bool toVehicle;
        std::int32_t kind;
    };
    // The destination can change the kind for one mode: mode 4 gives 5 without a vehicle and 6
    // with one. Different pairs can also share a kind, as mode 3 with a vehicle gives 5 too.
    for (const Case& c : {Case{4, false, 5}, Case{4, true, 6}, Case{6, true, 2}, Case{3, true, 5}, Case{0, false, 0}}) {
        EXPECT_EQ(FindOrderKind(c.mode, c.toVehicle), c.kind) << c.mode << " " << c.toVehicle;
    }
}

TEST(OrderRecord, EachKindWritesItsPartsOnly) {
    struct Case {
        std::int32_t kind;
        std::size_t bytes;
    };
    Waypoint plain;
    plain.kind = kNormal;
    const std::size_t waypointBytes = WrittenBytes(plain).size();
    // Fixes the size of a waypoint with no optional fields, so that the sum for the normal kind
    // below rests on a known number: 7 + 11 = 18 bytes.
    ASSERT_EQ(waypointBytes, 11u);
    // Three sizes are possible here. Kind 0 writes its kind byte alone, the kinds without a
    // waypoint write 7 bytes with issuer and argument, and the normal kind adds its waypoint.
    for (const Case& c : {Case{0, 1}, Case{16, 7}, Case{21, 7}, Case{23, 7}, Case{kNormal, 7 + waypointBytes}}) {
        Order order;
        order.kind = c.kind;
        order.parameters.kind = c.kind;
        order.issuer = 9;
        order.argument = 1234;
        EXPECT_EQ(WrittenBytes(order).size(), c.bytes) << c.kind;
    }
    // An issuer set on an order of kind 0 is not written, so it is lost on a round trip.
    Order none;
    none.issuer = 9;
    EXPECT_EQ(WrittenBytes(none), std::vector<std::uint8_t>{0});
}

TEST(OrderRecord, ReadsBackWhatItWroteAndRefusesDamage) {
    const Order order = MovingOrder();
    const std::vector<std::uint8_t> bytes = WrittenBytes(order);
    MemoryStream in(64);
    FillExactly(in, bytes);
    Order read;
    ASSERT_TRUE(read.Read(in, kVersion));
    EXPECT_EQ(WrittenBytes(read), bytes);
    EXPECT_EQ(read.issuer, 17);
    EXPECT_EQ(read.argument, -5);
    EXPECT_EQ(read.parameters.destination, 321);
    EXPECT_EQ(read.parameters.fireOrder.type, FireOrder::kFace);

    // Starts with values that differ from the record's 5 and 17. The same object goes through
    // every cut and every bad kind, so a single field stored too early would stay visible.
    Order untouched;
    untouched.kind = 16;
    untouched.issuer = 3;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        MemoryStream shortStream(64);
        FillExactly(shortStream, Prefix(bytes, cut));
        EXPECT_FALSE(untouched.Read(shortStream, kVersion)) << cut;
        EXPECT_EQ(untouched.kind, 16);
        EXPECT_EQ(untouched.issuer, 3);
    }
    // 23 is the last kind, so 24 is the first one out of range, and 0xff would be -1 if the byte
    // were taken as signed. The rest of the record is intact, which leaves the kind as the only
    // reason to refuse.
    for (std::uint8_t kind : {std::uint8_t{24}, std::uint8_t{127}, std::uint8_t{0xff}}) {
        std::vector<std::uint8_t> bad = bytes;
        bad[0] = kind;
        MemoryStream badStream(64);
        FillExactly(badStream, bad);
        EXPECT_FALSE(untouched.Read(badStream, kVersion)) << int(kind);
    }
}

// The given facing becomes the heading of a face fire order, while the waypoint's own facing stays
// at -1. A facing of -1 means none was given, and then the fire order keeps type 0.
TEST(OrderRecord, TheSquadsMoveOrderFacesOnlyWhenGivenAFacing) {
    const Order facing(kNormal, 40, 0.5f);
    EXPECT_EQ(facing.parameters.kind, kNormal);
    EXPECT_TRUE(facing.parameters.destinationIsLocation);
    EXPECT_EQ(facing.parameters.destination, 40);
    EXPECT_FLOAT_EQ(facing.parameters.facing, -1.0f);
    EXPECT_EQ(facing.parameters.fireOrder.type, FireOrder::kFace);
    EXPECT_FLOAT_EQ(facing.parameters.fireOrder.heading, 0.5f);
    const Order none(kNormal, 40, -1.0f);
    EXPECT_EQ(none.parameters.fireOrder.type, 0);
}

TEST_F(OrderTakerTest, APendingOrderStartsOnceAndTheHookSeesItCurrent) {
    RecordingTaker taker(3, 7);
    // With nothing pending the answer is false and the hook must not run, which the untouched -1
    // shows.
    EXPECT_FALSE(taker.StartPendingOrder());
    EXPECT_EQ(taker.startedKind, -1);

    taker.currentOrder.kind = 16;
    Order first;
    first.kind = 17;
    taker.SetPendingOrder(first);
    Order second = MovingOrder();
    taker.SetPendingOrder(second);  // replaces the first: no queue
    taker.chainKind = 18;
    // The order is started although the call returns false: the result is the hook's answer and
    // does not say whether an order was taken over.
    taker.startAnswer = false;
    EXPECT_FALSE(taker.StartPendingOrder());
    EXPECT_EQ(taker.startedKind, kNormal);
    EXPECT_EQ(taker.currentOrder.kind, kNormal);
    EXPECT_EQ(taker.currentOrder.issuer, 17);
    EXPECT_EQ(taker.currentOrder.parameters.destination, 321);
    // The hook's own pending order stays.
    EXPECT_EQ(taker.pendingOrder.kind, 18);
}

TEST_F(OrderTakerTest, SetStateStampsTheTimeBeforeTheHookEvenForTheSameState) {
    environment.SetGameTime(1000);
    RecordingTaker taker(0, 4);
    // The constructor stamps the time too, so a new taker does not seem to have been in its state
    // since time 0.
    EXPECT_EQ(taker.stateTime, 1000u);
    environment.SetGameTime(2500);
    // Setting state 4 again is not skipped: it restarts the time at 2500 and calls the hook with 4
    // as both old and new state.
    taker.SetState(4);
    environment.SetGameTime(3000);
    taker.SetState(9);
    ASSERT_EQ(taker.changes.size(), 2u);
    EXPECT_EQ(taker.changes[0].from, 4);
    EXPECT_EQ(taker.changes[0].to, 4);
    EXPECT_EQ(taker.changes[0].time, 2500u);
    EXPECT_EQ(taker.changes[1].from, 4);
    EXPECT_EQ(taker.changes[1].to, 9);
    EXPECT_EQ(taker.state, 9);
    EXPECT_EQ(taker.stateTime, 3000u);
}

// A vehicle order counts whether it is current or pending, so each slot is tried with the other
// holding none. Kinds 14 and 19 then show that a pending order which moves is not one carried out
// in place, and the reverse.
TEST_F(OrderTakerTest, OrderQueriesReadTheKindTable) {
    RecordingTaker taker;
    EXPECT_FALSE(taker.HasVehicleOrder());
    taker.currentOrder.kind = kQuickToVehicle;
    EXPECT_TRUE(taker.HasVehicleOrder());
    taker.currentOrder.kind = 0;
    taker.pendingOrder.kind = 14;
    EXPECT_TRUE(taker.HasVehicleOrder());
    EXPECT_TRUE(taker.PendingOrderMoves());
    EXPECT_FALSE(taker.PendingInPlaceOrder());
    taker.pendingOrder.kind = 19;
    EXPECT_TRUE(taker.PendingInPlaceOrder());
    EXPECT_FALSE(taker.PendingOrderMoves());
    taker.pendingOrder.kind = 21;  // moves without a waypoint
    EXPECT_TRUE(taker.PendingOrderMoves());
}

TEST_F(OrderTakerTest, TheSavedFormRoundTripsAndEveryCutIsRefused) {
    RecordingTaker taker(5, -300);
    taker.active = true;
    taker.stateTime = 0x01020304;
    taker.currentOrder = MovingOrder();
    taker.pendingOrder.kind = 20;
    taker.pendingOrder.issuer = 2;
    const std::vector<std::uint8_t> bytes = WrittenBytes(taker);
    // The head takes 7 bytes: one for the active flag and number, two for the state and four for
    // the state time. The two orders follow.
    ASSERT_GE(bytes.size(), 7u);
    // The active flag is the top bit, 0x80, over the number 5. The state -300 is 0xfed4 and is
    // written low byte first, as is the time, whose lowest byte is 0x04.
    EXPECT_EQ(bytes[0], 0x85);  // active, then number 5
    EXPECT_EQ(bytes[1], 0xd4);  // -300 as i16
    EXPECT_EQ(bytes[2], 0xfe);
    EXPECT_EQ(bytes[3], 0x04);

    MemoryStream in(64);
    FillExactly(in, bytes);
    RecordingTaker read;
    ASSERT_TRUE(read.Read(in, kVersion));
    // Nothing may be left over, since whatever is saved next would be read from the wrong place.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(WrittenBytes(read), bytes);
    EXPECT_TRUE(read.active);
    EXPECT_EQ(read.number, 5);
    EXPECT_EQ(read.state, -300);
    // Reading files nothing and calls no hook.
    EXPECT_TRUE(read.activations.empty());
    EXPECT_TRUE(read.changes.empty());

    // Late cuts matter most: the head and the current order are then complete and only the pending
    // order is damaged, yet none of the good parts may reach the target.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        MemoryStream shortStream(64);
        FillExactly(shortStream, Prefix(bytes, cut));
        RecordingTaker target(1, 2);
        EXPECT_FALSE(target.Read(shortStream, kVersion)) << cut;
        EXPECT_EQ(target.number, 1);
        EXPECT_EQ(target.state, 2);
        EXPECT_FALSE(target.active);
        EXPECT_EQ(target.currentOrder.kind, 0);
    }
}

// The layout depends on the play mode set in the fake host at the time of the call, so a test must
// choose the mode first.
std::vector<std::uint8_t> NetStateBytes(const OrderTaker& taker) {
    MemoryStream stream(64);
    taker.WriteNetState(stream);
    stream.CutAndRewind();
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

TEST_F(OrderTakerTest, TheStateMessageCarriesStateAndOrderOnlyInNetworkPlay) {
    RecordingTaker taker(0, 12);
    taker.active = true;
    taker.currentOrder = MovingOrder();

    // Outside network play: the active byte alone, and only an active
    // object is filed again.
    host.playMode = PhasePlayMode::kHotSeat;
    EXPECT_EQ(NetStateBytes(taker), std::vector<std::uint8_t>{1});
    // Reading fills a separate value and applying it is a second step, so a failed read never
    // touches a taker. Here an inactive byte makes no SetActive call at all, and state 3 survives
    // because the message carries none.
    for (std::uint8_t activeByte : {std::uint8_t{0}, std::uint8_t{1}}) {
        MemoryStream in(8);
        FillExactly(in, {activeByte});
        OrderTaker::NetState state;
        ASSERT_TRUE(OrderTaker::ReadNetState(in, state));
        RecordingTaker target(0, 3);
        target.ApplyNetState(state);
        EXPECT_EQ(target.active, activeByte != 0);
        EXPECT_EQ(target.activations, activeByte != 0 ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(target.state, 3);
    }

    // Network play: the state as a signed byte and the current order; read
    // back the state is stored without the hook and SetActive always runs.
    host.playMode = PhasePlayMode::kNetwork;
    taker.active = false;
    // One signed byte holds the state here, so -2 travels as 0xfe; the saved form uses two bytes
    // and can hold values such as -300.
    taker.state = -2;
    const std::vector<std::uint8_t> bytes = NetStateBytes(taker);
    std::vector<std::uint8_t> expected{0, 0xfe};
    const std::vector<std::uint8_t> order = WrittenBytes(taker.currentOrder);
    expected.insert(expected.end(), order.begin(), order.end());
    EXPECT_EQ(bytes, expected);

    MemoryStream in(64);
    FillExactly(in, bytes);
    OrderTaker::NetState state;
    ASSERT_TRUE(OrderTaker::ReadNetState(in, state));
    RecordingTaker target(0, 3);
    // Starts active so that the message has something to switch off; outside network play an
    // inactive byte would make no call.
    target.active = true;
    target.ApplyNetState(state);
    EXPECT_FALSE(target.active);
    EXPECT_EQ(target.activations, std::vector<bool>{false});
    EXPECT_EQ(target.state, -2);
    EXPECT_TRUE(target.changes.empty());
    EXPECT_EQ(WrittenBytes(target.currentOrder), order);

    // The mode is still network play, so the lone active byte, a whole message in the hot seat, is
    // now a cut one and must be refused. The 77 shows that the caller's value is not partly
    // filled.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        MemoryStream shortStream(64);
        FillExactly(shortStream, Prefix(bytes, cut));
        OrderTaker::NetState refused;
        refused.state = 77;
        EXPECT_FALSE(OrderTaker::ReadNetState(shortStream, refused)) << cut;
        EXPECT_EQ(refused.state, 77);
    }
}

TEST_F(OrderTakerTest, TheFixUpResolvesBothOrdersButSkipsTheBareKind) {
    Vehicle vehicle;
    RecordingTaker taker;
    taker.currentOrder.kind = kQuickToVehicle;
    taker.currentOrder.parameters.kind = kQuickToVehicle;
    // Marks the destination as a vehicle without giving one; the next line then puts in a bare id,
    // the state an order is in before its ids are resolved.
    taker.currentOrder.parameters.SetVehicleDestination(nullptr, 0);
    taker.currentOrder.parameters.destination = vehicle.Id();
    taker.pendingOrder.kind = kQuickToVehicle;
    taker.pendingOrder.parameters.kind = kQuickToVehicle;
    taker.pendingOrder.parameters.SetVehicleDestination(nullptr, 0);
    taker.pendingOrder.parameters.destination = vehicle.Id() + 100;  // gone
    taker.ResolveIds();
    EXPECT_EQ(taker.currentOrder.parameters.vehicle, &vehicle);
    // The id that finds no vehicle turns the destination into location 1, so the order no longer
    // refers to a vehicle that is gone.
    EXPECT_TRUE(taker.pendingOrder.parameters.destinationIsLocation);
    EXPECT_EQ(taker.pendingOrder.parameters.destination, 1);

    // The same missing id under the bare kind must stay as it was. Had the fix-up looked at it,
    // the destination would have become a location, as in the pending order above.
    RecordingTaker bare;
    bare.currentOrder.kind = kBareKind;
    bare.currentOrder.parameters.kind = kQuickToVehicle;
    bare.currentOrder.parameters.SetVehicleDestination(nullptr, 0);
    bare.currentOrder.parameters.destination = vehicle.Id() + 100;
    bare.ResolveIds();
    EXPECT_FALSE(bare.currentOrder.parameters.destinationIsLocation);
}

}  // namespace
