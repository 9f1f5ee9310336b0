// Two platoons a side, made by the force tree on the data maker's first map,
// fight on their own: nothing is scripted after the forces stand. Every
// step of the battle runs (spotting, the units' status machines, the
// soldiers' actions and their idle thought, the scheduler's route slices):
// idle men take targets on their think timers, aim, fire and reload, the
// teams see the enemy and remember it, men are wounded, cower as their
// teams' suppression rises, and morale falls. The same battle from the same
// seed and clock, computed twice, logs the same events and leaves the same
// saved records byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "application/GameEventKinds.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/TargetRef.h"
#include "combat/Projectile.h"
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
#include "unit/ForceNode.h"
#include "unit/FormationNode.h"
#include "unit/FormationTypes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kStepMs = 50;
constexpr std::uint32_t kStart = 60000;
constexpr std::uint32_t kSteps = 2400;  // two minutes
constexpr std::uint32_t kSeed = 7719;
constexpr std::int32_t kCower = 4;
constexpr std::int32_t kAim = 18;
constexpr std::int32_t kBurst = 20;

bool IsReloading(std::int32_t action) {
    return (action >= 22 && action <= 24) || action == 87 || action == 15 || action == 25;
}

// The formation, team and squad types of the data maker's scenario: blue a
// company of rifle and fire teams with a squad, red an assault section's.
struct SideTypes {
    std::int32_t company, platoon, team, squad;
};
constexpr SideTypes kSideTypes[2] = {{211, 210, 1, 1}, {241, 240, 413, 66}};

std::unique_ptr<ForceNode> Node(std::int32_t kind, std::int32_t type, std::int32_t number, std::int32_t seed) {
    auto node = std::make_unique<ForceNode>();
    node->kind = kind;
    node->type = type;
    node->number = number;
    node->serviceBranch = 1;
    node->attributes.experience = 2;
    node->attributes.motivation = 3;
    node->attributes.equipmentQuality = 2;
    node->attributes.fitness = 1;
    node->attributes.headcount = 5;
    node->attributes.supply = 4;
    node->seedA = seed;
    node->seedB = seed + 500;
    return node;
}

ForceNode* Adopt(ForceNode& parent, std::unique_ptr<ForceNode> child) {
    child->parent = &parent;
    parent.children.push_back(std::move(child));
    return parent.children.back().get();
}

// A company of two platoons, each of two teams and a squad, in two rows
// facing the enemy across the open ground west of the stream.
ForceNodeList SideForces(std::int32_t side) {
    const SideTypes& types = kSideTypes[side];
    const std::int32_t base = 1000 * (side + 1);
    ForceNodeList list;
    list.push_back(Node(ForceNodeKind::kFormation, types.company, 1, base));
    for (std::int32_t p = 0; p < 2; ++p) {
        ForceNode* platoon = Adopt(*list[0], Node(ForceNodeKind::kFormation, types.platoon, p + 1, base + 10 * (p + 1)));
        const float y = 980.0f + 50.0f * static_cast<float>(p);
        const float x = side == 0 ? 400.0f : 500.0f;
        for (std::int32_t i = 0; i < 3; ++i) {
            const bool squad = i == 2;
            ForceNode* leaf =
                Adopt(*platoon, Node(squad ? ForceNodeKind::kSquad : ForceNodeKind::kTeam, squad ? types.squad : types.team,
                                     i + 1, base + 10 * (p + 1) + i + 1));
            leaf->location.x = x + (side == 0 ? -12.0f : 12.0f) * static_cast<float>(squad ? 1 : 0);
            leaf->location.y = y + 16.0f * static_cast<float>(i);
            leaf->location.facing = side == 0 ? 0.0f : 3.14159265f;
        }
    }
    return list;
}

// What a computed battle showed.
struct Fight {
    Bytes log;
    Bytes records;
    std::int32_t soldiers = 0;
    std::set<std::int32_t> targeted;
    std::set<std::int32_t> aimed;
    std::set<std::int32_t> burst;
    std::set<std::int32_t> reloaded;
    std::int32_t roundsLaunched = 0;
    // Men who cowered and who were wounded.
    std::set<std::int32_t> cowered;
    std::set<std::int32_t> wounded;
    // Teams that had an enemy in sight, that remember contacts, and whose
    // morale fell below where it started.
    std::set<std::int32_t> sawEnemy;
    std::set<std::int32_t> knewContacts;
    std::set<std::int32_t> moraleFell;
};

class SoldierIdleBattleTest : public MadeDataBattleTest {
protected:
    void EndBattle() override {
        blueForces.clear();
        redForces.clear();
        MadeDataBattleTest::EndBattle();
        ResetForceNodeIds();
    }

