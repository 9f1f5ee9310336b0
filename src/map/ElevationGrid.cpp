/*
 * Keeps a sparse set of control points and derives the other samples' elevations from them. A
 * search over the ordered control set caches the nearest point per octant in a sample, and
 * interpolation turns that cache into an elevation. Control points keep their set elevation, so an
 * edit has to change the control set first and refresh samples afterwards. Stored records carry
 * the cached octants too, so reading them needs no search, while the older format brings only
 * points and leaves the refresh to the caller. Both read paths parse everything into temporaries
 * before touching the grid.
 */
#include "map/ElevationGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Stream.h"

namespace {

// Means no point found yet. The largest squared distance inside the grid is 2 x 499 x 499 =
// 498,002, so a real point always beats it.
constexpr std::uint32_t kSearchBound = 1600000000u;
constexpr int kCoordinateBits = 12;

// Multiplying x by the side makes the ascending set run by x, then y. Both coordinates have to be
// inside the grid: (0, 500) would give 500, the same position as (1, 0).
std::int32_t PositionOf(std::int32_t x, std::int32_t y) { return x * ElevationGrid::kSide + y; }

// Whether C should replace the octant's entry at squared distance d.
bool Beats(std::uint32_t d, std::int32_t cx, std::int32_t cy, std::uint32_t best, const ElevationOctant& entry) {
    if (d != best) return d < best;
    if (cx != entry.x) return cx < entry.x;
    return cy < entry.y;
}

// A window clamped into the grid (possibly empty).
TileWindow Clamped(const TileWindow& w) {
    TileWindow c;
    c.x0 = std::clamp(w.x0, 0, ElevationGrid::kSide);
    c.y0 = std::clamp(w.y0, 0, ElevationGrid::kSide);
    // Summed in 64 bits because x0 + w may pass the 32-bit range. The lower limit c.x0 turns a
    // negative width into an empty window; x0 = -5 with w = 20 gives x0 = 0 and w = 15.
    const std::int64_t x1 = std::clamp<std::int64_t>(std::int64_t(w.x0) + w.w, c.x0, ElevationGrid::kSide);
    const std::int64_t y1 = std::clamp<std::int64_t>(std::int64_t(w.y0) + w.h, c.y0, ElevationGrid::kSide);
    c.w = static_cast<std::int32_t>(x1 - c.x0);
    c.h = static_cast<std::int32_t>(y1 - c.y0);
    return c;
}

}  // namespace

// Points on a diagonal go to the higher-numbered octant, whose lower boundary it is: (3, 3) gives
// 1, (-2, 2) gives 3, (-2, -2) gives 5 and (2, -2) gives 7.
std::int32_t ElevationOctantOf(std::int32_t dx, std::int32_t dy) {
    if (dx > 0) {
        if (dy > 0) return dy < dx ? 0 : 1;
        if (dy == 0) return 0;
        return dx < -dy ? 6 : 7;
    }
    if (dx == 0) return dy < 0 ? 6 : 2;
    if (dy > 0) return -dx < dy ? 2 : 3;
    if (dy == 0) return 4;
    return dx < dy ? 4 : 5;
}

bool IsElevationWindow(const TileWindow& w) {
    return w.x0 >= 0 && w.y0 >= 0 && w.w >= 1 && w.h >= 1 && w.x0 <= ElevationGrid::kSide - w.w &&
           w.y0 <= ElevationGrid::kSide - w.h;
}

void ElevationSample::FindNearestPerOctant(const ElevationGrid& grid) {
    std::uint32_t best[8];
    for (std::int32_t k = 0; k < 8; ++k) {
        best[k] = kSearchBound;
        octants[k] = ElevationOctant{};
    }
    // Stays at the sentinel until all eight octants hold a point, then shrinks to the farthest of
    // them. A sample near the edge with an empty octant therefore compares every control point.
    std::uint32_t bound = kSearchBound;
    for (std::int32_t position : grid.ControlPoints()) {
        const std::int32_t cx = position / ElevationGrid::kSide;
        const std::int32_t cy = position % ElevationGrid::kSide;
        const std::int32_t dx = cx - x;
        const std::int32_t dy = cy - y;
        const std::uint32_t dx2 = static_cast<std::uint32_t>(dx * dx);
        const std::uint32_t dy2 = static_cast<std::uint32_t>(dy * dy);
        // One axis beyond the farthest entry rules a point out for every octant. Equality passes,
        // because a point at equal distance can still win its tie.
        if (dx2 > bound || dy2 > bound) continue;
        const std::uint32_t d = dx2 + dy2;
        const std::int32_t k = ElevationOctantOf(dx, dy);
        if (!Beats(d, cx, cy, best[k], octants[k])) continue;
        best[k] = d;
        octants[k].x = static_cast<std::uint16_t>(cx);
        octants[k].y = static_cast<std::uint16_t>(cy);
        bound = *std::max_element(best, best + 8);
    }
    for (std::int32_t k = 0; k < 8; ++k) octants[k].distance2 = best[k] == kSearchBound ? 0 : best[k];
}

