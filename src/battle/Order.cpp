/*
 * Builds, stores and loads an order, with the kind's table row deciding whether a waypoint
 * follows. A loaded order needs ResolveIds before its waypoint's objects can be used.
 */
#include "battle/Order.h"

#include "battle/OrderKinds.h"
#include "platform/Stream.h"

namespace {
// The orders without parameters that the fix-up leaves alone.
constexpr std::int32_t kBareOrderKind = 22;
}  // namespace

Order::Order(std::int32_t orderKind, std::int32_t locationIndex, float facing) : kind(orderKind) {
    parameters.kind = orderKind;
    parameters.SetLocationDestination(locationIndex);
    parameters.facing = -1.0f;
    parameters.fireOrder.type = 0;
    // Compared exactly because -1 marks no facing; a heading of 0 is a real one and sets the fire
    // order.
    if (facing != -1.0f) {
        parameters.fireOrder.type = FireOrder::kFace;
        parameters.fireOrder.heading = facing;
    }
}

void Order::Write(Stream& stream) const {
    stream.WriteI8(static_cast<std::int8_t>(kind));
    if (kind == 0) return;
    stream.WriteI16(static_cast<std::int16_t>(issuer));
    stream.WriteI32(argument);
    if (IsOrderKind(kind) && GetOrderKindRow(kind).hasWaypoint) parameters.Write(stream);
}

bool Order::Read(Stream& stream, std::int32_t version) {
    std::int8_t kindByte = 0;
    // The kind is checked before GetOrderKindRow indexes with it; bytes from 128 up read as
    // negative and are refused.
    if (!stream.ReadI8(kindByte) || !IsOrderKind(kindByte)) return false;
    Order read;
    read.kind = kindByte;
    if (read.kind != 0) {
        std::int16_t issuerId = 0;
        if (!stream.ReadI16(issuerId) || !stream.ReadI32(read.argument)) return false;
        read.issuer = issuerId;
        if (GetOrderKindRow(read.kind).hasWaypoint && !read.parameters.Read(stream, version)) return false;
    }
    *this = read;
    return true;
}

void Order::ResolveIds() {
    // Other kinds pass even if their row has no waypoint, such as 16; after Read their parameters
    // hold defaults.
    if (kind == 0 || kind == kBareOrderKind) return;
    parameters.ResolveIds();
}
