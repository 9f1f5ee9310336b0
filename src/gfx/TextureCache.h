#pragma once
// The textures loaded by name from the resources: each is read and uploaded
// once and shared, with a reference count; an entry whose count reaches 0
// stays cached until a purge. The Environment keeps the program's cache
// (gEnvironment->Textures()).
#include <cstdint>
#include <map>
#include <set>
#include <string>

class ResourceManager;

// A texture as uploaded.
struct TextureEntry {
    std::uint32_t texture = 0;  // GL texture name
    std::int32_t alphaMode = 0;  // 0 opaque, 1 alpha-tested, 2 blended
    std::int16_t width = 0;      // as uploaded
    std::int16_t height = 0;
    std::int32_t refCount = 0;
};

// Texture upload modes: one level; mipmaps generated at upload; mipmap
// levels read from the resources name + " mip" + 1, 2, ....
inline constexpr int kTextureSingleLevel = 0;
inline constexpr int kTextureGeneratedMipmaps = 1;
inline constexpr int kTextureMipFiles = 2;

// Wrap modes per axis: 0 repeat, 1 mirrored repeat, 2 clamp to edge.
inline constexpr int kWrapRepeat = 0;
inline constexpr int kWrapMirroredRepeat = 1;
inline constexpr int kWrapClampToEdge = 2;

// The levels to drop from textures that allow it, asked at every upload that
// applies the reduction; null (no reduction) while no one answers it. The
// application controller answers it while one exists.
extern std::int32_t (*gTextureReductionQuery)();

class TextureCache {
public:
    explicit TextureCache(ResourceManager& resources);
    // Deletes every cached texture from GL.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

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

private:
    using Entries = std::map<std::string, TextureEntry>;
    struct KeyOrder {
        bool operator()(Entries::iterator a, Entries::iterator b) const { return a->first < b->first; }
    };
    // The entry a texture answers for (the first holding it in key order).
    TextureEntry* EntryOfTexture(std::uint32_t texture);

    ResourceManager& resources_;
    std::uint8_t reduceTextures_ = 1;
    Entries textures_;
    // The entries by the texture they hold, each set in key order: a battle
    // map's thousands of trees and models release their textures one by one
    // when it goes.
    std::map<std::uint32_t, std::set<Entries::iterator, KeyOrder>> byTexture_;
};
