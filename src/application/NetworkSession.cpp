/*
 * Runs a two-player session over one active connection, as host or as joiner. Poll drains the
 * receiver through ProcessMessages, and HandleMessage filters by sender role and battle before a
 * handler acts. The opening runs from hello to game offer, with leaving_ marking a joiner that no
 * longer wants the offer. During the battle two throttles work as a pair: the joiner stops its
 * clock and reports the time, and the host stops its own clock once it is too far past that time.
 */
#include "application/NetworkSession.h"

#include <cstring>
#include <utility>

#include "app/NetworkMessageKinds.h"
#include "battle/Battle.h"
#include "battle/OrderMessage.h"
#include "frontend/ContentModules.h"
#include "platform/Environment.h"
#include "platform/TimeCompare.h"

namespace {

constexpr std::int32_t kSkillLevels = 4;
// The row in which the peer's go (message 9) is taken.
constexpr std::int32_t kGoWaitPhase = 49;

// Kinds 36, 37 and 38 and the end request each sets.
std::int32_t EndRequestOf(int kind) {
    // Withdrawing takes the default, so its 0 overwrites an earlier offer or surrender.
    switch (kind) {
        case kMsgCeaseFireOffer: return 1;
        case kMsgSurrender: return 2;
        default: return 0;
    }
}

}  // namespace

namespace {

// Returns the given object, or makes one and leaves it in own, which then keeps the reference
// valid. When used in the constructor, own must already be constructed, so the class declares its
// own... members ahead of the receiver, the references and the timer.
template <class T, class... Args>
T& OwnOrGiven(T* given, std::unique_ptr<T>& own, Args... args) {
    if (given != nullptr) return *given;
    own = std::make_unique<T>(args...);
    return *own;
}

}  // namespace

// Objects passed in storage are used by reference and not owned, so they must outlive the session.
NetworkSession::NetworkSession(NetworkSessionOwner& owner, const NetworkSessionStorage& storage)
    : owner_(owner),
      receiver_(OwnOrGiven(storage.receiveStream, ownReceiveStream_, 16384u)),
      gameOfferStream_(OwnOrGiven(storage.gameOfferStream, ownGameOfferStream_, 16384u)),
      orderStream_(OwnOrGiven(storage.orderStream, ownOrderStream_, 16384u)),
      keepAliveTimer_(OwnOrGiven(storage.keepAliveTimer, ownKeepAliveTimer_)) {}

NetworkSession::~NetworkSession() { CloseConnections(); }

// ---- connections ----

MessageConnection* NetworkSession::ActiveConnection() const {
    // At most one of the two is set in practice: OnPeerJoined and OnConnectedToHost close both
    // before storing a new one.
    return hostConnection_ ? hostConnection_.get() : clientConnection_.get();
}

void NetworkSession::CloseConnections() {
    hostConnection_.reset();
    clientConnection_.reset();
    // A header taken from the old connection must not be matched with payload bytes of the next
    // one.
    receiver_.ClearPending();
}

// ---- sending and receiving ----

bool NetworkSession::SendMessage(int kind, MemoryStream* payload, bool immediate) {
    MessageConnection* connection = ActiveConnection();
    if (connection == nullptr) return false;
    return SendFramedMessage(*connection, kind, payload, immediate);
}

bool NetworkSession::SendMessage(int kind, MemoryStream* payload) {
    return SendMessage(kind, payload, IsImmediateMessage(kind));
}

bool NetworkSession::ReceiveMessage(std::uint16_t& kind) {
    kind = 0;
    MessageConnection* connection = ActiveConnection();
    if (connection == nullptr) return false;
    return receiver_.Receive(*connection, kind);
}

// OnLeave may close the connection in the middle of the loop; ReceiveMessage then finds none
// active and returns false, which ends it.
void NetworkSession::ProcessMessages() {
    std::uint16_t kind = 0;
    while (ReceiveMessage(kind)) HandleMessage(kind, receiver_.Payload());
    // Closing waits for the queue to run dry, so an offer that follows a refused hello is still
    // read and meets leaving_ in OnGameOffer.
    if (closeAfterMessages_) {
        closeAfterMessages_ = false;
        CloseConnections();
    }
}

