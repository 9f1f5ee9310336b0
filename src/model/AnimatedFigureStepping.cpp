// Motion mode 1: a figure walks to a point in gait steps of two half steps,
// each a straight line from a planned start to a planned end, with the
// stride, speed fraction and slope that drive the gait blend planned from
// the distance left, the gait clips' strides and the ground under the
// candidate end points.
#include <algorithm>
#include <cmath>

#include "gfx/Plane.h"
#include "gfx/Segment.h"
#include "model/AnimatedFigure.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "model/ClipGroup.h"

namespace {

// Stands for no distance left: PlanStride sets it to force a final stride, and being above 0 it
// can still be divided by.
constexpr float kMinDistance = 1e-4f;
constexpr float kOneDegree = kPi / 180.0f;

float Ground(float x, float y) { return gFigureTerrain != nullptr ? gFigureTerrain->GroundHeight(x, y) : 0.0f; }

// Corrects by one turn at most, which is enough for the difference of two headings: 3.5 becomes
// about -2.78, the shorter way round.
float WrapToPi(float a) {
    if (a < -kPi) a += kTwoPi;
    if (a > kPi) a -= kTwoPi;
    return a;
}

// The root motion of a gait clip, or the defaults without one.
float StrideX(const GaitClipGroup* gait, int clip, float fallback) {
    // The fallback is for a missing group only; a group whose clip has no animation gives a stride
    // of 0.
    if (gait == nullptr) return fallback;
    const Animation* a = gait->clips[clip].animation;
    return a != nullptr ? a->RootDx() : 0.0f;
}

float StrideZ(const GaitClipGroup* gait, int clip, float fallback) {
    if (gait == nullptr) return fallback;
    const Animation* a = gait->clips[clip].animation;
    return a != nullptr ? a->RootDz() : 0.0f;
}

bool FirstHit(const Vector3& from, const Vector3& to, Vector3& hit) {
    return gFigureTerrain != nullptr && gFigureTerrain->FirstGroundHit(from, to, hit);
}

}  // namespace

bool AnimatedFigure::StartMoveTo(const Vector3& target, bool offGround, const GaitClipGroup& gait, float finalTurn,
                                 const AnimationClip* arrival, bool instant) {
    motion.mode = FigureMotion::kMoveTo;
    motion.moveTarget = motion.finalTarget = target;
    motion.offGround = offGround;

    const Vector3 d = target - position;
    if (arrival != nullptr) {
        const float r = arrival->animation != nullptr ? arrival->animation->RootDx() : 0.0f;
        // Squares save the root: an arrival stride of 0.8 is dropped at a ground distance of 1.6
        // or less. Passing this test also means that the distance is above 0, so the division by
        // length below is sound.
        if ((2.0f * r) * (2.0f * r) >= d.x * d.x + d.y * d.y) {
            arrival = nullptr;
        } else {
            const float length = d.Length();
            // For a target 5 away and an arrival stride of 0.8 the steps end at 4.2, and the clip
            // covers the rest.
            motion.moveTarget = position + d * ((length - r) / length);
        }
    }
    if (offGround) {
        const float pitch = Vector3(d.x, d.y, 0.0f).AngleTo(d);
        // In this mode progressRate holds the signed pitch of the path, not a rate; it is used
        // only off the ground.
        motion.progressRate = d.z < 0.0f ? -pitch : pitch;
    }
    // Likewise turnRate holds the angle of the final turn until the last half step takes it up.
    motion.turnRate = finalTurn;
    motion.turningInStep = true;
    motion.startHeading = Heading(true);
    const Vector3 toTarget = motion.moveTarget - position;
    float heading = toTarget.x == 0.0f && toTarget.y == 0.0f ? 0.0f : std::atan2(toTarget.y, toTarget.x);
    if (heading < 0.0f) heading += kTwoPi;
    motion.targetHeading = heading;
    motion.turnAngle = WrapToPi(motion.targetHeading - motion.startHeading);
    gaitGroup = &gait;
    arrivalClip = arrival;
    motion.arriving = false;
    // Has to follow the group, target and headings set above, which planning reads, and precede
    // Play, which needs the planned speed and slope.
    StartStep();
    return gait.Play(model, motion.strideSpeed, motion.slope, instant);
}

