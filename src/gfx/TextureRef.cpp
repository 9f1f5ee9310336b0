#include "gfx/TextureRef.h"

#include "platform/Environment.h"
#include "platform/ResourceManager.h"

void TextureRef::Load(ResourceManager& resources, const std::string& name, bool clamp) {
    const bool reduce = resources.ReduceTextures();
    resources.SetReduceTextures(false);
    if (texture != 0) resources.ReleaseTexture(texture);
    const int wrap = clamp ? kWrapClampToEdge : kWrapRepeat;
    texture = resources.Texture(name, kTextureGeneratedMipmaps, wrap, wrap, 0.0f, &alphaMode, &width, &height);
    resources.SetReduceTextures(reduce);
}

void TextureRef::Load(const std::string& name, bool clamp) {
    if (gEnvironment != nullptr) Load(gEnvironment->Resources(), name, clamp);
}

void TextureRef::Release(ResourceManager& resources) {
    if (texture != 0) resources.ReleaseTexture(texture);
    texture = 0;
    width = 0;
    height = 0;
    alphaMode = 0;
}
