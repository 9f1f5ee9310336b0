// The Environment's caches of animations and model files, each made on first
// use.
#include "model/AnimationCache.h"
#include "model/ModelCache.h"
#include "platform/Environment.h"

AnimationCache& Environment::Animations() {
    if (!animations_) {
        animations_ = LaterPart<AnimationCache>(new AnimationCache(resources_), DeleteLaterPart<AnimationCache>);
    }
    return *animations_;
}

ModelCache& Environment::Models() {
    if (!models_) models_ = LaterPart<ModelCache>(new ModelCache(resources_), DeleteLaterPart<ModelCache>);
    return *models_;
}
