#include "os/OsFiles.h"
#include "os/OsText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool HostExists(const std::string& hostPath) {
    struct stat st;
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// The entry of folder whose name matches name without regard to ASCII case:
// the first in byte order, so that the choice does not depend on the order
// the system lists them in. Empty when none does.
std::string FindNoCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return std::string();
    std::string best;
    bool found = false;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        if (EqualNoCase(candidate, name) && (!found || candidate < best)) {
            best = candidate;
            found = true;
        }
    }
    ::closedir(dir);
    return best;
}

// Joins the program path's parts into a host path, looking up each part that
// does not exist as spelt in the case-insensitive way.
std::string HostPathOf(const std::string& path) {
    std::string utf8 = OsCp1252ToUtf8(path);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    if (utf8.empty() || HostExists(utf8)) return utf8;

    std::string result;
    std::size_t start = 0;
    if (utf8[0] == '/') {
        result = "/";
        start = 1;
    }
    bool missing = false;  // once a part is missing, the rest cannot exist
    while (start <= utf8.size()) {
        std::size_t slash = utf8.find('/', start);
        if (slash == std::string::npos) slash = utf8.size();
        std::string part = utf8.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) continue;
        std::string joined = result;
        if (!joined.empty() && joined.back() != '/') joined += '/';
        if (!missing && part != "." && part != "..") {
            if (!HostExists(joined + part)) {
                std::string real = FindNoCase(result.empty() ? std::string() : result, part);
                if (real.empty()) {
                    missing = true;
                } else {
                    part = real;
                }
            }
        }
        result = joined + part;
    }
    if (!utf8.empty() && utf8.back() == '/' && !result.empty() && result.back() != '/') {
        result += '/';
    }
    return result;
}

