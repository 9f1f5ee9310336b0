/*
 * Polls a connection attempt from Tick and passes the finished connection to the host object.
 * Ownership decides the clean-up: until the hand-over connection_ belongs to this screen,
 * afterwards it is null and connected_ is set. Cancel picks between releasing and sending a leave
 * message by that flag.
 */
#include "frontend/NetworkConnectingScreen.h"

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "frontend/FrontEndHost.h"
#include "frontend/ScreenParts.h"
#include "platform/Environment.h"
#include "platform/SocketConnection.h"

namespace {
constexpr const char* kScreenKey = "network join screen";
}  // namespace

NetworkConnectingScreen::NetworkConnectingScreen(Widget* joinScreen, std::uint32_t address, std::uint16_t port)
    : Widget(nullptr, -1, -1, kWidth, kHeight, false, true, false), joinScreen_(joinScreen) {
    SetTickPeriod(kPollMs);
    SetImageByName("network join connecting screen background", 0, true);
    connecting_ = new Label(this, 0, Height() - 56, Width(), 50, ScreenLine(kScreenKey, 4), 0, InterfaceFont(13),
                            nullptr, 0, true);
    // Shares its place with the connecting label; Tick swaps which of the two is visible.
    connectedLabel_ = new Label(this, 0, Height() - 56, Width(), 50, ScreenLine(kScreenKey, 5), 0, InterfaceFont(13),
                                nullptr, 0, true);
    connectedLabel_->SetVisible(false);
    ButtonLookSpec cancel;
    cancel.imageSet = "large orange button";
    cancel.hasRollover = 1;
    cancel.label = ScreenLine("confirmations", 3);
    cancel.normalFont = 10;
    new ImageButton(this, Width() / 2 - 60, 10, kCancelCommand, cancel);

    bool failed = true;
    connection_ = new SocketConnection(address, port, failed);
    // Cancelling inside the constructor can show the join screen again before the caller gets its
    // pointer.
    if (failed) HandleCommand(kCancelCommand);
}

NetworkConnectingScreen::~NetworkConnectingScreen() { ReleaseConnection(connection_); }

void NetworkConnectingScreen::Tick() {
    if (connected_ || cancelled_ || connection_ == nullptr) return;
    if (!connection_->Connect()) return;
    connected_ = true;
    connecting_->SetVisible(false);
    connectedLabel_->SetVisible(true);
    // The member is cleared before the hand-over, so the destructor cannot release a connection
    // that now belongs to the host object.
    SocketConnection* connection = connection_;
    connection_ = nullptr;
    if (FrontEndHost* host = GetFrontEndHost()) {
        host->TakeConnectionToHost(connection);
    } else {
        ReleaseConnection(connection);
    }
}

bool NetworkConnectingScreen::HandleCommand(int id) {
    if (id == kCancelCommand) {
        Cancel();
        return true;
    }
    return Widget::HandleCommand(id);
}

void NetworkConnectingScreen::Cancel() {
    // The flag makes a repeated cancel harmless and also stops the polling in Tick.
    if (cancelled_) return;
    cancelled_ = true;
    Close();
    FrontEndHost* host = GetFrontEndHost();
    if (connected_) {
        // The application holds the connection now.
        if (host != nullptr) host->SendLeaveMessage();
    } else {
        ReleaseConnection(connection_);
    }
    // The join screen may have been destroyed during the wait, so the environment is asked before
    // the pointer is used.
    if (joinScreen_ != nullptr && (gEnvironment == nullptr || gEnvironment->IsWidgetAlive(joinScreen_))) {
        joinScreen_->SetVisible(true);
    }
}
