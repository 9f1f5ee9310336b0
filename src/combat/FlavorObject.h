#pragma once
// A decorative prop standing on the battle map, made from a placement of the
// map data: a world object with its kind, variant and destruction state,
// registered under a flavor id. The map marks the cells under it with its
// cover class and spreads its kind's edge feature around them (BattleMap::
// PlaceFlavorObject); its model and drawing join with the scene.
#include <cstdint>
#include <vector>

#include "battle/IdRegistry.h"
#include "platform/Vector3.h"
#include "map/BattleMap.h"
#include "model/WorldObject.h"

class Explosion;
class Stream;
class Terrain;

class FlavorObject : public WorldObject, public FlavorObjectIdEntry {
public:
    // At (x, y), or the placement's own coordinate where one is negative,
    // on the ground of the terrain (height 0 without one), turned by the
    // placement's steps of its kind; the next flavor id. A destroyed
    // placement gives a prop destroyed at time 0.
    FlavorObject(const FlavorPlacement& placement, float x, float y, const Terrain* ground);
    ~FlavorObject() override = default;

    // The cells (1 m, coordinates cut toward zero) a prop of the type covers
    // at a point and heading, ordered by x, then y, each once; empty for a
    // type outside the table.
    static void Footprint(std::int32_t type, const Vector3& point, float heading, std::vector<MapCellKey>& out);
    // The cells this prop covers where it stands.
    void CoveredCells(std::vector<MapCellKey>& out) const;
    // The type's cover class (0 for a type outside the table).
    std::int32_t CoverClass() const;
    // Draws the prop (WorldObject::Draw with the opacity) when the main
    // camera's eye (DrawingViewCamera) lies within distance x its type's
    // view distance factor; nothing without a camera.
    void DrawWithin(float distance, float opacity);
    // One settle step; false while the prop has not settled yet. A prop
    // stands where it was placed, settled from the start.
    virtual bool Settle();
    // An explosion within reach (the battle tests the reach): a standing
    // prop is destroyed at once when the overpressure at it (at least 1.5 m
    // out) reaches its cover class's blast threshold (a value that is no
    // number destroys nothing).
    virtual void TakeBlast(const Explosion& explosion);
    // Destroyed delay ms from now (at once below 1); nothing for a prop
    // already destroyed or waiting to be.
    void ScheduleDestruction(std::int32_t delay);
    // True once the prop is destroyed (or never will be): when its time has
    // come it is marked destroyed and the map cells under it lose its cover.
    bool UpdateDestruction();
    // The psi that destroys a prop of each cover class.
    static constexpr float kBlastThresholds[5] = {0.0f, 15.0f, 25.0f, 70.0f, 80.0f};

    // Saved battles: the world-object state, i16 id (0 for none), type and
    // variant bytes, i32 destruction time and the destroyed byte (before
    // version 52 only a destroyed byte, which reads as destroyed at time 0
    // or standing).
    void WriteState(Stream& stream) const;
    // A prop read from its saved record under its stored id; null for a
    // record cut short, a value that is not finite, a type outside the prop
    // table, or an id that is 0 or that another prop holds.
    static FlavorObject* ReadSaved(Stream& stream, std::int32_t fileVersion);

    std::int32_t type = 0;  // row of kFlavorTypes
    std::int32_t variant = 0;
    std::int32_t destructionTime = -1;  // game ms; -1 while it stands
    std::uint8_t destroyed = 0;
    std::uint8_t removed = 0;  // deleted or moved off the map in the editor

private:
    struct FromRecord {};
    // Unregistered until the reader gives it its stored id.
    explicit FlavorObject(FromRecord) {}
};
