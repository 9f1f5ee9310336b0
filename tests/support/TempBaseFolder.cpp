#include "support/TempBaseFolder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include "os/OsFiles.h"

namespace {
std::atomic<unsigned> gCounter{0};
}

TempBaseFolder::TempBaseFolder() {
    auto base = std::filesystem::temp_directory_path();
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        std::ostringstream name;
        name << "wargame-test-" << stamp << "-" << gCounter++;
        path_ = base / name.str();
        std::error_code error;
        if (std::filesystem::create_directory(path_, error)) break;
    }
}

TempBaseFolder::~TempBaseFolder() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

std::string TempBaseFolder::ProgramPath() const {
    return OsToProgramPath(path_.string());
}

void TempBaseFolder::WriteFile(const std::string& relative, const std::string& bytes) const {
    auto target = Host(relative);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempBaseFolder::ReadFile(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
