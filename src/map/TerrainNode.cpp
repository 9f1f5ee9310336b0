/*
 * Builds the block tree in the quad node's constructor, then passes bounds, culling and drawing
 * down through it. UpdateBounds works from the blocks upward and has to run before Cull, which
 * tests each child's sphere and box before going into it. Cull leaves its answer in the nodes'
 * flags, and Draw follows those flags, queueing far patches on the shared Terrain. Blocks enter
 * themselves in the terrain's allBlocks table while being constructed, so that table needs its
 * size first.
 */
#include "map/TerrainNode.h"

#include <algorithm>

#include "gfx/Camera.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"

namespace {

// The block (col, row): a patch inside the map, a flat border block outside.
TerrainNode* MakeBlock(Terrain& terrain, std::int32_t col, std::int32_t row) {
    if (col < 0 || row < 0 || col >= terrain.blocksX || row >= terrain.blocksY) {
        return new BorderPatch(terrain, col, row);
    }
    return new TerrainPatch(terrain, col, row);
}

// A node over the range unless it is a single block.
TerrainNode* MakeChild(Terrain& terrain, std::int32_t col, std::int32_t countX, std::int32_t row,
                       std::int32_t countY) {
    // The recursion ends here. A 2 x 1 range still becomes a node, with two of its four children
    // set.
    if (countX == 1 && countY == 1) return MakeBlock(terrain, col, row);
    return new TerrainQuadNode(terrain, col, countX, row, countY);
}

}  // namespace

TerrainQuadNode::TerrainQuadNode(Terrain& terrain, std::int32_t col, std::int32_t countX, std::int32_t row,
                                 std::int32_t countY) {
    this->col = col;
    this->row = row;
    x0 = col * Terrain::kCellsPerBlock;
    y0 = row * Terrain::kCellsPerBlock;
    // A count of 5 gives c = 2 and a = 3; a count of 1 gives c = 0 and a = 1, so children 2 and 3
    // stay null.
    const std::int32_t c = countX / 2;
    const std::int32_t a = countX - c;  // the first half takes the larger part
    const std::int32_t d = countY / 2;
    const std::int32_t b = countY - d;
    if (a > 0 && b > 0) children[0] = MakeChild(terrain, col, a, row, b);
    if (a > 0 && d > 0) children[1] = MakeChild(terrain, col, a, row + b, d);
    if (c > 0 && b > 0) children[2] = MakeChild(terrain, col + a, c, row, b);
    if (c > 0 && d > 0) children[3] = MakeChild(terrain, col + a, c, row + b, d);
    // The children are complete by now, so the flag climbs from the patches to the root as the
    // constructors return.
    for (const TerrainNode* child : children) {
        if (child == nullptr) continue;
        if (child->IsTerrainPatch() ||
            (child->IsQuadNode() && static_cast<const TerrainQuadNode*>(child)->containsMap != 0)) {
            containsMap = 1;
        }
    }
}

TerrainQuadNode::~TerrainQuadNode() {
    // The node owns its children, so deleting the root deletes the whole tree.
    for (TerrainNode*& child : children) {
        delete child;
        child = nullptr;
    }
}

void TerrainQuadNode::UpdateBounds() {
    const Sphere* spheres[4];
    int count = 0;
    for (TerrainNode* child : children) {
        if (child == nullptr) continue;
        child->UpdateBounds();
        // Packed without gaps, because the enclosing call reads the first count entries.
        spheres[count++] = &child->sphere;
    }
    if (count == 0) return;
    sphere.EncloseSpherePointers(spheres, count, false);
    // Child 0 holds the larger half of both sides, so it exists whenever any child does.
    const TerrainNode& first = *children[0];
    box.xmin = first.box.xmin;
    box.ymin = first.box.ymin;
    box.xmax = (children[2] != nullptr ? children[2] : children[0])->box.xmax;
    box.ymax = (children[1] != nullptr ? children[1] : children[0])->box.ymax;
    box.zmin = first.box.zmin;
    box.zmax = first.box.zmax;
    for (const TerrainNode* child : children) {
        if (child == nullptr) continue;
        box.zmin = std::min(box.zmin, child->box.zmin);
        box.zmax = std::max(box.zmax, child->box.zmax);
    }
}

