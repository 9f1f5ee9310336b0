#pragma once
// What minefields and IEDs share: objects a side lays on the ground and
// hides from the other side until found. A new one stands near the map's
// corner until its force tree places it. In the set-up world and while the
// battle shows everything all are seen; otherwise only the local side's own
// and the found ones, within the camera's view.
#include <cstdint>

class ForceElement;
class ModelNode;
class WorldObject;

// At x = int((rand mod 20) x k) and y likewise (k the height grid's cells
// per metre; two raw draws), on the ground, turned by u x 2 pi.
void PlaceNearMapCorner(WorldObject& object);
// The ground height at (x, y) of the battle's map (0 without one).
float LaidGroundHeight(float x, float y);

bool IsLaidObjectVisible(WorldObject& object, std::int32_t side, bool found);
// The interface's selected element, or one it marks besides.
bool IsMarkedElement(ForceElement* element);
// Stands the object on the ground under it and draws its model at its pose
// (flagged as drawn outside the shadow pass), with the base marker under it
// when marked.
void DrawLaidObject(WorldObject& object, ModelNode& model, bool marked, float opacity);
