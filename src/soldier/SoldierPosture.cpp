// Where a soldier should be when he settles: standing, kneeling or prone.
// Crew roles, the comrade he follows, seats, his unit's movement and
// buildings decide outright; otherwise a small rule table over his team's
// suppression and his ground's concealment weighs the three postures, and a
// draw seeded by his position (so a soldier standing still keeps his choice)
// picks one. The answer is then fitted to the ground around him and to his
// weapon.
#include <algorithm>
#include <array>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/ConcealmentClasses.h"
#include "map/DirectionOctants.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "map/WeightedRules.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kStanding = 0;
constexpr std::int32_t kKneeling = 1;
constexpr std::int32_t kProne = 2;
constexpr std::int32_t kNoLimit = 3;
constexpr std::int32_t kNoCrew = 99;
constexpr std::int32_t kCrewHolder = 0;
constexpr std::int32_t kCrawlMode = 2;
constexpr std::int32_t kAssaultMode = 7;
// Of every 1000 ms, the ms in which a prone soldier stays prone.
constexpr std::uint32_t kStayProneMs = 975;

// Rule tables by concealment class (rows C0 open, C1 some cover, C2
// concealed, C3 building) and suppression class (columns S0 none, S1 some,
// S2 heavy), row-major.
constexpr std::array<float, 12> kProneRules = {0.8f, 0.95f, 1.0f, 0.6f, 0.8f, 1.0f, 0.2f, 0.4f, 0.5f, 0.0f, 0.0f, 0.0f};
constexpr std::array<float, 12> kKneelRules = {0.2f, 0.01f, 0.0f, 0.4f, 0.2f, 0.0f, 0.4f, 0.4f, 0.5f, 0.3f, 0.5f, 0.7f};
constexpr std::array<float, 12> kStandRules = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.15f, 0.05f, 0.0f, 0.7f, 0.5f, 0.3f};

// The cell steps of the octants 0 to 7.
constexpr std::int32_t kOctantStep[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// The ground types that keep a soldier kneeling beside them.
bool LimitsToKneeling(const BattleMap& map, std::int32_t x, std::int32_t y) {
    const MapCell* cell = map.CellAt(x, y);
    if (cell == nullptr || !IsTerrainType(cell->terrain)) return false;
    const TerrainTypeRow& row = kTerrainTypes[cell->terrain];
    return row.buildingGround != 0 || row.laterBytes[1] != 0;
}

std::int32_t FiringLimitOf(std::int32_t coverClass) {
    return IsConcealmentClass(coverClass) ? kConcealmentClasses[coverClass].firingPostureLimit : kProne;
}

}  // namespace

// Memberships of team suppression s (0 to 1) and of concealment c.
std::array<float, 3> SuppressionMemberships(float s) {
    std::array<float, 3> m{};
    m[0] = s <= 0.0f ? 1.0f : s < 0.01f ? 1.0f - s / 0.01f : 0.0f;
    m[1] = s <= 0.0f ? 0.0f : s <= 0.1f ? s / 0.1f : s < 0.5f ? 1.0f - (s - 0.1f) / 0.4f : 0.0f;
    m[2] = s <= 0.1f ? 0.0f : s < 0.5f ? (s - 0.1f) / 0.4f : 1.0f;
    return m;
}

std::array<float, 4> ConcealmentMemberships(float c) {
    std::array<float, 4> m{};
    m[0] = c <= 0.1f ? 1.0f : c < 0.3f ? 1.0f - (c - 0.1f) / 0.2f : 0.0f;
    m[1] = c <= 0.1f ? 0.0f : c <= 0.2f ? (c - 0.1f) / 0.1f : c < 1.0f ? 1.0f - (c - 0.2f) / 0.8f : 0.0f;
    m[2] = c <= 0.1f ? 0.0f : c < 1.0f ? (c - 0.1f) / 0.9f : 1.0f;
    m[3] = c <= 98.0f ? 0.0f : c < 99.0f ? c - 98.0f : 1.0f;
    return m;
}

// The three posture weights (prone, kneel, stand) of the memberships.
std::array<float, 3> PostureWeights(const std::array<float, 4>& cm, const std::array<float, 3>& sm) {
    std::array<float, 12> w{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (cm[i] <= 0.0f) continue;
        for (std::size_t j = 0; j < 3; ++j) w[i * 3 + j] = cm[i] * sm[j];
    }
    return {WeightedMean(w, kProneRules), WeightedMean(w, kKneelRules), WeightedMean(w, kStandRules)};
}

// The weighted draw of seed h over the weights.
std::int32_t DrawPosture(std::uint32_t h, const std::array<float, 3>& weights) {
    const auto total = static_cast<std::int64_t>(std::trunc(1000.0f * (weights[0] + weights[1] + weights[2])));
    const std::uint32_t n = total >= 1 ? static_cast<std::uint32_t>(total) : 1u;
    const float v = static_cast<float>(h % n) / 1000.0f;
    // A posture of no weight is never drawn (v of 0 would otherwise pick it).
    if (weights[0] > 0.0f && v <= weights[0]) return kProne;
    if (weights[1] > 0.0f && v <= weights[0] + weights[1]) return kKneeling;
    return kStanding;
}

