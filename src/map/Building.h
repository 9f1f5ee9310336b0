#pragma once
// A building standing on the battle map: a rectangular (or 45-degree
// diagonal) block of storeys of equal height, four sides of walls with doors,
// windows, holes and balconies, an optional roof level, and per level a grid
// of 1 m interior cells that soldiers stand and move on. Each level is also a
// storey location of the map's location graph (firstLocation + level).
//
// The grid frame: cell (i, j) has its centre at local (i, j, 0); local to
// world is a translation by (0.5 - margin, 0.5 - margin, 0), then the
// 45-degree turn of a diagonal type, then the translation to corner 0 (and
// up to the base height). The footprint's first metre is cell (margin,
// margin); a ring of margin cells lies around it.
//
// Interior positions are packed into map positions: bit 31 set, bit 30
// clear, the building's index in bits 18 to 29, the cell column in bits 12
// to 17, the row in bits 6 to 11 and the level in bits 0 to 5. So a building
// the battle keeps has an index below kMostBuildings and grids below
// kMostGridCells a side, and no building has more than kMostStoreys storeys
// (the sight cache keeps a level in 4 bits); Layout refuses anything larger.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/OrientedBox.h"
#include "gfx/Plane.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"
#include "map/BuildingCollapse.h"
#include "map/BuildingStorey.h"
#include "model/WorldObject.h"

struct MapLocation;
struct MapStructure;
class EditorStructure;
class Stream;

// Why a building record or snapshot was refused (kRead: taken).
enum class BuildingRecordResult {
    kRead,
    kShort,         // the bytes ran out inside the record
    kNotFinite,     // a float is not a number or infinite, or a storey height outside (0, 100] m
    kOutsideWorld,  // a corner farther than 100 km from the origin
    kBadRow,        // type, roof type, construction class or damage state names no row
    kBadGrid,       // a grid size below 1 or kMostGridCells and above, or a margin that leaves no footprint
    kBadStoreys,    // storeys 0 or above kMostStoreys, or a level or storey-record count that does not fit them
    kBadIndex,      // an index outside 0 .. kMostBuildings - 1
    kBadCell,       // a stair, exit, firing or opening cell outside the grid
    kBadExit,       // an exit kind that is no kind, or a location that is no location index
    kBadCount,      // a count passes what the bytes left can hold
    kBadSide,       // a layout above 31 or a balcony above 10
    kNoBuilding,    // a snapshot names a building the battle does not have
};

// A place to stand inside a building: its cell, score (higher is better),
// the building's index, the storey and -1 (no open-ground cell).
struct StandingCandidate {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t score = 0;
    std::int32_t building = 0;
    std::int32_t storey = 0;
    std::int32_t spare = -1;
};

// The sides that face each of the eight directions (east first,
// counter-clockwise), -1 none.
extern const std::int8_t kFacingSides[8][2];

// Whether a wall layout has a door: part 0 for a layout without facade,
// else the first real door; false when there is none.
bool LayoutHasDoor(std::int32_t layout, std::int32_t& part);
// Whether a building type stands in the roof row's list of fitting types.
bool RoofFitsBuildingType(std::int32_t roof, std::int32_t type);
struct ModelHit;
class Segment;

// What a segment meets of a building (Building::ClassifySegment).
enum BuildingSurface : std::int32_t {
    kSurfaceSolid = 0,   // a wall without openings; the top or bottom of an intact building
    kSurfaceWindow = 1,  // a wall with windows or an open exit
    // 2 to 4: a balcony, by its type's surface class; 5 and 6: the roof band
    // above the top storey, by the roof type's class.
    kSurfaceOpen = 8,     // no facade (roof level, rubble hole), open balconies, a damaged top or bottom
    kSurfaceInside = 9,   // the segment lies wholly inside
    kSurfaceMissed = 10,  // the segment misses the building
};

class Camera;

