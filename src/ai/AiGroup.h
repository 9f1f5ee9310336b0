#pragma once
// A group of the computer opponent: the units, minefields and IEDs of one
// side that share an AI group number, working through their group's plan one
// order at a time. The battle owns the groups in its map by (side, group
// number) and runs them; what they do with their orders (placing, moving,
// advancing) joins with the computer opponent's movement.
//
// Saved battles store each group (little-endian): byte plan exhausted, i16
// side, i16 group, i32 re-evaluation, advance, orders and ambush-check
// stamps, the current order (ai/AiPlanRecords.h), u32 count of unit entries
// and per entry the i32 unit id (0 none) and the i32 destination location
// index (-1 none), then (from format version 20) the i32 analysis stamp.
// The record comes from other people's files: a side other than 0 or 1, an
// entry count past the bytes left or a location the map does not hold
// refuses it whole.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/AiOrder.h"

class BattleMap;
class Ied;
struct MapLocation;
class Minefield;
class Stream;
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
    // A group read from a saved battle whose map (already read) holds the
    // destinations; its stored unit ids wait for ResolveIds. Null when the
    // record is refused (nothing else changes then).
    static std::unique_ptr<AiGroup> Read(Stream& stream, std::int32_t fileVersion, const BattleMap* map);
    void Write(Stream& stream) const;
    // The stored unit ids become the units (an id of no unit drops its
    // entry); destinations were resolved when read.
    void ResolveIds();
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
    // Game times (ms) of the timed steps; the re-evaluation stamp also marks
    // the start-of-battle placement (0 not placed yet).
    std::int32_t reevaluateStamp = 0;
    std::int32_t advanceStamp = 0;
    std::int32_t ordersStamp = 0;
    std::int32_t ambushStamp = 0;
    std::int32_t analysisStamp = 0;

private:
    struct FromRecord {};
    AiGroup(std::int32_t side, std::int32_t group, FromRecord);
    // Unit ids of the entries read, beside the entries' destinations.
    std::vector<std::int32_t> storedUnitIds_;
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
