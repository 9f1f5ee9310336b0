#pragma once
// The host's listening socket for network play: bound to the requested port
// when that is free, otherwise to a random one from 1024 to 49151, and
// reporting the machine's addresses so that the player can tell them to the
// one who joins.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Socket.h"

class SocketConnection;

class SocketListener : public Socket {
public:
    static constexpr int kBacklog = 50;
    static constexpr int kRandomPortFirst = 1024;
    static constexpr int kRandomPortCount = 48128;  // up to 49151
    static constexpr int kBindAttempts = 3000;

    // Tries the requested port first (when above 0), then random ports drawn
    // from the program's random generator (two draws per attempt). On
    // success fills the machine's IPv4 addresses and the bound port; when it
    // cannot bind, listen or find an address, port is -1 and the listener
    // accepts nothing.
    SocketListener(int requestedPort, std::vector<std::string>& addresses, int& port);

    bool IsListening() const { return connected_; }

    // One pending connection, or null when none waits (or it could not be
    // set up). The connection is on the current SocketManager's list.
    SocketConnection* Accept();

    // The random port of one attempt: 1024 + floor(r / 1073741952.0 x 48128),
    // r = (first draw << 15) | second draw, a 30-bit value.
    static int DrawRandomPort();
};

// When the reference is set: Release through it and clear it.
void ReleaseListener(SocketListener*& listener);
