// A team's stress and morale: the two figures from its stress, suppression,
// its men's temperament, its leadership and its links; the decay; the
// stress of a fallen man through squad and formation; the panic rolls of a
// broken team; and its combat value, engagement, rest score and rested test.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/TargetRef.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/SeedForDraw.h"
#include "unit/FormationNode.h"
#include "unit/FormationTypes.h"
#include "unit/MoraleStates.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// A platoon (echelon class 4) and a company (5) of the program's table.
constexpr std::int32_t kPlatoon = 210;
constexpr std::int32_t kCompany = 211;
constexpr std::int32_t kBrokenState = 5;

std::int32_t RestingAction() {
    for (std::int32_t a = 1; a < kSoldierActionCount; ++a) {
        const SoldierActionRow& row = kSoldierActions[a];
        if (row.atRest != 0 && row.ducking == 0 && row.moving == 0) return a;
    }
    return -1;
}

struct TeamStressTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ResetFormationTypes();
        environment.SetGameTime(10000);
        battle->SetWorldMode(2);
    }
    void TearDown() override {
        BattleTest::TearDown();
        ResetFormationTypes();
    }
    // A team of n men of middle experience and motivation (temperament 1),
    // at rest, leadership 0.
    Team* NewTeam(std::int32_t n) {
        Team* team = AddActiveTeam(0);
        for (std::int32_t i = 0; i < n; ++i) {
            Soldier* man = AddActiveSoldier(0, {10.0f + static_cast<float>(i), 10.0f, 0.0f}, team);
            man->experience = 2;
            man->motivation = 2;
            man->SetActionQuietly(RestingAction());
        }
        return team;
    }
    // Draws taken by the call, as counted against the generator's state.
    template <class Call>
    static std::int64_t DrawsTaken(Call call) {
        SeedRandom(99);
        call();
        const std::uint32_t after = RandomState();
        SeedRandom(99);
        for (std::int64_t n = 0; n < 1000; ++n) {
            if (RandomState() == after) return n;
            RandomDraw();
        }
        return -1;
    }
};

