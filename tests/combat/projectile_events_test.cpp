// The events of projectiles and charges: their records (the 24-bit id, the
// packed flight with its height above the ground and its companded
// velocity, the older layouts it still reads, refusals), what the live
// rounds and charges log while the battle records, and what applying the
// events does to the replay copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/LaunchRecord.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Projectile.h"
#include "combat/ProjectileEvents.h"
#include "map/BattleMap.h"
#include "model/ModelNode.h"
#include "platform/MemoryStream.h"
#include "soldier/EventEncodings.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/EventRecords.h"
#include "support/PhaseRows.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/ReplayCopies.h"
#include "vehicle/Vehicle.h"

namespace {

using event_records::Bytes;
using event_records::RecordOf;

// A list of one record (cut to n bytes) read at the version; the event read,
// or null when the list was refused.
GameEvent* ReadOne(const Bytes& record, std::size_t n, std::int32_t version = 52) {
    // The log is emptied first so that the size check counts only what this call reads, not an
    // event left by an earlier one.
    ClearEventLog();
    const Bytes cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n));
    // Null covers both a refused list and one that was accepted but left anything other than
    // exactly one event in the log.
    if (!event_records::ReadAsEventList({cut}, version) || gEventLog.Size() != 1) return nullptr;
    // The pointer leads to the entry in the global log, which the next ReadOne clears, so callers
    // finish with one event before they read another.
    return gEventLog[0];
}
GameEvent* ReadOne(const Bytes& record) { return ReadOne(record, record.size()); }

// The flight a 52 record reads back as.
ProjectileFlightEvent* FlightOf(const Bytes& record, std::int32_t version = 52) {
    // A dynamic_cast of null gives null, so a refused record and an event of another kind both
    // come back as null.
    return dynamic_cast<ProjectileFlightEvent*>(ReadOne(record, record.size(), version));
}

// Sets up what reading and logging events need: the registered event kinds, the event pools and a
// game time of 70000, the same time most of the records here carry. A test that needs ground
// points gBattleMap at a map of its own.
struct ProjectileEventsTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ClearEventLog();
        RegisterProjectileEventKinds();
        InitEventPools();
        environment.SetGameTime(70000);
    }
    void TearDown() override {
        // The maps are locals of the test bodies and are already destroyed when TearDown runs, so
        // the global pointer is dropped before the rest of the teardown can follow it.
        gBattleMap = nullptr;
        // The log is emptied while the event pools still stand; they are reset only further down.
        ClearEventLog();
        BattleTest::TearDown();
        ResetEventPools();
        ForgetEventReaders();
    }
};

TEST_F(ProjectileEventsTest, TheObjectIdTakesThreeBytesAndFourInVersionEightStreams) {
    MemoryStream s;
    WriteObjectId24(s, 0x123456);
    WriteObjectId24(s, -1);
    // The top byte goes first, then the low 16 bits with their low byte first: 0x123456 becomes
    // 12, 56 34. The id -1 is stored as three zero bytes, so it reads back as 0 and not as -1.
    EXPECT_EQ(Bytes(s.Data(), s.Data() + s.StoredBytes()), (Bytes{0x12, 0x56, 0x34, 0, 0, 0}));
    s.CutAndRewind();
    EventSource current{s, 52};
    EXPECT_EQ(ReadObjectId24(current), 0x123456);
    EXPECT_EQ(ReadObjectId24(current), 0);
    EXPECT_TRUE(current.ok);
    MemoryStream old;
    old.WriteI32(0x01020304);
    old.CutAndRewind();
    EventSource eight{old, 8};
    EXPECT_EQ(ReadObjectId24(eight), 0x01020304);
    // The four bytes are used up by the first read. A read past the end yields 0, which is also a
    // valid stored value, so only the source's ok flag tells the two apart.
    EXPECT_EQ(ReadObjectId24(eight), 0);
    EXPECT_FALSE(eight.ok) << "cut short";
}

