// A squad's ammunition: the pool its soldiers share by their weapons'
// capacities, the rounds and grenades handed over when it splits or
// disbands, and rounds drawn from its other teams for a weapon.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Weapon.h"

namespace {

// Ammunition rows of the table (the rifle's and the machine gun's rounds,
// and a launcher's).
constexpr std::int32_t kRifleRounds = 3;
constexpr std::int32_t kGunRounds = 9;
// No weapon built in these tests fires this row, so its rounds are always surplus to the squad.
constexpr std::int32_t kRockets = 19;

// A gun that fires one row, with a load size.
struct LoadedWeapon : Weapon {
    // Fills only the first list entry, so the weapon fires a single row; the load is what
    // MagazineSize() reports and so sets the weapon's capacity when rounds are pooled.
    LoadedWeapon(std::int32_t row, std::int32_t load) : load_(load) {
        family = kGun;
        list_[0].row = row;
    }
    const WeaponAmmoEntry* AmmoList() const override { return list_; }
    std::int32_t MagazineSize() const override { return load_; }

private:
    WeaponAmmoEntry list_[kWeaponAmmoEntries] = {};
    std::int32_t load_;
};

// Tests reach soldiers through the teams list rather than through the squad, so a team can still
// be checked after a split or disband has taken it out of the squad.
struct SquadAmmunitionTest : BattleTest {
    Squad* squad = nullptr;
    std::vector<Team*> teams;

