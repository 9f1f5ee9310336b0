// Ground decals of the terrain: which patches a decal reaches, the level it
// asks of the neighbours, the cut at each level lying on the surface that
// level draws, the time windows that let a replay show the ground as it was,
// and recutting after the ground changed. A GL context and an Environment
// (game clock, texture loading) stand behind every test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/PolygonClip.h"
#include "map/DecalRecord.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "model/OverlayMesh.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"

namespace {

// Heights that make no cell of any level a plane, so that a triangle split
// along the wrong diagonal lies off the surface.
float Rough(std::int32_t i, std::int32_t j) {
    return static_cast<float>((i * i * 7 + j * j * 3 + i * j) % 17) * 0.2f;
}

void Roughen(Terrain& t) {
    for (std::int32_t j = 0; j < t.samplesY; ++j) {
        for (std::int32_t i = 0; i < t.samplesX; ++i) t.grid.Set(i, j, Rough(i, j));
    }
    t.ComputeNormals(0, 0, t.samplesX - 1, t.samplesY - 1);
    t.root->UpdateBounds();
}

// An axis-aligned record over x0 .. x1, y0 .. y1 metres (the box points down
// like the terrain's own).
DecalRecord BoxRecord(float x0, float x1, float y0, float y1) {
    DecalRecord r;
    r.box.Set(Vector3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f), Vector3(1, 0, 0), Vector3(0, 1, 0),
              Vector3(0, 0, -1), x1 - x0, y1 - y0, 1000.0f);
    r.bounds.EncloseOrientedBox(r.box);
    r.texture = "road";
    return r;
}

// The height of the surface a patch draws at a level, at (x, y) metres on a
// 1 m cell: the level's cell, split from (x, y) to (x + s, y + s) except the
// level-1 cells south-east and north-west of the centre.
float LevelSurface(const Terrain& t, const TerrainPatch& p, std::int32_t level, float x, float y) {
    const std::int32_t s = 1 << (4 - level);
    const float lx = x - static_cast<float>(p.x0);
    const float ly = y - static_cast<float>(p.y0);
    const std::int32_t cx = std::min(static_cast<std::int32_t>(lx / s) * s, 16 - s);
    const std::int32_t cy = std::min(static_cast<std::int32_t>(ly / s) * s, 16 - s);
    const float tx = (lx - static_cast<float>(cx)) / static_cast<float>(s);
    const float ty = (ly - static_cast<float>(cy)) / static_cast<float>(s);
    const float h00 = t.Sample(p.x0 + cx, p.y0 + cy);
    const float h10 = t.Sample(p.x0 + cx + s, p.y0 + cy);
    const float h01 = t.Sample(p.x0 + cx, p.y0 + cy + s);
    const float h11 = t.Sample(p.x0 + cx + s, p.y0 + cy + s);
    if (level == 1 && cx != cy) {
        // Split from (cx + s, cy) to (cx, cy + s).
        if (tx + ty <= 1.0f) return h00 + (h10 - h00) * tx + (h01 - h00) * ty;
        return h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - ty);
    }
    if (ty <= tx) return h00 + (h10 - h00) * tx + (h11 - h10) * ty;
    return h00 + (h01 - h00) * ty + (h11 - h01) * tx;
}

// The area the decal's triangles cover, seen from above.
float PlanArea(const TerrainDecal& d) {
    float area = 0.0f;
    for (std::int32_t k = 0; k + 2 < d.indexCount; k += 3) {
        const float* a = &d.positions[3 * d.indices[k]];
        const float* b = &d.positions[3 * d.indices[k + 1]];
        const float* c = &d.positions[3 * d.indices[k + 2]];
        area += 0.5f * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
    }
    return area;
}

std::size_t RecordsOf(const Terrain& t, std::int32_t col, std::int32_t row) {
    return t.PatchAt(col, row)->decalRecords.size();
}

class TerrainDecalsGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ResetRandom();
    }
    void At(std::uint32_t ms) { environment->SetGameTime(ms); }
    // A crater as the battle map digs one: rectangle (0, 0, 1, 1), square,
    // priority 1, turned at random, texture kind 1.
    static void Crater(Terrain& t, float x, float y, float size) {
        t.AddDecal(0, 0, 1, 1, Vector3(x, y, t.HeightAt(x, y)), size, size, 1, nullptr, "crater", 1);
    }
    // A road piece: 8 x 8 m along direction, priority 0, kind 0.
    static void Road(Terrain& t, float x, float y, const Vector3& direction) {
        t.AddDecal(0, 0, 1, 1, Vector3(x, y, t.HeightAt(x, y)), 8, 8, 0, &direction, "road", 0);
    }
};