TEST_F(TeamStressTest, TheFiguresComeFromStressSuppressionTemperamentLeadershipAndLinks) {
    Team* probe = NewTeam(1);
    std::int32_t own = 0;
    float temperament = 0.0f;
    probe->members[0]->GetStressFigures(own, temperament);
    ASSERT_FLOAT_EQ(temperament, 1.0f);

    // Stress 100 decays to 70; with a sum of 50 v = 70 + 12 x 50 = 670 before
    // the links' factor.
    const struct {
        const char* what;
        std::int32_t sight, voice, third, leadership;
        bool headquarters;
        float k;
    } cases[] = {
        {"no links at all", 0, 0, 0, 0, false, 2.0f},
        {"a glimpse", 1, 0, 0, 0, false, 1.4f},
        {"a messenger", 0, 0, 1, 0, false, 1.4f},
        {"the other channel only", 0, 0, 2, 0, false, 1.7f},
        {"in close sight", 2, 0, 0, 0, false, 1.0f},
        {"by radio", 0, 1, 0, 0, false, 1.0f},
        {"a headquarters cut off", 0, 0, 0, 0, true, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Team* team = NewTeam(1);
        if (c.headquarters) {
            auto* node = new FormationNode(0, 1, 1, kPlatoon, 1, "", -1, false);
            team->SetFormationNode(node);
            ASSERT_TRUE(team->IsFormationHeadquarters());
        }
        team->commandLink = CommandLinkState{c.sight, c.voice, c.third, false};
        team->stress = 100;
        team->suppressionWindow.Add(50.0f, 10000);
        team->UpdateMorale();
        EXPECT_EQ(team->stress, 70);
        EXPECT_EQ(team->moraleStressA, 0);
        EXPECT_EQ(team->moraleStressB, static_cast<std::int32_t>(670.0f * c.k));
    }
    // The figure: no links, no headquarters.
    Team* team = NewTeam(1);
    team->stress = 100;
    team->suppressionWindow.Add(50.0f, 10000);
    team->UpdateMorale();
    EXPECT_EQ(team->moraleStressB, 1340);
}

TEST_F(TeamStressTest, LeadershipScalesBothFiguresAndCapsTheSuppressionWeight) {
    const struct {
        std::int32_t leadership;
        float factor;
    } cases[] = {{-2, 1.3f}, {-1, 1.15f}, {0, 1.0f}, {1, 0.85f}, {2, 0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leadership);
        Team* team = NewTeam(2);
        team->members[0]->leadership = c.leadership;
        team->members[0]->stress = 300;
        team->members[1]->stress = 101;
        team->members[1]->leadership = 2;  // only the senior soldier's counts
        team->stress = 30;                 // decays to 0
        team->suppressionWindow.Add(10.0f, 10000);
        team->commandLink.sight = 2;  // no links' factor
        team->UpdateMorale();
        const float f = 1.0f * c.factor;
        const float g = f < 1.0f ? f : 1.0f;
        EXPECT_EQ(team->moraleStressA, static_cast<std::int32_t>(static_cast<float>(401 / 2) * f))
            << "A takes the whole factor, even above 1";
        EXPECT_EQ(team->moraleStressB,
                  static_cast<std::int32_t>(static_cast<float>(static_cast<std::int32_t>(12.0f * g * 10.0f)) * f));
    }
}

TEST_F(TeamStressTest, WithoutALivingManTheFiguresAreZeroAndNobodyRolls) {
    // In a broken squad whose other team keeps it broken.
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* team = NewTeam(2);
    Team* other = NewTeam(2);
    team->JoinSquad(squad, false);
    other->JoinSquad(squad, false);
    for (Soldier* man : team->members) man->casualty = true;
    team->moraleStressA = 4000;
    team->moraleStressB = 4000;
    other->moraleStressA = 3000;
    other->moraleStressB = 3000;
    squad->morale = kBrokenState;
    const std::int64_t draws = DrawsTaken([&] { team->UpdateMorale(); });
    EXPECT_EQ(team->moraleStressA, 0);
    EXPECT_EQ(team->moraleStressB, 0);
    ASSERT_EQ(team->GetMoraleState(), kBrokenState);
    EXPECT_EQ(draws, 0);
}

TEST(TeamPanic, PanicNeedsMoreThanFiveThousandAndRollsAtMostPointZeroZeroSix) {
    const struct {
        std::int32_t s1, s2;
        float chance;
    } cases[] = {{2500, 2500, 0.0f}, {2500, 2501, 0.00001f}, {5000, 100, 0.001f}, {3000, 2600, 0.006f},
                 {90000, 90000, 0.006f}, {0, 0, -0.05f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Team::PanicChance(c.s1, c.s2), c.chance) << c.s1 << " + " << c.s2;
    }
}

TEST_F(TeamStressTest, ABrokenTeamRollsFifteenTimesOrItsShareOfTheSquads) {
    // Figures that add to exactly 5000: broken, but no roll can succeed, so
    // every roll takes one uniform draw (two draws).
    const auto brace = [](Team* team) {
        for (Soldier* man : team->members) man->stress = 2500;
        team->stress = 1280;  // decays to 1250, x 2 without links
        team->morale = kBrokenState;
    };
    Team* alone = NewTeam(3);
    brace(alone);
    EXPECT_EQ(DrawsTaken([&] { alone->UpdateMorale(); }), 2 * 15);
    EXPECT_EQ(alone->moraleStressA + alone->moraleStressB, 5000);
    EXPECT_EQ(alone->morale, kBrokenState);

    const struct {
        std::vector<std::int32_t> sizes;
        std::int32_t rolls;
    } cases[] = {{{3, 3, 3}, 5}, {{2, 5}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rolls);
        auto* squad = new Squad;
        squad->SetActive(true);
        std::vector<Team*> teams;
        for (const std::int32_t n : c.sizes) {
            Team* team = NewTeam(n);
            brace(team);
            team->moraleStressA = 2500;
            team->moraleStressB = 2500;
            team->JoinSquad(squad, false);
            teams.push_back(team);
        }
        squad->morale = kBrokenState;
        EXPECT_EQ(DrawsTaken([&] { teams[0]->UpdateMorale(); }), 2 * c.rolls);
    }
}

TEST_F(TeamStressTest, ASuccessfulRollRoutsALivingMan) {
    Team* team = NewTeam(3);
    for (Soldier* man : team->members) man->stress = 4000;
    team->members[1]->casualty = true;
    team->stress = 1030;  // B = 2000: a total of 6000 rolls at 0.006
    team->morale = kBrokenState;
    const std::uint32_t seed = SeedWithFirstDraw(0.0f, 0.006f);
    SeedRandom(seed);
    team->UpdateMorale();
    ASSERT_EQ(team->moraleStressA + team->moraleStressB, 6000);
    EXPECT_FALSE(team->members[1]->routed) << "a casualty never panics";
    EXPECT_TRUE(team->members[0]->routed || team->members[2]->routed) << "the first roll succeeds";
}

TEST_F(TeamStressTest, AFallenManStressesHisComradesTheSquadAndTheFormation) {
    auto* node = new FormationNode(0, 1, 1, kPlatoon, 1, "", -1, false);
    Team* team = NewTeam(3);
    Team* neighbour = NewTeam(1);
    team->SetFormationNode(node);
    neighbour->SetFormationNode(node);
    Soldier* fallen = team->members[0];
    fallen->casualty = true;
    team->OnCasualty(*fallen);
    // 140 x 2.5 scattered by up to 1.7 either way; each man 140 scattered by
    // up to 3 either way.
    EXPECT_GE(team->stress, static_cast<std::int32_t>(350.0f / 1.7f));
    EXPECT_LE(team->stress, static_cast<std::int32_t>(350.0f * 1.7f) + 1);
    EXPECT_EQ(fallen->stress, 0);
    for (std::size_t i = 1; i < team->members.size(); ++i) {
        EXPECT_GE(team->members[i]->stress, 140 / 3);
        EXPECT_LE(team->members[i]->stress, 140 * 3 + 1);
    }
    EXPECT_GT(neighbour->stress, 0) << "the platoon's other unit takes 40";
    EXPECT_LE(neighbour->stress, static_cast<std::int32_t>(100.0f * 1.7f) + 1);

    // In a squad: its other teams take 40 each.
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* a = NewTeam(2);
    Team* b = NewTeam(2);
    a->JoinSquad(squad, false);
    b->JoinSquad(squad, false);
    a->members[0]->casualty = true;
    a->OnCasualty(*a->members[0]);
    EXPECT_GE(b->stress, static_cast<std::int32_t>(100.0f / 1.7f));
    EXPECT_LE(b->stress, static_cast<std::int32_t>(100.0f * 1.7f) + 1);
    EXPECT_GT(b->members[0]->stress, 0);
    EXPECT_GE(a->stress, static_cast<std::int32_t>(350.0f / 1.7f)) << "its own shock only";
    EXPECT_LE(a->stress, static_cast<std::int32_t>(350.0f * 1.7f) + 1);
}

TEST_F(TeamStressTest, TheCombatValueEngagementRestScoreAndRestedTestFollowTheTeamsState) {
    Team* team = NewTeam(4);
    // Fresh, unsuppressed, morale 0: worth 1; nobody engaged.
    EXPECT_FLOAT_EQ(team->GetCombatValue(), 1.0f);
    EXPECT_FLOAT_EQ(team->GetEngagedFraction(), 0.0f);
    EXPECT_TRUE(team->IsRested());
    bool flag = true;
    EXPECT_FLOAT_EQ(team->GetRestScore(&flag), 75.0f);
    EXPECT_FALSE(flag);

    // One casualty and one other man hold targets: 2 of 4.
    team->members[0]->casualty = true;
    team->members[0]->fireTarget.target.kind = TargetRef::kSoldier;
    team->members[2]->fireTarget.target.kind = TargetRef::kLocation;
    EXPECT_FLOAT_EQ(team->GetEngagedFraction(), 0.5f);
    EXPECT_FALSE(team->IsRested()) << "more than 0.26 engaged";

    // Tired, shaken and suppressed: each takes its share.
    team->members[1]->exertion = 2000000;  // fatigue level 2
    team->morale = 2;
    team->suppressionWindow.Add(50.0f, 10000);
    const float value = (1.0f - 0.2f) * kMoraleStates[2].combatValueFactor * (1.0f - 0.009f * 50.0f);
    EXPECT_FLOAT_EQ(team->GetCombatValue(), value);
    EXPECT_FLOAT_EQ(team->GetRestScore(&flag), 75.0f * value - 150.0f * 0.5f);

    // Heading a company asks for more rest and marks it.
    auto* node = new FormationNode(0, 1, 1, kCompany, 1, "", -1, false);
    team->SetFormationNode(node);
    ASSERT_TRUE(team->IsFormationHeadquarters());
    EXPECT_FLOAT_EQ(team->GetRestScore(&flag), 75.0f * value - 150.0f * 0.5f - 150.0f);
    EXPECT_TRUE(flag);
    team->morale = 3;
    for (Soldier* man : team->members) man->fireTarget.target.kind = TargetRef::kNone;
    EXPECT_FALSE(team->IsRested()) << "morale state 3 is not rested";

    Team* empty = AddActiveTeam(0);
    EXPECT_FLOAT_EQ(empty->GetEngagedFraction(), 0.0f) << "nobody to engage";
}

TEST_F(TeamStressTest, ASquadAnswersTheMeansOfItsTeamsAndIsRestedOnlyWhenEveryTeamIs) {
    auto* squad = new Squad;
    squad->SetActive(true);
    EXPECT_FLOAT_EQ(squad->GetCombatValue(), 0.0f) << "no teams";
    EXPECT_FLOAT_EQ(squad->GetRestScore(nullptr), 0.0f);
    Team* fresh = NewTeam(4);
    Team* firing = NewTeam(2);
    fresh->JoinSquad(squad, true);
    firing->JoinSquad(squad, true);
    // Both men of the second team hold targets, and it is suppressed.
    for (Soldier* man : firing->members) man->fireTarget.target.kind = TargetRef::kSoldier;
    firing->suppressionWindow.Add(40.0f, 10000);
    // The squad's suppression (its teams weighted by their men) is what a
    // team of a squad answers: both teams see 40 x 2 / 6.
    const float suppression = 40.0f * 2.0f / 6.0f;
    const float worth = 1.0f - 0.009f * suppression;
    EXPECT_FLOAT_EQ(squad->GetCombatValue(), worth) << "each team's value is the squad's";
    EXPECT_FLOAT_EQ(squad->GetEngagedFraction(), (0.0f + 1.0f) / 2.0f) << "a plain mean, not by men";
    bool flag = true;
    EXPECT_FLOAT_EQ(squad->GetRestScore(&flag), ((75.0f * worth) + (75.0f * worth - 150.0f)) / 2.0f);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(squad->IsRested()) << "the firing team is not";

    // A team heading a formation sets the flag for the squad.
    auto* node = new FormationNode(0, 1, 1, kPlatoon, 1, "", -1, false);
    fresh->SetFormationNode(node);
    ASSERT_TRUE(fresh->IsFormationHeadquarters());
    squad->GetRestScore(&flag);
    EXPECT_TRUE(flag);

    for (Soldier* man : firing->members) man->fireTarget.target.kind = TargetRef::kNone;
    EXPECT_TRUE(squad->IsRested()) << "both teams rested";
}

}  // namespace
