/*
 * Moves a figure by modes whose progress is read from the playing clip, and leans it for display.
 * Each Start method stores the start, end and rates in the shared motion record, and the matching
 * Advance method turns the clip's elapsed time into a position or heading, ending in idle. The
 * modes reuse the same fields, so starting one overwrites what another left there. UpdatePose puts
 * the lean into the object itself and CommitPendingPose takes it out again, so a mode has to
 * advance while no pose is pending, or the commit would undo its movement.
 */
#include "model/AnimatedFigure.h"

#include <algorithm>
#include <cmath>

#include "gfx/AffineMatrix.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "model/ClipGroup.h"
#include "platform/Environment.h"

// One ground serves all figures: the latest LoadModel decides which, and without one the height is
// 0 everywhere.
FigureGround* gFigureTerrain = nullptr;

namespace {

std::int32_t Now() { return gEnvironment != nullptr ? static_cast<std::int32_t>(gEnvironment->GameTime()) : 0; }

float Ground(float x, float y) { return gFigureTerrain != nullptr ? gFigureTerrain->GroundHeight(x, y) : 0.0f; }

// A clip's length in ms, at least 1.
float ClipLength(const AnimationClip& clip) {
    // The lower bound of 1 matters because the Start methods divide by this length.
    return clip.animation != nullptr ? static_cast<float>(std::max<std::uint32_t>(clip.animation->LengthMs(), 1)) : 1.0f;
}

}  // namespace

AnimatedFigure::AnimatedFigure() {
    const std::int32_t now = Now();
    // Equal sample times fail the test in StepReplica, so nothing is extrapolated until two
    // distinct samples have been stored.
    latestSampleTime = previousSampleTime = now;
    latestSample = previousSample = position;
}

AnimatedFigure::AnimatedFigure(FigureGround* ground, const std::string& modelFile, const std::string& meshName) {
    LoadModel(ground, modelFile, meshName);
}

void AnimatedFigure::LoadModel(FigureGround* ground, const std::string& modelFile, const std::string& meshName) {
    gFigureTerrain = ground;
    model.Load(modelFile, meshName);
}

// ---- the motion record ----

void AnimatedFigure::WriteMotion(Stream& stream) const { motion.Write(stream); }

bool AnimatedFigure::ReadMotion(Stream& stream) {
    if (!motion.Read(stream)) return false;
    latestSampleTime = previousSampleTime = Now();
    latestSample = previousSample = position;
    return true;
}

// ---- display tilt ----

float AnimatedFigure::CurrentTilt(float* lift) const {
    const std::int32_t now = Now();
    const FigureMotion& m = motion;
    // The targets hold before any blend, after its end and for a blend of zero length, which also
    // keeps the division below from a zero span.
    float tilt = m.tiltTo, up = m.liftTo;
    if (now < m.tiltEndTime && m.tiltEndTime != m.tiltStartTime) {
        if (now < m.tiltStartTime) {
            tilt = m.tiltFrom;
            up = m.liftFrom;
        } else {
            // A blend from 0 to 0.4 between 1000 and 1400 ms stands at t = 0.25 and a tilt of 0.1
            // when the time is 1100.
            const float t = std::clamp(static_cast<float>(now - m.tiltStartTime) /
                                           static_cast<float>(m.tiltEndTime - m.tiltStartTime),
                                       0.0f, 1.0f);
            tilt = m.tiltFrom + (m.tiltTo - m.tiltFrom) * t;
            up = m.liftFrom + (m.liftTo - m.liftFrom) * t;
        }
    }
    if (lift != nullptr) *lift = up;
    return tilt;
}

void AnimatedFigure::BlendToUpright(std::uint32_t ms) {
    // The tilt shown now is read before the times and targets are replaced, so a blend interrupted
    // halfway continues from where it is without a jump.
    motion.tiltFrom = CurrentTilt(&motion.liftFrom);
    motion.tiltStartTime = Now();
    motion.tiltEndTime = motion.tiltStartTime + static_cast<std::int32_t>(ms);
    // Exactly 0 also stops the following of the ground, since UpdatePose recomputes only a target
    // other than 0.
    motion.tiltTo = 0.0f;
    motion.liftTo = 0.0f;
}