class Building : public WorldObject {
public:
    static constexpr std::int32_t kMostBuildings = 4096;  // 12 index bits
    static constexpr std::int32_t kMostGridCells = 64;    // 6 bits per cell coordinate
    static constexpr std::int32_t kMostStoreys = 15;      // levels 0 to 15 with the roof
    static constexpr std::int32_t kRubbleState = 4;
    static constexpr float kCellSize = 1.0f;

    explicit Building(std::int32_t index = 0);
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    virtual ~Building();

    // ---- construction (BuildingConstruction.cpp) ----
    // The building a map structure places, with the list position as its
    // index: footprint, strength, stairs, storeys with their exits and
    // cells, flags, bounds and boxes. A variant outside 1 to 10 and a facade
    // style outside 1 to the style count are drawn from the program's
    // generator, the variant first. Null for a structure that names no
    // building type, roof type or construction class, has no storeys or more
    // than kMostStoreys, or a side whose layout or balcony names no row.
    static std::unique_ptr<Building> FromPlacement(std::int32_t index, const MapStructure& structure);
    // The levels' grids, sides and exits from the structure's side
    // specifications (BuildStoreys runs inside FromPlacement).
    void BuildStoreys(const MapStructure& structure);
    // A storey's grid, exits, firing and opening cells made again from its
    // sides' layouts and balconies (maps always give doors entry setting 1).
    void RebuildStoreyCells(std::int32_t storey);
    // 130 x (width units x depth units x storeys)^0.85 x the class multiplier.
    void ComputeStrength();

    // ---- model assembly (BuildingModels.cpp) ----
    // A side's pieces on a storey, found by name (BuildingModelNames.h): the
    // facade with its named nodes and textures, the opening details, the
    // balcony and, where damage can leave the storey on top, the broken
    // wall. Nothing for a layout without facade (true). False only when the
    // facade model is missing and force is not set; forced, the pieces are
    // made from their names anyway and stay empty. Replaces what the side
    // held.
    bool AssembleSide(std::int32_t side, std::int32_t storey, bool force);
    // Replaces both roofs (none for rubble) and textures them.
    void AssembleRoof();
    // The first roof texture that exists, the building's own style first,
    // on every node of both roofs; the roof row's special node gets its own
    // texture; finds the "roof-interior" nodes.
    void ApplyRoofTextures();
    // Rubble: the rubble ground texture; otherwise "floor" and "ceiling"
    // (clamped) and the roofs.
    void LoadSurfaceTextures();
    void LoadRubbleTexture();
    // See RoofFootprintOf.
    void RoofFootprint(std::int32_t& a, std::int32_t& b) const;
    // Every storey's side models along their sides, then the roofs.
    void PlaceModels();
    // The roofs turned by the orientation, on top of the walls.
    void PlaceRoof();
    // Deletes a side's models and clears its node pointers.
    void FreeSideModels(std::int32_t storey, std::int32_t side);

    // ---- picking and editing (BuildingEditing.cpp) ----
    // A roof level whose roof surface a soldier can stand on.
    bool RoofSurfaceIsOpen() const;
    // Hands the building to the click handler the application installs.
    void OnClick() override;
    // Keys 0 (any object) and 3 (building) answer true, without a value.
    bool Query(std::int32_t key, std::int32_t* out) override;
    using ClickHandler = void (*)(Building& building);
    static void SetClickHandler(ClickHandler handler) { clickHandler_ = handler; }
    // The editor's cycling of the look (the application chooses by the
    // modifier keys): the balcony of the nearest side (ctrl and shift); the
    // wall layout of the nearest side, or the roof for a click on it (ctrl;
    // allStoreys with alt; eye is the editing camera's, null when unknown);
    // the facade style (shift); the opening variant (alt). Each rebuilds what
    // changed and places the models again.
    void CycleBalconyAt(const Vector3& point);
    void CycleWallLayoutAt(const Vector3& point, bool allStoreys, const Vector3* eye);
    void CycleFacadeStyle();
    void CycleVariant();
    // Writes the edited look back into the structure it came from when the
    // storey counts agree: each side's layout and balcony, style, variant,
    // roof type and the quarter turns of the orientation.
    void CopyToPlacement(EditorStructure& record) const;