// The 16 bytes are one for the kind, three for the time, three for the id and nine for the packed
// position and velocity. Height is stored relative to the ground, so the map must be in place both
// when the record is written and when it is read.
TEST_F(ProjectileEventsTest, TheFlightIsPackedIntoSixteenBytesWithItsHeightAboveTheGround) {
    // Ground 2 m high at the point.
    BattleMap map(4, 4, nullptr);
    // Every sample gets the same height, so the ground is 2 m at any point of the map, however it
    // is interpolated between samples.
    for (std::int32_t y = 0; y < map.samplesY; ++y) {
        for (std::int32_t x = 0; x < map.samplesX; ++x) map.grid.Set(x, y, 2.0f);
    }
    gBattleMap = &map;
    struct Case {
        const char* what;
        Vector3 position, velocity;
        Vector3 read;
        float tolerance;
    };
    // The corner's -0.0232 fits a 16-bit code over -1 to 4000: 0 falls at code 16.4, and code 16
    // reads back as -1 + 16 * 4001 / 65535 = -0.0232. The point west of the map gives the same
    // value, so x is held to 0 before it is coded, not to the range's own lower end of -1. A
    // height below the ground is held to 0 above it, hence the 2.0 read back.
    const Case cases[] = {
        {"10 m above the ground", {30.5f, 40.25f, 12.0f}, {300.0f, -150.0f, 20.0f}, {30.5f, 40.25f, 12.0f}, 0.07f},
        {"below the ground: on it", {30.0f, 40.0f, 1.0f}, {0, 0, 0}, {30.0f, 40.0f, 2.0f}, 0.04f},
        {"at the map's corner", {0.0f, 0.0f, 2.0f}, {0, 0, 0}, {-0.0232f, -0.0232f, 2.0f}, 0.0005f},
        {"west of the map: held to 0", {-50.0f, 3.0f, 2.0f}, {0, 0, 0}, {-0.0232f, 3.0f, 2.0f}, 0.04f},
    };
    for (const Case& c : cases) {
        const Bytes record = RecordOf(*std::make_unique<ProjectileFlightEvent>(70000, 77, c.position, c.velocity));
        ASSERT_EQ(record.size(), 16u) << c.what;
        ProjectileFlightEvent* read = FlightOf(record);
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_EQ(read->id, 77);
        EXPECT_NEAR(read->position.x, c.read.x, c.tolerance) << c.what;
        EXPECT_NEAR(read->position.y, c.read.y, c.tolerance) << c.what;
        EXPECT_NEAR(read->position.z, c.read.z, c.tolerance) << c.what;
        // Each shorter cut of the record must be refused. This loop comes after the checks on the
        // event because each ReadOne clears the log that the event was read into.
        for (std::size_t n = 1; n < record.size(); ++n) EXPECT_EQ(ReadOne(record, n), nullptr) << n;
    }
    // Velocities: held to the bound, and 0 has no exact code.
    struct Speed {
        float v, read, tolerance;
    };
    // Zero lies midway between two codes. With 11 bits and a bound of 2000, code 1024 gives a root
    // of 44.72 / 2047 = 0.0218, whose square is 0.0005. The codes are evenly spaced in the square
    // root, so steps widen with speed: near 100 m/s they are about 0.87 m/s apart, which is why
    // that case has the loosest tolerance.
    const Speed speeds[] = {{-2000.0f, -2000.0f, 0.01f}, {-5000.0f, -2000.0f, 0.01f}, {0.0f, 0.0005f, 0.0001f},
                            {2000.0f, 2000.0f, 0.01f},   {100.0f, 100.0f, 1.0f}};
    for (const Speed& s : speeds) {
        const Bytes record =
            RecordOf(*std::make_unique<ProjectileFlightEvent>(70000, 1, Vector3{5, 5, 5}, Vector3{s.v, s.v, 0.0f}));
        ProjectileFlightEvent* read = FlightOf(record);
        ASSERT_NE(read, nullptr);
        EXPECT_NEAR(read->velocity.x, s.read, s.tolerance) << s.v;
        EXPECT_NEAR(read->velocity.y, s.read, s.tolerance) << s.v;
    }
    const Bytes climb =
        RecordOf(*std::make_unique<ProjectileFlightEvent>(70000, 1, Vector3{5, 5, 5}, Vector3{0, 0, -3000.0f}));
    // The vertical velocity has a tighter bound of its own: -3000 is held to -1000, where the
    // horizontal parts reach 2000.
    EXPECT_NEAR(FlightOf(climb)->velocity.z, -1000.0f, 0.01f);
}

