/*
 * Builds, links, saves and restores single wall pieces. A new piece and one read from a stream go
 * through the same two steps: SetBounds, then BuildModel, which loads textures, lays out the
 * shape's points, moves them onto the map and fits the collision box around them. These steps use
 * the type, shape, rotation and position, so those must be set first. Neighbour links are a
 * separate pass, since they need the other pieces to exist. ReadWalls and WriteWalls wrap the
 * single record in a counted list.
 */
#include "map/WallSegment.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/Segment.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/DirectionOctants.h"
#include "map/WallDrawing.h"
#include "map/WallSpots.h"
#include "map/WallTypes.h"
#include "model/ModelHit.h"
#include "model/WorldObjectQuery.h"
#include "platform/Environment.h"
#include "platform/Stream.h"

namespace {

constexpr float kSubCells = 3.0f;
constexpr float kTileCells = 8.0f;
constexpr float kNeighbourTolerance = 0.1f;
constexpr float kBoundsRise = 3.0f;
constexpr float kBoundsWidthSquared = 3.56f;

TextureCache* Textures() { return gEnvironment != nullptr ? &gEnvironment->Textures() : nullptr; }

}  // namespace

// Out-of-range input is replaced without a report: an unknown type or shape becomes row 1, and the
// rotation keeps its low two bits, so 5 becomes 1 and -1 becomes 3.
WallSegment::WallSegment(std::uint16_t subColumn, std::uint16_t subRow, std::int32_t wallType, std::int32_t shape,
                         bool mirroredShape, std::int32_t rotation, const Vector3& at, const BattleMap* map)
    : wallType(IsWallType(wallType) ? wallType : 1),
      shape(IsWallShape(shape) ? shape : 1),
      mirroredShape(mirroredShape),
      rotation(rotation & 3),
      subColumn(subColumn),
      subRow(subRow) {
    blocksSight = Type().sightTransmission < 1.0f;
    position = at;
    SetBounds();
    if (map != nullptr) {
        const MapLocation* here = map->locationGrid.At(static_cast<std::int32_t>(std::floor(at.x + 0.5f)),
                                                       static_cast<std::int32_t>(std::floor(at.y + 0.5f)));
        location = here != nullptr ? static_cast<std::int32_t>(here->index) : 0;
    }
    BuildModel(map);
}

WallSegment::~WallSegment() {
    if (TextureCache* textures = Textures()) {
        for (TextureRef& t : partTextures) {
            if (t.texture != 0) t.Release(*textures);
        }
    }
}

// Needs wallType set. A height of 1 m gives b = 4, a centre raised by 2 and a radius of sqrt(4 +
// 3.56), about 2.75. Counting each call lets an index keyed on BoundsChanges notice the new piece.
void WallSegment::SetBounds() {
    ++boundsChanges_;
    const float b = Type().height + kBoundsRise;
    boundsOffset = Vector3(0.0f, 0.0f, b * 0.5f);
    bounds.radius = std::sqrt(0.25f * b * b + kBoundsWidthSquared);
    UpdateBounds();
}

// The row is checked on each call because wallType and shape are public fields; a bad value reads
// row 1 instead of running past the table.
const WallTypeRow& WallSegment::Type() const { return kWallTypes[IsWallType(wallType) ? wallType : 1]; }
const WallShapeRow& WallSegment::Shape() const { return kWallShapes[IsWallShape(shape) ? shape : 1]; }
float WallSegment::SightTransmission() const { return Type().sightTransmission; }

// A brick wall of strength 225 with 90 damage gives 0.4. A strength of zero counts as fully
// damaged, which avoids the division.
float WallSegment::DamageFraction() const {
    const float strength = Type().strength;
    return strength > 0.0f ? std::clamp(damage / strength, 0.0f, 1.0f) : 1.0f;
}

// ---- the model ----

