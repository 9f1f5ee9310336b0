// The application's network members: they forward to its NetworkSession,
// which owns the connection, and keep the application's network fields in
// step with it.
#include <memory>
#include <type_traits>
#include <utility>

#include "app/MessageFraming.h"
#include "application/Application.h"
#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "hud/GameView.h"
#include "platform/Environment.h"
#include "platform/SocketConnection.h"

namespace {

// TakeGameOffer writes this into the application's battleCommand as its last step, after the side,
// skill and battle data are in place.
constexpr std::int32_t kStartBattleCommand = 299;

// The session's notices become the application's pending ones (the main
// menu shows each and clears it).
void TakeSessionNotices(Application& app, NetworkSession& session) {
    // Each notice is copied first and then cleared in the session, so the next pull does not raise
    // it again. The application's flag is only ever set here, never lowered, so a notice survives
    // later pulls that find nothing new.
    if (session.VersionMismatch()) {
        app.versionMismatch = true;
        session.ClearVersionMismatch();
    }
    if (session.ModuleWarning()) {
        app.moduleWarning = true;
        // The word goes with the flag, and both are taken before the session's warning is cleared.
        app.moduleWarningWord = session.ModuleWarningWord();
        session.ClearModuleWarning();
    }
    app.peerVersion = session.PeerVersion();
}

// What the session needs, answered by the application.
class ApplicationSessionOwner final : public NetworkSessionOwner {
public:
    // The session pointer cannot be passed here because the session is itself built from this
    // owner. It stays null until SetSession, and ShowMainMenu checks for that.
    explicit ApplicationSessionOwner(Application& app) : app_(app) {}
    void SetSession(NetworkSession* session) { session_ = session; }

    std::int32_t PlayMode() override { return app_.PlayMode(); }
    void SetPlayMode(std::int32_t mode) override { app_.preferences.playMode = mode; }
    std::int32_t Stage() override { return app_.stage; }
    void SetStage(std::int32_t stage) override { app_.stage = stage; }
    Battle* CurrentBattle() override { return gBattle; }
    std::int32_t LocalSide() override { return app_.localSide; }
    std::int32_t SkillLevel() override { return app_.preferences.skillLevel; }
    std::uint32_t ModulesWord() override { return app_.modulesWord; }
    void SetModulesWord(std::uint32_t word) override { app_.modulesWord = word; }

    bool AppendOfferedBattle(MemoryStream& offer) override {
        // Battle data held in memory wins over the chosen file. The leading byte records which was
        // used, 1 for memory and 0 for the file, and the battle's bytes follow it.
        if (app_.receivedBattleData != nullptr) {
            MemoryStream& data = *app_.receivedBattleData;
            offer.WriteU8(1);
            // The stream may have been left at another position, and the copy has to cover Size()
            // bytes from the start.
            data.Seek(0, 0);
            offer.CopyFrom(data, data.Size());
            data.Seek(0, 0);  // for the host's own load
        } else {
            if (gEnvironment == nullptr) return false;
            // The file is opened before the marker byte is written, so a failed open returns false
            // with the offer still untouched.
            std::unique_ptr<Stream> file(gEnvironment->OpenExistingFile(app_.chosenFile, false));
            if (!file) return false;
            offer.WriteU8(0);
            file->Seek(0, 0);
            offer.CopyFrom(*file, file->Size());
        }
        app_.fileVersion = Application::kFileVersion;
        return true;
    }

    void TakeGameOffer(std::int32_t side, std::int32_t skill, bool prepared,
                       std::unique_ptr<MemoryStream> battleData) override {
        app_.localSide = side;
        app_.preferences.skillLevel = skill;
        app_.preparedBattle = prepared;
        // The application holds this as a raw owning pointer, so the old data is deleted before
        // release() hands over the new. If the offer came without data the field becomes null.
        delete app_.receivedBattleData;
        app_.receivedBattleData = battleData.release();
        app_.battleCommand = kStartBattleCommand;
    }

    void DeleteBattleAndShowMainMenu() override {
        app_.DeleteBattle();
        ShowMainMenu();
    }

    void ShowMainMenu() override {
        // The front end's main menu resets the game state; the session's
        // share of it follows. A hello that ended the session leads here
        // with its notice, which the menu shows.
        if (session_ != nullptr) TakeSessionNotices(app_, *session_);
        app_.ShowMainMenu();
        if (session_ != nullptr) session_->ResetForMainMenu();
    }

    void AddPeerChatLine(const std::string& text) override {
        // A line that arrives while no battle view exists is dropped, not queued.
        if (gBattle != nullptr && gBattle->gameView != nullptr) gBattle->gameView->AddChatText(true, text);
    }

private:
    Application& app_;
    NetworkSession* session_ = nullptr;
};

}  // namespace

// Ties the session to the owner it calls back. The owner is declared first, so it is built before
// the session that takes it and destroyed after it. The session works on the application's own
// streams and timer through their addresses. An instance must stay where it was built, because the
// owner keeps the address of the session beside it.
struct ApplicationNetwork {
    explicit ApplicationNetwork(Application& app)
        : owner(app),
          session(owner, NetworkSessionStorage{&app.receiveStream, &app.gameOfferStream, &app.orderStream,
                                               &app.keepAliveTimer}) {
        owner.SetSession(&session);
    }
    ApplicationSessionOwner owner;
    NetworkSession session;
};

