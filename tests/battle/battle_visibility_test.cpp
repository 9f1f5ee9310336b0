// What the local player and each side see of an object, and what the
// mission's intel reveals: two own teams (one selected where asked) and an
// enemy team with soldiers, a vehicle and a crew-served weapon.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/Combatant.h"
#include "battle/IdRegistry.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/PhaseRows.h"
#include "support/SeedForDraw.h"
#include "turns/MissionParameters.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// Later than every contact time the tests store (10 to 9000), so each stored memory lies in the
// past.
constexpr std::uint32_t kNow = 50000;

// Contacts are written straight into the teams' sighted and knownContacts, so each test decides
// exactly who knows what. The fake host supplies what the battle asks of the player: selection,
// skill level, command mode and local side.
class BattleVisibilityTest : public ::testing::Test {
protected:
    // The registries and the random state are reset before the battle exists, so nothing from an
    // earlier test carries over. The battle comes before the teams, soldiers and vehicles that are
    // placed in it.
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(1);
        // A running battle whose phase shows nothing by itself.
        battle->SetPhaseRow(FindHiddenRunningRow());
        // In world mode 0 even an unknown enemy is visible, so the contact checks would prove
        // nothing there. The assertion stops the setup if the chosen row gives another mode.
        ASSERT_EQ(battle->WorldMode(), 2);
        environment.SetGameTime(kNow);
        selectedTeam = AddTeam(0);
        otherTeam = AddTeam(0);
        enemyTeam = AddTeam(1);
        ownSoldier = AddSoldier(selectedTeam, {10.0f, 10.0f, 0.0f});
        otherSoldier = AddSoldier(otherTeam, {20.0f, 10.0f, 0.0f});
        enemy = AddSoldier(enemyTeam, {90.0f, 90.0f, 0.0f});
        ownVehicle = new Vehicle;
        ownVehicle->identity.side = 0;
        battle->AddVehicle(ownVehicle);
        enemyVehicle = new Vehicle;
        enemyVehicle->identity.side = 1;
        enemyVehicle->position = Vector3{80.0f, 70.0f, 0.0f};
        battle->AddVehicle(enemyVehicle);
        // The mission parameters are global and outlive the fixture, so they are set here and
        // again in TearDown. Side 2 is neither of the two sides and means that nobody has intel.
        gMissionParameters.intelSide = 2;
        gMissionParameters.intelValue = 0;
    }
    void TearDown() override {
        // The battle and its objects go first, before the registries are emptied and while the
        // environment and host members still exist.
        battle.reset();
        gMissionParameters.intelSide = 2;
        gMissionParameters.intelValue = 0;
        ResetRandom();
        ClearIdRegistries();
    }
    Team* AddTeam(std::int32_t side) { return AddActiveTeam(side); }
    Soldier* AddSoldier(Team* team, const Vector3& at) { return AddActiveSoldier(team->identity.side, at, team); }
    // Both host fields name the same unit, so the battle gets one consistent answer whichever of
    // them it asks for.
    void Select(Unit* unit) {
        host.selectedOwnUnit = unit;
        host.selectedElement = unit;
    }
    // The side, position and active flag are set on the mount, since it is the mount, not the
    // weapon, that is passed to the visibility and intel queries.
    WeaponMount* AddEnemyMount(const Vector3& at) {
        auto* weapon = new Weapon(true);  // the battle's items own it
        WeaponMount* mount = weapon->GetMount();
        mount->side = 1;
        mount->position = at;
        mount->SetActive(true);
        return mount;
    }

    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    Team* selectedTeam = nullptr;
    Team* otherTeam = nullptr;
    Team* enemyTeam = nullptr;
    Soldier* ownSoldier = nullptr;
    Soldier* otherSoldier = nullptr;
    Soldier* enemy = nullptr;
    Vehicle* ownVehicle = nullptr;
    Vehicle* enemyVehicle = nullptr;
};

