#include "map/TerrainGeometry.h"

#include <initializer_list>

namespace {

constexpr std::int32_t kSide = 16;

// One fan of the west side: its centre first, at most twelve vertices.
struct WestFan {
    std::int8_t count;
    PatchVertex v[12];
};

// The west side's fans for a patch level against a lower neighbour level.
struct WestFanSet {
    std::int8_t level;
    std::int8_t neighbourLevel;
    std::int8_t fanCount;
    WestFan fans[9];
};

// Along x = 0 each set uses only the neighbour's vertices (every
// 2^(4 - neighbour level) samples), inside only the patch's inner ring at
// x = 2^(4 - level).
const WestFanSet kWestFans[] = {
    {2, 0, 1, {{5, {{4, 8}, {4, 12}, {0, 16}, {0, 0}, {4, 4}}}}},
    {2, 1, 1, {{6, {{4, 8}, {4, 12}, {0, 16}, {0, 8}, {0, 0}, {4, 4}}}}},
    {3, 0, 2, {{5, {{0, 0}, {2, 2}, {2, 4}, {2, 6}, {0, 16}}}, {6, {{0, 16}, {2, 6}, {2, 8}, {2, 10}, {2, 12}, {2, 14}}}}},
    {3,
     1,
     3,
     {{4, {{0, 0}, {2, 2}, {2, 4}, {0, 8}}},
      {6, {{0, 8}, {2, 4}, {2, 6}, {2, 8}, {2, 10}, {0, 16}}},
      {4, {{0, 16}, {2, 10}, {2, 12}, {2, 14}}}}},
    {3,
     2,
     5,
     {{4, {{0, 0}, {2, 2}, {2, 4}, {0, 4}}},
      {4, {{0, 4}, {2, 4}, {2, 6}, {0, 8}}},
      {4, {{0, 8}, {2, 6}, {2, 8}, {0, 12}}},
      {5, {{0, 12}, {2, 8}, {2, 10}, {2, 12}, {0, 16}}},
      {3, {{0, 16}, {2, 12}, {2, 14}}}}},
    {4,
     0,
     2,
     {{9, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {0, 16}}},
      {10, {{0, 16}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}}}}},
    {4,
     1,
     3,
     {{6, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {0, 8}}},
      {10, {{0, 8}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {0, 16}}},
      {6, {{0, 16}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}}}}},
    {4,
     2,
     5,
     {{4, {{0, 0}, {1, 1}, {1, 2}, {0, 4}}},
      {7, {{0, 4}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {0, 8}}},
      {6, {{0, 8}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {0, 12}}},
      {7, {{0, 12}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {0, 16}}},
      {4, {{0, 16}, {1, 13}, {1, 14}, {1, 15}}}}},
    {4,
     3,
     9,
     {{4, {{0, 0}, {1, 1}, {1, 2}, {0, 2}}},
      {4, {{0, 2}, {1, 2}, {1, 3}, {0, 4}}},
      {5, {{0, 4}, {1, 3}, {1, 4}, {1, 5}, {0, 6}}},
      {5, {{0, 6}, {1, 5}, {1, 6}, {1, 7}, {0, 8}}},
      {4, {{0, 8}, {1, 7}, {1, 8}, {0, 10}}},
      {5, {{0, 10}, {1, 8}, {1, 9}, {1, 10}, {0, 12}}},
      {5, {{0, 12}, {1, 10}, {1, 11}, {1, 12}, {0, 14}}},
      {5, {{0, 14}, {1, 12}, {1, 13}, {1, 14}, {0, 16}}},
      {3, {{0, 16}, {1, 14}, {1, 15}}}}},
};

const WestFanSet* FindWestFans(std::int32_t level, std::int32_t neighbourLevel) {
    for (const WestFanSet& set : kWestFans) {
        if (set.level == level && set.neighbourLevel == neighbourLevel) return &set;
    }
    return nullptr;
}

// Appends primitives while keeping the vertex indices in range.
class Builder {
public:
    explicit Builder(PatchGeometry& out) : out_(out) {}

