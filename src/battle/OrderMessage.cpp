#include "battle/OrderMessage.h"

#include <cmath>

#include "app/MessageFraming.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "map/BattleMap.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

bool IsOrderMessageKind(int kind) {
    return (kind >= kFirstOrderMessage && kind <= kLastOrderMessage) || kind == kDirectedFireMessage;
}

bool ForwardsOrdersToHost() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && gBattle != nullptr && host->ForwardsOrdersToHost();
}

std::int32_t SelectedWaypointIndex() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->SelectedWaypointIndex() : -1;
}

void WriteOrderId(Stream& stream, std::int32_t id) {
    stream.WriteU16(static_cast<std::uint16_t>(id == -1 ? 0 : id));
}

void ForwardOrder(int kind, MemoryStream& payload, bool immediate) {
    if (gBattle == nullptr || gBattle->Sender() == nullptr) return;
    gBattle->Sender()->SendMessage(kind, &payload, immediate);
}

SelectedWaypointScope::SelectedWaypointScope(std::int32_t index) : saved_(SelectedWaypointIndex()) {
    if (BattleHost* host = GetBattleHost()) host->SetSelectedWaypointIndex(index);
}

SelectedWaypointScope::~SelectedWaypointScope() {
    if (BattleHost* host = GetBattleHost()) host->SetSelectedWaypointIndex(saved_);
}

namespace {

// Rows of the order-kind table (order kinds 0 to 23).
constexpr int kOrderKindRows = 24;

// Reads the fields in order; ok turns false at the first one missing.
struct FieldReader {
    Stream& stream;
    bool ok = true;

