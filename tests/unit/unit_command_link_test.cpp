// A unit's links to the headquarters above it: nothing without a node, the
// headquarters' own answer, sight and voice by distance, vehicle and
// hiding, the radio's draw only while the world runs, the third channel,
// the chance of pooling contacts and the pooling itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/CommandLinkState.h"
#include "unit/FormationNode.h"
#include "unit/FormationTypes.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kPlatoon = 210;
// A morale state that forbids moving: such a unit pools nothing.
constexpr std::int32_t kPinned = 4;

// Headquarters and unit are side 0 teams of one man each, 10 m apart, on the same formation node.
// The headquarters gets the node first, and the tests count on it, not the unit, answering as the
// node's headquarters. World mode 2 stands for the running world; tests that want it at rest
// switch to mode 1.
struct CommandLinkTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        // The formation types are shared by the whole program, so they are reset before the node
        // is made and again once the battle is torn down; no test then starts from what another
        // left in them.
        ResetFormationTypes();
        environment.SetGameTime(10000);
        battle->SetWorldMode(2);
        node = new FormationNode(0, 1, 1, kPlatoon, 1, "", -1, false);
        headquarters = AddActiveTeam(0);
        AddActiveSoldier(0, {100.0f, 100.0f, 0.0f}, headquarters);
        headquarters->SetFormationNode(node);
        unit = AddActiveTeam(0);
        AddActiveSoldier(0, {110.0f, 100.0f, 0.0f}, unit);
        unit->SetFormationNode(node);
    }
    void TearDown() override {
        BattleTest::TearDown();
        ResetFormationTypes();
    }
    // The unit's link timer comes due and it updates; answers the draws it
    // took.
    std::int32_t Update(Unit* which) {
        // The due time is overwritten with 10000, the game time SetUp gave, so the links are
        // worked out in this very call. Nothing here moves the clock on, so a test can call this
        // again and again.
        which->commandLinkTimer.Start(4000);
        which->commandLinkTimer.due = 10000;
        SeedRandom(5);
        which->UpdateCommandLink();
        const std::uint32_t after = RandomState();
        SeedRandom(5);
        // The draws are counted by replay: from the same seed the generator is stepped until it
        // reaches the state the update left. The comparison comes before the step, so an untouched
        // generator answers 0. If none of the first 100 states matches, the answer is -1, which no
        // expectation accepts.
        for (std::int32_t n = 0; n < 100; ++n) {
            if (RandomState() == after) return n;
            RandomDraw();
        }
        return -1;
    }
    // Each unit sees the other's man.
    void KnowEachOther() {
        unit->sighted.insert(headquarters->members[0]);
        headquarters->sighted.insert(unit->members[0]);
    }
    // Gear flag 0 is the radio. It sits on the man, so a link that needs both ends takes one call
    // for each team.
    static void Radio(Team* team) { team->members[0]->gearFlags.flags[0] = true; }
    Soldier* Speaker() { return unit->members[0]; }
    Soldier* Commander() { return headquarters->members[0]; }

    FormationNode* node = nullptr;
    Team* headquarters = nullptr;
    Team* unit = nullptr;
};

TEST_F(CommandLinkTest, AUnitWithoutANodeKeepsNoLinks) {
    Team* lone = AddActiveTeam(0);
    AddActiveSoldier(0, {0.0f, 0.0f, 0.0f}, lone);
    // Starting from full links makes the zeros below mean that the update cleared them, not that
    // they were never set.
    lone->commandLink = CommandLinkState{2, 2, 2, true};
    Update(lone);
    EXPECT_EQ(lone->commandLink.sight, 0);
    EXPECT_EQ(lone->commandLink.voice, 0);
    EXPECT_EQ(lone->commandLink.third, 0);
}

