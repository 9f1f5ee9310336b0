// The Environment's file services: they act through gFileServices, which
// holds the base folder.
#include "platform/Environment.h"
#include "platform/FileServices.h"

void Environment::SetFilesBaseFolder(const FilePath& baseFolder) {
    gFileServices.SetBaseFolder(baseFolder);
}

void Environment::ResolvePath(const FilePath& path, FilePath& full) const {
    gFileServices.ResolvePath(path, full);
}

void Environment::ListFolder(const FilePath& folder, std::vector<FilePath>& list,
                             const std::vector<std::string>* extensions, bool includeFolders,
                             bool lowerCase) const {
    gFileServices.ListFolder(folder, list, extensions, includeFolders, lowerCase);
}

bool Environment::CreateFolder(const FilePath& folder, bool replace) const {
    return gFileServices.CreateFolder(folder, replace);
}

void Environment::ClearFolder(const FilePath& folder) const {
    gFileServices.ClearFolder(folder);
}

bool Environment::RemoveFolder(const FilePath& folder) const {
    return gFileServices.RemoveFolder(folder);
}

bool Environment::MovePath(const FilePath& path, const std::string& newName, bool replace) const {
    return gFileServices.MovePath(path, newName, replace);
}

bool Environment::RemoveFile(const FilePath& path) const {
    return gFileServices.RemoveFile(path);
}

std::uint32_t Environment::FileSize(const FilePath& path) const {
    return gFileServices.FileSize(path);
}

bool Environment::PathExists(const FilePath& path, bool* isFolder) const {
    return gFileServices.PathExists(path, isFolder);
}

Stream* Environment::OpenFile(const FilePath& path, bool buffered, bool create, bool deleteOnClose) const {
    return gFileServices.OpenFile(path, buffered, create, deleteOnClose);
}

Stream* Environment::OpenExistingFile(const FilePath& path, bool buffered) const {
    return gFileServices.OpenExistingFile(path, buffered);
}

Stream* Environment::CreateNewFile(const FilePath& path, bool buffered) const {
    return gFileServices.CreateNewFile(path, buffered);
}

Stream* Environment::CreateStreamFile(const FilePath& path, bool buffered, bool deleteOnClose) const {
    return gFileServices.CreateStreamFile(path, buffered, deleteOnClose);
}

Stream* Environment::CreateTempFile(bool buffered) const {
    return gFileServices.CreateTempFile(buffered);
}
