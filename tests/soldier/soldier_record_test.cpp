// The soldier's saved record and state snapshot: written, read into a fresh
// battle and fixed up, they write the same bytes again; the bit block, codes
// and tail sit where files have them; every hostile record is refused with
// nothing made, registered or listed; snapshots follow the play mode and the
// stream's version, and one naming nobody is read through and dropped.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "platform/MemoryStream.h"
#include "soldier/BodyKits.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Weapon.h"

namespace {

using Bytes = RecordBytes;

Bytes SnapshotOf(const Soldier& soldier) {
    MemoryStream s;
    soldier.WriteSnapshot(s);
    return ContentOf(s);
}

Bytes ListsOf(Battle& battle) {
    MemoryStream s;
    WriteBattleObjectLists(battle, s);
    return ContentOf(s);
}

// Where the bit block of the soldier's record begins: after the identity,
// figure motion, order, combatant and job parts, the id, the world state
// and the vehicle id.
std::size_t BitBlockOffset(const Soldier& soldier) {
    MemoryStream s;
    soldier.Identity().Write(s);
    soldier.WriteMotion(s);
    soldier.OrderTaker::Write(s);
    soldier.Combatant::Write(s);
    soldier.ScheduledJob::Write(s);
    s.WriteU32(0);
    soldier.WriteState(s);
    s.WriteU32(0);
    return s.Size();
}
// The order part's state (i16) after the identity, the figure motion and
// the order part's bit group.
std::size_t StateOffset(const Soldier& soldier) {
    MemoryStream s;
    soldier.Identity().Write(s);
    soldier.WriteMotion(s);
    return s.Size() + 1;
}
std::size_t IdOffset(const Soldier& soldier) {
    MemoryStream s;
    soldier.Identity().Write(s);
    soldier.WriteMotion(s);
    soldier.OrderTaker::Write(s);
    soldier.Combatant::Write(s);
    soldier.ScheduledJob::Write(s);
    return s.Size();
}

// The 48 bits of the block, first bit most significant.
std::uint64_t BlockBits(const Bytes& record, std::size_t at) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 6; ++i) bits = bits << 8 | record[at + i];
    return bits;
}
void SetBlockField(Bytes& record, std::size_t at, int firstBit, int width, std::uint64_t value) {
    std::uint64_t bits = BlockBits(record, at);
    const int shift = 48 - firstBit - width;
    const std::uint64_t mask = ((1ull << width) - 1) << shift;
    bits = (bits & ~mask) | (value << shift & mask);
    for (std::size_t i = 0; i < 6; ++i) record[at + 5 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

struct SoldierRecordTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        UseOnlyProgramRecords<&BattleRecords::soldiers>();
    }
    void TearDown() override {
        UseProgramRecords();
        BattleTest::TearDown();
    }

    // A fresh battle in place of the one the records were written from.
    void FreshBattle() {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    }

    // A soldier with every part of his record away from its default.
    Soldier* Veteran(Team* team, Soldier* comrade) {
        Soldier* s = AddActiveSoldier(0, Vector3(12.0f, 34.0f, 1.5f), team);
        s->firstTeam = team;
        s->nation = 3;
        s->serviceBranch = 2;
        s->aiGroup = 4;
        s->kind = 89;
        s->bodyKit = 12;
        s->name = "Sgt. Reyes";
        s->experience = 5;
        s->motivation = 4;
        s->fitness = 2;
        s->leadership = -2;
        s->appearance = 31000;
        s->stress = 77;
        s->exertion = 1234;
        s->crewPosition = 0;
        s->followedSoldier = comrade;
        s->chosenCasualty = comrade;
        s->lastTargetSoldier = comrade;
        s->casualtyTime = 61000;
        s->casualty = true;
        s->woundLevel = 2;
        s->routed = true;
        s->reAimFlag = true;
        s->fireFlag = true;
        s->readyFlag = false;
        s->seatIndex = -1;
        s->weaponChoice = 2;
        s->posture = 2;
        s->previousPosture = 1;
        s->followUp = 7;
        s->actionAfterPostureChange = 39;
        s->SetActionQuietly(41);
        s->planningListA = {4, 5, 6};
        s->planningListB = {-1};
        s->pathPoints = {MapPoint{{13.0f, 35.0f, 1.0f}}, MapPoint{{14.0f, 36.0f, 1.0f}}};
        s->facePoint = Vector3(1.0f, 2.0f, 3.0f);
        s->spotCheckLocation = 70007;  // past the field's 16 bits
        s->spotCheckTime = 4400;
        s->fireTarget.target = TargetRef::ForCombatant(comrade, TargetRef::kSoldier);
        s->fireTarget.ammoType = 9;
        s->fireTarget.score = 0.75f;
        s->launchVector = Vector3(0.5f, 0.25f, 0.125f);
        s->rangeFactor = 1.1f;
        s->leadFactor = 0.9f;
        s->dispersionRotation = Quaternion(0.5f, 0.5f, 0.5f, 0.5f);
        s->deviationAngle = 0.01f;
        s->roundsAtBurstStart = 30;
        s->burstQueue = {3, 5, 200};
        s->aimMemory = {ShotMemory{{1, 2, 3}, {4, 5, 6}, 0.5f}};
        s->actionTimer.Start(2500);
        s->lastShotTime = 59000;
        s->burstStartTime = 58000;
        s->lastJumpTime = 100;
        s->lastPlanningTime = 200;
        s->ammoStock = std::make_shared<AmmoStock>();
        s->ammoStock->Add(9, 150);
        s->ammoStock->Add(19, 40);
        s->gearFlags.flags = {false, true, false, true};
        s->gear.value = 5;
        s->gear.flags = {true, false, true, false, true};
        s->gear.genericGrenades = 4;
        s->motionCommand.type = 1;
        s->motionCommand.first = 3;
        s->motionCommand.posture = 2;
        s->fireOnTheMove = true;
        s->motionCommandRebuild = true;
        return s;
    }
};