bool BoxBehindAPlane(const AxisBox& box, const Camera& camera) {
    for (std::int32_t i = 0; i < camera.planeCount; ++i) {
        const Plane& plane = camera.planes[i];
        // If even this corner is behind the plane, the whole box is. For a normal of (1, 0, -1) it
        // is (xmax, ymax, zmin).
        const Vector3 farthest{plane.normal.x >= 0.0f ? box.xmax : box.xmin,
                               plane.normal.y >= 0.0f ? box.ymax : box.ymin,
                               plane.normal.z >= 0.0f ? box.zmax : box.zmin};
        if (plane.SignedDistance(farthest) < 0.0f) return true;
    }
    // Not proof that the box is in view: one outside near a frustum corner may be behind no single
    // plane.
    return false;
}

namespace {

// Whether a child's bounds leave it out of the view.
bool OutOfView(const TerrainNode& child, const Camera& camera) {
    if (!camera.frustumSphere.IntersectsSphere(child.sphere)) return true;
    bool partial = false;
    for (std::int32_t i = 0; i < camera.planeCount; ++i) {
        const float s = camera.planes[i].SignedDistance(child.sphere.centre);
        const float r = child.sphere.radius;
        // With radius 10, a distance of -12 is wholly behind, 4 straddles the plane and 15 is
        // wholly in front.
        if (s < -r) return true;
        if (s <= r) partial = true;
    }
    // A sphere in front of every plane needs no box test.
    if (!partial) return false;
    return !camera.frustumSphere.IntersectsAxisBox(child.box) || BoxBehindAPlane(child.box, camera);
}

}  // namespace

void TerrainQuadNode::Cull(const TerrainView& view) {
    visible = 1;
    for (TerrainNode* child : children) {
        if (child == nullptr) continue;
        if (OutOfView(*child, view.camera)) {
            // Flags further down keep their old values, which does no harm to Draw because it
            // stops at this child.
            child->visible = 0;
            continue;
        }
        child->Cull(view);
    }
}

void TerrainQuadNode::Draw() {
    for (TerrainNode* child : children) {
        if (child == nullptr || child->visible == 0) continue;
        if (child->IsTerrainPatch() && (child->singleQuad != 0 || child->overview != 0)) {
            auto* patch = static_cast<TerrainPatch*>(child);
            // singleQuad is tested first because a single-quad patch has overview set too.
            auto& list = patch->singleQuad != 0 ? patch->terrain->singleQuadList : patch->terrain->overviewList;
            list.push_back(patch);
            continue;
        }
        child->Draw();
    }
}

// The parent has already tested the bounds, so there is nothing left to decide.
void BorderPatch::Cull(const TerrainView& /*view*/) { visible = 1; }

void BorderPatch::Draw() { terrain->borderList.push_back(this); }

TerrainBlock::TerrainBlock(Terrain& owner, std::int32_t blockCol, std::int32_t blockRow) : terrain(&owner) {
    col = blockCol;
    row = blockRow;
    x0 = col * Terrain::kCellsPerBlock;
    y0 = row * Terrain::kCellsPerBlock;
    const std::int32_t border = owner.borderBlocks;
    const std::int32_t across = owner.blocksX + 2 * border;
    // Shifted by the border so that the ring starts at 0: with 4 blocks across and a border of 1,
    // across is 6 and block (0, 0) gets index 7.
    const std::int64_t index = static_cast<std::int64_t>(col + border) + static_cast<std::int64_t>(row + border) * across;
    // The column needs its own check, since one past the end would otherwise land in the next row.
    if (col + border >= 0 && col + border < across && index >= 0 &&
        index < static_cast<std::int64_t>(owner.allBlocks.size())) {
        owner.allBlocks[static_cast<std::size_t>(index)] = this;
    }
}

void TerrainBlock::UpdateBounds() {
    const Terrain& t = *terrain;
    const float z = t.grid.outside;
    const float x = static_cast<float>(x0) * t.cell;
    const float y = static_cast<float>(y0) * t.cell;
    const Vector3 corners[4] = {
        {x, y, z},
        {x + t.blockSize, y, z},
        {x + t.blockSize, y + t.blockSize, z},
        // A hair higher, so that the box has height.
        {x, y + t.blockSize, z + 0.00001f},
    };
    sphere.EnclosePoints(corners, 4, false);
    box.EnclosePoints(corners, 4);
}