void AnimatedFigure::StartStep() {
    const std::uint32_t c = gaitGroup != nullptr && gaitGroup->clips[0].animation != nullptr
                                ? gaitGroup->clips[0].animation->LengthMs()
                                : 1000;
    // A half step lasts at least 1 ms, so stepping always uses up time.
    motion.halfStepDuration = std::max<std::uint32_t>(c / 2, 1);
    // An odd length gives its extra ms to the first half: 1001 ms are split into 501 and 500.
    motion.halfStepRemaining = std::max<std::uint32_t>(c - c / 2, 1);
    motion.segmentStart = position;
    const float speed = MoveSpeedFactor(motion.moveTarget);
    motion.requestedSpeed = speed > 0.1f ? speed : 0.1f;
    motion.halfStepsPerStep = 2;
    // Both halves count as left while the stride is planned, so the distance is measured against a
    // whole step. Afterwards the field holds the halves still to begin.
    motion.halfStepsLeft = 2;
    PlanStride();
    PlanHalfStep();
    motion.halfStepsLeft = 1;
}

void AnimatedFigure::PlanStride() {
    FigureMotion& m = motion;
    const Vector3 d = m.moveTarget - position;
    float g = std::sqrt(d.x * d.x + d.y * d.y);
    const float off = g > 0.0f ? std::fabs(WrapToPi(std::atan2(d.y, d.x) - Heading(false))) : 0.0f;
    // A target 90 degrees or more off the heading counts as reached, which keeps the figure from
    // circling a point it has just passed.
    if (g < kMinDistance || off >= kPi / 2) g = kMinDistance;

    const float level = StrideX(gaitGroup, 0, 1.5f);
    float k = 1.0f;
    const float upRise = gaitGroup != nullptr ? StrideZ(gaitGroup, 2, 0.0f) : 0.0f;
    const float dz = d.z;
    if (g > kMinDistance && upRise >= 0.01f) {
        const int clip = dz >= 0.0f ? 2 : 4;
        // The factor shortens or lengthens the level stride to the reach of a blend with the slope
        // clip that follows the line to the target. With a level stride of 1.5, a climb clip of
        // 1.0 forward and 0.5 up, and a rise of 0.5 per unit, it is 0.5 / 0.75, and 1.5 shrinks to
        // 1.0, the clip's own reach.
        const float cz = StrideZ(gaitGroup, clip, 0.0f), cx = StrideX(gaitGroup, clip, 0.0f);
        // Downhill both the clip's fall and the denominator are negative, so
        // the factor is judged by itself: one that is no positive number
        // (a zero denominator, a clip rising the wrong way) leaves 1.
        const float denominator = cz - dz * (cx - level) / g;
        const float factor = denominator != 0.0f ? cz / denominator : 0.0f;
        if (std::isfinite(factor) && factor > 0.0f) k = factor;
    } else if (upRise < 0.01f && m.offGround && std::fabs(m.progressRate) > kOneDegree &&
               (dz < 0.0f) != (m.progressRate < 0.0f)) {
        // The target now lies on the other side vertically than the pitch leads, so its height has
        // been passed and the move may end.
        g = kMinDistance;
    }

    m.strideSpeed = m.requestedSpeed;
    const float t = k * level;
    const float u = std::max(t * m.requestedSpeed, 0.1f);
    // Strides left to the target. At 1.5 per stride, a distance of 3 gives 2 and a full stride;
    // 2.4 gives 1.6, and the stride is cut to 0.88 so that two similar ones remain instead of a
    // full one and a stub; 1.2 gives 0.8, the final stride at that fraction.
    const float v = g * static_cast<float>(m.halfStepsPerStep) / (u * static_cast<float>(std::max(m.halfStepsLeft, 1)));
    const float w = 0.55f * v;
    if (w >= 1.0f) {
        m.finalStride = false;
    } else if (v <= 1.0f) {
        m.finalStride = true;
        m.strideSpeed *= v;
    } else {
        m.finalStride = false;
        m.strideSpeed *= w;
    }
    // Keeps the stride at 0.1 or longer where possible; the cap of 1 comes after it and wins when
    // t is below 0.1.
    if (t > 0.0f) m.strideSpeed = std::max(m.strideSpeed, 0.1f / t);
    m.strideSpeed = std::min(m.strideSpeed, 1.0f);
}

