#pragma once
// One TCP connection of network play, outgoing or accepted by a
// SocketListener. Non-blocking: small sends wait in a send queue and leave
// together, received data is handed out only as whole messages of the size
// the caller asks for. Every live connection is on the list of the current
// SocketManager, which flushes the queues once per frame.
//
// The peer is another player's program: a message size it announces is
// refused above kMaxMessageBytes (the connection is closed before anything is
// allocated), and an orderly close or a reset by the peer closes the
// connection; CloseReason then tells why.
#include <cstdint>
#include <memory>

#include "platform/Socket.h"

class MemoryStream;
class SocketManager;

// Why a connection is no longer usable (kNone while it is fine).
enum class SocketCloseReason : std::uint8_t {
    kNone,
    kConnectFailed,    // the connection attempt was refused or failed
    kClosedByPeer,     // the peer closed its side or reset the connection
    kMessageTooLarge,  // a message above kMaxMessageBytes was asked for
    kNoMemory,         // room for a message or the send queue could not be had
    kSocketError,      // any other socket failure
    kClosedHere,       // Close was called by this program
};

class SocketConnection : public Socket {
public:
    // Buffers asked of the system for sending and receiving.
    static constexpr int kBufferBytes = 262144;
    // Sends below this size wait in the queue (unless immediate) ...
    static constexpr std::uint32_t kBatchBytes = 500;
    // ... for at most this long, for more to join them.
    static constexpr std::uint32_t kBatchMs = 250;
    // The largest message a peer may announce: far above the largest real
    // message (a game offer carrying a whole battle file).
    static constexpr std::uint32_t kMaxMessageBytes = 64u * 1024u * 1024u;
    // Bytes of an unfinished message are taken out of the socket into the
    // overflow once this many (or the receive buffer size, when smaller) wait
    // there, so that the sender never stalls on a full receive buffer
    // whatever size the system reports for it.
    static constexpr std::uint32_t kOverflowStepBytes = 16384;

    // An outgoing connection to address:port (host order), not yet connected:
    // poll Connect until it answers true. failed: no socket could be made, or
    // no SocketManager exists.
    SocketConnection(std::uint32_t address, std::uint16_t port, bool& failed);
    // A connection accepted by a listener: connected from the start. failed:
    // the socket could not be made non-blocking (or no SocketManager exists).
    struct Accepted {
        OsSocketHandle handle;
        std::uint32_t address;
        std::uint16_t port;
    };
    SocketConnection(const Accepted& accepted, bool& failed);
    ~SocketConnection() override;

    // Deletes the connection now, or, when it is connected and bytes still
    // wait in its send queue, once a later SocketManager::Pump has sent them
    // (or the connection has dropped).
    void Release() override;
    // Clears the connected flag and closes the socket.
    void Close() override;

    bool IsConnected() const { return connected_; }
    SocketCloseReason CloseReason() const { return closeReason_; }

    // Starts or continues the connection attempt; answers whether the
    // connection is established. A refused or failed attempt closes the
    // socket (CloseReason kConnectFailed); it never succeeds afterwards.
    bool Connect();

    // Sends n bytes: immediate ones, and 500 bytes or more, at once when the
    // queue is empty (what the socket does not take is queued); smaller ones
    // join the queue. Bytes never overtake bytes already queued. An immediate
    // send flushes the queue. False for n = 0, when not connected, or on a
    // real socket error (which closes the connection).
    bool Send(const void* bytes, std::uint32_t n, bool immediate);
    // CutAndRewind on the stream, then Send of its whole content; with
    // clearAfter the stream is emptied afterwards.
    bool SendStream(MemoryStream& stream, bool immediate, bool clearAfter);
    // Sends the queue when it holds 500 bytes or more, or its first bytes
    // have waited 250 ms, or it is marked to leave at once. False only when
    // part of the queue could not be sent.
    bool Flush();

    // Delivers exactly n bytes into the buffer, or none: complete tells
    // which. Ask again with the same n in a later frame until complete. False
    // for n = 0, when not connected, or when the connection was closed (by a
    // socket error, by the peer, or because n exceeds kMaxMessageBytes).
    bool Receive(void* buffer, std::uint32_t n, bool& complete);
    // Receive into the stream: it is emptied and given room for n bytes
    // (size n, position 0). n above kMaxMessageBytes closes the connection
    // before any room is made. Without complete the content is meaningless.
    bool ReceiveInto(MemoryStream& stream, std::uint32_t n, bool& complete);

    // Bytes waiting in the send queue.
    std::uint32_t QueuedBytes() const;
    // Bytes of an unfinished message already taken from the socket.
    std::uint32_t OverflowBytes() const;
    // The real time when the first byte entered an empty queue; 0 when the
    // queue is to leave at once.
    std::uint32_t FirstQueuedTime() const { return firstQueuedTime_; }

private:
    void Register();
    // Classifies the error of the last socket call: false when it only
    // means "not now"; true for a real error, which closes the connection
    // (a bad buffer address excepted).
    bool ErrorKind();
    void CloseBecause(SocketCloseReason reason);
    bool AppendToQueue(const std::uint8_t* bytes, std::uint32_t n);
    // Clears complete; false for a request of 0 bytes, on a connection that
    // is not connected, or above the largest message (which closes it).
    bool StartReceive(std::uint32_t n, bool& complete);
    // Room for n more bytes at the end of the overflow (made on first need
    // with three times the receive buffer size); null, with the connection
    // closed, when no memory could be had.
    std::uint8_t* OverflowRoom(std::uint32_t n);

    SocketManager* manager_ = nullptr;
    std::uint32_t firstQueuedTime_ = 0;
    std::unique_ptr<MemoryStream> sendQueue_;
    std::unique_ptr<MemoryStream> overflow_;
    SocketCloseReason closeReason_ = SocketCloseReason::kNone;
};

// When the reference is set: Release through it and clear it.
void ReleaseConnection(SocketConnection*& connection);
