#pragma once
// What map code asks of the battle about the objects it keeps (its
// buildings so far). The battle implements it and installs itself while it
// exists; without a battle every question has the empty answer.
#include <cstdint>

class Building;
struct Vector3;

class BattleQueries {
public:
    // The standing building whose footprint holds the ground point, or null.
    // With quickReject, a point off the map has none at once.
    virtual Building* BuildingAtGroundPoint(float x, float y, bool quickReject) = 0;
    // The building at a position of the list by index, or null.
    virtual Building* BuildingByIndex(std::int32_t index) = 0;
    // The building that holds a 3D point (with ground, a point below its
    // base counts at the base), or null.
    virtual Building* BuildingAt(const Vector3& point, bool ground) = 0;
    // Moves a building between the standing and the collapsed list; true
    // when it moved.
    virtual bool SetBuildingCollapsed(Building* building, bool collapsed) = 0;
    // The current phase's stage: 0 battle, 1 set-up, 2 the map preview.
    virtual int PhaseStage() const = 0;

protected:
    ~BattleQueries() = default;
};

// The battle while one exists, else null.
extern BattleQueries* gBattleQueries;
