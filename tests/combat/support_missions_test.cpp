// What becomes of a support request once it waited out its delay (the
// mission it turns into, or the end a cancellation brings), what the roster
// and the panel read of an asset's target, and a mission ended by the
// collapse of the building it aims into.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/Combatant.h"
#include "battle/SupportAsset.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"
#include "support/PlainSupportAsset.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// A team that keeps the voice cues it was given.
struct CueTeam : Team {
    void PlayVoiceCue(std::int32_t cue, std::int32_t delayMs) override { cues.push_back({cue, delayMs}); }
    std::vector<std::pair<std::int32_t, std::int32_t>> cues;
};

// Each test starts from the same state: the random draws restarted, game time at 60000 ms, and an
// active team of side 1 with one soldier as the spotter. The tests never delete the batteries and
// aircraft they make with new, since the battle owns them.
struct SupportMissionTest : BattleTest {
    CueTeam* spotter = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        ResetRandom();
        environment.SetGameTime(60000);
        battle->SetWorldMode(2);
        spotter = new CueTeam;
        spotter->identity.side = 1;
        spotter->SetActive(true);
        AddActiveSoldier(1, {10.0f, 10.0f, 0.0f}, spotter)->kind = 2;
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    SupportRequest Request(std::int32_t kind, std::int32_t location = 4) const {
        SupportRequest r;
        r.spotter = spotter;
        r.kind = kind;
        r.tubesFiring = 2;
        r.length = 12;
        r.target.ref.kind = TargetRef::kLocation;
        r.target.ref.locationIndex = location;
        return r;
    }
    void Advance(std::int32_t ms) { environment.SetGameTime(GameTimeNow() + static_cast<std::uint32_t>(ms)); }
};

TEST_F(SupportMissionTest, ADueRequestBecomesTheMissionOnce) {
    auto* battery = new ArtilleryBattery(4);
    SupportRequest request = Request(1, 9);
    request.target.shape = SupportTarget::kArea;
    request.target.extent = 60;
    battery->SubmitRequest(request);
    ASSERT_TRUE(battery->hasPendingRequest);
    EXPECT_EQ(battery->TakeOverDueRequest(306), SupportAsset::TakeOver::kNothingDue) << "still waiting";
    // The delay has a random factor, so the test reads it back from the timer instead of writing
    // down a number. Moving the clock by the whole period makes the request due, with no tick in
    // between.
    Advance(battery->requestTimer.period);
    ASSERT_EQ(battery->TakeOverDueRequest(306), SupportAsset::TakeOver::kTaken);
    EXPECT_FALSE(battery->hasPendingRequest);
    EXPECT_EQ(battery->missionSpotter, spotter);
    EXPECT_EQ(battery->missionKind, 1);
    EXPECT_EQ(battery->missionTarget.ref.locationIndex, 9);
    EXPECT_EQ(battery->missionTarget.shape, SupportTarget::kArea);
    EXPECT_EQ(battery->missionTarget.extent, 60);
    EXPECT_EQ(battery->TakeOverDueRequest(306), SupportAsset::TakeOver::kNothingDue) << "taken once";
    EXPECT_TRUE(spotter->cues.empty());
}

TEST_F(SupportMissionTest, ACancellationFallsDueAfterATenthOfTheDelayAndEndsTheMission) {
    auto* battery = new ArtilleryBattery(4);
    battery->SubmitRequest(Request(2));
    const std::int32_t full = battery->requestTimer.period;
    Advance(full);
    ASSERT_EQ(battery->TakeOverDueRequest(306), SupportAsset::TakeOver::kTaken);
    // Set by hand so that there is a firing mission to end: the kIdle checked further down can
    // then come only from the cancellation.
    battery->phase = SupportAsset::kFireForEffect;

    battery->SubmitRequest(Request(SupportRequest::kCancel));
    // The full delay and this one each have their own factor, so this period can lie between 0.8 /
    // 1.2 and 1.2 / 0.8 of a tenth of the full one. For a full delay of 60000 the bounds are 6000
    // * 8 / 12 - 1000 = 3000 and 6000 * 12 / 8 + 1000 = 10000, with a second of slack on either
    // side.
    const std::int32_t cancel = battery->requestTimer.period;
    // Each delay has its random factor (0.8 to 1.2) on the tenth.
    EXPECT_GE(cancel, full / 10 * 8 / 12 - 1000);
    EXPECT_LE(cancel, full / 10 * 12 / 8 + 1000);
    // The boundary is tested to the millisecond: at period - 1 the cancellation still waits, and
    // at exactly the period it is due. Waiting must leave the running mission alone, so the phase
    // is checked in between as well.
    Advance(cancel - 1);
    EXPECT_EQ(battery->TakeOverDueRequest(306), SupportAsset::TakeOver::kNothingDue);
    EXPECT_EQ(battery->phase, SupportAsset::kFireForEffect) << "the mission runs on meanwhile";
    Advance(1);
    ASSERT_EQ(battery->TakeOverDueRequest(306), SupportAsset::TakeOver::kCancelled);
    EXPECT_EQ(battery->phase, SupportAsset::kIdle);
    EXPECT_EQ(battery->missionSpotter, nullptr);
    EXPECT_FALSE(battery->hasPendingRequest);
    ASSERT_FALSE(spotter->cues.empty());
    EXPECT_EQ(spotter->cues.front(), (std::pair<std::int32_t, std::int32_t>{306, 0})) << "only the cancel cue";
    EXPECT_EQ(spotter->cues.size(), 1u);
}

