/*
 * Hands out one shared, stateless source that passes each request's fields on to
 * AnimationClip::Load and returns its answer.
 */
#include "model/ClipSource.h"

#include "model/AnimationClip.h"

namespace {

class ResourceSource final : public ClipSource {
public:
    bool Load(AnimationClip& clip, const ClipRequest& r) override {
        return clip.Load(r.name, r.missingGivesNull, r.loop, r.rootX, r.rootY, r.rootZ, r.rootRotation);
    }
};

}  // namespace

ClipSource& ResourceClipSource() {
    static ResourceSource source;
    return source;
}