void ElevationSample::RescanOctant(const ElevationGrid& grid, std::int32_t k) {
    if (k < 0 || k > 7) return;
    std::uint32_t best = static_cast<std::uint32_t>(INT32_MAX);
    ElevationOctant found;
    bool any = false;
    for (std::int32_t position : grid.ControlPoints()) {
        const std::int32_t cx = position / ElevationGrid::kSide;
        const std::int32_t cy = position % ElevationGrid::kSide;
        const std::int32_t dx = cx - x;
        const std::int32_t dy = cy - y;
        if (ElevationOctantOf(dx, dy) != k) continue;
        const std::uint32_t d = static_cast<std::uint32_t>(dx * dx + dy * dy);
        if (!Beats(d, cx, cy, best, found)) continue;
        best = d;
        found.x = static_cast<std::uint16_t>(cx);
        found.y = static_cast<std::uint16_t>(cy);
        any = true;
    }
    found.distance2 = any ? best : 0;
    octants[k] = found;
}

void ElevationSample::Interpolate(const ElevationGrid& grid) {
    float weights = 0.0f;
    float sum = 0.0f;
    for (const ElevationOctant& o : octants) {
        if (o.distance2 == 0) continue;
        const ElevationSample* c = grid.At(o.x, o.y);
        if (c == nullptr) continue;
        // The exponent applies to the squared distance, so the weight falls as distance to the
        // power 1.3. Points of elevation 100 at squared distance 1 and 300 at squared distance 100
        // weigh 1 and about 0.05, giving about 109.5, stored as 110.
        const float w = 1.0f / std::pow(static_cast<float>(o.distance2), 0.65f);
        weights += w;
        sum += w * static_cast<float>(c->Unsigned());
    }
    if (weights != 0.0f) {
        // Adding 0.5 before truncation rounds to nearest. The casts keep the 16-bit pattern:
        // 40,000 is held as -25,536, and Unsigned() gives 40,000 again.
        const float v = std::clamp(sum / weights + 0.5f, 0.0f, 65535.0f);
        elevation = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
    } else {
        elevation = kDefaultElevation;
    }
}

void ElevationSample::Write(Stream& stream, bool isControlPoint) const {
    std::int32_t present = 0;
    std::uint32_t mask = 0;
    for (std::int32_t k = 0; k < 8; ++k) {
        if (octants[k].distance2 == 0) continue;
        // Octant 0 takes the top bit: octants 0 and 2 present give mask 0xA0 and a block size of
        // 7. Distances are left out, since the reader derives them from the coordinates.
        mask |= 0x80u >> k;
        ++present;
    }
    stream.WriteU8(static_cast<std::uint8_t>(1 + 3 * present));
    stream.WriteBits(mask, 8);
    for (const ElevationOctant& o : octants) {
        if (o.distance2 == 0) continue;
        stream.WriteBits(o.x, kCoordinateBits);
        stream.WriteBits(o.y, kCoordinateBits);
    }
    stream.FlushBits();
    stream.WriteI16(elevation);
    stream.WriteU8(isControlPoint ? 1 : 0);
}

ElevationGrid::ElevationGrid() : chunks_(static_cast<std::size_t>(kChunksAlong) * kChunksAlong) {}

