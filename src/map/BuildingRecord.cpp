// The building record of saved battles, scenarios with a battle, turn files
// and the network offer, and the start-of-turn snapshot record.
//
// Building record (little-endian): the world object state; i16 index; i8
// type, variant, facade style, orientation, damage state, roof type,
// storeys, levels, grid width, grid depth, grid margin; a byte stairs along
// y (any non-zero byte is true); i8 construction class; i32 first location;
// f32 strength, damage, upper damage, top damage, storey height; 4 bytes
// stair cells (lower x, y, upper x, y); 4 x 3 f32 corners; 12 f32
// worldToLocal; u32 storey-record count and the storey records.
// Storey record: gridWidth x gridDepth cell bytes (cell (x, y) at
// y + x * gridDepth); four side records; u32 rubble count and u16 ids.
// Side record: a flag byte (bit 7 open, bit 6 wall damage follows, bits 5
// to 2 balcony); a layout byte; f32 wall damage when bit 6 is set; u32 exit
// count and 19-byte exits (i8 kind, cell x, cell y, i32 location, 12 zero
// bytes); a byte count of firing cells and their x, y bytes; the same for
// opening cells.
//
// What the reader refuses, making no building: a type, roof type,
// construction class or damage state that names no row; grid sides below 1
// or of kMostGridCells and more (a packed interior position keeps 6 bits
// per cell coordinate), a margin that leaves no footprint; no storeys or
// more than kMostStoreys, levels beyond the storeys and roof level, or more
// storey records than that or fewer than the levels; an index of
// kMostBuildings or more; a stair, exit or cell coordinate off the grid; an
// exit kind that is no kind or a location that no location index can be; a
// count that passes the bytes left; a layout above 31 (read without sign
// extension) or a balcony above 10; a float that is not finite, a storey
// height outside (0, 100] m or a corner beyond 100 km. Facade
// styles of 0 or less are kept (they only miss textures); one above the
// style count wraps into it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"

namespace {

constexpr std::uint32_t kExitRecordBytes = 19;
constexpr std::uint32_t kExitPaddingBytes = 12;
// The fewest bytes a side record takes: flag, layout, exit count, two cell counts.
constexpr std::uint32_t kSideRecordMinBytes = 8;
// Location indices are at most 24 bits in the saved location records; -1
// is an exit not tied to a location yet.
constexpr std::int32_t kMostLocations = 1 << 24;

// The bounds and boxes are made from the corners and the height: beyond
// these a record would give infinite bounds.
constexpr float kWorldReach = 1.0e5f;
constexpr float kTallestStorey = 100.0f;

constexpr std::uint8_t kOpenBit = 0x80;
constexpr std::uint8_t kWallDamageBit = 0x40;

struct Reader {
    Stream& stream;
    BuildingRecordResult failure = BuildingRecordResult::kRead;

