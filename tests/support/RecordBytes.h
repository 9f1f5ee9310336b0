#pragma once
// The bytes a record writes, and a stream that holds exactly given bytes
// (so that a reader going past them fails): for the tests of records.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MemoryStream.h"

using RecordBytes = std::vector<std::uint8_t>;

template <class Record>
std::vector<std::uint8_t> WrittenBytes(const Record& record) {
    MemoryStream stream(64);
    record.Write(stream);
    stream.CutAndRewind();
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

// What a stream holds.
inline RecordBytes ContentOf(MemoryStream& stream) {
    return RecordBytes(stream.Data(), stream.Data() + stream.Size());
}

// The first n bytes.
inline std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& bytes, std::size_t n) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

inline void FillExactly(MemoryStream& stream, const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.CutAndRewind();
}

// A new stream of exactly the bytes' size holding them, at its start.
inline std::unique_ptr<MemoryStream> ExactStream(const RecordBytes& bytes) {
    auto stream = std::make_unique<MemoryStream>(static_cast<std::uint32_t>(bytes.size()));
    FillExactly(*stream, bytes);
    return stream;
}
