// Skeletal pose evaluation: the two play lists sampled bone by bone from the
// skeleton animation's roots down, blended by the entries' weights and
// composed with the parents' transforms into the model's bone cache.
#include <algorithm>
#include <iterator>

#include "model/AnimatedModel.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "model/AnimationPlayList.h"
#include "model/KeyframeTrack.h"

namespace {

// Null means the entry cannot supply this bone, because it has no clip, no animation or no track
// for the id; both samplers then pass on to the next entry.
const KeyframeTrack* TrackOf(const PlayingAnimation& entry, std::uint32_t boneId) {
    if (entry.clip == nullptr || entry.clip->animation == nullptr) return nullptr;
    return entry.clip->animation->TrackForBone(boneId);
}

// Moves the first sample toward the second in place: f = 0 keeps the first and f = 1 gives the
// second.
void BlendSample(Quaternion& rotation, Vector3& position, const Quaternion& r2, const Vector3& p2, float f) {
    rotation.Slerp(rotation, r2, f);
    position = position + (p2 - position) * f;
}

}  // namespace

// Samples from the cursor to the end of the list by recursion, handing the position on through the
// shared cursor and putting it back after each inner call. The result is the weight found; 0 means
// rotation and position were left untouched, so the caller's defaults stand.
float AnimationPlayList::SamplePrimary(std::uint32_t boneId, Quaternion& rotation, Vector3& position,
                                       bool allowRootTracks) {
    if (cursor == entries_.end()) return 0.0f;
    const Position here = cursor;
    const Position next = std::next(here);
    const bool last = next == entries_.end();
    const PlayingAnimation& entry = *here;
    const float w = entry.currentWeight;
    const KeyframeTrack* track = TrackOf(entry, boneId);
    // Requiring a weight above 0 also keeps the division by w + w2 below away from zero. A track
    // without a parent counts only when the caller allows root tracks.
    const bool usable = w > 0.0f && track != nullptr && (allowRootTracks || track->parentId != 0);
    if (!usable) {
        if (last) return 0.0f;
        cursor = next;
        const float result = SamplePrimary(boneId, rotation, position, allowRootTracks);
        cursor = here;
        return result;
    }
    track->SampleRotation(entry.localTime, rotation);
    track->SamplePosition(entry.localTime, position);
    if (last) return w;
    Quaternion r2 = Quaternion::Identity();
    Vector3 p2{0.0f, 0.0f, 0.0f};
    cursor = next;
    const float w2 = SamplePrimary(boneId, r2, p2, allowRootTracks);
    cursor = here;
    if (w2 == 0.0f) return w;
    // The first entry is the base that later entries are laid over with
    // their summed weight (at most fully); later ones average by weight.
    const bool first = here == entries_.begin();
    // With weights 1, 0.5 and 0.25 the last two average at f = 0.25 / 0.75 = 1/3 and report 0.75;
    // the first entry is then blended 0.75 of the way toward that result and reports its own 1.
    const float f = first ? std::min(w2, 1.0f) : w2 / (w + w2);
    BlendSample(rotation, position, r2, p2, f);
    return first ? w : w + w2;
}

// Here an earlier entry covers the later ones by its own weight, unlike the averaging in
// SamplePrimary. The cursor is handed on and restored in the same way.
float AnimationPlayList::SampleSecondary(std::uint32_t boneId, Quaternion& rotation,
                                         Vector3& position) {
    if (cursor == entries_.end()) return 0.0f;
    const Position here = cursor;
    const Position next = std::next(here);
    const bool last = next == entries_.end();
    const PlayingAnimation& entry = *here;
    const KeyframeTrack* track = TrackOf(entry, boneId);
    // Root tracks never come from layered animations.
    if (track == nullptr || track->parentId == 0) {
        if (last) return 0.0f;
        cursor = next;
        const float result = SampleSecondary(boneId, rotation, position);
        cursor = here;
        return result;
    }
    track->SampleRotation(entry.localTime, rotation);
    track->SamplePosition(entry.localTime, position);
    const float w = entry.currentWeight;
    // At full weight nothing behind this entry could show through, so the rest of the list is not
    // sampled.
    if (w >= 1.0f) return 1.0f;
    // A last entry of weight 0 has already written its sample but reports 0, so callers must go by
    // the returned weight and not by the outputs.
    if (last) return w;
    Quaternion r2 = Quaternion::Identity();
    Vector3 p2{0.0f, 0.0f, 0.0f};
    cursor = next;
    const float w2 = SampleSecondary(boneId, r2, p2);
    cursor = here;
    if (w2 == 0.0f) return w;
    // Goes from the later entries' result toward this one: a weight of 0.75 over 0.5 gives three
    // quarters of this sample and reports 0.75, the larger of the two.
    rotation.Slerp(r2, rotation, w);
    position = p2 + (position - p2) * w;
    return std::max(w, w2);
}

