#pragma once
// The objects of the battle's 3D overlays that its frame pools hand out:
// waypoint path lines, target lines and the icons over units, vehicles,
// minefields and IEDs (the ground markers are plain sprites, the contact
// icons combat/ContactIconSprite.h). Each is built once, by its pool's first
// hand-out of that slot, and then handed out again frame after frame as it
// was left, so the drawing code sets everything it relies on each time it
// takes one: a reused path line keeps its selected flag, marker shape and
// pause until they are set again.
//
// Clicks and the countdown labels go to the application through the
// battle's host (battle/BattleHost.h).
#include <cstdint>

#include "model/BeamSprite.h"
#include "model/Sprite.h"

class ForceElement;

// A line between two waypoints of a unit's path, with the marker at its far
// end and the waypoint's pause beside it.
class PathLine final : public BeamSprite {
public:
    // The "beam" texture, no taper, half a metre wide.
    PathLine();

    // The line at full opacity when selected, else the given one; then the
    // end marker at its far end (a sphere for a negative shape, else a
    // pyramid; larger and opaque when selected) and, while a pause is set
    // and that end projects onto the screen, the pause's countdown 15 pixels
    // above it.
    void Draw(float opacity) override;
    // Selects its waypoint (with no command pending).
    void OnClick() override;
    // Pickable (key 0) and a path segment (key 8); nothing else.
    bool Query(std::int32_t key, std::int32_t* out) override;

    // The far end, where the marker stands: position + axis.
    Vector3 MarkerPoint() const { return position + axis; }

    std::int32_t waypointIndex = 0;
    // The waypoint's pause (ms); 0 none.
    std::int32_t pause = 0;
    // Negative: a sphere; otherwise a pyramid.
    std::int32_t markerShape = 0;
    bool selected = false;
    bool hasEndMarker = false;
};

// A target line: the same beam as a path line, never drawn while the view is
// picking, so it cannot be clicked.
class OverlayBeam final : public BeamSprite {
public:
    OverlayBeam();
    void Draw(float opacity) override;
};

// The icon over a force element; a click selects (or targets) what it stands
// for.
class UnitIcon final : public Sprite {
public:
    // Screen-aligned, 1 x 1, no texture.
    UnitIcon();

    // Hands the element to the application's click of its kind.
    void OnClick() override;
    // 0 pickable; 1 the element's side; 2 its exposure class; 6 a vehicle,
    // or a unit whose members all ride one; 7 an element marker. Without an
    // element only 0 and 7.
    bool Query(std::int32_t key, std::int32_t* out) override;

    ForceElement* element = nullptr;
};
