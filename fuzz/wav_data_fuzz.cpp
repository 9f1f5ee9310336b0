// A WAV sound resource from the input: the chunk walk finds the sample data
// inside the resource, or refuses the file, reading only bytes it has.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    const WavByteSource read = [&](std::uint32_t position, void* bytes, std::uint32_t n) {
        if (position > size || n > size - position) return false;
        std::memcpy(bytes, data + position, n);
        return true;
    };
    std::uint32_t offset = 0;
    std::uint32_t dataSize = 0;
    if (LocateWavData(read, static_cast<std::uint32_t>(size), offset, dataSize)) {
        FUZZ_CHECK(offset >= 20);  // the RIFF head and one chunk head at least
        FUZZ_CHECK(std::uint64_t{offset} + dataSize <= size);
        FUZZ_CHECK(std::memcmp(data + offset - 8, "data", 4) == 0);
    }
    // A resource shorter than the bytes held: nothing past its end is used.
    const std::uint32_t shorter = static_cast<std::uint32_t>(size / 2);
    if (LocateWavData(read, shorter, offset, dataSize)) FUZZ_CHECK(std::uint64_t{offset} + dataSize <= shorter);
    return 0;
}
