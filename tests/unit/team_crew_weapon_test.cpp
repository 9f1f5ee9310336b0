// A team's crew-served weapon: its holder, the crew's posts and orders,
// setting it up and packing it, and the two questions the team update asks
// of it (must it be packed to move, should it be set up here).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "battle/BattlePhases.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/WeaponMount.h"
#include "vehicle/WeaponModels.h"

namespace {

// A weapon on a mount with three crew spots of kinds 2 (the holder), 3 (the
// senior soldier) and 1 (anyone, who works it), and optionally an item of
// equipment it needs.
struct CrewTestWeapon : TestWeapon {
    // At 30 kg the weapon is in move class 1, which ends below 40; tests that need a heavier class
    // set kg themselves.
    CrewTestWeapon() : TestWeapon(true) {
        crewServed = true;
        kg = 30.0f;
    }
    std::int32_t spotKinds[3] = {2, 3, 1};
    std::int32_t needed = 0;
    // Counted in seconds, while the team's timer runs in milliseconds: 40 here becomes a period of
    // 40000.
    std::int32_t setUp = 40;
    std::int32_t CrewSpotCount() const override { return 3; }
    ::CrewSpot CrewSpot(std::int32_t index) const override {
        ::CrewSpot spot;
        // The index is clamped to the three spots, so -1 reads the first and 7 the last instead of
        // running off the array.
        spot.kind = spotKinds[index < 0 ? 0 : (index > 2 ? 2 : index)];
        return spot;
    }
    // The caller passes an array of exactly two kinds. Both are written each time, with 0 for no
    // item, so nothing stale is left in it.
    void RequiredEquipment(std::int32_t (&kinds)[2]) const override {
        kinds[0] = needed;
        kinds[1] = 0;
    }
    std::int32_t SetupTime() const override { return setUp; }
    std::int32_t PackTime() const override { return 25; }
};

// The crewPosition of a man without a post. Real posts count from 0, the holder's post in these
// tests, so 0 cannot mean none.
constexpr std::int32_t kNoPost = 99;
constexpr std::int32_t kTripodKind = 3;

struct TeamCrewWeaponTest : BattleTest {
    Team* team = nullptr;
    std::vector<Soldier*> men;
    CrewTestWeapon* weapon = nullptr;