// A 52 record of an older layout: the id and the group of bits given by
// (value, bit count) pairs.
Bytes OldFlight(std::int32_t id, const std::vector<std::pair<std::uint32_t, int>>& fields) {
    MemoryStream s;
    // This 52 is the kind of the record and stays the same for every layout. It is separate from
    // the stream version, which happens to default to 52 in ReadOne and is not stored in the
    // record at all.
    s.WriteU8(52);
    WriteEventTime(s, 70000);
    WriteObjectId24(s, id);
    // The fields are packed in the order given, with no padding between them, so a wrong bit count
    // in one pair would shift every field after it.
    for (const auto& [value, bits] : fields) s.WriteBits(value, bits);
    s.FlushBits();
    return Bytes(s.Data(), s.Data() + s.StoredBytes());
}

// Decodes a code spread evenly over the range: 0 gives lo and all ones gives hi. For example, 1000
// in 16 bits over -1 to 4000 is -1 + 4001 * 1000 / 65535 = 60.05.
float Linear(std::uint32_t q, float lo, float hi, int bits) {
    return lo + (hi - lo) * static_cast<float>(q) / static_cast<float>((1u << bits) - 1);
}
// Decodes a code that is even in the signed square root, then squares it and puts the sign back,
// which squaring would lose. This gives finer steps near zero. For example, 1500 in 11 bits with a
// bound of 2000 has the root 20.82 and reads as about 433.
float Companded(std::uint32_t q, float bound, int bits) {
    const float top = std::sqrt(bound);
    const float c = Linear(q, -top, top, bits);
    return (c < 0.0f ? -1.0f : 1.0f) * c * c;
}

TEST_F(ProjectileEventsTest, EachOlderFlightLayoutStillReads) {
    BattleMap map(4, 4, nullptr);
    gBattleMap = &map;  // flat ground at 0: the absolute heights read as they stand
    struct Case {
        std::int32_t version;
        std::vector<std::pair<std::uint32_t, int>> fields;
        std::size_t bytes;
        Vector3 position, velocity;
    };
    // The bit counts add up to 64, 64 and 72, so each layout fills whole bytes. Versions 12 and 20
    // are equally long, so only the version passed to the reader can tell them apart: 12 has
    // linear velocities, 20 companded ones. Version 31 keeps the companding but takes 11 bits and
    // a bound of 2000 for the horizontal parts.
    const Case cases[] = {
        {12, {{1000, 15}, {2000, 15}, {100, 11}, {200, 8}, {10, 8}, {100, 7}}, 8,
         {Linear(1000, -1, 4000, 15), Linear(2000, -1, 4000, 15), Linear(100, 0, 200, 11)},
         {Linear(200, -2500, 2500, 8), Linear(10, -2500, 2500, 8), Linear(100, -1000, 1000, 7)}},
        {20, {{1000, 16}, {2000, 16}, {100, 12}, {120, 7}, {10, 7}, {50, 6}}, 8,
         {Linear(1000, -1, 4000, 16), Linear(2000, -1, 4000, 16), Linear(100, 0, 200, 12)},
         {Companded(120, 2500, 7), Companded(10, 2500, 7), Companded(50, 1000, 6)}},
        {31, {{1000, 16}, {2000, 16}, {100, 11}, {1500, 11}, {300, 11}, {100, 7}}, 9,
         {Linear(1000, -1, 4000, 16), Linear(2000, -1, 4000, 16), Linear(100, 0, 200, 11)},
         {Companded(1500, 2000, 11), Companded(300, 2000, 11), Companded(100, 1000, 7)}},
    };
    for (const Case& c : cases) {
        const Bytes record = OldFlight(9, c.fields);
        ASSERT_EQ(record.size(), 1u + 3u + 3u + c.bytes) << c.version;
        ProjectileFlightEvent* read = FlightOf(record, c.version);
        ASSERT_NE(read, nullptr) << c.version;
        EXPECT_EQ(read->id, 9);
        EXPECT_NEAR(read->position.x, c.position.x, 1e-3f) << c.version;
        EXPECT_NEAR(read->position.y, c.position.y, 1e-3f) << c.version;
        EXPECT_NEAR(read->position.z, c.position.z, 1e-3f) << c.version;
        EXPECT_NEAR(read->velocity.x, c.velocity.x, 1e-2f) << c.version;
        EXPECT_NEAR(read->velocity.y, c.velocity.y, 1e-2f) << c.version;
        EXPECT_NEAR(read->velocity.z, c.velocity.z, 1e-2f) << c.version;
        // Losing a single byte is enough for a refusal, since the last byte still holds bits of
        // the vertical velocity.
        EXPECT_EQ(ReadOne(record, record.size() - 1, c.version), nullptr) << "cut: " << c.version;
    }
    // Version 8: an i32 time, an i32 id and six plain floats.
    MemoryStream s;
    s.WriteU8(52);
    s.WriteI32(70000);
    // This id needs more than 24 bits, so it survives only if the version 8 reader takes all four
    // bytes.
    s.WriteI32(0x01000002);
    // Position first, then velocity. With one byte for the kind and four each for time and id, the
    // 24 bytes of floats make 33.
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) s.WriteFloat(f);
    const Bytes eight(s.Data(), s.Data() + s.StoredBytes());
    ASSERT_EQ(eight.size(), 33u);
    ProjectileFlightEvent* read = FlightOf(eight, 8);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, 0x01000002);
    EXPECT_EQ(read->time, 70000u);
    EXPECT_EQ(read->position.z, 3.0f);
    EXPECT_EQ(read->velocity.z, 6.0f);
}

