// A team's pooled rounds: what its men carry for a weapon (a fallen man's
// only while a living comrade is near him), and rounds drawn from its living
// men in order and then from its squad's other teams.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Weapon.h"

namespace {

// Ammunition rows: a rifle's rounds and a machine gun's.
constexpr std::int32_t kRifleRounds = 3;
constexpr std::int32_t kGunRounds = 9;

// A gun that fires the rifle's rounds, loads of 30.
struct Rifle : Weapon {
    Rifle() {
        family = kGun;
        list_[0].row = kRifleRounds;
    }
    const WeaponAmmoEntry* AmmoList() const override { return list_; }
    std::int32_t MagazineSize() const override { return 30; }

private:
    WeaponAmmoEntry list_[kWeaponAmmoEntries] = {};
};

struct TeamAmmunitionTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        environment.SetGameTime(10000);
    }
    // A team of men at the x positions, each carrying the rifle rounds.
    Team* NewTeam(const std::vector<float>& xs, std::int32_t rounds) {
        Team* team = AddActiveTeam(0);
        for (float x : xs) {
            Soldier* man = AddActiveSoldier(0, {x, 10.0f, 0.0f}, team);
            if (rounds > 0) man->AddAmmo(kRifleRounds, rounds);
        }
        return team;
    }
    static std::int32_t Rounds(const Soldier* s, std::int32_t row) {
        return s->ammoStock != nullptr ? s->ammoStock->RoundsOf(row) : 0;
    }
};

TEST_F(TeamAmmunitionTest, AFallenMansRoundsCountOnlyWhileALivingComradeIsNearHim) {
    struct Case {
        const char* what;
        float distance;  // from the fallen man to the living one
        bool fromCasualties;
        bool comradeFallen;  // the near man is a casualty too
        std::int32_t rounds;
    };
    const Case cases[] = {
        {"11 m away", 11.0f, true, false, 20},
        {"11.4 m away", 11.4f, true, false, 10},
        {"just within sqrt(128) m", 11.3137f, true, false, 20},
        {"not asked for", 5.0f, false, false, 10},
        {"near only another casualty", 5.0f, true, true, 0},
    };
    Rifle& rifle = *new Rifle;  // the battle owns its weapons
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Team* team = NewTeam({10.0f, 10.0f + c.distance}, 10);
        team->members[0]->casualty = true;
        team->members[0]->casualtyTime = 5000;
        if (c.comradeFallen) {
            team->members[1]->casualty = true;
            team->members[1]->casualtyTime = 5000;
        }
        team->members[1]->AddAmmo(kGunRounds, 50);  // not the rifle's
        AmmoStock stock;
        stock.Add(kGunRounds, 7);
        team->GatherAmmunition(false, c.fromCasualties, rifle, stock);
        EXPECT_EQ(stock.RoundsOf(kRifleRounds), c.rounds);
        EXPECT_EQ(stock.RoundsOf(kGunRounds), 0) << "emptied first, and only what the weapon fires";
    }
}

TEST_F(TeamAmmunitionTest, TheLoadedRoundsJoinUnderTheWeaponsLoadedRow) {
    Rifle& rifle = *new Rifle;  // the battle owns its weapons
    ASSERT_TRUE(rifle.LoadAmmo(kRifleRounds, 12));
    Team* team = NewTeam({10.0f}, 5);
    AmmoStock stock;
    team->GatherAmmunition(true, false, rifle, stock);
    EXPECT_EQ(stock.RoundsOf(kRifleRounds), 17);
    team->GatherAmmunition(false, false, rifle, stock);
    EXPECT_EQ(stock.RoundsOf(kRifleRounds), 5);
}

TEST_F(TeamAmmunitionTest, RoundsAreDrawnFromTheLivingInOrderThenFromTheSquad) {
    struct Case {
        const char* what;
        std::int32_t asked;
        std::int32_t row;
        bool inSquad;
        bool fromSquad;
        std::int32_t drawn;
        std::vector<std::int32_t> left;  // the team's men, then the other team's
    };
    const Case cases[] = {
        {"30 of two men with 10 each", 30, kRifleRounds, false, true, 20, {0, 0, 10}},
        {"the first man first", 15, kRifleRounds, false, false, 15, {0, 5, 10}},
        {"the weapon's first row", 12, Weapon::kDefaultAmmo, false, false, 12, {0, 8, 10}},
        {"the squad gives the rest", 25, kRifleRounds, true, true, 25, {0, 0, 5}},
        {"not without asking the squad", 25, kRifleRounds, true, false, 20, {0, 0, 10}},
    };
    Rifle& rifle = *new Rifle;  // the battle owns its weapons
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Team* team = NewTeam({10.0f, 11.0f, 12.0f}, 10);
        Soldier* fallen = team->members[2];
        fallen->casualty = true;  // gives nothing
        Team* other = NewTeam({20.0f}, 10);
        if (c.inSquad) {
            auto* squad = new Squad;
            squad->SetActive(true);
            team->JoinSquad(squad, true);
            other->JoinSquad(squad, true);
        }
        std::int32_t count = c.asked;
        EXPECT_EQ(team->DrawAmmunition(c.row, &rifle, c.fromSquad, count), kRifleRounds);
        EXPECT_EQ(count, c.drawn);
        EXPECT_EQ(Rounds(team->members[0], kRifleRounds), c.left[0]);
        EXPECT_EQ(Rounds(team->members[1], kRifleRounds), c.left[1]);
        EXPECT_EQ(Rounds(other->members[0], kRifleRounds), c.left[2]);
        EXPECT_EQ(Rounds(fallen, kRifleRounds), 10);
    }
}

TEST_F(TeamAmmunitionTest, ATeamOfCasualtiesGivesItsFirstManEveryGrenadeBack) {
    Team* team = NewTeam({10.0f, 11.0f}, 0);
    for (Soldier* man : team->members) man->casualty = true;
    EXPECT_EQ(team->GetLeastLoadedSoldier(), team->members[0]);
    Team* other = NewTeam({20.0f}, 0);
    for (int i = 0; i < 3; ++i) other->members[0]->AddGrenade(new ExplosiveItem(3));
    std::vector<ExplosiveItem*> grenades;
    other->TakeGrenades(3, grenades);
    ASSERT_EQ(grenades.size(), 3u);
    team->ReturnGrenades(grenades);
    EXPECT_TRUE(grenades.empty());
    EXPECT_EQ(team->members[0]->grenades.size(), 3u);
    EXPECT_TRUE(team->members[1]->grenades.empty());
}

}  // namespace
