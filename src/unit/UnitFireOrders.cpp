// A unit's fire orders and toggles as the player gives them (and the host
// repeats them for the joiner's units).
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/OrderMessage.h"
#include "battle/SpottingTables.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {


// Said by the senior soldier, at this chance, when the unit's fire order is
// cancelled.
constexpr std::int32_t kCeaseFireCue = 171;
constexpr float kCeaseFireChance = 0.75f;
// A target order is acknowledged at this chance, by these cues: "light
// target" by a unit of the infantry class of symbols, "heavy target" by any
// other; "infantry" or "general" for a unit, "tank" or "vehicle" for a
// vehicle.
constexpr float kAcknowledgeChance = 0.5f;
constexpr std::int32_t kInfantryClass = 0;
constexpr std::int32_t kTankClass = 2;
constexpr std::int32_t kLightTargetGeneral = 226;
constexpr std::int32_t kLightTargetInfantry = 231;
constexpr std::int32_t kLightTargetTank = 236;
constexpr std::int32_t kLightTargetVehicle = 241;
constexpr std::int32_t kHeavyTargetGeneral = 246;
constexpr std::int32_t kHeavyTargetInfantry = 251;
constexpr std::int32_t kHeavyTargetTank = 256;
constexpr std::int32_t kHeavyTargetVehicle = 261;

// These types and hiding exclude each other: SetHide drops such an order when hiding starts, and
// RefreshMembersFireOrder ends hiding when one is in force. Face, cover arc and counted fire are
// left out, so they can stand beside hiding.
bool IsTargetOrder(std::int32_t type) {
    return type == FireOrder::kTargetUnit || type == FireOrder::kTargetVehicle ||
           type == FireOrder::kTargetLocation || type == FireOrder::kAreaFire;
}

// The order message of the unit: its id, then what fill writes.
template <class Fill>
void Forward(const Unit& unit, int kind, Fill fill) {
    // Returning here ends only the sending. The calling order method goes on to change its own
    // unit whether or not a message went out.
    if (!ForwardsOrdersToHost()) return;
    MemoryStream payload(32);
    WriteOrderId(payload, unit.Id());
    fill(payload);
    ForwardOrder(kind, payload);
}

// Signed, so that -1 (no waypoint selected) survives the narrowing to 16 bits.
void WriteSelected(Stream& stream) { stream.WriteI16(static_cast<std::int16_t>(SelectedWaypointIndex())); }

// The order a fire command changes: the selected waypoint's, none for a
// selection beyond the list, or (ofUnit) the unit's own.
FireOrder* TargetOrderOf(Unit& unit, bool& ofUnit) {
    // With three waypoints, -1 gives the unit's order, 0 to 2 give that waypoint's, and 3 or -2
    // give null. The pointer may lead into the waypoint list, so use it before the list changes.
    const std::int32_t index = SelectedWaypointIndex();
    ofUnit = index == -1;
    if (ofUnit) return &unit.fireOrder;
    if (index < 0 || index >= unit.WaypointCount()) return nullptr;
    return &unit.waypoints[static_cast<std::size_t>(index)].fireOrder;
}

// False when the selection lies beyond the list (nothing changed).
bool AimAt(Unit& unit, FireOrder order) {
    bool ofUnit = false;
    FireOrder* target = TargetOrderOf(unit, ofUnit);
    if (target == nullptr) return false;
    *target = order;
    // A waypoint's order is only stored; the members react now only when the unit's own order
    // changed.
    if (ofUnit) unit.RefreshMembersFireOrder();
    return true;
}

// The senior soldier says the cue at an even chance, unless he holds a
// vehicle position.
void Acknowledge(Unit& unit, std::int32_t cue) {
    // The draw comes before the seat check, so each call uses up one random number whether or not
    // anything is said.
    const float u = RandomUniform();
    if (u >= kAcknowledgeChance) return;
    const Soldier* senior = unit.GetSeniorSoldier(false, false);
    if (senior != nullptr && senior->seatIndex != -1) return;
    // The chance is passed as 1 because the draw above has already decided it.
    unit.MaybePlayVoiceCue(cue, true, 1.0f);
}

}  // namespace

// An infantry unit aiming at infantry gives 231, a unit of any other class aiming at infantry 251,
// and that same unit aiming at anything else 246.
std::int32_t Unit::TargetUnitCue(std::int32_t ownClass, std::int32_t targetClass) {
    const bool infantry = targetClass == kInfantryClass;
    if (ownClass == kInfantryClass) return infantry ? kLightTargetInfantry : kLightTargetGeneral;
    return infantry ? kHeavyTargetInfantry : kHeavyTargetGeneral;
}

// Only the tank class gets a cue of its own; every other class, including -1 for no vehicle, falls
// to the general vehicle cue, 241 or 261.
std::int32_t Unit::TargetVehicleCue(std::int32_t ownClass, std::int32_t targetClass) {
    const bool tank = targetClass == kTankClass;
    if (ownClass == kInfantryClass) return tank ? kLightTargetTank : kLightTargetVehicle;
    return tank ? kHeavyTargetTank : kHeavyTargetVehicle;
}

