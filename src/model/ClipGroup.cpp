/*
 * Loads sets of related clips and plays each set as one weighted blend. Clip 0 is the base at the
 * front of the primary list, and the other members are blended in behind it with weights worked
 * out from a turn angle, an aim direction, or speed and slope. Each list version of Play starts
 * the group, gives up if clip 0 has no animation, then sets the member weights. Calling it again
 * while the group runs moves those weights and returns false. The versions taking a model run the
 * same code on the model's two lists.
 */
#include "model/ClipGroup.h"

#include <algorithm>
#include <cmath>

#include "model/AnimatedModel.h"
#include "model/Animation.h"
#include "model/AnimationPlayList.h"

namespace {

// Clip 0 alone on the primary list unless its animation already plays
// first; a new start fades the secondary list out with the same fade.
bool StartGroup(const AnimationClip& first, ClipGroupLists lists, std::uint32_t fadeMs) {
    if (first.animation == nullptr) return false;
    if (!lists.primary.Empty()) {
        const AnimationClip* playing = lists.primary.Items().front().clip;
        // Returns before Play, which would restart a clip that does not loop on each call.
        if (playing != nullptr && playing->animation == first.animation) return false;
    }
    // Play updates the list first, which can drop a faded front entry and bring this animation to
    // the front, so it may still answer false here.
    if (!lists.primary.Play(first, fadeMs)) return false;
    lists.secondary.FadeOutAll(fadeMs, false);
    return true;
}

// A member's weight; members without an animation of their own are left
// out.
void BlendMember(ClipGroupLists lists, const AnimationClip& first, const AnimationClip& member, float weight,
                 std::uint32_t fadeMs) {
    // The play list matches entries by animation, so a member sharing clip 0's animation would
    // retarget the base entry and pull down its full weight.
    if (member.animation == nullptr || member.animation == first.animation) return;
    lists.primary.Blend(member, weight, fadeMs);
}

// The model's lists; a group started anew leaves the pose to recompute.
template <typename Group, typename... Args>
bool PlayOnModel(const Group& group, AnimatedModel& model, Args... args) {
    const bool started = group.Play(ClipGroupLists{model.primaryAnimations, model.secondaryAnimations}, args...);
    if (started) model.lastPoseTime = 0;
    return started;
}

ClipRequest Flags(bool loop, bool rootX, bool rootZ, bool rootRotation) {
    ClipRequest r;
    r.loop = loop;
    r.rootX = rootX;
    r.rootZ = rootZ;
    r.rootRotation = rootRotation;
    return r;
}

// The arguments are loop, rootX, rootZ and rootRotation. Turns play once and ask for root
// rotation, aims loop without root motion, and gaits loop and ask for root X and Z.
const ClipRequest kTurnFlags = Flags(false, false, false, true);
const ClipRequest kAimFlags = Flags(true, false, false, false);
const ClipRequest kGaitFlags = Flags(true, true, true, false);

bool LoadOne(AnimationClip& clip, const std::string& name, bool missingGivesNull, ClipRequest flags,
             ClipSource& source) {
    // flags is a copy, so the shared constants above keep their empty names.
    flags.name = name;
    flags.missingGivesNull = missingGivesNull;
    return source.Load(clip, flags);
}

}  // namespace

bool LoadClipCandidates(AnimationClip& clip, ClipBases bases, const char* suffix, bool strict, ClipRequest flags,
                        ClipSource& source) {
    std::size_t last = bases.size();
    for (std::size_t i = 0; i < bases.size(); ++i) {
        if (!bases[i].empty()) last = i;
    }
    for (std::size_t i = 0; i < bases.size(); ++i) {
        if (bases[i].empty()) continue;
        if (LoadOne(clip, bases[i] + suffix, strict || i != last, flags, source)) return true;
    }
    return false;
}

// ---- turn ----

TurnClipGroup::~TurnClipGroup() = default;

