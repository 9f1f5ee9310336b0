#pragma once
// The computer opponent's plans as scenarios and saved battles store them:
// per side the alternative plan sets (a weight class and one plan per
// computer group) and the support targets its artillery and aircraft
// bombard at the start.
//
// Layout (little-endian; a list is a u32 count and its items; an area is a
// u32 count and i32 x, y tile pairs in set order):
//   order: byte dismount, i16 speed, i16 building occupation, i16 posture,
//     i32 earliest advance, i32 end time, i32 tag, area;
//   plan: list of orders (every order after the first whose area is empty is
//     dropped on reading); plan set: i16 weight class, list of plans;
//   support target: i8 kind, i32 value, area; support plan: i8 side, list of
//   targets;
//   scenario block: side 0's and side 1's list of plan sets, then (from
//   version 2) side 0's and side 1's support plans.
//
// Plans come from other people's scenarios, saved battles, turn files and
// the network offer: every count is checked against the bytes left before
// anything is made, and the values that choose table rows are checked
// against their tables: an order's speed outside 0 to 4 (kAiSpeeds), its
// posture outside 0 to 8 (kAiPostures) or its building occupation below 0,
// and a support target's kind outside 0 to 3 (kAiSupportTargetKinds). A
// record cut short or out of range refuses the whole block (nothing is
// kept). Other values (tags, target values, weight classes, an occupation
// above 3, the support plan's side) are carried as read; tile coordinates
// are only compared and shifted.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "ai/AiOrder.h"

class Stream;

using TileArea = std::set<std::pair<std::int32_t, std::int32_t>>;

struct AiPlanSet {
    // 0 never drawn, 1 once, 2 twice, 3 four times; any other value once.
    std::int32_t weightClass = 0;
    // One plan per computer group, group 0 first.
    std::vector<AiPlan> plans;
};

// What a support target asks of the support planner: the weight factor of
// the fire wanted and the class of the requests made; kind 3 (class 4) is
// fired on only by batteries holding their second or third ammunition kind.
struct AiSupportTargetKind {
    std::int32_t id;
    float weightFactor;
    std::int32_t requestClass;
};
constexpr std::int32_t kAiSupportTargetKindCount = 4;
extern const AiSupportTargetKind kAiSupportTargetKinds[kAiSupportTargetKindCount];
// The row of a kind, held into the table.
const AiSupportTargetKind& AiSupportTargetKindRow(std::int32_t kind);

struct AiSupportTarget {
    // Row of kAiSupportTargetKinds.
    std::int32_t kind = 0;
    std::int32_t value = 0;
    TileArea area;
    // Fire still wanted (the support planner's; not stored).
    float weight = 0.0f;
};

struct AiSupportPlan {
    std::int32_t side = 0;
    std::vector<AiSupportTarget> targets;
};

// A scenario's plans: per side its alternatives and its support plan.
struct ScenarioAiPlans {
    std::vector<AiPlanSet> sides[2];
    AiSupportPlan support[2];
};

void WriteAiOrder(Stream& stream, const AiOrder& order);
bool ReadAiOrder(Stream& stream, AiOrder& order);
void WriteAiPlan(Stream& stream, const AiPlan& plan);
bool ReadAiPlan(Stream& stream, AiPlan& plan);
void WriteAiPlanSet(Stream& stream, const AiPlanSet& set);
bool ReadAiPlanSet(Stream& stream, AiPlanSet& set);
void WriteAiSupportPlan(Stream& stream, const AiSupportPlan& plan);
bool ReadAiSupportPlan(Stream& stream, AiSupportPlan& plan);

// The scenario's plan block; reading consults the file's format version.
void WriteAiPlans(Stream& stream, const ScenarioAiPlans& plans);
bool ReadAiPlans(Stream& stream, std::int32_t version, ScenarioAiPlans& plans);

// Moves the area by whole tiles; tiles that leave the battle map (when one
// is attached) are dropped.
void ShiftTileArea(TileArea& area, std::int32_t dx, std::int32_t dy);
void ShiftAiPlanSet(AiPlanSet& set, std::int32_t dx, std::int32_t dy);
void ShiftAiSupportPlan(AiSupportPlan& plan, std::int32_t dx, std::int32_t dy);
// Empties the plan's targets; the side stays.
void ClearAiSupportPlan(AiSupportPlan& plan);

// How often a plan set of the weight class enters the draw.
std::int32_t PlanSetWeight(std::int32_t weightClass);
