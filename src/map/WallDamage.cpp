// Wall pieces under fire: projectiles caught or stopped, blasts adding damage,
// and a piece coming down with its rubble, sight change, events and dust.
#include <cmath>
#include <cstdint>

#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/BuildingDamageHooks.h"
#include "map/LineOfSight.h"
#include "map/MapEventSink.h"
#include "map/Terrain.h"
#include "map/TerrainTypes.h"
#include "map/WallDamage.h"
#include "map/WallDrawing.h"
#include "map/WallSegment.h"
#include "map/WallTypes.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"

namespace {

// Explosive rounds of the first two warhead groups.
constexpr std::int32_t kExplosiveClass = 0;
constexpr std::int32_t kLightClass = 1;
constexpr std::int32_t kHeavyClass = 2;
constexpr float kStoppingShare = 0.3f;
constexpr float kCrushDistance = 0.5f;
constexpr float kBlastMinimumRange = 3.1f;
constexpr float kBlastScale = 10.0f;
constexpr float kContactDistance = 0.1f;
constexpr float kContactScale = 1.33f;
constexpr float kNegligibleShare = 0.001f;
constexpr std::int32_t kNoRubble = 60;

// The squared distance across the ground (x and y) from the point to the
// path.
float HorizontalDistanceSquared(const Segment& path, const Vector3& point) {
    const float dx = path.delta.x;
    const float dy = path.delta.y;
    const float px = point.x - path.start.x;
    const float py = point.y - path.start.y;
    const float length = dx * dx + dy * dy;
    float t = length > 0.0f ? (px * dx + py * dy) / length : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = px - t * dx;
    const float ey = py - t * dy;
    return ex * ex + ey * ey;
}

std::int32_t ProjectileClass(const WallProjectile& projectile) {
    if (WallSegment::IsExplosiveRound(projectile)) return kExplosiveClass;
    const float u = RandomUniform();
    return u <= projectile.Mass() ? kHeavyClass : kLightClass;
}

float AngleBetween(const Vector3& a, const Vector3& b) {
    const float lengths = a.Length() * b.Length();
    if (!(lengths > 0.0f)) return 0.0f;
    float c = a.Dot(b) / lengths;
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    return std::acos(c);
}

// The dust of a fallen piece: two clouds sharing one drift velocity.
void RaiseDust(const WallSegment& wall, BuildingDamageHooks& effects) {
    const WallTypeRow& type = wall.Type();
    SmokePuff dust;
    dust.position = wall.position;
    dust.velocity.x = RandomUniform() * 0.8f - 0.4f;
    dust.velocity.y = RandomUniform() * 0.8f - 0.4f;
    dust.velocity.z = RandomUniform() * 0.12f;
    for (int cloud = 0; cloud < 2; ++cloud) {
        dust.textureSlot = RandomUniform() < 0.85f ? kSmokeDustSlot : kSmokeGraySlot;
        dust.lifeMs = 30000u + static_cast<std::uint32_t>(RandomDraw() % 10000);
        float g = 1.0f + RandomUniform() * 0.2f;
        if (RandomDraw() % 2 == 0) g = 1.0f / g;
        dust.size = 7.0f * type.height * type.thickness * g;
        dust.drift = 1;
        const float spread = 0.5f + RandomUniform() * 0.1f;
        dust.growth = std::fmin(1.0f, std::sqrt(type.height * type.thickness) * spread);
        effects.SpawnSmoke(dust);
    }
}

// The fall's game events, while the battle records them. A piece that is
// not in the battle map's list has no index a replay could name.
void RecordWallFall(const WallSegment& wall) {
    MapEventSink* sink = GetMapEventSink();
    if (sink == nullptr || gBattleMap == nullptr || !sink->RecordsEvents()) return;
    const std::int32_t index = gBattleMap->WallIndex(&wall);
    if (index >= 0 && index <= WallSegment::kMostWalls) sink->PostWallFall(index);
}

}  // namespace

bool WallSegment::IsExplosiveRound(const WallProjectile& projectile) {
    return projectile.FillerMass() > 0.0f && projectile.WarheadGroup() < 2;
}

bool WallSegment::FarFromPathLine(const Segment& path) const {
    return HorizontalDistanceSquared(path, position) > kReach * kReach;
}

