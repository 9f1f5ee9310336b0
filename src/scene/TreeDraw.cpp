// A tree's draw: the impostor far away; nearer, the model with its leaves,
// the leaves thinning out and growing as the eye goes back, fading ones
// drawn in the transparent pass, every leaf turned a little by the wind; and
// the leaves' one-time shading by the leaves between them and the sun.
#include <algorithm>
#include <cmath>

#include "gfx/AffineMatrix.h"
#include "gfx/Camera.h"
#include "gfx/LightSet.h"
#include "gfx/Quaternion.h"
#include "map/WindField.h"
#include "model/Sprite.h"
#include "platform/NumericHelpers.h"
#include "scene/Tree.h"
#include "scene/TreeDrawLevels.h"
#include "scene/TreeDrawing.h"
#include "scene/TreeOutput.h"

namespace {

constexpr float kImpostorAlphaTest = 0.4f;
constexpr float kModelAlphaTest = 0.35f;
constexpr float kLeafAlphaTest = 0.45f;
constexpr float kLeafAlphaTestDepthPass = 0.35f;
constexpr float kVariantSwitch = 0.17f;
constexpr float kThinningSpread = 1.1764706f;
constexpr float kWindSampleScale = 3.5f;
constexpr float kSwayExponent = 0.7f;
constexpr float kSwayFactor = -0.07f;
// The leaf shading: at most this many trees at one real-clock value, each
// leaf darkened by this for each leaf between it and the sun point.
constexpr std::int32_t kShadedPerTick = 6;
constexpr float kShadingStep = 0.96f;
constexpr float kSunPointScale = 0.001f;

std::uint32_t gShadingTick = 0;
std::int32_t gShadedThisTick = 0;

// Whether another tree may shade its leaves at the clock's value.
bool TakeShadingTurn(std::uint32_t now) {
    if (now != gShadingTick) {
        gShadingTick = now;
        gShadedThisTick = 0;
    }
    if (gShadedThisTick >= kShadedPerTick) return false;
    ++gShadedThisTick;
    return true;
}

// The transparent target holds for one tree only, whichever way its draw
// ends.
struct ClearTransparentTarget {
    ~ClearTransparentTarget() { gTreeDrawContext.transparentTarget = false; }
};

// How the wind turns the leaves for the camera's view: about the horizontal
// axis across the view, by an angle that grows with the strength, more when
// the wind blows across the view than along it.
struct Sway {
    Vector3 axis{1.0f, 0.0f, 0.0f};
    float bias = 0.0f;   // sin |E|, E the view's bearing against the wind's angle
    float angle = 0.0f;  // A, times the gust of each leaf
};

Sway SwayFor(const WindField& wind, const Camera* camera) {
    Sway sway;
    const Vector3 direction = camera != nullptr ? camera->direction : Vector3(1.0f, 0.0f, 0.0f);
    const Vector3 horizontal(direction.x, direction.y, 0.0f);
    if (horizontal.LengthSquared() > 0.0f) sway.axis = horizontal.Normalized();
    const float b = TreeBearing(direction.x, direction.y);
    float e = b - wind.directionAngle;
    if (e > kPi) {
        e -= kTwoPi;
    } else if (e < -kPi) {
        e += kTwoPi;
    }
    sway.bias = std::sin(std::fabs(e));
    sway.angle = wind.strength > 0.0f ? std::pow(wind.strength, kSwayExponent) * kSwayFactor : 0.0f;
    return sway;
}

}  // namespace

void ResetTreeShadingAllowance() {
    gShadingTick = 0;
    gShadedThisTick = 0;
}