void NetworkSession::HandleMessage(std::uint16_t kind, MemoryStream& payload) {
    const NetworkMessageKindInfo* info = MessageKindInfo(kind);
    if (info == nullptr || !AcceptsMessageFrom(kind, IsHost())) {
        Drop();
        return;
    }
    Battle* battle = owner_.CurrentBattle();
    // The default case below dereferences battle, so a kind that ends up there must have
    // needsBattle set in its table entry.
    if (info->needsBattle && battle == nullptr) {
        Drop();
        return;
    }
    switch (kind) {
        case kMsgLeave: OnLeave(); return;
        case kMsgHello: OnHello(payload); return;
        case kMsgKeepAlive: return;
        case kMsgChat: {
            std::string text;
            if (battle == nullptr || !payload.ReadString(text)) {
                Drop();
                return;
            }
            owner_.AddPeerChatLine(text);
            return;
        }
        case kMsgGameOffer: OnGameOffer(payload); return;
        case kMsgResumed:
            // Ends the stop made by RunHostThrottle. A peerWaitTime_ of 0 means that nobody waits
            // and keeps that throttle idle until the next kMsgWaiting.
            SetClock(true);
            peerWaitTime_ = 0;
            waitReason_ = 0;
            return;
        default: HandleBattleMessage(kind, payload, *battle); return;
    }
}

void NetworkSession::HandleBattleMessage(std::uint16_t kind, MemoryStream& payload, Battle& battle) {
    // Set before the switch because some cases, such as the reinforcement request, make the battle
    // send.
    battle.SetMessageSender(this);
    // Sides are 0 and 1, so local side 0 gives peer side 1 and the reverse.
    const std::int32_t peerSide = 1 - owner_.LocalSide();
    bool ok = true;
    switch (kind) {
        case kMsgReinforcementTimes: ok = battle.OnReinforcementTimes(payload); break;
        case kMsgSideState: ok = battle.OnSideState(&payload, peerSide); break;
        // Done takes the same path as a side state; the null payload is what tells them apart.
        case kMsgDone: ok = battle.OnSideState(nullptr, peerSide); break;
        case kMsgGo:
            // Go is the peer's word only in the row that waits for it.
            ok = battle.Phase() == kGoWaitPhase;
            if (ok) battle.AdvancePhase();
            break;
        case kMsgEvents: ok = battle.OnEventBatch(payload, false, peerSide); break;
        case kMsgCompressedEvents: ok = battle.OnEventBatch(payload, true, peerSide); break;
        // Either side may end the battle, but the host scores it: a
        // joiner's result is not taken.
        case kMsgEndOfBattle: battle.EndBattle(IsHost() ? nullptr : &payload); break;
        case kMsgReinforcementRequest: battle.SendReinforcementTimes(); break;
        case kMsgCeaseFireOffer:
        case kMsgWithdrawEndRequest:
        // The slot belongs to the peer's side: a surrender from side 1 puts 2 in endRequests[1].
        case kMsgSurrender: battle.endRequests[peerSide == 0 ? 0 : 1] = EndRequestOf(kind); break;
        case kMsgWaiting: {
            std::int32_t time = 0;
            std::uint8_t reason = 0;
            // Both values are read into locals first, so a payload cut off after the time leaves
            // the previous wait untouched.
            ok = payload.ReadI32(time) && payload.ReadU8(reason);
            if (ok) {
                peerWaitTime_ = time;
                waitReason_ = reason;
            }
            break;
        }
        default:
            if (IsOrderMessageKind(kind)) {
                ok = battle.OnOrderMessage(kind, payload, peerSide) == OrderCheck::kAccepted;
            } else {
                ok = false;
            }
            break;
    }
    if (!ok) Drop();
}

// ---- opening ----

