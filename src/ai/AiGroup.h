#pragma once
// A group of the computer opponent: the units, minefields and IEDs of one
// side that share an AI group number, working through their group's plan one
// order at a time. The battle owns the groups in its map by (side, group
// number) and runs them; what they do with their orders (placing, moving,
// advancing) joins with the computer opponent's movement.
#include <cstdint>
#include <vector>

#include "ai/AiOrder.h"

class Ied;
struct MapLocation;
class Minefield;
class Unit;

class AiGroup {
public:
    // A unit of the group and the spot it is on its way to (null when none).
    struct UnitEntry {
        Unit* unit = nullptr;
        const MapLocation* destination = nullptr;
    };

    // Takes the first order of its plan (the battle's plan of the key).
    AiGroup(std::int32_t side, std::int32_t group);
    virtual ~AiGroup() = default;
    AiGroup(const AiGroup&) = delete;
    AiGroup& operator=(const AiGroup&) = delete;

    // Appends the unit with no destination.
    void AddUnit(Unit* unit);
    // Appends a minefield or an IED.
    void AddObject(Minefield* minefield);
    void AddObject(Ied* ied);
    // The start-of-battle placement of the group's units and objects.
    virtual void PlaceAtStart();
    // The per-frame timers of a group in real-time play.
    virtual void RealTimeTick();

    std::int32_t side;
    std::int32_t group;
    AiOrder currentOrder;
    // No order is left in the plan after the current one.
    bool planExhausted = false;
    std::vector<UnitEntry> units;
    std::vector<Minefield*> minefields;
    std::vector<Ied*> ieds;
};

// The group of the key in the battle's map; made (and taking its first
// order) when missing. Null without a battle.
AiGroup* FindOrCreateAiGroup(std::int32_t side, std::int32_t group);
// The battle's plan of the key: true when it is empty (or missing), the
// order left as it was; otherwise its front order is copied into order and
// false answered.
bool PeekAiOrder(std::int32_t side, std::int32_t group, AiOrder& order);
// As PeekAiOrder, and the front order is also taken off the plan; the answer
// is then whether the plan has become empty.
bool PopAiOrder(std::int32_t side, std::int32_t group, AiOrder& order);
// A group's update at the start of the battle (its placement).
void UpdateAiGroup(AiGroup& group);
// The side's support planner assigns its batteries and aircraft to the
// plan's support targets (nothing until support plans join).
void PlanAiSupport(std::int32_t side);
// Whether the side should surrender (never, until the force tallies join).
bool AiSideShouldYield(std::int32_t side);
