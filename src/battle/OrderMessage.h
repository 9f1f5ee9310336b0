#pragma once
// The player orders that a joining machine forwards to the host (message
// kinds 14 to 35 and 41): the sending side's helpers that the order methods
// use, and the answers of the host's checks. The host reads and checks each
// order where its objects are known (battle/BattleOrderHandlers.cpp, which
// states the rules it holds a hostile peer to).
#include <cstdint>

class MemoryStream;
class Stream;

// Kinds of order messages.
constexpr int kFirstOrderMessage = 14;
constexpr int kAppendWaypointMessage = 14;
constexpr int kSetWaypointKindMessage = 15;
constexpr int kDeleteLastWaypointMessage = 16;
constexpr int kTargetLocationMessage = 17;
constexpr int kTargetUnitMessage = 18;
constexpr int kTargetVehicleMessage = 19;
constexpr int kIedAnyTargetMessage = 20;
constexpr int kCoverArcMessage = 21;
constexpr int kCancelFireMessage = 22;
constexpr int kFaceMessage = 23;
constexpr int kToggleDeployMessage = 24;
constexpr int kCyclePauseMessage = 25;
constexpr int kToggleHideMessage = 26;
constexpr int kUnloadVehicleMessage = 27;
constexpr int kBoardVehicleMessage = 28;
constexpr int kToggleHatchesMessage = 29;
constexpr int kCountedFireMessage = 30;
constexpr int kTakeWeaponMessage = 31;
constexpr int kTakeAmmoMessage = 32;
constexpr int kRecombineSquadMessage = 33;
constexpr int kSplitSquadMessage = 34;
constexpr int kSupportRequestMessage = 35;
constexpr int kLastOrderMessage = 35;
constexpr int kDirectedFireMessage = 41;
bool IsOrderMessageKind(int kind);

// ---- the sending side ----
// Whether order methods send their order to the host before they act (this
// machine joined a network battle whose world runs; never without a host).
bool ForwardsOrdersToHost();
// The interface's selected waypoint (-1 none, and without a host).
std::int32_t SelectedWaypointIndex();
// An object id as order messages carry it: 16 bits, -1 written as 0.
void WriteOrderId(Stream& stream, std::int32_t id);
// Sends the payload as the order message of the kind through the battle's
// message sender (nothing without a battle or a sender).
void ForwardOrder(int kind, MemoryStream& payload, bool immediate = true);

// Makes index the selected waypoint for its lifetime and puts the earlier
// one back: the host carries out a joiner's order on the waypoint the
// joiner had selected.
class SelectedWaypointScope {
public:
    explicit SelectedWaypointScope(std::int32_t index);
    ~SelectedWaypointScope();
    SelectedWaypointScope(const SelectedWaypointScope&) = delete;
    SelectedWaypointScope& operator=(const SelectedWaypointScope&) = delete;

private:
    std::int32_t saved_;
};

enum class OrderCheck {
    kAccepted,
    kUnknownObject,     // the ordered object does not exist
    kNotSendersSide,    // it belongs to the receiver's own side
    kUnknownTarget,     // a further object does not exist
    kBadWaypointIndex,  // below -1 or beyond the unit's waypoint list
    kBadValue,          // cut short, or a kind, count, index or point out of its range
    kNotNow,            // not the network host, or its world does not run
};
