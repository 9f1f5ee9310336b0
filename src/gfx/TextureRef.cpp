#include "gfx/TextureRef.h"

#include "gfx/TextureCache.h"
#include "platform/Environment.h"

void TextureRef::Load(TextureCache& textures, const std::string& name, bool clamp) {
    const bool reduce = textures.ReduceTextures();
    textures.SetReduceTextures(false);
    if (texture != 0) textures.ReleaseTexture(texture);
    const int wrap = clamp ? kWrapClampToEdge : kWrapRepeat;
    texture = textures.Texture(name, kTextureGeneratedMipmaps, wrap, wrap, 0.0f, &alphaMode, &width, &height);
    textures.SetReduceTextures(reduce);
}

void TextureRef::Load(const std::string& name, bool clamp) {
    if (gEnvironment != nullptr) Load(gEnvironment->Textures(), name, clamp);
}

void TextureRef::Release(TextureCache& textures) {
    if (texture != 0) textures.ReleaseTexture(texture);
    texture = 0;
    width = 0;
    height = 0;
    alphaMode = 0;
}
