#include "app/GameFileKinds.h"

#include <cstring>

#include "platform/Stream.h"

const GameFileKind kGameFileKinds[kGameFileKindCount] = {
    {"btt", 0, 1}, {"btb", 0, 2}, {"bts", 0, 3}, {"ema", 0, 4}, {"cam", 0, 5}, {"pfc", 0, 6}, {"txt", 0, 0},
};

const std::uint8_t kGameFileSignature[kGameFileSignatureBytes] = {
    0x37, 0x2E, 0x13, 0xD0, 0xA5, 0xF9, 0xC4, 0xC8, 0x9B, 0x8D, 0x70, 0x61, 0xB2, 0xE5, 0xF6, 0x4A,
};

bool ReadFileSignature(Stream& stream) {
    std::uint8_t bytes[kGameFileSignatureBytes];
    if (!stream.ReadExact(bytes, sizeof bytes)) return false;
    return std::memcmp(bytes, kGameFileSignature, sizeof bytes) == 0;
}

void WriteFileSignature(Stream& stream) { stream.Write(kGameFileSignature, kGameFileSignatureBytes); }
