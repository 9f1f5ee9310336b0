#pragma once
// The generic part of world-object motion and collision, run once per step
// on the battle's object lists: the previous position, velocity and spin
// integration (spin in 100 ms quanta), carried objects, bounds refresh, the
// per-step update, and contacts found by the bounding spheres and the
// objects' own fine tests, delivered in the order they happen within the
// step. What a contact does, and any motion of its own, is the object's.
//
// The application controller reaches these through its motion services
// (app/WorldObjectSteps.h, implemented by WorldObjectMotionSteps) with the
// environment's frame step; they take the step here so that they can be
// driven without an environment.
//
// OnContact may change the world (end a projectile, start an explosion) and
// may re-enter the collision step: every call keeps its candidates in its own
// array. The caller keeps the lists themselves valid while a call runs.
#include <cstdint>
#include <vector>

#include "app/WorldObjectSteps.h"

class WorldObject;

// Nothing when ms is 0. Previous positions and BeginStep for all, then the
// own motion (with the generic integration when StepMotion asks for it) of
// free objects, FollowCarrier of carried ones, and a bounds refresh of those
// that moved or ask for one every step.
void MoveObjects(WorldObjectList list, std::uint32_t ms);
// Update of every object without a carrier, in list order; nothing when ms
// is 0.
void UpdateObjects(WorldObjectList list, std::uint32_t ms);
// CollideObject (testing every entry) for each mover whose position changed
// this step. With many movers and entries the entries are filed in a
// ContactGrid first (model/ContactGrid.h), which leaves out only spheres that
// cannot meet: the same contacts in the same order, fewer sphere tests.
void CollideMovedObjects(WorldObjectList movers, WorldObjectList others, std::uint32_t ms);
// Whether CollideMovedObjects may use its grid (true at start); tests turn
// it off to compare with the test of every entry.
void UseContactGrid(bool on);
// The contacts of one object with a list: a candidate's sphere must meet the
// object's and the object's CollidesWith must agree. Without testAll an
// entry before the object's own entry that moved this step is left out (it
// tested itself against the object already). The object is never its own
// candidate. Contacts go to the object's OnContact in time order until one
// answers false.
void CollideObject(WorldObject& object, WorldObjectList list, bool testAll, std::uint32_t ms);
// The number under which a collision pass tests its contacts: the same from
// one fine test (WorldObject::CollidesWith, ShapeIntersects) to the next
// while nothing but those tests has run since, so that a fine test may keep
// what it derived from a candidate's state and use it again under the same
// number (a candidate's pose, say: fine tests change no candidate). 0 outside
// a pass and while a contact handler runs, which may change anything; every
// pass, and every return from a handler, takes a new number.
std::uint64_t ContactTestSerial();
// Whether passes give out numbers (true at start; off, ContactTestSerial
// stays 0); tests turn it off to compare with tests that keep nothing.
void UseContactTestSerial(bool on);
// Orders contacts by the earliest fraction of the move, bisected over
// [t0, t1] down to depth 10, at which they touch the object; a stable
// partition at each level. The object ends where it was.
void OrderContactsByTime(std::vector<WorldObject*>& contacts, WorldObject& object, float t0,
                         float t1, int depth);

// These operations as the controller's motion services.
WorldObjectSteps& WorldObjectMotionSteps();
