// The model instance base: variants, texture slots, the local transform and
// the segment hits.
#include "model/ModelInstance.h"

#include <algorithm>
#include <cmath>

#include "gfx/Segment.h"
#include "gfx/TextureCache.h"
#include "model/MeshResource.h"
#include "model/OverlayMesh.h"
#include "platform/Environment.h"

// Slot 0 exists from the start because drawing code reads textureSlots[0] by index.
ModelInstance::ModelInstance() {
    localTransform.SetIdentity();
    textureSlots.resize(1);
}

ModelInstance::~ModelInstance() {
    while (!decals.empty()) decals.pop_back();
    // Giving a texture back needs the texture cache, which is reached through the environment;
    // once that is gone the slots are left as they are.
    if (gEnvironment != nullptr) {
        for (TextureRef& slot : textureSlots) slot.Release(gEnvironment->Textures());
    }
}

void ModelInstance::SelectVariant(int index) {
    currentModel = variants[static_cast<std::size_t>(index)];
}

void ModelInstance::SelectVariantClamped(int index) {
    // Without variants last would be -1, and std::clamp is undefined when its upper bound lies
    // below its lower one. With three variants, index 5 selects 2 and index -1 selects 0.
    if (variants.empty()) return;
    const int last = static_cast<int>(variants.size()) - 1;
    SelectVariant(std::clamp(index, 0, last));
}

void ModelInstance::DisableBlendPassSplit() { splitBlendPass = false; }

bool ModelInstance::FindPointTransform(const std::string& key, AffineMatrix* out,
                                       bool identityWhenMissing) {
    out->SetIdentity();
    if (FindNamedTransform(key, out)) return true;
    // Reset again, so that nothing a failed look-up may have written stays in out.
    out->SetIdentity();
    return identityWhenMissing;
}

void ModelInstance::AddDecal(const Vector3&, const Vector3&, float, float, float, const Vector3*,
                             const std::string&, int) {}

std::uint32_t ModelInstance::SetTexture(int slot, const std::string& name, int kind) {
    if (slot < 0) return 0;
    // Slot 3 on an instance with one slot makes four, the ones between staying empty. The
    // reference below is taken only after this, since a resize may move the slots.
    if (textureSlots.size() < static_cast<std::size_t>(slot) + 1) {
        textureSlots.resize(static_cast<std::size_t>(slot) + 1);
    }
    TextureRef& ref = textureSlots[static_cast<std::size_t>(slot)];
    if (gEnvironment == nullptr) return 0;
    TextureCache& textures = gEnvironment->Textures();
    ref.Release(textures);
    ref.texture = textures.Texture(name, kind, kWrapRepeat, kWrapRepeat, 0.0f, &ref.alphaMode,
                                   &ref.width, &ref.height);
    return ref.texture;
}

void ModelInstance::ApplyTransform(const AffineMatrix& m) {
    if (hasLocalTransform) {
        // The result is written over one of its own operands, so SetProduct has to allow that.
        localTransform.SetProduct(localTransform, m);
    } else {
        localTransform = m;
        hasLocalTransform = true;
    }
}

bool ModelInstance::PointPositionAndDirection(const std::string& key, Vector3* outPosition,
                                              Vector3* direction, bool identityWhenMissing) {
    AffineMatrix m;
    const bool found = FindPointTransform(key, &m, identityWhenMissing);
    // The base FindPointTransform sets m even on a miss, so the outputs are then (0, 0, 0) and (1,
    // 0, 0) and not left unset.
    if (outPosition != nullptr) *outPosition = {m.m[9], m.m[10], m.m[11]};
    if (direction != nullptr) *direction = {m.m[0], m.m[1], m.m[2]};
    return found;
}

bool ModelInstance::FindSegmentHits(const Segment& segment, std::vector<ModelHit>& hits,
                                    bool recurse, bool firstHitOnly, bool withinSegmentOnly) {
    // A first hit at t = 1.4 would end the search and then be dropped, hiding a hit at 0.6 found
    // later; so all hits are gathered.
    if (withinSegmentOnly) firstHitOnly = false;
    hits.clear();
    AffineMatrix identity;
    identity.SetIdentity();
    IntersectSegment(segment, hits, recurse, firstHitOnly, identity);
    if (withinSegmentOnly) {
        std::erase_if(hits, [](const ModelHit& hit) { return !(hit.t <= 1.0f); });
    }
    if (!firstHitOnly) {
        // A t that is not a number sorts last, keeping the order strict.
        const auto key = [](float t) { return std::isnan(t) ? INFINITY : t; };
        // The stable sort leaves hits with equal t in the order they were appended.
        std::stable_sort(hits.begin(), hits.end(), [&key](const ModelHit& a, const ModelHit& b) {
            return key(a.t) < key(b.t);
        });
    }
    return !hits.empty();
}

void ModelInstance::IntersectCurrentModel(const Segment& segment, std::vector<ModelHit>& hits,
                                          bool firstHitOnly, const AffineMatrix& placement) {
    if (currentModel == nullptr) return;
    AffineMatrix inverse;
    // This inverse holds only for a rotation with a translation, so placement must carry no scale.
    // The t of the hit needs no conversion, as it is a fraction of the segment in either space.
    inverse.SetRigidInverse(placement);
    const Segment local(inverse.TransformPoint(segment.start),
                        inverse.TransformDirection(segment.delta));
    ModelHit hit;
    if (!currentModel->IntersectSegment(local, firstHitOnly, &hit)) return;
    hit.instance = this;
    hit.point = placement.TransformPoint(hit.modelPoint);
    hit.normal = placement.TransformDirection(hit.modelNormal);
    hit.direction = segment.delta;
    hits.push_back(hit);
}

// "tower" becomes "tower-lod-2" at level 2 and stays "tower" at level 0.
void AppendLodSuffix(std::string& name, int level) {
    if (level > 0) name += "-lod-" + std::to_string(level);
}