void KeyframeTrack::EvaluateBone(AnimationPlayList& primary, AnimationPlayList& secondary,
                                 const KeyframeTrack* parent, std::int32_t levelLimit) {
    evaluated = true;
    // What a bone gets when no entry supplies it: no turn, and its own first
    // position key (the rest offset from its parent).
    Quaternion rotation = Quaternion::Identity();
    Vector3 position = positionKeys.empty() ? Vector3{0.0f, 0.0f, 0.0f} : positionKeys.front().value;

    Quaternion rS = Quaternion::Identity();
    Vector3 pS{0.0f, 0.0f, 0.0f};
    float wS = 0.0f;
    if (!secondary.Empty()) {
        // Sampling starts wherever the cursor stands, so it is set to the first entry for every
        // bone.
        secondary.cursor = secondary.Items().begin();
        wS = secondary.SampleSecondary(nameId, rS, pS);
    }
    // The secondary list is sampled first so that a full weight there can skip the primary list
    // altogether.
    if (wS >= 1.0f) {
        rotation = rS;
        position = pS;
    } else {
        if (!primary.Empty()) {
            primary.cursor = primary.Items().begin();
            // The returned weight is not used: a lone primary entry at weight 0.3 still sets the
            // bone fully instead of fading toward the rest offset. Root tracks are allowed only
            // for a bone evaluated without a parent.
            primary.SamplePrimary(nameId, rotation, position, parent == nullptr);
        }
        if (wS != 0.0f) BlendSample(rotation, position, rS, pS, wS);
    }
    AffineMatrix local;
    local.SetRotationTranslation(rotation, position);
    if (parent == nullptr) {
        poseTransform = local;
    } else {
        poseTransform.SetProduct(local, parent->poseTransform);
    }
    // Done before the children read this transform, so that rounding errors do not build up along
    // the chain of bones.
    poseTransform.Orthonormalize();
    for (KeyframeTrack* child : children) {
        // A child above the limit is not entered, which drops its whole subtree too, whatever
        // levels its descendants have.
        if (static_cast<std::int32_t>(child->boneLevel) <= levelLimit) {
            child->EvaluateBone(primary, secondary, this, levelLimit);
        }
    }
}

void Animation::EvaluatePose(AnimationPlayList& primary, AnimationPlayList& secondary,
                             AnimatedModel& model) {
    // The flags outlast a call, so they are cleared first; otherwise a bone skipped this time
    // would enter the cache with an old transform.
    for (KeyframeTrack& track : tracks_) track.evaluated = false;
    // The samplers only read currentWeight, so both lists are brought up to date once before the
    // first bone is evaluated.
    primary.UpdateWeights();
    secondary.UpdateWeights();
    for (KeyframeTrack* root : rootTracks_) {
        if (static_cast<std::int32_t>(root->boneLevel) <= model.boneLevelLimit) {
            root->EvaluateBone(primary, secondary, nullptr, model.boneLevelLimit);
        }
    }
    // The cache is rebuilt in track order and holds only the bones reached this time; a bone
    // beyond the level limit has no entry.
    model.boneCache.clear();
    for (const KeyframeTrack& track : tracks_) {
        if (track.evaluated) {
            model.boneCache.push_back({static_cast<std::int32_t>(track.nameId), track.poseTransform});
        }
    }
}
