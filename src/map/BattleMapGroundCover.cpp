// The battle map's ground cover: per 4 m square of the near ground handed in
// by the terrain's cover pass, the grass, flowers, rocks, brush, grain, reeds
// and rubble of the cells' cover sets as camera-facing quads. Every choice
// comes from the terrain's cover table, so the same spot shows the same
// plant in every frame and on every run.
#include <algorithm>
#include <cmath>

#include "gfx/Camera.h"
#include "gfx/Sphere.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/GroundCover.h"
#include "map/TerrainTypes.h"
#include "map/WindSampler.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"
#include "gfx/TextureCache.h"

namespace {

// Draws a square's plants in stages, each dropping work before the next. DrawGroundCover first
// compares the square's distance with the reach kept in the coarse grid, which
// CoverDistanceOfSquare fills in on first need. For a square near enough, it picks plants from the
// cover table, tests them by distance and camera, and shapes each one left into a quad for the
// collection. GroundCoverTexture loads a kind's texture only when one of its plants gets that far.
constexpr float kFarthestCover = 400.0f;
constexpr float kThinnedShare = 0.25f;
constexpr float kFadeStart = 0.85f;
constexpr float kFadeSpan = 0.15f;
constexpr float kSquareSlack = 0.1f;

// The battle's view-distance factor, 1 without a battle or for a value that
// cannot divide a distance.
float ViewFactor() {
    const float f = gBattleQueries != nullptr ? gBattleQueries->ViewDistanceFactor() : 1.0f;
    return f > 0.0f && std::isfinite(f) ? f : 1.0f;
}

// In C++ the remainder takes the dividend's sign, so n is added before the second remainder: -1
// becomes n - 1. The table thus repeats every n steps in both directions.
std::int32_t TableIndex(std::int32_t i, std::int32_t j) {
    constexpr std::int32_t n = Terrain::kGroundCoverSide;
    const std::int32_t a = ((i % n) + n) % n;
    const std::int32_t b = ((j % n) + n) % n;
    return a * n + b;
}

}  // namespace

// The slot is marked before the load is tried, so the load runs once per slot, whatever its
// outcome. With no environment the slot stays unmarked and a later call can still load it. The
// index is not checked here; DrawGroundCover passes kinds from 1 to kGroundCoverKindCount - 1.
const GroundCoverTextureSlot& BattleMap::GroundCoverTexture(std::int32_t kind) {
    GroundCoverTextureSlot& slot = groundCoverTextures[kind];
    if (slot.loaded != 0 || gEnvironment == nullptr) return slot;
    slot.loaded = 1;
    slot.texture.Load(gEnvironment->Textures(), ::kGroundCoverKinds[kind].texture, true);
    slot.alphaMode = slot.texture.alphaMode;
    if (slot.blendAsTested != 0 && slot.alphaMode == 2) slot.alphaMode = 1;
    slot.texture.alphaMode = slot.alphaMode;
    return slot;
}

// The cells at x + n and y + n are included because a plant belongs to its nearest cell: a 4 m
// square gives n = 4 and 5 by 5 cells. Without cover the result is 0, which rejects the square at
// any distance above that.
float BattleMap::CoverDistanceOfSquare(const GroundCoverSquare& square, std::int32_t x, std::int32_t y) const {
    const auto n = static_cast<std::int32_t>(static_cast<float>(square.count) * square.step + kSquareSlack);
    float farthest = 0.0f;
    for (std::int32_t cy = y; cy <= y + n; ++cy) {
        for (std::int32_t cx = x; cx <= x + n; ++cx) {
            const MapCell* c = CellAt(cx, cy);
            if (c == nullptr || !IsTerrainType(c->terrain)) continue;
            const std::int32_t set = kTerrainTypes[c->terrain].groundCoverSet;
            if (set <= 0 || !IsGroundCoverSet(set)) continue;
            for (const GroundCoverPair& pair : kGroundCoverSets[set].pairs) {
                if (pair.kind <= 0 || pair.kind >= kGroundCoverKindCount) break;
                farthest = std::max(farthest, ::kGroundCoverKinds[pair.kind].distance);
            }
        }
    }
    return farthest;
}

