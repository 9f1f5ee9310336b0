// Rounds striking on the data maker's first map through the battle's own
// steps: rifle fire wounds a man in the open, a shell bursts on the ground
// with a crater, and a field wall stops the bullets fired across it while a
// hedge lets some through.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "combat/Projectile.h"
#include "combat/ProjectileLaunch.h"
#include "map/BattleMap.h"
#include "map/WallSegment.h"
#include "map/WallTypes.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/FirstMapBattleTest.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

// At 50 ms a step, 20 steps make one second of game time; the step limits in the tests below can
// be read that way.
constexpr std::uint32_t kStepMs = 50;
constexpr float kRowY = 1300.5f;
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kRifleAmmo = 3;

// The tests place men with PlaceSquad, launch rounds with FireRifle and then call Step until the
// rounds have had time to end. Results are read from the battle, the map and the men, not from the
// launch itself.
class BattleProjectileHitsTest : public FirstMapBattleTest {
protected:
    // The men of a rifle squad of the side standing idle in a row from x.
    std::vector<Soldier*> PlaceSquad(std::int32_t side, float x, float y) {
        UnitSpawnParams params;
        params.soldiers.identity.side = side;
        auto* squad = new Squad(kRifleSquad, 1, 1.0f, params);
        std::vector<Soldier*> men;
        squad->GetSoldiers(men, true);
        for (std::size_t i = 0; i < men.size(); ++i) {
            // The men stand 3 m apart along y, so the third is at y + 6. Bounds are refreshed
            // after each move so that they match the new position.
            men[i]->position = Ground(x, y + 3.0f * static_cast<float>(i));
            men[i]->UpdateBounds();
            men[i]->SetActionQuietly(kIdleAction);
        }
        return men;
    }
    // Both clocks move on before the simulation runs, so the battle works through the step at its
    // new time. All three calls take the same length, which keeps them in agreement.
    void Step() {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
    }
    // The shooter must have a weapon in slot 0, as it is passed on unchecked. The result can be
    // null, and the wall test allows for that.
    Projectile* FireRifle(Soldier& shooter, const Vector3& from, const Vector3& to) {
        ProjectileLaunch shot;
        shot.owner = &shooter;
        shot.origin = from;
        shot.aimPoint = to;
        shot.targetPoint = to;
        shot.weapon = shooter.weapons[0];
        shot.ammunition = kRifleAmmo;
        return battle->SpawnProjectile(shot);
    }
};

TEST_F(BattleProjectileHitsTest, RifleFireWoundsAManInTheOpenAndEveryRoundEnds) {
    const std::vector<Soldier*> blue = PlaceSquad(0, 1200.0f, kRowY);
    const std::vector<Soldier*> red = PlaceSquad(1, 1260.0f, kRowY);
    ASSERT_FALSE(blue.empty());
    ASSERT_FALSE(red.empty());
    Soldier& shooter = *blue[0];
    Soldier& target = *red[0];
    ASSERT_NE(shooter.weapons[0], nullptr);
    for (int step = 0; step < 120; ++step) {
        // Fires one round a step at 60 m until the man is wounded, for at most 60 rounds. At least
        // the last 60 steps, three seconds, pass without a shot, so rounds still in flight can end
        // before the list is checked for being empty.
        if (step < 60 && target.woundLevel == 0) {
            FireRifle(shooter, shooter.position + Vector3(0.0f, 0.0f, 1.5f), target.position + Vector3(0.0f, 0.0f, 1.0f));
        }
        Step();
    }
    EXPECT_GT(target.woundLevel, 0) << "a rifle round struck him";
    EXPECT_TRUE(battle->projectiles.Empty()) << "every round struck something or left the map";
}

