/*
 * Carries out the steps of a tree's draw on GL, the sprite and model classes, the transparent
 * queue and the environment's clock. It holds no state of its own, and what it sets on a model for
 * one draw is undone before the call returns.
 */
#include "scene/TreeOutput.h"

#include <GL/gl.h>

#include "gfx/Camera.h"
#include "model/ModelNode.h"
#include "model/Sprite.h"
#include "model/TransparentQueue.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"

void TreeOutput::SetAlphaTest(float reference) { glAlphaFunc(GL_GREATER, reference); }

void TreeOutput::DrawImpostor(Sprite& impostor, float alpha) { impostor.Draw(alpha); }

void TreeOutput::DrawModel(ModelNode& model, std::int32_t variant, bool skipChildren, const Vector3& position,
                           float alpha) {
    model.SelectVariantClamped(variant);
    if (skipChildren) model.skipChildrenOnce = true;
    model.Draw(&position, alpha);
    // A draw that did not reach the node (no model) leaves the flag: it is
    // for this draw only.
    model.skipChildrenOnce = false;
}

bool TreeOutput::LeafInView(const Sprite& leaf) const {
    const Camera* camera = WorldObject::ActiveCamera();
    // A class of 0 is the one result that leaves the leaf out.
    return camera == nullptr || camera->ClassifySphere(leaf.bounds) != 0;
}

void TreeOutput::DrawLeaf(Sprite& leaf, float alpha) { leaf.Draw(alpha); }

void TreeOutput::QueueLeaf(Sprite& leaf, float alpha) { QueueTransparentObject(leaf, alpha); }

std::uint32_t TreeOutput::RealClockMs() const { return gEnvironment != nullptr ? gEnvironment->RealTime() : 0; }

// The shared object is built on the first call and lives until the program ends.
TreeOutput& GlTreeOutput() {
    static TreeOutput output;
    return output;
}
