// Model node trees: loading with level-of-detail files, look-ups, joints,
// texture groups and scrolls, decals, drawing and segment tests.
#include "model/ModelNode.h"

#include <GL/gl.h>

#include <cmath>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/OrientedBox.h"
#include "gfx/Segment.h"
#include "model/AnimatedModel.h"
#include "model/MatrixStack.h"
#include "model/ModelCache.h"
#include "model/OverlayMesh.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"

// ---- building the tree from a model's parts ----

void RigidMesh::BuildNodeTree(ModelNode* node) {
    // Every sub-mesh gets its own child node, and the recursion fills that child from the
    // sub-mesh's own parts, so the nodes mirror the mesh links. Those links must form a tree, or
    // the recursion would not end.
    for (RigidMesh* sub : subMeshes) sub->BuildNodeTree(node->AddChildForMesh(sub));
}

// Pairs the parts of a level-of-detail file with existing nodes by name. A part that matches no
// node is passed over together with its sub-meshes, so a level can never add nodes.
void RigidMesh::AddLodToNodeTree(ModelNode* node) {
    for (RigidMesh* sub : subMeshes) {
        if (ModelNode* found = node->AddVariantForMesh(sub)) sub->AddLodToNodeTree(found);
    }
}

// The world transform stays the identity until a pose with computeWorld records one; until then
// HotSpotTransform answers in the mesh's own frame.
ModelNode::ModelNode() { worldTransform.SetIdentity(); }

ModelNode::~ModelNode() {
    while (!children.empty()) children.pop_back();
}

// The cast is unchecked: it relies on nodes being given rigid meshes only, as Load,
// AddChildForMesh and AddVariantForMesh do. Null stays null.
RigidMesh* ModelNode::BaseMesh() const { return static_cast<RigidMesh*>(firstModel); }

RigidMesh* ModelNode::CurrentMesh() const { return static_cast<RigidMesh*>(currentModel); }

// The group is the whole-number part of the current mesh's material value, so it can change with
// the variant; a node without a mesh counts as group 1.
int ModelNode::TextureGroup() const {
    const RigidMesh* mesh = CurrentMesh();
    return mesh != nullptr ? static_cast<int>(mesh->material.extra) : 1;
}

float ModelNode::Height() const {
    const RigidMesh* mesh = CurrentMesh();
    return mesh != nullptr ? mesh->nodeBounds.axisBox.zmax - mesh->nodeBounds.axisBox.zmin : 0.0f;
}

// The local transform works in the joint's frame, so a turn pivots about the joint and not the
// model origin. With jointFrame a shift of 5 along z and inverseJointFrame the shift back, a half
// turn about x takes (0, 0, 7) to (0, 0, 2), then (0, 0, -2), then (0, 0, 3), while (0, 0, 5)
// stays put.
AffineMatrix ModelNode::OwnTransform() const {
    AffineMatrix result;
    result.SetIdentity();
    if (!hasLocalTransform) return result;
    const RigidMesh* base = BaseMesh();
    if (base == nullptr) return localTransform;
    // P x L x Q: Q applied first.
    result.SetProduct(base->inverseJointFrame, localTransform);
    result.SetProduct(result, base->jointFrame);
    return result;
}

// Expects a fresh node: variants and children are appended to and not cleared first.
void ModelNode::Load(const std::string& name, bool withLods) {
    if (gEnvironment == nullptr) return;
    ModelCache& models = gEnvironment->Models();
    // With the fallback allowed, a missing base file still gives a mesh to build the tree from.
    RigidMesh* mesh = models.LoadRigidMeshFile(name, false);
    firstModel = currentModel = mesh;
    variants.push_back(mesh);
    if (mesh == nullptr) return;
    mesh->BuildNodeTree(this);
    if (!withLods) return;
    for (int level = 1;; ++level) {
        std::string lodName = name;
        AppendLodSuffix(lodName, level);
        // The fallback must be off here, since the null for a missing file is what ends the loop.
        // The levels must follow on without a gap: with files for 1 and 3 only, the search stops
        // at 2.
        RigidMesh* lod = models.LoadRigidMeshFile(lodName, true);
        if (lod == nullptr) break;
        variants.push_back(lod);
        lod->AddLodToNodeTree(this);
    }
}