// The struct is defined only in this source file, so the delete has to happen here, where its
// destructors are known. A null pointer is harmless.
void Application::DestroyNetwork(ApplicationNetwork* network) { delete network; }

namespace {

// The fields the front end and the game-file code read and write.
void PushToSession(Application& app, NetworkSession& session) {
    // These values can be changed on both sides, so they travel both ways. If the application sets
    // the lead margin to 5 and the operation lowers it to 4, the push delivers 5 and the pull
    // brings back 4.
    session.SetLeadMargin(app.leadMargin);
    session.SetPeerWait(app.peerWaitTime, app.waitReason);
}

void PullFromSession(Application& app, NetworkSession& session) {
    TakeSessionNotices(app, session);
    app.leaving = session.Leaving();
    app.leadMargin = session.LeadMargin();
    app.peerWaitTime = session.PeerWaitTime();
    app.waitReason = session.WaitReason();
    const MessageReceiver& receiver = session.Receiver();
    // A kind of 0 tells the application that no message is pending.
    app.pendingMessageKind = receiver.HasPending() ? receiver.PendingKind() : 0;
    app.pendingPayloadLength = static_cast<std::int32_t>(receiver.PendingLength());
}

// Runs one session operation with the fields in step before and after.
template <class Operation>
auto InStep(Application& app, Operation operation) {
    // Network() creates the session if there is none, so callers that must not bring one into
    // being test network first. The push has to come before the operation, or the session would
    // work with old values, and the pull after it, or the application would miss what changed.
    NetworkSession& session = app.Network();
    PushToSession(app, session);
    // A void result cannot be stored in a variable, so the two cases are split at compile time.
    // Otherwise the result is held until the pull is done, and the caller finds the fields already
    // up to date.
    if constexpr (std::is_void_v<decltype(operation(session))>) {
        operation(session);
        PullFromSession(app, session);
    } else {
        auto result = operation(session);
        PullFromSession(app, session);
        return result;
    }
}

}  // namespace

NetworkSession& Application::Network() {
    // Built on first use and kept, so later calls return the same session until network is reset
    // or destroyed.
    if (!network) network.reset(new ApplicationNetwork(*this));
    return network->session;
}

// Asking does not create a session; without one the answer is simply false.
bool Application::IsNetworkHost() const { return network && network->session.IsHost(); }

bool Application::IsNetworkJoiner() const { return network && network->session.IsJoiner(); }

MessageConnection* Application::ActiveConnection() { return network ? network->session.ActiveConnection() : nullptr; }

void Application::CloseConnections() {
    // With no session there is nothing to close, and going through InStep would create one just
    // for that.
    if (network) InStep(*this, [](NetworkSession& s) { s.CloseConnections(); });
}

bool Application::SendMessage(std::int32_t kind, MemoryStream* payload, bool immediate) {
    return InStep(*this, [&](NetworkSession& s) { return s.SendMessage(kind, payload, immediate); });
}

std::int32_t Application::ReceiveMessage() {
    return InStep(*this, [](NetworkSession& s) {
        // The kind is widened from 16 bits unsigned, so 65535 stays 65535 and does not turn
        // negative. A result of 0 means nothing was received.
        std::uint16_t kind = 0;
        return s.ReceiveMessage(kind) ? static_cast<std::int32_t>(kind) : 0;
    });
}

void Application::ProcessMessages() {
    InStep(*this, [](NetworkSession& s) { s.ProcessMessages(); });
}

void Application::SendHello() {
    InStep(*this, [](NetworkSession& s) { s.SendHello(); });
}

void Application::SendHelloAndOffer() {
    InStep(*this, [](NetworkSession& s) { s.SendHelloAndOffer(); });
}

void Application::OnPeerJoined(SocketConnection* accepted) {
    // The raw socket is wrapped in a message connection, and the session becomes the owner of that
    // wrapper.
    InStep(*this, [&](NetworkSession& s) { s.OnPeerJoined(std::make_unique<SocketMessageConnection>(accepted)); });
}

void Application::OnConnectedToHost(SocketConnection* connection) {
    InStep(*this,
           [&](NetworkSession& s) { s.OnConnectedToHost(std::make_unique<SocketMessageConnection>(connection)); });
}

bool Application::ForwardsOrdersToHost() { return network && network->session.ForwardsOrdersToHost(); }

bool Application::LeaveBeforeOffer() {
    return InStep(*this, [](NetworkSession& s) { return s.LeaveBeforeOffer(); });
}

void Application::LeaveBattle() {
    InStep(*this, [](NetworkSession& s) { s.LeaveBattle(); });
}

void Application::ClearPendingNetworkMessage() {
    if (network) InStep(*this, [](NetworkSession& s) { s.ClearPendingMessage(); });
}

void Application::PollNetwork() {
    if (network) InStep(*this, [](NetworkSession& s) { s.Poll(); });
}

void Application::RunHostClockThrottle() {
    if (network) InStep(*this, [](NetworkSession& s) { s.RunHostThrottle(); });
}

void Application::RunJoinerClockThrottle() {
    // The battle is tested before the lambda runs because the throttle takes it by reference.
    if (network && gBattle != nullptr) InStep(*this, [](NetworkSession& s) { s.RunJoinerThrottle(*gBattle); });
}
