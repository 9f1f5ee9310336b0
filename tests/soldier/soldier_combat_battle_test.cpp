// Soldiers of the program's own kinds fight on the data maker's first map: a
// blue rifle team and a red one in sight of each other across the open
// ground, and a blue grenadier (grenades only) close to the red team. Every
// step of the battle runs (spotting, the soldiers' thought, the scheduler's
// route slices): the fire decision makes hostiles targets, the riflemen aim
// and fire bursts whose rounds fly, and the grenadier winds up, throws, and
// his grenade lands and bursts. The same battle from the same seed and
// clock, computed twice, logs the same events byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "application/GameEventKinds.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/TargetRef.h"
#include "combat/BattleEffectEvents.h"
#include "combat/ProjectileEvents.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/FirstMap.h"
#include "support/MadeDataBattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Item.h"
#include "vehicle/Weapon.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kStepMs = 50;
constexpr std::uint32_t kStart = 60000;
constexpr std::uint32_t kSteps = 1200;  // one minute
constexpr std::uint32_t kSeed = 13502;
constexpr std::int32_t kRifleTeam = 18;
constexpr std::int32_t kFragmentation = 1;
constexpr std::int32_t kAim = 18;
constexpr std::int32_t kBurst = 20;
constexpr std::int32_t kWindUp = 35;
constexpr std::int32_t kThrow = 37;
// The reload actions: by hand (22 to 24), timed (87), a crew-served gun
// (15), two men on a heavy weapon (25).
bool IsReloading(std::int32_t action) {
    return (action >= 22 && action <= 24) || action == 87 || action == 15 || action == 25;
}

// What one computed minute showed.
struct Fight {
    Bytes log;
    // Soldier ids of the riflemen who took a hostile as a target with a
    // weapon, aimed, and fired a burst.
    std::set<std::int32_t> targeted;
    std::set<std::int32_t> aimed;
    std::set<std::int32_t> burst;
    // ... and those who emptied their weapon and reloaded it.
    std::set<std::int32_t> reloaded;
    // Rounds launched, by either side.
    std::int32_t roundsLaunched = 0;
    bool grenadierWoundUp = false;
    bool grenadierThrew = false;
    // The grenadier's charges as they appeared, and the blasts logged after
    // the first of them (events of the log, valid until the battle ends).
    std::vector<const ChargeAppearEvent*> throws;
    std::vector<const ExplosionEvent*> blasts;
};

class SoldierCombatBattleTest : public MadeDataBattleTest {
protected:
    // A rifle team of the program's kinds, its men in a row from the point.
    Team* RifleTeam(std::int32_t side, float x, float y) {
        UnitSpawnParams params;
        params.soldiers.identity.side = side;
        auto* team = new Team(kRifleTeam, side + 1, 1.0f, params);
        for (std::size_t i = 0; i < team->members.size(); ++i) {
            Soldier* s = team->members[i];
            s->position = Ground(x + 3.0f * static_cast<float>(i), y);
            s->UpdateBounds();
            s->SetHeading(side == 0 ? 0.6f : 0.6f + 3.14159265f);
            s->SetActionQuietly(kIdleAction);
        }
        return team;
    }

    // The battle as the minute begins, from the seed.
    void MakeBattle() {
        ClearIdRegistries();
        ResetUnitSequence();
        battle = new Battle(FindPhaseRow(true, 2, 0));
        SeedRandom(kSeed);
        battle->SetWorldMode(2);
        map = BuildFirstBattleMap(*battle);
        ASSERT_NE(map, nullptr);
        gEnvironment->SetGameTime(kStart);
        gEnvironment->RestartFrameClock(kStepMs);

        blue = RifleTeam(0, 400.0f, 1000.0f);
        red = RifleTeam(1, 440.0f, 1030.0f);
        // The last of the blue team becomes the grenadier: no weapon, two
        // fragmentation grenades, 16 m short of the red team's first man.
        grenadier = blue->members.back();
        for (Weapon* w : grenadier->weapons) {
            if (w != nullptr) grenadier->ReleaseWeapon(w);
        }
        grenadier->grenades.clear();
        grenadier->specialGrenades.clear();
        grenadier->gear.genericGrenades = 0;
        for (int i = 0; i < 2; ++i) grenadier->AddGrenade(new ExplosiveItem(kFragmentation));
        grenadier->position = Ground(428.0f, 1020.0f);
        grenadier->UpdateBounds();
        SeedRandom(kSeed);
    }