bool TurnClipGroup::Load(const std::string& base, bool strict, ClipSource& source) {
    bool found = false;
    for (int i = 0; i < kClipCount; ++i) {
        const bool loaded = LoadOne(clips[i], base + kSuffixes[i], strict, kTurnFlags, source);
        // Clip 0 alone decides the result, because a group cannot play without it. Other members
        // without an animation are skipped when blending.
        if (i == 0) found = loaded && clips[0].animation != nullptr;
    }
    return found;
}

bool TurnClipGroup::Play(ClipGroupLists lists, float angle, bool instant) const {
    const std::uint32_t fade = instant ? 0 : kFadeMs;
    const bool started = StartGroup(clips[0], lists, fade);
    // StartGroup also answers false when the group is already playing, so a missing clip 0 has to
    // be told apart here.
    if (clips[0].animation == nullptr) return false;
    // Half turns become -1 to 1, with clip 1 full at -1, clip 0 alone at -0.5, clip 2 full at 0.5
    // and clip 3 full at 1. An angle of 3/4 pi gives x = 0.75, so w2 and w3 are 0.5 each; an angle
    // of 0 gives w2 = 0.5 over clip 0.
    const float x = std::clamp(angle / kPi, -1.0f, 1.0f);
    float w1 = 0.0f, w2 = 0.0f, w3 = 0.0f;
    if (x < -0.5f) {
        w1 = -2.0f * x - 1.0f;
    } else if (x <= 0.5f) {
        w2 = x + 0.5f;
    } else {
        w2 = 2.0f * (1.0f - x);
        w3 = 1.0f - w2;
    }
    // Zero weights are passed on too: a member still playing from an earlier angle has to be told
    // to ramp down to 0.
    BlendMember(lists, clips[0], clips[1], w1, fade);
    BlendMember(lists, clips[0], clips[2], w2, fade);
    BlendMember(lists, clips[0], clips[3], w3, fade);
    return started;
}

// ---- aim ----

AimClipGroup::~AimClipGroup() = default;

bool AimClipGroup::Load(ClipBases bases, bool strict, float height, float left, float right, float up, float down,
                        ClipSource& source) {
    bool found = false;
    for (int i = 0; i < kClipCount; ++i) {
        const bool loaded = LoadVariant(i, bases, kSuffixes[i], strict, source);
        if (i == 0) found = loaded;
    }
    aimHeight = height;
    leftLimit = left;
    rightLimit = right;
    upLimit = up;
    downLimit = down;
    return found;
}

bool AimClipGroup::LoadVariant(int index, ClipBases bases, const char* suffix, bool strict, ClipSource& source) {
    return LoadClipCandidates(clips[index], bases, suffix, strict, kAimFlags, source);
}

bool AimClipGroup::Play(ClipGroupLists lists, const Vector3& position, float heading, const Vector3& target,
                        float pitch, std::uint32_t fadeMs) const {
    const bool started = StartGroup(clips[0], lists, fadeMs);
    if (clips[0].animation == nullptr) return false;
    // Runs on every call, not only on a new start, so the aim follows a moving target. The eye is
    // aimHeight above position.
    BlendToward(lists, position + Vector3(0.0f, 0.0f, aimHeight), heading, target, pitch, fadeMs);
    return started;
}

