#pragma once
// One piece of field wall or hedge on the battle map: a wall tile is cut
// into 3 x 3 sub-cells of 8/3 m and every sub-cell that carries wall is one
// piece of a shape (kWallShapes) turned by quarter turns and optionally
// mirrored. Pieces are built from their shape and type (no model file),
// sunk 0.25 m into the ground, joined to the pieces at their two ends and
// drawn in texture batches (WallDrawing.h).
//
// Record (inside a saved battle's map layers; one per piece in the wall
// list's order): the world object state record, a 5-byte bit group (most
// significant bit first) {destroyed 1, blocksSight 1, mirroredShape 1,
// rotation 2, wallType 6, shape 5, location 24}, then u16 subColumn, u16
// subRow and f32 damage. Neighbours, points, box and textures are rebuilt on
// reading.
//
// Wall records come from saved battles other players made: a record whose
// type or shape names no row, whose location lies outside the map's graph or
// whose damage is not a finite number is refused, and a wall list is held to
// 32,767 pieces (the wall event carries a 15-bit index) and to what the bytes
// left can hold before anything is allocated. A refused piece refuses the
// whole list.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/OrientedBox.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"
#include "gfx/Segment.h"
#include "model/WorldObject.h"

class BattleMap;
class Stream;
class WallProjectile;
class WallSpots;
struct WallTypeRow;
struct WallShapeRow;

enum class WallRecordResult {
    kRead,
    kShort,          // the stream ended inside the record
    kBadState,       // the world object state is not finite
    kBadType,        // type or shape names no row
    kBadLocation,    // the location is not one of the map's
    kBadDamage,      // damage is not a finite number
    kTooManyWalls,   // a list of more than 32,767 pieces or more than the bytes hold
};

class WallSegment final : public WorldObject {
public:
    static constexpr std::int32_t kMostWalls = 32767;
    static constexpr std::uint32_t kBitBytes = 5;
    static constexpr std::uint32_t kRecordBytesMin = WorldObject::kStateBytesMin + kBitBytes + 8;
    static constexpr float kSunk = 0.25f;

    // A new piece at the sub-cell centre `at` of the given map (heights 0
    // and location 0 without one): not damaged, blocking sight when its type
    // lets less than all of it through, its bounds (b = height + 3: offset
    // b / 2 up, radius sqrt(b^2 / 4 + 3.56)), the location of its cell, then
    // BuildModel.
    WallSegment(std::uint16_t subColumn, std::uint16_t subRow, std::int32_t wallType, std::int32_t shape,
                bool mirroredShape, std::int32_t rotation, const Vector3& at, const BattleMap* map);
    // Gives its textures back.
    ~WallSegment();

    // A piece read from its record and built on the map (see the file's
    // head for what is refused; null then, with the reason in result).
    static std::unique_ptr<WallSegment> ReadFromStream(Stream& stream, const BattleMap* map,
                                                       WallRecordResult* result = nullptr);
    void Write(Stream& stream) const;

    // The textures ("<side part> model" and "<side part> model <top part>"),
    // the points, the collision box; both wall batch caches rebuild next.
    void BuildModel(const BattleMap* map);
    // The shape's points in piece coordinates (a = half a sub-cell).
    void BuildShapePoints(float cellSize);
    // Mirror, turn by the rotation, move to the position and sink 0.25 m
    // below the ground there.
    void PlacePoints(const BattleMap* map);
    // Around the points and the same points raised by height + 0.25.
    void FitCollisionBox();
    // Each end's neighbour: the first piece of the list standing one
    // sub-cell along the end's octant (within 0.1 m), taken only when it is
    // at least as high and as thick as this one. One way.
    void LinkNeighbours(const std::vector<WallSegment*>& walls, float cellSize = 1.0f);
    // The same from the spots of the map's whole list.
    void LinkNeighbours(const WallSpots& spots, float cellSize);
    // Clears the neighbour slot that names other.
    void ForgetNeighbour(const WallSegment* other);

    // The octant an end points to after the mirror and rotation.
    std::int32_t EndOctant(std::int32_t end) const;

    const WallTypeRow& Type() const;
    const WallShapeRow& Shape() const;
    float SightTransmission() const;
    // damage / strength, held to 0 .. 1.
    float DamageFraction() const;