void AnimatedFigure::BlendToGroundSlope(std::uint32_t ms, float bodyLength) {
    motion.tiltFrom = CurrentTilt(&motion.liftFrom);
    motion.tiltStartTime = Now();
    motion.tiltEndTime = motion.tiltStartTime + static_cast<std::int32_t>(ms);
    // Kept in the record because UpdatePose samples the ground again at this distance on later
    // frames.
    motion.bodyLength = bodyLength;
    ComputeGroundTilt();
}

void AnimatedFigure::ComputeGroundTilt() {
    if (motion.offGround) {
        motion.tiltTo = 0.0f;
        motion.liftTo = 0.0f;
    } else {
        const float h = Heading(true);
        const float length = motion.bodyLength;
        const float ax = length * std::cos(h), ay = length * std::sin(h);
        const float front = Ground(position.x + ax, position.y + ay);
        const float back = Ground(position.x - ax, position.y - ay);
        const float centre = Ground(position.x, position.y);
        // With a length of 1 and the ground behind 0.5 higher than in front, this is atan2(0.5,
        // 2), about 0.245 radians forward.
        motion.tiltTo = std::atan2(back - front, 2.0f * length);
        // The ends are compared with the middle: in a hollow with both ends 0.2 higher the body
        // rises by 0.17, on a hump with both 0.2 lower it sinks by 0.08.
        const float d = (front + back) * 0.5f - centre;
        motion.liftTo = d >= 0.0f ? d * 0.85f : d * 0.4f;
    }
    if (motion.tiltTo == 0.0f) motion.tiltTo = -1e-5f;
}

// ---- display pose ----

void AnimatedFigure::UpdatePose() {
    // A pose still applied is put back first, so the saved base pose is
    // never a tilted one.
    CommitPendingPose();
    // The figure may have moved since the blend began, so the targets are taken anew at its
    // present place while the blend's times run on.
    if (motion.tiltTo != 0.0f) ComputeGroundTilt();
    float lift = 0.0f;
    const float tilt = CurrentTilt(&lift);
    // The lift is applied only together with a tilt; at a tilt of exactly 0 nothing is saved and
    // no pose becomes pending.
    if (tilt != 0.0f) {
        motion.savedOrientation = orientation;
        const Quaternion lean(std::cos(tilt * 0.5f), 0.0f, -std::sin(tilt * 0.5f), 0.0f);
        orientation = lean * motion.savedOrientation;
        UpdateBounds();
        motion.savedPosition = position;
        position.z += lift;
        UpdateBounds();
        motion.poseSaved = true;
    }
    model.hasLocalTransform = false;
    AffineMatrix placement;
    placement.SetRotationTranslation(orientation, position);
    model.ApplyTransform(placement);
}

void AnimatedFigure::CommitPendingPose() {
    // Without this test a second call would put an old position back over any movement made since
    // the first.
    if (!motion.poseSaved) return;
    orientation = motion.savedOrientation;
    UpdateBounds();
    position = motion.savedPosition;
    UpdateBounds();
    motion.poseSaved = false;
}

bool AnimatedFigure::LocateModelPointWithDirection(const std::string& name, AnimatedModel* figureModel,
                                                   ModelNode* tree, Vector3& point, Vector3& direction,
                                                   bool identityWhenMissing) {
    const bool found =
        WorldObject::LocateModelPointWithDirection(name, figureModel, tree, point, direction, identityWhenMissing);
    // Comes after the lookup, so that a displayed pose still counts while the point is being found
    // and the object is back in its base pose on return.
    CommitPendingPose();
    return found;
}

bool AnimatedFigure::LocateModelPoint(const std::string& name, AnimatedModel* figureModel, ModelNode* tree,
                                      Vector3& point, bool identityWhenMissing) {
    const bool found = WorldObject::LocateModelPoint(name, figureModel, tree, point, identityWhenMissing);
    CommitPendingPose();
    return found;
}

