#include "platform/SocketConnection.h"

#include <algorithm>
#include <cstring>

#include "platform/MemoryStream.h"
#include "platform/SocketManager.h"
#include "platform/TimeCompare.h"

SocketConnection::SocketConnection(std::uint32_t address, std::uint16_t port, bool& failed) {
    address_ = address;
    port_ = port;
    failed = !CreateTcpSocket(false);
    Register();
    if (manager_ == nullptr) failed = true;
}

SocketConnection::SocketConnection(const Accepted& accepted, bool& failed) {
    handle_ = accepted.handle;
    address_ = accepted.address;
    port_ = accepted.port;
    connected_ = true;
    failed = !SetNonBlocking();
    // Small messages are batched by the send queue; the system must not hold
    // them back a second time.
    if (!failed) OsSetSocketNoDelay(handle_);
    Register();
    if (manager_ == nullptr) failed = true;
}

SocketConnection::~SocketConnection() {
    if (manager_ != nullptr) manager_->Remove(this);
    SocketConnection::Close();
}

void SocketConnection::Register() {
    manager_ = SocketManager::Current();
    if (manager_ != nullptr) manager_->Add(this);
    if (handle_ == kInvalidSocket) return;
    OsSetSocketBufferSizes(handle_, kBufferBytes);
    const int size = OsSocketReceiveBufferSize(handle_);
    receiveBufferSize_ = size > 0 ? size : 4096;
}

void SocketConnection::Close() {
    if (closeReason_ == SocketCloseReason::kNone && handle_ != kInvalidSocket)
        closeReason_ = SocketCloseReason::kClosedHere;
    connected_ = false;
    Socket::Close();
}

void SocketConnection::CloseBecause(SocketCloseReason reason) {
    if (closeReason_ == SocketCloseReason::kNone) closeReason_ = reason;
    Close();
}

void SocketConnection::Release() {
    firstQueuedTime_ = 0;
    if (connected_ && QueuedBytes() > 0 && manager_ != nullptr) {
        manager_->ReleaseLater(this);
        return;
    }
    delete this;
}

void ReleaseConnection(SocketConnection*& connection) {
    if (connection == nullptr) return;
    connection->Release();
    connection = nullptr;
}

bool SocketConnection::ErrorKind() {
    switch (OsLastSocketError()) {
        case OsSocketError::kWouldBlock:
        case OsSocketError::kNoBuffers:
        case OsSocketError::kInProgress:
            return false;
        case OsSocketError::kFault:
            return true;
        case OsSocketError::kClosedByPeer:
            CloseBecause(SocketCloseReason::kClosedByPeer);
            return true;
        default:
            CloseBecause(SocketCloseReason::kSocketError);
            return true;
    }
}

bool SocketConnection::Connect() {
    if (!connected_ && handle_ != kInvalidSocket) {
        const OsSocketError result = OsConnectSocket(handle_, address_, port_);
        switch (result) {
            case OsSocketError::kNone:
            case OsSocketError::kAlreadyConnected:
                connected_ = true;
                break;
            case OsSocketError::kInProgress:
            case OsSocketError::kWouldBlock:
            case OsSocketError::kNoBuffers:
                break;  // the attempt is under way
            default:
                CloseBecause(SocketCloseReason::kConnectFailed);
                break;
        }
    }
    return connected_;
}

std::uint32_t SocketConnection::QueuedBytes() const { return sendQueue_ ? sendQueue_->Size() : 0; }

std::uint32_t SocketConnection::OverflowBytes() const { return overflow_ ? overflow_->Size() : 0; }

bool SocketConnection::AppendToQueue(const std::uint8_t* bytes, std::uint32_t n) {
    if (!sendQueue_) sendQueue_ = std::make_unique<MemoryStream>(n <= 0x7FFFFFFFu ? 2 * n : n);
    sendQueue_->Seek(0, 2);
    if (sendQueue_->Write(bytes, n) == n) return true;
    // The queue could not grow: the stream of bytes to the peer would have a
    // hole, so the connection cannot go on.
    CloseBecause(SocketCloseReason::kNoMemory);
    return false;
}

bool SocketConnection::Send(const void* bytes, std::uint32_t n, bool immediate) {
    if (n == 0 || !connected_) return false;
    const std::uint8_t* data = static_cast<const std::uint8_t*>(bytes);
    const bool queueWasEmpty = QueuedBytes() == 0;
    std::uint32_t offset = 0;

    if ((immediate || n >= kBatchBytes) && queueWasEmpty) {
        const long sent = OsSendSocket(handle_, data, n);
        if (sent < 0) {
            if (ErrorKind()) return false;
        } else if (static_cast<std::uint32_t>(sent) >= n) {
            return true;
        } else {
            offset = static_cast<std::uint32_t>(sent);
        }
    }

    if (!AppendToQueue(data + offset, n - offset)) return false;
    if (immediate) {
        firstQueuedTime_ = 0;
        Flush();
    } else if (queueWasEmpty) {
        firstQueuedTime_ = manager_ != nullptr ? manager_->Now() : 0;
    }
    return true;
}

