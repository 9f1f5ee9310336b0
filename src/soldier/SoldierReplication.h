#pragma once
// What a soldier last recorded of his visible state (the replication step,
// soldier/SoldierReplication.cpp), and the minimum intervals between his
// position, heading and posture records.
//
// Each step of a recording phase the battle compares his state with these
// copies and posts a game event for what changed: his position (14, through
// the move record, also called while he rides), heading (15), primary weapon
// (86), held grenade (21), action (22, never for the local side in network
// play), wound (24), carrier (25), and in network play his posture (23) and,
// once a minute on his snapshot timer, his whole state (28). A copy is
// updated whether or not the event is posted, so a phase that records
// nothing does not leave a backlog.
//
// Network play sends less of what the opponent cannot see: a soldier of the
// local side whom the opponent does not know of reports his position and
// heading once in 3000 ms.
#include <cstdint>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

class ExplosiveItem;
class Vehicle;
class Weapon;

// What a soldier last recorded; a time of 0 (and the flag clear) means
// never.
struct SoldierSentState {
    bool positionSent = false;
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::uint32_t positionTime = 0;
    // The position last confirmed while standing still.
    Vector3 restPosition{0.0f, 0.0f, 0.0f};
    bool orientationSent = false;
    Quaternion orientation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t orientationTime = 0;
    bool primarySent = false;
    const Weapon* primary = nullptr;
    bool heldSent = false;
    const ExplosiveItem* held = nullptr;
    bool actionSent = false;
    std::int32_t action = 0;
    bool postureSent = false;
    std::int32_t posture = 0;
    std::uint32_t postureTime = 0;
    bool woundSent = false;
    std::int32_t woundLevel = 0;
    std::uint32_t casualtyTime = 0;
    bool carrierSent = false;
    const Vehicle* carrier = nullptr;
};

// The columns of the interval table: outside network play; in network play
// a soldier of the other side; one of the local side the opponent knows of;
// one it does not.
enum class ReplicationAudience : std::int32_t { kOffline = 0, kRemote, kLocalSeen, kLocalUnseen };
// The rows: position on foot or as a passenger, position as a vehicle's
// crew, heading, posture.
enum class ReplicatedQuantity : std::int32_t { kPosition = 0, kCrewPosition, kHeading, kPosture };

// The least ms between two records of the quantity for the audience; 0 for
// none. (Outside network play the posture is not recorded at all.)
std::uint32_t ReplicationInterval(ReplicatedQuantity quantity, ReplicationAudience audience);

// The snapshot event's stream starts this large.
inline constexpr std::uint32_t kSoldierSnapshotStreamBytes = 1024;
