// The map object tree: how it splits, how it classifies nodes against a
// frustum, and that its leaves find what a test of every object finds.
#include "map/MapObjectQuadTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "gfx/Camera.h"
#include "model/WorldObject.h"

namespace {

struct Marker : WorldObject {
    explicit Marker(const Vector3& p) { position = p; }
};

class MapObjectQuadTreeTest : public ::testing::Test {
protected:
    std::vector<WorldObject*> Add(const std::vector<Vector3>& points) {
        std::vector<WorldObject*> list;
        for (const Vector3& p : points) {
            markers_.push_back(std::make_unique<Marker>(p));
            list.push_back(markers_.back().get());
        }
        return list;
    }
    std::vector<std::unique_ptr<Marker>> markers_;
};

TEST_F(MapObjectQuadTreeTest, ObjectsWithinTwiceTheMinimumFormOneLeaf) {
    const auto list = Add({{0, 0, 0}, {39.9f, 10, 2}, {20, 39.9f, 0}});
    MapObjectQuadTree tree(list, 20.0f, 5.0f);
    EXPECT_TRUE(tree.IsLeaf());
    EXPECT_TRUE(tree.children.empty());
    EXPECT_EQ(tree.objects, list);
    EXPECT_FLOAT_EQ(tree.box.xmin, -5.0f);
    EXPECT_FLOAT_EQ(tree.box.xmax, 44.9f);
    EXPECT_FLOAT_EQ(tree.box.zmax, 7.0f);
    // The leaf's sphere holds its whole box.
    Vector3 corners[8];
    tree.box.GetCorners(corners);
    for (const Vector3& c : corners) EXPECT_LE((c - tree.sphere.centre).Length(), tree.sphere.radius * 1.0001f);
}

TEST_F(MapObjectQuadTreeTest, ASpreadAlongXSplitsAlongXOnly) {
    const auto list = Add({{0, 0, 0}, {100, 10, 0}, {30, 5, 0}, {70, 0, 0}, {50, 2, 0}});
    MapObjectQuadTree tree(list, 20.0f, 5.0f);
    ASSERT_EQ(tree.children.size(), 2u);
    EXPECT_TRUE(tree.objects.empty());
    // Split at x = 50: west of it in the first child, the rest (50 too) in
    // the second.
    const auto& west = *tree.children[0];
    const auto& east = *tree.children[1];
    ASSERT_TRUE(west.IsLeaf() || !west.children.empty());
    std::vector<float> xs;
    std::function<void(const MapObjectQuadTree&, std::vector<float>&)> collect = [&](const MapObjectQuadTree& n,
                                                                                    std::vector<float>& out) {
        for (const WorldObject* o : n.objects) out.push_back(o->position.x);
        for (const auto& c : n.children) collect(*c, out);
    };
    std::vector<float> westXs, eastXs;
    collect(west, westXs);
    collect(east, eastXs);
    std::sort(westXs.begin(), westXs.end());
    std::sort(eastXs.begin(), eastXs.end());
    EXPECT_EQ(westXs, (std::vector<float>{0, 30}));
    EXPECT_EQ(eastXs, (std::vector<float>{50, 70, 100}));
    // Both extents large: four parts in the order (west, south), (west,
    // north), (east, south), (east, north).
    const auto square = Add({{0, 0, 0}, {0, 100, 0}, {100, 0, 0}, {100, 100, 0}});
    MapObjectQuadTree quads(square, 20.0f, 5.0f);
    ASSERT_EQ(quads.children.size(), 4u);
    EXPECT_EQ(quads.children[1]->objects, std::vector<WorldObject*>{square[1]});
    EXPECT_EQ(quads.children[2]->objects, std::vector<WorldObject*>{square[2]});
    // The parent's sphere holds every child's box.
    for (const auto& c : quads.children) {
        Vector3 corners[8];
        c->box.GetCorners(corners);
        for (const Vector3& p : corners) EXPECT_LE((p - quads.sphere.centre).Length(), quads.sphere.radius * 1.0001f);
    }
}

TEST_F(MapObjectQuadTreeTest, OddPositionsNeverSplitForEver) {
    const float inf = INFINITY;
    const auto list = Add({{-inf, 0, 0}, {inf, 0, 0}, {NAN, 3, 0}, {1, 2, 0}});
    MapObjectQuadTree tree(list, 20.0f, 5.0f);
    EXPECT_FALSE(tree.IsEmpty());
}

TEST_F(MapObjectQuadTreeTest, AnEmptyTreeCollectsNothing) {
    MapObjectQuadTree tree({}, 20.0f, 5.0f);
    EXPECT_TRUE(tree.IsEmpty());
    PerspectiveCamera camera;
    camera.ExtractFrustum();
    MapObjectQuadTree::LeafList inside{&tree}, partial{&tree};
    EXPECT_FALSE(tree.CollectVisibleFrom(camera, inside, partial));
    EXPECT_TRUE(inside.empty());
    EXPECT_TRUE(partial.empty());
    EXPECT_FALSE(tree.CollectVisible(inside, partial));  // no environment, no camera
}

// A camera of many planes is not needed: a hand-made one with a single
// plane through the leaf's sphere centre offset by its radius.
TEST_F(MapObjectQuadTreeTest, ASphereTouchingAPlaneFromInsideIsOnlyPartlyInside) {
    const auto list = Add({{0, 0, 0}});
    MapObjectQuadTree leaf(list, 20.0f, 1.0f);
    const float r = leaf.sphere.radius;
    PerspectiveCamera camera;
    camera.frustumSphere = Sphere(Vector3{0, 0, 0}, 1000.0f);
    camera.planeCount = 1;
    // e = n . c + d = r exactly: partly inside, then the box test: the box
    // (side 2) lies wholly in front of the plane x + r >= 0, so inside.
    camera.planes[0] = Plane(Vector3{1, 0, 0}, r);
    MapObjectQuadTree::LeafList inside, partial;
    ASSERT_TRUE(leaf.CollectVisibleFrom(camera, inside, partial));
    EXPECT_EQ(inside.size(), 1u);
    // A plane through the box: partial.
    camera.planes[0] = Plane(Vector3{1, 0, 0}, 0.5f);
    ASSERT_TRUE(leaf.CollectVisibleFrom(camera, inside, partial));
    EXPECT_EQ(partial.size(), 1u);
    // Beyond the sphere: outside.
    camera.planes[0] = Plane(Vector3{1, 0, 0}, -r * 1.01f);
    EXPECT_FALSE(leaf.CollectVisibleFrom(camera, inside, partial));
    // A frustum sphere that misses the node: outside before any plane.
    camera.planes[0] = Plane(Vector3{1, 0, 0}, 100.0f);
    camera.frustumSphere = Sphere(Vector3{500, 0, 0}, 10.0f);
    EXPECT_FALSE(leaf.CollectVisibleFrom(camera, inside, partial));
}

bool InFrustum(const Camera& camera, const Vector3& p) {
    for (std::int32_t i = 0; i < camera.planeCount; ++i) {
        if (camera.planes[i].SignedDistance(p) < 0.0f) return false;
    }
    return true;
}

TEST_F(MapObjectQuadTreeTest, VisibleObjectsMatchATestOfEveryObject) {
    std::uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    std::vector<Vector3> points;
    for (int i = 0; i < 3000; ++i) points.push_back({next() * 2000.0f, next() * 2000.0f, next() * 30.0f});
    const auto list = Add(points);
    MapObjectQuadTree tree(list, 20.0f, 5.0f);
    int seenTotal = 0;
    for (int c = 0; c < 40; ++c) {
        PerspectiveCamera camera;
        camera.SetEye(next() * 2000.0f, next() * 2000.0f, 5.0f + next() * 300.0f);
        const float heading = next() * 6.2831853f;
        camera.SetDirection(Vector3(std::cos(heading), std::sin(heading), -0.05f - next() * 0.8f), nullptr);
        camera.ExtractFrustum();
        MapObjectQuadTree::LeafList inside, partial;
        tree.CollectVisibleFrom(camera, inside, partial);
        std::set<const WorldObject*> whole, some;
        for (const auto* leaf : inside) {
            for (const WorldObject* o : leaf->objects) {
                whole.insert(o);
                EXPECT_TRUE(InFrustum(camera, o->position)) << "camera " << c;
            }
        }
        for (const auto* leaf : partial) some.insert(leaf->objects.begin(), leaf->objects.end());
        for (const WorldObject* o : list) {
            if (!InFrustum(camera, o->position)) continue;
            ++seenTotal;
            EXPECT_TRUE(whole.count(o) != 0 || some.count(o) != 0) << "camera " << c;
        }
    }
    EXPECT_GT(seenTotal, 100);  // the cameras saw something
}

}  // namespace
