// Many rounds on the data maker's first map through the battle's own steps,
// their outcomes folded into one digest: where each round is after every
// step, how it ended, what it struck, and the generator's state. The rounds
// are fired into and out of buildings, across field walls and hedges,
// through the woods and at the ground, rifle bullets and shells, so every
// world test of a round's step takes part. The digests were recorded from the
// plain walk of every test point and every wall piece: a faster path must
// give the same hits in the same order with the same draws.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "combat/Projectile.h"
#include "combat/ProjectileLaunch.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "map/WallSegment.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/FirstMapBattleTest.h"
#include "unit/Squad.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

constexpr std::uint32_t kStepMs = 50;
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kRifleAmmo = 3;

struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            value ^= (v >> (8 * i)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

class BattleProjectileOutcomesTest : public FirstMapBattleTest {
protected:
    void SetUp() override {
        FirstMapBattleTest::SetUp();
        UnitSpawnParams params;
        params.soldiers.identity.side = 0;
        auto* squad = new Squad(kRifleSquad, 1, 1.0f, params);
        std::vector<Soldier*> men;
        squad->GetSoldiers(men, true);
        ASSERT_FALSE(men.empty());
        shooter = men[0];
        shooter->position = Ground(1000.0f, 1000.0f);
        shooter->UpdateBounds();
        shooter->SetActionQuietly(kIdleAction);
        for (std::int32_t r = 1; r < kAmmoTypeCount && shell < 0; ++r) {
            const AmmoType& a = kAmmoTypes[r];
            const WarheadType& w = WarheadTypeAt(a.warhead);
            if (IsKnownAmmoType(r) && a.fillerMass > 1.0f && w.warheadClass == 1 && a.projectileMass > a.fillerMass) {
                shell = r;
            }
        }
        ASSERT_GT(shell, 0);
    }

    void Fire(const Vector3& from, const Vector3& to, MapLocation* fromLocation) {
        ProjectileLaunch shot;
        shot.owner = shooter;
        shot.origin = from;
        shot.aimPoint = to;
        shot.targetPoint = to;
        shot.weapon = shooter->weapons[0];
        shot.ammunition = kRifleAmmo;
        shot.shooterLocation = fromLocation;
        if (battle->SpawnProjectile(shot) != nullptr) ++fired;
    }
    void Shell(const Vector3& from, const Vector3& velocity, float burstHeight) {
        if (battle->LaunchProjectile(shell, from, velocity, 0.0f, burstHeight, nullptr, false) != nullptr) ++fired;
    }

    // Steps the battle, folding every round's state into the digest after
    // each step, until the rounds are gone or the steps run out.
    void Run(Digest& digest, int steps) {
        for (int step = 0; step < steps; ++step) {
            gEnvironment->RestartFrameClock(kStepMs);
            gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
            battle->SimulationStep(kStepMs);
            digest.Add(static_cast<std::uint64_t>(battle->projectiles.Size()));
            for (Projectile* round : battle->projectiles) {
                digest.Add(static_cast<std::uint64_t>(round->Id()));
                digest.Add(static_cast<std::uint64_t>(round->state));
                digest.Add(static_cast<std::uint64_t>(round->hitKind));
                digest.Add(static_cast<std::uint64_t>(round->pendingCue));
                digest.Add(static_cast<std::uint64_t>(round->finished ? 1 : 0));
                digest.Add(round->position);
                digest.Add(round->velocity);
                digest.Add(round->impactPoint);
                if (round->state != Projectile::kFlying && round->hitKind >= 0 && round->hitKind < 7) {
                    seenKinds[static_cast<std::size_t>(round->hitKind)] = true;
                }
            }
            digest.Add(static_cast<std::uint64_t>(RandomState()));
            if (battle->projectiles.Empty()) break;
        }
    }

    Soldier* shooter = nullptr;
    // What the rounds met, so that a digest never stands for fewer paths
    // than it claims.
    std::array<bool, 7> seenKinds{};
    std::int32_t shell = -1;
    int fired = 0;
};

// Rifle bullets into every standing building from four sides at two heights,
// and out of it from a storey toward a point 60 m off; shells at some of
// them, bursting on impact and in the air above.
TEST_F(BattleProjectileOutcomesTest, RoundsIntoAndOutOfBuildingsGiveTheRecordedOutcomes) {
    const std::vector<Building*> buildings = battle->lists.standingBuildings;
    ASSERT_GE(buildings.size(), 5u) << "the first map has houses";
    Digest digest;
    std::size_t n = 0;
    for (Building* building : buildings) {
        const Vector3 centre = Ground(building->bounds.centre.x, building->bounds.centre.y);
        const float r = building->bounds.radius + 20.0f;
        for (int side = 0; side < 8; ++side, ++n) {
            const float a = static_cast<float>(side) * 0.785398f + 0.2f;
            const Vector3 off(std::cos(a) * r, std::sin(a) * r, 0.0f);
            const Vector3 from = Ground(centre.x + off.x, centre.y + off.y) + Vector3(0.0f, 0.0f, 1.5f);
            const Vector3 to = centre + Vector3(0.0f, 0.0f, 1.0f + static_cast<float>(n % 3) * 2.5f);
            Fire(from, to, nullptr);
            Fire(from + Vector3(0.0f, 0.0f, 4.0f), centre - off + Vector3(0.0f, 0.0f, 3.0f), nullptr);
            // From inside, out through its walls, level and rising.
            const Vector3 inside = centre + Vector3(0.0f, 0.0f, 1.5f + static_cast<float>(side % 2) * 3.0f);
            MapLocation* storey = map->LocationAt(inside);
            Fire(inside, centre + off * 3.0f + Vector3(0.0f, 0.0f, static_cast<float>(side % 3)), storey);
            if (side % 3 == 0) {
                const Vector3 dir = (to - from) * (1.0f / (to - from).Length());
                Shell(from + Vector3(0.0f, 0.0f, 2.0f), dir * 250.0f, side == 3 ? 3.0f : 0.0f);
            }
            if (battle->projectiles.Size() > 120) Run(digest, 2);
        }
    }
    Run(digest, 80);
    EXPECT_GT(fired, 100);
    EXPECT_TRUE(seenKinds[Projectile::kHitWall]);
    EXPECT_TRUE(seenKinds[Projectile::kHitInnerWall]);
    EXPECT_TRUE(seenKinds[Projectile::kHitAir]);
    EXPECT_EQ(digest.value, 0x78db4ccf49023f77ull) << std::hex << digest.value;
}

// Rifle bullets across field walls and hedges and long shots across the
// map (woods, fields, hills), some flat over the ground, some falling.
TEST_F(BattleProjectileOutcomesTest, RoundsAcrossWallsAndTheOpenGiveTheRecordedOutcomes) {
    ASSERT_FALSE(map->walls.empty());
    Digest digest;
    std::size_t n = 0;
    for (std::size_t w = 0; w < map->walls.size(); w += 7) {
        const WallSegment& wall = *map->walls[w];
        const float a = static_cast<float>(n) * 0.7f;
        const Vector3 across(std::cos(a) * 25.0f, std::sin(a) * 25.0f, 0.0f);
        const Vector3 base = Ground(wall.position.x, wall.position.y);
        const float h = 0.3f + 0.4f * static_cast<float>(n % 4);
        Fire(Ground(base.x + across.x, base.y + across.y) + Vector3(0.0f, 0.0f, h),
             Ground(base.x - across.x, base.y - across.y) + Vector3(0.0f, 0.0f, h), nullptr);
        ++n;
        if (battle->projectiles.Size() > 120) Run(digest, 2);
    }
    for (int k = 0; k < 60; ++k) {
        const float x = 150.0f + static_cast<float>((k * 397) % 1700);
        const float y = 150.0f + static_cast<float>((k * 631) % 1700);
        const float a = static_cast<float>(k) * 2.3f;
        const Vector3 from = Ground(x, y) + Vector3(0.0f, 0.0f, 1.2f + static_cast<float>(k % 3) * 6.0f);
        const Vector3 to = Ground(x + std::cos(a) * 400.0f, y + std::sin(a) * 400.0f) + Vector3(0.0f, 0.0f, 1.0f);
        Fire(from, to, nullptr);
        if (k % 6 == 0) Shell(from + Vector3(0.0f, 0.0f, 30.0f), (to - from) * 0.5f, 0.0f);
    }
    Run(digest, 120);
    EXPECT_GT(fired, 60);
    EXPECT_TRUE(seenKinds[Projectile::kHitGround]);
    EXPECT_TRUE(seenKinds[Projectile::kHitWall]);
    EXPECT_TRUE(seenKinds[Projectile::kHitFoliage]);
    EXPECT_EQ(digest.value, 0x93aeedce32b78e43ull) << std::hex << digest.value;
}

}  // namespace
