// Reinforcements still to come leave every active and unit list after a load
// and wait, owned once, in the waiting lists.
#include <gtest/gtest.h>

#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// The battle is a raw pointer because TearDown deletes it explicitly, at a point where the
// environment and the host are still alive.
struct WaitingReinforcementsTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    Battle* battle = nullptr;

    void SetUp() override {
        ClearIdRegistries();
        battle = new Battle(Battle::kNewGamePhase);
    }
    void TearDown() override {
        // Deleting the battle deletes every object once (the sanitizer run
        // sees a double or a missed delete).
        delete battle;
        ClearIdRegistries();
    }
    // The group is written on the team and on each soldier, since both carry their own field.
    // Soldiers and team are linked in both directions, but the squad's own team list is not
    // filled.
    Team* NewTeam(std::int32_t group, Squad* squad, std::int32_t soldiers) {
        Team* team = new Team;
        team->identity.reinforcementGroup = group;
        team->squad = squad;
        team->SetActive(true);
        for (std::int32_t i = 0; i < soldiers; ++i) {
            Soldier* soldier = new Soldier;
            soldier->team = team;
            soldier->reinforcementGroup = group;
            soldier->SetActive(true);
            team->members.push_back(soldier);
        }
        return team;
    }
};

TEST_F(WaitingReinforcementsTest, ReinforcementsWaitInNoActiveOrUnitList) {
    // A reference, so the expectations after the call read the live lists and not a copy from
    // before it.
    BattleLists& l = battle->lists;
    Squad* presentSquad = new Squad;
    presentSquad->SetActive(true);
    Squad* lateSquad = new Squad;
    lateSquad->identity.reinforcementGroup = 2;
    lateSquad->SetActive(true);
    Squad* lateRemovedSquad = new Squad;
    lateRemovedSquad->identity.reinforcementGroup = 1;
    lateRemovedSquad->SetActive(true);
    // Switched on and off again, so this squad starts out as a removed one. It must still end in
    // waitingSquads and leave removedSquads empty.
    lateRemovedSquad->SetActive(false);
    Team* present = NewTeam(0, presentSquad, 2);
    Team* late = NewTeam(2, lateSquad, 3);
    // A casualty of the late team already out of play.
    Soldier* fallen = late->members[1];
    fallen->casualty = true;
    fallen->SetActive(false);
    // Makes sure that the casualty really starts in the removed list; otherwise finding that list
    // empty later would prove nothing.
    ASSERT_TRUE(l.removedOrderTakers.Contains(fallen));

    Vehicle* presentVehicle = new Vehicle;
    battle->AddVehicle(presentVehicle);
    Vehicle* lateVehicle = new Vehicle;
    lateVehicle->identity.reinforcementGroup = 3;
    battle->AddVehicle(lateVehicle);
    Weapon* gun = new Weapon(true);
    // The group is set on the mount, which is what the mount lists hold. Both guns belong to group
    // 1, one active and one not, and both must end in waitingMounts.
    gun->GetMount()->reinforcementGroup = 1;
    gun->GetMount()->SetActive(true);
    Weapon* spare = new Weapon(true);
    spare->GetMount()->reinforcementGroup = 1;
    spare->GetMount()->SetActive(false);
    ArtilleryBattery* lateBattery = new ArtilleryBattery;
    // Batteries and aircraft need no further call to be listed: presentBattery is only created,
    // yet is expected in the battery list below.
    lateBattery->identity.reinforcementGroup = 1;
    ArtilleryBattery* presentBattery = new ArtilleryBattery;
    Aircraft* lateAircraft = new Aircraft;
    lateAircraft->identity.reinforcementGroup = 4;

    battle->SetAsideWaitingReinforcements();

    EXPECT_EQ(l.squads.Snapshot(), (std::vector<Squad*>{presentSquad}));
    EXPECT_TRUE(l.removedSquads.Empty());
    EXPECT_EQ(l.waitingSquads.Snapshot(), (std::vector<OrderTaker*>{lateSquad, lateRemovedSquad}));
    EXPECT_EQ(l.teams.Snapshot(), (std::vector<Team*>{present}));
    EXPECT_EQ(l.waitingTeams.Snapshot(), (std::vector<OrderTaker*>{late}));
    // The casualty keeps his place between the other two, although he comes from the removed list
    // and they come from the active one.
    EXPECT_EQ(l.waitingSoldiers.Snapshot(),
              (std::vector<OrderTaker*>{late->members[0], late->members[1], late->members[2]}));
    for (OrderTaker* waiting : l.waitingSoldiers) {
        // The waiting list stores the base type, while the soldier lists checked here take a
        // Soldier. The cast is valid because this list holds only soldiers.
        auto* soldier = static_cast<Soldier*>(waiting);
        EXPECT_FALSE(l.soldiers.Contains(soldier));
        EXPECT_FALSE(l.removedSoldiers.Contains(soldier));
    }
    // Only the present units are left in the unit lists.
    EXPECT_EQ(l.activeOrderTakers.Snapshot(),
              (std::vector<OrderTaker*>{presentSquad, present, present->members[0], present->members[1]}));
    // The fallen soldier has left this list too; otherwise he would be both removed and waiting.
    EXPECT_TRUE(l.removedOrderTakers.Empty());
    EXPECT_EQ(l.vehicles.Snapshot(), (std::vector<Vehicle*>{presentVehicle}));
    EXPECT_EQ(l.waitingVehicles.Snapshot(), (std::vector<Vehicle*>{lateVehicle}));
    EXPECT_TRUE(l.activeMounts.Empty());
    EXPECT_TRUE(l.inactiveMounts.Empty());
    EXPECT_EQ(l.waitingMounts.Snapshot(), (std::vector<WeaponMount*>{gun->GetMount(), spare->GetMount()}));
    EXPECT_EQ(l.batteries.Snapshot(), (std::vector<SupportAsset*>{presentBattery}));
    EXPECT_EQ(l.waitingBatteries.Snapshot(), (std::vector<SupportAsset*>{lateBattery}));
    EXPECT_TRUE(l.aircraft.Empty());
    EXPECT_EQ(l.waitingAircraft.Snapshot(), (std::vector<SupportAsset*>{lateAircraft}));

    // Nothing more to set aside a second time.
    battle->SetAsideWaitingReinforcements();
    // A repeated call must not enter anyone twice: still three soldiers and two squads.
    EXPECT_EQ(l.waitingSoldiers.Size(), 3u);
    EXPECT_EQ(l.waitingSquads.Size(), 2u);
}

}  // namespace
