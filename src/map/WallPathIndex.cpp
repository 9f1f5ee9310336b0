// The wall pieces filed by their place for the rounds' wall test.
#include "map/WallPathIndex.h"

#include <algorithm>
#include <cmath>

#include "map/WallSegment.h"

namespace {

// Beyond this many squares a side the map is not one the index files.
constexpr std::int64_t kMostSquaresASide = 4096;

}  // namespace

// One index serves every caller. Asking with a different list refiles it, and a reference kept
// from an earlier call then describes the new list.
const WallPathIndex& WallPathIndex::For(const std::vector<WallSegment*>& walls) {
    static WallPathIndex index;
    if (!index.Matches(walls)) index.Build(walls);
    return index;
}

bool WallPathIndex::Matches(const std::vector<WallSegment*>& walls) const {
    // The list is compared by address and length, not piece by piece, so a change to a piece shows
    // through the two counters. The built flag keeps a fresh index from matching an empty list.
    return built_ && walls.data() == data_ && walls.size() == count_ &&
           boundsChanges_ == WallSegment::BoundsChanges() && stateChanges_ == WallSegment::StateChanges();
}

void WallPathIndex::Build(const std::vector<WallSegment*>& walls) {
    data_ = walls.data();
    count_ = walls.size();
    boundsChanges_ = WallSegment::BoundsChanges();
    stateChanges_ = WallSegment::StateChanges();
    built_ = true;
    filed_.clear();
    always_.clear();
    squareStart_.clear();
    // One entry more than there are pieces, so the standing pieces in [a, b) are entry b minus
    // entry a. Standing, fallen, null, standing gives 0, 1, 1, 1, 2.
    standingBefore_.assign(count_ + 1, 0);
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool any = false;
    for (std::size_t i = 0; i < count_; ++i) {
        const WallSegment* wall = walls[i];
        standingBefore_[i + 1] = standingBefore_[i] + (wall != nullptr && !wall->destroyed ? 1u : 0u);
        if (wall == nullptr) continue;
        const float x = wall->position.x;
        const float y = wall->position.y;
        // A place that is not finite would spoil the extent for all the others, so it is kept out
        // here and goes to the always-named list below.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    x0_ = x0;
    y0_ = y0;
    // The grid starts at the smallest place, so offsets are never negative. Places from x 10 to 50
    // span 2.5 squares, which gives 3 columns.
    columns_ = any ? static_cast<std::int64_t>(std::floor((x1 - x0) / kSquare)) + 1 : 0;
    rows_ = any ? static_cast<std::int64_t>(std::floor((y1 - y0) / kSquare)) + 1 : 0;
    if (columns_ > kMostSquaresASide || rows_ > kMostSquaresASide) {
        // Too spread to file: every piece is named for every box.
        columns_ = rows_ = 0;
    }
    const auto squares = static_cast<std::size_t>(columns_ * rows_);
    // Counts sit one slot late, square s in slot s + 1, ready for the running sum.
    std::vector<std::uint32_t> counts(squares + 1, 0);
    // Stays -1 for null pieces and for those named for every box, which the filing loop then
    // skips.
    std::vector<std::int64_t> squareOf(count_, -1);
    for (std::size_t i = 0; i < count_; ++i) {
        const WallSegment* wall = walls[i];
        if (wall == nullptr) continue;  // never asked by the test either
        const float x = wall->position.x;
        const float y = wall->position.y;
        if (squares == 0 || !std::isfinite(x) || !std::isfinite(y)) {
            always_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const std::int64_t c = std::clamp<std::int64_t>(static_cast<std::int64_t>((x - x0_) / kSquare), 0, columns_ - 1);
        const std::int64_t r = std::clamp<std::int64_t>(static_cast<std::int64_t>((y - y0_) / kSquare), 0, rows_ - 1);
        squareOf[i] = r * columns_ + c;
        ++counts[static_cast<std::size_t>(squareOf[i]) + 1];
    }
    squareStart_.assign(squares + 1, 0);
    // Square s owns the filed positions from its start up to the next square's start. Counts of 2,
    // 0 and 3 give starts 0, 2, 2, 5, so an empty square has equal ends.
    for (std::size_t s = 0; s < squares; ++s) squareStart_[s + 1] = squareStart_[s] + counts[s + 1];
    filed_.assign(squares == 0 ? 0 : squareStart_[squares], 0);
    // A write cursor for each square. Pieces are filed in list order, which leaves every square's
    // run ascending, as Candidates needs.
    std::vector<std::uint32_t> next(squareStart_.begin(), squareStart_.end());
    for (std::size_t i = 0; i < count_; ++i) {
        if (squareOf[i] < 0) continue;
        filed_[next[static_cast<std::size_t>(squareOf[i])]++] = static_cast<std::uint32_t>(i);
    }
}

bool WallPathIndex::Candidates(float x0, float x1, float y0, float y1, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return false;
    if (columns_ > 0 && rows_ > 0) {
        // A margin of a whole square each way: the place's square is worked
        // out in floats, so a place on a square's edge may be filed in either.
        const float fc0 = std::floor((x0 - x0_) / kSquare) - 1.0f;
        const float fc1 = std::floor((x1 - x0_) / kSquare) + 1.0f;
        const float fr0 = std::floor((y0 - y0_) / kSquare) - 1.0f;
        const float fr1 = std::floor((y1 - y0_) / kSquare) + 1.0f;
        const float lastColumn = static_cast<float>(columns_ - 1);
        const float lastRow = static_cast<float>(rows_ - 1);
        // A box clear of the grid names no filed piece, but the always-named ones are still added
        // below. Limits are compared and clamped as floats first, so a huge finite box cannot
        // overflow the integer conversion.
        if (fc1 >= 0.0f && fr1 >= 0.0f && fc0 <= lastColumn && fr0 <= lastRow) {
            const auto c0 = static_cast<std::int64_t>(std::max(fc0, 0.0f));
            const auto c1 = static_cast<std::int64_t>(std::min(fc1, lastColumn));
            const auto r0 = static_cast<std::int64_t>(std::max(fr0, 0.0f));
            const auto r1 = static_cast<std::int64_t>(std::min(fr1, lastRow));
            // Visiting so many squares would cost more than asking each piece. With 100 pieces the
            // limit is 464: a box of 21 x 21 squares is answered, one of 22 x 22 is refused, with
            // the output still empty.
            if ((c1 - c0 + 1) * (r1 - r0 + 1) > 4 * static_cast<std::int64_t>(count_) + 64) return false;
            int squaresMet = 0;
            for (std::int64_t r = r0; r <= r1; ++r) {
                for (std::int64_t c = c0; c <= c1; ++c) {
                    const auto s = static_cast<std::size_t>(r * columns_ + c);
                    const std::uint32_t begin = squareStart_[s];
                    const std::uint32_t end = squareStart_[s + 1];
                    if (begin == end) continue;
                    ++squaresMet;
                    out.insert(out.end(), filed_.begin() + begin, filed_.begin() + end);
                }
            }
            // Each square's run is ascending by itself, but runs from different squares can
            // interleave, so a sort is needed once two have been met.
            if (squaresMet > 1) std::sort(out.begin(), out.end());
        }
    }
    if (!always_.empty()) {
        const std::size_t filed = out.size();
        out.insert(out.end(), always_.begin(), always_.end());
        // Both halves are ascending here and share no piece, since a piece is either filed or
        // always named, so the merge gives list order without duplicates.
        std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(filed), out.end());
    }
    return true;
}
