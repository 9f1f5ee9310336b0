#pragma once
// A tree of nodes over the ground positions of the map's static objects (its
// trees, thousands on a large map), so that drawing finds the objects the
// active camera may see without testing each one. Leaves hold the objects
// (not owned); a node with objects has no children, one with children no
// objects, and an empty tree neither.
//
// A node splits at the middle of its objects' extent along x, y or both when
// that extent reaches twice the minimum size; each non-empty part becomes a
// child. Culling sorts leaves into those wholly inside the view volume (their
// objects need no further test) and those partly inside (the caller tests
// their objects one by one).
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/AxisBox.h"
#include "gfx/Sphere.h"

class Camera;
class WorldObject;

class MapObjectQuadTree {
public:
    // The node over the objects and its subtree; the box is the positions'
    // extent grown by the margin on every side.
    MapObjectQuadTree(const std::vector<WorldObject*>& objects, float minimumSize, float margin);
    ~MapObjectQuadTree();
    MapObjectQuadTree(const MapObjectQuadTree&) = delete;
    MapObjectQuadTree& operator=(const MapObjectQuadTree&) = delete;

    using LeafList = std::vector<const MapObjectQuadTree*>;
    // The leaves the active camera (the light camera in the shadow depth
    // pass) sees wholly and partly; both lists are cleared first. False when
    // the tree is empty or nothing is seen (or there is no camera).
    bool CollectVisible(LeafList& inside, LeafList& partial) const;
    // The same against a given camera.
    bool CollectVisibleFrom(const Camera& camera, LeafList& inside, LeafList& partial) const;
    // Classifies a node (0 outside, 1 partly, 2 wholly inside; wholly
    // inside without tests when its parent was) and collects its leaves.
    static void CullNode(const MapObjectQuadTree& node, bool inside, const Camera& camera, LeafList& insideList,
                         LeafList& partialList);

    bool IsLeaf() const { return !objects.empty(); }
    bool IsEmpty() const { return objects.empty() && children.empty(); }

    Sphere sphere;
    AxisBox box;
    std::vector<WorldObject*> objects;  // leaves only
    std::vector<std::unique_ptr<MapObjectQuadTree>> children;  // up to four
};