namespace {

}  // namespace

void Unit::OrderTargetUnit(Unit* target, bool flag) {
    Forward(*this, kTargetUnitMessage, [&](Stream& s) {
        WriteOrderId(s, target != nullptr ? target->Id() : 0);
        s.WriteU8(flag ? 1 : 0);
        WriteSelected(s);
    });
    FireOrder order;
    order.type = FireOrder::kTargetUnit;
    order.flag = flag;
    order.TargetUnit(target, target != nullptr ? target->Id() : 0);
    if (!AimAt(*this, order)) return;
    // A null target counts as infantry here, so the cue is still one of the infantry pair.
    const std::int32_t targetClass = target != nullptr ? UnitSymbolClass(target->IconSymbol()) : kInfantryClass;
    Acknowledge(*this, TargetUnitCue(UnitSymbolClass(IconSymbol()), targetClass));
}

void Unit::OrderTargetVehicle(Vehicle* target, std::int32_t vehicleId, bool flag) {
    Forward(*this, kTargetVehicleMessage, [&](Stream& s) {
        WriteOrderId(s, target != nullptr ? vehicleId : 0);
        s.WriteU8(flag ? 1 : 0);
        WriteSelected(s);
    });
    FireOrder order;
    order.type = FireOrder::kTargetVehicle;
    order.flag = flag;
    order.TargetVehicle(target, vehicleId);
    if (!AimAt(*this, order)) return;
    const std::int32_t targetClass = target != nullptr ? target->unitSymbolClass : -1;
    Acknowledge(*this, TargetVehicleCue(UnitSymbolClass(IconSymbol()), targetClass));
}

void Unit::OrderTargetLocation(const Vector3& point, bool flag, bool visibleOnly) {
    Forward(*this, kTargetLocationMessage, [&](Stream& s) {
        s.WriteFloat(point.x);
        s.WriteFloat(point.y);
        s.WriteFloat(point.z);
        s.WriteU8(flag ? 1 : 0);
        s.WriteU8(visibleOnly ? 1 : 0);
        WriteSelected(s);
    });
    // The order has already been forwarded at this point; without a map only the local change is
    // skipped.
    if (gBattleMap == nullptr) return;
    const MapLocation* location = gBattleMap->LocationAt(point);
    const auto& locations = gBattleMap->locationGrid.locations;
    // The order stores the location as an index into the grid's array, so a pointer from outside
    // that array has no index to store and the order is dropped.
    if (location == nullptr || locations.empty() || location < locations.data() ||
        location >= locations.data() + locations.size()) {
        return;
    }
    FireOrder order;
    order.type = visibleOnly ? FireOrder::kAreaFire : FireOrder::kTargetLocation;
    order.flag = flag;
    order.location = static_cast<std::int32_t>(location - locations.data());
    // The result is not needed, since no acknowledgement follows a location order.
    AimAt(*this, order);
}

// Replaces the whole order, but unlike the target orders it leaves the members' queued bursts and
// the hide toggle as they are.
void Unit::OrderCoverArc(const CoverArc& arc) {
    Forward(*this, kCoverArcMessage, [&](Stream& s) {
        s.WriteFloat(arc.centre);
        s.WriteFloat(arc.halfWidth);
        s.WriteFloat(arc.nearRange);
        s.WriteFloat(arc.farRange);
        WriteSelected(s);
    });
    bool ofUnit = false;
    FireOrder* target = TargetOrderOf(*this, ofUnit);
    if (target == nullptr) return;
    FireOrder order;
    order.type = FireOrder::kCoverArc;
    order.arc = arc;
    *target = order;
}

void Unit::OrderCountedFire() {
    Forward(*this, kCountedFireMessage, [](Stream& s) { WriteSelected(s); });
    bool ofUnit = false;
    FireOrder* target = TargetOrderOf(*this, ofUnit);
    if (target == nullptr) return;
    FireOrder order;
    order.type = FireOrder::kCountedFire;
    order.count = 0;
    // Read before the old order is overwritten below: a face order passes its heading on as the
    // direction of fire, and any other order gives -1.
    order.direction = target->type == FireOrder::kFace ? target->heading : -1.0f;
    *target = order;
    if (ofUnit) RefreshMembersFireOrder();
}

void Unit::OrderDirectedFire(std::uint32_t direction) {
    // No waypoint index is sent because this order always goes to the unit itself, whatever is
    // selected.
    Forward(*this, kDirectedFireMessage, [&](Stream& s) { s.WriteU32(direction); });
    FireOrder order;
    order.type = FireOrder::kCountedFireAtObject;
    order.count = 0;
    // The 32 bits are kept as they are, not converted as a number: 1 becomes a tiny fraction, not
    // 1.0. Read them back with the reverse cast.
    order.direction = std::bit_cast<float>(direction);
    fireOrder = order;
    RefreshMembersFireOrder();
}

