// The storey locations of the buildings: one location of the graph per
// level, roof included, after the tile and alternate locations.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "map/BattleMap.h"
#include "map/Building.h"

void BattleMap::BuildStoreyLocations(const std::vector<Building*>& buildings, bool preview) {
    std::vector<MapLocation>& all = locationGrid.locations;
    for (Building* building : buildings) {
        if (building == nullptr) continue;
        building->firstLocation = static_cast<std::int32_t>(all.size());
        // The building's cell and tile; a building reaching past the map's
        // edge keeps to the last tile.
        const std::int32_t cx = static_cast<std::int32_t>(building->position.x * cell + 0.5f);
        const std::int32_t cy = static_cast<std::int32_t>(building->position.y * cell + 0.5f);
        const std::int32_t bx = std::clamp(cx / LocationGrid::kCellsPerTile, 0, std::max(0, locationGrid.tilesPerRow - 1));
        const std::int32_t by =
            std::clamp(cy / LocationGrid::kCellsPerTile, 0, std::max(0, locationGrid.tilesPerColumn - 1));
        const std::int32_t levels = static_cast<std::int32_t>(building->storeys.size());
        for (std::int32_t level = 0; level < levels; ++level) {
            MapLocation storey;
            storey.index = static_cast<std::uint32_t>(all.size());
            storey.blockX = static_cast<std::uint16_t>(bx);
            storey.blockY = static_cast<std::uint16_t>(by);
            storey.pointX = cx;
            storey.pointY = cy;
            storey.type = kStoreyTerrainType;
            storey.partner = -1;
            storey.building = building;
            all.push_back(storey);
        }
    }
    // The map preview shows the buildings without any links.
    if (preview) return;
    for (Building* building : buildings) {
        if (building == nullptr) continue;
        building->LinkStoreys();
        building->LinkAllExits();
    }
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        if (buildings[i] == nullptr) continue;
        for (std::size_t j = i + 1; j < buildings.size(); ++j) {
            if (buildings[j] == nullptr) continue;
            const Sphere& a = buildings[i]->bounds;
            const Sphere& b = buildings[j]->bounds;
            const float reach = a.radius + b.radius;
            if ((a.centre - b.centre).LengthSquared() <= reach * reach) buildings[i]->LinkAdjoining(*buildings[j]);
        }
    }
}
