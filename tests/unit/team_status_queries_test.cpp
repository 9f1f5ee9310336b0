// A team's answers about itself: where a set-up heavy weapon makes it face,
// the order facing its squad gives it, the status rows' move, hold and
// hiding answers, and how good a spotter it has for artillery or aircraft.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/FireOrder.h"
#include "gfx/Quaternion.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Mortar.h"
#include "vehicle/WeaponMount.h"

namespace {

// Soldier kinds: a leader (artillery spotting 6, air 5) and a rifleman (4
// and 2).
constexpr std::int32_t kLeaderKind = 2;
constexpr std::int32_t kRiflemanKind = 15;

// The clock starts at 10000 rather than 0 for every test here.
struct TeamStatusQueriesTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        environment.SetGameTime(10000);
    }
    // Adds n riflemen in a row along x, at 10, 11, 12 and so on, all of side 0. The kind is set
    // after each man has joined, so a test may overwrite it freely.
    Team* NewTeam(std::int32_t n) {
        Team* team = AddActiveTeam(0);
        for (std::int32_t i = 0; i < n; ++i) {
            Soldier* man = AddActiveSoldier(0, {10.0f + static_cast<float>(i), 10.0f, 0.0f}, team);
            man->kind = kRiflemanKind;
        }
        return team;
    }
    // Teams join in the order given. A team made by NewTeam answers for itself until this is
    // called; afterwards several of its answers come from the squad.
    static Squad* NewSquad(const std::vector<Team*>& teams) {
        auto* made = new Squad;
        made->SetActive(true);
        for (Team* t : teams) t->JoinSquad(made, true);
        return made;
    }
};

TEST_F(TeamStatusQueriesTest, ASetUpHeavyWeaponFacesTheTeamWhereItsMountPoints) {
    Team* team = NewTeam(2);
    // The men face 1.0 and the mount 2.5, so the answer shows which of the two was used.
    for (Soldier* man : team->members) man->SetHeading(1.0f);
    auto* mortar = new CrewServedMortar(1);
    team->members[0]->IssueItemWeapon(mortar);
    const float heading = 2.5f;
    // A turn about the vertical axis, written with half the angle: for 2.5 the parts are cos 1.25
    // and -sin 1.25. The minus sign matters, since a positive one would turn the mount the
    // opposite way. It is set before the set-up, so the first check proves that a turned mount
    // alone does not count.
    mortar->GetMount()->orientation = Quaternion(std::cos(heading / 2.0f), 0.0f, 0.0f, -std::sin(heading / 2.0f));
    EXPECT_NEAR(team->GetFacing(), 1.0f, 1e-4f) << "packed up: the men's facing";
    mortar->MountSetUp();
    ASSERT_TRUE(mortar->IsDeployed());
    EXPECT_NEAR(team->GetFacing(), heading, 1e-4f);
}

TEST_F(TeamStatusQueriesTest, ATeamInASquadTakesTheSquadsOrderFacingAsItsEndFacing) {
    Team* team = NewTeam(1);
    float out = -5.0f;
    // A failed query must leave endFacing at -1, its value for no facing. A successful one writes
    // endFacing as well as the out parameter, so asking is not free of side effects.
    EXPECT_FALSE(team->GetOrderFacing(out));
    EXPECT_FLOAT_EQ(team->endFacing, -1.0f) << "no answer, no end facing";
    team->fireOrder.type = FireOrder::kFace;
    team->fireOrder.heading = 0.5f;
    ASSERT_TRUE(team->GetOrderFacing(out));
    EXPECT_FLOAT_EQ(team->endFacing, 0.5f);

    // The team's own order still says 0.5 when the squad is given 2.0, so the two cannot be
    // confused.
    Squad* squad = NewSquad({team});
    squad->fireOrder.type = FireOrder::kFace;
    squad->fireOrder.heading = 2.0f;
    ASSERT_TRUE(team->GetOrderFacing(out));
    EXPECT_FLOAT_EQ(out, 2.0f) << "the squad's order, not the team's own";
    EXPECT_FLOAT_EQ(team->endFacing, 2.0f);
}

