// The world tests of a round's step: the buildings it enters, the trees and
// bushes, the map's wall segments, its timed fuse and the ground, each
// proposing an impact point, the one nearest the launch origin winning.
// Soldiers, vehicles and crew-served weapons are met by the collision pass
// (combat/ProjectileContacts.cpp) after these tests have shortened the path.
#include <array>
#include <cmath>
#include <vector>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/StandingBuildingGrid.h"
#include "combat/Cover.h"
#include "combat/Projectile.h"
#include "combat/WarheadKindGroups.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "map/WallPathIndex.h"
#include "map/WallSegment.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "platform/TimeCompare.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

constexpr float kArmingSlack = 0.01f;
constexpr float kShortestWalkSquared = 0.00001f;
constexpr float kWalkStep = 2.0f;
constexpr float kAboveGround = 0.01f;
// Above this much over the ground a hit of the ground test is a burst in the
// air.
constexpr float kAirBurstClearance = 1.0f;
constexpr float kRicochetStandOff = 0.2f;
// How far past the wall a round that went through bursts or flies on, and
// how far short of it one that stopped ends.
constexpr float kBurstInside = 0.3f;
constexpr float kFliesOnPast = 0.25f;
constexpr float kStopsShort = 0.05f;
constexpr std::int32_t kWallHardness = 200;
constexpr std::int32_t kPieceHardness = 250;
constexpr float kRicochetMargin = 0.2f;
constexpr float kLargeCalibreMm = 10.0f;
constexpr float kFarthest = 1.0e24f;
constexpr float kPathDiscSpare = 1.0f;

// The chance that a round entering a building's wall strikes it, by what the
// wall test met (BuildingSurface): a solid wall, windows, the balconies and
// roof bands, an open facade; last a wall inside the building.
constexpr std::array<float, 10> kEntryChances = {1.0f, 0.96f, 0.95f, 0.94f, 0.9f, 0.96f, 0.94f, 0.9f, 0.8f, 0.4f};

bool OutsideMap(const Vector3& p) {
    return gBattleMap != nullptr && (p.x < 0.0f || p.x >= gBattleMap->width || p.y < 0.0f || p.y >= gBattleMap->height);
}

// The building whose storey holds the point: the map location there is a
// building storey and the battle finds a building at the point.
Building* BuildingHolding(const Vector3& point) {
    if (gBattleMap == nullptr || gBattle == nullptr) return nullptr;
    const MapLocation* location = gBattleMap->LocationAt(point);
    if (location == nullptr || !location->IsBuildingStorey()) return nullptr;
    return gBattle->BuildingAt(point, false);
}

// The disc across the ground around the path's middle that holds every
// point of the path, with a metre to spare (the test points are summed in
// steps and land a little off the line).
bool NoBuildingNearPath(const Segment& path) {
    const float dx = path.delta.x * 0.5f;
    const float dy = path.delta.y * 0.5f;
    const float reach = std::sqrt(dx * dx + dy * dy) + kPathDiscSpare;
    return StandingBuildingGrid::NoneNear(*gBattle, path.start.x + dx, path.start.y + dy, reach);
}

}  // namespace

// ---- what a wall piece asks ----

float Projectile::Mass() const { return AmmoTypeAt(ammunition).projectileMass; }

float Projectile::FillerMass() const { return AmmoTypeAt(ammunition).fillerMass; }

std::int32_t Projectile::WarheadGroup() const {
    return BlastGroupOfWarheadKind(WarheadTypeAt(AmmoTypeAt(ammunition).warhead).kind);
}

float Projectile::Penetration(float obliquity, float thicknessMm, std::int32_t armourKind) const {
    return Penetration(true, obliquity, thicknessMm, armourKind, kPieceHardness);
}

bool Projectile::IsLargeRound() const {
    const AmmoType& ammo = AmmoTypeAt(ammunition);
    return ammo.calibre >= kLargeCalibreMm && WarheadTypeAt(ammo.warhead).kind != 0;
}

bool Projectile::BurstsOnWalls() const { return FillerMass() > 0.0f && WarheadGroup() < 2; }

bool Projectile::Proposes(const Vector3& point) const {
    return state == kFlying || (origin - point).LengthSquared() < (origin - impactPoint).LengthSquared();
}

// ---- the step ----