    std::int16_t I16() {
        std::int16_t v = 0;
        ok = ok && stream.ReadI16(v);
        return v;
    }
    std::int32_t I32() {
        std::int32_t v = 0;
        ok = ok && stream.ReadI32(v);
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        ok = ok && stream.ReadU32(v);
        return v;
    }
    std::uint16_t U16() {
        std::uint16_t v = 0;
        ok = ok && stream.ReadU16(v);
        return v;
    }
    std::uint8_t U8() {
        std::uint8_t v = 0;
        ok = ok && stream.ReadU8(v);
        return v;
    }
    float F32() {
        float v = 0.0f;
        ok = ok && stream.ReadFloat(v);
        return v;
    }
};

void ReadFireOrder(FieldReader& in, FireOrderFields& fire) {
    const std::uint8_t head = in.U8();
    fire.flag = (head & 0x80u) != 0;
    fire.type = head & 0x7Fu;
    switch (fire.type) {
        case 2: fire.direction = in.F32(); break;
        case 3:
            fire.targetId = in.I16();
            fire.value = in.I32();
            break;
        case 4: fire.targetId = in.I16(); break;
        case 5:
        case 8: fire.location = in.I32(); break;
        case 6:
            for (float& v : fire.arc) v = in.F32();
            break;
        case 7:
        case 9:
            fire.count = in.I16();
            fire.direction = in.F32();
            break;
        default: break;
    }
}

void ReadWaypoint(FieldReader& in, WaypointFields& wp) {
    const std::uint8_t bits = in.U8();
    wp.userSet = (bits & 0x80u) != 0;
    wp.hasExplicitPoint = (bits & 0x40u) != 0;
    wp.hide = (bits & 0x20u) != 0;
    wp.deploy = (bits & 0x10u) != 0;
    wp.destinationIsLocation = (bits & 0x08u) != 0;
    const bool pausePresent = (bits & 0x04u) != 0;
    wp.evasion = (bits & 0x02u) != 0;
    wp.kind = static_cast<std::int8_t>(in.U8());
    wp.destination = in.I32();
    wp.pause = pausePresent ? in.I32() : 0;
    if (wp.hasExplicitPoint) {
        wp.explicitX = in.F32();
        wp.explicitY = in.F32();
    }
    ReadFireOrder(in, wp.fireOrder);
    wp.facing = in.F32();
}

void ReadPoint(FieldReader& in, OrderMessage& order, int n) {
    for (int i = 0; i < n; ++i) order.values[i] = in.F32();
}

void ReadWaypointIndex(FieldReader& in, OrderMessage& order) {
    order.hasWaypointIndex = true;
    order.waypointIndex = in.I16();
}

void ReadOtherId(FieldReader& in, OrderMessage& order) { order.otherIds[order.otherIdCount++] = in.I16(); }

bool Finite(const float* values, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// Once a map is attached, a point an order names lies on it.
bool OnMap(float x, float y) {
    if (gBattleMap == nullptr) return true;
    return x >= 0.0f && x <= gBattleMap->width && y >= 0.0f && y <= gBattleMap->height;
}

bool FireOrderInRange(const FireOrderFields& fire) {
    switch (fire.type) {
        case 2: return std::isfinite(fire.direction);
        case 5:
        case 8: return fire.location >= 0;
        case 6: return Finite(fire.arc, 4);
        case 7:
        case 9: return fire.count >= 0 && std::isfinite(fire.direction);
        default: return true;
    }
}

bool WaypointInRange(const WaypointFields& wp) {
    if (wp.kind < 0 || wp.kind >= kOrderKindRows) return false;
    if (wp.pause < 0) return false;
    if (wp.destinationIsLocation && wp.destination < 0) return false;
    if (wp.hasExplicitPoint && !(std::isfinite(wp.explicitX) && std::isfinite(wp.explicitY))) return false;
    if (wp.hasExplicitPoint && !OnMap(wp.explicitX, wp.explicitY)) return false;
    if (!std::isfinite(wp.facing)) return false;
    return FireOrderInRange(wp.fireOrder);
}

OrderObjectKind FirstObjectKind(int kind) {
    switch (kind) {
        case 20: return OrderObjectKind::kIed;
        case 27: return OrderObjectKind::kVehicle;
        case 31:
        case 32: return OrderObjectKind::kSoldier;
        case 35: return OrderObjectKind::kSupportAsset;
        default: return OrderObjectKind::kUnit;
    }
}

}  // namespace

bool ReadOrderMessage(int kind, Stream& payload, OrderMessage& order) {
    order = OrderMessage{};
    if (!IsOrderMessageKind(kind)) return false;
    order.kind = kind;
    FieldReader in{payload};
    order.objectId = in.I16();
    switch (kind) {
        case 14: ReadWaypoint(in, order.waypoint); break;
        case 15:
            ReadWaypointIndex(in, order);
            order.orderKind = in.U8();
            break;
        case 17:
            ReadPoint(in, order, 3);
            order.flags[0] = in.U8();
            order.flags[1] = in.U8();
            ReadWaypointIndex(in, order);
            break;
        case 18:
        case 19:
            ReadOtherId(in, order);
            order.flags[0] = in.U8();
            ReadWaypointIndex(in, order);
            break;
        case 21:
            ReadPoint(in, order, 4);
            ReadWaypointIndex(in, order);
            break;
        case 22:
        case 25:
        case 30: ReadWaypointIndex(in, order); break;
        case 23:
            ReadPoint(in, order, 3);
            ReadWaypointIndex(in, order);
            break;
        case 27: order.flags[0] = in.U8(); break;
        case 28:
            ReadOtherId(in, order);
            order.flags[0] = in.U8();
            break;
        case 31:
            for (int i = 0; i < 4; ++i) ReadOtherId(in, order);
            break;
        case 32:
            ReadOtherId(in, order);
            order.ammoType = in.I16();
            order.rounds = in.I16();
            break;
        case 34:
            // The flag matters only for a squad; a sender may leave it out.
            if (payload.Remaining() >= 1) order.flags[0] = in.U8();
            break;
        case 35:
            order.support.tubes = in.U8();
            order.support.kind = in.U8();
            order.support.length = in.U16();
            order.support.targetClass = in.U8();
            order.support.delayMinutes = in.U8();
            order.support.spotterUnitId = in.I32();
            break;
        case 41: order.fireValue = in.U32(); break;
        default: break;  // 16, 20, 24, 26, 29, 33: the id alone
    }
    return in.ok;
}

OrderCheck CheckOrderMessage(const OrderMessage& order, const BattleObjectIndex& objects, int senderSide) {
    const OrderObjectInfo* object = objects.Find(FirstObjectKind(order.kind), order.objectId);
    if (object == nullptr) return OrderCheck::kUnknownObject;
    if (object->side != senderSide) return OrderCheck::kNotSendersSide;

    // Further objects: each must exist (0 allowed only for the weapon slots
    // of kind 31, which may be empty after the exchange).
    auto exists = [&](OrderObjectKind kind, std::int16_t id) { return objects.Find(kind, id) != nullptr; };
    switch (order.kind) {
        case 18:
            if (!exists(OrderObjectKind::kUnit, order.otherIds[0])) return OrderCheck::kUnknownTarget;
            break;
        case 19:
        case 28:
        case 32:
            if (!exists(OrderObjectKind::kVehicle, order.otherIds[0])) return OrderCheck::kUnknownTarget;
            break;
        case 31:
            for (int slot = 0; slot < 2; ++slot) {
                const std::int16_t id = order.otherIds[slot];
                if (id != 0 && !exists(OrderObjectKind::kWeapon, id)) return OrderCheck::kUnknownTarget;
            }
            if (!exists(OrderObjectKind::kVehicle, order.otherIds[2]) ||
                !exists(OrderObjectKind::kWeapon, order.otherIds[3])) {
                return OrderCheck::kUnknownTarget;
            }
            break;
        default: break;
    }

    if (order.hasWaypointIndex &&
        (order.waypointIndex < -1 || order.waypointIndex >= object->waypointCount)) {
        return OrderCheck::kBadWaypointIndex;
    }

    switch (order.kind) {
        case 14:
            if (!WaypointInRange(order.waypoint)) return OrderCheck::kBadValue;
            break;
        case 15:
            if (order.orderKind >= kOrderKindRows) return OrderCheck::kBadValue;
            break;
        case 17:
        case 23:
            if (!Finite(order.values, 3) || !OnMap(order.values[0], order.values[1])) return OrderCheck::kBadValue;
            break;
        case 21:
            if (!Finite(order.values, 4)) return OrderCheck::kBadValue;
            break;
        case 32:
            if (order.ammoType < 0 || order.rounds < 1) return OrderCheck::kBadValue;
            break;
        case 33:
        case 34:
            if (!object->isSquad) return OrderCheck::kBadValue;
            break;
        default: break;
    }
    return OrderCheck::kAccepted;
}
