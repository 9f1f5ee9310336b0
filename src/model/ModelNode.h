#pragma once
// A tree of rigid models: one node per part of an ".mdr" model file, in the
// file's part tree, each with its own level-of-detail variants, texture
// slots, optional local transform (a turret's traverse, a hatch's opening, a
// wheel's turn) applied about its joint frame, one-frame skip flags and a
// scrolling texture offset. Vehicles, weapons, buildings, walls, trees and
// props draw, pose and hit-test through a root node; a tree can hang on a
// bone of an animated model (PoseOnSkeleton), which is how a soldier's
// weapon follows his hands.
//
// Which variant answers what: the current model supplies the name used in
// look-ups, the bounding-sphere centre, what is drawn and hit-tested, the
// joint axes, the texture name and group; the base model (variant 0)
// supplies the joint frames, hot spots, decal triangles and bone name id.
//
// Below, P is the base model's joint frame, Q its inverse and L the local
// transform: a node with a local transform is placed by P x L x Q.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ModelInstance.h"

class AnimatedModel;
class MatrixStack;
class RigidMesh;

class ModelNode : public ModelInstance {
public:
    ModelNode();
    // Children first (last first), then the instance part.
    ~ModelNode() override;

    // ---- instance operations ----

    // This node without a range check, then every child clamped.
    void SelectVariant(int index) override;
    void SelectVariantClamped(int index) override;
    void Draw(const Vector3* position, float opacity) override;
    const BoundingVolumeSet* ModelBounds() override;
    void DisableBlendPassSplit() override;
    // The base form; when nothing is found and identityWhenMissing is set,
    // out = NodeTransform of this node to itself.
    bool FindPointTransform(const std::string& key, AffineMatrix* out,
                            bool identityWhenMissing) override;
    void AddDecal(const Vector3& point, const Vector3& direction, float width, float height,
                  float depthFactor, const Vector3* up, const std::string& textureName,
                  int kind) override;
    void PushTransform() override;
    // The hot spot in this node's base model, else in the first child that
    // finds it, carried into this node's frame by P x L x Q.
    bool FindNamedTransform(const std::string& key, AffineMatrix* out) override;
    void IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits, bool recurse,
                          bool firstHitOnly, const AffineMatrix& placement) override;

    // ---- the tree ----

    // Loads the ".mdr" model and builds the child tree from its parts; with
    // withLods the "-lod-N" files (N = 1, 2, ... while they exist) are added
    // part by part to the nodes of the same mesh name. A missing base file
    // leaves a node without models.
    void Load(const std::string& name, bool withLods);
    // A new child whose only variant is the mesh.
    ModelNode* AddChildForMesh(RigidMesh* mesh);
    // Appends the mesh to the variants of the first node (pre-order) whose
    // current model has the mesh's name; that node, or null.
    ModelNode* AddVariantForMesh(RigidMesh* mesh);
    // The first node in pre-order whose current model has the name; nodes
    // without a current model are skipped with their subtrees.
    ModelNode* FindNode(const std::string& name);
    ModelNode* FindNodeNamed(const std::string& name) { return FindNode(name); }
    // Every node (null name), or every node with that name without looking
    // below a match, in pre-order; the list is cleared first.
    void CollectNodes(std::vector<ModelNode*>& list, const std::string* name);
    // The base model and its sub-meshes, recursively; cleared first.
    void CollectMeshes(std::vector<RigidMesh*>& list);
    // Takes the node out of its parent anywhere below this one, deleting it
    // when asked (else the caller owns it).
    bool RemoveChild(ModelNode* node, bool deleteIt);
    ModelNode* FindNodeWithHotSpot(const std::string& name);
    // worldTransform of the node holding the hot spot x the hot spot's
    // transform; meaningful after PoseOnSkeleton with computeWorld.
    bool HotSpotTransform(const std::string& name, AffineMatrix* out, bool identityWhenMissing);
    bool HotSpotPosition(const std::string& name, Vector3* out, bool identityWhenMissing);
    bool HotSpotPositionAndDirection(const std::string& name, Vector3* outPosition,
                                     Vector3* direction, bool identityWhenMissing);
    // From the target's frame to this node's: P x L x Q of every node with a
    // local transform from here down to the target, the outermost first.
    // False when the target is not in the tree.
    bool NodeTransform(const ModelNode* target, AffineMatrix* out);
    bool NamedNodeTransform(const std::string& name, AffineMatrix* out);
    // The target's bounding-sphere centre carried by NodeTransform.
    bool NodeOrigin(const ModelNode* target, Vector3* out);
    // Turns about the first axis that is not locked (z when x and y are),
    // when that axis is limited: by minimum + (maximum - minimum) x fraction,
    // applied after the local transform (or instead of it with resetFirst).
    void SetJointFraction(float fraction, bool resetFirst);
    // textureScrollU += du, kept in (-1, 1) with the sign of the sum.
    void ScrollTextureU(float du);
    // The next draw shows only the child's subtree.
    void DrawOnlyChildOnce(ModelNode* child);
    // Slot 0 of the nodes of a texture group with their own texture names:
    // *group -1 becomes the root's group (and the root is loaded), -2 loads
    // every node.
    void LoadDefaultTextures(int* group, int kind);
    // The same with one texture name for all.
    void SetTextureAll(const std::string& name, int group, int kind);
    // Hangs the tree on a bone of an animated model, drawing it (when the
    // bone was found and a position is given) and/or, with computeWorld,
    // recording each node's worldTransform relative to the frame the pose
    // starts from (the GL modelview while drawing). boneId 0 does nothing; a
    // negative boneId is the bone named like the base model. The root loses
    // its local transform for good. Children named like a posed bone hang on
    // that bone; the rest follow their parent. The matrices are our own
    // (MatrixStack), so world transforms need no GL context.
    void PoseOnSkeleton(const Vector3* position, float opacity, AnimatedModel* model,
                        bool computeWorld, int boneId);
    // The interned id of the base model's name, computed once (0 without a
    // base model).
    std::int32_t BoneNameId();

    // The base and current models as rigid meshes (null without).
    RigidMesh* BaseMesh() const;
    RigidMesh* CurrentMesh() const;
    // The texture group of the current model (1 without one).
    int TextureGroup() const;
    // The vertical extent of the current model's bounds (its axis box); 0
    // without a current model.
    float Height() const;
    // P x L x Q, or the identity without a local transform.
    AffineMatrix OwnTransform() const;

    std::vector<std::unique_ptr<ModelNode>> children;
    AffineMatrix worldTransform;
    bool skipOwnModelOnce = false;
    bool skipChildrenOnce = false;
    // Cleared, the node and its children are not drawn until it is set
    // again (a door standing open, a window nobody looks out of); a draw
    // that skips it still clears the one-draw flags.
    bool drawEnabled = true;
    bool noAlphaTest = false;
    float textureScrollU = 0.0f;
    float textureScrollV = 0.0f;

private:
    struct PoseContext;
    void DrawOwnModel(const Vector3* position, float opacity);
    bool PoseOwnModel(PoseContext& context, MatrixStack& stack);
    void PoseAsBoneNode(PoseContext& context, MatrixStack& stack);
    void PoseAsChildOfBone(PoseContext& context, MatrixStack& stack);
    void PoseAsPlainNode(PoseContext& context, MatrixStack& stack);
    void LoadTexturesOfGroup(int group, const std::string* name, int kind);
};
