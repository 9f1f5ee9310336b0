#pragma once
// One step of a computer group's plan: the painted 8 m tiles the group is to
// occupy and how it goes about it; a group's plan, its steps front to back;
// and the two tables an order's posture and speed choose rows of. Plans come
// from the scenario and are owned by the battle's plan map.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

struct AiOrder {
    // Carried with the order; nothing in the computer opponent reads it.
    std::int32_t tag = 0;
    // The painted tiles (x, y), ordered by x, then y.
    std::set<std::pair<std::int32_t, std::int32_t>> area;
    // Row of kAiSpeeds.
    std::int32_t speed = 2;
    // Which storeys units take when their spot lies in a building (0 to 3;
    // larger values are carried and taken as 2).
    std::int32_t buildingOccupation = 2;
    // Row of kAiPostures.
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

// How a group holds its ground under an order. Postures 3 to 7 are ambushes:
// the units hold a cover arc of the ambush range all round until one of the
// group's units engages; posture 8 hides. The fire factors weigh the group's
// wish to fire, on the way to a destination and in place.
struct AiPosture {
    std::int32_t id;
    float ambushRange;  // metres, 0 no ambush
    std::uint8_t hide;
    float fireFactorOnTheWay;
    float fireFactorInPlace;
};
constexpr std::int32_t kAiPostureCount = 9;
extern const AiPosture kAiPostures[kAiPostureCount];
// The row of a posture, held into the table (orders read from files were
// checked to lie in it).
const AiPosture& AiPostureRow(std::int32_t posture);

// How fast a group sets off: the fractions of its units in the first and
// the second wave; speed 4 goes straight to the end of its routes.
struct AiSpeed {
    std::int32_t id;
    float firstWave;
    float secondWave;
};
constexpr std::int32_t kAiSpeedCount = 5;
extern const AiSpeed kAiSpeeds[kAiSpeedCount];
// The row of a speed, held into the table.
const AiSpeed& AiSpeedRow(std::int32_t speed);
