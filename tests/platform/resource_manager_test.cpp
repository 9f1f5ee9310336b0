// The resource index: the folder "data" under a temporary base folder, with
// loose files and ".brz" archives in sub-folders; which entry a name keeps,
// the kind tests, and opening resources through shared archive handles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "os/OsFiles.h"
#include "platform/ArchiveWriter.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "platform/StringTable.h"

namespace fs = std::filesystem;

namespace {

class ResourceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base_ = fs::temp_directory_path() /
                (std::string("wargame_resources_") + info->test_suite_name() + "_" + info->name() + "_" +
                 std::to_string(std::random_device()()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "data");
        files_.SetBaseFolder(FilePath(OsToProgramPath(base_.string()), true));
    }
    void TearDown() override { fs::remove_all(base_); }

    void Write(const std::string& relative, const std::string& bytes) {
        const fs::path path = base_ / "data" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    void WriteArchive(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& members) {
        ArchiveWriter writer;
        for (const auto& [name, bytes] : members) ASSERT_TRUE(writer.Add(name, std::string_view(bytes)));
        MemoryStream stream(64);
        ASSERT_TRUE(writer.WriteTo(stream));
        Write(relative, std::string(reinterpret_cast<const char*>(stream.Data()), stream.Size()));
    }
    // The bytes of a resource read as the game reads them.
    std::string Read(ResourceManager& resources, const std::string& name, bool shared = true) {
        std::uint32_t size = 0;
        const FileHandle handle = resources.Open(name, size, shared);
        if (handle == kInvalidFileHandle) return "<missing>";
        MemoryStream bytes(handle, size);
        resources.CloseHandle(handle);
        return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    }
    std::string FileOf(const ResourceManager& resources, const std::string& name) {
        FilePath path;
        return resources.LooseFilePath(name, path) ? path.path : "<missing>";
    }

    fs::path base_;
    FileServices files_;
};

TEST_F(ResourceFolder, IndexesLooseFilesInSubFoldersLowerCased) {
    Write("textures/Grass.BMP", "grass");
    Write("sounds/deep/shot.wav", "bang!");
    Write("readme", "no extension");
    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_EQ(resources.EntryCount(), 3u);
    EXPECT_TRUE(resources.Contains("grass.bmp"));
    EXPECT_FALSE(resources.Contains("Grass.BMP"));
    EXPECT_TRUE(resources.HasImage("grass"));
    EXPECT_TRUE(resources.HasSound("shot"));
    EXPECT_FALSE(resources.HasText("shot"));
    EXPECT_EQ(resources.Find("shot.wav")->size, 5u);
    EXPECT_EQ(resources.Find("shot.wav")->offset, 0u);
    EXPECT_EQ(FileOf(resources, "shot.wav"), "data\\sounds\\deep\\shot.wav");
    EXPECT_EQ(Read(resources, "grass.bmp"), "grass");
    EXPECT_EQ(Read(resources, "readme"), "no extension");
    EXPECT_FALSE(resources.LastHandleShared());
}

TEST_F(ResourceFolder, SameNameInTwoFoldersKeepsTheLaterPath) {
    Write("x/tank.txt", "from x");
    Write("y/tank.txt", "from y");
    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_EQ(Read(resources, "tank.txt"), "from y");
}

// The rule for a name entered twice, in both orders of arrival.
struct DuplicateCase {
    const char* name;
    ResourceEntry first;
    ResourceEntry second;
    const char* kept;  // path of the entry that stays
};

class DuplicateRule : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateRule, KeepsTheRightEntry) {
    const DuplicateCase& c = GetParam();
    ResourceManager resources;
    resources.AddEntry("tank.txt", c.first);
    resources.AddEntry("tank.txt", c.second);
    ASSERT_NE(resources.Find("tank.txt"), nullptr);
    EXPECT_EQ(resources.Find("tank.txt")->file.path, c.kept);
    EXPECT_EQ(resources.EntryCount(), 1u);
}

const ResourceEntry kLooseX{FilePath("data\\x\\tank.txt"), 0, 6};
const ResourceEntry kLooseY{FilePath("data\\y\\tank.txt"), 0, 6};
const ResourceEntry kMemberA{FilePath("data\\a.brz"), 40, 6};
const ResourceEntry kMemberZ{FilePath("data\\z.brz"), 40, 6};

