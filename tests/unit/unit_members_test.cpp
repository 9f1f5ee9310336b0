// The work a unit hands to its members and the force element's slots that
// reach the unit: contacts merged and shared, halting, the unit orders go
// to, loads and the hand-over of rounds, whose target a unit is, hiding,
// the orders copied from another unit, the squad's weighted answers and its
// picks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle/ForceElement.h"
#include "battle/TargetRef.h"
#include "battle/Waypoint.h"
#include "soldier/BodyKits.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/ExplosiveItem.h"

namespace {

// Body kits of a heavy, a middling and a light load.
constexpr std::int32_t kHeavyKit = 1;
// These are indexes into kBodyKits, not weights. The load tests assert the weight order they
// depend on before they use it, so a changed table fails at that assertion and not in a puzzling
// result later.
constexpr std::int32_t kMiddleKit = 2;
constexpr std::int32_t kLightKit = 5;
// This kit and the next serve the squad load test, where the lightest man must sit in the team
// with the higher mean load.
constexpr std::int32_t kLightestKit = 28;
constexpr std::int32_t kEvenKit = 30;

// Googletest builds a new fixture for every test, so the team, the clock and the host's click
// count start afresh. The helpers are static and return raw pointers. Membership comes only from
// the join calls, and its order is the order of those calls, which several tests rely on.
struct UnitMembersTest : BattleTest {
    Team* team = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // The clock is set later than the contact times the tests use, so an entry stamped "now"
        // reads 10000 and can't be mistaken for a remembered one.
        environment.SetGameTime(10000);
        team = AddActiveTeam(0);
    }
    // Teams join in list order. That order decides whose centre the squad reports, which team
    // gives grenades first and which leader is the last found. An empty list is valid and gives a
    // squad without teams.
    static Squad* NewSquad(std::vector<Team*> teams) {
        auto* made = new Squad;
        made->SetActive(true);
        for (Team* t : teams) t->JoinSquad(made, true);
        return made;
    }
    // The kit matters only where loads are compared; elsewhere the default gives the men equal
    // body kits. A man must join through JoinTeam to count as a member, and his place among the
    // members follows the order of the AddMan calls.
    static Soldier* AddMan(Team* to, std::int32_t kit = kMiddleKit) {
        auto* soldier = new Soldier;
        soldier->kind = 15;
        soldier->bodyKit = kit;
        soldier->SetActive(true);
        soldier->JoinTeam(to, true);
        return soldier;
    }
    // Only x varies, so a test can tell from that one number whose memory of a position survived a
    // merge.
    static ContactMemory At(float x, std::uint32_t time) { return ContactMemory{Vector3(x, 0.0f, 0.0f), time}; }
};

TEST_F(UnitMembersTest, TheForceElementsSlotsReachTheUnit) {
    // The calls go through a base reference on purpose: they check what a caller sees who knows
    // only a ForceElement.
    ForceElement& element = *team;
    EXPECT_FALSE(element.IsSelected());
    host.selectedElement = team;
    EXPECT_TRUE(element.IsSelected());
    team->iconSymbol = 7;
    EXPECT_EQ(element.IconSymbol(), 7);
    team->timeStamp = 4000;
    EXPECT_EQ(element.MsSinceStamp(10000), 6000u);
    // The stamp of 4000 lies 1000 ms after the time asked about. The result is unsigned, so a
    // plain subtraction would wrap to a huge age; the expected answer is clamped to 0.
    EXPECT_EQ(element.MsSinceStamp(3000), 0u) << "a stamp not yet past";
    EXPECT_FALSE(element.IsReady()) << "without a leader it cannot move";
    Soldier* man = AddMan(team);
    EXPECT_TRUE(element.IsReady());
    EXPECT_FALSE(element.IsPassenger());
    // The leader's position is read straight after the call with no tick between, so this places
    // him at once and does not start a march.
    element.MoveTo(Vector3(12.0f, 34.0f, 0.0f), false);
    EXPECT_FLOAT_EQ(man->position.x, 12.0f);
    EXPECT_FLOAT_EQ(man->position.y, 34.0f);
}

