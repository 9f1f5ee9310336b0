#pragma once
// The skeletal animations loaded by name from the resources: each ".ani"
// file is read once and shared, with a reference count; an entry whose count
// reaches 0 stays cached until a purge. The Environment keeps the program's
// cache (gEnvironment->Animations()).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/Animation.h"

class ResourceManager;

struct AnimationEntry {
    std::unique_ptr<Animation> animation;
    std::int32_t refCount = 0;
};

class AnimationCache {
public:
    explicit AnimationCache(ResourceManager& resources);
    ~AnimationCache();
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // The cached animation of a name (without ".ani"), its count raised by
    // one; read on first use, with the root motion of its first root track
    // taken on the flagged axes. A missing file gives an empty animation, cached under
    // the name, or null (nothing cached) with noFallback.
    ::Animation* Animation(const std::string& name, bool rootX, bool rootY, bool rootZ, bool rootRotation,
                           bool noFallback);
    // Reads name + ".ani"; null when the resource is missing.
    std::unique_ptr<::Animation> LoadAnimation(const std::string& name, bool rootX, bool rootY, bool rootZ,
                                               bool rootRotation);
    void ReleaseAnimation(const ::Animation* animation);
    void PurgeAnimations();
    // The count of a cached animation; -1 when the name is not cached.
    std::int32_t AnimationRefCount(const std::string& name) const;

private:
    ResourceManager& resources_;
    std::map<std::string, AnimationEntry> animations_;
};
