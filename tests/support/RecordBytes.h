#pragma once
// The bytes a record writes, and a stream that holds exactly given bytes
// (so that a reader going past them fails): for the tests of records.
#include <gtest/gtest.h>

#include <algorithm>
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

// Bytes written again equal the first ones; a failure names the first byte
// that differs instead of printing both.
inline ::testing::AssertionResult SameBytes(const RecordBytes& again, const RecordBytes& first) {
    const std::size_t common = std::min(again.size(), first.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (again[i] != first[i]) {
            return ::testing::AssertionFailure() << "byte " << i << " of " << first.size() << " is "
                                                 << int{again[i]} << ", was " << int{first[i]};
        }
    }
    if (again.size() != first.size()) {
        return ::testing::AssertionFailure() << again.size() << " bytes instead of " << first.size();
    }
    return ::testing::AssertionSuccess();
}
