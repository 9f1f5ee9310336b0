#pragma once
// Concealment and edge-feature classes: rows 0 to 15 are also the 4-bit edge
// codes of a cell, rows 0 to 16 the concealment classes that terrain types
// name. Other pieces call this table kCoverFeatures.
#include <cstdint>

struct ConcealmentClassRow {
    std::int32_t id;  // equal to the row number
    float general;
    float perUnitClass[3];  // unit classes 0 to 2
    // The lowest posture (1 kneeling, 2 prone) from which a soldier fires
    // over this ground or feature.
    std::int32_t firingPostureLimit;
    std::int32_t spreadRadius;  // cells, 0 to 3
    // Set: a spread code is written only on the side facing away from its
    // source; clear: on all eight sides.
    std::uint8_t directional;
    std::uint8_t laterByte;  // read by the soldiers
    std::uint8_t blocking;   // the edge feature blocks a location's side
    std::uint8_t spare;      // 0 in every row
    std::int32_t effectCode;  // read by the combat effects
};

constexpr std::int32_t kConcealmentClassCount = 17;
extern const ConcealmentClassRow kConcealmentClasses[kConcealmentClassCount];

constexpr bool IsConcealmentClass(std::int32_t c) { return c >= 0 && c < kConcealmentClassCount; }
