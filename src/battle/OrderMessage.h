#pragma once
// The player orders that a joining machine forwards to the host (message
// kinds 14 to 35 and 41): their payloads read into one record, and the checks
// the host makes before it carries an order out.
//
// The peer is another player's program, so an order is refused unless its
// payload holds every field of its kind, its first object belongs to the
// sender's own side, every further object it names exists, and its values
// lie in their ranges (indices, kinds, counts, finite points, and once a map
// is attached points on the map). What can be
// checked depends on the objects the battle holds; see CheckOrderMessage.
#include <cstdint>

#include "battle/BattleObjectIndex.h"

class MemoryStream;
class Stream;

// Kinds of order messages.
constexpr int kFirstOrderMessage = 14;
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

// A fire order in its stream form.
struct FireOrderFields {
    bool flag = false;
    std::uint8_t type = 0;        // 0 to 127
    float direction = 0.0f;       // types 2, 7, 9
    std::int16_t targetId = 0;    // types 3 (unit) and 4 (vehicle)
    std::int32_t value = 0;       // type 3
    std::int32_t location = 0;    // types 5 and 8
    float arc[4] = {};            // type 6
    std::int16_t count = 0;       // types 7 and 9
};

// A waypoint in its stream form.
struct WaypointFields {
    bool userSet = false;
    bool hasExplicitPoint = false;
    bool hide = false;
    bool deploy = false;
    bool destinationIsLocation = false;
    bool evasion = false;
    std::int8_t kind = 0;
    std::int32_t destination = 0;  // location index, or vehicle id
    std::int32_t pause = 0;
    float explicitX = 0.0f;
    float explicitY = 0.0f;
    FireOrderFields fireOrder;
    float facing = -1.0f;
};

// The fixed head of a support request (the target record follows it).
struct SupportRequestHead {
    std::uint8_t tubes = 0;
    std::uint8_t kind = 0;
    std::uint16_t length = 0;
    std::uint8_t targetClass = 0;
    std::uint8_t delayMinutes = 0;
    std::int32_t spotterUnitId = 0;
};

struct OrderMessage {
    int kind = 0;
    std::int16_t objectId = 0;      // the ordered object
    std::int16_t otherIds[4] = {};  // further ids in payload order
    int otherIdCount = 0;
    bool hasWaypointIndex = false;
    std::int16_t waypointIndex = -1;  // -1 none
    std::uint8_t flags[2] = {};
    float values[4] = {};  // a point (x, y, z) or a cover arc
    std::uint8_t orderKind = 0;      // kind 15
    std::int16_t ammoType = 0;       // kind 32
    std::int16_t rounds = 0;         // kind 32
    std::uint32_t fireValue = 0;     // kind 41
    WaypointFields waypoint;         // kind 14
    SupportRequestHead support;      // kind 35
};

// Reads the payload of an order message of the kind. False when the kind is
// no order kind or the payload ends before the kind's last field (what was
// read is then meaningless).
bool ReadOrderMessage(int kind, Stream& payload, OrderMessage& order);

enum class OrderCheck {
    kAccepted,
    kUnknownObject,     // the ordered object does not exist
    kNotSendersSide,    // it belongs to the receiver's own side
    kUnknownTarget,     // a further object does not exist
    kBadWaypointIndex,  // below -1 or beyond the unit's waypoint list
    kBadValue,          // a kind, count, index or point out of its range
};

// Checks an order read by ReadOrderMessage against the battle's objects, for
// a message that came from the machine playing senderSide.
OrderCheck CheckOrderMessage(const OrderMessage& order, const BattleObjectIndex& objects, int senderSide);
