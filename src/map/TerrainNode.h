#pragma once
// The tree over the terrain's blocks. Every block of the map is a
// TerrainPatch (TerrainPatch.h), the unit of drawing, level of detail,
// layering and decals; every block of the optional flat border ring is a
// BorderPatch. TerrainQuadNodes split the block rectangle (border included)
// into quarters, the first half of each side taking the larger part, so that
// queries over a view or a segment walk only the blocks they may touch.
//
// Block (col, row) covers samples col x 16 .. col x 16 + 16 and row x 16 ..
// row x 16 + 16; neighbouring blocks share their edge samples. Border blocks
// have negative or beyond-the-map coordinates.
//
// Culling marks the nodes under the view and chooses each visible patch's
// level; drawing walks the visible nodes and sorts the far patches into the
// terrain's single-quad and overview lists. The segment operations answer
// the ground tests on the triangles drawn at full detail.
#include <cstdint>
#include <vector>

#include "gfx/AxisBox.h"
#include "gfx/Sphere.h"

class Camera;
class Segment;
class Terrain;
class TerrainNode;
class TerrainPatch;
struct Vector3;

// A block that a segment may hit: near and far are the distance from the
// segment's start to the block's sphere centre minus and plus its radius, so
// no hit in the block lies nearer than near or (for a hit) farther than far.
// Whether the box lies wholly behind one of the camera's planes: tested by
// the corner farthest along each plane's inward normal.
bool BoxBehindAPlane(const AxisBox& box, const Camera& camera);

struct SegmentCandidate {
    float near;
    float far;
    TerrainNode* patch;
};

// What culling reads of the frame: the camera (frustum valid) and the shadow
// renderer's squared range, beyond which a patch receives no shadow.
struct TerrainView {
    const Camera& camera;
    float shadowRangeSquared;
};

class TerrainNode {
public:
    Sphere sphere;
    AxisBox box;
    std::uint8_t visible = 0;     // set by culling this frame
    std::uint8_t singleQuad = 0;  // drawn as one quad with the overview texture
    std::uint8_t overview = 0;    // drawn with the overview texture instead of its layers
    std::int32_t col = 0;
    std::int32_t row = 0;
    std::int32_t x0 = 0;  // first sample: col x 16, row x 16
    std::int32_t y0 = 0;

    TerrainNode() = default;
    TerrainNode(const TerrainNode&) = delete;
    TerrainNode& operator=(const TerrainNode&) = delete;
    virtual ~TerrainNode() = default;

    // Recomputes the sphere and box from the grid (for a quad node, from its
    // children after updating them).
    virtual void UpdateBounds() = 0;
    // Sets visible and, below a quad node, culls the children that meet the
    // view; a patch also chooses its level.
    virtual void Cull(const TerrainView& view) = 0;
    // Draws what culling left visible (see each kind).
    virtual void Draw() = 0;

    // ---- segment queries (the triangles drawn at full detail) ----
    // Appends the blocks below whose bounds the segment passes; border
    // blocks only with includeBorder.
    virtual void CollectSegmentCandidates(const Segment& s, std::vector<SegmentCandidate>& list,
                                          bool includeBorder) = 0;
    // Appends the map's patches below whose bounds the segment passes.
    virtual void CollectPatchesOnSegment(const Segment& s, std::vector<TerrainPatch*>& list) = 0;
    // Whether the segment meets the ground of some patch below (any hit).
    virtual bool HitsSegment(const Segment& /*s*/) { return false; }
    // The block's hit nearest the segment's start (blocks only).
    virtual bool IntersectSegment(const Segment& s, Vector3& out) = 0;

    // Whether the segment enters the node's sphere and meets its box.
    bool PassesSegment(const Segment& s) const;

    // What the node is, without a type test on the caller's side.
    virtual bool IsQuadNode() const { return false; }
    virtual bool IsTerrainPatch() const { return false; }
    virtual bool IsBorderPatch() const { return false; }
};

class TerrainQuadNode : public TerrainNode {
public:
    // The subtree over countX x countY blocks from (col, row). Each child
    // range that is a single block becomes that block, every larger one a
    // node; empty ranges leave their child null. Blocks outside the map
    // become BorderPatches, those inside TerrainPatches.
    TerrainQuadNode(Terrain& terrain, std::int32_t col, std::int32_t countX, std::int32_t row,
                    std::int32_t countY);
    ~TerrainQuadNode() override;

    // Children first; the sphere encloses theirs; the box spans child 0's
    // minima, child 2's x maximum and child 1's y maximum (child 0's where
    // those are absent) and every child's heights.
    void UpdateBounds() override;
    // visible = 1. A child whose sphere misses the frustum's sphere, or lies
    // wholly behind a frustum plane, is invisible; one whose sphere straddles
    // a plane is tested again by its box (wholly behind a plane: invisible);
    // the others are culled in turn.
    void Cull(const TerrainView& view) override;
    // For each visible child in order: a single-quad patch goes to the
    // terrain's single-quad list, an overview patch to its overview list,
    // anything else draws itself.
    void Draw() override;
    bool IsQuadNode() const override { return true; }

    void CollectSegmentCandidates(const Segment& s, std::vector<SegmentCandidate>& list,
                                  bool includeBorder) override;
    void CollectPatchesOnSegment(const Segment& s, std::vector<TerrainPatch*>& list) override;
    bool HitsSegment(const Segment& s) override;
    // A quad node holds no ground of its own.
    bool IntersectSegment(const Segment& /*s*/, Vector3& /*out*/) override { return false; }

    // 0 (col, row), 1 (col, row + b), 2 (col + a, row), 3 (col + a, row + b)
    // where a and b are the larger halves of countX and countY.
    TerrainNode* children[4] = {nullptr, nullptr, nullptr, nullptr};
    std::uint8_t containsMap = 0;  // some block below lies inside the map
};

// The common base of the two block kinds.
class TerrainBlock : public TerrainNode {
public:
    // Sets the block coordinates and stores the block in the terrain's
    // allBlocks table.
    TerrainBlock(Terrain& owner, std::int32_t col, std::int32_t row);

    // Flat bounds at the grid's outside value over the block's square.
    void UpdateBounds() override;

    std::int32_t level = 0;
    Terrain* terrain;
};

// A flat block of the border ring at the grid's outside height.
class BorderPatch : public TerrainBlock {
public:
    BorderPatch(Terrain& owner, std::int32_t col, std::int32_t row) : TerrainBlock(owner, col, row) {}
    bool IsBorderPatch() const override { return true; }
    // Always visible.
    void Cull(const TerrainView& view) override;
    // Joins the terrain's per-frame border list (which the terrain pass does
    // not draw: no map of the program has a border).
    void Draw() override;

    // Entering the sphere is enough (the box of a flat block is thin).
    void CollectSegmentCandidates(const Segment& s, std::vector<SegmentCandidate>& list,
                                  bool includeBorder) override;
    void CollectPatchesOnSegment(const Segment& /*s*/, std::vector<TerrainPatch*>& /*list*/) override {}
    // Where the segment meets the plane of the outside height inside the
    // block's square.
    bool IntersectSegment(const Segment& s, Vector3& out) override;

    // Display list of the flat quad; 0 until the drawing code makes it.
    std::uint32_t displayList = 0;
};
