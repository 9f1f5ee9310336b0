// The waypoint record and a unit's route operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/OrderKinds.h"
#include "battle/Waypoint.h"
#include "platform/MemoryStream.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/RecordingSender.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// Checks the waypoint's binary record by turning waypoints into bytes and back, then drives a
// unit's route through a real Team. The helpers build waypoints and serialise them, so whole
// records can be compared byte for byte instead of field by field. The route tests share a fixture
// in which the team is the host's selected unit, so `host.selectedWaypoint` is an index into its
// route. When `host.forwardsOrders` is set, the same operations are also judged by the messages
// caught in the recording sender.
constexpr std::int32_t kVersion = 52;
// Kinds by movement mode: fast (6) to a location and to a vehicle, quick
// (5), assault (7).
constexpr std::int32_t kFast = 1;
constexpr std::int32_t kFastToVehicle = 2;
constexpr std::int32_t kQuick = 3;
constexpr std::int32_t kAssault = 10;

// The defaults give a quick waypoint marked as user-set. Passing false for `userSet` makes one
// that `DeleteLastWaypoint(false)` refuses to remove.
Waypoint ToLocation(std::int32_t location, std::int32_t kind = kQuick, bool userSet = true) {
    Waypoint w;
    w.kind = kind;
    w.userSet = userSet;
    w.SetLocationDestination(location);
    return w;
}

// The vector is sized from the stream before the seek. The seek is needed because writing leaves
// the position at the end, where nothing is left to read.
std::vector<std::uint8_t> Bytes(const Waypoint& w) {
    MemoryStream stream(64);
    w.Write(stream);
    std::vector<std::uint8_t> bytes(stream.Size());
    stream.Seek(0, 0);
    stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// The guard covers an empty vector, whose `data()` may be null; the cut of 0 bytes below arrives
// here. Cutting the stream makes `Remaining()` count just these bytes, which the callers rely on.
void Fill(MemoryStream& stream, const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.CutAndRewind();
}

// Sets toggles, pause, explicit point, facing and an arc fire order, so the record carries far
// more than a plain waypoint's. The fractions used are exact in binary, so they survive the trip
// as floats unchanged.
Waypoint Full() {
    Waypoint w = ToLocation(77, 13);
    w.evasion = true;
    w.hide = true;
    w.deploy = true;
    w.pause = 15000;
    w.hasExplicitPoint = true;
    w.explicitX = 12.5f;
    w.explicitY = -3.25f;
    w.facing = 1.5f;
    w.fireOrder.type = FireOrder::kCoverArc;
    w.fireOrder.arc = {1.0f, 0.5f, 100.0f, 200.0f};
    return w;
}

}  // namespace

TEST(WaypointRecord, ReadsBackWhatItWrote) {
    const std::vector<std::uint8_t> bytes = Bytes(Full());
    MemoryStream stream(256);
    Fill(stream, bytes);
    Waypoint read;
    ASSERT_TRUE(read.Read(stream, kVersion));
    EXPECT_EQ(stream.Remaining(), 0u);
    // Writing the copy again covers every field the record holds. The single checks after it catch
    // a field that `Write` itself leaves out, since both byte strings would then still agree.
    EXPECT_EQ(Bytes(read), bytes);
    EXPECT_EQ(read.pause, 15000);
    EXPECT_TRUE(read.evasion);
    EXPECT_FLOAT_EQ(read.explicitY, -3.25f);
}

TEST(WaypointRecord, PlainWaypointTakesElevenBytesAndOldFilesHaveNoFacing) {
    Waypoint plain = ToLocation(5);
    EXPECT_EQ(Bytes(plain).size(), 11u);
    EXPECT_EQ(Bytes(plain)[0], 0x88);  // user-set, to a location

    std::vector<std::uint8_t> old = Bytes(plain);
    // The full record is 11 bytes, and the 4 dropped from its end are the facing.
    old.resize(7);  // bits, kind, destination, fire order: no facing
    MemoryStream stream(256);
    Fill(stream, old);
    Waypoint read;
    // A value other than -1 beforehand shows that `Read` sets the facing itself when the record
    // has none.
    read.facing = 2.0f;
    ASSERT_TRUE(read.Read(stream, 3));
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_EQ(read.facing, -1.0f);
}