TEST_F(CommandLinkTest, AHeadquartersAskedForItselfIsInFullTouch) {
    // The stored link is emptied first, so the full sight and voice below can only come from the
    // self flag. The last query still finds it empty, which shows that answering for itself stores
    // nothing.
    headquarters->commandLink = CommandLinkState{};
    CommandLinkState link;
    headquarters->GetCommandLink(link, true);
    EXPECT_EQ(link, (CommandLinkState{2, 2, 0, false}));
    headquarters->members[0]->gearFlags.flags[3] = true;
    headquarters->GetCommandLink(link, true);
    EXPECT_EQ(link.third, 1);
    headquarters->GetCommandLink(link, false);
    EXPECT_EQ(link, CommandLinkState{}) << "without the self flag, what it stored";
    unit->GetCommandLink(link, true);
    EXPECT_EQ(link, unit->commandLink) << "only the headquarters answers for itself";
}

// The men stand 10 m apart and neither has sighted the other, which on foot gives sight 0. Sight 2
// therefore comes from the shared vehicle. Both carry radios in a running world, so the missing
// draw shows that the radio is not tried here.
TEST_F(CommandLinkTest, SpeakersInOneVehicleHaveSightAndVoiceWithoutADraw) {
    Vehicle* ride = AddBattleVehicle(*battle, 0, {300.0f, 300.0f, 0.0f});
    Speaker()->vehicle = ride;
    Commander()->vehicle = ride;
    Radio(unit);
    Radio(headquarters);
    unit->morale = kPinned;  // no pooling draw either
    EXPECT_EQ(Update(unit), 0);
    EXPECT_EQ(unit->commandLink.sight, 2);
    EXPECT_EQ(unit->commandLink.voice, 2);
}

TEST_F(CommandLinkTest, SightAndVoiceFollowDistanceHidingAndMovement) {
    unit->morale = kPinned;
    const struct {
        const char* what;
        float apart;
        bool know, hide, radios;
        std::int32_t sight, voice;
    } cases[] = {
        {"within call, known", 10.0f, true, false, false, 2, 2},
        {"within call but unknown", 10.0f, false, false, false, 0, 2},
        {"30 m in the open", 30.0f, true, false, false, 2, 2},
        {"30 m while hiding", 30.0f, true, true, false, 2, 0},
        {"beyond close sight", 150.0f, true, false, false, 1, 0},
        {"far, by radio", 150.0f, true, false, true, 1, 1},
    };
    // Each pass sets distance, sightings, hiding and both radios afresh, so no row depends on the
    // one before. Hiding at 30 m costs the voice but not the sight; at 150 m sight drops to 1 and
    // only the radio still gives a voice, of 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Speaker()->position = Commander()->position + Vector3(c.apart, 0.0f, 0.0f);
        unit->sighted.clear();
        headquarters->sighted.clear();
        if (c.know) KnowEachOther();
        unit->hideToggle = c.hide;
        Speaker()->gearFlags.flags[0] = c.radios;
        Commander()->gearFlags.flags[0] = c.radios;
        // The radio gets through while the world stands still.
        battle->SetWorldMode(1);
        EXPECT_EQ(Update(unit), 0) << "no draw outside the running world";
        EXPECT_EQ(unit->commandLink.sight, c.sight);
        EXPECT_EQ(unit->commandLink.voice, c.voice);
    }
}

TEST_F(CommandLinkTest, TheRadioIsDrawnForOnlyWhileTheWorldRuns) {
    unit->morale = kPinned;
    // At 500 m voice can only come by radio: with one radio taken away below, it falls to 0. The
    // drawn result itself is not checked, only that one uniform draw steps the generator twice.
    Speaker()->position = Commander()->position + Vector3(500.0f, 0.0f, 0.0f);
    Radio(unit);
    Radio(headquarters);
    EXPECT_EQ(Update(unit), 2) << "one uniform draw";
    // Without a radio on both sides nothing is drawn.
    Commander()->gearFlags.flags[0] = false;
    EXPECT_EQ(Update(unit), 0);
    EXPECT_EQ(unit->commandLink.voice, 0);
    // The third channel: the unit's flag 3, or flag 4 on both.
    unit->members[0]->gearFlags.flags[3] = true;
    // The flags are counted from one in the comment above, so flag 4 is flags[3] and flag 3 is
    // flags[2]. The unit's flags[3] alone gives 0, the same flag on both men gives 1, and the
    // unit's flags[2] then lifts it to 2.
    Update(unit);
    EXPECT_EQ(unit->commandLink.third, 0);
    Commander()->gearFlags.flags[3] = true;
    Update(unit);
    EXPECT_EQ(unit->commandLink.third, 1);
    unit->members[0]->gearFlags.flags[2] = true;
    Update(unit);
    EXPECT_EQ(unit->commandLink.third, 2);
}