// Four enemies cover the four cases: the map's entry is newer, the map's entry is older, the map
// has no entry, and the enemy is in sight.
TEST_F(UnitMembersTest, MergingKeepsNewerEntriesAndRaisesOnlyTheTimeOfOlderOnes) {
    Team* enemy = AddActiveTeam(0);
    Soldier* newer = AddMan(enemy);
    Soldier* older = AddMan(enemy);
    Soldier* fresh = AddMan(enemy);
    Soldier* seen = AddMan(enemy);
    seen->position = Vector3(50.0f, 60.0f, 0.0f);
    team->knownContacts.insert(newer, At(1.0f, 3000));
    team->knownContacts.insert(older, At(2.0f, 7000));
    team->knownContacts.insert(fresh, At(3.0f, 4000));
    team->sighted.insert(seen);

    // This map is both input and result. MergeContacts writes the team's knowledge into it, and
    // the assertions below read the map, not the team.
    KnownContactsMap map;
    map.insert(newer, At(9.0f, 9000));
    map.insert(older, At(9.0f, 5000));
    map.insert(seen, At(9.0f, 2000));
    team->MergeContacts(map);

    // Three entries went in and only the fresh contact was missing, so the merge adds one and
    // makes no duplicates.
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map.find(newer)->time, 9000u) << "a newer entry stays as it is";
    EXPECT_FLOAT_EQ(map.find(newer)->position.x, 9.0f);
    EXPECT_EQ(map.find(older)->time, 7000u) << "an older entry takes the newer time";
    EXPECT_FLOAT_EQ(map.find(older)->position.x, 9.0f) << "but keeps its position";
    EXPECT_EQ(map.find(fresh)->time, 4000u);
    EXPECT_FLOAT_EQ(map.find(fresh)->position.x, 3.0f);
    // Sight overrides memory in both fields: the time rises from 2000 to the clock's 10000 and the
    // position is replaced, unlike the older entry above, which keeps its own.
    EXPECT_EQ(map.find(seen)->time, 10000u) << "what it sees is known now";
    EXPECT_FLOAT_EQ(map.find(seen)->position.x, 50.0f) << "where it stands now";
    EXPECT_FLOAT_EQ(map.find(seen)->position.y, 60.0f);
}

TEST_F(UnitMembersTest, ASquadKnowsWhatOneOfItsTeamsKnows) {
    Team* other = AddActiveTeam(0);
    AddMan(team);
    AddMan(other);
    Squad* squad = NewSquad({team, other});
    Soldier* enemy = AddMan(AddActiveTeam(0));
    enemy->side = 1;
    team->knownContacts.insert(enemy, At(1.0f, 3000));
    other->knownContacts.insert(enemy, At(2.0f, 6000));
    ContactMemory memory;
    // The return value says whether a team sees the enemy at this moment. A remembered contact
    // gives false and still fills in the memory, here with the 6000 entry and not the 3000 one.
    EXPECT_FALSE(squad->GetContact(enemy, &memory));
    EXPECT_EQ(memory.time, 6000u) << "the newest of its teams' memories";
    EXPECT_FLOAT_EQ(memory.position.x, 2.0f);
    // The second team now holds the enemy as sighted instead of remembered, while the first team
    // still remembers him from 3000. Sight must win over that memory.
    other->knownContacts.erase(enemy);
    other->sighted.insert(enemy);
    EXPECT_TRUE(squad->GetContact(enemy, &memory)) << "the second team sees it";
    // An enemy in sight is reported with time 0 and not with the clock, so the time must be read
    // together with the return value.
    EXPECT_EQ(memory.time, 0u);
    EXPECT_FALSE(NewSquad({})->GetContact(enemy, &memory));
}

// Sharing runs the other way from MergeContacts: the given map is the source and the teams' own
// known contacts change. The rule for a known enemy is the same: the newer time is taken and the
// position already held stays.
TEST_F(UnitMembersTest, SharedContactsSkipWhatTheTeamSeesAndTheSendingTeam) {
    Team* enemy = AddActiveTeam(0);
    Soldier* seen = AddMan(enemy);
    Soldier* stale = AddMan(enemy);
    Soldier* current = AddMan(enemy);
    Soldier* added = AddMan(enemy);
    team->sighted.insert(seen);
    team->knownContacts.insert(stale, At(1.0f, 2000));
    team->knownContacts.insert(current, At(2.0f, 8000));

    KnownContactsMap shared;
    shared.insert(seen, At(9.0f, 9000));
    shared.insert(stale, At(9.0f, 6000));
    shared.insert(current, At(9.0f, 6000));
    shared.insert(added, At(9.0f, 6000));
    // The sender belongs to the same squad and knows nothing, so a single contact in its map
    // afterwards would show that it had been sent its own report.
    Team* sender = AddActiveTeam(0);
    Squad* squad = NewSquad({team, sender});
    squad->ShareContacts(sender, shared);

    EXPECT_FALSE(team->knownContacts.contains(seen)) << "an object in sight never enters the known contacts";
    EXPECT_EQ(team->knownContacts.find(stale)->time, 6000u);
    // The stale entry went from 2000 to 6000 but keeps x at 1, not the 9 that was shared. Only a
    // contact the team did not know brings its position along.
    EXPECT_FLOAT_EQ(team->knownContacts.find(stale)->position.x, 1.0f);
    EXPECT_EQ(team->knownContacts.find(current)->time, 8000u);
    ASSERT_TRUE(team->knownContacts.contains(added));
    EXPECT_FLOAT_EQ(team->knownContacts.find(added)->position.x, 9.0f);
    EXPECT_TRUE(sender->knownContacts.empty()) << "the sending team is not told its own";
}

