// The animated model: loading, the pose and its cache, bones and named
// points, drawing and segment tests on the posed skin.
#include "model/AnimatedModel.h"

#include <GL/gl.h>

#include "gfx/Segment.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "model/ModelCache.h"
#include "model/SkinnedMesh.h"
#include "platform/Environment.h"

namespace {

std::int32_t Now() {
    return gEnvironment != nullptr ? static_cast<std::int32_t>(gEnvironment->GameTime()) : 0;
}

}  // namespace

AnimatedModel::AnimatedModel() = default;

AnimatedModel::~AnimatedModel() {
    while (!ownedClips.empty()) ownedClips.pop_back();
}

SkinnedMesh* AnimatedModel::BaseMesh() const { return static_cast<SkinnedMesh*>(firstModel); }

SkinnedMesh* AnimatedModel::CurrentMesh() const { return static_cast<SkinnedMesh*>(currentModel); }

void AnimatedModel::Load(const std::string& fileName, const std::string& meshName) {
    SkinnedMesh* mesh = nullptr;
    if (gEnvironment != nullptr) {
        mesh = gEnvironment->Models().LoadSkinnedMeshFile(fileName, meshName, true);
    }
    firstModel = currentModel = mesh;
    variants.push_back(mesh);
    lastPurgeTime = Now();
    boneLevelLimit = std::numeric_limits<std::int32_t>::max();
    lastPoseTime = 0;
    posePeriod = 1;
    if (gEnvironment == nullptr) return;
    for (int level = 1;; ++level) {
        std::string lodName = fileName;
        AppendLodSuffix(lodName, level);
        SkinnedMesh* lod = gEnvironment->Models().LoadSkinnedMeshFile(lodName, meshName, true);
        if (lod == nullptr) break;
        variants.push_back(lod);
    }
}

void AnimatedModel::UpdatePose() {
    const std::int64_t now = Now();
    if (now < static_cast<std::int64_t>(lastPoseTime) + posePeriod && !boneCache.empty()) return;
    lastPoseTime = static_cast<std::int32_t>(now);
    poseLevelLimit = boneLevelLimit;
    primaryAnimations.Update();
    secondaryAnimations.Update();
    if (primaryAnimations.Empty()) {
        boneCache.clear();
        return;
    }
    Animation* skeleton = primaryAnimations.Items().front().clip->animation;
    skeleton->EvaluatePose(primaryAnimations, secondaryAnimations, *this);
}

void AnimatedModel::BindPoseToSkin() {
    SkinnedMesh* mesh = CurrentMesh();
    if (mesh == nullptr) return;
    if (!primaryAnimations.Empty()) {
        UpdatePose();
        mesh->Deform(boneCache);
    } else {
        mesh->BindPose();
    }
}

bool AnimatedModel::BoneTransform(std::int32_t boneId, bool allowAncestor, Vector3* outPosition,
                                  AffineMatrix* out) {
    AffineMatrix result;
    result.SetIdentity();
    if (primaryAnimations.Empty()) {
        if (out != nullptr) *out = result;
        if (outPosition != nullptr) *outPosition = {0.0f, 0.0f, 0.0f};
        return false;
    }
    UpdatePose();
    bool found = false;
    const std::uint32_t id = static_cast<std::uint32_t>(boneId);
    if (const BoneCacheEntry* entry = FindBoneCacheEntry(boneCache, id)) {
        result = entry->transform;
        found = true;
    } else if (allowAncestor && BaseMesh() != nullptr) {
        const SkinnedMesh& mesh = *BaseMesh();
        const MeshBone* bone = mesh.FindBone(id);
        const MeshBone* walk = bone;
        while (walk != nullptr && walk->parentId != 0) {
            const MeshBone* ancestor = mesh.FindBone(walk->parentId);
            if (ancestor == nullptr) break;
            if (const BoneCacheEntry* cached = FindBoneCacheEntry(boneCache, ancestor->nameId)) {
                // cache(A) x inverseBindPose(A) x inverse(inverseBindPose(bone)).
                AffineMatrix bind;
                bind.SetRigidInverse(bone->inverseBindPose);
                result.SetProduct(bind, ancestor->inverseBindPose);
                result.SetProduct(result, cached->transform);
                found = true;
                break;
            }
            walk = ancestor;
        }
    }
    if (hasLocalTransform) result.SetProduct(result, localTransform);
    if (out != nullptr) *out = result;
    if (outPosition != nullptr) *outPosition = {result.m[9], result.m[10], result.m[11]};
    return found;
}

void AnimatedModel::BackdateNewAnimations(std::uint32_t ms) {
    for (PlayingAnimation& entry : primaryAnimations.Items()) entry.Backdate(ms);
    for (PlayingAnimation& entry : secondaryAnimations.Items()) entry.Backdate(ms);
}

bool AnimatedModel::CurrentAnimationDone(std::int32_t* elapsedOrOverrun, std::int32_t* remaining,
                                         std::int32_t* sinceStart) {
    if (primaryAnimations.Empty()) return true;
    const PlayingAnimation& first = primaryAnimations.Items().front();
    const auto length = static_cast<std::int32_t>(first.clip->animation->LengthMs());
    const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(Now()) - first.startTime);
    if (sinceStart != nullptr) *sinceStart = d;
    const bool done = !(d < length);
    if (elapsedOrOverrun != nullptr) *elapsedOrOverrun = done ? d - length : d;
    if (remaining != nullptr) *remaining = done ? 0 : length - d;
    return done;
}

void AnimatedModel::PurgeFinishedAnimations() {
    lastPurgeTime = Now();
    // A clip still playing on either list stays: the lists hold it unowned.
    std::erase_if(ownedClips, [this](const std::unique_ptr<AnimationClip>& clip) {
        return !secondaryAnimations.Find(*clip) && !primaryAnimations.Find(*clip);
    });
}

// ---- instance operations ----

const BoundingVolumeSet* AnimatedModel::ModelBounds() {
    return currentModel != nullptr ? &currentModel->bounds : nullptr;
}

void AnimatedModel::PushTransform() {
    if (!hasLocalTransform) return;
    glPushMatrix();
    localTransform.MultiplyGl();
}

bool AnimatedModel::FindNamedTransform(const std::string& key, AffineMatrix* out) {
    if (primaryAnimations.Empty() || BaseMesh() == nullptr) return false;
    UpdatePose();
    if (!BaseMesh()->FindNamedTransform(key, *out, boneCache)) return false;
    if (hasLocalTransform) out->SetProduct(*out, localTransform);
    return true;
}

void AnimatedModel::IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits, bool,
                                     bool firstHitOnly, const AffineMatrix& placement) {
    if (currentModel == nullptr) return;
    BindPoseToSkin();
    AffineMatrix placed = placement;
    if (hasLocalTransform) placed.SetProduct(localTransform, placement);
    IntersectCurrentModel(segment, hits, firstHitOnly, placed);
}

void AnimatedModel::Draw(const Vector3* position, float opacity) {
    SkinnedMesh* mesh = CurrentMesh();
    if (mesh == nullptr || !HasTexture()) return;
    if (!ownedClips.empty() &&
        static_cast<std::int64_t>(Now()) - lastPurgeTime >= kPurgeIntervalMs) {
        PurgeFinishedAnimations();
    }
    BindPoseToSkin();
    PushTransform();
    mesh->Draw(position != nullptr ? *position : Vector3{0.0f, 0.0f, 0.0f}, textureSlots, opacity,
               splitBlendPass);
    if (hasLocalTransform) glPopMatrix();
}
