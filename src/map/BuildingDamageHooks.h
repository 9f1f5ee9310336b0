#pragma once
// What a building's damage and collapse ask of the subsystems above the map:
// the blast's overpressure, dust clouds and the falling wall pieces (combat
// effects), the battle's lists, storey locations, rubble piles and camera
// shake, the interface's command mode that aims at the building, and the
// game events that carry each change to replays and the network peer. The
// application implements it and installs itself; without hooks a blast
// has no overpressure, nothing is spawned and nothing is recorded. Field
// walls take their blasts' overpressure and their dust from these hooks too.
#include <cstdint>
#include <memory>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"
#include "map/BuildingCollapse.h"

class Building;
class ModelNode;
struct MapLocation;

// Texture slots of the battle's smoke pictures that buildings use.
enum SmokeTextureSlot : std::int32_t { kSmokeGraySlot = 7, kSmokeWhiteSlot = 8, kSmokeDustSlot = 9 };

// One timed dust or smoke puff.
struct SmokePuff {
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::int32_t textureSlot = kSmokeDustSlot;
    std::uint32_t lifeMs = 0;
    float size = 0.0f;
    std::int32_t drift = 1;  // drift kind: 1 rising cloud, 3 falling debris dust
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    float growth = 0.0f;
    bool seenByBoth = true;
};

// One wall piece that falls when a building collapses.
struct CollapsePieceSpec {
    float halfLength = 0.0f;  // half the side's length
    float storeyHeight = 0.0f;
    ModelNode* model = nullptr;  // the side's facade or broken wall (owned by the building)
    Vector3 midpoint{0.0f, 0.0f, 0.0f};  // the side's midpoint, a metre up
    std::int32_t storey = 0;
    Quaternion rotation = Quaternion::Identity();  // facing out of the side
};

class BuildingDamageHooks {
public:
    // ---- combat effects ----
    // The overpressure of a charge at a range (ranges below the minimum
    // count as the minimum).
    virtual float BlastOverpressure(float, float, float) { return 0.0f; }
    virtual void SpawnSmoke(const SmokePuff&) {}
    // The falling piece, or null when none can be made.
    virtual std::unique_ptr<CollapsePiece> MakeCollapsePiece(const CollapsePieceSpec&) { return nullptr; }

    // ---- the battle ----
    // The building collapsed with this many levels: it leaves the standing
    // list, its storeys leave the location graph and whoever stood in them
    // is told.
    virtual void OnBuildingCollapse(Building&, std::int32_t) {}
    // A storey location is gone (its occupants are told; with clear its
    // rubble goes too).
    virtual void RemoveStoreyLocation(MapLocation&, bool) {}
    // A new rubble pile at the point: its id, -1 when it has none.
    virtual std::int32_t AddRubble(const Vector3&) { return -1; }
    // Removes the pile with the id when it still exists.
    virtual void RemoveRubble(std::int32_t) {}
    virtual void ShakeCameraForBlast(float, const Vector3&) {}

    // ---- the interface ----
    // Cancels a command mode that aims at the building.
    virtual void ReleaseBuildingTarget(Building&) {}

    // ---- game events (posted only while the battle records events) ----
    // The building's damage state rose; standingStoreys were standing before.
    virtual void PostDamageState(const Building&, std::int32_t, std::int32_t) {}
    // A side of a storey broke open.
    virtual void PostSideBroken(const Building&, std::int32_t, std::int32_t) {}

protected:
    ~BuildingDamageHooks() = default;
};

// The installed hooks, never null: without an installed object, ones that
// do nothing.
BuildingDamageHooks& GetBuildingDamageHooks();
void SetBuildingDamageHooks(BuildingDamageHooks* hooks);
