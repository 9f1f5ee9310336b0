// The texture cache: BMP resources decoded and uploaded once per name.
#include "gfx/TextureCache.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"
#include "platform/ResourceManager.h"

std::int32_t (*gTextureReductionQuery)() = nullptr;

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

}  // namespace

TextureCache::TextureCache(ResourceManager& resources) : resources_(resources) {}

TextureCache::~TextureCache() {
    for (const auto& [name, entry] : textures_) {
        const GLuint texture = entry.texture;
        if (texture != 0) glDeleteTextures(1, &texture);
    }
}

std::uint32_t TextureCache::Texture(const std::string& name, int mipMode, int wrapS, int wrapT, float anisotropy,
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

    std::unique_ptr<Image> image = Image::FromResource(resources_, name, Image::kNoRectangleTexture);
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
                Image::FromResource(resources_, name + " mip" + std::to_string(n), Image::kNoRectangleTexture);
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
    if (reduceTextures_ && gTextureReductionQuery != nullptr) {
        levelsToSkip = std::max(levelsToSkip, static_cast<int>(gTextureReductionQuery()));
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
    const auto added = textures_.emplace(name, entry).first;
    byTexture_[texture].insert(added);
    if (alphaMode != nullptr) *alphaMode = entry.alphaMode;
    if (width != nullptr) *width = entry.width;
    if (height != nullptr) *height = entry.height;
    return texture;
}

TextureEntry* TextureCache::EntryOfTexture(std::uint32_t texture) {
    const auto found = byTexture_.find(texture);
    if (found == byTexture_.end() || found->second.empty()) return nullptr;
    return &(*found->second.begin())->second;
}

void TextureCache::ReleaseTexture(std::uint32_t texture) {
    if (TextureEntry* entry = EntryOfTexture(texture)) --entry->refCount;
}

const TextureEntry* TextureCache::FindTexture(std::uint32_t texture) {
    TextureEntry* entry = EntryOfTexture(texture);
    if (entry != nullptr) ++entry->refCount;
    return entry;
}

void TextureCache::PurgeTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.refCount == 0) {
            const GLuint texture = it->second.texture;
            if (texture != 0) glDeleteTextures(1, &texture);
            const auto holders = byTexture_.find(texture);
            if (holders != byTexture_.end()) {
                holders->second.erase(it);
                if (holders->second.empty()) byTexture_.erase(holders);
            }
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

const TextureEntry* TextureCache::CachedTexture(const std::string& name) const {
    const auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : &found->second;
}
