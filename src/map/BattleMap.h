#pragma once
// The battle's map: a Terrain of 1 m cells, extended by a grid of map cells
// (terrain type, obstacle distance, cover class) with an edge word per cell,
// the location graph over its 8 m tiles, the zones painted in the scenario,
// the record of craters dug during the battle, a 4 m coarse grid for the
// ground cover, and the slots of its route searches, walls, trees, labels
// and object tree.
//
// A map of blocksX x blocksY terrain blocks measures 16 blocksX x 16 blocksY
// metres; its cell grid has the terrain's sample dimensions (16 blocks + 1);
// tile (bx, by) covers cells 8 bx .. 8 bx + 7 and 8 by .. 8 by + 7, so the
// last row and column of cells belong to no tile.
//
// While a battle runs gBattleMap points to it. Every cell access goes through
// CellAt's bound test or the clamping of LocationGrid::At.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "gfx/TextureRef.h"
#include "map/CoarseGrid.h"
#include "map/GridSearchParams.h"
#include "map/GroundCover.h"
#include "map/GroundTextures.h"
#include "map/LocationGrid.h"
#include "map/MapCell.h"
#include "map/MapEventSink.h"
#include "map/MapTile.h"
#include "map/MapUpdate.h"
#include "map/StandingPosition.h"
#include "map/Terrain.h"

class Stream;
struct QualityLevel;
class GridPathfinder;
class LocationPathfinder;
class BuildingRouteState;
class PricedLinks;
class WallSegment;
class Tree;
class MapLabel;
class MapObjectQuadTree;
struct MapTile;
class Building;
class ResourceManager;
class FlavorObject;
class Camera;
class WorldObject;
struct FlavorPlacement;
struct MapStructure;
struct SightRequest;
class WorldObject;
class LocationTree;
class OrientedBox;
struct MapData;

// Tile coordinates or cell coordinates as a key.
using MapCellKey = std::pair<std::int32_t, std::int32_t>;

// Ground texture row -> terrain layer.
using GroundLayerMap = std::map<std::int32_t, std::int32_t>;

// The mission's weather as the map's ground needs it: a cloud cover of 1, or
// a sky variant other than 0 (haze), leaves the ground without cloud shadow.
struct MapWeather {
    float cloudCover = 0.0f;
    std::int32_t skyVariant = 0;
};

// A zone painted in the scenario: codes 3s + 1 .. 3s + 3 are side s's (3s + 1
// its set-up zone); other codes are kept without meaning.
struct MapZone {
    std::int32_t code = 0;
    std::set<MapCellKey> tiles;  // (x, y) of 8 m tiles
};

// One ground-cover kind's texture, loaded on first use.
struct GroundCoverTextureSlot {
    TextureRef texture;
    std::int32_t alphaMode = 0;
    std::uint8_t blendAsTested = 1;  // alpha mode 2 is drawn as 1 (every slot: the cover is cut out)
    std::uint8_t loaded = 0;
};

// How a scenario's map is built: layerOption goes to the two ground-texture
// layer steps (their base row); a map that starts a battle prepares the
// set-up zones, swapping sides 0's and 1's when asked; the weather decides
// the cloud shadow; a preview links no building exits.
struct MapBuildOptions {
    std::int32_t layerOption = 0;
    bool startingBattle = false;
    bool swapSetupZones = false;
    bool preview = false;
    MapWeather weather;
};

// Why saved map layers were refused (BattleMap::ReadFromStream).
enum class MapLayersResult {
    kRead,
    kBadTerrain,       // the terrain section was refused
    kShort,            // the bytes ran out inside a layer
    kBadCell,          // a terrain type or cover class that is no row
    kBadTiles,         // tile counts that disagree with the terrain
    kBadCount,         // a count passes what the bytes left can hold
    kBadLocations,     // a location record was refused
    kBadWall,          // a wall record was refused
    kBadTree,          // a tree's species or record was refused
    kBadCrater,        // a crater outside the map, or its depth not finite
    kBadZone,          // a zone's cell outside the map, or a key given twice
    kBadLabel,         // a label record was refused
    kNoObjectMaker,    // trees or labels without their maker installed
};

// The cell grid's header.
struct MapCellGrid {
    class BattleMap* map = nullptr;
    std::int32_t width = 0;   // cells per row
    std::int32_t height = 0;  // cells per column
};

class BattleMap : public Terrain, public MapUpdateTarget {
public:
    // A map of blocksX x blocksY blocks of 1 m cells (at least one each way)
    // over the given heights (flat at 0 when null or of another size): every
    // cell new (terrain type 20, class 0, edge word 0), the tile heights 0,
    // no locations yet, every coarse square not computed.
    BattleMap(std::int32_t blocksX, std::int32_t blocksY, const HeightGrid* heights);
    // The map of a scenario (BattleMapBuild.cpp), built in this order: the
    // terrain; the tile list made 4 blocksX blocksY long; attached with its
    // edge codes cleared; tile coordinates, the cells' ground from the
    // tiles, the ground textures and layers, the structure pieces, the tile
    // features, the height offsets, the buildings (made by the battle) with
    // their levelled footprints, the tile locations, the trees and the road
    // marks; the walls, linked; zones, labels, props and the placed
    // craters; the location points and links (FinishLocations) with the
    // building storeys; the edge codes; the whole map rebuilt; the object
    // tree; the whole-map ground picture, the obstacle distances and the
    // location points again; and, starting a battle, the set-up zones.
    // The load progress view steps 11 times.
    BattleMap(std::int32_t blocksX, std::int32_t blocksY, float cellSize, std::vector<MapTile>& tiles,
              const std::vector<MapStructure>& structures, std::uint32_t reservedCount,
              std::vector<FlavorPlacement>& flavors, std::int32_t borderBlocks, const MapBuildOptions& options,
              const HeightGrid* heights);
    // The map of a stored scenario's map section (1 m cells, no border).
    static std::unique_ptr<BattleMap> FromMapData(MapData& data, const MapBuildOptions& options);
    ~BattleMap() override;

