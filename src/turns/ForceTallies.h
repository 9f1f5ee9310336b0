#pragma once
// The measurements of a battle's state that its result is built from: the
// state of every terrain and unit objective, three measures of each side
// (weighted losses, condition of its fit soldiers, ammunition left) and the
// casualty count of each side.
//
// The tallies work on a plain copy of what they need of the soldiers,
// vehicles and the map's damage (gathered by the battle, see
// Battle::GatherForceTallies), so they read nothing and change nothing of
// the battle itself. Soldiers and vehicles keep the battle's order: all
// soldiers are the active, removed and waiting soldiers; all vehicles the
// vehicle list and then the waiting vehicles.
#include <cstdint>
#include <vector>

#include "platform/Vector3.h"
#include "map/IntPairSet.h"
#include "turns/CasualtyTally.h"

class MissionParameters;

// The two weights of a target class: what a vehicle of the class counts for
// in the battle result, and in the computer opponent's surrender test. A
// soldier always weighs as class 0.
struct TargetClassValues {
    std::int32_t targetClass;
    std::int32_t resultWeight;
    std::int32_t surrenderWeight;
    // Two further columns the game data fills; nothing reads them yet.
    float spare;
    std::int32_t spareCount;
};
constexpr std::int32_t kTargetClassCount = 10;
extern const TargetClassValues kTargetClassValues[kTargetClassCount];
// The weight of a target class in either column; a class outside the table
// weighs 0.
std::int32_t TargetClassWeight(std::int32_t targetClass, bool surrenderWeights);

struct TallySoldier {
    std::int32_t side = 0;
    // Put out of action (he has a casualty time).
    bool casualty = false;
    // 0 fit to 3 killed.
    std::int32_t woundLevel = 0;
    bool routed = false;
    // He lies hidden: he neither holds nor contests an area.
    bool hidden = false;
    bool active = true;
    // 0 none, else the number j + 1 of his side's unit objective.
    std::int32_t objectiveTag = 0;
    // 2: spotted by the enemy; carrierSpotted: the vehicle he rides is.
    std::int32_t spottedLevel = 0;
    bool carrierSpotted = false;
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::int32_t initialAmmo = 0;
    std::int32_t ammo = 0;
    // His commanding unit's state; hasUnit clear when he has none.
    bool hasUnit = false;
    std::int32_t exertion = 0;     // 0 to 5
    std::int32_t moraleState = 0;  // 0 to 6
    std::int32_t suppression = 0;  // 0 to 100
};

struct TallyVehicle {
    std::int32_t side = 0;
    // 0 in action, 1 damaged, 2 out of action, 3 knocked out.
    std::int32_t status = 0;
    // 0 knocked out and burning, 1 knocked out, 2 immobilised, 3 intact.
    std::int32_t initialCondition = 3;
    // 2: immobilised.
    std::int32_t mobilityStatus = 0;
    std::int32_t targetClass = 0;
    // The class of its unit symbol (2, 3 and 4 are counted when it is lost).
    std::int32_t symbolClass = 0;
    std::int32_t objectiveTag = 0;
    std::int32_t spottedLevel = 0;
    std::int32_t initialAmmo = 0;
    std::int32_t ammo = 0;
    // In the waiting list (not yet arrived): not counted in the casualties.
    bool waiting = false;

    // Out of action or worse, and not already knocked out when the battle
    // began.
    bool Lost() const { return status >= 2 && initialCondition >= 2; }
};

// What the spare and destroy objectives measure of the map. Points are in
// metres, map cells are 8 m; craters are kept per 1 m cell.
struct TallyDamage {
    struct Wall {
        Vector3 position;
        float damage;  // 0 to 1
    };
    struct Tree {
        Vector3 position;
        float damage;
    };
    struct Crater {
        std::int32_t x, y;  // whole metres
        float value;
    };
    struct Building {
        Vector3 position;
        std::int32_t storeys;
        // Three corners of the footprint: the first edge runs from the first
        // to the second, the second from the second to the third.
        Vector3 corners[3];
        float damage;
        float maxDamage;
    };
    std::vector<Wall> walls;
    std::vector<Tree> trees;
    std::vector<Crater> craters;
    std::vector<Building> buildings;
};

// The objective states.
constexpr std::int32_t kObjectiveFailed = 0;
constexpr std::int32_t kObjectiveHalf = 1;
constexpr std::int32_t kObjectiveAchieved = 2;
constexpr std::int32_t kObjectiveNotCounted = 4;

class ForceTallies {
public:
    explicit ForceTallies(const MissionParameters& mission) : mission(&mission) {}

    // surrender is the surrender code: 0 or 1 when that side alone
    // surrendered, 2 otherwise.

    // State of the side's terrain objective index (0 to 7).
    std::int32_t TerrainObjectiveState(std::int32_t side, std::int32_t index, std::int32_t surrender) const;
    // State of the side's unit objective index (0 to 6) and the factor (0 to
    // 1) of its points that the other side earns.
    std::int32_t UnitObjectiveState(std::int32_t side, std::int32_t index, std::int32_t surrender,
                                    float& factor) const;
    // The fraction of the side's force lost, by result weights or by the
    // surrender test's.
    float SideMeasure1(std::int32_t side, std::int32_t surrender, bool surrenderWeights) const;
    // The mean condition of the side's fit soldiers.
    float SideMeasure2(std::int32_t side, std::int32_t surrender) const;
    // The fraction of the side's initial ammunition left.
    float SideMeasure3(std::int32_t side, std::int32_t surrender) const;
    // Adds every soldier and every lost vehicle of the vehicle list to the
    // tally of its side (zeroed by the caller). A seriously wounded soldier
    // still in play counts as killed one time in four: one draw of the
    // program's generator each.
    void TallyCasualties(CasualtyTally tallies[2]) const;
    // The damage value (0 to 1) of an area of map cells: walls, trees,
    // craters (held to 20 a cell) and buildings weighed together.
    float AreaDamage(const IntPairSet& area) const;

    const MissionParameters* mission;
    std::vector<TallySoldier> soldiers;
    std::vector<TallyVehicle> vehicles;
    TallyDamage damage;
};