    // ---- records (BuildingRecord.cpp) ----
    // The building record: the world object state, the scalar fields, the
    // corners, worldToLocal and the storey records. Records come from saved
    // battles, scenarios, turn files and the network offer, so the reader
    // trusts nothing: a record that does not hold together is refused whole
    // (null, with the reason in result) and no building is made.
    static std::unique_ptr<Building> ReadFromStream(Stream& stream, BuildingRecordResult* result = nullptr);
    void Write(Stream& stream) const;
    // The snapshot record without its index: the damage state and one byte
    // per side of every storey record (bit 7 open, bits 6 to 2 the layout).
    void WriteSnapshot(Stream& stream) const;
    // Reads and applies it; a short record or a damage state above 4
    // changes nothing.
    BuildingRecordResult ReadSnapshot(Stream& stream);
    // What a snapshot record holds, read before anything is applied.
    struct Snapshot {
        std::int32_t damageState = 0;
        std::vector<std::uint8_t> sides;  // four per storey record
    };
    BuildingRecordResult ParseSnapshot(Stream& stream, Snapshot& out) const;
    // Sets the damage state (a building no longer rubble goes back to the
    // battle's standing list) and each side's open flag and layout; a side
    // whose layout changed is assembled again, and the models are placed
    // again when anything moved or changed.
    void ApplySnapshot(const Snapshot& snapshot);

    // ---- making the frame ----
    // The footprint of a building type with its south-west corner at (x, y)
    // in 4 m units: the grid size and margin, the grid frame, the corners at
    // z 0 and the side planes. False (nothing changed) for a type that names
    // no row or a grid of kMostGridCells or more a side.
    bool LayOutFootprint(std::int32_t buildingType, std::int32_t x, std::int32_t y);
    // The levels: storeyCount storeys plus the roof level when the roof type
    // has one (a single level for rubble), each with a blank grid (outside
    // 255, footprint 254, interior floor 1) and four empty sides (layout 31
    // on the roof level). False (nothing changed) for a roof type that names
    // no row, fewer than 1 or more than kMostStoreys storeys, or before the
    // footprint was laid out.
    bool MakeLevels(std::int32_t storeys, std::int32_t roof, bool rubble);
    // A new grid of the building's size: every cell outside, the footprint
    // blocked and its interior floor.
    BuildingCellGrid NewStoreyGrid() const;
    // Side plane i through corners i and i + 1, vertical, normal outward.
    void ComputeSidePlanes();
    // The position (the footprint's centre at half the height with roof
    // above the base), the bounds sphere and the three boxes.
    void RefreshBounds();
    // footprintBox, outerBox and cullBox about the centre.
    void UpdateBoxes(const Vector3& centre);
    // Raises the building onto the ground at height z.
    void SetBaseHeight(float z);
    // Counts every change of a building's place or bounds (both functions
    // above) and, through the battle, of its standing list: an index of the
    // buildings built at one count is stale at any other.
    static std::uint64_t GeometryChanges() { return geometryChanges_; }
    static void NoteGeometryChanged() { ++geometryChanges_; }

