#include "app/MessageFraming.h"

#include <vector>

#include "platform/Compression.h"
#include "platform/SocketConnection.h"

void EncodeMessageHeader(std::uint16_t kind, std::uint32_t length, std::uint8_t header[kMessageHeaderBytes]) {
    header[0] = static_cast<std::uint8_t>(kind);
    header[1] = static_cast<std::uint8_t>(kind >> 8);
    for (int i = 0; i < 4; ++i) header[2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

void DecodeMessageHeader(const std::uint8_t header[kMessageHeaderBytes], std::uint16_t& kind,
                         std::uint32_t& length) {
    kind = static_cast<std::uint16_t>(header[0] | (header[1] << 8));
    length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(header[2 + i]) << (8 * i);
}

bool SendFramedMessage(MessageConnection& connection, int kind, MemoryStream* payload, bool immediate) {
    // The whole stream from its start, wherever its position stands.
    const std::uint32_t length = payload != nullptr ? payload->Size() : 0;
    if (length > SocketConnection::kMaxMessageBytes) return false;
    std::uint8_t header[kMessageHeaderBytes];
    EncodeMessageHeader(static_cast<std::uint16_t>(kind), length, header);
    if (length == 0) return connection.Send(header, kMessageHeaderBytes, immediate);
    // The header waits in the queue; the payload's send takes it along.
    if (!connection.Send(header, kMessageHeaderBytes, false)) return false;
    return connection.Send(payload->Data(), length, immediate);
}

// ---- SocketMessageConnection ----

SocketMessageConnection::SocketMessageConnection(SocketConnection* connection) : connection_(connection) {}

SocketMessageConnection::~SocketMessageConnection() { ReleaseConnection(connection_); }

bool SocketMessageConnection::IsConnected() const { return connection_ != nullptr && connection_->IsConnected(); }

bool SocketMessageConnection::Send(const void* bytes, std::uint32_t n, bool immediate) {
    return connection_ != nullptr && connection_->Send(bytes, n, immediate);
}

bool SocketMessageConnection::Receive(void* buffer, std::uint32_t n, bool& complete) {
    complete = false;
    return connection_ != nullptr && connection_->Receive(buffer, n, complete);
}

bool SocketMessageConnection::ReceiveInto(MemoryStream& stream, std::uint32_t n, bool& complete) {
    complete = false;
    return connection_ != nullptr && connection_->ReceiveInto(stream, n, complete);
}

void SocketMessageConnection::Close() {
    if (connection_ != nullptr) connection_->Close();
}

// ---- MessageReceiver ----

MessageReceiver::MessageReceiver(std::uint32_t initialCapacity)
    : ownPayload_(std::make_unique<MemoryStream>(initialCapacity)), payload_(ownPayload_.get()) {}

MessageReceiver::MessageReceiver(MemoryStream& payload) : payload_(&payload) {}

void MessageReceiver::ClearPending() {
    pending_ = false;
    pendingKind_ = 0;
    pendingLength_ = 0;
}

bool MessageReceiver::Receive(MessageConnection& connection, std::uint16_t& kind) {
    kind = 0;
    if (!pending_) {
        std::uint8_t header[kMessageHeaderBytes];
        bool complete = false;
        if (!connection.Receive(header, kMessageHeaderBytes, complete) || !complete) return false;
        std::uint16_t headerKind = 0;
        std::uint32_t length = 0;
        DecodeMessageHeader(header, headerKind, length);
        if (length > SocketConnection::kMaxMessageBytes) {
            connection.Close();
            return false;
        }
        if (length == 0) {
            payload_->Seek(0, 0);
            payload_->Truncate();
            kind = headerKind;
            return true;
        }
        pending_ = true;
        pendingKind_ = headerKind;
        pendingLength_ = length;
    }
    bool complete = false;
    if (!connection.ReceiveInto(*payload_, pendingLength_, complete) || !complete) return false;
    kind = pendingKind_;
    ClearPending();
    payload_->Seek(0, 0);
    return true;
}