void WallSegment::BuildModel(const BattleMap* map) {
    if (TextureCache* textures = Textures()) {
        const std::string side = std::string(Type().partNames[0]) + " model";
        partTextures[0].Load(*textures, side, false);
        if (Type().partNames[1][0] != '\0') {
            partTextures[1].Load(*textures, side + " " + Type().partNames[1], false);
        }
    }
    // The order is fixed: the first call overwrites the points in piece coordinates, the second
    // turns and moves that same array, and the third reads the result. PlacePoints run twice in a
    // row would shift the points twice.
    BuildShapePoints(map != nullptr ? map->cell : 1.0f);
    PlacePoints(map);
    FitCollisionBox();
    MarkWallBatchesForRebuild();
}

// Each list starts with the centre line, followed by the outline. With 1 m cells a is 4/3. d
// splits the half thickness c evenly over x and y, so a diagonal's faces lie c from its centre
// line: c = 0.25 gives d of about 0.177.
void WallSegment::BuildShapePoints(float cellSize) {
    const float a = cellSize * kTileCells / kSubCells * 0.5f;
    const float c = Type().thickness * 0.5f;
    const float d = c / std::sqrt(2.0f);
    const float k = std::sqrt(2.0f) - 1.0f;
    const float r2 = std::sqrt(2.0f);
    const auto set = [this](std::initializer_list<std::pair<float, float>> xy) {
        std::int32_t i = 0;
        for (const auto& [x, y] : xy) points[i++] = Vector3(x, y, 0.0f);
        for (; i < 9; ++i) points[i] = Vector3(0.0f, 0.0f, 0.0f);
    };
    switch (shape) {
    case 2:
        set({{a, a}, {-a, -a}, {a - d, a + d}, {-a - d, -a + d}, {-a + d, -a - d}, {a + d, a - d}});
        break;
    case 3:
        set({{0, a}, {0, 0}, {-a, 0}, {-c, a}, {-c, c}, {c, -c}, {c, a}, {-a, -c}, {-a, c}});
        break;
    case 4:
        set({{-a, a}, {0, 0}, {-a, -a}, {-a - d, a - d}, {-c * r2, 0}, {c * r2, 0}, {-a + d, a + d},
             {-a + d, -a - d}, {-a - d, -a + d}});
        break;
    // The straight face x = -c meets the diagonal face y = x + c * sqrt(2) at y = c * (sqrt(2) -
    // 1), which is c * k.
    case 5:
        set({{0, a}, {0, 0}, {-a, -a}, {-c, a}, {-c, c * k}, {c, -c * k}, {c, a}, {-a + d, -a - d}, {-a - d, -a + d}});
        break;
    default:
        set({{a, 0}, {-a, 0}, {a, c}, {-a, c}, {-a, -c}, {a, -c}});
        break;
    }
}

// Mirroring comes before turning, as in EndOctant; a different order here would make the built
// ends and the linked ends disagree. Each turn maps (x, y) to (-y, x), so (a, 0) becomes (0, a).
void WallSegment::PlacePoints(const BattleMap* map) {
    const std::int32_t n = Shape().pointCount;
    for (std::int32_t i = 0; i < n; ++i) {
        float x = points[i].x;
        float y = points[i].y;
        if (mirroredShape) x = -x;
        for (std::int32_t q = 0; q < rotation; ++q) {
            const float t = x;
            x = -y;
            y = t;
        }
        x += position.x;
        y += position.y;
        const float ground = map != nullptr ? map->HeightAt(x, y) : 0.0f;
        points[i] = Vector3(x, y, ground - kSunk);
    }
}

void WallSegment::FitCollisionBox() {
    const std::int32_t n = Shape().pointCount;
    // The points lie kSunk below the ground, so it is added back: a 1 m wall rises 1.25 m and its
    // top stands 1 m above ground.
    const float rise = Type().height + kSunk;
    Vector3 list[18];
    for (std::int32_t i = 0; i < n; ++i) {
        list[2 * i] = points[i];
        list[2 * i + 1] = points[i] + Vector3(0.0f, 0.0f, rise);
    }
    collisionBox.FitPoints(list, 2 * n);
}

