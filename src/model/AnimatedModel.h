#pragma once
// The model instance of a skinned ".mds" model posed by skeletal
// animations: the body of every animated figure. It plays two lists (the
// primary one, whose first entry is the current animation and whose
// skeleton animation gives the bone hierarchy, and a secondary one of
// layered animations), keeps the posed bones in a cache recomputed at most
// once per pose period, and owns the clips it made for itself. Weapon and
// equipment trees hang on its bones (ModelNode::PoseOnSkeleton).
//
// Times are the game clock's milliseconds, so a stopped clock freezes the
// pose.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/AnimationPlayList.h"
#include "model/BoneCache.h"
#include "model/ModelInstance.h"

class AnimationClip;
class SkinnedMesh;

class AnimatedModel : public ModelInstance {
public:
    // Game time between purges of the owned clips, checked when drawn.
    static constexpr std::int32_t kPurgeIntervalMs = 5000;

    AnimatedModel();
    // Deletes the owned clips (last first), then the lists.
    ~AnimatedModel() override;

    // ---- instance operations ----

    // Nothing without a current model or a texture in slot 0; otherwise
    // the purge when due, the pose bound to the skin and the skin drawn.
    void Draw(const Vector3* position, float opacity) override;
    const BoundingVolumeSet* ModelBounds() override;
    void PushTransform() override;
    // A hot spot on a posed bone of the base mesh, after the local
    // transform; false while no animation plays.
    bool FindNamedTransform(const std::string& key, AffineMatrix* out) override;
    // The posed skin against the segment (recurse is ignored).
    void IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits, bool recurse,
                          bool firstHitOnly, const AffineMatrix& placement) override;

    // ---- the animated model ----

    // The mesh of that name (the file's first for an empty name) of
    // fileName + ".mds", then the same mesh of each "-lod-N" file while
    // they exist. A missing file leaves no current model.
    void Load(const std::string& fileName, const std::string& meshName);
    // Recomputes the bone cache from both lists unless it was computed less
    // than posePeriod ago (an empty cache is always recomputed).
    void UpdatePose();
    // The pose deformed onto the current skin (the rest pose while nothing
    // plays).
    void BindPoseToSkin();
    // A bone's model-space transform, after the local transform: from the
    // cache, or with allowAncestor derived from its nearest cached ancestor.
    // A bone not found gives the identity (carried by the local transform)
    // and false; position, when given, gets the translation.
    bool BoneTransform(std::int32_t boneId, bool allowAncestor, Vector3* position,
                       AffineMatrix* out);
    // Entries of both lists that started this very frame move ms back.
    void BackdateNewAnimations(std::uint32_t ms);
    // Of the current animation: true when its length has passed (or nothing
    // plays, writing nothing); elapsedOrOverrun is the time into it, or past
    // its end; remaining what is left; sinceStart the time since it began.
    bool CurrentAnimationDone(std::int32_t* elapsedOrOverrun, std::int32_t* remaining,
                              std::int32_t* sinceStart);
    // Deletes the owned clips that neither list plays any more.
    void PurgeFinishedAnimations();

    SkinnedMesh* BaseMesh() const;
    SkinnedMesh* CurrentMesh() const;

    AnimationPlayList primaryAnimations;
    AnimationPlayList secondaryAnimations;
    std::vector<std::unique_ptr<AnimationClip>> ownedClips;
    BoneCache boneCache;
    std::int32_t lastPurgeTime = 0;
    std::int32_t lastPoseTime = 0;
    // Tracks of a higher bone level are not evaluated.
    std::int32_t boneLevelLimit = std::numeric_limits<std::int32_t>::max();
    // The least game time between two pose computations.
    std::int32_t posePeriod = 1;
    // The level limit the bone cache was computed with (at lastPoseTime).
    std::int32_t poseLevelLimit = std::numeric_limits<std::int32_t>::max();
};
