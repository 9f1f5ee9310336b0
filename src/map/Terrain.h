#pragma once
// The heightfield ground of a battle: a regular grid of height samples over a
// rectangle of blocks of 16 x 16 cells, the south-west corner at the origin;
// sample (i, j) stands at (i x cell, j x cell). Beside the heights it keeps
// what drawing needs per sample (normals, tint, layer blend weights), the
// tree of drawable patches (TerrainNode.h) and the ground-cover table.
//
// Ground height everywhere follows one rule (HeightAt): cell indices are
// truncated toward zero (SampleIndexOf) and each cell is split along its
// diagonal from (i, j) to (i + 1, j + 1); the height is interpolated on the
// triangle that holds the point. Without a border ring, sample indices are
// first clamped into the grid; an index outside the grid reads the grid's
// outside value.
//
// Construction never fails: sizes are forced to at least one block, the cell
// to at least 0.001 m, and an initial grid of the wrong size is replaced by a
// flat one at height 0.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ui/SceneLayers.h"
#include "gfx/Camera.h"
#include "gfx/GroundHeightQuery.h"
#include "gfx/Material.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"
#include "map/GroundCoverBatch.h"
#include "map/HeightGrid.h"
#include "map/TerrainGeometry.h"
#include "map/TerrainNode.h"
#include "map/TerrainSection.h"

class Segment;
class Stream;
class TerrainNode;
class TerrainPatch;
class BorderPatch;
class Camera;
class CloudShadowTexture;
class ShadowRenderer;

// One cell of the ground-cover table: where a plant stands in its square and
// how it leans, and two choices. Only the ground-cover drawing reads it.
struct GroundCoverRecord {
    float u;  // 0 <= u < 1
    float v;  // 0 <= v < 1
    float a;  // -0.25 <= a < 0.25
    float b;  // -0.25 <= b < 0.25
    std::uint8_t half;  // 1 with probability 1/2
    std::uint8_t keep;  // 1 with probability 0.4
};

// Patches in map order (row, then column), so that the decal-level set is
// walked in the same order on every run.
struct PatchMapOrder {
    bool operator()(const TerrainPatch* a, const TerrainPatch* b) const;
};

class Terrain : public GroundHeightQuery, public SceneTerrain {
public:
    static constexpr std::int32_t kCellsPerBlock = 16;
    static constexpr float kSmallestCell = 0.001f;
    static constexpr std::int32_t kGroundCoverSide = 239;
    static constexpr std::int32_t kMostDetailMark = 4;
    // The reader's cap on samples: a 4 km square battle map of 1 m cells.
    static constexpr std::uint64_t kMostSamples = 4001ull * 4001ull;

    // ---- sizes ----
    // Width and height in metres (16 x blocks x cell).
    float width = 0.0f;
    float height = 0.0f;
    // 16 x blocks + 1 samples along x and y.
    std::int32_t samplesX = 0;
    std::int32_t samplesY = 0;
    std::int32_t blocksX = 1;
    std::int32_t blocksY = 1;
    // Width of a ring of flat blocks around the map; 0 on battle maps, where
    // lookups clamp into the grid instead.
    std::int32_t borderBlocks = 0;
    std::int32_t sampleCount = 0;
    std::int32_t patchCount = 0;  // blocksX x blocksY
    std::int32_t blockCount = 0;  // the blocks with the border ring
    // Ground texture layers.
    std::int32_t layerCount = 0;
    // Texture units the drawing may use: 4, 2 or 1 (TextureUnitsFor).
    std::int32_t textureUnits = 1;
    float cell = 1.0f;
    float invCell = 1.0f;
    float blockSize = 16.0f;

    // ---- detail ----
    // Scales the camera distance measure of the patches' detail choice.
    float lodFactor = 0.0f;
    // Set by every change that needs the patches culled again.
    std::uint8_t viewCacheInvalid = 1;
    // The view of the last culling (the first frame always culls).
    CameraViewState view;