ElevationSample& ElevationGrid::SampleOf(std::int32_t x, std::int32_t y) const {
    const std::int32_t cx = x / kChunkSide;
    const std::int32_t cy = y / kChunkSide;
    // (47, 203) falls in chunk (2, 10), index 60, at 7 x 20 + 3 = 143 within it. No method here
    // replaces a made chunk, so pointers from At outlast later lookups.
    std::unique_ptr<ElevationSample[]>& chunk = chunks_[static_cast<std::size_t>(cx * kChunksAlong + cy)];
    if (chunk == nullptr) {
        chunk = std::make_unique<ElevationSample[]>(static_cast<std::size_t>(kChunkSide) * kChunkSide);
        for (std::int32_t i = 0; i < kChunkSide; ++i) {
            for (std::int32_t j = 0; j < kChunkSide; ++j) {
                ElevationSample& s = chunk[static_cast<std::size_t>(i * kChunkSide + j)];
                s.x = static_cast<std::int16_t>(cx * kChunkSide + i);
                s.y = static_cast<std::int16_t>(cy * kChunkSide + j);
            }
        }
    }
    return chunk[static_cast<std::size_t>((x - cx * kChunkSide) * kChunkSide + (y - cy * kChunkSide))];
}

ElevationSample* ElevationGrid::At(std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return nullptr;
    return &SampleOf(x, y);
}

const ElevationSample* ElevationGrid::At(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return nullptr;
    return &SampleOf(x, y);
}

bool ElevationGrid::IsControlPoint(std::int32_t x, std::int32_t y) const {
    return At(x, y) != nullptr && control_.count(PositionOf(x, y)) != 0;
}

bool ElevationGrid::AddControlPoint(std::int32_t x, std::int32_t y, std::int16_t elevation) {
    ElevationSample* s = At(x, y);
    if (s == nullptr) return false;
    s->elevation = elevation;
    control_.insert(PositionOf(x, y));
    return true;
}

void ElevationGrid::UpdateSample(ElevationSample& sample, bool removeControlPoint) {
    const std::int32_t position = PositionOf(sample.x, sample.y);
    if (removeControlPoint) {
        // The point has to leave the set before the search: the sample would otherwise find itself
        // at squared distance 0, which counts as an empty octant 2.
        control_.erase(position);
    } else if (control_.count(position) != 0) {
        return;
    }
    sample.FindNearestPerOctant(*this);
    sample.Interpolate(*this);
}

void ElevationGrid::RemoveControlPoint(std::int32_t x, std::int32_t y, const TileWindow& window) {
    ElevationSample* removed = At(x, y);
    if (removed == nullptr) return;
    UpdateSample(*removed, true);
    const TileWindow w = Clamped(window);
    for (std::int32_t sx = w.x0; sx < w.x0 + w.w; ++sx) {
        for (std::int32_t sy = w.y0; sy < w.y0 + w.h; ++sy) {
            if ((sx == x && sy == y) || IsControlPoint(sx, sy)) continue;
            ElevationSample& s = *At(sx, sy);
            // Seen from this sample the removed point can lie in just one octant, so the other
            // seven stay valid.
            const std::int32_t k = ElevationOctantOf(x - sx, y - sy);
            const ElevationOctant& o = s.octants[k];
            // An empty octant has coordinates 0, 0, so without the distance test it would pass for
            // one naming a point removed from (0, 0).
            if (o.distance2 == 0 || o.x != x || o.y != y) continue;
            s.RescanOctant(*this, k);
            s.Interpolate(*this);
        }
    }
}

void ElevationGrid::RebuildAll(const TileWindow& window) {
    const TileWindow w = Clamped(window);
    for (std::int32_t x = w.x0; x < w.x0 + w.w; ++x) {
        for (std::int32_t y = w.y0; y < w.y0 + w.h; ++y) UpdateSample(*At(x, y), false);
    }
}