TEST(WaypointRecord, DamagedRecordsAreRefusedAndChangeNothing) {
    const std::vector<std::uint8_t> bytes = Bytes(Full());
    // Tries every proper prefix, from no bytes up to one byte short of the whole, so a missing
    // length check at any field shows up.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        MemoryStream stream(256);
    Fill(stream, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
        // The target starts with known contents, and its bytes must still equal a fresh copy's
        // after the refusal. `Read` therefore may not store fields as it goes and then fail.
        Waypoint read = ToLocation(3, kFast);
        EXPECT_FALSE(read.Read(stream, kVersion)) << cut;
        EXPECT_EQ(Bytes(read), Bytes(ToLocation(3, kFast))) << cut;
    }
    // Byte 1 of the record holds the kind as a signed byte, so -1 goes in as 0xff. The rest of the
    // record is intact, which leaves the kind as the one reason to refuse.
    for (const std::int8_t kind : {std::int8_t{24}, std::int8_t{-1}, std::int8_t{127}}) {
        std::vector<std::uint8_t> bad = bytes;
        bad[1] = static_cast<std::uint8_t>(kind);
        MemoryStream stream(256);
    Fill(stream, bad);
        Waypoint read;
        EXPECT_FALSE(read.Read(stream, kVersion)) << int(kind);
        EXPECT_EQ(read.kind, 0);
    }
}

struct RouteTest : BattleTest {
    Team team;
    RecordingSender sender;
    void SetUp() override {
        // The base fixture goes first because the lines after it use the battle and host it
        // provides.
        BattleTest::SetUp();
        battle->SetMessageSender(&sender);
        host.selectedUnit = &team;
        // A team without men ignores a stop.
        team.members.push_back(AddActiveSoldier(0, {5.0f, 5.0f, 0.0f}));
    }
    // Gives the destinations in route order, so one comparison checks both the length and the
    // order of the route.
    std::vector<std::int32_t> Destinations() const {
        std::vector<std::int32_t> out;
        for (const Waypoint& w : team.waypoints) out.push_back(w.destination);
        return out;
    }
};

TEST_F(RouteTest, AppendingToTheLastDestinationKeepsOrReplacesIt) {
    team.AppendWaypoint(ToLocation(10, kQuick));
    // Only the waypoint in progress: the same destination is dropped whatever its kind.
    team.AppendWaypoint(ToLocation(10, kFast));
    ASSERT_EQ(team.WaypointCount(), 1);
    EXPECT_EQ(team.waypoints[0].kind, kQuick);

    // With a second waypoint the rule differs: an equal one is dropped, while one of another kind
    // replaces the last in place, so the route stays {10, 20}.
    team.AppendWaypoint(ToLocation(20, kQuick));
    team.AppendWaypoint(ToLocation(20, kQuick));
    EXPECT_EQ(Destinations(), (std::vector<std::int32_t>{10, 20}));
    team.AppendWaypoint(ToLocation(20, kFast));
    EXPECT_EQ(Destinations(), (std::vector<std::int32_t>{10, 20}));
    EXPECT_EQ(team.waypoints[1].kind, kFast);
}

TEST_F(RouteTest, HideAndDeployCarryForwardAndFacingOrdersDrop) {
    Waypoint first = ToLocation(1);
    first.hide = true;
    team.AppendWaypoint(first);
    // Set after the first append, so it is the second append that has to clear the facing order.
    team.fireOrder.type = FireOrder::kFace;
    Waypoint next = ToLocation(2);
    next.deploy = true;  // the last waypoint's toggles win
    team.AppendWaypoint(next);
    ASSERT_EQ(team.WaypointCount(), 2);
    EXPECT_TRUE(team.waypoints[1].hide);
    // The toggles are copied whole from the previous waypoint: `hide` turns on and the new
    // waypoint's own `deploy` is lost.
    EXPECT_FALSE(team.waypoints[1].deploy);
    EXPECT_EQ(team.fireOrder.type, FireOrder::kNone);
}

