// The vehicle events: the compact id and the packed fields as the wire holds
// them (held to their ranges, old streams' layouts), every kind's record
// read back, hostile records refused whole, the applies on a vehicle with
// mounts, hatches, components, positions and two levels of detail (values
// that add, stale jolts, clears, indices outside the vehicle's lists), and
// the posters logging only while the battle records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/LaunchRecord.h"
#include "combat/VehicleFire.h"
#include "model/RigidMesh.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/EventRecords.h"
#include "support/PhaseRows.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/Weapon.h"

namespace {

using event_records::Bytes;
// The stream version the read helpers assume by default. It has to match the layout RecordOf
// writes, since RoundTrip feeds those bytes back at this version.
constexpr std::int32_t kVersion = 52;
// Above 65,535 on purpose: 70,000 is 0x011170, so a time header that dropped its third byte would
// read back as 4,464 and show up in the checks.
constexpr std::uint32_t kTime = 70000;

using event_records::RecordOf;

// What follows the type byte, the time header and a one-byte id.
Bytes Fields(GameEvent& event) {
    // Skips one type byte, three time bytes and one id byte. The fixed 5 holds only for ids up to
    // 127; with a larger id the second id byte would lead the returned fields.
    const Bytes all = RecordOf(event);
    return Bytes(all.begin() + 5, all.end());
}

// A record built byte by byte.
struct Record {
    // The builder methods append here and return the record itself, so a test can chain them and
    // take the bytes at the end of the expression.
    Bytes bytes;
    // Keeps only the low eight bits, which the wider writers rely on: they pass the whole value
    // and let the cast cut it.
    Record& u8(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Low byte first: 300 (0x012c) goes out as 2c 01.
    Record& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    // Two little-endian halves, so the whole 32-bit value is little-endian too.
    Record& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
    // Writes the float's bit pattern rather than its value, so NaN and infinity reach the reader
    // unchanged.
    Record& f32(float f) {
        std::uint32_t v = 0;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    // The type byte and the time 70,000 ms in the header of the version.
    static Record Head(std::uint8_t type, std::int32_t version) {
        // Older versions take the time as a full u32. From kFirstShortEventTimeVersion on it takes
        // three bytes, the high byte first and then the low u16: 70,000 becomes 01 70 11.
        Record r;
        r.u8(type);
        if (version < kFirstShortEventTimeVersion) return r.u32(kTime);
        return r.u8(kTime >> 16).u16(kTime);
    }
};

// The record read back at the version: the event, or null when refused or
// when bytes were left over.
template <class Kind>
std::unique_ptr<Kind> ReadBack(const Bytes& bytes, std::int32_t version = kVersion) {
    // The stream is sized to the record exactly, so a reader that runs past the end fails instead
    // of finding spare bytes.
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.CutAndRewind();
    std::uint8_t type = 0;
    // The type byte is taken off here because the event's constructor starts reading at the time
    // header.
    if (!s.ReadU8(type) || type != Kind::kType) return nullptr;
    EventSource source{s, version};
    // Builds the kind straight from the source, without the registered readers. A failed read is
    // reported through source.ok, so the object must not be used before that flag is checked.
    auto event = std::make_unique<Kind>(source);
    // Leftover bytes count as failure as well; a reader taking too few fields would otherwise pass
    // unnoticed.
    if (!source.ok || s.Remaining() != 0) return nullptr;
    return event;
}

// Writes at the current layout and reads at kVersion. A null result means the event's own record
// was refused or not fully consumed, so callers assert on it before use.
template <class Kind>
std::unique_ptr<Kind> RoundTrip(Kind& event) {
    return ReadBack<Kind>(RecordOf(event));
}

// Goes the way a whole event list is read, through the readers SetUp registers, and leaves the
// events in gEventLog. ReadBack, by contrast, hands back a single typed event.
bool ReadList(const std::vector<Bytes>& records, std::int32_t version = kVersion) {
    return event_records::ReadAsEventList(records, version);
}

// A battle with one vehicle of two mounts, hatches, components and
// positions, and two levels of detail, each with a wheel a side (radius
// 0.5 m), a track a side, three discharger charges and two reactive
// armour blocks; a soldier and a team to name.
class VehicleEventsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The log and the reader table are global, so they are emptied before the two groups of
        // kinds are registered. Each test then starts with the same readers, whatever ran before
        // it.
        ClearEventLog();
        ForgetEventReaders();
        RegisterVehicleMotionEventKinds();
        RegisterVehicleStateEventKinds();
        InitEventPools();
        vehicle = AddBattleVehicle(*battle, 0, Vector3{10.0f, 10.0f, 0.0f});
        // Every list gets exactly two entries, so 0 and 1 are the valid indices and 2 is the first
        // one outside. The index tests depend on this.
        vehicle->mountStates.resize(2);
        vehicle->hatches.resize(2);
        vehicle->components.resize(2);
        vehicle->positions.resize(2);
        for (int level = 0; level < 2; ++level) vehicle->lodModels.push_back(MakeLevel());
        team = AddActiveTeam(0);
        soldier = AddActiveSoldier(0, Vector3{1.0f, 1.0f, 0.0f}, team);
    }
    void TearDown() override {
        ClearEventLog();
        ForgetEventReaders();
        ResetEventPools();
        // The stale jolt test moves this global clock; put back to 0, it cannot make events of a
        // later test look old.
        gPlaybackTargetTime = 0;
        BattleTest::TearDown();
    }
    // Creates a named mesh and hangs a node for it directly under the root. The returned pointer
    // is to a node the model's tree holds, so it stays usable when the model state is moved,
    // because the root lives on the heap.
    ModelNode* Part(VehicleModelState& model, const std::string& name) {
        meshes.emplace_back();
        meshes.back().name = name;
        return model.root->AddChildForMesh(&meshes.back());
    }
    // Builds nine children under the hull: two wheels, two tracks, three charges and two armour
    // blocks. The armour test counts on that number, so a part added here changes its expected 8.
    VehicleModelState MakeLevel() {
        VehicleModelState model;
        model.root = std::make_unique<ModelNode>();
        meshes.emplace_back();
        meshes.back().name = "hull";
        model.root->firstModel = model.root->currentModel = &meshes.back();
        model.root->variants = {&meshes.back()};
        // The wheel's radius of 0.5 m turns a travelled distance into twice as many radians, which
        // is where the doubled angles in the running gear checks come from. The last value is the
        // starting turn angle.
        model.leftWheels.push_back({Part(model, "wheel l"), 0.5f, 0.0f});
        model.rightWheels.push_back({Part(model, "wheel r"), 0.5f, 0.0f});
        model.leftTracks.push_back(Part(model, "track l"));
        model.rightTracks.push_back(Part(model, "track r"));
        // The order matters: charges are taken from the back of this list, so "smoke 3" goes
        // first.
        for (const char* name : {"smoke 1", "smoke 2", "smoke 3"}) model.shownCharges.push_back(Part(model, name));
        Part(model, "era1");
        Part(model, "era2");
        return model;
    }
    std::int32_t Id() const { return vehicle->Id(); }

