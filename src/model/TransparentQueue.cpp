// The frame's queue of translucent world objects and its far-to-near draw.
#include "model/TransparentQueue.h"

#include <GL/gl.h>

#include <algorithm>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/MeshDrawing.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"

std::vector<TransparentEntry> gTransparentQueue;

float QueueTransparentObject(WorldObject& object, float alpha) {
    if (gDrawingTransparent || gPicking || gShadowPassMode == 1) return alpha;
    TransparentEntry entry;
    entry.object = &object;
    entry.alpha = alpha;
    const Camera* camera = gEnvironment != nullptr ? gEnvironment->AppliedCamera() : nullptr;
    if (camera != nullptr) entry.distanceSquared = (object.position - camera->eye).LengthSquared();
    gTransparentQueue.push_back(entry);
    return alpha;
}

void DrawTransparentObjects() {
    // An object drawn from the queue may itself draw others that would draw
    // the queue: the outer call does it once.
    if (gTransparentQueue.empty() || gDrawingTransparent) return;
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (depthWrites) glDepthMask(GL_FALSE);
    gDrawingTransparent = true;
    // Drawing may not change the queue (nothing is queued meanwhile), so the
    // sorted list is walked as it stands.
    std::stable_sort(gTransparentQueue.begin(), gTransparentQueue.end(),
                     [](const TransparentEntry& a, const TransparentEntry& b) {
                         return a.distanceSquared > b.distanceSquared;
                     });
    for (const TransparentEntry& entry : gTransparentQueue) entry.object->Draw(entry.alpha);
    gDrawingTransparent = false;
    GLboolean now = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &now);
    if (now != depthWrites) glDepthMask(depthWrites);
    gTransparentQueue.clear();
}

void ClearTransparentQueue() { gTransparentQueue.clear(); }
