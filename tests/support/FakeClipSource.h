#pragma once
// A clip source for tests of clip groups and animation sets: it records
// every request (name and flags) in order and serves animations written
// with the ".ani" writer and read back in memory, so a test sees exactly
// which names a fallback chain tries. Like the animation cache, a missing
// name gives null when asked so and otherwise an empty animation of its own,
// which later requests for the name get whatever their flags; an animation
// is read once, with the root motion of its first load's flags.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Animation.h"
#include "model/ClipSource.h"

class FakeClipSource final : public ClipSource {
public:
    // Serves name as this file.
    void Add(const std::string& name, const AnimationFile& file);
    // Serves name as a clip of the length whose root track "bip01" moves
    // stride metres along +x (and rises lift along +z) over one play.
    void Add(const std::string& name, std::uint32_t lengthMs = 1000, float stride = 0.0f, float lift = 0.0f);

    bool Load(AnimationClip& clip, const ClipRequest& request) override;

    // The animation served under name (read on its first load); null when
    // it has not been asked for or was missing.
    const Animation* Served(const std::string& name) const;
    // The requested names, in order.
    std::vector<std::string> Names() const;

    std::vector<ClipRequest> requests;

private:
    std::map<std::string, AnimationFile> files_;
    std::map<std::string, std::unique_ptr<Animation>> served_;
};