INSTANTIATE_TEST_SUITE_P(
    Orders, DuplicateRule,
    ::testing::Values(DuplicateCase{"LooseXThenY", kLooseX, kLooseY, "data\\y\\tank.txt"},
                      DuplicateCase{"LooseYThenX", kLooseY, kLooseX, "data\\y\\tank.txt"},
                      DuplicateCase{"MemberThenLooseBefore", kMemberZ, kLooseX, "data\\x\\tank.txt"},
                      DuplicateCase{"MemberThenLooseAfter", kMemberA, kLooseY, "data\\y\\tank.txt"},
                      DuplicateCase{"LooseThenMemberSortingAfter", kLooseX, kMemberZ, "data\\z.brz"},
                      DuplicateCase{"LooseThenMemberSortingBefore", kLooseX, kMemberA, "data\\x\\tank.txt"},
                      DuplicateCase{"MembersAThenZ", kMemberA, kMemberZ, "data\\z.brz"},
                      DuplicateCase{"MembersZThenA", kMemberZ, kMemberA, "data\\z.brz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceFolder, LooseFileListedAfterAnArchiveMemberReplacesIt) {
    // "data\a\pack.brz" is listed before "data\b\tank.txt".
    WriteArchive("a/pack.brz", {{"tank.txt", "member"}});
    Write("b/tank.txt", "loose");
    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_EQ(Read(resources, "tank.txt"), "loose");
}

TEST_F(ResourceFolder, ArchiveListedAfterALooseFileReplacesItOnlyWhenItSortsAfter) {
    Write("a/tank.txt", "loose");
    WriteArchive("b/pack.brz", {{"tank.txt", "member"}, {"other.txt", "other"}});
    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_EQ(Read(resources, "tank.txt"), "member");
    EXPECT_EQ(Read(resources, "other.txt"), "other");
}

TEST_F(ResourceFolder, ArchiveInCapitalsIsReadAndMembersKeepTheirSpelling) {
    WriteArchive("Packs/TEXTS.BRZ", {{"Capital.TXT", "capital"}, {"small.txt", "small"}});
    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_TRUE(resources.Contains("Capital.TXT"));
    EXPECT_FALSE(resources.Contains("capital.txt"));
    EXPECT_FALSE(resources.Contains("texts.brz"));
    EXPECT_TRUE(resources.HasText("small"));
    EXPECT_EQ(FileOf(resources, "small.txt"), "data\\packs\\texts.brz");
    EXPECT_EQ(Read(resources, "Capital.TXT"), "capital");
}

TEST_F(ResourceFolder, ModelKindsFallBackToText) {
    Write("models/jeep.txt", "a model as text");
    Write("models/tank.mds", "skinned");
    Write("models/house.mdr", "rigid");
    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_TRUE(resources.HasMdsModel("jeep"));
    EXPECT_TRUE(resources.HasMdrModel("jeep"));
    EXPECT_TRUE(resources.HasMdsModel("tank"));
    EXPECT_FALSE(resources.HasMdrModel("tank"));
    EXPECT_TRUE(resources.HasMdrModel("house"));
    EXPECT_FALSE(resources.HasMdsModel("house"));
    EXPECT_FALSE(resources.HasMdsModel("missing"));
}

TEST_F(ResourceFolder, SharedOpenTwiceGivesTheSameHandleAtEachMember) {
    WriteArchive("pack.brz", {{"one.txt", "first member"}, {"two.txt", "second"}});
    ResourceManager resources(files_);
    resources.BuildIndex();
    std::uint32_t size = 0;
    const FileHandle first = resources.Open("two.txt", size, true);
    ASSERT_NE(first, kInvalidFileHandle);
    EXPECT_TRUE(resources.LastHandleShared());
    {
        MemoryStream bytes(first, size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()), "second");
    }
    resources.CloseHandle(first);
    const FileHandle second = resources.Open("two.txt", size, true);
    EXPECT_EQ(second, first);
    MemoryStream again(second, size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.Data()), again.Size()), "second");
    resources.CloseHandle(second);
    EXPECT_EQ(resources.Open("one.txt", size, true), first);
    EXPECT_EQ(size, 12u);
    resources.CloseHandle(first);

    // Without sharing each open is the caller's own handle.
    const FileHandle own = resources.Open("one.txt", size, false);
    ASSERT_NE(own, kInvalidFileHandle);
    EXPECT_NE(own, first);
    EXPECT_FALSE(resources.LastHandleShared());
    MemoryStream mine(own, size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mine.Data()), mine.Size()), "first member");
    resources.CloseHandle(own);
    // The shared handle is still open and usable.
    EXPECT_EQ(Read(resources, "one.txt"), "first member");
}

TEST_F(ResourceFolder, SharedHandleClosedLateStaysOpen) {
    WriteArchive("pack.brz", {{"member.txt", "member"}});
    Write("loose.txt", "loose");
    ResourceManager resources(files_);
    resources.BuildIndex();
    std::uint32_t size = 0;
    const FileHandle shared = resources.Open("member.txt", size, true);
    ASSERT_NE(shared, kInvalidFileHandle);
    const FileHandle loose = resources.Open("loose.txt", size, true);
    ASSERT_NE(loose, kInvalidFileHandle);
    EXPECT_FALSE(resources.LastHandleShared());
    resources.CloseHandle(shared);  // out of turn: must not close the archive
    resources.CloseHandle(loose);
    EXPECT_EQ(Read(resources, "member.txt"), "member");
    EXPECT_EQ(Read(resources, "loose.txt"), "loose");
}

