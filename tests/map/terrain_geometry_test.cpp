// The triangles a terrain patch is drawn with, without GL: how many vertices
// each level takes, and that every join of a finer patch with a coarser
// neighbour tiles the block exactly, faces up and meets the neighbour's
// vertices along the shared edge (no crack, no T-junction).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "map/Terrain.h"
#include "map/TerrainGeometry.h"

namespace {

struct Triangle {
    double ax, ay, bx, by, cx, cy;
    double Area() const { return 0.5 * ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)); }
    bool Holds(double px, double py) const {
        const double d1 = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        const double d2 = (cx - bx) * (py - by) - (cy - by) * (px - bx);
        const double d3 = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
        return d1 > 0 && d2 > 0 && d3 > 0;
    }
};

// The triangles GL makes of the primitives (strips alternate their winding
// so that every triangle keeps the strip's orientation).
std::vector<Triangle> TrianglesOf(const PatchGeometry& g) {
    std::vector<Triangle> out;
    for (const PatchPrimitive& p : g.primitives) {
        const PatchVertex* v = &g.vertices[p.first];
        for (int i = 0; i + 2 < p.count; ++i) {
            PatchVertex a, b, c;
            if (p.kind == PatchPrimitive::kFan) {
                a = v[0];
                b = v[i + 1];
                c = v[i + 2];
            } else if (i % 2 == 0) {
                a = v[i];
                b = v[i + 1];
                c = v[i + 2];
            } else {
                a = v[i + 1];
                b = v[i];
                c = v[i + 2];
            }
            out.push_back(Triangle{double(a.x), double(a.y), double(b.x), double(b.y), double(c.x), double(c.y)});
        }
    }
    return out;
}

// The triangles of the one-call list the drawing uses instead.
std::vector<Triangle> TrianglesOfList(const PatchGeometry& g) {
    std::vector<std::uint16_t> indices;
    PatchTriangleIndices(g, g.vertices.size(), indices);
    EXPECT_EQ(indices.size() % 3, 0u);
    std::vector<Triangle> out;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const PatchVertex a = g.vertices[indices[i]], b = g.vertices[indices[i + 1]], c = g.vertices[indices[i + 2]];
        out.push_back(Triangle{double(a.x), double(a.y), double(b.x), double(b.y), double(c.x), double(c.y)});
    }
    return out;
}

bool SameTriangles(const std::vector<Triangle>& a, const std::vector<Triangle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Triangle& s = a[i];
        const Triangle& t = b[i];
        if (s.ax != t.ax || s.ay != t.ay || s.bx != t.bx || s.by != t.by || s.cx != t.cx || s.cy != t.cy) return false;
    }
    return true;
}

// The vertices the geometry puts on one side's edge, as positions along it.
std::set<int> EdgeVertices(const PatchGeometry& g, int side) {
    std::set<int> out;
    for (const PatchVertex& v : g.vertices) {
        switch (side) {
            case 0:
                if (v.x == 0) out.insert(v.y);
                break;
            case 1:
                if (v.y == 16) out.insert(v.x);
                break;
            case 2:
                if (v.x == 16) out.insert(v.y);
                break;
            default:
                if (v.y == 0) out.insert(v.x);
                break;
        }
    }
    return out;
}

std::set<int> VerticesOfLevel(int level) {
    std::set<int> out;
    const int step = level <= 0 ? 16 : 1 << (4 - level);
    for (int k = 0; k <= 16; k += step) out.insert(k);
    return out;
}

