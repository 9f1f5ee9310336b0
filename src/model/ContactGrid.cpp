#include "model/ContactGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// At most this many squares per filed entry, and never fewer than the
// least, go into the table over the filed extent.
constexpr std::size_t kDenseSquaresPerEntry = 64;
constexpr std::size_t kLeastDenseSquares = 65536;

std::int64_t SquareX(std::uint64_t key) { return static_cast<std::int64_t>(key >> 32) - 0x80000000LL; }
std::int64_t SquareY(std::uint64_t key) { return static_cast<std::int64_t>(key & 0xFFFFFFFFu) - 0x80000000LL; }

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
    // Each square's run found by one probe or a few, at most half the slots taken.
    std::size_t squares = 0;
    for (std::size_t i = 0; i < filed_.size(); ++i) squares += i == 0 || filed_[i].square != filed_[i - 1].square;
    std::size_t slots = 16;
    while (slots < 2 * squares) slots *= 2;
    runs_.assign(slots, Run{0, 0, 0});
    const std::size_t mask = slots - 1;
    std::int64_t y0 = 0, y1 = -1;
    for (std::size_t begin = 0; begin < filed_.size();) {
        std::size_t end = begin + 1;
        while (end < filed_.size() && filed_[end].square == filed_[begin].square) ++end;
        std::size_t slot = SlotOf(filed_[begin].square, mask);
        while (runs_[slot].end != 0) slot = (slot + 1) & mask;
        runs_[slot] = Run{filed_[begin].square, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)};
        const std::int64_t y = SquareY(filed_[begin].square);
        y0 = begin == 0 ? y : std::min(y0, y);
        y1 = begin == 0 ? y : std::max(y1, y);
        begin = end;
    }

    for (std::uint32_t cell : usedCells_) cells_[cell] = 0;
    usedCells_.clear();
    dense_ = false;
    if (filed_.empty()) return;
    const std::int64_t x0 = SquareX(filed_.front().square);
    const std::int64_t x1 = SquareX(filed_.back().square);
    const auto width = static_cast<std::uint64_t>(x1 - x0 + 1);
    const auto height = static_cast<std::uint64_t>(y1 - y0 + 1);
    // (Squares are numbered in 32 bits.)
    const std::size_t most = std::min<std::size_t>(std::max(kLeastDenseSquares, kDenseSquaresPerEntry * filed_.size()),
                                                   std::numeric_limits<std::uint32_t>::max());
    if (width > most || height > most || width * height > most) return;
    dense_ = true;
    denseX0_ = x0;
    denseX1_ = x1;
    denseY0_ = y0;
    denseY1_ = y1;
    if (cells_.size() < width * height) cells_.resize(width * height, 0);
    for (std::size_t slot = 0; slot < runs_.size(); ++slot) {
        const Run& run = runs_[slot];
        if (run.end == 0) continue;
        const auto cell = static_cast<std::uint32_t>(static_cast<std::uint64_t>(SquareX(run.square) - x0) * height +
                                                     static_cast<std::uint64_t>(SquareY(run.square) - y0));
        cells_[cell] = static_cast<std::uint32_t>(slot) + 1;
        usedCells_.push_back(cell);
    }
}

const ContactGrid::Run* ContactGrid::FindRun(std::uint64_t square) const {
    if (runs_.empty()) return nullptr;
    const std::size_t mask = runs_.size() - 1;
    for (std::size_t slot = SlotOf(square, mask);; slot = (slot + 1) & mask) {
        const Run& run = runs_[slot];
        if (run.end == 0) return nullptr;
        if (run.square == square) return &run;
    }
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
    // A square's run is in index order: only entries from several squares
    // need sorting (an entry filed in more than one may come twice).
    int squaresMet = 0;
    const auto take = [&](const Run& run) {
        ++squaresMet;
        for (std::uint32_t i = run.begin; i < run.end; ++i) out.push_back(filed_[i].index);
    };
    if (dense_) {
        // Squares outside the table's extent hold nothing.
        const std::int64_t x0 = std::max(range.x0, denseX0_);
        const std::int64_t x1 = std::min(range.x1, denseX1_);
        const std::int64_t y0 = std::max(range.y0, denseY0_);
        const std::int64_t y1 = std::min(range.y1, denseY1_);
        const std::int64_t height = denseY1_ - denseY0_ + 1;
        for (std::int64_t x = x0; x <= x1; ++x) {
            const std::uint32_t* column = cells_.data() + (x - denseX0_) * height;
            for (std::int64_t y = y0; y <= y1; ++y) {
                const std::uint32_t cell = column[y - denseY0_];
                if (cell != 0) take(runs_[cell - 1]);
            }
        }
    } else {
        for (std::int64_t x = range.x0; x <= range.x1; ++x) {
            for (std::int64_t y = range.y0; y <= range.y1; ++y) {
                if (const Run* run = FindRun(KeyOf(x, y))) take(*run);
            }
        }
    }
    if (squaresMet > 1) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    if (!always_.empty()) {
        const std::size_t filed = out.size();
        out.insert(out.end(), always_.begin(), always_.end());
        std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(filed), out.end());
    }
    return true;
}