TEST_F(SoldierRecordTest, ListsRoundTripThroughAFreshBattleToTheSameBytes) {
    Team* team = AddActiveTeam(0);
    Soldier* comrade = AddActiveSoldier(0, Vector3(20.0f, 20.0f, 0.0f));
    comrade->name = "Pvt. Lee";
    // Out of play before the veteran names him (leaving play later would
    // take him out of the veteran's fire target).
    comrade->SetActive(false);
    ASSERT_TRUE(battle->lists.removedSoldiers.Contains(comrade));
    Soldier* veteran = Veteran(team, comrade);
    // His figure plays his motion command, as a read soldier's does.
    veteran->RefreshAnimationSet();
    veteran->ExecuteMotionCommand(true, false, false);
    veteran->motionCommandRebuild = true;
    const std::int32_t veteranId = veteran->Id(), comradeId = comrade->Id();
    const Bytes written = ListsOf(*battle);

    FreshBattle();
    Team* readTeam = AddActiveTeam(0);
    auto in = ExactStream(written);
    ASSERT_TRUE(ReadBattleObjectLists(*battle, *in, Soldier::kRecordVersion));
    EXPECT_EQ(in->Remaining(), 0u);
    FixUpBattleObjectLists(*battle);

    ASSERT_EQ(battle->lists.soldiers.Size(), 1u);
    ASSERT_EQ(battle->lists.removedSoldiers.Size(), 1u);
    Soldier* v = FindSoldierById(veteranId);
    Soldier* c = FindSoldierById(comradeId);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(battle->lists.soldiers.Contains(v));
    EXPECT_TRUE(battle->lists.removedSoldiers.Contains(c));
    EXPECT_TRUE(battle->lists.activeOrderTakers.Contains(v));
    EXPECT_TRUE(battle->lists.removedOrderTakers.Contains(c));
    EXPECT_EQ(v->team, readTeam);
    EXPECT_EQ(v->firstTeam, readTeam);
    EXPECT_EQ(v->followedSoldier, c);
    EXPECT_EQ(v->chosenCasualty, c);
    EXPECT_EQ(v->lastTargetSoldier, c);
    EXPECT_EQ(v->fireTarget.target.object, c);
    EXPECT_EQ(v->seatIndex, -1);
    EXPECT_EQ(v->leadership, -2);
    EXPECT_EQ(v->kind, 89);
    EXPECT_EQ(v->bodyKit, 12);
    EXPECT_EQ(v->state, 41);
    EXPECT_EQ(v->name, "Sgt. Reyes");
    EXPECT_EQ(v->burstQueue, (std::vector<std::int32_t>{3, 5, 200}));
    EXPECT_EQ(v->ammoStock->RoundsOf(19), 40);
    EXPECT_TRUE(v->casualty);
    EXPECT_TRUE(v->modelReady);  // his first draw is at full detail
    // The load chose his animation set from his weapons, which consumed
    // the refresh flag he was written with.
    EXPECT_FALSE(v->motionCommandRebuild);
    EXPECT_NE(v->animationSet, nullptr);
    v->motionCommandRebuild = true;
    EXPECT_EQ(ListsOf(*battle), written);
}