void Projectile::Update(std::uint32_t ms) {
    if (state != kFlying) return;
    if (!offMapRound && OutsideMap(previousPosition)) {
        state = kSpent;
        return;
    }

    Segment path = StepPath();
    bool armed = true;
    if (armingDistance != 0.0f) {
        const float d = (origin - position).Length();
        if (d <= armingDistance + kArmingSlack) {
            armed = false;
        } else if (armingDistance * armingDistance < (origin - previousPosition).LengthSquared()) {
            armingDistance = 0.0f;
        } else {
            // Only the part beyond the arming distance, ending at the
            // position.
            const float length = path.delta.Length();
            const Vector3 delta = length > 0.0f ? path.delta * ((d - armingDistance) / length) : path.delta;
            path = Segment(position - delta, delta);
        }
    }

    if (armed) {
        Vector3 normal;
        TestBuildings(path, normal);
        if (state == kRicochet) deflectionNormal = normal;

        Vector3 point;
        std::int32_t cue = 0;
        if (FoliageStopsSegment(IsLargeRound(), path, point, cue) && Proposes(point)) {
            state = kImpact;
            hitKind = kHitFoliage;
            impactPoint = point;
            pendingCue = cue;
        }

        bool ricochet = false;
        if (TestWallSegments(path, point, cue, ricochet, normal) && Proposes(point)) {
            state = ricochet ? kRicochet : kImpact;
            hitKind = kHitWall;
            impactPoint = point;
            pendingCue = cue;
            if (ricochet) deflectionNormal = normal;
        }

        const std::uint32_t now = GameTimeNow();
        if (fuseTime != 0 && TimeIsBefore(fuseTime, now)) {
            const std::uint32_t t0 = now - ms;
            const std::uint32_t lo = TimeIsBefore(fuseTime, t0) ? fuseTime : t0;
            const float span = static_cast<float>(TimeDifference(now, lo));
            const float r = ms == 0 || span <= 0.0f ? 1.0f : static_cast<float>(TimeDifference(fuseTime, lo)) / span;
            const Vector3 burst = path.start + path.delta * r;
            if (Proposes(burst)) {
                state = kImpact;
                hitKind = kHitAir;
                impactPoint = burst;
                pendingCue = 0;
            }
        }

        if (gBattleMap != nullptr) {
            const float b = burstHeight;
            const float g0 = gBattleMap->HeightAt(path.start.x, path.start.y);
            bool found = false;
            Vector3 ground;
            if (path.start.z - b <= g0) {
                ground = Vector3(path.start.x, path.start.y, g0);
                found = true;
            } else {
                const Segment lowered(path.start - Vector3(0.0f, 0.0f, b), path.delta);
                if (gBattleMap->IntersectSegment(lowered, ground, false)) {
                    ground.z += b;
                    found = true;
                }
            }
            if (found && Proposes(ground)) {
                state = kImpact;
                impactPoint = ground;
                const float g = gBattleMap->HeightAt(ground.x, ground.y);
                hitKind = ground.z > g + kAirBurstClearance ? kHitAir : kHitGround;
                if (hitKind == kHitGround) {
                    const MapCell* cell = gBattleMap->CellAt(static_cast<std::int32_t>(ground.x + 0.5f),
                                                             static_cast<std::int32_t>(ground.y + 0.5f));
                    if (cell != nullptr) {
                        auto pick = static_cast<std::int32_t>(RandomUniform() * 4.0f);
                        if (pick > 3) pick = 3;
                        pendingCue = IsTerrainType(cell->terrain) ? kTerrainTypes[cell->terrain].effectCodes[pick] : 0;
                    }
                }
            }
        }
    }

    if (state == kImpact || pendingVelocity) {
        position = impactPoint;
        // The collision pass tests the path up to the impact only.
        bounds = StepSphere();
    } else if (state == kRicochet) {
        Deflect(impactPoint, deflectionNormal, kRicochetStandOff);
    }
    if (state != kFlying) pendingImpact = true;
}

