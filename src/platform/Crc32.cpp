#include "platform/Crc32.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/Stream.h"

namespace {

static_assert(std::endian::native == std::endian::little, "the eight-byte step assumes little-endian loads");

// Row 0 is the standard byte-at-a-time table; rows 1 to 7 let eight bytes be
// folded per step with the same result.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

const CrcTables& Tables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::uint32_t n = 0; n < 256; ++n) {
            for (int r = 1; r < 8; ++r) t[r][n] = (t[r - 1][n] >> 8) ^ t[0][t[r - 1][n] & 0xFF];
        }
        return t;
    }();
    return tables;
}

}  // namespace

std::uint32_t Crc32Update(std::uint32_t crc, const void* data, std::size_t size) {
    const CrcTables& t = Tables();
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint32_t c = ~crc;
    while (size >= 8) {
        std::uint32_t lo;
        std::uint32_t hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // Little-endian loads: the first byte of the piece is the low byte of lo.
        lo ^= c;
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        size -= 8;
    }
    while (size-- > 0) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::uint32_t StreamCrc32(Stream& stream, std::uint32_t leaveOut) {
    stream.Seek(0, 0);
    const std::uint32_t size = stream.Size();
    std::uint32_t rest = size > leaveOut ? size - leaveOut : 0;
    std::vector<std::uint8_t> piece(rest < 32768 ? rest : 32768);
    std::uint32_t crc = 0;
    while (rest > 0) {
        const std::uint32_t want = rest < piece.size() ? rest : static_cast<std::uint32_t>(piece.size());
        const std::uint32_t got = stream.Read(piece.data(), want);
        if (got == 0) break;
        crc = Crc32Update(crc, piece.data(), got);
        rest -= got;
    }
    return crc;
}
