#pragma once
// One skeletal animation read from an ".ani" resource: its length, the root
// motion over one play and one keyframe track per animated bone. The
// resource manager reads, caches and shares animations; an empty one (length
// 1 ms, no tracks) stands in for a missing file.
//
// ".ani" layout (little-endian): u32 length in ms; f32 root dx, dy, dz; f32
// root angle; 3 x f32 root axis; u32 track count; then per track: name and
// parent name (u16 length + bytes each), u32 flags, u32 position key count n,
// n x (u32 time, 3 x f32), u32 rotation key count m, m x (u32 time, 4 x f32
// w, x, y, z).
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Quaternion.h"
#include "gfx/Vector3.h"

class ResourceManager;
class Stream;

struct PositionKey {
    std::uint32_t time = 0;
    Vector3 value = {0.0f, 0.0f, 0.0f};
};

struct RotationKey {
    std::uint32_t time = 0;
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;
};

// The motion of one bone relative to its parent.
struct KeyframeTrack {
    std::string name;
    std::string parentName;
    std::uint32_t nameId = 0;    // interned name, 0 until bound
    std::uint32_t parentId = 0;  // interned parent name, 0 for a root track
    std::uint32_t flags = 0;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
};

class Animation {
public:
    // Empty: length 1 ms, no tracks, no root motion.
    Animation();
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Reads a whole ".ani" resource from the stream's position. Counts are
    // checked against the bytes that remain; a damaged file leaves the
    // animation empty and answers false.
    virtual bool Read(Stream& stream);

    // Takes the displacement of a track's position keys on the flagged axes
    // (x, y, z, rotation) into the root motion and flattens those keys;
    // mode 1 removes the trend so the motion between keeps its shape.
    void ExtractRootMotion(int track, int mode, bool x, bool y, bool z, bool rotation);

    // Gives every track the interned ids of its bone and parent names
    // (created when new).
    void BindBoneIds(ResourceManager& resources);

    std::uint32_t LengthMs() const { return lengthMs_; }
    const std::vector<KeyframeTrack>& Tracks() const { return tracks_; }
    float RootDx() const { return rootDx_; }
    float RootDy() const { return rootDy_; }
    float RootDz() const { return rootDz_; }
    float RootAngle() const { return rootAngle_; }
    const Vector3& RootAxis() const { return rootAxis_; }

private:
    void Clear();

    std::uint32_t lengthMs_ = 1;
    std::vector<KeyframeTrack> tracks_;
    float rootDx_ = 0.0f;
    float rootDy_ = 0.0f;
    float rootDz_ = 0.0f;
    float rootAngle_ = 0.0f;
    Vector3 rootAxis_ = {0.0f, 0.0f, 1.0f};
};