TEST_F(ProjectileEventsTest, RecordsRoundTripAndDamagedOnesAreRefused) {
    const Quaternion turn(0.5f, 0.5f, 0.5f, 0.5f);
    ProjectileLaunchEvent launch(70000, 0x10203, 12, 5, 6, 7, {1, 2, 3}, {4, 5, 6});
    GuidedProjectileFlightEvent guided(70000, 0x10203, {1, 2, 3}, {4, 5, 6}, turn);
    ProjectileRemoveEvent end(70000, 0x10203);
    ChargeAppearEvent appear(70000, 9, 17, 5, {1, 2, 3}, {4, 5, 6}, turn);
    ChargeFlightEvent flight(70000, 9, {1, 2, 3}, {4, 5, 6}, turn);
    ChargeRemoveEvent gone(70000, 9);
    struct Case {
        GameEvent* event;
        std::size_t fields;
    };
    // The sizes leave out the four bytes of kind and time. A guided flight, for instance, is a
    // 3-byte id, two vectors of 12 bytes and a 16-byte quaternion, 43 in all. Charges have 2-byte
    // ids, so their flight takes 42 and their removal only 2.
    const Case cases[] = {{&launch, 35}, {&guided, 43}, {&end, 3}, {&appear, 45}, {&flight, 42}, {&gone, 2}};
    for (const Case& c : cases) {
        const Bytes record = RecordOf(*c.event);
        ASSERT_EQ(record.size(), 4 + c.fields) << int(record[0]);
        for (std::size_t n = 1; n < record.size(); ++n) EXPECT_EQ(ReadOne(record, n), nullptr) << int(record[0]);
        GameEvent* read = ReadOne(record);
        ASSERT_NE(read, nullptr) << int(record[0]);
        // Writing the event again and comparing the bytes covers every stored field at once,
        // without naming any of them.
        EXPECT_EQ(RecordOf(*read), record);
    }
    // The launch names its ammunition by the row itself, not its stored id.
    const Bytes l = RecordOf(launch);
    // The range skips the kind and the time. The id 0x10203 stands as its top byte 01, then 03 02,
    // and the row 12 follows in two bytes, low byte first.
    EXPECT_EQ(Bytes(l.begin() + 4, l.begin() + 9), (Bytes{0x01, 0x03, 0x02, 12, 0}));
    EXPECT_EQ(dynamic_cast<ProjectileLaunchEvent*>(ReadOne(l))->ammunition, 12);

    // Refused: an ammunition row past the table's 264, an explosive type
    // beyond the table's 18 rows, a float that is no number.
    Bytes noRow = l;
    // Bytes 7 and 8 are the row's low and high byte: 0x08 + 0x01 * 256 = 264, the first value past
    // rows 0 to 263.
    noRow[7] = 0x08;  // 264
    noRow[8] = 0x01;
    EXPECT_EQ(ReadOne(noRow), nullptr);
    // Rows run from 0 to 17, so 18 is the first type refused; the charge that round-trips above
    // uses 17, the last one accepted. Events with bad values can still be built and written: the
    // refusal comes when they are read.
    EXPECT_EQ(ReadOne(RecordOf(*std::make_unique<ChargeAppearEvent>(1, 9, 18, 5, Vector3{}, Vector3{}, turn))),
              nullptr);
    EXPECT_EQ(ReadOne(RecordOf(*std::make_unique<ChargeFlightEvent>(1, 9, Vector3{NAN, 0, 0}, Vector3{}, turn))),
              nullptr);
    EXPECT_EQ(ReadOne(RecordOf(*std::make_unique<ProjectileLaunchEvent>(1, 3, 0, 0, 0, 0, Vector3{},
                                                                       Vector3{0, INFINITY, 0}))),
              nullptr);
}

