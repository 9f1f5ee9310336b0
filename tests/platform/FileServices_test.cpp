#include "platform/FileServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/BufferedFileStream.h"
#include "platform/FileStream.h"
#include "platform/Random.h"
#include "support/TempBaseFolder.h"

namespace {

class FileServicesTest : public ::testing::Test {
protected:
    FileServicesTest() : files(FilePath(base.ProgramPath(), true)) { ResetRandom(); }
    ~FileServicesTest() override { ResetRandom(); }

    std::vector<std::string> Names(const std::vector<FilePath>& list) {
        std::vector<std::string> names;
        for (const FilePath& item : list) names.push_back(item.path + (item.isFolder ? "/" : ""));
        return names;
    }

    TempBaseFolder base;
    FileServices files;
};

}  // namespace

TEST_F(FileServicesTest, ResolvePathJoinsTheBaseFolder) {
    FileServices plain(FilePath("\\base", true));
    EXPECT_EQ(plain.ResolvePath(FilePath()).path, "\\base");
    EXPECT_EQ(plain.ResolvePath(FilePath("data", true)).path, "\\base\\data");
    EXPECT_TRUE(plain.ResolvePath(FilePath("data", true)).isFolder);
    FileServices empty;
    EXPECT_EQ(empty.ResolvePath(FilePath("data")).path, "data");
}

TEST_F(FileServicesTest, ListingIsSortedFilteredAndSkipsDots) {
    base.WriteFile("data/Zeta.BMP", "z");
    base.WriteFile("data/alpha.bmp", "a");
    base.WriteFile("data/Beta.txt", "b");
    base.WriteFile("data/noext", "n");
    base.WriteFile("data/sub/inner.bmp", "i");
    base.WriteFile("data/b c.bmp", "bc");

    std::vector<FilePath> list;
    files.ListFolder(FilePath("data", true), list, nullptr, true, false);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"data\\alpha.bmp", "data\\b c.bmp", "data\\Beta.txt",
                                                     "data\\noext", "data\\sub/", "data\\Zeta.BMP"}));

    const std::vector<std::string> bmp = {"bmp"};
    files.ListFolder(FilePath("data", true), list, &bmp, false, true);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"data\\alpha.bmp", "data\\b c.bmp", "data\\zeta.bmp"}));

    // Folders pass the filter.
    files.ListFolder(FilePath("data", true), list, &bmp, true, false);
    EXPECT_EQ(list.size(), 4u);

    files.ListFolder(FilePath("missing", true), list, nullptr, true, false);
    EXPECT_TRUE(list.empty());
}

TEST_F(FileServicesTest, CaseInsensitiveLookupKeepsTheRealName) {
    base.WriteFile("Data/Sounds/Shot.WAV", "bang");
    bool isFolder = true;
    EXPECT_TRUE(files.PathExists(FilePath("data\\sounds\\shot.wav"), &isFolder));
    EXPECT_FALSE(isFolder);
    EXPECT_EQ(files.FileSize(FilePath("DATA\\SOUNDS\\SHOT.wav")), 4u);

    std::vector<FilePath> list;
    files.ListFolder(FilePath("data\\sounds", true), list, nullptr, true, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, "data\\sounds\\shot.wav");
    std::unique_ptr<Stream> stream(files.OpenExistingFile(list[0], false));
    ASSERT_NE(stream, nullptr);
    char text[4];
    EXPECT_EQ(stream->Read(text, 4), 4u);
    EXPECT_EQ(std::string(text, 4), "bang");
    EXPECT_EQ(stream->Size(), 4u);

    // Creating over an existing name in another case writes the real file.
    std::unique_ptr<Stream> created(files.CreateNewFile(FilePath("data\\sounds\\SHOT.WAV"), false));
    ASSERT_NE(created, nullptr);
    created->WriteString("boom!", false);
    created.reset();
    EXPECT_EQ(base.ReadFile("Data/Sounds/Shot.WAV"), "boom!");
    EXPECT_FALSE(std::filesystem::exists(base.Host("data")));
}

