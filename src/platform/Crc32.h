#pragma once
// CRC-32 as used by zlib and ISO 3309 / IEEE 802.3: reflected polynomial
// 0xEDB88320, initial value 0xFFFFFFFF, final complement. Turn files end with
// the CRC-32 of all their preceding bytes.
#include <cstddef>
#include <cstdint>

class Stream;

// Continues a CRC over size more bytes; start with crc = 0. Chaining pieces
// gives the CRC of their concatenation.
std::uint32_t Crc32Update(std::uint32_t crc, const void* data, std::size_t size);
inline std::uint32_t Crc32Bytes(const void* data, std::size_t size) { return Crc32Update(0, data, size); }

// The CRC-32 of the stream's bytes from its start up to, not including, its
// last leaveOut bytes (all of them when leaveOut is 0; none when leaveOut is at
// least the size). Leaves the position after the bytes it covered.
std::uint32_t StreamCrc32(Stream& stream, std::uint32_t leaveOut);
