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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os/OsFiles.h"
#include "platform/ArchiveDirectory.h"
#include "platform/FilePath.h"

class FileServices;
class MemoryStream;

// The name under which a bone name is interned: "bip" and two digits other
// than "01" become "bip01" with the same rest; other names are unchanged.
std::string NormalisedBoneName(const std::string& name);

// Back to no ids given (the next id is 1). Ids are counted program-wide; for
// tests.
void ResetNameIdCounter();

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
    // Closes a handle from Open unless it is a shared archive handle. Each
    // handle the caller owns is known, so one handed back after later opens
    // (a sound read while other resources loaded) is still closed, and a
    // shared one is never closed, even after CloseArchives.
    void CloseHandle(FileHandle handle);
    // Closes every shared archive handle.
    void CloseArchives();
    bool LastHandleShared() const { return lastHandleShared_; }

    // ---- name ids and bone levels (ResourceNames.cpp) ----

    // The id of a name. With create: a "bip" name is normalised
    // (NormalisedBoneName) and a new name gets the next program-wide id.
    // Without: the name is looked up unchanged; 0 when unknown.
    std::uint32_t NameId(const std::string& name, bool create);
    // The first name, in key order, with the id; false (and empty) when none.
    bool NameOfId(std::uint32_t id, std::string& name) const;
    // Unless keep, the bone levels are emptied first; a name keeps the first
    // level stored for it.
    void SetBoneLevel(const std::string& name, std::int32_t level, bool keep);
    // The level of NameOfId(id); 0 when no name has the id or it has no level.
    std::int32_t BoneLevelOfId(std::uint32_t id) const;

    // The whole resource read into memory (through a shared handle); null
    // when the name is not indexed or its file cannot be opened. The caches
    // of textures, animations and models over these resources are in
    // gfx/TextureCache.h, model/AnimationCache.h and model/ModelCache.h.
    std::unique_ptr<MemoryStream> ReadWhole(std::string_view fileName);

private:
    const FileServices* files_;
    std::map<std::string, ResourceEntry, std::less<>> index_;
    std::map<FilePath, FileHandle, FilePathLess> archiveHandles_;
    bool lastHandleShared_ = false;
    // Handles from Open that belong to their caller until CloseHandle.
    std::vector<FileHandle> ownedHandles_;

    std::map<std::string, std::uint32_t> nameIds_;
    std::map<std::string, std::int32_t> boneLevels_;
};
