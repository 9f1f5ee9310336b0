// The terrain's ground texture layers: their textures, the blend planes'
// preparation, the per-patch layer lists and blend textures, and the cloud
// shadow. The arithmetic on the planes is in BlendPlanes.cpp.
//
// The planes keep the per-pass form of the machine that prepared them, and
// that form is what game files store: a map prepared with four texture units
// blends wrongly where fewer exist. Every machine this program targets offers
// four or more (Mesa gives eight), so the stored form stays as it is.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "gfx/GlHelpers.h"
#include "map/BlendPlanes.h"
#include "map/CloudShadowTexture.h"
#include "map/PricedLinks.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Environment.h"
#include "gfx/TextureCache.h"
#include "platform/ResourceManager.h"

namespace {

constexpr std::size_t kMostLayers = 255;  // one byte in files
constexpr std::int32_t kSmoothingPasses = 6;
constexpr std::int32_t kBlendSide = 16;

// The terrain's planes, or an empty view when they do not match its sizes.
BlendPlanes PlanesOf(Terrain& t) {
    if (t.layerCount < 2 || t.sampleCount <= 0) return {};
    const std::size_t expected = static_cast<std::size_t>(t.layerCount - 1) * static_cast<std::size_t>(t.sampleCount);
    if (t.blend.size() != expected) return {};
    return {t.blend.data(), t.layerCount - 1, t.samplesX, t.samplesY};
}

}  // namespace

void Terrain::SetLayers(const std::vector<std::string>& names, const std::vector<float>& sizes,
                        const std::string& cloudImageName, float cloudScaleMetres, float cloudStrengthPerAlpha) {
    const std::size_t count = std::min(names.size(), kMostLayers);
    layerCount = static_cast<std::int32_t>(count);
    layerNames.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
    layerRepeat.assign(count, 1.0f);
    for (std::size_t i = 0; i < count && i < sizes.size(); ++i) {
        // A tiling size that is not a positive number tiles once per block.
        if (sizes[i] > 0.0f && std::isfinite(sizes[i])) layerRepeat[i] = blockSize / sizes[i];
    }
    if (count > 0) LoadLayerTextures();
    if (count > 1) {
        blend.assign((count - 1) * static_cast<std::size_t>(sampleCount), 0);
    } else {
        blend.clear();
    }
    cloudImage = cloudImageName;
    cloudScale = cloudScaleMetres;
    cloudStrength = cloudStrengthPerAlpha;
    CreateCloudShadow();
}

namespace {

void LoadLayerTexture(TextureCache& resources, TextureRef& ref, const std::string& name) {
    const float quality = gAppController != nullptr ? gAppController->QualityFactor() : 0.0f;
    if (ref.texture != 0) resources.ReleaseTexture(ref.texture);
    ref.texture = resources.Texture(name, kTextureGeneratedMipmaps, kWrapRepeat, kWrapRepeat, quality, &ref.alphaMode,
                                    &ref.width, &ref.height);
}

}  // namespace

void Terrain::LoadLayerTextures() {
    TextureCache* resources = gEnvironment != nullptr ? &gEnvironment->Textures() : nullptr;
    const auto count = static_cast<std::size_t>(std::max(layerCount, 0));
    if (resources != nullptr) {
        for (std::size_t i = count; i < layerTextures.size(); ++i) layerTextures[i].Release(*resources);
    }
    layerTextures.resize(count);
    if (resources == nullptr) return;
    for (std::size_t i = 0; i < count; ++i) {
        LoadLayerTexture(*resources, layerTextures[i], i < layerNames.size() ? layerNames[i] : std::string());
    }
}

std::int32_t Terrain::AddLayer(const std::string& name, float sizeMetres) {
    if (layerCount < 1 || static_cast<std::size_t>(layerCount) >= kMostLayers || sampleCount <= 0) return -1;
    // A layer set read from a file that does not hold together gets none.
    if (blend.size() != BlendPlaneBytes() || layerNames.size() != static_cast<std::size_t>(layerCount)) return -1;
    const std::int32_t index = layerCount;
    layerNames.push_back(name);
    layerRepeat.push_back(sizeMetres > 0.0f && std::isfinite(sizeMetres) ? blockSize / sizeMetres : 1.0f);
    // The planes lie one after another, so the new one goes at the end.
    blend.resize(blend.size() + static_cast<std::size_t>(sampleCount), 0);
    ++layerCount;
    layerTextures.resize(static_cast<std::size_t>(layerCount));
    if (gEnvironment != nullptr) LoadLayerTexture(gEnvironment->Textures(), layerTextures.back(), name);
    return index;
}

