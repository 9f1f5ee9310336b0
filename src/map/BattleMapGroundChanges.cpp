// The battle map's ground as the battle changes it: craters, a collapsed
// building's rubble, a destroyed wall's rubble, felled trees, and the
// location links priced again over the changed ground. Every change posts
// its events through the map's event sink and marks the sight cache's ground
// answers stale; a cell's state before its first change in a turn is posted
// once, so that the turn can be replayed from its start.
//
// The values come from explosions of this machine, from the event log of a
// replay, from a saved battle or from the network peer, so every index is
// checked against the grids here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "gfx/AxisBox.h"
#include "gfx/OrientedBox.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/CellIndex.h"
#include "map/DirectionOctants.h"
#include "map/LineOfSight.h"
#include "map/LocationTree.h"
#include "map/TerrainTypes.h"

namespace {

MapEventSink* gMapEventSink = nullptr;
BattleMap::TreeView gTreeView = nullptr;

constexpr float kCraterFullDepth = 0.4f;
constexpr float kCraterGroundDepth = 0.25f;
constexpr float kCrateredShare = 0.24f;
constexpr float kRubbleShare = 0.4f;
constexpr float kTreeAtPoint = 0.1f;  // squared metres
constexpr float kTreeFallStep = 0.05f;  // the fall progress a posted step covers

bool Replaying() { return gBattleQueries != nullptr && gBattleQueries->IsReplayPhase(); }

bool RecordsEvents() { return gMapEventSink != nullptr && gMapEventSink->RecordsEvents(); }

bool RecordsBeforeStates() { return gMapEventSink != nullptr && gMapEventSink->RecordsBeforeStates(); }

bool Diggable(const MapCell& cell) {
    return IsTerrainType(cell.terrain) && kTerrainTypes[cell.terrain].diggable != 0;
}

bool TakesWallRubble(const MapCell& cell) {
    return IsTerrainType(cell.terrain) && kTerrainTypes[cell.terrain].wallRubble != 0;
}

// Sight answers over the ground given before now are asked again.
void NoteGroundChanged() {
    if (gBattleQueries == nullptr) return;
    if (LineOfSight* sight = gBattleQueries->Sight()) {
        sight->groundChangedAt = static_cast<std::int32_t>(Terrain::CurrentGameTime());
    }
}

}  // namespace

MapEventSink* GetMapEventSink() { return gMapEventSink; }
void SetMapEventSink(MapEventSink* sink) { gMapEventSink = sink; }

void BattleMap::SetTreeView(TreeView view) { gTreeView = view; }

LocationTree* BattleMap::ViewTree(Tree* tree) { return gTreeView != nullptr ? gTreeView(tree) : nullptr; }

void BattleQueries::QueueMapUpdate(std::unique_ptr<MapUpdate> update) {
    if (gBattleMap != nullptr && update) gBattleMap->ApplyMapUpdate(*update);
}

void BattleMap::ClearTurnMarks() {
    changedCells.clear();
    changedTrees.clear();
}

namespace {

// Posts cell (x, y)'s state once per turn, before its first change. A
// replay applies the turn's records and makes none.
void PostBeforeState(BattleMap& map, std::int32_t x, std::int32_t y) {
    if (Replaying() || !RecordsBeforeStates()) return;
    const MapCell* cell = map.CellAt(x, y);
    if (cell == nullptr || !map.changedCells.insert({x, y}).second) return;
    MapCellBefore before;
    before.x = x;
    before.y = y;
    before.height = map.grid.At(x, y);
    const auto dug = map.craters.find({x, y});
    before.craterDepth = dug != map.craters.end() ? dug->second : 0.0f;
    before.terrain = cell->terrain;
    gMapEventSink->PostCellBefore(before);
}

// A change of cell (x, y)'s ground type as every ground change goes: its
// state before the turn's first change, the new type, and its record.
void SetGroundTypeLogged(BattleMap& map, std::int32_t x, std::int32_t y, std::int32_t t) {
    PostBeforeState(map, x, y);
    map.SetGroundType(x, y, t);
    if (RecordsEvents()) gMapEventSink->PostGroundType(x, y, t);
}

// Hands an update to the battle's scheduler, or without a battle applies it.
void HandOn(BattleMap& map, std::unique_ptr<MapUpdate> update) {
    if (gBattleQueries != nullptr) {
        gBattleQueries->QueueMapUpdate(std::move(update));
    } else {
        map.ApplyMapUpdate(*update);
    }
}

// The tile location of a location (itself unless it is an alternate).
std::uint32_t TileLocationOf(const LocationGrid& grid, std::uint32_t index) {
    const MapLocation& l = grid.locations[index];
    if (l.HasPartner() && static_cast<std::uint32_t>(l.partner) < index) return static_cast<std::uint32_t>(l.partner);
    return index;
}

}  // namespace

