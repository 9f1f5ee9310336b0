#pragma once
// Map structures for building tests: a placement of a building type with
// every side of every storey given one wall layout, style 1 and the variant.
#include <cstdint>

#include "map/EditorStructure.h"

MapStructure PlacedStructure(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t storeys,
                             std::int8_t layout, std::int32_t variant = 1);