    bool Fail(BuildingRecordResult why) {
        if (failure == BuildingRecordResult::kRead) failure = why;
        return false;
    }
    bool I8(std::int32_t& out) {
        std::int8_t v = 0;
        if (!stream.ReadI8(v)) return Fail(BuildingRecordResult::kShort);
        out = v;
        return true;
    }
    bool U8(std::uint8_t& out) { return stream.ReadU8(out) || Fail(BuildingRecordResult::kShort); }
    bool I16(std::int32_t& out) {
        std::int16_t v = 0;
        if (!stream.ReadI16(v)) return Fail(BuildingRecordResult::kShort);
        out = v;
        return true;
    }
    bool I32(std::int32_t& out) { return stream.ReadI32(out) || Fail(BuildingRecordResult::kShort); }
    bool U32(std::uint32_t& out) { return stream.ReadU32(out) || Fail(BuildingRecordResult::kShort); }
    bool Floats(float* out, int n) {
        if (stream.Remaining() < static_cast<std::uint32_t>(n) * 4u) return Fail(BuildingRecordResult::kShort);
        return ReadFiniteFloats(stream, out, n) || Fail(BuildingRecordResult::kNotFinite);
    }
    // A count of items of at least bytesEach that the bytes left can hold.
    bool Fits(std::uint64_t count, std::uint64_t bytesEach) {
        return count * bytesEach <= stream.Remaining() || Fail(BuildingRecordResult::kBadCount);
    }
};

bool ReadCells(Reader& r, std::int32_t width, std::int32_t depth, std::vector<BuildingCellRef>& out) {
    std::uint8_t count = 0;
    if (!r.U8(count) || !r.Fits(count, 2)) return false;
    out.resize(count);
    for (BuildingCellRef& cell : out) {
        if (!r.U8(cell.x) || !r.U8(cell.y)) return false;
        if (cell.x >= width || cell.y >= depth) return r.Fail(BuildingRecordResult::kBadCell);
    }
    return true;
}

bool ReadSide(Reader& r, std::int32_t width, std::int32_t depth, BuildingSide& side) {
    std::uint8_t flags = 0, layout = 0;
    if (!r.U8(flags) || !r.U8(layout)) return false;
    side.open = (flags & kOpenBit) != 0;
    side.balcony = (flags >> 2) & 0x0f;
    if (layout >= kWallLayoutCount || !IsBalconyType(side.balcony)) return r.Fail(BuildingRecordResult::kBadSide);
    side.layout = layout;
    side.sideExtra = 0.0f;
    if ((flags & kWallDamageBit) != 0 && !r.Floats(&side.sideExtra, 1)) return false;
    std::uint32_t exits = 0;
    if (!r.U32(exits) || !r.Fits(exits, kExitRecordBytes)) return false;
    side.exits.resize(exits);
    for (BuildingExit& exit : side.exits) {
        if (!r.I8(exit.kind) || !r.U8(exit.cellX) || !r.U8(exit.cellY) || !r.I32(exit.location)) return false;
        if (r.stream.Remaining() < kExitPaddingBytes) return r.Fail(BuildingRecordResult::kShort);
        r.stream.Seek(static_cast<std::int32_t>(kExitPaddingBytes), 1);
        if (exit.kind < BuildingExit::kDoor || exit.kind > BuildingExit::kBlockedExit || exit.location < -1 ||
            exit.location >= kMostLocations) {
            return r.Fail(BuildingRecordResult::kBadExit);
        }
        if (exit.cellX >= width || exit.cellY >= depth) return r.Fail(BuildingRecordResult::kBadCell);
    }
    return ReadCells(r, width, depth, side.firingCells) && ReadCells(r, width, depth, side.openingCells);
}

void WriteCells(Stream& stream, const std::vector<BuildingCellRef>& cells) {
    // The count is a byte: a side never holds more cells than its grid edge.
    const std::size_t n = std::min<std::size_t>(cells.size(), 255);
    stream.WriteU8(static_cast<std::uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        stream.WriteU8(cells[i].x);
        stream.WriteU8(cells[i].y);
    }
}

void WriteSide(Stream& stream, const BuildingSide& side) {
    const bool damaged = side.sideExtra > 0.0f;
    std::uint8_t flags = static_cast<std::uint8_t>((static_cast<std::uint32_t>(side.balcony) & 0x0fu) << 2);
    if (side.open) flags |= kOpenBit;
    if (damaged) flags |= kWallDamageBit;
    stream.WriteU8(flags);
    stream.WriteU8(static_cast<std::uint8_t>(side.layout));
    if (damaged) stream.WriteFloat(side.sideExtra);
    stream.WriteU32(static_cast<std::uint32_t>(side.exits.size()));
    for (const BuildingExit& exit : side.exits) {
        stream.WriteI8(static_cast<std::int8_t>(exit.kind));
        stream.WriteU8(exit.cellX);
        stream.WriteU8(exit.cellY);
        stream.WriteI32(exit.location);
        stream.WriteZeros(kExitPaddingBytes);
    }
    WriteCells(stream, side.firingCells);
    WriteCells(stream, side.openingCells);
}

std::uint8_t SnapshotSideByte(const BuildingSide& side) {
    std::uint8_t b = static_cast<std::uint8_t>((static_cast<std::uint32_t>(side.layout) & 0x1fu) << 2);
    if (side.open) b |= kOpenBit;
    return b;
}

}  // namespace