    // A deque, because nodes keep pointers to these meshes and adding at the end of a deque leaves
    // existing elements where they are. A vector would move them as it grew.
    std::deque<RigidMesh> meshes;
    Vehicle* vehicle = nullptr;
    Team* team = nullptr;
    Soldier* soldier = nullptr;
};

TEST_F(VehicleEventsTest, TheCompactIdTakesOneByteUpTo127AndTwoAbove) {
    // Seven bits go in each byte, the low ones first, with the top bit of the first byte saying
    // that a second follows. For 300 = 2 * 128 + 44 that gives 44 | 0x80 = 0xac and then 0x02. The
    // largest id two bytes can hold is 127 * 128 + 127 = 16,383, and a negative id is written as
    // 0.
    const struct {
        std::int32_t id;
        Bytes wire;
    } cases[] = {{0, {0x00}}, {-1, {0x00}}, {127, {0x7f}}, {128, {0x80, 0x01}}, {300, {0xac, 0x02}},
                 {16383, {0xff, 0x7f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        VehicleInertEvent event(kTime, c.id, 5);
        const Bytes all = RecordOf(event);
        // Type and time take 4 bytes and the inert value 2; what remains between them is the id,
        // which the next check cuts out.
        ASSERT_EQ(all.size(), 4 + c.wire.size() + 2);
        EXPECT_EQ(Bytes(all.begin() + 4, all.end() - 2), c.wire);
        auto read = RoundTrip(event);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->vehicleId, c.id < 0 ? 0 : c.id);
        EXPECT_EQ(read->value, 5);
    }
    // Before version 17 the id is a plain u16. An id no vehicle can have (a
    // negative second byte, an old id beyond 16,383) names none.
    const struct {
        const char* name;
        Bytes record;
        std::int32_t version, id;
    } read[] = {
        {"old", Record::Head(44, 16).u16(300).u16(9).bytes, 16, 300},
        {"old beyond the compact form", Record::Head(44, 16).u16(20000).u16(9).bytes, 16, 0},
        {"old negative", Record::Head(44, 16).u16(0xffff).u16(9).bytes, 16, 0},
        {"negative second byte", Record::Head(44, kVersion).u8(0x81).u8(0xff).u16(9).bytes, kVersion, 0},
    };
    // A refused id does not refuse the record: the event is still built, with id 0, and the bytes
    // after the id are still read in step.
    for (const auto& c : read) {
        SCOPED_TRACE(c.name);
        auto event = ReadBack<VehicleInertEvent>(c.record, c.version);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->vehicleId, c.id);
        if (c.id == 0) {
            // One type byte, three of time, one of id and two of value. The bad id is replaced
            // when it is read, so it is not written out again.
            EXPECT_EQ(RecordOf(*event).size(), 7u) << "it writes the one-byte id of no vehicle";
        }
    }
}

TEST_F(VehicleEventsTest, PackedFieldsAreHeldToTheirRangesAndReadBackOnTheirScales) {
    // Returns both the packed byte and the value read from it. A refused record gives NAN, which
    // equals nothing and so fails the comparison.
    const auto throttle = [](float v) {
        VehicleThrottleEvent e(kTime, 1, v);
        auto read = RoundTrip(e);
        return std::make_pair(Fields(e), read != nullptr ? read->throttle : NAN);
    };
    // The byte spans -1 to 1 in 255 steps, read back as code / 127.5 - 1. Zero falls between two
    // codes, at 127.5, and is written as 127, so a stopped vehicle reads back as about -0.004.
    // Values are held to the range before packing, so 1.004 stays at code 255, and NaN is written
    // with the code of a standstill.
    const struct {
        const char* name;
        float value;
        std::uint8_t code;
        float read;
    } throttles[] = {
        {"full ahead", 1.0f, 255, 1.0f},
        {"full reverse", -1.0f, 0, -1.0f},
        {"stopped", 0.0f, 127, 127.0f / 127.5f - 1.0f},
        {"just past full ahead stays full ahead", 1.004f, 255, 1.0f},
        {"far past full reverse", -7.0f, 0, -1.0f},
        {"not a number", NAN, 127, 127.0f / 127.5f - 1.0f},
    };
    for (const auto& c : throttles) {
        SCOPED_TRACE(c.name);
        const auto [fields, read] = throttle(c.value);
        EXPECT_EQ(fields, Bytes{c.code});
        EXPECT_FLOAT_EQ(read, c.read);
    }

    // On a scale of 0 to 255 for -1 to 1, -0.5 lies at 63.75 and is written as 64, which reads
    // back as about -0.498. That is inside the tolerance of half a step.
    VehicleRunningGearEvent gear(kTime, 1, 3.0f, -0.5f);
    const Bytes gearFields = Fields(gear);
    EXPECT_EQ(gearFields, (Bytes{255, 64})) << "3.0 is held to 1.0";
    auto gearRead = RoundTrip(gear);
    ASSERT_NE(gearRead, nullptr);
    EXPECT_FLOAT_EQ(gearRead->left, 1.0f);
    EXPECT_NEAR(gearRead->right, -0.5f, 1.0f / 255.0f);

    // The strength's top code stands for 0.75, so the 2.0 passed in is held to that value.
    VehicleJoltEvent jolt(kTime, 1, 0.0f, 2.0f);
    EXPECT_EQ(Fields(jolt), (Bytes{0, 255}));
    auto joltRead = RoundTrip(jolt);
    ASSERT_NE(joltRead, nullptr);
    EXPECT_FLOAT_EQ(joltRead->strength, 0.75f);

    // Each horizontal component is held to 100 m/s and the vertical one to 20. The tolerances
    // below are one step of the packed scale: 200 / 4095 is about 0.049 m/s, and 2.02 / 127 about
    // 0.016 for the drive level.
    VehicleDriveEvent drive(kTime, 1, 0.5f, Vector3{150.0f, -30.0f, 25.0f});
    ASSERT_EQ(Fields(drive).size(), 5u);
    auto driveRead = RoundTrip(drive);
    ASSERT_NE(driveRead, nullptr);
    EXPECT_FLOAT_EQ(driveRead->velocity.x, 100.0f) << "the top code";
    EXPECT_NEAR(driveRead->velocity.y, -30.0f, 200.0f / 4095.0f);
    EXPECT_FLOAT_EQ(driveRead->velocity.z, 20.0f);
    EXPECT_NEAR(driveRead->driveLevel, 0.5f, 2.02f / 127.0f);

    // The move's velocity: capped at 35 and 10 m/s, fine near standstill.
    const struct {
        const char* name;
        Vector3 velocity, read;
        float tolerance;
    } moves[] = {
        {"beyond the caps", {50.0f, -80.0f, 15.0f}, {35.0f, -35.0f, 10.0f}, 0.01f},
        {"at the caps", {35.0f, 35.0f, -10.0f}, {35.0f, 35.0f, -10.0f}, 0.01f},
        {"slow", {0.3f, -0.5f, 0.0f}, {0.3f, -0.5f, 0.0f}, 0.2f},
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(c.name);
        VehicleMoveEvent move(kTime, 1, Vector3{100.0f, 200.0f, 1.0f}, c.velocity);
        // Position and velocity together take 8 bytes, against the 24 of six plain floats in older
        // streams.
        ASSERT_EQ(Fields(move).size(), 8u);
        auto read = RoundTrip(move);
        ASSERT_NE(read, nullptr);
        EXPECT_NEAR(read->velocity.x, c.read.x, c.tolerance);
        EXPECT_NEAR(read->velocity.y, c.read.y, c.tolerance);
        EXPECT_NEAR(read->velocity.z, c.read.z, c.tolerance);
        EXPECT_NEAR(read->position.x, 100.0f, 0.02f);
        EXPECT_NEAR(read->position.y, 200.0f, 0.02f);
        EXPECT_NEAR(read->position.z, 1.0f, 0.01f) << "no map: above a ground at 0";
    }
}

TEST_F(VehicleEventsTest, RotationsTravelQuantisedAndReadRecordsWriteTheirOwnBytes) {
    // A turn of 1 radian about z gives w = cos 0.5, about 0.878, and z = sin 0.5, about 0.479.
    // Both are well away from zero, so a swapped or lost component would be seen.
    Quaternion turn;
    turn.FromAxisAngle(Vector3{0.0f, 0.0f, 1.0f}, 1.0f);
    Quaternion sway;
    sway.FromAxisAngle(Vector3{1.0f, 0.0f, 0.0f}, 0.05f);
    VehicleOrientationEvent orientation(kTime, 1, turn);
    VehicleSwayEvent swayEvent(kTime, 1, sway, Quaternion::Identity());
    ASSERT_EQ(Fields(orientation).size(), 5u);
    // Two rotations of five bytes each, the second being the identity.
    ASSERT_EQ(Fields(swayEvent).size(), 10u);
    auto read = RoundTrip(orientation);
    ASSERT_NE(read, nullptr);
    EXPECT_NEAR(read->rotation.rotation.w, turn.w, 0.005f);
    EXPECT_NEAR(read->rotation.rotation.z, turn.z, 0.005f);
    // Compares bytes, not angles: an event read from a stream must write the same record again, so
    // that passing it on does not let the rotation drift.
    EXPECT_EQ(RecordOf(*read), RecordOf(orientation));
    auto swayRead = RoundTrip(swayEvent);
    ASSERT_NE(swayRead, nullptr);
    EXPECT_EQ(RecordOf(*swayRead), RecordOf(swayEvent));
    // Any five bytes come back as they came, though decoding and encoding
    // them again would move the axis by a step.
    const Bytes odd = Record::Head(38, kVersion).u8(1).u8(0x12).u8(0x34).u8(0x56).u8(0x78).u8(0x9a).bytes;
    auto oddRead = ReadBack<VehicleOrientationEvent>(odd);
    ASSERT_NE(oddRead, nullptr);
    EXPECT_EQ(RecordOf(*oddRead), odd);
}

TEST_F(VehicleEventsTest, OlderStreamsHoldPlainFloats) {
    // Three layout changes meet here. Before 9 the packed fields were floats, before 17 the id was
    // a u16 and the running gear held floats, and before 19 the move and the orientation did,
    // already behind a one-byte id. The records name vehicle 1, so the checks at the end need the
    // fixture's vehicle to have that id.
    const struct {
        const char* name;
        std::int32_t version;
        Bytes record;
    } cases[] = {
        {"throttle before 9", 8, Record::Head(31, 8).u16(1).f32(0.25f).bytes},
        {"jolt before 9", 8, Record::Head(34, 8).u16(1).f32(1.0f).f32(0.6f).bytes},
        {"drive before 9", 8, Record::Head(35, 8).u16(1).f32(0.5f).f32(1.0f).f32(2.0f).f32(3.0f).bytes},
        {"tilt before 9", 8, Record::Head(36, 8).u16(1).f32(0.1f).f32(0.2f).bytes},
        {"running gear before 17", 16, Record::Head(32, 16).u16(1).f32(0.3f).f32(-0.4f).bytes},
        {"move before 19", 18,
         Record::Head(37, 18).u8(1).f32(5.0f).f32(6.0f).f32(7.0f).f32(40.0f).f32(-1.0f).f32(0.5f).bytes},
        {"orientation before 19", 18, Record::Head(38, 18).u8(1).f32(0.0f).f32(0.0f).f32(0.0f).f32(1.0f).bytes},
    };
    // All seven records are applied to the same vehicle, so later ones overwrite earlier ones: the
    // velocity checked at the end is the move's and not the drive's 1, 2, 3, and the orientation
    // record comes last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReadList({c.record}, c.version));
        // One event on every pass, although the loop does not clear the log in between.
        ASSERT_EQ(gEventLog.Size(), 1u);
        EXPECT_EQ(gEventLog[0]->time, kTime);
        gEventLog[0]->Apply();
    }
    const Vehicle& v = *vehicle;
    // The value of record type 31 lands in steering; it is the drive record that sets the
    // vehicle's throttle.
    EXPECT_FLOAT_EQ(v.steering, 0.25f);
    EXPECT_FLOAT_EQ(v.throttle, 0.5f);
    // The record's first angle goes to tiltY and the second to tiltX.
    EXPECT_FLOAT_EQ(v.tiltY, 0.1f);
    EXPECT_FLOAT_EQ(v.tiltX, 0.2f);
    // A distance of 0.3 over the 0.5 m radius gives 0.6 radians; on the right, -0.4 gives -0.8.
    EXPECT_FLOAT_EQ(v.lodModels[0].leftWheels[0].turnAngle, 0.6f);
    EXPECT_FLOAT_EQ(v.lodModels[0].rightWheels[0].turnAngle, -0.8f);
    EXPECT_EQ(v.position, (Vector3{5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(v.velocity, (Vector3{40.0f, -1.0f, 0.5f})) << "old moves are not capped";
    // The four floats come in the order w, x, y, z, so the 1 at the end of the record is z.
    EXPECT_FLOAT_EQ(v.orientation.z, 1.0f);
}

TEST_F(VehicleEventsTest, HostileRecordsAreRefusedWhole) {
    // A current header followed by the one-byte id 1, leaving each case to add only the fields it
    // spoils.
    const auto head = [](std::uint8_t type) { return Record::Head(type, kVersion).u8(1); };
    // Three sorts of bad record: values out of range or not finite, records that end inside a
    // field, and lengths or counts larger than what follows. The key announces 40 bytes and has
    // one, the block 1000 and has one, and the ammunition 400 pairs with four bytes left.
    const struct {
        const char* name;
        Bytes record;
        std::int32_t version;
    } cases[] = {
        {"status 4", head(30).u8(4).u8(0).bytes, kVersion},
        {"status -1", head(30).u8(0xff).u8(0).bytes, kVersion},
        {"a damage that is no number", head(42).u8(0).f32(NAN).bytes, kVersion},
        {"an infinite speed factor", head(43).f32(INFINITY).bytes, kVersion},
        {"a mount azimuth that is no number", head(48).u8(1).f32(NAN).bytes, kVersion},
        {"a hatch angle that is no number", head(41).u8(0).f32(NAN).u32(0).u8(1).bytes, kVersion},
        {"an old throttle that is no number", Record::Head(31, 8).u16(1).f32(NAN).bytes, 8},
        {"a move cut short", head(37).u8(1).u8(2).u8(3).bytes, kVersion},
        {"a rotation cut short", head(38).u8(1).u8(2).bytes, kVersion},
        {"a two-byte id cut short", Record::Head(31, kVersion).u8(0x80).bytes, kVersion},
        {"a key longer than the record", head(97).u16(40).u8('1').bytes, kVersion},
        {"a block longer than the record", head(47).u32(1000).u8(1).bytes, kVersion},
        {"ammunition counting more pairs than are left", head(45).u16(400).u16(1).u16(5).bytes, kVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put ahead of the bad record, so that a list reader keeping what it had read before the
        // failure would leave an event in the log.
        const Bytes good = head(43).f32(0.5f).bytes;
        EXPECT_FALSE(ReadList({good, c.record}, c.version));
        EXPECT_EQ(gEventLog.Size(), 0u) << "nothing of the list is kept";
        ClearEventLog();
    }
}

// Takes ten kinds through the full path: built, written, read as one list, written again and
// applied. Indexed events use entry 1, so an index lost on the way would land on entry 0 and fail
// the checks.
TEST_F(VehicleEventsTest, EachStateKindReadBackSetsWhatItCarries) {
    std::vector<std::unique_ptr<GameEvent>> events;
    const std::int32_t id = Id();
    events.push_back(std::make_unique<VehicleCommandEvent>(kTime, id, team->Id()));
    events.push_back(std::make_unique<VehicleStatusEvent>(kTime, id, 2, true));
    // The state -1 travels as a single byte, and 65,000 is too large for a signed 16-bit field, so
    // a wrong width or sign in either shows.
    events.push_back(std::make_unique<VehicleHatchEvent>(kTime, id, 1, VehicleHatch{-1, 65000, 0.75f}));
    events.push_back(std::make_unique<VehicleComponentEvent>(kTime, id, 1, 0.4f));
    events.push_back(std::make_unique<VehicleSpeedFactorEvent>(kTime, id, 0.3f));
    events.push_back(std::make_unique<VehicleOccupantEvent>(kTime, id, 1, soldier->Id()));
    events.push_back(std::make_unique<VehicleMotionStateEvent>(kTime, id, 2));
    events.push_back(std::make_unique<VehicleMountAzimuthEvent>(kTime, id, 1, 1.25f));
    events.push_back(std::make_unique<VehicleMountElevationEvent>(kTime, id, 1, -0.1f));
    events.push_back(std::make_unique<VehicleIgniteEvent>(kTime, id, 1234));
    std::vector<Bytes> records;
    for (const auto& e : events) records.push_back(RecordOf(*e));
    ASSERT_TRUE(ReadList(records));
    ASSERT_EQ(gEventLog.Size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Checked before Apply, so the bytes compared come from what was read and not from the
        // vehicle's state.
        EXPECT_EQ(RecordOf(*gEventLog[i]), records[i]) << "record " << i << " writes what it read";
        gEventLog[i]->Apply();
    }
    const Vehicle& v = *vehicle;
    EXPECT_EQ(v.commandingUnit, team);
    EXPECT_EQ(v.status, 2);
    EXPECT_TRUE(v.knockedOut);
    EXPECT_EQ(v.hatches[1].state, -1) << "sign-extended";
    EXPECT_EQ(v.hatches[1].moveStart, 65000);
    EXPECT_FLOAT_EQ(v.hatches[1].angle, 0.75f);
    EXPECT_FLOAT_EQ(v.components[1].damage, 0.4f);
    EXPECT_FLOAT_EQ(v.speedFactor, 0.3f);
    EXPECT_EQ(v.positions[1].occupant, soldier);
    EXPECT_EQ(v.motionState, 2);
    EXPECT_FLOAT_EQ(v.mountStates[1].azimuth, 1.25f);
    EXPECT_FLOAT_EQ(v.mountStates[1].elevation, -0.1f);
    // The fires sit where the seed places them (on the crew compartments
    // of its model, which these made-up models lack).
    EXPECT_EQ(v.fireSeed, 1234);
}

TEST_F(VehicleEventsTest, IdsOfNothingClearAndIdsFoundNowhereReadAsNothing) {
    vehicle->commandingUnit = team;
    vehicle->positions[0].occupant = soldier;
    // Id 0 means nobody here: applying it takes away the team and the occupant set just above.
    VehicleCommandEvent(kTime, Id(), 0).Apply();
    VehicleOccupantEvent(kTime, Id(), 0, 0).Apply();
    EXPECT_EQ(vehicle->commandingUnit, nullptr);
    EXPECT_EQ(vehicle->positions[0].occupant, nullptr);
    // A unit or soldier the reader finds nowhere is none.
    VehicleCommandEvent unknownUnit(kTime, Id(), 999);
    VehicleOccupantEvent unknownSoldier(kTime, Id(), 0, 999);
    auto unit = RoundTrip(unknownUnit);
    auto seat = RoundTrip(unknownSoldier);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(seat, nullptr);
    // The lookup happens while the record is read, so the event already holds 0 before any Apply.
    EXPECT_EQ(unit->unitId, 0);
    EXPECT_EQ(seat->soldierId, 0);
}

TEST_F(VehicleEventsTest, RunningGearAndRecoilAddToWhatTheVehicleHolds) {
    VehicleRunningGearEvent gear(kTime, Id(), 0.2f, -0.1f);
    VehicleMountRecoilEvent recoil(kTime, Id(), 0, 3.0f);
    vehicle->mountStates[0].recoil.velocity = 1.0f;
    // Both events are applied twice because they add. Anything that applies such an event a second
    // time moves the vehicle's parts again.
    for (int i = 0; i < 2; ++i) {
        gear.Apply();
        recoil.Apply();
    }
    for (const VehicleModelState& model : vehicle->lodModels) {
        // Each apply adds 0.2 / 0.5 = 0.4 radians, so two give 0.8. The tracks scroll by 0.7 of
        // the distance: 0.14 each time, 0.28 in all. Every level of detail gets the same change,
        // so switching levels shows no jump.
        EXPECT_FLOAT_EQ(model.leftWheels[0].turnAngle, 0.8f);
        EXPECT_FLOAT_EQ(model.rightWheels[0].turnAngle, -0.4f);
        EXPECT_FLOAT_EQ(model.leftTracks[0]->textureScrollU, 0.28f);
        EXPECT_FLOAT_EQ(model.rightTracks[0]->textureScrollU, -0.14f);
    }
    // The starting 1.0 plus two kicks of 3.0.
    EXPECT_FLOAT_EQ(vehicle->mountStates[0].recoil.velocity, 7.0f);
}

TEST_F(VehicleEventsTest, AJoltHalfASecondStaleDoesNothing) {
    VehicleJoltEvent jolt(kTime, Id(), 0.0f, 0.5f);
    // Age is the playback target time less the event's own time. At 500 ms the jolt is dropped; at
    // 499, set below, it still acts.
    gPlaybackTargetTime = kTime + 500;
    jolt.Apply();
    // An identity rotation as velocity means that the body is not swaying.
    EXPECT_EQ(vehicle->bodySway.velocity, Quaternion::Identity());
    gPlaybackTargetTime = kTime + 499;
    jolt.Apply();
    EXPECT_NE(vehicle->bodySway.velocity, Quaternion::Identity());
}

TEST_F(VehicleEventsTest, AMoveEventCarriesTheFiresWithTheVehicle) {
    // The fire's position is given relative to the vehicle. After the move to (20, 21, 1) the
    // offset (1, 0, 0.5) puts it at (21, 21, 1.5), raised by half its own height.
    VehicleFire& fire = vehicle->AddFire(0, Vector3{1.0f, 0.0f, 0.5f}, 0.0f);
    VehicleMoveEvent(kTime, Id(), Vector3{20.0f, 21.0f, 1.0f}, Vector3{2.0f, 0.0f, 0.0f}).Apply();
    EXPECT_NEAR(fire.position.x, 21.0f, 1e-4f);
    EXPECT_NEAR(fire.position.y, 21.0f, 1e-4f);
    EXPECT_NEAR(fire.position.z, 1.5f + fire.halfHeight, 1e-4f);
}

TEST_F(VehicleEventsTest, MotionAppliesSetThePoseAndKeepTheLastTwoSamples) {
    VehicleMoveEvent(kTime, Id(), Vector3{20.0f, 21.0f, 1.0f}, Vector3{2.0f, 0.0f, 0.0f}).Apply();
    VehicleMoveEvent(kTime + 100, Id(), Vector3{20.2f, 21.0f, 1.0f}, Vector3{2.0f, 0.5f, 0.0f}).Apply();
    // The second move pushes the first one's sample from later to earlier, leaving a pair 100 ms
    // apart with the newest in laterSample.
    EXPECT_EQ(vehicle->earlierSample.time, kTime);
    EXPECT_EQ(vehicle->earlierSample.position, (Vector3{20.0f, 21.0f, 1.0f}));
    EXPECT_EQ(vehicle->laterSample.time, kTime + 100);
    EXPECT_EQ(vehicle->position, (Vector3{20.2f, 21.0f, 1.0f}));
    EXPECT_EQ(vehicle->velocity, (Vector3{2.0f, 0.5f, 0.0f}));

    // The drive event sets the throttle at once, while the smoothed value only starts towards it,
    // so it must lie strictly between 0 and 1.
    VehicleDriveEvent(kTime, Id(), 1.0f, Vector3{4.0f, 0.0f, 0.0f}).Apply();
    EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f);
    EXPECT_GT(vehicle->smoothedThrottle, 0.0f);
    EXPECT_LT(vehicle->smoothedThrottle, 1.0f) << "the smoothed throttle follows with a lag";

    Quaternion facing;
    facing.FromEulerAngles(0.0f, 0.0f, 1.0f);
    VehicleOrientationEvent(kTime, Id(), facing).Apply();
    // The tilt replaces pitch and roll and has to take the heading from the current orientation,
    // so the orientation event must be applied first.
    VehicleTiltEvent(kTime, Id(), 0.1f, -0.05f).Apply();
    EXPECT_NEAR(vehicle->Heading(false), 1.0f, 0.01f) << "a tilt keeps the heading";
    Quaternion expected;
    // Rebuilt from the vehicle's own heading rather than from 1.0, so that the small error allowed
    // above does not enter this much tighter comparison.
    expected.FromEulerAngles(0.1f, -0.05f, vehicle->Heading(false));
    EXPECT_NEAR(vehicle->orientation.w, expected.w, 1e-4f);
    EXPECT_NEAR(vehicle->orientation.x, expected.x, 1e-4f);
}

TEST_F(VehicleEventsTest, SettingOnFireTwiceKeepsTheFirstFires) {
    VehicleIgniteEvent(kTime, Id(), 77).Apply();
    EXPECT_EQ(vehicle->fireSeed, 77);
    // Burning, a vehicle keeps its seed and its fires.
    vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 1.0f);
    const std::size_t fires = vehicle->fires.size();
    VehicleIgniteEvent(kTime, Id(), 99).Apply();
    EXPECT_EQ(vehicle->fireSeed, 77);
    EXPECT_EQ(vehicle->fires.size(), fires);
}

TEST_F(VehicleEventsTest, DischargerChargesGoFromTheLastShownAndNeverReturn) {
    // The count is how many charges stay shown, not how many are fired. With three on the model, 3
    // and 7 both leave it as it is.
    for (std::int32_t count : {3, 7}) {
        VehicleDischargerEvent(kTime, Id(), count).Apply();
        for (VehicleModelState& model : vehicle->lodModels) EXPECT_EQ(model.shownCharges.size(), 3u);
    }
    VehicleDischargerEvent(kTime, Id(), 1).Apply();
    // After the count of 1 has removed "smoke 3" and "smoke 2", asking for 2 brings nothing back.
    VehicleDischargerEvent(kTime, Id(), 2).Apply();
    for (VehicleModelState& model : vehicle->lodModels) {
        ASSERT_EQ(model.shownCharges.size(), 1u);
        EXPECT_NE(model.root->FindNode("smoke 1"), nullptr);
        EXPECT_EQ(model.root->FindNode("smoke 2"), nullptr);
        EXPECT_EQ(model.root->FindNode("smoke 3"), nullptr);
    }
    // A negative count works like zero and empties the list.
    VehicleDischargerEvent(kTime, Id(), -5).Apply();
    for (VehicleModelState& model : vehicle->lodModels) EXPECT_TRUE(model.shownCharges.empty());
}

TEST_F(VehicleEventsTest, InertRecordsAndExposureForReplays) {
    VehicleInertEvent inert(kTime, Id(), -1234);
    auto read = RoundTrip(inert);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->value, -1234);
    // Applying it must leave the vehicle alone; the value is only carried so that the record can
    // be written again.
    read->Apply();
    EXPECT_EQ(vehicle->status, 0);

    VehicleExposureEvent(kTime, Id(), 0, false).Apply();
    VehicleExposureEvent(kTime, Id(), 1, true).Apply();
    // Three states: 0 means no event has spoken, 1 not exposed and 2 exposed. The separate 0 lets
    // a replayed "not exposed" differ from having no answer at all.
    EXPECT_EQ(vehicle->positions[0].replayedExposed, 1) << "not exposed whatever the live test says";
    EXPECT_EQ(vehicle->positions[1].replayedExposed, 2);
}

TEST_F(VehicleEventsTest, AReactiveArmourBlockLeavesEveryLevelOfDetail) {
    // The key is the part of the node's name after "era", so "2" removes "era2" from both levels.
    VehicleEraEvent era(kTime, Id(), "2");
    auto read = RoundTrip(era);
    ASSERT_NE(read, nullptr);
    read->Apply();
    EXPECT_EQ(vehicle->lostEraBlocks, std::set<std::string>{"2"});
    for (VehicleModelState& model : vehicle->lodModels) {
        EXPECT_EQ(model.root->FindNode("era2"), nullptr);
        EXPECT_NE(model.root->FindNode("era1"), nullptr);
        // Nine parts less the lost block.
        EXPECT_EQ(model.root->children.size(), 8u);
    }
    // A key naming no block only joins the set; the rest of the model stays.
    VehicleEraEvent(kTime, Id(), "").Apply();
    VehicleEraEvent(kTime, Id(), " 1").Apply();
    for (VehicleModelState& model : vehicle->lodModels) EXPECT_EQ(model.root->children.size(), 8u);
}

TEST_F(VehicleEventsTest, IndicesOutsideTheVehiclesListsAndUnknownVehiclesDoNothing) {
    const std::int32_t id = Id();
    // 2 is the first index past the lists, -1 the nearest below them, and 127 and -128 are the
    // ends of a signed byte.
    for (std::int32_t index : {2, -1, 127, -128}) {
        SCOPED_TRACE(index);
        VehicleMountAzimuthEvent(kTime, id, index, 1.0f).Apply();
        VehicleMountElevationEvent(kTime, id, index, 1.0f).Apply();
        VehicleMountRecoilEvent(kTime, id, index, 1.0f).Apply();
        VehicleHatchEvent(kTime, id, index, VehicleHatch{1, 5, 1.0f}).Apply();
        VehicleComponentEvent(kTime, id, index, 1.0f).Apply();
        VehicleExposureEvent(kTime, id, index, true).Apply();
        VehicleOccupantEvent(kTime, id, index, soldier->Id()).Apply();
    }
    // 0 is the id of no vehicle and 999 belongs to none in the battle; both must end the apply
    // before any vehicle is touched.
    for (std::int32_t other : {0, 999}) {
        VehicleThrottleEvent(kTime, other, 1.0f).Apply();
        VehicleStatusEvent(kTime, other, 3, true).Apply();
        VehicleMountAzimuthEvent(kTime, other, 0, 1.0f).Apply();
        VehicleEraEvent(kTime, other, "1").Apply();
        VehicleSnapshotEvent(kTime, other, nullptr).Apply();
    }
    const Vehicle& v = *vehicle;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(v.mountStates[i].azimuth, 0.0f);
        EXPECT_EQ(v.mountStates[i].recoil.velocity, 0.0f);
        // Compared with a default hatch rather than a literal, so the check still holds if the
        // default state changes.
        EXPECT_EQ(v.hatches[i].state, VehicleHatch{}.state);
        EXPECT_EQ(v.components[i].damage, 0.0f);
        EXPECT_EQ(v.positions[i].replayedExposed, 0);
        EXPECT_EQ(v.positions[i].occupant, nullptr);
    }
    EXPECT_EQ(v.throttle, 0.0f);
    EXPECT_EQ(v.status, 0);
    EXPECT_TRUE(v.lostEraBlocks.empty());
}

