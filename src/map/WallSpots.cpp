#include "map/WallSpots.h"

#include <algorithm>
#include <cmath>

#include "map/WallSegment.h"

namespace {

// Positions further out than this (in metres) have no square. Within it a
// float is exact to 1/128 m, well inside the finest tolerance the squares
// answer for, so the differences' rounding cannot carry a near piece past
// the squares looked at.
constexpr float kFarthest = 65536.0f;
constexpr float kFinestTolerance = 1.0f / 64.0f;

bool Keyed(float v) { return std::fabs(v) < kFarthest; }

std::int64_t SquareOf(float v) { return static_cast<std::int64_t>(std::floor(v)); }

std::uint64_t KeyOf(std::int64_t column, std::int64_t row) {
    return static_cast<std::uint64_t>(column + (std::int64_t{1} << 31)) << 32 |
           static_cast<std::uint64_t>(row + (std::int64_t{1} << 31));
}

}  // namespace

WallSpots::WallSpots(const std::vector<WallSegment*>& walls) : walls_(walls) {
    squares_.reserve(walls.size());
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const WallSegment* wall = walls[i];
        if (wall == nullptr) continue;
        const auto index = static_cast<std::uint32_t>(i);
        if (Keyed(wall->position.x) && Keyed(wall->position.y)) {
            squares_.emplace_back(KeyOf(SquareOf(wall->position.x), SquareOf(wall->position.y)), index);
        } else {
            odd_.push_back(index);
        }
    }
    std::sort(squares_.begin(), squares_.end());
}

bool WallSpots::Near(const WallSegment& wall, float x, float y, float tolerance) {
    // Written as the list walk tests it: a position that is not a number is
    // near every spot.
    return !(std::fabs(wall.position.x - x) >= tolerance || std::fabs(wall.position.y - y) >= tolerance);
}

WallSegment* WallSpots::FirstNearInList(const std::vector<WallSegment*>& walls, float x, float y, float tolerance,
                                        const WallSegment* except) {
    for (WallSegment* other : walls) {
        if (other == nullptr || other == except) continue;
        if (Near(*other, x, y, tolerance)) return other;
    }
    return nullptr;
}

WallSegment* WallSpots::FirstNear(float x, float y, float tolerance, const WallSegment* except) const {
    // A spot or tolerance the squares do not answer for: the whole list.
    const float reach = 2.0f * tolerance;
    if (!(tolerance >= kFinestTolerance && tolerance <= 8.0f) || !Keyed(x) || !Keyed(y)) {
        return FirstNearInList(walls_, x, y, tolerance, except);
    }
    // Twice the tolerance on each side takes in every piece the test can
    // find near, whatever the rounding of the differences.
    std::uint32_t best = static_cast<std::uint32_t>(walls_.size());
    auto consider = [&](std::uint32_t index) {
        if (index >= best) return;
        const WallSegment* wall = walls_[index];
        if (wall != except && Near(*wall, x, y, tolerance)) best = index;
    };
    for (std::int64_t column = SquareOf(x - reach); column <= SquareOf(x + reach); ++column) {
        for (std::int64_t row = SquareOf(y - reach); row <= SquareOf(y + reach); ++row) {
            const std::uint64_t key = KeyOf(column, row);
            auto it = std::lower_bound(squares_.begin(), squares_.end(), std::make_pair(key, std::uint32_t{0}));
            for (; it != squares_.end() && it->first == key; ++it) consider(it->second);
        }
    }
    for (std::uint32_t index : odd_) consider(index);
    return best < walls_.size() ? walls_[best] : nullptr;
}