    // The men's places in the list matter to the tests: 0 is the senior soldier, 1 holds the crew
    // weapon, 2 has an ordinary weapon and 3 has none.
    void SetUp() override {
        BattleTest::SetUp();
        team = new Team;
        team->SetActive(true);
        // The leader (the senior soldier), the holder, a rifleman and an
        // unarmed man.
        for (int i = 0; i < 4; ++i) {
            auto* soldier = new Soldier;
            soldier->SetActive(true);
            soldier->JoinTeam(team, true);
            men.push_back(soldier);
        }
        weapon = new CrewTestWeapon;
        men[1]->weapons[0] = weapon;
        men[2]->weapons[0] = new TestWeapon;
        men[0]->weapons[0] = new TestWeapon;
    }
    // Listed by man, not by post: {1, 0, 99, 2} says that man 0 has post 1 and man 2 has none.
    std::vector<std::int32_t> Posts() const {
        std::vector<std::int32_t> posts;
        for (const Soldier* soldier : men) posts.push_back(soldier->crewPosition);
        return posts;
    }
};

TEST_F(TeamCrewWeaponTest, TheCrewTakesTheSlotsByKindThenByPriority) {
    // Checked first because the spot of kind 3 goes to the senior soldier; with another man as
    // senior the posts expected below would be wrong.
    ASSERT_EQ(team->GetSeniorSoldier(false, false), men[0]);
    std::vector<Soldier*> crew;
    EXPECT_EQ(team->AssignCrew(crew, false), weapon);
    EXPECT_EQ(Posts(), (std::vector<std::int32_t>{1, 0, kNoPost, 2})) << "the unarmed man before the rifleman";
    // The crew list runs by post, the other way round from Posts: post 0 of kind 2 goes to the
    // holder, post 1 of kind 3 to the leader and post 2 of kind 1 to the unarmed man.
    EXPECT_EQ(crew, (std::vector<Soldier*>{men[1], men[0], men[3]}));

    // A crew list never has more posts than men, and a slot of kind 0 ends
    // the named slots (the rest go by priority).
    weapon->spotKinds[0] = 0;
    EXPECT_EQ(team->AssignCrew(crew, false), weapon);
    ASSERT_EQ(crew.size(), 3u);
    EXPECT_EQ(crew[0], men[3]) << "the highest priority takes the first empty post";
}

TEST_F(TeamCrewWeaponTest, ASetUpOnlyOrderFindsOnlyTheHolderWhileTheWeaponIsPacked) {
    std::vector<Soldier*> crew;
    // A post left over from earlier. It must be gone after AssignCrew, which shows that the posts
    // are dealt out afresh even when no weapon is returned.
    men[2]->crewPosition = 1;
    EXPECT_EQ(team->AssignCrew(crew, true), nullptr);
    EXPECT_EQ(Posts(), (std::vector<std::int32_t>{kNoPost, 0, kNoPost, kNoPost}));
    EXPECT_EQ(team->OrderCrewWeapon(), nullptr);
    for (const Soldier* soldier : men) EXPECT_EQ(soldier->pendingOrder.kind, 0) << "no order given";

    weapon->MountSetUp();
    // Once the mount is set up the same call finds the full crew and orders it. Man 2 gets no
    // order because the unarmed man comes before him for the last post.
    EXPECT_EQ(team->OrderCrewWeapon(), weapon);
    for (std::size_t i = 0; i < men.size(); ++i) {
        EXPECT_EQ(men[i]->pendingOrder.kind, i == 2 ? 0 : Team::kManWeaponOrder) << i;
    }
}

TEST_F(TeamCrewWeaponTest, ACasualtyCarrierLeavesTheTeamItsWeaponButNoHolder) {
    men[1]->casualty = true;
    // The two questions differ: the weapon still counts as the team's while a casualty carries it,
    // but nobody counts as its holder, so no crew can be formed.
    EXPECT_EQ(team->GetFirstReadyWeapon(), weapon);
    EXPECT_EQ(team->FindWeaponHolder(), nullptr);
    std::vector<Soldier*> crew;
    EXPECT_EQ(team->AssignCrew(crew, false), nullptr);
    EXPECT_EQ(team->CrewPosture(), 2) << "prone without a holder";
    // SetState does not simply store what it is given: with no weapon to set up the team ends in
    // the ready state.
    team->SetState(Team::kSettingUpWeapon);
    EXPECT_EQ(team->state, Team::kReadyStatus) << "nothing to set up";
}

TEST_F(TeamCrewWeaponTest, SettingUpTakesTheWeaponsTimeOrAMomentOutsideTheBattle) {
    struct Case {
        const char* what;
        bool battleStage;
        std::int32_t needed;  // an equipment kind, 0 none
        bool assembled;
        std::int32_t periodMs;
    };
    // The set-up time is 40 s. It gives 40 * 1000 = 40000 ms in battle, half of that, 20000, when
    // the needed tripod is already attached, and 1 ms outside the battle stage.
    const Case cases[] = {
        {"in battle, its set-up seconds", true, 0, false, 40000},
        {"assembled already, half", true, kTripodKind, true, 20000},
        {"in deployment, a moment", false, 0, false, 1},
    };
    std::int32_t deployment = -1;
    // The deployment row is looked up by its stage instead of by a fixed number, so rows may move
    // in the table. The search stops at the first match, and -1 means none was found.
    for (std::int32_t i = 0; i < kBattlePhaseCount && deployment < 0; ++i) {
        if (kBattlePhases[i].stage == 1) deployment = i;
    }
    ASSERT_GE(deployment, 0);
    const std::int32_t battleRow = FindPhaseRow(true, 2, 0);
    ASSERT_EQ(kBattlePhases[battleRow].stage, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle->SetPhaseRow(c.battleStage ? battleRow : deployment);
        // The case before left the weapon set up, so it is packed again; otherwise the deployed
        // check below would pass without the holder doing anything.
        weapon->MountPackUp();
        weapon->needed = c.needed;
        if (c.assembled) weapon->Attach(new EquipmentItem(kTripodKind));
        // Each case enters the setting-up state from the ready state, not from the setting-up
        // state the last one ended in.
        team->SetState(Team::kReadyStatus);
        team->SetState(Team::kSettingUpWeapon);
        EXPECT_EQ(team->state, Team::kSettingUpWeapon);
        EXPECT_EQ(team->weaponTimer.period, c.periodMs);
        EXPECT_EQ(men[1]->pendingOrder.kind, Team::kTakeUpWeaponOrder);
        EXPECT_TRUE(weapon->IsDeployed()) << "the holder set it up";
        weapon->needed = 0;
        // Takes the tripod of the assembled case off the weapon, so the next case starts without
        // an attachment.
        team->ReturnWeaponEquipment(*weapon);
    }
}

TEST_F(TeamCrewWeaponTest, PackingUpGivesTheItemsBackToTheLivingFromTheLast) {
    weapon->MountSetUp();
    auto* first = new EquipmentItem(kTripodKind);
    auto* second = new EquipmentItem(kTripodKind + 1);
    weapon->Attach(first);
    weapon->Attach(second);
    men[3]->casualty = true;
    std::vector<Soldier*> crew;
    // Posts are dealt out first, so that the check further down shows packing up clears them.
    team->AssignCrew(crew, false);
    // The items go back from the end of both lists: the second item to man 2, as man 3 is a
    // casualty, then the first item to man 1. Man 0 gets none because two items are used up by
    // then.
    team->PackUpHeavyWeapon(true, false);
    EXPECT_FALSE(weapon->IsDeployed());
    EXPECT_EQ(weapon->PopAttachment(), nullptr);
    ASSERT_EQ(men[2]->equipmentItems.size(), 1u);
    EXPECT_EQ(men[2]->equipmentItems[0], second) << "the last attached to the last living man";
    ASSERT_EQ(men[1]->equipmentItems.size(), 1u);
    EXPECT_EQ(men[1]->equipmentItems[0], first);
    EXPECT_TRUE(men[3]->equipmentItems.empty()) << "a casualty takes nothing";
    EXPECT_EQ(Posts(), (std::vector<std::int32_t>{kNoPost, kNoPost, kNoPost, kNoPost}));
    EXPECT_EQ(team->state, Team::kReadyStatus);
}

// A 48 x 16 m strip of tile locations: the team stands at x = 4.
struct WeaponMoveTest : TeamCrewWeaponTest {
    std::unique_ptr<BattleMap> map;

