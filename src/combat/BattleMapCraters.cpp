// The craters a map's tiles name, blown with real explosions when the map
// is built, so that they look and act like the craters of the battle. Each
// tile seeds the program's generator from its own place, so its craters lie
// in the same places in every run; afterwards the generator goes on from where
// it was before the tile, so the craters take nothing from the sequence the
// rest of the map build draws from.
#include <cstdint>
#include <vector>

#include "combat/Explosion.h"
#include "map/BattleMap.h"
#include "map/CraterSets.h"
#include "map/MapTile.h"
#include "platform/Random.h"

namespace {

constexpr double kThirtyBits = 1073741952.0;
constexpr float kTileSide = 8.0f;
constexpr float kChargePerMetre = 6.0f;

// A 30-bit value from two draws, first high.
std::int32_t Draw30() {
    const std::int32_t high = RandomDraw();
    const std::int32_t low = RandomDraw();
    return (high << 15) | low;
}

float Fraction(std::int32_t r) { return static_cast<float>(static_cast<double>(r) / kThirtyBits); }

}  // namespace

void BattleMap::PlaceCraters(const std::vector<MapTile>& tiles) {
    const std::uint32_t outer = RandomState();
    for (const MapTile& tile : tiles) {
        if (!IsCraterSet(tile.craterSet)) continue;
        const CraterSetRow& set = kCraterSets[tile.craterSet];
        SeedRandom(static_cast<std::uint32_t>((tile.row + 7) * (tile.column + 13)));
        const std::int32_t pick = Draw30();
        const auto which = static_cast<std::int32_t>(static_cast<double>(pick) * 7.0 / kThirtyBits);
        const std::int32_t count = set.counts[which < 7 ? which : 6];
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t r1 = Draw30();
            const std::int32_t r2 = Draw30();
            const std::int32_t r3 = Draw30();
            const float size = set.smallest + Fraction(r1) * (set.largest - set.smallest);
            Vector3 p{(Fraction(r2) + static_cast<float>(tile.column)) * kTileSide,
                      (Fraction(r3) + static_cast<float>(tile.row)) * kTileSide, 0.0f};
            PlaceOnGround(p);
            Explosion(p, kChargePerMetre * size, size, true, false, Explosion::kCraterOnly, 2, 0, 0);
        }
        SetRandomState(outer);
    }
}
