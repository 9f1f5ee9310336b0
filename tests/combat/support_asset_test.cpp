// Off-map support: how an asset takes a request (acknowledgement, response
// delay, cancellation, no spotter), and the batteries' and aircraft's saved
// and state records: written, read into a fresh battle under their ids,
// fixed up and written again to the same bytes; every damaged record refused
// with nothing made or changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleList.h"
#include "battle/SupportAsset.h"
#include "battle/UnitIdentity.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/CombatRecordsTest.h"
#include "turns/BattleObjectLists.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

using namespace combat_records;

// A team that keeps the voice cues it was given.
struct CueTeam : Team {
    // Keeps the cues in the order they were played, so a test can check both how many there were
    // and what each one was.
    void PlayVoiceCue(std::int32_t cue, std::int32_t delayMs) override { cues.push_back({cue, delayMs}); }
    // Each pair is the cue number, then its delay in milliseconds.
    std::vector<std::pair<std::int32_t, std::int32_t>> cues;
};

struct SupportAssetTest : CombatRecordsFixture {
    CueTeam* AddSpotter() {
        auto* team = new CueTeam;
        team->identity.side = 1;
        team->SetActive(true);  // the battle owns it
        return team;
    }
    // Builds the same small request for each test: two tubes, length 12, aimed at location 4. Only
    // the spotter and the kind vary. Kind 2 stands for an ordinary fire request here, and kCancel
    // is passed to call one off.
    static SupportRequest PointRequest(Team* spotter, std::int32_t kind = 2) {
        SupportRequest r;
        r.spotter = spotter;
        r.kind = kind;
        r.tubesFiring = 2;
        r.length = 12;
        r.target.ref.kind = TargetRef::kLocation;
        r.target.ref.locationIndex = 4;
        return r;
    }
    // Returns the bytes the asset's state message would hold now. Two such results compared show
    // whether anything the message carries has changed.
    template <class T>
    static Bytes StateOf(const T& asset) {
        MemoryStream s;
        asset.WriteStateMessage(s);
        return Content(s);
    }
};

// Quality lowers the base time and the gap raises it. At quality 100 the first gap step adds 86 s
// (32 to 118), while the next three together add only 140 s (118 to 258), so the steps are not
// equal.
TEST_F(SupportAssetTest, TheResponseDelaysFirstStepsFollowQualityAndGap) {
    const struct {
        double quality, gap;
        std::int32_t seconds;
    } cases[] = {{0, 0, 316}, {100, 0, 32}, {100, 1, 118}, {100, 4, 258}};
    for (const auto& c : cases) {
        EXPECT_EQ(SupportAsset::BaseResponseSeconds(c.quality, c.gap), c.seconds) << c.quality << " " << c.gap;
    }
}

// Compares three spotters under one headquarters without staff, whose penalty is 50. The head
// itself keeps a quality of 50, a member at distance 10 keeps 40, and the stranger keeps 0. Only
// the order of the delays is checked, not their seconds.
TEST_F(SupportAssetTest, TheCommandDistanceToTheHeadquartersLengthensTheDelay) {
    environment.SetGameTime(60000);
    battle->SetWorldMode(2);
    auto* battery = new ArtilleryBattery(4);
    auto* node = new FormationNode(1, 1, 13, 1, 0, "", -1, false);
    CueTeam* head = AddSpotter();
    // The head's team stands on the very node the battery has as its headquarters, which is what
    // makes its command distance zero.
    head->SetFormationNode(node);
    battery->SetHeadquarters(node);
    // Another top node: no common node with the headquarters' (the distance
    // 50, and with the headquarters' penalty of 50 no quality is left).
    CueTeam* stranger = AddSpotter();
    stranger->SetFormationNode(new FormationNode(1, 1, 13, 1, 0, "", -1, false));
    const std::int32_t near = battery->ResponseDelay(head, false, false, false, false);
    const std::int32_t far = battery->ResponseDelay(stranger, false, false, false, false);
    // A null spotter adds no distance to the quality, so an equal result shows that the head adds
    // none either.
    EXPECT_EQ(battery->LinkQuality(head), battery->LinkQuality(nullptr)) << "the headquarters: no distance";
    EXPECT_GT(far, near);
    // Moving the stranger into the headquarters' node gives the two a common node. From here on
    // the command link values set the distance instead of the fixed 50.
    stranger->SetFormationNode(node);
    stranger->commandLink.voice = 1;
    stranger->commandLink.sight = 2;
    stranger->commandLink.third = 2;  // 10 from a member
    const std::int32_t member = battery->ResponseDelay(stranger, false, false, false, false);
    EXPECT_GT(member, near);
    EXPECT_LT(member, far);
}

