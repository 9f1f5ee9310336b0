#pragma once
// One skeletal animation read from an ".ani" resource: its length, the root
// motion over one play (for example a walk's stride along the figure's
// forward axis, +x) and one keyframe track per animated bone
// (model/KeyframeTrack.h), linked into the bone hierarchy and indexed by bone
// id. The resource manager reads, caches and shares animations; an empty one
// (length 1 ms, no tracks) stands in for a missing file.
//
// ".ani" layout (little-endian): u32 length in ms; f32 root dx, dy, dz; f32
// root angle; 3 x f32 root axis; u32 track count; the track records.
//
// The file is outside input: the track count is checked against the bytes
// left, any damaged track refuses the whole file (the animation stays
// empty), so does a file whose time tables would pass kMaxTableSlots, and a stored length of 0 reads as 1 ms, the empty animation's, so
// that a looping clip never divides by zero. A track whose parent is not in
// the file (or is the track itself) is dropped by the linking.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vector3.h"
#include "model/KeyframeTrack.h"

class AnimatedModel;
class AnimationPlayList;
class ResourceManager;
class Stream;

// What an ".ani" file holds, by name: the writer's input.
struct AnimationFileTrack {
    std::string name;
    std::string parentName;  // empty for a root track
    std::uint32_t flags = 0;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
};

struct AnimationFile {
    std::uint32_t lengthMs = 1;
    float rootDx = 0.0f, rootDy = 0.0f, rootDz = 0.0f, rootAngle = 0.0f;
    Vector3 rootAxis = {0.0f, 0.0f, 1.0f};
    std::vector<AnimationFileTrack> tracks;
};

class Animation {
public:
    // The time-table slots all tracks of one file may have together (a
    // hundred bones over ten minutes); a file asking for more is refused.
    static constexpr std::size_t kMaxTableSlots = std::size_t{1} << 22;

    // Empty: length 1 ms, no tracks, no root motion.
    Animation();
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Reads a whole ".ani" resource from the stream's position and links its
    // tracks. A damaged file leaves the animation empty and answers false.
    virtual bool Read(Stream& stream);
    // The file of `file`, in the layout Read takes.
    static void Write(Stream& stream, const AnimationFile& file);

    // Sorts the tracks by bone id (stably), collects the root tracks, hangs
    // every other track under the first track of its parent's id (dropping
    // it when there is none) and builds the bone table.
    void LinkTracks();
    // The track of a bone id; null outside the table or where no track has
    // the id.
    KeyframeTrack* TrackForBone(std::uint32_t boneId);
    const KeyframeTrack* TrackForBone(std::uint32_t boneId) const;
    // Every track's bone level from the resources' bone-level table.
    void BindBoneIds(const ResourceManager& resources);
    // Called on the skeleton animation (the primary list's first entry's):
    // every bone within the model's level limit posed from both lists into
    // the model's bone cache, in ascending bone id (model/PoseEvaluation.cpp).
    void EvaluatePose(AnimationPlayList& primary, AnimationPlayList& secondary, AnimatedModel& model);
    // Measures and removes the root's drift on the flagged axes: the track
    // of boneName (looked up without creating an id; nothing happens for a
    // name without an id or a track, or for a track with a parent), or
    // without a name the first root track. The measured values replace the
    // file's on the flagged axes only.
    void ExtractRootMotion(const std::string* boneName, bool detrend, bool x, bool y, bool z, bool rotation);

    std::uint32_t LengthMs() const { return lengthMs_; }
    std::vector<KeyframeTrack>& Tracks() { return tracks_; }
    const std::vector<KeyframeTrack>& Tracks() const { return tracks_; }
    const std::vector<KeyframeTrack*>& RootTracks() const { return rootTracks_; }
    std::int32_t LowestBoneId() const { return lowestBoneId_; }
    std::size_t BoneTableSize() const { return boneTable_.size(); }
    float RootDx() const { return rootDx_; }
    float RootDy() const { return rootDy_; }
    float RootDz() const { return rootDz_; }
    float RootAngle() const { return rootAngle_; }
    const Vector3& RootAxis() const { return rootAxis_; }

private:
    void Clear();

    std::uint32_t lengthMs_ = 1;
    std::vector<KeyframeTrack> tracks_;
    std::vector<KeyframeTrack*> rootTracks_;
    std::int32_t lowestBoneId_ = 0;
    std::vector<KeyframeTrack*> boneTable_;
    float rootDx_ = 0.0f;
    float rootDy_ = 0.0f;
    float rootDz_ = 0.0f;
    float rootAngle_ = 0.0f;
    Vector3 rootAxis_ = {0.0f, 0.0f, 1.0f};
};
