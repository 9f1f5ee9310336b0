// The squad's teams side by side: a team of a squad arriving at an open
// destination may take a neighbouring location instead, scored by its
// bearing off the facing, whether others stand there, its concealment and
// whether it is walled toward the facing.
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/GroundBearing.h"

namespace {

constexpr std::int32_t kBaseScore = 50;
// One below the base score: with no facing and equal concealment, an occupied neighbour loses to
// the destination by 49 to 50, while a free one wins with 99.
constexpr std::int32_t kNoFacingScore = 49;
constexpr std::int32_t kFreeScore = 50;
constexpr std::int32_t kOtherZoneScore = -9999;
constexpr std::int32_t kNoPartnerScore = -1000;
constexpr float kConcealmentWeight = 150.0f;
constexpr float kWalledScore = 100.0f;
// The squad's third team leaves a best this close to the second to its mate.
constexpr std::int32_t kThirdTeamMargin = 30;
// Cells around the destination searched for ground a building stands on.
constexpr std::int32_t kBuildingReach = 8;

MapLocation* LocationOf(std::int32_t index) {
    return gBattleMap != nullptr ? gBattleMap->locationGrid.AtIndex(index) : nullptr;
}

// Looks at the neighbouring locations first, then at the square of 17 by 17 cells around the
// destination's ground point. The map is used without a test here, so the caller must have made
// sure that it exists.
bool NearBuilding(const MapLocation& destination, const std::vector<std::int32_t>& neighbours) {
    for (const std::int32_t n : neighbours) {
        const MapLocation* location = LocationOf(n);
        if (location != nullptr && location->IsBuildingStorey()) return true;
    }
    Vector3 ground(0.0f, 0.0f, 0.0f);
    destination.GroundPoint(ground, nullptr);
    const auto x = static_cast<std::int32_t>(ground.x + 0.5f);
    const auto y = static_cast<std::int32_t>(ground.y + 0.5f);
    for (std::int32_t cy = y - kBuildingReach; cy <= y + kBuildingReach; ++cy) {
        for (std::int32_t cx = x - kBuildingReach; cx <= x + kBuildingReach; ++cx) {
            const MapCell* cell = gBattleMap->CellAt(cx, cy);
            // The range test must come before the table lookup below, which uses the terrain as
            // its index.
            if (cell == nullptr || cell->terrain >= kTerrainTypeCount) continue;
            if (kTerrainTypes[cell->terrain].buildingGround != 0) return true;
        }
    }
    return false;
}

}  // namespace

// The curve is 0 straight ahead, gives 89 at 90 degrees, peaks at about 100 near 112 degrees
// (exponent times falloff) and drops to 46 at 180. Places to the side and slightly behind
// therefore win over those in front. Expects degrees from 0 up.
std::int32_t Team::SquadBearingScore(double degrees) {
    constexpr double kScale = 8.1291e-08;
    constexpr double kExponent = 5.636199951171875;
    constexpr double kFalloff = 19.7924;
    return static_cast<std::int32_t>(kScale * std::pow(degrees, kExponent) * std::exp(-degrees / kFalloff));
}