TEST_F(CommandLinkTest, WithoutAHeadquartersOnlyTheUnitsOwnRadioCounts) {
    Team* top = AddActiveTeam(0);
    AddActiveSoldier(0, {0.0f, 0.0f, 0.0f}, top);
    auto* company = new FormationNode(0, 1, 1, 211, 1, "", -1, true);  // remote: no headquarters unit
    top->SetFormationNode(company);
    Radio(top);
    top->members[0]->gearFlags.flags[2] = true;
    battle->SetWorldMode(1);
    // There is no second man to compare with, so the unit's own radio is enough for voice 1 and
    // its own flags[2] for third 2.
    EXPECT_EQ(Update(top), 0);
    EXPECT_EQ(top->commandLink.voice, 1);
    EXPECT_EQ(top->commandLink.third, 2);
    EXPECT_FALSE(top->commandLink.flag);
}

TEST(ContactSharing, TheChanceGrowsWithTheLinksAndTheSpeakersExperience) {
    // At experience 2 and no suppression, sight 2 gives 0.08 and voice 1 adds 0.08, hence 0.16 for
    // both; voice 2 without sight gives nothing. Suppression of 50 multiplies by 0.65 and of 100
    // by 0.3, so the last row is 0.16 x 0.65 x 0.3 = 0.0312. No link means no chance, whatever the
    // experience.
    const struct {
        CommandLinkState link;
        std::int32_t experience;
        float ownSuppression, theirSuppression;
        float chance;
    } cases[] = {
        {{2, 2, 0, false}, 0, 0.0f, 0.0f, 0.0064f},  // 0.16 x 0.2 x 0.2
        {{2, 1, 0, false}, 2, 0.0f, 0.0f, 0.16f},
        {{2, 0, 0, false}, 2, 0.0f, 0.0f, 0.08f},
        {{0, 1, 0, false}, 2, 0.0f, 0.0f, 0.08f},
        {{0, 0, 1, false}, 2, 0.0f, 0.0f, 0.048f},
        {{1, 0, 0, false}, 2, 0.0f, 0.0f, 0.016f},
        {{0, 2, 0, false}, 2, 0.0f, 0.0f, 0.0f},
        {{0, 0, 0, false}, 5, 0.0f, 0.0f, 0.0f},
        {{2, 2, 0, false}, 2, 50.0f, 100.0f, 0.16f * 0.65f * 0.3f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Unit::ContactShareChance(c.link, c.experience, c.experience, c.ownSuppression,
                                             c.theirSuppression),
                    c.chance, 1e-6f)
            << c.link.sight << c.link.voice << c.link.third;
    }
}

TEST_F(CommandLinkTest, WhileTheWorldStandsStillLinkedUnitsPoolTheirContacts) {
    KnowEachOther();
    Soldier* enemy = AddActiveSoldier(1, {400.0f, 400.0f, 0.0f});
    Soldier* other = AddActiveSoldier(1, {420.0f, 400.0f, 0.0f});
    headquarters->knownContacts.insert(enemy, ContactMemory{enemy->position, 9000});
    unit->knownContacts.insert(other, ContactMemory{other->position, 8000});
    battle->SetWorldMode(1);
    // A single update of the unit moves contacts both ways: each side starts with one enemy the
    // other lacks. Morale is left alone here, since the pinned state would stop the pooling.
    EXPECT_EQ(Update(unit), 0);
    EXPECT_TRUE(unit->knownContacts.contains(enemy));
    EXPECT_TRUE(headquarters->knownContacts.contains(other));
    // Passing to itself does nothing for a team.
    const std::size_t before = unit->knownContacts.size();
    unit->PassContactsTo(unit);
    EXPECT_EQ(unit->knownContacts.size(), before);
}

}  // namespace
