/*
 * Takes a counted reference from the Environment's cache and gives it back, remembering in cache_
 * where it belongs.
 */
#include "model/AnimationClip.h"

#include "model/AnimationCache.h"
#include "platform/Environment.h"

AnimationClip::~AnimationClip() { Release(); }

void AnimationClip::Release() {
    if (animation != nullptr && cache_ != nullptr) cache_->ReleaseAnimation(animation);
    animation = nullptr;
    cache_ = nullptr;
}

bool AnimationClip::Load(const std::string& name, bool missingGivesNull, bool looping, bool rootX, bool rootY,
                         bool rootZ, bool rootRotation) {
    // Reloading the same name is cheap: its count drops and rises again, but the entry stays
    // cached in between.
    Release();
    loop = looping;
    if (gEnvironment == nullptr) return false;
    cache_ = &gEnvironment->Animations();
    animation = cache_->Animation(name, rootX, rootY, rootZ, rootRotation, missingGivesNull);
    if (animation == nullptr) cache_ = nullptr;
    return animation != nullptr;
}
