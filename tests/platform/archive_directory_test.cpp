// ".brz" archives: the writer's layout read back, and directories from
// damaged or hostile files, which must never crash or allocate without bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ArchiveDirectory.h"
#include "platform/ArchiveWriter.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

// A directory written by hand: count, then (offset, name) records.
struct RawRecord {
    std::uint32_t offset;
    std::string name;
};

void RawArchive(MemoryStream& s, std::int32_t count, const std::vector<RawRecord>& records, std::uint32_t totalSize) {
    s.WriteU32(0xdeadbeef);
    s.WriteI32(count);
    for (const RawRecord& r : records) {
        s.WriteU32(r.offset);
        s.WriteString(r.name);
        s.WriteString("ignored");
    }
    while (s.Size() < totalSize) s.WriteU8(0x55);
    s.Seek(0, 0);
}

std::string Describe(const std::vector<ArchiveMember>& members) {
    std::string out;
    for (const ArchiveMember& m : members) {
        out += m.name + "@" + std::to_string(m.offset) + "+" + std::to_string(m.size) + " ";
    }
    return out;
}

TEST(ArchiveWriter, WritesADirectoryThatReadsBack) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("first.txt", std::string_view("hello")));
    ASSERT_TRUE(writer.Add("Second.BMP", std::string_view("")));
    ASSERT_TRUE(writer.Add("third.wav", std::string_view("0123456789")));
    EXPECT_FALSE(writer.Add("first.txt", std::string_view("again")));
    EXPECT_FALSE(writer.Add("", std::string_view("nameless")));
    MemoryStream archive(64);
    ASSERT_TRUE(writer.WriteTo(archive));

    std::vector<ArchiveMember> members;
    ASSERT_TRUE(ReadArchiveDirectory(archive, members));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, "first.txt");
    EXPECT_EQ(members[1].name, "Second.BMP");
    EXPECT_EQ(members[1].size, 0u);
    EXPECT_EQ(members[2].size, 10u);
    EXPECT_EQ(members[2].offset + members[2].size, archive.Size());
    archive.Seek(static_cast<std::int32_t>(members[0].offset), 0);
    char text[5];
    ASSERT_TRUE(archive.ReadExact(text, 5));
    EXPECT_EQ(std::string(text, 5), "hello");
}

TEST(ArchiveDirectory, TwoMembersHaveThreeRecords) {
    MemoryStream archive(256);
    RawArchive(archive, 2, {{100, "a.txt"}, {130, "b.txt"}, {175, "end"}}, 175);
    std::vector<ArchiveMember> members;
    EXPECT_TRUE(ReadArchiveDirectory(archive, members));
    EXPECT_EQ(Describe(members), "a.txt@100+30 b.txt@130+45 ");
}

struct DamagedCase {
    const char* name;
    std::int32_t count;
    std::vector<RawRecord> records;
    std::uint32_t fileSize;
    bool intact;
    const char* members;
};

