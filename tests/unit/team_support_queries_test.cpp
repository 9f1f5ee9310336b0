// Whether a team directs a support asset now: it must be the asset's
// spotter, the asset busy (a mission running or a request pending) and
// still holding rounds, and the team must have a man standing.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/Battle.h"
#include "battle/SupportAsset.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

using TeamSupportTest = BattleTest;

// Each failing row breaks one condition of the running mission row, so a failure points to the
// condition at fault.
TEST_F(TeamSupportTest, ATeamDirectsABusyAssetWithRoundsWhoseSpotterItIs) {
    Team* team = AddActiveTeam(0);
    Soldier* man = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, team);
    Team* other = AddActiveTeam(0);
    AddActiveSoldier(0, {12.0f, 10.0f, 0.0f}, other);
    auto* battery = new ArtilleryBattery(1);
    struct Case {
        const char* what;
        Team* spotter;
        std::int32_t phase;
        bool pending;
        std::int32_t rounds;
        bool fallen;
        bool directs;
    };
    const Case cases[] = {
        {"a pending request", team, SupportAsset::kIdle, true, 10, false, true},
        {"a running mission", team, SupportAsset::kFireForEffect, false, 10, false, true},
        {"idle with nothing asked", team, SupportAsset::kIdle, false, 10, false, false},
        {"out of rounds", team, SupportAsset::kFireForEffect, false, 0, false, false},
        {"another team's mission", other, SupportAsset::kFireForEffect, false, 10, false, false},
        {"its only man fallen", team, SupportAsset::kFireForEffect, false, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battery->phase = c.phase;
        // Both spotter fields get the same team, so a row means the same whether the asset is busy
        // by its mission or by its request.
        battery->missionSpotter = c.spotter;
        battery->hasPendingRequest = c.pending;
        battery->pendingRequest.spotter = c.spotter;
        // The battery is shared by the rows. Without the clearing, rounds added for earlier rows
        // would remain and the out of rounds row would still find some.
        battery->ammo.Clear();
        if (c.rounds > 0) battery->ammo.Add(1, c.rounds);
        // Written for every row, so the man is standing again unless the row has him fallen.
        man->casualty = c.fallen;
        EXPECT_EQ(team->IsDirectingSupport(), c.directs);
    }
}

TEST_F(TeamSupportTest, AnAircraftCountsWhileAnyOfItsWeaponsHasRounds) {
    Team* team = AddActiveTeam(0);
    AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, team);
    auto* plane = new Aircraft();
    plane->phase = SupportAsset::kFireForEffect;
    plane->missionSpotter = team;
    // Every entry is emptied first, so the two rounds given below are the only ones on board.
    for (std::int32_t& rounds : plane->ammo) rounds = 0;
    EXPECT_FALSE(team->IsDirectingSupport());
    // The last entry is used on purpose: a check that stopped at the first weapon, or short of the
    // end, would miss it.
    plane->ammo[Aircraft::kAmmoEntries - 1] = 2;
    EXPECT_TRUE(team->IsDirectingSupport());
}

TEST_F(TeamSupportTest, ASquadDirectsWhileOneOfItsTeamsDoes) {
    Team* spotting = AddActiveTeam(0);
    AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, spotting);
    Team* rifles = AddActiveTeam(0);
    AddActiveSoldier(0, {12.0f, 10.0f, 0.0f}, rifles);
    auto* squad = new Squad;
    squad->SetActive(true);
    // The joining order makes the rifles the first team and the spotting team the second, which
    // the messages below rely on.
    rifles->JoinSquad(squad, true);
    spotting->JoinSquad(squad, true);
    auto* battery = new ArtilleryBattery(1);
    battery->phase = SupportAsset::kFireForEffect;
    battery->ammo.Add(1, 10);
    battery->missionSpotter = rifles;
    // A team answers for itself even in a squad: the rifles direct the battery here, so the squad
    // says yes while this team says no.
    EXPECT_FALSE(spotting->IsDirectingSupport());
    EXPECT_TRUE(squad->IsDirectingSupport()) << "its first team spots";
    battery->missionSpotter = spotting;
    EXPECT_TRUE(squad->IsDirectingSupport()) << "its second team spots";
    // The rounds and the spotter stay as they were. No request was made either, so the idle phase
    // alone ends the squad's yes.
    battery->phase = SupportAsset::kIdle;
    EXPECT_FALSE(squad->IsDirectingSupport());
}

}  // namespace
