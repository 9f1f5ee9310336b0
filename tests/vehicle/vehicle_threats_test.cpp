// A vehicle's threat memory and candidates: how remembered threats fade and
// go, what a hit and a noticed shot put into the memory, and the rules of
// the reaction that the battle tests cannot reach one by one (the reverse
// decision, the close-defence target).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "combat/Projectile.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Checks how threats enter a vehicle's memory, how that memory and the crew's sightings become
// candidates, and when a vehicle withdraws in reverse. The game time is set to kNow, and a
// record's age comes from the time written into it. ReactToHit and ReactToShooter add records,
// CollectThreats reads them and removes those that have faded or are no longer hostile, and
// AddThreatCandidate turns one report into a candidate. The reverse rule is a static function of
// its arguments and is tested without a battle.
constexpr float kPiF = std::numbers::pi_v<float>;
// Well above the largest age used, 120001 ms, so that kNow - age does not wrap in unsigned
// arithmetic.
constexpr std::uint32_t kNow = 500000;
// A component code of the shot-reaction class.
constexpr std::int32_t kShotReactionCode = 59;

// A vehicle of side 0 commanded by a team of one seated man, and an unarmed
// enemy soldier 40 m east of it (a danger within 50 m).
struct VehicleThreatsTest : BattleTest {
    Vehicle* vehicle = nullptr;
    Team* crew = nullptr;
    Soldier* enemy = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        environment.SetGameTime(kNow);
        vehicle = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 0.0f));
        crew = AddActiveTeam(0);
        Soldier* man = AddActiveSoldier(0, vehicle->position, crew);
        man->vehicle = vehicle;
        VehiclePosition& seat = vehicle->positions.emplace_back();
        seat.occupant = man;
        seat.state = PositionState::kSeatedByte;
        vehicle->commandingUnit = crew;
        // Due east of the vehicle at the same y, which is bearing 0; the bearings expected of him
        // below rest on that.
        enemy = AddActiveSoldier(1, Vector3(90.0f, 50.0f, 0.0f), AddActiveTeam(1));
    }
    ThreatEntry& Remember(std::int32_t level, std::uint32_t age) {
        ThreatEntry& record = vehicle->threatMemory.emplace_back();
        record.level = level;
        record.time = static_cast<std::int32_t>(kNow - age);
        return record;
    }
};

TEST_F(VehicleThreatsTest, RememberedThreatsFadeAfter20And60SecondsAndGoAfter120) {
    struct Case {
        std::int32_t level;
        std::uint32_t age;
        std::int32_t seen;  // 0: forgotten
    };
    // A record counts one level less when older than 20000 ms and two less when older than 60000
    // ms, and it is dropped after 120000 ms or as soon as no level is left. So 5 at 100000 ms
    // gives 3, and 1 at 20001 ms gives 0. An age exactly on a limit still belongs to the younger
    // band.
    const Case cases[] = {
        {3, 0, 3},     {3, 20000, 3}, {3, 20001, 2}, {3, 60000, 2},      {3, 60001, 1},
        {3, 120000, 1}, {3, 120001, 0}, {1, 20001, 0}, {2, 60001, 0}, {5, 100000, 3},
    };
    for (const Case& c : cases) {
        vehicle->threatMemory.clear();
        Remember(c.level, c.age);
        std::vector<Vehicle::ThreatCandidate> out;
        vehicle->CollectThreats(true, out);
        if (c.seen == 0) {
            EXPECT_TRUE(out.empty()) << c.level << " after " << c.age;
            EXPECT_TRUE(vehicle->threatMemory.empty()) << "the record goes";
        } else {
            ASSERT_EQ(out.size(), 1u) << c.level << " after " << c.age;
            EXPECT_EQ(out[0].level, c.seen) << c.level << " after " << c.age;
            // The fading is worked out for the candidate alone. Lowering the stored level as well
            // would take the loss off again at a later collection.
            EXPECT_EQ(vehicle->threatMemory.front().level, c.level) << "the record keeps its level";
        }
    }
}

