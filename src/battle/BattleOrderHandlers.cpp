// The host's side of the joiner's orders (messages 14 to 35 and 41): each
// payload read field by field, every object it names looked up in its
// registry and every value checked, and only then the very order method
// that the joiner's command called, with the joiner's selected waypoint.
//
// The peer is another player's program. The rules, once:
// - orders are carried out only on the network host (the session accepts
//   them from a joiner only) while the world runs (the phases in which the
//   joiner forwards them);
// - the ordered object exists and belongs to the sender's side; every
//   further id resolves to an object of its kind;
// - a soldier takes from the cargo of a vehicle of the sender's side that
//   he rides in or stands beside, and a weapon he takes lands in a slot;
// - a selected waypoint is -1 or one of the unit's waypoints;
// - kinds lie in their tables and points and directions are finite (and on
//   the map once one is attached);
// - a refused order changes nothing and is dropped; the connection stays.
#include <bit>
#include <cmath>
#include <cstddef>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "vehicle/AmmoTypes.h"
#include "battle/OrderKinds.h"
#include "battle/OrderMessage.h"
#include "battle/SupportAsset.h"
#include "battle/SupportRequest.h"
#include "battle/Waypoint.h"
#include "battle/BattlePhases.h"
#include "combat/Ied.h"
#include "map/BattleMap.h"
#include "platform/Stream.h"
#include "platform/Vector3.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;
// The record form order messages carry (the current file version).
constexpr std::int32_t kOrderRecordVersion = 52;

// Reads the fields in order; ok turns false at the first one missing.
struct FieldReader {
    Stream& stream;
    bool ok = true;

