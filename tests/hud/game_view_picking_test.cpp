// The game view's arithmetic: how a pick candidate and a ground hit become
// the one hit of a pointer event (the nearer wins, the candidate on a tie,
// nothing off the terrain, a wall click lands beside the wall on the
// selected unit's side), the unit icons' size, raise and window position,
// and which icon a press on the strip along the view's top lands on.
#include "hud/GameViewPicking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/WorldObject.h"
#include "model/WorldObjectQuery.h"

namespace {

// An object answering the query keys it is given.
class KeyedObject final : public WorldObject {
public:
    explicit KeyedObject(std::set<std::int32_t> keys) : keys_(std::move(keys)) {}
    // Only the presence of a key is answered; the output value is never written, so a caller can
    // rely on the return value alone.
    bool Query(std::int32_t key, std::int32_t*) override { return keys_.count(key) != 0; }

private:
    std::set<std::int32_t> keys_;
};

TEST(GameViewPickHit, TheNearerOfCandidateAndGroundWinsInsideTheTerrain) {
    KeyedObject soldier({kQueryPickable});
    KeyedObject wall({kQueryWall});
    // From this eye the far point is 30 m away, the root of 400 + 400 + 100, so near and far
    // differ clearly in distance.
    const Vector3 eye{0.0f, 0.0f, 10.0f};
    const Vector3 near{10.0f, 10.0f, 0.0f};  // 17.3 m from the eye
    const Vector3 far{20.0f, 20.0f, 0.0f};
    // The wall's two sides: the unit stands nearer the second.
    const WallSides sides{{20.0f, 20.0f, 0.0f}, {10.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    // The expected point is compared only when hit is true, so the cases that miss leave it empty.
    // A null walls pointer stands for a wall click with no unit selected.
    struct Case {
        std::string name;
        WorldObject* candidate;
        Vector3 candidatePoint;
        bool groundHit;
        Vector3 groundPoint;
        const WallSides* walls;
        bool hit;
        Vector3 point;
        WorldObject* object;
    };
    const Case cases[] = {
        {"candidate only", &soldier, near, false, {}, nullptr, true, near, &soldier},
        {"ground only", nullptr, {}, true, far, nullptr, true, far, nullptr},
        {"ground strictly nearer", &soldier, far, true, near, nullptr, true, near, nullptr},
        {"candidate nearer", &soldier, near, true, far, nullptr, true, near, &soldier},
        {"equal distances", &soldier, near, true, Vector3{10.0f, 10.0f, 0.0f}, nullptr, true, near, &soldier},
        {"off the terrain", &soldier, Vector3{-1.0f, 10.0f, 0.0f}, false, {}, nullptr, false, {}, nullptr},
        {"at the terrain's far edge", nullptr, {}, true, Vector3{100.0f, 10.0f, 0.0f}, nullptr, false, {}, nullptr},
        {"nothing hit", nullptr, {}, false, {}, nullptr, false, {}, nullptr},
        // 0.8 m from (15, 15) toward (10, 10), the wall dropped.
        {"wall with an own unit", &wall, Vector3{15.0f, 15.0f, 0.0f}, false, {}, &sides, true,
         Vector3{15.0f - 0.565685f, 15.0f - 0.565685f, 0.0f}, nullptr},
        {"wall without a unit", &wall, Vector3{15.0f, 15.0f, 0.0f}, false, {}, nullptr, true,
         Vector3{15.0f, 15.0f, 0.0f}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickInputs in;
        in.candidate = c.candidate;
        in.candidatePoint = c.candidatePoint;
        in.groundHit = c.groundHit;
        in.groundPoint = c.groundPoint;
        in.eye = eye;
        // The upper bound is exclusive: on this terrain of 100 by 100 a ground point with x = 100
        // is already outside and gives no hit.
        in.terrainWidth = 100.0f;
        in.terrainHeight = 100.0f;
        ViewPick pick;
        // A stale object is planted so that a null result has to be written by the call. In
        // "nothing hit" the soldier must be gone afterwards, although no candidate was passed in.
        pick.picked = &soldier;  // whatever the pick held before
        EXPECT_EQ(ResolvePickHit(in, c.walls, pick), c.hit);
        EXPECT_EQ(pick.insideMap, c.hit);
        EXPECT_EQ(pick.picked, c.object);
        EXPECT_EQ(pick.hasGround, c.hit);
        if (c.hit) {
            // The wall case expects 0.8 m split evenly over x and y, 0.8 / 1.41421 = 0.565685, a
            // rounded figure, hence a tolerance instead of an exact comparison.
            EXPECT_NEAR(pick.hitPoint.x, c.point.x, 1e-4f);
            EXPECT_NEAR(pick.hitPoint.y, c.point.y, 1e-4f);
            EXPECT_NEAR(pick.hitPoint.z, c.point.z, 1e-4f);
            EXPECT_FLOAT_EQ(pick.groundPoint.x, pick.hitPoint.x) << "a hit is a ground point too";
        }
    }
}

// The tree answers neither the pickable nor the wall key, so no object is reported. With no ground
// hit set, the point can only come from the candidate: a click on such an object still counts as a
// click on the place where it stands.
TEST(GameViewPickHit, AnUnpickableCandidateIsDroppedButItsPointStays) {
    KeyedObject tree({kQueryHeightClass});
    PickInputs in;
    in.candidate = &tree;
    in.candidatePoint = {5.0f, 6.0f, 1.0f};
    in.terrainWidth = 50.0f;
    in.terrainHeight = 50.0f;
    ViewPick pick;
    EXPECT_TRUE(ResolvePickHit(in, nullptr, pick));
    EXPECT_EQ(pick.picked, nullptr);
    EXPECT_FLOAT_EQ(pick.hitPoint.y, 6.0f);
}

TEST(GameViewUnitIcons, SizeShrinksWithDistanceAndTheAnchorRisesWithIt) {
    struct SizeCase {
        float distance;
        std::int32_t size;
    };
    // The sizes fit a straight fall from 16 at 30 m to 4 at 800 m, cut to whole pixels: 31 m gives
    // 15.98 and so 15, and 415 m, halfway, gives 10. Outside that range the size stays at 16 or 4.
    for (const SizeCase& c : {SizeCase{10.0f, 16}, SizeCase{30.0f, 16}, SizeCase{31.0f, 15}, SizeCase{415.0f, 10},
                              SizeCase{799.0f, 4}, SizeCase{800.0f, 4}, SizeCase{1000.0f, 4}}) {
        EXPECT_EQ(UnitIconSize(c.distance), c.size) << c.distance;
    }
    // The flag adds 0.9 at 10 m, but at 50.1 m the raise with it is 6.0, the same as without it at
    // 50 m.
    EXPECT_FLOAT_EQ(UnitIconRaise(10.0f, false), 2.4f);
    EXPECT_FLOAT_EQ(UnitIconRaise(10.0f, true), 3.3f);
    EXPECT_FLOAT_EQ(UnitIconRaise(50.0f, false), 6.0f);
    EXPECT_FLOAT_EQ(UnitIconRaise(50.1f, true), 6.0f);
}

TEST(GameViewUnitIcons, TheWindowXKeepsTheWholeIconInsideTheView) {
    struct Case {
        std::int32_t x, size, clamped;
    };
    // x is the icon's centre and is held between size / 2 and 800 - size / 2 - 1, with the half in
    // whole pixels. Size 16 gives 8 to 791; size 5 has a half of 2 and gives 2 to 797.
    for (const Case& c : {Case{-40, 16, 8}, Case{7, 16, 8}, Case{8, 16, 8}, Case{400, 16, 400}, Case{791, 16, 791},
                          Case{792, 16, 791}, Case{5000, 5, 797}, Case{1, 5, 2}}) {
        EXPECT_EQ(ClampIconX(c.x, c.size, 800), c.clamped) << c.x << " size " << c.size;
    }
}

TEST(GameViewIconStrip, APressPicksTheNearestIconWithinFifteenPixels) {
    std::vector<UnitIconEntry> entries(3);
    entries[0].windowX = 100;
    entries[1].windowX = 200;
    entries[2].windowX = 220;
    const std::int32_t height = 600;
    // The strip's y grows upwards, so the top row of a view 600 high is 599. A press counts down
    // to 15 rows below it: 584 still hits, 583 does not.
    const std::int32_t top = height - 1;
    struct Case {
        std::int32_t x, y, index;
    };
    // The reach of 15 pixels is inclusive on both sides. At 210 the icons at 200 and 220 are
    // equally near and the earlier entry wins; at 211 the distances are 11 and 9, so the later one
    // is taken.
    for (const Case& c : {Case{115, top, 0}, Case{116, top, -1}, Case{85, top, 0}, Case{84, top, -1},
                          Case{100, height - 16, 0}, Case{100, height - 17, -1}, Case{210, top, 1},
                          Case{211, top, 2}}) {
        EXPECT_EQ(StripPickIndex(entries, c.x, c.y, height), c.index) << c.x << ", " << c.y;
    }
    EXPECT_EQ(StripPickIndex({}, 100, top, height), -1);
}

}  // namespace
