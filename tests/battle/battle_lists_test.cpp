// The battle's lists: the activation rule shared by every kind, the notices
// sent when a soldier, team or squad leaves play, and the successor query.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// Every notice any listener heard, in order.
std::vector<std::string> gHeard;

// Objects are told apart by address. A pointer to another base of the same object can hold another
// address, so an expected string has to name the object through the pointer type the listener
// receives, or one that shares its address.
std::string Name(const void* object) { return std::to_string(reinterpret_cast<std::uintptr_t>(object)); }

// The three overrides only record; they do not call Team's own handlers, so whatever a plain Team
// does on such a notice does not happen for a listener.
class ListeningTeam : public Team {
public:
    void OnSoldierRemoved(Soldier* soldier) override {
        gHeard.push_back("team " + Name(this) + " soldier " + Name(soldier));
        // The line is recorded before the hook runs, so notices set off by the hook stand after it
        // in gHeard. The test guards against an empty hook, since calling an empty std::function
        // throws.
        if (onSoldier) onSoldier();
    }
    void OnTeamRemoved(Team* team) override { gHeard.push_back("team " + Name(this) + " team " + Name(team)); }
    void OnSquadRemoved(Squad* squad) override { gHeard.push_back("team " + Name(this) + " squad " + Name(squad)); }
    std::function<void()> onSoldier;
};

class ListeningBattery : public ArtilleryBattery {
public:
    void OnUnitRemoved(Unit* unit) override { gHeard.push_back("battery unit " + Name(unit)); }
};

class ListeningAircraft : public Aircraft {
public:
    void OnUnitRemoved(Unit* unit) override { gHeard.push_back("aircraft unit " + Name(unit)); }
};

// The environment, clock and host are members and so exist before SetUp builds the battle and
// until after TearDown has deleted it.
struct BattleListsTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    Battle* battle = nullptr;
    ListeningTeam* listener = nullptr;

    void SetUp() override {
        ClearIdRegistries();
        gHeard.clear();
        battle = new Battle(Battle::kNewGamePhase);
        // The team is never handed the battle, yet activation enters it in the battle's lists, so
        // the battle has to be built first.
        listener = new ListeningTeam;
        listener->SetActive(true);
        // Neither pointer is kept: construction alone enlists the battery and the aircraft, which
        // is why a later test can read them as batteries[0] and aircraft[0].
        new ListeningBattery;
        new ListeningAircraft;
    }
    void TearDown() override {
        delete battle;
        ClearIdRegistries();
    }
    // Compares whole lines, so a notice sent twice counts 2 and one about another object counts 0.
    int Heard(const std::string& what) const {
        int n = 0;
        for (const std::string& line : gHeard) n += line == what ? 1 : 0;
        return n;
    }
};

// One kind of order-taker that sends a notice when it leaves play.
struct NoticeCase {
    const char* kind;
    // Each call gives a new object that has not yet been activated.
    std::function<OrderTaker*()> make;
    // The listener's notice and whether support assets hear it too.
    std::function<std::string(OrderTaker*, ListeningTeam*)> notice;
    bool supportHears;
    // Its own active and removed lists.
    std::function<bool(Battle&, OrderTaker*)> inActive;
    std::function<bool(Battle&, OrderTaker*)> inRemoved;
};

// The casts back from OrderTaker are valid because each row looks only at objects its own make
// function built. The expected text names the OrderTaker pointer while the listener names a
// Soldier, Team or Squad pointer, so the strings match only while both hold the same address.
std::vector<NoticeCase> NoticeCases() {
    return {
        {"soldier", [] { return new Soldier; },
         [](OrderTaker* o, ListeningTeam* l) { return "team " + Name(l) + " soldier " + Name(o); }, false,
         [](Battle& b, OrderTaker* o) { return b.lists.soldiers.Contains(static_cast<Soldier*>(o)); },
         [](Battle& b, OrderTaker* o) { return b.lists.removedSoldiers.Contains(static_cast<Soldier*>(o)); }},
        {"team", [] { return new Team; },
         [](OrderTaker* o, ListeningTeam* l) { return "team " + Name(l) + " team " + Name(o); }, true,
         [](Battle& b, OrderTaker* o) { return b.lists.teams.Contains(static_cast<Team*>(o)); },
         [](Battle& b, OrderTaker* o) { return b.lists.removedTeams.Contains(static_cast<Team*>(o)); }},
        {"squad", [] { return new Squad; },
         [](OrderTaker* o, ListeningTeam* l) { return "team " + Name(l) + " squad " + Name(o); }, true,
         [](Battle& b, OrderTaker* o) { return b.lists.squads.Contains(static_cast<Squad*>(o)); },
         [](Battle& b, OrderTaker* o) { return b.lists.removedSquads.Contains(static_cast<Squad*>(o)); }},
    };
}