    std::int16_t I16() {
        std::int16_t v = 0;
        ok = ok && stream.ReadI16(v);
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        ok = ok && stream.ReadU32(v);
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

bool Finite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Once a map is attached, a point an order names lies on it.
bool OnMap(float x, float y) {
    if (gBattleMap == nullptr) return true;
    return x >= 0.0f && x <= gBattleMap->width && y >= 0.0f && y <= gBattleMap->height;
}

bool IsLocationIndex(std::int32_t index) {
    if (index < 0) return false;
    return gBattleMap == nullptr || static_cast<std::size_t>(index) < gBattleMap->locationGrid.locations.size();
}

// A fire order from the peer: its targets exist and its values are in range.
bool FireOrderAcceptable(const FireOrder& order) {
    switch (order.type) {
        case 0:
        case FireOrder::kNone: return true;
        case FireOrder::kFace: return std::isfinite(order.heading);
        case FireOrder::kTargetUnit: return FindUnitById(order.unitId) != nullptr;
        case FireOrder::kTargetVehicle: return FindVehicleById(order.vehicleId) != nullptr;
        case FireOrder::kTargetLocation:
        case FireOrder::kAreaFire: return IsLocationIndex(order.location);
        case FireOrder::kCoverArc:
            return std::isfinite(order.arc.centre) && std::isfinite(order.arc.halfWidth) &&
                   std::isfinite(order.arc.nearRange) && std::isfinite(order.arc.farRange);
        case FireOrder::kCountedFire:
        case FireOrder::kCountedFireAtObject: return order.count >= 0 && std::isfinite(order.direction);
        default: return false;  // no fire order type
    }
}

// A waypoint from the peer, read but not resolved.
OrderCheck CheckWaypoint(const Waypoint& w) {
    if (!GetOrderKindRow(w.kind).hasWaypoint) return OrderCheck::kBadValue;
    if (w.pause < -1 || !std::isfinite(w.facing)) return OrderCheck::kBadValue;
    if (w.hasExplicitPoint &&
        !(std::isfinite(w.explicitX) && std::isfinite(w.explicitY) && OnMap(w.explicitX, w.explicitY))) {
        return OrderCheck::kBadValue;
    }
    if (w.destinationIsLocation) {
        if (!IsLocationIndex(w.destination)) return OrderCheck::kBadValue;
    } else if (FindVehicleById(w.destination) == nullptr) {
        return OrderCheck::kUnknownTarget;
    }
    if (!FireOrderAcceptable(w.fireOrder)) {
        const bool target = w.fireOrder.type == FireOrder::kTargetUnit || w.fireOrder.type == FireOrder::kTargetVehicle;
        return target ? OrderCheck::kUnknownTarget : OrderCheck::kBadValue;
    }
    return OrderCheck::kAccepted;
}

bool WaypointIndexFits(const Unit& unit, std::int16_t index) { return index >= -1 && index < unit.WaypointCount(); }

// The unit orders: everything after the unit id, checked, then carried out.
OrderCheck UnitOrder(int kind, Unit& unit, Stream& payload, std::int32_t& carriedOut) {
    FieldReader in{payload};
    auto withWaypoint = [&](std::int16_t index, auto call) {
        if (!in.ok) return OrderCheck::kBadValue;
        if (!WaypointIndexFits(unit, index)) return OrderCheck::kBadWaypointIndex;
        SelectedWaypointScope scope(index);
        call();
        ++carriedOut;
        return OrderCheck::kAccepted;
    };
    auto now = [&](auto call) {
        if (!in.ok) return OrderCheck::kBadValue;
        call();
        ++carriedOut;
        return OrderCheck::kAccepted;
    };
    switch (kind) {
        case kAppendWaypointMessage: {
            Waypoint waypoint;
            if (!waypoint.Read(payload, kOrderRecordVersion)) return OrderCheck::kBadValue;
            const OrderCheck check = CheckWaypoint(waypoint);
            if (check != OrderCheck::kAccepted) return check;
            waypoint.ResolveIds();
            return now([&] { unit.AppendWaypoint(waypoint); });
        }
        case kSetWaypointKindMessage: {
            const std::int16_t index = in.I16();
            const std::uint8_t orderKind = in.U8();
            if (in.ok && !IsOrderKind(orderKind)) return OrderCheck::kBadValue;
            return withWaypoint(index, [&] { unit.SetWaypointKind(orderKind); });
        }
        case kDeleteLastWaypointMessage: return now([&] { unit.DeleteLastWaypoint(true); });
        case kTargetLocationMessage: {
            Vector3 point;
            point.x = in.F32();
            point.y = in.F32();
            point.z = in.F32();
            const bool flag = in.U8() != 0;
            const bool visibleOnly = in.U8() != 0;
            const std::int16_t index = in.I16();
            if (in.ok && (!Finite(point) || !OnMap(point.x, point.y))) return OrderCheck::kBadValue;
            return withWaypoint(index, [&] { unit.OrderTargetLocation(point, flag, visibleOnly); });
        }
        case kTargetUnitMessage: {
            Unit* target = FindUnitById(in.I16());
            if (in.ok && target == nullptr) return OrderCheck::kUnknownTarget;
            const bool flag = in.U8() != 0;
            const std::int16_t index = in.I16();
            return withWaypoint(index, [&] { unit.OrderTargetUnit(target, flag); });
        }
        case kTargetVehicleMessage: {
            const std::int16_t id = in.I16();
            Vehicle* target = FindVehicleById(id);
            if (in.ok && target == nullptr) return OrderCheck::kUnknownTarget;
            const bool flag = in.U8() != 0;
            const std::int16_t index = in.I16();
            return withWaypoint(index, [&] { unit.OrderTargetVehicle(target, id, flag); });
        }
        case kCoverArcMessage: {
            CoverArc arc;
            arc.centre = in.F32();
            arc.halfWidth = in.F32();
            arc.nearRange = in.F32();
            arc.farRange = in.F32();
            const std::int16_t index = in.I16();
            FireOrder probe;
            probe.type = FireOrder::kCoverArc;
            probe.arc = arc;
            if (in.ok && !FireOrderAcceptable(probe)) return OrderCheck::kBadValue;
            return withWaypoint(index, [&] { unit.OrderCoverArc(arc); });
        }
        case kCancelFireMessage: return withWaypoint(in.I16(), [&] { unit.CancelFireOrder(); });
        case kFaceMessage: {
            Vector3 point;
            point.x = in.F32();
            point.y = in.F32();
            point.z = in.F32();
            const std::int16_t index = in.I16();
            if (in.ok && (!Finite(point) || !OnMap(point.x, point.y))) return OrderCheck::kBadValue;
            return withWaypoint(index, [&] { unit.OrderFace(point); });
        }
        case kToggleDeployMessage: return now([&] { unit.ToggleDeploy(); });
        case kCyclePauseMessage: return withWaypoint(in.I16(), [&] { unit.CyclePause(); });
        case kToggleHideMessage: return now([&] { unit.ToggleHide(); });
        case kToggleHatchesMessage: return now([&] { unit.ToggleHatchesOpen(); });
        case kCountedFireMessage: return withWaypoint(in.I16(), [&] { unit.OrderCountedFire(); });
        case kDirectedFireMessage: {
            const std::uint32_t direction = in.U32();
            if (in.ok && !std::isfinite(std::bit_cast<float>(direction))) return OrderCheck::kBadValue;
            return now([&] { unit.OrderDirectedFire(direction); });
        }
        case kRecombineSquadMessage:
        case kSplitSquadMessage: {
            // Only a squad is disbanded or split; for a team the message ends
            // here (34's flag is not read).
            Squad* squad = unit.AsSquad();
            if (squad == nullptr) return OrderCheck::kBadValue;
            if (kind == kRecombineSquadMessage) return now([&] { squad->Disband(false); });
            // The pair flag is 0 or 1.
            const std::uint8_t pair = in.U8();
            if (in.ok && pair > 1) return OrderCheck::kBadValue;
            return now([&] { squad->Split(pair != 0, false); });
        }
        case kBoardVehicleMessage: {
            Vehicle* vehicle = FindVehicleById(in.I16());
            if (in.ok && vehicle == nullptr) return OrderCheck::kUnknownTarget;
            // The player boards and leaves only his own side's vehicles; a
            // foreign one would be set unloading by the peer.
            if (in.ok && vehicle->Side() != unit.identity.side) return OrderCheck::kNotSendersSide;
            const bool unload = in.U8() != 0;
            return now([&] { unit.BoardVehicle(vehicle, unload); });
        }
        default: return OrderCheck::kBadValue;
    }
}

// The kind of registry the first id of the message names.
enum class FirstObject { kUnit, kIed, kVehicle, kSoldier, kSupportAsset };

FirstObject FirstObjectOf(int kind) {
    switch (kind) {
        case kIedAnyTargetMessage: return FirstObject::kIed;
        case kUnloadVehicleMessage: return FirstObject::kVehicle;
        case kTakeWeaponMessage:
        case kTakeAmmoMessage: return FirstObject::kSoldier;
        case kSupportRequestMessage: return FirstObject::kSupportAsset;
        default: return FirstObject::kUnit;
    }
}

// A support request's target from the peer: the unit or vehicle it names
// exists, a location or a line's far end lies on the map.
OrderCheck CheckSupportTarget(const SupportTarget& target) {
    switch (target.ref.kind) {
        case TargetRef::kUnit:
            if (FindUnitById(target.ref.storedId) == nullptr) return OrderCheck::kUnknownTarget;
            break;
        case TargetRef::kVehicle:
            if (FindVehicleById(target.ref.storedId) == nullptr) return OrderCheck::kUnknownTarget;
            break;
        case TargetRef::kLocation:
            if (!IsLocationIndex(target.ref.locationIndex)) return OrderCheck::kBadValue;
            break;
        default: break;  // none
    }
    if (target.extent < 0) return OrderCheck::kBadValue;
    if (target.shape == SupportTarget::kLine && !IsLocationIndex(target.extent)) return OrderCheck::kBadValue;
    return OrderCheck::kAccepted;
}

// Message 35: the request as the joiner's panel wrote it, for an asset of
// the sender's side, directed by one of the sender's teams (or nobody).
OrderCheck SupportRequestOrder(SupportAsset& asset, Battle& battle, std::int32_t senderSide, Stream& payload) {
    SupportRequest request;
    if (!request.Read(payload, kOrderRecordVersion)) return OrderCheck::kBadValue;
    if (request.spotterId != 0) {
        Unit* spotter = FindUnitById(request.spotterId);
        if (spotter == nullptr || spotter->AsTeam() == nullptr) return OrderCheck::kUnknownTarget;
        if (spotter->identity.side != senderSide) return OrderCheck::kNotSendersSide;
    }
    const OrderCheck target = CheckSupportTarget(request.target);
    if (target != OrderCheck::kAccepted) return target;
    request.ResolveIds();
    asset.SubmitRequest(request);
    ++battle.ordersApplied;
    return OrderCheck::kAccepted;
}

// A vehicle's cargo is the sender's to take only from his own side's
// vehicles, and only by a soldier on or beside it.
OrderCheck CargoReach(const Soldier& soldier, const Vehicle& vehicle, std::int32_t senderSide) {
    if (vehicle.Side() != senderSide) return OrderCheck::kNotSendersSide;
    return Battle::ReachesCargo(soldier, vehicle) ? OrderCheck::kAccepted : OrderCheck::kBadValue;
}

// The orders that name an IED (20), a vehicle (27), a soldier (31, 32) or
// a support asset (35): their further ids and values are checked, then the
// order is carried out.
OrderCheck ObjectOrder(int kind, Soldier* soldier, Ied* ied, SupportAsset* asset, Vehicle* ordered, Battle& battle,
                       std::int32_t senderSide, Stream& payload) {
    FieldReader in{payload};
    switch (kind) {
        case kIedAnyTargetMessage:
            // Only a device still waiting that a team can fire takes the
            // order, and not in the editor's preview (the joiner's
            // interface offers it no other).
            if (battle.PhaseStage() == kEditorPreviewStage) return OrderCheck::kNotNow;
            if (!ied->CanBeTriggered()) return OrderCheck::kBadValue;
            ied->SetAnyTarget();
            ++battle.ordersApplied;
            return OrderCheck::kAccepted;
        case kSupportRequestMessage: return SupportRequestOrder(*asset, battle, senderSide, payload);
        case kUnloadVehicleMessage: {
            const bool all = in.U8() != 0;
            if (!in.ok) return OrderCheck::kBadValue;
            ordered->Unload(all, nullptr);
            ++battle.ordersApplied;
            return OrderCheck::kAccepted;
        }
        case kTakeWeaponMessage: {
            const std::int16_t firstId = in.I16();
            const std::int16_t secondId = in.I16();
            Vehicle* vehicle = FindVehicleById(in.I16());
            const std::int16_t weaponId = in.I16();
            if (!in.ok) return OrderCheck::kBadValue;
            Weapon* weapon = FindWeaponById(weaponId);
            if (vehicle == nullptr || weapon == nullptr) return OrderCheck::kUnknownTarget;
            const OrderCheck reach = CargoReach(*soldier, *vehicle, senderSide);
            if (reach != OrderCheck::kAccepted) return reach;
            if (!vehicle->CarriesCargoItem(weapon)) return OrderCheck::kBadValue;
            // Each slot is empty, the taken weapon or one he holds already.
            Weapon* slots[2] = {nullptr, nullptr};
            const std::int16_t ids[2] = {firstId, secondId};
            for (int i = 0; i < 2; ++i) {
                if (ids[i] == 0) continue;
                slots[i] = FindWeaponById(ids[i]);
                if (slots[i] == nullptr) return OrderCheck::kUnknownTarget;
                if (slots[i] != weapon && !soldier->HoldsWeapon(slots[i])) return OrderCheck::kBadValue;
            }
            if (!Battle::WeaponTakeFits(*soldier, *weapon, slots[0], slots[1], true)) return OrderCheck::kBadValue;
            battle.TakeWeaponFromVehicle(soldier, vehicle, weapon, slots[0], slots[1], true);
            ++battle.ordersApplied;
            return OrderCheck::kAccepted;
        }
        case kTakeAmmoMessage: {
            // The type and the rounds are read only once the vehicle is known.
            Vehicle* vehicle = FindVehicleById(in.I16());
            if (in.ok && vehicle == nullptr) return OrderCheck::kUnknownTarget;
            if (in.ok) {
                const OrderCheck reach = CargoReach(*soldier, *vehicle, senderSide);
                if (reach != OrderCheck::kAccepted) return reach;
            }
            const std::int16_t type = in.I16();
            const std::int16_t rounds = in.I16();
            if (!in.ok) return OrderCheck::kBadValue;
            if (!IsAmmoTypeRow(type) || rounds < 0 || rounds > vehicle->cargoAmmo.RoundsOf(type)) {
                return OrderCheck::kBadValue;
            }
            battle.TakeAmmoFromVehicle(soldier, vehicle, type, rounds);
            ++battle.ordersApplied;
            return OrderCheck::kAccepted;
        }
        default: break;  // the unit orders are UnitOrder's
    }
    return OrderCheck::kBadValue;
}

}  // namespace

OrderCheck Battle::OnOrderMessage(int kind, Stream& payload, std::int32_t senderSide) {
    if (!IsOrderMessageKind(kind)) return OrderCheck::kBadValue;
    // Only the host takes order messages at all (the session's allow-list);
    // it takes them while its world runs.
    if (WorldMode() != kRunningWorld) return OrderCheck::kNotNow;
    std::int16_t id = 0;
    if (!payload.ReadI16(id)) return OrderCheck::kBadValue;
    std::int32_t side = -1;
    Unit* unit = nullptr;
    Soldier* soldier = nullptr;
    Ied* ied = nullptr;
    SupportAsset* asset = nullptr;
    Vehicle* vehicle = nullptr;
    switch (FirstObjectOf(kind)) {
        case FirstObject::kUnit:
            unit = FindUnitById(id);
            if (unit != nullptr) side = unit->identity.side;
            break;
        case FirstObject::kIed:
            ied = FindIedById(id);
            if (ied != nullptr) side = ied->identity.side;
            break;
        case FirstObject::kVehicle:
            vehicle = FindVehicleById(id);
            if (vehicle != nullptr) side = vehicle->Side();
            break;
        case FirstObject::kSoldier:
            soldier = FindSoldierById(id);
            if (soldier != nullptr) side = soldier->Side();
            break;
        case FirstObject::kSupportAsset:
            asset = FindSupportAssetById(id);
            if (asset != nullptr) side = asset->identity.side;
            break;
    }
    if (side == -1) return OrderCheck::kUnknownObject;
    if (side != senderSide) return OrderCheck::kNotSendersSide;
    if (unit != nullptr) return UnitOrder(kind, *unit, payload, ordersApplied);
    return ObjectOrder(kind, soldier, ied, asset, vehicle, *this, senderSide, payload);
}
