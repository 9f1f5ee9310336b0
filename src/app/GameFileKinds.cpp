#include "app/GameFileKinds.h"

#include <cstring>

#include "platform/FilePath.h"
#include "platform/Stream.h"

const GameFileKind kGameFileKinds[kGameFileKindCount] = {
    {"btt", 0, 1}, {"btb", 0, 2}, {"bts", 0, 3}, {"ema", 0, 4}, {"cam", 0, 5}, {"pfc", 0, 6}, {"txt", 0, 0},
};

const std::uint8_t kGameFileSignature[kGameFileSignatureBytes] = {
    0x37, 0x2E, 0x13, 0xD0, 0xA5, 0xF9, 0xC4, 0xC8, 0x9B, 0x8D, 0x70, 0x61, 0xB2, 0xE5, 0xF6, 0x4A,
};

std::int32_t FileKindOfPath(const FilePath& path) {
    char extension[3];
    if (!path.Extension(extension)) return 8;
    for (int kind = 0; kind < kGameFileKindCount; ++kind) {
        if (std::memcmp(extension, kGameFileKinds[kind].extension, 3) == 0) return kind;
    }
    return 8;
}

bool ReadFileSignature(Stream& stream) {
    std::uint8_t bytes[kGameFileSignatureBytes];
    if (!stream.ReadExact(bytes, sizeof bytes)) return false;
    return std::memcmp(bytes, kGameFileSignature, sizeof bytes) == 0;
}

void WriteFileSignature(Stream& stream) { stream.Write(kGameFileSignature, kGameFileSignatureBytes); }

void WriteGameFileHeader(Stream& stream, std::int32_t kind, std::int32_t version, bool compressed,
                         std::uint32_t modules, bool campaign) {
    WriteFileSignature(stream);
    stream.WriteU8(1);
    stream.WriteI8(static_cast<std::int8_t>(kind));
    stream.WriteI16(static_cast<std::int16_t>(version));
    stream.WriteU8(compressed ? 1 : 0);
    stream.WriteU32(modules);
    stream.WriteU8(campaign ? 1 : 0);
    stream.WriteZeros(7);
}