void Projectile::TestBuildings(const Segment& path, Vector3& normal) {
    if (path.delta.LengthSquared() < kShortestWalkSquared || gBattleMap == nullptr || gBattle == nullptr) return;
    const float length = path.delta.Length();
    auto steps = static_cast<std::int32_t>(length / kWalkStep);
    const Vector3 direction = path.delta / length;
    const Vector3 step = steps < 1 ? path.delta : direction * kWalkStep;
    if (steps < 1) steps = 1;
    if (OutsideMap(path.start)) return;
    // Every test point lies on the path: with no building near it the walk
    // finds none, tests no wall and draws nothing.
    if (NoBuildingNearPath(path)) {
        nextVelocity = velocity;
        return;
    }

    Building* previous = BuildingHolding(path.start);
    const Building* targetBuilding =
        targetLocation != nullptr && targetLocation->IsBuildingStorey() ? targetLocation->building : nullptr;
    // A shot from outside a building (or from another) into the building
    // where its target is enters it without a wall test.
    const bool through = targetBuilding != nullptr && shooterLocation != nullptr &&
                         !(shooterLocation->IsBuildingStorey() && shooterLocation->building == targetBuilding);

    const Vector3 savedVelocity = velocity;
    Vector3 from = path.start;
    for (std::int32_t i = 1; i <= steps; ++i) {
        const Vector3 x = path.start + step * static_cast<float>(i);
        if (OutsideMap(x)) break;
        const Segment stepPath(from, x - from);
        if (burstHeight != 0.0f) {
            Vector3 low = x;
            low.z = std::max(x.z - burstHeight, gBattleMap->HeightAt(x.x, x.y) + kAboveGround);
            if (gBattle->BuildingAt(low, false) != nullptr) {
                state = kImpact;
                impactPoint = x;
                hitKind = kHitAir;
                break;
            }
        }
        Building* here = BuildingHolding(x);
        Building* struck = nullptr;
        std::int32_t surface = kSurfaceMissed;
        bool ricochetAllowed = false;
        if (here != nullptr) {
            if (through && here == targetBuilding) {
                previous = here;
                from = x;
                continue;
            }
            struck = here;
            if (previous == here) {
                surface = kSurfaceInside;
            } else {
                ricochetAllowed = !BurstsOnWalls();
                const MapLocation* location = gBattleMap->LocationAt(x);
                if (location != nullptr && location == shooterLocation) {
                    const auto storey = static_cast<std::int32_t>(location->index) - here->firstLocation;
                    Vector3 hit;
                    surface = here->StoreyBlocksSegment(from, storey, x, &hit, &normal);
                } else {
                    Vector3 hit;
                    surface = here->ClassifySegment(stepPath, &hit, &normal);
                }
            }
        } else if (previous != nullptr && targetLocation != nullptr && previous != targetBuilding) {
            // Leaving a building toward a target elsewhere: out through its
            // wall.
            struck = previous;
            Vector3 hit;
            surface = previous->ClassifySegment(Segment(x, from - x), &hit, &normal);
        }
        previous = here;
        from = x;
        // A wall test that met nothing leaves the round flying.
        if (struck == nullptr || surface < 0 || surface >= static_cast<std::int32_t>(kEntryChances.size())) continue;
        if (RandomUniform() >= kEntryChances[static_cast<std::size_t>(surface)]) continue;

        const bool same = surface == kSurfaceInside;
        bool ricochet = false;
        float factor = 1.0f;
        const bool passes = WallPenetrates(*struck, same, ricochet, factor);
        impactPoint = x;
        if (FillerMass() <= 0.0f && passes) {
            pendingCue = kBuildingPassCue;
            pendingVelocity = true;
            velocity *= factor;
            if (same) {
                impactPoint = position;
                continue;
            }
            impactPoint = x + direction * kFliesOnPast;
            break;
        }
        if (ricochetAllowed && ricochet) {
            state = kRicochet;
            pendingCue = kBuildingCue;
        } else {
            state = kImpact;
            hitKind = same ? kHitInnerWall : kHitWall;
        }
        impactPoint = passes ? x + direction * kBurstInside : x - direction * kStopsShort;
        break;
    }
    nextVelocity = velocity;
    velocity = savedVelocity;
}

bool Projectile::WallPenetrates(const Building& building, bool same, bool& ricochet, float& speedFactor) {
    const float a = building.WallArmour(same);
    const float p = Penetration(false, 0.0f, a, 0, kWallHardness) * RandomFactor(1.0f);
    ricochet = false;
    if (p > a) {
        speedFactor = std::sqrt(1.0f - a / p);
        return true;
    }
    speedFactor = 1.0f;
    const float u = RandomUniform();
    ricochet = a > 0.0f && u > p / a - kRicochetMargin;
    return false;
}

bool Projectile::TestWallSegments(const Segment& path, Vector3& point, std::int32_t& cue, bool& ricochet,
                                  Vector3& normal) {
    if (gBattleMap == nullptr) return false;
    float nearest = kFarthest;
    bool found = false;
    // Every piece is asked in list order and each takes its draws; a piece
    // far from the path would only draw and miss, so its draws are skipped
    // over together with those of the far pieces that follow it. The pieces
    // whose place lies outside the path's reach box are far: only those the
    // index names are looked at, and the draws of the standing pieces
    // between two of them are counted from the index.
    const bool explosive = WallSegment::IsExplosiveRound(*this);
    const std::uint64_t drawsPerPiece = explosive ? 2u : 4u;
    std::uint64_t skipped = 0;
    const WallSegment::PathReach reach(path);
    const std::vector<WallSegment*>& walls = gBattleMap->walls;
    const WallPathIndex& index = WallPathIndex::For(walls);
    static std::vector<std::uint32_t> named;
    const bool indexed = index.Candidates(reach.x0, reach.x1, reach.y0, reach.y1, named);
    const std::size_t count = indexed ? named.size() : walls.size();
    std::size_t after = 0;  // the list position after the last piece looked at
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t i = indexed ? named[n] : n;
        if (indexed) skipped += drawsPerPiece * (index.StandingBefore(i) - index.StandingBefore(after));
        after = i + 1;
        WallSegment* wall = walls[i];
        if (wall->FarFromPath(path, reach)) {
            skipped += wall->MissDraws(explosive);
            continue;
        }
        if (skipped != 0) {
            SkipRandomDraws(skipped);
            skipped = 0;
        }
        Vector3 hit;
        std::int32_t sound = 0;
        bool stopped = false;
        Vector3 face;
        if (!wall->ProjectileHit(path, &hit, &sound, *this, &stopped, &face, true)) continue;
        const float d = (origin - hit).LengthSquared();
        if (d >= nearest) continue;
        nearest = d;
        found = true;
        point = hit;
        cue = sound;
        ricochet = stopped;
        normal = face;
    }
    if (indexed) skipped += drawsPerPiece * (index.StandingBefore(walls.size()) - index.StandingBefore(after));
    if (skipped != 0) SkipRandomDraws(skipped);
    return found;
}
