// The type rows that vehicle, battery and aircraft nodes name, and the
// look-up of per-slot entries by their two keys.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "combat/AircraftTypes.h"
#include "combat/BatteryTypes.h"
#include "unit/EntryByPair.h"
#include "unit/ForceNode.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Makes a lone node with its kind and type set and the rest at defaults. The type is a table row
// and is not checked, so tests can pass rows that do not exist.
std::unique_ptr<ForceNode> Node(std::int32_t kind, std::int32_t type) {
    auto node = std::make_unique<ForceNode>();
    node->kind = kind;
    node->type = type;
    return node;
}

TEST(ForceNodePayloadsTest, EachPayloadAnswersOnlyForItsKind) {
    const auto vehicleNode = Node(ForceNodeKind::kVehicle, 3);
    const auto batteryNode = Node(ForceNodeKind::kBattery, 2);
    const auto aircraftNode = Node(ForceNodeKind::kAircraft, 4);
    // Type 3 is also a valid vehicle row, so the null results for the team show that the kind
    // decides, not the type.
    const auto teamNode = Node(ForceNodeKind::kTeam, 3);
    const ForceNode& vehicle = *vehicleNode;
    const ForceNode& battery = *batteryNode;
    const ForceNode& aircraft = *aircraftNode;
    const ForceNode& team = *teamNode;
    // Addresses are compared, so the payload must be the table's own row and not an equal copy.
    EXPECT_EQ(vehicle.VehiclePayload(), &kVehicleTypes[3]);
    EXPECT_EQ(battery.SupportPayload9(), &kBatteryTypes[2]);
    EXPECT_EQ(aircraft.SupportPayload10(), &kAircraftTypes[4]);
    EXPECT_EQ(team.VehiclePayload(), nullptr);
    EXPECT_EQ(team.SupportPayload9(), nullptr);
    EXPECT_EQ(team.SupportPayload10(), nullptr);
    EXPECT_EQ(vehicle.SupportPayload9(), nullptr);
    EXPECT_EQ(battery.SupportPayload10(), nullptr);
    EXPECT_EQ(aircraft.VehiclePayload(), nullptr);
}

TEST(ForceNodePayloadsTest, ATypeOutsideItsTableHasNoPayload) {
    // The count is the first row past the end, so an upper check that is off by one would show
    // here; -1 tests the lower end.
    EXPECT_EQ(Node(ForceNodeKind::kVehicle, kVehicleTypeCount)->VehiclePayload(), nullptr);
    EXPECT_EQ(Node(ForceNodeKind::kVehicle, -1)->VehiclePayload(), nullptr);
    EXPECT_EQ(Node(ForceNodeKind::kBattery, kBatteryTypeCount)->SupportPayload9(), nullptr);
    EXPECT_EQ(Node(ForceNodeKind::kAircraft, 1000)->SupportPayload10(), nullptr);
}

// An entry type made up for the test. `value` plays no part in the search; it tells apart two
// entries with equal keys.
struct SlotEntry {
    std::int32_t keyA;
    std::int32_t keyB;
    int value;
};

TEST(EntryByPairTest, TheFirstEntryWithBothKeysOrNone) {
    // The pair (2, 3) occurs twice, with 20 before 40. (2, 4) shares only its first key, and (3,
    // 2) holds the same keys swapped.
    std::array<SlotEntry, 5> table = {{{1, 0, 10}, {2, 3, 20}, {2, 4, 30}, {2, 3, 40}, {3, 2, 50}}};
    const SlotEntry* found = FindEntryByPair(std::span<SlotEntry>(table), 2, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 20);
    // The order of the keys matters: (3, 2) must pass over both (2, 3) entries and reach the last
    // one.
    EXPECT_EQ(FindEntryByPair(std::span<SlotEntry>(table), 3, 2)->value, 50);
    EXPECT_EQ(FindEntryByPair(std::span<SlotEntry>(table), 3, 3), nullptr) << "both keys must match";
    // The view holds only {1, 0, 10}. A match lies right behind it in memory, so a search that
    // overran the count would find 20.
    EXPECT_EQ(FindEntryByPair(std::span<SlotEntry>(table).first(1), 2, 3), nullptr) << "only the counted entries";
    // The pair (1, 0) is in the table, but an empty view has nothing to read and gives null.
    EXPECT_EQ(FindEntryByPair(std::span<SlotEntry>(), 1, 0), nullptr);
}

}  // namespace