bool IsFolderHost(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string OsHostPath(const std::string& path) {
    return HostPathOf(path);
}

std::string OsToProgramPath(const std::string& hostPath) {
    std::string text = OsUtf8ToCp1252(hostPath);
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string OsCurrentFolder() {
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return std::string();
    return OsToProgramPath(buffer);
}

FileHandle OsOpenFile(const std::string& path, bool create) {
    std::string host = HostPathOf(path);
    if (host.empty()) return kInvalidFileHandle;
    int fd = -1;
    if (create) {
        do {
            fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
    } else {
        do {
            fd = ::open(host.c_str(), O_RDWR | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
            do {
                fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
            } while (fd < 0 && errno == EINTR);
        }
    }
    if (fd < 0) return kInvalidFileHandle;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return kInvalidFileHandle;
    }
    return fd;
}

FileHandle OsCreateNewFile(const std::string& path) {
    std::string host = HostPathOf(path);
    if (host.empty()) return kInvalidFileHandle;
    int fd;
    do {
        fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? kInvalidFileHandle : fd;
}

void OsCloseFile(FileHandle handle) {
    if (handle >= 0) ::close(handle);
}

std::uint32_t OsReadFile(FileHandle handle, void* bytes, std::uint32_t n) {
    if (handle < 0 || n == 0) return 0;
    std::uint32_t done = 0;
    auto* out = static_cast<char*>(bytes);
    while (done < n) {
        ssize_t got = ::read(handle, out + done, n - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (got == 0) break;
        done += static_cast<std::uint32_t>(got);
    }
    return done;
}

std::uint32_t OsWriteFile(FileHandle handle, const void* bytes, std::uint32_t n) {
    if (handle < 0) return 0;
    std::uint32_t done = 0;
    const auto* in = static_cast<const char*>(bytes);
    while (done < n) {
        ssize_t put = ::write(handle, in + done, n - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (put == 0) break;
        done += static_cast<std::uint32_t>(put);
    }
    return done;
}

std::int64_t OsSeekFile(FileHandle handle, std::int64_t offset, int origin) {
    if (handle < 0) return 0;
    int whence = SEEK_SET;
    if (origin == 1) whence = SEEK_CUR;
    if (origin == 2) whence = SEEK_END;
    off_t result = ::lseek(handle, static_cast<off_t>(offset), whence);
    if (result < 0) {
        result = ::lseek(handle, 0, SEEK_CUR);
        if (result < 0) return 0;
    }
    return static_cast<std::int64_t>(result);
}

bool OsTruncateFile(FileHandle handle) {
    if (handle < 0) return false;
    off_t position = ::lseek(handle, 0, SEEK_CUR);
    if (position < 0) return false;
    int rc;
    do {
        rc = ::ftruncate(handle, position);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

std::uint64_t OsFileHandleSize(FileHandle handle) {
    struct stat st;
    if (handle < 0 || ::fstat(handle, &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t OsFileSize(const std::string& path) {
    struct stat st;
    std::string host = HostPathOf(path);
    if (host.empty() || ::stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool OsPathExists(const std::string& path, bool* isFolder) {
    struct stat st;
    std::string host = HostPathOf(path);
    if (host.empty()) host = ".";
    if (::stat(host.c_str(), &st) != 0) return false;
    if (isFolder != nullptr) *isFolder = S_ISDIR(st.st_mode);
    return true;
}

bool OsListFolder(const std::string& path, std::vector<OsFolderEntry>& entries) {
    entries.clear();
    std::string host = HostPathOf(path);
    if (host.empty()) host = ".";
    DIR* dir = ::opendir(host.c_str());
    if (dir == nullptr) return false;
    std::vector<std::pair<std::string, bool>> found;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool folder = false;
        if (entry->d_type == DT_DIR) {
            folder = true;
        } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            std::string full = host;
            if (full.back() != '/') full += '/';
            folder = IsFolderHost(full + name);
        }
        found.emplace_back(name, folder);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    entries.reserve(found.size());
    for (auto& item : found) entries.push_back(OsFolderEntry{OsUtf8ToCp1252(item.first), item.second});
    return true;
}

bool OsIsLink(const std::string& path) {
    struct stat st;
    std::string host = HostPathOf(path);
    return !host.empty() && ::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool OsCreateFolder(const std::string& path) {
    std::string host = HostPathOf(path);
    return !host.empty() && ::mkdir(host.c_str(), 0777) == 0;
}

bool OsRemoveFolder(const std::string& path) {
    std::string host = HostPathOf(path);
    return !host.empty() && ::rmdir(host.c_str()) == 0;
}

bool OsRemoveFile(const std::string& path) {
    std::string host = HostPathOf(path);
    if (host.empty()) return false;
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(host.c_str()) == 0;
}

namespace {

// rename that fails when the target exists: renameat2 with RENAME_NOREPLACE,
// or, where the file system cannot do that, link and unlink for files.
bool RenameNoReplace(const std::string& source, const std::string& target) {
#if defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    long rc = ::syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), kNoReplace);
    if (rc == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    if (IsFolderHost(source)) {
        if (HostExists(target)) return false;
        return ::rename(source.c_str(), target.c_str()) == 0;
    }
    if (::link(source.c_str(), target.c_str()) != 0) return false;
    if (::unlink(source.c_str()) != 0) {
        ::unlink(target.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool OsMovePath(const std::string& source, const std::string& target, bool replace) {
    std::string hostSource = HostPathOf(source);
    std::string hostTarget = HostPathOf(target);
    if (hostSource.empty() || hostTarget.empty() || !HostExists(hostSource)) return false;
    if (hostSource == hostTarget) {
        // The same entry under another case spelling: rename it to the
        // spelling asked for.
        std::string asked = OsCp1252ToUtf8(target);
        std::replace(asked.begin(), asked.end(), '\\', '/');
        if (asked == hostSource) return true;
        return ::rename(hostSource.c_str(), asked.c_str()) == 0;
    }
    if (RenameNoReplace(hostSource, hostTarget)) return true;
    if (!replace || !HostExists(hostTarget) || IsFolderHost(hostTarget)) return false;
    // Replace the existing file in one step, so that a failed move never
    // leaves the target deleted.
    return ::rename(hostSource.c_str(), hostTarget.c_str()) == 0;
}