    // ---- attach, saved layers (BattleMapBuild.cpp, BattleMapLayers.cpp) ----
    // Makes this the battle's map and gBattleMap, the sight cache made
    // again; the ground-cover sets prepared (once a run); the cells new
    // (the edge words kept with keepEdgeCodes) with the grid search, the
    // location grid with the location search, and the coarse grid.
    void AttachToBattle(bool keepEdgeCodes);
    // The two halves of attaching: the battle's map, gBattleMap and the
    // ground-cover sets; and the arrays and search objects.
    void BecomeBattleMap();
    void MakeAttachedArrays(bool keepEdgeCodes);
    // The map of a saved battle: the terrain section of the given format
    // version, then the map layers (Write). Refused whole, with out left
    // empty and the battle's map unchanged, when any layer is damaged (see
    // MapLayersResult); the map is attached only once everything was read.
    // Storey locations hold their building's index until
    // ResolveStoreyBuildings.
    // mostSamples caps the terrain's samples (Terrain::ReadFromStream).
    static MapLayersResult ReadFromStream(Stream& stream, std::int32_t version, std::unique_ptr<BattleMap>& out,
                                          std::uint64_t mostSamples = kMostSamples);
    // The terrain section and the map layers: terrain types, class bytes,
    // edge words, tiles per row and column, locations, walls, trees,
    // craters, zones and labels.
    void Write(Stream& stream) const override;
    // After the battle's buildings were read: every storey location finds
    // its building; false when one names a building the battle lacks.
    bool ResolveStoreyBuildings();
    // The location points chosen, partners linked, every tile location
    // linked with its neighbours east, north-east, north and north-west,
    // then the storeys of the buildings made and linked.
    void FinishLocations(const std::vector<Building*>& buildings, bool preview);
    // Links location (a tile location) with the tile locations of its
    // neighbours in directions 0 to 3 (east, north-east, north, north-west).
    void LinkTileNeighbours(std::uint32_t location);
    // Side s's set-up zone 3s + 1 made when missing, zones 3s + 2 and 3s + 3
    // merged into it and removed, for side 0 then 1; with swapped, zones 1
    // and 4 exchange their cells.
    void PrepareSetupZones(bool swapped);

    // ---- cells ----
    // The cell at (x, y); null outside 0 .. width - 1, 0 .. height - 1.
    MapCell* CellAt(std::int32_t x, std::int32_t y);
    const MapCell* CellAt(std::int32_t x, std::int32_t y) const;
    // The edge feature code of direction d (0 to 7) of cell (x, y); 0 off
    // the map.
    std::int32_t EdgeCode(std::int32_t x, std::int32_t y, std::int32_t d) const;
    void SetEdgeCode(std::int32_t x, std::int32_t y, std::int32_t d, std::int32_t code);
    // The edge word of cell (x, y); 0 off the map.
    std::uint32_t EdgeWord(std::int32_t x, std::int32_t y) const;

    // Remakes every cell new (terrain type 20, class 0) and, for a new map,
    // zeroes the edge words (a map read from a saved battle fills them
    // itself); makes the grid route search of 1,000 nodes.
    void AllocateCells(bool newMap);

    // The location grid for the terrain's tiles (2 per block each way) with
    // its tile heights at 0 and no locations, the location route search
    // of 10,000 nodes and the interior route search of 1,000.
    void AllocateLocations();

    // ---- location graph: tile locations ----
    // The tile locations from the map's tiles (tile (x, y) at x + y x tiles
    // per row; tiles beyond the list count as new tiles), with room for 4,000
    // more locations: each location's point and type from its tile and the
    // tile's feature piece, the alternate location where the piece has one
    // (its cells flagged), rubble where a recorded piece is destroyed and 40 %
    // of the location's cells are rubble; then the tile heights.
    void BuildTileLocations(const std::vector<MapTile>& tiles);
    // Appends the alternate location of tile location `tile` with its point;
    // the two become each other's partner. Answers the new index.
    std::uint32_t AddAlternateLocation(std::uint32_t tile, std::int32_t pointX, std::int32_t pointY);
    // Each tile's reference height: the 49th lowest of its 64 cell samples.
    void ComputeTileHeights();
    // Appends one storey location per level (the roof level included) of
    // each building in the list (the battle's buildings by index; null
    // entries are passed over) and records each building's first one.
    // Outside the map preview each building then links its stairs and its
    // exits (gBattleMap must be this map), and every two buildings whose
    // bounds spheres meet are linked where they share a wall.
    void BuildStoreyLocations(const std::vector<Building*>& buildings, bool preview);

    // ---- location graph: links and their costs ----
    // Locations are named by index: the location array may grow (and move)
    // while the graph is built.
    //
    // Every movement class finds the cell too dear to enter (9999 or more).
    static bool CellBlocksAllClasses(const MapCell& cell);
    // The grid route costs from a's point to b's point for the three
    // movement classes (kImpassableCost where there is no route); answers 0
    // when no class has a route, 1 when one or two have, 2 when all three
    // have. An end cell that blocks every class (or is off the map) gives 0.
    // While the build prices its links ahead (pricedLinks), the prices come
    // from there.
    std::int32_t LinkCosts(std::uint32_t a, std::uint32_t b, std::int32_t costs[3]);
    // The same searches through the given grid search, changing nothing of
    // the map: several threads may price links of one map at once.
    std::int32_t PriceLink(GridPathfinder& search, std::uint32_t a, std::uint32_t b, std::int32_t costs[3]) const;
    // Links a and b with their grid route costs when some class has a route;
    // otherwise nothing changes.
    void LinkLocations(std::uint32_t a, std::uint32_t b);
    // c is b's alternate. When b and c are linked to each other, a is linked
    // only to the better of the two; otherwise to both.
    void LinkToBetterOf(std::uint32_t a, std::uint32_t b, std::int32_t c);
    void LinkWithAlternate(std::uint32_t a, std::uint32_t b);
    // a with b or its alternate, then a's alternate the same way.
    void LinkBothWithAlternates(std::uint32_t a, std::uint32_t b);
    // Two neighbouring locations by the form that fits whether each has an
    // alternate.
    void LinkLocationPair(std::uint32_t a, std::uint32_t b);
    void LinkLocationWithPartner(std::uint32_t location);
    // A link passable on foot only, at `cost` grid points.
    void SetFootLink(std::uint32_t a, std::uint32_t b, std::int32_t cost);