namespace {

struct ReadRecord {
    ElevationOctant octants[8];
    std::int16_t elevation = 0;
    bool control = false;
};

// One record for the sample at (x, y); false when short or damaged.
bool ReadElevationRecord(Stream& stream, std::int32_t x, std::int32_t y, ReadRecord& out) {
    std::uint8_t blockSize = 0;
    if (!stream.ReadU8(blockSize) || blockSize < 1) return false;
    if (!stream.LoadBits(blockSize)) return false;
    const std::uint32_t mask = stream.ReadBits(8);
    std::int32_t present = 0;
    for (std::int32_t k = 0; k < 8; ++k) present += (mask >> k) & 1u;
    // The size has to match the mask before coordinates are read, so that the bits taken below
    // stay within the loaded block.
    if (blockSize != 1 + 3 * present) return false;
    for (std::int32_t k = 0; k < 8; ++k) {
        out.octants[k] = ElevationOctant{};
        if ((mask & (0x80u >> k)) == 0) continue;
        const std::int32_t cx = static_cast<std::int32_t>(stream.ReadBits(kCoordinateBits));
        const std::int32_t cy = static_cast<std::int32_t>(stream.ReadBits(kCoordinateBits));
        if (cx >= ElevationGrid::kSide || cy >= ElevationGrid::kSide) return false;
        const std::int32_t dx = cx - x;
        const std::int32_t dy = cy - y;
        out.octants[k].distance2 = static_cast<std::uint32_t>(dx * dx + dy * dy);
        out.octants[k].x = static_cast<std::uint16_t>(cx);
        out.octants[k].y = static_cast<std::uint16_t>(cy);
    }
    std::uint8_t control = 0;
    if (!stream.ReadI16(out.elevation) || !stream.ReadU8(control)) return false;
    out.control = control != 0;
    return true;
}

constexpr std::uint32_t kOldEntryBytes = 5;
constexpr std::uint32_t kSmallestRecordBytes = 1 + 1 + 2 + 1;

}  // namespace

bool ElevationGrid::Read(Stream& stream, const TileWindow& window, std::int32_t version) {
    if (!IsElevationWindow(window)) return false;
    if (version < kFirstRecordVersion) {
        std::uint16_t count = 0;
        if (!stream.ReadU16(count) || std::uint64_t(count) * kOldEntryBytes > stream.Remaining()) return false;
        std::vector<std::pair<std::int32_t, std::int16_t>> points;
        points.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!stream.LoadBits(3)) return false;
            const std::int32_t x = static_cast<std::int32_t>(stream.ReadBits(kCoordinateBits));
            const std::int32_t y = static_cast<std::int32_t>(stream.ReadBits(kCoordinateBits));
            std::int16_t elevation = 0;
            if (!stream.ReadI16(elevation) || x >= kSide || y >= kSide) return false;
            points.push_back({PositionOf(x, y), elevation});
        }
        // Parsing is complete from here on. A position listed twice ends with the later elevation.
        // Samples other than the listed points keep their old octants and elevation until the
        // caller rebuilds.
        control_.clear();
        for (const auto& [position, elevation] : points) {
            ElevationSample& s = SampleOf(position / kSide, position % kSide);
            s.elevation = elevation;
            for (ElevationOctant& o : s.octants) o = ElevationOctant{};
            control_.insert(position);
        }
        return true;
    }
    const std::uint64_t count = std::uint64_t(window.w) * std::uint64_t(window.h);
    // Checked ahead of the allocation, so a window larger than the data can fill is refused before
    // space for up to 250,000 records is taken.
    if (count * kSmallestRecordBytes > stream.Remaining()) return false;
    std::vector<ReadRecord> records(static_cast<std::size_t>(count));
    std::size_t n = 0;
    for (std::int32_t i = 0; i < window.w; ++i) {
        for (std::int32_t j = 0; j < window.h; ++j) {
            if (!ReadElevationRecord(stream, window.x0 + i, window.y0 + j, records[n++])) return false;
        }
    }
    // Drops control points outside the window too; the set ends up with just the records' flagged
    // samples.
    control_.clear();
    n = 0;
    for (std::int32_t i = 0; i < window.w; ++i) {
        for (std::int32_t j = 0; j < window.h; ++j) {
            const ReadRecord& r = records[n++];
            ElevationSample& s = *At(window.x0 + i, window.y0 + j);
            std::copy(r.octants, r.octants + 8, s.octants);
            s.elevation = r.elevation;
            if (r.control) control_.insert(PositionOf(s.x, s.y));
        }
    }
    return true;
}

// Records go out for the clamped window alone, and an empty one writes nothing. Read needs that
// clamped window, as it refuses one that leaves the grid.
void ElevationGrid::Write(Stream& stream, const TileWindow& window) const {
    const TileWindow w = Clamped(window);
    for (std::int32_t x = w.x0; x < w.x0 + w.w; ++x) {
        for (std::int32_t y = w.y0; y < w.y0 + w.h; ++y) {
            At(x, y)->Write(stream, IsControlPoint(x, y));
        }
    }
}
