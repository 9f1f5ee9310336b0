// The identity record at the head of the saved force objects: its bit
// group, the service branches' file codes by version, and the refusal of a
// side or nation outside its table.
#include "battle/UnitIdentity.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/MemoryStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Cutting the stream first makes Size the count of bytes written, so tests can compare the whole
// record.
Bytes Written(const UnitIdentity& identity) {
    MemoryStream s;
    identity.Write(s);
    s.CutAndRewind();
    return Bytes(s.Data(), s.Data() + s.Size());
}

// The defaults are file version 52 and five nations. Empty input skips the write, and the stream
// is rewound because writing leaves its position at the end.
bool Read(const Bytes& bytes, UnitIdentity& identity, std::int32_t version = 52, std::int32_t nations = 5) {
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.Seek(0, 0);
    return identity.Read(s, version, nations);
}

TEST(UnitIdentityTest, ItPacksSideNationAndBothGroupsThenTheBranchCode) {
    // Side 1 takes two bits and nation 4 six, giving 0x44. Each group is stored one higher in four
    // bits: -1 becomes 0 and 7 becomes 8, giving 0x08.
    const UnitIdentity identity{1, 4, 3, -1, 7};
    // 01 000100 0000 1000, then row 3's file code 14.
    EXPECT_EQ(Written(identity), (Bytes{0x44, 0x08, 14}));
    UnitIdentity read;
    ASSERT_TRUE(Read(Written(identity), read));
    EXPECT_EQ(read, identity);
}

TEST(UnitIdentityTest, BranchesAreFoundByFileCode) {
    const struct {
        // Codes 16 and 200 fall back to row 1. Code 0 depends on the version: row 0 at 50, row 1
        // at 49.
        std::uint8_t code;
        std::int32_t version, row;
    } cases[] = {{15, 52, 1}, {12, 52, 15}, {13, 52, 8}, {0, 50, 0}, {0, 49, 1}, {16, 52, 1}, {200, 40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " version " << c.version);
        UnitIdentity read;
        ASSERT_TRUE(Read(Bytes{0x00, 0x11, c.code}, read, c.version));
        EXPECT_EQ(read.serviceBranch, c.row);
        EXPECT_EQ(read.reinforcementGroup, 0);
        EXPECT_EQ(read.aiGroup, 0);
    }
}

TEST(UnitIdentityTest, ASideOrNationOutsideItsTableOrACutRecordIsRefused) {
    const UnitIdentity before{1, 2, 4, 2, 3};
    // In order: sides 2 and 3, nation 5 where five nations allow 0 to 4, nation 63, a record
    // without its branch code, and no bytes.
    const Bytes hostile[] = {{0x80, 0x11, 2}, {0xC0, 0x11, 2}, {0x05, 0x11, 2}, {0x3F, 0x11, 2}, {0x00, 0x11}, {}};
    for (const Bytes& bytes : hostile) {
        UnitIdentity read = before;
        EXPECT_FALSE(Read(bytes, read));
        // A refused read must leave the caller's record untouched, even when the fault comes after
        // the first byte.
        EXPECT_EQ(read, before);
    }
}

TEST(UnitIdentityTest, ACustomNameIsAFlagByteAndItsText) {
    MemoryStream s;
    WriteCustomName(s, "");
    WriteCustomName(s, "Able");
    s.CutAndRewind();
    // Able takes seven bytes: its flag, two more bytes and four letters.
    EXPECT_EQ(s.Size(), 1u + 1u + 2u + 4u);
    std::string first = "x", second;
    ASSERT_TRUE(ReadCustomName(s, first));
    ASSERT_TRUE(ReadCustomName(s, second));
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "Able");
    // The stream is used up, so the read fails and the name keeps its earlier text.
    EXPECT_FALSE(ReadCustomName(s, second));
    EXPECT_EQ(second, "Able");
}

}  // namespace