TEST_F(TerrainDecalsGl, TheBlocksADecalReachesAreClampedToTheMap) {
    struct Case {
        const char* what;
        float x, y, size;
        std::vector<std::pair<int, int>> patches;  // (col, row) that keep a record
    };
    const Vector3 north(0, 1, 0);
    const Case cases[] = {
        {"inside one block", 24, 24, 4, {{1, 1}}},
        {"over the south-west corner of the map", 1, 1, 6, {{0, 0}}},
        {"past the north-east corner", 47, 47, 6, {{2, 2}}},
        {"wholly off the map", -30, 10, 6, {}},
        {"beyond the east edge", 60, 24, 6, {}},
        {"wider than the map", 24, 24, 80, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terrain t(3, 3, 0, 1.0f, nullptr);
        t.AddDecal(0, 0, 1, 1, Vector3(c.x, c.y, 0), c.size, c.size, 0, &north, "road", 0);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const bool wanted = std::find(c.patches.begin(), c.patches.end(), std::pair{col, row}) != c.patches.end();
                EXPECT_EQ(RecordsOf(t, col, row), wanted ? 1u : 0u) << col << ", " << row;
            }
        }
    }
}

TEST_F(TerrainDecalsGl, ACraterOnTheCornerOfFourBlocksIsKeptByEachAskingTheFinestLevel) {
    Terrain t(3, 3, 0, 1.0f, nullptr);
    At(4000);
    Crater(t, 16, 16, 3);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(testing::Message() << col << ", " << row);
            const TerrainPatch& p = *t.PatchAt(col, row);
            if (col <= 1 && row <= 1) {
                ASSERT_EQ(p.decalRecords.size(), 1u);
                EXPECT_EQ(p.decalLevel, 4u);
                EXPECT_EQ(p.decalRecords[0].createdAt, 4000);
                EXPECT_EQ(p.decalRecords[0].supersededAt, 0);
                EXPECT_EQ(p.decalRecords[0].texture, "crater");
                for (std::int32_t level = 0; level < 5; ++level) {
                    ASSERT_EQ(p.DecalsAt(level).size(), 1u) << "level " << level;
                    const TerrainDecal& d = *p.DecalsAt(level)[0];
                    EXPECT_EQ(d.polygonOffset, -2);
                    EXPECT_EQ(d.shownFrom, 4000);
                    EXPECT_EQ(d.recordIndex, 0);
                }
            } else {
                EXPECT_TRUE(p.decalRecords.empty());
                EXPECT_EQ(p.decalLevel, 0u);
                EXPECT_TRUE(p.decalLists == nullptr);
            }
        }
    }
}

// The gap between the mark and the nearest edge shared with a neighbour, in
// samples, against the level the neighbours must meet.
TEST_F(TerrainDecalsGl, TheGapToASharedEdgeChoosesTheDecalLevel) {
    const std::pair<int, std::uint32_t> cases[] = {{0, 4}, {1, 3}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {7, 1}};
    for (const auto& [gap, level] : cases) {
        SCOPED_TRACE(gap);
        Terrain t(3, 3, 0, 1.0f, nullptr);
        TerrainPatch& middle = *t.PatchAt(1, 1);
        const float west = 16.0f + static_cast<float>(gap) + 0.5f;
        ASSERT_TRUE(middle.ApplyDecal(BoxRecord(west, west + 1.0f, 23.5f, 24.5f), -1));
        EXPECT_EQ(middle.decalLevel, level);
    }
    // Without neighbours nothing is asked, however near the edge.
    Terrain single(1, 1, 0, 1.0f, nullptr);
    ASSERT_TRUE(single.PatchAt(0, 0)->ApplyDecal(BoxRecord(0.0f, 2.0f, 0.0f, 2.0f), -1));
    EXPECT_EQ(single.PatchAt(0, 0)->decalLevel, 0u);
    // A level once asked is not lowered by a later mark farther in.
    Terrain t(3, 3, 0, 1.0f, nullptr);
    TerrainPatch& middle = *t.PatchAt(1, 1);
    middle.ApplyDecal(BoxRecord(16.5f, 17.5f, 23.5f, 24.5f), -1);
    middle.ApplyDecal(BoxRecord(23.0f, 25.0f, 23.0f, 25.0f), -1);
    EXPECT_EQ(middle.decalLevel, 4u);
}

