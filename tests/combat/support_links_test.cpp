// The link between a spotter and a support asset: the headquarters' staff,
// the speaking soldier's role, the command distance, the spotter's skill gap
// and communications level, as the response delay takes them; and the radio
// a target vehicle can hear.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "battle/SupportAsset.h"
#include "platform/Vector3.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PlainSupportAsset.h"
#include "unit/CommunicationLevel.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Soldier kinds: a leader (no support-call role, artillery spotting 6) and
// a forward observer (artillery observation, spotting 8).
constexpr std::int32_t kLeaderKind = 2;
constexpr std::int32_t kObserverKind = 53;
// A component code of the shot-reaction class.
constexpr std::int32_t kShotReactionCode = 59;

// An asset whose difficulty to direct and kind are the test's.
struct LinkAsset : PlainSupportAsset {
    std::int32_t difficulty = 8;
    bool air = false;
    std::int32_t DirectionDifficulty() const override { return difficulty; }
    bool IsAir() const override { return air; }
};

// An asset under a node headed by a team of one man whose gear the cases
// set, in a running battle.
struct SupportLinkTest : BattleTest {
    LinkAsset* asset = nullptr;
    FormationNode* node = nullptr;
    Team* head = nullptr;
    Soldier* headMan = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        environment.SetGameTime(60000);
        battle->SetWorldMode(2);
        asset = new LinkAsset;
        asset->experience = 5;
        node = new FormationNode(1, 1, 13, 1, 0, "", -1, false);
        head = AddActiveTeam(1);
        headMan = AddActiveSoldier(1, {10.0f, 10.0f, 0.0f}, head);
        headMan->kind = kLeaderKind;
        head->SetFormationNode(node);
        asset->SetHeadquarters(node);
    }
    void TearDown() override {
        delete asset;
        BattleTest::TearDown();
    }
    void SetStaff(std::array<bool, 4> flags) { headMan->gearFlags.flags = flags; }
    // A team of one man of the kind, in a node of its own (no common node
    // with the asset's headquarters).
    Team* AddStranger(std::int32_t kind, std::int32_t experience = 1) {
        Team* team = AddActiveTeam(1);
        Soldier* man = AddActiveSoldier(1, {40.0f, 10.0f, 0.0f}, team);
        man->kind = kind;
        man->experience = experience;
        team->SetFormationNode(new FormationNode(1, 1, 13, 1, 0, "", -1, false));
        return team;
    }
};

TEST_F(SupportLinkTest, TheHeadquartersPenaltyFollowsItsStaffAtHand) {
    struct Case {
        const char* what;
        std::array<bool, 4> flags;
        std::int32_t penalty;
    };
    const Case cases[] = {
        {"no staff", {false, false, false, false}, 50},
        {"first and third", {true, false, true, false}, 0},
        {"first and fourth", {true, false, false, true}, 7},
        {"first alone", {true, false, false, false}, 11},
        {"second and third", {false, true, true, false}, 0},
        {"second and fourth", {false, true, false, true}, 7},
        {"second alone", {false, true, false, false}, 11},
        {"third alone", {false, false, true, false}, 4},
        {"fourth alone", {false, false, false, true}, 45},
        {"third and fourth", {false, false, true, true}, 4},
    };
    for (const Case& c : cases) {
        SetStaff(c.flags);
        EXPECT_EQ(asset->HeadquartersLinkPenalty(), c.penalty) << c.what;
    }
    SetStaff({true, false, true, false});
    head->SetActive(false);
    EXPECT_EQ(asset->HeadquartersLinkPenalty(), 50) << "a headquarters out of play";
    head->SetActive(true);
    node->noHeadquarters = true;
    EXPECT_EQ(asset->HeadquartersLinkPenalty(), 11) << "a remote headquarters, whatever its staff";
}

