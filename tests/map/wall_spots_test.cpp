// Finding a wall piece's neighbours by the squares the pieces stand in must
// give what a walk down the whole list gives: the first piece in list order
// within the tolerance, with pieces stacked on one spot, pieces just inside
// and just outside the tolerance, gaps in the list and pieces whose position
// is not a number or lies far off the map.
#include "map/WallSpots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "map/WallSegment.h"

namespace {

constexpr std::int32_t kStone = 1, kTallBrick = 4, kBocage = 6;
constexpr std::int32_t kStraight = 1, kCorner = 3;
constexpr float kSubCell = 8.0f / 3.0f;

struct Pieces {
    std::vector<std::unique_ptr<WallSegment>> owned;
    std::vector<WallSegment*> list;

    void Add(std::int32_t type, std::int32_t shape, std::int32_t rotation, float x, float y) {
        owned.push_back(std::make_unique<WallSegment>(0, 0, type, shape, false, rotation, Vector3(x, y, 0.0f), nullptr));
        list.push_back(owned.back().get());
    }
};

// Lines and corners of pieces on the sub-cell lattice of a few tiles, some
// stacked, some nudged about the tolerance, with gaps and odd pieces, from
// a fixed sequence of its own.
Pieces MadeField() {
    Pieces p;
    std::uint32_t s = 12345;
    auto next = [&s](std::uint32_t range) {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) % range;
    };
    const std::int32_t types[] = {kStone, kTallBrick, kBocage};
    const float nudges[] = {0.0f, 0.0f, 0.0f, 0.05f, -0.0999f, 0.1f, -0.1f, 0.1001f, 0.5f};
    for (int i = 0; i < 600; ++i) {
        const float x = 1000.0f + kSubCell * static_cast<float>(next(16)) + nudges[next(9)];
        const float y = 2000.0f + kSubCell * static_cast<float>(next(16)) + nudges[next(9)];
        p.Add(types[next(3)], next(4) == 0 ? kCorner : kStraight, static_cast<std::int32_t>(next(4)), x, y);
        if (next(10) == 0) p.list.push_back(nullptr);
    }
    // Squares' edges: pieces either side of whole metres.
    p.Add(kStone, kStraight, 0, 1003.0f, 2003.0f);
    p.Add(kStone, kStraight, 0, 1002.95f, 2003.05f);
    p.Add(kStone, kStraight, 0, 1003.0f - kSubCell, 2003.0f);
    p.Add(kStone, kStraight, 0, 1003.0f + kSubCell - 0.04f, 2002.99f);
    return p;
}

TEST(WallSpotsTest, TheFirstNearPieceIsTheOneTheListWalkFinds) {
    Pieces p = MadeField();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Odd pieces late in the list, so that they are found only where no
    // earlier piece is near.
    p.Add(kStone, kStraight, 0, 0.0f, 0.0f);
    p.list.back()->position.x = nan;
    p.Add(kStone, kStraight, 0, 1.0e6f, 2010.0f);
    const WallSpots spots(p.list);
    const WallSegment* excepts[] = {nullptr, p.list[0], p.list[3]};
    int found = 0;
    for (const WallSegment* wall : p.list) {
        if (wall == nullptr) continue;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const float x = wall->position.x + static_cast<float>(dx) * kSubCell;
                const float y = wall->position.y + static_cast<float>(dy) * kSubCell;
                for (const WallSegment* except : {static_cast<const WallSegment*>(wall), excepts[(dx + dy + 2) % 3]}) {
                    const WallSegment* walked = WallSpots::FirstNearInList(p.list, x, y, 0.1f, except);
                    ASSERT_EQ(spots.FirstNear(x, y, 0.1f, except), walked) << "at " << x << " " << y;
                    if (walked != nullptr && walked->position.x == walked->position.x) ++found;
                }
            }
        }
    }
    // The field holds many neighbours, so the comparison means something.
    EXPECT_GT(found, 500);
    // Spots far off, not a number, and tolerances the squares do not take.
    for (const auto& [x, y, tolerance] : {std::tuple{1.0e6f, 2010.0f, 0.1f}, std::tuple{nan, 2000.0f, 0.1f},
                                         std::tuple{1000.0f, 2000.0f, 0.001f}, std::tuple{1000.0f, 2000.0f, 30.0f},
                                         std::tuple{1000.0f, 2000.0f, nan}}) {
        EXPECT_EQ(spots.FirstNear(x, y, tolerance, nullptr), WallSpots::FirstNearInList(p.list, x, y, tolerance, nullptr));
    }
}

TEST(WallSpotsTest, LinkingFromTheSpotsTakesTheListWalksNeighbours) {
    Pieces walked = MadeField();
    Pieces spotted = MadeField();
    for (WallSegment* wall : walked.list) {
        if (wall != nullptr) wall->LinkNeighbours(walked.list);
    }
    const WallSpots spots(spotted.list);
    for (WallSegment* wall : spotted.list) {
        if (wall != nullptr) wall->LinkNeighbours(spots, 1.0f);
    }
    int linked = 0;
    for (std::size_t i = 0; i < walked.list.size(); ++i) {
        if (walked.list[i] == nullptr) continue;
        for (int end = 0; end < 2; ++end) {
            const WallSegment* a = walked.list[i]->neighbours[end];
            const WallSegment* b = spotted.list[i]->neighbours[end];
            ASSERT_EQ(a == nullptr, b == nullptr) << "piece " << i << " end " << end;
            if (a == nullptr) continue;
            ++linked;
            // The same piece of the list.
            std::size_t ia = 0, ib = 0;
            while (walked.list[ia] != a) ++ia;
            while (spotted.list[ib] != b) ++ib;
            EXPECT_EQ(ia, ib) << "piece " << i << " end " << end;
        }
    }
    EXPECT_GT(linked, 100);
}

}  // namespace