void WriteCornerPoints(const Vector3 (&points)[4], Stream& stream) {
    for (const Vector3& p : points) {
        stream.WriteFloat(p.x);
        stream.WriteFloat(p.y);
        stream.WriteFloat(p.z);
    }
}

void Building::Write(Stream& stream) const {
    WriteState(stream);
    stream.WriteI16(static_cast<std::int16_t>(index));
    const std::int32_t bytes[] = {type,       variant,   facadeStyle, facingOctant, damageState, roofType,
                                  storeyCount, levelCount, gridWidth,   gridDepth,    gridMargin};
    for (const std::int32_t v : bytes) stream.WriteI8(static_cast<std::int8_t>(v));
    stream.WriteU8(stairsAlongY ? 1 : 0);
    stream.WriteI8(static_cast<std::int8_t>(constructionClass));
    stream.WriteI32(firstLocation);
    stream.WriteFloat(strength);
    stream.WriteFloat(damage);
    stream.WriteFloat(upperDamage);
    stream.WriteFloat(topDamage);
    stream.WriteFloat(storeyHeight);
    for (const std::uint8_t c : stairCells) stream.WriteU8(c);
    WriteCornerPoints(corners, stream);
    worldToLocal.Write(stream);
    stream.WriteU32(static_cast<std::uint32_t>(storeys.size()));
    for (const BuildingStorey& storey : storeys) {
        const std::size_t cells = static_cast<std::size_t>(gridWidth) * static_cast<std::size_t>(gridDepth);
        if (storey.cells != nullptr && storey.cells->Values().size() == cells) {
            stream.Write(storey.cells->Values().data(), static_cast<std::uint32_t>(cells));
        } else {
            stream.WriteZeros(static_cast<std::uint32_t>(cells));
        }
        for (const BuildingSide& side : storey.sides) WriteSide(stream, side);
        stream.WriteU32(static_cast<std::uint32_t>(storey.rubbleIds.size()));
        for (const std::uint16_t id : storey.rubbleIds) stream.WriteU16(id);
    }
}