TEST_F(ProjectileEventsTest, LiveRoundsAndChargesLogTheirFlightWhileTheBattleRecords) {
    BattleMap map(4, 4, nullptr);
    gBattleMap = &map;
    battle->SetPhaseRow(FindActionRow());
    auto owned = std::make_unique<Soldier>();
    Soldier* shooter = owned.get();
    Projectile* round = battle->LaunchProjectile(3, Vector3{10, 10, 2}, Vector3{100, 0, 0}, 0.0f, 0.0f, shooter, false);
    // Launching logs the launch alone; no flight event comes with it.
    ASSERT_EQ(gEventLog.Size(), 1u);
    auto* launch = dynamic_cast<ProjectileLaunchEvent*>(gEventLog[0]);
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->id, round->Id());
    EXPECT_EQ(launch->shooter, shooter->Id());
    EXPECT_EQ(launch->ammunition, 3);
    EXPECT_EQ(launch->velocity.x, 100.0f);

    // Its flight: once it has aged, then only a moved round after 90 ms,
    // (for a round not fired from off the map) only over the map, and
    // between the ground and 1100 m above it.
    EXPECT_TRUE(round->offMapRound) << "a timed launch";
    // With the flag still set, the step off the map would not be held to the map's limits.
    round->offMapRound = false;
    struct Step {
        std::uint32_t time;
        Vector3 position;
        bool logged;
    };
    // The 90 ms count from the last flight logged, not from the last call or the launch: 70140 is
    // logged though only 40 ms follow the refused call at 70100, and 70050 is logged only 50 ms
    // after the launch. The ground is at 0 here, so z is also the height above it; 1100 is already
    // too high, 1099 is not.
    const Step steps[] = {
        {70000, {10, 10, 2}, false},    // the launch's own time
        {70050, {15, 10, 2}, true},     // the first
        {70100, {20, 10, 2}, false},    // 50 ms after it
        {70140, {24, 10, 2}, true},     // 90 ms after it
        {70240, {24, 10, 2}, false},    // where it was
        {70340, {-1, 10, 2}, false},    // off the map
        {70440, {30, 10, 1100}, false}, // too high above the ground
        {70540, {30, 10, -0.5f}, false},  // below it
        {70640, {30, 10, 1099}, true},
    };
    for (const Step& s : steps) {
        // Clearing before each step makes the log's size say whether this one call logged
        // anything.
        ClearEventLog();
        environment.SetGameTime(s.time);
        round->position = s.position;
        round->LogFlight();
        EXPECT_EQ(gEventLog.Size(), s.logged ? 1u : 0u) << s.time;
        if (s.logged) {
            EXPECT_NE(dynamic_cast<ProjectileFlightEvent*>(gEventLog[0]), nullptr);
        }
    }
    // A round with a model logs its orientation too.
    round->model = new ModelNode;
    // This is 160 ms after the last logged flight and the round is moved as well, so neither the
    // interval nor the standstill rule can hold the event back.
    environment.SetGameTime(70800);
    round->position = Vector3{40, 10, 2};
    ClearEventLog();
    round->LogFlight();
    ASSERT_EQ(gEventLog.Size(), 1u);
    EXPECT_NE(dynamic_cast<GuidedProjectileFlightEvent*>(gEventLog[0]), nullptr);

    // Its end: once, when it hits or as a round that ended otherwise goes.
    ClearEventLog();
    round->pendingImpact = true;
    // The hit logs the removal here, and recycling must not log it a second time. The next round
    // never hits anything, so its removal can only come from the recycling. One each makes two;
    // logging the hit twice would make three.
    round->ProcessImpact();
    battle->RecycleProjectiles();
    Projectile* spent = battle->LaunchProjectile(3, Vector3{10, 10, 2}, Vector3{100, 0, 0}, 0.0f, 0.0f, nullptr, false);
    spent->finished = true;
    battle->RecycleProjectiles();
    std::vector<int> ends;
    for (GameEvent* e : gEventLog) {
        // Launching the second round put a launch event in the log too, so the removals are picked
        // out by type.
        if (auto* r = dynamic_cast<ProjectileRemoveEvent*>(e)) ends.push_back(r->id);
    }
    EXPECT_EQ(ends.size(), 2u);

    // A charge: its appearance with its type and thrower, its end as it goes.
    ClearEventLog();
    ExplosiveCharge* charge = battle->PlaceCharge(9, shooter, Vector3{5, 5, 1}, Vector3{0, 0, -1});
    ASSERT_EQ(gEventLog.Size(), 1u);
    auto* appear = dynamic_cast<ChargeAppearEvent*>(gEventLog[0]);
    ASSERT_NE(appear, nullptr);
    EXPECT_EQ(appear->id, charge->Id());
    EXPECT_EQ(appear->type, 9);
    EXPECT_EQ(appear->thrower, shooter->Id());
    charge->finished = true;
    battle->RecycleCharges();
    // The log was not cleared after the charge was placed, so it holds the appearance at index 0
    // and the removal at 1.
    ASSERT_EQ(gEventLog.Size(), 2u);
    EXPECT_NE(dynamic_cast<ChargeRemoveEvent*>(gEventLog[1]), nullptr);

    // Outside a recording row nothing is logged.
    battle->SetPhaseRow(FindReplayRow());
    ClearEventLog();
    battle->LaunchProjectile(3, Vector3{10, 10, 2}, Vector3{100, 0, 0}, 0.0f, 0.0f, nullptr, false);
    battle->PlaceCharge(9, nullptr, Vector3{5, 5, 1}, Vector3{});
    EXPECT_TRUE(gEventLog.Empty());
}

