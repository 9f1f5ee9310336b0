#include "scene/TreeBuckets.h"

#include <algorithm>

#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/MapObjectQuadTree.h"
#include "scene/Tree.h"

namespace {

// The object tree holds the map's trees only.
void GroupLeavesBySpecies(MapObjectQuadTree& node) {
    std::stable_sort(node.objects.begin(), node.objects.end(), [](const WorldObject* a, const WorldObject* b) {
        return static_cast<const Tree*>(a)->speciesIndex < static_cast<const Tree*>(b)->speciesIndex;
    });
    for (auto& child : node.children) GroupLeavesBySpecies(*child);
}

}  // namespace

void BucketTreesByCell(BattleMap& map, const std::vector<Tree*>& trees) {
    for (MapLocation& location : map.locationGrid.locations) {
        location.treeCount = 0;
        for (LocationTree*& slot : location.trees) slot = nullptr;
    }
    for (Tree* tree : trees) {
        if (tree->fallProgress >= 1.0f) continue;
        const std::int32_t x = CellOf(tree->position.x);
        const std::int32_t y = CellOf(tree->position.y);
        // The location grid clamps a point into the map; a tree outside it
        // stands on no location.
        if (map.CellAt(x, y) == nullptr) continue;
        MapLocation* location = map.locationGrid.At(x, y);
        if (location == nullptr || location->treeCount >= MapLocation::kMostTrees) continue;
        location->trees[location->treeCount++] = tree;
    }
    if (map.objectTree != nullptr) GroupLeavesBySpecies(*map.objectTree);
}