// ---- craters ----

void BattleMap::AddCrater(const Vector3& point, float size) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z) || !std::isfinite(size) ||
        size < 0.0f) {
        return;
    }
    const float r = size * 0.5f;
    const std::int32_t x0 = std::max(1, SampleIndexOf((point.x - r) * invCell + 0.99f));
    const std::int32_t x1 = std::min(samplesX - 2, SampleIndexOf((point.x + r) * invCell));
    const std::int32_t y0 = std::max(1, SampleIndexOf((point.y - r) * invCell + 0.99f));
    const std::int32_t y1 = std::min(samplesY - 2, SampleIndexOf((point.y + r) * invCell));
    const float r2 = r * r;
    const auto distanceSquared = [&](std::int32_t i, std::int32_t j) {
        const float dx = static_cast<float>(i) * cell - point.x;
        const float dy = static_cast<float>(j) * cell - point.y;
        return dx * dx + dy * dy;
    };

    const bool replaying = Replaying();
    bool laysDecal = false;
    if (!replaying) {
        std::int32_t n = 0;
        std::int32_t m = 0;
        for (std::int32_t j = y0; j <= y1; ++j) {
            for (std::int32_t i = x0; i <= x1; ++i) {
                if (!(distanceSquared(i, j) < r2)) continue;
                ++n;
                const MapCell* c = CellAt(i, j);
                if (c != nullptr && Diggable(*c) && c->terrain != kCrateredTerrainType) ++m;
            }
        }
        if (n == 0) return;
        if (RecordsEvents()) gMapEventSink->PostCrater(point, size);
        laysDecal = n > 2 ? m >= (n + 1) / 2 : m == n;
    }

    const float ground = gMapEventSink != nullptr ? gMapEventSink->GroundFactor() : kDefaultGroundFactor;
    const float k = kCraterFullDepth - kCraterGroundDepth * ground;
    std::set<std::uint32_t> touched;
    bool changed = false;
    for (std::int32_t j = y0; j <= y1; ++j) {
        for (std::int32_t i = x0; i <= x1; ++i) {
            const float d2 = distanceSquared(i, j);
            if (!(d2 < r2)) continue;
            const MapCell* c = CellAt(i, j);
            if (c == nullptr || !Diggable(*c)) continue;
            const float depth = std::sqrt(r2 - d2) * k;
            PostBeforeState(*this, i, j);
            const auto dug = craters.find({i, j});
            if (dug == craters.end()) {
                SetGroundType(i, j, kCrateredTerrainType);
                grid.Set(i, j, grid.At(i, j) - depth);
                craters[{i, j}] = depth;
                changed = true;
                if (!replaying) {
                    if (const MapLocation* l = locationGrid.At(i, j)) touched.insert(l->index);
                }
            } else if (depth > dug->second) {
                grid.Set(i, j, grid.At(i, j) - (depth - dug->second));
                dug->second = depth;
                changed = true;
            }
        }
    }
    if (x0 <= x1 && y0 <= y1) RebuildArea(x0, y0, x1, y1, false, laysDecal, !replaying);
    if (laysDecal) AddDecal(0.0f, 0.0f, 1.0f, 1.0f, point, size, size, 1, nullptr, "crater", 1);
    if (changed) NoteGroundChanged();
    if (replaying || touched.empty()) return;
    std::set<std::uint32_t> tiles;
    for (const std::uint32_t l : touched) {
        UpdateLocationType(l, kCrateredTerrainType, kCrateredShare);
        tiles.insert(TileLocationOf(locationGrid, l));
    }
    // Cratered cells cost more to cross: the links over them are priced
    // again in the scheduler's slices.
    for (const std::uint32_t l : tiles) QueueLocationUpdate(l, &tiles, true, true);
}

