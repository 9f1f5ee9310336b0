#include "platform/WavReader.h"

#include <cstring>
#include <string>

#include "platform/ByteOrder.h"
#include "platform/ResourceManager.h"

namespace {

bool IsTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

bool LocateWavData(const WavByteSource& read, std::uint32_t resourceSize, std::uint32_t& dataOffset,
                   std::uint32_t& dataSize) {
    std::uint8_t header[12];
    if (resourceSize < sizeof header || !read(0, header, sizeof header)) return false;
    if (!IsTag(header, "RIFF") || !IsTag(header + 8, "WAVE")) return false;
    // The chunks lie within the RIFF chunk and within the resource.
    std::uint64_t end = 8ull + LoadLittleU32(header + 4);
    if (end > resourceSize) end = resourceSize;
    std::uint64_t position = sizeof header;
    while (position + 8 <= end) {
        std::uint8_t chunk[8];
        if (!read(static_cast<std::uint32_t>(position), chunk, sizeof chunk)) return false;
        const std::uint32_t size = LoadLittleU32(chunk + 4);
        const std::uint64_t body = position + 8;
        if (size > end - body) return false;
        if (IsTag(chunk, "data")) {
            dataOffset = static_cast<std::uint32_t>(body);
            dataSize = size;
            return true;
        }
        // Chunks are padded to an even length.
        position = body + size + (size & 1u);
    }
    return false;
}

bool WavReader::Open(ResourceManager& resources, std::string_view name) {
    Close();
    std::uint32_t size = 0;
    const FileHandle handle = resources.Open(std::string(name) + ".wav", size, true);
    if (handle == kInvalidFileHandle) return false;
    const std::int64_t start = OsSeekFile(handle, 0, 1);
    bool readable = start >= 0 && static_cast<std::uint64_t>(start) + size <= 0xFFFFFFFFull;
    std::uint32_t offset = 0, dataSize = 0;
    if (readable) {
        const WavByteSource source = [&](std::uint32_t position, void* bytes, std::uint32_t n) {
            const std::int64_t at = start + position;
            return OsSeekFile(handle, at, 0) == at && OsReadFile(handle, bytes, n) == n;
        };
        readable = LocateWavData(source, size, offset, dataSize);
    }
    if (!readable) {
        resources.CloseHandle(handle);
        return false;
    }
    resources_ = &resources;
    handle_ = handle;
    dataOffset_ = static_cast<std::uint32_t>(start) + offset;
    dataSize_ = dataSize;
    remaining_ = dataSize;
    return true;
}

void WavReader::Close() {
    if (handle_ != kInvalidFileHandle && resources_ != nullptr) resources_->CloseHandle(handle_);
    handle_ = kInvalidFileHandle;
    resources_ = nullptr;
}

std::uint32_t WavReader::Read(void* bytes, std::uint32_t n) {
    if (!IsOpen()) return 0;
    if (n > remaining_) n = remaining_;
    if (n == 0) return 0;
    // An archive's handle is shared by all its members: always say where.
    const std::int64_t at = static_cast<std::int64_t>(dataOffset_) + (dataSize_ - remaining_);
    if (OsSeekFile(handle_, at, 0) != at) return 0;
    const std::uint32_t got = OsReadFile(handle_, bytes, n);
    remaining_ -= got;
    return got;
}

void WavReader::Seek(std::uint32_t p) {
    if (p > dataSize_) p = dataSize_;
    remaining_ = dataSize_ - p;
}