void Tree::Draw(float alpha) {
    const ClearTransparentTarget clear;
    const TreeDrawContext& context = gTreeDrawContext;
    TreeOutput& out = context.output != nullptr ? *context.output : GlTreeOutput();
    const bool depth = context.pass.depthPass;
    const float d = context.effectiveDistance;
    const std::int32_t n = TreeLeavesDrawn(leaves.size(), fallProgress);

    // 2. Far away the impostor stands for the whole tree.
    if (d > context.impostorDistance && impostor != nullptr) {
        if (gPicking || context.foliageOff || n < 1) return;
        out.SetAlphaTest(kImpostorAlphaTest);
        out.DrawImpostor(*impostor, alpha);
        out.SetAlphaTest(0.0f);
        return;
    }

    // 3 - 8.
    const TreeDrawLevels l = TreeDrawLevels::For(*this, context);
    if (depth && !(d < 2.0f * l.g)) return;

    // 9. The leaves are shaded once, a few trees at a time.
    if (leavesShaded == 0 && !context.foliageOff && TakeShadingTurn(out.RealClockMs())) ShadeLeaves();

    // 10. The model, in full only while the leaves have hardly thinned.
    if (d < fullModelDistance) {
        const bool full = l.m < kVariantSwitch;
        if (full) out.SetAlphaTest(kModelAlphaTest);
        if (modelTransformSet == 0) {
            AffineMatrix placement;
            placement.SetRotationTranslation(orientation, position);
            model.ApplyTransform(placement);
            modelTransformSet = 1;
        }
        out.DrawModel(model, full ? 0 : 1, !full, position, alpha);
    }

    // 11. The leaves.
    if (gPicking || context.foliageOff) {
        out.SetAlphaTest(0.0f);
        return;
    }
    Sway sway;
    if (context.wind != nullptr) sway = SwayFor(*context.wind, ActiveCamera());
    out.SetAlphaTest(depth ? kLeafAlphaTestDepthPass : kLeafAlphaTest);
    const float fade = l.fade;
    for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < leaves.size(); ++i) {
        Sprite& leaf = *leaves[static_cast<std::size_t>(i)];
        if (!out.LeafInView(leaf)) continue;
        if (depth && i % 3 == 0) continue;
        float a = alpha;
        if (l.thin) {
            // The leaves at the end of the list go first; a single leaf
            // counts as unthinned.
            if (n > 1) {
                const float mm = static_cast<float>(n - 1 - i) * kThinningSpread / static_cast<float>(n - 1);
                if (mm <= l.m - fade) continue;
                if (mm < l.m) {
                    if (depth) continue;
                    a = alpha * (mm - l.m + fade) / fade;
                }
            }
            leaf.halfWidth = leaf.halfHeight = l.leafSize * 0.5f;
        } else {
            leaf.halfWidth = leaf.halfHeight = leafSize * 0.5f;
        }
        if (context.transparentTarget && a < 1.0f && !depth) {
            out.QueueLeaf(leaf, a);
            continue;
        }
        if (context.wind == nullptr) {
            out.DrawLeaf(leaf, a);
            continue;
        }
        float dx = 0.0f, dy = 0.0f;
        const float w = context.wind->Sample(1.0f, leaf.position.x * kWindSampleScale,
                                             leaf.position.y * kWindSampleScale, dx, dy, sway.bias);
        Quaternion turn;
        turn.FromAxisAngle(sway.axis, sway.angle * w);
        const Vector3 standing = leaf.axis;
        leaf.axis.Rotate(turn);
        out.DrawLeaf(leaf, a);
        leaf.axis = standing;
    }
    out.SetAlphaTest(0.0f);
}

void Tree::ShadeLeaves() {
    const Vector3 sun = gSunDirection * kSunPointScale;
    const float reach = 0.5f * leafSize;
    const float reachSquared = reach * reach;
    for (const auto& lit : leaves) {
        const Vector3 toLeaf = lit->position - sun;
        const float leafDistance = toLeaf.LengthSquared();
        // The distance to the line from the sun point through the leaf,
        // measured from the leaf: the sun point lies a map's width away,
        // and measured from there the squared distances of a crown's leaves
        // would drown in the float's rounding.
        const Vector3 along = leafDistance > 0.0f ? toLeaf * (1.0f / std::sqrt(leafDistance)) : Vector3(0, 0, 1);
        float k = 1.0f;
        for (const auto& other : leaves) {
            if (other == lit) continue;
            if (!((other->position - sun).LengthSquared() < leafDistance)) continue;
            if ((other->position - lit->position).Cross(along).LengthSquared() < reachSquared) k *= kShadingStep;
        }
        Material& material = lit->material;
        for (int c = 0; c < 3; ++c) {
            material.ambient[c] = k;
            material.diffuse[c] = 0.0f;
            material.specular[c] = 0.0f;
        }
    }
    leavesShaded = 1;
}
