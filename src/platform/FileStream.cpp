#include "platform/FileStream.h"

#include <algorithm>

#include "platform/FileServices.h"
#include "platform/MemoryStream.h"

FileStream::FileStream(const FilePath& path, FileHandle handle, bool deleteOnClose,
                       const FileServices* services)
    : path_(path), ownsHandle_(true), deleteOnClose_(deleteOnClose), handle_(handle),
      services_(services) {}

FileStream::FileStream(FileHandle handle) : handle_(handle) {}

FileStream::~FileStream() {
    if (ownsHandle_ && handle_ != kInvalidFileHandle) OsCloseFile(handle_);
    handle_ = kInvalidFileHandle;
    if (deleteOnClose_ && !path_.path.empty()) Services().RemoveFile(path_);
}

const FileServices& FileStream::Services() const {
    return services_ != nullptr ? *services_ : gFileServices;
}

std::uint32_t FileStream::Write(const void* bytes, std::uint32_t n) {
    return OsWriteFile(handle_, bytes, n);
}

std::uint32_t FileStream::Read(void* bytes, std::uint32_t n) {
    return OsReadFile(handle_, bytes, n);
}

std::uint32_t FileStream::Seek(std::int32_t offset, int origin) {
    if (origin != 1 && origin != 2) origin = 0;
    return static_cast<std::uint32_t>(OsSeekFile(handle_, offset, origin) & 0xFFFFFFFFu);
}

std::uint32_t FileStream::Size() {
    if (path_.path.empty()) return static_cast<std::uint32_t>(OsFileHandleSize(handle_) & 0xFFFFFFFFu);
    return Services().FileSize(path_);
}

void FileStream::Truncate() {
    OsTruncateFile(handle_);
}

void FileStream::CopyToMemory(MemoryStream& target, std::uint32_t n) {
    // Never reserve more than the file can deliver.
    n = std::min(n, Remaining());
    if (n == 0) return;
    std::uint32_t position = target.Position();
    std::uint64_t wanted = static_cast<std::uint64_t>(position) + n;
    if (wanted > 0xFFFFFFFFu) wanted = 0xFFFFFFFFu;
    target.Reserve(static_cast<std::uint32_t>(wanted));
    if (target.Data() == nullptr) return;
    std::uint32_t room = target.Capacity() - target.Position();
    std::uint32_t got = OsReadFile(handle_, target.Cursor(), std::min(n, room));
    target.Advance(got);
}

void FileStream::CopyFrom(Stream& source, std::uint32_t n) {
    if (n != 0) source.CopyTo(*this, n);
}
