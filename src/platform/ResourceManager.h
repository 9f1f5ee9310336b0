#pragma once
// The index of the game's resources: every file below the folder "data"
// beside the program, found by its bare file name, whether it lies loose in
// any sub-folder or inside a ".brz" archive there. Opening a resource gives a
// file handle positioned at its first byte, and its size.
//
// The usual reading pattern: Open with sharing allowed, read the whole
// resource into a MemoryStream(handle, size), CloseHandle, then parse the
// memory stream. Shared handles belong to the archives and stay open until
// CloseArchives; a caller closes each handle from Open with CloseHandle
// before its next Open.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "os/OsFiles.h"
#include "platform/ArchiveDirectory.h"
#include "platform/FilePath.h"

class FileServices;

// Where the bytes of one resource lie.
struct ResourceEntry {
    FilePath file;             // the loose file itself, or the archive
    std::uint32_t offset = 0;  // first byte in that file (0 for a loose file)
    std::uint32_t size = 0;
};

class ResourceManager {
public:
    // Indexes nothing yet; files are reached through the given services.
    ResourceManager();
    explicit ResourceManager(const FileServices& files);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Closes the archive handles, empties the index and indexes "data".
    void BuildIndex();
    // Indexes a folder and its sub-folders, in listing order.
    void IndexFolder(const FilePath& folder);
    // The members of an archive file; none when it cannot be opened.
    bool ReadArchiveDirectory(const FilePath& archive, std::vector<ArchiveMember>& members) const;
    // Enters or replaces the entry for a name: a loose file replaces an
    // archive member; otherwise the entry whose file sorts last stays.
    void AddEntry(const std::string& name, const ResourceEntry& entry);

    // The index holds the file name (with extension), exactly as spelt.
    bool Contains(std::string_view fileName) const;
    const ResourceEntry* Find(std::string_view fileName) const;
    std::size_t EntryCount() const { return index_.size(); }

    // Kind tests on a base name.
    bool HasText(std::string_view name) const;
    bool HasSound(std::string_view name) const;
    bool HasImage(std::string_view name) const;
    bool HasMdsModel(std::string_view name) const;  // ".mds", or else ".txt"
    bool HasMdrModel(std::string_view name) const;  // ".mdr", or else ".txt"

    // The file that holds an indexed name; false when missing.
    bool LooseFilePath(std::string_view fileName, FilePath& path) const;

    // A handle positioned at the resource's first byte, and its size;
    // kInvalidFileHandle when the name is not indexed or the file cannot be
    // opened. With allowShared, a member's archive handle is kept open and
    // handed out again for later members of the same archive.
    FileHandle Open(std::string_view fileName, std::uint32_t& size, bool allowShared);
    // Closes a handle from Open unless it is a shared archive handle.
    void CloseHandle(FileHandle handle);
    // Closes every shared archive handle.
    void CloseArchives();
    bool LastHandleShared() const { return lastHandleShared_; }

private:
    const FileServices* files_;
    std::map<std::string, ResourceEntry, std::less<>> index_;
    std::map<FilePath, FileHandle, FilePathLess> archiveHandles_;
    bool lastHandleShared_ = false;
};
