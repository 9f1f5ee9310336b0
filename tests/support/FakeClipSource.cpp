/*
 * Serves animation clips from descriptions held in memory. Load writes a description to bytes and
 * reads it back through Animation, then caches the result by name for later requests.
 */
#include "support/FakeClipSource.h"

#include "model/AnimationClip.h"
#include "platform/MemoryStream.h"

// Replaces an earlier description, but not an animation already served under the name.
void FakeClipSource::Add(const std::string& name, const AnimationFile& file) { files_[name] = file; }

void FakeClipSource::Add(const std::string& name, std::uint32_t lengthMs, float stride, float lift) {
    AnimationFile file;
    file.lengthMs = lengthMs;
    AnimationFileTrack root;
    root.name = "bip01";
    // With stride 2 and lift 0.5 the root moves from (0, 0, 1) to (2, 0, 1.5) over lengthMs.
    root.positionKeys = {{0, {0.0f, 0.0f, 1.0f}}, {lengthMs, {stride, 0.0f, 1.0f + lift}}};
    root.rotationKeys = {{0, Quaternion::Identity()}, {lengthMs, Quaternion::Identity()}};
    file.tracks.push_back(root);
    Add(name, file);
}

bool FakeClipSource::Load(AnimationClip& clip, const ClipRequest& request) {
    // Logged before anything can fail, so refused requests are listed too.
    requests.push_back(request);
    clip.Release();
    clip.loop = request.loop;
    // The name alone is the key, so the root flags of the first request hold for later ones.
    auto served = served_.find(request.name);
    if (served == served_.end()) {
        auto file = files_.find(request.name);
        if (file == files_.end() && request.missingGivesNull) return false;
        // An unknown name gets an empty animation, which is cached as well.
        auto animation = std::make_unique<Animation>();
        if (file != files_.end()) {
            MemoryStream bytes;
            Animation::Write(bytes, file->second);
            bytes.Seek(0, 0);
            if (!animation->Read(bytes)) return false;
            const ClipRequest& r = request;
            if (r.rootX || r.rootY || r.rootZ || r.rootRotation) {
                animation->ExtractRootMotion(nullptr, true, r.rootX, r.rootY, r.rootZ, r.rootRotation);
            }
        }
        served = served_.emplace(request.name, std::move(animation)).first;
    }
    // The clip borrows the animation; served_ keeps owning it.
    clip.animation = served->second.get();
    return true;
}

const Animation* FakeClipSource::Served(const std::string& name) const {
    auto it = served_.find(name);
    return it != served_.end() ? it->second.get() : nullptr;
}

std::vector<std::string> FakeClipSource::Names() const {
    std::vector<std::string> names;
    for (const ClipRequest& r : requests) names.push_back(r.name);
    return names;
}
