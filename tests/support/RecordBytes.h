#pragma once
// The bytes a record writes, and a stream that holds exactly given bytes
// (so that a reader going past them fails): for the tests of small records.
#include <cstdint>
#include <vector>

#include "platform/MemoryStream.h"

template <class Record>
std::vector<std::uint8_t> WrittenBytes(const Record& record) {
    MemoryStream stream(64);
    record.Write(stream);
    stream.CutAndRewind();
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

// The first n bytes.
inline std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& bytes, std::size_t n) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

inline void FillExactly(MemoryStream& stream, const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.CutAndRewind();
}