    // One step of the battle and the scheduler's slice after it, with what
    // the soldiers did in it.
    void Step(Fight& fight) {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        battle->jobScheduler.Run(10);
        for (Team* team : {blue, red}) {
            for (Soldier* s : team->members) {
                if (s == grenadier) {
                    fight.grenadierWoundUp = fight.grenadierWoundUp || s->state == kWindUp;
                    fight.grenadierThrew = fight.grenadierThrew || s->state == kThrow;
                    continue;
                }
                const std::int32_t kind = s->fireTarget.target.kind;
                if ((kind == TargetRef::kSoldier || kind == TargetRef::kUnit) && s->weaponChoice <= 1) {
                    fight.targeted.insert(s->Id());
                }
                if (s->state == kAim) fight.aimed.insert(s->Id());
                if (s->state == kBurst) fight.burst.insert(s->Id());
                if (IsReloading(s->state)) fight.reloaded.insert(s->Id());
            }
        }
    }

    Fight Compute() {
        Fight fight;
        MakeBattle();
        if (map == nullptr) return fight;
        for (std::uint32_t i = 0; i < kSteps; ++i) Step(fight);
        MemoryStream log;
        WriteEventLog(log);
        fight.log.assign(log.Data(), log.Data() + log.Size());
        for (GameEvent* event : gEventLog) {
            if (auto* appear = dynamic_cast<const ChargeAppearEvent*>(event)) {
                if (appear->thrower == grenadier->Id()) fight.throws.push_back(appear);
            } else if (auto* blast = dynamic_cast<const ExplosionEvent*>(event)) {
                if (!fight.throws.empty()) fight.blasts.push_back(blast);
            } else if (dynamic_cast<const ProjectileLaunchEvent*>(event) != nullptr) {
                ++fight.roundsLaunched;
            }
        }
        return fight;
    }

    Team* blue = nullptr;
    Team* red = nullptr;
    Soldier* grenadier = nullptr;
};

::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& wanted) {
    if (got == wanted) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    return ::testing::AssertionFailure() << "the bytes differ from byte " << at << " (" << got.size() << " against "
                                         << wanted.size() << ")";
}

TEST_F(SoldierCombatBattleTest, RiflemenAimFireAndReloadAndAGrenadeBurstsTheSameWayTwice) {
    const Fight first = Compute();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(first.targeted.empty()) << "the fire decision chose hostiles";
    EXPECT_FALSE(first.aimed.empty()) << "riflemen aimed";
    EXPECT_FALSE(first.burst.empty()) << "and fired bursts";
    EXPECT_GT(first.roundsLaunched, 0) << "whose rounds flew";
    EXPECT_FALSE(first.reloaded.empty()) << "and reloaded their emptied weapons";
    EXPECT_TRUE(first.grenadierWoundUp) << "the grenadier wound up";
    EXPECT_TRUE(first.grenadierThrew) << "and threw";
    ASSERT_FALSE(first.throws.empty()) << "a grenade left his hand";
    const ChargeAppearEvent& thrown = *first.throws.front();
    EXPECT_EQ(thrown.type, kFragmentation);
    // His figure has no "grenade" bone: the throw leaves 1.3 m above his
    // feet (he does not move while he throws).
    EXPECT_NEAR(thrown.position.z - map->HeightAt(thrown.position.x, thrown.position.y), 1.3f, 0.05f);
    bool burst = false;
    for (const ExplosionEvent* blast : first.blasts) {
        // A hand grenade's fuse is short, and it bursts where it fell, toward
        // the red team (the red men's own grenades burst among the blue).
        const float d = std::hypot(blast->centre.x - thrown.position.x, blast->centre.y - thrown.position.y);
        const bool towardRed = blast->centre.x > thrown.position.x && blast->centre.y > thrown.position.y;
        burst = burst || (blast->time >= thrown.time && blast->time <= thrown.time + 8000 && d > 5.0f && d < 30.0f &&
                          towardRed);
    }
    EXPECT_TRUE(burst) << "and burst";
    EndBattle();

    const Fight second = Compute();
    EXPECT_TRUE(SameBytes(second.log, first.log)) << "the event log";
    EXPECT_EQ(second.targeted, first.targeted);
    EXPECT_EQ(second.burst, first.burst);
    EXPECT_EQ(second.reloaded, first.reloaded);
}

}  // namespace