void Terrain::PrepareLayers(bool loaded) {
    if (!loaded) {
        if (layerCount > 1) {
            EqualiseBlockSeams();
            SmoothBlendMaps();
        }
        for (TerrainPatch* patch : patches) {
            if (patch != nullptr) patch->ListLayers();
        }
    }
    if (layerCount >= 2) {
        for (TerrainPatch* patch : patches) {
            if (patch != nullptr) patch->BuildBlendTextures(loaded);
        }
    }
}

void Terrain::EqualiseBlockSeams() { ::EqualiseBlockSeams(PlanesOf(*this)); }

void Terrain::SmoothBlendMaps() { SmoothBlendPlanes(PlanesOf(*this), kSmoothingPasses, LinkPricingThreads()); }

void Terrain::CreateCloudShadow() {
    cloudShadow.reset();
    if (cloudImage.empty() || !(cloudScale > 0.0f) || !std::isfinite(cloudScale)) return;
    ResourceManager* resources = gEnvironment != nullptr ? &gEnvironment->Resources() : nullptr;
    cloudShadow =
        std::make_unique<CloudShadowTexture>(resources, cloudImage, blockSize / cloudScale, cloudScale, cloudStrength);
}

void Terrain::BindLayerTexture(std::int32_t index) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (index == -1) {
        glBindTexture(GL_TEXTURE_2D, overviewTexture);
        const float spanX = static_cast<float>(overviewWidth) * overviewSamplesPerTexelX;
        const float spanY = static_cast<float>(overviewHeight) * overviewSamplesPerTexelY;
        if (spanX > 0.0f && spanY > 0.0f) glScalef(16.0f / spanX, 16.0f / spanY, 1.0f);
    } else if (index >= 0 && index < static_cast<std::int32_t>(layerTextures.size())) {
        glBindTexture(GL_TEXTURE_2D, layerTextures[static_cast<std::size_t>(index)].texture);
        const float repeat = static_cast<std::size_t>(index) < layerRepeat.size() ? layerRepeat[index] : 1.0f;
        glScalef(repeat, repeat, 1.0f);
    }
    glMatrixMode(GL_MODELVIEW);
}

bool Terrain::BindCloudShadow(std::int32_t unit) {
    if (cloudShadow == nullptr || cloudShadow->Texture() == 0) return false;
    EnableTextureUnit(unit);
    cloudShadow->Bind();
    return true;
}

void TerrainPatch::ListLayers() {
    const BlendPlanes planes = PlanesOf(*terrain);
    if (planes.bytes == nullptr) {
        layers.assign(1, 0);
        return;
    }
    layers = ListBlockLayers(planes, x0, y0);
}

void TerrainPatch::BuildBlendTextures(bool loaded) {
    DeleteBlendTextures();
    const auto n = static_cast<std::int32_t>(layers.size());
    if (n < 2) return;
    const BlendPlanes planes = PlanesOf(*terrain);
    if (planes.bytes == nullptr) return;
    // A list that names no plane (from a damaged file) gets no textures: the
    // patch then draws its first layer alone.
    for (std::int32_t q = 1; q < n; ++q) {
        if (layers[q] < 1 || layers[q] > static_cast<std::uint32_t>(planes.planeCount)) return;
    }
    if (!loaded) ConvertBlockWeights(planes, layers, x0, y0, terrain->textureUnits);
    alignas(4) std::uint8_t texels[kBlendSide * kBlendSide];
    for (std::int32_t q = 1; q < n; ++q) {
        const auto plane = static_cast<std::int32_t>(layers[q]) - 1;
        for (std::int32_t r = 0; r < kBlendSide; ++r) {
            for (std::int32_t c = 0; c < kBlendSide; ++c) {
                const std::int32_t x = std::min(x0 + c, planes.samplesX - 1);
                const std::int32_t y = std::min(y0 + r, planes.samplesY - 1);
                texels[r * kBlendSide + c] = planes.At(plane, x, y);
            }
        }
        const bool alpha = BlendEntryIsAlpha(q, n, terrain->textureUnits);
        GLuint name = 0;
        std::int32_t width = kBlendSide;
        std::int32_t height = kBlendSide;
        CreateTexture(name, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, alpha ? GL_ALPHA8 : GL_LUMINANCE8, width,
                      height, alpha ? GL_ALPHA : GL_LUMINANCE, GL_UNSIGNED_BYTE,
                      reinterpret_cast<std::uint32_t*>(texels), nullptr, false);
        blendTextures.push_back(name);
    }
}
