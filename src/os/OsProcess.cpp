#include "os/OsProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "os/OsMessageBox.h"
#include "os/OsText.h"

const char kInstanceLockPrefix[] = "Wgm7K2Q9Tx4Ld";
static_assert(sizeof(kInstanceLockPrefix) == 14, "the lock prefix has 13 characters");

namespace {

std::vector<int> gLockFiles;
volatile std::sig_atomic_t gTerminationRequested = 0;

void OnTerminationSignal(int) { gTerminationRequested = 1; }

void OnAllocationFailure() { OsFatalExit("Out of memory"); }

}  // namespace

void OsRaiseProcessPriority() {
    // Above normal; refused without the privilege to raise priority.
    (void)setpriority(PRIO_PROCESS, 0, -5);
}

void OsSetProcessPriority(bool high) { (void)setpriority(PRIO_PROCESS, 0, high ? -10 : 0); }

void OsInstallOutOfMemoryHandler() { std::set_new_handler(OnAllocationFailure); }

std::string OsInstanceLockPath(const std::string& baseName) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = (runtime != nullptr && runtime[0] == '/') ? runtime : "/tmp";
    std::string name = OsCp1252ToUtf8(baseName);
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return folder + "/" + kInstanceLockPrefix + name + ".lock";
}

bool OsIsAnotherInstanceRunning(const std::string& baseName) {
    const std::string path = OsInstanceLockPath(baseName);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held;
    }
    gLockFiles.push_back(fd);
    return false;
}

void OsReleaseInstanceLocks() {
    for (int fd : gLockFiles) close(fd);
    gLockFiles.clear();
}

void OsCatchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool OsTerminationRequested() { return gTerminationRequested != 0; }

void OsClearTerminationRequest() { gTerminationRequested = 0; }

std::string OsProgramPath() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // A path that fills the whole buffer may have been cut short.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size() - 1) return std::string();
    std::string path = OsUtf8ToCp1252(std::string(buffer.data(), static_cast<std::size_t>(n)));
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}
