#pragma once
// Translucent world objects are not drawn where the scene meets them: their
// drawing queues them here with the opacity to draw them with, and the view
// draws the queue after the opaque world, far to near, with depth writes
// off, so that each one blends over what lies behind it.
//
// The queue lives for one frame: it fills during the scene passes and the
// view empties it by drawing it. Entries hold the object by reference; an
// object queued must live until the queue is drawn (it does: objects go at
// the end of a simulation step, never while a frame is drawn).
#include <vector>

class WorldObject;

struct TransparentEntry {
    WorldObject* object = nullptr;
    // From the eye of the camera applied last to the object's position (0
    // when no camera was applied).
    float distanceSquared = 0.0f;
    float alpha = 1.0f;
};

extern std::vector<TransparentEntry> gTransparentQueue;

// Queues the object to be drawn later with alpha and answers alpha. Nothing
// is queued while the queue is being drawn (the object's draw is then the
// deferred one), while a view picks, or in the shadow depth pass (shadow
// casters are drawn then, and the queue would draw them again in the frame).
// Callers draw nothing more for the object now.
float QueueTransparentObject(WorldObject& object, float alpha);

// Draws the queue farthest first (objects at one distance in the order they
// came), each with its alpha and gDrawingTransparent set, depth writes off
// meanwhile and restored after; the queue is then empty.
void DrawTransparentObjects();

// Empties the queue without drawing it (start-up and tests).
void ClearTransparentQueue();
