/*
 * Places a rubble pile in the world and moves it to and from saved battles. A new pile goes
 * through Place, which fixes heading, position and bounds and then reports the pile to the event
 * log. A pile read from a record skips Place and takes its state from the stream instead.
 */
#include "combat/RubblePile.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "turns/EventPosting.h"

namespace {
constexpr float kSettleReach = 1.5f;
}  // namespace

RubblePile::RubblePile(const Vector3& point, bool settle, const float* heading) : RubbleIdEntry(this) {
    Place(point, settle, heading);
}

RubblePile::RubblePile(const Vector3& point, bool settle, std::int32_t id, const float* heading)
    : RubbleIdEntry(this, id) {
    Place(point, settle, heading);
}

RubblePile::RubblePile(FromRecord, std::int32_t id) {
    RegisterStored(this, id);
    // Place sets this radius for the other constructors but does not run for a stored pile.
    bounds.radius = kBoundsRadius;
}

void RubblePile::Place(const Vector3& point, bool settle, const float* heading) {
    if (heading != nullptr) {
        yaw = *heading;
    } else {
        // Drawn only when no heading is given, so a pile with a logged heading takes nothing from
        // the generator.
        yaw = RandomUniform() * kTwoPi;
    }
    position = point;
    if (settle) {
        position.z = LowestGroundAround(point);
        settled = 1;
    }
    // Half the yaw goes into the quaternion: a yaw of pi gives about (0, 0, 0, -1).
    orientation = Quaternion(std::cos(yaw / 2.0f), 0.0f, 0.0f, -std::sin(yaw / 2.0f));
    bounds.radius = kBoundsRadius;
    UpdateBounds();
    // Posted last, so that the event carries the final heading and the height after settling.
    if (Battle::RecordsEvents()) PostRubbleAdded(settle, Id(), yaw, position, GameTimeNow());
}

float RubblePile::LowestGroundAround(const Vector3& point) {
    if (gBattleMap == nullptr) return point.z;
    float lowest = gBattleMap->HeightAt(point.x, point.y);
    const float offsets[4][2] = {{kSettleReach, 0.0f}, {-kSettleReach, 0.0f}, {0.0f, kSettleReach}, {0.0f, -kSettleReach}};
    for (const auto& o : offsets) lowest = std::min(lowest, gBattleMap->HeightAt(point.x + o[0], point.y + o[1]));
    return lowest;
}

void RubblePile::WriteState(Stream& stream) const {
    const std::int32_t id = Id();
    stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
    WorldObject::WriteState(stream);
}

RubblePile* RubblePile::ReadSaved(Stream& stream) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return nullptr;
    // Not placed (no heading draw, no event): the state read next gives
    // its place and turn.
    std::unique_ptr<RubblePile> pile(new RubblePile(FromRecord{}, id));
    // On either failure the unique_ptr destroys the half-made pile.
    if (!pile->IsRegistered() || !pile->WorldObject::ReadState(stream)) return nullptr;
    pile->yaw = pile->Heading(true);
    return pile.release();
}
