// Where units stand: each location's representative point, the scored
// standing positions inside a location, and a location some links away in
// a direction, preferably out of an observer's sight.
#include <algorithm>
#include <cmath>
#include <map>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/CellIndex.h"
#include "map/ConcealmentClasses.h"
#include "map/CoverClasses.h"
#include "map/DirectionOctants.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "platform/LineStepper.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"

namespace {

// A point whose cell stands this well or better is kept.
constexpr std::int32_t kGoodStanding = 13;
constexpr std::int32_t kFirstBest = -50;
constexpr float kPointDistanceCost = 3.0f;
constexpr float kConcealmentScale = 85.001f;
constexpr float kThreatCloseness = 0.03f;
constexpr float kThreatReach = 8.0f;
constexpr std::int32_t kFlankDistances = 6;
constexpr float kFullFlank = 0.99f;
constexpr float kFlankWeight = 200.0f;
constexpr std::int32_t kAtReferenceBonus = 22;
constexpr std::int32_t kSharedShare = 3;
constexpr std::int32_t kSmokeBoth = 3;

// A terrain byte outside the table falls back to row 0, so the lookup stays within the table.
const TerrainTypeRow& RowOf(const MapCell& cell) {
    return kTerrainTypes[cell.terrain < kTerrainTypeCount ? cell.terrain : 0];
}

// An unknown cover class counts as blocking, so such a cell is not offered as a position.
bool BlockingCover(const MapCell& cell) {
    const std::int32_t c = cell.CoverClass();
    return !IsCoverClass(c) || kCoverClasses[c].blocking != 0;
}

float GeneralConcealment(std::int32_t c) { return kConcealmentClasses[IsConcealmentClass(c) ? c : 0].general; }

// The low 15 bits hold y, so keys are distinct only for y from 0 to 32767: (3, 5) gives 3 * 32768
// + 5 = 98309. The occupied set given to PositionsInLocation must be packed the same way for
// ground cells.
std::uint32_t CellKey(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint32_t>(x) << 15) | static_cast<std::uint32_t>(y);
}

// The score kept by a position that someone holds.
std::int32_t OccupiedScore(std::int32_t score, bool exclusive) {
    return exclusive ? StandingPosition::kUnusable : score / kSharedShare;
}

// |a - b| folded into [0, pi].
float Deviation(float a, float b) {
    // Angles 6.2 and 0.1 differ by 6.1, which folds to about 0.18, the short way round.
    float d = std::fmod(std::fabs(a - b), kTwoPi);
    if (d > kPi) d = kTwoPi - d;
    return d;
}

}  // namespace

// Moves the point of a ground location to the best cell of its tile, unless the present cell's
// value is already above kGoodStanding. A location with a partner may take only cells the grid
// assigns to it, and measures distance from its present point instead of from the tile's middle.
// If no cell scores above kFirstBest, the point stays where it is.
void BattleMap::ChooseLocationPoint(MapLocation& location) {
    if (location.IsStorey()) return;
    const MapCell* at = CellAt(location.pointX, location.pointY);
    if (at != nullptr && CellStandingValue(*at) > kGoodStanding) return;
    const std::int32_t x0 = location.blockX * LocationGrid::kCellsPerTile;
    const std::int32_t y0 = location.blockY * LocationGrid::kCellsPerTile;
    const bool partnered = location.HasPartner();
    const float refX = partnered ? static_cast<float>(location.pointX) : static_cast<float>(x0 + 4);
    const float refY = partnered ? static_cast<float>(location.pointY) : static_cast<float>(y0 + 4);
    std::int32_t best = kFirstBest;
    bool found = false;
    std::int32_t bestX = 0, bestY = 0;
    for (std::int32_t x = x0; x < x0 + LocationGrid::kCellsPerTile; ++x) {
        for (std::int32_t y = y0; y < y0 + LocationGrid::kCellsPerTile; ++y) {
            const MapCell* cell = CellAt(x, y);
            if (cell == nullptr) continue;
            if (partnered && locationGrid.At(x, y) != &location) continue;
            const std::int32_t w = CellStandingValue(*cell);
            // Distance can only lower a score, so a cell whose plain value is below the best
            // cannot win. A value of 10 two cells away scores 10 - 6 = 4.
            if (w < best) continue;
            const float d = std::hypot(static_cast<float>(x) - refX, static_cast<float>(y) - refY);
            const std::int32_t score = SampleIndexOf(static_cast<float>(w) - kPointDistanceCost * d);
            if (score > best) {
                best = score;
                bestX = x;
                bestY = y;
                found = true;
            }
        }
    }
    if (found) {
        location.pointX = bestX;
        location.pointY = bestY;
    }
}

