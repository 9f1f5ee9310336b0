#pragma once
// Two-player network play over one connection: the hosting machine accepts
// it, the joining machine makes it. The session owns the connection, frames
// and takes every message, runs the opening handshake (hello and game offer),
// the keep-alive and the clock throttle, and hands the battle's messages to
// the Battle. The application reaches it through its network members; what
// the session needs of the application is NetworkSessionOwner.
//
// The peer is another player's program and nothing it sends is trusted:
// - each machine takes only the kinds its peer's role sends (the host the
//   joiner's, the joiner the host's, both the common ones); any other kind,
//   and any kind outside 1 to 41, is dropped with its payload and the
//   connection stays;
// - a game offer is taken only by a joiner that waits for one (stage 8, no
//   battle), and only with a side of 0 or 1 and a skill level of 0 to 3;
// - an order must name an object of the sender's side, and its values are
//   checked (battle/OrderMessage.h);
// - payloads are bounded by the socket layer's largest message, compressed
//   ones expand only cleanly and only up to kMaxExpandedMessageBytes;
// - the lead margin of the clock throttle grows without overflow and stops
//   at kMaxLeadMargin; the peer's wait time is added in 64 bits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/MessageFraming.h"
#include "battle/GameTimer.h"
#include "platform/MemoryStream.h"

class Battle;

// What the session needs of the application.
class NetworkSessionOwner {
public:
    virtual ~NetworkSessionOwner() = default;
    // The play mode (4: network play).
    virtual std::int32_t PlayMode() = 0;
    // The preferences' play mode becomes this (the joiner's 4).
    virtual void SetPlayMode(std::int32_t mode) = 0;
    virtual std::int32_t Stage() = 0;
    virtual void SetStage(std::int32_t stage) = 0;
    // The battle, or null.
    virtual Battle* CurrentBattle() = 0;
    virtual std::int32_t LocalSide() = 0;
    // The preferences' skill level (0 to 3).
    virtual std::int32_t SkillLevel() = 0;
    virtual std::uint32_t ModulesWord() = 0;
    virtual void SetModulesWord(std::uint32_t word) = 0;
    // Host: appends the prepared-battle flag byte and the battle (prepared
    // battle data, or the whole chosen file) to the offer; false when the
    // chosen file cannot be opened. On success the file version becomes the
    // current one.
    virtual bool AppendOfferedBattle(MemoryStream& offer) = 0;
    // Joiner: a checked game offer arrived; side, skill level, prepared flag
    // and the battle data become the application's, and the battle command
    // becomes the one that starts it.
    virtual void TakeGameOffer(std::int32_t side, std::int32_t skill, bool prepared,
                               std::unique_ptr<MemoryStream> battleData) = 0;
    // Deletes any battle and shows the main menu.
    virtual void DeleteBattleAndShowMainMenu() = 0;
    virtual void ShowMainMenu() = 0;
    // A chat line from the peer, for the battle's game view.
    virtual void AddPeerChatLine(const std::string& text) = 0;
};

// Streams and the timer the session works in when their owner keeps them
// (the application's members); each null one the session makes itself.
struct NetworkSessionStorage {
    MemoryStream* receiveStream = nullptr;
    MemoryStream* gameOfferStream = nullptr;
    MemoryStream* orderStream = nullptr;
    GameTimer* keepAliveTimer = nullptr;
};

class NetworkSession final : public MessageSender {
public:
    static constexpr std::int32_t kKeepAlivePeriodMs = 10000;
    static constexpr std::int32_t kInitialLeadMargin = 2000;
    // The peer's version text is kept to this many bytes.
    static constexpr std::size_t kMostPeerVersionBytes = 64;
    static constexpr std::int32_t kMaxLeadMargin = 1 << 30;
    // Age of the host's last events below which the joiner waits with reason 2.
    static constexpr std::int32_t kFreshEventsMs = 250;
    // Stages of the application that concern the session.
    static constexpr std::int32_t kStageMainMenu = 0;
    static constexpr std::int32_t kStageBattleOffered = 4;
    static constexpr std::int32_t kStageBattleStarts = 5;
    static constexpr std::int32_t kStageWaitingForOffer = 8;
    static constexpr std::int32_t kNetworkPlayMode = 4;

    explicit NetworkSession(NetworkSessionOwner& owner, const NetworkSessionStorage& storage = {});
    ~NetworkSession() override;
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    // ---- connections ----
    // The host connection when there is one, else the client connection.
    MessageConnection* ActiveConnection() const;
    bool IsHost() const { return hostConnection_ != nullptr; }
    bool IsJoiner() const { return hostConnection_ == nullptr && clientConnection_ != nullptr; }
    // Releases both connections.
    void CloseConnections();
    // Forgets a header whose payload is still outstanding (a new screen).
    void ClearPendingMessage() { receiver_.ClearPending(); }

    // ---- sending and receiving ----
    // False without an active connection, or when the connection refused it.
    bool SendMessage(int kind, MemoryStream* payload, bool immediate) override;
    // With the kind's own immediate or queued way.
    bool SendMessage(int kind, MemoryStream* payload);
    // The next complete message: true with its kind and the payload in
    // ReceiveStream(); false when none is complete.
    bool ReceiveMessage(std::uint16_t& kind);
    // Every complete message, in arrival order.
    void ProcessMessages();
    // Handles one message whose payload is in payload, positioned at its
    // start (what ProcessMessages does with each).
    void HandleMessage(std::uint16_t kind, MemoryStream& payload);