void NetworkSession::SendHello() {
    MemoryStream payload(16384);
    payload.WriteString(version_);
    // Only a host in network play adds the word, matching the condition under which OnHello reads
    // one.
    if (IsHost() && owner_.PlayMode() == kNetworkPlayMode) payload.WriteU32(owner_.ModulesWord());
    SendMessage(kMsgHello, &payload, true);
}

void NetworkSession::OnHello(MemoryStream& payload) {
    // The version is compared byte for byte, its length included: the text
    // is read whole, zero bytes and all.
    std::uint16_t length = 0;
    // The length is checked against the bytes present before it sizes the string. A claimed 5000
    // with 10 bytes left gives an empty text and counts as a version mismatch.
    bool whole = payload.ReadU16(length) && length <= payload.Remaining();
    peerVersion_.assign(whole ? length : 0, '\0');
    if (whole && length > 0) whole = payload.ReadExact(peerVersion_.data(), length);
    const bool same = whole && peerVersion_ == version_;
    // Only the start of a long text is kept for the notice.
    if (peerVersion_.size() > kMostPeerVersionBytes) peerVersion_.resize(kMostPeerVersionBytes);
    if (!same) {
        versionMismatch_ = true;
        EndAfterHello();
        return;
    }
    std::uint32_t word = 0;
    if (IsJoiner() && owner_.PlayMode() == kNetworkPlayMode && payload.ReadU32(word)) {
        owner_.SetModulesWord(word);
        // The host's game needs a module this program does not hold.
        if (FirstUnknownModule(word) < 0) {
            moduleWarning_ = true;
            moduleWarningWord_ = word;
            EndAfterHello();
        }
    }
}

void NetworkSession::EndAfterHello() {
    // LeaveBattle still needs the connection to send the leave, so the close is only marked here.
    // leaving_ makes OnGameOffer refuse the offer that the host sends right behind its hello.
    leaving_ = true;
    LeaveBattle();
    closeAfterMessages_ = true;
}

// Prepares the offer but does not send it; it stays in gameOfferStream_ until SendHelloAndOffer.
// The byte order (joiner's side, skill, then the prepared flag and battle data) must match the
// reads in OnGameOffer.
void NetworkSession::OnPeerJoined(std::unique_ptr<MessageConnection> accepted) {
    CloseConnections();
    hostConnection_ = std::move(accepted);
    gameOfferStream_.Seek(0, 0);
    gameOfferStream_.Truncate();
    gameOfferStream_.WriteU8(static_cast<std::uint8_t>(1 - owner_.LocalSide()));
    gameOfferStream_.WriteU8(static_cast<std::uint8_t>(owner_.SkillLevel()));
    if (!owner_.AppendOfferedBattle(gameOfferStream_)) {
        // Emptied again so that a later SendHelloAndOffer finds nothing to send from the
        // half-built offer.
        gameOfferStream_.Seek(0, 0);
        gameOfferStream_.Truncate();
        SendMessage(kMsgLeave, nullptr, true);
        CloseConnections();
        owner_.ShowMainMenu();
        return;
    }
    keepAliveTimer_.Start(kKeepAlivePeriodMs);
    owner_.SetStage(kStageBattleOffered);
}

void NetworkSession::SendHelloAndOffer() {
    if (gameOfferStream_.Position() == 0 && gameOfferStream_.Size() == 0) return;
    // The hello must precede the offer: the joiner compares versions first and can then refuse the
    // offer.
    SendHello();
    SendMessage(kMsgGameOffer, &gameOfferStream_, true);
    gameOfferStream_.Seek(0, 0);
    gameOfferStream_.Truncate();
}

void NetworkSession::OnConnectedToHost(std::unique_ptr<MessageConnection> connection) {
    // A leave from an earlier attempt would otherwise make OnGameOffer refuse this host's offer.
    leaving_ = false;
    owner_.SetPlayMode(kNetworkPlayMode);
    CloseConnections();
    clientConnection_ = std::move(connection);
    SendHello();
    // OnGameOffer accepts an offer in this stage only.
    owner_.SetStage(kStageWaitingForOffer);
    keepAliveTimer_.Start(kKeepAlivePeriodMs);
}

