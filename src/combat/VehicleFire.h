#pragma once
// One fire of a burning vehicle: a flame standing on a point of one of the
// vehicle's model parts (its mount and the point in that part's frame),
// which may send up smoke. The vehicle's fire list owns it; its sprite's
// texture goes with it. It grows from nothing to its full size over its
// growth time (1.4 to 5 s) and burns on for as long as it lives; a smoking
// fire sends up a smoke column every half second.
//
// Made from the program's generator, in this order (the vehicle places its
// fires from a recorded seed, so the order is part of every machine's
// placement): the growth time (one draw), the flame's cycle and starting
// point (FireSprite), the smoke fraction (RawFraction, two draws), then the
// full height and the full width, each a RawRandomFactor (a value draw and
// a parity draw).
#include <cstdint>

#include "combat/FireSprite.h"
#include "platform/Vector3.h"

class Vehicle;

class VehicleFire final : public FireSprite {
public:
    // smokeChance: 0 to 1, the chance that it smokes.
    VehicleFire(std::int32_t mount, const Vector3& partPoint, Vehicle* vehicle, float smokeChance);

    // Stands the flame on its point: the point carried through its mount's
    // model part (level of detail 0; without a model by the vehicle's own
    // place and turn), raised by half the flame's height.
    void Reposition();
    // Grows the flame by its age (now - creation, at least 1 ms): its share
    // of the growth time of the full size, then the full size (grown). The
    // flame's base stays where it was. Nothing once grown.
    void Grow();
    // The step of a fire: with follow, Reposition; Grow; and, for a smoking
    // fire 500 ms or more after its last smoke, a smoke column (no velocity,
    // opacity 0.9) at a small random offset from it (three draws, x, y, z;
    // the column only while there is a battle to hold it).
    void Update(bool follow);

    std::int32_t mount = 0;
    Vector3 partPoint{0.0f, 0.0f, 0.0f};
    Vehicle* vehicle = nullptr;
    std::uint32_t lastSmokeTime = 0;
    bool smokes = false;
};
