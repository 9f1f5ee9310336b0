#pragma once
// The game view's arithmetic, kept apart from its drawing and its GL
// picking so that it can be checked alone: the unit icons' size, raise and
// window position, the icon strip's press, and how a pointer event's pick
// candidate and ground hit become the one hit handed to the application.
#include <cstdint>
#include <vector>

#include "app/ViewPick.h"
#include "hud/UnitIconEntry.h"
#include "platform/Vector3.h"

class WorldObject;

// Whether the object (null: none) answers the query key.
bool AnswersQuery(WorldObject* object, std::int32_t key);

// ---- unit icons ----
// 16 pixels up to 30 m from the eye, 4 from 800 m, linear between.
std::int32_t UnitIconSize(float eyeDistance);
// How far the icon floats above the element, by its eye distance divided
// by the zoom: 6 m beyond 50 m, else 0.08 m a metre plus 2.5 m for an
// element in or being a vehicle, 0.09 m a metre plus 1.5 m for others.
float UnitIconRaise(float zoomedDistance, bool withVehicle);
// The window x kept inside a view of viewWidth pixels, so that the whole
// icon of the size shows.
std::int32_t ClampIconX(std::int32_t x, std::int32_t size, std::int32_t viewWidth);

// ---- the icon strip along the view's top ----
// The strip is the top 16 pixels of the view.
constexpr std::int32_t kIconStripHeight = 16;
// A press lands on an icon closer than this to its window x.
constexpr std::int32_t kIconStripTolerance = 16;
// The entry a left press at (x, y) of a view viewHeight high picks: the
// one whose window x is nearest x (the first of equals) when y lies in the
// strip and that x is within the tolerance; -1 otherwise.
std::int32_t StripPickIndex(const std::vector<UnitIconEntry>& entries, std::int32_t x, std::int32_t y,
                            std::int32_t viewHeight);

// ---- the hit of a pointer event ----
// The two sides of a wall that the pointer hit, with the selected own
// unit's centre: a click on a wall is a ground click on the side nearer
// the unit.
struct WallSides {
    Vector3 first{};
    Vector3 second{};
    Vector3 unitCentre{};
};
// A wall click moves the point this far toward the chosen side.
constexpr float kWallSnapStep = 0.8f;

struct PickInputs {
    // The pick candidate and its point (null: none).
    WorldObject* candidate = nullptr;
    Vector3 candidatePoint{};
    // The ground under the pointer, when it was tested and met.
    bool groundHit = false;
    Vector3 groundPoint{};
    // The camera eye; the terrain's size in metres.
    Vector3 eye{};
    float terrainWidth = 0.0f;
    float terrainHeight = 0.0f;
};

// Fills the pick's point-hit flag, hit point and object. The ground point
// wins only when it is strictly nearer the eye than the candidate's; a hit
// point off the terrain (upper ends excluded) is no hit. With walls, a hit
// on a wall (it answers only the wall key) moves kWallSnapStep toward the
// side nearer the unit's centre. An object that is not pickable is
// dropped, the point staying. With a hit the ground flag is set and the
// ground point is the (moved) hit point. Answers whether there is a hit.
bool ResolvePickHit(const PickInputs& in, const WallSides* walls, ViewPick& pick);