    // ---- patches ----
    // The tree's root: a single patch for one block without border, else a
    // quad node over the blocks with the border ring.
    TerrainNode* root = nullptr;
    // Every block with the border ring, index (col + border) + (row + border)
    // x (blocksX + 2 border).
    std::vector<TerrainNode*> allBlocks;
    // The map's blocks, index col + row x blocksX.
    std::vector<TerrainPatch*> patches;
    // The ring's blocks in row-major order; empty without a border.
    std::vector<BorderPatch*> borderPatches;
    // Set while BuildPatches makes the tree: the patches made then leave
    // their level errors to it, which works them out on the map build's
    // threads once every patch is made.
    bool patchErrorsLater = false;
    // Filled by each culling: the visible patches with decals whose level
    // their neighbours must meet.
    std::set<TerrainPatch*, PatchMapOrder> decalLevelSet;
    // Filled by each draw of the tree: patches drawn as one quad with the
    // overview picture, patches drawn at their level with it, and the border
    // ring's visible blocks.
    std::vector<TerrainPatch*> singleQuadList;
    std::vector<TerrainPatch*> overviewList;
    std::vector<BorderPatch*> borderList;

    // ---- per-sample data ----
    HeightGrid grid;
    // The ground-cover table, 239 x 239 records row-major, as the terrain's
    // construction drew it from the program's generator. It is made on first
    // use from the generator's state then saved, so a terrain that never
    // draws its ground cover (a map read only to be checked) neither pays
    // for the table nor changes the generator's sequence.
    const std::vector<GroundCoverRecord>& GroundCoverTable() const;
    std::vector<std::int8_t> normals;  // x, y, z per sample
    // R, G, B per sample multiplied into the ground colour; 255 is untinted.
    std::vector<std::uint8_t> tint;
    // (layerCount - 1) planes of one byte per sample, plane k the weight of
    // layer k + 1; empty with fewer than two layers.
    std::vector<std::uint8_t> blend;
    std::vector<float> layerRepeat;  // texture repeats per block, per layer
    std::vector<TextureRef> layerTextures;
    std::unique_ptr<CloudShadowTexture> cloudShadow;  // none without a cloud image
    Material material;
    // The whole-map ground picture (0 until the battle map builds it) and its
    // extent.
    std::uint32_t overviewTexture = 0;
    std::int32_t overviewWidth = 0;
    std::int32_t overviewHeight = 0;
    float overviewSamplesPerTexelX = 0.0f;
    float overviewSamplesPerTexelY = 0.0f;
    std::vector<std::string> layerNames;
    std::string cloudImage;  // empty for none
    float cloudScale = 0.0f;
    float cloudStrength = 0.0f;

    // ---- construction ----
    // blocks of at least 1, a cell of at least 0.001 m; the initial grid is
    // copied when its size matches the samples, else the grid is zeroed. Fills
    // the ground-cover table from the program's random generator (12 draws a
    // record), builds the patches and sets the detail factor 0.4.
    Terrain(std::int32_t blocksAcross, std::int32_t blocksUp, std::int32_t border, float cellSize,
            const HeightGrid* initial);
    // Releases the tree, the arrays, the overview texture and the grid.
    virtual ~Terrain();
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // ---- the terrain section (TerrainSection.cpp) ----
    // Sizes, the grid, layer repeats, one tint byte per sample (the first
    // third of the tint: the rest reads white again), layer names, the cloud
    // shadow's image, scale and strength, per patch its layers and every
    // decal record, and the blend planes as they are held.
    virtual void Write(Stream& stream) const;
    // Replaces this terrain with the section of a file of the given version
    // (TerrainSection.h says what is refused; a refused section changes
    // nothing). mostSamples caps the samples with the border ring. The
    // patches are built from the grid read, the layer textures and cloud
    // shadow loaded, the decal records current within the last minute of game
    // time cut again, and the stored blend planes made into textures as they
    // are.
    TerrainSectionResult ReadFromStream(Stream& stream, std::int32_t version,
                                        std::uint64_t mostSamples = kMostSamples);
    // ReadFromStream in its two halves, for a reader that makes its terrain
    // only once the section was read: the section into its record (nothing
    // of any terrain touched), then a record read whole applied.
    static TerrainSectionResult ReadSection(Stream& stream, std::int32_t version, std::uint64_t mostSamples,
                                            TerrainSectionRecord& out);
    void ApplySection(TerrainSectionRecord&& section);
    // ---- ground cover (TerrainGroundCover.cpp) ----
    // The cover near the camera, right after the terrain pass: each patch
    // drawn this frame within 400 m of the eye hands its 4 x 4 squares of
    // 4 m that lie within 402.83 m and in view to DrawGroundCover and draws
    // what it gathered, alpha-tested at 0.7, without culling, lit by light 0
    // folded into the ambient at 0.5 + 0.5 max(sin a, 0) of the sky's light
    // angle a (fully without a sky). A patch that gathered nothing loses its
    // near flag until the next culling. Nothing without a current camera.
    void DrawGroundCoverPass(SceneSky* sky);
    // The share of light 0 the cover is lit by under the sky.
    static float GroundCoverLightFactor(const SceneSky* sky);
    // The battle map gathers its ground cover for the square; the bare
    // terrain has none.
    virtual void DrawGroundCover(const GroundCoverSquare& square, GroundCoverCollection& collection);
    // The cover gathered for the patch being drawn (kept for the run).
    GroundCoverCollection groundCoverQuads;

