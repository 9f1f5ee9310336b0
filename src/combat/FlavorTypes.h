#pragma once
// The kinds of decorative props a map places (air conditioners, barrels,
// benches, street lights, wire...): footprint, turning step, the cover
// class they give the cells under them, how far away they are still drawn
// and the edge feature the map spreads around them.
#include <cstdint>

struct FlavorTypeRow {
    std::int32_t id;  // equal to the row number
    std::int32_t width;   // footprint cells across the prop's local x axis
    std::int32_t length;  // along its local y axis
    std::int32_t rotationStep;  // degrees; a prop turns in whole steps
    std::int32_t coverClass;    // row of kCoverClasses
    float viewDistanceFactor;
    // Row of kConcealmentClasses the map spreads around the prop as an edge
    // code (0 none).
    std::int32_t featureKind;
    std::uint8_t flagA;  // read by nothing yet
    std::uint8_t transparentPass;
    char name[14];  // the model is the name and the variant + 1
};

constexpr std::int32_t kFlavorTypeRows = 28;
extern const FlavorTypeRow kFlavorTypes[kFlavorTypeRows];

constexpr bool IsFlavorType(std::int32_t type) { return type >= 0 && type < kFlavorTypeRows; }
// The edge feature of a type (0 for a type outside the table).
std::int32_t FlavorTypeFeatureKind(std::int32_t type);
