// The map's walls filed for the step's sight lines.
#include "battle/WallSightGrid.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/WallSegment.h"

namespace {

// Each wall is filed this much wider than its bounds: the line's distance
// test rounds its squared distance by a few parts in ten million of the
// squared lengths (a few square metres at most across any map).
constexpr float kMargin = 4.0f;
// Walls wider than this (or not finite) are offered to every line.
constexpr float kLargestFiled = 64.0f;
// Beyond this from the origin no wall is filed and no line asked.
constexpr float kFarthest = 1.0e6f;
// The most squares a side.
constexpr std::int32_t kMostSquares = 4096;

bool Fileable(float x, float y, float radius) {
    return std::fabs(x) <= kFarthest && std::fabs(y) <= kFarthest && radius >= 0.0f && radius <= kLargestFiled;
}

}  // namespace

void WallSightGrid::Build(const std::vector<WallSegment*>& walls) {
    walls_.clear();
    start_.clear();
    indices_.clear();
    always_.clear();
    data_ = walls.data();
    changes_ = WallSegment::BoundsChanges();
    columns_ = rows_ = 0;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool any = false;
    walls_.reserve(walls.size());
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const WallSegment* wall = walls[i];
        Filing f{wall, 0.0f, 0.0f, 0.0f, -1.0f};
        if (wall != nullptr) f = Filing{wall, wall->bounds.centre.x, wall->bounds.centre.y, wall->bounds.centre.z,
                                        wall->bounds.radius};
        walls_.push_back(f);
        if (wall == nullptr) continue;  // tested by nobody: the walk skips it
        if (!Fileable(f.x, f.y, f.radius)) {
            always_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const float reach = f.radius + kMargin;
        if (!any) {
            x0 = f.x - reach, y0 = f.y - reach, x1 = f.x + reach, y1 = f.y + reach;
            any = true;
        }
        x0 = std::min(x0, f.x - reach);
        y0 = std::min(y0, f.y - reach);
        x1 = std::max(x1, f.x + reach);
        y1 = std::max(y1, f.y + reach);
    }
    if (!any) return;
    originX_ = std::floor(x0);
    originY_ = std::floor(y0);
    columns_ = std::min(kMostSquares, static_cast<std::int32_t>((x1 - originX_) / kSquare) + 1);
    rows_ = std::min(kMostSquares, static_cast<std::int32_t>((y1 - originY_) / kSquare) + 1);
    const auto column = [this](float x) {
        return std::clamp(static_cast<std::int32_t>(std::floor((x - originX_) / kSquare)), 0, columns_ - 1);
    };
    const auto row = [this](float y) {
        return std::clamp(static_cast<std::int32_t>(std::floor((y - originY_) / kSquare)), 0, rows_ - 1);
    };
    // Counted first, then filed in list order, so each square's indices
    // ascend.
    start_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    const auto each = [&](auto&& visit) {
        for (std::size_t i = 0; i < walls_.size(); ++i) {
            const Filing& f = walls_[i];
            if (f.wall == nullptr || !Fileable(f.x, f.y, f.radius)) continue;
            const float reach = f.radius + kMargin;
            for (std::int32_t r = row(f.y - reach); r <= row(f.y + reach); ++r) {
                for (std::int32_t c = column(f.x - reach); c <= column(f.x + reach); ++c) {
                    visit(static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                              static_cast<std::size_t>(c),
                          static_cast<std::uint32_t>(i));
                }
            }
        }
    };
    each([&](std::size_t square, std::uint32_t) { ++start_[square + 1]; });
    for (std::size_t s = 1; s < start_.size(); ++s) start_[s] += start_[s - 1];
    indices_.resize(start_.back());
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    each([&](std::size_t square, std::uint32_t index) { indices_[next[square]++] = index; });
}