    // ---- damage (WallDamage.cpp) ----
    // A destroyed piece is skipped by drawing, sight, hits and blasts; it
    // keeps its place in the map's list so that wall events stay valid.
    //
    // Whether the piece catches a projectile on this path: its class (0 an
    // explosive round, else 2 at a chance of its mass in kilograms, else 1)
    // sets the type's catch chance, and the path must enter the collision
    // box (the entry into hitPoint). With stopped asked for, the face
    // normal (the run toward a random neighbour turned a quarter, else the
    // reversed velocity deviated by pi / 4) goes to deflection, and classes 1
    // and 2 are stopped when 0.3 of the thickness in millimetres exceeds
    // their penetration at that obliquity. impactSound is one of the four
    // effect codes of the type's rubble ground.
    // nearChecked: the caller has already found the path near the piece
    // (FarFromPath false), so the test is not made again.
    bool ProjectileHit(const Segment& path, Vector3* hitPoint, std::int32_t* impactSound,
                       const WallProjectile& projectile, bool* stopped, Vector3* deflection,
                       bool nearChecked = false);
    // Whether the path passes farther from the piece across the ground than
    // its box reaches (kReach: a piece lies within its 2.67 m sub-cell, with
    // at most half its thickness beyond): ProjectileHit then answers false,
    // after its draws. The box around the path (PathReach, worked out once
    // for a path asked of many pieces) settles most pieces.
    static constexpr float kReach = 4.0f;
    struct PathReach {
        float x0, x1, y0, y1;
        explicit PathReach(const Segment& path) {
            const float xe = path.start.x + path.delta.x;
            const float ye = path.start.y + path.delta.y;
            x0 = (path.start.x < xe ? path.start.x : xe) - kReach;
            x1 = (path.start.x < xe ? xe : path.start.x) + kReach;
            y0 = (path.start.y < ye ? path.start.y : ye) - kReach;
            y1 = (path.start.y < ye ? ye : path.start.y) + kReach;
        }
    };
    bool FarFromPath(const Segment& path, const PathReach& reach) const {
        if (position.x < reach.x0 || position.x > reach.x1 || position.y < reach.y0 || position.y > reach.y1) {
            return true;
        }
        return FarFromPathLine(path);
    }
    bool FarFromPath(const Segment& path) const { return FarFromPath(path, PathReach(path)); }
    bool FarFromPathLine(const Segment& path) const;
    // The draws ProjectileHit makes before it fails on a path far from the
    // piece: none for a destroyed piece, two (one uniform value) for an
    // explosive round (IsExplosiveRound), four for any other.
    std::uint32_t MissDraws(bool explosiveRound) const {
        if (destroyed) return 0;
        return explosiveRound ? 2u : 4u;
    }
    // The projectile class of an explosive round: filler in an explosive
    // blast group.
    static bool IsExplosiveRound(const WallProjectile& projectile);
    // A blast of a charge (kilograms) at a point. With crush the piece comes
    // down when the point lies within 0.5 m of its box. Otherwise the
    // overpressure there (at least 3.1 m counted) x 10 x a random factor
    // (x 1.33 within 0.1 m) adds to the damage unless it is below 0.001 of
    // the strength; the piece comes down once the damage reaches it.
    void ApplyBlast(const Vector3& point, float chargeWeight, bool crush);
    // Brings the piece down once: it stops blocking sight, its neighbours
    // draw their end caps, rubble ground is laid under it (through the
    // battle), the sight cache and the wall batches learn of it, its events
    // are recorded, and a wall (not a hedge) raises two dust clouds.
    void Destroy();
    // The state a wall event carries (a replay, a seek, the network peer):
    // the destroyed flag, sight blocking in step with it, and the sight
    // cache and batches told; no rubble, dust or links.
    void ApplyWallState(bool isDestroyed);
    // The sight cache's wall answers are stale from now and every wall batch
    // rebuilds.
    static void NoteWallsChanged();

    // ---- world object operations ----
    bool IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) override;
    bool HitsSegment(const Segment& segment) override;
    std::int32_t Kind() override { return -1; }
    // Draws this piece alone through the wall drawing's own single-piece
    // cache.
    void Draw(float opacity) override;
    // True for the wall key (4) only; out is never written.
    bool Query(std::int32_t key, std::int32_t* out) override;

    // ---- drawing (WallDrawing.cpp) ----
    // Queues the piece's quads when it is standing and near enough.
    void QueueForDraw();
    // Side faces, and near the eye the open end caps and the top.
    void QueueGeometry(bool far);
    void QueueSideFace(std::int32_t i, std::int32_t j, float height);

    // ---- fields, in order ----
    std::int32_t wallType = 1;
    std::int32_t shape = 1;
    float damage = 0.0f;
    std::int32_t location = 0;
    bool destroyed = false;
    bool blocksSight = false;
    bool mirroredShape = false;
    std::int32_t rotation = 0;  // quarter turns counter-clockwise
    OrientedBox collisionBox{};
    WallSegment* neighbours[2] = {nullptr, nullptr};
    TextureRef partTextures[2];  // side, top
    Vector3 points[9]{};
    std::uint16_t subColumn = 0;
    std::uint16_t subRow = 0;

    // Counts every setting of a wall's bounds (each wall made or read sets
    // them): an index of the walls built at one count is stale at another.
    static std::uint64_t BoundsChanges() { return boundsChanges_; }
    // Counts every note that walls changed (NoteWallsChanged: a piece fell
    // or stood again through Destroy or ApplyWallState): an index of the
    // standing pieces made at one count is stale at another. Setting
    // `destroyed` by hand is not counted.
    static std::uint64_t StateChanges() { return stateChanges_; }

private:
    WallSegment() = default;
    void SetBounds();
    static inline std::uint64_t boundsChanges_ = 0;
    static inline std::uint64_t stateChanges_ = 0;
    // Links each end to the piece firstNear (x, y) answers for its spot.
    template <class FirstNear>
    void LinkNeighboursBy(float cellSize, const FirstNear& firstNear);
};

// The wall list of a saved battle's map layers: a u32 count, then each
// piece's record. Reading fills `read` only when every piece was read; any
// refused piece refuses the list.
WallRecordResult ReadWalls(Stream& stream, const BattleMap* map, std::vector<std::unique_ptr<WallSegment>>& read);
void WriteWalls(Stream& stream, const std::vector<WallSegment*>& walls);
