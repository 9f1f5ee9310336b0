#pragma once
// The heap of rubble left where a building collapsed: a world object
// registered under a rubble id, by which replays and saved battles name it.
// The battle owns its piles in its rubble list (Battle::AddRubble and
// Battle::RemoveRubble); its model and drawing join with the scene.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "gfx/Vector3.h"
#include "model/WorldObject.h"

class RubblePile : public WorldObject, public RubbleIdEntry {
public:
    static constexpr float kBoundsRadius = 2.2f;

    // A pile at the point under the next rubble id. With settle it sits on
    // the lowest ground found around the point on the battle map; it is
    // turned by the given heading (radians) or a random one.
    RubblePile(const Vector3& point, bool settle, const float* heading);
    // The same under a given id (a replayed pile; a refused id leaves it
    // unregistered).
    RubblePile(const Vector3& point, bool settle, std::int32_t id, const float* heading);
    ~RubblePile() override = default;

    // The lowest ground height under the point and four points 1.5 m
    // around it (the point's own height without a map).
    static float LowestGroundAround(const Vector3& point);

private:
    void Place(const Vector3& point, bool settle, const float* heading);

public:
    std::uint8_t settled = 0;  // sits on the lowest ground around its point
    float yaw = 0.0f;          // 0 .. 2 pi about the vertical
};