TEST_F(VehicleThreatsTest, TheMemoryKeepsItsOrderAndDropsThreatsNoLongerHostile) {
    Remember(3, 1000).bearing = 1.0f;
    ThreatEntry& friendly = Remember(3, 1000);
    // A man of the vehicle's own side, so the record has to leave the memory as well as the
    // candidates. The bearings 1 and 2 mark the other two records and show that they keep their
    // order.
    friendly.combatant = crew->members.front();
    Remember(2, 1000).bearing = 2.0f;
    std::vector<Vehicle::ThreatCandidate> out;
    vehicle->CollectThreats(true, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bearing, 1.0f);
    EXPECT_EQ(out[1].bearing, 2.0f);
    EXPECT_EQ(vehicle->threatMemory.size(), 2u);
}

TEST_F(VehicleThreatsTest, AContactInSightBecomesACandidateAtItsBearing) {
    crew->sighted.insert(enemy);
    std::vector<Vehicle::ThreatCandidate> out;
    vehicle->CollectThreats(false, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].known);
    EXPECT_EQ(out[0].combatant, enemy);
    EXPECT_NEAR(out[0].bearing, 0.0f, 1e-6f);
    EXPECT_EQ(out[0].level, 2) << "a man with his hands at 40 m";
    // One of the occupants' units firing at him already: left to it.
    crew->members.front()->fireTarget.target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
    // out still holds the man from the first call, so finding it empty also shows that
    // CollectThreats starts the list afresh.
    vehicle->CollectThreats(false, out);
    EXPECT_TRUE(out.empty());
    vehicle->CollectThreats(true, out);
    EXPECT_EQ(out.size(), 1u) << "the turret scan still sees him";
}

TEST_F(VehicleThreatsTest, AnOldReportCountsLessAndAFaintOneNotAtAll) {
    // The man at 40 m is a danger of 2.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 2}, {30000, 2}, {30001, 1}, {60000, 1}, {60001, 0}, {120001, 0},
    };
    // A report fades on other limits than a remembered threat: this man, who starts at 2, loses
    // one level after 30000 ms and the second after 60000 ms.
    for (const auto& [age, level] : cases) {
        std::vector<Vehicle::ThreatCandidate> out;
        vehicle->AddThreatCandidate(out, *enemy, 0, age);
        if (level == 0) {
            EXPECT_TRUE(out.empty()) << age;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << age;
        EXPECT_EQ(out[0].level, level) << age;
        EXPECT_FALSE(out[0].known);
        EXPECT_EQ(out[0].combatant, nullptr) << "not a contact: no combatant";
    }
}

TEST_F(VehicleThreatsTest, AHitRemembersAnUnknownShooterOrAnyOneWhoHitTheCrew) {
    struct Case {
        const char* what;
        bool known;
        bool underWay;
        bool crewHit;
        bool remembered;
        std::int32_t level;  // when remembered
    };
    // A hit on the crew is remembered whether or not the shooter is known or the vehicle under
    // way; without one, the shooter must be unknown and the vehicle standing. A level of -1 means
    // that the level is not checked.
    const Case cases[] = {
        {"an unknown shooter", false, false, false, true, -1},
        {"a shooter it knows", true, false, false, false, 0},
        {"a known one who hit the crew", true, false, true, true, 3},
        {"under way it drives on", false, true, false, false, 0},
        {"under way a crew hit still counts", false, true, true, true, 3},
    };
    Projectile round;
    round.owner = enemy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vehicle->threatMemory.clear();
        vehicle->routePoints.clear();
        crew->sighted.clear();
        crew->SetHide(true);
        if (c.known) crew->sighted.insert(enemy);
        // A route point still ahead is what makes the vehicle count as under way; with the route
        // cleared it stands.
        if (c.underWay) vehicle->routePoints.push_back(Vector3(90.0f, 50.0f, 0.0f));
        vehicle->ReactToHit(round, c.crewHit);
        ASSERT_EQ(vehicle->threatMemory.size(), c.remembered ? 1u : 0u);
        // Hiding and remembering are separate: a known shooter who does not hit the crew of a
        // standing vehicle adds no record, yet the unit stops hiding.
        EXPECT_EQ(crew->IsHiding(false), c.underWay && !c.crewHit) << "a reacting unit stops hiding";
        if (!c.remembered) continue;
        const ThreatEntry& r = vehicle->threatMemory.front();
        EXPECT_EQ(r.combatant, enemy);
        EXPECT_EQ(r.known, c.known);
        EXPECT_NEAR(r.bearing, 0.0f, 1e-6f);
        EXPECT_EQ(r.time, static_cast<std::int32_t>(kNow));
        if (c.level >= 0) {
            EXPECT_EQ(r.level, c.level);
        }
    }
    // The record counted below is left from the last case, the crew hit under way, so that check
    // rests on the table ending with a remembered case. An unchanged count shows that nothing was
    // added or removed.
    round.owner = nullptr;
    vehicle->ReactToHit(round, true);
    EXPECT_EQ(vehicle->threatMemory.size(), 1u) << "a round without a shooter changes nothing";
}

