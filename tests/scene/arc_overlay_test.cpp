// The cover-arc ground overlay without drawing: its edges and steps, its
// rings, the fan and strips it lays on the terrain, the hostile values it
// refuses to draw, and the battle view's cover arcs of the selected unit and
// its waypoints.
#include "scene/ArcOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "battle/FireOrder.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "model/TransparentQueue.h"
#include "platform/NumericHelpers.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// Checks the overlay's geometry as numbers and the battle's choice of overlays as list entries.
// The ArcOverlayTest cases build overlays from two edges and read back the sorted edges, the
// counts and the vertices from BuildShape. The CoverArcViewTest cases call DrawCoverArc or
// DrawUnitOverlays, which add to two lists: frameOverlays owns the overlays, and gTransparentQueue
// refers to them by plain pointer. Tests that draw repeatedly therefore empty the lists between
// draws.
constexpr ArcOverlay::Colour kRed{1.0f, 0.0f, 0.0f};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ArcOverlayTest, EdgesAreOrderedAndStepsCountedByPiOver32) {
    struct Case {
        const char* what;
        float dirA, radA, dirB, radB;
        std::int32_t segments;
        std::int32_t rings;
    };
    // Steps are pi / 32 wide: 1 rad holds 10.2 of them and gets 10, with 2 and 64 as the limits.
    // The ring counts fit one ring for each started 2.5 m of the larger radius, up to 100: 12.6 m
    // is five full rings and a little more, so 6. A direction that is not finite gives the minimum
    // of 2 steps, not 64, and a value that is not finite in either edge gives 0 rings.
    const Case cases[] = {
        {"a narrow sector still gets 2 steps", 1.0f, 10.0f, 1.05f, 10.0f, 2, 4},
        {"a full circle gets 64", 0.0f, 10.0f, kTwoPi, 10.0f, 64, 4},
        {"a quarter circle 16", 0.0f, 10.0f, kPi / 2.0f, 10.0f, 16, 4},
        {"wider than a circle is held to 64", -10.0f, 10.0f, 10.0f, 10.0f, 64, 4},
        {"1 m: one ring", 0.0f, 1.0f, 1.0f, 1.0f, 10, 1},
        {"2.5 m: still one ring", 0.0f, 2.5f, 1.0f, 0.0f, 10, 1},
        {"the larger radius decides the rings", 0.0f, 2.0f, 1.0f, 12.6f, 10, 6},
        {"1000 m: 100 rings", 0.0f, 1000.0f, 1.0f, 1000.0f, 10, 100},
        {"beyond that still 100", 0.0f, 1.0e9f, 1.0f, 1.0f, 10, 100},
        {"both radii 0: nothing", 0.0f, 0.0f, 1.0f, 0.0f, 10, 0},
        {"negative radii: nothing", 0.0f, -3.0f, 1.0f, -4.0f, 10, 0},
        {"a direction not a number", kNaN, 10.0f, 1.0f, 10.0f, 2, 0},
        {"an endless direction", 0.0f, 10.0f, kInf, 10.0f, 2, 0},
        {"an endless radius", 0.0f, kInf, 1.0f, 10.0f, 10, 0},
        {"a radius not a number", 0.0f, 10.0f, 1.0f, kNaN, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArcOverlay forward(5.0f, 6.0f, c.dirA, c.radA, c.dirB, c.radB, kRed);
        // The same two edges in the opposite order, each still paired with its own radius.
        ArcOverlay backward(5.0f, 6.0f, c.dirB, c.radB, c.dirA, c.radA, kRed);
        EXPECT_EQ(forward.segments, c.segments);
        EXPECT_EQ(forward.RingCount(), c.rings);
        if (c.rings > 0) {
            EXPECT_LE(forward.startDirection, forward.endDirection);
            // The fan holds the centre plus one rim point per step boundary: 16 steps have 17
            // boundaries, so 18 points.
            EXPECT_EQ(forward.BuildShape().fan.size(), static_cast<std::size_t>(c.segments) + 2);
            // The innermost ring is the fan itself, so only the other rings become strips.
            EXPECT_EQ(forward.BuildShape().strips.size(), static_cast<std::size_t>(c.rings - 1));
        } else {
            EXPECT_TRUE(forward.BuildShape().fan.empty());
            EXPECT_TRUE(forward.BuildShape().strips.empty());
        }
        // Either order gives the same overlay (compared as stored, so that
        // an endless value compares as itself); one that is not a number
        // draws nothing whichever way.
        EXPECT_EQ(backward.RingCount(), c.rings);
        // Comparisons with a NaN are false either way, so the stored order of the edges can depend
        // on the argument order. In this table NaN stands only in dirA and radB; a case with one
        // in another column needs its own check here.
        if (std::isnan(c.dirA) || std::isnan(c.radB)) continue;
        EXPECT_EQ(std::memcmp(&forward.startDirection, &backward.startDirection, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&forward.endDirection, &backward.endDirection, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&forward.startRadius, &backward.startRadius, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&forward.endRadius, &backward.endRadius, sizeof(float)), 0);
        EXPECT_EQ(forward.segments, backward.segments);
    }
}

TEST(ArcOverlayTest, TheEdgeWithTheLargerDirectionEndsTheSectorWithItsRadiusAndSizesTheBounds) {
    ArcOverlay overlay(5.0f, 6.0f, 2.0f, 4.0f, 1.0f, 9.0f, kRed);
    EXPECT_FLOAT_EQ(overlay.startDirection, 1.0f);
    EXPECT_FLOAT_EQ(overlay.startRadius, 9.0f);
    EXPECT_FLOAT_EQ(overlay.endDirection, 2.0f);
    EXPECT_FLOAT_EQ(overlay.endRadius, 4.0f);
    // The bounds take the larger of the two radii, here that of the start edge, so they cover the
    // sector whichever edge reaches further.
    EXPECT_FLOAT_EQ(overlay.bounds.radius, 9.0f);
    EXPECT_EQ(overlay.bounds.centre, overlay.position);
    // The new radii are smaller than the old 9, which shows that the bounds can shrink as well as
    // grow.
    overlay.SetArc(0.0f, 1.0f, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(overlay.bounds.radius, 2.0f) << "a new arc sizes the bounds again";
}

TEST(ArcOverlayTest, TheSectorLiesOnTheTerrainAlongEachStepsOwnRadius) {
    // A map of 2 x 2 blocks rising 0.25 m per metre eastward.
    BattleMap map(2, 2, nullptr);
    // The loop treats column i as lying i * map.cell metres east, which needs a grid exactly as
    // wide as the map's samples.
    ASSERT_EQ(map.grid.width, map.samplesX);
    for (std::int32_t j = 0; j < map.grid.height; ++j) {
        for (std::int32_t i = 0; i < map.grid.width; ++i) {
            map.grid.samples[static_cast<std::size_t>(i + j * map.grid.width)] =
                0.25f * static_cast<float>(i) * map.cell;
        }
    }
    gBattleMap = &map;
    // From east (radius 5) to north (radius 10): 16 steps, 4 rings.
    ArcOverlay overlay(12.0f, 12.0f, 0.0f, 5.0f, kPi / 2.0f, 10.0f, kRed);
    const ArcOverlay::Shape shape = overlay.BuildShape();
    // Cleared before the assertions below: a failing ASSERT returns at once and would leave the
    // global pointing at the destroyed local map. BuildShape needs the terrain, so it has to come
    // first.
    gBattleMap = nullptr;
    ASSERT_EQ(overlay.segments, 16);
    ASSERT_EQ(shape.strips.size(), 3u);
    // The ground at x = 12 is 0.25 * 12 = 3 m high.
    EXPECT_FLOAT_EQ(overlay.position.z, 3.0f + ArcOverlay::kLift);
    EXPECT_EQ(shape.fan.front(), overlay.position);
    // The fan reaches a quarter of each radius: east 1.25 m, north 2.5 m.
    EXPECT_NEAR(shape.fan[1].x, 13.25f, 1e-4f);
    // The height is taken at the vertex's own x, not at the centre: 0.25 * 13.25 = 3.3125 m, plus
    // the lift.
    EXPECT_NEAR(shape.fan[1].z, 0.25f * 13.25f + ArcOverlay::kLift, 1e-4f);
    EXPECT_NEAR(shape.fan.back().x, 12.0f, 1e-4f);
    EXPECT_NEAR(shape.fan.back().y, 14.5f, 1e-4f);
    // The last strip runs from three quarters to the full radius.
    const std::vector<Vector3>& last = shape.strips.back();
    // 16 steps have 17 boundaries with two vertices each, inner then outer. At the east edge these
    // are 12 + 3.75 = 15.75 and 12 + 5 = 17; index 33 is the outer one due north, at 12 + 10 = 22.
    ASSERT_EQ(last.size(), 34u);
    EXPECT_NEAR(last[0].x, 15.75f, 1e-4f);
    EXPECT_NEAR(last[1].x, 17.0f, 1e-4f);
    EXPECT_NEAR(last[1].z, 0.25f * 17.0f + ArcOverlay::kLift, 1e-4f);
    EXPECT_NEAR(last[33].y, 22.0f, 1e-4f);
}

// The queue is emptied before the base class tears down, because its entries point at overlays the
// battle owns.
struct CoverArcViewTest : BattleTest {
    void TearDown() override {
        ClearTransparentQueue();
        BattleTest::TearDown();
    }
};

TEST_F(CoverArcViewTest, AnArcAllRoundIsARingAndANarrowerOneAFanBetweenItsEdges) {
    struct Case {
        const char* what;
        float halfWidth;
        bool ring;
    };
    // NaN has to land with the full ring, which fixes how the choice is made: a fan only if the
    // half width is below pi, otherwise a ring. Asked the other way round, as pi or more for a
    // ring, NaN would become a fan with NaN edges.
    const Case cases[] = {
        {"a narrow arc", 0.5f, false},
        {"exactly pi", kPi, true},
        {"a hair above pi", 3.1425927f, true},
        {"not a number", kNaN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without both resets the second case would count two entries, and front() would still be
        // the first case's overlay.
        battle->ResetOverlayPools();
        ClearTransparentQueue();
        CoverArc arc;
        arc.centre = 1.0f;
        arc.halfWidth = c.halfWidth;
        arc.nearRange = 30.0f;
        arc.farRange = 50.0f;
        battle->DrawCoverArc(Vector3(4.0f, 5.0f, 0.0f), arc, true);
        ASSERT_EQ(battle->frameOverlays.size(), 1u);
        const ArcOverlay& overlay = *battle->frameOverlays.front();
        EXPECT_FLOAT_EQ(overlay.position.x, 4.0f);
        EXPECT_FLOAT_EQ(overlay.colour[1], 1.0f) << "yellow while edited";
        if (c.ring) {
            // The ring ignores the arc's centre direction and far range: it runs from 0 to two pi
            // at the near range on both edges.
            EXPECT_FLOAT_EQ(overlay.startDirection, 0.0f);
            EXPECT_FLOAT_EQ(overlay.endDirection, kTwoPi);
            EXPECT_EQ(overlay.segments, 64);
            EXPECT_FLOAT_EQ(overlay.startRadius, 30.0f);
            EXPECT_FLOAT_EQ(overlay.endRadius, 30.0f);
        } else {
            // The edges are centre minus and plus half width, 1.0 - 0.5 and 1.0 + 0.5. The far
            // range goes with the lower edge and the near range with the upper one, so the outline
            // runs from 50 in to 30.
            EXPECT_FLOAT_EQ(overlay.startDirection, 0.5f);
            EXPECT_FLOAT_EQ(overlay.startRadius, 50.0f);
            EXPECT_FLOAT_EQ(overlay.endDirection, 1.5f);
            EXPECT_FLOAT_EQ(overlay.endRadius, 30.0f);
        }
        ASSERT_EQ(gTransparentQueue.size(), 1u);
        EXPECT_EQ(gTransparentQueue.front().object, battle->frameOverlays.front().get());
        EXPECT_GE(gTransparentQueue.front().alpha, 0.2f);
        EXPECT_LE(gTransparentQueue.front().alpha, 0.3f);
    }
    battle->ResetOverlayPools();
    EXPECT_TRUE(battle->frameOverlays.empty()) << "a frame's overlays go at the next frame";
}

TEST_F(CoverArcViewTest, OnlyTheSelectedOwnUnitsCoverArcOrderIsShown) {
    struct Case {
        const char* what;
        std::int32_t side;
        bool soldiers;
        std::int32_t order;
        bool shown;
    };
    // Each refused case differs from the first in a single field, so it tests one condition alone.
    const Case cases[] = {
        {"own unit keeping an arc", 0, true, FireOrder::kCoverArc, true},
        {"the other side's unit", 1, true, FireOrder::kCoverArc, false},
        {"a unit without soldiers", 0, false, FireOrder::kCoverArc, false},
        {"another order", 0, true, FireOrder::kFace, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle->ResetOverlayPools();
        ClearTransparentQueue();
        // Nothing in the loop removes the teams of earlier cases. The first keeps its cover arc
        // order, so a count of 0 later also shows that units that are not selected are passed
        // over.
        Team* team = AddActiveTeam(c.side);
        if (c.soldiers) {
            AddActiveSoldier(c.side, {10.0f, 20.0f, 0.0f}, team);
            AddActiveSoldier(c.side, {14.0f, 20.0f, 0.0f}, team);
        }
        team->fireOrder.type = c.order;
        team->fireOrder.arc = CoverArc{0.0f, 0.4f, 25.0f, 40.0f};
        host.localSide = 0;
        host.selectedUnit = team;
        battle->DrawUnitOverlays(nullptr);
        ASSERT_EQ(battle->frameOverlays.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            const ArcOverlay& overlay = *battle->frameOverlays.front();
            EXPECT_FLOAT_EQ(overlay.position.x, 12.0f) << "about the unit's centre";
            EXPECT_FLOAT_EQ(overlay.position.y, 20.0f);
            EXPECT_FLOAT_EQ(overlay.colour[1], 0.8f) << "amber: not being edited";
            EXPECT_FLOAT_EQ(overlay.endRadius, 25.0f);
        }
    }
    host.selectedUnit = nullptr;
}

TEST_F(CoverArcViewTest, WaypointsShowTheirCoverArcsAboutTheirPointsExceptInAReplay) {
    Team* team = AddActiveTeam(0);
    AddActiveSoldier(0, {10.0f, 20.0f, 0.0f}, team);
    // With no order of its own, the unit adds no overlay, and those counted below come from the
    // waypoints.
    team->fireOrder.type = FireOrder::kNone;
    Vehicle* ride = AddBattleVehicle(*battle, 0, Vector3{60.0f, 70.0f, 0.0f});
    for (const bool arc : {true, false, true}) {
        Waypoint waypoint;
        // The waypoint leads to the vehicle, so its point is the vehicle's position, (60, 70).
        waypoint.destinationIsLocation = false;
        waypoint.vehicle = ride;
        if (arc) {
            waypoint.fireOrder.type = FireOrder::kCoverArc;
            // The count is read before the push, so the near range marks the waypoint: 10 for the
            // first and 12 for the third. The second has no arc, which is why 11 never appears.
            waypoint.fireOrder.arc = CoverArc{1.0f, 0.2f, static_cast<float>(team->WaypointCount() + 10), 40.0f};
        }
        team->waypoints.push_back(waypoint);
    }
    host.localSide = 0;
    host.selectedUnit = team;
    battle->DrawUnitOverlays(nullptr);
    ASSERT_EQ(battle->frameOverlays.size(), 2u) << "the unit's own order keeps no arc";
    EXPECT_FLOAT_EQ(battle->frameOverlays[0]->endRadius, 12.0f) << "the last waypoint first";
    EXPECT_FLOAT_EQ(battle->frameOverlays[1]->endRadius, 10.0f);
    EXPECT_FLOAT_EQ(battle->frameOverlays[0]->position.x, 60.0f) << "about the waypoint's point";

    battle->ResetOverlayPools();
    battle->SetPhaseRow(FindReplayRow());
    // Only the order's type is set, not the arc's numbers, so the checks below look at the count
    // and the place alone.
    team->fireOrder.type = FireOrder::kCoverArc;
    battle->DrawUnitOverlays(nullptr);
    ASSERT_EQ(battle->frameOverlays.size(), 1u) << "a replay shows only the order the unit carries out";
    EXPECT_FLOAT_EQ(battle->frameOverlays[0]->position.x, 10.0f);
    host.selectedUnit = nullptr;
}

}  // namespace