TEST_F(SupportLinkTest, AnObserverCallsAnAircraftDirectlyButABatteryUpTheCommandTree) {
    SetStaff({true, false, true, false});  // no penalty
    Team* observer = AddStranger(kObserverKind);
    Team* leader = AddStranger(kLeaderKind);
    std::array<bool, 3> roles{true, true, true};
    EXPECT_EQ(observer->FindSpeakingSoldier(&roles), observer->members.front());
    EXPECT_EQ(roles, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(leader->FindSpeakingSoldier(&roles), nullptr);
    EXPECT_EQ(roles, (std::array<bool, 3>{false, false, false}));

    const std::int32_t distance = node->CommandDelay(observer);
    ASSERT_GT(distance, 0);
    asset->air = true;
    EXPECT_EQ(asset->LinkQuality(observer), 100) << "the air side of his role: no distance";
    EXPECT_EQ(asset->LinkQuality(leader), std::max(100 - distance, 0));
    asset->air = false;
    EXPECT_EQ(asset->LinkQuality(observer), std::max(100 - distance, 0));
    EXPECT_EQ(asset->LinkQuality(head), 100) << "the headquarters itself";

    // A far spotter under an unstaffed headquarters has nothing left, not
    // less than nothing.
    SetStaff({false, false, false, false});
    EXPECT_EQ(asset->LinkQuality(leader), 0);
}

TEST_F(SupportLinkTest, TheResponseDelayTakesTheSkillGapExperienceAndRadio) {
    // The headquarters' own radio (the third gear flag) gives it full
    // quality and puts its man at communications level 2.
    SetStaff({true, false, true, false});
    headMan->experience = 1;
    asset->difficulty = 8;  // two above the leader's 6
    std::int32_t experience = -1;
    std::int32_t comms = -1;
    ASSERT_EQ(asset->LinkQuality(head), 100);
    ASSERT_EQ(asset->SpotterSkillGap(head, &experience, &comms), 2);
    EXPECT_EQ(experience, 1);
    EXPECT_EQ(comms, 2);
    // 173 s for quality 100 and gap 2; experience 1 takes a tenth (155),
    // the radio level 0.85 of that.
    EXPECT_EQ(asset->ResponseDelay(head, false, false, false, false), 131);
    EXPECT_EQ(asset->ResponseDelay(head, true, false, false, false), 13) << "a cancellation";
    EXPECT_EQ(asset->ResponseDelay(head, false, true, false, false), 52) << "an adjustment";
    // The spotter's experience counts at most the asset's.
    asset->experience = 0;
    EXPECT_EQ(asset->ResponseDelay(head, false, false, false, false), 147);

    EXPECT_EQ(asset->ScaledDelay(head, 100, false), 85);
    EXPECT_EQ(asset->ScaledDelay(AddStranger(kLeaderKind), 100, false), 100) << "no radio";
    EXPECT_EQ(asset->ScaledDelay(nullptr, 100, false), 100) << "no spotter: no communications level";
}

TEST(CommunicationLevelsTest, RowsByLevelWithOnlyTheRadioLevelsHeard) {
    const float factors[] = {1.0f, 0.9f, 0.85f, 0.7f, 0.6f};
    for (std::int32_t level = 0; level < kCommunicationLevelCount; ++level) {
        EXPECT_EQ(CommunicationLevelRow(level).level, level);
        EXPECT_FLOAT_EQ(CommunicationLevelRow(level).delayFactor, factors[level]);
        EXPECT_EQ(SpotterCommsCheck(CommunicationLevelRow(level)), level >= 2) << level;
    }
    EXPECT_EQ(CommunicationLevelRow(-3).level, 0);
    EXPECT_EQ(CommunicationLevelRow(9).level, 4) << "a vehicle station above the table reads as the top";
}

// A target vehicle with shot-reaction gear, commanded by a crew of one.
struct SupportInterceptTest : SupportLinkTest {
    Vehicle* vehicle = nullptr;
    VehicleType row{};

    void SetUp() override {
        SupportLinkTest::SetUp();
        vehicle = AddBattleVehicle(*battle, 0, Vector3(30.0f, 10.0f, 0.0f));
        Team* crew = AddActiveTeam(0);
        Soldier* man = AddActiveSoldier(0, vehicle->position, crew);
        man->vehicle = vehicle;
        VehiclePosition& seat = vehicle->positions.emplace_back();
        seat.occupant = man;
        seat.state = PositionState::kSeatedByte;
        vehicle->commandingUnit = crew;
        row.components[0].ref = {kShotReactionCode, 0};
        vehicle->type = &row;
        vehicle->components.assign(1, VehicleComponent{});
    }
    void TearDown() override {
        vehicle->type = nullptr;
        SupportLinkTest::TearDown();
    }
    SupportRequest VehicleRequest(Team* spotter) {
        SupportRequest r;
        r.spotter = spotter;
        r.kind = 2;
        r.target.ref.kind = TargetRef::kVehicle;
        r.target.ref.object = vehicle;
        return r;
    }
};

TEST_F(SupportInterceptTest, AVehicleTargetHearsASpotterOnTheRadioOnly) {
    struct Case {
        const char* what;
        bool radio;
        bool living;
        bool heard;
    };
    const Case cases[] = {
        {"on the radio", true, true, true},
        {"without a radio", false, true, false},
        {"a team with no living man", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vehicle->threatMemory.clear();
        headMan->gearFlags.flags = {false, false, c.radio, false};
        headMan->casualty = !c.living;
        asset->SubmitRequest(VehicleRequest(head));
        EXPECT_TRUE(asset->hasPendingRequest);
        ASSERT_EQ(vehicle->threatMemory.size(), c.heard ? 1u : 0u);
        if (c.heard) EXPECT_EQ(vehicle->threatMemory.front().combatant, headMan) << "his leader, on foot";
    }
}

}  // namespace
