// The weapon events: each kind's record byte for byte, what applying one
// does to a mount or a weapon, the mount's damage rule as the events rely on
// it (posted while the battle records), and the hostile records refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponEvents.h"
#include "vehicle/WeaponMount.h"

namespace {

using namespace event_records;

// Shared set-up for the event tests: one weapon built with a mount, one built without, and a
// soldier who can hold them. The event log, the event readers and the id registries outlive a
// single test, so both SetUp and TearDown clear them; otherwise events, readers or ids from one
// test could reach the next.
struct WeaponEventsTest : ::testing::Test {
    void SetUp() override {
        ClearIdRegistries();
        ForgetEventReaders();
        ClearEventLog();
        // Registered only after ForgetEventReaders, which would otherwise drop these readers
        // again; ReadRecord needs them to turn bytes back into events.
        RegisterWeaponEventKinds();
        gun = std::make_unique<Weapon>(true);
        rifle = std::make_unique<Weapon>();
        gunner = std::make_unique<Soldier>();
    }
    // Logged events go first, then the objects, and the id registries last, once nothing that took
    // an id is left. gBattle is a plain global pointer, so it is set to null by hand and no later
    // test can follow it to the destroyed battle.
    void TearDown() override {
        ClearEventLog();
        ForgetEventReaders();
        gunner.reset();
        rifle.reset();
        gun.reset();
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }
    // A battle in an action row: the gate is open.
    void OpenGate() {
        // Posting by the mount depends on Battle::RecordsEvents(), so a test that expects
        // AddDamage or Deploy to log something must call this first. The assertion proves that
        // this mode and phase row do open the gate.
        host.playMode = PhasePlayMode::kTurnFiles;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        battle->SetPhaseRow(Battle::kTurnFileComputePhase);
        environment.SetGameTime(kTime);
        ASSERT_TRUE(Battle::RecordsEvents());
    }
    // Valid for the gun only, since the pointer is dereferenced unchecked and a weapon built
    // without the flag has no mount.
    WeaponMount& mount() { return *gun->GetMount(); }
    // The weapon's id as a u16, the field that opens the payload of each record in these tests.
    Bytes GunId() const { return U16(static_cast<std::uint32_t>(gun->Id())); }

