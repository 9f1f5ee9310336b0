// The state-block events of batteries, aircraft and formation nodes: the
// record kept whole through reading, writing and applying, applied to the
// owner its bytes name, and the formation node's state record and
// replication.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/SupportStateEvents.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"

namespace {

using namespace event_records;

// A battery whose state is two values after its id: what the reader took
// last, and how often it read.
struct CountingBattery : ArtilleryBattery {
    // Only the two values are written here: PostState puts the battery's id in front of them, and
    // Apply has taken the id off before ReadState runs. An override that wrote or read the id
    // itself would shift both values.
    void WriteState(Stream& stream) const override {
        stream.WriteI32(roundsLeft);
        stream.WriteI32(phase);
    }
    bool ReadState(Stream& stream) override {
        ++reads;
        return stream.ReadI32(roundsLeft) && stream.ReadI32(phase);
    }
    std::int32_t roundsLeft = 0;
    // This hides the phase that ArtilleryBattery inherits, so setting it through a CountingBattery
    // does not move the battery's own mission phase. The ammo of CountingAircraft hides its base
    // member in the same way.
    std::int32_t phase = 0;
    int reads = 0;
};

struct CountingAircraft : Aircraft {
    bool ReadState(Stream& stream) override { return stream.ReadI32(ammo); }
    std::int32_t ammo = 0;
};

std::unique_ptr<MemoryStream> StateOf(const Bytes& bytes) {
    auto s = std::make_unique<MemoryStream>();
    s->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s->CutAndRewind();
    return s;
}

class SupportStateEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearIdRegistries();
        ForgetEventReaders();
        RegisterSupportStateEventKinds();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        environment.SetGameTime(kTime);
    }
    // The events go first, then the battle with the objects it owns, and the id registries last,
    // so that ids are still registered while those objects are destroyed.
    void TearDown() override {
        ClearEventLog();
        battle.reset();
        gBattle = nullptr;
        ForgetEventReaders();
        ClearIdRegistries();
    }
    // Builds a state block: a 16-bit id and two 32-bit values, 2 + 4 + 4 = 10 bytes. In a full
    // record the owner's id appears twice, once before the 32-bit length and again as the first
    // field of the block.
    Bytes BatteryState(std::int32_t id, std::int32_t rounds, std::int32_t phase) const {
        return Cat({U16(static_cast<std::uint32_t>(id)), U32(static_cast<std::uint32_t>(rounds)),
                    U32(static_cast<std::uint32_t>(phase))});
    }

    OsFakeBackend fake;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
};

TEST_F(SupportStateEventsTest, ARecordReadBackWritesItsBytesAndAppliesTheSameStateEveryTime) {
    auto* battery = new CountingBattery;
    const Bytes state = BatteryState(battery->Id(), 42, 3);
    const Bytes record = Record(81, Cat({U16(static_cast<std::uint32_t>(battery->Id())),
                                         U32(static_cast<std::uint32_t>(state.size())), state}));
    std::uint32_t left = 99;
    EventPtr event = ReadRecord(record, 52, &left);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(RecordOf(*event), record);
    event->Apply();
    EXPECT_EQ(battery->roundsLeft, 42);
    EXPECT_EQ(battery->phase, 3);
    // A replay seeking back applies it again: the same state, the same bytes.
    battery->roundsLeft = 0;
    battery->phase = 0;
    event->Apply();
    // The second read shows that Apply starts at the block's first byte each time instead of going
    // on from where the last read stopped. Applying must not use the block up either, or the
    // record could not be written out again unchanged.
    EXPECT_EQ(battery->reads, 2);
    EXPECT_EQ(battery->roundsLeft, 42);
    EXPECT_EQ(battery->phase, 3);
    EXPECT_EQ(RecordOf(*event), record);
}

TEST_F(SupportStateEventsTest, AnAircraftRecordFromAFileAppliesToTheAircraftItNames) {
    auto* plane = new CountingAircraft;
    auto* other = new CountingAircraft;
    const Bytes state = Cat({U16(static_cast<std::uint32_t>(plane->Id())), U32(17)});
    const Bytes record = Record(82, Cat({U16(static_cast<std::uint32_t>(plane->Id())), U32(6), state}));
    EventPtr event = ReadRecord(record, 40);
    ASSERT_NE(event, nullptr);
    event->Apply();
    EXPECT_EQ(plane->ammo, 17);
    EXPECT_EQ(other->ammo, 0);
}

TEST_F(SupportStateEventsTest, AStateWhoseOwnerIsGoneKeepsItsBytesAndItsOwnerId) {
    const Bytes state = BatteryState(77, 5, 1);
    const Bytes record = Record(81, Cat({U16(77), U32(static_cast<std::uint32_t>(state.size())), state}));
    EventPtr event = ReadRecord(record);
    ASSERT_NE(event, nullptr);
    event->Apply();  // names no battery: reads nothing more
    EXPECT_EQ(RecordOf(*event), record);
    // A battery of that id made later finds the whole state.
    auto* battery = new CountingBattery;
    ASSERT_NE(battery->Id(), 77);
    // The id is held both in the event and at the start of its block, so both are replaced to name
    // the new battery. The check above rules out that it received id 77 itself, in which case the
    // swap would show nothing.
    static_cast<StateBlockEvent&>(*event).ownerId = static_cast<std::int16_t>(battery->Id());
    static_cast<StateBlockEvent&>(*event).state = StateOf(BatteryState(battery->Id(), 5, 1));
    event->Apply();
    EXPECT_EQ(battery->roundsLeft, 5);
}