void BattleMap::RestoreGroundCell(const MapCellBefore& before) {
    if (CellAt(before.x, before.y) == nullptr || !IsTerrainType(before.terrain) || !std::isfinite(before.height)) {
        return;
    }
    // A cratered cell never had its ground repainted (its mark shows it);
    // other changes (a wall's rubble) did.
    const std::int32_t was = CellAt(before.x, before.y)->terrain;
    grid.Set(before.x, before.y, before.height);
    SetGroundType(before.x, before.y, before.terrain);
    RebuildArea(before.x, before.y, before.x, before.y, false, false, false);
    if (was != before.terrain && was != kCrateredTerrainType) RepaintGround(before.x, before.y, before.x, before.y);
    if (before.craterDepth > 0.0f && std::isfinite(before.craterDepth)) {
        craters[{before.x, before.y}] = before.craterDepth;
    } else {
        craters.erase({before.x, before.y});
    }
    NoteGroundChanged();
}

// ---- location types and links ----

void BattleMap::UpdateLocationType(std::uint32_t location, std::int32_t t, float fraction) {
    if (location >= locationGrid.locations.size() || !IsTerrainType(t)) return;
    MapLocation& l = locationGrid.locations[location];
    if (l.type == t || l.IsStorey()) return;
    // Of two partners the alternate is the one of higher index.
    const bool split = l.HasPartner();
    const bool alternate = split && static_cast<std::uint32_t>(l.partner) < l.index;
    std::int32_t of = 0;
    std::int32_t others = 0;
    const std::int32_t cx = l.blockX * LocationGrid::kCellsPerTile;
    const std::int32_t cy = l.blockY * LocationGrid::kCellsPerTile;
    for (std::int32_t y = cy; y < cy + LocationGrid::kCellsPerTile; ++y) {
        for (std::int32_t x = cx; x < cx + LocationGrid::kCellsPerTile; ++x) {
            const MapCell* c = CellAt(x, y);
            if (c == nullptr || (split && c->IsAlternate() != alternate)) continue;
            if (c->terrain == t) {
                ++of;
            } else {
                ++others;
            }
        }
    }
    if (of > 0 && static_cast<float>(of) >= fraction * static_cast<float>(of + others)) {
        l.type = static_cast<std::uint8_t>(t);
    }
}

void BattleMap::QueueLocationUpdate(std::uint32_t location, const std::set<std::uint32_t>* changed, bool queue,
                                    bool joinPartner) {
    if (location >= locationGrid.locations.size()) return;
    std::unique_ptr<MapUpdate> update;
    if (queue) {
        update = std::make_unique<MapUpdate>(MakeMapUpdate(location, {}));
    } else {
        const MapLocation& l = locationGrid.locations[location];
        if (joinPartner && l.HasPartner() && static_cast<std::uint32_t>(l.partner) > location) {
            LinkLocationWithPartner(location);
        }
    }
    const MapLocation& l = locationGrid.locations[location];
    const std::int32_t bx = l.blockX;
    const std::int32_t by = l.blockY;
    // A queued update takes every link of the location away before it
    // links again, so it lists every neighbour.
    const std::int32_t first = (queue || changed != nullptr) ? 7 : 3;
    for (std::int32_t d = first; d >= 0; --d) {
        const std::int32_t nx = bx + kOctantDirections[d].dx;
        const std::int32_t ny = by + kOctantDirections[d].dy;
        if (nx < 0 || ny < 0 || nx >= locationGrid.tilesPerRow || ny >= locationGrid.tilesPerColumn) continue;
        const auto neighbour = static_cast<std::uint32_t>(nx + ny * locationGrid.tilesPerRow);
        if (neighbour >= locationGrid.locations.size() || neighbour == location) continue;
        if (!queue && d >= 4 && changed->count(neighbour) == 0) continue;
        if (queue) {
            update->furtherLocations.push_back(neighbour);
        } else {
            LinkLocationPair(location, neighbour);
        }
    }
    if (!queue) return;
    // The storeys linked to it (their buildings' exits) are linked again
    // after it by their buildings.
    std::vector<std::uint32_t> storeys;
    const auto collectStoreys = [&](const MapLocation& from) {
        for (std::int32_t i = 0; i < from.linkCount; ++i) {
            const std::uint32_t target = from.links[i].target;
            if (target < locationGrid.locations.size() && locationGrid.locations[target].IsStorey()) {
                storeys.push_back(target);
            }
        }
    };
    collectStoreys(l);
    if (l.HasPartner() && static_cast<std::size_t>(l.partner) < locationGrid.locations.size()) {
        collectStoreys(locationGrid.locations[static_cast<std::size_t>(l.partner)]);
    }
    HandOn(*this, std::move(update));
    for (const std::uint32_t s : storeys) HandOn(*this, std::make_unique<MapUpdate>(MakeMapUpdate(s, {})));
}