std::uint32_t Soldier::PostureSeed() const {
    const auto own = static_cast<std::uint32_t>(Id());
    const auto weapon = weapons[0] != nullptr ? static_cast<std::uint32_t>(weapons[0]->Id()) : 0u;
    return own * 2654435761u + weapon * 40503u;
}

std::int32_t Soldier::ChoosePosture() {
    if (crewPosition != kNoCrew && crewPosition != kCrewHolder) return TeamCrewPosture();
    if (followedSoldier != nullptr && followedSoldier != this) return followedSoldier->ChoosePosture();
    if (IsSeated(true)) return kStanding;

    const float suppression = team != nullptr ? team->GetSuppression() : 0.0f;
    if (Unit* unit = CommandingUnit(); unit != nullptr && unit->GetPause() == 0) {
        const std::int32_t count = unit->WaypointCount();
        if (count >= 2 || (count == 1 && IsOccupied())) {
            const std::int32_t kind = unit->GetWaypoint(0).kind;
            const std::int32_t mode = IsOrderKind(kind) ? GetOrderKindRow(kind).movementMode : 0;
            if (mode == kCrawlMode) return kProne;
            if (mode == kAssaultMode) return suppression > 0.0f ? kProne : kKneeling;
            return suppression > 0.0f ? kKneeling : kStanding;
        }
    }

    const std::uint32_t h =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(13.0f * position.x + 17.0f * position.y))) +
        PostureSeed();
    std::int32_t p = kStanding;
    Building* building = gBattle != nullptr ? gBattle->BuildingAt(position, false) : nullptr;
    if (building != nullptr && !IsInBuilding(false)) {
        p = RoofAllowsStanding(*building) ? kStanding : kKneeling;
    } else if (posture == kProne && gBattle != nullptr && gBattle->PhaseStage() == 0 &&
               FiringPostureLimit(0.0f) == kProne && (h + GameTimeNow()) % 1000u < kStayProneMs) {
        p = kProne;
    } else {
        const std::array<float, 3> sm = SuppressionMemberships(suppression / 100.0f);
        std::array<float, 4> cm{0.0f, 0.0f, 0.0f, 1.0f};
        if (building == nullptr) {
            const MapLocation* location = CachedLocation();
            cm = ConcealmentMemberships(location != nullptr ? location->Concealment() : 0.0f);
        }
        p = DrawPosture(h, PostureWeights(cm, sm));
    }
    return FitPostureToWeapon(p, true);
}

std::int32_t Soldier::FitPostureToWeapon(std::int32_t p, bool limit) {
    const Weapon* primary = weapons[0];
    if (primary == nullptr) return p;
    std::int32_t lim = kNoLimit;
    if (limit && p != kStanding) {
        lim = FiringPostureLimit(0.0f);
        p = std::min(p, lim);
    }
    const std::int32_t ready = primary->ReadyState(p, false);
    if (ready == 0 || ready == 1) return p;
    if (!limit) {
        lim = kProne;
    } else if (lim == kNoLimit) {
        lim = FiringPostureLimit(0.0f);
    }
    std::int32_t best = 9999;
    for (std::int32_t q = kProne; q >= kStanding; --q) {
        const std::int32_t r = primary->ReadyState(q, false);
        std::int32_t score = r == 3 ? 8999 - q : r;
        if (q > lim) score += 100;
        if (r == 1) score -= 5;
        if (score < best) {
            best = score;
            p = q;
        }
    }
    return p;
}

std::int32_t Soldier::FiringPostureLimit(float angle) {
    if (IsInBuilding(true)) return kKneeling;
    const BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    if (map == nullptr) return kProne;
    const std::int32_t o = OctantOfAngle(Heading(true) + angle);
    std::int32_t ground = 0;
    std::int32_t edge = 0;
    map->TerrainFactorAt(position.x, position.y, OppositeOctant(o), std::clamp(posture, 0, 2), nullptr, &ground,
                         &edge);
    const std::int32_t v = std::min(FiringLimitOf(ground), FiringLimitOf(edge));
    if (v != kProne) return v;
    const std::int32_t dx = kOctantStep[o][0];
    const std::int32_t dy = kOctantStep[o][1];
    const auto cellOf = [](float c) { return static_cast<std::int32_t>(std::floor(c)); };
    if (LimitsToKneeling(*map, cellOf(position.x + 0.5f + static_cast<float>(dx)),
                         cellOf(position.y + 0.5f + static_cast<float>(dy)))) {
        return kKneeling;
    }
    if (LimitsToKneeling(*map, cellOf(position.x + 0.5f - static_cast<float>(dx)),
                         cellOf(position.y + 0.5f - static_cast<float>(dy)))) {
        return kKneeling;
    }
    return kProne;
}

bool Soldier::RoofAllowsStanding(const Building& building) { return building.RoofSurfaceIsOpen(); }