void AimClipGroup::DirectionalWeights(const Vector3& eye, float heading, const Vector3& target, float pitch,
                                      float out[kClipCount - 1]) const {
    const Vector3 d = target - eye;

    // Horizontal share q: positive to the left, +-0.5 at the limits.
    float toTarget = d.x == 0.0f && d.y == 0.0f ? 0.0f : std::atan2(d.y, d.x);
    if (toTarget < 0.0f) toTarget += kTwoPi;
    // Written as a negated test so that a NaN direction also falls back to 0.
    if (!(toTarget >= 0.0f && toTarget <= kTwoPi)) toTarget = 0.0f;
    float m = toTarget - heading;
    // One correction is enough for a heading within 0 to 2 pi. A target at 0.1 with heading 6.2
    // gives -6.1, which becomes about 0.18, a small turn to the left.
    if (m < -kPi) m += kTwoPi;
    if (m > kPi) m -= kTwoPi;
    float q;
    if (m >= 0.0f) {
        // With leftLimit 1.0, m = 0.25 gives q = 0.125. A limit of 0 causes no division, since the
        // comparison already catches it.
        q = m >= leftLimit ? 0.5f : m / (2.0f * leftLimit);
    } else {
        q = m <= -rightLimit ? -0.5f : m / (2.0f * rightLimit);
    }

    // Vertical share v: the angle out of the (pitched) horizontal, positive
    // up.
    Vector3 level(d.x, d.y, 0.0f);
    if (pitch != 0.0f) level.Pitch(pitch);
    // AngleTo supplies the size of the vertical share and the sign of d.z its direction. With
    // upLimit 1.0, an angle of 0.5 upward gives v = 0.25.
    const float o = level.AngleTo(d);
    float v;
    if (d.z >= 0.0f) {
        v = o >= upLimit ? 0.5f : o / (2.0f * upLimit);
    } else {
        v = o >= downLimit ? -0.5f : o / (-2.0f * downLimit);
    }

    // The names fix the order of clips 1 to 6, which BlendToward relies on when it pairs weights[i
    // - 1] with clips[i].
    float& rightUp = out[0];
    float& leftUp = out[1];
    float& leftDown = out[2];
    float& rightDown = out[3];
    float& right = out[4];
    float& left = out[5];
    rightUp = leftUp = leftDown = rightDown = right = left = 0.0f;
    // In every branch the weights add up to twice the larger of |q| and |v|, so clip 0 fades from
    // view as either limit is reached. With q = 0.5 and v = 0.25, leftUp and left get 0.5 each.
    if (std::fabs(q) >= std::fabs(v)) {
        if (q > 0.0f) {
            if (v >= 0.0f) {
                leftUp = 2.0f * v;
                left = 2.0f * (q - v);
            } else {
                leftDown = -2.0f * v;
                left = 2.0f * (q + v);
            }
        } else if (v >= 0.0f) {
            rightUp = 2.0f * v;
            right = -2.0f * (v + q);
        } else {
            rightDown = -2.0f * v;
            right = 2.0f * (v - q);
        }
    } else if (v >= 0.0f) {
        // There is no clip for straight up or down; the two corners share it. With q = 0.125 and v
        // = 0.25, rightUp gets 0.125 and leftUp 0.375, and q = 0 splits them evenly.
        rightUp = v - q;
        leftUp = v + q;
    } else {
        leftDown = q - v;
        rightDown = -q - v;
    }
}

void AimClipGroup::BlendToward(ClipGroupLists lists, const Vector3& eye, float heading, const Vector3& target,
                               float pitch, std::uint32_t fadeMs) const {
    float weights[kClipCount - 1];
    DirectionalWeights(eye, heading, target, pitch, weights);
    for (int i = 1; i < kClipCount; ++i) BlendMember(lists, clips[0], clips[i], weights[i - 1], fadeMs);
}

// ---- gait ----

GaitClipGroup::~GaitClipGroup() = default;

bool GaitClipGroup::LoadSlopes(ClipBases bases, bool strict, ClipSource& source) {
    singleSlope = false;
    bool found = false;
    for (int i = 0; i < kClipCount; ++i) {
        const bool loaded = LoadVariant(i, bases, kSlopeSuffixes[i], strict, source);
        if (i == 0) found = loaded;
    }
    return found;
}

bool GaitClipGroup::LoadVariant(int index, ClipBases bases, const char* suffix, bool strict, ClipSource& source) {
    return LoadClipCandidates(clips[index], bases, suffix, strict, kGaitFlags, source);
}

