// The battle map's trees: placed from the tiles' tree groups, thinned where
// lone trees crowd, gathered into the object tree and their buckets. These
// map operations make scene objects, so they live with them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/MapBuildWorkers.h"
#include "map/MapObjectQuadTree.h"
#include "map/PricedLinks.h"
#include "map/TerrainTypes.h"
#include "map/TreeGroups.h"
#include "platform/Random.h"
#include "scene/Tree.h"
#include "scene/TreeBuckets.h"
#include "scene/TreeDrawing.h"
#include "scene/TreeOcclusion.h"

namespace {

constexpr std::int32_t kTileCells = 8;
constexpr float kCrowdRadiusSquared = 400.0f;  // 20 m
constexpr std::int32_t kCrowd = 2;
constexpr float kNodeSize = 20.0f;
constexpr float kNodeMargin = 5.0f;

void FreeTree(Tree* tree) { delete tree; }
LocationTree* ViewOfTree(Tree* tree) { return tree; }

bool AllowsTree(const BattleMap& map, std::int32_t x, std::int32_t y) {
    const MapCell* cell = map.CellAt(x, y);
    if (cell == nullptr || !IsTerrainType(cell->terrain) || kTerrainTypes[cell->terrain].treeAllowed == 0) return false;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const MapCell* n = map.CellAt(x + dx, y + dy);
            if (n == nullptr) continue;
            if (!IsTerrainType(n->terrain) || kTerrainTypes[n->terrain].treeNeighbour == 0) return false;
        }
    }
    return true;
}

float DistanceSquared(const Tree& a, const Tree& b) {
    const float dx = a.position.x - b.position.x;
    const float dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

// Thinning: taken from the end of the list, a lone tree with two others
// within 20 m (still on the list or already kept) is crowded. Those others
// are the lone trees not yet found crowded, so they are looked up in a grid
// of 20 m squares round the tree rather than in the whole list: a large map
// has tens of thousands of lone trees.
void ThinLoneTrees(const std::vector<Tree*>& lone) {
    if (lone.empty()) return;
    constexpr float kSquare = 20.0f;  // the crowd radius
    float minX = lone[0]->position.x, minY = lone[0]->position.y;
    float maxX = minX, maxY = minY;
    for (const Tree* t : lone) {
        minX = std::min(minX, t->position.x);
        minY = std::min(minY, t->position.y);
        maxX = std::max(maxX, t->position.x);
        maxY = std::max(maxY, t->position.y);
    }
    const auto columns = static_cast<std::int32_t>((maxX - minX) / kSquare) + 1;
    const auto rows = static_cast<std::int32_t>((maxY - minY) / kSquare) + 1;
    auto square = [&](const Tree& t, std::int32_t& column, std::int32_t& row) {
        column = std::min(static_cast<std::int32_t>((t.position.x - minX) / kSquare), columns - 1);
        row = std::min(static_cast<std::int32_t>((t.position.y - minY) / kSquare), rows - 1);
    };
    std::vector<std::vector<Tree*>> squares(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (Tree* t : lone) {
        std::int32_t column = 0, row = 0;
        square(*t, column, row);
        squares[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)]
            .push_back(t);
    }
    for (auto it = lone.rbegin(); it != lone.rend(); ++it) {
        Tree* t = *it;
        std::int32_t column = 0, row = 0;
        square(*t, column, row);
        std::int32_t near = 0;
        for (std::int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1) && near < kCrowd; ++r) {
            for (std::int32_t c = std::max(column - 1, 0); c <= std::min(column + 1, columns - 1) && near < kCrowd;
                 ++c) {
                for (const Tree* other :
                     squares[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)]) {
                    if (other == t || other->crowded != 0) continue;
                    if (DistanceSquared(*t, *other) <= kCrowdRadiusSquared && ++near == kCrowd) break;
                }
            }
        }
        if (near >= kCrowd) t->crowded = 1;
    }
}

// The leaves of trees made with theirs left for later, placed on the link
// pricing threads (nothing for a tree that is finished).
void FinishTreeLeaves(const std::vector<Tree*>& trees) {
    ForEachRange(trees.size(), LinkPricingThreads(), [&trees](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) trees[i]->FinishLeaves();
    });
}

}  // namespace

void BattleMap::PlaceTrees(const std::vector<MapTile>& tiles) {
    SetTreeDeleter(FreeTree);
    SetTreeView(ViewOfTree);
    std::vector<Tree*> lone;
    std::vector<Tree*> placed;
    std::vector<MapCellKey> candidates;
    for (const MapTile& tile : tiles) {
        if (!IsTreeGroup(tile.treeGroup)) continue;
        const TreeGroupRow& group = kTreeGroups[tile.treeGroup];
        if (!IsTreeSpecies(group.species)) continue;
        const std::int32_t x0 = tile.column * kTileCells;
        const std::int32_t y0 = tile.row * kTileCells;
        for (std::int32_t number = group.count - 1; number >= 0; --number) {
            candidates.clear();
            for (std::int32_t x = x0; x < x0 + kTileCells; ++x) {
                for (std::int32_t y = y0; y < y0 + kTileCells; ++y) {
                    if (AllowsTree(*this, x, y)) candidates.emplace_back(x, y);
                }
            }
            MapCellKey chosen{0, 0};
            const MapCellKey centre{x0 + kTileCells / 2, y0 + kTileCells / 2};
            if (group.centre != 0 && AllowsTree(*this, centre.first, centre.second)) {
                chosen = centre;
            } else if (candidates.empty()) {
                break;
            } else {
                const std::int32_t high = RandomDraw();
                const std::int32_t low = RandomDraw();
                const std::int32_t r = (high << 15) | low;
                const auto n = static_cast<double>(candidates.size());
                auto index = static_cast<std::size_t>(static_cast<double>(r) * n / 1073741952.0);
                if (index >= candidates.size()) index = candidates.size() - 1;
                chosen = candidates[index];
            }
            auto* tree = new Tree(static_cast<float>(chosen.first), static_cast<float>(chosen.second), number, this,
                                  kTreeSpecies[group.species], Tree::LeavesLater{});
            trees.push_back(tree);
            placed.push_back(tree);
            CellAt(chosen.first, chosen.second)->terrain = static_cast<std::uint8_t>(group.terrainType);
            if (number == 0) lone.push_back(tree);
        }
    }
    // Every draw is made: the leaves' places are each tree's own work.
    FinishTreeLeaves(placed);
    ThinLoneTrees(lone);
}

void BattleMap::BuildTreeIndex() {
    // Trees read from a saved battle come here without PlaceTrees.
    SetTreeDeleter(FreeTree);
    SetTreeDrawer(DrawMapTrees);
    SetTreeView(ViewOfTree);
    SetTreeBucketer(BucketTreesByCell);
    FinishTreeLeaves(trees);
    ComputeTreeOcclusion(trees);
    std::vector<WorldObject*> objects;
    objects.reserve(trees.size());
    for (Tree* tree : trees) objects.push_back(tree);
    objectTree = std::make_unique<MapObjectQuadTree>(objects, kNodeSize, kNodeMargin);
    BucketTrees();
}