class DamagedArchive : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedArchive, KeepsOnlyMembersInsideTheFile) {
    const DamagedCase& c = GetParam();
    MemoryStream archive(256);
    RawArchive(archive, c.count, c.records, c.fileSize);
    std::vector<ArchiveMember> members;
    EXPECT_EQ(ReadArchiveDirectory(archive, members), c.intact);
    EXPECT_EQ(Describe(members), c.members);
    for (const ArchiveMember& m : members) {
        EXPECT_LE(std::uint64_t{m.offset} + m.size, archive.Size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedArchive,
    ::testing::Values(
        DamagedCase{"NoMembers", 0, {{8, "end"}}, 60, true, ""},
        DamagedCase{"NegativeCount", -5, {{8, "a"}, {9, "b"}}, 60, true, ""},
        DamagedCase{"HugeCountShortFile", 0x7fffffff, {{100, "a.txt"}, {101, "b.txt"}}, 102, false, "a.txt@100+1 "},
        DamagedCase{"RecordsCutShort", 3, {{100, "a.txt"}, {110, "b.txt"}}, 120, false, "a.txt@100+10 "},
        DamagedCase{"EndPastTheFileIsCut", 2, {{100, "a.txt"}, {110, "b.txt"}, {5000, "end"}}, 130, false,
                    "a.txt@100+10 b.txt@110+20 "},
        DamagedCase{"StartPastTheFileIsSkipped", 2, {{100, "a.txt"}, {4000, "b.txt"}, {5000, "end"}}, 130, false,
                    "a.txt@100+30 "},
        DamagedCase{"DecreasingOffsetSkipsTheMember", 3,
                    {{100, "a.txt"}, {120, "b.txt"}, {110, "c.txt"}, {130, "end"}}, 140, false, "a.txt@100+20 "},
        DamagedCase{"OffsetsWrappingAroundAreSkipped", 2,
                    {{0xfffffff0u, "a.txt"}, {100, "b.txt"}, {120, "end"}}, 130, false, "b.txt@100+20 "},
        DamagedCase{"MemberInsideTheDirectoryIsSkipped", 2, {{0, "a.txt"}, {65, "b.txt"}, {90, "end"}}, 100, false,
                    ""},
        DamagedCase{"MemberRightAfterTheDirectory", 2, {{66, "a.txt"}, {66, "b.txt"}, {90, "end"}}, 100, true,
                    "a.txt@66+0 b.txt@66+24 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveDirectory, TooShortForTheHeader) {
    std::vector<ArchiveMember> members{{"stale", 1, 2}};
    MemoryStream empty(0);
    EXPECT_FALSE(ReadArchiveDirectory(empty, members));
    EXPECT_TRUE(members.empty());
    MemoryStream six(8);
    six.WriteU32(0);
    six.WriteU16(1);
    EXPECT_FALSE(ReadArchiveDirectory(six, members));
    EXPECT_TRUE(members.empty());
}

TEST(ArchiveDirectory, NameLengthPastTheEnd) {
    MemoryStream s(64);
    s.WriteU32(0);
    s.WriteI32(1);
    s.WriteU32(20);
    s.WriteU16(60000);  // a name far longer than the file
    s.WriteString("abc", false);
    std::vector<ArchiveMember> members;
    EXPECT_FALSE(ReadArchiveDirectory(s, members));
    EXPECT_TRUE(members.empty());
}

// Every cut of a valid archive, and the archive with random bytes changed,
// reads without fault and keeps every member inside the file.
TEST(ArchiveDirectory, CutAndScrambledArchivesStayInsideTheFile) {
    ArchiveWriter writer;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(writer.Add("member " + std::to_string(i) + ".txt", std::string(static_cast<std::size_t>(i * 7), 'x')));
    }
    MemoryStream whole(64);
    ASSERT_TRUE(writer.WriteTo(whole));
    const std::vector<std::uint8_t> bytes(whole.Data(), whole.Data() + whole.Size());

    auto check = [](const std::vector<std::uint8_t>& data) {
        MemoryStream s(static_cast<std::uint32_t>(data.size()));
        if (!data.empty()) s.Write(data.data(), static_cast<std::uint32_t>(data.size()));
        std::vector<ArchiveMember> members;
        ReadArchiveDirectory(s, members);
        for (const ArchiveMember& m : members) {
            ASSERT_LE(std::uint64_t{m.offset} + m.size, data.size());
        }
    };
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        check(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
    ResetRandom();
    for (int round = 0; round < 500; ++round) {
        std::vector<std::uint8_t> data = bytes;
        const int changes = 1 + RandomDraw() % 4;
        for (int k = 0; k < changes; ++k) {
            const auto at = static_cast<std::size_t>(RandomDraw()) % data.size();
            data[at] = static_cast<std::uint8_t>(RandomDraw());
        }
        check(data);
    }
}

}  // namespace