TEST_F(SupportMissionTest, TheRosterMarksAmmunitionAndSkillButNeverUnavailable) {
    auto* battery = new ArtilleryBattery(4);
    auto* plane = new Aircraft(49);
    // Ratings are given relative to the asset's own difficulty, so the rows hold whatever that
    // value is. Four short still reads 0, five short reads 1, and empty ammunition reads 2 even
    // for a spotter who fits.
    const std::int32_t d = battery->DirectionDifficulty();
    struct Case {
        const char* what;
        SupportAsset* asset;
        bool emptied;
        std::int32_t rating;
        std::int32_t status;
    };
    const Case cases[] = {
        {"a battery, a spotter who fits", battery, false, d, 0},
        {"a battery, four short", battery, false, d - 4, 0},
        {"a battery, five short", battery, false, d - 5, 1},
        {"an empty battery", battery, true, d, 2},
        {"an aircraft, a spotter who fits", plane, false, plane->DirectionDifficulty(), 0},
        {"an unarmed aircraft", plane, true, plane->DirectionDifficulty(), 2},
    };
    for (const Case& c : cases) {
        // Both assets live through the whole table, so each row first empties both and refills
        // them only if it wants ammunition. Without this, rounds left by one row would reach the
        // next.
        battery->ammo.Clear();
        for (std::int32_t& rounds : plane->ammo) rounds = 0;
        if (!c.emptied) {
            battery->ammo.Add(88, 40);
            plane->ammo[0] = 2;
        }
        if (!c.emptied) ASSERT_TRUE(c.asset->HasAmmo()) << c.what;
        EXPECT_EQ(c.asset->RosterStatus(c.rating), c.status) << c.what;
        EXPECT_FALSE(c.asset->IsUnavailable()) << c.what;
    }
}

TEST_F(SupportMissionTest, TheTargetIsDescribedOnlyWhileThereIsOne) {
    const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
    ASSERT_NE(made.map, nullptr);
    auto* battery = new ArtilleryBattery(4);
    std::int32_t shape = -1;
    Vector3 centre{-1.0f, -1.0f, -1.0f};
    Vector3 end{-1.0f, -1.0f, -1.0f};
    std::int32_t radius = -1;
    EXPECT_FALSE(battery->DescribeTarget(&shape, &centre, &end, &radius));
    EXPECT_EQ(shape, -1);
    EXPECT_FLOAT_EQ(centre.x, -1.0f);

    SupportRequest area = Request(2, 8 * 2 + 3);  // tile (3, 2)
    area.target.shape = SupportTarget::kArea;
    area.target.extent = 75;
    battery->SubmitRequest(area);
    ASSERT_TRUE(battery->DescribeTarget(&shape, &centre, &end, &radius));
    EXPECT_EQ(shape, SupportTarget::kArea);
    EXPECT_EQ(radius, 75);
    // Index 8 * 2 + 3 = 19 is row 2, column 3 on a grid eight tiles wide, and a tile is 8 m
    // across. The tile's centre is therefore (28, 20), and a tolerance of 4 m accepts any point
    // within the tile.
    EXPECT_NEAR(centre.x, 3 * 8.0f + 4.0f, 4.0f);
    EXPECT_NEAR(centre.y, 2 * 8.0f + 4.0f, 4.0f);
    EXPECT_FLOAT_EQ(end.x, -1.0f) << "an area has no far end";

    // A running mission's line, its far end on tile (6, 6).
    battery->hasPendingRequest = false;
    battery->phase = SupportAsset::kAdjusting;
    battery->missionTarget = area.target;
    battery->missionTarget.shape = SupportTarget::kLine;
    // The meaning of extent follows the shape: for the area it was a radius of 75, for a line it
    // is the location index of the far end. Here 8 * 6 + 6 = 54 is tile (6, 6), with its centre at
    // (52, 52). Shape and extent have to change together, or the old radius would be read as a
    // location.
    battery->missionTarget.extent = 8 * 6 + 6;
    radius = -1;
    ASSERT_TRUE(battery->DescribeTarget(&shape, &centre, &end, &radius));
    EXPECT_EQ(shape, SupportTarget::kLine);
    EXPECT_EQ(radius, -1) << "a line has no radius";
    EXPECT_NEAR(end.x, 6 * 8.0f + 4.0f, 8.0f);
    EXPECT_NEAR(end.y, 6 * 8.0f + 4.0f, 8.0f);
}