TEST_F(ProjectileEventsTest, TheEventsMoveTheReplayCopiesAndIdsOfNoCopyDoNothing) {
    auto owned = std::make_unique<Soldier>();
    Soldier* shooter = owned.get();
    // A flight whose launch was never replayed moves nothing.
    ProjectileFlightEvent(60100, 40, Vector3{1, 1, 1}, Vector3{}).Apply();
    ProjectileRemoveEvent(60100, 40).Apply();
    ChargeFlightEvent(60100, 8, Vector3{}, Vector3{}, Quaternion::Identity()).Apply();
    EXPECT_TRUE(battle->replayProjectiles.Empty());

    // The id 999 belongs to no object in this test, so the copy's vehicle target stays null, while
    // the shooter's id is resolved to the soldier himself.
    ProjectileLaunchEvent(60000, 40, 2, shooter->Id(), 0, 999, Vector3{10, 10, 5}, Vector3{200, 0, 0}).Apply();
    ReplayProjectile* copy = FindReplayProjectileById(40);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shooter, shooter);
    EXPECT_EQ(copy->targetVehicle, nullptr);
    EXPECT_EQ(copy->stamp, 60000u);
    EXPECT_EQ(copy->ammunition, 2);
    copy->AdvanceTo(60100);
    // The copy moves on from its stamp: 10 m + 200 m/s * 0.1 s = 30 m, to which the expected value
    // adds a millimetre.
    EXPECT_NEAR(copy->position.x, 30.001f, 1e-3f);
    // A flight event puts it where the round was, to fly on from there.
    ProjectileFlightEvent(60200, 40, Vector3{50, 12, 4}, Vector3{0, 100, 0}).Apply();
    // The event replaced position, velocity and stamp together: y is 12 + 100 * 0.1 = 22, and x
    // stays at 50 because nothing is left of the launch velocity.
    copy->AdvanceTo(60300);
    EXPECT_FLOAT_EQ(copy->position.x, 50.0f);
    EXPECT_FLOAT_EQ(copy->position.y, 22.0f);
    const Quaternion turn(0.0f, 0.0f, 0.0f, 1.0f);
    GuidedProjectileFlightEvent(60400, 40, Vector3{60, 12, 4}, Vector3{}, turn).Apply();
    EXPECT_EQ(copy->orientation, turn);
    ProjectileRemoveEvent(60500, 40).Apply();
    EXPECT_EQ(FindReplayProjectileById(40), nullptr);
    EXPECT_TRUE(battle->replayProjectiles.Empty());

    ChargeAppearEvent(60000, 8, 5, shooter->Id(), Vector3{1, 2, 3}, Vector3{0, 0, 2}, turn).Apply();
    ReplayCharge* charge = FindReplayChargeById(8);
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->thrower, shooter);
    EXPECT_EQ(charge->type, 5);
    EXPECT_EQ(charge->bounds.radius, ReplayCharge::kBoundsRadius);
    EXPECT_EQ(charge->orientation, turn);
    ChargeFlightEvent(60050, 8, Vector3{1, 2, 4}, Vector3{0, 0, -1}, Quaternion::Identity()).Apply();
    // The charge stands at the event's position at once, without a call to advance it, and takes
    // the event's time as its stamp.
    EXPECT_EQ(charge->position.z, 4.0f);
    EXPECT_EQ(charge->stamp, 60050u);
    // Id 9 has no copy, so removing it must leave charge 8 in place.
    ChargeRemoveEvent(60100, 9).Apply();
    EXPECT_EQ(battle->replayCharges.Size(), 1u);
    ChargeRemoveEvent(60100, 8).Apply();
    EXPECT_TRUE(battle->replayCharges.Empty());
}