TEST_F(UnitMembersTest, HaltingStopsTheUnitAndItsTeams) {
    struct Case {
        std::int32_t squadStatus;
        std::int32_t halted;
    };
    // The squad's resulting state depends on the one it halts from: 8 leads to 11, while 3 and 0
    // both lead to 5.
    for (const Case c : {Case{8, 11}, Case{3, 5}, Case{0, 5}}) {
        Team* first = AddActiveTeam(0);
        Team* second = AddActiveTeam(0);
        Squad* squad = NewSquad({first, second});
        // The casts give the braced list one element type, since a Squad pointer and a Team
        // pointer do not deduce to a common one.
        for (Unit* unit : {static_cast<Unit*>(squad), static_cast<Unit*>(first), static_cast<Unit*>(second)}) {
            unit->deployToggle = true;
            unit->fireOrder.type = 5;
            unit->fireOrder.count = 3;
            unit->pendingOrder.kind = 4;
            unit->state = 1;
        }
        // This must follow the loop, which has just set the squad's state to 1 along with the
        // teams'.
        squad->state = c.squadStatus;
        squad->Halt();
        EXPECT_EQ(squad->state, c.halted) << c.squadStatus;
        for (Unit* unit : {static_cast<Unit*>(squad), static_cast<Unit*>(first), static_cast<Unit*>(second)}) {
            EXPECT_FALSE(unit->deployToggle);
            EXPECT_EQ(unit->fireOrder.type, FireOrder::kNone);
            EXPECT_EQ(unit->pendingOrder.kind, 0);
        }
        // Only the squad was told to halt. Its teams end in the same halted state in all three
        // cases, whichever state the squad itself takes.
        EXPECT_EQ(first->state, Team::kHalted);
        EXPECT_EQ(second->state, Team::kHalted);
    }
}

// A squad of one team passes orders down to that team, and from two teams on it takes them itself.
// A team answers with itself even inside a squad, so the lookup never goes upward.
TEST_F(UnitMembersTest, OrdersGoToASquadsOnlyTeam) {
    EXPECT_EQ(team->GetCommandUnit(), team);
    Squad* squad = NewSquad({team});
    EXPECT_EQ(squad->GetCommandUnit(), team);
    Team* second = AddActiveTeam(0);
    second->JoinSquad(squad, true);
    EXPECT_EQ(squad->GetCommandUnit(), squad);
    EXPECT_EQ(team->GetCommandUnit(), team);
}

TEST_F(UnitMembersTest, RoundsGoToTheLeastLoadedLivingMember) {
    ASSERT_GT(kBodyKits[kHeavyKit].weightKg, kBodyKits[kMiddleKit].weightKg);
    ASSERT_GT(kBodyKits[kMiddleKit].weightKg, kBodyKits[kLightKit].weightKg);
    EXPECT_EQ(team->GetLeastLoadedSoldier(), nullptr);
    Soldier* heavy = AddMan(team, kHeavyKit);
    Soldier* fallen = AddMan(team, kLightKit);
    Soldier* middle = AddMan(team, kMiddleKit);
    Soldier* alsoMiddle = AddMan(team, kMiddleKit);
    // The fallen man wears the lightest kit of the four, so he would be chosen if casualties were
    // not left out.
    fallen->casualty = true;
    EXPECT_EQ(team->GetLeastLoadedSoldier(), middle) << "the first of equal loads; a casualty takes nothing";
    std::int32_t count = 0;
    EXPECT_FLOAT_EQ(team->GetAverageLoad(&count),
                    (kBodyKits[kHeavyKit].weightKg + 2.0f * kBodyKits[kMiddleKit].weightKg) / 3.0f);
    // Both the sum and the divisor leave out the casualty: one heavy and two middling loads over 3
    // men, not 4.
    EXPECT_EQ(count, 3);
    team->GiveAmmunition(3, 40);
    // A man who was never given rounds has no stock object at all, so the pointer must be checked
    // before the rounds are read.
    ASSERT_NE(middle->ammoStock, nullptr);
    EXPECT_EQ(middle->ammoStock->RoundsOf(3), 40);
    EXPECT_EQ(alsoMiddle->ammoStock, nullptr);
    EXPECT_EQ(heavy->ammoStock, nullptr);

    // The first member is also the heaviest, which shows that the fallback goes by position and
    // not by load.
    heavy->casualty = true;
    middle->casualty = true;
    alsoMiddle->casualty = true;
    EXPECT_EQ(team->GetLeastLoadedSoldier(), heavy) << "with all fallen, the first member";
}