TEST_F(SupportMissionTest, ACollapseEndsAMissionAimedIntoTheBuildingWhileItsSpotterCanAct) {
    const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
    ASSERT_NE(made.house, nullptr);
    Building other;
    // The spotter must be able to act to begin with; otherwise the last row, which makes its only
    // soldier a casualty, would prove nothing.
    ASSERT_TRUE(spotter->CanMove(false));
    struct Case {
        const char* what;
        bool storey;  // else open ground beside the house
        bool running;  // else only pending
        Building* collapsed;
        bool spotterCanAct;
        bool ends;
    };
    const Case cases[] = {
        {"a running mission on its storey", true, true, made.house, true, true},
        {"a pending request on its storey", true, false, made.house, true, true},
        {"another building", true, true, &other, true, false},
        {"open ground", false, true, made.house, true, false},
        {"a spotter who cannot act", true, true, made.house, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spotter->cues.clear();
        spotter->members.front()->casualty = !c.spotterCanAct;
        auto* battery = new ArtilleryBattery(4);
        SupportRequest r = Request(2, c.storey ? made.house->firstLocation : 0);
        // The state is written directly instead of through SubmitRequest, so no delay is involved.
        // Each row starts as pending; a running row then drops the flag and copies the target to
        // the mission, while the old request stays behind in pendingRequest.
        battery->hasPendingRequest = true;
        battery->pendingRequest = r;
        if (c.running) {
            battery->hasPendingRequest = false;
            battery->phase = SupportAsset::kFireForEffect;
            battery->missionSpotter = spotter;
            battery->missionTarget = r.target;
        }
        battery->OnBuildingCollapsed(c.collapsed);
        // Ended means idle with nothing pending, one check for both kinds of row. A pending row is
        // not firing, so there the flag decides; a running row has the flag clear, so there the
        // phase decides.
        EXPECT_EQ(battery->phase == SupportAsset::kIdle && !battery->hasPendingRequest, c.ends);
        if (c.ends && c.running) {
            ASSERT_EQ(spotter->cues.size(), 1u) << "the closing cue";
            EXPECT_GE(spotter->cues[0].second, 3000);
            EXPECT_LT(spotter->cues[0].second, 5000);
        }
        if (!c.ends) EXPECT_TRUE(spotter->cues.empty());
    }
    // The last row left the spotter unable to act, which alone would keep the mission from being
    // ended. With him able again, only the idle phase and the clear pending flag explain the
    // silence, although pendingRequest still aims into the house.
    spotter->members.front()->casualty = false;
    auto* idle = new ArtilleryBattery(4);
    idle->pendingRequest = Request(2, made.house->firstLocation);
    idle->OnBuildingCollapsed(made.house);
    EXPECT_TRUE(spotter->cues.empty()) << "an idle asset has nothing to end";
}

TEST_F(SupportMissionTest, TheAimPointIsTheTruthWhenExactElseWhatTheSpotterKnows) {
    const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
    ASSERT_NE(made.map, nullptr);
    Team* enemy = AddActiveTeam(0);
    Soldier* man = AddActiveSoldier(0, {30.0f, 34.0f, 0.0f}, enemy);
    Vehicle* tank = AddBattleVehicle(*battle, 0, {50.0f, 20.0f, 0.0f});
    Team* fallen = AddActiveTeam(0);
    AddActiveSoldier(0, {5.0f, 50.0f, 0.0f}, fallen)->casualty = true;
    const Vector3 last{1.0f, 2.0f, 3.0f};
    const Vector3 remembered{28.0f, 30.0f, 0.0f};
    Vector3 ground;
    made.map->locationGrid.locations[9].GroundPoint(ground, nullptr);

    enum Knows { kNothing, kInSight, kOldContact };
    struct Case {
        const char* what;
        std::int32_t kind;
        bool exact;
        Knows knows;
        bool found;
        Vector3 point;
    };
    const Case cases[] = {
        {"a unit, exact", TargetRef::kUnit, true, kNothing, true, man->position},
        {"a unit in sight", TargetRef::kUnit, false, kInSight, true, man->position},
        {"a unit last seen", TargetRef::kUnit, false, kOldContact, true, remembered},
        {"a unit unknown", TargetRef::kUnit, false, kNothing, false, last},
        {"a vehicle, exact", TargetRef::kVehicle, true, kNothing, true, tank->position},
        {"a vehicle in sight", TargetRef::kVehicle, false, kInSight, true, tank->position},
        {"a vehicle last seen", TargetRef::kVehicle, false, kOldContact, true, remembered},
        {"a vehicle unknown", TargetRef::kVehicle, false, kNothing, false, last},
        {"a location", TargetRef::kLocation, false, kNothing, true, ground},
        {"no target", TargetRef::kNone, true, kNothing, false, last},
    };
    auto* battery = new ArtilleryBattery(4);
    // This point is what the call writes when it finds no target: it returns false, yet out holds
    // this point and not its starting value. A caller has to check the result before treating out
    // as a current aim point.
    battery->lastTargetPoint = last;
    for (const bool running : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (running ? ", running" : ", pending"));
            spotter->sighted.clear();
            spotter->knownContacts = KnownContactsMap{};
            const Combatant* object = c.kind == TargetRef::kUnit ? static_cast<const Combatant*>(man) : tank;
            if (c.knows == kInSight) spotter->sighted.insert(object);
            if (c.knows == kOldContact) spotter->knownContacts.insert(object, ContactMemory{remembered, 4000});
            SupportTarget target;
            target.ref.kind = c.kind;
            if (c.kind == TargetRef::kUnit) target.ref.unit = enemy;
            if (c.kind == TargetRef::kVehicle) target.ref.object = tank;
            if (c.kind == TargetRef::kLocation) target.ref.locationIndex = 9;
            // The other of the two holds a target the spotter knows, to
            // show which one is read.
            SupportTarget decoy;
            decoy.ref.kind = TargetRef::kLocation;
            decoy.ref.locationIndex = 20;
            // The phase chooses the source: while idle the call reads pendingRequest and its
            // spotter, while adjusting it reads missionTarget and missionSpotter. The other side
            // gets a null spotter and a decoy on location 20, so reading it would give a different
            // point or result. This test leaves hasPendingRequest alone, as the choice does not
            // rest on it.
            battery->phase = running ? SupportAsset::kAdjusting : SupportAsset::kIdle;
            battery->missionSpotter = running ? spotter : nullptr;
            battery->missionTarget = running ? target : decoy;
            battery->pendingRequest.spotter = running ? nullptr : spotter;
            battery->pendingRequest.target = running ? decoy : target;
            Vector3 out{-5.0f, -5.0f, -5.0f};
            EXPECT_EQ(battery->ComputeAimPoint(out, c.exact), c.found);
            EXPECT_FLOAT_EQ(out.x, c.point.x);
            EXPECT_FLOAT_EQ(out.y, c.point.y);
            EXPECT_FLOAT_EQ(out.z, c.point.z);
        }
    }
    // The loop ended with a running mission, so the phase goes back to idle to make the pending
    // request the one that is read. Even an exact aim needs a living man: this team's one soldier
    // is a casualty, so the call fails and gives lastTargetPoint.
    battery->phase = SupportAsset::kIdle;
    battery->pendingRequest.spotter = spotter;
    battery->pendingRequest.target.ref.kind = TargetRef::kUnit;
    battery->pendingRequest.target.ref.unit = fallen;
    Vector3 out;
    EXPECT_FALSE(battery->ComputeAimPoint(out, true)) << "a unit with no living man";
    EXPECT_FLOAT_EQ(out.x, last.x);
}

}  // namespace
