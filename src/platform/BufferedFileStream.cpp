#include "platform/BufferedFileStream.h"

#include <algorithm>
#include <cstring>

BufferedFileStream::BufferedFileStream(const FilePath& path, FileHandle handle, bool deleteOnClose,
                                       const FileServices* services)
    : FileStream(path, handle, deleteOnClose, services) {}

BufferedFileStream::~BufferedFileStream() {
    if (handle_ != kInvalidFileHandle) Flush();
}

std::uint32_t BufferedFileStream::FilePosition() {
    return static_cast<std::uint32_t>(OsSeekFile(handle_, 0, 1) & 0xFFFFFFFFu);
}

bool BufferedFileStream::Flush() {
    if (!dirty_) return !writeFailed_;
    dirty_ = false;
    buffer_.CutAndRewind();
    std::uint32_t bytes = buffer_.Size();
    if (bytes > 0 && OsWriteFile(handle_, buffer_.Data(), bytes) != bytes) writeFailed_ = true;
    buffer_.Seek(0, 0);
    buffer_.Truncate();
    return !writeFailed_;
}

void BufferedFileStream::SettleReadAhead() {
    if (dirty_) return;
    std::uint32_t unread = buffer_.Remaining();
    if (buffer_.Size() > 0) {
        if (unread > 0) OsSeekFile(handle_, -static_cast<std::int64_t>(unread), 1);
        buffer_.Seek(0, 0);
        buffer_.Truncate();
    }
}

std::uint32_t BufferedFileStream::Write(const void* bytes, std::uint32_t n) {
    SettleReadAhead();
    if (n == 0) return 0;
    if (n >= kDirectBytes || buffer_.Capacity() == 0) {
        Flush();
        if (OsWriteFile(handle_, bytes, n) != n) writeFailed_ = true;
        return writeFailed_ ? 0 : n;
    }
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t rest = n;
    while (rest > 0) {
        std::uint32_t room = buffer_.Capacity() - buffer_.Position();
        std::uint32_t piece = std::min(room, rest);
        buffer_.Write(in, piece);
        dirty_ = true;
        in += piece;
        rest -= piece;
        if (piece == room) Flush();
    }
    return writeFailed_ ? 0 : n;
}

std::uint32_t BufferedFileStream::Read(void* bytes, std::uint32_t n) {
    if (n == 0) return 0;
    Flush();
    auto* out = static_cast<std::uint8_t*>(bytes);
    std::uint32_t served = buffer_.Read(out, n);
    if (served == n) return served;

    buffer_.Seek(0, 0);
    buffer_.Truncate();
    std::uint32_t size = FileStream::Size();
    std::uint32_t position = FilePosition();
    std::uint32_t left = position < size ? size - position : 0;
    std::uint32_t rest = n - served;
    if (rest >= kDirectBytes || rest >= left || buffer_.Capacity() == 0) {
        return served + OsReadFile(handle_, out + served, rest);
    }
    std::uint32_t chunk = std::min(left, buffer_.Capacity());
    std::uint8_t* room = buffer_.OpenRoom(chunk, false);
    if (room == nullptr) return served + OsReadFile(handle_, out + served, rest);
    std::uint32_t got = OsReadFile(handle_, room, chunk);
    buffer_.Seek(static_cast<std::int32_t>(got), 0);
    buffer_.Truncate();
    buffer_.Seek(0, 0);
    return served + buffer_.Read(out + served, rest);
}

std::uint32_t BufferedFileStream::Seek(std::int32_t offset, int origin) {
    Flush();
    std::uint32_t size = buffer_.Size();
    if (size == 0) return FileStream::Seek(offset, origin);
    if (origin != 1) {
        buffer_.Seek(0, 0);
        buffer_.Truncate();
        return FileStream::Seek(offset, origin);
    }
    std::uint32_t position = buffer_.Position();
    std::uint32_t unread = size - position;
    std::int64_t corrected;
    if (offset < 0) {
        if (static_cast<std::int64_t>(position) + offset >= 0) {
            buffer_.Seek(offset, 1);
            return FilePosition() - buffer_.Remaining();
        }
        corrected = static_cast<std::int64_t>(offset) + position - size;
    } else {
        if (static_cast<std::uint32_t>(offset) < unread) {
            buffer_.Seek(offset, 1);
            return FilePosition() - buffer_.Remaining();
        }
        corrected = static_cast<std::int64_t>(offset) - unread;
    }
    buffer_.Seek(0, 0);
    buffer_.Truncate();
    return static_cast<std::uint32_t>(OsSeekFile(handle_, corrected, 1) & 0xFFFFFFFFu);
}

std::uint32_t BufferedFileStream::Size() {
    Flush();
    return FileStream::Size();
}

void BufferedFileStream::Truncate() {
    Flush();
    SettleReadAhead();
    FileStream::Truncate();
}

void BufferedFileStream::CopyToMemory(MemoryStream& target, std::uint32_t n) {
    Flush();
    n = std::min(n, Remaining());
    if (n == 0) return;
    std::uint64_t wanted = static_cast<std::uint64_t>(target.Position()) + n;
    if (wanted > 0xFFFFFFFFu) wanted = 0xFFFFFFFFu;
    target.Reserve(static_cast<std::uint32_t>(wanted));
    if (target.Data() == nullptr) return;
    std::uint32_t room = target.Capacity() - target.Position();
    std::uint32_t got = Read(target.Cursor(), std::min(n, room));
    target.Advance(got);
}
