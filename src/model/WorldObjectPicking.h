#pragma once
// Finding the world object under a point of a 3D view.
//
// The candidates are first narrowed by the cheap test of their bounding
// sphere against the pick ray (WorldObject::HitsSegment); then either
// - selection mode: GL's selection buffer, each candidate under the view's
//   frustum test drawn with its place in the candidate list as its name;
//   the hit nearest the eye wins, the earlier candidate on a tie; or
// - exact mode: each visible candidate's own segment test
//   (WorldObject::IntersectSegment); the hit nearest the eye wins.
// gPicking is set meanwhile: cameras load a pick matrix, and nothing is
// queued for the transparent pass.
#include <cstddef>
#include <cstdint>
#include <vector>

class Camera;
class Segment;
class Widget;
class WorldObject;
struct Vector3;

// Words of the selection buffer.
constexpr std::size_t kSelectionBufferWords = 1024;

// The view's frustum test as picking uses it: the camera (the object's
// active camera when null) must see the bounding sphere; a sphere the
// frustum only partly holds is left to WorldObject::IsInView. False without
// any camera.
bool IsVisibleForPicking(WorldObject& object, Camera* camera);

// The winner among the selection buffer's hit records: hitCount records as
// glRenderMode answered them (negative when the buffer overflowed, which is
// read as no hit), in a buffer of `words` words; each record is a name
// count, the minimum and maximum depth and the names, the last of which is
// the candidate's place. The smallest minimum depth wins, the earlier
// record on a tie. Records that do not fit the buffer, carry no name or name
// no candidate are passed over. Answers the candidate's place, or -1.
std::int32_t ChooseSelectionHit(const std::uint32_t* buffer, std::size_t words, std::int32_t hitCount,
                                std::size_t candidateCount, std::uint32_t* minimumDepth);

// The object under view pixel (x, y) seen through camera, or null (a flat
// view picks nothing). The pick ray goes out through pickSegment and the
// hit point through hitPoint when they are given. Exact mode needs no
// drawing: an object whose segment test gives no point is hit just beyond
// the near plane, on the ray, at its own distance from the eye. Afterwards
// the Environment has no current camera: the next drawing applies one.
WorldObject* PickWorldObject(Widget& view, bool selectionMode, std::int32_t x, std::int32_t y, Camera& camera,
                             const std::vector<WorldObject*>& candidates, Segment* pickSegment,
                             Vector3* hitPoint);