    // ---- location graph: changes after the map was built ----
    // The update record of a location as the scheduler queues it: its index,
    // whether it is a storey, its partner and the further locations.
    MapUpdate MakeMapUpdate(std::uint32_t location, std::vector<std::uint32_t> furtherLocations) const;
    // A tile location and its alternate linked again after both were
    // unlinked: the one of lower index links with its partner.
    void RelinkWithPartner(std::uint32_t location);
    // Applies a queued update: the location and its alternate lose every
    // link; a storey's building links its exits and stairs again; a tile
    // location links with its alternate again; then the location links with
    // each further location (by whether each has an alternate). An index
    // that names no location is passed over.
    void ApplyMapUpdate(const MapUpdate& update) override;
    // ---- cell terrain build (BattleMapCells.cpp) ----
    // The steps that turn the stored tiles into the cells' terrain types and
    // shape the heights, in the order the map's constructor runs them.
    // Tiles are in row-major order, tilesPerRow to a row; a list shorter
    // than the map's tiles leaves the missing tiles' cells alone.
    // Each tile's column and row, and no structure pieces.
    void AssignTileCoordinates(std::vector<MapTile>& tiles) const;
    // Every tile cell takes its tile's terrain type, then the blending and
    // the cliff marking of whole tiles.
    void FillCellsFromTiles(const std::vector<MapTile>& tiles, std::int32_t blocksAcross, std::int32_t blocksDown);
    // Four passes of random swaps between neighbouring blendable cells, from
    // the program's generator (two draws per blendable cell).
    void BlendGroundTypes();
    // A tile without a feature whose centre lies 3.728 m above or below an
    // orthogonal neighbour's (else 5.27219 m for a diagonal one) has its
    // cliff cells marked.
    void MarkCliffTiles(const std::vector<MapTile>& tiles, std::int32_t tilesX, std::int32_t tilesY);
    // Cells of the rectangle that drop at least 0.577 m a metre (near) or
    // 0.839 (else) to both sides of an orthogonal axis, or 1.41421 times that
    // along a diagonal one, become cliffs: type 45 over a flagged ground
    // cover, else 44.
    void MarkCliffCells(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, bool near);
    // The footprint pieces of every placement on the tiles they name (at
    // most four a tile; pieces off the map are dropped).
    void RecordStructurePieces(std::vector<MapTile>& tiles, const std::vector<MapStructure>& structures) const;
    // Building pieces (17, or 15 where destroyed) and the feature patterns
    // into the cells; the last column and row copy their neighbours, the
    // tile corners are filled and the layers' blend planes prepared.
    // With the ground layers: first every tile cell's layer gets full
    // weight, then each feature cell with a blend weight blends the
    // feature's ground texture in by that weight.
    void ApplyTileFeatures(const std::vector<MapTile>& tiles, const GroundLayerMap& layers = {});
    // Smooths the corners where four tiles meet (corner-fill and
    // corner-protect flags).
    void FillTileCorners();
    // Every cell off the outer border raises its height sample by its
    // terrain type's height offset.
    void ApplyTerrainHeightOffsets();
    // The ground under the buildings (made from the placements, in their
    // order): each building's footprint cells and the 3 x 3 ring around
    // them are lowered to its lowest footprint sample (cells of another
    // building's footprint are left alone), which becomes its base height;
    // the footprint cells of a building that is not rubble get type 18.
    void SetBuildingFootprints(const std::vector<Building*>& buildings);