TEST_F(VehicleEventsTest, TheAmmunitionRecordTakesTheReadyRoundsAndTheLoadedOnesWhenAsked) {
    // Row 100 is both in the ready stock and in the gun, while row 9 is only loaded, so the two
    // records show adding to an existing row and making a new one.
    vehicle->readyAmmo.Add(100, 20);
    auto* gun = new Weapon;
    gun->ammoRow = 100;
    gun->rounds = 3;
    auto* coax = new Weapon;
    coax->ammoRow = 9;
    coax->rounds = 200;
    vehicle->components[0].item = gun;
    vehicle->components[1].item = coax;
    // The stock is gathered when the event is built. With the flag false it holds the ready rounds
    // only; with true the weapons' rounds are added, 20 + 3 = 23 for row 100.
    VehicleAmmoEvent ready(kTime, *vehicle, false);
    VehicleAmmoEvent all(kTime, *vehicle, true);
    EXPECT_EQ(ready.stock.RoundsOf(100), 20);
    EXPECT_EQ(ready.stock.RoundsOf(9), 0);
    EXPECT_EQ(all.stock.RoundsOf(100), 23);
    EXPECT_EQ(all.stock.RoundsOf(9), 200);
    EXPECT_EQ(gun->rounds, 3) << "the weapons keep their rounds";
    auto read = RoundTrip(all);
    ASSERT_NE(read, nullptr);
    // Emptied first, so that every round found after the apply must have come from the record.
    vehicle->readyAmmo.Clear();
    read->Apply();
    EXPECT_EQ(vehicle->readyAmmo, all.stock);
}