TEST_F(SoldierRecordTest, TheBitBlockCodesAndTailSitWhereFilesHaveThem) {
    Soldier* s = AddActiveSoldier(0, Vector3(5.0f, 5.0f, 0.0f));
    s->kind = 89;
    s->bodyKit = 28;
    s->fitness = 1;
    s->experience = 3;
    s->motivation = 2;
    s->posture = 2;
    s->leadership = -2;
    s->seatIndex = -1;
    const Bytes record = WrittenBytes(*s);
    const std::size_t at = BitBlockOffset(*s);
    // ready (bit 5), fitness 1, experience 3, motivation 2, posture 2, seat
    // -1 as 0, leadership -2 as 2; zero-padded to 6 bytes.
    EXPECT_EQ(Bytes(record.begin() + at, record.begin() + at + 8),
              (Bytes{0x04, 0x4C, 0x80, 0x80, 0x01, 0x00, 99, 1}));
    EXPECT_EQ(record[at + 8] | record[at + 9] << 8, 318);   // the kind's code
    EXPECT_EQ(record[at + 10] | record[at + 11] << 8, 26);  // the body kit's
    // The reserved tail: a byte 1 and the think timer (remaining, period:
    // the default timer is due with period 1), a byte 1 and the whole
    // spot-check location (0), then zeros.
    ASSERT_GE(record.size(), 91u);
    Bytes tail(91, 0);
    tail[0] = 1;
    tail[5] = 1;
    tail[9] = 1;
    EXPECT_EQ(Bytes(record.end() - 91, record.end()), tail);

    // A casualty time and a patient add their u32 each.
    s->casualtyTime = 5;
    s->chosenCasualty = s;
    EXPECT_EQ(WrittenBytes(*s).size(), record.size() + 8);
}

TEST_F(SoldierRecordTest, UnknownKindAndBodyKitCodesReadAsRowOne) {
    Soldier* s = AddActiveSoldier(0, Vector3(5.0f, 5.0f, 0.0f));
    s->kind = 158;
    s->bodyKit = 3;
    Bytes record = WrittenBytes(*s);
    const std::size_t at = BitBlockOffset(*s);
    s->Unregister();  // his id is free for the record
    record[at + 8] = record[at + 9] = 0xFF;
    record[at + 10] = 0x39;
    record[at + 11] = 0x30;
    auto in = ExactStream(record);
    Soldier* read = Soldier::ReadFromStream(*in, Soldier::kRecordVersion);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->kind, 1);
    EXPECT_EQ(read->bodyKit, 1);
}

TEST_F(SoldierRecordTest, ReadSoldierHasHisKindsBodyAndStartedTimers) {
    Soldier* s = AddActiveSoldier(0, Vector3(5.0f, 5.0f, 0.0f));
    s->kind = 89;  // model row 3
    s->actionTimer.Start(777);
    Bytes record = WrittenBytes(*s);
    s->Unregister();
    auto in = ExactStream(record);
    Soldier* read = Soldier::ReadFromStream(*in, Soldier::kRecordVersion);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->modelName, "us-marine");
    EXPECT_TRUE(read->modelReady);
    EXPECT_EQ(read->postureCheckTimer.period, 2500);
    EXPECT_EQ(read->weaponCheckTimer.period, 5000);
    EXPECT_EQ(read->actionTimer.period, 777) << "the saved timer is his record's";
    EXPECT_EQ(read->motionIndex, -1);
}

