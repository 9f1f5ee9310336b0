// The animation cache: ".ani" resources read once per name.
#include "model/AnimationCache.h"

#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"

AnimationCache::AnimationCache(ResourceManager& resources) : resources_(resources) {}

AnimationCache::~AnimationCache() = default;

std::unique_ptr<::Animation> AnimationCache::LoadAnimation(const std::string& name, bool rootX, bool rootY,
                                                            bool rootZ, bool rootRotation) {
    std::unique_ptr<MemoryStream> stream = resources_.ReadWhole(name + ".ani");
    if (!stream) return nullptr;
    auto animation = std::make_unique<::Animation>();
    animation->Read(*stream);
    if (rootX || rootY || rootZ || rootRotation) {
        animation->ExtractRootMotion(nullptr, true, rootX, rootY, rootZ, rootRotation);
    }
    return animation;
}

::Animation* AnimationCache::Animation(const std::string& name, bool rootX, bool rootY, bool rootZ,
                                        bool rootRotation, bool noFallback) {
    // The name alone is the key, so the root flags count only on the first load. If "walk" was
    // cached with rootX set, a later request without it still gets that same animation.
    const auto cached = animations_.find(name);
    if (cached != animations_.end()) {
        ++cached->second.refCount;
        return cached->second.animation.get();
    }
    std::unique_ptr<::Animation> animation = LoadAnimation(name, rootX, rootY, rootZ, rootRotation);
    if (animation) {
        animation->BindBoneIds(resources_);
    } else {
        // With noFallback nothing is stored, so the next request tries the file again. Otherwise
        // the empty animation is cached like a loaded one, and later requests for the name get it
        // even with noFallback.
        if (noFallback) return nullptr;
        animation = std::make_unique<::Animation>();
    }
    ::Animation* result = animation.get();
    // The count starts at 1 for this caller. The raw pointer was taken before the move and stays
    // valid until a purge removes the entry.
    animations_.emplace(name, AnimationEntry{std::move(animation), 1});
    return result;
}

// Finds the entry by address. A pointer not held here changes nothing, and a count that reaches 0
// frees nothing yet.
void AnimationCache::ReleaseAnimation(const ::Animation* animation) {
    for (auto& [name, entry] : animations_) {
        if (entry.animation.get() == animation) {
            --entry.refCount;
            return;
        }
    }
}

void AnimationCache::PurgeAnimations() {
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->second.refCount == 0) {
            // erase returns the next entry, so this branch must not advance as well.
            it = animations_.erase(it);
        } else {
            ++it;
        }
    }
}

std::int32_t AnimationCache::AnimationRefCount(const std::string& name) const {
    const auto found = animations_.find(name);
    return found == animations_.end() ? -1 : found->second.refCount;
}