void AnimatedFigure::PlanHalfStep() {
    FigureMotion& m = motion;
    const float level = StrideX(gaitGroup, 0, 1.0f);
    const float ux = StrideX(gaitGroup, 2, 0.5f), uz = StrideZ(gaitGroup, 2, 0.5f);
    const float dnx = StrideX(gaitGroup, 4, 0.7f), dnz = StrideZ(gaitGroup, 4, 0.7f);
    // The share of a clip's root motion that one half step covers: at full speed and a level
    // stride of 1.5 the flat candidate lies 0.75 ahead.
    const float s = m.strideSpeed / static_cast<float>(m.halfStepsPerStep);
    const Vector3 e(std::cos(m.targetHeading), std::sin(m.targetHeading), 0.0f);
    const Vector3 flat = position + e * (s * level);
    const Vector3 down = position + e * (s * dnx) + Vector3(0.0f, 0.0f, s * dnz);
    const Vector3 up = position + e * (s * ux) + Vector3(0.0f, 0.0f, s * uz);
    const float pitch = m.progressRate;

    // Without a descending clip: the level stride.
    if (dnz > -0.01f) {
        m.segmentEnd = flat;
        m.segmentEnd.z = m.offGround ? position.z + level * std::sin(pitch) : Ground(flat.x, flat.y);
        m.slope = 0.0f;
        return;
    }
    // Gives the blend weight its sign: a rise of -0.1 against a descending clip's -0.4 is 0.25 of
    // it and becomes -0.25.
    const auto limited = [&](float rise, float divisor) {
        const float slope = std::min(rise / divisor, 1.0f);
        return divisor < 0.0f ? -slope : slope;
    };
    if (!m.offGround) {
        Vector3 hit;
        // The line from the level to the descending candidate holds the ends of all blends between
        // the two clips, so its crossing with the ground is an end that the feet can reach.
        if (FirstHit(flat, down, hit) && hit.z >= down.z - 0.01f) {
            m.segmentEnd = hit;
            m.slope = limited(hit.z - position.z, dnz);
            return;
        }
        // Starting a little below the level candidate lets ground at exactly that height still be
        // crossed on the way up.
        if (FirstHit(flat - Vector3(0.0f, 0.0f, 1e-5f), up, hit) && hit.z <= up.z + 0.01f) {
            m.segmentEnd = hit;
            m.slope = limited(hit.z - position.z, uz);
            return;
        }
        // No blend meets the ground, so the height difference decides: with clips of -0.4 and 0.5,
        // ground 0.6 higher takes the full climbing reach and slope 1, and ground 0.1 higher the
        // level one.
        const float ground = Ground(flat.x, flat.y);
        const float d = ground - position.z;
        if (d <= dnz) {
            m.segmentEnd = {down.x, down.y, Ground(down.x, down.y)};
            m.slope = -1.0f;
        } else if (d >= uz) {
            m.segmentEnd = {up.x, up.y, Ground(up.x, up.y)};
            m.slope = 1.0f;
        } else {
            m.segmentEnd = {flat.x, flat.y, ground};
            m.slope = 0.0f;
        }
        return;
    }
    if (std::fabs(pitch) < kOneDegree) {
        m.segmentEnd = {flat.x, flat.y, position.z};
        m.slope = 0.0f;
        return;
    }
    // Climbing or descending in the air: the end lies in the plane through
    // the figure, its sideways direction and the target.
    const Vector3 side(std::cos(m.targetHeading + kPi / 2), std::sin(m.targetHeading + kPi / 2), 0.0f);
    Plane plane;
    // Three points in one line span no plane; the whole climbing or descending candidate then
    // serves as the end.
    if (!plane.FromPoints(position, position + side, m.moveTarget)) {
        m.segmentEnd = pitch >= 0.0f ? up : down;
    } else {
        const Vector3 toward = pitch >= 0.0f ? up : down;
        if (!plane.IntersectRay(Segment(flat, toward - flat), m.segmentEnd)) m.segmentEnd = toward;
    }
    m.slope = limited(m.segmentEnd.z - position.z, pitch >= 0.0f ? uz : dnz);
}