ModelNode* ModelNode::AddChildForMesh(RigidMesh* mesh) {
    auto child = std::make_unique<ModelNode>();
    child->firstModel = child->currentModel = mesh;
    child->variants.push_back(mesh);
    children.push_back(std::move(child));
    // The child lives on the heap, so this pointer stays good when the children vector grows.
    return children.back().get();
}

ModelNode* ModelNode::AddVariantForMesh(RigidMesh* mesh) {
    // During Load no other variant has been selected yet, so this compares with the base mesh's
    // name. The search is depth first and the first match takes the mesh; a later node of the same
    // name gets nothing.
    if (currentModel != nullptr && currentModel->name == mesh->name) {
        variants.push_back(mesh);
        return this;
    }
    for (auto& child : children) {
        if (ModelNode* found = child->AddVariantForMesh(mesh)) return found;
    }
    return nullptr;
}

// ---- look-ups ----

ModelNode* ModelNode::FindNode(const std::string& name) {
    // A node without a current model ends the search for its whole subtree. Names are those of the
    // variant in use, not of the base mesh.
    if (currentModel == nullptr) return nullptr;
    if (currentModel->name == name) return this;
    for (auto& child : children) {
        if (ModelNode* found = child->FindNode(name)) return found;
    }
    return nullptr;
}

void ModelNode::CollectNodes(std::vector<ModelNode*>& list, const std::string* name) {
    list.clear();
    // Pre-order without recursion into the list's own clearing.
    std::vector<ModelNode*> pending{this};
    while (!pending.empty()) {
        ModelNode* node = pending.back();
        pending.pop_back();
        const bool matches =
            name == nullptr || (node->currentModel != nullptr && node->currentModel->name == *name);
        if (matches) list.push_back(node);
        // Below a node matched by name nothing more is collected, so a nested node of the same
        // name is left out. Without a name every node matches and the walk goes on.
        if (matches && name != nullptr) continue;
        // Pushed in reverse so that the first child is popped first: for children A and B, A and
        // its whole subtree are listed before B.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            pending.push_back(it->get());
        }
    }
}

void ModelNode::CollectMeshes(std::vector<RigidMesh*>& list) {
    list.clear();
    // Asks the base mesh and not the nodes, so the list follows neither the selected variant nor
    // children taken out by RemoveChild.
    if (RigidMesh* base = BaseMesh()) base->CollectMeshTree(list);
}

bool ModelNode::RemoveChild(ModelNode* node, bool deleteIt) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == node) {
            // Releasing first hands the node to the caller, who then owns the pointer it passed
            // in; the erase below removes only the empty slot. Without the release, the erase
            // deletes the node and its subtree.
            if (!deleteIt) (void)it->release();
            children.erase(it);
            return true;
        }
    }
    for (auto& child : children) {
        if (child->RemoveChild(node, deleteIt)) return true;
    }
    return false;
}

namespace {

// The answer points into the mesh's own list and is good only while that list is unchanged. Of two
// spots with the same name the first wins.
const HotSpot* FindHotSpot(const RigidMesh* mesh, const std::string& name) {
    if (mesh == nullptr) return nullptr;
    for (const HotSpot& spot : mesh->hotSpots) {
        if (spot.name == name) return &spot;
    }
    return nullptr;
}

}  // namespace

ModelNode* ModelNode::FindNodeWithHotSpot(const std::string& name) {
    // Looks at the base mesh whichever variant is in use, so level-of-detail files need not repeat
    // the hot spots.
    if (FindHotSpot(BaseMesh(), name) != nullptr) return this;
    for (auto& child : children) {
        if (ModelNode* found = child->FindNodeWithHotSpot(name)) return found;
    }
    return nullptr;
}

// Uses the world transform recorded by the last pose, unlike FindNamedTransform, which works from
// the local transforms as they are now. A miss answers false even when the identity is filled in;
// without that flag out is left untouched.
bool ModelNode::HotSpotTransform(const std::string& name, AffineMatrix* out,
                                 bool identityWhenMissing) {
    ModelNode* node = FindNodeWithHotSpot(name);
    if (node == nullptr) {
        if (identityWhenMissing) out->SetIdentity();
        return false;
    }
    // worldTransform x spot: the spot's own transform applies first.
    out->SetProduct(FindHotSpot(node->BaseMesh(), name)->transform, node->worldTransform);
    return true;
}

