#include "platform/Crc32.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/Stream.h"

namespace {

static_assert(std::endian::native == std::endian::little, "the eight-byte step assumes little-endian loads");

// Row 0 is the standard byte-at-a-time table; rows 1 to 15 let sixteen bytes
// be folded per step with the same result.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 16>;

const CrcTables& Tables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::uint32_t n = 0; n < 256; ++n) {
            for (int r = 1; r < 16; ++r) t[r][n] = (t[r - 1][n] >> 8) ^ t[0][t[r - 1][n] & 0xFF];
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
    while (size >= 16) {
        std::uint32_t w[4];
        std::memcpy(w, p, 16);
        // Little-endian loads: the first byte of the piece is the low byte of w[0].
        w[0] ^= c;
        c = t[15][w[0] & 0xFF] ^ t[14][(w[0] >> 8) & 0xFF] ^ t[13][(w[0] >> 16) & 0xFF] ^ t[12][w[0] >> 24] ^
            t[11][w[1] & 0xFF] ^ t[10][(w[1] >> 8) & 0xFF] ^ t[9][(w[1] >> 16) & 0xFF] ^ t[8][w[1] >> 24] ^
            t[7][w[2] & 0xFF] ^ t[6][(w[2] >> 8) & 0xFF] ^ t[5][(w[2] >> 16) & 0xFF] ^ t[4][w[2] >> 24] ^
            t[3][w[3] & 0xFF] ^ t[2][(w[3] >> 8) & 0xFF] ^ t[1][(w[3] >> 16) & 0xFF] ^ t[0][w[3] >> 24];
        p += 16;
        size -= 16;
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
