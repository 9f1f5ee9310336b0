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
#include "platform/ResourceCaches.h"

class FileServices;
class RigidMesh;
class SkinnedMesh;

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

    // ---- texture cache (ResourceCaches.cpp) ----

    // Whether uploads apply the controller's texture reduction (on at
    // construction); loads that must keep full detail switch it off around
    // themselves.
    bool ReduceTextures() const { return reduceTextures_ != 0; }
    void SetReduceTextures(bool on) { reduceTextures_ = on ? 1 : 0; }

    // The texture of a name (without ".bmp"), loaded and uploaded on first
    // use, its count raised by one. A cached texture keeps the modes it was
    // made with. A missing file gives the 2 x 2 black picture. The outputs
    // (each may be null) get the alpha mode and the uploaded size. Needs the
    // GL context.
    std::uint32_t Texture(const std::string& name, int mipMode = kTextureGeneratedMipmaps, int wrapS = kWrapRepeat,
                          int wrapT = kWrapRepeat, float anisotropy = 0.0f, std::int32_t* alphaMode = nullptr,
                          std::int16_t* width = nullptr, std::int16_t* height = nullptr);
    // Lowers the count of the entry holding the texture (the first in key
    // order); the entry stays cached.
    void ReleaseTexture(std::uint32_t texture);
    // The entry of a texture with its count raised by one; null when none.
    const TextureEntry* FindTexture(std::uint32_t texture);
    // Deletes every texture whose count is 0.
    void PurgeTextures();
    const TextureEntry* CachedTexture(const std::string& name) const;

    // ---- animation cache (ResourceCaches.cpp) ----

    // The cached animation of a name (without ".ani"), its count raised by
    // one; read on first use, with the root motion of track 0 taken on the
    // flagged axes. A missing file gives an empty animation, cached under
    // the name, or null (nothing cached) with noFallback.
    ::Animation* Animation(const std::string& name, bool rootX, bool rootY, bool rootZ, bool rootRotation,
                           bool noFallback);
    // Reads name + ".ani"; null when the resource is missing.
    std::unique_ptr<::Animation> LoadAnimation(const std::string& name, bool rootX, bool rootY, bool rootZ,
                                               bool rootRotation);
    void ReleaseAnimation(const ::Animation* animation);
    void PurgeAnimations();
    // The count of a cached animation; -1 when the name is not cached.
    std::int32_t AnimationRefCount(const std::string& name) const;

    // ---- model cache (ResourceCaches.cpp) ----

    // The skinned meshes of name + ".mds", read once and cached under the
    // name: the first mesh named meshName (when given), else the first. A
    // missing file gives one empty skinned mesh, or null with noFallback.
    SkinnedMesh* LoadSkinnedMeshFile(const std::string& name, const std::string& meshName, bool noFallback);
    // The rigid meshes of name + ".mdr", read once, linked into a tree and
    // cached: the root (first mesh). A missing file gives one placeholder
    // triangle, or null with noFallback.
    RigidMesh* LoadRigidMeshFile(const std::string& name, bool noFallback);
    // Read a model file into a list; true when it exists and gave a mesh. A
    // damaged record ends the list before it.
    bool ReadSkinnedMeshes(const std::string& name, MeshList& list);
    bool ReadRigidMeshes(const std::string& name, MeshList& list);
    // Deletes every cached mesh and empties the model cache.
    void DestroyModels();
    std::size_t CachedModelCount() const { return models_.size(); }

private:
    // Frees every cache (textures deleted from GL).
    void DestroyCaches();

    const FileServices* files_;
    std::map<std::string, ResourceEntry, std::less<>> index_;
    std::map<FilePath, FileHandle, FilePathLess> archiveHandles_;
    bool lastHandleShared_ = false;
    // Handles from Open that belong to their caller until CloseHandle.
    std::vector<FileHandle> ownedHandles_;

    std::uint8_t reduceTextures_ = 1;
    std::map<std::string, std::uint32_t> nameIds_;
    std::map<std::string, std::int32_t> boneLevels_;
    std::map<std::string, TextureEntry> textures_;
    std::map<std::string, AnimationEntry> animations_;
    std::map<std::string, ModelEntry> models_;
};

// The linking of the meshes of a rigid model file: every mesh after the
// first hangs under the first other mesh that its parent name names (its
// parent name then cleared), or under the first mesh when it names none; a
// name that matches no mesh leaves the mesh unlinked.
void LinkRigidMeshes(MeshList& meshes);
