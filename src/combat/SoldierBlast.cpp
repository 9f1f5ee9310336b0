/*
 * Works out how badly one explosion hurts one soldier and how much it suppresses his team.
 * ApplyBlastToSoldier is the step that changes anything; BlastOnSoldier only computes, though it
 * uses up random draws, so reordering its tests changes later results. Two distances run through
 * it: D, from the true distance, decides reach and fragment hits, while Dm, which is D stretched
 * by cover and buildings, is held against the blast radii. Cover weakens fragments through their
 * reach and count instead. The worse of the wave's and the fragments' results stands.
 */
#include "combat/SoldierBlast.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "combat/Cover.h"
#include "combat/Explosion.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/DirectionOctants.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"

namespace {


// The distance a blast 3 to 9 m away counts as: farther than it is.
float EffectiveDistance(float d) {
    // The curve nearly meets the true distance at both ends (3.03 m gives about 3.06, 8.99 m about
    // 9.02) and lies above it between them: 5 m counts as about 7.2 m.
    if (d > 3.03f && d < 8.99f) return 6.2557f * std::pow(d - 3.0f, 0.20412f);
    return d;
}

// The share of fragments that find a soldier of the posture seen at
// elevation a (0 straight down or up, pi / 2 level).
float ExposedArea(std::int32_t posture, float a) {
    if (posture == 1) return ((0.0688028f * a - 0.4631804f) * a + 0.2458559f) * a + 0.6801429f;
    if (posture == 2) return ((-0.0794309f * a - 0.2612262f) * a + 1.0135515f) * a + 0.3596748f;
    if (a <= 0.0f) return 1.0030911f;
    return 1.0030911f - 38.583317f * std::exp(-4.8153853f * std::pow(a, -0.49641386f));
}

float AimHeight(std::int32_t posture) {
    if (posture == 1) return 1.0f;
    if (posture == 2) return 0.2f;
    return 1.4f;
}

std::int32_t StoreyOf(const Building& building, float z) {
    // The 0.01 keeps a height a hair under a floor on that floor: with storeys of 3 m, 2.99 m
    // above the base gives 1.007 and so storey 1, not 0.
    return static_cast<std::int32_t>((z - building.Base()) / building.storeyHeight + 0.01f);
}

// Whether the segment from the blast reaches the soldier: no floor between,
// the same room inside one building, no building, wall or ground in the way.
bool Exposed(const Segment& segment, const Explosion& explosion, const Soldier& soldier, Building* own) {
    const float z = soldier.position.z;
    // A burst more than 0.9 of a storey above the soldier counts as having a floor between,
    // provided he is below the building's blast cover height.
    if (own != nullptr && z < explosion.point.z - 0.9f * own->storeyHeight && z < own->BlastCoverHeight()) {
        return false;
    }
    const MapLocation* blastLocation =
        explosion.building != nullptr ? explosion.building->LocationAtHeight(explosion.point.z) : nullptr;
    const MapLocation* ownLocation = own != nullptr ? own->LocationAtHeight(z) : nullptr;
    if (own != nullptr && own == explosion.building && ownLocation != blastLocation) return false;
    if (gBattle == nullptr) return true;
    if (gBattle->SegmentHitsBuilding(segment, blastLocation, true, ownLocation, true)) return false;
    if (!(gBattle->WallSightFactor(segment) > 0.5f)) return false;
    Vector3 hit;
    if (gBattle->map != nullptr && gBattle->map->IntersectSegment(segment, hit, false)) return false;
    return true;
}

// The vegetation along the fragments' path, then the soldier's own cover.
bool FragmentsCaught(const Segment& segment, const Explosion& explosion, const Soldier& soldier, float theta) {
    // theta is measured from straight down, so below pi / 4 the burst stands more than 45 degrees
    // above him. The foliage test is skipped only if the explosion is also marked as an air burst.
    if (!(explosion.airBurst && theta < kPi / 4.0f)) {
        Vector3 struck;
        std::int32_t code = 0;
        if (FoliageStopsSegment(false, segment, struck, code)) return true;
    }
    return ShotBlockedByCover(false, segment, soldier, nullptr, nullptr);
}

}  // namespace

