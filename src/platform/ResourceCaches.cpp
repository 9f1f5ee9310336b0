// The resource manager's caches of textures, animations and model files.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"
#include "model/Animation.h"
#include "model/RigidMesh.h"
#include "model/SkinnedMesh.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"

namespace {

GLenum WrapMode(int wrap) {
    switch (wrap) {
        case kWrapMirroredRepeat:
            return GL_MIRRORED_REPEAT;
        case kWrapClampToEdge:
            return GL_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

// How often the larger side must be halved to fit the largest texture size.
int LevelsToFit(std::int32_t width, std::int32_t height) {
    const std::int32_t limit = std::max(gMaxTextureSize, 1);
    std::int32_t side = std::max(width, height);
    int levels = 0;
    while (side > limit) {
        side /= 2;
        ++levels;
    }
    return levels;
}

// A whole resource read into memory; null when it is missing.
std::unique_ptr<MemoryStream> ReadWhole(ResourceManager& resources, const std::string& fileName) {
    std::uint32_t size = 0;
    const FileHandle handle = resources.Open(fileName, size, true);
    if (handle == kInvalidFileHandle) return nullptr;
    auto stream = std::make_unique<MemoryStream>(handle, size);
    resources.CloseHandle(handle);
    return stream;
}

}  // namespace

void ResourceManager::DestroyCaches() {
    for (const auto& [name, entry] : textures_) {
        const GLuint texture = entry.texture;
        if (texture != 0) glDeleteTextures(1, &texture);
    }
    textures_.clear();
    animations_.clear();
    models_.clear();
}

// ---- textures ----

std::uint32_t ResourceManager::Texture(const std::string& name, int mipMode, int wrapS, int wrapT, float anisotropy,
                                       std::int32_t* alphaMode, std::int16_t* width, std::int16_t* height) {
    const auto cached = textures_.find(name);
    if (cached != textures_.end()) {
        TextureEntry& entry = cached->second;
        ++entry.refCount;
        if (alphaMode != nullptr) *alphaMode = entry.alphaMode;
        if (width != nullptr) *width = entry.width;
        if (height != nullptr) *height = entry.height;
        return entry.texture;
    }

    std::unique_ptr<Image> image = Image::FromResource(*this, name, Image::kNoRectangleTexture);
    std::int32_t w = image->Width();
    std::int32_t h = image->Height();
    const int levelsToFit = LevelsToFit(w, h);

    // Mip files: the image, then name + " mip" + 1, 2, ... down to 1 x 1. A
    // level file that is missing or not of its level's size stands as a black
    // level of the right size, so the upload never reads past a buffer.
    std::vector<std::unique_ptr<Image>> levelImages;
    std::vector<std::vector<std::uint32_t>> blackLevels;
    std::vector<MipLevel> chain;
    if (mipMode == kTextureMipFiles) {
        chain.push_back({image->Pixels(), image->Pixels() != nullptr ? static_cast<std::size_t>(w) * h : 0});
        std::int32_t lw = w, lh = h;
        for (int n = 1; lw > 1 || lh > 1; ++n) {
            if (lw > 1) lw /= 2;
            if (lh > 1) lh /= 2;
            std::unique_ptr<Image> level =
                Image::FromResource(*this, name + " mip" + std::to_string(n), Image::kNoRectangleTexture);
            const std::size_t count = static_cast<std::size_t>(lw) * static_cast<std::size_t>(lh);
            if (level->Width() == lw && level->Height() == lh && level->Pixels() != nullptr) {
                chain.push_back({level->Pixels(), count});
                levelImages.push_back(std::move(level));
            } else {
                blackLevels.emplace_back(count, 0xFF000000u);
                chain.push_back({blackLevels.back().data(), count});
            }
        }
    }

    const GLenum internalFormat = gHasGl13 ? GL_COMPRESSED_RGBA : GL_RGBA8;
    int levelsToSkip = levelsToFit;
    if (reduceTextures_ && gAppController != nullptr) {
        levelsToSkip = std::max(levelsToSkip, static_cast<int>(gAppController->TextureReduction()));
    }
    GLuint texture = 0;
    CreateTexture(texture, levelsToSkip, WrapMode(wrapS), WrapMode(wrapT), anisotropy, internalFormat, w, h,
                  GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, image->Pixels(),
                  mipMode == kTextureMipFiles ? &chain : nullptr, mipMode == kTextureGeneratedMipmaps);

    TextureEntry entry;
    entry.texture = texture;
    entry.alphaMode = image->AlphaMode();
    entry.width = static_cast<std::int16_t>(w);
    entry.height = static_cast<std::int16_t>(h);
    entry.refCount = 1;
    textures_.emplace(name, entry);
    if (alphaMode != nullptr) *alphaMode = entry.alphaMode;
    if (width != nullptr) *width = entry.width;
    if (height != nullptr) *height = entry.height;
    return texture;
}

void ResourceManager::ReleaseTexture(std::uint32_t texture) {
    for (auto& [name, entry] : textures_) {
        if (entry.texture == texture) {
            --entry.refCount;
            return;
        }
    }
}

const TextureEntry* ResourceManager::FindTexture(std::uint32_t texture) {
    for (auto& [name, entry] : textures_) {
        if (entry.texture == texture) {
            ++entry.refCount;
            return &entry;
        }
    }
    return nullptr;
}

void ResourceManager::PurgeTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.refCount == 0) {
            const GLuint texture = it->second.texture;
            if (texture != 0) glDeleteTextures(1, &texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

const TextureEntry* ResourceManager::CachedTexture(const std::string& name) const {
    const auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : &found->second;
}

// ---- animations ----

std::unique_ptr<::Animation> ResourceManager::LoadAnimation(const std::string& name, bool rootX, bool rootY,
                                                            bool rootZ, bool rootRotation) {
    std::unique_ptr<MemoryStream> stream = ReadWhole(*this, name + ".ani");
    if (!stream) return nullptr;
    auto animation = std::make_unique<::Animation>();
    animation->Read(*stream);
    if (rootX || rootY || rootZ || rootRotation) animation->ExtractRootMotion(0, 1, rootX, rootY, rootZ, rootRotation);
    return animation;
}

::Animation* ResourceManager::Animation(const std::string& name, bool rootX, bool rootY, bool rootZ,
                                        bool rootRotation, bool noFallback) {
    const auto cached = animations_.find(name);
    if (cached != animations_.end()) {
        ++cached->second.refCount;
        return cached->second.animation.get();
    }
    std::unique_ptr<::Animation> animation = LoadAnimation(name, rootX, rootY, rootZ, rootRotation);
    if (animation) {
        animation->BindBoneIds(*this);
    } else {
        if (noFallback) return nullptr;
        animation = std::make_unique<::Animation>();
    }
    ::Animation* result = animation.get();
    animations_.emplace(name, AnimationEntry{std::move(animation), 1});
    return result;
}

void ResourceManager::ReleaseAnimation(const ::Animation* animation) {
    for (auto& [name, entry] : animations_) {
        if (entry.animation.get() == animation) {
            --entry.refCount;
            return;
        }
    }
}

void ResourceManager::PurgeAnimations() {
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->second.refCount == 0) {
            it = animations_.erase(it);
        } else {
            ++it;
        }
    }
}

std::int32_t ResourceManager::AnimationRefCount(const std::string& name) const {
    const auto found = animations_.find(name);
    return found == animations_.end() ? -1 : found->second.refCount;
}

// ---- models ----

namespace {

template <typename Mesh>
bool ReadMeshes(ResourceManager& resources, const std::string& fileName, MeshList& list) {
    std::unique_ptr<MemoryStream> stream = ReadWhole(resources, fileName);
    if (!stream) return false;
    std::uint32_t count = 0;
    if (!stream->ReadU32(count)) return false;
    // Each mesh is made only when its record reads, so a huge count in a
    // damaged file costs nothing.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto mesh = std::make_unique<Mesh>();
        if (!mesh->Read(*stream)) break;
        list.push_back(std::move(mesh));
    }
    return !list.empty();
}

}  // namespace

