#include "platform/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/MemoryStream.h"

namespace {

std::uint32_t BitwiseCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

TEST(Crc32Test, CheckValue) {
    EXPECT_EQ(Crc32Bytes("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32Bytes("", 0), 0u);
}

TEST(Crc32Test, AgreesWithTheBitwiseDefinitionAtEveryLengthAndAlignment) {
    std::vector<std::uint8_t> data(300);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
    for (std::size_t start = 0; start < 9; ++start) {
        for (std::size_t n = 0; n + start <= 80; ++n) {
            ASSERT_EQ(Crc32Bytes(data.data() + start, n), BitwiseCrc(data.data() + start, n))
                << start << " " << n;
        }
    }
    EXPECT_EQ(Crc32Bytes(data.data(), data.size()), BitwiseCrc(data.data(), data.size()));
}

TEST(Crc32Test, PiecesChain) {
    const char* text = "The quick brown fox jumps over the lazy dog";
    const std::size_t n = std::strlen(text);
    EXPECT_EQ(Crc32Bytes(text, n), 0x414FA339u);
    for (std::size_t cut = 0; cut <= n; cut += 5) {
        EXPECT_EQ(Crc32Update(Crc32Bytes(text, cut), text + cut, n - cut), 0x414FA339u);
    }
}

TEST(Crc32Test, StreamLeavesOutItsLastBytes) {
    struct Case {
        std::uint32_t leaveOut;
        std::uint32_t covered;
    };
    const Case cases[] = {{0, 9}, {4, 5}, {9, 0}, {20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaveOut);
        MemoryStream s;
        s.Write("123456789", 9);
        EXPECT_EQ(StreamCrc32(s, c.leaveOut), Crc32Bytes("123456789", c.covered));
        EXPECT_EQ(s.Offset(), c.covered);
    }
}

TEST(Crc32Test, StreamCoversBytesAcrossPieces) {
    std::vector<std::uint8_t> data(100000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i ^ (i >> 9));
    MemoryStream s;
    s.Write(data.data(), static_cast<std::uint32_t>(data.size()));
    EXPECT_EQ(StreamCrc32(s, 4), Crc32Bytes(data.data(), data.size() - 4));
}

}  // namespace