    // width, height, samplesX, samplesY, sampleCount from the block counts.
    void SetSizes();
    // Counts, texture units, a white tint, the normals, the material and the
    // patch tree with its bounds and level errors (the old tree is dropped).
    // The normals and the errors are worked out on the map build's threads
    // (map/PricedLinks.h), the same bytes as on one.
    void BuildPatches();
    // Normals of the samples in the inclusive rectangle (clamped into the
    // grid); neighbours come from the whole grid, and one beyond the grid's
    // edge is the sample itself. A large rectangle is cut into bands of rows
    // worked on the map build's threads; every normal is the same bytes.
    void ComputeNormals(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    // The normals of row i from sample x0 to x1 (inside the grid).
    void NormalsOfRow(std::int32_t i, std::int32_t x0, std::int32_t x1);
    // With a border ring: fades the outer 16 samples toward 0.2 x highest +
    // 0.8 x lowest edge height, which becomes the outside value.
    void BlendBorderHeights();

    // ---- decals and rebuilding (TerrainDecals.cpp) ----
    // A decal of width x length metres centred on point: its box points down
    // (1000 x the larger side deep), its length along direction when given
    // (roads), else turned at random (craters); created at the current game
    // time and cut into every patch its box's extent touches (the block
    // range clamped to the map).
    void AddDecal(float uMin, float vMin, float uMax, float vMax, const Vector3& point, float widthMetres,
                  float lengthMetres, std::int32_t priority, const Vector3* direction,
                  const std::string& textureName, std::int32_t textureKind);
    // After heights changed in the sample rectangle: with updateBounds the
    // tree's bounds; the normals of the rectangle grown by one sample (from
    // the whole grid, so they equal a whole-grid computation); the level
    // errors of every patch that overlaps it, and with recut its decals cut
    // again (RecutDecals); the view culled again.
    void RebuildArea(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool updateBounds,
                     bool dropEnclosed, bool recut);
    // The game clock decals are stamped and shown by; 0 without an
    // Environment.
    static std::uint32_t CurrentGameTime();

    // ---- detail controls ----
    // A factor other than the last one set (by any terrain) sets lodFactor =
    // f x f x 0.0004 and invalidates the view; an equal one changes nothing.
    void SetDetailFactor(float f);
    // White tint, no marked levels.
    void ResetDetailMarks();
    // Raises the block's marked minimum level to min(level, 4); a block
    // outside the map is ignored.
    void MarkBlockDetail(std::int32_t col, std::int32_t row, std::int32_t level);
    // Marks the block of sample (x, y), and the blocks that share the sample
    // when it lies on a block edge (2 or 4 blocks).
    void MarkDetailAt(std::int32_t x, std::int32_t y, std::int32_t level);

    // ---- culling and level of detail (TerrainCulling.cpp) ----
    // The terrain pass's culling: only when viewCacheInvalid is set or the
    // camera's eye, direction, up, fields of view, near, far or pull-back
    // differ from the view of the last culling (exact comparison), the
    // decal-level set is cleared, the tree culled, the decal levels
    // propagated and the view remembered. True when it culled.
    bool CullPatches(const Camera& camera, float shadowRangeSquared);
    // Takes the patches of the decal-level set in map order: each raises its
    // neighbours inside the map that are not single quads to at least
    // min(its level, its decal level) when that is 1 or more; a raised
    // neighbour that is visible and has decals joins the set.
    void PropagateDecalLevels();
    // The drawing walk: drawn marks and the per-frame lists cleared, the tree
    // drawn from the root, then each patch of the overview list.
    void DrawPatchTree();

    // ---- drawing (TerrainDrawing.cpp) ----
    // The frame's terrain pass under the Environment's current camera
    // (nothing without one): culling when the view or the terrain changed,
    // the patches at their levels with their layers, clouds, fog and the
    // shadow darkening, the far patches as single quads with the whole-map
    // picture, then the ground marks.
    void Draw() override;
    // The ground cover (DrawGroundCoverPass).
    void DrawOverlay(SceneSky* sky) override;
    // Vertex and texture-coordinate arrays on, the normal array while
    // lighting is on.
    void EnableDrawArrays();
    // The divisor of the fog density while a patch of n layers draws on four
    // units: (n + 1) div 2 passes, one more with a cloud shadow, and 2; 1
    // (the density unchanged) below four layers.
    static std::int32_t FogDivisor(std::int32_t layers, bool cloud);

    // The client arrays every patch draw fills: positions (x and y in
    // samples, z in metres), normals, tint and one texture coordinate pair
    // (x / 16, y / 16) that every unit reads.
    struct DrawArrays {
        PatchGeometry geometry;
        std::vector<float> positions;
        std::vector<std::int8_t> normals;
        std::vector<std::uint8_t> colours;
        std::vector<float> texCoords;
        // The patch's triangles as one list (PatchTriangleIndices).
        std::vector<std::uint16_t> indices;
        // The triangles of the patches the shadow darkens this frame, three
        // positions each.
        std::vector<float> darkPositions;
        // The frame's single quads, four corners each, drawn in one call.
        std::vector<float> quadPositions;
        std::vector<std::int8_t> quadNormals;
        std::vector<float> quadTexCoords;
    };
    DrawArrays drawArrays;
    // Whether the last Draw culled (tests and the frame benchmark).
    bool culledLastDraw = false;

    // ---- texture layers (TerrainLayers.cpp) ----
    // The layers of a new map (names and tiling sizes in metres, one each;
    // at most 255): their textures loaded, repeats per block, zeroed blend
    // planes for layers 1 and up, and the cloud shadow (none for an empty
    // image name).
    void SetLayers(const std::vector<std::string>& names, const std::vector<float>& sizes,
                   const std::string& cloudImageName, float cloudScaleMetres, float cloudStrengthPerAlpha);
    // (Re)loads every layer's texture: mipmapped, repeated, filtered by the
    // application's quality factor.
    void LoadLayerTextures();
    // One more layer after the others (a ground that appears during a
    // battle): its texture loaded and a zeroed plane. Answers its index, or
    // -1 when the terrain has no layers yet or already the most.
    std::int32_t AddLayer(const std::string& name, float sizeMetres);
    // After the blend planes were painted (loaded false: seams, smoothing
    // and the patches' layer lists first) or read from a file (loaded
    // true): every patch's blend textures.
    void PrepareLayers(bool loaded);
    void EqualiseBlockSeams();
    // Six passes of the five-sample mean with the sum fix-up (BlendPlanes.h).
    void SmoothBlendMaps();
    // The cloud shadow of cloudImage (none when empty, or when the scale is
    // not a positive number).
    void CreateCloudShadow();
    // Loads identity into the texture matrix and binds a layer's texture
    // scaled to its repeats, or for -1 the overview picture scaled to span
    // the map.
    void BindLayerTexture(std::int32_t index);
    // Enables the unit and binds the cloud shadow on it; false when there is
    // none.
    bool BindCloudShadow(std::int32_t unit);

    // A normal component as stored: trunc(c x 127) for c >= 0, trunc(c x 128)
    // below, so 1.0 gives 127 and -1.0 gives -128.
    static std::int8_t NormalByte(float c);
    // 4 with four or more units offered, 1 below two, else 2; four need
    // texture combine and the crossbar, two need combine, else one.
    static std::int32_t TextureUnitsFor(std::int32_t offered, bool hasCombine = true, bool hasCrossbar = true);
    // The factor every terrain remembers back to "none set" (tests).
    static void ResetDetailFactorMemory();

    // ---- heights ----
    // The sample at (i, j) as the height rule reads it (clamped without a
    // border, then the outside value outside the grid).
    float Sample(std::int32_t i, std::int32_t j) const;
    // The ground height at (x, y).
    float HeightAt(float x, float y) const;
    // The same for a camera that keeps above the ground.
    float GroundHeightAt(float x, float y) const override { return HeightAt(x, y); }
    float GroundSampleSpacing() const override { return cell; }
    // Sets the point's z to the ground height at its x, y.
    void PlaceOnGround(Vector3& point) const { point.z = HeightAt(point.x, point.y); }
    // 0 <= x < width and 0 <= y < height.
    bool Inside(float x, float y) const { return x >= 0.0f && x < width && y >= 0.0f && y < height; }
    // The patch of block (col, row); null outside the map.
    TerrainPatch* PatchAt(std::int32_t col, std::int32_t row) const;
    // Bytes of the blend planes: (layerCount - 1) x sampleCount with two or
    // more layers, else 0.
    std::uint64_t BlendPlaneBytes() const {
        return layerCount > 1 ? std::uint64_t(layerCount - 1) * std::uint64_t(sampleCount) : 0;
    }
    // The normal of sample (i, j) as stored; (0, 0, 0) outside the grid.
    void NormalAt(std::int32_t i, std::int32_t j, std::int8_t out[3]) const;

    // ---- segment queries (TerrainSegments.cpp) ----
    // The ground hit nearest the segment's start (0 <= t <= 1); the flat
    // border ring takes part only with includeBorder.
    bool IntersectSegment(const Segment& s, Vector3& out, bool includeBorder);
    // The first ray hit (t >= 0) over the cells of the segment's rectangle,
    // scanning columns west to east and rows south to north: with two hits
    // the western one, not necessarily the nearer. Cells beyond the grid are
    // not scanned.
    bool IntersectSegmentCells(const Segment& s, Vector3& out) const;
    // The ground's elevation angle from (x, y) over distance along heading:
    // atan2(rise, |distance|).
    float SlopeAngleAlong(float x, float y, float heading, float distance) const;
    // With useTreeBounds the tree's box, else the map's rectangle with the
    // tree's heights; zmax raised by extraHeight. Without a tree the box is
    // left as it was.
    AxisBox& BoundingBox(AxisBox& out, bool useTreeBounds, float extraHeight) const;

    // Kept between calls of IntersectSegment so that it does not allocate.
    std::vector<SegmentCandidate> segmentCandidates;

private:
    // The ground-cover table, made on first use from the generator's state
    // at construction; each record takes twelve draws.
    static constexpr std::uint64_t kGroundCoverDraws = std::uint64_t{kGroundCoverSide} * kGroundCoverSide * 12;
    mutable std::vector<GroundCoverRecord> groundCover_;
    std::uint32_t groundCoverSeed_ = 0;
    void FillGroundCoverTable() const;
    void DeleteTree();
    // The shadow darkening of the patches drawn this frame within the
    // shadow range, in the shadowed pass, as one draw after their layers
    // (each pixel is darkened once, after its own layers, as if each patch
    // were darkened right after it).
    void DrawDarkening(ShadowRenderer& shadows);
    // The terrain pass's last steps: the single-quad list with the
    // whole-map picture, all in one call, then the ground marks of the
    // patches drawn this frame.
    void DrawSingleQuads();
    void DrawGroundMarks(const Camera& camera);
};