TEST_F(UnitMembersTest, ASquadGivesRoundsToItsLeastLoadedTeam) {
    // The first team holds the lightest man, the second the lighter mean.
    ASSERT_LT(kBodyKits[kLightestKit].weightKg, kBodyKits[kEvenKit].weightKg);
    // The first team's mean is half the sum of its heavy and lightest kits, and the second team's
    // is the even kit itself. The condition makes the second mean lower although the lightest man
    // is in the first team.
    ASSERT_LT(kBodyKits[kEvenKit].weightKg,
              (kBodyKits[kHeavyKit].weightKg + kBodyKits[kLightestKit].weightKg) / 2.0f);
    Team* even = AddActiveTeam(0);
    AddMan(team, kHeavyKit);
    Soldier* lightest = AddMan(team, kLightestKit);
    Soldier* evenFirst = AddMan(even, kEvenKit);
    AddMan(even, kEvenKit);
    Squad* squad = NewSquad({team, even});
    std::int32_t count = 0;
    EXPECT_FLOAT_EQ(squad->GetAverageLoad(&count),
                    (kBodyKits[kHeavyKit].weightKg + kBodyKits[kLightestKit].weightKg +
                     2.0f * kBodyKits[kEvenKit].weightKg) /
                        4.0f);
    EXPECT_EQ(count, 4);
    // The two calls may disagree. This one searches the men of the whole squad, while
    // GiveAmmunition below first picks the team with the lower mean and then the lightest man in
    // it, so the rounds miss the lightest man.
    EXPECT_EQ(squad->GetLeastLoadedSoldier(), lightest);
    squad->GiveAmmunition(2, 15);
    ASSERT_NE(evenFirst->ammoStock, nullptr);
    EXPECT_EQ(evenFirst->ammoStock->RoundsOf(2), 15);
    EXPECT_EQ(lightest->ammoStock, nullptr);
}

TEST_F(UnitMembersTest, AUnitIsATargetWhenALivingMemberAimsAtIt) {
    Team* enemy = AddActiveTeam(0);
    Soldier* target = AddMan(enemy);
    const TargetRef reference = TargetRef::ForCombatant(target, TargetRef::kSoldier);
    Soldier* aiming = AddMan(team);
    Soldier* other = AddMan(team);
    EXPECT_FALSE(team->IsTargetOf(reference, nullptr));
    aiming->fireTarget.target = reference;
    EXPECT_TRUE(team->IsTargetOf(reference, nullptr));
    // The second argument leaves one member out of the search. He is the only one aiming, so
    // nothing remains; leaving out the other man changes nothing.
    EXPECT_FALSE(team->IsTargetOf(reference, aiming)) << "the skipped member";
    EXPECT_TRUE(team->IsTargetOf(reference, other));
    // The aiming team joins second, so the squad has to search past a team without members.
    Squad* squad = NewSquad({AddActiveTeam(0), team});
    EXPECT_TRUE(squad->IsTargetOf(reference, nullptr)) << "any of its teams";
    aiming->casualty = true;
    EXPECT_FALSE(squad->IsTargetOf(reference, nullptr)) << "a casualty aims at nothing";
}

TEST_F(UnitMembersTest, HidingIsTheToggleAndOnRequestTheLastWaypoint) {
    // Starting from true proves that the call writes the flag even when the answer is false.
    bool hiding = true;
    EXPECT_FALSE(team->IsHiding(true, &hiding));
    EXPECT_FALSE(hiding);
    Waypoint last;
    last.hide = true;
    // Only the second waypoint hides. The first is a default one, so the answer must come from the
    // end of the route.
    team->waypoints = {Waypoint{}, last};
    EXPECT_TRUE(team->IsHiding(true, &hiding));
    EXPECT_FALSE(hiding) << "the out flag is the toggle's answer alone";
    EXPECT_FALSE(team->IsHiding(false));
    team->hideToggle = true;
    EXPECT_TRUE(team->IsHiding(false, &hiding));
    EXPECT_TRUE(hiding);

    Squad* squad = NewSquad({team});
    // The team's own toggle is still on from the step above, yet the answer is no: inside a squad
    // only the squad's toggle counts.
    EXPECT_FALSE(team->IsHiding(false)) << "a team of a squad answers the squad's";
    squad->hideToggle = true;
    EXPECT_TRUE(team->IsHiding(false));
}