// The destination itself skips the zone, partner, bearing and occupancy tests and starts from 50.
// With concealment 0.5 and no wall it scores 50 + 75 = 125, while a free neighbour at 90 degrees
// with the same concealment scores 89 + 50 + 75 = 214.
std::int32_t Team::ScoreSquadLocation(std::int32_t candidate, std::int32_t destination, float facingTo, bool mateFree,
                                      bool walled) {
    const MapLocation* c = LocationOf(candidate);
    const MapLocation* d = LocationOf(destination);
    if (c == nullptr || d == nullptr) return kOtherZoneScore;
    std::int32_t h = kBaseScore;
    if (candidate != destination) {
        if (gBattle != nullptr && gBattle->PhaseStage() != 0) {
            // Zone 0 passes; any other zone must be the destination's own.
            const std::int32_t zone = gBattleMap->SideZoneAt(*c, identity.side);
            if (zone != 0 && zone != gBattleMap->SideZoneAt(*d, identity.side)) return kOtherZoneScore;
        }
        if (!d->IsStorey() && d->partner >= 0) {
            if (c->partner < 0 || c->IsStorey() || c->partner == destination) return kNoPartnerScore;
        }
        // Written as a negation so that NaN, like a negative value, counts as no facing.
        if (!(facingTo >= 0.0f)) {
            h = kNoFacingScore;
        } else {
            Vector3 from(0.0f, 0.0f, 0.0f);
            Vector3 to(0.0f, 0.0f, 0.0f);
            d->GroundPoint(from, nullptr);
            c->GroundPoint(to, nullptr);
            float off = GroundBearing(from, to) - facingTo;
            // Brings the difference back within half a turn: a bearing of 350 degrees against a
            // facing of 10 gives 340, which becomes -20 and is scored as 20.
            if (off < -kPi) off += kTwoPi;
            if (off > kPi) off -= kTwoPi;
            h = SquadBearingScore(static_cast<double>(std::fabs(off) * 57.29578f));
        }
        std::vector<Vehicle*> vehicles;
        std::vector<Soldier*> soldiers;
        if (gBattle != nullptr) gBattle->CollectUnitsAtLocation(false, c, vehicles, &soldiers);
        bool othersThere = false;
        for (const Soldier* soldier : soldiers) {
            const Team* theirs = soldier->team;
            if (theirs == nullptr || theirs == this) continue;
            // With mateFree set, soldiers from other teams of this squad do not make the place
            // occupied.
            if (mateFree && squad != nullptr && theirs->squad == squad) continue;
            othersThere = true;
            break;
        }
        if (!othersThere) h += kFreeScore;
    }
    auto score = static_cast<std::int32_t>(c->Concealment() * kConcealmentWeight + static_cast<float>(h));
    // The flag tells whether the destination is walled toward the facing; if it is not, no
    // candidate gets the wall bonus.
    if (walled && c->IsWalledToward(facingTo)) score = static_cast<std::int32_t>(static_cast<float>(score) + kWalledScore);
    return score;
}

// Changes destination and returns true only when a neighbour wins. The squad's first team never
// moves aside, so the others spread around it.
bool Team::ChooseSquadLocation(std::int32_t& destination, float facingTo, bool mateFree, bool thirdTeam) {
    if (squad == nullptr || squad->GetFirstTeam() == this || gBattleMap == nullptr) return false;
    MapLocation* d = LocationOf(destination);
    if (d == nullptr || d->IsBuildingStorey()) return false;
    std::vector<std::int32_t> neighbours;
    d->Neighbours(neighbours);
    if (NearBuilding(*d, neighbours)) return false;
    const bool walled = d->IsWalledToward(facingTo);

    // Highest score first; equal scores keep the first inserted.
    std::multimap<std::int32_t, std::int32_t> scores;
    // Goes in first, so the destination wins ties, and the map is never empty when its first entry
    // is read below.
    scores.emplace(-ScoreSquadLocation(destination, destination, facingTo, mateFree, walled), destination);
    for (const std::int32_t n : neighbours) {
        MapLocation* location = LocationOf(n);
        if (location == nullptr || location->IsStorey() || !CanDeployAt(*location, false)) continue;
        scores.emplace(-ScoreSquadLocation(n, destination, facingTo, mateFree, walled), n);
    }
    if (thirdTeam && squad->GetTeam(2) == this && scores.size() >= 2) {
        // The keys are negated scores, so second minus best is the best score's lead: -214 and
        // -190 give 24, under the margin, and the best is dropped. The destination is never
        // dropped, and if it is the runner-up the team stays there.
        const auto best = scores.begin();
        const auto second = std::next(best);
        if (best->second != destination && second->first - best->first < kThirdTeamMargin) scores.erase(best);
    }
    const std::int32_t chosen = scores.begin()->second;
    if (chosen == destination) return false;
    destination = chosen;
    return true;
}