    // The battle is declared after the fakes, the environment and the host, so they outlive it
    // even if TearDown did not release it first.
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<Weapon> gun, rifle;
    std::unique_ptr<Soldier> gunner;
};

// The deploy byte packs the state above the flag, as state * 2 + deployed: 64 deployed gives 129,
// or 0x81, and 127 taken down gives 254, or 0xfe, which fills the seven bits left for the state.
TEST_F(WeaponEventsTest, EachKindWritesItsRecordAndReadsItBackToTheSameBytes) {
    const Bytes g = GunId();
    const struct {
        const char* name;
        std::unique_ptr<GameEvent> event;
        Bytes expected;
    } cases[] = {
        {"58 state 64, deployed", std::make_unique<MountDeployEvent>(kTime, gun->Id(), 64, true),
         Record(58, Cat({g, {0x81}}))},
        {"58 state 127, taken down", std::make_unique<MountDeployEvent>(kTime, gun->Id(), 127, false),
         Record(58, Cat({g, {0xfe}}))},
        {"59 azimuth", std::make_unique<MountAzimuthEvent>(kTime, gun->Id(), 1.25f), Record(59, Cat({g, F32(1.25f)}))},
        {"60 elevation", std::make_unique<MountElevationEvent>(kTime, gun->Id(), -0.5f),
         Record(60, Cat({g, F32(-0.5f)}))},
        {"61 position", std::make_unique<MountPositionEvent>(kTime, gun->Id(), Vector3{1.0f, 2.0f, 3.0f}),
         Record(61, Cat({g, F32(1.0f), F32(2.0f), F32(3.0f)}))},
        {"62 orientation",
         std::make_unique<MountOrientationEvent>(kTime, gun->Id(), Quaternion{0.5f, -0.5f, 0.25f, 0.75f}),
         Record(62, Cat({g, F32(0.5f), F32(-0.5f), F32(0.25f), F32(0.75f)}))},
        {"63 operator", std::make_unique<MountOperatorEvent>(kTime, gun->Id(), gunner->Id()),
         Record(63, Cat({g, U16(static_cast<std::uint32_t>(gunner->Id()))}))},
        {"98 damage", std::make_unique<MountDamageEvent>(kTime, gun->Id(), 2, -3.5f),
         Record(98, Cat({g, {2}, F32(-3.5f)}))},
        {"85 loaded row 212, by its stored id", std::make_unique<WeaponAmmoEvent>(kTime, rifle->Id(), 212, 30),
         Record(85, Cat({U16(static_cast<std::uint32_t>(rifle->Id())), U16(AmmoTypeId(212)), U16(30)}))},
        {"85 nothing loaded", std::make_unique<WeaponAmmoEvent>(kTime, rifle->Id(), -1, 0),
         Record(85, Cat({U16(static_cast<std::uint32_t>(rifle->Id())), U16(0), U16(0)}))},
        {"85 a count past the sign bit", std::make_unique<WeaponAmmoEvent>(kTime, rifle->Id(), 18, 40000),
         Record(85, Cat({U16(static_cast<std::uint32_t>(rifle->Id())), U16(AmmoTypeId(18)), U16(40000)}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordOf(*c.event), c.expected);
        // Starts at a value no good read leaves, so the zero below shows that the reader set it
        // and consumed the whole record.
        std::uint32_t left = 99;
        EventPtr read = ReadRecord(c.expected, 52, &left);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(RecordOf(*read), c.expected);
    }
    // Takes the last row of the table, so the 40000 case must stay last; a row of another kind
    // there would make the reference cast throw. Read as a signed 16-bit number, 40000 would come
    // back as -25536.
    EventPtr many = ReadRecord(cases[std::size(cases) - 1].expected);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(dynamic_cast<WeaponAmmoEvent&>(*many).rounds, 40000) << "counts are unsigned";
    // Cutting 70000 down to its low 16 bits would give 4464, a believable but wrong count, so the
    // writer limits it to 65535.
    WeaponAmmoEvent tooMany(kTime, rifle->Id(), 18, 70000);
    EXPECT_EQ(RecordOf(tooMany),
              Record(85, Cat({U16(static_cast<std::uint32_t>(rifle->Id())), U16(AmmoTypeId(18)), U16(65535)})))
        << "a count past the record's u16 is written as its most";
    EventPtr deploy = ReadRecord(Record(58, Cat({g, {0x81}})));
    ASSERT_NE(deploy, nullptr);
    EXPECT_EQ(dynamic_cast<MountDeployEvent&>(*deploy).state, 64);
    EXPECT_TRUE(dynamic_cast<MountDeployEvent&>(*deploy).deployed);
}

// Runs without a battle, so Apply does not depend on the recording gate. The first event is read
// from bytes and the rest are built directly, which covers both ways an event comes to exist.
TEST_F(WeaponEventsTest, AppliesSetTheMountAndTheLoadedAmmunition) {
    ReadRecord(Record(58, Cat({GunId(), {0x81}})))->Apply();
    EXPECT_TRUE(mount().deployed);
    EXPECT_EQ(mount().state, 64);
    MountDeployEvent(kTime, gun->Id(), 3, false).Apply();
    EXPECT_FALSE(mount().deployed);
    EXPECT_EQ(mount().state, 3);
    MountAzimuthEvent(kTime, gun->Id(), 0.75f).Apply();
    MountElevationEvent(kTime, gun->Id(), 0.125f).Apply();
    MountPositionEvent(kTime, gun->Id(), Vector3{5.0f, 6.0f, 7.0f}).Apply();
    MountOrientationEvent(kTime, gun->Id(), Quaternion{0.0f, 0.0f, 0.0f, 1.0f}).Apply();
    EXPECT_EQ(mount().azimuth, 0.75f);
    EXPECT_EQ(mount().elevation, 0.125f);
    EXPECT_EQ(mount().position.x, 5.0f);
    // The fourth value given to the quaternion lands in z.
    EXPECT_EQ(mount().orientation.z, 1.0f);
    EXPECT_EQ(mount().bounds.centre.y, 6.0f) << "bounds follow";
    MountOperatorEvent(kTime, gun->Id(), gunner->Id()).Apply();
    EXPECT_EQ(gun->holder, gunner.get());
    // Id 0 stands for no operator and clears the holder.
    MountOperatorEvent(kTime, gun->Id(), 0).Apply();
    EXPECT_EQ(gun->holder, nullptr);
    WeaponAmmoEvent(kTime, rifle->Id(), 212, 30).Apply();
    EXPECT_EQ(rifle->ammoRow, 212);
    EXPECT_EQ(rifle->rounds, 30);
}

// One call changes a part by at most 10, so -25 becomes -10; changes as small as -0.1 are dropped;
// a part outside 0 to 3 is moved to the nearest end, 7 to 3 and -4 to 0.
TEST_F(WeaponEventsTest, DamageIsLimitedHeldToItsPartsAndPostedAsApplied) {
    OpenGate();
    const struct {
        float change;
        std::int32_t part;
        std::int32_t appliedPart;
        float applied;
    } cases[] = {{-25.0f, 1, 1, -10.0f}, {-0.05f, 1, 1, 0.0f}, {-0.1f, 0, 0, 0.0f},
                 {-2.0f, 7, 3, -2.0f},   {-1.0f, -4, 0, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Damage adds up and the log grows, so both are emptied for each row.
        mount().partDamage = {};
        ClearEventLog();
        mount().AddDamage(c.change, c.part);
        // Comparing the whole array also proves that the other three parts stay at zero.
        std::array<float, 4> expected{};
        expected[c.appliedPart] = c.applied;
        EXPECT_EQ(mount().partDamage, expected);
        // Applying the event does the same, and posts nothing of its own
        // even while the gate is open.
        mount().partDamage = {};
        const std::size_t posted = gEventLog.Size();
        // Given the raw change and part, not the limited ones, so Apply has to enforce the same
        // limits itself.
        MountDamageEvent(kTime, gun->Id(), c.part, c.change).Apply();
        EXPECT_EQ(mount().partDamage, expected);
        EXPECT_EQ(gEventLog.Size(), posted);
        if (c.applied == 0.0f) {
            EXPECT_TRUE(gEventLog.Empty()) << "nothing posted";
            continue;
        }
        ASSERT_EQ(gEventLog.Size(), 1u);
        auto& event = dynamic_cast<MountDamageEvent&>(*gEventLog[0]);
        // The posted event carries the limited figures: -25 on part 1 is logged as -10, and part 7
        // as part 3.
        EXPECT_EQ(event.change, c.applied);
        EXPECT_EQ(event.part, c.appliedPart);
    }
    // Deploying posts the state once per change of the flag.
    ClearEventLog();
    // Three calls give two events, because the second Deploy finds the flag already set. State 5
    // is written as 5 * 2 + 1 = 0x0b when deployed and 0x0a when taken down.
    mount().state = 5;
    mount().Deploy();
    mount().Deploy();
    mount().Undeploy();
    ASSERT_EQ(gEventLog.Size(), 2u);
    EXPECT_EQ(RecordOf(*gEventLog[0]), Record(58, Cat({GunId(), {0x0b}})));
    EXPECT_EQ(RecordOf(*gEventLog[1]), Record(58, Cat({GunId(), {0x0a}})));
    // The mount was last taken down, so the flag turning true can only come from this event.
    gEventLog[0]->Apply();
    EXPECT_TRUE(mount().deployed);
    EXPECT_EQ(gEventLog.Size(), 2u) << "applying posts nothing of its own";
}

TEST_F(WeaponEventsTest, EventsForAWeaponThatIsGoneOrHasNoMountDoNothing) {
    const std::int32_t goneId = rifle->Id();
    rifle.reset();
    WeaponAmmoEvent(kTime, goneId, 12, 30).Apply();
    auto plain = std::make_unique<Weapon>();
    // Three ways to miss: the id of a destroyed weapon, a live weapon without a mount, and an id
    // no weapon here was given.
    for (std::int32_t id : {goneId, plain->Id(), 999}) {
        SCOPED_TRACE(id);
        MountDeployEvent(kTime, id, 9, true).Apply();
        MountAzimuthEvent(kTime, id, 1.0f).Apply();
        MountOperatorEvent(kTime, id, gunner->Id()).Apply();
        MountDamageEvent(kTime, id, 0, -5.0f).Apply();
    }
    EXPECT_EQ(plain->holder, nullptr);
    // The gun is the only mount present, so its untouched fields show that no stray event landed
    // on it.
    EXPECT_FALSE(mount().deployed);
    EXPECT_EQ(mount().azimuth, 0.0f);
    EXPECT_EQ(mount().partDamage[0], 0.0f);
}

// Each record names a known kind but its payload ends early, for instance two of the four bytes of
// an azimuth, or a loaded row without its count. The reader must answer null and not an event with
// part of its fields filled.
TEST_F(WeaponEventsTest, HostileRecordsAreRefused) {
    const Bytes g = GunId();
    const struct {
        const char* name;
        Bytes record;
    } cases[] = {
        {"58 without its byte", Record(58, g)},
        {"59 cut short", Record(59, Cat({g, {0, 0}}))},
        {"61 cut short", Record(61, Cat({g, F32(1.0f), F32(2.0f)}))},
        {"62 cut short", Record(62, Cat({g, F32(1.0f)}))},
        {"63 cut short", Record(63, Cat({g, {1}}))},
        {"98 without its change", Record(98, Cat({g, {1}}))},
        {"85 cut short", Record(85, Cat({g, U16(3)}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRecord(c.record), nullptr);
    }
}

// The function takes only an id and reads row and count from the weapon itself. It posts without
// the gate being opened, and an unknown id adds nothing, hence one event from two calls.
TEST_F(WeaponEventsTest, TheAmmunitionPostingFunctionLogsTheLoadedRow) {
    rifle->ammoRow = 73;
    rifle->rounds = 17;
    PostWeaponAmmoEvent(rifle->Id(), kTime);
    PostWeaponAmmoEvent(999, kTime);
    ASSERT_EQ(gEventLog.Size(), 1u);
    EXPECT_EQ(RecordOf(*gEventLog[0]),
              Record(85, Cat({U16(static_cast<std::uint32_t>(rifle->Id())), U16(AmmoTypeId(73)), U16(17)})));
}

}  // namespace
