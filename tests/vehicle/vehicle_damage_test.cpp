// A vehicle's damage status with the crew's bail-out timer, the wounds of
// its riders with their teams' shock, and the crew's nerve.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/SeedForDraw.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// A rider guiding a missile.
struct GuidingSoldier : Soldier {
    // Answers yes with no projectile in the battle, so the guidance draw of RollCrewCasualties can
    // be tested by itself.
    bool IsGuidingMissile() override { return true; }
};

// A vehicle of no type at side 0 whose positions the test fills: each
// occupant sits on the mount given.
struct VehicleDamageTest : BattleTest {
    Vehicle* vehicle = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        vehicle = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 0.0f));
    }
    // Appends a position, so calls in a row give the order of the seats. The link is made both
    // ways: the soldier names the vehicle and the position names the soldier.
    Soldier* Seat(Team* team, std::int32_t mount) {
        Soldier* soldier = AddActiveSoldier(0, vehicle->position, team);
        soldier->vehicle = vehicle;
        VehiclePosition& p = vehicle->positions.emplace_back();
        p.occupant = soldier;
        p.mount = mount;
        return soldier;
    }
    // The difference is taken unsigned and then read as signed, so a timer already past comes out
    // negative rather than huge: due 1000 at time 1200 gives -200.
    std::int32_t TimerLeft() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(vehicle->statusTimer.due) - GameTimeNow());
    }
};

TEST_F(VehicleDamageTest, StatusOnlyRisesAndAKnockedOutVehicleIsLeftAlone) {
    struct Case {
        std::int32_t from;
        std::int32_t severity;
        std::int32_t status;
        bool flag;
    };
    // Severity 0 asks for status 1, and severities 1 and 2 both ask for 2; only the knocked-out
    // flag tells those two apart. A status already higher stays, as 2 does under severity 0.
    const Case cases[] = {
        {0, 0, 1, false}, {1, 0, 1, false}, {2, 0, 2, false}, {0, 1, 2, false},
        {1, 1, 2, false}, {0, 2, 2, true},  {3, 2, 3, false}, {3, 0, 3, false},
    };
    for (const Case& c : cases) {
        vehicle->status = c.from;
        vehicle->knockedOut = false;
        const std::uint32_t before = RandomState();
        vehicle->SetDamageStatus(c.severity);
        EXPECT_EQ(vehicle->status, c.status) << c.from << " " << c.severity;
        EXPECT_EQ(vehicle->knockedOut, c.flag) << c.from << " " << c.severity;
        // The other rows draw for the bail-out timer, so an unchanged random state can be asked
        // only of status 3.
        if (c.from == 3) EXPECT_EQ(RandomState(), before) << "a knocked-out vehicle draws nothing";
    }
}

TEST_F(VehicleDamageTest, TheStatusTimerKeepsTheShorterOfTwoDelays) {
    // Out of action (two draws): both about 0.5, some 20 s.
    SeedWithUniforms({{0.5f, 0.52f}, {0.5f, 0.52f}});
    vehicle->SetDamageStatus(1);
    const std::int32_t first = TimerLeft();
    // The bounds are 40000 ms times the ends of the draw window: 0.5 gives 20000 and 0.52 gives
    // 20800.
    EXPECT_GE(first, 20000);
    EXPECT_LT(first, 20800);

    // Damaged (three draws), a longer delay: the timer keeps its time.
    SeedWithUniforms({{0.8f, 1.0f}, {0.8f, 1.0f}, {0.8f, 1.0f}});
    // The status is already 2 and stays there, yet the timer is still drawn for. The smallest draw
    // is at least 0.8, some 32 s, which is longer than what is left. The clock stands still
    // between the calls, so the time left must be exactly equal.
    vehicle->SetDamageStatus(0);
    EXPECT_EQ(TimerLeft(), first);

    // A shorter one replaces it; the smallest of the three counts.
    SeedWithUniforms({{0.8f, 1.0f}, {0.8f, 1.0f}, {0.1f, 0.11f}});
    vehicle->SetDamageStatus(2);
    // The third draw is the smallest: 0.1 x 40000 = 4000 and 0.11 x 40000 = 4400.
    EXPECT_GE(TimerLeft(), 4000);
    EXPECT_LT(TimerLeft(), 4400);
    EXPECT_EQ(vehicle->status, 2);
}