    // ---- storeys and cells ----
    float Concealment() const;
    float WallArmour(bool tenth) const;
    // The cell of a world point: local coordinates + 0.5, raised to 0 when
    // negative, truncated; no upper clamp (callers test the grid).
    void WorldToCell(const Vector3& point, std::int32_t& x, std::int32_t& y) const;
    // The packed map position of the interior cell under (x, y) on a level;
    // the cell is held inside the grid and the level to 0 .. 63.
    std::uint32_t PackedInteriorPosition(float x, float y, std::int32_t storey) const;
    void CellToWorld(std::int32_t i, std::int32_t j, float& x, float& y) const;
    // The map's 1 m cell under the cell's centre.
    void CellToMapCell(std::int32_t i, std::int32_t j, std::int32_t& x, std::int32_t& y) const;
    // The level at a height: (z - base) / storeyHeight + 0.3 truncated; a
    // level off the building answers -1, or with clamp the nearer end.
    std::int32_t StoreyAtHeight(float z, bool clamp) const;
    // The storey location at a height (clamped), or of a level clamped to
    // the levels made; null when the map holds no such location.
    MapLocation* LocationAtHeight(float z) const;
    MapLocation* StoreyLocation(std::int32_t storey) const;
    // The footprint holds (x, y) at the building's mid height; with the
    // overhang, also the strip over a balcony of the side nearest the point
    // (storeys 1 to storeyCount - 1 only).
    bool ContainsPoint(float x, float y, bool withOverhang) const;
    // The storey at the point's height (-1 off the building) and the side
    // whose edge is nearest the point (ties to the higher side); answers the
    // heading from the position to that side's midpoint in 0 .. 2 pi.
    float NearestSide(const Vector3& point, std::int32_t& storey, std::int32_t& side) const;
    float Height(bool withRoof, bool withBase) const;
    bool IsRubble() const { return damageState == kRubbleState; }
    // The storeys soldiers stand in this step, one bit per level: cleared at
    // the start of each simulation step, then marked by each soldier.
    void ClearOccupancy() { occupiedLevels = 0; }
    void MarkOccupied(std::int32_t level) {
        if (level >= 0 && level <= kMostStoreys) occupiedLevels |= 1u << level;
    }
    std::uint32_t occupiedLevels = 0;
    std::int32_t VisibleStoreyCount() const;
    // Up to where the building shields a soldier from a blast (-9999 rubble).
    float BlastCoverHeight() const;
    float Base() const { return corners[0].z; }

