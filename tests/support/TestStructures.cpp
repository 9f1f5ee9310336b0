#include "support/TestStructures.h"

MapStructure PlacedStructure(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t storeys,
                             std::int8_t layout, std::int32_t variant) {
    MapStructure s;
    s.buildingType = type;
    s.x = x;
    s.y = y;
    s.storeyCount = storeys;
    s.facadeStyle = 1;
    s.variant = variant;
    s.storeys.resize(storeys > 0 ? static_cast<std::size_t>(storeys) : 0);
    for (StructureStorey& storey : s.storeys) {
        for (BuildingSideSpec& side : storey.sides) side.layout = layout;
    }
    return s;
}
