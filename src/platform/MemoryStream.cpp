#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/FileServices.h"

namespace {

MemoryStreamAllocator gAllocator = nullptr;

void* Allocate(std::size_t bytes) {
    return gAllocator != nullptr ? gAllocator(bytes) : std::malloc(bytes);
}

}  // namespace

void SetMemoryStreamAllocator(MemoryStreamAllocator allocator) {
    gAllocator = allocator;
}

MemoryStream::MemoryStream(std::uint32_t capacity) {
    std::uint32_t bytes = std::max<std::uint32_t>(capacity, 1);
    buffer_ = static_cast<std::uint8_t*>(Allocate(bytes));
    capacity_ = buffer_ != nullptr ? bytes : 0;
}

MemoryStream::MemoryStream(FileHandle handle, std::uint32_t n) : MemoryStream(n) {
    if (buffer_ == nullptr) return;
    size_ = OsReadFile(handle, buffer_, n);
}

MemoryStream::MemoryStream(Stream& source, std::uint32_t n) {
    if (n == 0) {
        source.Seek(0, 0);
        n = source.Size();
    } else {
        // Never allocate for more than the source can deliver.
        n = std::min(n, source.Remaining());
    }
    std::uint32_t bytes = std::max<std::uint32_t>(n, 1);
    buffer_ = static_cast<std::uint8_t*>(Allocate(bytes));
    capacity_ = buffer_ != nullptr ? bytes : 0;
    if (buffer_ != nullptr && n > 0) {
        CopyFrom(source, n);
        Seek(0, 0);
    }
}

MemoryStream::~MemoryStream() {
    std::free(buffer_);
}

void MemoryStream::DropStorage() {
    std::uint8_t* old = buffer_;
    buffer_ = nullptr;
    position_ = 0;
    std::free(old);
    capacity_ = 0;
    size_ = 0;
}

std::uint32_t MemoryStream::GrownCapacity(std::uint32_t needed, std::uint32_t capacity) {
    std::uint64_t need = needed;
    std::uint64_t grown;
    if (need <= 524288) {
        grown = std::max<std::uint64_t>(need * 3 / 2 + 1, static_cast<std::uint64_t>(capacity) * 2);
    } else if (need <= 52428800) {
        grown = need * 4 / 3;
    } else {
        grown = need * 5 / 4;
    }
    return grown > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(grown);
}

std::uint32_t MemoryStream::Write(const void* bytes, std::uint32_t n) {
    if (buffer_ == nullptr || n == 0) return 0;
    std::uint32_t position = Offset();
    std::uint64_t needed = static_cast<std::uint64_t>(position) + n;
    if (needed > capacity_) {
        std::uint32_t target = needed > 0xFFFFFFFFu
                                   ? 0xFFFFFFFFu
                                   : GrownCapacity(static_cast<std::uint32_t>(needed), capacity_);
        Reserve(target);
        if (buffer_ == nullptr) return 0;
        position = Offset();
        if (needed > capacity_) n = capacity_ - position;
        if (n == 0) return 0;
    }
    switch (n) {
        case 1: Cursor()[0] = *static_cast<const std::uint8_t*>(bytes); break;
        case 2: std::memcpy(Cursor(), bytes, 2); break;
        case 3: std::memcpy(Cursor(), bytes, 3); break;
        case 4: std::memcpy(Cursor(), bytes, 4); break;
        default: std::memmove(Cursor(), bytes, n); break;
    }
    position_ += n;
    size_ = std::max(size_, position_);
    return n;
}

std::uint32_t MemoryStream::Read(void* bytes, std::uint32_t n) {
    if (buffer_ == nullptr) return 0;
    std::uint32_t count = std::min(n, Remaining());
    if (count == 0) return 0;
    std::memcpy(bytes, Cursor(), count);
    position_ += count;
    return count;
}

std::uint32_t MemoryStream::Seek(std::int32_t offset, int origin) {
    std::int64_t base = 0;
    if (origin == 1) base = Offset();
    if (origin == 2) base = size_;
    std::int64_t target = std::clamp<std::int64_t>(base + offset, 0, size_);
    position_ = static_cast<std::uint32_t>(target);
    return static_cast<std::uint32_t>(target);
}