void NetworkSession::OnGameOffer(MemoryStream& payload) {
    // Refuses a single offer: the flag is cleared here, so a later one is judged by the checks
    // below.
    if (leaving_) {
        leaving_ = false;
        Drop();
        return;
    }
    // Only a joiner that waits for its offer takes one.
    if (!IsJoiner() || owner_.Stage() != kStageWaitingForOffer || owner_.CurrentBattle() != nullptr) {
        Drop();
        return;
    }
    std::uint8_t side = 0;
    std::uint8_t skill = 0;
    std::uint8_t prepared = 0;
    if (!payload.ReadU8(side) || !payload.ReadU8(skill) || !payload.ReadU8(prepared) || side > 1 ||
        skill >= kSkillLevels) {
        Drop();
        return;
    }
    // An empty remainder still asks for one byte, so the stream is not created with size zero.
    auto data = std::make_unique<MemoryStream>(payload.Remaining() == 0 ? 1 : payload.Remaining());
    if (payload.Remaining() > 0) {
        data->AppendRest(payload);
        if (data->Size() == 0) {  // no memory for the data
            Drop();
            return;
        }
        // Rewound so that the application reads the battle from its first byte.
        data->Seek(0, 0);
    }
    owner_.TakeGameOffer(side, skill, prepared != 0, std::move(data));
    // Leaving the waiting stage also means that a second offer in the same batch is dropped.
    owner_.SetStage(kStageBattleOffered);
}

void NetworkSession::OnLeave() {
    Battle* battle = owner_.CurrentBattle();
    if (battle != nullptr) {
        // When OnPeerLeft returns false the battle stays, and only the connection goes.
        if (battle->OnPeerLeft()) owner_.DeleteBattleAndShowMainMenu();
        CloseConnections();
        return;
    }
    // A host already back at the main menu ignores the leave and keeps its connection.
    if (IsHost() && owner_.PlayMode() == kNetworkPlayMode && owner_.Stage() == kStageMainMenu) return;
    CloseConnections();
    owner_.ShowMainMenu();
}

bool NetworkSession::LeaveBeforeOffer() {
    leaving_ = true;
    return SendMessage(kMsgLeave, nullptr, true);
}

void NetworkSession::LeaveBattle() {
    // The result is ignored: with no connection the send fails and the battle is deleted all the
    // same.
    SendMessage(kMsgLeave, nullptr, true);
    owner_.DeleteBattleAndShowMainMenu();
}

// ---- per frame ----

void NetworkSession::Poll() {
    if (owner_.PlayMode() != kNetworkPlayMode) return;
    const std::int32_t stage = owner_.Stage();
    // Nothing is taken in these stages; battle messages handled without a battle would be dropped.
    if (stage == kStageMainMenu || stage == kStageBattleOffered || stage == kStageBattleStarts) return;
    ProcessMessages();
    // Fetched after ProcessMessages, since a handler may have deleted the battle or closed the
    // connection.
    Battle* battle = owner_.CurrentBattle();
    MessageConnection* connection = ActiveConnection();
    if (battle == nullptr || connection == nullptr) return;
    if (!connection->IsConnected()) {
        // Told once: the connection is released with the news.
        CloseConnections();
        if (battle->OnPeerLeft()) owner_.DeleteBattleAndShowMainMenu();
        return;
    }
    if (keepAliveTimer_.IsDue()) {
        SendMessage(kMsgKeepAlive, nullptr, false);
        keepAliveTimer_.Restart(false);
    }
}

bool NetworkSession::ForwardsOrdersToHost() {
    if (clientConnection_ == nullptr || hostConnection_ != nullptr) return false;
    Battle* battle = owner_.CurrentBattle();
    return battle != nullptr && battle->WorldMode() == 2 && owner_.PlayMode() == kNetworkPlayMode;
}