float AnimatedFigure::MoveSpeedFactor(const Vector3&) { return 1.0f; }

// ---- replay ----

void AnimatedFigure::StepReplica(std::uint32_t ms) {
    if (ms == 0) return;
    // Taken before the mode advances: when the samples cannot be used, the figure goes back to
    // this place, and only the mode's heading, clip and record have moved on.
    Vector3 p = position;
    std::uint32_t left = ms;
    switch (motion.mode) {
        case FigureMotion::kMoveTo: {
            bool stepped = false, arrivalStarted = false;
            AdvanceMoveTo(left, &stepped, &arrivalStarted);
            break;
        }
        case FigureMotion::kTurn:
            AdvanceTurn(left);
            return;
        case FigureMotion::kRootMotionClip:
            AdvanceRootMotionClip(left);
            break;
        case FigureMotion::kTransition:
            AdvanceTransition(left);
            return;
        default:
            break;
    }
    const std::int32_t now = Now();
    const std::int32_t sampleGap = latestSampleTime - previousSampleTime;
    // The strict order of the times keeps the gap above 0 for the division, and a previous time of
    // 0 counts as no sample.
    if (now > latestSampleTime && latestSampleTime > previousSampleTime && previousSampleTime != 0 &&
        latestSample != previousSample && sampleGap < kReplicaSampleLimitMs &&
        now - latestSampleTime < kReplicaSampleLimitMs) {
        // Samples at 1000 and 1200 ms that lie 0.4 apart put the figure 0.2 beyond the latest one
        // at 1300 ms.
        const Vector3 delta = (latestSample - previousSample) * (static_cast<float>(now - latestSampleTime) /
                                                                 static_cast<float>(sampleGap));
        if (delta.Length() <= kReplicaDistanceLimit) p = latestSample + delta;
    }
    position = p;
    UpdateBounds();
}

// ---- motion modes ----

void AnimatedFigure::SetHeading(float heading) {
    // Replaces the whole orientation, so no lean survives it.
    orientation = Quaternion(std::cos(heading * 0.5f), 0.0f, 0.0f, -std::sin(heading * 0.5f));
}

void AnimatedFigure::PlayClipAlone(const AnimationClip& clip, bool instant) {
    const std::uint32_t fade = instant ? 0 : kClipFadeMs;
    // When Play starts nothing, the secondary list goes on undisturbed.
    if (!model.primaryAnimations.Play(clip, fade)) return;
    model.lastPoseTime = 0;
    model.secondaryAnimations.FadeOutAll(fade, false);
}

bool AnimatedFigure::CurrentClip(std::int32_t& elapsed) {
    elapsed = 0;
    return model.CurrentAnimationDone(&elapsed, nullptr, nullptr);
}

bool AnimatedFigure::StartTurn(float angle, const TurnClipGroup& group, bool instant) {
    motion.mode = FigureMotion::kTurn;
    motion.startHeading = Heading(true);
    motion.turnAngle = angle;
    // Radians per ms: 1.5 radians over a clip of 750 ms give 0.002.
    motion.turnRate = angle / ClipLength(group.clips[0]);
    return group.Play(model, angle, instant);
}

bool AnimatedFigure::AdvanceTurn(std::uint32_t& ms) {
    std::int32_t t = 0;
    const bool done = CurrentClip(t);
    if (done) {
        // The end is set from the full angle instead of the rate, so it is exact however far the
        // clip overran. From here t is the overrun, which goes to the caller.
        SetHeading(motion.startHeading + motion.turnAngle);
        ms = static_cast<std::uint32_t>(std::max(t, 0));
        motion.mode = FigureMotion::kIdle;
    } else {
        // Progress comes from the clip's own time; the ms passed in is never read, only
        // overwritten.
        SetHeading(motion.startHeading + static_cast<float>(t) * motion.turnRate);
        ms = 0;
    }
    return done;
}