void Unit::CancelFireOrder() {
    Forward(*this, kCancelFireMessage, [](Stream& s) { WriteSelected(s); });
    bool ofUnit = false;
    FireOrder* target = TargetOrderOf(*this, ofUnit);
    if (target == nullptr) return;
    FireOrder order;
    order.type = ofUnit ? FireOrder::kNone : 0;
    *target = order;
    // Cancelling a waypoint's order is silent.
    if (ofUnit) MaybePlayVoiceCue(kCeaseFireCue, true, kCeaseFireChance);
}

void Unit::SetHide(bool flag) {
    hideToggle = flag;
    // Only the unit's own order is dropped; target orders on waypoints stay. Clearing the flag
    // never touches the order, which lets RefreshMembersFireOrder call this with false without
    // losing the order just given.
    if (flag && IsTargetOrder(fireOrder.type)) fireOrder = FireOrder{};
}

void Unit::ToggleHide() {
    Forward(*this, kToggleHideMessage, [](Stream&) {});
    // While waypoints exist the toggle belongs to the last one, not the selected one, which is why
    // the message carries no index.
    if (!waypoints.empty()) {
        waypoints.back().hide = !waypoints.back().hide;
    } else {
        SetHide(!hideToggle);
    }
    RecordStateChange();
}

void Unit::ToggleDeploy() {
    Forward(*this, kToggleDeployMessage, [](Stream&) {});
    // Same choice as in ToggleHide: the last waypoint if there is one, otherwise the unit.
    if (!waypoints.empty()) {
        waypoints.back().deploy = !waypoints.back().deploy;
    } else {
        deployToggle = !deployToggle;
    }
    RecordStateChange();
}

void Unit::ToggleHatchesOpen() {
    Forward(*this, kToggleHatchesMessage, [](Stream&) {});
    // Flipped first, because the vehicle below is given the new value.
    crewsExposed = !crewsExposed;
    // Its vehicle opens or closes the hatches, and the other units aboard
    // take the setting.
    if (Vehicle* ride = GetVehicleOf(nullptr)) {
        ride->SetHatches(crewsExposed);
        ride->CopyHatchesToOccupantUnits(*this);
    }
    RecordStateChange();
}

void Unit::CyclePause() {
    Forward(*this, kCyclePauseMessage, [](Stream& s) { WriteSelected(s); });
    const std::int32_t index = SelectedWaypointIndex();
    // Unlike the fire orders, a selection beyond the list is not ignored: it cycles the unit's own
    // pause.
    if (index >= 0 && index < WaypointCount()) {
        Waypoint& waypoint = waypoints[static_cast<std::size_t>(index)];
        waypoint.pause = NextPause(waypoint.pause);
    } else {
        pause = NextPause(pause);
    }
    RecordStateChange();
}

// From 0 the cycle runs 5, 10, 15, 20, 30, 45, 60, 75 and 90 seconds, then -1, then 0 again. The
// added 2000 makes a value up to two seconds short of a step count as that step: 13000 goes to
// 20000 as 15000 would, while 12000 goes to 15000.
std::int32_t Unit::NextPause(std::int32_t ms) {
    if (ms == -1) return 0;
    const std::int32_t step = ms < 18000 ? 5000 : ms < 28000 ? 10000 : 15000;
    const std::int32_t next = step * ((ms + 2000 + step) / step);
    return next > 90000 ? -1 : next;
}

// Returns true only when this call ends a counted order. With a limit of 8 and a count of 4, three
// rounds give 7 and the order goes on; three more give 10 and it is cleared. A call with no
// rounds, or a unit out of ammunition, ends it too.
bool Unit::CountFireOrderRounds(std::int32_t rounds, std::int32_t limit, bool vehicle) {
    if (fireOrder.type != FireOrder::kCountedFire && fireOrder.type != FireOrder::kCountedFireAtObject) return false;
    const std::int32_t count = static_cast<std::int32_t>(fireOrder.count) + rounds;
    // The stored count has 16 bits, so it is held at the limits rather than wrapping to a negative
    // number; the test below uses the full sum.
    fireOrder.count = static_cast<std::int16_t>(std::clamp<std::int32_t>(count, INT16_MIN, INT16_MAX));
    if (rounds != 0 && count < limit && HasAmmunition(vehicle)) return false;
    fireOrder = FireOrder{};
    return true;
}

void Unit::RefreshMembersFireOrder() {
    // Comes before the vehicle branch so that units aboard a vehicle stop hiding too.
    if (IsTargetOrder(fireOrder.type)) SetHide(false);
    // A unit aboard its vehicle: the vehicle takes the order over (its crew
    // reacts at once; their fire control reads it when it next chooses a
    // task).
    if (Vehicle* vehicle = GetVehicleOf(nullptr)) {
        vehicle->OnFireOrderChanged();
        return;
    }
    std::vector<Soldier*> members;
    GetSoldiers(members, true);
    for (Soldier* member : members) {
        // Keeps the first queued burst and drops the later ones. The size test matters because
        // resizing an empty queue to 1 would add a burst.
        if (member->burstQueue.size() > 1) member->burstQueue.resize(1);
    }
}