// The other way round: the caller's own handle comes back after a shared
// open set the flag (a sound still reading while a picture loads). It is the
// caller's, so it must be closed, not left open for the life of the program.
TEST_F(ResourceFolder, OwnHandleClosedLateIsClosed) {
    WriteArchive("pack.brz", {{"member.txt", "member"}});
    Write("loose.txt", "loose");
    ResourceManager resources(files_);
    resources.BuildIndex();
    std::uint32_t size = 0;
    const FileHandle loose = resources.Open("loose.txt", size, true);
    ASSERT_NE(loose, kInvalidFileHandle);
    ASSERT_EQ(OsFileHandleSize(loose), 5u);
    const FileHandle shared = resources.Open("member.txt", size, true);
    ASSERT_NE(shared, kInvalidFileHandle);
    EXPECT_TRUE(resources.LastHandleShared());
    resources.CloseHandle(loose);
    EXPECT_EQ(OsFileHandleSize(loose), 0u) << "the loose file's handle is still open";
    resources.CloseHandle(shared);
    EXPECT_EQ(Read(resources, "member.txt"), "member");
    EXPECT_EQ(Read(resources, "loose.txt"), "loose");
}

TEST_F(ResourceFolder, MissingNamesAndMissingDataFolder) {
    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_EQ(resources.EntryCount(), 0u);
    std::uint32_t size = 77;
    EXPECT_EQ(resources.Open("nothing.txt", size, true), kInvalidFileHandle);
    FilePath path;
    EXPECT_FALSE(resources.LooseFilePath("nothing.txt", path));

    fs::remove_all(base_ / "data");
    resources.BuildIndex();
    EXPECT_EQ(resources.EntryCount(), 0u);
}

TEST_F(ResourceFolder, RebuildingForgetsRemovedFiles) {
    Write("a.txt", "a");
    WriteArchive("pack.brz", {{"m.txt", "m"}});
    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_EQ(Read(resources, "m.txt"), "m");
    fs::remove(base_ / "data" / "a.txt");
    resources.BuildIndex();
    EXPECT_FALSE(resources.Contains("a.txt"));
    EXPECT_EQ(Read(resources, "m.txt"), "m");
}

TEST_F(ResourceFolder, MalformedArchivesIndexOnlyWhatLiesInsideThem) {
    // A count far beyond the file, offsets past the end, a cut directory.
    std::string huge("\0\0\0\0\xff\xff\xff\x7f", 8);
    huge += std::string("\x22\0\0\0\x05\0a.txt\0\0", 13);
    huge += std::string("\xff\xff\0\0\x05\0b.txt\0\0", 13);
    huge += "tail bytes";
    Write("huge.brz", huge);
    Write("short.brz", std::string("\0\0\0\0\x02\0", 6));
    Write("empty.brz", "");
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("good.txt", std::string_view("good")));
    ASSERT_TRUE(writer.Add("last.txt", std::string_view("last member")));
    MemoryStream stream(64);
    ASSERT_TRUE(writer.WriteTo(stream));
    // Cut the file inside the last member: it is kept, cut at the end.
    Write("cut.brz", std::string(reinterpret_cast<const char*>(stream.Data()), stream.Size() - 3));

    ResourceManager resources(files_);
    resources.BuildIndex();
    EXPECT_EQ(Read(resources, "good.txt"), "good");
    EXPECT_EQ(Read(resources, "last.txt"), "last mem");
    // a.txt would run to offset 0xffff, far past the 44-byte file: it is cut
    // to the bytes after the directory.
    EXPECT_EQ(Read(resources, "a.txt"), "tail bytes");
    EXPECT_FALSE(resources.Contains("b.txt"));
    for (const char* name : {"huge.brz", "short.brz", "empty.brz", "cut.brz"}) {
        EXPECT_FALSE(resources.Contains(name)) << name;
    }
}

TEST_F(ResourceFolder, StringTableLoadsTextResources) {
    Write("text/menu.txt", "menu\r\n<E>Start\r\n<D>Anfang\r\n");
    WriteArchive("text/more.brz", {{"menu.txt", "menu\r\n<E>Not this one\r\n"}, {"extra.txt", "extra\r\n<E>x\r\n"}});
    ResourceManager resources(files_);
    resources.BuildIndex();
    StringTable table;
    table.SetLanguage(LanguageCode("D"));
    // "data\text\more.brz" sorts after "data\text\menu.txt": its member wins.
    EXPECT_TRUE(table.Load(resources, "menu"));
    EXPECT_TRUE(table.Load(resources, "extra"));
    EXPECT_FALSE(table.Load(resources, "missing"));
    EXPECT_EQ(table.Lookup("menu", 0), "Not this one");
    EXPECT_EQ(table.Lookup("extra", 0), "x");
}

}  // namespace
