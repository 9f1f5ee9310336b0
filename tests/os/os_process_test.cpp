// The single-instance lock and the program's own path.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "os/OsProcess.h"
#include "support/TempBaseFolder.h"

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadRuntime_ = old != nullptr;
        if (hadRuntime_) saved_ = old;
        setenv("XDG_RUNTIME_DIR", folder.HostPath().c_str(), 1);
    }
    void TearDown() override {
        OsReleaseInstanceLocks();
        if (hadRuntime_) {
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
    TempBaseFolder folder;
    std::string saved_;
    bool hadRuntime_ = false;
};

TEST_F(InstanceLockTest, TheSecondHolderOfANameSeesTheFirst) {
    EXPECT_FALSE(OsIsAnotherInstanceRunning("wargame"));
    EXPECT_TRUE(OsIsAnotherInstanceRunning("wargame"));
    // Another name is another lock.
    EXPECT_FALSE(OsIsAnotherInstanceRunning("othergame"));
    OsReleaseInstanceLocks();
    EXPECT_FALSE(OsIsAnotherInstanceRunning("wargame"));
}

TEST_F(InstanceLockTest, TheLockLivesInTheRuntimeFolderUnderTheFixedPrefix) {
    EXPECT_EQ(std::string(kInstanceLockPrefix).size(), 13u);
    for (const char* c = kInstanceLockPrefix; *c != 0; ++c) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(*c)));
    const std::string path = OsInstanceLockPath("wargame");
    EXPECT_EQ(path, folder.HostPath().string() + "/" + kInstanceLockPrefix + "wargame.lock");
    EXPECT_FALSE(OsIsAnotherInstanceRunning("wargame"));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(InstanceLockTest, ALockThatCannotBeMadeCountsAsNoOtherInstance) {
    setenv("XDG_RUNTIME_DIR", (folder.HostPath() / "missing" / "deeper").c_str(), 1);
    EXPECT_FALSE(OsIsAnotherInstanceRunning("wargame"));
    EXPECT_FALSE(OsIsAnotherInstanceRunning("wargame"));
}

TEST_F(InstanceLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    const std::filesystem::path target = folder.Host("target");
    folder.WriteFile("target", "keep");
    std::filesystem::create_symlink(target, OsInstanceLockPath("wargame"));
    EXPECT_FALSE(OsIsAnotherInstanceRunning("wargame"));
    EXPECT_EQ(folder.ReadFile("target"), "keep");
}

TEST(OsProgramPathTest, NamesThisProgramInProgramForm) {
    const std::string path = OsProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.find('/'), std::string::npos);
    EXPECT_EQ(path.front(), '\\');
    // The program is test_os (or test_os_os_process_test, one program per file).
    EXPECT_NE(path.find("\\test_os"), std::string::npos);
}

}  // namespace