// His think timer comes back as saved (due after what remained); a record
// of zeros in the tail (older files) keeps none and he starts afresh.
TEST_F(SoldierRecordTest, TheThinkTimerIsKeptInTheReservedTail) {
    Soldier* s = AddActiveSoldier(0, Vector3(5.0f, 5.0f, 0.0f));
    s->thinkTimer.Start(1234);
    const std::uint32_t now = GameTimeNow();
    Bytes record = WrittenBytes(*s);
    s->Unregister();
    auto in = ExactStream(record);
    Soldier* read = Soldier::ReadFromStream(*in, Soldier::kRecordVersion);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->thinkTimer.period, 1234);
    EXPECT_EQ(static_cast<std::uint32_t>(read->thinkTimer.due), now + 1234u);

    read->Unregister();
    std::fill(record.end() - 91, record.end(), 0);
    auto old = ExactStream(record);
    Soldier* fresh = Soldier::ReadFromStream(*old, Soldier::kRecordVersion);
    ASSERT_NE(fresh, nullptr);
    EXPECT_LE(fresh->thinkTimer.period, 2750) << "a random part of his think period";
}

// The storey location of his last firing-spot choice comes back whole, past
// the 16 bits of its field; a tail of zeros (older files) leaves the
// field's 16 bits, read unsigned.
TEST_F(SoldierRecordTest, TheSpotCheckLocationIsKeptWholeInTheReservedTail) {
    Soldier* s = AddActiveSoldier(0, Vector3(5.0f, 5.0f, 0.0f));
    s->spotCheckLocation = 140000;
    s->spotCheckTime = 123456;
    Bytes record = WrittenBytes(*s);
    s->Unregister();
    auto in = ExactStream(record);
    Soldier* read = Soldier::ReadFromStream(*in, Soldier::kRecordVersion);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->spotCheckLocation, 140000);
    EXPECT_EQ(read->spotCheckTime, 123456u);

    read->Unregister();
    std::fill(record.end() - 91, record.end(), 0);
    auto old = ExactStream(record);
    Soldier* older = Soldier::ReadFromStream(*old, Soldier::kRecordVersion);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->spotCheckLocation, 140000 & 0xFFFF);
}

