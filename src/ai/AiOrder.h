#pragma once
// One step of a computer group's plan: the painted 8 m tiles the group is to
// occupy and how it goes about it; and a group's plan, its steps front to
// back. Plans come from the scenario and are owned by the battle's plan map.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

struct AiOrder {
    // Carried with the order; nothing in the computer opponent reads it.
    std::int32_t tag = 0;
    // The painted tiles (x, y), ordered by x, then y.
    std::set<std::pair<std::int32_t, std::int32_t>> area;
    std::int32_t speed = 2;
    // Which storeys units take when their spot lies in a building (0 to 3).
    std::int32_t buildingOccupation = 2;
    std::int32_t posture = 1;
    // Passengers leave their vehicles when the order is carried out.
    bool dismount = false;
    // Seconds of game time before which the group keeps this order, and by
    // which the order is planned to be done.
    std::int32_t earliestAdvance = 0;
    std::int32_t endTime = 60;
};

// A fresh order: empty area, speed 2, occupation 2, posture 1, no dismount,
// earliest advance 0, end time 60; the tag stays.
void InitAiOrder(AiOrder& order);

struct AiPlan {
    std::vector<AiOrder> orders;
};