bool ModelNode::HotSpotPosition(const std::string& name, Vector3* out, bool identityWhenMissing) {
    AffineMatrix m;
    m.SetIdentity();
    const bool found = HotSpotTransform(name, &m, identityWhenMissing);
    // On a miss without identityWhenMissing the caller's value is kept.
    if (found || identityWhenMissing) *out = {m.m[9], m.m[10], m.m[11]};
    return found;
}

bool ModelNode::HotSpotPositionAndDirection(const std::string& name, Vector3* outPosition,
                                            Vector3* direction, bool identityWhenMissing) {
    AffineMatrix m;
    m.SetIdentity();
    const bool found = HotSpotTransform(name, &m, identityWhenMissing);
    if (found || identityWhenMissing) {
        *outPosition = {m.m[9], m.m[10], m.m[11]};
        *direction = {m.m[0], m.m[1], m.m[2]};
    }
    return found;
}

// Finds the target by going down, then adds one transform per level on the way back: for root R,
// child C and target T, a point goes through T, then C, then R. The result is in the frame this
// node is placed in, and out is written only on success.
bool ModelNode::NodeTransform(const ModelNode* target, AffineMatrix* out) {
    if (target == this) {
        *out = OwnTransform();
        return true;
    }
    for (auto& child : children) {
        AffineMatrix below;
        if (child->NodeTransform(target, &below)) {
            // This node is outermost: below applies first.
            out->SetProduct(below, OwnTransform());
            return true;
        }
    }
    return false;
}

bool ModelNode::NamedNodeTransform(const std::string& name, AffineMatrix* out) {
    ModelNode* node = FindNode(name);
    return node != nullptr && NodeTransform(node, out);
}

// The point is the centre of the target's bounding sphere, not the origin of its frame. It is
// false too when the target does not lie in this subtree.
bool ModelNode::NodeOrigin(const ModelNode* target, Vector3* out) {
    AffineMatrix m;
    if (target == nullptr || target->currentModel == nullptr || !NodeTransform(target, &m)) {
        return false;
    }
    *out = m.TransformPoint(target->currentModel->bounds.sphere.centre);
    return true;
}

// ---- instance operations ----

void ModelNode::SelectVariant(int index) {
    ModelInstance::SelectVariant(index);
    // Children use the clamped form because they may have fewer variants: with index 2, a child
    // that has only its base mesh stays at 0.
    for (auto& child : children) child->SelectVariantClamped(index);
}

void ModelNode::SelectVariantClamped(int index) {
    ModelInstance::SelectVariantClamped(index);
    // The base call above goes through the virtual SelectVariant, which hands the children this
    // node's clamped index; this pass then gives them the index as asked. With index 3, a node
    // with two variants takes 1, while its child with four is set to 1 and then to 3.
    for (auto& child : children) child->SelectVariantClamped(index);
}

const BoundingVolumeSet* ModelNode::ModelBounds() {
    const RigidMesh* mesh = CurrentMesh();
    return mesh != nullptr ? &mesh->nodeBounds : nullptr;
}

// Reaches only the children present now; nodes added later start with the split on, so call it
// after Load.
void ModelNode::DisableBlendPassSplit() {
    splitBlendPass = false;
    for (auto& child : children) child->DisableBlendPassSplit();
}

bool ModelNode::FindPointTransform(const std::string& key, AffineMatrix* out,
                                   bool identityWhenMissing) {
    // The base is told not to accept a miss, so that a missing point can be answered below with
    // this node's own transform and not the plain identity.
    if (ModelInstance::FindPointTransform(key, out, false)) return true;
    if (!identityWhenMissing) return false;
    NodeTransform(this, out);
    return true;
}

bool ModelNode::FindNamedTransform(const std::string& key, AffineMatrix* out) {
    bool found = false;
    if (const HotSpot* spot = FindHotSpot(BaseMesh(), key)) {
        *out = spot->transform;
        found = true;
    } else {
        for (auto& child : children) {
            if (child->FindNamedTransform(key, out)) {
                found = true;
                break;
            }
        }
    }
    // Each level on the way back up adds its own transform after those below it, so the point ends
    // in the frame this node is placed in.
    if (found && hasLocalTransform) out->SetProduct(*out, OwnTransform());
    return found;
}