TEST_F(BattleVisibilityTest, WithoutASelectionEveryOwnObjectIsVisible) {
    for (const Combatant* object : std::initializer_list<const Combatant*>{ownSoldier, otherSoldier, ownVehicle}) {
        EXPECT_TRUE(battle->IsVisibleToPlayer(object, nullptr));
    }
    EXPECT_FALSE(battle->IsVisibleToPlayer(enemy, nullptr));
    // The enemy is still in no team's contacts; the world mode alone makes him visible.
    battle->SetWorldMode(0);
    EXPECT_TRUE(battle->IsVisibleToPlayer(enemy, nullptr));
}

TEST_F(BattleVisibilityTest, WithASelectionAnOwnObjectOutsideItNeedsTheSelectedUnitsKnowledge) {
    Select(selectedTeam);
    Soldier* rider = AddSoldier(selectedTeam, {0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        std::int32_t skill;
        std::int32_t commandMode;
        bool knownBySelected;
        bool otherVisible;
    };
    // Rows 1 and 2 differ only in the sighting, rows 1 and 3 only in the skill level, and rows 1
    // and 4 only in the command mode, so each change is shown to be enough by itself.
    const Case cases[] = {
        {"row 0", 0, 0, false, false},
        {"row 0, the selected team sees him", 0, 0, true, true},
        {"row 1 knows own forces", 1, 0, false, true},
        {"box selection", 0, 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.skillLevel = c.skill;
        host.commandMode = c.commandMode;
        // Without this the sighting from the second case would stay, and the two cases after it
        // would pass for the wrong reason.
        selectedTeam->sighted.clear();
        if (c.knownBySelected) selectedTeam->sighted.insert(otherSoldier);
        EXPECT_EQ(battle->IsVisibleToPlayer(otherSoldier, nullptr), c.otherVisible);
        EXPECT_TRUE(battle->IsVisibleToPlayer(ownSoldier, nullptr));  // a member of the selection
    }
    // The last case leaves command mode 6, in which own objects outside the selection are visible,
    // so the vehicle would not start out hidden.
    host.skillLevel = 0;
    host.commandMode = 0;
    // A vehicle of the selection through its rider, or selected itself.
    EXPECT_FALSE(battle->IsVisibleToPlayer(ownVehicle, nullptr));
    rider->vehicle = ownVehicle;
    EXPECT_TRUE(battle->IsVisibleToPlayer(ownVehicle, nullptr));
    // The rider leaves again, so the next expectation rests on the vehicle's own place in the
    // selection.
    rider->vehicle = nullptr;
    host.further.push_back(ownVehicle);
    EXPECT_TRUE(battle->IsVisibleToPlayer(ownVehicle, nullptr));
}

TEST_F(BattleVisibilityTest, AtTheTopSkillLevelEveryOwnTeamsContactsCountDespiteASelection) {
    Select(selectedTeam);
    // Only the team that is not selected sees the enemy. At skill level 0 that contact is ignored
    // while another team is selected; at level 3 it counts.
    otherTeam->sighted.insert(enemy);
    host.skillLevel = 0;
    EXPECT_FALSE(battle->IsVisibleToPlayer(enemy, nullptr));
    host.skillLevel = 3;
    EXPECT_TRUE(battle->IsVisibleToPlayer(enemy, nullptr));
}

TEST_F(BattleVisibilityTest, AnUnknownEnemyGivesTheLatestMemoryOfTheOwnTeams) {
    // Filled with a time of 99 so that the check below can tell that the call resets the time to 0
    // when no memory exists, and does not leave the caller's old value.
    ContactMemory memory{{1.0f, 1.0f, 1.0f}, 99};
    EXPECT_FALSE(battle->IsVisibleToPlayer(enemy, &memory));
    EXPECT_EQ(memory.time, 0u);

    selectedTeam->knownContacts.insert(enemy, ContactMemory{{1.0f, 0.0f, 0.0f}, 5000});
    otherTeam->knownContacts.insert(enemy, ContactMemory{{2.0f, 0.0f, 0.0f}, 7000});
    // The newest of the three, yet the answer is 7000: an enemy team's memory must not leak to the
    // player.
    enemyTeam->knownContacts.insert(enemy, ContactMemory{{3.0f, 0.0f, 0.0f}, 9000});  // not ours
    EXPECT_FALSE(battle->IsVisibleToPlayer(enemy, &memory));
    EXPECT_EQ(memory.time, 7000u);
    EXPECT_FLOAT_EQ(memory.position.x, 2.0f);

    // With a selection at row 0 only the selected unit's memory counts.
    Select(selectedTeam);
    // The same variable still holds 7000 from the call before, so 5000 shows that it was
    // overwritten with the selected team's older memory.
    EXPECT_FALSE(battle->IsVisibleToPlayer(enemy, &memory));
    EXPECT_EQ(memory.time, 5000u);
}

TEST_F(BattleVisibilityTest, EachSideIsAskedDirectlyWhicheverSideIsLocal) {
    // (A team sees its own men; only what the test gives each side is asked
    // here.)
    for (Team* team : {selectedTeam, otherTeam, enemyTeam}) team->sighted.clear();
    selectedTeam->sighted.insert(enemy);
    for (std::int32_t local : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "local side " << local);
        host.localSide = local;
        EXPECT_TRUE(battle->IsSeenBySide(enemy, 0));
        EXPECT_FALSE(battle->IsSeenBySide(enemy, 1));
        // Asked with side 2 the answer is true although only side 0 has the contact. As a result
        // of SoleSpottingSide, 2 means something else: no single side, be it nobody or both.
        EXPECT_TRUE(battle->IsSeenBySide(enemy, 2));
        EXPECT_EQ(battle->SoleSpottingSide(enemy), 0);
        // The queries must leave the host's local side as they found it.
        EXPECT_EQ(host.localSide, local);
    }
    // The loop ended with side 1 as the local one.
    host.localSide = 0;
    EXPECT_EQ(battle->SoleSpottingSide(enemyVehicle), 2);  // nobody
    enemyTeam->sighted.insert(enemy);
    EXPECT_EQ(battle->SoleSpottingSide(enemy), 2);  // both
    EXPECT_EQ(battle->SoleSpottingSide(nullptr), 2);
    // Side 1 knows of the local side's soldier.
    enemyTeam->sighted.insert(ownSoldier);
    EXPECT_TRUE(battle->IsKnownToOpponent(ownSoldier));
    // The soldier's own team had its sighted set cleared above, so side 1 is the only side that
    // sees him.
    EXPECT_EQ(battle->SoleSpottingSide(ownSoldier), 1);
}

TEST_F(BattleVisibilityTest, TheQuickContactAnswerIsTheContactAnswerOfEveryTeam) {
    // Every team against every object, in sight or not, with and without the
    // skill level's own-forces knowledge, and once more after a team lost
    // all its men: the knowledge queries' quick answer is GetContact's.
    WeaponMount* mount = AddEnemyMount({60.0f, 60.0f, 0.0f});
    const std::vector<const Combatant*> objects = {ownSoldier, otherSoldier, enemy, ownVehicle, enemyVehicle, mount,
                                                   nullptr};
    for (Team* team : {selectedTeam, otherTeam, enemyTeam}) team->sighted.clear();
    selectedTeam->sighted.insert(enemy);
    selectedTeam->sighted.insert(otherSoldier);
    enemyTeam->sighted.insert(ownVehicle);
    // Remembered but not in sight, which covers the case where a team holds a memory without a
    // current contact.
    enemyTeam->knownContacts.insert(ownSoldier, ContactMemory{{1.0f, 1.0f, 0.0f}, 10});
    // Two copies of the same row that differ in one field only, so a difference between the two
    // rounds can come from nothing else.
    SkillLevel knowsOwn = SkillLevelRow(0);
    SkillLevel knowsNothing = SkillLevelRow(0);
    knowsOwn.g = 1;
    knowsNothing.g = 0;
    // One pass asks three teams about seven objects, null included, and runs four times: for both
    // skill rows, with the enemy soldier alive and as a casualty.
    const auto compare = [&]() {
        for (Team* team : {selectedTeam, otherTeam, enemyTeam}) {
            for (std::size_t i = 0; i < objects.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "team side " << team->identity.side << ", object " << i);
                EXPECT_EQ(team->HasContactNow(objects[i]), team->GetContact(objects[i], nullptr));
            }
        }
    };
    for (const SkillLevel* skill : {&knowsOwn, &knowsNothing}) {
        host.skill = skill;
        compare();
        enemy->casualty = true;  // the enemy team has no living man left
        compare();
        // Restored so that the second skill row starts with a living enemy team too.
        enemy->casualty = false;
    }
    // The pointer refers to a local of this test and must not outlive it.
    host.skill = nullptr;
}

