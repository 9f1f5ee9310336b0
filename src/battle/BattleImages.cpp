// The battle's pictures: the texture sequences of its visual effects, the
// small images of the panels' ratings and the unit silhouettes the panels
// ask for by name. Everything is found by name in the resources; a missing
// file gives the loaders' placeholder.
#include <cstdio>
#include <string>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "gfx/Image.h"
#include "gfx/TextureCache.h"
#include "platform/Environment.h"

namespace {

struct EffectTextureRow {
    const char* baseName;
    std::int32_t frames;
    int mipMode;
    // Loaded for every battle (also the editor's map preview).
    bool always;
};

// In the battle's loading order; the casing follows the grey, white and
// dust smokes, the two muzzle flashes come last but one.
constexpr EffectTextureRow kEffectTextureRows[Battle::kEffectTextureCount] = {
    {"flame", 39, kTextureSingleLevel, true},
    {"smoke black", 1, kTextureGeneratedMipmaps, true},
    {"explosiona", 25, kTextureSingleLevel, false},
    {"rocket flame", 1, kTextureSingleLevel, false},
    {"smoke gray", 1, kTextureGeneratedMipmaps, false},
    {"smoke white", 1, kTextureGeneratedMipmaps, false},
    {"smoke dust", 1, kTextureGeneratedMipmaps, false},
    {"muzzle flash star", 1, kTextureSingleLevel, false},
    {"muzzle flash blast", 1, kTextureSingleLevel, false},
    {"muzzle fire", 5, kTextureGeneratedMipmaps, false},
};
constexpr const char* kCasingTexture = "casing";

constexpr const char* kRatingImageNames[Battle::kRatingImageCount] = {
    "def poor", "def bad",  "def average", "def good", "def excellent", "rating 0", "rating 1", "rating 2",
    "rating 3", "rating 4", "rating 5",    "dot 0",    "dot 1",         "dot 2",    "dot 3",    "dot 4"};

// The frame's texture name: the base name alone for a single texture, else
// the base name and the frame (1 based) in three digits.
std::string FrameName(const char* baseName, std::int32_t frames, std::int32_t frame) {
    if (frames == 1) return baseName;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(frame) % 1000);
    return std::string(baseName) + digits;
}

void LoadSequence(TextureCache& textures, const EffectTextureRow& row, Battle::TextureSequence& out) {
    out.clear();
    for (std::int32_t frame = 1; frame <= row.frames; ++frame) {
        out.push_back(textures.Texture(FrameName(row.baseName, row.frames, frame), row.mipMode, kWrapClampToEdge,
                                       kWrapClampToEdge));
    }
}

}  // namespace

void Battle::LoadEffectTextures() {
    if (gEnvironment == nullptr) return;
    TextureCache& textures = gEnvironment->Textures();
    const bool battleWorld = BattlePhaseRow(Phase()).worldMode != 0;
    for (std::int32_t row = 0; row < kEffectTextureCount; ++row) {
        const EffectTextureRow& spec = kEffectTextureRows[row];
        if (!spec.always && !battleWorld) continue;
        // The muzzle flashes keep their full detail whatever the texture
        // reduction: they are small and seen up close.
        const bool fullDetail = row == kMuzzleStarTexture || row == kMuzzleBlastTexture;
        const bool reduce = textures.ReduceTextures();
        if (fullDetail) textures.SetReduceTextures(false);
        LoadSequence(textures, spec, effectTextures[row]);
        if (fullDetail) textures.SetReduceTextures(reduce);
        if (row == kDustTexture) {
            casingTexture = textures.Texture(kCasingTexture, kTextureSingleLevel, kWrapClampToEdge, kWrapClampToEdge);
        }
    }
}

void Battle::LoadRatingImages() {
    for (std::int32_t i = 0; i < kRatingImageCount; ++i) {
        ratingImages[i] = Image::FromResource(kRatingImageNames[i], Image::kNoRectangleTexture);
    }
}

Image* Battle::SilhouetteImage(const std::string& name) {
    auto found = silhouetteCache.find(name);
    if (found == silhouetteCache.end()) {
        found = silhouetteCache.emplace(name, Image::FromResource("silhouette " + name, Image::kNoRectangleTexture))
                    .first;
    }
    return found->second.get();
}

void Battle::ReleaseEffectTextures() {
    if (gEnvironment == nullptr) return;
    TextureCache& textures = gEnvironment->Textures();
    for (TextureSequence& sequence : effectTextures) {
        for (std::uint32_t texture : sequence) {
            if (texture != 0) textures.ReleaseTexture(texture);
        }
        sequence.clear();
    }
    if (casingTexture != 0) textures.ReleaseTexture(casingTexture);
    casingTexture = 0;
}
