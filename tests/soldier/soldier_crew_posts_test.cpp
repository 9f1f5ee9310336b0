// A soldier's post at his team's crew-served weapon: the weapons and the
// patient a crew position leaves him, the holder readying the weapon with
// the pieces his mates carry, the walk to the post or the turn at it (a
// post that stands free within 1.5 m or anywhere on dug-in ground, another
// within 0.05 m), the follow-ups that chain them, and the crew posture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "map/BattleMap.h"
#include "map/MapCell.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/Mortar.h"
#include "vehicle/WeaponMount.h"

namespace {

// The mortar's crew spots (its type's set): 0 the holder's (kind 2), 1 the
// senior soldier's (kind 3, must stand on it), 2 the loader's (kind 1,
// works the weapon and stands free).
constexpr std::int32_t kHolderPost = 0;
constexpr std::int32_t kExactPost = 1;
constexpr std::int32_t kFreePost = 2;
constexpr std::int32_t kDugIn = 7;
constexpr std::int32_t kTurnAction = 11;
constexpr std::int32_t kWalkAction = 6;

struct CrewPosts : BattleTest {
    Team* team = nullptr;
    CrewServedMortar* mortar = nullptr;
    Soldier* holder = nullptr;
    Soldier* crewman = nullptr;
    BattleMap* map = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        environment.SetGameTime(10000);
        map = MakeHouseOnSmallMap(*battle).map;
        ASSERT_NE(map, nullptr);
        team = new Team;
        team->identity.side = 0;
        team->SetActive(true);
        holder = AddMan({20.0f, 21.0f, 0.0f});
        crewman = AddMan({18.0f, 18.0f, 0.0f});
        mortar = new CrewServedMortar(1);
        holder->IssueItemWeapon(mortar);
        // Emplaced at (20, 20) facing east.
        mortar->GetMount()->position = Vector3(20.0f, 20.0f, 0.0f);
        mortar->GetMount()->orientation = Quaternion::Identity();
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    Soldier* AddMan(const Vector3& at) {
        auto* s = new Soldier;
        s->side = 0;
        s->position = at;
        s->SetHeading(0.0f);
        s->SetActive(true);
        s->SetActionQuietly(kIdleAction);
        s->JoinTeam(team, true);
        return s;
    }
    // The world point and facing of a post.
    void Post(std::int32_t position, Vector3& point, float& facing) {
        mortar->CrewPosition(position, point, facing, crewman->CachedLocation(), false);
    }
    void Reset(Soldier& s) {
        s.SetActionQuietly(kIdleAction);
        s.followUp = 0;
        s.pathPoints.clear();
    }
};

TEST_F(CrewPosts, ACrewPositionLeavesHimTheWeaponsAndPatientHisPlaceAllows) {
    struct Case {
        const char* name;
        std::int32_t position;
        bool deployed;
        bool primary;    // he starts with his rifle in his hands, else as his secondary
        bool inHands;    // the rifle ends in his hands
        bool keepsPatient;
    };
    const Case cases[] = {
        {"no post, rifle slung", 99, true, false, true, true},
        {"the holder, rifle slung", kHolderPost, true, false, true, false},
        {"the holder, rifle in hand", kHolderPost, true, true, true, false},
        {"a post that does not work the set-up weapon", kExactPost, true, true, false, false},
        {"a post that works it", kFreePost, true, true, true, true},
        {"any post while the weapon is packed", kExactPost, false, true, true, true},
    };
    for (const Case& c : cases) {
        auto* rifle = new TestWeapon;
        Soldier* man = AddMan({18.0f, 18.0f, 0.0f});
        if (c.primary) {
            man->SetWeapons(rifle, nullptr);
        } else {
            man->SetWeapons(nullptr, rifle);
        }
        if (c.deployed) {
            mortar->MountSetUp();
        } else {
            mortar->MountPackUp();
        }
        man->chosenCasualty = holder;
        man->motionCommandRebuild = false;
        man->SetCrewPosition(c.position);
        EXPECT_EQ(man->crewPosition, c.position) << c.name;
        EXPECT_TRUE(man->motionCommandRebuild) << c.name;
        EXPECT_EQ(man->weapons[0] == rifle, c.inHands) << c.name;
        EXPECT_TRUE(man->HoldsWeapon(rifle)) << c.name;
        EXPECT_EQ(man->chosenCasualty == holder, c.keepsPatient) << c.name;
    }
}

TEST_F(CrewPosts, TheHolderAssemblesHisWeaponWithHisMatesPiecesAndSetsItUp) {
    // The mortar needs pieces of kinds 6 and 7; the first man carrying each
    // gives it.
    auto* rifle = new TestWeapon;
    holder->SetWeapons(rifle, mortar);
    auto* first6 = new EquipmentItem(6);
    auto* second6 = new EquipmentItem(6);
    auto* piece7 = new EquipmentItem(7);
    crewman->AddEquipment(first6);
    crewman->AddEquipment(piece7);
    Soldier* third = AddMan({17.0f, 17.0f, 0.0f});
    third->AddEquipment(second6);
    ASSERT_FALSE(mortar->IsAssembled());
    holder->AssembleCrewWeapon(*team, true);
    EXPECT_EQ(holder->weapons[0], mortar) << "the crew-served weapon comes into his hands";
    EXPECT_TRUE(mortar->IsAssembled());
    EXPECT_FALSE(crewman->HasEquipmentKind(6));
    EXPECT_FALSE(crewman->HasEquipmentKind(7));
    EXPECT_TRUE(third->HasEquipmentKind(6)) << "one piece of a kind is enough";
    EXPECT_TRUE(mortar->IsDeployed());

    // A man without a crew-served weapon changes nothing.
    auto* other = new TestWeapon;
    crewman->SetWeapons(other, nullptr);
    crewman->AssembleCrewWeapon(*team, false);
    EXPECT_EQ(crewman->weapons[0], other);
}

// A post that stands free counts within 1.5 m of its point, any other
// within 0.05 m; short of it he walks there with the follow-up that takes
// the post on arrival.
TEST_F(CrewPosts, HeTakesHisPostWithinItsReachElseWalksToIt) {
    struct Case {
        const char* name;
        std::int32_t position;
        float offset;  // metres east of the post's point
        bool takeUp;
        bool walks;
    };
    const Case cases[] = {
        {"free post at 1.49 m", kFreePost, 1.49f, true, false},
        {"free post at 1.51 m", kFreePost, 1.51f, true, true},
        {"exact post at 0.049 m", kExactPost, 0.049f, false, false},
        {"exact post at 0.051 m", kExactPost, 0.051f, false, true},
        {"the holder's post at 0.3 m", kHolderPost, 0.3f, true, true},
    };
    for (const Case& c : cases) {
        Reset(*crewman);
        crewman->crewPosition = c.position;
        Vector3 point;
        float facing = 0.0f;
        Post(c.position, point, facing);
        crewman->position = point + Vector3(c.offset, 0.0f, 0.0f);
        Post(c.position, point, facing);
        crewman->GoToCrewPosition(c.takeUp);
        if (c.walks) {
            EXPECT_EQ(crewman->state, kWalkAction) << c.name;
            ASSERT_EQ(crewman->pathPoints.size(), 1u) << c.name;
            EXPECT_NEAR(crewman->pathPoints[0].point.x, point.x, 1e-5f) << c.name;
            EXPECT_NEAR(crewman->pathPoints[0].point.y, point.y, 1e-5f) << c.name;
            EXPECT_EQ(crewman->followUp, c.takeUp ? 1 : 3) << c.name;
        } else {
            EXPECT_EQ(crewman->state, kTurnAction) << c.name;
            EXPECT_TRUE(crewman->pathPoints.empty()) << c.name;
            EXPECT_EQ(crewman->followUp, c.takeUp ? 2 : 0) << c.name;
        }
    }
}

TEST_F(CrewPosts, OnDugInGroundAFreePostCountsAnywhereButNotTheHoldersOrAnExactOne) {
    struct Case {
        const char* name;
        std::int32_t position;
        bool atPost;
    };
    const Case cases[] = {
        {"free post", kFreePost, true},
        {"exact post", kExactPost, false},
        {"the holder's post", kHolderPost, false},
    };
    for (const Case& c : cases) {
        Reset(*crewman);
        crewman->crewPosition = c.position;
        Vector3 point;
        float facing = 0.0f;
        Post(c.position, point, facing);
        // The post's own cell is dug in; he stands 3 m off it.
        MapCell* cell =
            map->CellAt(static_cast<std::int32_t>(point.x + 0.5f), static_cast<std::int32_t>(point.y + 0.5f));
        ASSERT_NE(cell, nullptr);
        const std::uint8_t was = cell->terrain;
        cell->terrain = kDugIn;
        crewman->position = point + Vector3(0.0f, 3.0f, 0.0f);
        crewman->GoToCrewPosition(false);
        EXPECT_EQ(crewman->state, c.atPost ? kTurnAction : kWalkAction) << c.name;
        cell->terrain = was;
    }
}

TEST_F(CrewPosts, AtHisPostHeTurnsToItsFacing) {
    crewman->crewPosition = kFreePost;
    crewman->SetHeading(3.0f);
    Vector3 point;
    float facing = 0.0f;
    Post(kFreePost, point, facing);
    crewman->TakeCrewPost(false);
    float expected = facing - crewman->Heading(true);
    WrapAnglePi(expected);
    EXPECT_EQ(crewman->state, kTurnAction);
    EXPECT_EQ(crewman->motionCommand.type, 1);
    EXPECT_NEAR(SoldierMotionCommand::AsFloat(crewman->motionCommand.second), expected, 1e-5f);
    EXPECT_LE(std::fabs(expected), kPi);

    // Without a post he goes idle; without a heavy weapon nothing happens.
    Reset(*crewman);
    crewman->crewPosition = 99;
    crewman->posture = crewman->ChoosePosture();  // no transition on the way
    crewman->TakeCrewPost(true);
    EXPECT_EQ(crewman->state, kIdleAction);
    crewman->crewPosition = kFreePost;
    // The holder lays the weapon down.
    holder->weapons[0] = holder->weapons[1] = nullptr;
    crewman->SetActionQuietly(3);
    crewman->TakeCrewPost(true);
    crewman->GoToCrewPosition(true);
    EXPECT_EQ(crewman->state, 3);
    EXPECT_TRUE(crewman->pathPoints.empty());
}

// The orders and follow-ups chain the moves: order 16 walks to take the
// weapon up, the arrival (follow-up 1) turns him with the crew posture to
// follow (2), which takes the holder's posture in action 43.
TEST_F(CrewPosts, TheOrdersAndFollowUpsChainTheWalkTheTurnAndTheCrewPosture) {
    crewman->crewPosition = kExactPost;
    crewman->currentOrder.kind = 16;
    crewman->OnOrderStarted();
    EXPECT_EQ(crewman->state, kWalkAction);
    EXPECT_EQ(crewman->followUp, 1);

    Vector3 point;
    float facing = 0.0f;
    Post(kExactPost, point, facing);
    crewman->position = point;
    crewman->SetActionQuietly(kIdleAction);
    EXPECT_TRUE(crewman->RunFollowUp());
    EXPECT_EQ(crewman->state, kTurnAction);
    EXPECT_EQ(crewman->followUp, 2);

    // The holder stands by his mortar in his own choice of posture; the
    // crew take it.
    crewman->SetActionQuietly(kIdleAction);
    const std::int32_t crewPosture = team->CrewPosture();
    EXPECT_EQ(crewPosture, holder->ChoosePosture());
    crewman->posture = crewPosture;
    EXPECT_TRUE(crewman->RunFollowUp());
    EXPECT_EQ(crewman->state, 43);
    EXPECT_EQ(crewman->posture, crewPosture);

    // Order 18 sends him without taking the weapon up (follow-up 3).
    Reset(*crewman);
    crewman->position = point + Vector3(1.0f, 0.0f, 0.0f);
    crewman->currentOrder.kind = 18;
    crewman->OnOrderStarted();
    EXPECT_EQ(crewman->followUp, 3);

    // Without a holder the crew lie prone.
    holder->SetWeapons(nullptr, nullptr);
    EXPECT_EQ(team->CrewPosture(), 2);
}

}  // namespace
