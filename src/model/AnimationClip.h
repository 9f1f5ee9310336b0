#pragma once
// A handle on one cached animation with a loop flag: what the soldier
// animation sets and the animated figures keep and hand to a play list. A
// clip holds one counted reference in the Environment's animation cache
// (model/AnimationCache.h) and gives it back when it loads another or goes.
#include <string>

class Animation;
class AnimationCache;

class AnimationClip {
public:
    AnimationClip() = default;
    // Gives the animation back to the cache.
    virtual ~AnimationClip();
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    // Gives back the animation held, then takes name's (the Environment's
    // cache: read on first use with its root motion extracted on the
    // flagged axes). A missing file gives null with missingGivesNull, else
    // the empty animation. True when an animation is held.
    bool Load(const std::string& name, bool missingGivesNull, bool loop, bool rootX, bool rootY, bool rootZ,
              bool rootRotation);
    // Gives back the animation held (none afterwards).
    void Release();

    Animation* animation = nullptr;
    bool loop = false;

private:
    AnimationCache* cache_ = nullptr;  // where animation came from
};
