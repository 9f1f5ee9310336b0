/*
 * Opens a listener, shows where it can be reached and polls it from Tick for one joining player.
 * The constructor leaves port_ negative on failure, and both the layout and Tick depend on that
 * sign. An accepted connection goes to the host object, or is released when there is none.
 */
#include "frontend/NetworkHostScreen.h"

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "frontend/FrontEndHost.h"
#include "frontend/ScreenParts.h"
#include "platform/SocketConnection.h"
#include "platform/SocketListener.h"

namespace {
constexpr const char* kScreenKey = "network host screen";
constexpr int kFont = 10;
}  // namespace

NetworkHostScreen::NetworkHostScreen(Widget* parent) : Widget(parent, -1, -1, kWidth, kHeight, false, true, false) {
    SetImageByName("network host screen background", 0, true);
    new Label(this, 0, Height() - 56, Width(), 50, ScreenLine(kScreenKey, 0), 0, InterfaceFont(13), nullptr, 0, true);
    ConfirmationButton(this, Width() - 82, 5, kBackCommand, "medium green button", 3);

    // Fills addresses_ and port_, which the rest of the constructor displays.
    listener_ = new SocketListener(kPort, addresses_, port_);
    BitmapFont* font = InterfaceFont(kFont);
    // On failure only the title, the back button and this message exist, and no tick period is
    // set.
    if (port_ < 0) {
        new Label(this, 0, Height() / 2, Width(), 20, ScreenLine(kScreenKey, 5), 0, font, nullptr, 0, true);
        return;
    }
    SetTickPeriod(kPollMs);
    const int half = Width() / 2;
    new Label(this, 0, 300, Width(), kLineHeight, ScreenLine(kScreenKey, 1), 0, font, nullptr, 0, true);
    new Label(this, 0, 265, half - 5, kLineHeight, ScreenLine(kScreenKey, 2), 1, font, nullptr, 0, true);
    int y = 265;
    for (const std::string& address : addresses_) {
        new Label(this, half + 5, y, half - 5, kLineHeight, address, -1, font, nullptr, 0, true);
        // One line lower per address: two addresses stand at 265 and 248, and the port line
        // follows at 231 - 8 = 223.
        y -= kLineHeight;
    }
    new Label(this, 0, y - 8, half - 5, kLineHeight, ScreenLine(kScreenKey, 3), 1, font, nullptr, 0, true);
    new Label(this, half + 5, y - 8, half - 5, kLineHeight, std::to_string(port_), -1, font, nullptr, 0, true);
    new Label(this, 0, 95, Width(), kLineHeight, ScreenLine(kScreenKey, 4), 0, font, nullptr, 0, true);
}

NetworkHostScreen::~NetworkHostScreen() { ReleaseListener(listener_); }

void NetworkHostScreen::Tick() {
    if (accepted_ || listener_ == nullptr || port_ < 0) return;
    SocketConnection* connection = listener_->Accept();
    if (connection == nullptr) return;
    // Set before anything else, so a further tick cannot accept a second player.
    accepted_ = true;
    Close();
    if (FrontEndHost* host = GetFrontEndHost()) {
        host->TakeJoinedConnection(connection);
    } else {
        ReleaseConnection(connection);
    }
}

bool NetworkHostScreen::HandleCommand(int id) {
    if (id == kBackCommand) {
        Close();
        if (FrontEndHost* host = GetFrontEndHost()) host->ShowMainMenu();
        return true;
    }
    return Widget::HandleCommand(id);
}
