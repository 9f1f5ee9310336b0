// Starts the real program under a virtual X server (1024 x 768, depth 24):
// it must run its frame loop, refuse a second instance with -1, and leave on
// SIGTERM with exit code 0 after rewriting "display size.txt".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/PreferencesFile.h"
#include "support/TempBaseFolder.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// utime + stime (clock ticks) from a copy of /proc/<pid>/stat.
long CpuTicks(const std::string& stat) {
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && (fields >> field); ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

TEST(ProgramSmokeTest, RunsItsFrameLoopUnderXAndLeavesCleanlyOnSigterm) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempBaseFolder folder;
    const std::filesystem::path program = std::filesystem::path(WARGAME_BINARY_DIR) / "game" / "wargame";
    ASSERT_TRUE(std::filesystem::exists(program));
    std::filesystem::copy_file(program, folder.Host("wargame"));
    std::filesystem::create_directories(folder.Host("run"));
    // Blanks, a line end and sizes below the minimum: read as automatic.
    folder.WriteFile("display size.txt", "  800\r\n600\t0");
    folder.WriteFile("Preferences.pfc", SkipIntroPreferencesFile());

    const std::string dir = folder.HostPath().string();
    const std::string script =
        "cd '" + dir + "' && export XDG_RUNTIME_DIR='" + dir + "/run' && unset SDL_VIDEODRIVER && "
        "timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' sh -c '"
        "./wargame & pid=$!; "
        "sleep 3; cat /proc/$pid/stat > stat1; sleep 2; cat /proc/$pid/stat > stat2; "
        "./wargame; echo $? > second_exit; "
        "kill -TERM $pid; wait $pid; echo $? > first_exit' > log.txt 2>&1";
    std::system(script.c_str());

    const std::string log = ReadText(folder.Host("log.txt"));
    SCOPED_TRACE(log);
    const long before = CpuTicks(ReadText(folder.Host("stat1")));
    const long after = CpuTicks(ReadText(folder.Host("stat2")));
    ASSERT_GE(before, 0) << "the program was not running after 3 s";
    ASSERT_GE(after, 0) << "the program was not running after 5 s";
    // A loop that never sleeps keeps a processor busy; one blocked in a wait
    // would use next to nothing. Ten ticks in two seconds leaves room for a
    // loaded machine.
    EXPECT_GE(after - before, 10);
    EXPECT_EQ(ReadText(folder.Host("second_exit")), "255\n");  // -1 for the second instance
    EXPECT_EQ(ReadText(folder.Host("first_exit")), "0\n");
    EXPECT_EQ(ReadText(folder.Host("display size.txt")), "0 0 0");
}

}  // namespace