TEST_F(SoldierRecordTest, HostileRecordsAreRefusedWithNothingMadeOrListed) {
    Soldier* s = AddActiveSoldier(0, Vector3(5.0f, 5.0f, 0.0f));
    const Bytes good = WrittenBytes(*s);
    const std::size_t block = BitBlockOffset(*s);
    const std::size_t idAt = IdOffset(*s);
    const std::size_t stateAt = StateOffset(*s);
    // With no casualty time, patient or name: the face point follows the
    // name, the eight ids and the action timer.
    const std::size_t faceAt = block + 6 + 2 + 2 * 2 + 3 * 2 + 7 * 4 + 3 * 4 + 2 + 8 * 4 + 8;
    const std::size_t onTheMoveAt = good.size() - 91 - 4 - 4 - 1;
    s->Unregister();  // his id is free for the record
    const std::size_t listed = battle->lists.soldiers.Size();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const struct {
        const char* name;
        void (*spoil)(Bytes&, std::size_t block, std::size_t idAt, std::size_t stateAt, std::size_t faceAt,
                      std::size_t onTheMoveAt, float nan);
    } cases[] = {
        {"id 0", [](Bytes& r, std::size_t, std::size_t id, std::size_t, std::size_t, std::size_t, float) {
             std::memset(&r[id], 0, 4);
         }},
        {"id past the soldiers' range", [](Bytes& r, std::size_t, std::size_t id, std::size_t, std::size_t, std::size_t, float) {
             r[id] = 0x00, r[id + 1] = 0x80, r[id + 2] = 0x00, r[id + 3] = 0x00;
         }},
        {"action outside the table", [](Bytes& r, std::size_t, std::size_t, std::size_t st, std::size_t, std::size_t, float) {
             r[st] = 200, r[st + 1] = 0;
         }},
        {"experience 6", [](Bytes& r, std::size_t b, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             SetBlockField(r, b, 10, 4, 6);
         }},
        {"fitness 3", [](Bytes& r, std::size_t b, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             SetBlockField(r, b, 7, 3, 3);
         }},
        {"wound level 4", [](Bytes& r, std::size_t b, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             SetBlockField(r, b, 18, 3, 4);
         }},
        {"posture 3", [](Bytes& r, std::size_t b, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             SetBlockField(r, b, 24, 2, 3);
         }},
        {"follow-up 8", [](Bytes& r, std::size_t b, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             SetBlockField(r, b, 28, 5, 8);
         }},
        {"leadership +3", [](Bytes& r, std::size_t b, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             SetBlockField(r, b, 38, 3, 7);
         }},
        {"action after the posture change outside the table",
         [](Bytes& r, std::size_t b, std::size_t, std::size_t, std::size_t, std::size_t, float) { r[b + 7] = 100; }},
        {"face point that is no number",
         [](Bytes& r, std::size_t, std::size_t, std::size_t, std::size_t face, std::size_t, float n) {
             std::memcpy(&r[face], &n, 4);
         }},
        {"fire-on-the-move byte 2",
         [](Bytes& r, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t at, float) { r[at] = 2; }},
        {"reserved tail cut", [](Bytes& r, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             r.pop_back();
         }},
        {"spot-check location kept under a mark other than 1",
         [](Bytes& r, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, float) { r[r.size() - 82] = 2; }},
        {"whole spot-check location negative",
         [](Bytes& r, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             const std::int32_t whole = -65536;  // low 16 bits 0, as the field's
             std::memcpy(&r[r.size() - 81], &whole, 4);
         }},
        {"whole spot-check location not the field's",
         [](Bytes& r, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, float) {
             const std::int32_t whole = 5;
             std::memcpy(&r[r.size() - 81], &whole, 4);
         }},
    };
    for (const auto& c : cases) {
        Bytes record = good;
        c.spoil(record, block, idAt, stateAt, faceAt, onTheMoveAt, nan);
        auto in = ExactStream(record);
        EXPECT_EQ(Soldier::ReadFromStream(*in, Soldier::kRecordVersion), nullptr) << c.name;
        EXPECT_TRUE(gSoldierRegistry.Empty()) << c.name;
        EXPECT_EQ(battle->lists.soldiers.Size(), listed) << c.name;
        EXPECT_TRUE(battle->lists.removedSoldiers.Empty()) << c.name;
    }
    for (std::size_t n = 0; n < good.size(); ++n) {
        auto in = ExactStream(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
        ASSERT_EQ(Soldier::ReadFromStream(*in, Soldier::kRecordVersion), nullptr) << "cut at " << n;
        ASSERT_TRUE(gSoldierRegistry.Empty()) << "cut at " << n;
    }
    // A taken id.
    Soldier* holder = AddActiveSoldier(1, Vector3(1.0f, 1.0f, 0.0f));
    holder->Unregister();
    ASSERT_TRUE(holder->RegisterStored(holder, 1));
    auto in = ExactStream(good);
    EXPECT_EQ(Soldier::ReadFromStream(*in, Soldier::kRecordVersion), nullptr);
    EXPECT_EQ(battle->lists.soldiers.Size(), listed + 1);
    // The untouched record reads once the id is free.
    holder->Unregister();
    in = ExactStream(good);
    EXPECT_NE(Soldier::ReadFromStream(*in, Soldier::kRecordVersion), nullptr);
}

TEST_F(SoldierRecordTest, FixUpFindsItemsAndDropsIdsNobodyHas) {
    Team* team = AddActiveTeam(0);
    Soldier* s = AddActiveSoldier(0, Vector3(5.0f, 5.0f, 0.0f), team);
    auto* rifle = new Weapon();
    auto* grenade = new ExplosiveItem(17);
    auto* smoke = new ExplosiveItem(6);
    s->weapons[0] = rifle;
    s->lastFiredWeapon = rifle;
    s->heldItem = grenade;
    s->grenades = {grenade};
    s->specialGrenades = {smoke};
    const std::int32_t rifleId = rifle->Id(), grenadeId = grenade->Id();
    const Bytes record = WrittenBytes(*s);
    const std::int32_t id = s->Id();

    // In a battle that has the rifle and the frag grenade under their ids,
    // but neither the smoke grenade nor the team.
    FreshBattle();
    auto* readRifle = new Weapon();
    auto* readGrenade = new ExplosiveItem(17);
    ASSERT_EQ(readRifle->Id(), rifleId);
    ASSERT_EQ(readGrenade->Id(), grenadeId);
    auto in = ExactStream(record);
    Soldier* read = Soldier::ReadFromStream(*in, Soldier::kRecordVersion);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Id(), id);
    EXPECT_EQ(read->weapons[0], nullptr);  // ids until the fix-up
    read->ResolveIds();
    EXPECT_EQ(read->weapons[0], readRifle);
    EXPECT_EQ(read->lastFiredWeapon, readRifle);
    EXPECT_EQ(read->weapons[1], nullptr);
    EXPECT_EQ(read->heldItem, readGrenade);
    EXPECT_EQ(read->grenades, std::vector<ExplosiveItem*>{readGrenade});
    EXPECT_TRUE(read->specialGrenades.empty());
    EXPECT_EQ(read->team, nullptr);
    EXPECT_EQ(read->firstTeam, nullptr);
}