TEST_F(RouteTest, DeletingTheLastWaypoint) {
    team.AppendWaypoint(ToLocation(1));
    team.AppendWaypoint(ToLocation(2, kQuick, false));
    EXPECT_FALSE(team.DeleteLastWaypoint(false));  // not the player's
    EXPECT_EQ(team.WaypointCount(), 2);
    EXPECT_TRUE(team.DeleteLastWaypoint(true));
    EXPECT_EQ(team.WaypointCount(), 1);

    // The only waypoint, in progress while the world runs: the unit stops.
    battle->SetWorldMode(2);
    // A pause still running serves as the mark of a stop: it falls to 0 when the unit is stopped.
    team.pause = 5000;
    // The answer is false although the waypoint is gone, so false does not by itself mean a
    // refusal; the count tells the two apart.
    EXPECT_FALSE(team.DeleteLastWaypoint(false));
    EXPECT_EQ(team.WaypointCount(), 0);
    EXPECT_EQ(team.pause, 0);
    EXPECT_FALSE(team.DeleteLastWaypoint(true));
}

TEST_F(RouteTest, SelectionFollowsDeletedWaypoints) {
    for (std::int32_t i = 1; i <= 4; ++i) team.AppendWaypoint(ToLocation(i));
    host.selectedWaypoint = 3;
    // The route {1, 2, 3, 4} becomes {1, 3, 4}. The selection moves from 3 to 2 and so stays on
    // destination 4.
    team.DeleteWaypoint(1);
    EXPECT_EQ(host.selectedWaypoint, 2);
    // This removes the selected waypoint itself, which clears the selection to -1. Index 7 after
    // it lies beyond the list and changes nothing.
    team.DeleteWaypoint(2);
    EXPECT_EQ(host.selectedWaypoint, -1);
    team.DeleteWaypoint(7);
    EXPECT_EQ(Destinations(), (std::vector<std::int32_t>{1, 3}));
    host.selectedWaypoint = 1;
    team.ClearWaypoints();
    EXPECT_EQ(host.selectedWaypoint, -1);
}

TEST_F(RouteTest, ChangingTheKindOfTheWaypointInProgress) {
    // `selected` is an index into the two-waypoint route, with -1 for none and 2 just past its
    // end. The expected values are the kinds of both waypoints afterwards.
    struct Case {
        const char* what;
        std::int32_t from;
        std::int32_t to;
        std::int32_t selected;
        std::int32_t expectFirst;
        std::int32_t expectSecond;
        bool stopped;  // a restart stops the unit on the way (its pause ends)
    };
    const Case cases[] = {
        {"quick to assault restarts the route", kQuick, kAssault, 0, kAssault, kQuick, true},
        {"quick to fast replaces the kind", kQuick, kFast, 0, kFast, kQuick, false},
        {"assault to quick restarts it too", kAssault, kQuick, 0, kQuick, kQuick, true},
        {"a later waypoint only changes", kQuick, kAssault, 1, kQuick, kAssault, false},
        {"no selected waypoint changes nothing", kQuick, kFast, -1, kQuick, kQuick, false},
        {"a selection beyond the list changes nothing", kQuick, kFast, 2, kQuick, kQuick, false},
    };
    for (const Case& c : cases) {
        team.ClearWaypoints();
        team.AppendWaypoint(ToLocation(1, c.from));
        team.AppendWaypoint(ToLocation(2, kQuick));
        // Has to follow `ClearWaypoints`, which resets the selection to -1.
        host.selectedWaypoint = c.selected;
        team.pause = 3000;
        team.SetWaypointKind(c.to);
        EXPECT_EQ(team.pause, c.stopped ? 0 : 3000) << c.what;
        // The same two destinations are expected in every case, because a restart must put the
        // whole route back in its order.
        ASSERT_EQ(Destinations(), (std::vector<std::int32_t>{1, 2})) << c.what;
        EXPECT_EQ(team.waypoints[0].kind, c.expectFirst) << c.what;
        EXPECT_EQ(team.waypoints[1].kind, c.expectSecond) << c.what;
    }
}

TEST_F(RouteTest, KindsTakeTheFormOfTheDestination) {
    Vehicle vehicle;
    Waypoint toVehicle;
    toVehicle.kind = kFastToVehicle;
    toVehicle.SetVehicleDestination(&vehicle, vehicle.Id());
    team.AppendWaypoint(ToLocation(1));
    team.AppendWaypoint(toVehicle);
    host.selectedWaypoint = 1;
    team.SetWaypointKind(kQuick);  // a location kind on a vehicle waypoint
    // Kind 3 was asked for, but the destination is a vehicle, so its counterpart 4 is stored.
    EXPECT_EQ(team.waypoints[1].kind, 4);
    team.SetWaypointKind(9);  // contact: no form toward a vehicle
    EXPECT_EQ(team.waypoints[1].kind, 4);
    host.selectedWaypoint = 0;
    // The reverse direction: kind 2 on a location waypoint becomes 1.
    team.SetWaypointKind(kFastToVehicle);
    EXPECT_EQ(team.waypoints[0].kind, kFast);
    EXPECT_FALSE(team.RouteEndsAtLocation());
}