TEST_F(ProjectileEventsTest, ACopysTracerIsAsWideAsALiveRoundOfItsRow) {
    const Vector3 velocity{200, 0, 0};
    struct Case {
        std::int32_t row;
        float calibreMm;  // 0: the default streak
    };
    // Row 0 has no calibre, and 900 lies past the table's 264 rows. Both fall back to the default
    // width. The event is applied directly here, so the reader's check of the row does not stop
    // 900.
    const Case cases[] = {{18, 12.7f}, {1, 5.45f}, {0, 0.0f}, {900, 0.0f}};
    std::int32_t id = 42;
    for (const Case& c : cases) {
        ProjectileLaunchEvent(60000, id, c.row, 0, 0, 0, Vector3{10, 10, 5}, velocity).Apply();
        // The id advances only after the lookup, so each case finds the copy it has just launched
        // and not one left by an earlier case.
        const ReplayProjectile* copy = FindReplayProjectileById(id++);
        ASSERT_NE(copy, nullptr);
        Vector3 point{10, 10, 5};
        Vector3 tail;
        const float expected = c.calibreMm > 0.0f ? 0.5f * TracerWidth(false, velocity, c.calibreMm, point, tail)
                                                  : Projectile::kWidth * 0.5f;
        EXPECT_FLOAT_EQ(copy->halfWidth, expected) << "row " << c.row;
    }
}

TEST_F(ProjectileEventsTest, ACopyIsShownAsTheRealRoundWouldBe) {
    ProjectileLaunchEvent(60000, 41, 2, 0, 0, 0, Vector3{10, 10, 5}, Vector3{200, 0, 0}).Apply();
    ReplayProjectile* copy = FindReplayProjectileById(41);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsShown()) << "no shooter";
    // A shooter the local player does not see, and no target in view.
    auto shooter = std::make_unique<Soldier>();
    shooter->side = 1;
    copy->shooter = shooter.get();
    EXPECT_FALSE(copy->IsShown());
    // Fired at one of the local player's men: shown within 50 m of him.
    auto ours = std::make_unique<Soldier>();
    ours->side = 0;
    copy->targetSoldier = ours.get();
    // The offset is along y alone, so the distance is exactly 49 m, and 51 m below: one on each
    // side of the limit.
    ours->position = copy->position + Vector3{0, 49, 0};
    EXPECT_TRUE(copy->IsShown());
    ours->position = copy->position + Vector3{0, 51, 0};
    EXPECT_FALSE(copy->IsShown());
    // The copy stays in the battle after the test body ends, while both soldiers are destroyed
    // with it, so its plain pointers to them are cleared first.
    copy->targetSoldier = nullptr;
    copy->shooter = nullptr;
}

}  // namespace