void BattleMap::ChooseAllLocationPoints() {
    for (MapLocation& location : locationGrid.locations) {
        if (!location.IsStorey()) ChooseLocationPoint(location);
    }
}

// Fills out with scored positions, highest score first. A storey takes its candidates and their
// scores from the building, and threat, movement class and reference play no part; without a
// building the list is empty. A ground location yields an entry for each cell of its tile,
// including those marked kUnusable, so a caller has to look at the score before using one. The
// anchor matters only for storeys.
void BattleMap::PositionsInLocation(const Vector3* threat, const MapLocation& location,
                                    const std::set<std::uint32_t>* occupied, std::int32_t facing, bool exclusive,
                                    std::int32_t movementClass, const Vector3* reference,
                                    std::vector<StandingPosition>& out, std::uint32_t anchor) {
    out.clear();
    if (location.IsStorey()) {
        if (location.building == nullptr) return;
        const Building& building = *location.building;
        const std::int32_t storey = location.StoreyIndex();
        std::vector<StandingCandidate> candidates;
        building.StandingPositions(storey, facing, anchor, candidates);
        for (const StandingCandidate& c : candidates) {
            StandingPosition p;
            p.x = c.x;
            p.y = c.y;
            p.score = c.score;
            if (occupied != nullptr && occupied->count(building.PackedCell(c.x, c.y, storey)) != 0) {
                p.score = OccupiedScore(p.score, exclusive);
            }
            out.push_back(p);
        }
    } else {
        constexpr std::int32_t side = LocationGrid::kCellsPerTile;
        out.resize(side * side);
        for (std::int32_t j = side - 1; j >= 0; --j) {
            for (std::int32_t i = side - 1; i >= 0; --i) {
                StandingPosition& p = out[static_cast<std::size_t>(side * j + i)];
                p.x = location.blockX * side + i;
                p.y = location.blockY * side + j;
                p.score = CellCoverScore(threat, p.x, p.y, location, facing, movementClass);
                // A cell refused by CellCoverScore keeps its mark: neither holders nor distance
                // change it, and no random number is drawn for it.
                if (p.score == StandingPosition::kUnusable) continue;
                if (occupied != nullptr && occupied->count(CellKey(p.x, p.y)) != 0) {
                    p.score = OccupiedScore(p.score, exclusive);
                }
                if (reference != nullptr) {
                    const float d = std::hypot(static_cast<float>(p.x) - reference->x,
                                               static_cast<float>(p.y) - reference->y);
                    if (d == 0.0f) {
                        p.score += kAtReferenceBonus;
                    } else {
                        // A score of 60 two cells from the reference becomes 54 before the random
                        // part.
                        p.score = SampleIndexOf(static_cast<float>(p.score) - kPointDistanceCost * d);
                        p.score += RandomDraw() % 10;
                    }
                }
            }
        }
    }
    // Being stable, the sort leaves equal scores in the order they were filled in, row by row for
    // a tile.
    std::stable_sort(out.begin(), out.end(),
                     [](const StandingPosition& a, const StandingPosition& b) { return a.score > b.score; });
}

