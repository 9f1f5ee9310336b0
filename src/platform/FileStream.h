#pragma once
// A stream over an open file. Files are opened through the file services
// (platform/FileServices.h, or the Environment's file services), which choose
// between FileStream and BufferedFileStream.
#include <cstdint>

#include "os/OsFiles.h"
#include "platform/FilePath.h"
#include "platform/Stream.h"

class FileServices;

class FileStream : public Stream {
public:
    // Owns the handle. path is relative to the base folder of services (the
    // program's file services when null); deleteOnClose removes the file when
    // the stream is destroyed.
    FileStream(const FilePath& path, FileHandle handle, bool deleteOnClose,
               const FileServices* services = nullptr);
    // Over a bare handle: empty path, the handle is not owned (it stays open
    // after the stream is gone), never deletes.
    explicit FileStream(FileHandle handle);
    ~FileStream() override;

    // Answers n when the system wrote every byte, otherwise the count written.
    std::uint32_t Write(const void* bytes, std::uint32_t n) override;
    std::uint32_t Read(void* bytes, std::uint32_t n) override;
    // No clamping; a move before the start leaves the position unchanged.
    std::uint32_t Seek(std::int32_t offset, int origin) override;
    // The size of the file at the path (of the open file for a bare handle).
    std::uint32_t Size() override;
    void Truncate() override;
    // Reads from the file straight into the target's buffer.
    void CopyToMemory(MemoryStream& target, std::uint32_t n) override;
    void CopyFrom(Stream& source, std::uint32_t n) override;

    const FilePath& Path() const { return path_; }
    FileHandle Handle() const { return handle_; }

protected:
    const FileServices& Services() const;

    FilePath path_;
    bool ownsHandle_ = false;
    bool deleteOnClose_ = false;
    FileHandle handle_ = kInvalidFileHandle;
    const FileServices* services_ = nullptr;
};