// ---- neighbours ----

std::int32_t WallSegment::EndOctant(std::int32_t end) const {
    std::int32_t o = Shape().endOctant[end & 1];
    // Mirroring x sends octant o to 4 - o, and adding 8 keeps the remainder from going negative.
    // The bend's second end, octant 5, becomes 7 when mirrored, and one quarter turn makes it 9 %
    // 8 = 1.
    if (mirroredShape) o = (4 - o + 8) % 8;
    return (o + 2 * rotation) % 8;
}

void WallSegment::LinkNeighbours(const std::vector<WallSegment*>& walls, float cellSize) {
    LinkNeighboursBy(cellSize, [&walls, this](float x, float y) {
        return WallSpots::FirstNearInList(walls, x, y, kNeighbourTolerance, this);
    });
}

// The spots refer to the list they were built from and to the positions at that time, so that list
// must still exist unchanged.
void WallSegment::LinkNeighbours(const WallSpots& spots, float cellSize) {
    LinkNeighboursBy(cellSize,
                     [&spots, this](float x, float y) { return spots.FirstNear(x, y, kNeighbourTolerance, this); });
}

template <class FirstNear>
void WallSegment::LinkNeighboursBy(float cellSize, const FirstNear& firstNear) {
    const float step = cellSize * kTileCells / kSubCells;
    for (std::int32_t end = 0; end < Shape().endCount && end < 2; ++end) {
        const OctantDirection& d = kOctantDirections[EndOctant(end)];
        const float x = position.x + static_cast<float>(d.dx) * step;
        const float y = position.y + static_cast<float>(d.dy) * step;
        neighbours[end] = nullptr;
        WallSegment* other = firstNear(x, y);
        // Only the first piece found is judged; another at the same spot is not tried. Two pieces
        // can reject each other: type 1 is 1 m high and 0.6 m thick, type 2 is 2.5 m high and 0.5
        // m thick.
        if (other != nullptr && other->Type().height >= Type().height &&
            other->Type().thickness >= Type().thickness) {
            neighbours[end] = other;
        }
    }
}

// The slots are plain pointers without ownership, so a piece must be forgotten by its neighbours
// before it is deleted.
void WallSegment::ForgetNeighbour(const WallSegment* other) {
    for (WallSegment*& n : neighbours) {
        if (n == other) n = nullptr;
    }
}

// ---- world object operations ----

bool WallSegment::IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) {
    return AppendBoxEntryHit(collisionBox, segment, hits);
}

bool WallSegment::HitsSegment(const Segment& segment) { return collisionBox.IntersectsSegment(segment); }

bool WallSegment::Query(std::int32_t key, std::int32_t*) { return key == kQueryWall; }

// ---- the record ----

void WallSegment::Write(Stream& stream) const {
    // Order and widths must match ReadFromStream. The bit fields add up to 40 bits, the kBitBytes
    // loaded there.
    WriteState(stream);
    stream.WriteBits(destroyed ? 1u : 0u, 1);
    stream.WriteBits(blocksSight ? 1u : 0u, 1);
    stream.WriteBits(mirroredShape ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(rotation & 3), 2);
    stream.WriteBits(static_cast<std::uint32_t>(wallType) & 0x3Fu, 6);
    stream.WriteBits(static_cast<std::uint32_t>(shape) & 0x1Fu, 5);
    stream.WriteBits(static_cast<std::uint32_t>(location) & 0xFFFFFFu, 24);
    stream.FlushBits();
    stream.WriteU16(subColumn);
    stream.WriteU16(subRow);
    stream.WriteFloat(damage);
}

