#pragma once
// The program's process-wide state: screen, clocks, input state, the widget
// tree's root, the base folder, and the services it owns. Reached through
// gEnvironment, which the constructor sets.
//
// Several files define its members: Environment.cpp (life cycle, clocks,
// input, widget tree), EnvironmentFiles.cpp (file services). Each group of
// declarations below is kept together.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FilePath.h"  // file services

class Stream;  // file services

class Environment {
public:
    // ---- life cycle, clocks, input, widget tree (Environment.cpp) ----

    // ---- file services (EnvironmentFiles.cpp) ----
    // Paths are relative to the base folder; these forward to gFileServices
    // (platform/FileServices.h), whose base folder the Environment sets at
    // start-up with SetFilesBaseFolder. See FileServices for each operation.
    void SetFilesBaseFolder(const FilePath& baseFolder);
    void ResolvePath(const FilePath& path, FilePath& full) const;
    void ListFolder(const FilePath& folder, std::vector<FilePath>& list,
                    const std::vector<std::string>* extensions, bool includeFolders,
                    bool lowerCase) const;
    bool CreateFolder(const FilePath& folder, bool replace) const;
    void ClearFolder(const FilePath& folder) const;
    bool RemoveFolder(const FilePath& folder) const;
    bool MovePath(const FilePath& path, const std::string& newName, bool replace) const;
    bool RemoveFile(const FilePath& path) const;
    std::uint32_t FileSize(const FilePath& path) const;
    bool PathExists(const FilePath& path, bool* isFolder = nullptr) const;
    Stream* OpenFile(const FilePath& path, bool buffered, bool create, bool deleteOnClose) const;
    Stream* OpenExistingFile(const FilePath& path, bool buffered) const;
    Stream* CreateNewFile(const FilePath& path, bool buffered) const;
    Stream* CreateStreamFile(const FilePath& path, bool buffered, bool deleteOnClose) const;
    Stream* CreateTempFile(bool buffered) const;

    // ---- owned services (added by the code that builds each one) ----
};

extern Environment* gEnvironment;
