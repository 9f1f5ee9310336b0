#pragma once
// Files and folders of the host system. Paths arrive in the program's own
// form: Windows-1252 text with backslashes between the parts; they are turned
// into host paths (UTF-8, '/') here and nowhere else.
//
// Windows names are case-insensitive and the program may ask for a name in a
// different case than the one on disk (listings are often lower-cased). Every
// operation that looks a path up therefore first takes the path as given and,
// when that does not exist, matches each part without regard to case (ASCII
// letters), keeping the real names on disk. A part that matches nothing keeps
// the given spelling, so creating a new file uses the name asked for.
#include <cstdint>
#include <string>
#include <vector>

// A host file handle; kInvalidFileHandle when none.
using FileHandle = int;
constexpr FileHandle kInvalidFileHandle = -1;

struct OsFolderEntry {
    std::string name;  // Windows-1252
    bool isFolder = false;
};

// Opens an existing file for reading and writing, or only for reading when
// the file may not be written (read-only files can still be read). With
// create, the file is created or emptied (CREATE_ALWAYS). Folders are refused.
FileHandle OsOpenFile(const std::string& path, bool create);
// Creates a file that must not exist yet (never follows or reuses an entry
// already there); kInvalidFileHandle when the name is taken.
FileHandle OsCreateNewFile(const std::string& path);
void OsCloseFile(FileHandle handle);
// Reads up to n bytes at the file position; answers the count read (0 on error).
std::uint32_t OsReadFile(FileHandle handle, void* bytes, std::uint32_t n);
// Writes n bytes at the file position; answers the count written, n unless
// the system reported an error.
std::uint32_t OsWriteFile(FileHandle handle, const void* bytes, std::uint32_t n);
// origin 0 start, 1 current, 2 end (others count as 0); answers the new
// position. A move the system refuses (before the start) leaves the position
// where it was and answers it.
std::int64_t OsSeekFile(FileHandle handle, std::int64_t offset, int origin);
// Ends the file at its current position.
bool OsTruncateFile(FileHandle handle);
// Size of an open file; 0 when it cannot be asked.
std::uint64_t OsFileHandleSize(FileHandle handle);

// Size of the file at path; 0 when it is missing or is a folder.
std::uint64_t OsFileSize(const std::string& path);
// True when path exists; isFolder (when given) tells whether it is a folder.
bool OsPathExists(const std::string& path, bool* isFolder);
// The entries of a folder, without "." and "..", sorted by name bytes.
// False when the folder cannot be read.
bool OsListFolder(const std::string& path, std::vector<OsFolderEntry>& entries);
// True when path is a symbolic link (which is never followed when clearing).
bool OsIsLink(const std::string& path);
bool OsCreateFolder(const std::string& path);
// Removes an empty folder.
bool OsRemoveFolder(const std::string& path);
// Deletes a file or a link (never a folder).
bool OsRemoveFile(const std::string& path);
// Renames source to target. Without replace it fails when the target exists
// (in any case spelling). With replace an existing file at the target is
// replaced; a folder at the target is never replaced.
bool OsMovePath(const std::string& source, const std::string& target, bool replace);
// The host's current folder in program form (used when no base folder is known).
std::string OsCurrentFolder();
// The program form of a host path: UTF-8 turned into Windows-1252 and '/'
// into backslashes.
std::string OsToProgramPath(const std::string& hostPath);
// The host path that path names: the real on-disk spelling of every part that
// exists in another case, the rest as given, in UTF-8 with '/'.
std::string OsHostPath(const std::string& path);
