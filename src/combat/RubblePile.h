#pragma once
// The heap of rubble left where a building collapsed: a world object
// registered under a rubble id, by which replays and saved battles name it.
// The battle owns its piles in its rubble list (Battle::AddRubble and
// Battle::RemoveRubble); its model and drawing join with the scene.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "platform/Vector3.h"
#include "model/WorldObject.h"

class Stream;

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

    // Saved battles: i16 id (0 for none), then the world-object state.
    void WriteState(Stream& stream) const;
    // A pile read from its saved record under its stored id; null for a
    // record cut short, a value that is not finite, or an id that is 0 or
    // that another pile holds. Posts nothing and draws nothing.
    static RubblePile* ReadSaved(Stream& stream);

private:
    struct FromRecord {};
    // Under the stored id (unregistered when it is refused), not placed.
    RubblePile(FromRecord, std::int32_t id);
    void Place(const Vector3& point, bool settle, const float* heading);

public:
    std::uint8_t settled = 0;  // sits on the lowest ground around its point
    float yaw = 0.0f;          // 0 .. 2 pi about the vertical
};