TEST_F(VehicleThreatsTest, ANoticedShotMakesTheTimerDueWhenTheCrewReactsSooner) {
    VehicleType row{};
    row.components[0].ref = {kShotReactionCode, 0};
    ASSERT_EQ(ComponentKindRow(kShotReactionCode).componentClass, VehicleComponentClass::kShotReaction);
    // Experience 2 reacts in 2750 ms, experience 0 in 6000 ms.
    struct Case {
        bool gear;
        std::int32_t experience;
        std::int32_t timerLeft;
        bool dueNow;
    };
    // The timer is made due at once when it has longer to run than the crew takes to react: 8000
    // against 2750 and 7000 against 6000 are cut short, while 2000 against 2750 and 5000 against
    // 6000 run on.
    const Case cases[] = {
        {true, 2, 8000, true}, {true, 2, 2000, false}, {true, 0, 5000, false}, {true, 0, 7000, true},
        {false, 5, 8000, false},
    };
    for (const Case& c : cases) {
        vehicle->type = c.gear ? &row : nullptr;
        // One live component to go with the row's one definition, or none when the vehicle has no
        // type.
        vehicle->components.assign(c.gear ? 1 : 0, VehicleComponent{});
        vehicle->threatMemory.clear();
        crew->members.front()->experience = c.experience;
        vehicle->threatTimer.Start(c.timerLeft);
        vehicle->ReactToShooter(*enemy);
        EXPECT_EQ(vehicle->threatTimer.IsDue(), c.dueNow) << c.experience << " with " << c.timerLeft << " ms left";
        EXPECT_EQ(vehicle->threatMemory.size(), c.gear ? 1u : 0u);
        if (c.gear) {
            EXPECT_EQ(vehicle->threatMemory.front().level, 3);
            EXPECT_EQ(vehicle->threatMemory.front().effectiveness, 0);
        }
    }
    // The row is a local of this test and the vehicle outlives it, so the pointer is cleared
    // before the row is gone.
    vehicle->type = nullptr;
}

TEST(VehicleWithdrawalTest, TheReverseRule) {
    struct Case {
        const char* what;
        bool known;
        bool scans;
        float heading;
        Vector3 threat;
        Vector3 goal;
        bool reverse;
    };
    const Vector3 east(100.0f, 0.0f, 0.0f), west(-100.0f, 0.0f, 0.0f), north(0.0f, 100.0f, 0.0f);
    // For a known threat and a scanning type the threat's direction decides: with the goal
    // opposite the threat it reverses although the hull faces the goal, and with the goal about 53
    // degrees off the threat's direction it drives forward. In the other cases the way is held
    // against the heading: 180 degrees off reverses, while 0 and 90 do not.
    const Case cases[] = {
        {"a scanning type backs away from a known threat", true, true, kPiF, east, west, true},
        {"and drives forward when the way passes it", true, true, 0.0f, east, Vector3(60.0f, 80.0f, 0.0f), false},
        {"a plain type: the way behind the hull", true, false, 0.0f, east, west, true},
        {"a plain type: the way ahead", true, false, kPiF, east, west, false},
        {"unknown threat, way 90 degrees off", false, true, 0.0f, east, north, false},
        {"unknown threat, way behind", false, true, 0.0f, east, west, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vehicle::WithdrawsInReverse(c.known, c.scans, c.heading, Vector3(0.0f, 0.0f, 0.0f), c.threat, c.goal),
                  c.reverse)
            << c.what;
    }
}

}  // namespace
