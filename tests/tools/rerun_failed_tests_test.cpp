// The sanitizer run's second chance (tools/rerun_failed_tests.sh), driven by a
// fake ctest whose runs fail the tests a case names: a clean run runs once, a
// test that fails again fails the run, and every test that passed only the
// second time is named as flaky, one line each.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempBaseFolder.h"

namespace {

// Fails the tests of $FAKE_FIRST on a plain run and those of $FAKE_SECOND
// on a run with --rerun-failed, writing ctest's list of failures, and notes
// its arguments in calls.txt.
constexpr const char* kFakeCtest = R"(#!/usr/bin/env bash
echo "$*" >> "$FAKE_CALLS"
failing=$FAKE_FIRST
for arg in "$@"; do [ "$arg" = --rerun-failed ] && failing=$FAKE_SECOND; done
mkdir -p Testing/Temporary
log=Testing/Temporary/LastTestsFailed.log
rm -f "$log"
[ -z "$failing" ] && exit 0
n=1
for name in $failing; do echo "$n:$name" >> "$log"; n=$((n + 1)); done
exit 8
)";

struct ScriptRun {
    int status = -1;
    std::string output;
    std::vector<std::string> calls;
};

struct RerunFailedTestsTest : ::testing::Test {
    TempBaseFolder folder;

    ScriptRun RunScript(const std::string& first, const std::string& second) {
        folder.WriteFile("bin/ctest", kFakeCtest);
        std::filesystem::permissions(folder.Host("bin/ctest"), std::filesystem::perms::owner_all);
        std::filesystem::create_directories(folder.Host("build"));
        const std::string base = folder.HostPath().string();
        const std::string command = "PATH='" + base + "/bin':\"$PATH\" FAKE_CALLS='" + base + "/calls.txt' FAKE_FIRST='" +
                                    first + "' FAKE_SECOND='" + second + "' bash '" WARGAME_SOURCE_DIR
                                    "/tools/rerun_failed_tests.sh' '" + base + "/build' -j 3 > '" + base +
                                    "/out.txt' 2>&1";
        ScriptRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.output = folder.ReadFile("out.txt");
        const std::string calls = folder.ReadFile("calls.txt");
        std::size_t start = 0;
        while (start < calls.size()) {
            const std::size_t end = calls.find('\n', start);
            run.calls.push_back(calls.substr(start, end - start));
            start = end == std::string::npos ? calls.size() : end + 1;
        }
        return run;
    }
};

bool Names(const std::string& output, const std::string& name) {
    return output.find("FLAKY TEST: " + name + "\n") != std::string::npos;
}

TEST_F(RerunFailedTestsTest, AFlakyTestIsNamedAndARealFailureStillFails) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        bool failed;
        std::vector<std::string> calls;
        std::vector<std::string> flaky;
        std::vector<std::string> notFlaky;
    };
    const Case cases[] = {
        {"all pass", "", "", false, {"-j 3"}, {}, {}},
        {"both pass the second time", "Suite.A Suite.B", "", false, {"-j 3", "-j 3 --rerun-failed"},
         {"Suite.A", "Suite.B"}, {}},
        {"one fails again", "Suite.A Suite.B", "Suite.B", true, {"-j 3", "-j 3 --rerun-failed"}, {"Suite.A"},
         {"Suite.B"}},
        {"all fail again", "Suite.A", "Suite.A", true, {"-j 3", "-j 3 --rerun-failed"}, {}, {"Suite.A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.Host("calls.txt"));
        const ScriptRun run = RunScript(c.first, c.second);
        EXPECT_EQ(run.status != 0, c.failed) << run.output;
        EXPECT_EQ(run.calls, c.calls);
        for (const std::string& name : c.flaky) EXPECT_TRUE(Names(run.output, name)) << run.output;
        for (const std::string& name : c.notFlaky) EXPECT_FALSE(Names(run.output, name)) << run.output;
        EXPECT_EQ(run.output.find("FLAKY:") != std::string::npos, !c.flaky.empty()) << run.output;
    }
}

}  // namespace