    // A squad in play of teams of soldiers armed as given (row, load).
    void Make(const std::vector<std::vector<std::array<std::int32_t, 2>>>& arms) {
        // Appends to the teams list and never empties it. A test that builds a second squad must
        // clear the list first, or Man(0, 0) would still name a soldier of the earlier one.
        squad = new Squad;
        squad->SetActive(true);
        for (const auto& members : arms) {
            Team* team = new Team;
            team->SetActive(true);
            team->JoinSquad(squad, false);
            for (const auto& [row, load] : members) {
                Soldier* soldier = new Soldier;
                soldier->SetActive(true);
                soldier->JoinTeam(team, true);
                // Row 0 stands for an unarmed soldier: he joins the team but is given no weapon.
                if (row != 0) soldier->SetWeapons(new LoadedWeapon(row, load), nullptr);
            }
            teams.push_back(team);
        }
    }
    Soldier* Man(std::size_t team, std::size_t index) { return teams[team]->members[index]; }
    static std::int32_t Rounds(const Soldier* s, std::int32_t row) {
        // A soldier without a stock counts as having no rounds, so the helpers also work on men
        // who were never given any.
        return s->ammoStock != nullptr ? s->ammoStock->RoundsOf(row) : 0;
    }
    // Sums over the whole team, so a check on a handover does not depend on which member received
    // the rounds.
    std::int32_t TeamRounds(std::size_t team, std::int32_t row) {
        std::int32_t sum = 0;
        for (const Soldier* s : teams[team]->members) sum += Rounds(s, row);
        return sum;
    }
    static std::int32_t Grenades(const Team* team) {
        std::int32_t n = 0;
        for (const Soldier* s : team->members) n += static_cast<std::int32_t>(s->grenades.size());
        return n;
    }
};

TEST_F(SquadAmmunitionTest, PooledRoundsAreSharedByTheWeaponsCapacities) {
    struct Case {
        const char* what;
        std::int32_t firstLoad, secondLoad;
        std::int32_t firstGets, secondGets;
    };
    // Both cases start from 7 and 3 rounds, a pool of 10. The uneven start shows that the result
    // follows the weapons and not what each man carried: 7 and 3 become 5 and 5, or 4 and 6.
    const Case cases[] = {
        {"equal weapons share evenly", 30, 30, 5, 5},
        // 10^0.4 and 40^0.4 ask 3.6 and 6.4 of the 10: 3 and 6, and the
        // round left over goes to the first.
        {"the larger weapon takes more", 10, 40, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh battle, and the teams list is cleared because its pointers belong
        // to the previous case's squad.
        battle.reset();
        SetUp();
        teams.clear();
        Make({{{kRifleRounds, c.firstLoad}, {kRifleRounds, c.secondLoad}}, {{0, 0}}});
        Man(0, 0)->AddAmmo(kRifleRounds, 7);
        Man(0, 1)->AddAmmo(kRifleRounds, 3);
        Man(1, 0)->AddAmmo(kRockets, 4);  // nobody fires them
        squad->PoolAmmunition();
        EXPECT_EQ(Rounds(Man(0, 0), kRifleRounds), c.firstGets);
        EXPECT_EQ(Rounds(Man(0, 1), kRifleRounds), c.secondGets);
        EXPECT_EQ(Rounds(Man(1, 0), kRifleRounds), 0) << "the unarmed man gets none";
        // The rockets nobody fires go to the least-loaded soldier (all
        // equal here: the first team's first man).
        std::int32_t rockets = 0;
        // Counts the rockets over the whole squad: this proves that none are lost, not who ends up
        // with them.
        for (const Team* team : teams) {
            for (const Soldier* s : team->members) rockets += Rounds(s, kRockets);
        }
        EXPECT_EQ(rockets, 4);
    }
}

TEST_F(SquadAmmunitionTest, FewerThanTwoLivingSoldiersPoolNothing) {
    Make({{{kRifleRounds, 30}, {kRifleRounds, 30}}});
    // Leaves one living soldier of two. Were the pool shared between both, equal weapons would
    // give 5 and 5 instead of 10 and 0.
    Man(0, 1)->casualty = true;
    Man(0, 0)->AddAmmo(kRifleRounds, 10);
    squad->PoolAmmunition();
    EXPECT_EQ(Rounds(Man(0, 0), kRifleRounds), 10);
    EXPECT_EQ(Rounds(Man(0, 1), kRifleRounds), 0);
}

TEST_F(SquadAmmunitionTest, ASplitHandsOverRoundsOnlyToTheTeamThatUsesThem) {
    // Team 1 (which forms the new team) has rifles; team 2 machine guns.
    Make({{{kRifleRounds, 30}, {kRifleRounds, 30}, {kRifleRounds, 30}},
          {{kGunRounds, 100}, {kGunRounds, 100}, {kGunRounds, 100}}});
    Man(0, 0)->AddAmmo(kGunRounds, 200);   // the new team does not use them
    Man(1, 0)->AddAmmo(kRifleRounds, 60);  // nor the rest these
    ASSERT_TRUE(squad->Split(false, false));
    // The checks below take team 0 as the one that left, so the test stops here if the split
    // detached another.
    ASSERT_EQ(teams[0]->squad, nullptr);
    EXPECT_EQ(TeamRounds(0, kGunRounds), 0) << "the machine-gun rounds went to the gunners";
    EXPECT_EQ(TeamRounds(1, kGunRounds), 200);
    EXPECT_EQ(TeamRounds(0, kRifleRounds), 60) << "the rifle rounds to the riflemen";
    EXPECT_EQ(TeamRounds(1, kRifleRounds), 0);
}

TEST_F(SquadAmmunitionTest, ASplitSharesTheGrenadesBySoldiers) {
    struct Case {
        const char* what;
        std::int32_t firstTeamGrenades, secondTeamGrenades;
        std::int32_t newTeamAfter, restAfter;
    };
    // Four men a side, so the new team is due 4/8 of all grenades, rounded down: 8 gives 4, 9
    // gives 4 (from 4.5) with 5 left to the rest, and 2 + 2 gives 2, which moves nothing.
    const Case cases[] = {
        {"all with the new team: half go", 8, 0, 4, 4},
        {"all with the rest: the share comes over", 0, 9, 4, 5},
        {"already even", 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle.reset();
        SetUp();
        teams.clear();
        Make({{{kRifleRounds, 30}, {kRifleRounds, 30}, {kRifleRounds, 30}, {kRifleRounds, 30}},
              {{kRifleRounds, 30}, {kRifleRounds, 30}, {kRifleRounds, 30}, {kRifleRounds, 30}}});
        // One man holds all his team's grenades at the start; only team totals are compared
        // afterwards.
        for (int i = 0; i < c.firstTeamGrenades; ++i) Man(0, 0)->AddGrenade(new ExplosiveItem(3));
        for (int i = 0; i < c.secondTeamGrenades; ++i) Man(1, 0)->AddGrenade(new ExplosiveItem(3));
        ASSERT_TRUE(squad->Split(false, false));
        EXPECT_EQ(Grenades(teams[0]), c.newTeamAfter);
        EXPECT_EQ(Grenades(teams[1]), c.restAfter);
    }
}

TEST_F(SquadAmmunitionTest, ADisbandHandsEachTeamsUnusedRoundsToTheTeamsThatUseThem) {
    // A rifle team, a machine-gun team and an unarmed one. Rounds start only with teams that
    // cannot fire them, so each expected total shows a complete handover.
    Make({{{kRifleRounds, 30}, {kRifleRounds, 30}}, {{kGunRounds, 100}, {kGunRounds, 100}}, {{0, 0}, {0, 0}}});
    Man(0, 0)->AddAmmo(kGunRounds, 150);
    Man(2, 1)->AddAmmo(kRifleRounds, 40);
    squad->Disband(false);
    EXPECT_EQ(TeamRounds(1, kGunRounds), 150);
    EXPECT_EQ(TeamRounds(0, kGunRounds), 0);
    EXPECT_EQ(TeamRounds(0, kRifleRounds), 40);
    EXPECT_EQ(TeamRounds(2, kRifleRounds), 0) << "the unarmed team keeps nothing it cannot fire";
}

TEST_F(SquadAmmunitionTest, RoundsAreDrawnFromTheOtherTeamsInOrder) {
    Make({{{kRifleRounds, 30}}, {{kRifleRounds, 30}}, {{kRifleRounds, 30}}});
    Man(0, 0)->AddAmmo(kRifleRounds, 50);
    Man(1, 0)->AddAmmo(kRifleRounds, 10);
    Man(2, 0)->AddAmmo(kRifleRounds, 10);
    // Passed by reference: it goes in as the number wanted and comes back as the number obtained.
    // For 15, team 1 gives all its 10 and team 2 the other 5, keeping 5.
    std::int32_t rounds = 15;
    EXPECT_EQ(squad->ShareAmmunition(kRifleRounds, nullptr, rounds, teams[0]), kRifleRounds);
    EXPECT_EQ(rounds, 15);
    // Still 50, not 65: the call takes rounds from the givers but does not add them to the asking
    // team, so the caller has to use the returned count.
    EXPECT_EQ(Rounds(Man(0, 0), kRifleRounds), 50) << "the asking team gives nothing";
    EXPECT_EQ(Rounds(Man(1, 0), kRifleRounds), 0);
    EXPECT_EQ(Rounds(Man(2, 0), kRifleRounds), 5);
    // Continues from the stocks the first call left: team 1 has 0 and team 2 has 5, so a request
    // for 40 is cut to 5.
    rounds = 40;
    squad->ShareAmmunition(kRifleRounds, nullptr, rounds, teams[0]);
    EXPECT_EQ(rounds, 5) << "what the others still had";
}

}  // namespace
