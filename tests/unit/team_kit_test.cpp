// A team's kit: the member best placed for a task, the heir of a fallen
// man's kit, the time to place a breaching charge, and the seats its men (and its squad's) hold in a
// vehicle.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierRoles.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/EquipmentItem.h"

namespace {

// The first fielded soldier kind whose role passes the test.
template <class Test>
std::int32_t KindWhoseRole(Test test) {
    // Row 0 and kinds without a role are passed over, so a match is at least 1. The -1 for no
    // match must not be used as an index, so callers assert on the result first.
    for (std::int32_t k = 1; k < kSoldierKindCount; ++k) {
        if (kSoldierKinds[static_cast<std::size_t>(k)].role != 0 &&
            test(GetSoldierRole(kSoldierKinds[static_cast<std::size_t>(k)].role))) {
            return k;
        }
    }
    return -1;
}

// Picks any action flagged as seated instead of naming a row, so the seat test does not depend on
// the table's order. The search starts at 1, which is why its caller asserts a result above 0.
std::int32_t SeatedAction() {
    for (std::int32_t a = 1; a < kSoldierActionCount; ++a) {
        if (kSoldierActions[a].seated != 0) return a;
    }
    return -1;
}

struct TeamKitTest : BattleTest {
    // Puts n men of side 0 on the line y = 10, one metre apart from x on, so member i stands at x
    // + i. The distances in the tests below follow from this.
    Team* NewTeam(std::int32_t n, float x = 10.0f) {
        Team* team = AddActiveTeam(0);
        for (std::int32_t i = 0; i < n; ++i) AddActiveSoldier(0, {x + static_cast<float>(i), 10.0f, 0.0f}, team);
        return team;
    }
};

// With cost rising with distance, the men at x = 10, 11 and 12 are 10, 9 and 8 m from the point at
// x = 20. Member 2 wins, and member 1 once member 2 is skipped.
TEST_F(TeamKitTest, TheNearestSoldierIsTheCheapestOtherThanTheSkippedOne) {
    Team* team = NewTeam(3);
    const Vector3 point{20.0f, 10.0f, 0.0f};
    Soldier* near = team->members[2];  // 8 m off
    // No rating gives -1 here, so a call that failed to write the cost would show.
    float cost = -1.0f;
    EXPECT_EQ(team->FindNearestSoldier(nullptr, point, nullptr, &cost), near);
    Soldier::TaskResult expected;
    // The expected cost comes from the man's own rating for the same point, so the test holds no
    // copy of the formula.
    near->RateForTask(nullptr, &point, false, expected);
    EXPECT_FLOAT_EQ(cost, static_cast<float>(expected.cost));
    EXPECT_EQ(team->FindNearestSoldier(nullptr, point, near, nullptr), team->members[1]) << "skipped";

    // Nobody suitable: the living are farther than 25 m.
    const Vector3 far{200.0f, 10.0f, 0.0f};
    // Even the nearest man, at x = 12, is 188 m away. The cost pointer may be null, as here.
    EXPECT_EQ(team->FindNearestSoldier(nullptr, far, nullptr, nullptr), nullptr);

    // A squad takes the cheapest of its teams' answers.
    auto* squad = new Squad;
    squad->SetActive(true);
    // This single man stands at x = 19, 1 m from the point, and so beats the 8 m of the first
    // team's best.
    Team* other = NewTeam(1, 19.0f);
    team->JoinSquad(squad, true);
    other->JoinSquad(squad, true);
    // Reset, or the cost left by the team's own search could pass for the squad's answer.
    cost = -1.0f;
    EXPECT_EQ(squad->FindNearestSoldier(nullptr, point, nullptr, &cost), other->members[0]);
    other->members[0]->RateForTask(nullptr, &point, false, expected);
    EXPECT_FLOAT_EQ(cost, static_cast<float>(expected.cost));
    EXPECT_EQ(squad->FindNearestSoldier(nullptr, far, nullptr, nullptr), nullptr);
}

// The team's time is the lowest among its men. Each man's base time is scaled by a factor for his
// experience raised to 1.7: 1.7 for level 0, 1 for level 2, 0.85 for level 3 and 0.6 for level 5.
TEST_F(TeamKitTest, AChargeTakesTheQuickestMansTimeLengthenedBySuppression) {
    // A breacher's role takes 15 s, anyone else's 45 s, by experience.
    const std::int32_t rifleman = KindWhoseRole([](const SoldierRole& r) { return !r.breaching; });
    const std::int32_t engineer = KindWhoseRole([](const SoldierRole& r) { return r.breaching; });
    ASSERT_GE(rifleman, 0);
    ASSERT_GE(engineer, 0);
    // The suppression below is stamped with this same time, so it has no age when the charge time
    // is asked for.
    environment.SetGameTime(10000);
    // One man under test, who is last in his team, with an optional comrade, and the whole seconds
    // expected.
    struct Case {
        const char* what;
        bool breacher;
        std::int32_t experience;
        bool withMiddling;  // a rifleman of middle experience (45 s) beside him
        float suppression;
        std::int32_t seconds;
    };
    // The second row shows that the man's time is cut to whole seconds before suppression doubles
    // it: 45 x 0.6^1.7 is 18.88, so 18 x 2 = 36, where doubling first would give 37. The last row
    // shows a green breacher's 36 s still beating a middling rifleman's 45 s.
    const Case cases[] = {
        {"veteran", false, 5, false, 0.0f, 18},             // trunc(45 x 0.6^1.7)
        {"veteran under fire", false, 5, false, 50.0f, 36},  // trunc(18 x 2)
        {"green", false, 0, false, 0.0f, 110},               // trunc(45 x 1.7^1.7)
        {"the quicker of two", false, 0, true, 0.0f, 45},
        {"a seasoned man beside a middling one", false, 3, true, 0.0f, 34},  // trunc(45 x 0.85^1.7)
        {"veteran breacher", true, 5, false, 0.0f, 6},               // trunc(15 x 0.6^1.7)
        {"veteran breacher under fire", true, 5, false, 50.0f, 12},  // trunc(6 x 2)
        {"green breacher beside a middling rifleman", true, 0, true, 0.0f, 36},  // trunc(15 x 1.7^1.7)
    };
    for (const Case& c : cases) {
        Team* team = NewTeam(c.withMiddling ? 2 : 1);
        // Every man starts as a rifleman of experience 2, worth 45 s. The last man is then
        // overwritten, so in a team of two the first stays the middling comrade.
        for (Soldier* man : team->members) {
            man->kind = rifleman;
            man->experience = 2;
        }
        Soldier* man = team->members.back();
        if (c.breacher) man->kind = engineer;
        man->experience = c.experience;
        // One man's gear is enough for the whole team. In "the quicker of two" the 45 s come from
        // the comrade, who has no gear value himself.
        man->gear.value = 1;
        if (c.suppression > 0.0f) team->suppressionWindow.Add(c.suppression, 10000);
        EXPECT_EQ(team->ChargeTime(false), c.seconds) << c.what;
    }
}

// The argument says whether a grenade is used up. Gear must belong to a living man, while the
// grenade is taken in member order from whoever has one, fallen or not.
TEST_F(TeamKitTest, WithoutGearThereIsNoChargeAndUsingOneTakesTheFirstGenericGrenade) {
    Team* team = NewTeam(3);
    team->members[1]->gear.genericGrenades = 1;
    // Asked to use a grenade, the call still gives 0 and leaves member 1's grenade alone, since
    // the gear is missing.
    EXPECT_EQ(team->ChargeTime(true), 0) << "no gear value set";
    EXPECT_EQ(team->members[1]->gear.genericGrenades, 1) << "nothing used up";
    team->members[2]->gear.value = 2;
    team->members[2]->gear.genericGrenades = 2;
    team->members[2]->casualty = true;
    EXPECT_EQ(team->ChargeTime(false), 0) << "only a living man's gear counts";
    // Member 0 now supplies the gear but has no grenade, so the grenade has to come from another
    // man.
    team->members[0]->gear.value = 1;
    EXPECT_GT(team->ChargeTime(true), 0);
    EXPECT_EQ(team->members[1]->gear.genericGrenades, 0) << "the first with one";
    // Member 1 is out of grenades, so the search goes on to member 2, whose count drops from 2 to
    // 1 although he is a casualty.
    EXPECT_GT(team->ChargeTime(true), 0);
    EXPECT_EQ(team->members[2]->gear.genericGrenades, 1) << "then a fallen man's";
}

// Finding an heir and passing the kit are separate steps: an heir can be named even when the
// fallen man has nothing that makes a handover happen.
TEST_F(TeamKitTest, AFallingMansKitPassesToTheCheapestComradeWhenHeHasSomethingToPass) {
    // The fallen man stands at x = 10; his comrades at 11, 12 and 13 (the
    // nearest is the cheapest), or, with far, 40 m and more away, out of
    // reach of every task.
    constexpr std::int32_t kWireCutters = 5;
    struct Case {
        const char* what;
        bool equipment;
        bool nearestFallen;  // the comrade at 11 m is a casualty
        bool far;
        // The man who really receives the kit, which in the third case differs from the man
        // FindHeir names.
        std::int32_t heir;  // member index, -1 nobody
    };
    const Case cases[] = {
        {"equipment goes to the nearest", true, false, false, 1},
        {"past a fallen comrade", true, true, false, 2},
        {"nothing to pass: everything stays", false, false, false, -1},
        {"nobody within reach", true, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Team* team = NewTeam(4);
        if (c.far) {
            for (std::size_t i = 1; i < team->members.size(); ++i) {
                // The comrades move to x = 41, 42 and 43, at least 31 m from the man at x = 10.
                team->members[i]->position.x = 40.0f + static_cast<float>(i);
            }
        }
        Soldier* fallen = team->members[0];
        if (c.nearestFallen) team->members[1]->casualty = true;
        auto* cutters = new EquipmentItem(kWireCutters);
        if (c.equipment) fallen->AddEquipment(cutters);
        // Set in every case, also in the one without equipment, which shows that gear alone does
        // not start a handover.
        fallen->gear.value = 2;  // his gear goes with his kit
        // Cleared first, so that finding it true afterwards can only come from the handover.
        team->setUpWeaponWhenIdle = false;

        Soldier* heir = c.heir >= 0 ? team->members[static_cast<std::size_t>(c.heir)] : nullptr;
        // Asked while the man is still on his feet. The expected answer depends on distance and
        // casualties alone, not on what he carries.
        EXPECT_EQ(team->FindHeir(*fallen), c.far ? nullptr : (c.nearestFallen ? team->members[2] : team->members[1]));
        // The fall itself hands the kit over; the test makes no separate call for it.
        fallen->StartBecomingCasualty(Soldier::kCasualtyHit);

        if (heir != nullptr) {
            // One item with the heir and none with the fallen man means the equipment was moved,
            // not copied.
            EXPECT_TRUE(heir->equipment.size() == 1 && heir->equipment.front() == kWireCutters);
            EXPECT_TRUE(fallen->equipment.empty());
            EXPECT_EQ(heir->gear.value, 2);
            EXPECT_TRUE(team->setUpWeaponWhenIdle) << "the crew sets up again when idle";
        } else {
            EXPECT_EQ(fallen->gear.value, 2) << "his kit stays his";
            EXPECT_EQ(fallen->equipment.size(), c.equipment ? 1u : 0u);
            EXPECT_FALSE(team->setUpWeaponWhenIdle);
            for (const Soldier* other : team->members) {
                if (other != fallen) EXPECT_TRUE(other->equipment.empty());
            }
        }
    }
}

TEST_F(TeamKitTest, RoundsOfARowCountWhoeverCarriesThem) {
    Team* team = NewTeam(2);
    // Member 1 alone is given rounds of row 7 and nobody any of row 8, so the two answers below
    // rest on him.
    team->members[1]->AddAmmo(7, 3);
    team->members[1]->casualty = true;
    EXPECT_TRUE(team->HasAmmoOfType(7)) << "a casualty's rounds count";
    EXPECT_FALSE(team->HasAmmoOfType(8));
}

// A seat is collected when its man is both in a seated action and has a seat index; the four men
// cover the combinations that matter.
TEST_F(TeamKitTest, SeatsOfSeatedMenAreCollectedTeamByTeamButTheExcluded) {
    const std::int32_t seated = SeatedAction();
    ASSERT_GT(seated, 0);
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* first = NewTeam(2);
    Team* second = NewTeam(2, 20.0f);
    first->JoinSquad(squad, true);
    second->JoinSquad(squad, true);
    first->members[0]->SetActionQuietly(seated);
    first->members[0]->seatIndex = 3;
    first->members[1]->seatIndex = 4;  // on his way, not seated yet
    second->members[0]->SetActionQuietly(seated);
    second->members[0]->seatIndex = 1;
    // His seat index is left as created, and no such value may slip into the set.
    second->members[1]->SetActionQuietly(seated);  // seated without a seat: nothing

    // The 9 is there to be wiped: a team's own collection replaces the set, while the squad's adds
    // to it.
    std::set<std::int32_t> seats{9};
    first->CollectSeats(seats);
    EXPECT_EQ(seats, (std::set<std::int32_t>{3})) << "emptied first";
    // A null team excludes nobody, so the second team's seat 1 joins the first team's 3.
    squad->CollectTeamSeats(seats, nullptr);
    EXPECT_EQ(seats, (std::set<std::int32_t>{1, 3}));
    std::set<std::int32_t> others{7};
    // With the first team excluded, seat 3 stays out and the 7 already in the set remains.
    squad->CollectTeamSeats(others, first);
    EXPECT_EQ(others, (std::set<std::int32_t>{1, 7})) << "added to what the set held";
}

}  // namespace