void NetworkSession::SetClock(bool running) {
    // The battle's clock comes first; the environment's is used only when there is no battle.
    Battle* battle = owner_.CurrentBattle();
    if (battle != nullptr) {
        battle->SetClockRunning(running);
    } else if (gEnvironment != nullptr) {
        gEnvironment->SetClockRunning(running);
    }
}

void NetworkSession::RunJoinerThrottle(Battle& battle) {
    if (!IsJoiner() || !battle.ThrottlesClock()) return;
    const std::uint32_t now = GameTimeNow();
    const bool running = gEnvironment != nullptr && gEnvironment->ClockRunning();
    if (running) {
        // For example, with hostTime 10000 and the game at 10016, the clock stops. If the last
        // events arrived at 9900, their age is 116, below 250, so the reason is 2 and the message
        // carries 10016 and 2. With a margin of 2000 the clock starts again once hostTime reaches
        // 12016.
        if (static_cast<std::int64_t>(now) > battle.hostTime) {
            SetClock(false);
            const std::int64_t age = static_cast<std::int64_t>(now) - battle.hostTimeArrival;
            waitReason_ = age < kFreshEventsMs ? 2 : 1;
            MemoryStream payload(16);
            payload.WriteI32(static_cast<std::int32_t>(now));
            payload.WriteU8(static_cast<std::uint8_t>(waitReason_));
            SendMessage(kMsgWaiting, &payload, true);
        }
    } else if (!running && waitReason_ != 0 && HostFarEnoughAhead(battle.hostTime, now, leadMargin_)) {
        // Only a clock this throttle stopped (waitReason_ set) is started
        // again: the battle stops its clock for other reasons too (a pause,
        // the confirmation after the peer left), and the host's events
        // arriving must not end those.
        SetClock(true);
        waitReason_ = 0;
        leadMargin_ = GrowLeadMargin(leadMargin_);
        SendMessage(kMsgResumed, nullptr, true);
    }
}

void NetworkSession::RunHostThrottle() {
    if (!IsHost() || peerWaitTime_ == 0 || owner_.PlayMode() != kNetworkPlayMode) return;
    Battle* battle = owner_.CurrentBattle();
    if (battle == nullptr || !battle->ThrottlesClock()) return;
    // With margin 2000 and a joiner waiting at 10016 the limit is 2200 + 10016 = 12216, so the
    // host stops at 12217.
    if (HostRunsAhead(GameTimeNow(), leadMargin_, peerWaitTime_)) {
        battle->SetClockRunning(false);
        leadMargin_ = GrowLeadMargin(leadMargin_);
        // Makes this stop happen once per waiting message; the clock starts again when kMsgResumed
        // arrives.
        peerWaitTime_ = 0;
    }
}

void NetworkSession::ResetForMainMenu() {
    peerWaitTime_ = 0;
    waitReason_ = 0;
    // Undoes the growth of the last game, so the next one starts with the short margin.
    leadMargin_ = kInitialLeadMargin;
}

std::int32_t NetworkSession::GrowLeadMargin(std::int32_t margin) {
    // Worked in double and compared with the cap before the cast, because converting an
    // out-of-range double to an integer is undefined. Successive calls take 2000 to 3800 and then
    // 7220.
    const double grown = static_cast<double>(margin) * 1.9;
    if (grown >= static_cast<double>(kMaxLeadMargin)) return kMaxLeadMargin;
    if (grown <= 0.0) return 0;
    return static_cast<std::int32_t>(grown);
}

bool NetworkSession::HostRunsAhead(std::uint32_t gameTime, std::int32_t margin, std::int32_t peerWaitTime) {
    return static_cast<double>(gameTime) > static_cast<double>(margin) * 1.1 + static_cast<double>(peerWaitTime);
}

bool NetworkSession::HostFarEnoughAhead(std::int32_t hostTime, std::uint32_t gameTime, std::int32_t margin) {
    // Widened to signed 64 bits so that a host behind the game gives a negative lead: 900 against
    // 1000 is -100, where unsigned arithmetic would wrap to a huge one.
    return static_cast<std::int64_t>(hostTime) - static_cast<std::int64_t>(gameTime) >= margin;
}
