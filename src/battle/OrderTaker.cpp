/*
 * Moves orders through two slots, from pending to current, and carries that state to and from
 * streams. SetPendingOrder fills the pending slot, StartPendingOrder empties it into the current
 * one and lets the virtual hook answer, and SetState stamps and stores a state before its own hook
 * runs. The saved form and the shorter state message are both read into temporaries first, so a
 * failed read leaves the object as it was. A state message then needs a second call,
 * ApplyNetState, to take effect.
 */
#include "battle/OrderTaker.h"

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "platform/Stream.h"

namespace {

// State messages are written and read by the running program's own format.
constexpr std::int32_t kStateMessageVersion = 52;

// The IsOrderKind test must come first: a kind without a row answers false here and is never
// looked up in the table.
bool KindHas(std::int32_t kind, bool OrderKindRow::*flag) {
    return IsOrderKind(kind) && GetOrderKindRow(kind).*flag;
}

}  // namespace

OrderTaker::OrderTaker(std::int32_t orderNumber, std::int32_t firstState)
    : number(orderNumber), state(firstState), stateTime(GameTimeNow()) {}

void OrderTaker::ResolveIds() {
    currentOrder.ResolveIds();
    pendingOrder.ResolveIds();
}

// The flag is stored before the battle is told, so it also holds when there is no battle.
// Overriders are reached from Deactivate and ApplyNetState too, since both call this virtually.
void OrderTaker::SetActive(bool isActive) {
    active = isActive;
    if (gBattle != nullptr) gBattle->SetUnitActive(isActive, this);
}

void OrderTaker::OnSoldierRemoved(Soldier* /*soldier*/) {}
void OrderTaker::OnTeamRemoved(Team* /*team*/) {}
void OrderTaker::OnSquadRemoved(Squad* /*squad*/) {}
void OrderTaker::OnLocationsRemoved(const Vector3& /*point*/, std::int32_t /*first*/, std::int32_t /*last*/,
                                    bool /*single*/, bool /*flag*/) {}
void OrderTaker::Tick(std::uint32_t /*ms*/) {}
void OrderTaker::Deactivate() { SetActive(false); }

void OrderTaker::SetPendingOrder(const Order& order) { pendingOrder = order; }

bool OrderTaker::StartPendingOrder() {
    if (pendingOrder.kind == 0) return false;
    currentOrder = pendingOrder;
    // Kind 0 marks the slot as empty; the other fields keep their old values and mean nothing. It
    // has to be cleared before the hook runs, because OnOrderStarted may set a new pending order
    // that a later clear would wipe out.
    pendingOrder.kind = 0;
    return OnOrderStarted();
}

void OrderTaker::SetState(std::int32_t newState) {
    if (!AcceptsState(newState)) return;
    const std::int32_t oldState = state;
    // Time and id are both in place before the hook, so a hook that reads them, or calls SetState
    // again, works on the new state.
    stateTime = GameTimeNow();
    state = newState;
    OnStateChanged(oldState, newState);
}

// Either slot is enough: a pending order without the flag does not hide a current one that has it.
bool OrderTaker::HasVehicleOrder() const {
    return KindHas(pendingOrder.kind, &OrderKindRow::vehicleOrder) ||
           KindHas(currentOrder.kind, &OrderKindRow::vehicleOrder);
}

bool OrderTaker::PendingInPlaceOrder() const { return KindHas(pendingOrder.kind, &OrderKindRow::inPlace); }

bool OrderTaker::PendingOrderMoves() const {
    return IsOrderKind(pendingOrder.kind) && GetOrderKindRow(pendingOrder.kind).movementMode != 0;
}

void OrderTaker::Write(Stream& stream) const {
    stream.WriteBits(active ? 1u : 0u, 1);
    // The mask keeps the group at 1 + 7 = 8 bits; a number of 130 would be stored as 2. Read takes
    // the two fields back in this same order.
    stream.WriteBits(static_cast<std::uint32_t>(number) & 0x7f, 7);
    stream.FlushBits();
    stream.WriteI16(static_cast<std::int16_t>(state));
    stream.WriteU32(stateTime);
    currentOrder.Write(stream);
    pendingOrder.Write(stream);
}

bool OrderTaker::Read(Stream& stream, std::int32_t fileVersion) {
    if (!stream.LoadBits(1)) return false;
    const bool readActive = stream.ReadBits(1) != 0;
    const auto readNumber = static_cast<std::int32_t>(stream.ReadBits(7));
    std::int16_t readState = 0;
    std::uint32_t readTime = 0;
    Order current;
    Order pending;
    // The chain stops at the first failure and fixes the order of the reads, which must match
    // Write. Only the locals have been filled by then.
    if (!stream.ReadI16(readState) || !stream.ReadU32(readTime) || !current.Read(stream, fileVersion) ||
        !pending.Read(stream, fileVersion)) {
        return false;
    }
    active = readActive;
    number = readNumber;
    state = readState;
    stateTime = readTime;
    currentOrder = current;
    pendingOrder = pending;
    return true;
}

void OrderTaker::WriteNetState(Stream& stream) const {
    stream.WriteU8(active ? 1 : 0);
    // The message has no mark for the longer form. ReadNetState decides by its own InNetworkPlay,
    // so writer and reader must agree on it or the stream is read out of step.
    if (!InNetworkPlay()) return;
    stream.WriteI8(static_cast<std::int8_t>(state));
    currentOrder.Write(stream);
}

bool OrderTaker::ReadNetState(Stream& stream, NetState& out) {
    std::uint8_t activeByte = 0;
    if (!stream.ReadU8(activeByte)) return false;
    NetState read;
    read.active = activeByte != 0;
    read.network = InNetworkPlay();
    if (read.network) {
        std::int8_t stateByte = 0;
        if (!stream.ReadI8(stateByte) || !read.currentOrder.Read(stream, kStateMessageVersion)) return false;
        read.state = stateByte;
    }
    out = read;
    return true;
}

void OrderTaker::ApplyNetState(const NetState& read) {
    // Needed on its own because SetActive is skipped for an inactive object outside network play.
    active = read.active;
    if (read.network) {
        state = read.state;
        currentOrder = read.currentOrder;
    }
    // Comes last, so that the battle and any override find the received state and order already
    // stored.
    if (read.active || read.network) SetActive(read.active);
}
