#pragma once
// The copies that show projectiles and thrown or placed charges while a turn
// is replayed: made from the launch or appearance events of the log under
// the event's id, moved on from their time stamp by their velocity and spin
// as the replay's clock runs, and removed by the events that end the real
// object's flight. They never hit anything. They live in the battle's
// replay pools (slots destroyed in place) and lists.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "gfx/Quaternion.h"
#include "platform/Vector3.h"
#include "model/WorldObject.h"

// Where a copy starts: the logged object's id, its place and motion, and the
// game time they hold at.
struct ReplayCopyStart {
    std::int32_t id = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Quaternion orientation = Quaternion::Identity();
    Quaternion spin = Quaternion::Identity();
    std::uint32_t time = 0;
};

// Moves an object that moves on its own between events by ms: its position
// by its velocity, its orientation by its spin once per whole 100 ms and
// the spin's share of the rest (normalised; an identity spin turns nothing).
// The replay's copies and the spent casings move so.
void AdvanceReplayMotion(WorldObject& object, std::uint32_t ms);

// Moves a copy from its stamp to now: its position by its velocity, its
// orientation by its spin once per whole 100 ms and the spin's share of the
// rest (normalised); the stamp becomes now. A stamp after now moves nothing.
void AdvanceReplayCopy(WorldObject& copy, std::uint32_t& stamp, std::uint32_t now);

class ReplayProjectile : public WorldObject, public ReplayProjectileIdEntry {
public:
    // Registered under the start's id (unregistered when that id is taken).
    explicit ReplayProjectile(const ReplayCopyStart& start);
    void AdvanceTo(std::uint32_t now) { AdvanceReplayCopy(*this, stamp, now); }
    std::uint32_t stamp = 0;
};

class ReplayCharge : public WorldObject, public ReplayChargeIdEntry {
public:
    explicit ReplayCharge(const ReplayCopyStart& start);
    void AdvanceTo(std::uint32_t now) { AdvanceReplayCopy(*this, stamp, now); }
    std::uint32_t stamp = 0;
};