TEST_F(UnitMembersTest, CopyingTakesTheOtherUnitsOrdersAndToggles) {
    Team* other = AddActiveTeam(0);
    other->fireOrder.type = 8;
    other->fireOrder.flag = 1;
    other->fireOrder.count = 4;
    other->hideToggle = true;
    other->deployToggle = false;
    other->pause = 15000;
    team->crewsExposed = true;
    team->CopyFireOrderFrom(*other);
    EXPECT_TRUE(team->fireOrder.Equals(other->fireOrder));
    // Flag and count are checked by themselves, so the test does not rest on which fields Equals
    // compares.
    EXPECT_TRUE(team->fireOrder.flag);
    EXPECT_EQ(team->fireOrder.count, 4);
    EXPECT_TRUE(team->hideToggle);
    EXPECT_FALSE(team->deployToggle);
    EXPECT_EQ(team->pause, 15000);
    EXPECT_TRUE(team->crewsExposed) << "the hatches are not part of it";
}

// The weights are the living men: 2, 1 and 0. The first value is (2 x 30 + 90) / 3 = 50 and the
// second (2 x 10 + 40) / 3 = 20. The empty team's 1000 would swamp the result if it had any
// weight.
TEST_F(UnitMembersTest, ASquadWeighsItsTeamsMoraleStressByTheirLivingMen) {
    Team* second = AddActiveTeam(0);
    Team* empty = AddActiveTeam(0);
    AddMan(team);
    AddMan(team);
    AddMan(team)->casualty = true;
    AddMan(second);
    team->moraleStressA = 30;
    team->moraleStressB = 10;
    second->moraleStressA = 90;
    second->moraleStressB = 40;
    empty->moraleStressA = 1000;
    Squad* squad = NewSquad({team, second, empty});
    std::int32_t a = -1;
    std::int32_t b = -1;
    squad->GetMoraleStress(a, b);
    EXPECT_EQ(a, (2 * 30 + 90) / 3);
    EXPECT_EQ(b, (2 * 10 + 40) / 3);
    team->GetMoraleStress(a, b);
    EXPECT_EQ(a, 30);
    EXPECT_EQ(b, 10);
    // With no living men the divisor would be 0; the expected answer is 0 for both values,
    // replacing the 30 and 10 left by the previous call.
    Squad* nobody = NewSquad({empty});
    nobody->GetMoraleStress(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(UnitMembersTest, StressGrowsByTwoAndAHalfTimesTheAmountScattered) {
    Team* second = AddActiveTeam(0);
    Squad* squad = NewSquad({team, second});
    team->stress = 100;
    // 40 x 2.5 gives 100, and each team gets its own scattered share of that full amount, not a
    // split of it. The factor lies between 1 / 1.7 and 1.7, so the second team ends between 58 and
    // 170 and the first, starting at 100, between 158 and 270.
    squad->AddStress(40);
    for (const Team* t : {team, second}) {
        const std::int32_t base = t == team ? 100 : 0;
        EXPECT_GE(t->stress, base + static_cast<std::int32_t>(100.0f / 1.7f));
        EXPECT_LE(t->stress, base + static_cast<std::int32_t>(100.0f * 1.7f));
    }
}

TEST_F(UnitMembersTest, APickOfATeamInASquadIsTheSquadsPick) {
    team->OnPicked();
    EXPECT_EQ(host.clickedUnit, team);
    Squad* squad = NewSquad({team});
    team->OnPicked();
    EXPECT_EQ(host.clickedUnit, squad);
    // One click per pick: passing the pick up to the squad must not count the team as well.
    EXPECT_EQ(host.clicks, 2);
}

TEST_F(UnitMembersTest, TheLeaderIsTheFirstLivingMemberElseTheFirstWhoMarksTheCentre) {
    EXPECT_EQ(team->GetSoldierLeader(), nullptr) << "no members";
    Soldier* first = AddMan(team);
    Soldier* second = AddMan(team);
    first->casualty = true;
    EXPECT_EQ(team->GetSoldierLeader(), second);
    second->casualty = true;
    EXPECT_EQ(team->GetSoldierLeader(), first) << "all fallen: the first member";
    first->position = Vector3(7.0f, 8.0f, 0.5f);
    // The false return does not mean the vector is untouched. It is still written, which the
    // values of -1 make visible.
    Vector3 centre(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(team->GetCentre(centre));
    EXPECT_FLOAT_EQ(centre.x, 7.0f) << "the centre of a team of fallen men is where its first lies";
    EXPECT_FLOAT_EQ(centre.y, 8.0f);

    Team* other = AddActiveTeam(0);
    Soldier* otherLeader = AddMan(other);
    Squad* squad = NewSquad({team, other});
    EXPECT_EQ(squad->GetSoldierLeader(), otherLeader) << "the first team leader who is not a casualty";
    otherLeader->casualty = true;
    // The fallbacks differ: a team of fallen men answers with its first member, a squad with the
    // leader of its last team that has one.
    EXPECT_EQ(squad->GetSoldierLeader(), otherLeader) << "all fallen: the last leader found";
    centre = Vector3(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(squad->GetCentre(centre));
    EXPECT_FLOAT_EQ(centre.x, 7.0f) << "a squad's: its first team's";
    Vector3 nowhere(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(AddActiveTeam(0)->GetCentre(nowhere));
    EXPECT_EQ(nowhere, Vector3(0.0f, 0.0f, 0.0f)) << "no members: the origin";
    EXPECT_EQ(NewSquad({})->GetSoldierLeader(), nullptr);
}

TEST_F(UnitMembersTest, ASquadsMeansWeighItsTeamsWholeNumberMeans) {
    struct Man {
        std::int32_t experience;
        bool casualty;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<Man>> teams;
        std::int32_t mean;
        std::int32_t count;
    };
    // Each team's mean is rounded down after adding 0.49 to the sum: 3.49 / 2 gives 1 and 5.49 / 2
    // gives 2. The squad then gets 6.49 / 4 = 1, where all men taken together would give 8.49 / 4
    // = 2. In the third row the last team answers 1, its first man's value and not the mean of 1
    // and 3, and the count of 0 tells the caller that nobody lives.
    const Case cases[] = {
        // (1 x 2 + 2 x 2 + 0.49) / 4, not (1 + 2 + 2 + 3 + 0.49) / 4.
        {"the teams' means cut first", {{{1, false}, {2, false}}, {{2, false}, {3, false}}}, 1, 4},
        {"a team without living men weighs nothing", {{{5, false}}, {{1, true}}}, 5, 1},
        {"nobody living: the last team's answer", {{{4, true}}, {{1, true}, {3, true}}}, 1, 0},
        {"no teams", {}, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<Team*> teams;
        for (const std::vector<Man>& men : c.teams) {
            Team* made = AddActiveTeam(0);
            for (const Man& m : men) {
                Soldier* soldier = AddMan(made);
                soldier->experience = m.experience;
                soldier->casualty = m.casualty;
            }
            teams.push_back(made);
        }
        Squad* squad = NewSquad(teams);
        std::int32_t count = -1;
        EXPECT_EQ(squad->GetAverageExperience(&count), c.mean) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}

TEST_F(UnitMembersTest, MemberFlagsGatherTheKitAndTheFirstRadioFlagClearsTheSecond) {
    using Flags = std::array<bool, 4>;
    using Out = std::array<std::uint8_t, 4>;
    struct Case {
        const char* what;
        std::vector<Flags> first;
        std::vector<Flags> second;  // a second team of a squad when not empty
        Out flags;
    };
    // The first two rows swap the men to show that member order does not matter: flag 1 clears
    // flag 2 whether it is found before or after it. The other two flags simply add up.
    const Case cases[] = {
        {"flag 1 then flag 2", {{true, false, false, false}, {false, true, false, false}}, {}, {1, 0, 0, 0}},
        {"flag 2 then flag 1", {{false, true, false, false}, {true, false, false, false}}, {}, {1, 0, 0, 0}},
        {"flag 2 alone", {{false, true, false, false}}, {}, {0, 1, 0, 0}},
        {"channel flags, a casualty's too", {{false, false, true, false}, {false, false, false, true}}, {}, {0, 0, 1, 1}},
        {"a squad: flag 1 of one team clears flag 2 of another",
         {{false, true, false, false}},
         {{true, false, true, false}},
         {1, 0, 1, 0}},
        {"a squad: flag 2 without flag 1", {{false, true, false, false}}, {{false, false, false, true}}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Team* made = AddActiveTeam(0);
        for (const Flags& f : c.first) AddMan(made)->gearFlags.flags = f;
        // The first man is a casualty in every row, so the rows also prove that a fallen man's
        // gear still counts.
        if (!c.first.empty()) made->members.front()->casualty = true;
        Unit* asked = made;
        if (!c.second.empty()) {
            Team* other = AddActiveTeam(0);
            for (const Flags& f : c.second) AddMan(other)->gearFlags.flags = f;
            asked = NewSquad({made, other});
        }
        // The values of 9 show that all four outputs are written, including those that end as 0.
        Out out{9, 9, 9, 9};
        asked->GetMemberFlags(out);
        EXPECT_EQ(out, c.flags) << c.what;
    }
}

TEST_F(UnitMembersTest, ASquadReachesItsWaypointOnlyOnceNoTeamMoves) {
    Team* other = AddActiveTeam(0);
    AddMan(team);
    AddMan(other);
    Squad* squad = NewSquad({team, other});
    Waypoint reached;
    reached.SetLocationDestination(4);
    reached.pause = 3000;
    Waypoint next;
    next.SetLocationDestination(9);
    squad->waypoints = {reached, next};
    squad->state = 2;
    // A waypoint left on one team's route is enough to hold the squad back; the first call below
    // must change neither the route nor the state.
    other->waypoints = {next};
    squad->AdvanceWaypoint();
    EXPECT_EQ(squad->WaypointCount(), 2) << "a team still under way";
    EXPECT_EQ(squad->state, 2);
    other->waypoints.clear();
    squad->AdvanceWaypoint();
    ASSERT_EQ(squad->WaypointCount(), 1);
    EXPECT_EQ(squad->waypoints.front().destination, 9);
    // The pause comes from the waypoint just dropped, not from the one that is now in front.
    EXPECT_EQ(squad->pause, 3000);
    EXPECT_EQ(squad->state, Squad::kReady);
}

TEST_F(UnitMembersTest, GrenadesAreTakenInMemberOrderAndReturnedToTheLeastLoaded) {
    // Types 3 (a frag grenade, ordinary) and 7 (smoke, special).
    Soldier* first = AddMan(team, kHeavyKit);
    Soldier* second = AddMan(team, kLightKit);
    Team* other = AddActiveTeam(0);
    Soldier* third = AddMan(other, kMiddleKit);
    for (Soldier* s : {first, second, third}) {
        s->AddGrenade(new ExplosiveItem(3));
        s->AddGrenade(new ExplosiveItem(3));
    }
    ExplosiveItem* smoke = new ExplosiveItem(7);
    second->AddGrenade(smoke);
    ASSERT_EQ(second->specialGrenades.size(), 1u);
    first->casualty = true;
    // This has to be read before the taking, which empties the list.
    const ExplosiveItem* firstsLast = first->grenades.back();
    Squad* squad = NewSquad({team, other});

    std::vector<ExplosiveItem*> taken;
    squad->TakeGrenades(5, taken);
    // The five come as 2 from the casualty, 2 from the second man and 1 from the other team, which
    // keeps its last one.
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken.front(), firstsLast) << "a casualty gives his too, the last of his list first";
    EXPECT_TRUE(first->grenades.empty());
    EXPECT_TRUE(second->grenades.empty());
    EXPECT_EQ(third->grenades.size(), 1u) << "the second team gives what is still missing";
    // A taken grenade belongs to no man until it is returned, so its holder must be cleared and
    // not left pointing at the man who gave it.
    for (const ExplosiveItem* g : taken) EXPECT_EQ(g->holder, nullptr);
    EXPECT_EQ(second->specialGrenades.size(), 1u) << "the special list is not the ordinary one";

    std::vector<ExplosiveItem*> special;
    team->TakeSecondGrenades(3, special);
    // Three were asked for and one existed. A shortfall just gives a shorter list.
    ASSERT_EQ(special.size(), 1u);
    EXPECT_EQ(special.front(), smoke);

    // Back to the squad's least-loaded team, each to its man then least
    // loaded (the living light one of the first team).
    squad->ReturnGrenades(taken);
    EXPECT_TRUE(taken.empty());
    // The casualty does not count toward the first team's mean, so that team is judged by its
    // light man alone and beats the middling man of the other. He takes all five, including the
    // two that came from the fallen man.
    EXPECT_EQ(second->grenades.size(), 5u);
    EXPECT_EQ(second->grenades.front()->holder, second);
}

TEST_F(UnitMembersTest, AmmunitionIsWhatTheLivingCarry) {
    Soldier* first = AddMan(team);
    Soldier* second = AddMan(team);
    Soldier* fallen = AddMan(team);
    first->AddAmmo(3, 40);
    first->AddGrenade(new ExplosiveItem(3));
    first->AddGrenade(new ExplosiveItem(3));
    second->AddAmmo(3, 10);
    second->AddAmmo(5, 7);
    second->AddGrenade(new ExplosiveItem(7));
    // Unlike the taking of grenades, which includes a casualty's, this count leaves him out. With
    // his 100 rounds the total would be 150 and not 50.
    fallen->AddAmmo(3, 100);
    fallen->AddGrenade(new ExplosiveItem(3));
    fallen->casualty = true;
    AmmoStock stock;
    stock.Add(9, 99);
    std::int32_t ordinary = -1;
    std::int32_t special = -1;
    team->GetAmmunition(stock, ordinary, special);
    EXPECT_EQ(stock.RoundsOf(9), 0) << "the stock is emptied first";
    EXPECT_EQ(stock.RoundsOf(3), 50) << "a casualty's rounds do not count";
    EXPECT_EQ(stock.RoundsOf(5), 7);
    EXPECT_EQ(ordinary, 2);
    EXPECT_EQ(special, 1);
    EXPECT_EQ(first->ammoStock->RoundsOf(3), 40) << "the men keep their rounds";

    Team* other = AddActiveTeam(0);
    Soldier* third = AddMan(other);
    third->AddAmmo(3, 5);
    third->AddGrenade(new ExplosiveItem(3));
    Squad* squad = NewSquad({team, other});
    // The stock and both counts still hold the team's result. The 55 is 50 + 5, so the squad
    // starts from empty and then adds up its teams; adding to the old stock would give 105.
    squad->GetAmmunition(stock, ordinary, special);
    EXPECT_EQ(stock.RoundsOf(3), 55);
    EXPECT_EQ(ordinary, 3);
    EXPECT_EQ(special, 1);
}

TEST_F(UnitMembersTest, ASightThatSeesHeatAndWhatTheMenCanReachAndCarry) {
    // Night device 3 (the kit's gear value, no primary) sees heat; 1 does
    // not. The ordinary grenade (type 3) is thrown 40 m standing.
    Soldier* man = AddMan(team, kLightKit);
    Soldier* fallen = AddMan(team, kLightKit);
    man->gear.value = 1;
    EXPECT_FALSE(team->HasWeaponClass());
    fallen->casualty = true;
    fallen->gear.value = 3;
    EXPECT_TRUE(team->HasWeaponClass()) << "a casualty's sight counts";
    Team* other = AddActiveTeam(0);
    AddMan(other);
    // The team with the sight joins second, so the squad's search has to go on past a team without
    // one.
    Squad* squad = NewSquad({other, team});
    EXPECT_TRUE(squad->HasWeaponClass());

    EXPECT_FALSE(team->CanFireAt(30.0f)) << "no grenade, no mortar";
    fallen->AddGrenade(new ExplosiveItem(3));
    EXPECT_FALSE(team->CanFireAt(30.0f)) << "a casualty throws nothing";
    man->AddGrenade(new ExplosiveItem(3));
    EXPECT_TRUE(team->CanFireAt(30.0f));
    // The distances lie on either side of the 40 m throw: 30 is within reach and 50 is not.
    EXPECT_FALSE(team->CanFireAt(50.0f));
    EXPECT_TRUE(squad->CanFireAt(30.0f)) << "any team";

    // The load is read after the grenade was handed over, so its weight is already part of it.
    // Read earlier, the expected spare would be too high.
    const float spare = 52.0f - man->CarriedLoad(false);
    ASSERT_GT(spare, 0.0f);
    EXPECT_TRUE(team->CanCarryMore());
    EXPECT_FLOAT_EQ(team->GetSpareCapacity(), spare) << "a casualty carries nothing more";
    const Soldier* otherMan = other->members.front();
    // The squad adds up what its living men can still take: the one man left in the first team and
    // the other team's only member.
    EXPECT_FLOAT_EQ(squad->GetSpareCapacity(), spare + otherMan->SpareCarryCapacity());
    EXPECT_TRUE(squad->CanCarryMore());
    man->casualty = true;
    EXPECT_FALSE(team->CanCarryMore());
    EXPECT_FLOAT_EQ(team->GetSpareCapacity(), 0.0f);
}

}  // namespace
