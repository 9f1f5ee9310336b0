#include "platform/FileServices.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "os/OsFiles.h"
#include "platform/BufferedFileStream.h"
#include "platform/FileStream.h"
#include "platform/Random.h"

FileServices gFileServices;

void ResetFileServices() {
    gFileServices.SetBaseFolder(FilePath());
}

namespace {

// The characters of temporary names (the digit 0 appears twice).
constexpr char kTempCharacters[] = "01234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kTempCharacterCount = 63;
static_assert(sizeof(kTempCharacters) - 1 == kTempCharacterCount);

}  // namespace

FileServices::FileServices(const FilePath& baseFolder) : baseFolder_(baseFolder) {
    baseFolder_.isFolder = true;
}

void FileServices::SetBaseFolder(const FilePath& baseFolder) {
    baseFolder_ = baseFolder;
    baseFolder_.isFolder = true;
}

void FileServices::ResolvePath(const FilePath& path, FilePath& full) const {
    full.path = baseFolder_.path;
    if (!full.path.empty() && !path.path.empty()) full.path += '\\';
    full.path += path.path;
    full.isFolder = path.isFolder;
}

FilePath FileServices::ResolvePath(const FilePath& path) const {
    FilePath full;
    ResolvePath(path, full);
    return full;
}

void FileServices::ListFolder(const FilePath& folder, std::vector<FilePath>& list,
                              const std::vector<std::string>* extensions, bool includeFolders,
                              bool lowerCase) const {
    list.clear();
    std::vector<OsFolderEntry> entries;
    if (!OsListFolder(ResolvePath(folder).path, entries)) return;
    // Sorted without regard to case, names equal but for case by their bytes.
    std::stable_sort(entries.begin(), entries.end(), [](const OsFolderEntry& a, const OsFolderEntry& b) {
        if (FilePath::LessText(a.name, b.name)) return true;
        if (FilePath::LessText(b.name, a.name)) return false;
        return a.name < b.name;
    });
    for (OsFolderEntry& entry : entries) {
        if (entry.isFolder && !includeFolders) continue;
        if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
        std::string name = entry.name;
        if (lowerCase) {
            for (char& c : name) {
                unsigned char u = static_cast<unsigned char>(c);
                if (u < 128) c = static_cast<char>(std::tolower(u));
            }
        }
        FilePath item = folder;
        item.Assign(name, true, entry.isFolder);
        if (extensions != nullptr && !item.isFolder) {
            char ext[3];
            if (!item.Extension(ext)) continue;
            bool wanted = false;
            for (const std::string& filter : *extensions) {
                char letters[3] = {0, 0, 0};
                std::memcpy(letters, filter.data(), std::min<std::size_t>(filter.size(), 3));
                if (std::memcmp(letters, ext, 3) == 0) {
                    wanted = true;
                    break;
                }
            }
            if (!wanted) continue;
        }
        list.push_back(std::move(item));
    }
}

bool FileServices::CreateFolder(const FilePath& folder, bool replace) const {
    bool isFolder = false;
    if (PathExists(folder, &isFolder)) {
        if (isFolder) {
            if (replace) ClearFolder(folder);
            return true;
        }
        if (!replace) return false;
        RemoveFile(folder);
    }
    return OsCreateFolder(ResolvePath(folder).path);
}

void FileServices::ClearFolder(const FilePath& folder) const {
    std::vector<FilePath> entries;
    ListFolder(folder, entries, nullptr, true, false);
    for (const FilePath& entry : entries) {
        if (entry.isFolder && !OsIsLink(ResolvePath(entry).path)) {
            RemoveFolder(entry);
        } else {
            RemoveFile(entry);
        }
    }
}

bool FileServices::RemoveFolder(const FilePath& folder) const {
    if (OsIsLink(ResolvePath(folder).path)) return false;  // never clear through a link
    ClearFolder(folder);
    return OsRemoveFolder(ResolvePath(folder).path);
}

bool FileServices::MovePath(const FilePath& path, const std::string& newName, bool replace) const {
    std::string source = ResolvePath(path).path;
    std::string target;
    std::size_t slash = source.rfind('\\');
    if (slash != std::string::npos) target = source.substr(0, slash + 1);
    target += newName;
    return OsMovePath(source, target, replace);
}

bool FileServices::RemoveFile(const FilePath& path) const {
    return OsRemoveFile(ResolvePath(path).path);
}

std::uint32_t FileServices::FileSize(const FilePath& path) const {
    return static_cast<std::uint32_t>(OsFileSize(ResolvePath(path).path) & 0xFFFFFFFFu);
}

bool FileServices::PathExists(const FilePath& path, bool* isFolder) const {
    return OsPathExists(ResolvePath(path).path, isFolder);
}

Stream* FileServices::OpenFile(const FilePath& path, bool buffered, bool create, bool deleteOnClose) const {
    FileHandle handle = OsOpenFile(ResolvePath(path).path, create);
    if (handle == kInvalidFileHandle) return nullptr;
    FilePath relative = path;
    relative.isFolder = false;
    if (buffered) return new BufferedFileStream(relative, handle, deleteOnClose, this);
    return new FileStream(relative, handle, deleteOnClose, this);
}

Stream* FileServices::OpenExistingFile(const FilePath& path, bool buffered) const {
    return OpenFile(path, buffered, false, false);
}

Stream* FileServices::CreateNewFile(const FilePath& path, bool buffered) const {
    return CreateStreamFile(path, buffered, false);
}

Stream* FileServices::CreateStreamFile(const FilePath& path, bool buffered, bool deleteOnClose) const {
    return OpenFile(path, buffered, true, deleteOnClose);
}

Stream* FileServices::CreateTempFile(bool buffered) const {
    std::string name = "tempfile ";
    while (name.size() < 200) {
        float u = RandomUniform();
        int index = static_cast<int>(u * kTempCharacterCount);
        index = std::clamp(index, 0, kTempCharacterCount - 1);
        name += kTempCharacters[index];
        FilePath candidate(name + ".tmp", false);
        if (PathExists(candidate)) continue;
        // Made only when no entry of that name exists, so that a file that
        // appeared since the test above is never emptied or deleted.
        FileHandle handle = OsCreateNewFile(ResolvePath(candidate).path);
        if (handle == kInvalidFileHandle) continue;
        if (buffered) return new BufferedFileStream(candidate, handle, true, this);
        return new FileStream(candidate, handle, true, this);
    }
    return nullptr;
}
