#pragma once
// A textured rectangle centred on a point, optionally turned and mirrored:
// the interface's 2D sprites. Drawn in the current 2D set-up with the white
// material faded by the alpha given, blended or alpha-tested as its texture
// and that alpha need.
#include <cstdint>
#include <string>

#include "gfx/TextureRef.h"

class TextureCache;

struct TexturedQuad {
    TextureRef texture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float rotation = 0.0f;  // radians, counter-clockwise
    bool mirrored = false;

    // Loads the texture by name (full detail, clamped when asked) and sets
    // the size; not turned, not mirrored. The second form uses the
    // Environment's texture cache.
    void Load(TextureCache& textures, std::int32_t quadWidth, std::int32_t quadHeight, const std::string& name,
              bool clamp);
    void Load(std::int32_t quadWidth, std::int32_t quadHeight, const std::string& name, bool clamp);

    // Draws the quad centred on (x, y): corners from (x - width / 2,
    // y - height / 2) (halves truncated toward zero) to that plus the size;
    // u runs 0 to 1 from left to right, 1 to 0 when mirrored.
    void Draw(float x, float y, float alpha) const;
};
