/*
 * Helpers for sending orders as messages and for switching the selected waypoint for a while. They
 * reach the host and the battle through globals and do without when these are null.
 */
#include "battle/OrderMessage.h"

#include <cmath>

#include "app/MessageFraming.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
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
    // Both -1 and 0 are sent as 0; other ids keep their low 16 bits.
    stream.WriteU16(static_cast<std::uint16_t>(id == -1 ? 0 : id));
}

void ForwardOrder(int kind, MemoryStream& payload, bool immediate) {
    // Without a battle or sender the order is dropped and the caller is not told.
    if (gBattle == nullptr || gBattle->Sender() == nullptr) return;
    gBattle->Sender()->SendMessage(kind, &payload, immediate);
}

// The old index is saved before the new one is set, so nested scopes restore in reverse order.
SelectedWaypointScope::SelectedWaypointScope(std::int32_t index) : saved_(SelectedWaypointIndex()) {
    if (BattleHost* host = GetBattleHost()) host->SetSelectedWaypointIndex(index);
}

SelectedWaypointScope::~SelectedWaypointScope() {
    if (BattleHost* host = GetBattleHost()) host->SetSelectedWaypointIndex(saved_);
}