TEST_F(TeamStatusQueriesTest, StatusRowsAndTheSquadDecideMovingHoldingAndHiding) {
    struct Case {
        const char* what;
        std::int32_t status;
        bool inSquad;
        bool canMove;  // CanMove(false)
        bool routeOnHold;
        bool halted;
        bool moving;
        bool hiding;
    };
    // The last two rows share one status and differ only in the squad. The team alone hides
    // because of its status; in a squad that status is passed over and the squad, which is not
    // hiding, decides. Moving is still answered from the status.
    const Case cases[] = {
        {"ready", Team::kReadyStatus, false, true, false, false, false, false},
        {"mounted cannot move", Team::kMounted, false, false, false, true, false, false},
        {"dismounting holds, halts and moves", Team::kDismounting, false, true, true, true, true, false},
        {"placing a charge hides", Team::kPlacingCharge, false, true, false, false, true, true},
        {"in a squad placing a charge hides as the squad does", Team::kPlacingCharge, true, true, false, false,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new team for each row, so no status or squad carries over from the row before.
        Team* team = NewTeam(2);
        if (c.inSquad) NewSquad({team});
        team->state = c.status;
        EXPECT_EQ(team->CanMove(false), c.canMove);
        EXPECT_EQ(team->RouteOnHold(), c.routeOnHold);
        EXPECT_EQ(team->InHaltStatus(), c.halted);
        EXPECT_EQ(team->IsMoving(), c.moving);
        // Starts as true so that the check below passes only if the call writes false. The placing
        // a charge row thus answers true while reporting that the toggle is not the reason.
        bool hides = true;
        EXPECT_EQ(team->IsHiding(false, &hides), c.hiding);
        EXPECT_FALSE(hides) << "not by the toggle";
    }
}

TEST_F(TeamStatusQueriesTest, WithTheSquadFlagATeamInASquadCannotMove) {
    Team* team = NewTeam(2);
    ASSERT_TRUE(team->CanMove(true)) << "on its own the flag changes nothing";
    // Joining is the only change between the two answers, so the squad alone makes the flag
    // matter.
    NewSquad({team});
    EXPECT_FALSE(team->CanMove(true));
    EXPECT_TRUE(team->CanMove(false));
}

// The rating is the highest skill among the living plus the nation's adjustment, and the
// experience is that of the man who supplied it. A leader of nation 1 gives 6 - 4 = 2.
TEST_F(TeamStatusQueriesTest, TheSpotterIsTheBestLivingRoleWithTheNationsAdjustment) {
    // Nations 0 and 1 adjust by 0 and -4.
    struct Man {
        std::int32_t kind;
        std::int32_t experience;
        bool fallen;
    };
    struct Case {
        const char* what;
        std::vector<Man> men;
        std::int32_t nation;
        bool air;
        std::int32_t rating;
        std::int32_t experience;
    };
    // Equal skills keep the earlier man: the two leaders both have 6, so the experience is 3 and
    // not the better 5. A higher skill wins from any place: in the second row 6 beats the
    // rifleman's 4. With nobody living the skill counts as 0, which leaves 0 - 4 = -4, so a rating
    // can be negative.
    const Case cases[] = {
        {"two leaders of nation 1: the first's experience", {{kLeaderKind, 3, false}, {kLeaderKind, 5, false}}, 1,
         false, 2, 3},
        {"a leader after a rifleman", {{kRiflemanKind, 1, false}, {kLeaderKind, 4, false}}, 0, false, 6, 4},
        {"for aircraft", {{kRiflemanKind, 1, false}, {kLeaderKind, 4, false}}, 0, true, 5, 4},
        {"a fallen leader does not spot", {{kLeaderKind, 5, true}, {kRiflemanKind, 2, false}}, 0, false, 4, 2},
        {"nobody living: the adjustment alone", {{kLeaderKind, 5, true}}, 1, false, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Team* team = AddActiveTeam(0);
        team->identity.nation = c.nation;
        for (const Man& m : c.men) {
            Soldier* man = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, team);
            man->kind = m.kind;
            man->experience = m.experience;
            man->casualty = m.fallen;
        }
        // Starts at -1, so the 0 expected when nobody is living must have been written by the
        // call.
        std::int32_t experience = -1;
        EXPECT_EQ(team->GetSpotterSkill(c.air, &experience), c.rating);
        EXPECT_EQ(experience, c.experience);
        EXPECT_EQ(team->GetSpotterSkill(c.air), c.rating) << "without outs";
    }
}

TEST_F(TeamStatusQueriesTest, TheSpottersCommunicationsAreTheBestLivingMans) {
    Team* team = NewTeam(3);
    std::int32_t comms = -1;
    // Passing null for the experience is allowed when only the communications are wanted.
    team->GetSpotterSkill(false, nullptr, &comms);
    EXPECT_EQ(comms, 0);
    team->members[1]->gear.flags[4] = true;  // the fifth gear flag: 1
    team->members[2]->gearFlags.flags[2] = true;  // the third kit flag: 2
    team->GetSpotterSkill(false, nullptr, &comms);
    // The best single man counts, not the sum: 1 and 2 give 2, not 3.
    EXPECT_EQ(comms, 2);
    team->members[2]->casualty = true;
    team->GetSpotterSkill(false, nullptr, &comms);
    EXPECT_EQ(comms, 1) << "a casualty's radio does not count";
}

}  // namespace
