#pragma once
// Network messages on the byte stream of a TCP connection. Each one is a
// 6-byte little-endian header {u16 kind, u32 payload length} followed by that
// many payload bytes (none for length 0).
//
// The connection is reached through MessageConnection, which the socket
// layer's connection (SocketMessageConnection) and the tests' in-memory pair
// implement. MessageReceiver takes whole messages off a connection, one per
// call, holding a header whose payload is still on its way.
//
// The peer is another player's program: a payload length above
// SocketConnection::kMaxMessageBytes closes the connection before any room is
// made for it, and compressed payloads expand into at most
// kMaxExpandedMessageBytes (ExpandMessageBlock, platform/Compression.h).
#include <cstdint>
#include <memory>

#include "platform/Compression.h"
#include "platform/MemoryStream.h"

class SocketConnection;

constexpr std::uint32_t kMessageHeaderBytes = 6;

void EncodeMessageHeader(std::uint16_t kind, std::uint32_t length, std::uint8_t header[kMessageHeaderBytes]);
void DecodeMessageHeader(const std::uint8_t header[kMessageHeaderBytes], std::uint16_t& kind,
                         std::uint32_t& length);

// One established connection as the message code sees it.
class MessageConnection {
public:
    virtual ~MessageConnection() = default;
    virtual bool IsConnected() const = 0;
    // Sends n bytes; immediate ones leave at once with everything queued
    // before them, others wait in the send queue.
    virtual bool Send(const void* bytes, std::uint32_t n, bool immediate) = 0;
    // Exactly n bytes or none (complete tells which); false when the
    // connection is closed.
    virtual bool Receive(void* buffer, std::uint32_t n, bool& complete) = 0;
    // The same into a stream that is first emptied; with complete it holds
    // the n bytes, positioned at its start.
    virtual bool ReceiveInto(MemoryStream& stream, std::uint32_t n, bool& complete) = 0;
    // Ends the connection at once (nothing more is sent or received).
    virtual void Close() = 0;
};

// Sends whole messages; the network session implements it, and the battle's
// handlers answer through it.
class MessageSender {
public:
    virtual ~MessageSender() = default;
    // kind with the whole content of payload (null: no payload). False when
    // there is no connection to send on.
    virtual bool SendMessage(int kind, MemoryStream* payload, bool immediate) = 0;
};

// Writes the frame of one message to the connection: the header and then the
// payload's whole content from its start, whatever its position (the stream
// is left as it was). False when
// the connection refused the bytes, or the payload exceeds the largest
// message a peer accepts (then nothing is sent).
bool SendFramedMessage(MessageConnection& connection, int kind, MemoryStream* payload, bool immediate);

// The socket layer's connection as a MessageConnection. Owns it: the
// connection is released (its queued bytes still leave) when this goes.
class SocketMessageConnection final : public MessageConnection {
public:
    explicit SocketMessageConnection(SocketConnection* connection);
    ~SocketMessageConnection() override;

    bool IsConnected() const override;
    bool Send(const void* bytes, std::uint32_t n, bool immediate) override;
    bool Receive(void* buffer, std::uint32_t n, bool& complete) override;
    bool ReceiveInto(MemoryStream& stream, std::uint32_t n, bool& complete) override;
    void Close() override;

    SocketConnection* Connection() const { return connection_; }

private:
    SocketConnection* connection_;
};

class MessageReceiver {
public:
    explicit MessageReceiver(std::uint32_t initialCapacity = 16384);
    // Payloads go into a stream that someone else keeps (and outlives this).
    explicit MessageReceiver(MemoryStream& payload);
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    // Takes the next complete message off the connection: true with its kind
    // (any value, 0 included) and its payload in Payload(), positioned at its
    // start; false when none is complete yet (the next call continues) or
    // the connection is closed. A header announcing more than the largest
    // message closes the connection.
    bool Receive(MessageConnection& connection, std::uint16_t& kind);
    // Forgets a header whose payload has not arrived.
    void ClearPending();

    MemoryStream& Payload() { return *payload_; }
    bool HasPending() const { return pending_; }
    std::uint16_t PendingKind() const { return pendingKind_; }
    std::uint32_t PendingLength() const { return pendingLength_; }

private:
    std::unique_ptr<MemoryStream> ownPayload_;
    MemoryStream* payload_;
    bool pending_ = false;
    std::uint16_t pendingKind_ = 0;
    std::uint32_t pendingLength_ = 0;
};