bool SocketConnection::SendStream(MemoryStream& stream, bool immediate, bool clearAfter) {
    stream.CutAndRewind();
    const bool answer = Send(stream.Data(), stream.Size(), immediate);
    if (clearAfter) {
        stream.Seek(0, 0);
        stream.Truncate();
    }
    return answer;
}

bool SocketConnection::Flush() {
    const std::uint32_t queued = QueuedBytes();
    if (queued == 0 || !connected_) return true;
    if (queued < kBatchBytes && firstQueuedTime_ != 0 && manager_ != nullptr &&
        TimeIsBefore(manager_->Now(), firstQueuedTime_ + kBatchMs))
        return true;  // small bytes keep waiting for company

    firstQueuedTime_ = 0;
    const long sent = OsSendSocket(handle_, sendQueue_->Data(), queued);
    if (sent < 0) {
        ErrorKind();
        return true;
    }
    if (static_cast<std::uint32_t>(sent) >= queued) {
        sendQueue_->Seek(0, 0);
        sendQueue_->Truncate();
        return true;
    }
    sendQueue_->DropFront(static_cast<std::int32_t>(sent));
    return false;
}

std::uint8_t* SocketConnection::OverflowRoom(std::uint32_t n) {
    if (!overflow_) overflow_ = std::make_unique<MemoryStream>(static_cast<std::uint32_t>(receiveBufferSize_) * 3);
    std::uint8_t* room = overflow_->OpenRoom(n, true);
    if (room == nullptr) CloseBecause(SocketCloseReason::kNoMemory);
    return room;
}

bool SocketConnection::StartReceive(std::uint32_t n, bool& complete) {
    complete = false;
    if (n == 0 || !connected_) return false;
    if (n > kMaxMessageBytes) {
        CloseBecause(SocketCloseReason::kMessageTooLarge);
        return false;
    }
    return true;
}

bool SocketConnection::Receive(void* buffer, std::uint32_t n, bool& complete) {
    if (!StartReceive(n, complete)) return false;
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer);
    const std::uint32_t held = OverflowBytes();

    if (held >= n) {
        // Only when the caller changed its request: deliver from the overflow
        // and keep the rest for the next message.
        std::memcpy(out, overflow_->Data(), n);
        overflow_->DropFront(static_cast<std::int32_t>(n));
        complete = true;
        return true;
    }

    // Look at what has arrived, without taking it, behind the bytes already
    // held in the overflow.
    const std::uint32_t need = n - held;
    const long peeked = OsReceiveSocket(handle_, out + held, need, true);
    if (peeked < 0) return !ErrorKind();
    if (peeked == 0) {
        CloseBecause(SocketCloseReason::kClosedByPeer);
        return false;
    }

    if (static_cast<std::uint32_t>(peeked) >= need) {
        const long got = OsReceiveSocket(handle_, out + held, need, false);
        if (got < 0) return !ErrorKind();
        if (got == 0) {
            CloseBecause(SocketCloseReason::kClosedByPeer);
            return false;
        }
        if (static_cast<std::uint32_t>(got) == need) {
            if (held > 0) {
                std::memcpy(out, overflow_->Data(), held);
                overflow_->Seek(0, 0);
                overflow_->Truncate();
            }
            complete = true;
            return true;
        }
        // The system handed over fewer bytes than it showed: keep them.
        std::uint8_t* room = OverflowRoom(static_cast<std::uint32_t>(got));
        if (room == nullptr) return false;
        std::memcpy(room, out + held, static_cast<std::size_t>(got));
        return true;
    }

    const std::uint32_t step =
        std::min<std::uint32_t>(kOverflowStepBytes, static_cast<std::uint32_t>(receiveBufferSize_));
    if (static_cast<std::uint32_t>(peeked) >= step) {
        // Move what waits into the overflow, so that the socket's buffer has
        // room again and the rest of the message can come.
        const std::uint32_t count = static_cast<std::uint32_t>(peeked);
        std::uint8_t* room = OverflowRoom(count);
        if (room == nullptr) return false;
        const long got = OsReceiveSocket(handle_, room, count, false);
        const std::uint32_t taken = got > 0 ? static_cast<std::uint32_t>(got) : 0;
        if (taken < count) {
            // Give back the room that was not filled.
            overflow_->Seek(-static_cast<std::int32_t>(count - taken), 1);
            overflow_->Truncate();
        }
        if (got < 0) return !ErrorKind();
        if (got == 0) {
            CloseBecause(SocketCloseReason::kClosedByPeer);
            return false;
        }
    } else if (OsSocketPeerHasClosed(handle_)) {
        // The bytes stay in the socket, so the peek can never see the end of
        // the stream behind them: a peer that has gone inside the message will
        // never send the rest.
        CloseBecause(SocketCloseReason::kClosedByPeer);
        return false;
    }
    return true;
}

bool SocketConnection::ReceiveInto(MemoryStream& stream, std::uint32_t n, bool& complete) {
    // Checked before the room is allocated.
    if (!StartReceive(n, complete)) return false;
    std::uint8_t* room = stream.OpenRoom(n, false);
    if (room == nullptr) {
        CloseBecause(SocketCloseReason::kNoMemory);
        return false;
    }
    return Receive(room, n, complete);
}