void BattleMap::DrawGroundCover(const GroundCoverSquare& square, GroundCoverCollection& collection) {
    if (square.coverTable == nullptr || !coarseGrid) return;
    const float f = ViewFactor();
    const auto x4 = static_cast<std::int32_t>(square.x0 + kSquareSlack);
    const auto y4 = static_cast<std::int32_t>(square.y0 + kSquareSlack);
    float reach = coarseGrid->At(x4, y4);
    if (reach == CoarseGrid::kNotComputed) {
        reach = CoverDistanceOfSquare(square, x4, y4);
        coarseGrid->Set(x4, y4, reach);
    }
    // Scaling the distance stands for dividing the reach: with a factor of 2, a square 60 m away
    // is skipped at a reach of 100, since 120 is more.
    if (std::min(square.distance * f, kFarthestCover) > reach) return;

    const Camera* active = WorldObject::ActiveCamera();
    const Camera* view = DrawingViewCamera();
    const Vector3 facing = view != nullptr ? view->eye : square.eye;
    WindSampler* wind = gBattleQueries != nullptr ? gBattleQueries->Wind() : nullptr;
    for (std::int32_t i = square.i0; i < square.i0 + square.count; ++i) {
        for (std::int32_t j = square.j0; j < square.j0 + square.count; ++j) {
            const GroundCoverRecord& r = square.coverTable[TableIndex(i, j)];
            const float x = square.x0 + static_cast<float>(i - square.i0) * square.step + r.a;
            const float y = square.y0 + static_cast<float>(j - square.j0) * square.step + r.b;
            const MapCell* c = CellAt(static_cast<std::int32_t>(x + 0.5f), static_cast<std::int32_t>(y + 0.5f));
            if (c == nullptr || !IsTerrainType(c->terrain)) continue;
            const std::int32_t set = kTerrainTypes[c->terrain].groundCoverSet;
            // One number decides both whether something grows and what: values at or above the
            // set's total leave the spot bare.
            if (set <= 0 || !IsGroundCoverSet(set) || !(r.u < GroundCoverTotal(set))) continue;
            const std::int32_t kind = GroundCoverKindFor(set, r.u);
            if (kind <= 0 || kind >= kGroundCoverKindCount) continue;
            const GroundCoverKindRow& row = ::kGroundCoverKinds[kind];

            const Vector3 spot(x, y, HeightAt(x, y));
            const float d = (spot - square.eye).Length();
            const float k = (r.keep != 0 || row.thinned == 0) ? 1.0f : kThinnedShare;
            const float limit = std::min(k * row.distance / f, kFarthestCover);
            if (!(d < limit)) continue;
            const float share = d / limit;
            // At a limit of 100, a plant 94 m away has a share of 0.94 and shrinks to 0.4 of its
            // height; its width stays.
            const float fade = share <= kFadeStart ? 1.0f : (1.0f - share) / kFadeSpan;
            const float size = fade * (row.minSize + (row.maxSize - row.minSize) * r.v);
            const float halfWidth = row.width * 0.5f;

            if (active != nullptr) {
                const Sphere bounds(Vector3(spot.x, spot.y, spot.z + size * 0.5f), std::max(size * 0.5f, halfWidth));
                if (!active->frustumSphere.IntersectsSphere(bounds) || active->ClassifySphere(bounds) == 0) continue;
            }

            Vector3 along = r.half != 0 ? facing - spot : spot - facing;
            Vector3 up(0.0f, 0.0f, 1.0f);
            Vector3 right;
            along.BuildFrame(up, right);
            right = right * halfWidth;
            up = up * size;
            GroundCoverQuad quad;
            quad.corners[0] = {spot - right, 0.0f, 0.0f};
            quad.corners[1] = {spot + right, 1.0f, 0.0f};
            quad.corners[2] = {spot + right + up, 1.0f, 1.0f};
            quad.corners[3] = {spot - right + up, 0.0f, 1.0f};
            if (row.wind != 0.0f && wind != nullptr && size > 0.0f) {
                float dx = 0.0f;
                float dy = 0.0f;
                const float m = wind->Sample(size * row.wind, spot.x, spot.y, dx, dy);
                const float q = m * m;
                // The top swings on an arc about the root instead of stretching the plant. For an
                // upright plant of size 1 and a (dx, dy) of length m = 0.6, the top ends about
                // 0.572 across and 0.82 up, still 1 from the root. The max keeps the square root
                // real when m exceeds twice the size.
                const float c2 = std::sqrt(std::max(1.0f - q / (4.0f * size * size), 0.0f));
                const Vector3 sway(dx * c2, dy * c2, -q / (2.0f * size));
                quad.corners[2].position = quad.corners[2].position + sway;
                quad.corners[3].position = quad.corners[3].position + sway;
            }
            collection.Add(kind, GroundCoverTexture(kind).texture, quad);
        }
    }
}