// ---- snapshots ----

struct SnapshotCase {
    const char* name;
    std::int32_t playMode;
    std::int32_t version;
    bool setsFatigue, setsVehicleAndCasualty, setsWeapons;
};

TEST_F(SoldierRecordTest, SnapshotsFollowThePlayModeAndTheStreamsVersion) {
    const SnapshotCase cases[] = {
        {"network play", PhasePlayMode::kNetwork, Soldier::kRecordVersion, true, true, true},
        {"turns, current", PhasePlayMode::kTurns, Soldier::kRecordVersion, true, true, true},
        {"turns, version 30: no fatigue", PhasePlayMode::kTurns, 30, false, true, true},
        {"turns, version 28: no weapons, ammunition or fatigue", PhasePlayMode::kTurns, 28, false, true, false},
        {"turns, version 4: no vehicle or casualty time either", PhasePlayMode::kTurns, 4, false, false, false},
    };
    for (const SnapshotCase& c : cases) {
        host.playMode = c.playMode;
        Team* team = AddActiveTeam(0);
        Soldier* source = AddActiveSoldier(0, Vector3(40.0f, 50.0f, 2.0f), team);
        auto* rifle = new Weapon();
        source->weapons[0] = rifle;
        source->exertion = 900;
        source->casualtyTime = 3000;
        source->posture = 1;
        source->woundLevel = 1;
        source->actionAfterPostureChange = 39;
        source->orientation = Quaternion(std::cos(0.5f), 0.0f, 0.0f, -std::sin(0.5f));
        source->ammoStock = std::make_shared<AmmoStock>();
        source->ammoStock->Add(9, 60);

        // The stream the version held: the fields it lacks cut out.
        MemoryStream s;
        source->WriteSnapshot(s);
        Bytes bytes = ContentOf(s);
        if (c.playMode != PhasePlayMode::kNetwork) {
            if (c.version < 31) bytes.resize(bytes.size() - 4);
            if (c.version < 29) bytes.resize(bytes.size() - 12 - (2 + 4));
            if (c.version < 5) {
                const std::size_t after = 2 + 1 + 1 + 1 + 2 + 4 + 12;
                bytes.erase(bytes.begin() + after, bytes.begin() + after + 6);
            }
        }
        Soldier* target = AddActiveSoldier(0, Vector3(1.0f, 1.0f, 0.0f));
        auto in = ExactStream(Bytes(bytes.begin() + 2, bytes.end()));
        ASSERT_TRUE(target->ReadSnapshot(*in, c.version)) << c.name;
        EXPECT_EQ(in->Remaining(), 0u) << c.name;
        EXPECT_EQ(target->position, source->position) << c.name;
        EXPECT_NEAR(target->Heading(true), 1.0f, 1e-5f) << c.name;
        EXPECT_EQ(target->team, team) << c.name;
        EXPECT_EQ(target->posture, 1) << c.name;
        EXPECT_EQ(target->woundLevel, 1) << c.name;
        EXPECT_EQ(target->exertion, c.setsFatigue ? 900 : 0) << c.name;
        EXPECT_EQ(target->casualtyTime, c.setsVehicleAndCasualty ? 3000u : 0u) << c.name;
        EXPECT_EQ(target->weapons[0], c.setsWeapons ? rifle : nullptr) << c.name;
        EXPECT_EQ(target->ammoStock != nullptr && target->ammoStock->RoundsOf(9) == 60, c.setsWeapons) << c.name;
        EXPECT_EQ(target->actionAfterPostureChange, c.playMode == PhasePlayMode::kNetwork ? 39 : 1) << c.name;
    }
}