    // ---- segments and points (BuildingSegments.cpp) ----
    // One hit at the entry into the outer box.
    bool IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) override;
    bool HitsSegment(const Segment& segment) override;
    // The surface a segment meets first: the ray along it is tested against
    // the footprint box (from the end back when it starts inside, so the hit
    // is where it leaves). A segment of no length meets nothing.
    std::int32_t ClassifySegment(const Segment& segment, Vector3* hit, Vector3* normal) const;
    // The same for the level segment across a storey, at 0.4 of its height
    // (the end 0.1 m higher).
    std::int32_t StoreyBlocksSegment(const Vector3& from, std::int32_t storey, const Vector3& to, Vector3* hit,
                                     Vector3* normal) const;
    // A hit within 0.1 m of the nearest side's plane is moved onto it along
    // the segment's line.
    void SnapToSidePlane(Vector3& hit, const Segment& segment) const;
    // A point on a storey floor 1.5 m inside the walls: the centre without
    // toward, else the side midpoint or corner facing it (away from other
    // buildings), spread at random along the side with randomize.
    void StoreyPoint(std::int32_t storey, Vector3& out, const Vector3* toward, bool randomize) const;
    // The 3D point lies on a cell of the storey at its height (with
    // clampHeight, held between the base and the roof first).
    bool ContainsPoint3D(const Vector3& point, bool clampHeight) const;

    // ---- drawing (BuildingDrawing.cpp) ----
    // What the building draws in each pass: while picking its walls, the
    // ground floor and (when shown, or ctrl is held in the map preview) its
    // interior; in the shadow depth pass its walls and a closed shell; in
    // the shadowed pass its walls; from the transparent queue its floors and
    // facades with the opacity; in the final pass its interior, floors and
    // walls, or with an opacity below 1 it queues itself for the transparent
    // pass. Rubble draws nothing here (DrawRubbleAndPieces).
    void Draw(float opacity) override;
    // The outer box meets the camera's frustum sphere and lies wholly
    // outside none of its planes.
    bool IsInView(Camera& camera) override;
    // The walls, unless the interior is shown and the eye is outside (not in
    // the shadow depth pass), then the wall-detail layer by distance.
    void DrawExterior();
    // The roof and the walls of the standing storeys by the facade mode:
    // balconies near, sides facing the eye (or of a breached storey), far
    // quads, facade models with their door and window flags, opening
    // models near; the broken walls on top of storeys whose upper ones fell.
    void DrawFacades(float opacity);
    // Only the facades' detail nodes, at full opacity.
    void DrawWallDetails();
    // A flat quad for side `side` of storey `storey`, just inside the wall;
    // untextured without a texture.
    void DrawFarQuad(std::int32_t storey, std::int32_t side, const TextureRef* texture);
    // The floor and ceiling quads of the standing levels (BuildingFloorPlan),
    // with the lights blacked out meanwhile when asked.
    void DrawFloors(float opacity, bool blackout, bool groundOnly);
    // The cut-away storeys (InteriorViewMode), lit by the ambient only; with
    // blackout the roof's underside first.
    void DrawInterior(bool blackout);
    // The intact (state 0) or damaged (state 1) roof with culling off;
    // skipOwnMesh leaves out its roof-interior node (except in the shadow
    // depth pass), otherwise only that node is drawn.
    void DrawRoof(bool skipOwnMesh, float opacity);
    // A closed untextured shell for the shadow map.
    void DrawShadowShell();
    // Within 300 m (zoom-scaled): the falling pieces, then the broken walls
    // of the ground storey in the shadow passes, without shadows or while
    // picking, and the rubble ground in the shadowed pass, without shadows
    // or while picking.
    void DrawRubbleAndPieces();
    // Advances the active falling pieces to the game time and draws them;
    // the record goes once none was active.
    void StepCollapsePieces();
    // ---- damage and collapse (BuildingDamage.cpp) ----
    // A blast of a charge weight at a point. A collapsed building ignores it.
    // A direct blast within 1 m of the footprint breaks the nearest wall and
    // does nothing else; otherwise the overpressure at the footprint (at
    // least 3 m off) x 3.5 x a random factor adds to the damage sums (to the
    // upper ones when the blast is high or at the top), and the sums against
    // the strength set the damage state: each storey lost on the way drops
    // its level, throws up dust and shakes the camera; state 4 collapses the
    // building. A blast below 0.1 % of the strength changes nothing.
    void ApplyBlast(const Vector3& point, float charge, bool direct);
    // Adds wall damage to the side nearest the point (a positive amount;
    // also to a side already broken) and breaks it once the damage reaches
    // SideBreakThreshold; a negative amount (a breaching charge) breaks it
    // at once. A point off the building's height or a side without facade
    // breaks nothing.
    void DamageWall(float amount, const Vector3& point);
    // The side nearest the ground point (on the terrain) still has a facade.
    bool CanBreachAt(float x, float y) const;
    // strength x 0.5 / levelCount.
    float SideBreakThreshold() const;
    // The side gets the breached wall (open, models assembled and placed
    // again) and sight answers about buildings go stale.
    void BreakSide(std::int32_t side, std::int32_t storey);
    // After a break: the side's firing and opening cells go, its closed
    // exits become holes (linked to another building's storey that has a
    // way back, at 4000 on the ground storey and 1100 above); on the ground
    // storey the holes become exits onto building ground, linked outward.
    void OpenSideExits(std::int32_t storey, std::int32_t side);
    // State 4 with the rubble texture; unless quiet, every level's rubble
    // goes, the battle takes the building off the standing lists and the
    // pieces fall with dust; rubble is strewn on the ground.
    void Collapse(bool quiet, std::int32_t standingStoreys);
    // Drops the roof level (unless stepDown) or the level at levelCount
    // (with stepDown), then the next level down.
    void LoseTopLevels(bool stepDown);
    // The level at levelCount: its storey location keeps only its way down,
    // its occupants are told, and its rubble is cleared or strewn.
    void DropLevel(bool clear);
    // Rubble piles over the footprint on a storey (fewer above the ground),
    // their ids kept on the storey; ClearStoreyRubble removes them.
    void ScatterRubble(std::int32_t storey);
    void ClearStoreyRubble(std::int32_t storey);
    // The falling walls of the storeys below standingStoreys + 1 (broken
    // walls from standingStoreys on), with a dust cloud each when asked.
    void SpawnCollapsePieces(std::int32_t standingStoreys, bool dust);
    // What applying a recorded damage state does: the state, and for state 4
    // the rubble texture, the pieces without dust and the collapsed list.
    // A state above 4 or a storey count above the building's changes
    // nothing (records come from files and the peer).
    void ApplyDamageStateEvent(std::int32_t state, std::int32_t standingStoreys);
    // What applying a recorded broken side does; a storey or side the
    // building does not have changes nothing.
    void ApplySideBrokenEvent(std::int32_t storey, std::int32_t side);

    // ---- per-step flags ----
    void MarkStoreyOccupied(float z, bool showInterior);
    // The drawing camera (DrawingViewCamera) is within 300 m of it,
    // zoom-scaled; without a camera nothing counts as near.
    bool IsNear() const;
    // Shows the interior while it is near (IsNear) and not rubble.
    void ShowInteriorIfNear();
    // Clears the interior flag and every storey's occupied flag; marks the
    // storeys that have a breached side.
    void ResetStoreyFlags();


    // ---- exits, interior cells and storey links ----
    // Link costs between locations (grid cost points, on foot only).
    static constexpr std::int32_t kStairsCost = 1400;
    static constexpr std::int32_t kAdjoiningCost = 1100;
    static constexpr std::int32_t kGroundExitCost = 5000;
    // The wall cell at fraction t along a side (inward: the next cell in).
    void SideCell(std::int32_t side, bool inward, float t, std::int32_t& x, std::int32_t& y) const;
    // The exits of a side's doors and holes on a level (the ground storey,
    // or any storey of a side with a balcony); otherwise the side only
    // becomes open. With markMap the map cell under each exit becomes
    // building footprint ground.
    void PlaceSideExits(std::int32_t storey, std::int32_t side, bool groundStorey, std::int32_t entrySetting,
                        bool markMap);
    // A diagonal building's ground door walled in by closed ground moves one
    // cell outward.
    void NudgeDiagonalDoor(std::int32_t side, std::int32_t& x, std::int32_t& y) const;
    // The strip beyond a side: blocked without exits, else the side's strip
    // value; the cells of the exits and just outside them walkable.
    void MarkSideCells(BuildingCellGrid& grid, std::int32_t storey, std::int32_t side) const;
    // The side's opening cells (windows, holes, the balcony strip or the
    // roof edge) and firing cells beside them.
    void CollectOpeningCells(BuildingCellGrid& grid, std::int32_t storey, std::int32_t side, bool roofLevel);
    // Ties every exit that is not closed to the outside location or the
    // other building's storey it leads to; exits that lead nowhere go.
    void LinkSideExits(std::int32_t storey, std::int32_t side);
    // Every side of every level; nothing in the map preview.
    void LinkAllExits();
    // Each level to the one below.
    void LinkStoreys();
    // The map cells of the ground storey's exits (kinds 0 to 3).
    void ExitMapCells(std::vector<std::pair<std::int32_t, std::int32_t>>& out) const;
    // The map cells wholly under the footprint.
    void FootprintCellBounds(std::int32_t& minX, std::int32_t& maxX, std::int32_t& maxY, std::int32_t& minY) const;
    // Links the storeys of two buildings that share a wall.
    void LinkAdjoining(Building& other);
    // An exit of the kind at the point's cell leading to the other
    // building's storey, unless the side has one to it already.
    void AddExitTo(std::int32_t kind, const Vector3& point, std::int32_t storey, std::int32_t side,
                   const Building& other, std::int32_t otherStorey);
    // Opens a closed exit (kind 4 becomes a hole). The one place where an
    // exit changes kind after the building is made.
    void OpenExit(BuildingExit& exit);
    // A storey's side has an exit to the location that is not closed.
    bool HasOpenExitTo(std::int32_t storey, std::int32_t location) const;
    // The packed interior position names an existing storey and a walkable
    // cell of it.
    bool IsWalkableAt(std::uint32_t packed) const;
    // The packed interior position of cell (x, y) on a level.
    std::uint32_t PackedCell(std::int32_t x, std::int32_t y, std::int32_t storey) const;
    // Where a soldier may stand on a storey facing a direction, scored
    // (see StandingCandidate); near is a packed position or 0.
    void StandingPositions(std::int32_t storey, std::int32_t direction, std::uint32_t near,
                           std::vector<StandingCandidate>& out) const;
    // The packed positions at both ends of the passage from location a
    // (a storey of this building) to location b: up or down the stairs
    // (lane 0, 1 or 2 across the flight), or through the exit that leads to
    // b. False, with from the building's bare position, when no exit does.
    bool PassagePositions(std::uint32_t& from, std::int32_t a, std::int32_t b, std::uint32_t& to, bool& viaStairs,
                          std::int32_t lane);

    // ---- fields ----
    std::int32_t index = 0;
    std::int32_t type = 0;  // row of kBuildingTypes
    Vector3 corners[4]{};   // counter-clockwise from above; z the base
    Plane sidePlanes[4]{};
    std::int32_t constructionClass = 0;
    float storeyHeight = 2.5f;
    std::int32_t roofType = 0;
    std::int32_t facadeStyle = 1;
    std::int32_t variant = 1;
    std::int32_t facingOctant = 0;
    std::int32_t storeyCount = 0;
    std::int32_t levelCount = 0;
    std::uint8_t stairCells[4] = {0, 0, 0, 0};  // lower x, y, upper x, y
    std::int32_t gridWidth = 0;
    std::int32_t gridDepth = 0;
    std::int32_t gridMargin = 0;
    std::int32_t firstLocation = 0;
    bool stairsAlongY = false;
    bool interiorShown = false;
    std::vector<BuildingStorey> storeys;
    AffineMatrix worldToLocal{};
    AffineMatrix localToWorld{};
    OrientedBox footprintBox;
    OrientedBox outerBox;
    OrientedBox cullBox;
    float strength = 0.0f;
    float damage = 0.0f;
    float upperDamage = 0.0f;
    float topDamage = 0.0f;
    std::int32_t damageState = 0;  // 0 intact, 1 to 3 damaged, 4 rubble
    TextureRef floorTexture;
    TextureRef rubbleTexture;
    TextureRef ceilingTexture;
    // The roofs (owned) and their "roof-interior" nodes.
    std::unique_ptr<ModelNode> roofModel;
    ModelNode* roofInterior = nullptr;
    std::unique_ptr<ModelNode> damagedRoofModel;
    ModelNode* damagedRoofInterior = nullptr;
    std::int32_t structureId = 0;
    // The falling pieces of a collapse in progress, or null.
    std::unique_ptr<BuildingCollapse> collapsePieces;