    // ---- opening ----
    void SendHello();
    // Host: a joiner connected.
    void OnPeerJoined(std::unique_ptr<MessageConnection> accepted);
    // Host, while loading the offered battle: hello and the offer, then the
    // offer stream is emptied. Nothing when the offer stream is empty.
    void SendHelloAndOffer();
    // Joiner: the connection to the host stands.
    void OnConnectedToHost(std::unique_ptr<MessageConnection> connection);
    // Tells the peer, deletes any battle, shows the main menu.
    void LeaveBattle();
    // Joiner, cancelled on the connecting screen after the connection
    // stood: tells the host, and an offer the host sent before it heard is
    // refused. False when the leave could not be sent.
    bool LeaveBeforeOffer();

    // ---- per frame ----
    // The network work of the application's poll.
    void Poll();
    // Whether order methods send their order to the host before acting.
    bool ForwardsOrdersToHost();
    // Joiner, from the battle's frame update: holds the clock behind the
    // host's last events.
    void RunJoinerThrottle(Battle& battle);
    // Host, after each frame: stops the clock when it ran too far ahead of a
    // waiting joiner.
    void RunHostThrottle();
    // The main menu resets the session's game state.
    void ResetForMainMenu();

    // ---- state ----
    const std::string& Version() const { return version_; }
    const std::string& PeerVersion() const { return peerVersion_; }
    bool VersionMismatch() const { return versionMismatch_; }
    void ClearVersionMismatch() { versionMismatch_ = false; }
    // Joiner: the host's hello asked for a content module this program
    // lacks (the connection was ended), with the host's modules word.
    bool ModuleWarning() const { return moduleWarning_; }
    std::uint32_t ModuleWarningWord() const { return moduleWarningWord_; }
    void ClearModuleWarning() {
        moduleWarning_ = false;
        moduleWarningWord_ = 0;
    }
    bool Leaving() const { return leaving_; }
    std::int32_t LeadMargin() const { return leadMargin_; }
    void SetLeadMargin(std::int32_t margin) { leadMargin_ = margin; }
    std::int32_t PeerWaitTime() const { return peerWaitTime_; }
    std::int32_t WaitReason() const { return waitReason_; }
    void SetPeerWait(std::int32_t time, std::int32_t reason) {
        peerWaitTime_ = time;
        waitReason_ = reason;
    }
    MemoryStream& ReceiveStream() { return receiver_.Payload(); }
    MemoryStream& GameOfferStream() { return gameOfferStream_; }
    MemoryStream& OrderStream() { return orderStream_; }
    GameTimer& KeepAliveTimer() { return keepAliveTimer_; }
    const MessageReceiver& Receiver() const { return receiver_; }
    // Messages dropped: not the peer's to send, unknown kinds, kinds that
    // need a battle without one, offers that were not expected, malformed
    // payloads and refused orders.
    std::int32_t DroppedMessages() const { return droppedMessages_; }

    // The throttle's arithmetic.
    // margin x 1.9, rounded toward zero, at most kMaxLeadMargin.
    static std::int32_t GrowLeadMargin(std::int32_t margin);
    // Host: game time past margin x 1.1 + the joiner's wait time.
    static bool HostRunsAhead(std::uint32_t gameTime, std::int32_t margin, std::int32_t peerWaitTime);
    // Joiner: the host's events at least margin ahead of the game time.
    static bool HostFarEnoughAhead(std::int32_t hostTime, std::uint32_t gameTime, std::int32_t margin);

private:
    void OnHello(MemoryStream& payload);
    // A hello that ends the session: the peer is told, the main menu shown,
    // the connection closed once this frame's messages are handled.
    void EndAfterHello();
    void OnGameOffer(MemoryStream& payload);
    void OnLeave();
    void HandleBattleMessage(std::uint16_t kind, MemoryStream& payload, Battle& battle);
    void Drop() { ++droppedMessages_; }
    void SetClock(bool running);

    NetworkSessionOwner& owner_;
    std::unique_ptr<MessageConnection> hostConnection_;
    std::unique_ptr<MessageConnection> clientConnection_;
    // The session's own storage, made for what the owner does not keep.
    std::unique_ptr<MemoryStream> ownReceiveStream_;
    std::unique_ptr<MemoryStream> ownGameOfferStream_;
    std::unique_ptr<MemoryStream> ownOrderStream_;
    std::unique_ptr<GameTimer> ownKeepAliveTimer_;
    MessageReceiver receiver_;
    MemoryStream& gameOfferStream_;
    MemoryStream& orderStream_;
    GameTimer& keepAliveTimer_;
    std::string version_ = "DEMO v1.20";
    std::string peerVersion_;
    bool versionMismatch_ = false;
    bool moduleWarning_ = false;
    std::uint32_t moduleWarningWord_ = 0;
    bool leaving_ = false;
    // The connection ends once this frame's messages are handled.
    bool closeAfterMessages_ = false;
    std::int32_t leadMargin_ = kInitialLeadMargin;
    std::int32_t peerWaitTime_ = 0;
    std::int32_t waitReason_ = 0;
    std::int32_t droppedMessages_ = 0;
};