TEST_F(FileServicesTest, FoldersCreatedEmptiedAndRemoved) {
    base.WriteFile("saves/a.btb", "1");
    base.WriteFile("saves/deep/b.btb", "2");
    EXPECT_TRUE(files.CreateFolder(FilePath("saves", true), false));
    EXPECT_TRUE(std::filesystem::exists(base.Host("saves/a.btb")));
    EXPECT_TRUE(files.CreateFolder(FilePath("saves", true), true));
    EXPECT_TRUE(std::filesystem::is_empty(base.Host("saves")));

    base.WriteFile("blocker", "file");
    EXPECT_FALSE(files.CreateFolder(FilePath("blocker", true), false));
    EXPECT_EQ(base.ReadFile("blocker"), "file");
    EXPECT_TRUE(files.CreateFolder(FilePath("blocker", true), true));
    EXPECT_TRUE(std::filesystem::is_directory(base.Host("blocker")));

    EXPECT_TRUE(files.CreateFolder(FilePath("fresh", true), false));
    base.WriteFile("fresh/x/y/z.txt", "z");
    EXPECT_TRUE(files.RemoveFolder(FilePath("fresh", true)));
    EXPECT_FALSE(std::filesystem::exists(base.Host("fresh")));
    EXPECT_FALSE(files.RemoveFolder(FilePath("fresh", true)));
}

TEST_F(FileServicesTest, ClearingNeverFollowsALinkOutOfTheFolder) {
    TempBaseFolder outside;
    outside.WriteFile("precious.txt", "keep");
    base.WriteFile("work/file.txt", "x");
    std::filesystem::create_directory_symlink(outside.HostPath(), base.Host("work/link"));
    files.ClearFolder(FilePath("work", true));
    EXPECT_TRUE(std::filesystem::is_empty(base.Host("work")));
    EXPECT_EQ(outside.ReadFile("precious.txt"), "keep");
}

TEST_F(FileServicesTest, MoveWithAndWithoutReplace) {
    base.WriteFile("games/old.btt", "old");
    base.WriteFile("games/taken.btt", "taken");
    EXPECT_FALSE(files.MovePath(FilePath("games\\old.btt"), "taken.btt", false));
    EXPECT_EQ(base.ReadFile("games/taken.btt"), "taken");
    EXPECT_EQ(base.ReadFile("games/old.btt"), "old");
    // A target that exists in another case counts as existing.
    EXPECT_FALSE(files.MovePath(FilePath("games\\old.btt"), "TAKEN.BTT", false));

    EXPECT_TRUE(files.MovePath(FilePath("games\\old.btt"), "new.btt", false));
    EXPECT_EQ(base.ReadFile("games/new.btt"), "old");
    EXPECT_FALSE(std::filesystem::exists(base.Host("games/old.btt")));

    EXPECT_TRUE(files.MovePath(FilePath("games\\new.btt"), "taken.btt", true));
    EXPECT_EQ(base.ReadFile("games/taken.btt"), "old");
    EXPECT_FALSE(std::filesystem::exists(base.Host("games/new.btt")));

    EXPECT_FALSE(files.MovePath(FilePath("games\\missing.btt"), "x.btt", true));
}

TEST_F(FileServicesTest, RemoveFileAndSizes) {
    base.WriteFile("a.txt", "12345");
    EXPECT_EQ(files.FileSize(FilePath("a.txt")), 5u);
    EXPECT_EQ(files.FileSize(FilePath("none.txt")), 0u);
    EXPECT_TRUE(files.RemoveFile(FilePath("A.TXT")));
    EXPECT_FALSE(files.PathExists(FilePath("a.txt")));
    EXPECT_FALSE(files.RemoveFile(FilePath("a.txt")));
    base.WriteFile("dir/x", "x");
    EXPECT_FALSE(files.RemoveFile(FilePath("dir")));  // never a folder
    bool isFolder = false;
    EXPECT_TRUE(files.PathExists(FilePath("dir", true), &isFolder));
    EXPECT_TRUE(isFolder);
}