TEST_F(VehicleDamageTest, SeverityDecidesEachWoundByItsDraws) {
    struct Case {
        const char* name;
        float severity;
        bool scaled;
        // The window of the first draw, which picks severe, light or unhurt, then that of the
        // second, which for a severe wound picks killed (below 0.5) or badly wounded.
        float lo1, hi1, lo2, hi2;
        std::int32_t wound;
    };
    // At 0.15 a severe wound below 0.15, a light one below 0.225.
    const Case cases[] = {
        {"severe, killed", 0.15f, false, 0.14f, 0.15f, 0.0f, 0.5f, 3},
        {"severe, badly wounded", 0.15f, false, 0.14f, 0.15f, 0.5f, 1.0f, 2},
        {"light at the severe limit", 0.15f, false, 0.15f, 0.16f, 0.0f, 1.0f, 1},
        {"light below 1.5 p", 0.15f, false, 0.22f, 0.225f, 0.0f, 1.0f, 1},
        {"unhurt from 1.5 p", 0.15f, false, 0.225f, 0.23f, 0.0f, 1.0f, 0},
        {"scaled by the crew casualty factor", 0.3f, true, 0.16f, 0.2f, 0.0f, 1.0f, 1},
        {"light limit (p + 1) / 2 at 0.8", 0.8f, false, 0.89f, 0.9f, 0.0f, 1.0f, 1},
        {"unhurt above it", 0.8f, false, 0.9f, 0.91f, 0.0f, 1.0f, 0},
    };
    // Only the scaled row uses this factor: 0.3 x 0.5 = 0.15, so a draw of 0.16 to 0.2 is a light
    // wound. Unscaled, the same draw would lie below 0.3 and be severe. The light limit behaves as
    // the smaller of 1.5 p and (p + 1) / 2; at 0.8 these are 1.2 and 0.9.
    vehicle->crewCasualtyFactor = 0.5f;
    for (const Case& c : cases) {
        // One rider at a time: an earlier one left aboard would use up the seeded draws first.
        vehicle->positions.clear();
        Soldier* rider = Seat(AddActiveTeam(0), 0);
        SeedWithUniforms({{c.lo1, c.hi1}, {c.lo2, c.hi2}});
        vehicle->RollCrewCasualties(-1, c.severity, c.scaled);
        EXPECT_EQ(rider->woundLevel, c.wound) << c.name;
    }
}

TEST_F(VehicleDamageTest, ARiderGuidingAMissileLosesItOnADrawBelowThreeP) {
    for (const bool lost : {true, false}) {
        vehicle->positions.clear();
        auto* gunner = new GuidingSoldier;
        gunner->SetActive(true);
        // Action 1 is the state the gunner must still be in when he keeps the missile; losing it
        // puts him in 51.
        gunner->SetAction(1);
        VehiclePosition& p = vehicle->positions.emplace_back();
        p.occupant = gunner;
        // Unhurt (at or above 1.5 p = 0.3), then the guidance draw.
        SeedWithUniforms({{0.5f, 1.0f}, lost ? std::pair{0.55f, 0.6f} : std::pair{0.6f, 0.65f}});
        // With p = 0.2 the guidance limit is 3 p = 0.6, so the two windows for the second draw lie
        // right below and right above it.
        vehicle->RollCrewCasualties(-1, 0.2f, false);
        EXPECT_EQ(gunner->woundLevel, 0);
        EXPECT_EQ(gunner->state, lost ? 51 : 1) << lost;
    }
}

TEST_F(VehicleDamageTest, ACatastropheKillsEveryRiderOfTheMountsItReaches) {
    Team* team = AddActiveTeam(0);
    Soldier* hull = Seat(team, 0);
    // The turret men belong to two teams, and one of those teams also has the man in the hull. A
    // roll for mount 1 must therefore go by the mount and not by the team.
    Soldier* turret = Seat(team, 1);
    Soldier* turret2 = Seat(AddActiveTeam(0), 1);
    SeedRandom(7);
    vehicle->RollCrewCasualties(1, 999.0f, false);
    EXPECT_EQ(hull->woundLevel, 0);
    EXPECT_EQ(turret->woundLevel, 3);
    EXPECT_EQ(turret2->woundLevel, 3);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SeedRandom(seed);
        vehicle->RollCrewCasualties(-1, 999.0f, true);
        EXPECT_EQ(hull->woundLevel, 3) << seed;
    }
}

TEST_F(VehicleDamageTest, EachRidingTeamTakesTheShockOnceAndACasualtysTeamNone) {
    Team* crew = AddActiveTeam(0);
    Team* riders = AddActiveTeam(0);
    Team* fallen = AddActiveTeam(0);
    Seat(crew, 0);
    Seat(riders, 0);
    // A second man of the same team: were the shock given per rider, the crew would take it twice
    // and the draws would come to 12 instead of 8.
    Seat(crew, 0);
    Seat(fallen, 0)->casualty = true;
    const std::uint32_t seed = 5;
    SeedRandom(seed);
    vehicle->StressOccupantTeams(500);
    EXPECT_GT(crew->stress, 0);
    EXPECT_GT(riders->stress, 0);
    EXPECT_EQ(fallen->stress, 0);
    // Two teams, one random factor of four draws each.
    EXPECT_EQ(DrawsSince(seed), 8);
}