TEST_F(SupportAssetTest, TheSkillGapIsWhatTheSpottersRatingLacksOfTheAssetsDifficulty) {
    // A leader spots for artillery at 6; an empty team by its nation's
    // adjustment alone (0).
    auto* battery = new ArtilleryBattery(4);
    // This is also the ceiling for the spotter's experience: a leader of 5 counts as 3, while
    // leaders of 1 and 2 keep their own values.
    battery->experience = 3;
    // Taken from the battery rather than written as a number, so the expected gaps follow its
    // difficulty. With a difficulty of 8 a leader's gap would be 2, and with 6 or less it is 0,
    // never negative.
    const std::int32_t difficulty = battery->DirectionDifficulty();
    struct Case {
        const char* what;
        // True only means that a spotting team is made. Whether a leader stands in it depends on
        // the next field.
        bool leader;
        // A negative value leaves the team without a man.
        std::int32_t leaderExperience;
        bool asMissionSpotter;
        std::int32_t gap;
        std::int32_t experience;
    };
    const Case cases[] = {
        {"nobody spots: the asset's own experience", false, 0, false, 0, 3},
        {"an empty team lacks all of it", true, -1, false, difficulty, 0},
        {"a veteran leader, held to the asset's experience", true, 5, false, std::max(difficulty - 6, 0), 3},
        {"a green leader", true, 1, false, std::max(difficulty - 6, 0), 1},
        {"the mission's spotter when none is given", true, 2, true, std::max(difficulty - 6, 0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be cleared before each case, because a null spotter falls back to the mission's
        // spotter and the case with nobody spotting would otherwise find one.
        battery->missionSpotter = nullptr;
        Team* spotter = nullptr;
        if (c.leader) {
            // A new team for each case, so no man from an earlier case is counted in a later one.
            spotter = AddSpotter();
            if (c.leaderExperience >= 0) {
                Soldier* man = AddActiveSoldier(1, {10.0f, 10.0f, 0.0f}, spotter);
                man->kind = 2;  // a leader's kind
                man->experience = c.leaderExperience;
            }
        }
        // The mission spotter was cleared above, so the swap moves the team there and leaves the
        // argument null. The call below then has to find the team through the battery.
        if (c.asMissionSpotter) std::swap(battery->missionSpotter, spotter);
        // Both results start at a value no case expects, which shows that the call writes them
        // even when nobody spots.
        std::int32_t experience = -1;
        std::int32_t comms = -1;
        EXPECT_EQ(battery->SpotterSkillGap(spotter, &experience, &comms), c.gap);
        EXPECT_EQ(experience, c.experience);
        // No case gives its man any gear, so the communications level stays 0 throughout.
        EXPECT_EQ(comms, 0);
    }
    // The last case leaves its team here. Clearing it keeps the battery from pointing at a team
    // while the battle is taken down.
    battery->missionSpotter = nullptr;
}

TEST_F(SupportAssetTest, BeforeTheBattleRunsARequestIsAcknowledgedAndACancellationEndsTheMission) {
    // The world mode is left as the fixture set it. This is what separates this test from the next
    // one, which switches to mode 2 and gets real delays.
    environment.SetGameTime(400);
    CueTeam* spotter = AddSpotter();
    struct Case {
        const char* what;
        // A factory rather than an object, so each asset comes into being only when its own case
        // runs.
        std::function<SupportAsset*()> make;
        std::int32_t cue;
    };
    // The acknowledgement depends on the asset: the battery has its own cue, and the two aircraft
    // differ by their loadout, 49 for the jet and 6 for the helicopter.
    const Case cases[] = {
        {"a battery", [] { return new ArtilleryBattery(4); }, 296},
        {"a jet", [] { return new Aircraft(49); }, 346},
        {"a helicopter", [] { return new Aircraft(6); }, 376},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One spotter serves all cases, so the cues of the previous asset must go before the count
        // of exactly one can hold.
        spotter->cues.clear();
        SupportAsset* asset = c.make();
        asset->SubmitRequest(PointRequest(spotter));
        ASSERT_EQ(spotter->cues.size(), 1u);
        EXPECT_EQ(spotter->cues[0].first, c.cue);
        // The delay of the cue varies, so only its range is checked: from 2500 ms up to, but not
        // including, 3000 ms.
        EXPECT_GE(spotter->cues[0].second, 2500);
        EXPECT_LT(spotter->cues[0].second, 3000);
        EXPECT_TRUE(asset->hasPendingRequest);
        EXPECT_EQ(asset->requestTimer.period, 1) << "no delay before the battle runs";
        EXPECT_EQ(asset->Spotter(), spotter);

        // Puts the asset into a running mission by hand. Without it the asset might be idle with
        // no mission spotter anyway, and the checks after the cancellation would prove little.
        asset->phase = SupportAsset::kFireForEffect;
        asset->missionSpotter = spotter;
        // Before the battle runs, the cancellation is carried out within this call: it does not
        // stay pending, and the mission ends at once.
        asset->SubmitRequest(PointRequest(spotter, SupportRequest::kCancel));
        EXPECT_FALSE(asset->hasPendingRequest);
        EXPECT_EQ(asset->phase, SupportAsset::kIdle);
        EXPECT_EQ(asset->missionSpotter, nullptr);
        EXPECT_EQ(spotter->cues.size(), 1u) << "a cancellation is not acknowledged";
    }
}

TEST_F(SupportAssetTest, DuringTheBattleARequestWaitsItsDelayAndOneWithoutSpotterIsDropped) {
    environment.SetGameTime(60000);
    battle->SetWorldMode(2);
    CueTeam* spotter = AddSpotter();
    auto* battery = new ArtilleryBattery(4);
    battery->SubmitRequest(PointRequest(spotter));
    // Unlike before the battle, submitting plays no cue right away.
    EXPECT_TRUE(spotter->cues.empty());
    ASSERT_TRUE(battery->hasPendingRequest);
    // Kept as the measure for the cancellation below, which restarts the same timer with its own
    // period.
    const std::int32_t full = battery->requestTimer.period;
    EXPECT_GT(full, 10000);
    // The game time has not moved since the request, so the wait cannot be over yet.
    EXPECT_FALSE(battery->requestTimer.IsDue());

    // A cancellation waits about a tenth as long (each with its random
    // factor of at most 1.2 either way).
    battery->phase = SupportAsset::kFireForEffect;
    battery->SubmitRequest(PointRequest(spotter, SupportRequest::kCancel));
    EXPECT_TRUE(battery->hasPendingRequest);
    // A fifth leaves room for the random factors. Even with the cancellation stretched by 1.2 and
    // the first request shortened by as much, the ratio is about 0.1 x 1.2 x 1.2 = 0.144, still
    // below 0.2.
    EXPECT_LT(battery->requestTimer.period, full / 5);
    // The two flags start opposite to the expected answers, so both must really be written by the
    // call.
    bool cancel = false;
    bool adjust = true;
    EXPECT_TRUE(battery->HasPendingRequest(&cancel, &adjust));
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(adjust);

    auto* plane = new Aircraft(49);
    plane->SubmitRequest(PointRequest(nullptr));
    EXPECT_FALSE(plane->hasPendingRequest);
    EXPECT_EQ(plane->MissionTarget(), nullptr);
}

// A battery in fire for effect with a pending adjustment and an aircraft
// with an attack target, both under a headquarters and spotted by a team.
struct SupportRecordsTest : SupportAssetTest {
    // These three are what the records refer to by id. ReadAndFixUp replaces them with the new
    // battle's objects, so tests can compare against them after a read.
    CueTeam* spotter = nullptr;
    FormationNode* node = nullptr;
    Vehicle* tank = nullptr;
    // Unlike the three above, the battery and the aircraft pointers are not renewed by
    // ReadAndFixUp. After a read, take the assets from the battle's lists instead.
    ArtilleryBattery* battery = nullptr;
    Aircraft* plane = nullptr;
    Aircraft* late = nullptr;

    // Gives most fields a distinct value other than zero, so a field that is skipped or swapped
    // with another shows up after reading. The damage test computes byte offsets from this setup,
    // so changing the name, the targets or the pending request moves them.
    void Populate() {
        spotter = AddSpotter();
        node = new FormationNode;
        tank = AddBattleVehicle(*battle, 0, Vector3{5.0f, 5.0f, 0.0f});
        battery = new ArtilleryBattery(4);
        battery->identity.side = 1;
        battery->identity.nation = 2;
        battery->identity.serviceBranch = 3;
        battery->experience = 4;
        battery->motivation = 2;
        battery->campaignValue = 77;
        battery->customName = "Steel Rain";
        battery->SetHeadquarters(node);
        battery->missionSpotter = spotter;
        battery->phase = SupportAsset::kFireForEffect;
        battery->missionKind = 3;
        battery->missionTarget.ref = TargetRef::ForCombatant(tank, TargetRef::kVehicle);
        battery->lastTargetPoint = {5.0f, 5.5f, 0.25f};
        battery->missionTimer.Start(4000);
        battery->hasPendingRequest = true;
        battery->pendingRequest = PointRequest(spotter);
        // More than one byte can hold, as the current record must keep it whole. Version 22 stored
        // this length in a single byte.
        battery->pendingRequest.length = 9999;
        battery->pendingRequest.target.shape = SupportTarget::kLine;
        battery->pendingRequest.target.extent = 17;
        battery->requestTimer.Start(12000);
        battery->ammo.Add(88, 40);
        battery->ammo.Add(91, 5);
        battery->spottingRoundsLeft = 1;
        battery->roundsLeft = 30;
        battery->tubesFiring = 2;
        battery->targetClass = 1;
        battery->adjustmentStepsLeft = 2;
        battery->adjustmentX = -0.5f;
        battery->adjustmentY = 0.25f;
        battery->firstVolley = true;
        battery->lastVolleyTime = 58000;
        battery->heat = 0.375f;
        battery->flightTime = 25;
        battery->aimPoint = {6.0f, 7.0f, 0.5f};
        plane = new Aircraft(49, 1);
        plane->identity.side = 1;
        plane->targetObject = tank;
        plane->targetKind = 0;
        plane->weaponSlot = 2;
        plane->valueA = -5;
        plane->valueB = 9;
        plane->valueC = 300;
        plane->flag3 = 1;
        plane->further[1] = 6;
        plane->firstPoint = {1.0f, 2.0f, 3.0f};
        plane->thirdPoint = {-1.0f, 0.0f, 40.0f};
        plane->ammo[0] = 1000;
        late = new Aircraft(7);
        late->identity.reinforcementGroup = 3;
        // The constructor has already put the aircraft in the active list, so it must leave that
        // list before it joins the waiting one, or it would be written twice.
        battle->lists.aircraft.Remove(late);
        battle->lists.waitingAircraft.Append(late);
    }
    // The lists read into a fresh battle that holds the spotter, the node
    // and the tank under their ids, then fixed up.
    bool ReadAndFixUp(const Bytes& bytes) {
        // The ids are noted first because the callback below overwrites the three pointers.
        const std::int32_t spotterId = spotter->Id();
        const std::int32_t nodeId = node->Id();
        const std::int32_t tankId = tank->Id();
        // The callback makes the objects in the same order as Populate, since the order decides
        // the ids they get. The checks below catch any drift, which would leave the records
        // pointing at the wrong objects.
        const bool read = ReadInto(bytes, 52, [&] {
            spotter = AddSpotter();
            node = new FormationNode;
            tank = AddBattleVehicle(*battle, 0, Vector3{5.0f, 5.0f, 0.0f});
        });
        EXPECT_EQ(spotter->Id(), spotterId);
        EXPECT_EQ(node->Id(), nodeId);
        EXPECT_EQ(tank->Id(), tankId);
        // Turns the stored ids into pointers, so it runs only after a complete read and once the
        // lists are filled.
        if (read) FixUpBattleObjectLists(*battle);
        return read;
    }
};

TEST_F(SupportRecordsTest, BatteriesAndAircraftComeBackWithTheirMissionsAndWriteTheSameBytes) {
    Populate();
    const std::int32_t batteryId = battery->Id();
    const std::int32_t lateId = late->Id();
    const Bytes first = Lists();
    ASSERT_TRUE(ReadAndFixUp(first));
    ASSERT_EQ(battle->lists.batteries.Size(), 1u);
    ASSERT_EQ(battle->lists.aircraft.Size(), 2u) << "the waiting aircraft is written after the active one";
    auto* b = static_cast<ArtilleryBattery*>(battle->lists.batteries[0]);
    EXPECT_EQ(b->Id(), batteryId);
    EXPECT_EQ(b->customName, "Steel Rain");
    EXPECT_EQ(b->identity.nation, 2);
    EXPECT_EQ(b->experience, 4);
    EXPECT_EQ(b->missionKind, 3);
    EXPECT_EQ(b->weaponRow, 3);  // the weapon of battery type 4
    EXPECT_EQ(b->tubes, 2);
    EXPECT_EQ(b->missionSpotter, spotter);
    EXPECT_EQ(b->pendingRequest.spotter, spotter);
    EXPECT_EQ(b->pendingRequest.length, 9999);
    EXPECT_EQ(b->pendingRequest.target.extent, 17);
    EXPECT_EQ(b->headquarters, node);
    // The link to the headquarters is restored in both directions. The node is new, so the battery
    // must be its only asset.
    EXPECT_EQ(node->supportAssets, std::vector<SupportAsset*>{b});
    EXPECT_EQ(b->missionTarget.ref.object, tank);
    EXPECT_EQ(b->ammo.RoundsOf(91), 5);
    EXPECT_EQ(b->requestTimer.period, 12000);
    EXPECT_EQ(b->missionTimer.period, 4000);
    auto* a = static_cast<Aircraft*>(battle->lists.aircraft[0]);
    EXPECT_EQ(a->targetObject, tank);
    EXPECT_EQ(a->loadoutRow, 49);
    EXPECT_EQ(a->weaponSlot, 2);
    EXPECT_EQ(a->alternation, 1);
    EXPECT_EQ(a->ammo[0], 1000);
    EXPECT_EQ(battle->lists.aircraft[1]->Id(), lateId);
    // The aircraft now stands in the active list, yet its reinforcement group survives.
    EXPECT_EQ(battle->lists.aircraft[1]->identity.reinforcementGroup, 3);
    // The same bytes come out although the waiting aircraft has changed lists, because it still
    // follows the active one.
    EXPECT_TRUE(SameBytes(Lists(), first));
}

TEST_F(SupportRecordsTest, StateRecordsCarryTheMissionAndAreCheckedBeforeTheyApply) {
    Populate();
    const Bytes batteryState = StateOf(*battery);
    const Bytes planeState = StateOf(*plane);
    auto* other = new ArtilleryBattery(1);
    auto* otherPlane = new Aircraft(1);
    // The other battery's and aircraft's records under the first ones' ids.
    auto retarget = [](Bytes state, const SupportAsset& to) {
        // The id leads the record with its low byte first, so an id of 300 (0x012C) is stored as
        // 0x2C, 0x01. The record is passed by value and the original stays as it was.
        state[0] = static_cast<std::uint8_t>(to.Id());
        state[1] = static_cast<std::uint8_t>(to.Id() >> 8);
        return state;
    };
    const Bytes before = StateOf(*other);
    // The last argument tells whether to apply: false only checks the record, true also takes it
    // over.
    EXPECT_TRUE(ArtilleryBattery::ReadListedState(*ExactCopy(retarget(batteryState, *other)), false));
    EXPECT_EQ(StateOf(*other), before) << "a check changes nothing";
    ASSERT_TRUE(ArtilleryBattery::ReadListedState(*ExactCopy(retarget(batteryState, *other)), true));
    EXPECT_EQ(other->missionSpotter, spotter);
    EXPECT_EQ(other->missionTarget.ref.object, tank) << "ids resolve at once";
    EXPECT_EQ(other->roundsLeft, 30);
    EXPECT_EQ(other->ammo, battery->ammo);
    // Writing the state again gives the whole input back, which covers the fields not checked one
    // by one above.
    EXPECT_EQ(StateOf(*other), retarget(batteryState, *other));
    ASSERT_TRUE(Aircraft::ReadListedState(*ExactCopy(retarget(planeState, *otherPlane)), true));
    EXPECT_EQ(otherPlane->ammo[0], 1000);

    // A list record naming nobody, or an asset of the other class, is refused;
    // an event naming nobody reads nothing more.
    Bytes nobody = batteryState;
    // Together with the next byte this makes the id 0x0170, or 368, which no asset here holds.
    nobody[0] = 0x70;
    nobody[1] = 0x01;
    EXPECT_FALSE(ArtilleryBattery::ReadListedState(*ExactCopy(nobody), true));
    EXPECT_TRUE(ArtilleryBattery::ReadStateMessage(*ExactCopy(nobody)));
    EXPECT_FALSE(ArtilleryBattery::ReadListedState(*ExactCopy(retarget(batteryState, *plane)), true));
    EXPECT_FALSE(Aircraft::ReadListedState(*ExactCopy(retarget(planeState, *battery)), true));
    const Bytes otherBefore = StateOf(*other);
    // Starts after the two id bytes and stops one byte short of the whole record, so each length
    // tried is a truncated one.
    for (std::size_t n = 2; n < batteryState.size(); ++n) {
        EXPECT_FALSE(ArtilleryBattery::ReadListedState(*ExactCopy(Prefix(batteryState, n)), true)) << n;
    }
    EXPECT_EQ(StateOf(*other), otherBefore);
}

TEST_F(SupportRecordsTest, DamagedRecordsAreRefusedWithNothingMadeOrRegistered) {
    Populate();
    const Bytes batteryRecord = WrittenBytes(*battery);
    const Bytes planeRecord = WrittenBytes(*plane);
    // Where the battery's fields sit: identity 3, name (flag, u16 length,
    // 10 bytes), spotter 4, pending 1, the request (6 bytes, spotter 4, a
    // location 7, the line's shape and far end 5), its timer 8, id 4, bit
    // group 2, headquarters 4, campaign 4, mission timer 8, point 12, then
    // the mission target (a vehicle 3, shape 1).
    const std::size_t request = 3 + 1 + 2 + 10 + 4 + 1;
    const std::size_t timer = request + 22;
    const std::size_t id = timer + 8;
    const std::size_t bits = id + 4;
    const std::size_t missionTarget = bits + 2 + 4 + 4 + 8 + 12;
    const std::size_t batteryPart = missionTarget + 4;
    // The aircraft has no name and no pending request (no timer), and
    // targets nothing with its mission.
    const std::size_t planeId = 3 + 1 + 4 + 1 + 12;
    const std::size_t planePart = planeId + 4 + 2 + 4 + 4 + 8 + 12 + 2;
    // Guards the offsets above. If the layout shifts, the test stops here instead of spoiling
    // other fields than the cases name.
    ASSERT_EQ(batteryRecord[missionTarget], TargetRef::kVehicle);
    struct Case {
        const char* what;
        bool plane;
        std::function<void(Bytes&)> spoil;
    };
    // Each case damages one field and leaves its neighbours alone. Where two fields share a byte,
    // the mask keeps the other half: experience 4 with motivation 2 is 0x42 and becomes 0x62. For
    // the timer, 0x80 in the period's top byte sets its sign bit.
    const Case cases[] = {
        {"a request of kind 7", false, [&](Bytes& r) { r[request + 1] = 7; }},
        {"a request of target class 3", false, [&](Bytes& r) { r[request + 4] = 3; }},
        {"a request timer of negative period", false, [&](Bytes& r) { r[timer + 7] = 0x80; }},
        {"experience 6", false, [&](Bytes& r) { r[bits] = static_cast<std::uint8_t>(0x60 | (r[bits] & 0x0F)); }},
        {"phase 11", false, [&](Bytes& r) { r[bits + 1] = static_cast<std::uint8_t>(0xB0 | (r[bits + 1] & 0x0F)); }},
        {"mission kind 9", false, [&](Bytes& r) { r[bits + 1] = static_cast<std::uint8_t>((r[bits + 1] & 0xF0) | 9); }},
        {"a target the support cannot aim at", false, [&](Bytes& r) { r[missionTarget] = TargetRef::kSoldier; }},
        {"a side of 3", false, [](Bytes& r) { r[0] = static_cast<std::uint8_t>(r[0] | 0xC0); }},
        {"a negative flight time", false, [&](Bytes& r) { r[batteryPart + 9] = 0xFF; }},
        {"a heat that is not a number", false,
         [&](Bytes& r) {
             const std::size_t heat = batteryPart + 16;
             // The heat 0.375 is stored as 00 00 C0 3E. With 7F on top it becomes 0x7FC00000, a
             // NaN. Such a value fails every ordered comparison, so a check for too low or too
             // high alone would let it through.
             r[heat + 2] = 0xC0;
             r[heat + 3] = 0x7F;
         }},
        {"weapon slot 5", true, [&](Bytes& r) { r[planePart + 4] = 5; }},
        {"a target flag of 2", true, [&](Bytes& r) { r[planePart + 2 + 4 + 2 + 4 + 36 + 10] = 2; }},
        {"a target of kind 3", true, [&](Bytes& r) { r[planePart + 2 + 4 + 2 + 4 + 36 + 10 + 1] = 3; }},
    };
    // Both counts are taken before the first read. A refused record must leave neither a
    // registered asset nor a list entry behind.
    const std::size_t assets = gSupportAssetRegistry.Size();
    const std::size_t listed = battle->lists.batteries.Size() + battle->lists.aircraft.Size();
    auto read = [](bool isPlane, const Bytes& bytes) -> SupportAsset* {
        std::unique_ptr<MemoryStream> s = ExactCopy(bytes);
        if (isPlane) return Aircraft::ReadSaved(*s, 52);
        return ArtilleryBattery::ReadSaved(*s, 52);
    };
    // The records as they stand name taken ids: free them first.
    const Bytes freeBattery = [&] {
        Bytes r = batteryRecord;
        // Only the id's low byte changes. The aircraft gets a different one, 0x41, because both
        // records are read in the end and must not claim the same id.
        r[id] = 0x40;
        return r;
    }();
    const Bytes freePlane = [&] {
        Bytes r = planeRecord;
        r[planeId] = 0x41;
        return r;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, already under a free id, so that a refusal comes from the
        // damage and not from an id in use.
        Bytes r = c.plane ? freePlane : freeBattery;
        c.spoil(r);
        EXPECT_EQ(read(c.plane, r), nullptr);
    }
    EXPECT_EQ(read(false, batteryRecord), nullptr) << "an id a live asset holds";
    for (const bool isPlane : {false, true}) {
        const Bytes& whole = isPlane ? freePlane : freeBattery;
        for (std::size_t n = 0; n < whole.size(); ++n) {
            EXPECT_EQ(read(isPlane, Prefix(whole, n)), nullptr)
                << (isPlane ? "aircraft cut at " : "battery cut at ") << n;
        }
    }
    EXPECT_EQ(gSupportAssetRegistry.Size(), assets);
    EXPECT_EQ(battle->lists.batteries.Size() + battle->lists.aircraft.Size(), listed);
    // The whole record under a free id is taken.
    EXPECT_NE(read(false, freeBattery), nullptr);
    EXPECT_NE(read(true, freePlane), nullptr);
}

TEST_F(SupportRecordsTest, AnAircraftWhoseSlotCarriesNoWeaponReadsAsSlotZero) {
    Populate();
    // Slots 0 to 2 carry weapons, so 4 is empty but still a slot the record may hold. It is read
    // as 0, whereas slot 5 makes the whole record refused.
    plane->weaponSlot = 4;  // loadout 49 has three weapons
    Bytes record = WrittenBytes(*plane);
    const std::size_t id = 3 + 1 + 4 + 1 + 12;  // no name, no pending request
    // Together with the next byte this gives the id 0x42. The aircraft written above is still
    // alive and holds its own id.
    record[id] = 0x42;
    record[id + 1] = 0;
    std::unique_ptr<MemoryStream> s = ExactCopy(record);
    Aircraft* read = Aircraft::ReadSaved(*s, 52);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->weaponSlot, 0);
    EXPECT_EQ(s->Remaining(), 0u);
}

TEST_F(SupportRecordsTest, AnAircraftOfAnOlderFileGetsARandomAlternationAndNoLaterFields) {
    // A version 22 record: the request's length a byte, target shapes as
    // i16 codes one lower, none as target kind 7; no further bytes, no
    // alternation, no third flag and no value B.
    MemoryStream s;
    UnitIdentity{1, 2, 0, 0, -1}.Write(s);
    s.WriteU8(0);   // no name
    s.WriteI32(0);  // no mission spotter
    s.WriteU8(0);   // no pending request
    // Five bytes where the current record has six, because the length takes only one here.
    for (int i = 0; i < 5; ++i) s.WriteU8(0);  // tubes, kind, length, class, delay
    s.WriteI32(0);
    s.WriteU8(7);    // no target
    s.WriteI16(63);  // a point
    s.WriteI32(0x43);
    s.WriteU8(0x00);  // experience, motivation
    // The phase is in the upper half of the byte and the mission kind in the lower.
    s.WriteU8(0x02);  // idle, kind 2
    s.WriteI32(0);
    s.WriteI32(0);
    s.WriteI32(0);  // mission timer
    s.WriteI32(1);
    for (int i = 0; i < 3; ++i) s.WriteFloat(0.0f);
    s.WriteU8(7);
    // Code 64 reads as an area and is followed by its radius. The point, 63, has no such value
    // after it.
    s.WriteI16(64);  // an area, with its radius
    s.WriteI32(120);
    // The file stores a number of its own for the loadout, not the row: 18 must come back as row
    // 49.
    s.WriteI16(18);  // loadout 49
    s.WriteU8(0);
    s.WriteU8(1);
    s.WriteU8(1);  // weapon slot 1
    s.WriteU8(0);
    s.WriteI16(0);
    s.WriteI32(0);
    for (int i = 0; i < 9; ++i) s.WriteFloat(1.0f);
    // Each ammunition count equals its index, so a shifted read would show in the check of the
    // last one.
    for (int i = 0; i < 5; ++i) s.WriteI16(static_cast<std::int16_t>(i));
    // With this flag at 0 no target follows, and the old record ends here.
    s.WriteU8(0);  // no target object
    const Bytes record = Content(s);
    std::unique_ptr<MemoryStream> in = ExactCopy(record);
    Aircraft* read = Aircraft::ReadSaved(*in, 22);
    ASSERT_NE(read, nullptr);
    // Nothing is left over and nothing was missing, so the reader took exactly the fields of
    // version 22.
    EXPECT_EQ(in->Remaining(), 0u);
    EXPECT_EQ(read->loadoutRow, 49);
    EXPECT_EQ(read->weaponSlot, 1);
    EXPECT_EQ(read->pendingRequest.target.ref.kind, TargetRef::kNone);
    EXPECT_EQ(read->missionTarget.shape, SupportTarget::kArea);
    EXPECT_EQ(read->missionTarget.extent, 120);
    EXPECT_EQ(read->ammo[4], 4);
    // Fields the old record lacks must come out as zero, here and in the two checks below.
    EXPECT_EQ(read->flag3, 0);
    EXPECT_EQ(read->valueB, 0);
    EXPECT_EQ(read->further[0] + read->further[1] + read->further[2], 0);
    // The alternation is drawn at random, so only its upper limit can be checked.
    EXPECT_LE(read->alternation, 1);
}

}  // namespace
