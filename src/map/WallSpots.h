#pragma once
// Where a map's wall pieces stand, for finding a piece's neighbours: the
// first piece of the list (in list order) whose position lies within a
// tolerance of a spot on both axes. Linking the pieces of a large map asks
// this twice for each of tens of thousands of pieces, so the pieces are
// kept by the 1 m square they stand in and only the squares round the spot
// are looked at; the answer is the one a walk down the whole list gives.
#include <cstdint>
#include <utility>
#include <vector>

class WallSegment;

class WallSpots {
public:
    explicit WallSpots(const std::vector<WallSegment*>& walls);

    // The first piece of the list other than except (and not null) standing
    // within tolerance of (x, y) on both axes; null when none does.
    WallSegment* FirstNear(float x, float y, float tolerance, const WallSegment* except) const;
    // The same by walking the whole list.
    static WallSegment* FirstNearInList(const std::vector<WallSegment*>& walls, float x, float y, float tolerance,
                                        const WallSegment* except);

private:
    static bool Near(const WallSegment& wall, float x, float y, float tolerance);

    const std::vector<WallSegment*>& walls_;
    // (square key, list index), sorted: the pieces of each square in list order.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> squares_;
    // Pieces whose position has no square (not a number, or too far out):
    // looked at for every spot.
    std::vector<std::uint32_t> odd_;
};