TEST_F(BattleVisibilityTest, IntelRevealsByItsValueToEveryTeamOfItsSide) {
    WeaponMount* mount = AddEnemyMount({60.0f, 60.0f, 0.0f});
    gMissionParameters.intelSide = 0;
    // A side with intel of value 0 learns nothing.
    gMissionParameters.intelValue = 0;
    battle->RevealEnemyPositions();
    EXPECT_TRUE(selectedTeam->knownContacts.empty());

    // At 100 the chance is 1 for each object, so the result does not depend on the random state.
    gMissionParameters.intelValue = 100;
    battle->RevealEnemyPositions();
    for (Team* team : {selectedTeam, otherTeam}) {
        for (const Combatant* object : std::initializer_list<const Combatant*>{enemy, enemyVehicle, mount}) {
            const ContactMemory* memory = team->knownContacts.find(object);
            ASSERT_NE(memory, nullptr);
            // Contacts from intel carry a fixed time of their own, not the current game time.
            EXPECT_EQ(memory->time, Team::kIntelContactTime);
            EXPECT_FLOAT_EQ(memory->position.x, object->Position().x);
        }
        EXPECT_FALSE(team->knownContacts.contains(otherSoldier));
    }
    EXPECT_TRUE(enemyTeam->knownContacts.empty());

    // No intel side: nothing, and no draw.
    gMissionParameters.intelSide = 2;
    SeedRandom(5);
    const std::uint32_t before = RandomState();
    battle->RevealEnemyPositions();
    // An unchanged state proves that no number was drawn; an extra draw would shift every random
    // result after it.
    EXPECT_EQ(RandomState(), before);
}