    void MakeBattle() {
        ClearIdRegistries();
        ResetUnitSequence();
        ResetForceNodeIds();
        battle = new Battle(FindPhaseRow(true, 2, 0));
        SeedRandom(kSeed);
        battle->SetWorldMode(2);
        map = BuildFirstBattleMap(*battle);
        ASSERT_NE(map, nullptr);
        gEnvironment->SetGameTime(kStart);
        gEnvironment->RestartFrameClock(kStepMs);
        blueForces = SideForces(0);
        redForces = SideForces(1);
        InstantiateForces(0, blueForces);
        InstantiateForces(1, redForces);
        SeedRandom(kSeed);
    }

    void Step(Fight& fight, std::map<std::int32_t, std::int32_t>& startMorale) {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        battle->jobScheduler.Run(10);
        for (Soldier* s : battle->lists.soldiers) {
            const std::int32_t id = s->Id();
            const std::int32_t kind = s->fireTarget.target.kind;
            if ((kind == TargetRef::kSoldier || kind == TargetRef::kUnit || kind == TargetRef::kLocation) &&
                s->weaponChoice <= 1) {
                fight.targeted.insert(id);
            }
            if (s->state == kAim) fight.aimed.insert(id);
            if (s->state == kBurst) fight.burst.insert(id);
            if (IsReloading(s->state)) fight.reloaded.insert(id);
            if (s->state == kCower) fight.cowered.insert(id);
            if (s->woundLevel > 0) fight.wounded.insert(id);
        }
        for (Team* team : battle->lists.teams) {
            const std::int32_t id = team->Id();
            // Morale states run from 0 (best) to 5 (worst).
            if (!startMorale.contains(id)) startMorale[id] = team->morale;
            if (team->morale > startMorale[id]) fight.moraleFell.insert(id);
            for (const Combatant* seen : team->sighted) {
                if (seen->Side() != team->identity.side) fight.sawEnemy.insert(id);
            }
            if (!team->knownContacts.empty()) fight.knewContacts.insert(id);
        }
    }

    Fight Compute() {
        Fight fight;
        MakeBattle();
        if (map == nullptr) return fight;
        fight.soldiers = static_cast<std::int32_t>(battle->lists.soldiers.Size());
        std::map<std::int32_t, std::int32_t> startMorale;
        for (std::uint32_t i = 0; i < kSteps; ++i) Step(fight, startMorale);
        MemoryStream log;
        WriteEventLog(log);
        fight.log.assign(log.Data(), log.Data() + log.Size());
        MemoryStream records;
        for (const FormationNode* node : battle->lists.formationNodes) node->Write(records);
        for (const Squad* squad : battle->lists.squads) squad->Write(records);
        for (const Team* team : battle->lists.teams) team->Write(records);
        for (const Soldier* soldier : battle->lists.soldiers) soldier->Write(records);
        for (const Soldier* soldier : battle->lists.removedSoldiers) soldier->Write(records);
        fight.records.assign(records.Data(), records.Data() + records.Size());
        for (GameEvent* event : gEventLog) {
            if (dynamic_cast<const ProjectileLaunchEvent*>(event) != nullptr) ++fight.roundsLaunched;
        }
        return fight;
    }

    ForceNodeList blueForces;
    ForceNodeList redForces;
};

::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& wanted) {
    if (got == wanted) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    return ::testing::AssertionFailure() << "the bytes differ from byte " << at << " (" << got.size() << " against "
                                         << wanted.size() << ")";
}

TEST_F(SoldierIdleBattleTest, TwoPlatoonsASideFightOnTheirOwnTheSameWayTwice) {
    const Fight first = Compute();
    ASSERT_NE(map, nullptr);
    EXPECT_GE(first.soldiers, 40) << "two platoons a side";
    // Nobody told a soldier what to do: the men took targets on their
    // think timers, aimed, fired bursts and reloaded.
    EXPECT_GT(first.targeted.size(), static_cast<std::size_t>(first.soldiers / 2));
    EXPECT_FALSE(first.aimed.empty());
    EXPECT_FALSE(first.burst.empty());
    EXPECT_GT(first.roundsLaunched, 100);
    EXPECT_FALSE(first.reloaded.empty()) << "emptied weapons were reloaded";
    // Every team saw the enemy and remembers what it saw.
    EXPECT_EQ(first.sawEnemy.size(), battle->lists.teams.Size());
    EXPECT_FALSE(first.knewContacts.empty());
    // Under that fire men fell wounded, others cowered as their team's
    // suppression rose, and morale fell.
    EXPECT_FALSE(first.wounded.empty());
    EXPECT_FALSE(first.cowered.empty());
    EXPECT_FALSE(first.moraleFell.empty());
    EndBattle();

    const Fight second = Compute();
    EXPECT_TRUE(SameBytes(second.log, first.log)) << "the event log";
    EXPECT_TRUE(SameBytes(second.records, first.records)) << "the saved records";
    EXPECT_EQ(second.targeted, first.targeted);
    EXPECT_EQ(second.burst, first.burst);
    EXPECT_EQ(second.reloaded, first.reloaded);
    EXPECT_EQ(second.cowered, first.cowered);
    EXPECT_EQ(second.wounded, first.wounded);
}

}  // namespace
