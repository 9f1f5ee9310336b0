#pragma once
// A growable byte buffer in memory: the carrier of save data, snapshots,
// resource files read whole and network payloads.
//
// Growth: when a write at position p of n bytes passes the capacity, the new
// capacity for needed = p + n is, up to 512 KB, the larger of
// needed x 3 / 2 + 1 and twice the old capacity; up to 50 MB needed x 4 / 3;
// above that needed x 5 / 4. When no storage can be had the stream is left
// without a buffer (capacity 0) and transfers nothing.
#include <cstddef>
#include <cstdint>

#include "os/OsFiles.h"
#include "platform/Stream.h"

// The allocator of stream buffers: std::malloc unless a test installs one
// that fails on purpose; null puts std::malloc back. Buffers are released with
// std::free, so an installed allocator must hand out std::malloc memory.
using MemoryStreamAllocator = void* (*)(std::size_t bytes);
void SetMemoryStreamAllocator(MemoryStreamAllocator allocator);

class MemoryStream : public Stream {
public:
    // An empty stream with a buffer of the given capacity (0 allocates 1 byte).
    explicit MemoryStream(std::uint32_t capacity = 0);
    // n bytes read from the handle's current file position (the handle stays
    // open and belongs to the caller); position 0, size the count read.
    MemoryStream(FileHandle handle, std::uint32_t n);
    // A copy of n bytes read from the source's position; when n is 0 the
    // source is first moved to its start and its whole size is copied.
    // Position 0, size the count the source delivered.
    MemoryStream(Stream& source, std::uint32_t n);
    ~MemoryStream() override;

    std::uint32_t Write(const void* bytes, std::uint32_t n) override;
    std::uint32_t Read(void* bytes, std::uint32_t n) override;
    std::uint32_t Seek(std::int32_t offset, int origin) override;
    std::uint32_t Size() override { return size_; }
    std::uint32_t Remaining() override { return size_ - Offset(); }
    void Truncate() override { size_ = Offset(); }
    // Keeps all the data when it moves to a larger buffer.
    bool Reserve(std::uint32_t n) override;
    void CopyTo(Stream& target, std::uint32_t n) override;
    void CopyToMemory(MemoryStream& target, std::uint32_t n) override;
    void CopyFrom(Stream& source, std::uint32_t n) override;

    // Removes the first min(n, size) bytes, moving the rest to the front and
    // the position back by the same count (not below 0).
    void DropFront(std::int32_t n);
    // Room for n bytes to be written straight into the buffer. keep: the data
    // is cut at the position and the room follows it; the size becomes
    // position + n and the position moves to that end. !keep: the stream is
    // emptied, the size becomes n, the position stays at 0. Answers where the
    // room begins, or null (stream unchanged apart from the cut) when that
    // room could not be allocated.
    std::uint8_t* OpenRoom(std::uint32_t n, bool keep);
    // After n bytes were written straight into the buffer at the cursor: the
    // cursor moves on by n (not past the capacity) and the size rises to it.
    void Advance(std::uint32_t n);

    std::uint8_t* Data() { return buffer_; }
    const std::uint8_t* Data() const { return buffer_; }
    // The address of the position inside the buffer.
    std::uint8_t* Cursor() { return buffer_ + position_; }
    std::uint32_t Capacity() const { return capacity_; }
    // The size, for const access.
    std::uint32_t StoredBytes() const { return size_; }
    std::uint32_t Offset() const { return position_; }

    // The capacity the growth rule gives for a need of `needed` bytes when the
    // current capacity is `capacity`.
    static std::uint32_t GrownCapacity(std::uint32_t needed, std::uint32_t capacity);

private:
    // Frees the buffer and leaves the stream without storage.
    void DropStorage();
    bool ReserveThroughTempFile(std::uint32_t n, std::uint32_t keep, std::uint32_t position);

    std::uint8_t* buffer_ = nullptr;
    std::uint32_t position_ = 0;  // the cursor is buffer_ + position_
    std::uint32_t capacity_ = 0;
    std::uint32_t size_ = 0;
};