    void SetUp() override {
        TeamCrewWeaponTest::SetUp();
        map = std::make_unique<BattleMap>(8, 2, nullptr);
        map->BuildTileLocations({});
        // The map is reached both through the global and through the battle, so both must point to
        // the same one. The fixture owns it.
        gBattleMap = map.get();
        battle->map = map.get();
        for (Soldier* soldier : men) soldier->position = Vector3(4.0f, 4.0f, 0.0f);
    }
    // Both plain pointers are cleared before the battle is torn down and the map is freed last, so
    // nothing in between can follow a pointer to a freed map.
    void TearDown() override {
        gBattleMap = nullptr;
        battle->map = nullptr;
        TeamCrewWeaponTest::TearDown();
        map.reset();
    }
    // A waypoint to the location whose ground point lies about metres east.
    void RouteEast(float metres) {
        Waypoint w;
        w.kind = 3;
        w.userSet = true;
        w.SetLocationDestination(static_cast<std::int32_t>(map->LocationAt(Vector3(4.0f + metres, 4.0f, 0.0f))->index));
        team->waypoints = {w};
    }
};

TEST_F(WeaponMoveTest, ASetUpWeaponMayGoAShortWayByItsMoveClass) {
    constexpr float kNoRoute = -1.0f;
    struct Case {
        const char* what;
        float kg;  // move class 1 below 40, 2 below 100
        bool assembled;
        bool deployed;
        float metres;  // kNoRoute: no waypoints
        // The answers: 0 when the weapon is packed and free to go, 1 when it may go as it stands,
        // 2 when it must be packed first.
        std::int32_t answer;
    };
    // Class 1 still goes set up at 30 m but not at 40 m, and class 2 not at 16 m. Without its
    // tripod attached the distance does not count: 40 m gives 1 when deployed and 0 when packed.
    const Case cases[] = {
        {"class 1 at 30 m", 30.0f, true, true, 30.0f, 1},
        {"class 1 at 40 m", 30.0f, true, true, 40.0f, 2},
        {"class 2 a few steps", 60.0f, true, true, 0.0f, 1},
        {"class 2 at 16 m", 60.0f, true, true, 16.0f, 2},
        {"no route to go", 30.0f, true, true, kNoRoute, 2},
        {"not assembled but set up", 30.0f, false, true, 40.0f, 1},
        {"not assembled, packed", 30.0f, false, false, 40.0f, 0},
        {"too heavy to carry", 150.0f, true, true, 0.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weapon->kg = c.kg;
        weapon->needed = kTripodKind;
        while (EquipmentItem* item = weapon->PopAttachment()) men[0]->AddEquipment(item);
        if (c.assembled) weapon->Attach(new EquipmentItem(kTripodKind));
        if (c.deployed) {
            weapon->MountSetUp();
        } else {
            weapon->MountPackUp();
        }
        // Clears whatever mount state the set-up or packing left behind, so that no case starts
        // with the weapon on its way.
        weapon->GetMount()->state = 0;
        team->waypoints.clear();
        // A distance of 0 still makes a waypoint, on the team's own tile; only kNoRoute leaves the
        // list empty, and that gives another answer.
        if (c.metres != kNoRoute) RouteEast(c.metres);
        EXPECT_EQ(team->WeaponMoveReadiness(), c.answer);
    }
}

TEST_F(WeaponMoveTest, ARouteLengthThatIsNotANumberLetsTheWeaponGo) {
    weapon->needed = kTripodKind;
    weapon->Attach(new EquipmentItem(kTripodKind));
    weapon->MountSetUp();
    RouteEast(40.0f);
    // The same route measured with real positions answers 2, so the 1 below comes from the NaN
    // alone.
    ASSERT_EQ(team->WeaponMoveReadiness(), 2);
    // Ordered comparisons with NaN are false, so a check for a route longer than the limit does
    // not hold and the weapon may go. Turning that check round, to ask whether the route is within
    // the limit, would change the answer to 2.
    for (Soldier* soldier : men) soldier->position.x = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(std::isnan(team->RouteLength()));
    EXPECT_EQ(team->WeaponMoveReadiness(), 1);
}

TEST_F(WeaponMoveTest, AWeaponIsSetUpWhereTheTeamStopsWhenItsKitIsThere) {
    struct Case {
        const char* what;
        std::int32_t needed;
        bool deployed;
        bool deployToggle;
        std::int32_t answer;
    };
    // With a needed item the answer turns on whether the weapon is set up, and the toggle stays
    // clear. Without one the toggle decides: 2 when set, 0 when clear.
    const Case cases[] = {
        {"needs its tripod, packed", kTripodKind, false, false, 1},
        {"needs its tripod, set up", kTripodKind, true, false, 0},
        {"no kit, deploy set", 0, false, true, 2},
        {"no kit, deploy clear", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weapon->needed = c.needed;
        if (c.deployed) {
            weapon->MountSetUp();
        } else {
            weapon->MountPackUp();
        }
        team->deployToggle = c.deployToggle;
        EXPECT_EQ(team->WeaponSetUpNeed(), c.answer);
    }
}

}  // namespace

namespace {

TEST_F(WeaponMoveTest, TheManWithTheWeaponOutweighsTheRestOfTheTeam) {
    const MapLocation* here = map->LocationAt(men[0]->position);
    const MapLocation* there = map->LocationAt(Vector3(40.0f, 4.0f, 0.0f));
    // If both points fell in one location, the cases could not tell the holder's weight from the
    // others'.
    ASSERT_NE(here, there);
    struct Case {
        const char* what;
        bool holderThere;
        bool othersFallen;
        const MapLocation* answer;
    };
    const Case cases[] = {
        {"three riflemen outnumber nobody", false, false, here},
        {"the holder alone outweighs three", true, false, there},
        {"only the fallen: they count", false, true, here},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Soldier* soldier : men) {
            soldier->position = Vector3(4.0f, 4.0f, 0.0f);
            // Written in each case, also when false, so that the fallen of one case do not carry
            // over to the next.
            soldier->casualty = c.othersFallen;
        }
        if (c.holderThere) men[1]->position = Vector3(40.0f, 4.0f, 0.0f);
        EXPECT_EQ(team->GetMajorityLocation(), c.answer);
    }
    // Everyone is on his feet again, so the null answer below comes from the empty member list and
    // not from casualties.
    for (Soldier* soldier : men) soldier->casualty = false;
    team->members.clear();
    EXPECT_EQ(team->GetMajorityLocation(), nullptr) << "no members";
}

}  // namespace

namespace {

TEST_F(WeaponMoveTest, AtTheLastStopTheDeployToggleStaysOnlyForAWeaponThatCanStandThere) {
    struct Case {
        const char* what;
        bool armed;
        bool deployAfter;
        bool setUpWhenIdle;
    };
    const Case cases[] = {
        {"with its heavy weapon", true, true, true},
        {"without one", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        men[1]->weapons[0] = c.armed ? weapon : nullptr;
        RouteEast(0.0f);
        team->waypoints[0].deploy = true;  // the stop's toggle
        // Cleared first, so that a true value afterwards must have been set by AdvanceWaypoint.
        team->setUpWeaponWhenIdle = false;
        team->AdvanceWaypoint();
        EXPECT_TRUE(team->waypoints.empty());
        EXPECT_EQ(team->deployToggle, c.deployAfter);
        EXPECT_EQ(team->setUpWeaponWhenIdle, c.setUpWhenIdle);
        EXPECT_EQ(team->state, Team::kReadyStatus);
    }
    // The last case left the weapon in nobody's hands, so it goes back to its holder before
    // teardown.
    men[1]->weapons[0] = weapon;
}

}  // namespace

namespace {

TEST_F(WeaponMoveTest, AHeavyWeaponIsHauledByItsCrewAndSetUpAgainWhereTheTeamStops) {
    weapon->kg = 150.0f;
    weapon->GetMount()->deployed = true;
    RouteEast(40.0f);
    EXPECT_EQ(team->WeaponMoveReadiness(), 2) << "too heavy to go set up";
    team->PackUpHeavyWeapon(true, false);
    // A weapon too heavy to carry is not simply packed: its mount goes into the moving state,
    // which the later checks follow until the holder sets it up again and the state returns to 0.
    EXPECT_EQ(weapon->GetMount()->state, WeaponMount::kMovingWithCrew);
    EXPECT_TRUE(team->IsHaulingHeavyWeapon());
    EXPECT_EQ(team->WeaponMoveReadiness(), 0) << "packed already";
    EXPECT_EQ(team->WeaponSetUpNeed(), 0) << "still on its way";
    // The route has to be gone and the toggle set before the need changes from 0 to 2; while a
    // route remains the weapon counts as on its way.
    team->waypoints.clear();
    team->deployToggle = true;
    EXPECT_EQ(team->WeaponSetUpNeed(), 2);
    team->SetState(Team::kSettingUpWeapon);
    EXPECT_EQ(weapon->GetMount()->state, 0) << "set up by its holder";
    EXPECT_TRUE(weapon->IsReadyToFire());
    EXPECT_EQ(team->WeaponSetUpNeed(), 0);
}

}  // namespace
