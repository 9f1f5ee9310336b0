#pragma once
// A texture loaded by name as drawing code holds it: its size, GL name and
// alpha mode (0 opaque, 1 alpha-tested, 2 blended). A plain record: holders
// give the texture back with Release (or by loading another).
#include <cstdint>
#include <string>

class TextureCache;

struct TextureRef {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint32_t texture = 0;  // 0 when none
    std::int32_t alphaMode = 0;

    // Releases the texture held before (if any), then loads the named one at
    // full detail (no texture reduction) with generated mipmaps, clamped to
    // the edge on both axes when clamp is set, else repeated. The second form
    // loads through the Environment's texture cache (nothing without one).
    void Load(TextureCache& textures, const std::string& name, bool clamp);
    void Load(const std::string& name, bool clamp);
    // Gives the texture back to the cache and clears the record.
    void Release(TextureCache& textures);
};
