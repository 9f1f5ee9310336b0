#pragma once
// A change of the location graph waiting to be applied: the location whose
// links changed and the further locations whose links to it must be made
// again. The map builds it and fills in what it knows of the location; the
// battle's job scheduler queues it and hands it back to the map (through
// MapUpdateTarget) before any route search runs on the graph again.
#include <cstdint>
#include <vector>

struct MapUpdate {
    std::uint32_t location = 0;
    // The location is a building storey.
    bool isStorey = false;
    // Its alternate location's index, -1 none.
    std::int32_t partner = -1;
    std::vector<std::uint32_t> furtherLocations;
};

// Applies map updates to the location graph (the battle map implements it).
class MapUpdateTarget {
public:
    virtual ~MapUpdateTarget() = default;
    virtual void ApplyMapUpdate(const MapUpdate& update) = 0;
};