TEST_F(RouteTest, ForwardedOperationsSendTheirMessages) {
    host.forwardsOrders = true;
    const Waypoint first = ToLocation(9, kQuick);
    team.AppendWaypoint(first);
    host.selectedWaypoint = 0;
    team.SetWaypointKind(kQuick);  // its own kind: nothing sent
    team.SetWaypointKind(kFast);
    // Not user-set, so the next deletion is refused and the one after it, passed true, succeeds.
    team.AppendWaypoint(ToLocation(4, kQuick, false));
    EXPECT_FALSE(team.DeleteLastWaypoint(false));  // refused: nothing sent
    EXPECT_TRUE(team.DeleteLastWaypoint(true));

    const auto id = static_cast<std::uint16_t>(team.Id());
    const std::uint8_t lo = id & 0xff;
    const std::uint8_t hi = id >> 8;
    // Two appends, one kind change and one deletion; the unchanged kind and the refused deletion
    // add nothing.
    ASSERT_EQ(sender.messages.size(), 4u);
    // An append message is the unit's id, low byte first, followed by the same record that `Write`
    // produces.
    std::vector<std::uint8_t> append{lo, hi};
    const std::vector<std::uint8_t> record = Bytes(first);
    append.insert(append.end(), record.begin(), record.end());
    EXPECT_EQ(sender.messages[0].kind, 14);
    EXPECT_EQ(sender.messages[0].bytes, append);
    EXPECT_EQ(sender.messages[1].kind, 15);
    EXPECT_EQ(sender.messages[1].bytes, (std::vector<std::uint8_t>{lo, hi, 0, 0, kFast}));
    EXPECT_EQ(sender.messages[2].kind, 14);
    EXPECT_EQ(sender.messages[3].kind, 16);
    EXPECT_EQ(sender.messages[3].bytes, (std::vector<std::uint8_t>{lo, hi}));
}

TEST_F(RouteTest, VehicleDestinationsResolveOrFallBack) {
    Waypoint w;
    w.kind = kFastToVehicle;
    {
        // The vehicle lives only to the end of this block, so the second read below meets an id
        // that no longer belongs to one.
        Vehicle vehicle;
        w.SetVehicleDestination(&vehicle, vehicle.Id());
        MemoryStream stream(256);
    Fill(stream, Bytes(w));
        Waypoint read;
        ASSERT_TRUE(read.Read(stream, kVersion));
        // The vehicle pointer is checked only after this call, which looks up the id the record
        // carried.
        read.ResolveIds();
        EXPECT_EQ(read.vehicle, &vehicle);
        EXPECT_FALSE(read.destinationIsLocation);
    }
    MemoryStream stream(256);
    Fill(stream, Bytes(w));
    Waypoint read;
    ASSERT_TRUE(read.Read(stream, kVersion));
    read.ResolveIds();
    // With the vehicle gone, the waypoint turns into one to location 1 instead of keeping an
    // unresolved id.
    EXPECT_TRUE(read.destinationIsLocation);
    EXPECT_EQ(read.destination, 1);
}

TEST_F(RouteTest, ARestartedRouteSendsOnlyTheKindChange) {
    // The host restarts the route itself on message 15: the waypoints set
    // back are never sent as appended ones.
    team.AppendWaypoint(ToLocation(1, kQuick));
    team.AppendWaypoint(ToLocation(2, kQuick));
    // Turned on only after both appends, so their messages do not enter the count.
    host.forwardsOrders = true;
    host.selectedWaypoint = 0;
    team.SetWaypointKind(kAssault);
    ASSERT_EQ(sender.messages.size(), 1u);
    EXPECT_EQ(sender.messages[0].kind, 15);
    // The local route is restarted as well, with both waypoints back in place and the new kind on
    // the first.
    EXPECT_EQ(Destinations(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(team.waypoints[0].kind, kAssault);
}