TEST_F(BattleVisibilityTest, IntelIsSpreadOverATeamSoThatOneOfItIsRevealedWithItsValue) {
    gMissionParameters.intelValue = 50;
    // Each of four misses with 0.5^(1/4) = 0.840896, and 0.840896^4 = 0.5, so at least one of them
    // is revealed with the intended 50 %. The call below passes 3, one less than the four in the
    // root.
    const float each = 0.159104f;  // 1 - 0.5^(1/4)
    struct Case {
        float lo, hi;
        bool revealed;
    };
    // The draws lie between 0.1491 and 0.1581 in the first case and between 0.1601 and 0.1691 in
    // the second. The gap of 0.001 on both sides of the threshold keeps float rounding from
    // deciding.
    const Case cases[] = {{each - 0.01f, each - 0.001f, true}, {each + 0.001f, each + 0.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.lo);
        // The first case reveals the enemy; left in place, that contact would make the second case
        // fail.
        selectedTeam->knownContacts.clear();
        SeedRandom(SeedWithFirstDraw(c.lo, c.hi));
        // The side is given directly, so this works although intelSide is still 2 from the setup.
        // Only the value is read from the mission parameters.
        battle->RevealToSide(0, enemy, 3);
        EXPECT_EQ(selectedTeam->knownContacts.contains(enemy), c.revealed);
    }
    // An own object is never revealed and costs no draw.
    SeedRandom(5);
    const std::uint32_t before = RandomState();
    battle->RevealToSide(0, otherSoldier, 3);
    EXPECT_EQ(RandomState(), before);
    EXPECT_FALSE(selectedTeam->knownContacts.contains(otherSoldier));
}

}  // namespace