void AnimatedFigure::StartTransition(const AnimationClip& clip, const Vector3& end, float angle, float scale,
                                     bool instant) {
    motion.mode = FigureMotion::kTransition;
    motion.startHeading = Heading(true);
    motion.turnAngle = angle;
    // A scale that is not positive turns over one play.
    const float plays = scale > 0.0f ? scale : 1.0f;
    // With scale 0.5 and a clip of 1000 ms the turn is complete after 500 ms, and the clamp in
    // AdvanceTransition holds it there while the movement goes on.
    motion.turnRate = angle / (ClipLength(clip) * plays);
    motion.segmentStart = position;
    motion.segmentEnd = end;
    motion.progressRate = 1.0f / ClipLength(clip);
    PlayClipAlone(clip, instant);
}

void AnimatedFigure::PlaceAlongSegment(bool done, std::int32_t elapsed) {
    if (done) {
        // Once done, elapsed is the overrun and no longer a measure of progress, so it must not
        // reach the fraction below.
        position = motion.segmentEnd;
    } else {
        const float f = std::clamp(static_cast<float>(elapsed) * motion.progressRate, 0.0f, 1.0f);
        position = motion.segmentStart + (motion.segmentEnd - motion.segmentStart) * f;
    }
    UpdateBounds();
}

bool AnimatedFigure::AdvanceTransition(std::uint32_t& ms) {
    std::int32_t t = 0;
    const bool done = CurrentClip(t);
    PlaceAlongSegment(done, t);
    if (motion.turnAngle != 0.0f) {
        float turned = motion.turnAngle;
        if (!done) {
            const float limit = std::fabs(motion.turnAngle);
            // The limit is a magnitude, so the clamp serves turns in either direction.
            turned = std::clamp(static_cast<float>(t) * motion.turnRate, -limit, limit);
        }
        SetHeading(motion.startHeading + turned);
    }
    ms = done ? static_cast<std::uint32_t>(std::max(t, 0)) : 0;
    if (done) motion.mode = FigureMotion::kIdle;
    return done;
}

void AnimatedFigure::StartRootMotionClip(const AnimationClip& clip, bool offGround, bool instant) {
    motion.mode = FigureMotion::kRootMotionClip;
    motion.offGround = offGround;
    const float h = Heading(true);
    motion.startHeading = h;
    const Animation* a = clip.animation;
    // A clip without an animation moves nothing and counts as 1 ms long.
    const float dx = a != nullptr ? a->RootDx() : 0.0f, dy = a != nullptr ? a->RootDy() : 0.0f;
    const float dz = a != nullptr ? a->RootDz() : 0.0f, angle = a != nullptr ? a->RootAngle() : 0.0f;
    const float length = ClipLength(clip);
    motion.turnAngle = angle;
    motion.turnRate = angle / length;
    motion.segmentStart = position;
    // The root motion is given in the figure's frame and is rotated by the heading: dx = 1 at a
    // heading of pi / 2 moves it by 1 along y.
    motion.segmentEnd.x = position.x + dx * std::cos(h) - dy * std::sin(h);
    motion.segmentEnd.y = position.y + dx * std::sin(h) + dy * std::cos(h);
    // Needs the x and y just computed, as on the ground the height is that under the end point,
    // not under the start.
    motion.segmentEnd.z = dz + (offGround ? position.z : Ground(motion.segmentEnd.x, motion.segmentEnd.y));
    motion.progressRate = 1.0f / length;
    PlayClipAlone(clip, instant);
}

bool AnimatedFigure::AdvanceRootMotionClip(std::uint32_t& ms) {
    std::int32_t t = 0;
    const bool done = CurrentClip(t);
    PlaceAlongSegment(done, t);
    if (motion.turnAngle != 0.0f) {
        SetHeading(motion.startHeading + (done ? motion.turnAngle : static_cast<float>(t) * motion.turnRate));
    }
    ms = done ? static_cast<std::uint32_t>(std::max(t, 0)) : 0;
    if (done) motion.mode = FigureMotion::kIdle;
    return done;
}
