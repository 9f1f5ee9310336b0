#include "platform/ResourceManager.h"

#include <algorithm>
#include <memory>

#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

namespace {

bool EndsWithArchiveExtension(const std::string& path) {
    constexpr std::string_view kExtension = ".brz";
    return path.size() >= kExtension.size() &&
           std::string_view(path).substr(path.size() - kExtension.size()) == kExtension;
}

std::string WithExtension(std::string_view name, std::string_view extension) {
    std::string full(name);
    full += extension;
    return full;
}

}  // namespace

ResourceManager::ResourceManager() : files_(&gFileServices) {}

ResourceManager::ResourceManager(const FileServices& files) : files_(&files) {}

ResourceManager::~ResourceManager() {
    CloseArchives();
}

void ResourceManager::BuildIndex() {
    CloseArchives();
    index_.clear();
    IndexFolder(FilePath("data", true));
}

void ResourceManager::IndexFolder(const FilePath& folder) {
    std::vector<FilePath> listing;
    files_->ListFolder(folder, listing, nullptr, true, true);
    for (const FilePath& item : listing) {
        if (item.isFolder) {
            IndexFolder(item);
            continue;
        }
        // The listing lower-cases names, so "X.BRZ" counts as an archive too.
        if (EndsWithArchiveExtension(item.path)) {
            std::vector<ArchiveMember> members;
            ReadArchiveDirectory(item, members);
            for (const ArchiveMember& member : members) {
                AddEntry(member.name, ResourceEntry{item, member.offset, member.size});
            }
            continue;
        }
        AddEntry(item.FileName(true), ResourceEntry{item, 0, files_->FileSize(item)});
    }
}

bool ResourceManager::ReadArchiveDirectory(const FilePath& archive, std::vector<ArchiveMember>& members) const {
    members.clear();
    std::unique_ptr<Stream> stream(files_->OpenExistingFile(archive, true));
    if (!stream) return false;
    return ::ReadArchiveDirectory(*stream, members);
}

void ResourceManager::AddEntry(const std::string& name, const ResourceEntry& entry) {
    const auto found = index_.find(name);
    if (found == index_.end()) {
        index_.emplace(name, entry);
        return;
    }
    ResourceEntry& old = found->second;
    const bool looseOverMember = entry.offset == 0 && old.offset != 0;
    if (looseOverMember || FilePath::Less(old.file, entry.file)) old = entry;
}

bool ResourceManager::Contains(std::string_view fileName) const { return index_.find(fileName) != index_.end(); }

const ResourceEntry* ResourceManager::Find(std::string_view fileName) const {
    const auto found = index_.find(fileName);
    return found == index_.end() ? nullptr : &found->second;
}

bool ResourceManager::HasText(std::string_view name) const { return Contains(WithExtension(name, ".txt")); }

bool ResourceManager::HasSound(std::string_view name) const { return Contains(WithExtension(name, ".wav")); }

bool ResourceManager::HasImage(std::string_view name) const { return Contains(WithExtension(name, ".bmp")); }

bool ResourceManager::HasMdsModel(std::string_view name) const {
    return Contains(WithExtension(name, ".mds")) || HasText(name);
}

bool ResourceManager::HasMdrModel(std::string_view name) const {
    return Contains(WithExtension(name, ".mdr")) || HasText(name);
}

bool ResourceManager::LooseFilePath(std::string_view fileName, FilePath& path) const {
    const ResourceEntry* entry = Find(fileName);
    if (!entry) return false;
    path = entry->file;
    return true;
}

FileHandle ResourceManager::Open(std::string_view fileName, std::uint32_t& size, bool allowShared) {
    const ResourceEntry* entry = Find(fileName);
    if (!entry) return kInvalidFileHandle;
    size = entry->size;
    if (allowShared) {
        const auto shared = archiveHandles_.find(entry->file);
        if (shared != archiveHandles_.end()) {
            OsSeekFile(shared->second, entry->offset, 0);
            lastHandleShared_ = true;
            return shared->second;
        }
    }
    const FilePath full = files_->ResolvePath(entry->file);
    const FileHandle handle = OsOpenFile(full.path, false);
    if (handle == kInvalidFileHandle) return kInvalidFileHandle;
    if (entry->offset != 0) OsSeekFile(handle, entry->offset, 0);
    lastHandleShared_ = allowShared && entry->offset != 0;
    // A number the system hands out again was closed behind our back: it
    // stands for this open only.
    ownedHandles_.erase(std::remove(ownedHandles_.begin(), ownedHandles_.end(), handle), ownedHandles_.end());
    if (lastHandleShared_) {
        archiveHandles_.emplace(entry->file, handle);
    } else {
        ownedHandles_.push_back(handle);
    }
    return handle;
}

void ResourceManager::CloseHandle(FileHandle handle) {
    // Only a handle the caller owns is closed. Going by the last open alone
    // would leave a caller's handle open when it comes back after a shared
    // open, and would close a shared handle handed back after a later open:
    // the archive map still holds that one, and closing it would let the
    // system give its number to the next file opened.
    const auto owned = std::find(ownedHandles_.begin(), ownedHandles_.end(), handle);
    if (handle == kInvalidFileHandle || owned == ownedHandles_.end()) return;
    ownedHandles_.erase(owned);
    OsCloseFile(handle);
}

void ResourceManager::CloseArchives() {
    for (const auto& [path, handle] : archiveHandles_) OsCloseFile(handle);
    archiveHandles_.clear();
}

std::unique_ptr<MemoryStream> ResourceManager::ReadWhole(std::string_view fileName) {
    std::uint32_t size = 0;
    const FileHandle handle = Open(fileName, size, true);
    if (handle == kInvalidFileHandle) return nullptr;
    auto stream = std::make_unique<MemoryStream>(handle, size);
    CloseHandle(handle);
    return stream;
}
