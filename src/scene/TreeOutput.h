#pragma once
// What a tree's draw sends to GL, behind one small interface: the alpha
// test's reference, the impostor, the model, the leaves drawn or queued for
// the transparent pass, the frustum test of a leaf and the real clock that
// paces the leaf shading. Trees draw through the GL form unless a test puts
// a recorder into the draw context (TreeDrawContext::output), so that which
// parts of a tree are drawn, at what size and opacity, can be checked
// without a GL context.
#include <cstdint>

#include "platform/Vector3.h"

class ModelNode;
class Sprite;

class TreeOutput {
public:
    virtual ~TreeOutput() = default;

    // The alpha test passes fragments whose alpha is greater than the
    // reference (0 is the resting state).
    virtual void SetAlphaTest(float reference);
    // The impostor sprite with the opacity.
    virtual void DrawImpostor(Sprite& impostor, float alpha);
    // The model at the world position (its transform set by the tree):
    // variant selected (clamped to those loaded), its child nodes left out
    // of this one draw when asked.
    virtual void DrawModel(ModelNode& model, std::int32_t variant, bool skipChildren, const Vector3& position,
                           float alpha);
    // Whether the leaf's bounding sphere reaches into the active camera's
    // frustum (true without a camera).
    virtual bool LeafInView(const Sprite& leaf) const;
    // The leaf with the opacity, facing along its axis as it stands.
    virtual void DrawLeaf(Sprite& leaf, float alpha);
    // The leaf into the frame's transparent queue (QueueTransparentObject).
    virtual void QueueLeaf(Sprite& leaf, float alpha);
    // The Environment's real clock in ms (0 without one).
    virtual std::uint32_t RealClockMs() const;
};

// The GL form, which trees draw through when the context names no other.
TreeOutput& GlTreeOutput();