int AnimatedFigure::AdvanceStep(std::uint32_t& ms, bool* halfStepEnded) {
    FigureMotion& m = motion;
    m.halfStepDuration = std::max<std::uint32_t>(m.halfStepDuration, 1);
    // One long frame can finish several half steps, each taking its time from ms before the next
    // is planned.
    while (ms > 0 && ms >= m.halfStepRemaining) {
        if (halfStepEnded != nullptr) *halfStepEnded = true;
        ms -= m.halfStepRemaining;
        position = m.segmentEnd;
        UpdateBounds();
        if (m.turningInStep) {
            // Sets the exact end of the turn, so the next half step is planned with the figure
            // facing its target.
            SetHeading(m.startHeading + m.turnAngle);
            m.turningInStep = false;
        }
        // The step is used up; ms keeps the remainder, which AdvanceMoveTo spends on the next
        // step.
        if (m.halfStepsLeft <= 0) return m.finalStride ? 2 : 1;
        m.segmentStart = m.segmentEnd;
        m.halfStepRemaining = m.halfStepDuration;
        // The first plan may have been made before the turn, when a target behind the figure
        // counted as reached. Planning again from the new heading can withdraw the final stride,
        // which is why the same condition is tested a second time.
        if (m.finalStride && m.halfStepsLeft == 1) PlanStride();
        if (m.finalStride && m.halfStepsLeft == 1) {
            // The last half step leads to the target itself, so planning errors do not add up to a
            // miss.
            m.segmentEnd = m.moveTarget;
            if (m.turnRate != 0.0f) {
                m.turningInStep = true;
                m.turnAngle = m.turnRate;
                m.startHeading = m.targetHeading;
            }
        } else {
            PlanHalfStep();
        }
        m.halfStepsLeft -= 1;
    }
    if (ms == 0) return 0;
    // The loop has left ms below the remaining time, so the unsigned value cannot wrap and at
    // least 1 ms stays.
    m.halfStepRemaining -= ms;
    // The fraction still to go: with 125 of 500 ms remaining it is 0.25, and the figure has made
    // three quarters of the way and of the turn.
    const float f = std::clamp(static_cast<float>(m.halfStepRemaining) / static_cast<float>(m.halfStepDuration),
                               0.0f, 1.0f);
    position = m.segmentEnd + (m.segmentStart - m.segmentEnd) * f;
    UpdateBounds();
    if (m.turningInStep) SetHeading(m.startHeading + (1.0f - f) * m.turnAngle);
    return 0;
}

bool AnimatedFigure::AdvanceMoveTo(std::uint32_t& ms, bool* stepped, bool* arrivalStarted) {
    if (arrivalStarted != nullptr) *arrivalStarted = false;
    if (motion.arriving) {
        const bool done = AdvanceRootMotionClip(ms);
        if (stepped != nullptr) *stepped = done;
        if (done) motion.mode = FigureMotion::kIdle;
        return done;
    }
    bool newStep = false, halfStepEnded = false;
    // Ends because every half step uses at least 1 ms, so ms runs out even when many steps fit
    // into it.
    for (;;) {
        const int result = AdvanceStep(ms, &halfStepEnded);
        if (result == 1) {
            StartStep();
            newStep = true;
            continue;
        }
        if (result == 2) {
            if (arrivalClip != nullptr) {
                // StartRootMotionClip changes the mode and overwrites the pitch and turn fields;
                // this flag makes later calls advance the clip instead of the steps.
                motion.arriving = true;
                StartRootMotionClip(*arrivalClip, motion.offGround, false);
                if (arrivalStarted != nullptr) *arrivalStarted = true;
                if (stepped != nullptr) *stepped = false;
                return false;
            }
            if (stepped != nullptr) *stepped = true;
            motion.mode = FigureMotion::kIdle;
            return true;
        }
        break;
    }
    if ((newStep || halfStepEnded) && gaitGroup != nullptr) {
        // The gait changes only where a new plan was made. Clips started now are dated back by the
        // time already spent in the half step, so that they stay level with the position.
        if (gaitGroup->Play(model, motion.strideSpeed, motion.slope, false)) model.BackdateNewAnimations(ms);
    }
    if (stepped != nullptr) *stepped = newStep;
    return false;
}