// ---- buildings and walls ----

void BattleMap::ClearBuildingArea(Building& building) {
    std::vector<MapLocation>& all = locationGrid.locations;
    const std::int64_t first = building.firstLocation;
    const std::int64_t levels = static_cast<std::int64_t>(building.storeys.size());
    std::vector<std::uint32_t> storeyNeighbours;
    for (std::int64_t level = 0; level < levels; ++level) {
        const std::int64_t index = first + level;
        if (index < 0 || index >= static_cast<std::int64_t>(all.size())) continue;
        MapLocation& storey = all[static_cast<std::size_t>(index)];
        if (storey.building != &building) continue;
        if (level == 0) {
            for (std::int32_t i = 0; i < storey.linkCount; ++i) {
                const std::uint32_t target = storey.links[i].target;
                if (target < all.size() && all[target].IsStorey() && all[target].building != &building) {
                    storeyNeighbours.push_back(target);
                }
            }
        }
        storey.UnlinkWithPartner(locationGrid);
    }

    // The footprint's rectangle of cells, held to the map.
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    building.FootprintCellBounds(minX, maxX, maxY, minY);
    minX = std::max(0, minX - 1);
    minY = std::max(0, minY - 1);
    maxX = std::min(cellGrid.width - 1, maxX + 1);
    maxY = std::min(cellGrid.height - 1, maxY + 1);
    std::set<std::uint32_t> touched;
    for (std::int32_t y = minY; y <= maxY; ++y) {
        for (std::int32_t x = minX; x <= maxX; ++x) {
            if (!building.ContainsPoint(static_cast<float>(x) * cell, static_cast<float>(y) * cell, false)) continue;
            // Logged as a crushed wall's ground is: a replay's collapse
            // leaves the ground to these records, and a seek back to the
            // turn start puts the cell back.
            SetGroundTypeLogged(*this, x, y, kRubbleTerrainType);
            if (const MapLocation* l = locationGrid.At(x, y)) touched.insert(l->index);
        }
    }
    for (const std::uint32_t l : touched) UpdateLocationType(l, kRubbleTerrainType, kRubbleShare);
    std::set<std::uint32_t> tiles;
    for (const std::uint32_t l : touched) tiles.insert(TileLocationOf(locationGrid, l));
    for (const std::uint32_t l : tiles) QueueLocationUpdate(l, &tiles, true, true);
    for (const std::uint32_t s : storeyNeighbours) HandOn(*this, std::make_unique<MapUpdate>(MakeMapUpdate(s, {})));
    NoteGroundChanged();
}

namespace {

// One axis of the cell range under a box: [trunc(min + 0.5) (at most hi),
// trunc(max)], grown by one each way when it spans fewer than two cells and
// by one downward when it spans exactly two.
void CellRangeOf(float lo, float hi, std::int32_t& a, std::int32_t& b) {
    b = SampleIndexOf(hi);
    a = std::min(SampleIndexOf(lo + 0.5f), b);
    const std::int32_t span = b - a;
    if (span < 2) {
        --a;
        ++b;
    } else if (span == 2) {
        --a;
    }
}

}  // namespace

