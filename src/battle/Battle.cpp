#include "battle/Battle.h"

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"

Battle* gBattle = nullptr;

namespace {

// Phase rows whose side state leads to the other side's confirmation.
constexpr std::int32_t kHostSetUpPeerIntel = 41;
constexpr std::int32_t kHostConfirmsStart = 44;
constexpr std::int32_t kJoinerSetUpHostIntel = 45;
constexpr std::int32_t kJoinerConfirmsStart = 48;
// Groups of the side-state record.
constexpr int kSideStateGroups = 13;

std::unique_ptr<MemoryStream> gEventBatchStream;

}  // namespace

MemoryStream& EventBatchStream() {
    if (!gEventBatchStream) gEventBatchStream = std::make_unique<MemoryStream>(16384);
    return *gEventBatchStream;
}

void ReleaseEventBatchStream() { gEventBatchStream.reset(); }

Battle::Battle(std::int32_t startPhase) {
    gBattle = this;
    gBattleQueries = this;
    // The objects of an earlier battle are gone: their kinds number from 1.
    ResetIdCounters();
    EnterPhase(startPhase);
}

Battle::~Battle() {
    DeleteBuildings();
    if (gBattleQueries == this) gBattleQueries = nullptr;
    if (gBattle == this) gBattle = nullptr;
}

void Battle::EnterPhase(std::int32_t phase) {
    phase_ = phase;
    const BattlePhase& row = BattlePhaseRow(phase);
    worldMode_ = row.worldMode;
    throttlesClock_ = row.followsHostClock != 0;
}

void Battle::SetClockRunning(bool running) {
    if (gEnvironment != nullptr) gEnvironment->SetClockRunning(running);
}

void Battle::EndBattle(Stream* /*data*/) {
    // The end-of-battle screen reads the data when it joins.
    ended_ = true;
}

bool Battle::OnPeerLeft() {
    if (hasCommandPanel_) {
        SetClockRunning(false);
        peerLeftConfirmation_ = true;  // command 339 on the command panel
        return false;
    }
    return true;
}

bool Battle::OnReinforcementTimes(Stream& payload) {
    if (payload.Remaining() / 4 < reinforcementTimes.size()) return false;
    for (std::int32_t& time : reinforcementTimes) time = payload.ReadI32();
    return true;
}

void Battle::SendReinforcementTimes() {
    if (reinforcementTimes.empty() || sender_ == nullptr) return;
    MemoryStream stream(16384);
    for (std::int32_t time : reinforcementTimes) stream.WriteI32(time);
    sender_->SendMessage(kMsgReinforcementTimes, &stream, true);
}

bool Battle::OnEvents(MemoryStream& payload, bool compressed) {
    MemoryStream* source = &payload;
    if (compressed) {
        MemoryStream& batch = EventBatchStream();
        if (ExpandMessageBlock(payload, batch) != ExpandCheck::kOk) return false;
        source = &batch;
    }
    std::uint8_t high = 0;
    std::uint16_t low = 0;
    if (!source->ReadU8(high) || !source->ReadU16(low)) return false;
    hostTimeArrival = static_cast<std::int32_t>(GameTimeNow());
    hostTime = (static_cast<std::int32_t>(high) << 16) + low;
    // The rest is the step's event list, read into the event log with
    // hostTime as the common event time once the event log exists.
    return true;
}

bool Battle::OnSideState(MemoryStream* payload) {
    if (payload != nullptr) {
        MemoryStream state(16384);
        if (ExpandMessageBlock(*payload, state) != ExpandCheck::kOk) return false;
        // Thirteen groups, each an i16 count and that many state records,
        // applied by the readers of the object kinds as they join. A group
        // that is not empty ends the reading until then.
        for (int group = 0; group < kSideStateGroups; ++group) {
            std::int16_t count = 0;
            if (!state.ReadI16(count) || count > 0) break;
        }
    }
    if (phase_ == kHostSetUpPeerIntel) {
        EnterPhase(kHostConfirmsStart);
    } else if (phase_ == kJoinerSetUpHostIntel) {
        EnterPhase(kJoinerConfirmsStart);
    } else {
        AdvancePhase();
    }
    return true;
}

void Battle::SendSideState() {
    if (sender_ == nullptr) return;
    MemoryStream state(16384);
    // Every group of the local side's objects; each list writer joins with
    // its object kind, until then every group is empty.
    for (int group = 0; group < kSideStateGroups; ++group) state.WriteI16(0);
    MemoryStream packed(16384);
    if (!packed.WriteCompressed(state)) return;
    sender_->SendMessage(kMsgSideState, &packed, false);
}

OrderCheck Battle::OnOrderMessage(int kind, Stream& payload, std::int32_t senderSide) {
    OrderMessage order;
    if (!ReadOrderMessage(kind, payload, order)) return OrderCheck::kBadValue;
    const OrderCheck check = CheckOrderMessage(order, objects_, senderSide);
    if (check == OrderCheck::kAccepted) ApplyOrder(order);
    return check;
}

void Battle::ApplyOrder(const OrderMessage& order) {
    // The same order method that the joiner's command called runs here
    // (Unit, Squad, Vehicle, Ied, SupportAsset), with the application's
    // selected waypoint set to the message's for the call; the methods join
    // with their subsystems.
    lastOrder = order;
    ++ordersApplied;
}
