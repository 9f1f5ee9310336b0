#pragma once
// A battle with one rifleman of side 0 in his team and an enemy soldier of
// side 1 in front of him, for the tests of aiming, the fire start and
// firing. The rifleman's figure answers as the test says (his clip and turn
// complete on demand) and finds his weapon's named points at fixed offsets
// from his position, recording the names asked for. His weapon is a plain
// gun whose rate, barrels, readiness, sight and ranges the test sets; his
// fire target and burst queue are set by hand, as the fire decision and
// burst planning would.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/TargetRef.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"

// A gun of no type row with the figures a test sets.
struct FiringTestGun : TestWeapon {
    std::int32_t rate = 600;
    std::int32_t barrels = 1;
    std::int32_t ready = 0;
    std::int32_t viewDevice = 47;
    std::int32_t aimMs = 1500;
    float minRange = 0.0f;
    float maxRange = 800.0f;
    std::int32_t RateOfFire() const override { return rate; }
    std::int32_t BarrelCount(std::int32_t& nextBarrel) const override {
        nextBarrel = 0;
        return barrels;
    }
    std::int32_t ReadyState(std::int32_t /*situation*/, bool /*hurried*/) const override { return ready; }
    std::int32_t ViewDevice() const override { return viewDevice; }
    std::int32_t AimTime(float /*range*/, std::int32_t /*experience*/, bool /*randomise*/) const override {
        return aimMs;
    }
    float MinimumRange(std::int32_t /*ammunition*/) const override { return minRange; }
    float MaximumRange(std::int32_t /*ammunition*/) const override { return maxRange; }
};

// A team whose suppression the test sets.
struct FiringTestTeam : Team {
    float suppression = 0.0f;
    float GetSuppression() override { return suppression; }
};

class FiringTestSoldier : public Soldier {
public:
    bool clipDone = true;
    bool turnDone = false;
    std::vector<std::string> pointsAsked;
    bool ClipDone(std::int32_t* elapsed, std::int32_t* remaining) override {
        if (elapsed != nullptr) *elapsed = 0;
        if (remaining != nullptr) *remaining = clipDone ? 0 : 500;
        return clipDone;
    }
    bool TurnDone() override { return turnDone; }
    // "muzzle" 1.4 m above his feet, each further barrel 0.1 m to his left;
    // an "eject" point beside the muzzle.
    bool LocateModelPointWithDirection(const std::string& name, AnimatedModel* /*model*/, ModelNode* /*tree*/,
                                       Vector3& point, Vector3& direction, bool /*identityWhenMissing*/) override {
        pointsAsked.push_back(name);
        const bool eject = name.rfind("eject", 0) == 0;
        const std::size_t blank = name.find(' ');
        const float barrel = blank == std::string::npos ? 0.0f : static_cast<float>(name[blank + 1] - 'a' + 1);
        point = position + Vector3(eject ? -0.2f : 0.5f, 0.1f * barrel, 1.4f);
        direction = Vector3(1.0f, 0.0f, 0.0f);
        return true;
    }
};

struct FiringField : BattleTest {
    FiringTestTeam* team = nullptr;
    FiringTestTeam* enemyTeam = nullptr;
    FiringTestSoldier* shooter = nullptr;
    Soldier* enemy = nullptr;
    FiringTestGun* gun = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        battle->SetWorldMode(2);
        environment.SetGameTime(10000);
        environment.RestartFrameClock(50);
        team = new FiringTestTeam;
        team->identity.side = 0;
        team->SetActive(true);
        enemyTeam = new FiringTestTeam;
        enemyTeam->identity.side = 1;
        enemyTeam->SetActive(true);
        shooter = new FiringTestSoldier;
        shooter->side = 0;
        shooter->experience = 3;
        shooter->position = Vector3(100.0f, 100.0f, 0.0f);
        shooter->SetHeading(0.0f);
        shooter->SetActive(true);
        shooter->SetActionQuietly(1);
        shooter->JoinTeam(team, true);
        enemy = new Soldier;
        enemy->side = 1;
        enemy->position = Vector3(300.0f, 100.0f, 0.0f);
        enemy->previousPosition = enemy->position;
        enemy->SetActive(true);
        enemy->SetActionQuietly(1);
        enemy->JoinTeam(enemyTeam, true);
        gun = new FiringTestGun;
        gun->speed = 900.0f;
        gun->defaultCalibreMm = 5.56f;
        gun->LoadAmmo(3, 100);
        shooter->IssueItemWeapon(gun);
        team->sighted.insert(enemy);
    }
    // The enemy as his fire target with his primary weapon.
    void TargetEnemy() {
        shooter->fireTarget.target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
        shooter->fireTarget.ammoType = 3;
        shooter->weaponChoice = 0;
    }
    // Game time and the frame clock on by one step.
    void Step(std::uint32_t ms = 50) {
        environment.RestartFrameClock(ms);
        environment.SetGameTime(environment.GameTime() + ms);
    }
};