std::int32_t BlastWoundRoll(std::int32_t protectionClass) {
    struct Thresholds {
        float none, light, serious;
    };
    // Each row holds rising upper limits. In class 0 the first is -1, so every hit wounds; a draw
    // of 0.9 is serious in class 4 but kills in class 0.
    static constexpr Thresholds kClasses[5] = {
        {-1.0f, 0.45f, 0.836f}, {0.021f, 0.479f, 0.850f}, {0.182f, 0.693f, 0.914f},
        {0.261f, 0.757f, 0.934f}, {0.358f, 0.871f, 0.969f}};
    const Thresholds& t = kClasses[protectionClass >= 0 && protectionClass <= 4 ? protectionClass : 0];
    const float u = RandomUniform();
    if (u < t.none) return 0;
    if (u < t.light) return 1;
    if (u < t.serious) return 2;
    return 3;
}

std::int32_t BlastOnSoldier(const Explosion& explosion, const Soldier& soldier, std::int32_t protectionClass,
                            std::int32_t& suppression) {
    suppression = 0;
    const BlastRadii& r = explosion.radii;
    const float d = (soldier.position - explosion.point).Length();
    const float D = EffectiveDistance(d);
    // Leaves before any random draw. The 1.25 keeps soldiers in play whose stretch falls below 1,
    // as it can on the same storey (1 / 1.25).
    if (D > std::max(1.25f * r[BlastRadii::k0004], explosion.fragmentReach)) return 0;
    const std::int32_t vehicleCover = soldier.VehicleCoverFrom(explosion.point);
    if (vehicleCover == 2) return 0;

    const std::int32_t posture = soldier.posture >= 0 && soldier.posture <= 2 ? soldier.posture : 0;
    const Vector3 aim = soldier.position + Vector3{0.0f, 0.0f, AimHeight(posture)};
    Vector3 v = aim - explosion.point;
    // A burst exactly at the aim point would leave the segment and the angle without a direction.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) v.x = 0.001f;
    const Segment segment(explosion.point, v);
    const float theta = v.AngleTo(Vector3{0.0f, 0.0f, -1.0f});

    Building* own = gBattle != nullptr ? gBattle->BuildingAt(soldier.position, true) : nullptr;
    float reach = 0.0f;
    float count = 0.0f;
    float cover = 1.0f;
    if (Exposed(segment, explosion, soldier, own)) {
        reach = explosion.fragmentReach;
        // The angle passed is 0 for a burst level with the aim point and pi / 2 for one straight
        // above or below. Posture 0 falls from 1.0 to about 0.18 between the two, while posture 2
        // rises from 0.36 to about 1.0.
        count = explosion.fragmentCount * ExposedArea(posture, std::fabs(theta - kPi / 2.0f));
        const auto dx = static_cast<std::int32_t>(v.x * 1000.0f);
        const auto dy = static_cast<std::int32_t>(v.y * 1000.0f);
        // Less than a millimetre off the vertical there is no compass direction to look up, and
        // the ground gives no cover.
        if (dx == 0 && dy == 0) {
            cover = 0.0f;
        } else {
            float f = 0.0f;
            if (gBattle != nullptr && gBattle->map != nullptr) {
                f = gBattle->map->TerrainFactorAt(soldier.position.x, soldier.position.y, OctantOfDelta(dx, dy),
                                                  posture, nullptr, nullptr, nullptr);
            }
            // For a burst above the aim point the ground's cover shrinks with the angle: at theta
            // 80 degrees it keeps 0.94, at 60 degrees half, and from 45 degrees down nothing.
            if (theta < kPi / 2.0f) f *= std::cos(std::min(kPi - 2.0f * theta, kPi / 2.0f));
            cover = std::max(1.111f * f - 0.111f, 0.0f);
        }
    }
    if (soldier.vehicle != nullptr) {
        count *= 0.25f;
        if (cover < 0.5f) cover = 0.5f;
    }
    // An unexposed soldier keeps cover 1, so his distance is doubled, and with reach and count at
    // 0 no fragment can hit him.
    float l = 1.0f + cover;
    Building* blastBuilding = explosion.building;
    if ((blastBuilding != nullptr) != (own != nullptr)) {
        reach *= 0.75f;
        count *= 0.15f;
        l *= 1.4f;
    } else if (blastBuilding != nullptr) {
        if (blastBuilding == own &&
            StoreyOf(*own, explosion.point.z) == StoreyOf(*own, soldier.position.z)) {
            reach *= 0.75f;
            count *= 0.6f;
            l /= 1.25f;
        } else {
            reach *= 0.5f;
            count *= 0.03f;
            l *= 1.8f;
        }
    }
    if (vehicleCover == 1) {
        reach *= 0.5f;
        count *= 0.25f;
    }

    // The blast wave, band by band, drawing only as far as needed.
    const float Dm = D * l;
    std::int32_t result = 0;
    // p is 1 at the k50 radius and 0 at k35, so the wound is certain inside the first and
    // impossible beyond the second. With radii of 2 and 3 m, a Dm of 2.25 m gives 0.75.
    float p = (Dm - r[BlastRadii::k35]) / (r[BlastRadii::k50] - r[BlastRadii::k35]);
    if (p > RandomUniform()) {
        suppression = 100;
        return 3;
    }
    p = (Dm - r[BlastRadii::k10]) / (r[BlastRadii::k25] - r[BlastRadii::k10]);
    if (p > RandomUniform()) {
        result = 2;
    } else {
        p = (Dm - r[BlastRadii::k3b]) / (r[BlastRadii::k20] - r[BlastRadii::k3b]);
        if (p > RandomUniform()) result = 1;
    }
    if (Dm < r[BlastRadii::k04]) {
        // Gives 100 at the k3 radius, about 30 halfway out to k04 and at least 1 just inside k04.
        const float s = std::pow((Dm - r[BlastRadii::k04]) / (r[BlastRadii::k3] - r[BlastRadii::k04]), 1.7f) * 100.0f;
        suppression = std::clamp(static_cast<std::int32_t>(s), 1, 100);
    } else if (Dm < r[BlastRadii::k0004]) {
        suppression = 1;
    }

    // Fragments, counted as single hits (or batches of 10 and 100 far out),
    // once the trees and bushes on their way (not for a burst well above
    // him, whose fragments come down through the gaps) and his own cover
    // have let them through.
    if (D < reach && !FragmentsCaught(segment, explosion, soldier, theta)) {
        // At D = 10 m the chance per fragment is about 0.0056; close in it is capped at 0.4.
        const float h = std::min(3.5f / std::max(2.0f * kPi * D * D, 0.00001f), 0.4f);
        suppression = std::max(suppression, std::min(static_cast<std::int32_t>(h * 80.0f * count), 100));
        float n = count;
        // The fraction is settled by chance: 2.3 fragments give two sure tries and a third with
        // probability 0.3.
        while (n > RandomUniform()) {
            float chance = h;
            // A batch is tried once at 10 or 100 times the single chance, which the limits on h
            // hold below 0.05. At 20 m, 25 fragments make two batches of 10 and five single tries.
            if (n >= 100.0f && h < 0.0005f) {
                chance = 100.0f * h;
                n -= 100.0f;
            } else if (n >= 10.0f && h < 0.005f) {
                chance = 10.0f * h;
                n -= 10.0f;
            } else {
                n -= 1.0f;
            }
            if (chance > RandomUniform()) {
                result = std::max(result, BlastWoundRoll(protectionClass));
                if (result == 3) break;
            }
        }
    }
    return result;
}

void ApplyBlastToSoldier(Soldier& soldier, const Explosion& explosion, std::int32_t sparedSide) {
    if (soldier.side == sparedSide) return;
    std::int32_t suppression = 0;
    const std::int32_t severity = BlastOnSoldier(explosion, soldier, soldier.protectionClass, suppression);
    if (severity != 0) soldier.TakeWound(severity);
    // casualtyTime is read after TakeWound, so a wound that sets it also keeps the suppression
    // from his team.
    if (suppression > 0 && soldier.casualtyTime == 0 && soldier.team != nullptr) {
        soldier.team->AddBlastSuppression(suppression);
    }
}