private:
    // Side lengths of the footprint in metres.
    float FootprintWidth() const;
    float FootprintDepth() const;
    bool HasBalconyOnSide(std::int32_t side) const;

    // Rebuilds every side of every storey and places the models.
    void RebuildAllSides();
    // The storey a click point names: lowered by 0.6 m, then by height.
    std::int32_t ClickedStorey(const Vector3& point) const;

    static ClickHandler clickHandler_;
    static inline std::uint64_t geometryChanges_ = 0;
};

// Each point as three f32 (x, y, z).
void WriteCornerPoints(const Vector3 (&points)[4], Stream& stream);

// One snapshot record (i16 index, then the building's own part) of a
// building the battle has; kNoBuilding when it has none, since the record's
// length depends on the building and cannot be skipped.
BuildingRecordResult ReadBuildingSnapshot(Stream& stream);
// The start-of-turn list: an i16 count and the snapshot records of the
// standing buildings in list order.
void WriteBuildingSnapshots(Stream& stream, const std::vector<Building*>& standing);
// Reads the whole list before applying any of it: one damaged or unknown
// record refuses the list and changes no building. With apply false the
// list is only checked against the battle's buildings.
BuildingRecordResult ReadBuildingSnapshots(Stream& stream, bool apply = true);

// One dust cloud of a building's damage at (p.x, p.y, z): "smoke dust",
// 20 to 30 s, size and growth each scattered by up to half, rising.
void SpawnCollapseDust(const Vector3& p, float z, float size, float growth);

// One of four points around the point (a metre out, turned a little from
// each axis) lies in a building other than the given one.
bool SideTouchesOtherBuilding(const Vector3& point, const Building& building);