// Each level's cut covers the mark's whole area and lies on the triangles that
// level draws, so the mark neither floats nor sinks whatever level is drawn.
TEST_F(TerrainDecalsGl, EveryLevelIsCutOnTheSurfaceThatLevelDraws) {
    Terrain t(2, 2, 0, 1.0f, nullptr);
    Roughen(t);
    struct Case {
        const char* what;
        float x, y;
        bool road;
    };
    const Case cases[] = {
        {"a crater turned at random", 7.3f, 6.1f, false},
        {"a crater over the centre of the block", 8.0f, 8.0f, false},
        {"a road north", 5.0f, 11.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerrainPatch& p = *t.PatchAt(0, 0);
        const std::size_t before = p.decalRecords.size();
        if (c.road) {
            Road(t, c.x, c.y, Vector3(0, 1, 0));
        } else {
            Crater(t, c.x, c.y, 5);
        }
        ASSERT_EQ(p.decalRecords.size(), before + 1);
        const float area = c.road ? 64.0f : 25.0f;
        for (std::int32_t level = 0; level < 5; ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            ASSERT_EQ(p.DecalsAt(level).size(), before + 1);
            const TerrainDecal& d = *p.DecalsAt(level).back();
            EXPECT_NEAR(PlanArea(d), area, 0.01f) << "counter-clockwise triangles over the whole mark";
            for (std::int32_t v = 0; v < d.vertexCount; ++v) {
                const float* q = &d.positions[3 * v];
                ASSERT_NEAR(q[2], LevelSurface(t, p, level, q[0], q[1]), 1e-3f) << q[0] << ", " << q[1];
            }
        }
    }
}

TEST_F(TerrainDecalsGl, ARecordWhoseBoxMissesTheBlockIsNotKept) {
    // A square turned by 45 degrees south-west of the corner of four blocks:
    // its extent reaches block (1, 1), the square itself does not.
    Terrain t(2, 2, 0, 1.0f, nullptr);
    const Vector3 diagonal(std::sqrt(0.5f), std::sqrt(0.5f), 0.0f);
    t.AddDecal(0, 0, 1, 1, Vector3(14, 14, 0), 4, 4, 0, &diagonal, "road", 0);
    EXPECT_EQ(RecordsOf(t, 0, 0), 1u);
    EXPECT_EQ(RecordsOf(t, 1, 0), 1u);
    EXPECT_EQ(RecordsOf(t, 0, 1), 1u);
    EXPECT_EQ(RecordsOf(t, 1, 1), 0u);
    EXPECT_TRUE(t.PatchAt(1, 1)->decalLists == nullptr);
    // A stored record read back into a patch it does not touch is dropped too.
    StoredPatch stored;
    stored.layers = {0};
    stored.decals.push_back(BoxRecord(2.0f, 4.0f, 2.0f, 4.0f));
    TerrainPatch& far = *t.PatchAt(1, 1);
    far.RestoreDecals(stored, 0);
    EXPECT_TRUE(far.decalRecords.empty());
    EXPECT_EQ(far.layers, std::vector<std::uint32_t>{0});
}

TEST_F(TerrainDecalsGl, TheTextureRectangleIsMappedAcrossTheBox) {
    Terrain t(1, 1, 0, 1.0f, nullptr);
    DecalRecord mirrored = BoxRecord(4.0f, 12.0f, 4.0f, 12.0f);
    mirrored.uMin = 1;
    mirrored.uMax = 0;
    ASSERT_TRUE(t.PatchAt(0, 0)->ApplyDecal(mirrored, -1));
    const TerrainDecal& d = *t.PatchAt(0, 0)->DecalsAt(4)[0];
    for (std::int32_t v = 0; v < d.vertexCount; ++v) {
        // u runs across the box's first side, flipped; v along its second.
        EXPECT_NEAR(d.textureCoordinates[2 * v], 1.0f - (d.positions[3 * v] - 4.0f) / 8.0f, 1e-5f);
        EXPECT_NEAR(d.textureCoordinates[2 * v + 1], (d.positions[3 * v + 1] - 4.0f) / 8.0f, 1e-5f);
    }
}

// ---- rebuilding and time windows ----

TEST_F(TerrainDecalsGl, ARebuildSupersedesTheMarksItReachesAndRenewsThoseNotDugAway) {
    struct Case {
        const char* what;
        std::int32_t x0, y0, x1, y1;
        bool dropEnclosed;
        bool renewed;
    };
    const Case cases[] = {
        {"enclosed, dropped", 18, 18, 30, 30, true, false},
        {"enclosed, kept", 18, 18, 30, 30, false, true},
        {"partly covered, dropEnclosed", 24, 24, 30, 30, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terrain t(3, 3, 0, 1.0f, nullptr);
        At(1000);
        Crater(t, 24, 24, 2);
        TerrainPatch& p = *t.PatchAt(1, 1);
        ASSERT_EQ(p.decalRecords.size(), 1u);
        At(5000);
        t.viewCacheInvalid = 0;
        t.RebuildArea(c.x0, c.y0, c.x1, c.y1, true, c.dropEnclosed, true);
        EXPECT_EQ(t.viewCacheInvalid, 1);
        EXPECT_EQ(p.decalRecords[0].supersededAt, 5000);
        for (std::int32_t level = 0; level < 5; ++level) EXPECT_EQ(p.DecalsAt(level)[0]->hiddenFrom, 5000);
        ASSERT_EQ(p.decalRecords.size(), c.renewed ? 2u : 1u);
        if (c.renewed) {
            EXPECT_EQ(p.decalRecords[1].createdAt, 5000);
            EXPECT_EQ(p.decalRecords[1].supersededAt, 0);
            ASSERT_EQ(p.DecalsAt(4).size(), 2u);
            EXPECT_EQ(p.DecalsAt(4)[1]->recordIndex, 1);
            EXPECT_EQ(p.DecalsAt(4)[1]->shownFrom, 5000);
        }
        // A second rebuild at the same spot leaves the superseded record as it
        // was and supersedes only what shows.
        At(8000);
        t.RebuildArea(c.x0, c.y0, c.x1, c.y1, false, c.dropEnclosed, true);
        EXPECT_EQ(p.decalRecords[0].supersededAt, 5000);
        EXPECT_EQ(p.DecalsAt(4)[0]->hiddenFrom, 5000);
        if (c.renewed) EXPECT_EQ(p.decalRecords[1].supersededAt, 8000);
    }
}

TEST_F(TerrainDecalsGl, ARebuildWithoutRecutLeavesTheMarksAndAFarOneIsNotTouched) {
    Terrain t(3, 3, 0, 1.0f, nullptr);
    At(1000);
    Crater(t, 24, 24, 2);
    Crater(t, 40, 40, 2);
    At(2000);
    t.RebuildArea(18, 18, 30, 30, true, true, false);
    EXPECT_EQ(t.PatchAt(1, 1)->decalRecords[0].supersededAt, 0);
    t.RebuildArea(18, 18, 30, 30, true, true, true);
    EXPECT_EQ(t.PatchAt(1, 1)->decalRecords[0].supersededAt, 2000);
    EXPECT_EQ(t.PatchAt(2, 2)->decalRecords[0].supersededAt, 0);
}

TEST_F(TerrainDecalsGl, EachMarkShowsInItsOwnTimeWindow) {
    Terrain t(2, 2, 0, 1.0f, nullptr);
    TerrainPatch& p = *t.PatchAt(0, 0);
    const auto shown = [&](std::size_t decal, std::uint32_t ms) { return p.DecalsAt(4)[decal]->ShownAt(ms); };

    // The map build lays a road; a crater is dug into it at 20 s: the rebuild
    // renews the road against the new ground, then the crater is added.
    At(1000);
    Road(t, 8, 8, Vector3(0, 1, 0));
    At(20000);
    for (std::int32_t y = 6; y <= 10; ++y) {
        for (std::int32_t x = 6; x <= 10; ++x) t.grid.Set(x, y, -0.5f);
    }
    t.RebuildArea(6, 6, 10, 10, true, true, true);
    Crater(t, 8, 8, 3);
    ASSERT_EQ(p.DecalsAt(4).size(), 3u);  // old road, renewed road, crater
    // A replay of the turn before the crater shows the old road alone...
    EXPECT_TRUE(shown(0, 10000));
    EXPECT_FALSE(shown(1, 10000));
    EXPECT_FALSE(shown(2, 10000));
    // ...and from 20 s on the renewed road under the crater.
    EXPECT_FALSE(shown(0, 20000));
    EXPECT_TRUE(shown(1, 20000));
    EXPECT_TRUE(shown(2, 20000));
    EXPECT_FALSE(shown(0, 999)) << "nor before the map was built";

    // A mark created and superseded at the same moment never shows.
    At(30000);
    Crater(t, 4, 12, 2);
    const TerrainDecal& gone = *p.DecalsAt(4).back();
    t.RebuildArea(1, 9, 7, 15, true, true, true);
    EXPECT_EQ(gone.shownFrom, 30000);
    EXPECT_EQ(gone.hiddenFrom, 30000);
    for (std::uint32_t ms : {29999u, 30000u, 90000u}) EXPECT_FALSE(gone.ShownAt(ms)) << ms;
}

}  // namespace