// Each row leaves its object in play. That does not disturb later rows, because a plain Team adds
// nothing to gHeard; only the fixture's three listeners do.
TEST_F(BattleListsTest, DeactivatingTwiceNotifiesOnceAndReactivatingNotifiesNobody) {
    for (const NoticeCase& c : NoticeCases()) {
        SCOPED_TRACE(c.kind);
        gHeard.clear();
        OrderTaker* taker = c.make();
        taker->SetActive(true);
        taker->SetActive(true);
        EXPECT_TRUE(gHeard.empty());
        EXPECT_TRUE(c.inActive(*battle, taker));
        EXPECT_TRUE(battle->lists.activeOrderTakers.Contains(taker));

        taker->SetActive(false);
        taker->SetActive(false);
        EXPECT_EQ(Heard(c.notice(taker, listener)), 1);
        // Teams and squads are heard of by the battery and the aircraft too.
        const std::size_t supportNotices = c.supportHears ? 2 : 0;
        // The total also catches notices that Heard was not asked about: 1 for the soldier, 1 + 2
        // = 3 for the team and for the squad.
        EXPECT_EQ(gHeard.size(), 1 + supportNotices);
        EXPECT_FALSE(c.inActive(*battle, taker));
        EXPECT_TRUE(c.inRemoved(*battle, taker));
        EXPECT_FALSE(battle->lists.activeOrderTakers.Contains(taker));
        EXPECT_TRUE(battle->lists.removedOrderTakers.Contains(taker));

        // Emptied again so that the next check sees only what reactivation sends.
        gHeard.clear();
        taker->SetActive(true);
        EXPECT_TRUE(gHeard.empty());
        EXPECT_TRUE(c.inActive(*battle, taker));
        EXPECT_FALSE(c.inRemoved(*battle, taker));
        EXPECT_FALSE(battle->lists.removedOrderTakers.Contains(taker));
    }
}

// Comparing the whole vector fixes the order as well as the content. The support lines name the
// team as a Unit pointer because that is what OnUnitRemoved receives.
TEST_F(BattleListsTest, SupportAssetsHearOfATeamAfterTheUnitsBatteriesBeforeAircraft) {
    Team* team = new Team;
    team->SetActive(true);
    gHeard.clear();
    team->SetActive(false);
    const std::vector<std::string> expected = {
        "team " + Name(listener) + " team " + Name(team),
        "battery unit " + Name(static_cast<Unit*>(team)),
        "aircraft unit " + Name(static_cast<Unit*>(team)),
    };
    EXPECT_EQ(gHeard, expected);
}

TEST_F(BattleListsTest, ANeverListedObjectDeactivatedEndsInTheRemovedList) {
    Soldier* soldier = new Soldier;
    // The soldier was never activated, yet this first deactivation still lists him as removed and
    // sends the notice. What stops a notice is having been deactivated already.
    soldier->SetActive(false);
    EXPECT_TRUE(battle->lists.removedSoldiers.Contains(soldier));
    EXPECT_TRUE(battle->lists.removedOrderTakers.Contains(soldier));
    EXPECT_EQ(Heard("team " + Name(listener) + " soldier " + Name(soldier)), 1);
}

TEST_F(BattleListsTest, AFollowedTeamIsNoLongerFollowedAFollowedSoldierIs) {
    Team* team = new Team;
    team->SetActive(true);
    battle->followedUnit = team;
    Soldier* soldier = new Soldier;
    soldier->SetActive(true);
    // Somebody else's departure must leave the followed unit alone; only when the followed team
    // itself goes is the pointer cleared, so that it does not go on naming a unit out of play.
    soldier->SetActive(false);
    EXPECT_EQ(battle->followedUnit, team);
    team->SetActive(false);
    EXPECT_EQ(battle->followedUnit, nullptr);

    Squad* squad = new Squad;
    squad->SetActive(true);
    battle->followedUnit = squad;
    squad->SetActive(false);
    EXPECT_EQ(battle->followedUnit, nullptr);
}

TEST_F(BattleListsTest, RemovalKeepsTheOrderOfTheRest) {
    Soldier* a = new Soldier;
    Soldier* b = new Soldier;
    Soldier* c = new Soldier;
    for (Soldier* s : {a, b, c}) s->SetActive(true);
    b->SetActive(false);
    EXPECT_EQ(battle->lists.soldiers.Snapshot(), (std::vector<Soldier*>{a, c}));
    // The listener comes first because SetUp activated it before the soldiers. The battery and the
    // aircraft are not in this list.
    EXPECT_EQ(battle->lists.activeOrderTakers.Snapshot(), (std::vector<OrderTaker*>{listener, a, c}));
    a->SetActive(false);
    // A returning soldier is appended, not put back in his old place: {a, c} loses a, leaving {c},
    // and then becomes {c, b}. He also leaves the removed list, where only a remains.
    b->SetActive(true);
    EXPECT_EQ(battle->lists.soldiers.Snapshot(), (std::vector<Soldier*>{c, b}));
    EXPECT_EQ(battle->lists.removedSoldiers.Snapshot(), (std::vector<Soldier*>{a}));
}