TEST_F(SoldierRecordTest, ASnapshotNamingNobodyIsReadThroughAndDropped) {
    Soldier* s = AddActiveSoldier(0, Vector3(40.0f, 50.0f, 2.0f));
    s->posture = 2;
    Bytes stray = SnapshotOf(*s);
    stray[0] = 0x99;  // an id nobody has
    stray[1] = 0x01;
    Soldier* other = AddActiveSoldier(1, Vector3(1.0f, 2.0f, 0.0f));
    const Bytes before = SnapshotOf(*other);
    Bytes both = stray;
    const Bytes known = SnapshotOf(*s);
    both.insert(both.end(), known.begin(), known.end());
    s->posture = 0;

    auto in = ExactStream(both);
    ASSERT_TRUE(Soldier::ReadSnapshotMessage(*in, Soldier::kRecordVersion));
    EXPECT_EQ(in->Position(), stray.size());
    EXPECT_EQ(s->posture, 0);
    EXPECT_EQ(SnapshotOf(*other), before);
    ASSERT_TRUE(Soldier::ReadSnapshotMessage(*in, Soldier::kRecordVersion));
    EXPECT_EQ(s->posture, 2);
    EXPECT_EQ(in->Remaining(), 0u);

    // The side state's hooks name existing soldiers only.
    auto strayIn = ExactStream(stray);
    EXPECT_EQ(ProgramBattleRecords().soldiers.recordSide(*strayIn), -1);
    EXPECT_FALSE(ProgramBattleRecords().soldiers.readState(*strayIn, true));
    auto knownIn = ExactStream(known);
    EXPECT_EQ(ProgramBattleRecords().soldiers.recordSide(*knownIn), 0);
    EXPECT_TRUE(ProgramBattleRecords().soldiers.readState(*knownIn, false));
}

TEST_F(SoldierRecordTest, HostileSnapshotsChangeNothing) {
    for (const std::int32_t mode : {PhasePlayMode::kTurns, PhasePlayMode::kNetwork}) {
        host.playMode = mode;
        Soldier* s = AddActiveSoldier(0, Vector3(40.0f, 50.0f, 2.0f));
        s->exertion = 5;
        const Bytes good = SnapshotOf(*s);
        Soldier* target = AddActiveSoldier(0, Vector3(3.0f, 4.0f, 0.0f));
        const Bytes untouched = SnapshotOf(*target);
        for (std::size_t n = 2; n < good.size(); ++n) {
            auto in = ExactStream(Bytes(good.begin() + 2, good.begin() + static_cast<std::ptrdiff_t>(n)));
            ASSERT_FALSE(target->ReadSnapshot(*in, Soldier::kRecordVersion)) << mode << " cut at " << n;
            ASSERT_EQ(SnapshotOf(*target), untouched) << mode << " cut at " << n;
        }
        // After the id and the order part's state.
        MemoryStream netState;
        s->WriteNetState(netState);
        const std::size_t head = netState.Size();
        const struct {
            const char* name;
            std::size_t at;
            Bytes bytes;
        } spoils[] = {
            {"posture 3", head, {3}},
            {"wound level -1", head + 1, {0xFF}},
            {"a heading that is no number", head + 4, {0x00, 0x00, 0xC0, 0x7F}},
        };
        for (const auto& spoil : spoils) {
            Bytes bad(good.begin() + 2, good.end());
            std::memcpy(&bad[spoil.at], spoil.bytes.data(), spoil.bytes.size());
            auto in = ExactStream(bad);
            EXPECT_FALSE(target->ReadSnapshot(*in, Soldier::kRecordVersion)) << spoil.name;
            EXPECT_EQ(SnapshotOf(*target), untouched) << spoil.name;
        }
    }
}

}  // namespace