std::unique_ptr<Building> Building::ReadFromStream(Stream& stream, BuildingRecordResult* result) {
    Reader r{stream};
    auto b = std::make_unique<Building>();
    std::int32_t stairs = 0;
    float floats[5] = {};
    const auto refuse = [&](BuildingRecordResult why) -> std::unique_ptr<Building> {
        r.Fail(why);
        if (result != nullptr) *result = r.failure;
        return nullptr;
    };
    if (!b->ReadState(stream)) {
        return refuse(stream.Remaining() == 0 ? BuildingRecordResult::kShort : BuildingRecordResult::kNotFinite);
    }
    std::int32_t* const bytes[] = {&b->type,        &b->variant,    &b->facadeStyle, &b->facingOctant,
                                   &b->damageState, &b->roofType,   &b->storeyCount, &b->levelCount,
                                   &b->gridWidth,   &b->gridDepth,  &b->gridMargin};
    bool ok = r.I16(b->index);
    for (std::int32_t* field : bytes) ok = ok && r.I8(*field);
    ok = ok && r.I8(stairs) && r.I8(b->constructionClass) && r.I32(b->firstLocation) && r.Floats(floats, 5);
    for (std::uint8_t& c : b->stairCells) ok = ok && r.U8(c);
    float corners[12] = {};
    float matrix[12] = {};
    ok = ok && r.Floats(corners, 12) && r.Floats(matrix, 12);
    if (!ok) return refuse(r.failure);
    b->stairsAlongY = stairs != 0;
    b->strength = floats[0];
    b->damage = floats[1];
    b->upperDamage = floats[2];
    b->topDamage = floats[3];
    b->storeyHeight = floats[4];
    for (int i = 0; i < 4; ++i) b->corners[i] = Vector3{corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]};
    std::copy(matrix, matrix + 12, b->worldToLocal.m);

    if (!IsBuildingType(b->type) || !IsRoofType(b->roofType) || !IsConstructionClass(b->constructionClass) ||
        b->damageState < 0 || b->damageState > kRubbleState) {
        return refuse(BuildingRecordResult::kBadRow);
    }
    if (b->gridWidth < 1 || b->gridDepth < 1 || b->gridWidth >= kMostGridCells || b->gridDepth >= kMostGridCells ||
        b->gridMargin < 0 || 2 * b->gridMargin >= std::min(b->gridWidth, b->gridDepth)) {
        return refuse(BuildingRecordResult::kBadGrid);
    }
    if (b->index < 0 || b->index >= kMostBuildings) return refuse(BuildingRecordResult::kBadIndex);
    if (!(b->storeyHeight > 0.0f && b->storeyHeight <= kTallestStorey)) return refuse(BuildingRecordResult::kNotFinite);
    for (const float c : corners) {
        if (std::fabs(c) > kWorldReach) return refuse(BuildingRecordResult::kOutsideWorld);
    }
    const std::int32_t mostLevels = b->storeyCount + 1;
    if (b->storeyCount < 1 || b->storeyCount > kMostStoreys || b->levelCount < 0 || b->levelCount > mostLevels) {
        return refuse(BuildingRecordResult::kBadStoreys);
    }
    if (b->stairCells[0] >= b->gridWidth || b->stairCells[2] >= b->gridWidth || b->stairCells[1] >= b->gridDepth ||
        b->stairCells[3] >= b->gridDepth) {
        return refuse(BuildingRecordResult::kBadCell);
    }

    std::uint32_t records = 0;
    if (!r.U32(records)) return refuse(r.failure);
    if (records > static_cast<std::uint32_t>(mostLevels) || records < static_cast<std::uint32_t>(b->levelCount)) {
        return refuse(BuildingRecordResult::kBadStoreys);
    }
    const std::uint32_t cells = static_cast<std::uint32_t>(b->gridWidth * b->gridDepth);
    if (!r.Fits(records, cells + 4u * kSideRecordMinBytes + 4u)) return refuse(r.failure);
    b->storeys.resize(records);
    for (BuildingStorey& storey : b->storeys) {
        std::vector<std::uint8_t> values(cells);
        if (!stream.ReadExact(values.data(), cells)) return refuse(BuildingRecordResult::kShort);
        storey.cells = std::make_unique<BuildingCellGrid>(b->gridWidth, b->gridDepth, std::move(values));
        for (BuildingSide& side : storey.sides) {
            if (!ReadSide(r, b->gridWidth, b->gridDepth, side)) return refuse(r.failure);
        }
        std::uint32_t rubble = 0;
        if (!r.U32(rubble) || !r.Fits(rubble, 2)) return refuse(r.failure);
        storey.rubbleIds.resize(rubble);
        for (std::uint16_t& id : storey.rubbleIds) {
            if (!stream.ReadU16(id)) return refuse(BuildingRecordResult::kShort);
        }
    }

    const std::int32_t styles = FacadeStyleCount();
    if (styles >= 1 && b->facadeStyle > styles) b->facadeStyle = b->facadeStyle % styles + 1;
    b->localToWorld.SetRigidInverse(b->worldToLocal);
    b->RefreshBounds();
    b->ResetStoreyFlags();
    b->LoadSurfaceTextures();
    for (std::int32_t s = 0; s < b->storeyCount && s < static_cast<std::int32_t>(b->storeys.size()); ++s) {
        for (std::int32_t d = 0; d < 4; ++d) {
            b->storeys[static_cast<std::size_t>(s)].sides[d].sideIndex = static_cast<std::uint8_t>(d);
            b->AssembleSide(d, s, true);
        }
    }
    b->PlaceModels();
    b->ComputeSidePlanes();
    if (result != nullptr) *result = BuildingRecordResult::kRead;
    return b;
}

// ---- snapshots ----

void Building::WriteSnapshot(Stream& stream) const {
    stream.WriteI8(static_cast<std::int8_t>(damageState));
    for (const BuildingStorey& storey : storeys) {
        for (const BuildingSide& side : storey.sides) stream.WriteU8(SnapshotSideByte(side));
    }
}

