#pragma once
// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the fixture goes. Base folders for file-service tests.
#include <filesystem>
#include <string>

class TempBaseFolder {
public:
    TempBaseFolder();
    ~TempBaseFolder();
    TempBaseFolder(const TempBaseFolder&) = delete;
    TempBaseFolder& operator=(const TempBaseFolder&) = delete;

    // The host path of the folder.
    const std::filesystem::path& HostPath() const { return path_; }
    // The folder in the program's form (backslashes), for FileServices.
    std::string ProgramPath() const;
    // Host path of a file given relative with '/' separators.
    std::filesystem::path Host(const std::string& relative) const { return path_ / relative; }
    // Writes a file (creating its folders) with the given bytes.
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    // The whole content of a file ("" when missing).
    std::string ReadFile(const std::string& relative) const;

private:
    std::filesystem::path path_;
};