// The vehicles' state reader of the test: the record names the vehicle and
// carries its throttle.
bool ReadThrottleRecord(Stream& stream, bool apply) {
    std::int16_t id = 0;
    float throttle = 0.0f;
    // Reads both fields before anything is changed, so a short record is refused with the vehicle
    // untouched.
    if (!stream.ReadI16(id) || !stream.ReadFloat(throttle)) return false;
    Vehicle* v = FindVehicleById(id);
    if (v == nullptr) return false;
    // With apply false the record is only checked: the same reads and the same vehicle lookup, but
    // nothing is written.
    if (apply) v->throttle = throttle;
    return true;
}

TEST_F(VehicleEventsTest, TheStateRecordIsHandedToTheVehiclesReaderAndRewoundEachTime) {
    UseEmptyRecordDoubles();
    // Swaps in the reader above, so the test can follow the record's contents without the layout
    // of a real vehicle state.
    gRecordDoubles.vehicles.readState = &ReadThrottleRecord;
    auto record = std::make_unique<MemoryStream>();
    record->WriteI16(static_cast<std::int16_t>(Id()));
    record->WriteFloat(0.5f);
    record->CutAndRewind();
    // The event takes over the stream, so record is null from here on.
    VehicleSnapshotEvent event(kTime, Id(), std::move(record));
    auto read = RoundTrip(event);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(RecordOf(*read), RecordOf(event));
    for (int i = 0; i < 2; ++i) {
        // Reset before each apply. If the stream were left at its end after the first one, the
        // second would read nothing and the throttle would stay at 0.
        vehicle->throttle = 0.0f;
        read->Apply();
        EXPECT_FLOAT_EQ(vehicle->throttle, 0.5f) << "apply " << i;
    }
    // Puts the program's own record readers back in place of the doubles.
    UseProgramRecords();
}

