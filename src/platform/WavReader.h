#pragma once
// Reads the sample data of a WAV sound resource. The file must be a RIFF
// "WAVE" file with a "data" chunk; its format chunk is not consulted, since
// every sound plays as 16-bit PCM at 44,100 Hz with the channels its voice
// asks for. The chunk sizes come from outside the program and are checked
// against what remains of the resource: a chunk that runs past the end makes
// the file unreadable.
#include <cstdint>
#include <functional>
#include <string_view>

#include "os/OsFiles.h"

class ResourceManager;

// Reads n bytes at a byte position of a resource; false when they are not
// all there.
using WavByteSource = std::function<bool(std::uint32_t position, void* bytes, std::uint32_t n)>;

// Walks the chunks of a RIFF WAVE resource of the given size and finds its
// "data" chunk: the offset of its first sample byte from the start of the
// resource, and its size. False when the resource is not a RIFF WAVE file,
// has no data chunk, or a chunk runs past the end of the resource.
bool LocateWavData(const WavByteSource& read, std::uint32_t resourceSize, std::uint32_t& dataOffset,
                   std::uint32_t& dataSize);

class WavReader {
public:
    WavReader() = default;
    ~WavReader() { Close(); }
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;

    // Opens the resource name + ".wav" and finds its sample data; false (with
    // nothing left open) when it is missing or not a readable WAV file.
    bool Open(ResourceManager& resources, std::string_view name);
    // Hands the file back to the resource manager.
    void Close();
    bool IsOpen() const { return handle_ != kInvalidFileHandle; }

    // The sample data's byte offset in its file, and its size.
    std::uint32_t DataOffset() const { return dataOffset_; }
    std::uint32_t DataSize() const { return dataSize_; }
    // Bytes left for Read.
    std::uint32_t Remaining() const { return remaining_; }

    // Reads up to n bytes of the sample data where the last read ended;
    // answers the count read.
    std::uint32_t Read(void* bytes, std::uint32_t n);
    // The next read starts p bytes into the sample data (at most its size).
    void Seek(std::uint32_t p);

private:
    ResourceManager* resources_ = nullptr;
    FileHandle handle_ = kInvalidFileHandle;
    std::uint32_t dataOffset_ = 0;
    std::uint32_t dataSize_ = 0;
    std::uint32_t remaining_ = 0;
};