bool MemoryStream::Reserve(std::uint32_t n) {
    if (n <= capacity_ && buffer_ != nullptr) return true;
    n = std::max<std::uint32_t>(n, 1);
    std::uint32_t position = Offset();
    std::uint32_t keep = size_;
    if (buffer_ == nullptr || keep == 0) {
        std::uint8_t* old = buffer_;
        buffer_ = nullptr;
        position_ = 0;
        std::free(old);
        buffer_ = static_cast<std::uint8_t*>(Allocate(n));
        if (buffer_ == nullptr) {
            DropStorage();
            return false;
        }
        position_ = 0;
        capacity_ = n;
        size_ = 0;
        return true;
    }
    auto* grown = static_cast<std::uint8_t*>(Allocate(n));
    if (grown == nullptr) return ReserveThroughTempFile(n, keep, position);
    std::memcpy(grown, buffer_, keep);
    std::uint8_t* old = buffer_;
    buffer_ = grown;
    std::free(old);
    position_ = position;
    capacity_ = n;
    return true;
}

bool MemoryStream::ReserveThroughTempFile(std::uint32_t n, std::uint32_t keep, std::uint32_t position) {
    // The new buffer does not fit beside the old one: park the data in a
    // temporary file while the old buffer is given back. When the file cannot
    // be had, the old buffer stays and a write stores only what fits.
    Stream* parked = gFileServices.CreateTempFile(false);
    if (parked == nullptr) return false;
    if (parked->Write(buffer_, keep) != keep) {
        delete parked;
        return false;
    }
    DropStorage();
    buffer_ = static_cast<std::uint8_t*>(Allocate(n));
    if (buffer_ == nullptr) {
        DropStorage();
        delete parked;
        return false;
    }
    capacity_ = n;
    parked->CutAndRewind();
    std::uint32_t back = parked->Read(buffer_, keep);
    delete parked;  // and so deleted
    size_ = back;
    position_ = std::min(position, back);
    return true;
}

void MemoryStream::CopyTo(Stream& target, std::uint32_t n) {
    n = std::min(n, Remaining());
    if (n == 0) return;
    target.Write(Cursor(), n);
    position_ += n;
}

void MemoryStream::CopyToMemory(MemoryStream& target, std::uint32_t n) {
    n = std::min(n, Remaining());
    if (n == 0) return;
    if (&target == this) {
        // Copying a stream's bytes onto its own end: work on a copy, since
        // the target's growth moves the buffer.
        auto* copy = static_cast<std::uint8_t*>(Allocate(n));
        if (copy == nullptr) return;
        std::memcpy(copy, Cursor(), n);
        target.Write(copy, n);
        std::free(copy);
        return;
    }
    target.Write(Cursor(), n);
    position_ += n;
}

void MemoryStream::CopyFrom(Stream& source, std::uint32_t n) {
    if (n != 0) source.CopyToMemory(*this, n);
}

void MemoryStream::DropFront(std::int32_t n) {
    if (n <= 0 || buffer_ == nullptr) return;
    std::uint32_t count = std::min(static_cast<std::uint32_t>(n), size_);
    std::uint32_t position = Offset();
    std::memmove(buffer_, buffer_ + count, size_ - count);
    size_ -= count;
    position_ = position > count ? position - count : 0;
}

std::uint8_t* MemoryStream::OpenRoom(std::uint32_t n, bool keep) {
    if (keep) {
        Truncate();
        std::uint32_t position = Offset();
        std::uint64_t end = static_cast<std::uint64_t>(position) + n;
        if (end > 0xFFFFFFFFu || !Reserve(static_cast<std::uint32_t>(end)) || buffer_ == nullptr) {
            return nullptr;
        }
        std::uint8_t* room = buffer_ + position;
        size_ = static_cast<std::uint32_t>(end);
        position_ = size_;
        return room;
    }
    position_ = 0;
    size_ = 0;
    if (!Reserve(n) || buffer_ == nullptr) return nullptr;
    size_ = n;
    position_ = 0;
    return buffer_;
}

void MemoryStream::Advance(std::uint32_t n) {
    if (buffer_ == nullptr) return;
    std::uint32_t position = Offset();
    std::uint32_t step = std::min(n, capacity_ - position);
    position_ += step;
    size_ = std::max(size_, position_);
}