TEST_F(FileServicesTest, OpenKinds) {
    EXPECT_EQ(files.OpenExistingFile(FilePath("missing.bin"), false), nullptr);
    std::unique_ptr<Stream> plain(files.CreateNewFile(FilePath("plain.bin"), false));
    std::unique_ptr<Stream> buffered(files.CreateNewFile(FilePath("buffered.bin"), true));
    EXPECT_NE(dynamic_cast<FileStream*>(plain.get()), nullptr);
    EXPECT_EQ(dynamic_cast<BufferedFileStream*>(plain.get()), nullptr);
    EXPECT_NE(dynamic_cast<BufferedFileStream*>(buffered.get()), nullptr);
    base.WriteFile("folder/x", "x");
    EXPECT_EQ(files.OpenExistingFile(FilePath("folder"), false), nullptr);  // folders are not files
}

TEST_F(FileServicesTest, ReadOnlyFilesCanBeRead) {
    base.WriteFile("locked.dat", "locked");
    std::filesystem::permissions(base.Host("locked.dat"), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read);
    std::unique_ptr<Stream> stream(files.OpenExistingFile(FilePath("locked.dat"), true));
    ASSERT_NE(stream, nullptr);
    char text[6];
    EXPECT_EQ(stream->Read(text, 6), 6u);
    EXPECT_EQ(std::string(text, 6), "locked");
}

TEST_F(FileServicesTest, TemporaryFilesHaveFreshNamesAndGoWithTheirStreams) {
    std::unique_ptr<Stream> first(files.CreateTempFile(false));
    std::unique_ptr<Stream> second(files.CreateTempFile(true));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::string firstName = static_cast<FileStream*>(first.get())->Path().path;
    const std::string secondName = static_cast<FileStream*>(second.get())->Path().path;
    EXPECT_NE(firstName, secondName);
    for (const std::string& name : {firstName, secondName}) {
        ASSERT_GT(name.size(), std::string("tempfile .tmp").size());
        EXPECT_EQ(name.rfind("tempfile ", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
        const std::string middle = name.substr(9, name.size() - 13);
        for (char c : middle) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
        EXPECT_TRUE(files.PathExists(FilePath(name)));
    }
    first->WriteString("scratch", false);
    second->WriteString("scratch", false);
    first.reset();
    second.reset();
    EXPECT_FALSE(files.PathExists(FilePath(firstName)));
    EXPECT_FALSE(files.PathExists(FilePath(secondName)));
    EXPECT_TRUE(std::filesystem::is_empty(base.HostPath()));
}

TEST_F(FileServicesTest, TemporaryNameGrowsPastTakenNames) {
    // With the generator reset, the first candidate is known: take it.
    std::unique_ptr<Stream> probe(files.CreateTempFile(false));
    ASSERT_NE(probe, nullptr);
    const std::string taken = static_cast<FileStream*>(probe.get())->Path().path;
    base.WriteFile(taken + ".keep", "");
    probe.reset();
    base.WriteFile(taken, "someone else's");
    ResetRandom();
    std::unique_ptr<Stream> next(files.CreateTempFile(false));
    ASSERT_NE(next, nullptr);
    const std::string name = static_cast<FileStream*>(next.get())->Path().path;
    EXPECT_EQ(name.size(), taken.size() + 1);
    EXPECT_EQ(base.ReadFile(taken), "someone else's");
}

TEST_F(FileServicesTest, EnvironmentServicesUseTheProgramBaseFolder) {
    gFileServices.SetBaseFolder(FilePath(base.ProgramPath(), true));
    base.WriteFile("x.txt", "abc");
    EXPECT_EQ(gFileServices.FileSize(FilePath("x.txt")), 3u);
    // A stream made without naming its services uses the program's.
    std::unique_ptr<Stream> stream(gFileServices.CreateTempFile(false));
    ASSERT_NE(stream, nullptr);
    stream.reset();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base.HostPath()),
                            std::filesystem::directory_iterator()), 1);
    ResetFileServices();
    EXPECT_EQ(gFileServices.BaseFolder().path, "");
}

TEST_F(FileServicesTest, NamesAreWindows1252InsideAndUtf8OnDisk) {
    std::unique_ptr<Stream> stream(files.CreateNewFile(FilePath("caf\xE9.txt"), false));
    ASSERT_NE(stream, nullptr);
    stream.reset();
    EXPECT_TRUE(std::filesystem::exists(base.Host("caf\xC3\xA9.txt")));
    std::vector<FilePath> list;
    files.ListFolder(FilePath(), list, nullptr, true, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, "caf\xE9.txt");
}