void ModelNode::AddDecal(const Vector3& point, const Vector3& direction, float width, float height,
                         float depthFactor, const Vector3* up, const std::string& textureName,
                         int kind) {
    // The decal is cut from the base mesh of this node alone, whatever variant is in use, and the
    // children are not tried. The point and direction are passed on without any of the node's
    // transforms.
    const RigidMesh* base = BaseMesh();
    if (base == nullptr) return;
    OrientedBox box;
    MakeDecalBox(&box, point, direction, width, height, depthFactor, up);
    // The cut mesh is owned from here on; a null result adds no decal.
    std::unique_ptr<OverlayMesh> decal(base->CutDecal(box, direction));
    if (!decal) return;
    decal->SetTexture(textureName, kind);
    decals.push_back(std::move(decal));
}

void ModelNode::PushTransform() {
    if (!hasLocalTransform) return;
    glPushMatrix();
    OwnTransform().MultiplyGl();
}

void ModelNode::IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits, bool recurse,
                                 bool firstHitOnly, const AffineMatrix& placement) {
    AffineMatrix own = placement;
    // The node's own transform applies first, then the placement; the product is in turn the
    // placement of the children.
    if (hasLocalTransform) own.SetProduct(OwnTransform(), placement);
    IntersectCurrentModel(segment, hits, firstHitOnly, own);
    if (!recurse) return;
    for (auto& child : children) {
        // With firstHitOnly the search ends at the first node in tree order that is hit, which
        // need not be the nearest. Hits already in the list on entry would stop the children as
        // well, so the list should start empty.
        if (firstHitOnly && !hits.empty()) break;
        child->IntersectSegment(segment, hits, true, firstHitOnly, own);
    }
}

// ---- joints, scrolls and texture groups ----

void ModelNode::SetJointFraction(float fraction, bool resetFirst) {
    const RigidMesh* mesh = CurrentMesh();
    if (mesh == nullptr) return;
    // The joint turns about its first axis that is not locked, or about z when all three are.
    int axis = 2;
    for (int i = 0; i < 3; ++i) {
        if (!mesh->jointAxes[static_cast<std::size_t>(i)].locked) {
            axis = i;
            break;
        }
    }
    const JointLimit& limit = mesh->jointAxes[static_cast<std::size_t>(axis)];
    if (!limit.limited) return;
    // Limits of -30 and 90 with a fraction of 0.25 give -30 + 120 x 0.25 = 0. The fraction is not
    // clamped: 1.5 gives 150, beyond the maximum.
    const float angle = limit.minimum + (limit.maximum - limit.minimum) * fraction;
    // Without the reset the turn is added to the transform already there, so repeated calls build
    // up; with it, the fraction alone sets the pose and any other local transform is lost.
    if (resetFirst) {
        hasLocalTransform = false;
        localTransform.SetIdentity();
    }
    AffineMatrix turn;
    if (axis == 0) {
        turn.SetRotationX(angle);
    } else if (axis == 1) {
        turn.SetRotationY(angle);
    } else {
        turn.SetRotationZ(angle);
    }
    ApplyTransform(turn);
}

void ModelNode::ScrollTextureU(float du) {
    textureScrollU += du;
    // Whole repeats are dropped, which does not show on a repeating texture and keeps the number
    // small: 0.75 + 0.5 becomes 0.25, and -0.3 - 0.9 becomes -0.2.
    textureScrollU -= std::trunc(textureScrollU);
}

// The child must be a direct one; given a deeper node, every child here would be skipped. The
// flags last until the next draw or pose uses them up.
void ModelNode::DrawOnlyChildOnce(ModelNode* child) {
    skipOwnModelOnce = true;
    for (auto& other : children) {
        if (other.get() != child) {
            other->skipOwnModelOnce = true;
            other->skipChildrenOnce = true;
        }
    }
}

void ModelNode::LoadTexturesOfGroup(int group, const std::string* name, int kind) {
    // Group -2 takes in every node. The test covers only this node's own slot; the children are
    // visited either way, so a matching part below one that does not match is still loaded.
    if (group == -2 || TextureGroup() == group) {
        const RigidMesh* mesh = CurrentMesh();
        if (name != nullptr) {
            SetTexture(0, *name, kind);
        } else if (mesh != nullptr) {
            SetTexture(0, mesh->textureName, kind);
        }
    }
    for (auto& child : children) child->LoadTexturesOfGroup(group, name, kind);
}