TEST_F(BattleListsTest, AReceiverThatDeactivatesAnotherUnitDuringANotice) {
    ListeningTeam* second = new ListeningTeam;
    second->SetActive(true);
    // The first listener takes the second out of play while it hears of the
    // soldier; the notice still reaches the second once, from the copy.
    listener->onSoldier = [second] { second->SetActive(false); };
    Soldier* soldier = new Soldier;
    soldier->SetActive(true);
    soldier->SetActive(false);
    EXPECT_EQ(Heard("team " + Name(listener) + " soldier " + Name(soldier)), 1);
    EXPECT_EQ(Heard("team " + Name(second) + " soldier " + Name(soldier)), 1);
    // The inner deactivation sends its own team notice while the soldier's notice is still being
    // handed round.
    EXPECT_EQ(Heard("team " + Name(listener) + " team " + Name(second)), 1);
    EXPECT_TRUE(battle->lists.removedTeams.Contains(second));
    EXPECT_FALSE(battle->lists.activeOrderTakers.Contains(second));
}

TEST_F(BattleListsTest, TheSuccessorOfASplitSquadIsItsFirstTeam) {
    Squad* squad = new Squad;
    squad->SetActive(true);
    EXPECT_EQ(battle->FindSuccessorTeam(squad), nullptr);
    // This team is activated first but has no originSquad, so it would be returned if the search
    // went by list order alone.
    Team* other = new Team;
    other->SetActive(true);
    Team* first = new Team;
    // The link is set directly on the field; the squad itself never lists the team here.
    first->originSquad = squad;
    first->SetActive(true);
    Team* second = new Team;
    second->originSquad = squad;
    second->SetActive(true);
    EXPECT_EQ(battle->FindSuccessorTeam(squad), first);
    // A team has no successor, whatever names it; nor has no unit.
    EXPECT_EQ(battle->FindSuccessorTeam(first), nullptr);
    EXPECT_EQ(battle->FindSuccessorTeam(nullptr), nullptr);
    // A team out of play is no successor.
    first->SetActive(false);
    EXPECT_EQ(battle->FindSuccessorTeam(squad), second);
}

TEST_F(BattleListsTest, AddingTwiceKeepsOneEntry) {
    Vehicle* vehicle = new Vehicle;
    battle->AddVehicle(vehicle);
    battle->AddVehicle(vehicle);
    EXPECT_EQ(battle->lists.vehicles.Size(), 1u);
    Minefield* minefield = new Minefield;
    battle->AddMinefield(minefield);
    EXPECT_EQ(battle->lists.minefields.Size(), 1u);
    Item* item = new ExplosiveItem(ExplosiveItem::kSpareGrenadeType);
    battle->AddItem(item);
    EXPECT_EQ(battle->lists.items.Size(), 1u);
    // Both are in their lists since SetUp, so this call is already the second entry attempt and
    // must change nothing.
    battle->AddArtilleryBattery(battle->lists.batteries[0]);
    battle->AddAircraft(battle->lists.aircraft[0]);
    EXPECT_EQ(battle->lists.batteries.Size(), 1u);
    EXPECT_EQ(battle->lists.aircraft.Size(), 1u);
}

TEST_F(BattleListsTest, MountsAndIedsMoveBetweenTheirTwoListsWithoutNotices) {
    Weapon* gun = new Weapon(true);
    WeaponMount* mount = gun->GetMount();
    mount->SetActive(true);
    mount->SetActive(false);
    // Repeating the call must not enter the mount twice; the inactive list stays at 1.
    mount->SetActive(false);
    EXPECT_FALSE(battle->lists.activeMounts.Contains(mount));
    EXPECT_EQ(battle->lists.inactiveMounts.Size(), 1u);
    mount->SetActive(true);
    EXPECT_TRUE(battle->lists.activeMounts.Contains(mount));
    EXPECT_TRUE(battle->lists.inactiveMounts.Empty());

    Ied* ied = new Ied(true);
    EXPECT_TRUE(battle->lists.armedIeds.Contains(ied));
    ied->SetArmed(false);
    ied->SetArmed(false);
    EXPECT_TRUE(battle->lists.armedIeds.Empty());
    EXPECT_EQ(battle->lists.spentIeds.Size(), 1u);
    // Nothing was cleared since SetUp, so this covers all the mount and IED changes above.
    EXPECT_TRUE(gHeard.empty());

    // A weapon deleted in play takes its mount out of the mount lists.
    battle->lists.items.Remove(gun);
    delete gun;
    // The mount was last set active, so it was still listed here until its weapon was deleted.
    EXPECT_TRUE(battle->lists.activeMounts.Empty());
}

}  // namespace