bool WallSegment::ProjectileHit(const Segment& path, Vector3* hitPoint, std::int32_t* impactSound,
                                const WallProjectile& projectile, bool* stopped, Vector3* deflection,
                                bool nearChecked) {
    if (destroyed) return false;
    const WallTypeRow& type = Type();
    const std::int32_t kind = ProjectileClass(projectile);
    if (RandomUniform() > type.catchChance[kind]) return false;
    // A piece lies within its sub-cell (2.67 m, with at most half its
    // thickness beyond): a path farther than this from its place across the
    // ground cannot enter its box. Every piece of the map is asked for each
    // round's step, so the box test is kept for those near the path (the
    // draws above are made either way).
    if (!nearChecked && FarFromPath(path)) return false;
    Vector3 entry;
    if (!collisionBox.SegmentEntry(path, entry)) return false;
    if (hitPoint != nullptr) *hitPoint = entry;

    if (stopped != nullptr) {
        const Vector3 velocity = projectile.Velocity();
        Vector3 face;
        std::int32_t count = 0;
        WallSegment* present[2] = {nullptr, nullptr};
        for (WallSegment* n : neighbours) {
            if (n != nullptr) present[count++] = n;
        }
        if (count > 0) {
            auto pick = static_cast<std::int32_t>(RandomUniform() * static_cast<float>(count));
            if (pick >= count) pick = count - 1;
            const Vector3 run = position - present[pick]->position;
            face = Vector3{-run.y, run.x, 0.0f};
        } else {
            face = Vector3{-velocity.x, -velocity.y, -velocity.z};
            face.Deviate(kPi / 4.0f);
        }
        face.Normalize();
        if (deflection != nullptr) *deflection = face;
        if (kind == kExplosiveClass) {
            *stopped = false;
        } else {
            float obliquity = AngleBetween(face, velocity);
            FoldAngleQuarter(obliquity);
            const float millimetres = type.thickness * 1000.0f;
            const float penetration = projectile.Penetration(obliquity, millimetres, type.armourKind);
            *stopped = millimetres * kStoppingShare > penetration;
        }
    }

    auto sound = static_cast<std::int32_t>(RandomUniform() * 4.0f);
    if (sound > 3) sound = 3;
    if (impactSound != nullptr) {
        *impactSound = IsTerrainType(type.rubbleTerrain) ? kTerrainTypes[type.rubbleTerrain].effectCodes[sound] : 0;
    }
    return true;
}

void WallSegment::ApplyBlast(const Vector3& point, float chargeWeight, bool crush) {
    if (destroyed) return;
    const float distance = collisionBox.DistanceTo(point);
    if (crush) {
        if (distance < kCrushDistance) Destroy();
        return;
    }
    const float factor = RandomFactor(0.3f);
    const float overpressure = GetBuildingDamageHooks().BlastOverpressure(chargeWeight, distance, kBlastMinimumRange);
    float amount = overpressure * kBlastScale * factor;
    if (distance < kContactDistance) amount *= kContactScale;
    const float strength = Type().strength;
    // A blast that is not a number, or too weak to count, leaves no damage.
    if (!(amount >= kNegligibleShare * strength)) return;
    damage += amount;
    if (damage >= strength) Destroy();
}

void WallSegment::NoteWallsChanged() {
    ++stateChanges_;
    if (gBattleQueries != nullptr) {
        if (LineOfSight* sight = gBattleQueries->Sight()) {
            sight->wallsChangedAt = static_cast<std::int32_t>(Terrain::CurrentGameTime());
        }
    }
    InvalidateWallBatches();
}

void WallSegment::ApplyWallState(bool isDestroyed) {
    destroyed = isDestroyed;
    blocksSight = !isDestroyed && Type().sightTransmission < 1.0f;
    NoteWallsChanged();
}

void WallSegment::Destroy() {
    if (destroyed) return;
    destroyed = true;
    blocksSight = false;
    // Links are one way: every piece that ends on this one draws its cap.
    if (gBattleMap != nullptr) {
        for (WallSegment* other : gBattleMap->walls) {
            if (other != nullptr && other != this) other->ForgetNeighbour(this);
        }
    } else {
        for (WallSegment* n : neighbours) {
            if (n != nullptr) n->ForgetNeighbour(this);
        }
    }
    const WallTypeRow& type = Type();
    // A type without rubble ground leaves the ground as it is, but the
    // location still loses its wall.
    if (gBattleQueries != nullptr) gBattleQueries->CrushWalls(type.rubbleTerrain, collisionBox, location);
    NoteWallsChanged();
    RecordWallFall(*this);
    if (type.raisesDust != 0) RaiseDust(*this, GetBuildingDamageHooks());
}
