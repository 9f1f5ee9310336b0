/*
 * Sorts world objects into a tree by their x and y positions, then walks it to find the leaves a
 * camera can see. The constructor splits recursively and fixes each node's box and sphere from the
 * positions at that moment. Culling starts at the root, drops whole branches outside the view and
 * sorts the remaining leaves into wholly inside and partly inside. Objects sit in leaves only, and
 * a node owns its children.
 */
#include "map/MapObjectQuadTree.h"

#include "gfx/Camera.h"
#include "model/WorldObject.h"

namespace {

// Starting bounds that the first object with ordinary coordinates replaces.
constexpr float kFar = 1e24f;
constexpr std::int32_t kClassOutside = 0;
constexpr std::int32_t kClassPartial = 1;
constexpr std::int32_t kClassInside = 2;

// The box corner farthest along n, and the opposite one.
void BoxCorners(const AxisBox& b, const Vector3& n, Vector3& far, Vector3& near) {
    // For a normal of (1, -1, 0) far is (xmax, ymin, zmax) and near is (xmin, ymax, zmin).
    far = {n.x >= 0.0f ? b.xmax : b.xmin, n.y >= 0.0f ? b.ymax : b.ymin, n.z >= 0.0f ? b.zmax : b.zmin};
    near = {n.x >= 0.0f ? b.xmin : b.xmax, n.y >= 0.0f ? b.ymin : b.ymax, n.z >= 0.0f ? b.zmin : b.zmax};
}

}  // namespace

MapObjectQuadTree::MapObjectQuadTree(const std::vector<WorldObject*>& list, float minimumSize, float margin)
    : sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.0f), box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f) {
    // Leaves a node with neither children nor objects, which CullNode adds to no list.
    if (list.empty()) return;
    Vector3 lo{kFar, kFar, kFar};
    Vector3 hi{-kFar, -kFar, -kFar};
    for (const WorldObject* o : list) {
        const Vector3& p = o->position;
        if (p.x < lo.x) lo.x = p.x;
        if (p.y < lo.y) lo.y = p.y;
        if (p.z < lo.z) lo.z = p.z;
        if (p.x > hi.x) hi.x = p.x;
        if (p.y > hi.y) hi.y = p.y;
        if (p.z > hi.z) hi.z = p.z;
    }
    // Only positions were measured, so margin has to cover how far an object reaches around its
    // position; with too small a margin, culling drops objects that still show at the edge.
    box.Set(lo.x - margin, hi.x + margin, lo.y - margin, hi.y + margin, lo.z - margin, hi.z + margin);
    // An axis splits only if both halves keep the minimum size: with 32, an extent of 64 splits
    // and one of 60 does not. The margin does not count.
    const float o = 2.0f * minimumSize;
    const bool splitX = hi.x - lo.x >= o;
    const bool splitY = hi.y - lo.y >= o;
    if (splitX || splitY) {
        const float cx = (lo.x + hi.x) * 0.5f;
        const float cy = (lo.y + hi.y) * 0.5f;
        std::vector<WorldObject*> parts[4];
        for (WorldObject* obj : list) {
            const bool west = obj->position.x < cx;  // not a number: the second part
            const bool south = obj->position.y < cy;
            std::int32_t part = 0;
            if (splitX && splitY) {
                // South-west, north-west, south-east, north-east; a split along one axis uses
                // parts 0 and 1 only.
                part = west ? (south ? 0 : 1) : (south ? 2 : 3);
            } else if (splitX) {
                part = west ? 0 : 1;
            } else {
                part = south ? 0 : 1;
            }
            parts[part].push_back(obj);
        }
        // An extent without a middle (infinite ends) puts everything on one
        // side: such a node stays a leaf instead of splitting for ever.
        std::int32_t used = 0;
        for (const auto& part : parts) used += part.empty() ? 0 : 1;
        if (used > 1) {
            std::vector<Vector3> corners;
            for (const auto& part : parts) {
                if (part.empty()) continue;
                // The child measures its own objects, so its box can be tighter than the quarter
                // it came from.
                children.push_back(std::make_unique<MapObjectQuadTree>(part, minimumSize, margin));
                Vector3 c[8];
                children.back()->box.GetCorners(c);
                corners.insert(corners.end(), c, c + 8);
            }
            // Enclosing every child's box lets a verdict on this sphere hold for the whole branch.
            sphere.EnclosePoints(corners.data(), static_cast<int>(corners.size()), false);
            return;
        }
    }
    objects = list;
    sphere.EncloseAxisBox(box);
}

MapObjectQuadTree::~MapObjectQuadTree() = default;

bool MapObjectQuadTree::CollectVisible(LeafList& inside, LeafList& partial) const {
    // Cleared before the camera test, so a call without a camera does not leave the previous
    // result in the lists.
    inside.clear();
    partial.clear();
    const Camera* camera = WorldObject::ActiveCamera();
    if (camera == nullptr) return false;
    return CollectVisibleFrom(*camera, inside, partial);
}

bool MapObjectQuadTree::CollectVisibleFrom(const Camera& camera, LeafList& inside, LeafList& partial) const {
    inside.clear();
    partial.clear();
    if (IsEmpty()) return false;
    CullNode(*this, false, camera, inside, partial);
    return !inside.empty() || !partial.empty();
}

void MapObjectQuadTree::CullNode(const MapObjectQuadTree& node, bool inside, const Camera& camera,
                                 LeafList& insideList, LeafList& partialList) {
    std::int32_t cls = kClassInside;
    // Below a node wholly inside nothing needs testing, since the children's boxes lie within the
    // parent's bounds.
    if (!inside) {
        if (!camera.frustumSphere.IntersectsSphere(node.sphere)) {
            cls = kClassOutside;
        } else {
            const Vector3& c = node.sphere.centre;
            const float r = node.sphere.radius;
            for (std::int32_t i = 0; i < camera.planeCount; ++i) {
                const float e = camera.planes[i].SignedDistance(c);
                // The plane normals point into the view. With radius 10, a distance of -12 is
                // outside, 4 crosses the plane and 15 leaves the class as it was.
                if (e < -r) {
                    cls = kClassOutside;
                    break;
                }
                // The loop goes on after a crossing because a later plane may still put the sphere
                // outside.
                if (e <= r) cls = kClassPartial;
            }
        }
        // The sphere is the cheap first test; only a node it leaves undecided is judged again by
        // its box, which may turn out outside, inside or still partial.
        if (cls == kClassPartial) {
            if (!camera.frustumSphere.IntersectsAxisBox(node.box)) {
                cls = kClassOutside;
            } else {
                cls = kClassInside;
                for (std::int32_t i = 0; i < camera.planeCount; ++i) {
                    Vector3 far, near;
                    BoxCorners(node.box, camera.planes[i].normal, far, near);
                    // If even the farthest corner along the normal is behind the plane, the whole
                    // box is. If only the near corner is behind, the plane cuts the box.
                    if (camera.planes[i].SignedDistance(far) < 0.0f) {
                        cls = kClassOutside;
                        break;
                    }
                    if (camera.planes[i].SignedDistance(near) < 0.0f) cls = kClassPartial;
                }
            }
        }
    }
    if (cls == kClassOutside) return;
    if (!node.children.empty()) {
        // Children of a partial node are tested afresh, so some may still end up inside or
        // outside.
        for (const auto& child : node.children) CullNode(*child, cls == kClassInside, camera, insideList, partialList);
        return;
    }
    if (node.objects.empty()) return;
    (cls == kClassInside ? insideList : partialList).push_back(&node);
}