// Every triangle faces up, they add up to the block and cover each probe
// point once; each side's edge carries exactly the vertices of whichever
// level is drawn across it.
void ExpectTiles(int level, const int neighbours[4]) {
    PatchGeometry g;
    BuildPatchGeometry(level, neighbours, g);
    const std::vector<Triangle> triangles = TrianglesOf(g);
    EXPECT_TRUE(SameTriangles(TrianglesOfList(g), triangles)) << "the one-call list differs from the primitives";
    double area = 0;
    for (const Triangle& t : triangles) {
        EXPECT_GT(t.Area(), 0.0) << "a triangle faces down or is degenerate";
        area += t.Area();
    }
    EXPECT_DOUBLE_EQ(area, 256.0);
    int badProbes = 0;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            // Off every grid line and diagonal the tables use.
            const double px = (i + 0.3183) / 4.0;
            const double py = (j + 0.5772) / 4.0;
            int hits = 0;
            for (const Triangle& t : triangles) hits += t.Holds(px, py) ? 1 : 0;
            if (hits != 1) ++badProbes;
        }
    }
    EXPECT_EQ(badProbes, 0) << "points covered not exactly once";
    for (int side = 0; side < 4; ++side) {
        const int n = neighbours[side];
        const int joined = n != kNoNeighbourLevel && n < level ? n : level;
        // Level 1 keeps a mid-edge vertex unless the neighbour is at level 0.
        const int expectedLevel = level == 1 && n != 0 ? 1 : joined;
        EXPECT_EQ(EdgeVertices(g, side), VerticesOfLevel(expectedLevel)) << "side " << side;
    }
}

TEST(TerrainGeometry, EachLevelTakesItsVertices) {
    struct Case {
        int level;
        std::size_t vertices;
        std::size_t primitives;
    };
    // Level 4 to 2: one strip of 2 (16 / s + 1) vertices per row band;
    // level 1 the centre and nine rim vertices; level 0 the corners.
    const Case cases[] = {{4, 16 * 34, 16}, {3, 8 * 18, 8}, {2, 4 * 10, 4}, {1, 10, 1}, {0, 4, 1}};
    const int same[4] = {kNoNeighbourLevel, kNoNeighbourLevel, kNoNeighbourLevel, kNoNeighbourLevel};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PatchGeometry g;
        BuildPatchGeometry(c.level, same, g);
        EXPECT_EQ(g.vertices.size(), c.vertices);
        EXPECT_EQ(g.primitives.size(), c.primitives);
        const int neighbours[4] = {c.level, c.level, c.level, c.level};
        ExpectTiles(c.level, neighbours);
    }
}

TEST(TerrainGeometry, EveryJoinWithACoarserNeighbourTilesTheBlock) {
    for (int level = 2; level <= 4; ++level) {
        for (int lower = 0; lower < level; ++lower) {
            for (int side = 0; side < 4; ++side) {
                SCOPED_TRACE(testing::Message() << "level " << level << ", neighbour " << lower << ", side " << side);
                int neighbours[4] = {level, kNoNeighbourLevel, level + 1 > 4 ? 4 : level + 1, level};
                neighbours[side] = lower;
                ExpectTiles(level, neighbours);
            }
        }
    }
}

TEST(TerrainGeometry, CoarserNeighboursOnSeveralSidesStillTile) {
    const int cases[][5] = {
        {4, 0, 1, 2, 3}, {4, 3, 3, 3, 3}, {3, 0, 0, 0, 0}, {3, 2, 1, 0, 2}, {2, 1, 0, 1, 0}, {2, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << ": " << c[1] << c[2] << c[3] << c[4]);
        const int neighbours[4] = {c[1], c[2], c[3], c[4]};
        ExpectTiles(c[0], neighbours);
    }
}

TEST(TerrainGeometry, ALevelTwoPatchJoinsAWestNeighbourAtLevelZeroByOneFan) {
    const int neighbours[4] = {0, 2, 2, 2};
    PatchGeometry g;
    BuildPatchGeometry(2, neighbours, g);
    // Two inner strips, then the west fan and the north, east and south ring
    // strips.
    ASSERT_EQ(g.primitives.size(), 6u);
    EXPECT_EQ(g.primitives[0].kind, PatchPrimitive::kStrip);
    EXPECT_EQ(g.primitives[0].count, 6);
    const PatchPrimitive& fan = g.primitives[2];
    ASSERT_EQ(fan.kind, PatchPrimitive::kFan);
    const std::vector<std::pair<int, int>> expected = {{4, 8}, {4, 12}, {0, 16}, {0, 0}, {4, 4}};
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < fan.count; ++i) got.emplace_back(g.vertices[fan.first + i].x, g.vertices[fan.first + i].y);
    EXPECT_EQ(got, expected);
    for (int p = 3; p < 6; ++p) {
        EXPECT_EQ(g.primitives[p].kind, PatchPrimitive::kStrip);
        EXPECT_EQ(g.primitives[p].count, 32 / 4);
    }
}