    void Begin(PatchPrimitive::Kind kind) {
        first_ = out_.vertices.size();
        kind_ = kind;
    }
    void Add(std::int32_t x, std::int32_t y) {
        out_.vertices.push_back(PatchVertex{static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
    }
    void Add(PatchVertex v) { out_.vertices.push_back(v); }
    void End() {
        const std::size_t count = out_.vertices.size() - first_;
        if (count < 3) {
            out_.vertices.resize(first_);
            return;
        }
        out_.primitives.push_back(
            PatchPrimitive{kind_, static_cast<std::uint16_t>(first_), static_cast<std::uint16_t>(count)});
    }

private:
    PatchGeometry& out_;
    std::size_t first_ = 0;
    PatchPrimitive::Kind kind_ = PatchPrimitive::kStrip;
};

void Quad(Builder& b) {
    b.Begin(PatchPrimitive::kFan);
    b.Add(0, 0);
    b.Add(kSide, 0);
    b.Add(kSide, kSide);
    b.Add(0, kSide);
    b.End();
}

// The rim counter-clockwise from the south-west corner; a mid-edge vertex is
// left out where the neighbour across that edge is at level 0.
void Fan8(Builder& b, const std::int32_t neighbourLevels[4]) {
    const std::int32_t h = kSide / 2;
    // Mid-edge vertices in rim order: south, east, north, west.
    const bool keepSouth = neighbourLevels[3] != 0;
    const bool keepEast = neighbourLevels[2] != 0;
    const bool keepNorth = neighbourLevels[1] != 0;
    const bool keepWest = neighbourLevels[0] != 0;
    b.Begin(PatchPrimitive::kFan);
    b.Add(h, h);
    b.Add(0, 0);
    if (keepSouth) b.Add(h, 0);
    b.Add(kSide, 0);
    if (keepEast) b.Add(kSide, h);
    b.Add(kSide, kSide);
    if (keepNorth) b.Add(h, kSide);
    b.Add(0, kSide);
    if (keepWest) b.Add(0, h);
    b.Add(0, 0);
    b.End();
}

// Row bands from y = yFirst to yLast (their south edges), each a strip of the
// pairs (t, g), (t, g + s) from t = xHigh down to xLow.
void Strips(Builder& b, std::int32_t s, std::int32_t yFirst, std::int32_t yLast, std::int32_t xLow,
            std::int32_t xHigh) {
    for (std::int32_t g = yFirst; g <= yLast; g += s) {
        b.Begin(PatchPrimitive::kStrip);
        for (std::int32_t t = xHigh; t >= xLow; t -= s) {
            b.Add(t, g);
            b.Add(t, g + s);
        }
        b.End();
    }
}

// The ring strip of a side: from the side's first corner, zigzagging between
// the outer edge and the inner ring one step inside, to its last corner.
// Written for the west side and turned onto the others.
void RingStrip(Builder& b, std::int32_t side, std::int32_t s) {
    b.Begin(PatchPrimitive::kStrip);
    b.Add(TurnOntoSide(side, 0, 0));
    for (std::int32_t k = 1; k < kSide / s; ++k) {
        b.Add(TurnOntoSide(side, s, k * s));
        b.Add(TurnOntoSide(side, 0, k * s));
    }
    b.Add(TurnOntoSide(side, 0, kSide));
    b.End();
}

void SideFans(Builder& b, std::int32_t side, const WestFanSet& set) {
    for (std::int32_t f = 0; f < set.fanCount; ++f) {
        const WestFan& fan = set.fans[f];
        b.Begin(PatchPrimitive::kFan);
        for (std::int32_t i = 0; i < fan.count; ++i) b.Add(TurnOntoSide(side, fan.v[i].x, fan.v[i].y));
        b.End();
    }
}

bool IsCoarser(std::int32_t level, std::int32_t neighbourLevel) {
    return neighbourLevel != kNoNeighbourLevel && neighbourLevel >= 0 && neighbourLevel < level;
}

}  // namespace

PatchVertex TurnOntoSide(std::int32_t side, std::int32_t x, std::int32_t y) {
    std::int32_t tx = x;
    std::int32_t ty = y;
    switch (side & 3) {
        case 1:
            tx = y;
            ty = kSide - x;
            break;
        case 2:
            tx = kSide - x;
            ty = kSide - y;
            break;
        case 3:
            tx = kSide - y;
            ty = x;
            break;
        default:
            break;
    }
    return PatchVertex{static_cast<std::int8_t>(tx), static_cast<std::int8_t>(ty)};
}

bool FacesCoarserNeighbour(std::int32_t level, const std::int32_t neighbourLevels[4]) {
    for (std::int32_t side = 0; side < 4; ++side) {
        if (IsCoarser(level, neighbourLevels[side])) return true;
    }
    return false;
}

void BuildPatchGeometry(std::int32_t level, const std::int32_t neighbourLevels[4], PatchGeometry& out) {
    out.Clear();
    Builder b(out);
    if (level <= 0) {
        Quad(b);
        return;
    }
    if (level == 1) {
        Fan8(b, neighbourLevels);
        return;
    }
    if (level > 4) level = 4;
    const std::int32_t s = 1 << (4 - level);
    if (!FacesCoarserNeighbour(level, neighbourLevels)) {
        Strips(b, s, 0, kSide - s, 0, kSide);
        return;
    }
    Strips(b, s, s, kSide - 2 * s, s, kSide - s);
    for (std::int32_t side = 0; side < 4; ++side) {
        const std::int32_t n = neighbourLevels[side];
        const WestFanSet* fans = IsCoarser(level, n) ? FindWestFans(level, n) : nullptr;
        if (fans != nullptr) {
            SideFans(b, side, *fans);
        } else {
            RingStrip(b, side, s);
        }
    }
}

void PatchTriangleIndices(const PatchGeometry& geometry, std::size_t usableVertices,
                          std::vector<std::uint16_t>& out) {
    out.clear();
    const auto same = [&](std::uint32_t a, std::uint32_t b) {
        return geometry.vertices[a].x == geometry.vertices[b].x && geometry.vertices[a].y == geometry.vertices[b].y;
    };
    const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (same(a, b) || same(b, c) || same(a, c)) return;
        out.push_back(static_cast<std::uint16_t>(a));
        out.push_back(static_cast<std::uint16_t>(b));
        out.push_back(static_cast<std::uint16_t>(c));
    };
    for (const PatchPrimitive& p : geometry.primitives) {
        if (static_cast<std::size_t>(p.first) + p.count > usableVertices) break;
        const std::uint32_t v = p.first;
        for (std::uint32_t i = 0; i + 2 < p.count; ++i) {
            if (p.kind == PatchPrimitive::kFan) {
                add(v, v + i + 1, v + i + 2);
            } else if (i % 2 == 0) {
                add(v + i, v + i + 1, v + i + 2);
            } else {
                // Odd triangles of a strip swap their first two vertices,
                // which keeps the strip's winding.
                add(v + i + 1, v + i, v + i + 2);
            }
        }
    }
}
