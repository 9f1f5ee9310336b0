#pragma once
// The base of everything that draws a loaded model at a place in the world:
// model node trees (rigid ".mdr" models, ModelNode) and animated models
// (skinned ".mds" models, AnimatedModel). It holds the level-of-detail
// variants of one model and the one in use, the texture slots it is drawn
// with, an optional local transform, the flag that keeps blended parts for
// the transparent pass, and the decals cut onto it. The owner decides where
// the GL matrix stands and which variant is current.
//
// Variant 0 is the base model; variant i is the model named by the base name
// followed by "-lod-" and i, for as long as such files exist. Models are
// shared through the model cache and not owned here; decals are owned.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"
#include "model/ModelHit.h"

class MeshResource;
class OverlayMesh;
class Segment;
struct BoundingVolumeSet;

class ModelInstance {
public:
    // No variants and no models, no local transform, the blend split on, one
    // empty texture slot, no decals.
    ModelInstance();
    ModelInstance(const ModelInstance&) = delete;
    ModelInstance& operator=(const ModelInstance&) = delete;

    // ---- the eleven virtual operations (the destructor first) ----

    // Deletes the decals (last first) and gives every slot's texture back.
    virtual ~ModelInstance();
    // currentModel = variants[index]; the caller guarantees the range.
    virtual void SelectVariant(int index);
    // The index held to 0 .. count - 1, then selected; nothing without
    // variants. The form level-of-detail choices use.
    virtual void SelectVariantClamped(int index);
    // Draws at the GL matrix. position is the owner's world position (for
    // the shadow range); opacity scales the material alpha.
    virtual void Draw(const Vector3* position, float opacity) = 0;
    // The bounding volumes of the current model; null without one.
    virtual const BoundingVolumeSet* ModelBounds() = 0;
    // Every part is then drawn in whichever pass calls.
    virtual void DisableBlendPassSplit();
    // out = the identity, then the named point through FindNamedTransform;
    // true when found, and also with identityWhenMissing (out stays the
    // identity).
    virtual bool FindPointTransform(const std::string& key, AffineMatrix* out,
                                    bool identityWhenMissing);
    // Cuts a decal from the model; the base does nothing.
    virtual void AddDecal(const Vector3& point, const Vector3& direction, float width, float height,
                          float depthFactor, const Vector3* up, const std::string& textureName,
                          int kind);
    // With a local transform: pushes the GL modelview and multiplies the
    // transform onto it; every draw that calls it pops again when
    // hasLocalTransform is set.
    virtual void PushTransform() = 0;
    // The transform of a named point (hot spot or bone) in the instance's
    // frame.
    virtual bool FindNamedTransform(const std::string& key, AffineMatrix* out) = 0;
    // Appends the hits of the world segment with the model placed by
    // placement.
    virtual void IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits, bool recurse,
                                  bool firstHitOnly, const AffineMatrix& placement) = 0;

    // ---- the rest ----

    // Loads the named texture into a slot (grown as needed) with the kind's
    // mipmap mode and repeat wrapping, giving back what the slot held;
    // answers the GL texture name. A missing file draws black.
    std::uint32_t SetTexture(int slot, const std::string& name, int kind);
    // localTransform = m x localTransform (the old one applies first), or m
    // when there was none.
    void ApplyTransform(const AffineMatrix& m);
    // FindPointTransform; position = its translation, direction = its first
    // basis column (the image of local +x).
    bool PointPositionAndDirection(const std::string& key, Vector3* outPosition,
                                   Vector3* direction, bool identityWhenMissing);
    // Fills hits from IntersectSegment with the identity placement.
    // withinSegmentOnly keeps only hits with t <= 1 (a t that is not a number
    // is dropped) and forces firstHitOnly off. Unless firstHitOnly the hits
    // are sorted nearest first. True when any hit remains.
    bool FindSegmentHits(const Segment& segment, std::vector<ModelHit>& hits, bool recurse,
                         bool firstHitOnly, bool withinSegmentOnly);
    // Whether texture slot 0 holds a texture (an instance without one is not
    // drawn).
    bool HasTexture() const { return !textureSlots.empty() && textureSlots[0].texture != 0; }

    std::vector<MeshResource*> variants;
    MeshResource* firstModel = nullptr;
    MeshResource* currentModel = nullptr;
    bool hasLocalTransform = false;
    AffineMatrix localTransform;
    bool splitBlendPass = true;
    std::vector<TextureRef> textureSlots;
    std::vector<std::unique_ptr<OverlayMesh>> decals;

protected:
    // The current model's own segment test with the world segment carried
    // into model space by the rigid inverse of placement; a hit is carried
    // back and appended. Nothing without a current model.
    void IntersectCurrentModel(const Segment& segment, std::vector<ModelHit>& hits,
                               bool firstHitOnly, const AffineMatrix& placement);
};

// Appends "-lod-" and the level to a model name when level > 0.
void AppendLodSuffix(std::string& name, int level);