bool ResourceManager::ReadSkinnedMeshes(const std::string& name, MeshList& list) {
    return ReadMeshes<SkinnedMesh>(*this, name + ".mds", list);
}

bool ResourceManager::ReadRigidMeshes(const std::string& name, MeshList& list) {
    return ReadMeshes<RigidMesh>(*this, name + ".mdr", list);
}

void LinkRigidMeshes(MeshList& meshes) {
    if (meshes.empty()) return;
    MeshResource* first = meshes.front().get();
    for (std::size_t i = 1; i < meshes.size(); ++i) {
        MeshResource* mesh = meshes[i].get();
        if (!mesh->HasParentName()) {
            first->AddSubMesh(mesh);
            mesh->SetParent(first);
            continue;
        }
        for (std::size_t j = 0; j < meshes.size(); ++j) {
            MeshResource* parent = meshes[j].get();
            if (j == i || !mesh->IsParentNamed(parent->name)) continue;
            parent->AddSubMesh(mesh);
            mesh->SetParent(parent);
            mesh->ClearParentName();
            break;
        }
    }
}

SkinnedMesh* ResourceManager::LoadSkinnedMeshFile(const std::string& name, const std::string& meshName,
                                                  bool noFallback) {
    auto cached = models_.find(name);
    if (cached == models_.end()) {
        ModelEntry entry;
        entry.rigid = false;
        if (!ReadSkinnedMeshes(name, entry.meshes)) {
            if (noFallback) return nullptr;
            entry.meshes.clear();
            entry.meshes.push_back(std::make_unique<SkinnedMesh>());
        }
        cached = models_.emplace(name, std::move(entry)).first;
    }
    // A base name names one kind of model file only; a name cached as a
    // rigid model is not a skinned one.
    if (cached->second.rigid || cached->second.meshes.empty()) return nullptr;
    const MeshList& meshes = cached->second.meshes;
    if (!meshName.empty()) {
        for (const auto& mesh : meshes) {
            if (mesh->name == meshName) return static_cast<SkinnedMesh*>(mesh.get());
        }
    }
    return static_cast<SkinnedMesh*>(meshes.front().get());
}

RigidMesh* ResourceManager::LoadRigidMeshFile(const std::string& name, bool noFallback) {
    auto cached = models_.find(name);
    if (cached == models_.end()) {
        ModelEntry entry;
        entry.rigid = true;
        if (!ReadRigidMeshes(name, entry.meshes)) {
            if (noFallback) return nullptr;
            entry.meshes.clear();
            auto placeholder = std::make_unique<RigidMesh>();
            placeholder->MakePlaceholder();
            entry.meshes.push_back(std::move(placeholder));
        }
        LinkRigidMeshes(entry.meshes);
        cached = models_.emplace(name, std::move(entry)).first;
    }
    if (!cached->second.rigid || cached->second.meshes.empty()) return nullptr;
    return static_cast<RigidMesh*>(cached->second.meshes.front().get());
}

void ResourceManager::DestroyModels() { models_.clear(); }