TEST_F(BattleProjectileHitsTest, AShellBurstsOnTheGroundAsAnExplosionWithACrater) {
    // The shell is picked by its properties, not by a fixed index, so the test survives a
    // reordered ammunition table. The search stops at the first match, and -1 is left if there is
    // none.
    std::int32_t shell = -1;
    for (std::int32_t r = 1; r < kAmmoTypeCount && shell < 0; ++r) {
        const AmmoType& a = kAmmoTypes[r];
        const WarheadType& w = WarheadTypeAt(a.warhead);
        if (IsKnownAmmoType(r) && a.fillerMass > 1.0f && w.warheadClass == 1 && a.projectileMass > a.fillerMass) shell = r;
    }
    ASSERT_GT(shell, 0);
    const std::size_t craters = map->craters.size();
    const Vector3 ground = Ground(1230.0f, kRowY + 40.0f);
    // From 150 m up at 250 m/s straight down, the ground is about 0.6 s or 12 steps away, well
    // inside the limit of 40.
    battle->LaunchProjectile(shell, ground + Vector3(0.0f, 0.0f, 150.0f), Vector3(0.0f, 0.0f, -250.0f), 0.0f, 0.0f,
                             nullptr, false);
    for (int step = 0; step < 40 && !battle->projectiles.Empty(); ++step) Step();
    EXPECT_TRUE(battle->projectiles.Empty());
    EXPECT_GT(map->craters.size(), craters);
}

TEST_F(BattleProjectileHitsTest, AFieldWallStopsRifleBulletsAndAHedgeLetsSomeThrough) {
    Soldier& shooter = *PlaceSquad(0, 1200.0f, kRowY)[0];
    struct Tried {
        bool found = false;
        int crossed = 0;
        int stopped = 0;
    };
    // Fires 30 rounds across the first standing wall of the wanted kind and then stops looking. A
    // wall needs a neighbour, since its direction is taken from the line between the two.
    auto fireAcross = [&](bool hedge) -> Tried {
        Tried tried;
        for (WallSegment* wall : map->walls) {
            if (wall->destroyed || wall->neighbours[0] == nullptr) continue;
            // A catch chance below 1 marks a hedge here, and anything else counts as a solid wall.
            if ((wall->Type().catchChance[1] < 1.0f) != hedge) continue;
            tried.found = true;
            const Vector3 run = wall->position - wall->neighbours[0]->position;
            // Turning the run by a quarter circle gives the direction across the wall: a run of
            // (4, 0) becomes (0, 4), then (0, 1) once normalised.
            Vector3 normal(-run.y, run.x, 0.0f);
            normal.Normalize();
            const Vector3 base = Ground(wall->position.x, wall->position.y);
            const Vector3 from = base + normal * 15.0f + Vector3(0.0f, 0.0f, 0.6f);
            const Vector3 to = base - normal * 15.0f + Vector3(0.0f, 0.0f, 0.6f);
            for (int shot = 0; shot < 30; ++shot) {
                Projectile* round = FireRifle(shooter, from, to);
                if (round == nullptr) continue;
                // The ID is kept because a round may be removed during a step, which would leave
                // the pointer dangling. Find then returns null, and that ends the loop.
                const std::int32_t id = round->Id();
                bool crossed = false;
                for (int step = 0; step < 10; ++step) {
                    Step();
                    const Projectile* flying = gProjectileRegistry.Find(id);
                    if (flying == nullptr || flying->finished) break;
                    // The round starts 15 m out on the positive side, so a value below -2 puts it
                    // clearly beyond the wall. Rounds that never get that far in the 10 steps
                    // count as stopped.
                    if ((flying->position - wall->position).Dot(normal) < -2.0f) crossed = true;
                }
                (crossed ? tried.crossed : tried.stopped) += 1;
            }
            break;
        }
        return tried;
    };
    const Tried wall = fireAcross(false);
    ASSERT_TRUE(wall.found) << "the first map has field walls";
    EXPECT_EQ(wall.crossed, 0) << "every bullet is caught by a stone or brick wall";
    const Tried hedge = fireAcross(true);
    // A map with no hedge passes without this part. Where there is one, the 30 rounds must show
    // both outcomes.
    if (hedge.found) {
        EXPECT_GT(hedge.crossed, 0);
        EXPECT_GT(hedge.stopped, 0);
    }
}

}  // namespace
