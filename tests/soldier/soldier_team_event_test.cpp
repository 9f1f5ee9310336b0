// A soldier's team event: joining a team is logged while the battle records
// (leaving the old team first, nothing when quiet), the team is resolved
// when the record is read (an id of no team or of a squad reads as none),
// and applying it names the team.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierTeamEvent.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

class SoldierTeamEventTest : public ::testing::Test {
protected:
    SoldierTeamEventTest() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        ClearIdRegistries();
        RegisterSoldierTeamEventKind();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        for (Team*& t : teams) {
            t = new Team;
            t->SetActive(true);
        }
        squad = new Squad;
        squad->SetActive(true);
        soldier = new Soldier;
        soldier->SetActive(true);
    }
    ~SoldierTeamEventTest() override {
        ClearEventLog();
        battle.reset();
        gBattle = nullptr;
        ForgetEventReaders();
        ClearIdRegistries();
        environment.reset();
    }
    void Record() {
        for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
            if (kBattlePhases[i].isActionPhase != 0) {
                battle->SetPhaseRow(i);
                break;
            }
        }
        environment->SetGameTime(70000);
        ASSERT_TRUE(Battle::RecordsEvents());
    }
    // The team a record of the id reads as.
    Team* ReadTeam(std::int32_t id) {
        MemoryStream s;
        s.WriteU32(1);
        s.WriteU8(SoldierTeamEvent::kType);
        s.WriteU8(1);
        s.WriteU16(0x1170);
        s.WriteU16(static_cast<std::uint16_t>(soldier->Id()));
        s.WriteU16(static_cast<std::uint16_t>(id));
        s.CutAndRewind();
        ClearEventLog();
        if (!ReadEventList(s, true, 52) || gEventLog.Size() != 1) return reinterpret_cast<Team*>(-1);
        return static_cast<SoldierTeamEvent*>(gEventLog[0])->team;
    }

    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    Team* teams[2] = {};
    Squad* squad = nullptr;
    Soldier* soldier = nullptr;
};

TEST_F(SoldierTeamEventTest, JoiningIsLoggedLeavingFirstAndNothingWhenQuiet) {
    soldier->JoinTeam(teams[0], false);
    EXPECT_EQ(gEventLog.Size(), 0u) << "this phase records nothing";
    Record();
    soldier->JoinTeam(teams[1], true);
    EXPECT_EQ(gEventLog.Size(), 0u) << "quiet";
    soldier->JoinTeam(teams[0], false);
    // (The teams post their member lists and activity besides.)
    std::vector<SoldierTeamEvent*> joins;
    for (GameEvent* event : gEventLog) {
        if (auto* join = dynamic_cast<SoldierTeamEvent*>(event)) joins.push_back(join);
    }
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(joins[0]->team, nullptr) << "he leaves his team";
    EXPECT_EQ(joins[1]->team, teams[0]);
    EXPECT_EQ(joins[1]->time, 70000u);

    soldier->team = teams[1];
    joins[1]->Apply();
    EXPECT_EQ(soldier->team, teams[0]);
    joins[0]->Apply();
    EXPECT_EQ(soldier->team, nullptr);
}

TEST_F(SoldierTeamEventTest, TheTeamIsResolvedWhenReadAndAnythingElseReadsAsNone) {
    EXPECT_EQ(ReadTeam(teams[1]->Id()), teams[1]);
    EXPECT_EQ(ReadTeam(squad->Id()), nullptr) << "a squad is no team";
    EXPECT_EQ(ReadTeam(999), nullptr);
    EXPECT_EQ(ReadTeam(0), nullptr);
}

}  // namespace