TEST(TerrainGeometry, TheLevelOneFanLeavesOutTheMidpointNextToALevelZeroNeighbour) {
    // Mid-edge vertex of each side: west (0, 8), north (8, 16), east (16, 8),
    // south (8, 0).
    const std::pair<int, int> mids[4] = {{0, 8}, {8, 16}, {16, 8}, {8, 0}};
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        int neighbours[4] = {1, 2, kNoNeighbourLevel, 4};
        neighbours[side] = 0;
        PatchGeometry g;
        BuildPatchGeometry(1, neighbours, g);
        ASSERT_EQ(g.primitives.size(), 1u);
        EXPECT_EQ(g.primitives[0].count, 9);  // centre, seven rim vertices and the closing one
        for (int other = 0; other < 4; ++other) {
            bool present = false;
            for (const PatchVertex& v : g.vertices) {
                present = present || (v.x == mids[other].first && v.y == mids[other].second);
            }
            EXPECT_EQ(present, other != side) << "midpoint of side " << other;
        }
        ExpectTiles(1, neighbours);
    }
}

TEST(TerrainGeometry, TheTriangleListLeavesOutDegenerateTrianglesAndWhatLiesPastTheArrays) {
    PatchGeometry g;
    g.vertices = {{0, 0}, {16, 0}, {0, 16}, {16, 16}, {16, 16}, {0, 16}, {8, 8}, {16, 0}, {0, 0}};
    // A strip whose last vertex repeats (one degenerate triangle), then a fan.
    g.primitives = {{PatchPrimitive::kStrip, 0, 5}, {PatchPrimitive::kFan, 6, 3}};
    std::vector<std::uint16_t> indices = {99};
    PatchTriangleIndices(g, g.vertices.size(), indices);
    EXPECT_EQ(indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3, 6, 7, 8}));
    PatchTriangleIndices(g, 8, indices);
    EXPECT_EQ(indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3})) << "the fan reaches past 8 vertices";
}

TEST(TerrainGeometry, TurningOntoASideKeepsTheBlockAndItsOrientation) {
    // The west edge lands on each side's edge, running counter-clockwise.
    EXPECT_EQ(TurnOntoSide(1, 0, 0).x, 0);
    EXPECT_EQ(TurnOntoSide(1, 0, 0).y, 16);
    EXPECT_EQ(TurnOntoSide(1, 0, 16).x, 16);
    EXPECT_EQ(TurnOntoSide(2, 0, 0).x, 16);
    EXPECT_EQ(TurnOntoSide(2, 0, 0).y, 16);
    EXPECT_EQ(TurnOntoSide(3, 0, 0).x, 16);
    EXPECT_EQ(TurnOntoSide(3, 0, 0).y, 0);
    EXPECT_EQ(TurnOntoSide(3, 0, 16).x, 0);
}

TEST(TerrainGeometry, FogThinsWithThePassesOfManyLayersOnFourUnits) {
    struct Case {
        int layers;
        bool cloud;
        int divisor;
    };
    // Six layers take three passes: a fifth, or a sixth with a cloud shadow.
    const Case cases[] = {{1, false, 1}, {3, true, 1}, {4, false, 4}, {5, false, 5}, {6, false, 5}, {6, true, 6}};
    for (const Case& c : cases) EXPECT_EQ(Terrain::FogDivisor(c.layers, c.cloud), c.divisor) << c.layers;
}

}  // namespace
