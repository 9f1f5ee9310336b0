#include "model/Animation.h"

#include <algorithm>

#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "platform/Stream.h"

namespace {

// The smallest track record: two empty names, flags and two key counts.
constexpr std::uint32_t kTrackRecordMinBytes = 2 + 2 + 4 + 4 + 4;

}  // namespace

Animation::Animation() = default;

Animation::~Animation() = default;

void Animation::Clear() {
    lengthMs_ = 1;
    tracks_.clear();
    rootTracks_.clear();
    boneTable_.clear();
    lowestBoneId_ = 0;
    rootDx_ = rootDy_ = rootDz_ = rootAngle_ = 0.0f;
    rootAxis_ = {0.0f, 0.0f, 1.0f};
}

bool Animation::Read(Stream& stream) {
    Clear();
    std::uint32_t length = 0;
    std::uint32_t trackCount = 0;
    float root[4] = {};
    Vector3 axis = {0.0f, 0.0f, 1.0f};
    const bool header = stream.ReadU32(length) && stream.ReadFloat(root[0]) && stream.ReadFloat(root[1]) &&
                        stream.ReadFloat(root[2]) && stream.ReadFloat(root[3]) && stream.ReadFloat(axis.x) &&
                        stream.ReadFloat(axis.y) && stream.ReadFloat(axis.z) && stream.ReadU32(trackCount);
    if (!header || trackCount > stream.Remaining() / kTrackRecordMinBytes) return false;
    // Tracks are made as their records are read, so what is allocated
    // follows the bytes the file really holds; the time tables of all
    // tracks together stay within kMaxTableSlots.
    std::vector<KeyframeTrack> tracks;
    tracks.reserve(std::min<std::uint32_t>(trackCount, 1024));
    std::size_t slots = 0;
    for (std::uint32_t i = 0; i < trackCount; ++i) {
        tracks.emplace_back();
        KeyframeTrack& track = tracks.back();
        if (!track.Read(stream)) return false;
        slots += track.positionTable.size() + track.rotationTable.size();
        if (slots > kMaxTableSlots) return false;
    }
    lengthMs_ = length != 0 ? length : 1;
    rootDx_ = root[0];
    rootDy_ = root[1];
    rootDz_ = root[2];
    rootAngle_ = root[3];
    rootAxis_ = axis;
    tracks_ = std::move(tracks);
    LinkTracks();
    return true;
}

void Animation::Write(Stream& stream, const AnimationFile& file) {
    stream.WriteU32(file.lengthMs);
    stream.WriteFloat(file.rootDx);
    stream.WriteFloat(file.rootDy);
    stream.WriteFloat(file.rootDz);
    stream.WriteFloat(file.rootAngle);
    stream.WriteFloat(file.rootAxis.x);
    stream.WriteFloat(file.rootAxis.y);
    stream.WriteFloat(file.rootAxis.z);
    stream.WriteU32(static_cast<std::uint32_t>(file.tracks.size()));
    for (const AnimationFileTrack& track : file.tracks) {
        KeyframeTrack::Write(stream, track.name, track.parentName, track.flags, track.positionKeys,
                             track.rotationKeys);
    }
}

void Animation::LinkTracks() {
    rootTracks_.clear();
    boneTable_.clear();
    lowestBoneId_ = 0;
    for (KeyframeTrack& track : tracks_) track.children.clear();
    std::stable_sort(tracks_.begin(), tracks_.end(),
                     [](const KeyframeTrack& a, const KeyframeTrack& b) { return a.nameId < b.nameId; });

    // In sorted order: a root, a child of the first live track of its
    // parent's id, or dropped. Links are kept as indices until the dropped
    // tracks are gone, then turned into pointers.
    const std::size_t n = tracks_.size();
    std::vector<bool> dropped(n, false);
    std::vector<std::vector<std::size_t>> childIndices(n);
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t parent = tracks_[i].parentId;
        if (parent == 0) {
            roots.push_back(i);
            continue;
        }
        // A track is never its own parent: that would put it among its own
        // children, a loop for every walk down the hierarchy.
        std::size_t j = 0;
        while (j < n && (j == i || dropped[j] || tracks_[j].nameId != parent)) ++j;
        if (j < n) {
            childIndices[j].push_back(i);
        } else {
            dropped[i] = true;
        }
    }
    std::vector<std::size_t> newIndex(n, 0);
    std::vector<KeyframeTrack> kept;
    std::vector<std::vector<std::size_t>> keptChildren;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (dropped[i]) continue;
        newIndex[i] = kept.size();
        kept.push_back(std::move(tracks_[i]));
        keptChildren.push_back(std::move(childIndices[i]));
    }
    tracks_ = std::move(kept);
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        for (std::size_t child : keptChildren[i]) tracks_[i].children.push_back(&tracks_[newIndex[child]]);
    }
    for (std::size_t root : roots) rootTracks_.push_back(&tracks_[newIndex[root]]);

    if (tracks_.empty()) return;
    // Sorted: the lowest id is the first's, the highest the last's.
    const std::uint32_t lowest = tracks_.front().nameId;
    const std::uint32_t highest = tracks_.back().nameId;
    lowestBoneId_ = static_cast<std::int32_t>(lowest);
    boneTable_.assign(static_cast<std::size_t>(highest - lowest) + 1, nullptr);
    for (KeyframeTrack& track : tracks_) boneTable_[track.nameId - lowest] = &track;
}

const KeyframeTrack* Animation::TrackForBone(std::uint32_t boneId) const {
    const std::int64_t at = static_cast<std::int64_t>(boneId) - lowestBoneId_;
    if (at < 0 || at >= static_cast<std::int64_t>(boneTable_.size())) return nullptr;
    return boneTable_[static_cast<std::size_t>(at)];
}

KeyframeTrack* Animation::TrackForBone(std::uint32_t boneId) {
    return const_cast<KeyframeTrack*>(static_cast<const Animation&>(*this).TrackForBone(boneId));
}

void Animation::BindBoneIds(const ResourceManager& resources) {
    for (KeyframeTrack& track : tracks_) track.BindBoneLevel(resources);
}

void Animation::ExtractRootMotion(const std::string* boneName, bool detrend, bool x, bool y, bool z,
                                  bool rotation) {
    KeyframeTrack* track = nullptr;
    if (boneName != nullptr) {
        if (gEnvironment == nullptr) return;
        const std::uint32_t id = gEnvironment->Resources().NameId(*boneName, false);
        if (id == 0) return;
        track = TrackForBone(id);
        if (track == nullptr || track->parentId != 0) return;
    } else {
        if (rootTracks_.empty()) return;
        track = rootTracks_.front();
    }
    track->RemoveDrift(detrend, x ? &rootDx_ : nullptr, y ? &rootDy_ : nullptr, z ? &rootDz_ : nullptr,
                       rotation ? &rootAngle_ : nullptr, rootAxis_);
}
