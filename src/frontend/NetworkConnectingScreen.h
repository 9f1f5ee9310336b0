#pragma once
// The window a joining player waits in while the connection to the host is
// made: every 200 ms one more non-blocking connect attempt, until the
// connection stands (the application then takes it, sends its hello and
// waits for the host's game offer) or the player cancels. There is no
// time-out.
//
// Cancel (command 330) closes the window and shows the join screen again:
// a connection the application already holds is told goodbye with a leave
// message; one still being made is released. A connection that cannot even
// be made (no socket) cancels at once.
#include <cstdint>

#include "app/ui/Widget.h"

class Label;
class SocketConnection;

class NetworkConnectingScreen : public Widget {
public:
    static constexpr int kCancelCommand = 330;
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 150;
    static constexpr int kPollMs = 200;

    // A root window, centred on the screen; joinScreen is shown again on
    // cancel. address has the first part in its high byte.
    NetworkConnectingScreen(Widget* joinScreen, std::uint32_t address, std::uint16_t port);
    ~NetworkConnectingScreen() override;

    void Tick() override;
    bool HandleCommand(int id) override;

    // The connection while the screen still owns it (null once handed on).
    SocketConnection* Connection() const { return connection_; }
    bool Connected() const { return connected_; }
    Label* ConnectingLabel() const { return connecting_; }
    Label* ConnectedLabel() const { return connectedLabel_; }

private:
    void Cancel();

    Widget* joinScreen_;
    SocketConnection* connection_ = nullptr;
    bool connected_ = false;
    bool cancelled_ = false;
    Label* connecting_ = nullptr;
    Label* connectedLabel_ = nullptr;
};
