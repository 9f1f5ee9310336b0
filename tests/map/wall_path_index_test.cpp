// The wall pieces filed by place for the rounds' wall test: every piece
// whose place lies in an asked box is named, in list order; the standing
// pieces are counted before each list position; and a fall through the
// piece's own operations, a new piece or a piece read again makes the index
// file the walls anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "map/WallDrawing.h"
#include "map/WallPathIndex.h"
#include "map/WallSegment.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kStone = 1;
constexpr std::int32_t kStraight = 1;

class WallPathIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pieces spread over 300 x 200 m, some on square edges, two in one spot.
        for (std::int32_t i = 0; i < 240; ++i) {
            const float x = i % 17 == 0 ? 16.0f * static_cast<float>(i % 9) : 3.0f + static_cast<float>((i * 131) % 300);
            const float y = i % 13 == 0 ? 32.0f : 5.0f + static_cast<float>((i * 71) % 200) + 0.37f * static_cast<float>(i % 3);
            owned.push_back(std::make_unique<WallSegment>(0, 0, kStone, kStraight, false, 0, Vector3(x, y, 0.0f), nullptr));
            walls.push_back(owned.back().get());
        }
    }
    void TearDown() override { ResetWallBatches(); }

    // What the wall test asks of every piece first: its place inside the box.
    std::vector<std::uint32_t> Inside(float x0, float x1, float y0, float y1) const {
        std::vector<std::uint32_t> out;
        for (std::size_t i = 0; i < walls.size(); ++i) {
            const Vector3& p = walls[i]->position;
            if (!(p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1)) out.push_back(static_cast<std::uint32_t>(i));
        }
        return out;
    }

    std::vector<std::unique_ptr<WallSegment>> owned;
    std::vector<WallSegment*> walls;
};

TEST_F(WallPathIndexTest, NamesEveryPieceInTheBoxInListOrder) {
    WallPathIndex index;
    index.Build(walls);
    struct Box {
        float x0, x1, y0, y1;
    };
    std::vector<Box> boxes = {
        {0.0f, 400.0f, 0.0f, 300.0f},       // the whole spread
        {-50.0f, -10.0f, -50.0f, -10.0f},   // beside it
        {15.9f, 16.1f, 31.9f, 32.1f},       // a square's corner
        {120.0f, 128.0f, 40.0f, 200.0f},    // a thin strip
        {500.0f, 600.0f, 0.0f, 100.0f},     // past the last square
    };
    for (std::int32_t k = 0; k < 200; ++k) {
        const float x = -20.0f + static_cast<float>((k * 37) % 330) + 0.25f * static_cast<float>(k % 4);
        const float y = -20.0f + static_cast<float>((k * 53) % 230);
        const float w = 1.0f + static_cast<float>(k % 9) * 6.0f;
        boxes.push_back({x, x + w, y, y + 8.0f + static_cast<float>(k % 5) * 5.0f});
    }
    std::vector<std::uint32_t> named;
    for (const Box& b : boxes) {
        ASSERT_TRUE(index.Candidates(b.x0, b.x1, b.y0, b.y1, named)) << b.x0 << ' ' << b.y0;
        for (std::size_t n = 1; n < named.size(); ++n) ASSERT_LT(named[n - 1], named[n]) << "ascending, each once";
        // Every piece inside is named (the index may name a few more).
        std::size_t n = 0;
        for (const std::uint32_t i : Inside(b.x0, b.x1, b.y0, b.y1)) {
            while (n < named.size() && named[n] < i) ++n;
            ASSERT_TRUE(n < named.size() && named[n] == i) << "piece " << i << " in box " << b.x0 << ' ' << b.y0;
        }
    }
    ASSERT_TRUE(index.Candidates(20.0f, 28.0f, 20.0f, 28.0f, named));
    EXPECT_LT(named.size(), walls.size() / 4) << "a small box names few pieces";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(index.Candidates(nan, 10.0f, 0.0f, 10.0f, named)) << "a box that is not a number";
    EXPECT_TRUE(index.Candidates(-1.0e6f, 1.0e6f, -1.0e6f, 1.0e6f, named)) << "held to the filed squares";
    EXPECT_EQ(named.size(), walls.size());
}

TEST_F(WallPathIndexTest, CountsTheStandingPiecesAndSeesFallsThroughThePiece) {
    walls[3]->destroyed = true;  // fallen before the index is made
    const WallPathIndex* index = &WallPathIndex::For(walls);
    EXPECT_EQ(index->StandingBefore(0), 0u);
    EXPECT_EQ(index->StandingBefore(3), 3u);
    EXPECT_EQ(index->StandingBefore(4), 3u);
    EXPECT_EQ(index->StandingBefore(walls.size()), walls.size() - 1);

    walls[10]->ApplyWallState(true);
    EXPECT_EQ(WallPathIndex::For(walls).StandingBefore(walls.size()), walls.size() - 2) << "a wall state applied";
    walls[3]->ApplyWallState(false);
    EXPECT_EQ(WallPathIndex::For(walls).StandingBefore(4), 4u) << "a piece standing again";
    walls[20]->Destroy();
    EXPECT_EQ(WallPathIndex::For(walls).StandingBefore(walls.size()), walls.size() - 2) << "a piece brought down";

    // A piece made where another list stood: the index files the new one.
    const Vector3 far(1000.0f, 1000.0f, 0.0f);
    owned.push_back(std::make_unique<WallSegment>(0, 0, kStone, kStraight, false, 0, far, nullptr));
    std::vector<WallSegment*> other(walls.begin(), walls.end() - 1);
    other.push_back(owned.back().get());
    std::vector<std::uint32_t> named;
    ASSERT_TRUE(WallPathIndex::For(other).Candidates(990.0f, 1010.0f, 990.0f, 1010.0f, named));
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.back(), other.size() - 1);
}

// A piece whose place is not a finite number is named for every box: the
// wall test asks it as it asks every piece.
TEST_F(WallPathIndexTest, APlaceNotFiniteIsNamedForEveryBox) {
    walls[7]->position.x = std::numeric_limits<float>::quiet_NaN();
    WallPathIndex index;
    index.Build(walls);
    std::vector<std::uint32_t> named;
    ASSERT_TRUE(index.Candidates(-50.0f, -40.0f, -50.0f, -40.0f, named));
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0], 7u);
}

}  // namespace
