#pragma once
// Where clip groups and animation sets take their animations from. Each
// request names one ".ani" resource with the flags of AnimationClip::Load;
// the usual source is the Environment's resource cache, and a test hands in
// its own to see which names a fallback chain asks for.
#include <string>

class AnimationClip;

// One request for an animation, as AnimationClip::Load takes it.
struct ClipRequest {
    std::string name;
    bool missingGivesNull = false;  // false: a missing file binds the empty animation
    bool loop = false;
    bool rootX = false;  // root motion taken on these axes
    bool rootY = false;
    bool rootZ = false;
    bool rootRotation = false;
};

class ClipSource {
public:
    virtual ~ClipSource() = default;
    // Binds clip to the request's animation (the clip gives back what it
    // held first) and sets its loop flag; true when the clip holds one.
    virtual bool Load(AnimationClip& clip, const ClipRequest& request) = 0;
};

// The Environment's resources, through AnimationClip::Load.
ClipSource& ResourceClipSource();