TEST_F(SupportStateEventsTest, HostileRecordsAreRefused) {
    // Each of the kinds 81, 82 and 83 gets one malformed record. The first claims 9 bytes and
    // brings 8; the second claims 0xffffffff, which would be -1 as a signed number, and brings 4;
    // the third ends after the owner's id. The reader must return null for each, not an event with
    // a short block.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"length beyond the record", Record(81, Cat({U16(1), U32(9), Bytes(8, 0)}))},
        {"huge length", Record(83, Cat({U16(1), U32(0xffffffffu), Bytes(4, 0)}))},
        {"no length", Record(82, U16(1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRecord(c.bytes), nullptr);
    }
}

TEST_F(SupportStateEventsTest, ANodesStateRecordCarriesItsHeadquartersAndMembers) {
    auto* node = new FormationNode;
    auto* hq = new Team;
    auto* a = new Team;
    auto* b = new Team;
    for (Team* team : {hq, a, b}) team->SetActive(true);  // the battle owns them
    node->headquarters = hq;
    node->members = {a, b};
    MemoryStream written;
    node->WriteState(written);
    const Bytes expected = Cat({U16(static_cast<std::uint32_t>(node->Id())), U16(static_cast<std::uint32_t>(hq->Id())),
                                U16(2), U16(static_cast<std::uint32_t>(a->Id())), U16(static_cast<std::uint32_t>(b->Id()))});
    EXPECT_EQ(Bytes(written.Data(), written.Data() + written.StoredBytes()), expected);

    // Both fields are changed first, so the values checked afterwards can come only from the
    // record. Unlike the battery above, the node writes its own id, which makes five 16-bit fields
    // or 10 bytes.
    node->headquarters = nullptr;
    node->members = {b};
    FormationStateEvent event(kTime, node->Id(), StateOf(expected));
    event.Apply();
    EXPECT_EQ(node->headquarters, hq);
    EXPECT_EQ(node->members, (std::vector<Unit*>{a, b}));

    // A count beyond the bytes changes nothing; ids naming no unit are left out.
    node->members.clear();
    FormationStateEvent(kTime, node->Id(), StateOf(Cat({U16(static_cast<std::uint32_t>(node->Id())), U16(0), U16(3), U16(5)})))
        .Apply();
    // The record promises three members and holds one id. Its headquarters field is 0, so the
    // headquarters staying as it was shows that nothing is assigned until the members have been
    // read in full.
    EXPECT_TRUE(node->members.empty());
    EXPECT_EQ(node->headquarters, hq);
    FormationStateEvent(kTime, node->Id(),
                        StateOf(Cat({U16(static_cast<std::uint32_t>(node->Id())), U16(0), U16(2), U16(999),
                                     U16(static_cast<std::uint32_t>(a->Id()))})))
        .Apply();
    EXPECT_EQ(node->members, (std::vector<Unit*>{a}));
    EXPECT_EQ(node->headquarters, nullptr);

    // A record for a node that is gone is read through (the side state's
    // next record starts after it) and changes nothing.
    auto gone = StateOf(Cat({U16(999), U16(static_cast<std::uint32_t>(hq->Id())), U16(1),
                             U16(static_cast<std::uint32_t>(b->Id()))}));
    EXPECT_TRUE(FormationNode::ReadState(*gone));
    EXPECT_EQ(gone->Remaining(), 0u);
    EXPECT_EQ(node->members, (std::vector<Unit*>{a}));
}

TEST_F(SupportStateEventsTest, ANodeReplicatesInNetworkPlayWhenItsTimerIsDue) {
    auto* node = new FormationNode;
    node->replicationTimer.Start(15000);
    host.playMode = PhasePlayMode::kNetwork;
    host.networkHost = true;
    battle->SetPhaseRow(Battle::kTurnFileComputePhase);
    ASSERT_TRUE(Battle::RecordsEvents());
    node->ReplicationTick();
    EXPECT_TRUE(gEventLog.Empty());  // not due yet
    environment.SetGameTime(kTime + 15000);
    node->ReplicationTick();
    ASSERT_EQ(gEventLog.Size(), 1u);
    auto* event = dynamic_cast<FormationStateEvent*>(gEventLog[0]);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->ownerId, node->Id());
    // Three 16-bit fields: the node's id, 0 for no headquarters and a member count of 0.
    EXPECT_EQ(event->state->Size(), 6u);
    node->ReplicationTick();
    EXPECT_EQ(gEventLog.Size(), 1u);  // the timer restarted

    // Outside network play nothing is posted.
    host.playMode = PhasePlayMode::kTurnFiles;
    // This is well past the restarted timer's next due time of kTime + 30000, so the play mode
    // alone keeps the log at one event.
    environment.SetGameTime(kTime + 60000);
    node->ReplicationTick();
    EXPECT_EQ(gEventLog.Size(), 1u);
}

TEST_F(SupportStateEventsTest, ABatteryPostsItsStateRecordWhileTheBattleRecords) {
    auto* battery = new CountingBattery;
    battery->roundsLeft = 9;
    battery->PostState();
    EXPECT_TRUE(gEventLog.Empty());  // the loaded row records nothing
    battle->SetPhaseRow(Battle::kTurnFileComputePhase);
    battery->PostState();
    ASSERT_EQ(gEventLog.Size(), 1u);
    auto* event = dynamic_cast<BatteryStateEvent*>(gEventLog[0]);
    ASSERT_NE(event, nullptr);
    // The posted block begins with the id, which WriteState above does not write, followed by the
    // 9 rounds and a phase of 0.
    EXPECT_EQ(Bytes(event->state->Data(), event->state->Data() + event->state->Size()),
              BatteryState(battery->Id(), 9, 0));
}

}  // namespace
