#pragma once
// The 41 kinds of network message: who may send each and whether it leaves
// at once or joins the connection's send queue.
#include <cstdint>

enum NetworkMessageKind : int {
    kMsgLeave = 1,
    kMsgHello = 2,
    kMsgKeepAlive = 3,
    kMsgChat = 4,
    kMsgGameOffer = 5,
    kMsgReinforcementTimes = 6,
    kMsgSideState = 7,
    kMsgDone = 8,
    kMsgGo = 9,
    kMsgEvents = 10,
    kMsgCompressedEvents = 11,
    kMsgEndOfBattle = 12,
    kMsgReinforcementRequest = 13,
    kMsgFirstOrder = 14,
    kMsgTakeAmmo = 32,
    kMsgLastOrder = 35,
    kMsgCeaseFireOffer = 36,
    kMsgWithdrawEndRequest = 37,
    kMsgSurrender = 38,
    kMsgWaiting = 39,
    kMsgResumed = 40,
    kMsgDirectedFire = 41,
};

constexpr int kFirstMessageKind = 1;
constexpr int kLastMessageKind = 41;

// Which machine sends a kind.
enum class MessageOrigin : std::uint8_t { kNone, kHost, kJoiner, kEither };

struct NetworkMessageKindInfo {
    const char* name;
    MessageOrigin origin;
    bool queued;       // joins the send queue (else sent at once)
    bool needsBattle;  // dropped when no battle exists
};

// The row of a kind; null for kinds outside 1 to 41.
const NetworkMessageKindInfo* MessageKindInfo(int kind);
// Whether a kind is sent with the immediate flag (false for unknown kinds).
bool IsImmediateMessage(int kind);
// Whether the machine in the given role may receive a kind from its peer: the
// host takes the joiner's kinds, the joiner the host's, both the common ones.
bool AcceptsMessageFrom(int kind, bool receiverIsHost);
