#pragma once
// The program's file services: every file access goes through them, with
// paths relative to a base folder. The Environment offers them as its own
// operations (they forward to gFileServices, whose base folder the Environment
// sets at start-up); tests make their own FileServices over a temporary folder.
//
// Listings come sorted by name (FilePath::Less, then by the exact bytes), so
// that nothing depends on the order in which the host lists a folder.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FilePath.h"

class Stream;

class FileServices {
public:
    // The base folder is an absolute path in the program's form (backslashes),
    // marked as a folder; empty means the process's current folder.
    explicit FileServices(const FilePath& baseFolder = FilePath());

    void SetBaseFolder(const FilePath& baseFolder);
    const FilePath& BaseFolder() const { return baseFolder_; }

    // The base folder, a backslash when both are non-empty, then the path; the
    // result keeps the is-folder flag of the path.
    void ResolvePath(const FilePath& path, FilePath& full) const;
    FilePath ResolvePath(const FilePath& path) const;

    // The entries of folder as paths (folder, a backslash, the name), "." and
    // ".." never. extensions: three lower-case letters each (no dot), or
    // null; a file stays only when its extension is one of them, folders
    // always pass. lowerCase lower-cases the ASCII letters of each name.
    void ListFolder(const FilePath& folder, std::vector<FilePath>& list,
                    const std::vector<std::string>* extensions, bool includeFolders,
                    bool lowerCase) const;
    // An existing folder is kept (emptied with replace) and answers true; a
    // file in the way is deleted with replace, otherwise the answer is false.
    bool CreateFolder(const FilePath& folder, bool replace) const;
    // Deletes everything inside folder; failures are passed over. A link is
    // removed itself, never followed.
    void ClearFolder(const FilePath& folder) const;
    bool RemoveFolder(const FilePath& folder) const;
    // Renames within path's folder: the target is the folder part of path
    // followed by newName. Without replace it fails when the target exists.
    bool MovePath(const FilePath& path, const std::string& newName, bool replace) const;
    bool RemoveFile(const FilePath& path) const;
    // Low 32 bits of the file's size; 0 when it cannot be opened.
    std::uint32_t FileSize(const FilePath& path) const;
    bool PathExists(const FilePath& path, bool* isFolder = nullptr) const;

    // Opens a file as a stream (BufferedFileStream when buffered, else
    // FileStream); create makes or empties it. Null on failure. The stream
    // keeps a pointer to these services, which must outlive it.
    Stream* OpenFile(const FilePath& path, bool buffered, bool create, bool deleteOnClose) const;
    Stream* OpenExistingFile(const FilePath& path, bool buffered) const;
    Stream* CreateNewFile(const FilePath& path, bool buffered) const;
    Stream* CreateStreamFile(const FilePath& path, bool buffered, bool deleteOnClose) const;
    // A new file "tempfile " + random letters and digits + ".tmp" in the base
    // folder, deleted when its stream is destroyed; null when no free name up
    // to 199 characters could be made.
    Stream* CreateTempFile(bool buffered) const;

private:
    FilePath baseFolder_;
};

// The program's file services (base folder empty until the Environment sets it).
extern FileServices gFileServices;
// Back to an empty base folder (tests).
void ResetFileServices();
