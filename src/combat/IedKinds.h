#pragma once
// The IED kinds: 13 rows (kind 0 none), each a trigger type and a size. The
// stored id of a kind equals its index; files and force trees store it.
// The trigger types say how far the triggerman may be, whether he must see
// the device, whether a radio jammer can block it and how often it fails;
// the sizes give the charge, the trigger radius and the model's names.
#include <array>
#include <cstdint>

constexpr int kIedKindCount = 13;

struct IedKindInfo {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    std::int32_t triggerType = 0;  // 0 to 2
    std::int32_t size = 0;         // 0 to 3
};

extern const std::array<IedKindInfo, kIedKindCount> kIedKinds;

// The stored id of a kind; 0 for a kind outside the table.
std::int32_t IedKindId(std::int32_t kind);
// The first kind whose stored id is `id`; kind 1 when none has it.
std::int32_t IedKindFromId(std::int32_t id);

struct IedTriggerInfo {
    float triggermanRange = 0.0f;  // m
    bool needsSight = false;
    bool jammable = false;
    float dudChance = 0.0f;
};
inline constexpr int kIedTriggerCount = 3;
extern const std::array<IedTriggerInfo, kIedTriggerCount> kIedTriggers;

struct IedSizeInfo {
    float totalWeight;    // kg
    float charge;         // kg
    float triggerRadius;  // m
    const char* sizeName;      // the model is "ied-" + this
    const char* textureName;   // the texture is "ied-" + this
};
inline constexpr int kIedSizeCount = 4;
extern const std::array<IedSizeInfo, kIedSizeCount> kIedSizes;

// The kind's row (kind 0's for a kind outside the table) and its trigger
// type's and size's rows.
const IedKindInfo& IedKindRow(std::int32_t kind);
const IedTriggerInfo& IedTriggerOf(std::int32_t kind);
const IedSizeInfo& IedSizeOf(std::int32_t kind);
