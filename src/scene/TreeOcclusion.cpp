#include "scene/TreeOcclusion.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/NumericHelpers.h"
#include "scene/Tree.h"
#include "scene/TreeDrawLevels.h"

namespace {

constexpr float kCell = 15.0f;
constexpr float kReachSquared = 225.0f;  // 15 m
constexpr float kStep = 0.55f;
constexpr std::int32_t kFloor = 25;

using CellKey = std::pair<std::int64_t, std::int64_t>;

// Far beyond any map; keeps the conversion defined for a tree record that
// holds a huge coordinate.
std::int64_t CellOf(float v) {
    const float c = std::trunc(v / kCell);
    if (!(c > -1.0e15f)) return -1000000000000000LL;
    if (!(c < 1.0e15f)) return 1000000000000000LL;
    return static_cast<std::int64_t>(c);
}

void Lower(Tree& tree, float bearing) {
    std::uint8_t& value = tree.directionValues[static_cast<std::size_t>(TreeDirectionSector(bearing))];
    const auto lowered = static_cast<std::int32_t>(static_cast<float>(value) * kStep);
    value = static_cast<std::uint8_t>(lowered > kFloor ? lowered : kFloor);
}

// A before B in the trees' list or cell order: the pair of trees a and b.
void Weigh(Tree& a, Tree& b) {
    if (a.leafiness <= 0 && b.leafiness <= 0) return;
    if (!((a.position - b.position).LengthSquared() <= kReachSquared)) return;
    // The bearing from b to a: seen from there, b stands in front of a.
    const float theta = TreeBearing(a.position.x - b.position.x, a.position.y - b.position.y);
    if (b.leafiness > 0 && b.leafiness >= a.leafiness) Lower(a, theta);
    if (a.leafiness > 0 && a.leafiness >= b.leafiness) Lower(b, theta > kPi ? theta - kPi : theta + kPi);
}

}  // namespace

void ComputeTreeOcclusion(const std::vector<Tree*>& trees) {
    std::map<CellKey, std::vector<Tree*>> cells;
    for (Tree* tree : trees) {
        tree->directionValues.fill(Tree::kUnobstructed);
        cells[{CellOf(tree->position.x), CellOf(tree->position.y)}].push_back(tree);
    }
    for (auto& [key, here] : cells) {
        // Trees of one cell pair up among themselves once.
        for (std::size_t i = 0; i < here.size(); ++i) {
            for (std::size_t j = i + 1; j < here.size(); ++j) Weigh(*here[i], *here[j]);
        }
        // Neighbouring cells list each other: a pair of cells is taken from
        // the one that comes first.
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const CellKey other{key.first + dx, key.second + dy};
                if (!(key < other)) continue;
                const auto found = cells.find(other);
                if (found == cells.end()) continue;
                for (Tree* a : here) {
                    for (Tree* b : found->second) Weigh(*a, *b);
                }
            }
        }
    }
}
