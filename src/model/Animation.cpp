#include "model/Animation.h"

#include <cmath>

#include "platform/ResourceManager.h"
#include "platform/Stream.h"

namespace {

constexpr std::uint32_t kPositionKeyBytes = 16;
constexpr std::uint32_t kRotationKeyBytes = 20;
// Name and parent name lengths, flags and both key counts.
constexpr std::uint32_t kTrackHeaderBytes = 2 + 2 + 4 + 4 + 4;

bool ReadTrack(Stream& stream, KeyframeTrack& track) {
    if (!stream.ReadString(track.name) || !stream.ReadString(track.parentName)) return false;
    std::uint32_t count = 0;
    if (!stream.ReadU32(track.flags) || !stream.ReadU32(count)) return false;
    if (count > stream.Remaining() / kPositionKeyBytes) return false;
    track.positionKeys.resize(count);
    for (PositionKey& key : track.positionKeys) {
        if (!stream.ReadU32(key.time) || !stream.ReadFloat(key.value.x) || !stream.ReadFloat(key.value.y) ||
            !stream.ReadFloat(key.value.z)) {
            return false;
        }
    }
    if (!stream.ReadU32(count) || count > stream.Remaining() / kRotationKeyBytes) return false;
    track.rotationKeys.resize(count);
    for (RotationKey& key : track.rotationKeys) {
        if (!stream.ReadU32(key.time) || !stream.ReadFloat(key.w) || !stream.ReadFloat(key.x) ||
            !stream.ReadFloat(key.y) || !stream.ReadFloat(key.z)) {
            return false;
        }
    }
    return true;
}

}  // namespace

Animation::Animation() = default;

Animation::~Animation() = default;

void Animation::Clear() {
    lengthMs_ = 1;
    tracks_.clear();
    rootDx_ = rootDy_ = rootDz_ = rootAngle_ = 0.0f;
    rootAxis_ = {0.0f, 0.0f, 1.0f};
}

bool Animation::Read(Stream& stream) {
    Clear();
    std::uint32_t trackCount = 0;
    const bool header = stream.ReadU32(lengthMs_) && stream.ReadFloat(rootDx_) && stream.ReadFloat(rootDy_) &&
                        stream.ReadFloat(rootDz_) && stream.ReadFloat(rootAngle_) &&
                        stream.ReadFloat(rootAxis_.x) && stream.ReadFloat(rootAxis_.y) &&
                        stream.ReadFloat(rootAxis_.z) && stream.ReadU32(trackCount);
    if (!header || trackCount > stream.Remaining() / kTrackHeaderBytes) {
        Clear();
        return false;
    }
    tracks_.resize(trackCount);
    for (KeyframeTrack& track : tracks_) {
        if (!ReadTrack(stream, track)) {
            Clear();
            return false;
        }
    }
    return true;
}

void Animation::ExtractRootMotion(int track, int mode, bool x, bool y, bool z, bool rotation) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    KeyframeTrack& t = tracks_[static_cast<std::size_t>(track)];
    const bool detrend = mode == 1;
    if (x || y || z) {
        float* outputs[3] = {x ? &rootDx_ : nullptr, y ? &rootDy_ : nullptr, z ? &rootDz_ : nullptr};
        auto& keys = t.positionKeys;
        if (keys.size() < 2) {
            for (float* out : outputs) {
                if (out != nullptr) *out = 0.0f;
            }
        } else {
            const PositionKey first = keys.front();
            const PositionKey last = keys.back();
            const float span = static_cast<float>(last.time - first.time);
            const float firstValue[3] = {first.value.x, first.value.y, first.value.z};
            const float lastValue[3] = {last.value.x, last.value.y, last.value.z};
            for (int axis = 0; axis < 3; ++axis) {
                if (outputs[axis] == nullptr) continue;
                const float moved = lastValue[axis] - firstValue[axis];
                *outputs[axis] = moved;
                for (PositionKey& key : keys) {
                    float* v = axis == 0 ? &key.value.x : axis == 1 ? &key.value.y : &key.value.z;
                    if (detrend) {
                        const float share = span > 0.0f ? static_cast<float>(key.time - first.time) / span : 0.0f;
                        *v -= share * moved;
                    } else {
                        *v = firstValue[axis];
                    }
                }
            }
        }
    }
    if (rotation) {
        auto& keys = t.rotationKeys;
        if (keys.size() < 2) {
            rootAngle_ = 0.0f;
            rootAxis_ = {0.0f, 0.0f, 1.0f};
            return;
        }
        const RotationKey& firstKey = keys.front();
        const RotationKey& lastKey = keys.back();
        const float span = static_cast<float>(lastKey.time - firstKey.time);
        Quaternion c(lastKey.w, -lastKey.x, -lastKey.y, -lastKey.z);
        // A damaged file's zero (or non-finite) key is no rotation: it counts
        // as none, so that normalising it cannot fill the keys with NaN.
        const float norm = c.NormSquared();
        if (norm > 0.0f && std::isfinite(norm)) {
            c.Normalize();
        } else {
            c = Quaternion::Identity();
        }
        Quaternion turn;
        turn.SetProduct(c, Quaternion(firstKey.w, firstKey.x, firstKey.y, firstKey.z));
        turn.ToAxisAngle(rootAxis_, rootAngle_);
        for (std::size_t i = 1; i < keys.size(); ++i) {
            RotationKey& key = keys[i];
            const float share = span > 0.0f ? static_cast<float>(key.time - firstKey.time) / span : 0.0f;
            Quaternion part;
            part.Slerp(Quaternion::Identity(), turn, share);
            Quaternion result;
            result.SetProduct(Quaternion(key.w, key.x, key.y, key.z), part);
            key.w = result.w;
            key.x = result.x;
            key.y = result.y;
            key.z = result.z;
        }
    }
}

void Animation::BindBoneIds(ResourceManager& resources) {
    for (KeyframeTrack& track : tracks_) {
        track.nameId = resources.NameId(track.name, true);
        track.parentId = track.parentName.empty() ? 0 : resources.NameId(track.parentName, true);
    }
}