TEST_F(VehicleEventsTest, PostersLogWhileTheBattleRecordsAndNotWhileAnEventApplies) {
    Vehicle& v = *vehicle;
    // The order of these calls is the order of the types expected below. The aim poster logs two
    // events, azimuth and elevation, so ten events come from the nine calls that have something to
    // post.
    const auto postAll = [&] {
        PostVehicleThrottleEvent(v);
        PostVehicleMoveEvent(v);
        PostVehicleMountAimEvents(v, 1);
        PostVehicleMountAimEvents(v, 2);  // no such mount
        PostVehicleHatchEvent(v, 0);
        PostVehicleOccupantEvent(v, 1);
        PostVehicleEraEvent(v, "1");
        PostVehicleDriveEvent(v.Id(), 61000);
        PostVehicleAmmoEvent(v.Id(), 61000);
        PostVehicleSnapshotEvent(v.Id(), 61000, nullptr);
    };
    postAll();
    // The three kinds the turn's recorders post log whatever the gate (the
    // recorders ask it); the vehicle's own posters ask it themselves.
    EXPECT_EQ(gEventLog.Size(), 3u);
    ClearEventLog();
    battle->SetPhaseRow(FindActionRow());
    ASSERT_TRUE(Battle::RecordsEvents());
    // The vehicle's own posters stamp events with the game time, while the last three are given
    // theirs. Setting the clock to the same 61,000 lets one check cover all ten.
    environment.SetGameTime(61000);
    v.steering = 0.5f;
    v.positions[1].occupant = soldier;
    postAll();
    ASSERT_EQ(gEventLog.Size(), 10u);
    const int types[] = {31, 37, 48, 49, 41, 88, 97, 35, 45, 47};
    for (std::size_t i = 0; i < 10; ++i) {
        // The first byte of a record is its type, so this checks kind and order without casting.
        EXPECT_EQ(RecordOf(*gEventLog[i])[0], types[i]) << i;
        EXPECT_EQ(gEventLog[i]->time, 61000u);
    }
    EXPECT_FLOAT_EQ(static_cast<VehicleThrottleEvent*>(gEventLog[0])->throttle, 0.5f);
    EXPECT_EQ(static_cast<VehicleOccupantEvent*>(gEventLog[5])->soldierId, soldier->Id());
    ClearEventLog();
    {
        // While an event is being applied the vehicle's posters stay silent even though the battle
        // records; otherwise playing events back would log them again. Only the three ungated
        // kinds remain.
        const ApplyingEventScope applying;
        postAll();
        EXPECT_EQ(gEventLog.Size(), 3u);
    }
    ClearEventLog();
    // Setting it on fire logs the fresh seed; once it burns, nothing more.
    v.SetOnFire();
    ASSERT_EQ(gEventLog.Size(), 1u);
    EXPECT_EQ(static_cast<VehicleIgniteEvent*>(gEventLog[0])->seed, v.fireSeed);
    // The made-up model has no crew compartments for a fire to sit on, so one is added by hand to
    // make the vehicle count as burning before the second call.
    v.AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 1.0f);
    v.SetOnFire();
    EXPECT_EQ(gEventLog.Size(), 1u);
}

}  // namespace