bool GaitClipGroup::LoadLongShort(const std::string& base, bool strict, ClipSource& source) {
    // Makes Blend use only clips 0 and 1. Each loader sets this flag, so a group can be reloaded
    // in the other form.
    singleSlope = true;
    bool found = false;
    for (int i = 0; i < kClipCount; ++i) {
        const bool loaded = LoadOne(clips[i], base + kLongShortSuffixes[i], strict, kGaitFlags, source);
        if (i == 0) found = loaded && clips[0].animation != nullptr;
    }
    return found;
}

float GaitClipGroup::StrideFraction(float speedFraction) const {
    const float fraction = std::clamp(speedFraction, 0.01f, 1.0f);
    const float longStride = clips[0].animation != nullptr ? clips[0].animation->RootDx() : 0.0f;
    const float shortStride = clips[1].animation != nullptr ? clips[1].animation->RootDx() : 0.0f;
    // Without a usable long stride, or with a short one that is not shorter, no mix can be solved
    // for, and 1 selects the long clips alone.
    if (longStride == 0.0f) return 1.0f;
    const float r = shortStride / longStride;
    if (!std::isfinite(r) || !(r < 1.0f)) return 1.0f;
    // Solves for the mix whose average stride matches the speed. With a short stride half the long
    // one, r = 0.5, and a speed fraction of 0.75 gives f = 0.5. Speeds below r give 0, the short
    // clips alone.
    const float f = (fraction - r) / (1.0f - r);
    return f > 0.0f ? f : 0.0f;
}

void GaitClipGroup::Blend(ClipGroupLists lists, float f, float s, bool instant) const {
    const std::uint32_t fade = instant ? 0 : kFadeMs;
    float w[kClipCount] = {};
    // f is the share of long strides and s the slope, expected within -1 to 1. With f = 0.75 and s
    // = 0.4, w[1] is 0.15, w[2] 0.3 and w[3] 0.1; the remaining 0.45 is left to clip 0.
    w[1] = (1.0f - f) * (1.0f - std::fabs(s));
    if (s > 0.0f) {
        w[2] = s * f;
        w[3] = s * (1.0f - f);
    } else if (s < 0.0f) {
        w[4] = -s * f;
        // Both factors are negative or zero here, so the weight comes out positive: |s| times (1 -
        // f).
        w[5] = s * (f - 1.0f);
    }
    if (singleSlope) {
        // The three short-stride weights add up to 1 - f whatever the slope, so the slope drops
        // out.
        BlendMember(lists, clips[0], clips[1], w[1] + w[3] + w[5], fade);
        return;
    }
    for (int i = 1; i < kClipCount; ++i) BlendMember(lists, clips[0], clips[i], w[i], fade);
}

bool GaitClipGroup::Play(ClipGroupLists lists, float speedFraction, float slope, bool instant) const {
    const bool started = StartGroup(clips[0], lists, instant ? 0 : kFadeMs);
    if (clips[0].animation == nullptr) return false;
    // The speed becomes a stride mix first; the slope goes through unchanged.
    Blend(lists, StrideFraction(speedFraction), slope, instant);
    return started;
}

// ---- on an animated model ----

bool TurnClipGroup::Play(AnimatedModel& model, float angle, bool instant) const {
    // The lists that PlayOnModel passes select the list version of Play, so this does not call
    // itself.
    return PlayOnModel(*this, model, angle, instant);
}

bool AimClipGroup::Play(AnimatedModel& model, const Vector3& position, float heading, const Vector3& target,
                        float pitch, std::uint32_t fadeMs) const {
    return PlayOnModel(*this, model, position, heading, target, pitch, fadeMs);
}

bool GaitClipGroup::Play(AnimatedModel& model, float speedFraction, float slope, bool instant) const {
    return PlayOnModel(*this, model, speedFraction, slope, instant);
}