    // ---- ground textures (BattleMapGround.cpp) ----
    // The ground texture row of cell (x, y): its terrain type's, or with
    // groundVariants above 0 one of that row's variants, drawn once per 2 m
    // square (two draws of the program's generator) and kept, so the
    // layers, blend maps and the whole-map texture agree.
    std::int32_t CellGroundTexture(std::int32_t x, std::int32_t y);
    // The base row, then the rows of every tile's cells and the ground
    // texture of every tile's feature piece (those that have one).
    void CollectGroundTextures(const std::vector<MapTile>& tiles, std::set<std::int32_t>& rows,
                               std::int32_t baseRow);
    // The terrain's layers: layer 0 the base row, then the other rows in
    // ascending order, each its texture and repeat; the cloud shadow unless
    // the weather rules it out. layers records row -> layer.
    void SetupTextureLayers(const std::set<std::int32_t>& rows, GroundLayerMap& layers, std::int32_t baseRow,
                            const MapWeather& weather);
    // Road pieces without a ground texture of their own (and no walls) as
    // 8 x 8 m ground marks along the tile's quarter turn, the texture
    // mirrored across the road on a mirrored tile.
    void AddFeatureOverlays(const std::vector<MapTile>& tiles);
    // The whole-map picture's texels, bottom row first: for texel (i, j)
    // the "mini " picture of the ground texture of cell (i stepX, j stepY)
    // (row 0 off the grid) at (i mod its width, j mod its height). The
    // pictures are loaded once each and released afterwards.
    std::vector<std::uint32_t> GroundTexels(const GroundTextureSize& size);
    // The size of the whole-map picture on this display.
    GroundTextureSize WholeMapSize() const;
    // The graphics quality's ground variants and whole-map texture limit.
    void SetGraphicsQuality(const QualityLevel& quality);
    // After cells of the inclusive rectangle changed their terrain type in a
    // battle: each takes the full weight of its new ground texture (the
    // variant drawn for its square at the build, else the base row; nothing
    // is drawn from the generator), a texture the map had no layer for gets
    // one, and the blocks around them get their layer lists and blend
    // textures again. The smoothing of the build is not done again, and the
    // whole-map picture stays as it was built.
    void RepaintGround(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    // The layer that draws ground texture row g (its name and tiling), or -1.
    std::int32_t GroundLayerOf(std::int32_t g) const;
    // Ground variants the graphics quality allows (its row's count; 0 for
    // none).
    std::int32_t groundVariants = 0;
    // The largest side of the whole-map ground picture the quality allows.
    std::int32_t groundTextureLimit = 1024;

    // ---- ground cover (BattleMapGroundCover.cpp) ----
    // The square's cover: skipped whole while its 4 m square's farthest
    // cover distance (worked out on first use) is below its distance from
    // the eye times the battle's view-distance factor f (at most 400 m).
    // Each spot of the terrain's cover table whose cell's cover set draws
    // for it gets its set's kind, drawn within the kind's distance / f (a
    // quarter of it for thinned kinds unless the spot is kept; at most
    // 400 m) and faded out over the last 15 %: a quad of the kind's width
    // and the spot's height facing the battle's camera (or turned away for
    // half the spots), its top swaying in the battle's wind, in the kind's
    // texture slot.
    void DrawGroundCover(const GroundCoverSquare& square, GroundCoverCollection& collection) override;
    // The farthest draw distance of the cover kinds of the cells x .. x + n,
    // y .. y + n (n the square's side in metres, bounds included; cells off
    // the map are left out): 0 when none has a cover set.
    float CoverDistanceOfSquare(const GroundCoverSquare& square, std::int32_t x, std::int32_t y) const;
    // The slot of a kind, its texture loaded on first use (an alpha mode of
    // 2 drawn as 1 where the slot says so).
    const GroundCoverTextureSlot& GroundCoverTexture(std::int32_t kind);

    // ---- walls (BattleMapWalls.cpp) ----
    // A wall piece for every wall sub-cell of each tile whose feature piece
    // carries a wall type: the piece's 3 x 3 sub-cells read with their rows
    // flipped through the tile's mirror and quarter turns, each piece at its
    // sub-cell's centre on the ground, turned by the entry's and the tile's
    // quarter turns. The map owns the pieces.
    void BuildWallsFromTiles(const std::vector<MapTile>& tiles);
    // Every piece looks for its neighbours in the whole list.
    void LinkWalls();
    // Deletes every piece, last first.
    void DeleteWalls();
    // The piece at a position of the list, or null outside it.
    WallSegment* WallByIndex(std::int32_t index) const;
    // The position of a piece in the list, or -1 when it is not there.
    std::int32_t WallIndex(const WallSegment* wall) const;

    // ---- trees (defined with the trees, src/scene) ----
    // For each tile with a tree group, its trees, each on a cell allowed
    // for trees whose neighbours allow them too (the tile's centre for a
    // centre group when allowed, else a random one), the cell taking the
    // group's terrain type; then the lone trees within 20 m of two others
    // are marked crowded.
    void PlaceTrees(const std::vector<MapTile>& tiles);
    // Which way each tree is hidden by its neighbours (the tree drawing's
    // direction values), the object tree over all trees (20 m minimum
    // nodes, 5 m margin), then the trees into their buckets (BucketTrees).
    void BuildTreeIndex();
    // How the map deletes its trees; the tree code installs it when it
    // makes the first tree.
    using TreeDeleter = void (*)(Tree*);
    static void SetTreeDeleter(TreeDeleter deleter);
    // Hands the trees to the tree code's bucketing (the standing trees
    // into their locations, the object tree's leaves ordered for drawing;
    // scene/TreeBuckets.h), after the trees were made, read or changed.
    // Nothing until the tree code installed it.
    void BucketTrees();
    using TreeBucketer = void (*)(BattleMap& map, const std::vector<Tree*>& trees);
    static void SetTreeBucketer(TreeBucketer bucketer);

    // ---- labels (defined with the labels, src/combat) ----
    // A label for every tile with a text, at the tile's centre 4 m above
    // the ground.
    void PlaceMapLabels(const std::vector<MapTile>& tiles);
    // How the map deletes its labels; the label code installs it.
    using LabelDeleter = void (*)(MapLabel*);
    static void SetLabelDeleter(LabelDeleter deleter);
    // How the map deletes its props; the prop code installs it.
    using FlavorDeleter = void (*)(FlavorObject*);
    static void SetFlavorDeleter(FlavorDeleter deleter);

    // ---- placed craters (defined with the explosions, src/combat) ----
    // Each tile's crater set blown with crater-only explosions, its count
    // and craters drawn from the generator seeded with (row + 7) x (column +
    // 13), so they lie in the same places in every run; the generator is
    // seeded afresh after each tile. gBattleMap must be this map.
    void PlaceCraters(const std::vector<MapTile>& tiles);

    // ---- zones ----
    // Every tile with a zone code z other than 0 adds its column and row to
    // zone z (made with code z the first time).
    void BuildZones(const std::vector<MapTile>& tiles);

    // ---- edge codes and obstacle distances (BattleMapEdges.cpp) ----
    // A cell that some vehicle class cannot enter (a source of obstacle
    // distance).
    bool IsObstacleSource(std::int32_t x, std::int32_t y) const;
    // Obstacle distances from every source cell, last row and column first.
    void ComputeObstacleDistances();
    // Lowers the obstacle distance of the cells within 7 of (x, y) to their
    // rounded distance (at least 1) when blocking, else to that + 3; values
    // of 8 and more are not written.
    void MarkObstacleDistance(std::int32_t x, std::int32_t y, bool blocking);
    // The same for the cells of rows rowBegin to rowEnd - 1 alone.
    void MarkObstacleDistanceRows(std::int32_t x, std::int32_t y, bool blocking, std::int32_t rowBegin,
                                  std::int32_t rowEnd);
    // The obstacle distances of the rectangle (inclusive) grown by 7 cells,
    // worked out again from the terrain's sources alone.
    void RecomputeObstacleDistances(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1);
    // Spread codes of the terrain types, then the crests and steps of the
    // ground.
    void BuildEdgeCodes();
    // Writes code c of strength s into the octants of the cells around (x,
    // y) within its spread radius (only the outward octant for a directional
    // code) where it is at least as strong as what is there; of equal ones,
    // only nearer than any equal replacement this spread made.
    void SpreadEdgeCode(std::int32_t x, std::int32_t y, std::int32_t code, float strength);
    // Replaces the code of the octant when the cell takes edge codes and the
    // new code's first concealment value beats the old code's strength.
    void SetEdgeCodeIfStronger(std::int32_t x, std::int32_t y, std::int32_t octant, std::int32_t code);
    // The code at (x, y) and 12 at the next two cells along (dx, dy).
    void MarkEdgeRun(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t code,
                     std::int32_t octant);
    // A flavor object's mark on the cells it covers (inside the grid): their
    // cover class, an obstacle distance counted from 1 under a blocking cover
    // class (else from 3) and its edge code spread around them.
    void MarkFlavorCells(const std::vector<MapCellKey>& cells, std::int32_t coverClass, std::int32_t edgeCode);
    // The props of the map data: PlaceFlavorObject for each at its own
    // place; the props made join the list (their owner).
    void PlaceFlavorObjects(std::vector<FlavorPlacement>& placements,
                            std::vector<std::unique_ptr<FlavorObject>>& made);
    // A prop of the placement at (x, y) (the placement's own coordinate
    // where one is negative), recorded in the placement, its cells marked
    // (MarkFlavorCells); null, with nothing made, for a point off the map.
    // The caller owns the prop. Defined with the props (combat).
    FlavorObject* PlaceFlavorObject(FlavorPlacement& placement, std::int32_t x, std::int32_t y);
    // The strength of an edge code: the larger of its first and fourth
    // concealment values (0 for a code outside the table).
    static float EdgeCodeStrength(std::int32_t code);

    // ---- queries (BattleMapQueries.cpp) ----
    // Holds x and y 4 m inside the map's edges.
    void ClampToInterior(float& x, float& y) const;
    // The location of a point: x and y held 0.001 m inside the map; the
    // storey at the point's height of the building that holds it (the
    // battle's buildings), else the location of its cell. Null while the
    // tile locations are not made.
    MapLocation* LocationAt(const Vector3& point);
    // The zone of a code, or null.
    const MapZone* FindZone(std::int32_t code) const;
    // Exchanges the tiles of two zones (the set-up zones' swap between the
    // sides); each zone keeps its key and code, so FindZone and SideZoneAt
    // still agree. A missing zone is made with its code.
    void SwapZoneTiles(std::int32_t a, std::int32_t b);
    // The code of the first zone (in code order) of side s (codes 3s + 1 ..
    // 3s + 3) that holds the location's tile; 0 none.
    std::int32_t SideZoneAt(const MapLocation& location, std::int32_t side) const;
    // How much the ground hides a unit of unitClass (0 to 2) at (x, y) seen
    // from octant o: the larger of its terrain type's concealment class's
    // value and the value of the edge code toward o (ground wins ties).
    // Off the map both classes are 0. The outs may be null.
    float TerrainFactorAt(float x, float y, std::int32_t octant, std::int32_t unitClass, bool* groundWon,
                          std::int32_t* groundClass, std::int32_t* edgeCode) const;
    // The same for something arriving with velocity `direction`: the
    // octant of its x and y truncated to whole numbers (so a unit vector
    // gives (0, 0), which is south), and a descent at angle a scales the
    // factor by cos(max(2a, -pi / 2)): 45 degrees or steeper cancels it.
    float DirectionalTerrainFactor(const Vector3& direction, const Vector3& point, std::int32_t unitClass,
                                   bool* groundWon, std::int32_t* groundClass, std::int32_t* edgeCode) const;
    // The cover a position gives a man of the posture (0 to 2, the unit
    // class) against something arriving with velocity `direction`: the
    // directional factor above. coverType receives what gave it, the
    // ground class when the ground won, else the edge code: a row of
    // kConcealmentClasses, whose spread radius is the cover's extent in
    // whole metres and whose effect code marks an impact on it.
    // insideBuilding tells whether a battle's building holds the position.
    // The outs may be null.
    float CoverFrom(const Vector3& direction, const Vector3& position, std::int32_t posture, bool* insideBuilding,
                    std::int32_t* coverType) const;
    // The cover type of cell (x, y): the class its terrain spreads as edge
    // codes (its second concealment class) when it spreads one, else its
    // ground class; -1 off the map. The cell a wall or hedge stands on
    // carries the type of the edge codes it spread.
    std::int32_t CellCoverType(std::int32_t x, std::int32_t y) const;
    // Cell (x, y) takes terrain type t: its block's patch is marked near so
    // the ground-cover pass visits it again, and its 4 m square's ground
    // cover is worked out afresh. Heights and location types stay as they
    // are (the ground changes that need them do that). A cell off the map
    // or a type that is no row of the terrain table changes nothing.
    void SetGroundType(std::int32_t x, std::int32_t y, std::int32_t t);

    // ---- route searches (BattleMapRoutes.cpp) ----
    // Each answers 2 found, 1 out of time (continue later), 0 no route; the
    // budget is the search's in/out milliseconds (RouteSearch.h).
    //
    // The grid search's parameters for a mover of movementClass between two
    // cell keys: the window grown by (search margin + 1) x 8 + 4 cells and
    // cut to the map, noise 11 on foot, the goal heading in 32nds (-1
    // none), heuristic weight 10, and the class's neighbourhood, lowered
    // under 10 frames a second on foot (to 1) and under 20 (to 2) once the
    // battle's frame-rate adaptation runs.
    GridSearchParams GridRouteParams(std::int32_t startKey, std::int32_t goalKey, float goalHeading,
                                     std::int32_t movementClass, std::int32_t clearance) const;
    // The start node's heading word: the mover's heading in 32nds, its turn
    // sense known (neighbourhoods 2 and 3) or free; without a heading (-1)
    // heading 0, free, run 255.
    static std::uint16_t GridRouteHeadingWord(float moverHeading, std::int32_t neighbourhood);
    // A grid route for one mover. The cells held by the battle's other
    // vehicles in the window and extraAvoid are avoided.
    std::int32_t StartGridRoute(std::int32_t startKey, std::int32_t goalKey, const std::int32_t* finalKey,
                                bool replaceLast, float moverHeading, float goalHeading,
                                std::vector<std::int32_t>* waypoints, float dropFraction, bool straightFilter,
                                std::int32_t* costOut, const CellKeySet* extraAvoid, const WorldObject* mover,
                                std::int32_t movementClass, std::int32_t clearance, std::int32_t* budget);
    std::int32_t ContinueGridRoute(std::vector<std::int32_t>* waypoints, std::int32_t* costOut,
                                   std::int32_t* budget);
    // The pending grid search starts again on its next continuation; false
    // when none is pending.
    bool RestartGridRoute();
    // The straight line of cells from `from` to `to` when every cell is on
    // the map, not too dear for the class (terrain or whole cell), not
    // closer to an obstacle than clearanceLimit and not of a blocking cover
    // class: waypoints holds the goal key, answer 2; else 0 (waypoints
    // emptied).
    std::int32_t StraightGridRoute(const Vector3& from, const Vector3& to, std::int32_t movementClass,
                                   std::int32_t clearanceLimit, std::vector<std::int32_t>& waypoints) const;
    // A route over the location graph; 0 at once for an index outside it.
    // The locations of the side's parked vehicles are avoided.
    std::int32_t StartLocationRoute(std::int32_t startIndex, std::int32_t goalIndex,
                                    std::vector<std::int32_t>* waypoints, bool includeStart, std::int32_t* costOut,
                                    std::int32_t movementClass, std::int32_t side, std::int32_t minefieldMode,
                                    std::int32_t* budget);
    std::int32_t ContinueLocationRoute(std::vector<std::int32_t>* waypoints, std::int32_t* costOut,
                                       std::int32_t* budget);
    bool RestartLocationRoute();
    // A route between two cells of one building storey (packed interior
    // positions; keys out as their bit patterns) for a soldier who walks
    // inside: tells the battle an interior search is the active one, takes
    // the storey of the start's building (the battle's building of that
    // index) and searches it, skipping `avoid`'s keys (may be null). The
    // route leaves out the start and keeps only the turning points of
    // straight runs; `finalKey` (may be null) replaces its last entry with
    // replaceLast, else is appended. Answers 2 found, 1 out of time (the
    // budget, in/out ms, comes back 0; continue later), 0 no route, also at
    // once when the start names no storey of a battle's building (list and
    // budget untouched). `cost` (may be null) gets the route's cost, or
    // 2147483647 without one.
    std::int32_t StartBuildingRoute(std::uint32_t startKey, std::uint32_t goalKey, const std::uint32_t* finalKey,
                                    bool replaceLast, std::vector<std::int32_t>* route, const CellKeySet* avoid,
                                    std::int32_t* budgetMs, std::int32_t* cost = nullptr);
    // Continues the pending interior search; 0 when none is pending.
    std::int32_t ContinueBuildingRoute(std::vector<std::int32_t>* route, std::int32_t* budgetMs,
                                       std::int32_t* cost = nullptr);
    // Seeds a pending interior search again from its start (it stays
    // pending); false when none is.
    bool RestartBuildingRoute();
    // The storey's interior grid of the battle's building leads straight
    // from the start cell to the goal cell of the same storey
    // (BuildingStepModel::ReachesDirectly); no search is started and none
    // pending is touched.
    bool InteriorReachesDirectly(std::uint32_t startKey, std::uint32_t goalKey, const CellKeySet* avoid) const;

    // ---- location points and standing positions (BattleMapPositions.cpp) ----
    // A location's point stays when its cell's standing value is above 13;
    // otherwise the best cell of its own within the tile (standing value
    // less 3 per cell from the old point, or from the tile centre without
    // a partner) becomes the point.
    void ChooseLocationPoint(MapLocation& location);
    // For every location that is not a building storey.
    void ChooseAllLocationPoints();
    // The places to stand in a location, best first. A storey: its
    // building's positions for the facing, scored from the anchor's cell
    // (a packed interior position of that storey; 0 none). Open ground:
    // its 64 tile cells scored by CellCoverScore. Occupied positions (cell
    // keys (x << 15) | y, or packed interior positions) score -1000 when
    // exclusive, else a third; near a reference point a score loses 3 a
    // metre and gains 0 to 9 at random (22 at the point itself).
    void PositionsInLocation(const Vector3* threat, const MapLocation& location,
                             const std::set<std::uint32_t>* occupied, std::int32_t facing, bool exclusive,
                             std::int32_t movementClass, const Vector3* reference,
                             std::vector<StandingPosition>& out, std::uint32_t anchor = 0);
    // The cover of cell (x, y) of the location facing octant f: -1000 when
    // the cell is not the location's, not standable, too dear for the
    // class or of a blocking cover class; else the edge or ground
    // concealment (weaker under a cover class, nearer a threat), the best
    // flank cover of six distances, and 0 to 4 at random.
    std::int32_t CellCoverScore(const Vector3* threat, std::int32_t x, std::int32_t y, const MapLocation& location,
                                std::int32_t facing, std::int32_t movementClass);
    // 1 less the share of open cells on the line k cells out across the
    // facing (from the next to the previous direction's offset).
    float FlankCover(std::int32_t x, std::int32_t y, std::int32_t k, std::int32_t facing) const;
    // A location some rings of links from the start toward a heading
    // (within the front window or beyond the rear one), preferably hidden
    // from the observer's point at eye level (then half hidden); one of
    // those within the deviation limit drawn at random, else the least
    // deviating; the start itself when no ring reaches anything. Links
    // impassable for the class (255) are not followed.
    std::int32_t FindLocationToward(const MapLocation& start, float heading, float deviationLimit,
                                    float frontWindow, float rearWindow, std::int32_t movementClass,
                                    std::int32_t eyeLevel, const Vector3* observer, std::int32_t rings,
                                    bool* hiddenFound);
    // ---- ground changes during a battle (BattleMapGroundChanges.cpp) ----
    // Each change marks the sight cache's ground answers stale and posts
    // its events through the installed MapEventSink; each cell's state
    // before its first change in a turn is posted once (changedCells).
    //
    // Digs a crater of diameter size centred on point: the height samples
    // closer than size / 2 (inside the map's inner ring) sink by
    // sqrt(r^2 - d^2) x (0.4 - 0.25 x the ground factor) where their cell's
    // ground can be dug, or deepen to that where an earlier crater dug less;
    // newly dug cells become cratered ground. The crater's ground mark is
    // laid when most of the touched cells could still be dug, and each
    // location that got cratered cells may become cratered ground (24 % of
    // its cells) and has its links priced again. In a replay only heights
    // and the crater record change (events, marks and location types come
    // from the log). A size or centre that is not finite, or a negative
    // size, digs nothing.
    void AddCrater(const Vector3& point, float size);
    // Puts a cell back as a recorded before-state says: its height sample,
    // its terrain type and its crater depth (none for a depth of 0 or less
    // or not a number). A cell off the map or a type that is no row of the
    // terrain table is passed over.
    void RestoreGroundCell(const MapCellBefore& before);
    // Location L takes type t when at least fraction f of its own cells of
    // its tile (the tile's cells of L's part where the tile is split) are of
    // type t.
    void UpdateLocationType(std::uint32_t location, std::int32_t t, float fraction);
    // A collapsed building's ground: its storeys leave the graph, the cells
    // inside its outline become rubble (each posting its before-state once a
    // turn and its new type), the locations there may become
    // rubble ground (40 %) and are queued to be linked again, and so are the
    // storeys of other buildings that were linked to its ground storey.
    void ClearBuildingArea(Building& building);
    // A knocked-down wall's ground: the cells under the box (grown to at
    // least three cells each way) whose ground a wall's fall crushes become
    // type t, each posting its before-state once a turn and its new type;
    // the location at the box's centre is linked again at once.
    void CrushWalls(const OrientedBox& box, std::int32_t t);
    // The first tree standing at (x, y) (within 0.1 square metres), else the
    // nearest tree, falls again from standing to progress amount.
    void FellTreeNear(float x, float y, float amount);
    // Tree `tree` of the map's list, standing at (x, y), was pushed on from
    // fall progress `before` to `after` by a blast. Each step of 0.05 it
    // passes is posted while events are recorded, and outside network play
    // the tree's first step in a turn also posts its progress before it,
    // stamped with the turn's start, so a replay from there stands it up.
    void RecordTreeFall(std::uint32_t tree, float x, float y, float before, float after);
    // A blast pushes tree `tree` of the map's list on by amount
    // (LocationTree::AdvanceFall). Passing half way makes the sight cache's
    // ground answers stale; lying down, it leaves its location's list and
    // its cell (the map's cell rule) becomes cratered ground, posted as every
    // ground change is; then RecordTreeFall. Nothing for an index outside
    // the list or without the tree view.
    void PushTreeFall(std::uint32_t tree, float amount);
    // Links location L with its neighbouring tiles again: at once, directions
    // 0 to 3 (each pair of tiles once) and 4 to 7 only toward locations of
    // changed (when given); or queued with the battle, where L loses every
    // link first, so every neighbour is listed. With joinPartner a tile
    // location is first linked with its alternate.
    void QueueLocationUpdate(std::uint32_t location, const std::set<std::uint32_t>* changed, bool queue,
                             bool joinPartner);
    // A new turn: no cell or tree has its before-state posted yet.
    void ClearTurnMarks();
    // How the map reaches a tree's fall and base point; the tree code
    // installs it with its deleter.
    using TreeView = LocationTree* (*)(Tree*);
    static void SetTreeView(TreeView view);
    // The tree's fall and base point through the installed view; null
    // without one.
    static LocationTree* ViewTree(Tree* tree);

    // ---- sight lines (BattleMapSight.cpp) ----
    // Both walk the grids between the request's two eye points, leaving out
    // the cells and tiles of the ends themselves, and answer whether sight
    // passes; fraction (from 1) is what the vegetation or the trees let
    // through. The line's height at the k-th cell of a walk of n cells is
    // z1 + (z2 - z1)(k - 1) / n.
    //
    // The ground: blocked where a cell's height sample reaches the line;
    // each 8 m tile whose vegetation the line runs through (at most its
    // height above the tile's reference height) multiplies the fraction by
    // its transmission / sqrt((b / a)^2 + 1) (a, b the walk's longer and
    // shorter extent), and 0.1 or less blocks.
    bool GroundClearsSegment(const SightRequest& request, float& fraction) const;
    // The trees of the tiles along the line (in a tile's location and its
    // alternate): a standing tree whose bounds sphere the line meets and
    // whose trunk capsule it touches multiplies the fraction by s + (1 - s)
    // 0.75 fall (s its sight factor); after a tile, 0.1 or less blocks.
    bool TreesAlongSegment(const SightRequest& request, float& fraction) const;

    // ---- virtual slots after the terrain's ----
    // The whole-map ground picture (GroundTexels, at WholeMapSize) as the
    // terrain's overview texture: clamped, mipmapped, compressed where the
    // GL offers it.
    virtual void BuildGroundTexture();
    // The wall list through its cached batches, in the shadow renderer's
    // pass, against the active camera.
    virtual void DrawWalls();
    // The trees the active camera sees that the pass draws; the tree code
    // installs how (SetTreeDrawer), nothing is drawn without it.
    virtual void DrawTrees(std::int32_t pass);
    // Every map label the active camera sees, while showLabels is set; the
    // label code installs how.
    virtual void DrawMapLabels();
    // The map's own props (flavorObjects) the active camera sees, while
    // showFlavorObjects is set; the prop code installs how.
    virtual void DrawFlavorObjects();
    using MapObjectDrawer = void (*)(BattleMap& map, std::int32_t pass);
    static void SetTreeDrawer(MapObjectDrawer drawer);
    static void SetLabelDrawer(MapObjectDrawer drawer);
    static void SetFlavorDrawer(MapObjectDrawer drawer);
    // The application's map-labels and decorations options.
    bool showLabels = true;
    bool showFlavorObjects = true;

    // f(tile index, x, y) for the 64 cells of each tile of a list of
    // tileCount (row-major), tile by tile and row by row; tiles past the
    // map's are left out.
    template <typename F>
    void ForEachTileCell(std::size_t tileCount, F&& f) const {
        for (std::int32_t ty = 0; ty < locationGrid.tilesPerColumn; ++ty) {
            for (std::int32_t tx = 0; tx < locationGrid.tilesPerRow; ++tx) {
                const std::size_t i =
                    static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * locationGrid.tilesPerRow;
                if (i >= tileCount) continue;
                for (std::int32_t r = 0; r < 8; ++r) {
                    for (std::int32_t c = 0; c < 8; ++c) f(i, tx * 8 + c, ty * 8 + r);
                }
            }
        }
    }

    // ---- start-up tables ----
    static void PrepareStaticTables();
    static bool StaticTablesPrepared();


    // ---- fields, in order ----
    std::vector<MapCell> cells;       // width x height, index x + y x width
    std::vector<std::uint32_t> edges;  // one edge word per cell
    MapCellGrid cellGrid;
    GridPathfinder* gridSearch = nullptr;          // owned; made by AllocateCells, 1,000 nodes
    LocationGrid locationGrid;
    LocationPathfinder* locationSearch = nullptr;  // owned; made by AllocateLocations, 10,000 nodes
    std::vector<WallSegment*> walls;  // owned
    std::vector<Tree*> trees;         // made by the tree code, freed through its deleter
    std::vector<MapLabel*> labels;    // made by the label code, freed through its deleter
    std::vector<FlavorObject*> flavorObjects;  // made by the prop code, freed through its deleter
    // Depth already dug (metres, positive) at a height sample.
    std::map<MapCellKey, float> craters;
    std::map<std::int32_t, MapZone> zones;
    std::unique_ptr<CoarseGrid> coarseGrid;
    // Over the map's trees, built once they are placed.
    std::unique_ptr<MapObjectQuadTree> objectTree;
    GroundCoverTextureSlot groundCoverTextures[kGroundCoverKindCount];
    // A draw per 2 m square (x div 2, y div 2), made on first use by the
    // ground-texture build.
    std::map<MapCellKey, std::int32_t> variantDraws;
    BuildingRouteState* buildingRoute = nullptr;  // owned; made by AllocateLocations, 1,000 nodes
    BuildingRouteState* spareRoute = nullptr;
    // While FinishLocations links from prices found ahead (map/PricedLinks.h).
    PricedLinks* pricedLinks = nullptr;
    // Cells (x, y) whose state before a change was recorded this turn.
    std::set<MapCellKey> changedCells;
    // Trees (indices into trees) whose state before falling was recorded
    // this turn.
    std::set<std::uint32_t> changedTrees;
    // Cells (x, y) whose ground type was set since a phase of the running
    // world was last entered; entering one empties it and has the overlay
    // painted again.
    std::set<MapCellKey> groundChanges;
};

// The map of the battle in progress; null without one.
extern BattleMap* gBattleMap;

// ---- what the map's drawing hooks decide (MapObjectDrawing.cpp) ----

// An object of the map against a camera by its bounding sphere: 0 outside
// (the camera's quick sphere test first), 2 inside every plane, 1 partly.
// Shown when inside, or partly inside and its own view test agrees.
bool MapObjectShown(WorldObject& object, Camera& camera);

// One tree as the tree drawing weighs it.
struct TreeDrawInputs {
    float distance = 0.0f;           // from the active camera's eye
    std::int32_t distanceClass = 0;  // 0 .. 2, 3 the far class
    float drawDistance = 0.0f;
    float shadowLimit = 0.0f;  // the tree's own
    bool castsShadow = true;
    bool fallen = false;
    bool hasModel = true;
};
// The pass the trees are drawn in: the shadow depth pass or another, and
// the battle's zoom.
struct TreeDrawPass {
    bool depthPass = false;
    float zoom = 1.0f;
    // Beyond 100 m the distance is stretched by the class's factor: 1, 4, 8
    // and for the far class 10 in the depth pass, else 30.
    float ClassFactor(std::int32_t distanceClass) const;
    // 80 m in the depth pass, else 200 m.
    float ShadowDistance() const { return depthPass ? 80.0f : 200.0f; }
};
// Whether the tree is drawn (its leaf's visibility aside), with the
// distance it is drawn at (the stretched distance times the zoom).
bool TreeIsDrawn(const TreeDrawInputs& tree, const TreeDrawPass& pass, float* effectiveDistance);

// Once at start-up (and when the editor rescans the data): counts the
// complete facade texture styles in the resource index, at least 1. Style n
// is complete when "facade<n>-interior", "facade<n>-exterior-" with "bottom",
// "middle", "single" and "top", "door <n>", "window <n>", "longwindow <n>"
// and one "roof<t>-facade<n>" of a roof row's texture t exist; the first
// incomplete style ends the count.
std::int32_t CountFacadeStyles();
std::int32_t CountFacadeStyles(const ResourceManager& resources);
// The count last made (-1 before the first).
std::int32_t FacadeStyleCount();

// Back to the state before start-up (tests).
void ResetBattleMapTables();