std::unique_ptr<WallSegment> WallSegment::ReadFromStream(Stream& stream, const BattleMap* map,
                                                         WallRecordResult* result) {
    const auto refuse = [result](WallRecordResult why) {
        if (result != nullptr) *result = why;
        return std::unique_ptr<WallSegment>();
    };
    std::unique_ptr<WallSegment> wall(new WallSegment());
    if (stream.Remaining() < kRecordBytesMin) return refuse(WallRecordResult::kShort);
    if (!wall->ReadState(stream)) return refuse(WallRecordResult::kBadState);
    if (!stream.LoadBits(kBitBytes)) return refuse(WallRecordResult::kShort);
    const bool destroyed = stream.ReadBits(1) != 0;
    const bool blocksSight = stream.ReadBits(1) != 0;
    const bool mirrored = stream.ReadBits(1) != 0;
    const auto rotation = static_cast<std::int32_t>(stream.ReadBits(2));
    const auto type = static_cast<std::int32_t>(stream.ReadBits(6));
    const auto shape = static_cast<std::int32_t>(stream.ReadBits(5));
    const auto location = static_cast<std::int32_t>(stream.ReadBits(24));
    std::uint16_t subColumn = 0, subRow = 0;
    float damage = 0.0f;
    if (!stream.ReadU16(subColumn) || !stream.ReadU16(subRow) || !stream.ReadFloat(damage)) {
        return refuse(WallRecordResult::kShort);
    }
    // Six and five bits can carry values up to 63 and 31, past the ends of both tables, so they
    // are checked before any field is set.
    if (!IsWallType(type) || !IsWallShape(shape)) return refuse(WallRecordResult::kBadType);
    if (map != nullptr && static_cast<std::size_t>(location) >= map->locationGrid.locations.size()) {
        return refuse(WallRecordResult::kBadLocation);
    }
    if (!std::isfinite(damage)) return refuse(WallRecordResult::kBadDamage);
    wall->destroyed = destroyed;
    wall->blocksSight = blocksSight;
    wall->mirroredShape = mirrored;
    wall->rotation = rotation;
    wall->wallType = type;
    wall->shape = shape;
    wall->location = location;
    wall->subColumn = subColumn;
    wall->subRow = subRow;
    wall->damage = damage;
    // Bounds and model depend on the fields just stored, so they come last. blocksSight stays as
    // recorded and is not derived again from the type.
    wall->SetBounds();
    wall->BuildModel(map);
    if (result != nullptr) *result = WallRecordResult::kRead;
    return wall;
}

WallRecordResult ReadWalls(Stream& stream, const BattleMap* map, std::vector<std::unique_ptr<WallSegment>>& read) {
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return WallRecordResult::kShort;
    // Dividing the bytes left, instead of multiplying the count, cannot overflow.
    if (count > static_cast<std::uint32_t>(WallSegment::kMostWalls) ||
        count > stream.Remaining() / WallSegment::kRecordBytesMin) {
        return WallRecordResult::kTooManyWalls;
    }
    std::vector<std::unique_ptr<WallSegment>> walls;
    walls.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        WallRecordResult why = WallRecordResult::kRead;
        std::unique_ptr<WallSegment> wall = WallSegment::ReadFromStream(stream, map, &why);
        // Returning here destroys the pieces already read and leaves the caller's list as it was,
        // though the stream has moved on.
        if (wall == nullptr) return why;
        walls.push_back(std::move(wall));
    }
    read = std::move(walls);
    return WallRecordResult::kRead;
}

void WriteWalls(Stream& stream, const std::vector<WallSegment*>& walls) {
    std::uint32_t count = 0;
    // Nulls are left out of the count as well as the records, so the two agree; pieces behind a
    // null move up one place when read back.
    for (const WallSegment* w : walls) count += w != nullptr ? 1u : 0u;
    stream.WriteU32(count);
    for (const WallSegment* w : walls) {
        if (w != nullptr) w->Write(stream);
    }
}
