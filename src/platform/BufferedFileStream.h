#pragma once
// A file stream with a 16 KB buffer, for large temporary files: many small
// writes or reads become 16 KB system calls, requests of 4 KB or more go
// straight to the file.
//
// Written bytes reach the file on a full buffer, a write of 4096 bytes or
// more, a seek, a size query, a truncation, Flush or destruction. A write
// error on the way is kept: Flush and every later Write report it, so a
// caller that checks them never takes a damaged file for a good one (check
// Flush before destroying a stream whose content matters).
//
// A stream is written, or read, between seeks; when a caller switches without
// one, the buffer is settled first so that no byte is lost or misplaced.
#include <cstdint>

#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

class BufferedFileStream : public FileStream {
public:
    static constexpr std::uint32_t kBufferBytes = 16384;
    static constexpr std::uint32_t kDirectBytes = 4096;

    BufferedFileStream(const FilePath& path, FileHandle handle, bool deleteOnClose,
                       const FileServices* services = nullptr);
    ~BufferedFileStream() override;

    // Answers n when the bytes were taken and no write to the file has failed
    // so far; 0 once one has.
    std::uint32_t Write(const void* bytes, std::uint32_t n) override;
    std::uint32_t Read(void* bytes, std::uint32_t n) override;
    // Answers the logical position (the file position less the unread
    // read-ahead bytes). Relative moves inside the read-ahead bytes do not
    // touch the file.
    std::uint32_t Seek(std::int32_t offset, int origin) override;
    std::uint32_t Size() override;
    void Truncate() override;
    // Serves buffered bytes first, so that a copy never skips read-ahead data.
    void CopyToMemory(MemoryStream& target, std::uint32_t n) override;

    // Sends buffered written bytes to the file. True when every write to the
    // file so far has succeeded.
    bool Flush();
    bool WriteFailed() const { return writeFailed_; }

    // Bytes held in the buffer: written and not yet sent, or read ahead.
    std::uint32_t BufferedBytes() const { return buffer_.StoredBytes(); }

private:
    // Drops read-ahead bytes, moving the file back to the logical position.
    void SettleReadAhead();
    std::uint32_t FilePosition();

    MemoryStream buffer_{kBufferBytes};
    bool dirty_ = false;
    bool writeFailed_ = false;
};
