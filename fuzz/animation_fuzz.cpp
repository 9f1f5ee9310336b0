// An ".ani" file from the input, read as the animation cache reads it: a
// refused file leaves the empty animation; an accepted one is linked into a
// forest of tracks reachable from its roots, every track found by its bone
// id, sampled at a few times within and beyond its keys, and its root motion
// taken on every axis.
#include <cstdint>

#include "FuzzSupport.h"
#include "model/Animation.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"

namespace {

// Counts the tracks below track (itself included); each is met once.
std::size_t CountTree(const KeyframeTrack& track, std::size_t depth) {
    FUZZ_CHECK(depth <= 1u << 20);
    std::size_t n = 1;
    for (const KeyframeTrack* child : track.children) {
        FUZZ_CHECK(child != nullptr && child->parentId == track.nameId);
        n += CountTree(*child, depth + 1);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    // Bone names are interned in the Environment's resources.
    static OsFakeBackend fake;
    static Environment environment(nullptr);
    MemoryStream stream(size + 1);
    stream.Write(data, static_cast<std::uint32_t>(size));
    stream.Seek(0, 0);
    Animation animation;
    if (!animation.Read(stream)) {
        FUZZ_CHECK(animation.Tracks().empty() && animation.RootTracks().empty());
        FUZZ_CHECK(animation.LengthMs() == 1);
        return 0;
    }
    FUZZ_CHECK(animation.LengthMs() >= 1);
    std::size_t linked = 0;
    for (const KeyframeTrack* root : animation.RootTracks()) {
        FUZZ_CHECK(root->parentId == 0);
        linked += CountTree(*root, 0);
    }
    FUZZ_CHECK(linked <= animation.Tracks().size());
    const std::uint32_t times[] = {0, 1, 17, animation.LengthMs() / 2, animation.LengthMs(),
                                   animation.LengthMs() + 1000, 0xFFFFFFFFu};
    for (const KeyframeTrack& track : animation.Tracks()) {
        FUZZ_CHECK(animation.TrackForBone(track.nameId) != nullptr);
        FUZZ_CHECK(animation.TrackForBone(track.nameId)->nameId == track.nameId);
        for (std::uint32_t t : times) {
            Vector3 position;
            Quaternion rotation;
            track.SamplePosition(t, position);
            track.SampleRotation(t, rotation);
        }
    }
    animation.ExtractRootMotion(nullptr, true, true, true, true, true);
    return 0;
}