// Adds up to 200 points for cover on the flanks to a smaller share for concealment, plus a small
// random part, so two calls for the same cell can differ. Cells off the map, owned by another
// location, not open ground, protected by a feature, blocked by cover or too costly for the
// movement class are kUnusable.
std::int32_t BattleMap::CellCoverScore(const Vector3* threat, std::int32_t x, std::int32_t y,
                                       const MapLocation& location, std::int32_t facing,
                                       std::int32_t movementClass) {
    const MapCell* cell = CellAt(x, y);
    const std::int32_t c = std::clamp(movementClass, 0, kMovementClassCount - 1);
    if (cell == nullptr || locationGrid.At(x, y) != &location) return StandingPosition::kUnusable;
    const TerrainTypeRow& row = RowOf(*cell);
    if (row.openGround == 0 || row.featureProtect != 0 || BlockingCover(*cell) ||
        kTerrainMoveCosts[row.id][c] >= kProhibitiveCost) {
        return StandingPosition::kUnusable;
    }
    // Masking with 7 wraps the facing into the eight octants, so -1 acts as 7. The edge and the
    // terrain do not add up; the better one counts, with terrain doubled: 0.3 for the edge and 0.2
    // for the terrain compare as 0.3 and 0.4, giving 34 points.
    const float e = GeneralConcealment(EdgeCodeOf(EdgeWord(x, y), OppositeOctant(facing & 7)));
    const float g = 2.0f * GeneralConcealment(row.concealment);
    std::int32_t l = SampleIndexOf(std::max(e, g) * kConcealmentScale);
    if (cell->CoverClass() != 0) l /= 2;
    if (threat != nullptr && !(gBattleQueries != nullptr && gBattleQueries->BuildingAt(*threat, false) != nullptr)) {
        const float u = std::min(kThreatReach, std::hypot(threat->x - static_cast<float>(x),
                                                          threat->y - static_cast<float>(y)));
        // Concealment loses 3 percent per metre to the threat, up to 24 percent from 8 m on: 34
        // points become about 25.8 before conversion. A threat inside a building causes no loss.
        l = SampleIndexOf((1.0f - kThreatCloseness * u) * static_cast<float>(l));
    }
    float m = 0.0f;
    for (std::int32_t k = 1; k <= kFlankDistances; ++k) m = std::max(m, FlankCover(x, y, k, facing));
    // Anything short of nearly full cover is halved, so 0.8 is worth 80 points while 1.0 is worth
    // 200.
    if (m < kFullFlank) m *= 0.5f;
    return SampleIndexOf(m * kFlankWeight + static_cast<float>(l)) + RandomDraw() % 5;
}

// Walks the line joining the points k steps out in the two octants beside the facing, and returns
// the share of its cells that are not open. With 5 cells walked and 1 open the result is 0.8.
// Cells off the map are counted but never as open, so they raise the share.
float BattleMap::FlankCover(std::int32_t x, std::int32_t y, std::int32_t k, std::int32_t facing) const {
    const OctantDirection& next = kOctantDirections[NextOctantCounterClockwise(facing & 7)];
    const OctantDirection& previous = kOctantDirections[NextOctantClockwise(facing & 7)];
    LineStepper walk;
    walk.Start(x + k * next.dx, y + k * next.dy, x + k * previous.dx, y + k * previous.dy, false, false);
    std::int32_t count = 0, open = 0, cx = 0, cy = 0;
    while (walk.Next(cx, cy)) {
        ++count;
        const MapCell* cell = CellAt(cx, cy);
        if (cell == nullptr) continue;
        const TerrainTypeRow& row = RowOf(*cell);
        if (row.featureProtect == 0 && row.wallRubble == 0) ++open;
    }
    return count == 0 ? 0.0f : 1.0f - static_cast<float>(open) / static_cast<float>(count);
}

