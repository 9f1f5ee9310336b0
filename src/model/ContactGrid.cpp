#include "model/ContactGrid.h"

#include <algorithm>
#include <cmath>

#include "gfx/Sphere.h"
#include "model/WorldObject.h"

namespace {

// Spheres wider than this are offered to every mover instead of being filed
// in many squares.
constexpr float kLargestFiled = 2.0f * ContactGrid::kSquare;
// A mover's sphere wider than this is cheaper tested against the whole list.
constexpr float kLargestAsked = 8.0f * ContactGrid::kSquare;
// Beyond this distance from the origin a centre is not filed (its square
// would not fit the key).
constexpr float kFarthest = 1.0e8f;

// Both spheres of a pair are widened by this much: the sphere test's
// rounding is a few parts in ten million of the lengths it compares.
float MarginOf(const Sphere& s) {
    return 0.5f + 1.0e-5f * (std::fabs(s.centre.x) + std::fabs(s.centre.y) + s.radius);
}

// The squares a sphere's widened extent overlaps, in x and in y; false when
// the sphere cannot be placed in squares (negative, larger than `largest`,
// or not finite).
struct SquareRange {
    std::int64_t x0, x1, y0, y1;
};
bool RangeOf(const Sphere& s, float largest, SquareRange& out) {
    const float r = s.radius;
    const float x = s.centre.x;
    const float y = s.centre.y;
    if (!(r >= 0.0f && r <= largest) || !(std::fabs(x) <= kFarthest) || !(std::fabs(y) <= kFarthest)) return false;
    const float reach = r + MarginOf(s);
    out.x0 = static_cast<std::int64_t>(std::floor((x - reach) / ContactGrid::kSquare));
    out.x1 = static_cast<std::int64_t>(std::floor((x + reach) / ContactGrid::kSquare));
    out.y0 = static_cast<std::int64_t>(std::floor((y - reach) / ContactGrid::kSquare));
    out.y1 = static_cast<std::int64_t>(std::floor((y + reach) / ContactGrid::kSquare));
    return true;
}

std::uint64_t KeyOf(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x + 0x80000000LL) << 32) | static_cast<std::uint64_t>(y + 0x80000000LL);
}

}  // namespace

void ContactGrid::Build(std::span<WorldObject* const> list) {
    filed_.clear();
    always_.clear();
    spheres_.clear();
    spheres_.reserve(list.size());
    entries_ = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        const Sphere& bounds = list[i]->bounds;
        spheres_.push_back(Filing{bounds.centre.x, bounds.centre.y, bounds.radius});
        SquareRange range;
        if (!RangeOf(list[i]->bounds, kLargestFiled, range)) {
            always_.push_back(index);
            continue;
        }
        for (std::int64_t x = range.x0; x <= range.x1; ++x) {
            for (std::int64_t y = range.y0; y <= range.y1; ++y) filed_.push_back(Filed{KeyOf(x, y), index});
        }
    }
    // Within a square in index order (each pair is filed once, so the order
    // is that of a stable sort by square).
    std::sort(filed_.begin(), filed_.end(), [](const Filed& a, const Filed& b) {
        return a.square != b.square ? a.square < b.square : a.index < b.index;
    });
}

bool ContactGrid::StillFiles(std::span<WorldObject* const> list) const {
    if (list.size() != spheres_.size()) return false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Sphere& bounds = list[i]->bounds;
        const Filing& was = spheres_[i];
        // (Only the centre's x and y and the radius decide the squares.)
        if (!(bounds.centre.x == was.x && bounds.centre.y == was.y && bounds.radius == was.radius)) return false;
    }
    return true;
}

bool ContactGrid::Candidates(const Sphere& sphere, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (!Useful()) return false;
    SquareRange range;
    if (!RangeOf(sphere, kLargestAsked, range)) return false;
    for (std::int64_t x = range.x0; x <= range.x1; ++x) {
        for (std::int64_t y = range.y0; y <= range.y1; ++y) {
            const std::uint64_t key = KeyOf(x, y);
            auto at = std::lower_bound(filed_.begin(), filed_.end(), key,
                                       [](const Filed& f, std::uint64_t k) { return f.square < k; });
            for (; at != filed_.end() && at->square == key; ++at) out.push_back(at->index);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (!always_.empty()) {
        const std::size_t filed = out.size();
        out.insert(out.end(), always_.begin(), always_.end());
        std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(filed), out.end());
    }
    return true;
}
