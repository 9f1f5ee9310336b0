#pragma once
// A world object with a skinned body that moves by motion modes whose
// progress follows the playing animation, so feet and ground agree: idle,
// moving to a point in gait steps, turning on the spot, carried by a clip's
// root motion, and a timed transition to an end position. For display only
// it leans with the ground slope and lifts or sinks with the ground under
// its ends. The soldier is built on it; in a replay the figure is placed
// from replicated position samples (StepReplica).
//
// The motion state and its record are FigureMotion. The heading a mode sets
// is always a pure turn about z.
#include <cstdint>
#include <string>

#include "model/AnimatedModel.h"
#include "model/FigureGround.h"
#include "model/FigureMotion.h"
#include "model/WorldObject.h"

class AnimationClip;
class GaitClipGroup;
class Stream;
class TurnClipGroup;

class AnimatedFigure : public WorldObject {
public:
    // The fade of a clip played alone unless instant.
    static constexpr std::uint32_t kClipFadeMs = 250;
    // Replicated samples further apart than these are not extrapolated.
    static constexpr std::int32_t kReplicaSampleLimitMs = 1000;
    static constexpr float kReplicaDistanceLimit = 3.0f;

    // Without a model (the owner reads its record, then LoadModel).
    AnimatedFigure();
    // With the model of that file and mesh, standing on ground.
    AnimatedFigure(FigureGround* ground, const std::string& modelFile, const std::string& meshName);
    ~AnimatedFigure() = default;
    AnimatedFigure(const AnimatedFigure&) = delete;
    AnimatedFigure& operator=(const AnimatedFigure&) = delete;

    // Points gFigureTerrain at ground and loads the model.
    void LoadModel(FigureGround* ground, const std::string& modelFile, const std::string& meshName);

    // ---- the motion record ----
    void WriteMotion(Stream& stream) const;
    // The record (refused whole, changing nothing, when damaged); then both
    // replica samples are the current position now, so nothing drifts.
    bool ReadMotion(Stream& stream);
    // A figure read from a stream: the record, as ReadMotion.
    bool ReadFromStream(Stream& stream) { return ReadMotion(stream); }

    // ---- display tilt ----
    void BlendToUpright(std::uint32_t ms);
    // Toward the ground under the figure, sampled bodyLength ahead and
    // behind.
    void BlendToGroundSlope(std::uint32_t ms, float bodyLength);
    // The blended tilt (radians, positive leans forward) and lift (m) now.
    float CurrentTilt(float* lift) const;
    // The tilt and lift targets from the ground (both 0 off the ground); a
    // target of exactly 0 is kept as -1e-5 so the figure still follows the
    // ground.
    void ComputeGroundTilt();

    // ---- display pose ----
    // Applies the tilt and lift (the base pose saved, so a pose is pending
    // until committed) and places the model.
    void UpdatePose() override;
    // Once the displayed pose has been drawn or its bones asked for: the
    // saved base orientation and position go back into the object and its
    // bounds follow; nothing when no pose is pending. The model keeps the
    // placement UpdatePose gave it.
    void CommitPendingPose();
    bool LocateModelPointWithDirection(const std::string& name, AnimatedModel* figureModel, ModelNode* tree,
                                       Vector3& point, Vector3& direction, bool identityWhenMissing) override;
    bool LocateModelPoint(const std::string& name, AnimatedModel* figureModel, ModelNode* tree, Vector3& point,
                          bool identityWhenMissing) override;

    // Slot 20: the speed factor toward a step's point (1 here).
    virtual float MoveSpeedFactor(const Vector3& point);

    // ---- replay ----
    // Advances the motion mode by ms, then (except while turning or in a
    // transition) places the figure from the replicated samples.
    void StepReplica(std::uint32_t ms);

    // ---- motion modes ----
    void SetHeading(float heading);
    // Plays clip alone on the primary list; a new start refreshes the pose
    // and fades the secondary list.
    void PlayClipAlone(const AnimationClip& clip, bool instant);
    // Mode 2: turns by angle over one play of the group's first clip.
    bool StartTurn(float angle, const TurnClipGroup& group, bool instant);
    // Mode 3: moves and turns by the clip's root motion.
    void StartRootMotionClip(const AnimationClip& clip, bool offGround, bool instant);
    // Mode 4: moves to end over one play of the clip, turning by angle
    // over scale plays.
    void StartTransition(const AnimationClip& clip, const Vector3& end, float angle, float scale, bool instant);
    // Each advance answers whether the mode ended; ms then holds the time
    // left over, else 0.
    bool AdvanceTurn(std::uint32_t& ms);
    bool AdvanceRootMotionClip(std::uint32_t& ms);
    bool AdvanceTransition(std::uint32_t& ms);

    // ---- mode 1, moving to a point in gait steps (AnimatedFigureStepping.cpp) ----
    // Starts the move (an arrival clip carries the figure the last stride
    // of its root motion, and is dropped when the target lies within two of
    // them); true when the gait group's first clip was started anew.
    bool StartMoveTo(const Vector3& target, bool offGround, const GaitClipGroup& gait, float finalTurn,
                     const AnimationClip* arrival, bool instant);
    // Advances the move by ms; on return ms holds the time left over when
    // the move ended, else the time spent in the current half step. stepped:
    // a new step began (while arriving: the arrival clip ended).
    bool AdvanceMoveTo(std::uint32_t& ms, bool* stepped, bool* arrivalStarted);
    void StartStep();
    // 0 running, 1 start a new step, 2 arrived.
    int AdvanceStep(std::uint32_t& ms, bool* halfStepEnded);
    void PlanStride();
    void PlanHalfStep();

    AnimatedModel model;
    std::int32_t latestSampleTime = 0;
    Vector3 latestSample{0.0f, 0.0f, 0.0f};
    std::int32_t previousSampleTime = 0;
    Vector3 previousSample{0.0f, 0.0f, 0.0f};
    FigureMotion motion;
    const GaitClipGroup* gaitGroup = nullptr;     // null: the default strides
    const AnimationClip* arrivalClip = nullptr;  // played with root motion when a move arrives

private:
    // The current clip's elapsed time (or overrun once done).
    bool CurrentClip(std::int32_t& elapsed);
    // Places the figure along the segment of mode 3 or 4.
    void PlaceAlongSegment(bool done, std::int32_t elapsed);
};