void ModelNode::LoadDefaultTextures(int* group, int kind) {
    // -1 is the root's own group, so the root is loaded with it.
    if (*group == -1) *group = TextureGroup();
    LoadTexturesOfGroup(*group, nullptr, kind);
}

void ModelNode::SetTextureAll(const std::string& name, int group, int kind) {
    if (group == -1) group = TextureGroup();
    LoadTexturesOfGroup(group, &name, kind);
}

// ---- drawing ----

void ModelNode::DrawOwnModel(const Vector3* position, float opacity) {
    // Callers make sure there is a current model; the mesh is used without a test.
    RigidMesh* mesh = CurrentMesh();
    const bool scrolled = textureScrollU != 0.0f || textureScrollV != 0.0f;
    // The scroll goes through the GL texture matrix, and the matrix mode must be back on the
    // modelview before the mesh is drawn.
    if (scrolled) {
        glMatrixMode(GL_TEXTURE);
        glTranslatef(textureScrollU, textureScrollV, 0.0f);
        glMatrixMode(GL_MODELVIEW);
    }
    const Vector3 where = position != nullptr ? *position : Vector3{0.0f, 0.0f, 0.0f};
    mesh->Draw(where, textureSlots[0], opacity, splitBlendPass, noAlphaTest);
    if (scrolled) {
        glMatrixMode(GL_TEXTURE);
        // The texture matrix is set to the identity, not restored, so callers cannot keep one of
        // their own across this call. The decals below are drawn after it and so do not scroll
        // with the mesh.
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    if (gShadowPassMode != 1 && !gPicking) {
        for (auto& decal : decals) decal->Draw(splitBlendPass);
    }
}

void ModelNode::Draw(const Vector3* position, float opacity) {
    // Both skip flags together mean the node and its subtree sit out one draw; they are used up
    // here.
    if ((skipOwnModelOnce && skipChildrenOnce) || !drawEnabled) {
        skipOwnModelOnce = skipChildrenOnce = false;
        return;
    }
    // A node without a model or texture takes its whole subtree out of the draw.
    if (currentModel == nullptr || !HasTexture()) return;
    // Needed even when the own model is skipped, since the children are drawn relative to it.
    PushTransform();
    if (skipOwnModelOnce) {
        skipOwnModelOnce = false;
    } else {
        DrawOwnModel(position, opacity);
    }
    if (skipChildrenOnce) {
        skipChildrenOnce = false;
    } else {
        for (auto& child : children) child->Draw(position, opacity);
    }
    // Pairs with the push in PushTransform, made under the same flag; changing the flag in between
    // would unbalance the GL matrix stack.
    if (hasLocalTransform) glPopMatrix();
}

// ---- posing on a skeleton ----

struct ModelNode::PoseContext {
    float opacity = 1.0f;
    bool computeWorld = false;
    // Set only when the bone was found and a position was given; otherwise the walk just records
    // world transforms.
    bool draw = false;
    AnimatedModel* model = nullptr;
    const Vector3* position = nullptr;
    // The bone for the next PoseAsBoneNode call; PoseAsChildOfBone replaces it on the way down.
    AffineMatrix bone;
    // The modelview at the start when drawing, else the identity. Every part with its own bone
    // starts again from it.
    AffineMatrix start;
    AffineMatrix startInverse;
};

std::int32_t ModelNode::BoneNameId() {
    RigidMesh* base = BaseMesh();
    if (base == nullptr) return 0;
    // A negative id means not looked up yet. The result is kept on the base mesh, so all nodes
    // that share the mesh share it; 0 stands for no bone.
    if (base->boneNameId < 0) {
        base->boneNameId =
            gEnvironment != nullptr
                ? static_cast<std::int32_t>(gEnvironment->Resources().NameId(base->name, true))
                : 0;
    }
    return base->boneNameId;
}

void ModelNode::PoseOnSkeleton(const Vector3* position, float opacity, AnimatedModel* model,
                               bool computeWorld, int boneId) {
    // The skeleton places the root, so its local transform is dropped, even when the call returns
    // early below. Left on, it would also enter the "link" look-up in PoseAsBoneNode.
    hasLocalTransform = false;
    if (boneId == 0 || model == nullptr || BaseMesh() == nullptr || !HasTexture()) return;
    // A negative boneId asks for the bone named like the base mesh.
    if (boneId < 0) boneId = BoneNameId();
    PoseContext context;
    const bool found = model->BoneTransform(boneId, true, nullptr, &context.bone);
    if (!found && !computeWorld) return;
    // With computeWorld a missing bone still lets the tree be walked, as if the bone stood at the
    // identity, but nothing is drawn.
    if (!found) context.bone.SetIdentity();
    context.opacity = opacity;
    context.computeWorld = computeWorld;
    context.draw = found && position != nullptr;
    context.model = model;
    context.position = position;
    if (context.draw) {
        context.start.FromGlModelview();
    } else {
        context.start.SetIdentity();
    }
    // The rigid inverse requires the starting modelview to be a rotation and a translation without
    // scale.
    context.startInverse.SetRigidInverse(context.start);
    MatrixStack stack(context.start, context.draw);
    stack.Push();
    PoseAsBoneNode(context, stack);
    stack.Pop();
}

// The node's own model drawn at the stack's matrix unless skipped once, and
// its world transform recorded when asked; false when the children are to
// be skipped this once.
bool ModelNode::PoseOwnModel(PoseContext& context, MatrixStack& stack) {
    if (skipOwnModelOnce) {
        skipOwnModelOnce = false;
    } else if (context.draw && currentModel != nullptr) {
        DrawOwnModel(context.position, context.opacity);
    }
    // The stack holds the placement followed by the starting matrix; multiplying by its inverse
    // takes the start out again, leaving the transform in the frame the pose began in.
    if (context.computeWorld) worldTransform.SetProduct(stack.Current(), context.startInverse);
    if (skipChildrenOnce) {
        skipChildrenOnce = false;
        return false;
    }
    return true;
}

void ModelNode::PoseAsBoneNode(PoseContext& context, MatrixStack& stack) {
    // With computeWorld the node is not passed over, because its world transform must still be
    // recorded; PoseOwnModel then uses up the flags.
    if (skipOwnModelOnce && skipChildrenOnce && !context.computeWorld) {
        skipOwnModelOnce = skipChildrenOnce = false;
        return;
    }
    // The attachment: the tree's "link" point on the bone, else the part's
    // joint frame.
    AffineMatrix link;
    AffineMatrix attachment;
    if (FindPointTransform("link", &link, false)) {
        // The inverse brings the link point onto the bone: with a link at (0, 0, 2) and no
        // rotation, the part shifts by -2 along z and the point lands at the bone's origin.
        AffineMatrix inverseLink;
        inverseLink.SetRigidInverse(link);
        attachment.SetProduct(inverseLink, context.bone);
    } else {
        // The base mesh must exist here; PoseOnSkeleton and PoseAsChildOfBone both check it first.
        attachment.SetProduct(BaseMesh()->inverseJointFrame, context.bone);
    }
    stack.Multiply(attachment);
    if (!PoseOwnModel(context, stack)) return;
    for (auto& child : children) child->PoseAsChildOfBone(context, stack);
}

void ModelNode::PoseAsChildOfBone(PoseContext& context, MatrixStack& stack) {
    AffineMatrix bone;
    const std::int32_t id = BoneNameId();
    if (id != 0 && BaseMesh() != nullptr && context.model->BoneTransform(id, false, nullptr, &bone)) {
        stack.Push();
        // The child's bone is placed from the start of the pose and not from its parent part, so
        // the parent's matrix must not remain underneath.
        stack.Load(context.start);
        // Needs no restoring: PoseAsBoneNode reads the bone before it visits its children, and a
        // sibling with a bone sets its own.
        context.bone = bone;
        PoseAsBoneNode(context, stack);
        stack.Pop();
        return;
    }
    PoseAsPlainNode(context, stack);
}

// A part without a bone stays at its parent's matrix, and so does everything below it: bones are
// no longer looked up from here down, and local transforms are not applied.
void ModelNode::PoseAsPlainNode(PoseContext& context, MatrixStack& stack) {
    if (skipOwnModelOnce && skipChildrenOnce && !context.computeWorld) {
        skipOwnModelOnce = skipChildrenOnce = false;
        return;
    }
    if (!PoseOwnModel(context, stack)) return;
    for (auto& child : children) child->PoseAsPlainNode(context, stack);
}
