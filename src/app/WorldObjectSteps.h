#pragma once
// The world-object motion services as the application controller reaches
// them: the motion step, the per-step update and the collision step over the
// battle's object lists. World objects live in a later layer (model), which
// implements this interface; the top of the program installs it in the
// controller (AppController::SetWorldObjectSteps).
#include <cstdint>
#include <span>

class WorldObject;

using WorldObjectList = std::span<WorldObject* const>;

class WorldObjectSteps {
public:
    virtual void MoveObjects(WorldObjectList list, std::uint32_t ms) = 0;
    virtual void UpdateObjects(WorldObjectList list, std::uint32_t ms) = 0;
    virtual void CollideMovedObjects(WorldObjectList movers, WorldObjectList others,
                                     std::uint32_t ms) = 0;
    virtual void CollideObject(WorldObject& object, WorldObjectList list, bool testAll,
                               std::uint32_t ms) = 0;

protected:
    ~WorldObjectSteps() = default;
};