// Searches outward link by link from the start and returns the index of a location, picked at
// random among candidates close enough to the heading. Fully hidden locations from any ring come
// first, then those whose location as a whole is out of sight, then the last ring reached. The
// start's own index comes back when there is no candidate or rings is zero or less.
std::int32_t BattleMap::FindLocationToward(const MapLocation& start, float heading, float deviationLimit,
                                           float frontWindow, float rearWindow, std::int32_t movementClass,
                                           std::int32_t eyeLevel, const Vector3* observer, std::int32_t rings,
                                           bool* hiddenFound) {
    if (hiddenFound != nullptr) *hiddenFound = false;
    const std::int32_t c = std::clamp(movementClass, 0, kMovementClassCount - 1);
    std::vector<MapLocation>& locations = locationGrid.locations;
    LineOfSight* sight = gBattleQueries != nullptr ? gBattleQueries->Sight() : nullptr;
    const MapLocation* observerLocation = observer != nullptr ? LocationAt(*observer) : nullptr;
    Vector3 from;
    start.GroundPoint(from, nullptr);

    struct Candidate {
        std::int32_t index;
        float deviation;
    };
    std::map<std::int32_t, float> visited{{static_cast<std::int32_t>(start.index), 0.0f}};
    std::vector<Candidate> ring{{static_cast<std::int32_t>(start.index), 0.0f}};
    std::vector<Candidate> hidden, halfHidden;
    for (std::int32_t n = 0; n < rings; ++n) {
        std::vector<Candidate> next;
        for (const Candidate& at : ring) {
            const MapLocation& here = locations[static_cast<std::size_t>(at.index)];
            const std::int32_t links = std::min<std::int32_t>(here.linkCount, MapLocation::kMostLinks);
            for (std::int32_t l = 0; l < links; ++l) {
                const LocationLink& link = here.links[l];
                // Costs are bytes with 255 for no passage.
                if (link.cost[c] >= MapLocation::kNotPassable || link.target >= locations.size()) continue;
                const auto target = static_cast<std::int32_t>(link.target);
                if (visited.count(target) != 0) continue;
                const MapLocation& there = locations[link.target];
                Vector3 q;
                there.GroundPoint(q, nullptr);
                float a = 0.0f;
                if (q.x != from.x || q.y != from.y) {
                    a = std::atan2(q.y - from.y, q.x - from.x);
                    if (a < 0.0f) a += kTwoPi;
                }
                const float deviation = Deviation(a, heading);
                // Locations ahead or behind pass and those to the sides do not: with windows of
                // 0.8 and 2.4, a deviation of 1.5 is dropped. The angle is taken from the start,
                // not from the previous location, so a location refused here is refused by every
                // other route too.
                if (!(deviation <= frontWindow || deviation >= rearWindow)) continue;
                visited.emplace(target, deviation);
                next.push_back({target, deviation});
                // Without an observer or a sight test both hidden lists stay empty, and the last
                // ring decides.
                if (observer == nullptr || sight == nullptr) continue;
                if (!sight->TestPoints(*observer, eyeLevel, observerLocation, q, eyeLevel, &there, false, kSmokeBoth,
                                       nullptr)) {
                    hidden.push_back({target, deviation});
                } else if (observerLocation != nullptr &&
                           !sight->TestLocations(*observerLocation, eyeLevel, there, eyeLevel, false, kSmokeBoth,
                                                 nullptr)) {
                    halfHidden.push_back({target, deviation});
                }
            }
        }
        // If the links run out early the ring becomes empty and stays so; locations passed on the
        // way then count only if they were put on a hidden list.
        ring = std::move(next);
    }

    const std::vector<Candidate>* candidates = &ring;
    if (!hidden.empty()) {
        candidates = &hidden;
        if (hiddenFound != nullptr) *hiddenFound = true;
    } else if (!halfHidden.empty()) {
        candidates = &halfHidden;
    }
    if (candidates->empty()) return static_cast<std::int32_t>(start.index);
    std::vector<std::int32_t> within;
    for (const Candidate& k : *candidates) {
        if (k.deviation <= deviationLimit) within.push_back(k.index);
    }
    if (!within.empty()) {
        // With 4 locations, a draw of 0.6 gives 2.4 and so index 2. The min below covers a product
        // that reaches the size itself.
        const auto pick = static_cast<std::size_t>(RandomUniform() * static_cast<float>(within.size()));
        return within[std::min(pick, within.size() - 1)];
    }
    // With nothing inside the limit, the smallest deviation wins, and the first found wins a tie.
    const Candidate* least = &candidates->front();
    for (const Candidate& k : *candidates) {
        if (k.deviation < least->deviation) least = &k;
    }
    return least->index;
}
