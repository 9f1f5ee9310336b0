#pragma once
// The motion of one bone in one skeletal animation: timed positions and
// timed rotations of the bone relative to its parent, read from an ".ani"
// file, looked up through time tables of one slot per 1/30 s, linked into the
// skeleton by the animation (model/Animation.h) and holding the bone's
// transform while a pose is evaluated.
//
// Record (little-endian): the bone's name and its parent's (u16 length +
// bytes each; an empty parent: a root track), u32 flags, u32 position key
// count n, n x (u32 time, f32 x, y, z), u32 rotation key count m, m x (u32
// time, f32 w, x, y, z).
//
// The record comes from a file anyone may have made: counts are checked
// against the bytes left before anything is allocated, and a track whose key
// times run backwards, lie past kMaxKeyTimeMs or are more than the time
// tables can index is refused, so a table never grows without bound.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/Quaternion.h"
#include "platform/Vector3.h"
#include "model/ScenePart.h"

class AnimationPlayList;
class ResourceManager;
class Stream;

struct PositionKey {
    std::uint32_t time = 0;                 // ms from the animation's start
    Vector3 value = {0.0f, 0.0f, 0.0f};     // relative to the parent, metres
};

struct RotationKey {
    std::uint32_t time = 0;
    Quaternion value = Quaternion::Identity();  // relative to the parent
};

class KeyframeTrack : public LinkedScenePart {
public:
    // The latest key time a track may hold (one hour).
    static constexpr std::uint32_t kMaxKeyTimeMs = 3600000;
    // Keys per list the tables can index.
    static constexpr std::uint32_t kMaxKeys = 32767;
    // Bytes of one stored key.
    static constexpr std::uint32_t kPositionKeyBytes = 16;
    static constexpr std::uint32_t kRotationKeyBytes = 20;

    KeyframeTrack() = default;
    ~KeyframeTrack() override = default;

    // The record, then the time tables. False (the track to be dropped with
    // its file) when the record is cut short or refused.
    bool Read(Stream& stream) override;
    // The record of a track of those names.
    static void Write(Stream& stream, const std::string& name, const std::string& parentName, std::uint32_t flags,
                      const std::vector<PositionKey>& positionKeys, const std::vector<RotationKey>& rotationKeys);

    // One slot per 1/30 s up to the last key: the index of the last key in
    // each slot, carried forward over empty slots (-1 before the first).
    void BuildTimeTables();
    // The value at timeMs: the last key's at or after it, the first key's
    // before it, else interpolated between the keys around it (linearly,
    // or along the shorter arc). A list without keys gives zero or the
    // identity.
    void SamplePosition(std::uint32_t timeMs, Vector3& out) const;
    void SampleRotation(std::uint32_t timeMs, Quaternion& out) const;
    // Measures the net movement on the axes asked for (null: not asked) and
    // takes it out of the keys: with detrend the trend in proportion to each
    // key's time, so the motion in between keeps its shape; without, every
    // key gets the first key's coordinate. The angle (and axis) is the net
    // turn, taken out of the keys so that the last ends on the first.
    void RemoveDrift(bool detrend, float* dx, float* dy, float* dz, float* angle, Vector3& axis);
    // boneLevel from the resources' bone-level table.
    void BindBoneLevel(const ResourceManager& resources);
    // Poses this bone from both lists (model/PoseEvaluation.cpp): the
    // secondary sample decides at weight 1 and is blended over the primary
    // one below it; poseTransform = parent's x local, then each child
    // within levelLimit the same way.
    void EvaluateBone(AnimationPlayList& primary, AnimationPlayList& secondary,
                      const KeyframeTrack* parent, std::int32_t levelLimit);

    std::uint32_t flags = 0;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
    // The tracks whose parent this is (into the same animation's tracks).
    std::vector<KeyframeTrack*> children;
    // The bone's model-space transform from the last pose evaluation.
    AffineMatrix poseTransform{};
    std::vector<std::int16_t> positionTable;
    std::vector<std::int16_t> rotationTable;
    std::uint16_t boneLevel = 0;
    bool evaluated = false;
};

// The time-table slot of a key time: trunc(t x 0.03 + 0.5) in single
// precision.
std::uint32_t TimeTableSlot(std::uint32_t timeMs);
