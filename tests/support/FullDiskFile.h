#pragma once
// A file whose every write fails as on a full disk: the path becomes a
// symbolic link to /dev/full. False when the link could not be made.
#include <filesystem>
#include <system_error>

inline bool MakeFullDiskFile(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::create_symlink("/dev/full", path, error);
    return !error;
}