BuildingRecordResult Building::ParseSnapshot(Stream& stream, Snapshot& out) const {
    std::int8_t state = 0;
    if (!stream.ReadI8(state)) return BuildingRecordResult::kShort;
    if (state < 0 || state > kRubbleState) return BuildingRecordResult::kBadRow;
    const std::uint32_t n = static_cast<std::uint32_t>(storeys.size()) * 4u;
    std::vector<std::uint8_t> sides(n);
    if (n > 0 && !stream.ReadExact(sides.data(), n)) return BuildingRecordResult::kShort;
    out.damageState = state;
    out.sides = std::move(sides);
    return BuildingRecordResult::kRead;
}

void Building::ApplySnapshot(const Snapshot& snapshot) {
    // A collapse that began after the snapshot was taken has not happened yet.
    collapsePieces.reset();
    damageState = snapshot.damageState;
    bool place = damageState < kRubbleState && gBattleQueries != nullptr &&
                 gBattleQueries->SetBuildingCollapsed(this, false);
    std::size_t at = 0;
    for (std::size_t s = 0; s < storeys.size(); ++s) {
        for (std::int32_t d = 0; d < 4 && at < snapshot.sides.size(); ++d) {
            BuildingSide& side = storeys[s].sides[d];
            const std::uint8_t b = snapshot.sides[at++];
            side.open = (b & kOpenBit) != 0;
            const std::int32_t layout = (b >> 2) & 0x1f;
            if (layout == side.layout) continue;
            side.layout = layout;
            side.ClearModels();
            AssembleSide(d, static_cast<std::int32_t>(s), true);
            place = true;
        }
    }
    if (place) PlaceModels();
}

BuildingRecordResult Building::ReadSnapshot(Stream& stream) {
    Snapshot snapshot;
    const BuildingRecordResult read = ParseSnapshot(stream, snapshot);
    if (read == BuildingRecordResult::kRead) ApplySnapshot(snapshot);
    return read;
}

namespace {

BuildingRecordResult ParseIndexedSnapshot(Stream& stream, Building*& building, Building::Snapshot& out) {
    std::int16_t index = 0;
    if (!stream.ReadI16(index)) return BuildingRecordResult::kShort;
    building = gBattleQueries != nullptr ? gBattleQueries->BuildingByIndex(index) : nullptr;
    if (building == nullptr) return BuildingRecordResult::kNoBuilding;
    return building->ParseSnapshot(stream, out);
}

}  // namespace

BuildingRecordResult ReadBuildingSnapshot(Stream& stream) {
    Building* building = nullptr;
    Building::Snapshot snapshot;
    const BuildingRecordResult read = ParseIndexedSnapshot(stream, building, snapshot);
    if (read == BuildingRecordResult::kRead) building->ApplySnapshot(snapshot);
    return read;
}

void WriteBuildingSnapshots(Stream& stream, const std::vector<Building*>& standing) {
    const std::size_t n = std::min<std::size_t>(standing.size(), 32767);
    stream.WriteI16(static_cast<std::int16_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        stream.WriteI16(static_cast<std::int16_t>(standing[i]->index));
        standing[i]->WriteSnapshot(stream);
    }
}

BuildingRecordResult ReadBuildingSnapshots(Stream& stream, bool apply) {
    std::int16_t count = 0;
    if (!stream.ReadI16(count)) return BuildingRecordResult::kShort;
    // Each record takes at least its index and damage state.
    if (count < 0 || static_cast<std::uint32_t>(count) * 3u > stream.Remaining()) return BuildingRecordResult::kBadCount;
    std::vector<std::pair<Building*, Building::Snapshot>> read(static_cast<std::size_t>(count));
    for (auto& [building, snapshot] : read) {
        const BuildingRecordResult one = ParseIndexedSnapshot(stream, building, snapshot);
        if (one != BuildingRecordResult::kRead) return one;
    }
    if (apply) {
        for (auto& [building, snapshot] : read) building->ApplySnapshot(snapshot);
    }
    return BuildingRecordResult::kRead;
}