bool WallSightGrid::Matches(const std::vector<WallSegment*>& walls) const {
    if (!Serves(walls)) return false;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const WallSegment* wall = walls[i];
        const Filing& f = walls_[i];
        if (wall != f.wall) return false;
        if (wall == nullptr) continue;
        // (A number that is not one never matches: the grid is built again.)
        if (!(wall->bounds.centre.x == f.x && wall->bounds.centre.y == f.y && wall->bounds.centre.z == f.z &&
              wall->bounds.radius == f.radius)) {
            return false;
        }
    }
    return true;
}

bool WallSightGrid::Serves(const std::vector<WallSegment*>& walls) const {
    return walls.size() == walls_.size() && walls.data() == data_ && changes_ == WallSegment::BoundsChanges();
}

bool WallSightGrid::Candidates(const Segment& segment, std::vector<std::uint32_t>& out) const {
    out.clear();
    const float sx = segment.start.x, sy = segment.start.y;
    const float dx = segment.delta.x, dy = segment.delta.y;
    const float ex = sx + dx, ey = sy + dy;
    if (!(std::fabs(sx) <= kFarthest && std::fabs(sy) <= kFarthest && std::fabs(ex) <= kFarthest &&
          std::fabs(ey) <= kFarthest)) {
        return false;
    }
    if (columns_ > 0 && rows_ > 0) {
        const float top = static_cast<float>(rows_) * kSquare + originY_;
        const float right = static_cast<float>(columns_) * kSquare + originX_;
        const float lowY = std::min(sy, ey), highY = std::max(sy, ey);
        const float lowX = std::min(sx, ex), highX = std::max(sx, ex);
        // A line wholly beside the filed walls meets none of them.
        if (highY >= originY_ - 1.0f && lowY <= top + 1.0f && highX >= originX_ - 1.0f && lowX <= right + 1.0f) {
            const auto column = [this](float x) {
                return std::clamp(static_cast<std::int32_t>(std::floor((x - originX_) / kSquare)), 0, columns_ - 1);
            };
            const auto row = [this](float y) {
                return std::clamp(static_cast<std::int32_t>(std::floor((y - originY_) / kSquare)), 0, rows_ - 1);
            };
            // Row by row, the squares holding the line's points within the
            // row's band, widened by a metre (every point of the line within
            // a wall's reach lies well inside that wall's filed squares).
            for (std::int32_t r = row(lowY - 1.0f); r <= row(highY + 1.0f); ++r) {
                float from = lowX, to = highX;
                if (std::fabs(dy) > 1.0e-3f) {
                    const float bandLow = originY_ + static_cast<float>(r) * kSquare - 1.0f;
                    const float bandHigh = bandLow + kSquare + 2.0f;
                    const float ta = (bandLow - sy) / dy;
                    const float tb = (bandHigh - sy) / dy;
                    const float t0 = std::max(0.0f, std::min(ta, tb));
                    const float t1 = std::min(1.0f, std::max(ta, tb));
                    if (t0 > t1) continue;
                    const float xa = sx + dx * t0, xb = sx + dx * t1;
                    from = std::min(xa, xb);
                    to = std::max(xa, xb);
                }
                const std::size_t rowStart = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
                for (std::int32_t c = column(from - 1.0f); c <= column(to + 1.0f); ++c) {
                    const std::size_t square = rowStart + static_cast<std::size_t>(c);
                    out.insert(out.end(), indices_.begin() + start_[square], indices_.begin() + start_[square + 1]);
                }
            }
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }
    }
    if (!always_.empty()) {
        const std::size_t filed = out.size();
        out.insert(out.end(), always_.begin(), always_.end());
        std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(filed), out.end());
    }
    return true;
}

WallSightGrid::StepScope::StepScope(Battle& battle) {
    if (battle.map == nullptr) return;
    if (!battle.wallSightGrid) battle.wallSightGrid = std::make_unique<WallSightGrid>();
    grid_ = battle.wallSightGrid.get();
    if (!grid_->Matches(battle.map->walls)) grid_->Build(battle.map->walls);
    grid_->open_ = true;
}

WallSightGrid::StepScope::~StepScope() {
    if (grid_ != nullptr) grid_->open_ = false;
}