// The crew's nerve: c = 0.5 p, x 0.4 for the computer's side in modes 0
// and 1, + 0.2 when its own crew was hit, x the leader's nerve factor.
TEST_F(VehicleDamageTest, TheNerveRollFollowsSideModeHitsAndTheLeader) {
    struct Case {
        const char* name;
        std::int32_t side;
        std::int32_t mode;
        bool ownHit;
        std::int32_t experience;
        float chance;
    };
    // All rows use p = 0.5, so c starts at 0.25. The order of the steps shows in the row with the
    // crew hit: 0.25 x 0.4 + 0.2 = 0.3, whereas adding first would give 0.45 x 0.4 = 0.18. A green
    // leader doubles the chance.
    const Case cases[] = {
        {"player's side", 0, 0, false, 2, 0.25f},
        {"computer's side, mode 0", 1, 0, false, 2, 0.1f},
        {"computer's side, mode 1", 1, 1, false, 2, 0.1f},
        {"other side in hot seat", 1, 2, false, 2, 0.25f},
        {"own crew hit", 1, 0, true, 2, 0.3f},
        {"a green leader", 0, 0, false, 0, 0.5f},
        {"a veteran leader", 0, 0, true, 5, 0.45f * 0.33f},
    };
    for (const Case& c : cases) {
        for (const bool below : {true, false}) {
            Team* team = AddActiveTeam(c.side);
            Soldier* leader = Seat(team, 0);
            leader->experience = c.experience;
            vehicle->identity.side = c.side;
            // Earlier leaders keep their seats, so it is the commanding unit that tells whose
            // experience counts.
            vehicle->commandingUnit = team;
            // The roll is made only for a vehicle in action, so the status an earlier failure left
            // must be taken back.
            vehicle->status = 0;
            host.playMode = c.mode;
            host.localSide = 0;
            // Each window stops 0.0001 short of the chance, or starts that far past it, so float
            // rounding cannot tip the result: for 0.25 they are 0.24 to 0.2499 and 0.2501 to 0.26.
            const float lo = below ? c.chance - 0.01f : c.chance + 0.0001f;
            const float hi = below ? c.chance - 0.0001f : c.chance + 0.01f;
            SeedRandom(SeedWithFirstDraw(lo, hi));
            vehicle->RollCrewNerve(0.5f, true, c.ownHit);
            EXPECT_EQ(vehicle->status, below ? 1 : 0) << c.name << (below ? " below" : " above");
        }
    }
}

TEST_F(VehicleDamageTest, NoNerveRollWithoutOwnMenALeaderOrAnInActionVehicle) {
    Team* team = AddActiveTeam(0);
    Seat(team, 0);
    vehicle->commandingUnit = team;
    struct Case {
        const char* name;
        bool ownAboard;
        std::int32_t status;
        bool emplacement;
        bool commander;
    };
    // Each row breaks one condition and keeps the rest, so a roll that ignores that condition
    // shows up.
    const Case cases[] = {
        {"no man of its own unit aboard", false, 0, false, true},
        {"already damaged", true, 1, false, true},
        {"an emplacement", true, 0, true, true},
        {"no commanding unit", true, 0, false, false},
    };
    for (const Case& c : cases) {
        vehicle->status = c.status;
        vehicle->emplacement = c.emplacement;
        vehicle->commandingUnit = c.commander ? team : nullptr;
        const std::uint32_t before = RandomState();
        vehicle->RollCrewNerve(1.0f, c.ownAboard, true);
        // The status alone would not prove it, because a roll the crew passes leaves the status
        // unchanged too; the random state shows that nothing was drawn.
        EXPECT_EQ(RandomState(), before) << c.name;
        EXPECT_EQ(vehicle->status, c.status) << c.name;
    }
}

TEST_F(VehicleDamageTest, HittingItsOwnCrewBreaksAGreenCrewsNerve) {
    // The leader on the hull is spared; the gunner in the turret is hit at
    // p = 1: c = (0.5 + 0.2) x 2.0, so the nerve always fails.
    Team* team = AddActiveTeam(0);
    Soldier* leader = Seat(team, 0);
    Seat(team, 1);
    leader->experience = 0;
    vehicle->commandingUnit = team;
    SeedRandom(11);
    // The nerve roll is made within this call, after the casualties, and learns from them that the
    // vehicle's own crew was hit.
    vehicle->RollCrewCasualties(1, 999.0f, false);
    EXPECT_EQ(leader->woundLevel, 0);
    EXPECT_EQ(vehicle->status, 1);

    // Riders of another unit alone: no roll, the vehicle stays in action.
    vehicle->status = 0;
    // The commanding unit is still set, but none of its men is aboard any more.
    vehicle->positions.clear();
    Seat(AddActiveTeam(0), 0);
    vehicle->RollCrewCasualties(-1, 999.0f, false);
    EXPECT_EQ(vehicle->status, 0);
}

}  // namespace
