#pragma once
// The host screen of network play: it listens on TCP port 7023 (another
// port when that one is taken), shows this machine's IPv4 addresses and the
// port for the player to tell the one who joins, and every 400 ms takes a
// waiting connection. The first connection accepted, from anyone, is handed
// to the application, which sends it the game offer (the chosen battle) and
// starts the battle; the screen closes. A listener that cannot be opened
// shows the failure line and waits for the back button.
//
// Commands: 326 back to the main menu.
#include <string>
#include <vector>

#include "app/ui/Widget.h"

class SocketListener;

class NetworkHostScreen : public Widget {
public:
    static constexpr int kBackCommand = 326;
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 400;
    static constexpr int kPollMs = 400;
    static constexpr int kPort = 7023;
    static constexpr int kLineHeight = 17;

    // Centred in the parent.
    explicit NetworkHostScreen(Widget* parent);
    ~NetworkHostScreen() override;

    void Tick() override;
    bool HandleCommand(int id) override;

    // The port listened on, negative when the listener could not be opened.
    int Port() const { return port_; }
    const std::vector<std::string>& Addresses() const { return addresses_; }

private:
    SocketListener* listener_ = nullptr;
    std::vector<std::string> addresses_;
    int port_ = -1;
    bool accepted_ = false;
};
