// A team's answers from its contact stores: sighted, own forces by skill
// level, remembered, intel entries and soldiers leaving play.
#include <gtest/gtest.h>

#include "battle/IdRegistry.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// The team points at objects the fixture holds by value. One soldier is its member; the others are
// only asked about, one on the team's side and two on the other.
class TeamContactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's objects are already constructed when this runs, so the tests below pass
        // pointers and look nothing up by id.
        ClearIdRegistries();
        team.identity.side = 0;
        own.side = 0;
        enemy.side = 1;
        enemy.position = Vector3{40.0f, 50.0f, 0.0f};
        carrier.identity.side = 1;
        carrier.position = Vector3{70.0f, 80.0f, 0.0f};
        // He is the only member, so his casualty flag alone decides whether the whole team has
        // fallen.
        team.members.push_back(&member);
    }
    void TearDown() override { ClearIdRegistries(); }

    FakeBattleHost host;
    Team team;
    Soldier member;
    Soldier own;
    Soldier enemy;
    Vehicle carrier;
};

TEST_F(TeamContactsTest, SightedObjectsAndOwnForcesBySkillLevel) {
    struct Case {
        std::int32_t skill;
        bool enemySighted;
        bool ownKnown;
        bool enemyKnown;
    };
    // The enemy's answer follows the sighted set at every skill, while the own soldier, never put
    // in that set, depends on skill alone.
    const Case cases[] = {
        {0, false, false, false},
        {0, true, false, true},
        {1, false, true, false},  // own forces known from row 1 on
        {3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " sighted " << c.enemySighted);
        host.skillLevel = c.skill;
        // The team is shared by all rows; without this the enemy sighted in the second row would
        // still be known in the third.
        team.sighted.clear();
        if (c.enemySighted) team.sighted.insert(&enemy);
        EXPECT_EQ(team.GetContact(&own, nullptr), c.ownKnown);
        EXPECT_EQ(team.GetContact(&enemy, nullptr), c.enemyKnown);
    }
    // Asked at skill 3, left over from the last row, so even the most generous setting does not
    // make null a contact.
    EXPECT_FALSE(team.GetContact(nullptr, nullptr));
}

TEST_F(TeamContactsTest, MemoryIsTheEntryOrNothing) {
    // Starts with a time of 77 to show that the call resets it when nothing is remembered.
    ContactMemory memory{{5.0f, 5.0f, 5.0f}, 77};
    EXPECT_FALSE(team.GetContact(&enemy, &memory));
    EXPECT_EQ(memory.time, 0u);

    team.knownContacts.insert(&enemy, ContactMemory{{1.0f, 2.0f, 0.0f}, 4000});
    // The return value speaks only of present knowledge; a remembered enemy still gives false
    // while the entry is copied out.
    EXPECT_FALSE(team.GetContact(&enemy, &memory));
    EXPECT_EQ(memory.time, 4000u);
    EXPECT_FLOAT_EQ(memory.position.y, 2.0f);
    EXPECT_FALSE(team.GetContact(&carrier, &memory));
    EXPECT_EQ(memory.time, 0u);
}

TEST_F(TeamContactsTest, ATeamWhoseMenAllFellKnowsNothingButStillRemembers) {
    // At this skill the own soldier would otherwise be known, so the refusal below comes from the
    // casualty alone.
    host.skillLevel = 3;
    team.sighted.insert(&enemy);
    team.knownContacts.insert(&carrier, ContactMemory{{1.0f, 2.0f, 0.0f}, 4000});
    member.casualty = true;
    ContactMemory memory;
    EXPECT_FALSE(team.GetContact(&enemy, &memory));
    EXPECT_FALSE(team.GetContact(&own, &memory)) << "not even its own side";
    EXPECT_FALSE(team.GetContact(&carrier, &memory));
    EXPECT_EQ(memory.time, 4000u);
    // The sighting was withheld, not erased: with a living member again, the same set entry
    // counts.
    member.casualty = false;
    EXPECT_TRUE(team.GetContact(&enemy, &memory));
}

TEST_F(TeamContactsTest, IntelEntriesAreTimeOneAndKeepAnEarlierEntry) {
    team.AddRememberedContact(&carrier);
    ASSERT_NE(team.knownContacts.find(&carrier), nullptr);
    EXPECT_EQ(team.knownContacts.find(&carrier)->time, Team::kIntelContactTime);
    EXPECT_FLOAT_EQ(team.knownContacts.find(&carrier)->position.x, 70.0f);

    team.knownContacts.insert(&enemy, ContactMemory{{1.0f, 1.0f, 0.0f}, 9000});
    // The entry of time 9000 stays, so intel does not replace what the team itself remembers.
    team.AddRememberedContact(&enemy);
    EXPECT_EQ(team.knownContacts.find(&enemy)->time, 9000u);
}

TEST_F(TeamContactsTest, ASoldierLeavingPlayLeavesBothStores) {
    Soldier lost;
    lost.side = 1;
    // Each soldier is in just one store, so each removal also meets a store that does not hold
    // him.
    team.sighted.insert(&enemy);
    team.knownContacts.insert(&lost, ContactMemory{{1.0f, 1.0f, 0.0f}, 10});
    team.OnSoldierRemoved(&enemy);
    team.OnSoldierRemoved(&lost);
    EXPECT_TRUE(team.sighted.empty());
    EXPECT_TRUE(team.knownContacts.empty());
}

}  // namespace
