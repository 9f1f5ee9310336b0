// The Environment's graphics parts: the lighting record, the sun-shadow
// renderer and the texture cache, each made on first use.
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "gfx/TextureCache.h"
#include "platform/Environment.h"

LightSet& Environment::Lights() {
    if (!lights_) lights_ = LaterPart<LightSet>(new LightSet(), DeleteLaterPart<LightSet>);
    return *lights_;
}

ShadowRenderer& Environment::Shadows() {
    if (!shadows_) shadows_ = LaterPart<ShadowRenderer>(new ShadowRenderer(), DeleteLaterPart<ShadowRenderer>);
    return *shadows_;
}

TextureCache& Environment::Textures() {
    if (!textures_) textures_ = LaterPart<TextureCache>(new TextureCache(resources_), DeleteLaterPart<TextureCache>);
    return *textures_;
}
