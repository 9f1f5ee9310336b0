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
    std::int32_t index;  // Battle::EffectTexture
    const char* baseName;
    std::int32_t frames;
    int mipMode;
    // Loaded for every battle (also the editor's map preview).
    bool always;
};

// In the battle's loading order; the casing follows the grey, white and
// dust smokes, the two muzzle flashes come last but one.
constexpr EffectTextureRow kEffectTextureRows[Battle::kEffectTextureCount] = {
    {Battle::kFlameTexture, "flame", 39, kTextureSingleLevel, true},
    {Battle::kBlackSmokeTexture, "smoke black", 1, kTextureGeneratedMipmaps, true},
    {Battle::kExplosionTexture, "explosiona", 25, kTextureSingleLevel, false},
    {Battle::kRocketFlameTexture, "rocket flame", 1, kTextureSingleLevel, false},
    {Battle::kGreySmokeTexture, "smoke gray", 1, kTextureGeneratedMipmaps, false},
    {Battle::kWhiteSmokeTexture, "smoke white", 1, kTextureGeneratedMipmaps, false},
    {Battle::kDustTexture, "smoke dust", 1, kTextureGeneratedMipmaps, false},
    {Battle::kMuzzleStarTexture, "muzzle flash star", 1, kTextureSingleLevel, false},
    {Battle::kMuzzleBlastTexture, "muzzle flash blast", 1, kTextureSingleLevel, false},
    {Battle::kMuzzleFireTexture, "muzzle fire", 5, kTextureGeneratedMipmaps, false},
};
constexpr const char* kCasingTexture = "casing";

constexpr const char* kRatingImageNames[Battle::kRatingImageCount] = {
    "def poor", "def bad",  "def average", "def good", "def excellent", "rating 0", "rating 1", "rating 2",
    "rating 3", "rating 4", "rating 5",    "dot 0",    "dot 1",         "dot 2",    "dot 3",    "dot 4"};

}  // namespace

void Battle::LoadEffectTextures() {
    if (gEnvironment == nullptr) return;
    TextureCache& textures = gEnvironment->Textures();
    const bool battleWorld = BattlePhaseRow(Phase()).worldMode != 0;
    for (const EffectTextureRow& spec : kEffectTextureRows) {
        if (!spec.always && !battleWorld) continue;
        // The muzzle flashes keep their full detail whatever the texture
        // reduction: they are small and seen up close.
        const bool fullDetail = spec.index == kMuzzleStarTexture || spec.index == kMuzzleBlastTexture;
        const bool reduce = textures.ReduceTextures();
        if (fullDetail) textures.SetReduceTextures(false);
        BuildFrameTable(effectTextures[spec.index], spec.baseName, spec.frames, spec.mipMode);
        if (fullDetail) textures.SetReduceTextures(reduce);
        if (spec.index == kDustTexture) {
            casingTexture.texture = textures.Texture(kCasingTexture, kTextureSingleLevel, kWrapClampToEdge,
                                                     kWrapClampToEdge, 0.0f, &casingTexture.alphaMode,
                                                     &casingTexture.width, &casingTexture.height);
        }
    }
}

const FrameTable* Battle::EffectFrames(std::int32_t index) const {
    if (index < 0 || index >= kEffectTextureCount || effectTextures[index].empty()) return nullptr;
    return &effectTextures[index];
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
    for (FrameTable& table : effectTextures) ReleaseFrameTable(table);
    if (gEnvironment != nullptr && casingTexture.texture != 0) casingTexture.Release(gEnvironment->Textures());
    casingTexture = TextureRef{};
}