void BattleMap::CrushWalls(const OrientedBox& box, std::int32_t t) {
    if (!IsTerrainType(t)) return;
    AxisBox bounds;
    bounds.EncloseOrientedBox(box);
    if (!std::isfinite(bounds.xmin) || !std::isfinite(bounds.xmax) || !std::isfinite(bounds.ymin) ||
        !std::isfinite(bounds.ymax)) {
        return;
    }
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    CellRangeOf(bounds.xmin, bounds.xmax, x0, x1);
    CellRangeOf(bounds.ymin, bounds.ymax, y0, y1);
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(cellGrid.width - 1, x1);
    y1 = std::min(cellGrid.height - 1, y1);
    bool changed = false;
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            const MapCell* c = CellAt(x, y);
            if (c == nullptr || !TakesWallRubble(*c)) continue;
            SetGroundTypeLogged(*this, x, y, t);
            changed = true;
        }
    }
    if (!changed) return;
    RepaintGround(x0, y0, x1, y1);
    NoteGroundChanged();
    const Vector3 centre = box.Centre();
    const MapLocation* at = locationGrid.At(CellOf(centre.x), CellOf(centre.y));
    if (at == nullptr) return;
    QueueLocationUpdate(TileLocationOf(locationGrid, at->index), nullptr, false, true);
}

// ---- trees ----

void BattleMap::FellTreeNear(float x, float y, float amount) {
    if (trees.empty() || gTreeView == nullptr || !std::isfinite(x) || !std::isfinite(y)) return;
    // The first tree standing at the point is taken at once; without one,
    // the nearest.
    LocationTree* chosen = nullptr;
    float nearest = 1e24f;
    for (Tree* tree : trees) {
        LocationTree* t = gTreeView(tree);
        if (t == nullptr) continue;
        const float dx = t->BaseX() - x;
        const float dy = t->BaseY() - y;
        const float d2 = dx * dx + dy * dy;
        if (d2 < kTreeAtPoint) {
            chosen = t;
            break;
        }
        if (d2 < nearest) {
            nearest = d2;
            chosen = t;
        }
    }
    if (chosen == nullptr) return;
    const bool wasDown = chosen->FallProgress() >= 1.0f;
    chosen->StartFall(amount);
    // A tree that lies down leaves its location's list; one put back up by
    // a seek to the turn's start joins it again.
    if ((chosen->FallProgress() >= 1.0f) != wasDown) BucketTrees();
    NoteGroundChanged();
}

void BattleMap::PushTreeFall(std::uint32_t index, float amount) {
    if (gTreeView == nullptr || index >= trees.size()) return;
    LocationTree* tree = gTreeView(trees[index]);
    if (tree == nullptr) return;
    const float before = tree->FallProgress();
    bool crossedHalf = false;
    const bool fell = tree->AdvanceFall(amount, crossedHalf);
    // Sight through a tree changes at half way, also when the fall is
    // completed only by a later blast.
    if (crossedHalf) NoteGroundChanged();
    if (fell) {
        const std::int32_t x = CellOf(tree->BaseX());
        const std::int32_t y = CellOf(tree->BaseY());
        if (CellAt(x, y) != nullptr) {
            SetGroundTypeLogged(*this, x, y, kCrateredTerrainType);
            RepaintGround(x, y, x, y);
        }
        BucketTrees();
    }
    RecordTreeFall(index, tree->BaseX(), tree->BaseY(), before, tree->FallProgress());
}

void BattleMap::RecordTreeFall(std::uint32_t tree, float x, float y, float before, float after) {
    if (gMapEventSink == nullptr || !std::isfinite(before) || !std::isfinite(after)) return;
    if (std::floor(after / kTreeFallStep) <= std::floor(before / kTreeFallStep)) return;
    const bool records = RecordsEvents();
    if (records) gMapEventSink->PostTreeFall(x, y, after, false);
    if (gMapEventSink->NetworkPlay() || !changedTrees.insert(tree).second) return;
    if (records) gMapEventSink->PostTreeFall(x, y, before, true);
}
